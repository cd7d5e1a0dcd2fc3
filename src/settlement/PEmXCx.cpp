/*
 * Loads statement lines of FXCX by a filter, keeps the user's changes in cached datasets and
 * writes them together with their complements, accounting and account balances in one transaction.
 * Salva runs SalvaUmaVez, which numbers the new lines, completes and checks the changed ones,
 * derives further lines into qExtratoAux and only then applies the caches. qExtrato and
 * qExtratoCompl follow the same filter and hold the user's work, while the Aux pair and
 * FContabilidades hold rows that belong to a single save. After a failure the new lines take back
 * their provisional negative numbers, so that the save can be tried again.
 */
#include "PEmXCx.h"
#include "QXSLeituras.h"
#include "FiltroUsuario.h"
#include "PEDadosApp.h"
#include "PEuParam.h"
#include "QXSAutoInc.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "db/TDataSet.h"
#include "db/TField.h"

// The accounting of one line, held as four cached sets from the moment it is generated until the
// database commit. All four pointers must be filled, as NovaContabilidade does, because both
// methods use them without a test.
struct TfPEmXCx::TContabilidade {
  std::unique_ptr<TQXSQuery> ContDeb, ContCred, RatDeb, RatCred;
  void Aplica()
  {
    // The FXCXCONT rows go to the database ahead of the FXCXRAT rows.
    for (TQXSQuery* q : {ContDeb.get(), ContCred.get(), RatDeb.get(), RatCred.get()})
      q->ApplyUpdates();
  }
  // To be called only after the database commit, because it drops the pending rows that a failed
  // save would still have to discard.
  void Confirma()
  {
    for (TQXSQuery* q : {ContDeb.get(), ContCred.get(), RatDeb.get(), RatCred.get()})
      q->CommitUpdates();
  }
};

// A balance movement of one written line.
struct TfPEmXCx::TMovimento {
  int ColCxa = 0;
  QString CodCxa;
  bool Inserida = false;
  // Holds -1 when the column is null, which keeps a changed line out of the balance update.
  int Compensado = 0;
  // Left null for an inserted line, which has no earlier state to take its value from.
  QVariant CompensadoAnterior;
  Currency Valor;
  QString Documento;
  int Tipo = 0;
  int TipoAnterior = 0;
};

namespace {

// The shared instance and the number of its holders, managed by GetPEmXCx and ReleasePEmXCx.
TfPEmXCx* GModulo = nullptr;
int GReferencias = 0;

TQXSQuery* NovaConsulta(QObject* Owner, const char* Nome)
{
  auto* q = new TQXSQuery(Owner);
  q->setObjectName(QString::fromLatin1(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->RequestLive = true;
  q->UpdateMode = upWhereKeyOnly;
  q->SetCachedUpdates(true);
  // A placeholder that reads nothing, even for the complement datasets; PrepareSQLDataSet puts the
  // real statement in before an opening.
  q->SetSQLText(QStringLiteral("SELECT * FROM FXCX WHERE 0=1"));
  // reopened for each line: the fields outlive a close while the columns stay the same
  q->KeepDefaultFields = true;
  return q;
}

std::unique_ptr<TQXSQuery> ConsultaVazia(const QString& Tabela)
{
  auto q = std::make_unique<TQXSQuery>();
  q->DatabaseName = DefaultDatabaseName;
  q->RequestLive = true;
  q->UpdateMode = upWhereKeyOnly;
  q->SetCachedUpdates(true);
  q->SetSQLText(QStringLiteral("SELECT * FROM %1 WHERE 0=1").arg(Tabela));
  q->Open();
  return q;
}

// A condition that reads no line opens the dataset without a statement, with the columns of
// its last opening.
void AbrePeloFiltro(TQXSQuery* Q, const TFiltroExtrato& Filtro)
{
  // The text must match exactly after trimming: the " 0 = 1" given by AbreExtrato is recognised,
  // while "0=1" would be run as an ordinary statement.
  if (Filtro.Condicao.trimmed() == QLatin1String("0 = 1"))
    Q->OpenEmpty();
  else
    Q->Open();
}

// Posts an edit in progress so that it counts among the pending updates; a closed or browsing
// dataset is left alone.
void EmNavegacao(TDataSet* D)
{
  if (D->Active() && (D->State() == dsEdit || D->State() == dsInsert))
    D->Post();
}

int Inteiro(TDataSet* D, const char* N)
{
  TField* f = D->FieldByName(QString::fromLatin1(N));
  return f->IsNull() ? 0 : f->AsInteger();
}

}  // namespace

TfPEmXCx::TfPEmXCx(QObject* Owner) : TDataModule(Owner), FXCx(std::make_unique<TXCx>())
{
  SetName(QStringLiteral("fPEmXCx"));
  qExtrato = NovaConsulta(this, "qExtrato");
  qExtratoAux = NovaConsulta(this, "qExtratoAux");
  for (TQXSQuery* q : {qExtrato, qExtratoAux})
    q->OnNewRecord = [this](TDataSet* D) { NovoRegistro(D); };
  qExtrato->AfterOpen = [this](TDataSet* D) {
    // kept fields come back with the read-only state of the last line shown
    for (int i = 0; i < D->FieldCount(); ++i)
      D->Fields(i)->ReadOnly = false;
    FXCx->ConfiguraTabelasOpcionais(D);
    FXCx->ConfiguraCamposXCx(D);
  };
  // Protection follows the current line, which is why code that writes to a line, such as
  // PreparaLinha and Renumera, has to lift ReadOnly first.
  qExtrato->AfterScroll = [this](TDataSet* D) { FXCx->ProtegeCamposXCx(D); };
  qExtratoCompl = NovaConsulta(this, "qExtratoCompl");
  qExtratoAuxCompl = NovaConsulta(this, "qExtratoAuxCompl");
  // The new complement takes its starting values from the current line of qExtrato, so that
  // dataset must be positioned before an Append here.
  qExtratoCompl->OnNewRecord = [this](TDataSet* D) {
    if (qExtrato->Active() && !qExtrato->IsEmpty())
      FXCx->InicializaComplemento(qExtrato, D);
  };
  // a deleted line's complement goes with it in the save; a change typed to it is dropped
  qExtrato->BeforeDelete = [this](TDataSet* D) {
    if (!LocalizaComplemento(D))
      return;
    // A complement not yet stored is simply removed. A modified one is reverted, because the save
    // deletes the stored row by statement before it applies this cache, and a pending update would
    // then find no row.
    if (qExtratoCompl->UpdateStatus() == usInserted)
      qExtratoCompl->Delete();
    else if (qExtratoCompl->UpdateStatus() == usModified)
      qExtratoCompl->RevertRecord();
  };
}

// Besides answering, this moves qExtratoCompl to the row found, and callers go on to use that
// current row. The key includes IDXCX, so it finds the pair only while line and complement carry
// the same number.
bool TfPEmXCx::LocalizaComplemento(TDataSet* XCx)
{
  if (!qExtratoCompl->Active() || qExtratoCompl->IsEmpty())
    return false;
  return qExtratoCompl->Locate(QStringLiteral("CODCOLIGADA;IDXCX"),
                               QVariantList{XCx->FieldByName(QStringLiteral("CODCOLIGADA"))->Value(),
                                            XCx->FieldByName(QStringLiteral("IDXCX"))->Value()});
}

void TfPEmXCx::AbreComplementos()
{
  // the complement rows of the lines the statement shows, by the same condition
  const bool todas = FFiltro.Condicao.trimmed().isEmpty();
  // Unqualified column names in the filter resolve to X, the table of the inner query, so the text
  // written for FXCX serves here unchanged. An empty filter needs a condition of its own, since
  // the parentheses cannot be left empty.
  const QString condicao = todas ? QStringLiteral("X.CODCOLIGADA = :1") : FFiltro.Condicao;
  qExtratoCompl->Close();
  PrepareSQLDataSet(qExtratoCompl,
                    QStringLiteral("SELECT * FROM FXCXCOMPL WHERE EXISTS (SELECT 1 FROM FXCX X WHERE X.CODCOLIGADA = "
                                   "FXCXCOMPL.CODCOLIGADA AND X.IDXCX = FXCXCOMPL.IDXCX AND (%1))")
                        .arg(condicao),
                    todas ? QVariantList{CodColigadaAtual()} : FFiltro.Valores);
  AbrePeloFiltro(qExtratoCompl, FFiltro);
}

TfPEmXCx::~TfPEmXCx()
{
  // An instance destroyed by another route than ReleasePEmXCx must not leave the global pointer
  // aimed at freed memory.
  if (GModulo == this)
    GModulo = nullptr;
}

void TfPEmXCx::NovoRegistro(TDataSet* D)
{
  FXCx->LiberaCamposInclusao(D);
  // A line typed into qExtrato gets the next lower provisional number, so -5 follows -4; a derived
  // line in qExtratoAux is given 0.
  FXCx->InicializaXCx(D, D == qExtrato ? --FProvisorio : 0);
}

// Replaces provisional numbers by definitive ones, drawn per company. With new lines -1 and -3 in
// company 1 and -2 in company 2, and draws starting at 501 and 80, the result is -1 to 501, -3 to
// 502 and -2 to 80. Numeros keeps both numbers of each line so that the change can be undone.
void TfPEmXCx::NumeraInseridas(std::vector<TNumeracao>& Numeros)
{
  // the companies in the order of their first new line, each with its lines
  QList<int> coligadas;
  QHash<int, std::vector<TNumeracao>> porColigada;
  for (qExtrato->First(); !qExtrato->Eof(); qExtrato->Next()) {
    const int id = Inteiro(qExtrato, "IDXCX");
    // A line that already has a number of zero or more, or that came from the database, draws
    // nothing.
    if (id >= 0 || qExtrato->UpdateStatus() != usInserted)
      continue;
    const int coligada = Inteiro(qExtrato, "CODCOLIGADA");
    if (!porColigada.contains(coligada))
      coligadas << coligada;
    porColigada[coligada].push_back({qExtrato->GetBookmark(), coligada, id, 0});
  }
  for (int coligada : coligadas) {
    std::vector<TNumeracao>& linhas = porColigada[coligada];
    // One call reserves the whole block for the company, and the lines then take consecutive
    // numbers from the value returned.
    int proximo =
        QXSAutoInc()->NextValuesFor(coligada, QStringLiteral("F"), QStringLiteral("IDXCX"), int(linhas.size()));
    for (TNumeracao& n : linhas) {
      n.Definitivo = proximo++;
      Numeros.push_back(n);
    }
  }
  Renumera(Numeros, true);
}

// Runs in both directions: true turns provisional numbers into definitive ones, false puts the
// provisional ones back after a failed save. Rows that refer to a line are changed along with it,
// otherwise they would point at a number that no longer exists.
void TfPEmXCx::Renumera(const std::vector<TNumeracao>& Numeros, bool Definitivos)
{
  if (Numeros.empty())
    return;
  // by the number held now: a provisional number is unique, a definitive one per company
  QMultiHash<int, const TNumeracao*> troca;
  for (const TNumeracao& n : Numeros)
    troca.insert(Definitivos ? n.Provisorio : n.Definitivo, &n);
  // A single candidate is taken without looking at the company. If companies 1 and 2 both drew 80,
  // the row's company decides, and a row with a null or different company gets no match and stays
  // as it is.
  const auto novo = [&troca](int Atual, const QVariant& Coligada) -> const TNumeracao* {
    const QList<const TNumeracao*> candidatos = troca.values(Atual);
    if (candidatos.size() == 1)
      return candidatos.first();
    for (const TNumeracao* n : candidatos)
      if (!Coligada.isNull() && Coligada.toInt() == n->Coligada)
        return n;
    return nullptr;
  };
  const auto numera = [](TDataSet* D, TField* F, int Valor) {
    const bool protegido = F->ReadOnly;
    F->ReadOnly = false;
    D->Edit();
    F->SetAsInteger(Valor);
    D->Post();
    F->ReadOnly = protegido;
  };
  TField* id = qExtrato->FieldByName(QStringLiteral("IDXCX"));
  for (const TNumeracao& n : Numeros) {
    qExtrato->GotoBookmark(n.Linha);
    numera(qExtrato, id, Definitivos ? n.Definitivo : n.Provisorio);
  }
  // the rows that took the line's number before it was written: its complement and the
  // entries it pays (with the line's company in CODCOLXCX)
  for (TDataSet* d : {static_cast<TDataSet*>(qExtratoCompl), static_cast<TDataSet*>(qLan)}) {
    // qLan may be absent or closed, and a dataset without pending changes has no row that could
    // hold a number from this save.
    if (!d || !d->Active() || !d->UpdatesPending())
      continue;
    TField* f = d->FieldByName(QStringLiteral("IDXCX"));
    TField* coligada = d->FindField(d == qLan ? QStringLiteral("CODCOLXCX") : QStringLiteral("CODCOLIGADA"));
    const TBookmark atual = d->GetBookmark();
    for (d->First(); !d->Eof(); d->Next()) {
      // Rows as read from the database are passed over, so that they are not turned into pending
      // updates.
      if (f->IsNull() || d->UpdateStatus() == usUnmodified)
        continue;
      if (const TNumeracao* n = novo(f->AsInteger(), coligada ? coligada->Value() : QVariant()))
        numera(d, f, Definitivos ? n->Definitivo : n->Provisorio);
    }
    if (d->BookmarkValid(atual))
      d->GotoBookmark(atual);
  }
}

void TfPEmXCx::Abre()
{
  // Without a condition the current company's lines are read. With one, no company test is added,
  // so the condition has to carry it where it matters.
  const QString sql = FFiltro.Condicao.trimmed().isEmpty()
                          ? QStringLiteral("SELECT * FROM FXCX WHERE CODCOLIGADA = :1 ORDER BY DATA, IDXCX")
                          : QStringLiteral("SELECT * FROM FXCX WHERE %1 ORDER BY DATA, IDXCX").arg(FFiltro.Condicao);
  const QVariantList valores =
      FFiltro.Condicao.trimmed().isEmpty() ? QVariantList{CodColigadaAtual()} : FFiltro.Valores;
  qExtrato->Close();
  PrepareSQLDataSet(qExtrato, sql, valores);
  AbreComplementos();
  AbrePeloFiltro(qExtrato, FFiltro);
}

void TfPEmXCx::SetFiltroExtrato(const TFiltroExtrato& Filtro)
{
  // Stored before the reopening, because both Abre and AbreComplementos read the filter from this
  // field.
  FFiltro = Filtro;
  Abre();
}

// Anterior receives the filter in force before the change, to be handed back later to
// RestauraExtrato. Zero for both company and number asks for an empty statement.
void TfPEmXCx::AbreExtrato(int Coligada, int IdXCx, TFiltroExtrato& Anterior)
{
  Anterior = FFiltro;
  if (Coligada == 0 && IdXCx == 0)
    SetFiltroExtrato({QStringLiteral(" 0 = 1"), {}});
  else
    SetFiltroExtrato({QStringLiteral(" CODCOLIGADA = :1 AND IDXCX = :2"), {Coligada, IdXCx}});
}

void TfPEmXCx::RestauraExtrato(const TFiltroExtrato& Filtro) { SetFiltroExtrato(Filtro); }

// Fim is included whole by testing against the start of the next day: for 1 to 31 March the limit
// is below 1 April 00:00, so a line stamped 31 March 18:30 is read.
void TfPEmXCx::AbreExtratoConta(int ColCxa, const QString& CodCxa, const QDate& Inicio, const QDate& Fim)
{
  SetFiltroExtrato({QStringLiteral("CODCOLCXA = :1 AND CODCXA = :2 AND DATA >= :3 AND DATA < :4"),
                    {ColCxa, CodCxa, Inicio.startOfDay(), Fim.addDays(1).startOfDay()}});
}

std::unique_ptr<TfPEmXCx::TContabilidade> TfPEmXCx::NovaContabilidade(int, int)
{
  auto c = std::make_unique<TContabilidade>();
  c->ContDeb = ConsultaVazia(QStringLiteral("FXCXCONT"));
  c->ContCred = ConsultaVazia(QStringLiteral("FXCXCONT"));
  c->RatDeb = ConsultaVazia(QStringLiteral("FXCXRAT"));
  c->RatCred = ConsultaVazia(QStringLiteral("FXCXRAT"));
  return c;
}

int TfPEmXCx::ContaLinhasContabeis(int Coligada, int IdXCx, int Tipo)
{
  return ExecSQLValor(QStringLiteral(
                          "SELECT COUNT(*) FROM FXCXCONT WHERE CODCOLIGADA = :1 AND IDXCX = :2 AND TIPO = :3"),
                      {Coligada, IdXCx, Tipo}, 0)
      .toInt();
}

// Completes a line and then checks it. DoUsuario is true for the user's own lines and false for
// derived ones, which skip the user's filter. The columns stay writable afterwards, until
// ProtegeCamposXCx is applied again.
void TfPEmXCx::PreparaLinha(TDataSet* D, bool Inserida, bool DoUsuario)
{
  // the rules write columns that the read-only state of an existing line closes
  for (int i = 0; i < D->FieldCount(); ++i)
    D->Fields(i)->ReadOnly = false;
  D->Edit();
  FXCx->NormalizaXCx(D);
  if (Inserida)
    FXCx->PreparaInclusaoXCx(D);
  D->Post();
  // checked in browse state, where the old values are those read from the database
  FXCx->ConsisteXCx(D, DoUsuario);
  if (DoUsuario)
    ValidaFiltroUsuario(QStringLiteral("FXCX"), D);
}

// Lists the deleted lines as company and number pairs, so that the save can remove their dependent
// rows. With PassoValidacao on, a line whose COMPENSADO is not 2 stops the save; with it off, the
// lines are listed unchecked.
std::vector<QPair<int, int>> TfPEmXCx::ConsisteExclusoes()
{
  std::vector<QPair<int, int>> excluidas;
  struct TSoExcluidas {
    TDataSet* D;
    // Deleted records are normally hidden, so the view is switched to show them alone. The
    // destructor brings the usual view back even when the check below throws.
    explicit TSoExcluidas(TDataSet* DataSet) : D(DataSet) { D->SetUpdateRecordTypes(TUpdateRecordTypes(rtDeleted)); }
    ~TSoExcluidas() { D->SetUpdateRecordTypes(TUpdateRecordTypes(rtModified | rtInserted | rtUnmodified)); }
  } so(qExtrato);
  for (qExtrato->First(); !qExtrato->Eof(); qExtrato->Next()) {
    const int idXCx = Inteiro(qExtrato, "IDXCX");
    if (PassoValidacao && Inteiro(qExtrato, "COMPENSADO") != 2)
      throw Exception(QStringLiteral("Extrato ref. \"%1\" não foi excluído. ").arg(idXCx) +
                      QStringLiteral("Apenas extratos cancelados podem ser excluídos."));
    excluidas.push_back({Inteiro(qExtrato, "CODCOLIGADA"), idXCx});
  }
  return excluidas;
}

namespace {
// The %1 is the number of the parameter marker, so a caller can place the text inside a larger
// statement: 3 gives :3.
const QString kCondicaoDefaultsCompl = QStringLiteral(
    "FROM GDEFCOMPL WHERE CODCOLIGADA = :%1 AND APLICACAO = 'F' AND TABDADOS = 'FXCXCOMPL' AND "
    "VALORDEFAULT IS NOT NULL");
QString DefaultsCompl() { return QStringLiteral("SELECT 1 ") + kCondicaoDefaultsCompl.arg(1); }
}  // namespace

QString TfPEmXCx::DefaultsComplementoExistem(int Marca)
{
  return QStringLiteral("CASE WHEN EXISTS (SELECT 1 %1) THEN 1 ELSE 0 END").arg(kCondicaoDefaultsCompl.arg(Marca));
}

void TfPEmXCx::DefaultsComplementoLidos(bool Existem)
{
  // The answer is kept under the same statement text and values that IncluiComplementosDefault
  // asks with; if the two differed, the stored answer would not be found.
  GuardaLinhaDaOperacao(DefaultsCompl(), {CodColigadaAtual()}, Existem ? QVariantList{1} : QVariantList());
}

void TfPEmXCx::IncluiComplementosDefault(const std::vector<QByteArray>& Inseridas)
{
  // one read of the installation's defaults per save (per operation within one)
  if (Inseridas.empty() || ValorDaOperacao(DefaultsCompl(), {CodColigadaAtual()}).isNull())
    return;
  for (const QByteArray& b : Inseridas) {
    // The line has to be current before the Append below, which initialises the complement from
    // it. A line that already has a complement keeps it, and a row that AplicaDefaultsComplemento
    // declines is cancelled.
    qExtrato->GotoBookmark(b);
    if (LocalizaComplemento(qExtrato))
      continue;
    qExtratoCompl->Append();
    if (FXCx->AplicaDefaultsComplemento(qExtratoCompl))
      qExtratoCompl->Post();
    else
      qExtratoCompl->Cancel();
  }
}

// Discards the rows derived for a save but leaves the user's own changes. It runs before each
// attempt, after a failed one and as part of Cancela.
void TfPEmXCx::CancelaPendentes()
{
  for (TQXSQuery* q : {qExtratoAux, qExtratoAuxCompl})
    if (q->Active()) {
      if (q->State() == dsEdit || q->State() == dsInsert)
        q->Cancel();
      q->CancelUpdates();
      q->Close();
    }
  FContabilidades.clear();
}

void TfPEmXCx::Cancela()
{
  for (TQXSQuery* q : {qExtrato, qExtratoCompl})
    if (q->Active()) {
      if (q->State() == dsEdit || q->State() == dsInsert)
        q->Cancel();
      q->CancelUpdates();
    }
  CancelaPendentes();
}

// An accounting failure goes to the handler for a possible retry, while other failures go straight
// to the caller. An exception thrown by TrataErroContabilizacao leaves Salva directly, so
// FFalhaContabil keeps the value set there.
void TfPEmXCx::Salva()
{
  try {
    SalvaUmaVez();
    FFalhaContabil = false;
  } catch (const EContabilidadeXCx& e) {
    FFalhaContabil = true;
    TrataErroContabilizacao(e.Message(), false);
  } catch (const Exception&) {
    FFalhaContabil = false;
    throw;
  }
}

// Repeats the save for as long as the handler lets it. The handler gets the message in v and may
// replace it with the integer 2 to give up; other values lead to a new attempt. With no handler
// the failure is thrown at once.
void TfPEmXCx::TrataErroContabilizacao(const QString& Mensagem, bool ErroGeracao)
{
  const QString base = ErroGeracao
                           ? QStringLiteral("Erro. A contabilização não foi gerada.")
                           : QStringLiteral("O extrato não foi gerado, pois a contabilização não foi efetuada.");
  if (!OnErroContabilizacao)
    throw Exception(base + u'\r' + Mensagem);
  QVariant v(Mensagem);
  QString anterior;
  for (;;) {
    anterior = v.toString();
    FFalhaContabil = false;
    OnErroContabilizacao(v);
    // The type is tested as well, because a message that read "2" would also convert to the
    // integer 2.
    if (v.toInt() == 2 && v.typeId() != QMetaType::QString)
      throw Exception(base);
    try {
      SalvaUmaVez();
      return;
    } catch (const EContabilidadeXCx& e) {
      FFalhaContabil = true;
      // the handler changed nothing that mattered: the same failure ends the save
      if (e.Message() == anterior)
        throw Exception(base + u'\r' + e.Message());
      v = e.Message();
    }
  }
}

// One complete attempt: number, validate, derive, collect the balance movements, write, commit.
// The writing comes last so that a line failing its check stops the save before the caches are
// applied.
void TfPEmXCx::SalvaUmaVez()
{
  EmNavegacao(qExtrato);
  EmNavegacao(qExtratoCompl);
  if (!qExtrato->Active() || (!qExtrato->UpdatesPending() && !qExtratoCompl->UpdatesPending()))
    return;
  CancelaPendentes();
  // the accounts' and other reference rows read once for all the lines of this save
  TLeiturasOperacao leituras;
  TDatabase* db = qExtrato->Database();
  // When a transaction is already open, the save joins it and leaves both commit and rollback to
  // whoever opened it.
  const bool iniciou = !db->InTransaction();
  if (iniciou)
    db->StartTransaction();
  std::vector<TMovimento> movimentos;
  // Declared outside the try block because the handler at the end needs it to give the provisional
  // numbers back.
  std::vector<TNumeracao> numeros;
  try {
    // validation pass: every changed line of the user is completed and checked
    std::vector<TBookmark> inseridas;
    struct TControles {
      TDataSet* D;
      explicit TControles(TDataSet* DataSet) : D(DataSet) { D->DisableControls(); }
      ~TControles() { D->EnableControls(); }
    } controles(qExtrato);
    const TBookmark atual = qExtrato->GetBookmark();
    // Numbering comes before validation, so that accounting, complements and derived lines are
    // built from the definitive numbers.
    NumeraInseridas(numeros);
    const std::vector<QPair<int, int>> excluidas = ConsisteExclusoes();
    try {
      // written directly when the validation pass is off
      for (qExtrato->First(); PassoValidacao && !qExtrato->Eof(); qExtrato->Next()) {
        const TUpdateStatus st = qExtrato->UpdateStatus();
        if (st != usInserted && st != usModified)
          continue;
        PreparaLinha(qExtrato, st == usInserted, true);
        // Only this pass fills the list, so with PassoValidacao off there are no default
        // complements, no accounting and no derived lines.
        if (st == usInserted)
          inseridas.push_back(qExtrato->GetBookmark());
      }
      // the complement rows changed: their values rounded
      for (qExtratoCompl->First(); PassoValidacao && !qExtratoCompl->Eof(); qExtratoCompl->Next())
        if (qExtratoCompl->UpdateStatus() == usInserted || qExtratoCompl->UpdateStatus() == usModified) {
          qExtratoCompl->Edit();
          FXCx->ArredondaValoresXCx(qExtratoCompl);
          qExtratoCompl->Post();
        }
    } catch (...) {
      // A failed check can leave a record in edit; it is cancelled here so that the renumbering
      // can move through the datasets afterwards.
      for (TDataSet* d : {static_cast<TDataSet*>(qExtrato), static_cast<TDataSet*>(qExtratoCompl)})
        if (d->State() == dsEdit || d->State() == dsInsert)
          d->Cancel();
      throw;
    }
    if (PassoValidacao)
      IncluiComplementosDefault(inseridas);
    // accounting of the new lines, then the lines they derive
    for (TQXSQuery* q : {qExtratoAux, qExtratoAuxCompl}) {
      q->Close();
      PrepareSQLDataSet(q,
                        QStringLiteral("SELECT * FROM %1 WHERE 0=1")
                            .arg(q == qExtratoAux ? QStringLiteral("FXCX") : QStringLiteral("FXCXCOMPL")),
                        {});
      q->OpenEmpty();
    }
    {
      for (const TBookmark& b : inseridas) {
        qExtrato->GotoBookmark(b);
        TDataSet* complemento = LocalizaComplemento(qExtrato) ? qExtratoCompl : nullptr;
        // a line without accounting needs no line sets
        if (FXCx->DeveContabilizar(qExtrato)) {
          auto c = NovaContabilidade(Inteiro(qExtrato, "CODCOLIGADA"), Inteiro(qExtrato, "IDXCX"));
          FXCx->ContabilizaXCx(true, qExtrato, complemento, c->RatCred.get(), c->RatDeb.get(), c->ContCred.get(),
                               c->ContDeb.get());
          FContabilidades.push_back(std::move(c));
        }
        FXCx->GeraDiarioXCx(qExtrato);
        if (TXCx::EhTransferencia(qExtrato)) {
          FXCx->IncluiDepositoTransferencia(qExtrato, qExtratoAux);
          // The complement is located again because the steps in between may have moved
          // qExtratoCompl off this line.
          if (complemento && LocalizaComplemento(qExtrato))
            FXCx->CopiaComplemento(qExtratoAux, qExtratoCompl, qExtratoAuxCompl);
        }
        if (FXCx->GeraCPMF(qExtrato))
          FXCx->IncluiCPMF(qExtrato, qExtratoAux);
      }
    }
    // the derived lines: completed, checked and accounted; a failed accounting leaves the
    // line to be accounted later
    for (qExtratoAux->First(); !qExtratoAux->Eof(); qExtratoAux->Next()) {
      PreparaLinha(qExtratoAux, true, false);
      if (!FXCx->DeveContabilizar(qExtratoAux))
        continue;
      auto c = NovaContabilidade(Inteiro(qExtratoAux, "CODCOLIGADA"), Inteiro(qExtratoAux, "IDXCX"));
      try {
        if (Inteiro(qExtratoAux, "TIPO") == 11)
          FXCx->GeraContabilidadeAux(qExtratoAux, c->ContDeb.get(), nullptr, c->RatCred.get(), c->RatDeb.get(),
                                     c->ContCred.get());
        FXCx->ConsisteContabilidadeXCx(qExtratoAux, c->ContDeb.get(), c->ContCred.get(), c->RatDeb.get());
      } catch (const Exception&) {
        // The exception stops here and the save goes on. CONTABIL goes from 1 to 3, other values
        // stay, and the partly built sets are dropped with c instead of joining FContabilidades.
        if (Inteiro(qExtratoAux, "CONTABIL") == 1) {
          qExtratoAux->Edit();
          qExtratoAux->FieldByName(QStringLiteral("CONTABIL"))->SetAsInteger(3);
          qExtratoAux->Post();
        }
        // written without accounting lines
        continue;
      }
      FContabilidades.push_back(std::move(c));
    }
    // the balance movements of the lines about to be written (each dataset's fields found once)
    const auto movimentosDe = [&](TDataSet* D, bool SoInseridas) {
      TField* colCxa = D->FieldByName(QStringLiteral("CODCOLCXA"));
      TField* codCxa = D->FieldByName(QStringLiteral("CODCXA"));
      TField* comp = D->FieldByName(QStringLiteral("COMPENSADO"));
      TField* valor = D->FieldByName(QStringLiteral("VALOR"));
      TField* documento = D->FieldByName(QStringLiteral("NUMERODOCUMENTO"));
      TField* tipo = D->FieldByName(QStringLiteral("TIPO"));
      // The movements are collected before any cache is applied, while the update status and the
      // old values of each line can still be read.
      for (D->First(); !D->Eof(); D->Next()) {
        const TUpdateStatus st = SoInseridas ? usInserted : D->UpdateStatus();
        if (st != usInserted && st != usModified)
          continue;
        const bool inserida = st == usInserted;
        TMovimento m;
        m.ColCxa = colCxa->IsNull() ? 0 : colCxa->AsInteger();
        m.CodCxa = codCxa->AsString();
        m.Inserida = inserida;
        m.Compensado = comp->IsNull() ? -1 : comp->AsInteger();
        if (!inserida)
          m.CompensadoAnterior = comp->OldValue();
        m.Valor = valor->AsCurrency();
        m.Documento = documento->AsString();
        m.Tipo = tipo->IsNull() ? 0 : tipo->AsInteger();
        const QVariant tipoAnterior = inserida ? QVariant() : tipo->OldValue();
        m.TipoAnterior = tipoAnterior.isNull() ? 0 : tipoAnterior.toInt();
        movimentos.push_back(m);
      }
    };
    movimentosDe(qExtrato, false);
    movimentosDe(qExtratoAux, true);
    if (qExtrato->BookmarkValid(atual))
      qExtrato->GotoBookmark(atual);

    // write pass: a deleted line's accounting and complement go first
    for (const auto& [coligada, idXCx] : excluidas)
      for (const char* tabela : {"FXCXRAT", "FXCXCONT", "FXCXCOMPL"})
        ExecSQLCommand(QStringLiteral("DELETE FROM %1 WHERE CODCOLIGADA = :1 AND IDXCX = :2").arg(QLatin1String(tabela)),
                       {coligada, idXCx});
    // Lines are written before the complements and accounting that carry their numbers. The caches
    // stay pending until after the commit, so a failure in between can still be undone.
    qExtrato->ApplyUpdates();
    qExtratoCompl->ApplyUpdates();
    qExtratoAux->ApplyUpdates();
    qExtratoAuxCompl->ApplyUpdates();
    for (auto& c : FContabilidades)
      c->Aplica();
    TSaldosCaixa saldos;
    for (const TMovimento& m : movimentos) {
      if (m.Inserida) {
        saldos.Move(m.ColCxa, m.CodCxa, m.Compensado, m.Valor);
        AtualizaUltimoCheque(m.ColCxa, m.CodCxa, m.Documento, m.Tipo);
        continue;
      }
      // Only a changed COMPENSADO moves the balance of an existing line. For 100.00, going from 1
      // to 2 takes 100.00 out of balance 1, going from 0 to 2 takes it out of balance 2, and going
      // from 0 to 1 calls Transfere with the old state 0.
      if (m.Compensado >= 0 && (m.CompensadoAnterior.isNull() || m.CompensadoAnterior.toInt() != m.Compensado)) {
        // a cancelled line leaves the balance that held it
        if (m.Compensado == 2)
          saldos.Move(m.ColCxa, m.CodCxa, m.CompensadoAnterior.toInt() == 1 ? 1 : 2, -m.Valor);
        else
          saldos.Transfere(m.ColCxa, m.CodCxa, m.CompensadoAnterior.toInt(), m.Valor);
      }
      // An existing line reaches AtualizaUltimoCheque only when its TIPO has just become 7; one
      // that was 7 before is skipped.
      if (m.Tipo == 7 && m.TipoAnterior != 7)
        AtualizaUltimoCheque(m.ColCxa, m.CodCxa, m.Documento, m.Tipo);
    }
    saldos.Aplica(db);
    if (iniciou)
      db->Commit();
  } catch (...) {
    // The second test covers a commit that failed after already ending the transaction.
    if (iniciou && db->InTransaction())
      db->Rollback();
    CancelaPendentes();
    // the numbers drawn went with the transaction: the next try draws again
    try {
      // A failure while restoring the numbers is swallowed, so that the throw below still reports
      // the error that stopped the save.
      Renumera(numeros, false);
    } catch (const Exception&) {
    }
    throw;
  }
  // From here the database holds the changes, so the caches can forget them; clearing them earlier
  // would lose the user's work if the commit failed.
  qExtrato->CommitUpdates();
  qExtratoCompl->CommitUpdates();
  qExtratoAux->CommitUpdates();
  qExtratoAux->Close();
  qExtratoAuxCompl->CommitUpdates();
  qExtratoAuxCompl->Close();
  for (auto& c : FContabilidades)
    c->Confirma();
  FContabilidades.clear();
  // PreparaLinha opened the columns for writing, so the protection of the current line is set
  // again.
  FXCx->ProtegeCamposXCx(qExtrato);
}

// Creates the module for the first holder and counts every call, so each one needs a matching
// ReleasePEmXCx.
TfPEmXCx* GetPEmXCx()
{
  if (!GModulo)
    GModulo = new TfPEmXCx();
  ++GReferencias;
  return GModulo;
}

void ReleasePEmXCx()
{
  // A release without a matching GetPEmXCx does nothing, as the count does not fall below zero.
  if (GReferencias > 0 && --GReferencias == 0) {
    delete GModulo;
    GModulo = nullptr;
  }
}
