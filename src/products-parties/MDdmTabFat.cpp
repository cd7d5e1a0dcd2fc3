/*
 * Edits the five classification tables TTB1 to TTB5 and copies their values between companies.
 * Each table has a value dataset with debit links, credit links and apportionment, all holding
 * cached updates: lines stay in memory until the value is posted, and Grava then writes everything
 * in one transaction. Handlers of failed updates leave their text in UltimoErro, which Grava and
 * AposExcluir prefer to the engine's, while FReabrindo silences the scroll and cancel events of a
 * reopening. For a copy, call DefineTabela, then PreparaCopia, then CopiaValor or CopiaTabela,
 * which report the outcome and close the log.
 */
#include "MDdmTabFat.h"
#include "QXSAtualizacaoEmFases.h"
#include "QXSCampoCalculado.h"
#include "MDContabParam.h"
#include "MDParametros.h"
#include "MDuTrataErro.h"
#include "MDuUtil.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSError.h"
#include "QXSMask.h"
#include "QXSTreeTimer.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TUpdateSQL.h"
#include "os/OsInfo.h"
#include "ui/Dialogs.h"
#include <QtCore/QDateTime>
#include <QtCore/QMap>

TdmTabFat* dmTabFat = nullptr;

namespace {

// Dataset names by table number less one. The mixed case matters to whoever finds a dataset by
// name; SQL takes its names from TabFatTabela instead.
const char* const TabFatNomes[] = {"TTB1", "TTb2", "TTb3", "ttb4", "TTb5"};

// These three build the names by table number: 3 gives TTB3, CODTB3FAT and IDTB3CONT.
QString TabFatTabela(int n) { return QStringLiteral("TTB%1").arg(n); }
QString TabFatCodigo(int n) { return QStringLiteral("CODTB%1FAT").arg(n); }
QString TabFatId(int n) { return QStringLiteral("IDTB%1CONT").arg(n); }

// With cached updates a Post changes memory only, and ApplyUpdates sends it to the database. Rows
// are matched by key alone, so a change made meanwhile to another column does not prevent the
// update.
TQXSQuery* TabFatConsulta(QObject* Owner, const QString& Nome, const QString& SQL)
{
  auto* q = new TQXSQuery(Owner);
  q->SetName(Nome);
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(SQL);
  q->RequestLive = true;
  q->UpdateMode = upWhereKeyOnly;
  q->SetCachedUpdates(true);
  return q;
}

void TabFatCalculado(TDataSet* D, const char* Nome, int Tamanho)
{
  CriaCampoCalculado(D, QString::fromLatin1(Nome), Tamanho);
}

// Company 0 (shared accounts) stays; any other becomes the target.
QVariant TabFatColigada(const QVariant& Origem, int Para)
{
  // A null company stays null instead of becoming the target. Copying to company 5 turns 1 into 5
  // and leaves 0 as 0.
  if (Origem.isNull())
    return QVariant();
  return Origem.toInt() != 0 ? QVariant(Para) : QVariant(0);
}

// The message of a failed row: the engine's text as the error translation gives it.
QString TabFatMensagem(const Exception& E, const QString& Codigo, const QString& Tabela)
{
  // Errors that do not come from the database already carry their own text.
  if (!dynamic_cast<const EDatabaseError*>(&E))
    return E.Message();
  // TrataErroCopia delivers its translation by throwing, so the call is made just to catch that
  // message. Should it return normally, the original text is used.
  try {
    TrataErroCopia(Codigo, E.Message(), Tabela);
  } catch (const Exception& t) {
    return t.Message();
  }
  return E.Message();
}

// The step of a value's copy that failed, for its log line.
struct TabFatFalha {
  // Takes the table number, the code and the target company as %1, %2 and %3. CopiaCodigo replaces
  // it as it passes from value to links to apportionment, so the log names the step that failed.
  QString Formato;
  QString Mensagem;
};

}  // namespace

// Builds the three statements that write cached rows back. With the key CODCOLIGADA and IDTB1CONT,
// the condition becomes "CODCOLIGADA = :OLD_CODCOLIGADA AND IDTB1CONT = :OLD_IDTB1CONT". The OLD_
// parameters carry the values from before the edit, so a row is still found when a key column was
// changed. Chave must not be empty, or the WHERE would have no condition.
void ComandosAtualizacao(TUpdateSQL* U, const QString& Tabela, const QStringList& Colunas, const QStringList& Chave)
{
  QStringList params, sets, onde;
  for (const QString& c : Colunas) {
    params << QLatin1Char(':') + c;
    sets << QStringLiteral("%1 = :%1").arg(c);
  }
  for (const QString& c : Chave)
    onde << QStringLiteral("%1 = :OLD_%1").arg(c);
  U->InsertSQL = {QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(Tabela, Colunas.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")))};
  U->ModifySQL = {QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                      .arg(Tabela, sets.join(QStringLiteral(", ")), onde.join(QStringLiteral(" AND ")))};
  U->DeleteSQL = {QStringLiteral("DELETE FROM %1 WHERE %2").arg(Tabela, onde.join(QStringLiteral(" AND ")))};
}

TdmTabFat::TdmTabFat(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmTabFat"));
  for (int n = 1; n <= 5; ++n)
    CriaTabela(n);
  // Left closed with its company parameter unset; whoever opens it sets CODCOLIGADA first.
  LookFilial = new TQXSQuery(this);
  LookFilial->SetName(QStringLiteral("LookFilial"));
  LookFilial->DatabaseName = DefaultDatabaseName;
  LookFilial->SetSQLText(
      QStringLiteral("SELECT CODFILIAL, NOME, NOMEFANTASIA FROM GFILIAL WHERE CODCOLIGADA = :CODCOLIGADA "
                     "ORDER BY CODFILIAL"));
  dmTabFat = this;
}

TdmTabFat::~TdmTabFat()
{
  if (dmTabFat == this)
    dmTabFat = nullptr;
}

// Builds the four datasets of table n and wires their events. Tables are numbered from 1 and the
// arrays from 0, hence i; the handlers capture n and subtract 1 themselves.
void TdmTabFat::CriaTabela(int n)
{
  const int i = n - 1;
  const QString tabela = TabFatTabela(n), codigo = TabFatCodigo(n), id = TabFatId(n);
  // Table 4 calls its parameter COLIGADA and the others CODCOLIGADA, which is why the code that
  // opens these datasets sets the parameter by position.
  TQXSQuery* t =
      TabFatConsulta(this, QString::fromLatin1(TabFatNomes[i]),
                     QStringLiteral("SELECT * FROM %1 WHERE CODCOLIGADA = :%2 ORDER BY %3")
                         .arg(tabela, n == 4 ? QStringLiteral("COLIGADA") : QStringLiteral("CODCOLIGADA"), codigo));
  Tabelas[i] = t;
  // read again after each value written: the fields keep what the list set on them
  t->KeepDefaultFields = true;
  t->OnNewRecord = [this, n](TDataSet* D) { NovoValor(n, D); };
  t->BeforePost = [this, n](TDataSet* D) { AntesDeGravar(n, D); };
  t->AfterPost = [this, n](TDataSet*) { Grava(n); };
  t->AfterCancel = [this, n](TDataSet*) { AposCancelar(n); };
  t->BeforeDelete = [this, n](TDataSet* D) { AntesDeExcluir(n, D); };
  t->AfterDelete = [this, n](TDataSet*) { AposExcluir(n); };
  t->AfterScroll = [this, n](TDataSet*) { AposRolar(n); };
  // Turns the engine's codes into a text kept in UltimoErro. A 9729 on a delete gets no text here;
  // like other unlisted codes it leaves Action untouched, and the caller falls back on the
  // exception's own message.
  t->OnUpdateError = [this, codigo](TDataSet* D, EDatabaseError& E, TUpdateKind Kind, TUpdateAction& Action) {
    QString msg;
    const int erro = BDEErrorCode(E, msg);
    TField* cod = D->FieldByName(codigo);
    if (Kind != ukDelete && erro == 9729)
      UltimoErro = QStringLiteral("%1  %2  já existente !").arg(cod->DisplayName(), cod->DisplayText());
    else if (erro == 9733 || erro == 9734)
      UltimoErro = QStringLiteral("Registro não pode ser excluído, porque está sendo referenciado por outra tabela.");
    else
      return;
    Action = uaAbort;
  };

  const QStringList colunasLinha = {QStringLiteral("CODCOLIGADA"),
                                    id,
                                    codigo,
                                    QStringLiteral("TIPO"),
                                    QStringLiteral("CODCOLCONTA"),
                                    QStringLiteral("CODCONTA"),
                                    QStringLiteral("CODFILIAL"),
                                    QStringLiteral("CODDEPARTAMENTO"),
                                    QStringLiteral("PERCENTUAL"),
                                    QStringLiteral("CODCCUSTO"),
                                    QStringLiteral("CODHISTP"),
                                    QStringLiteral("CLASSCONTA"),
                                    QStringLiteral("COMPLHISTORICO")};
  const QStringList colunasRateio = {QStringLiteral("CODCOLIGADA"),
                                     id,
                                     codigo,
                                     QStringLiteral("TIPO"),
                                     QStringLiteral("CODCOLCONTA"),
                                     QStringLiteral("CODCOLCONTAGER"),
                                     QStringLiteral("PERCENTUAL"),
                                     QStringLiteral("CODCONTA"),
                                     QStringLiteral("CODCONTAGER")};
  // Filled in two passes: table and code column here, TIPO and the identifier in the loop. For
  // table 2 and debits it ends as TTB2CONT filtered by CODTB2FAT and TIPO = 1, ordered by
  // IDTB2CONT.
  const QString linhas = QStringLiteral(
                             "SELECT * FROM %1CONT WHERE CODCOLIGADA = :CODCOLIGADA AND %2 = :%2 AND TIPO = %3 "
                             "ORDER BY %4")
                             .arg(tabela, codigo);
  // Debits (1) and credits (2) live in the same table and differ only by TIPO, so each gets its
  // own dataset over it.
  for (int tipo : {1, 2}) {
    TQXSQuery* q = TabFatConsulta(
        this, QStringLiteral("qTb%1Cont%2").arg(n).arg(tipo == 1 ? QStringLiteral("Deb") : QStringLiteral("Cred")),
        linhas.arg(tipo).arg(id));
    (tipo == 1 ? ContDeb : ContCred)[i] = q;
    auto* u = new TUpdateSQL(this);
    ComandosAtualizacao(u, tabela + QStringLiteral("CONT"), colunasLinha, {QStringLiteral("CODCOLIGADA"), id});
    q->SetUpdateObject(u);
    TabFatCalculado(q, "DESCRICAO", 60);
    q->OnCalcFields = CalculaDescricaoConta;
    // A new line takes company and code from the current value. Its identifier is drawn at once,
    // not at writing time, so that apportionment rows can refer to the link while both are still
    // in memory.
    q->OnNewRecord = [this, n, tipo, id, codigo](TDataSet* D) {
      TQXSQuery* valor = Tabelas[n - 1];
      const int coligada = valor->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger();
      D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(coligada);
      D->FieldByName(codigo)->SetAsString(valor->FieldByName(codigo)->AsString());
      D->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(tipo);
      D->FieldByName(id)->SetAsInteger(QXSAutoInc()->NextValueColigada(coligada, id, QStringLiteral("T")));
    };
    // a link goes with its apportionment
    q->BeforeDelete = [this, n, id](TDataSet* D) {
      TQXSQuery* r = Rateios[n - 1];
      // A closed apportionment has no rows loaded that could be removed.
      if (!r->Active())
        return;
      const QVariant link = D->FieldByName(id)->Value();
      const bool filtrado = r->Filtered();
      // The filter may hide rows of this link, so it is lifted for the search and put back
      // afterwards.
      r->SetFiltered(false);
      r->First();
      // Deleting brings the following row under the cursor, so Next is called only when nothing
      // was deleted. With links 7, 7, 9 and 7 going away, two deletes happen on the spot and then
      // 9 is stepped over. The deletions are cached and reach the database in Grava.
      while (!r->Eof()) {
        if (r->FieldByName(id)->Value() == link)
          r->Delete();
        else
          r->Next();
      }
      r->SetFiltered(filtrado);
    };
    q->OnUpdateRecord = [this](TDataSet* D, TUpdateKind K, TUpdateAction& A) { LinhaUpdateRecord(D, K, A); };
    // Unlike the value's handler, this one sets a text for any error, so a failed line does not
    // fall back on the engine's message.
    q->OnUpdateError = [this, tipo](TDataSet* D, EDatabaseError& E, TUpdateKind, TUpdateAction& Action) {
      QString msg;
      if (BDEErrorCode(E, msg) == 9729)
        UltimoErro = (tipo == 1 ? QStringLiteral("Existe mais de um débito default com a conta contábil ")
                                : QStringLiteral("Existe mais de um crédito default com a conta contábil ")) +
                     QStringLiteral("\" ") + D->FieldByName(QStringLiteral("CODCONTA"))->AsString() +
                     QStringLiteral("\".");
      else
        UltimoErro = QStringLiteral("Erro inesperado. ") + msg;
      Action = uaAbort;
    };
  }
  TQXSQuery* r = TabFatConsulta(
      this, QStringLiteral("qTb%1Rat").arg(n),
      QStringLiteral("SELECT * FROM %1RAT WHERE CODCOLIGADA = :CODCOLIGADA AND %2 = :%2 ORDER BY %3, CODCOLCONTAGER, "
                     "CODCONTAGER")
          .arg(tabela, codigo, id));
  Rateios[i] = r;
  auto* u = new TUpdateSQL(this);
  // An apportionment row is identified by company, link, and the management account with its
  // company. Changing the account therefore changes the key, and the OLD_ values are needed to
  // find the stored row.
  ComandosAtualizacao(u, tabela + QStringLiteral("RAT"), colunasRateio,
                      {QStringLiteral("CODCOLIGADA"), id, QStringLiteral("CODCOLCONTAGER"),
                       QStringLiteral("CODCONTAGER")});
  r->SetUpdateObject(u);
  TabFatCalculado(r, "REDUZIDO", 10);
  r->OnCalcFields = CalculaReduzidoGerencial;
  // Company and code follow the value at each post. The link identifier and TIPO are not filled
  // here, so they must be put on the row by whoever adds it.
  r->BeforePost = [this, n, codigo](TDataSet* D) {
    TQXSQuery* valor = Tabelas[n - 1];
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetValue(valor->FieldByName(QStringLiteral("CODCOLIGADA"))->Value());
    D->FieldByName(codigo)->SetAsString(valor->FieldByName(codigo)->AsString());
  };
  r->OnUpdateRecord = [this](TDataSet* D, TUpdateKind K, TUpdateAction& A) { LinhaUpdateRecord(D, K, A); };
  r->OnUpdateError = [this](TDataSet*, EDatabaseError& E, TUpdateKind, TUpdateAction& Action) {
    QString msg;
    const int erro = BDEErrorCode(E, msg);
    if (erro == 9729)
      UltimoErro = QStringLiteral("Lançamento de rateio da nota com chave repetida.");
    else
      UltimoErro = QStringLiteral("Ocorreu um erro inesperado no acesso ao banco de dados.\n\r Erro : ") +
                   QString::number(erro) + QStringLiteral(". ") + msg;
    Action = uaAbort;
  };
}

// Answers "#.##" when there are no parameters, when the number is outside 1 to 5, or when the
// configured mask is blank. A configured mask is returned untrimmed.
QString TdmTabFat::MascaraTabela(int Numero)
{
  QString mascara;
  if (TCacheParItemGerais* p = ParametrosGeraisAtuais()) {
    const QString* mascaras[] = {&p->MascTabEstoque1(), &p->MascTabEstoque2(), &p->MascTabEstoque3(),
                                 &p->MascTabEstoque4(), &p->MascTabEstoque5()};
    if (Numero >= 1 && Numero <= 5)
      mascara = *mascaras[Numero - 1];
  }
  return mascara.trimmed().isEmpty() ? QStringLiteral("#.##") : mascara;
}

void TdmTabFat::ValidaNivelAnterior(int Numero, int CodColigada, const QString& Codigo)
{
  // Nothing is demanded of an empty code or under a mask that MascaraLivre accepts as free.
  if (Codigo.isEmpty() || MascaraLivre(MascaraTabela(Numero)))
    return;
  // An empty parent means that the code has no level above it.
  const QString pai = UltimoNivelMascara(Codigo);
  if (pai.isEmpty())
    return;
  // the column compares without regard to case: the exact code is looked for among those found
  bool existe = false;
  // If the parent is "AB" and the query also finds "ab", only "AB" counts. The flag is
  // accumulated, so a later non-matching row does not undo an earlier match.
  ForEachSQLRecord(QStringLiteral("SELECT %1 FROM %2 WHERE CODCOLIGADA = :CODCOLIGADA AND %1 = :CODIGO")
                       .arg(TabFatCodigo(Numero), TabFatTabela(Numero)),
                   {CodColigada, pai}, [&](TDataSet* D) { existe = existe || D->Fields(0)->AsString() == pai; });
  if (!existe)
    throw Exception(QStringLiteral("Nível anterior não cadastrado."));
}

void TdmTabFat::ValidaNivelInferior(int Numero, int CodColigada, const QString& Codigo)
{
  const QString mascara = MascaraTabela(Numero);
  const int nivel = NivelCodigo(mascara, Codigo);
  // A code at the deepest level of the mask can have nothing below it, which spares the search. A
  // level of 0 or less does not prove that, so the search goes on.
  if (Codigo.isEmpty() || (nivel > 0 && nivel >= NiveisMascara(mascara)))
    return;
  // a code below starts with the code and lies between it and the code followed by "Z", byte by byte
  const QByteArray de = Codigo.toUtf8(), ate = (Codigo + QLatin1Char('Z')).toUtf8();
  bool existe = false;
  // The company's codes are read in full and compared in memory, out of reach of the column's own
  // ordering. For "1" the limits are "1" and "1Z": "1.01" lies between them, while "1" itself and
  // "2" do not.
  ForEachSQLRecord(QStringLiteral("SELECT %1 FROM %2 WHERE CODCOLIGADA = :CODCOLIGADA")
                       .arg(TabFatCodigo(Numero), TabFatTabela(Numero)),
                   {CodColigada}, [&](TDataSet* D) {
                     const QByteArray c = D->Fields(0)->AsString().toUtf8();
                     existe = existe || (c > de && c < ate);
                   });
  if (existe)
    throw Exception(QStringLiteral("Existem registros cujo código é de nível inferior !"));
}

// Chooses the table for the copy and starts a fresh log, replacing one still held. The number must
// be set first because IniciaLog writes it in the heading.
void TdmTabFat::DefineTabela(int Numero)
{
  FTabela = Numero;
  IniciaLog();
}

// The file name is spelled again in IniciaLog and in the question asked by TerminaCopia; change
// the three together.
QString TdmTabFat::ArquivoLogCopia() { return QxProgramDir() + QStringLiteral("CopiaTTB.LOG"); }

void TdmTabFat::IniciaLog()
{
  FLog = std::make_unique<TCustomLog>();
  FLog->WriteStart(QStringLiteral("CopiaTTB.LOG"),
                   QStringLiteral("Cópia entre coligadas da tabela de classificação ") + QString::number(FTabela));
}

void TdmTabFat::AbreTabela(int Numero)
{
  TQXSQuery* t = Tabelas[Numero - 1];
  // An open table keeps the company it was opened with, since the parameter is read only on
  // opening.
  if (t->Active())
    return;
  t->Params()->Items(0)->SetAsInteger(CurrentCodColigada());
  t->Open();
}

// Points a detail query at the current value. With the table closed or empty it gets the current
// company and a blank code, so both parameters are set in either case.
void TdmTabFat::ParametrosDetalhe(int n, TQXSQuery* Q)
{
  TQXSQuery* t = Tabelas[n - 1];
  const bool tem = t->Active() && !t->IsEmpty();
  Q->ParamByName(QStringLiteral("CODCOLIGADA"))
      ->SetAsInteger(tem ? t->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger() : CurrentCodColigada());
  Q->ParamByName(TabFatCodigo(n))->SetAsString(tem ? t->FieldByName(TabFatCodigo(n))->AsString() : QString());
}

// Sets the parameters of the details that are closed and opens none of them. AposRolar passes over
// closed details, so this has to be called again before opening one after moving to another value.
void TdmTabFat::AbreDetalhes(int Numero)
{
  const int i = Numero - 1;
  for (TQXSQuery* q : {ContDeb[i], ContCred[i], Rateios[i]})
    if (!q->Active())
      ParametrosDetalhe(Numero, q);
}

void TdmTabFat::AposRolar(int n)
{
  const int i = n - 1;
  // Reposiciona moves the cursor several times and calls this once at the end, so its scrolls are
  // ignored. A value being inserted has no stored lines to fetch.
  if (FReabrindo || Tabelas[i]->State() == dsInsert)
    return;
  for (TQXSQuery* q : {ContDeb[i], ContCred[i], Rateios[i]}) {
    // Closed details stay closed, so scrolling costs no query for lines nobody asked for.
    if (!q->Active())
      continue;
    q->Close();
    ParametrosDetalhe(n, q);
    q->Open();
  }
}

void TdmTabFat::NovoValor(int, TDataSet* D)
{
  D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  D->FieldByName(QStringLiteral("INATIVO"))->SetAsInteger(0);
}

void TdmTabFat::AntesDeGravar(int n, TDataSet* D)
{
  TField* cod = D->FieldByName(TabFatCodigo(n));
  // Focus goes to the field before the throw, which stops the post and leaves the user on the code
  // to be filled.
  if (cod->AsString().trimmed().isEmpty()) {
    cod->FocusControl();
    throw Exception(cod->DisplayName() + QStringLiteral(" nulo(a) Inválido !"));
  }
  // The parent is checked for new values and changed codes only, so editing the description of an
  // old value does not depend on its parent.
  if (D->State() == dsInsert || cod->AsString() != cod->OldValue().toString())
    ValidaNivelAnterior(n, D->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(), cod->AsString());
  // the default management account is one of the company's
  TField* gerencial = D->FieldByName(QStringLiteral("CODCONTAGER"));
  TField* colGerencial = D->FieldByName(QStringLiteral("CODCOLCONTAGER"));
  // Account and company go as a pair: a blank account clears both, and an account without company
  // receives the value's company. A company already chosen is kept.
  if (gerencial->AsString().trimmed().isEmpty()) {
    gerencial->Clear();
    colGerencial->Clear();
  } else if (colGerencial->IsNull()) {
    colGerencial->SetAsInteger(D->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger());
  }
  const QString usuario = QXSApplication()->GetCodUsuario();
  // The moment is taken once, so a new row has equal creation and modification times.
  const QDateTime agora = QDateTime::currentDateTime();
  if (D->State() == dsInsert) {
    D->FieldByName(QStringLiteral("RECCREATEDBY"))->SetAsString(usuario);
    D->FieldByName(QStringLiteral("RECCREATEDON"))->SetAsDateTime(agora);
  }
  D->FieldByName(QStringLiteral("RECMODIFIEDBY"))->SetAsString(usuario);
  D->FieldByName(QStringLiteral("RECMODIFIEDON"))->SetAsDateTime(agora);
}

// Grava applies each line dataset twice, and FFaseExclusao tells this handler which pass is
// running: true for the deletions, false for the rest.
void TdmTabFat::LinhaUpdateRecord(TDataSet* D, TUpdateKind UpdateKind, TUpdateAction& UpdateAction)
{
  AplicaAtualizacaoNaFase(D, UpdateKind, FFaseExclusao, UpdateAction);
}

// Looks at the lines alone; a pending change of the value itself is not counted, and closed
// details have nothing pending.
bool TdmTabFat::LinhasPendentes(int Numero) const
{
  const int i = Numero - 1;
  for (TQXSQuery* q : {ContDeb[i], ContCred[i], Rateios[i]})
    if (q->Active() && q->UpdatesPending())
      return true;
  return false;
}

// Runs after the value's Post, which only reached the cache, and writes the value with its lines
// or nothing at all. On failure the caches are not committed, so the pending changes are still
// there for another try.
void TdmTabFat::Grava(int n)
{
  const int i = n - 1;
  TQXSQuery* t = Tabelas[i];
  TQXSQuery* r = Rateios[i];
  UltimoErro.clear();
  // no control follows the datasets while they are written
  FGravando = true;
  const QList<TDataSet*> todas = {t, ContDeb[i], ContCred[i], r};
  for (TDataSet* d : todas)
    d->DisableControls();
  // The flag lets this run once however often it is called, keeping each EnableControls paired
  // with its DisableControls.
  auto libera = [&] {
    if (!FGravando)
      return;
    FGravando = false;
    for (TDataSet* d : todas)
      d->EnableControls();
  };
  // The filter is lifted so that the apportionment of all links is handled, not just the rows on
  // show; each way out puts it back.
  const bool filtrado = r->Filtered();
  r->SetFiltered(false);
  // Read now because Reposiciona closes the dataset and needs the code to return to the same
  // value.
  const QString codigo = t->FieldByName(TabFatCodigo(n))->AsString();
  TDatabase* db = t->Database();
  try {
    db->StartTransaction();
    try {
      // The value goes first, since the lines written next carry its code.
      t->ApplyUpdates();
      // deletions first, apportionment before its links; then the rest, links before their apportionment
      FFaseExclusao = true;
      // In this pass the apportionment precedes its links, because a link should not go while rows
      // still refer to it. The second pass reverses the order, so that a new link exists before
      // its apportionment arrives.
      for (TQXSQuery* q : {r, ContCred[i], ContDeb[i]})
        if (q->Active())
          q->ApplyUpdates();
      FFaseExclusao = false;
      for (TQXSQuery* q : {ContCred[i], ContDeb[i], r})
        if (q->Active())
          q->ApplyUpdates();
      db->Commit();
    } catch (...) {
      FFaseExclusao = false;
      if (db->InTransaction())
        db->Rollback();
      throw;
    }
  } catch (const EAbort&) {
    // Filter and controls are restored before a message is shown, so the screen is alive behind
    // it. An abort is passed on as such after UltimoErro is shown; other errors leave as an
    // exception carrying UltimoErro, or their own text if it is empty.
    r->SetFiltered(filtrado);
    libera();
    if (!UltimoErro.isEmpty())
      ShowMessage(UltimoErro);
    throw;
  } catch (const Exception& e) {
    r->SetFiltered(filtrado);
    libera();
    throw Exception(UltimoErro.isEmpty() ? e.Message() : UltimoErro);
  }
  // The caches are emptied only after the database commit; done earlier, a failed commit would
  // lose the user's changes.
  t->CommitUpdates();
  for (TQXSQuery* q : {ContDeb[i], ContCred[i], r})
    if (q->Active())
      q->CommitUpdates();
  libera();
  // The table is read again with its controls already released, and the filter returns only after
  // the details have been reloaded.
  Reposiciona(n, codigo);
  r->SetFiltered(filtrado);
}

void TdmTabFat::Reposiciona(int n, const QString& Codigo)
{
  TQXSQuery* t = Tabelas[n - 1];
  // Close, Open and Locate raise scroll events, and the flag keeps them from reloading the details
  // at each step. It is lowered on failure too, otherwise the details would stop following the
  // value.
  FReabrindo = true;
  try {
    t->Close();
    t->Params()->Items(0)->SetAsInteger(CurrentCodColigada());
    t->Open();
    t->Locate(TabFatCodigo(n), Codigo);
  } catch (...) {
    FReabrindo = false;
    throw;
  }
  FReabrindo = false;
  // Must come after the flag is lowered, or AposRolar would return at once. If Locate finds
  // nothing, the details follow whatever record is current.
  AposRolar(n);
}

void TdmTabFat::AposCancelar(int n)
{
  // Cancel events raised during a reopening would lead back into Reposiciona.
  if (FReabrindo)
    return;
  const int i = n - 1;
  TQXSQuery* t = Tabelas[i];
  // Taken before the updates are cancelled, as that may change the current record.
  const QString codigo = t->IsEmpty() ? QString() : t->FieldByName(TabFatCodigo(n))->AsString();
  bool pendente = false;
  // Cancelling the value also discards the pending lines, the value itself coming last. The table
  // is read again only if something was in fact discarded.
  for (TQXSQuery* q : {ContDeb[i], ContCred[i], Rateios[i], t})
    if (q->Active() && q->UpdatesPending()) {
      q->CancelUpdates();
      pendente = true;
    }
  if (pendente)
    Reposiciona(n, codigo);
}

void TdmTabFat::AntesDeExcluir(int n, TDataSet* D)
{
  // The key is saved here because AposExcluir runs when the record is gone. Its order, company
  // then code, is the order of the parameters in the delete statements there.
  FExcluido = {D->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(), D->FieldByName(TabFatCodigo(n))->AsString()};
  // An exception here stops the deletion before anything is removed.
  ValidaNivelInferior(n, FExcluido.at(0).toInt(), FExcluido.at(1).toString());
}

// Removes the lines by direct SQL and then applies the cached deletion of the value, all in one
// transaction.
void TdmTabFat::AposExcluir(int n)
{
  const int i = n - 1;
  TQXSQuery* t = Tabelas[i];
  TDatabase* db = t->Database();
  const QString tabela = TabFatTabela(n), codigo = TabFatCodigo(n);
  UltimoErro.clear();
  Screen->SetCursor(crHourGlass);
  try {
    db->StartTransaction();
    try {
      // Pending line edits are dropped, since their rows are about to be deleted by the statements
      // below.
      for (TQXSQuery* q : {Rateios[i], ContDeb[i], ContCred[i]})
        if (q->Active() && q->UpdatesPending())
          q->CancelUpdates();
      // The apportionment goes before the links it refers to, and both before the value.
      for (const QString& s : {QStringLiteral("RAT"), QStringLiteral("CONT")})
        ExecSQLCommandDB(
            db,
            QStringLiteral("delete from %1%2 where CODCOLIGADA = :CODCOLIGADA and %3 = :%3 ").arg(tabela, s, codigo),
            FExcluido);
      t->ApplyUpdates();
      db->Commit();
    } catch (...) {
      if (db->InTransaction())
        db->Rollback();
      throw;
    }
    t->CommitUpdates();
  } catch (const Exception& e) {
    Screen->SetCursor(crDefault);
    // Undoes the cached deletion, so the value is back in the dataset before the table is read
    // again. The message is chosen before Reposiciona and thrown after it, so the user sees the
    // error on a refreshed list.
    t->CancelUpdates();
    const QString msg = UltimoErro.isEmpty() ? e.Message() : UltimoErro;
    Reposiciona(n, QString());
    throw Exception(msg);
  }
  Screen->SetCursor(crDefault);
  // The neighbouring value is now current, and its lines take the place of the deleted ones.
  AposRolar(n);
}

// ---------------------------------------------------------------------------
// Copy between companies

void TdmTabFat::PreparaCopia(int De, int Para, bool Sobrepoe)
{
  // The table must already be chosen by DefineTabela. The error count restarts with each copy, and
  // the log is created here only if the previous copy gave it up in TerminaCopia.
  FDe = De;
  FPara = Para;
  FSobrepoe = Sobrepoe;
  FErros = 0;
  if (!FLog)
    IniciaLog();
}

void TdmTabFat::CopiaValor(const QString& Codigo)
{
  CopiaCodigo(Codigo);
  TerminaCopia();
}

void TdmTabFat::CopiaTabela()
{
  // The codes are listed in full before the first one is copied. Each copy has its own
  // transaction, so a failed code leaves the others in place.
  QStringList codigos;
  ForEachSQLRecord(QStringLiteral("SELECT %1 FROM %2 WHERE CODCOLIGADA = :0 ORDER BY %1")
                       .arg(TabFatCodigo(FTabela), TabFatTabela(FTabela)),
                   {FDe}, [&](TDataSet* D) { codigos << D->Fields(0)->AsString(); });
  for (const QString& c : codigos)
    CopiaCodigo(c);
  TerminaCopia();
}

// Copies one value with its links and apportionment from FDe to FPara, all or nothing. Errors are
// logged and counted instead of being thrown, which lets CopiaTabela go on; an EAbort does leave.
void TdmTabFat::CopiaCodigo(const QString& Codigo)
{
  const int n = FTabela;
  const QString tabela = TabFatTabela(n), codigo = TabFatCodigo(n), id = TabFatId(n);
  const QString numero = QString::number(n);
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // This answer also decides between UPDATE and INSERT further down.
  const bool existe =
      ExistsSQLDB(db, QStringLiteral("SELECT 1 FROM %1 WHERE CODCOLIGADA = :1 AND %2 = :2").arg(tabela, codigo),
                  {FPara, Codigo});
  // an existing value is left as it is without overwrite, with its links
  if (existe && !FSobrepoe)
    return;
  if (!FLog)
    IniciaLog();
  TabFatFalha falha{QStringLiteral("Erro ao copiar registro da Tabela de Classificação %1 cujo Código = [%2] para a "
                                   "coligada %3."),
                    QString()};
  try {
    // the links' identifiers are drawn first: the counter keeps its own transaction
    QMap<int, int> novos;
    // Maps each source link to its new identifier in the target: links 12 and 15 might become 40
    // and 41. The apportionment uses the same map to find its link. Numbers drawn for a copy that
    // then fails are not given back.
    ForEachSQLRecordDB(
        db,
        QStringLiteral("SELECT %1 FROM %2CONT WHERE CODCOLIGADA = :1 AND %3 = :2 ORDER BY %1").arg(id, tabela, codigo),
        {FDe, Codigo}, [&](TDataSet* D) {
          novos.insert(D->Fields(0)->AsInteger(), QXSAutoInc()->NextValueColigada(FPara, id, QStringLiteral("T")));
        });
    db->StartTransaction();
    try {
      auto valor =
          OpenSQLQueryDB(db, QStringLiteral("SELECT * FROM %1 WHERE CODCOLIGADA = :1 AND %2 = :2").arg(tabela, codigo),
                         {FDe, Codigo});
      QStringList colunas, marcas, sets;
      QVariantList valores;
      // The columns come from the result itself, so the value is copied whole without a list of
      // names to maintain. Parameters count from 1, hence k + 1; the company columns are the only
      // ones changed on the way.
      for (int k = 0; k < valor->FieldCount(); ++k) {
        TField* f = valor->Fields(k);
        const QString nome = f->FieldName.toUpper();
        QVariant v = f->Value();
        if (nome == QLatin1String("CODCOLIGADA"))
          v = FPara;
        else if (nome == QLatin1String("CODCOLCONTAGER"))
          v = TabFatColigada(v, FPara);
        colunas << nome;
        marcas << QStringLiteral(":%1").arg(k + 1);
        sets << QStringLiteral("%1 = :%2").arg(nome).arg(k + 1);
        valores << v;
      }
      if (existe) {
        // With 10 columns, SET uses :1 to :10, and the condition takes :11 for the company and :12
        // for the code. The two values appended to the list must stay in that order.
        ExecSQLCommandDB(db,
                         QStringLiteral("UPDATE %1 SET %2 WHERE CODCOLIGADA = :%3 AND %4 = :%5")
                             .arg(tabela, sets.join(QStringLiteral(", ")))
                             .arg(colunas.size() + 1)
                             .arg(codigo)
                             .arg(colunas.size() + 2),
                         valores + QVariantList{FPara, Codigo});
      } else {
        ExecSQLCommandDB(db,
                         QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(tabela, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                         valores);
      }

      falha.Formato = QStringLiteral(
          "Erro ao copiar registro de Contabilização da Tabela %1 cujo Código = [%2] para a coligada %3.");
      auto links = OpenSQLQueryDB(
          db,
          QStringLiteral("SELECT * FROM %1CONT WHERE CODCOLIGADA = :1 AND %2 = :2 ORDER BY %3").arg(tabela, codigo, id),
          {FDe, Codigo});
      // the target's links of the code give way to the source's, with their apportionment
      for (const QString& s : {QStringLiteral("RAT"), QStringLiteral("CONT")})
        ExecSQLCommandDB(db,
                         QStringLiteral("DELETE FROM %1%2 WHERE CODCOLIGADA = :1 AND %3 = :2").arg(tabela, s, codigo),
                         {FPara, Codigo});
      // The ten columns follow the order of the INSERT, and position 1 is CODCOLCONTA, the one
      // translated below. Company, new identifier and code are put in front, which gives the 13
      // parameters; moving a name in this list means moving it in the statement.
      for (links->First(); !links->Eof(); links->Next()) {
        QVariantList v;
        for (const char* c : {"TIPO", "CODCOLCONTA", "CODCONTA", "CODFILIAL", "CODDEPARTAMENTO", "PERCENTUAL",
                              "CODCCUSTO", "CODHISTP", "CLASSCONTA", "COMPLHISTORICO"})
          v << links->FieldByName(QString::fromLatin1(c))->Value();
        v[1] = TabFatColigada(v[1], FPara);
        ExecSQLCommandDB(db,
                         QStringLiteral(
                             "INSERT INTO %1CONT (CODCOLIGADA, %2, %3, TIPO, CODCOLCONTA, CODCONTA, CODFILIAL, "
                             "CODDEPARTAMENTO, PERCENTUAL, CODCCUSTO, CODHISTP, CLASSCONTA, COMPLHISTORICO) "
                             "VALUES (:1, :2, :3, :4, :5, :6, :7, :8, :9, :10, :11, :12, :13)")
                             .arg(tabela, id, codigo),
                         QVariantList{FPara, novos.value(links->FieldByName(id)->AsInteger()), Codigo} + v);
      }

      falha.Formato = QStringLiteral(
          "Erro ao copiar registro de Rateio Contabil da Tabela %1 cujo Código = [%2] para a coligada %3.");
      // every apportionment goes with the copy of its own link
      ForEachSQLRecordDB(
          db, QStringLiteral("SELECT * FROM %1RAT WHERE CODCOLIGADA = :1 AND %2 = :2").arg(tabela, codigo),
          {FDe, Codigo}, [&](TDataSet* R) {
            const int origem = R->FieldByName(id)->AsInteger();
            // An apportionment whose link was not among those read has no new identifier to go
            // under. The return leaves only this row, and the next one follows.
            if (!novos.contains(origem))
              return;
            ExecSQLCommandDB(db,
                             QStringLiteral(
                                 "INSERT INTO %1RAT (CODCOLIGADA, %2, %3, TIPO, CODCOLCONTA, CODCOLCONTAGER, "
                                 "PERCENTUAL, CODCONTA, CODCONTAGER) VALUES (:1, :2, :3, :4, :5, :6, :7, "
                                 ":8, :9)")
                                 .arg(tabela, id, codigo),
                             {FPara, novos.value(origem), Codigo, R->FieldByName(QStringLiteral("TIPO"))->Value(),
                              TabFatColigada(R->FieldByName(QStringLiteral("CODCOLCONTA"))->Value(), FPara),
                              TabFatColigada(R->FieldByName(QStringLiteral("CODCOLCONTAGER"))->Value(), FPara),
                              R->FieldByName(QStringLiteral("PERCENTUAL"))->Value(),
                              R->FieldByName(QStringLiteral("CODCONTA"))->Value(),
                              R->FieldByName(QStringLiteral("CODCONTAGER"))->Value()});
          });
      db->Commit();
    } catch (...) {
      // The failure may come before or after the transaction has ended, so it is tested before
      // rolling back.
      if (db->InTransaction())
        db->Rollback();
      throw;
    }
  } catch (const EAbort&) {
    throw;
  } catch (const Exception& e) {
    // The line break between entries is an empty line; each failure takes three lines in the log,
    // with the step, the cause and the separator.
    ++FErros;
    FLog->WriteLine(falha.Formato.arg(numero, Codigo).arg(FPara));
    FLog->WriteLine(QStringLiteral("### ") + TabFatMensagem(e, Codigo, tabela) + QStringLiteral(" ###"));
    FLog->WriteLine(QString());
  }
}

void TdmTabFat::TerminaCopia()
{
  bool abre = false;
  if (FErros == 0)
    MessageDlg(QStringLiteral("Cópia do(s) registro(s) bem sucedida!"), mtInformation, mbOK);
  else
    abre = MessageDlg(QStringLiteral("Ocorreram erros ao copiar a Tabela de Classificação ") +
                          QString::number(FTabela) + QStringLiteral(".") + QLatin1Char('\n') +
                          QStringLiteral("Deseja verificar o arquivo CopiaTTB.LOG agora?"),
                      mtWarning, mbYes | mbNo) == mrYes;
  // Moving the log out leaves FLog empty, so the next PreparaCopia starts a new one. The log is
  // closed in any case, and WriteEnd receives the user's answer, which stays false when there were
  // no errors.
  std::unique_ptr<TCustomLog> log = std::move(FLog);
  if (log)
    log->WriteEnd(abre);
}

// Looks up the description of a line's account. Without an account the field is left unset, and an
// account without company is sought in the current company.
void CalculaDescricaoConta(TDataSet* D)
{
  const QString conta = D->FieldByName(QStringLiteral("CODCONTA"))->AsString();
  if (conta.isEmpty())
    return;
  TField* col = D->FieldByName(QStringLiteral("CODCOLCONTA"));
  D->FieldByName(QStringLiteral("DESCRICAO"))
      ->SetAsString(GetCampoContaContabil(col->IsNull() ? CurrentCodColigada() : col->AsInteger(), conta,
                                          QStringLiteral("DESCRICAO")));
}

// Does the same for the management account of an apportionment row, filling its reduced code by
// the same rule for a null company.
void CalculaReduzidoGerencial(TDataSet* D)
{
  const QString conta = D->FieldByName(QStringLiteral("CODCONTAGER"))->AsString();
  if (conta.isEmpty())
    return;
  TField* col = D->FieldByName(QStringLiteral("CODCOLCONTAGER"));
  D->FieldByName(QStringLiteral("REDUZIDO"))
      ->SetAsString(GetCampoContaGerencial(col->IsNull() ? CurrentCodColigada() : col->AsInteger(), conta,
                                           QStringLiteral("REDUZIDO")));
}
