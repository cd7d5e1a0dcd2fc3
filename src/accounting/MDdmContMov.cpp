/*
 * Loads, labels and saves the debit, credit and apportionment rows of one movement, selected by
 * company and movement id. The constructor builds the queries, gives the three editable ones
 * hand-written SQL through update objects, and hangs labels, calculated texts and error messages
 * on their events. Edits stay in the cache until AplicaAtualizacoes sends them in two passes, with
 * FExclusoes telling the shared update handler which pass is running; CancelaAtualizacoes drops
 * them instead. Nothing here fills CodColigada and IdMov or opens the queries, so the caller must
 * do both first.
 */
#include "MDdmContMov.h"
#include "QXSCampoCalculado.h"
#include "MDContabParam.h"
#include "MDParametros.h"
#include "PEuMoeda.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSDataSetState.h"
#include "QXSError.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "db/TUpdateSQL.h"

namespace {

TQXSQuery* DmContMovConsulta(QObject* Owner, const char* Nome, const QString& SQL)
{
  auto* q = new TQXSQuery(Owner);
  q->setObjectName(QString::fromLatin1(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(SQL);
  return q;
}

void DmContMovCalculado(TDataSet* D, const char* Nome, int Tamanho)
{
  CriaCampoCalculado(D, QString::fromLatin1(Nome), Tamanho);
}

// A row without a company in Campo is read as belonging to the current company, so the account
// lookups in the calculated fields still have a company to search in.
int DmContMovColigada(TDataSet* D, const char* Campo)
{
  TField* f = D->FieldByName(QString::fromLatin1(Campo));
  return f->IsNull() ? CurrentCodColigada() : f->AsInteger();
}

// Labels and visibility of the fields once they exist.
void DmContMovRotulos(TDataSet* D, const QList<QPair<const char*, const char*>>& Rotulos, const QString& Formato)
{
  // Hides each field first and shows it again if its name is in Rotulos, so a column that SELECT *
  // brings in later stays hidden until it is listed. ATIVO is shown apart, keeping its own label.
  for (TField* f : *D->Fields()) {
    f->Visible = false;
    for (const auto& [nome, rotulo] : Rotulos)
      if (f->FieldName == QLatin1String(nome)) {
        f->DisplayLabel = QString::fromUtf8(rotulo);
        f->Visible = true;
      }
  }
  if (TField* v = D->FindField(QStringLiteral("VALOR")))
    v->DisplayFormat = Formato;
  if (TField* a = D->FindField(QStringLiteral("ATIVO")))
    a->Visible = true;
}

// The :OLD_ parameters carry the values the row had when it was read, so the row is still found
// after an edit to its key columns.
const QString DmContMovChaveLinha =
    QStringLiteral(" WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND IDMOVCONT = :OLD_IDMOVCONT");

}  // namespace

TfdmContabMov::TfdmContabMov(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("fdmContabMov"));
  const QString cond = QStringLiteral(" WHERE CODCOLIGADA = :CodColigada AND IDMOV = :IdMov");
  qItmMovACont = DmContMovConsulta(this, "qItmMovACont", QStringLiteral("SELECT * FROM TITMMOV") + cond);
  qLanACont = DmContMovConsulta(this, "qLanACont", QStringLiteral("SELECT * FROM FLAN") + cond);
  qContExport =
      DmContMovConsulta(this, "qContExport", QStringLiteral("SELECT LCTREFINT FROM ZMOVCONT (nolock)") + cond);
  // Debits and credits share ZMOVCONT and are told apart by TIPO, 1 or 2. The Tag repeats that
  // number, with 3 for the apportionment, and OnUpdateError picks its message by it.
  qMovContDeb = DmContMovConsulta(this, "qMovContDeb",
                                  QStringLiteral("SELECT * FROM ZMOVCONT") + cond + QStringLiteral(" AND TIPO = 1"));
  qMovContDeb->Tag = 1;
  qMovContCred = DmContMovConsulta(this, "qMovContCred",
                                   QStringLiteral("SELECT * FROM ZMOVCONT") + cond + QStringLiteral(" AND TIPO = 2"));
  qMovContCred->Tag = 2;
  qMovContRat = DmContMovConsulta(this, "qMovContRat", QStringLiteral("SELECT * FROM ZMOVRAT") + cond);
  qMovContRat->Tag = 3;

  uMovContDeb = new TUpdateSQL(this);
  uMovContCred = new TUpdateSQL(this);
  for (TUpdateSQL* u : {uMovContDeb, uMovContCred}) {
    u->InsertSQL = {QStringLiteral(
        "INSERT INTO ZMOVCONT (CODCOLIGADA, IDMOVCONT, IDMOV, TIPO, CODCOLCONTA, CODCONTA, VALOR, CODFILIAL, "
        "CODDEPARTAMENTO, CODCCUSTO, CODHISTP, COMPLHISTORICO, CODLOTE, LCTREF, LCTREFINT, ATIVO) VALUES "
        "(:CODCOLIGADA, :IDMOVCONT, :IDMOV, :TIPO, :CODCOLCONTA, :CODCONTA, :VALOR, :CODFILIAL, :CODDEPARTAMENTO, "
        ":CODCCUSTO, :CODHISTP, :COMPLHISTORICO, :CODLOTE, :LCTREF, :LCTREFINT, :ATIVO)")};
    // CODLOTE, LCTREF and LCTREFINT are written by the insert but are absent here, so changing
    // them on an existing row does not reach the table.
    u->ModifySQL = {QStringLiteral("UPDATE ZMOVCONT SET IDMOV = :IDMOV, TIPO = :TIPO, CODCOLCONTA = :CODCOLCONTA, "
                                   "CODCONTA = :CODCONTA, VALOR = :VALOR, CODFILIAL = :CODFILIAL, CODDEPARTAMENTO = "
                                   ":CODDEPARTAMENTO, CODCCUSTO = :CODCCUSTO, CODHISTP = :CODHISTP, COMPLHISTORICO = "
                                   ":COMPLHISTORICO, ATIVO = :ATIVO") +
                    DmContMovChaveLinha};
    u->DeleteSQL = {QStringLiteral("DELETE FROM ZMOVCONT") + DmContMovChaveLinha};
  }
  uMovContRat = new TUpdateSQL(this);
  // One accounting line can have several apportionment rows, so the line key alone would hit them
  // all; the managerial account and its company narrow it to one account.
  const QString chaveRat = DmContMovChaveLinha + QStringLiteral(
                                                     " AND CODCOLCONTAGER = :OLD_CODCOLCONTAGER AND "
                                                     "CODCONTAGER = :OLD_CODCONTAGER");
  uMovContRat->InsertSQL = {QStringLiteral(
      "INSERT INTO ZMOVRAT (CODCOLIGADA, IDMOVCONT, IDMOV, TIPO, CODCOLCONTA, CODCONTA, CODCOLCONTAGER, CODCONTAGER, "
      "VALOR, CODLOTE, LCTREF, LCTREFINT) VALUES (:CODCOLIGADA, :IDMOVCONT, :IDMOV, :TIPO, :CODCOLCONTA, :CODCONTA, "
      ":CODCOLCONTAGER, :CODCONTAGER, :VALOR, :CODLOTE, :LCTREF, :LCTREFINT)")};
  uMovContRat->ModifySQL = {QStringLiteral("UPDATE ZMOVRAT SET IDMOV = :IDMOV, TIPO = :TIPO, CODCOLCONTA = "
                                           ":CODCOLCONTA, CODCONTA = :CODCONTA, VALOR = :VALOR") +
                            chaveRat};
  uMovContRat->DeleteSQL = {QStringLiteral("DELETE FROM ZMOVRAT") + chaveRat};

  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  // Values get two decimal places when no general parameters are loaded.
  const QString formato = FormatoCasasDecimais(par ? par->NumDecValores() : 2);
  const QList<QPair<const char*, const char*>> rotulosLinha = {
      {"CODCONTA", "Conta Contábil"},  {"DESCCONTA", "Descrição"},
      {"REDUZIDO", "Reduzido"},        {"VALOR", "Valor"},
      {"CODFILIAL", "Filial"},         {"CODDEPARTAMENTO", "Depto"},
      {"CODHISTP", "Hist. Padrão"},    {"COMPLHISTORICO", "Compl. Histórico"},
      {"CODCCUSTO", "Centro de Custo"}};
  const QList<QPair<const char*, const char*>> rotulosRateio = {{"CODCONTAGER", "Conta"},
                                                                {"REDUZIDO", "Reduzido"},
                                                                {"VALOR", "Valor"}};
  for (TQXSQuery* q : {qMovContDeb, qMovContCred}) {
    DmContMovCalculado(q, "DESCCONTA", 30);
    DmContMovCalculado(q, "REDUZIDO", 10);
    // Both texts are looked up again for each calculated row from company and account code, so
    // they follow an edit of CODCONTA without being stored.
    q->OnCalcFields = [](TDataSet* D) {
      const int col = DmContMovColigada(D, "CODCOLCONTA");
      const QString conta = D->FieldByName(QStringLiteral("CODCONTA"))->AsString();
      D->FieldByName(QStringLiteral("DESCCONTA"))
          ->SetAsString(GetCampoContaContabil(col, conta, QStringLiteral("DESCRICAO")));
      D->FieldByName(QStringLiteral("REDUZIDO"))
          ->SetAsString(GetCampoContaContabil(col, conta, QStringLiteral("REDUZIDO")));
    };
    q->OnNewRecord = [](TDataSet* D) { D->FieldByName(QStringLiteral("ATIVO"))->SetAsInteger(1); };
    // The labels and the format are captured by copy because AfterOpen runs long after these
    // constructor locals are gone.
    q->AfterOpen = [rotulosLinha, formato](TDataSet* D) { DmContMovRotulos(D, rotulosLinha, formato); };
  }
  DmContMovCalculado(qMovContRat, "REDUZIDO", 10);
  qMovContRat->OnCalcFields = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("REDUZIDO"))
        ->SetAsString(GetCampoContaGerencial(DmContMovColigada(D, "CODCOLCONTAGER"),
                                             D->FieldByName(QStringLiteral("CODCONTAGER"))->AsString(),
                                             QStringLiteral("REDUZIDO")));
  };
  qMovContRat->AfterOpen = [rotulosRateio, formato](TDataSet* D) { DmContMovRotulos(D, rotulosRateio, formato); };

  const QPair<TQXSQuery*, TUpdateSQL*> linhas[] = {{qMovContDeb, uMovContDeb},
                                                   {qMovContCred, uMovContCred},
                                                   {qMovContRat, uMovContRat}};
  for (const auto& [q, u] : linhas) {
    q->SetCachedUpdates(true);
    q->SetUpdateObject(u);
    // deletions in the first pass, the other changes in the second
    q->OnUpdateRecord = [this](TDataSet* D, TUpdateKind K, TUpdateAction& A) {
      // In the deletion pass other changes get uaSkip, which keeps them pending for the second
      // pass. There a deletion gets uaApplied without running its SQL, since the first pass
      // already ran it.
      if (FExclusoes != (K == ukDelete)) {
        A = FExclusoes ? uaSkip : uaApplied;
        return;
      }
      D->UpdateObject()->Apply(K);
      A = uaApplied;
    };
    q->OnUpdateError = [](TDataSet* D, EDatabaseError& E, TUpdateKind, TUpdateAction& A) {
      // Each path out of this handler throws, so the first failing row ends ApplyUpdates and the
      // text reaches the caller of AplicaAtualizacoes.
      A = uaAbort;
      QString msg;
      const int codigo = BDEErrorCode(E, msg);
      if (codigo == DbiErr::KeyViol) {
        if (D->Tag == 1)
          throw Exception(QStringLiteral("Lançamento de débito com chave repetida."));
        if (D->Tag == 2)
          throw Exception(QStringLiteral("Lançamento de crédito com chave repetida."));
        throw Exception(QStringLiteral("Lançamento de rateio da nota com chave repetida."));
      }
      if (codigo == 10255 || codigo == 10259)
        throw Exception(QStringLiteral("Este registro foi alterado por outro usuário."));
      throw Exception(QStringLiteral("Ocorreu um erro inesperado no acesso ao banco de dados.\n\r Erro : ") +
                      QString::number(codigo) + QStringLiteral(". ") + E.Message());
    };
  }
  SetDataModuleDatabase(this);
  for (TQXSQuery* q : {qContExport, qItmMovACont, qLanACont, qMovContDeb, qMovContCred})
    q->PrepareQuery();
}

TfdmContabMov::~TfdmContabMov()
{
  // Each query is closed before it is unprepared, as a statement cannot be released while its
  // cursor is open.
  for (TQXSQuery* q : {qContExport, qItmMovACont, qLanACont, qMovContDeb, qMovContCred}) {
    q->Close();
    q->UnPrepareQuery();
  }
}

void TfdmContabMov::AplicaAtualizacoes()
{
  // The apportionment may be filtered to one line on screen. The filter is lifted while the
  // changes are applied and put back on both the normal and the failing way out.
  const bool filtrado = qMovContRat->Filtered();
  qMovContRat->SetFiltered(false);
  try {
    FExclusoes = true;
    // Apportionment rows go before the lines they hang from; the second pass turns the order
    // round, so a new line exists before its apportionment is inserted.
    for (TQXSQuery* q : {qMovContRat, qMovContDeb, qMovContCred})
      if (q->Active() && q->UpdatesPending())
        q->ApplyUpdates();
    FExclusoes = false;
    for (TQXSQuery* q : {qMovContDeb, qMovContCred, qMovContRat})
      if (q->Active() && q->UpdatesPending())
        q->ApplyUpdates();
    // The caches are cleared once all three datasets have gone through, so after an error the
    // changes are still pending and can be applied again. No transaction is opened here; grouping
    // the statements is left to the caller.
    for (TQXSQuery* q : {qMovContDeb, qMovContCred, qMovContRat})
      if (q->Active() && q->UpdatesPending())
        q->CommitUpdates();
  } catch (...) {
    // Left at true, the flag would make the next plain ApplyUpdates skip inserts and
    // modifications.
    FExclusoes = false;
    qMovContRat->SetFiltered(filtrado);
    throw;
  }
  qMovContRat->SetFiltered(filtrado);
}

void TfdmContabMov::CancelaAtualizacoes()
{
  for (TQXSQuery* q : {qMovContDeb, qMovContCred, qMovContRat})
    if (q->Active() && q->UpdatesPending())
      q->CancelUpdates();
}
