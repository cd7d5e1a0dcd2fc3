/*
 * Holds the payment terms of the current company: the master query TCpg, the price formula list
 * and five detail queries with the fixed days of each instalment group. Edits stay cached until
 * the master is posted; TCpgBeforePost validates the record, then TCpgAfterPost carries its code
 * into the days and applies everything in one call. A change to a day therefore first puts the
 * master in edit. The second half copies terms to another company: IniciaCopiaCPG, then CopiaCPG
 * per code and TerminaCopiaCPG to close the log, or CopiaTodasCPG for both of these.
 */
#include "MDdmCondPagto.h"
#include "MDCacheAPI.h"
#include "MDuTrataErro.h"
#include "MDuUtil.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TUpdateSQL.h"
#include "os/OsInfo.h"

TdmCondPagto* dmCondPagto = nullptr;

namespace {

const char* const kCpgOrdinais[] = {"primeira", "segunda", "terceira", "quarta", "quinta"};

// The five instalment groups are numbered columns of one record: CpgCol("PRAZO", 3) gives PRAZO3.
QString CpgCol(const char* Nome, int N) { return QString::fromLatin1(Nome) + QString::number(N); }

// The share of group N, 0 when empty.
Currency CpgParte(TDataSet* D, int N) { return D->FieldByName(CpgCol("VALORPAGAMENTO", N))->AsCurrency(); }

// A group that takes no part: number, interval and term 0.
void CpgZeraGrupo(TDataSet* D, int N)
{
  for (const char* c : {"QUANTASVEZES", "PERIODOEMDIAS", "PRAZO"})
    D->FieldByName(CpgCol(c, N))->SetAsInteger(0);
}

// A one-letter column shown by the names of its values.
void CpgValores(TField* F, const QStringList& Codigos, const QStringList& Nomes)
{
  // A code outside the list, null included, is shown as stored. With the codes N, D, C, a stored D
  // is at index 1 and shows the second name, "Dezena".
  F->OnGetText = [Codigos, Nomes](TField* Sender, QString& Text, bool) {
    const int i = Codigos.indexOf(Sender->AsString());
    Text = i >= 0 ? Nomes.value(i) : Sender->AsString();
  };
  // The way back: a name becomes its code, empty text clears the field, and other text is stored
  // as typed, so a bare code is accepted too.
  F->OnSetText = [Codigos, Nomes](TField* Sender, const QString& Text) {
    const int i = Nomes.indexOf(Text);
    if (i >= 0)
      Sender->SetAsString(Codigos.value(i));
    else if (Text.isEmpty())
      Sender->Clear();
    else
      Sender->SetAsString(Text);
  };
}

TQXSQuery* CpgConsulta(QObject* Owner, const QString& Nome, const QString& SQL)
{
  auto* q = new TQXSQuery(Owner);
  q->setObjectName(Nome);
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(SQL);
  return q;
}

}  // namespace

TdmCondPagto::TdmCondPagto(QObject* Owner) : TDataModule(Owner)
{
  setObjectName(QStringLiteral("dmCondPagto"));
  dmCondPagto = this;
  TCpg = CpgConsulta(this, QStringLiteral("TCpg"),
                     QStringLiteral("SELECT * FROM TCPG WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY CODCPG"));
  TCpg->RequestLive = true;
  // Posts and deletes stay in memory until GravaCondicao or TCpgAfterDelete applies them.
  TCpg->SetCachedUpdates(true);
  TCpg->BeforeOpen = [this](TDataSet* D) { TCpgBeforeOpen(D); };
  // The handlers are set on each opening because they hang on the field objects, which are looked
  // up in the open query.
  TCpg->AfterOpen = [this](TDataSet* D) {
    TField* arred = D->FieldByName(QStringLiteral("ARREDDEZOUCENT"));
    arred->OnChange = [this](TField* F) { TCpgARREDDEZOUCENTChange(F); };
    CpgValores(arred, {QStringLiteral("N"), QStringLiteral("D"), QStringLiteral("C")},
               {QStringLiteral("Não Arredonda"), QStringLiteral("Dezena"), QStringLiteral("Centavos")});
    CpgValores(D->FieldByName(QStringLiteral("ARREDPRIMOUULT")), {QStringLiteral("P"), QStringLiteral("U")},
               {QStringLiteral("Primeira Parcela"), QStringLiteral("Última Parcela")});
    for (int n = 1; n <= 5; ++n) {
      CpgValores(D->FieldByName(CpgCol("TIPO", n)),
                 {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                  QStringLiteral("4"), QStringLiteral("5")},
                 {QStringLiteral("Normal"), QStringLiteral("Fora Semana"), QStringLiteral("Fora Mês"),
                  QStringLiteral("Fora Quinzena"), QStringLiteral("Fora Dezena"), QStringLiteral("Fora Ano")});
      CpgValores(D->FieldByName(CpgCol("CONTAGEMDIAS", n)),
                 {QStringLiteral("C"), QStringLiteral("U"), QStringLiteral("F"), QStringLiteral("P")},
                 {QStringLiteral("Dias Corridos"), QStringLiteral("Dias Úteis"), QStringLiteral("Dias Fixos"),
                  QStringLiteral("Dias Fixos Com Prazo")});
    }
    // the price formulas are shown as code - title
    for (const char* c : {"CODFRMPRECO1", "CODFRMPRECO2"}) {
      TField* f = D->FieldByName(QString::fromLatin1(c));
      f->OnGetText = [this](TField* Sender, QString& Text, bool) {
        Text = Sender->AsString();
        if (!Text.isEmpty() && LookFormula->Active() && LookFormula->Locate(QStringLiteral("CODIGO"), Text))
          Text = LookFormula->FieldByName(QStringLiteral("CODIGO_TITULO"))->AsString();
      };
      f->OnSetText = [](TField* Sender, const QString& Text) {
        // Only what precedes the first " - " is stored: "F1 - Base" becomes F1, and a bare "F1"
        // passes unchanged.
        const QString codigo = Text.section(QStringLiteral(" - "), 0, 0).trimmed();
        if (codigo.isEmpty())
          Sender->Clear();
        else
          Sender->SetAsString(codigo);
      };
    }
    // Called by hand once, so that ARREDPRIMOUULT gets its read-only state before the rounding is
    // first changed.
    TCpgARREDDEZOUCENTChange(arred);
  };
  TCpg->OnNewRecord = [this](TDataSet* D) { TCpgNewRecord(D); };
  TCpg->BeforePost = [this](TDataSet* D) { TCpgBeforePost(D); };
  TCpg->AfterPost = [this](TDataSet* D) { TCpgAfterPost(D); };
  TCpg->BeforeDelete = [this](TDataSet* D) { TCpgBeforeDelete(D); };
  TCpg->AfterDelete = [this](TDataSet* D) { TCpgAfterDelete(D); };
  TCpg->AfterScroll = [this](TDataSet* D) { TCpgAfterScroll(D); };

  LookFormula = CpgConsulta(this, QStringLiteral("LookFormula"),
                            QStringLiteral("SELECT CODIGO, TITULO, CODIGO || ' - ' || TITULO AS CODIGO_TITULO FROM "
                                           "GFORMULA WHERE CODCOLIGADA = :CODCOLIGADA AND APLICACAO = 'T' ORDER BY "
                                           "CODIGO"));
  LookFormula->BeforeOpen = [this](TDataSet* D) { LookFormulaBeforeOpen(D); };

  for (int n = 1; n <= 5; ++n) {
    TQXSQuery* q = CpgConsulta(this, QStringLiteral("qCarencia%1").arg(n),
                               QStringLiteral("SELECT CODCOLIGADA, CODCPG, NUMPARCELA, DIA FROM TCPGDIASFIXOS WHERE "
                                              "CODCOLIGADA = :CODCOLIGADA AND CODCPG = :CODCPG AND NUMPARCELA = %1 "
                                              "ORDER BY DIA")
                                   .arg(n));
    // The Tag carries the group number, from which qCarenciaNewRecord fills NUMPARCELA.
    q->Tag = n;
    q->SetCachedUpdates(true);
    auto* u = new TUpdateSQL(this);
    u->setObjectName(QStringLiteral("uCarencia%1").arg(n));
    // The row is found by its old values, because the key columns themselves can change: a renamed
    // CODCPG is carried into the days already stored.
    const QString onde = QStringLiteral(
        " WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND CODCPG = :OLD_CODCPG AND NUMPARCELA = :OLD_NUMPARCELA AND DIA = "
        ":OLD_DIA");
    u->InsertSQL = QStringList{QStringLiteral(
        "INSERT INTO TCPGDIASFIXOS (CODCOLIGADA, CODCPG, NUMPARCELA, DIA) VALUES (:CODCOLIGADA, :CODCPG, "
        ":NUMPARCELA, :DIA)")};
    u->ModifySQL = QStringList{
        QStringLiteral("UPDATE TCPGDIASFIXOS SET CODCOLIGADA = :CODCOLIGADA, CODCPG = :CODCPG, NUMPARCELA = "
                       ":NUMPARCELA, DIA = :DIA") +
        onde};
    u->DeleteSQL = QStringList{QStringLiteral("DELETE FROM TCPGDIASFIXOS") + onde};
    q->SetUpdateObject(u);
    q->OnNewRecord = [this](TDataSet* D) { qCarenciaNewRecord(D); };
    q->BeforePost = [this](TDataSet* D) { qCarenciaBeforePost(D); };
    q->BeforeEdit = [this](TDataSet* D) { qCarenciaBeforeEdit(D); };
    q->BeforeInsert = [this](TDataSet* D) { qCarenciaBeforeEdit(D); };
    q->BeforeDelete = [this](TDataSet* D) { qCarenciaBeforeEdit(D); };
    q->BeforeOpen = [this](TDataSet* D) { qCarenciaBeforeOpen(D); };
    qCarencia[n - 1] = q;
    uCarencia[n - 1] = u;
  }
}

TdmCondPagto::~TdmCondPagto()
{
  if (dmCondPagto == this)
    dmCondPagto = nullptr;
}

QString TdmCondPagto::ArquivoLogCopia() { return QxProgramDir() + QStringLiteral("CopiaCPG.LOG"); }

void TdmCondPagto::Abre()
{
  if (!LookFormula->Active())
    LookFormula->Open();
  if (!TCpg->Active())
    TCpg->Open();
  // Opened after TCpg, whose current code they take as parameter.
  AbreCarencias();
}

void TdmCondPagto::Fecha()
{
  for (TQXSQuery* q : qCarencia)
    q->Close();
  TCpg->Close();
  LookFormula->Close();
}

void TdmCondPagto::AbreCarencias()
{
  for (TQXSQuery* q : qCarencia) {
    q->Close();
    q->Open();
  }
}

void TdmCondPagto::TCpgBeforeOpen(TDataSet*)
{
  TCpg->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
}

void TdmCondPagto::LookFormulaBeforeOpen(TDataSet*)
{
  LookFormula->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
}

void TdmCondPagto::TCpgNewRecord(TDataSet* D)
{
  D->FieldByName(QStringLiteral("APLICACAOFRM"))->SetAsString(QStringLiteral("T"));
  D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  // The new term adds up from the start: the first group takes 100% in one payment at term 0 and
  // the other groups take no part, so ValidaCondicao finds a sum of 100 and needs no interval.
  for (int n = 1; n <= 5; ++n) {
    D->FieldByName(CpgCol("VALORPAGAMENTO", n))->SetAsInteger(n == 1 ? 100 : 0);
    D->FieldByName(CpgCol("QUANTASVEZES", n))->SetAsInteger(n == 1 ? 1 : 0);
    D->FieldByName(CpgCol("PRAZO", n))->SetAsInteger(0);
    D->FieldByName(CpgCol("PERIODOEMDIAS", n))->SetAsInteger(0);
    D->FieldByName(CpgCol("TIPO", n))->SetAsString(QStringLiteral("0"));
    D->FieldByName(CpgCol("CONTAGEMDIAS", n))->SetAsString(QStringLiteral("C"));
  }
  D->FieldByName(QStringLiteral("DIASVENCSEMANA"))->SetAsInteger(0);
}

void TdmCondPagto::TCpgARREDDEZOUCENTChange(TField* Field)
{
  TField* parcela = TCpg->FieldByName(QStringLiteral("ARREDPRIMOUULT"));
  // Without rounding (empty or N) the choice between first and last instalment has no meaning, so
  // it is emptied and locked. Clearing comes before the lock and only in a state that allows
  // writing.
  const bool nao = Field->AsString().isEmpty() || Field->AsString() == QLatin1String("N");
  if (nao && !parcela->IsNull() && (TCpg->State() == dsEdit || TCpg->State() == dsInsert))
    parcela->Clear();
  parcela->ReadOnly = nao;
}

void TdmCondPagto::ValidaCondicao(TDataSet* D)
{
  Currency soma;
  for (int n = 1; n <= 5; ++n)
    soma += CpgParte(D, n);
  // Shares of 50, 30 and 20 pass; 50 and 30 alone give 80 and are refused.
  if (ArredondaValorParametro(2, soma.ToDouble()) != Currency::FromInt(100))
    throw Exception(QStringLiteral("Soma dos valores das parcelas diferente de 100%."));
  // An interval of 0 is accepted for a group paid once; from two payments on, the group must say
  // how far apart they are.
  for (int n = 1; n <= 5; ++n)
    if (CpgParte(D, n) > Currency() && D->FieldByName(CpgCol("QUANTASVEZES", n))->AsInteger() >= 2 &&
        D->FieldByName(CpgCol("PERIODOEMDIAS", n))->AsInteger() == 0)
      throw Exception(QStringLiteral("Devem ser informados intervalos para parcelas com Número de Vezes maior que 0."));
  if (CpgParte(D, 1) == Currency())
    throw Exception(QStringLiteral("A primeira parcela não pode ser nula."));
  const QString apos[] = {
      QStringLiteral("As parcelas após a segunda parcela não devem participar da distribuição de valores em vista que "
                     "estta não participa."),
      QStringLiteral("As parcelas após a terceira parcela não devem participar da distribuição de valores em vista que "
                     "esta não participa."),
      QStringLiteral("A quinta parcela não pode participar da distribuição em vista que a quarta não participa.")};
  // Groups must be filled without gaps. Shares 50, 0, 50 sum to 100, but group 2 is empty and
  // group 3 is not, so apos[0] is raised; a gap at 3 or 4 uses apos[1] or apos[2].
  for (int n = 2; n <= 5; ++n) {
    if (CpgParte(D, n) != Currency())
      continue;
    CpgZeraGrupo(D, n);
    if (n < 5)
      for (int m = n + 1; m <= 5; ++m)
        if (CpgParte(D, m) != Currency())
          throw Exception(apos[n - 2]);
  }
  for (int n = 1; n <= 5; ++n)
    if (CpgParte(D, n) != Currency() && D->FieldByName(CpgCol("QUANTASVEZES", n))->AsInteger() == 0)
      throw Exception(QStringLiteral("O número de vezes da %1 parcela deve ser diferente de zero.")
                          .arg(QString::fromLatin1(kCpgOrdinais[n - 1])));
  for (int n = 1; n <= 5; ++n)
    D->FieldByName(CpgCol("CONTAGEMDIAS", n))->Required = CpgParte(D, n) != Currency();
  // Due days by week and fixed days of the month exclude each other; a closed detail query counts
  // as having no days.
  if (D->FieldByName(QStringLiteral("DIASVENCSEMANA"))->AsInteger() > 0)
    for (int n = 1; n <= 5; ++n)
      if (qCarencia[n - 1]->Active() && !qCarencia[n - 1]->IsEmpty())
        throw Exception(
            QStringLiteral("Impossível informar carência por dias da semana, carência para a parcela %1 já definida.")
                .arg(n));
}

void TdmCondPagto::TCpgBeforePost(TDataSet* D)
{
  TField* codigo = D->FieldByName(QStringLiteral("CODCPG"));
  // Written back only when trimming changes something. This comes before the checks, and the
  // trimmed code is the one TCpgAfterPost spreads to the days.
  if (codigo->AsString() != codigo->AsString().trimmed())
    codigo->SetAsString(codigo->AsString().trimmed());
  ValidaCondicao(D);
}

void TdmCondPagto::TCpgAfterPost(TDataSet*)
{
  CacheCondPagto()->Limpa();
  // While this is set, qCarenciaBeforeEdit does nothing; otherwise each edit of a day below would
  // put the record just posted back in edit.
  FPropagando = true;
  try {
    const QString codigo = TCpg->FieldByName(QStringLiteral("CODCPG"))->AsString();
    for (TQXSQuery* q : qCarencia) {
      if (!q->Active())
        continue;
      // Days entered under a code that was changed since take the posted one: entered under A with
      // the master saved as B, they become B.
      for (q->First(); !q->Eof(); q->Next())
        if (q->FieldByName(QStringLiteral("CODCPG"))->AsString() != codigo) {
          q->Edit();
          q->FieldByName(QStringLiteral("CODCPG"))->SetAsString(codigo);
          q->Post();
        }
    }
    GravaCondicao();
  } catch (...) {
    // The flag is lowered on failure as well, or later edits of days would no longer bring the
    // master into edit.
    FPropagando = false;
    throw;
  }
  FPropagando = false;
}

void TdmCondPagto::GravaCondicao()
{
  // The master comes first in the list, ahead of the days that refer to it; detail queries with
  // nothing pending are left out.
  QList<TDataSet*> pendentes{TCpg};
  for (TQXSQuery* q : qCarencia)
    if (q->Active() && q->UpdatesPending())
      pendentes << q;
  TCpg->Database()->ApplyUpdates(pendentes);
}

void TdmCondPagto::TCpgBeforeDelete(TDataSet* D)
{
  // The code is kept now because after the delete the cursor is no longer on that record. Unsaved
  // changes to its days are dropped, as TCpgAfterDelete removes the stored ones.
  FCodExcluido = D->FieldByName(QStringLiteral("CODCPG"))->AsString();
  for (TQXSQuery* q : qCarencia)
    if (q->Active())
      q->CancelUpdates();
}

void TdmCondPagto::TCpgAfterDelete(TDataSet*)
{
  TDatabase* db = TCpg->Database();
  db->StartTransaction();
  try {
    // The stored days go before the term itself, in the same transaction, so either both are
    // removed or neither.
    ExecSQLCommandDB(db, QStringLiteral("DELETE FROM TCPGDIASFIXOS WHERE CODCOLIGADA = :1 AND CODCPG = :2"),
                     {CurrentCodColigada(), FCodExcluido});
    TCpg->ApplyUpdates();
    db->Commit();
  } catch (...) {
    if (db->InTransaction())
      db->Rollback();
    TCpg->CancelUpdates();
    throw;
  }
  TCpg->CommitUpdates();
  CacheCondPagto()->Limpa();
}

void TdmCondPagto::TCpgAfterScroll(TDataSet*)
{
  // The days belong to the record now current, and the code is bound only on opening. Queries
  // still closed stay closed, for AbreCarencias to open.
  for (TQXSQuery* q : qCarencia)
    if (q->Active()) {
      q->Close();
      q->Open();
    }
}

void TdmCondPagto::qCarenciaBeforeOpen(TDataSet* D)
{
  auto* q = static_cast<TQXSQuery*>(D);
  q->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  // A term being inserted has no stored days yet, so the code is left empty instead of using what
  // is typed.
  const bool aberta = TCpg->Active() && !(TCpg->State() == dsInsert);
  q->ParamByName(QStringLiteral("CODCPG"))
      ->SetAsString(aberta ? TCpg->FieldByName(QStringLiteral("CODCPG"))->AsString() : QString());
}

void TdmCondPagto::qCarenciaBeforeEdit(TDataSet*)
{
  if (FPropagando)
    return;
  if (TCpg->FieldByName(QStringLiteral("CODCPG"))->AsString().trimmed().isEmpty())
    throw Exception(QStringLiteral("Informe o código da condição de pagamento\rantes de incluir suas carências"));
  // The days are written only through the AfterPost of TCpg, so the master must be in edit for the
  // change to be saved.
  if (TCpg->State() != dsEdit && TCpg->State() != dsInsert)
    TCpg->Edit();
}

void TdmCondPagto::qCarenciaNewRecord(TDataSet* D)
{
  D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  D->FieldByName(QStringLiteral("CODCPG"))->SetAsString(TCpg->FieldByName(QStringLiteral("CODCPG"))->AsString());
  D->FieldByName(QStringLiteral("NUMPARCELA"))->SetAsInteger(D->Tag);
}

void TdmCondPagto::qCarenciaBeforePost(TDataSet* D)
{
  TField* dia = D->FieldByName(QStringLiteral("DIA"));
  bool ok = false;
  // Text that is no whole number, empty included, leaves ok false; 1 and 31 are the outermost days
  // accepted.
  const int valor = dia->AsString().trimmed().toInt(&ok);
  if (!ok || valor < 1 || valor > 31)
    throw Exception(QStringLiteral("Dia inválido"));
}

// ---------------------------------------------------------------------------
// Copy to another company

void TdmCondPagto::IniciaCopiaCPG(int Origem, int Destino, bool Sobrepoe)
{
  FOrigem = Origem;
  FDestino = Destino;
  FSobrepoe = Sobrepoe;
  FErros = 0;
  FLog = std::make_unique<TCustomLog>();
  FLog->WriteStart(QStringLiteral("CopiaCPG.LOG"),
                   QStringLiteral("Cópia entre coligadas da tabela de Condições de Pagamento."));
}

void TdmCondPagto::CopiaTodasCPG()
{
  QStringList codigos;
  // The codes are gathered before copying, so the walk over TCPG is finished when rows are written
  // to it.
  ForEachSQLRecordDB(TCpg->Database(),
                     QStringLiteral("SELECT CODCPG FROM TCPG (NOLOCK) WHERE CODCOLIGADA = :0 ORDER BY CODCPG"),
                     {FOrigem}, [&](TDataSet* D) { codigos << D->Fields(0)->AsString(); });
  for (const QString& c : codigos)
    CopiaCPG(c);
  TerminaCopiaCPG();
}

void TdmCondPagto::CopiaCPG(const QString& CodCpg)
{
  TDatabase* db = TCpg->Database();
  auto origem = OpenSQLQueryDB(
      db, QStringLiteral("SELECT * FROM TCPG (NOLOCK) WHERE CODCOLIGADA = :1 AND        CODCPG      = :2      "),
      {FOrigem, CodCpg});
  if (origem->IsEmpty())
    return;
  // An existing term is replaced only if FSobrepoe is set; else it is skipped without an entry in
  // the log.
  const bool existe =
      ExistsSQLDB(db, QStringLiteral("SELECT 1 FROM TCPG WHERE CODCOLIGADA = :1 AND CODCPG = :2"), {FDestino, CodCpg});
  if (existe && !FSobrepoe)
    return;
  QStringList colunas;
  QVariantList valores;
  for (int i = 0; i < origem->FieldCount(); ++i) {
    // The two key columns are left out because the destination supplies them; the other columns
    // are copied by name, whatever they are.
    const QString nome = origem->Fields(i)->FieldName.toUpper();
    if (nome == QLatin1String("CODCOLIGADA") || nome == QLatin1String("CODCPG"))
      continue;
    colunas << nome;
    valores << origem->Fields(i)->Value();
  }
  // With a transaction already open, the caller owns commit and rollback, and an error is passed
  // on to it instead of being logged.
  const bool propria = !db->InTransaction();
  if (propria)
    db->StartTransaction();
  try {
    if (existe) {
      QStringList sets;
      // With three copied columns the SET uses :1 to :3 and the key :4 and :5, in the order of the
      // values appended below.
      for (int i = 0; i < colunas.size(); ++i)
        sets << QStringLiteral("%1 = :%2").arg(colunas[i]).arg(i + 1);
      ExecSQLCommandDB(db,
                       QStringLiteral("UPDATE TCPG SET %1 WHERE CODCOLIGADA = :%2 AND CODCPG = :%3")
                           .arg(sets.join(QStringLiteral(", ")))
                           .arg(colunas.size() + 1)
                           .arg(colunas.size() + 2),
                       valores + QVariantList{FDestino, CodCpg});
      ExecSQLCommandDB(db, QStringLiteral("DELETE FROM TCPGDIASFIXOS WHERE CODCOLIGADA = :1 AND CODCPG = :2"),
                       {FDestino, CodCpg});
    } else {
      QStringList marcas;
      // Two more marks than columns: the key comes first here, so :1 and :2 are company and code,
      // and the copied values follow from :3.
      for (int i = 0; i < colunas.size() + 2; ++i)
        marcas << QStringLiteral(":%1").arg(i + 1);
      ExecSQLCommandDB(db,
                       QStringLiteral("INSERT INTO TCPG (CODCOLIGADA, CODCPG, %1) VALUES (%2)")
                           .arg(colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                       QVariantList{FDestino, CodCpg} + valores);
    }
    // Read in full before the inserts start, since source and target are the same table.
    QList<QVariantList> dias;
    ForEachSQLRecordDB(db,
                       QStringLiteral(
                           "SELECT NUMPARCELA, DIA FROM TCPGDIASFIXOS WHERE CODCOLIGADA = :1 AND CODCPG = :2"),
                       {FOrigem, CodCpg}, [&](TDataSet* D) {
                         dias << QVariantList{D->Fields(0)->Value(), D->Fields(1)->Value()};
                       });
    for (const QVariantList& d : dias)
      ExecSQLCommandDB(db,
                       QStringLiteral(
                           "INSERT INTO TCPGDIASFIXOS (CODCOLIGADA, CODCPG, NUMPARCELA, DIA) VALUES (:1, :2, "
                           ":3, :4)"),
                       {FDestino, CodCpg, d.value(0), d.value(1)});
    if (propria)
      db->Commit();
  } catch (const Exception& e) {
    if (propria && db->InTransaction())
      db->Rollback();
    if (!propria)
      throw;
    // From here the failure is counted and logged but not raised, so CopiaTodasCPG goes on with
    // the next code.
    ++FErros;
    QString texto;
    try {
      // TrataErroCopia may raise an exception with a message of its own; that message goes to the
      // log, and without one the text is empty.
      TrataErroCopia(CodCpg, e.Message(), QStringLiteral("TCPG"));
    } catch (const Exception& t) {
      texto = t.Message();
    }
    if (FLog)
      FLog->WriteLine(QStringLiteral("Condição de Pagamento %1: %2").arg(CodCpg, texto));
  }
}

void TdmCondPagto::TerminaCopiaCPG()
{
  if (!FLog)
    return;
  // Taking the log out of FLog makes a second call return at once.
  std::unique_ptr<TCustomLog> log = std::move(FLog);
  if (FErros > 0) {
    WarningDlg(QStringLiteral(
        "Ocorreram erros ao copiar a tabela de Condições de Pagamentos.\r\nFavor verificar o arquivo CopiaCPG.LOG."));
    log->WriteEnd(true);
  }
  CacheCondPagto()->Limpa();
}
