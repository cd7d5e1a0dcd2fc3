/*
 * Holds a profile's approval rules in two cached queries: rules per process and movement type, and
 * rules of the processes decided without a type. AbrePerfil stores the profile and reopens both,
 * and each query binds company and profile as it opens. FiltraProcesso then narrows the typed
 * rules to a single process. Posted edits stay in the cache until GravaRegras applies both queries
 * together or DescartaRegras drops them. Lookup queries for processes, types and formulas complete
 * the module.
 */
#include "MDdmPermis.h"
#include "MDdmSecurity.h"
#include "PLmPlenorb.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "db/TParams.h"

// The constructor does not assign this pointer; the destructor clears it only when it points to
// the module being destroyed.
TdmPermisMD* dmPermisMD = nullptr;

namespace {

TQXSQuery* PermisConsulta(QObject* Owner, const char* Nome, const QString& SQL)
{
  auto* q = new TQXSQuery(Owner);
  q->setObjectName(QString::fromLatin1(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(SQL);
  return q;
}

TField* PermisCalculado(TDataSet* D, const char* Nome, const QString& Rotulo)
{
  auto* f = new TStringField(D);
  f->FieldName = QString::fromLatin1(Nome);
  f->DisplayLabel = Rotulo;
  f->FieldKind = fkCalculated;
  f->Size = 50;
  f->SetDataSet(D);
  return f;
}

// Skips a parameter the query does not have, so one BeforeOpen handler can serve queries with
// different parameter sets.
void PermisParametro(TQXSQuery* Q, const char* Nome, const QVariant& Valor)
{
  if (TParam* p = Q->Params()->FindParam(QString::fromLatin1(Nome)))
    p->SetValue(Valor);
}

// A field missing from the dataset counts as empty, as does a text of blanks only.
bool PermisVazio(TDataSet* D, const char* Campo)
{
  TField* f = D->FindField(QString::fromLatin1(Campo));
  return !f || f->IsNull() || f->AsString().trimmed().isEmpty();
}

}  // namespace

TdmPermisMD::TdmPermisMD(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmPermisMD"));
  qTmvPerfilProc =
      PermisConsulta(this, "qTmvPerfilProc",
                     QStringLiteral("select * \nfrom    TTMVPERFILPROCESSO\nwhere CODCOLIGADA = "
                                    ":CODCOLIGADA\nand     CODPERFIL = :CODPERFIL\nand     CODSISTEMA = 'T'"));
  // With cached updates a Post only reaches the cache; the database changes when GravaRegras calls
  // ApplyUpdates.
  qTmvPerfilProc->SetCachedUpdates(true);
  PermisCalculado(qTmvPerfilProc, "NOMETMV", QStringLiteral("Nome Tipo Mov."));
  PermisCalculado(qTmvPerfilProc, "TITULOFORMULA", QStringLiteral("Fórmula"));
  // The key compares the OLD_ values, those the row had when read, so an UPDATE that changes a key
  // column such as CODTMV still finds its row.
  const QString chave = QStringLiteral(
      " WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND CODPERFIL = :OLD_CODPERFIL AND CODSISTEMA = :OLD_CODSISTEMA AND "
      "IDPROCESSO = :OLD_IDPROCESSO AND CODTMV = :OLD_CODTMV");
  updTmvPerfilProc = new TQXSUpdateSQL(this);
  updTmvPerfilProc->setObjectName(QStringLiteral("updTmvPerfilProc"));
  // The + binds tighter than <<, so statement and key enter the list as one string. The calculated
  // NOMETMV and TITULOFORMULA are no columns of the table and must stay out of these statements.
  updTmvPerfilProc->ModifySQL << QStringLiteral(
                                     "UPDATE TTMVPERFILPROCESSO SET CODCOLIGADA = :CODCOLIGADA, CODTMV = :CODTMV, "
                                     "CODSISTEMA = :CODSISTEMA, CODPERFIL = :CODPERFIL, CODFRMAPROVACAO = "
                                     ":CODFRMAPROVACAO, IDPROCESSO = :IDPROCESSO") +
                                     chave;
  updTmvPerfilProc->InsertSQL << QStringLiteral(
      "INSERT INTO TTMVPERFILPROCESSO (CODCOLIGADA, CODTMV, CODSISTEMA, CODPERFIL, CODFRMAPROVACAO, IDPROCESSO) "
      "VALUES (:CODCOLIGADA, :CODTMV, :CODSISTEMA, :CODPERFIL, :CODFRMAPROVACAO, :IDPROCESSO)");
  updTmvPerfilProc->DeleteSQL << QStringLiteral("DELETE FROM TTMVPERFILPROCESSO") + chave;
  qTmvPerfilProc->SetUpdateObject(updTmvPerfilProc);

  qProcesso = PermisConsulta(this, "qProcesso",
                             QStringLiteral("select * from TPROCESSO\nwhere TIPOVALIDACAO >= 0 and TIPOVALIDACAO <= 2 "
                                            "order by IDPROCESSO"));
  qTmvLookUp = PermisConsulta(this, "qTmvLookUp",
                              QStringLiteral("select CODCOLIGADA, CODTMV, NOME\nfrom   TTMV\nwhere CODCOLIGADA = "
                                             ":CODCOLIGADA order by CODTMV"));
  qFormula =
      PermisConsulta(this, "qFormula",
                     QStringLiteral("select CODCOLIGADA, APLICACAO, CODIGO, TITULO\nfrom    GFORMULA\nwhere "
                                    "CODCOLIGADA = :CODCOLIGADA\nand     APLICACAO = :APLICACAO order by CODIGO"));
  qPerfilProcesso = PermisConsulta(this, "qPerfilProcesso",
                                   QStringLiteral("SELECT *\nFROM  TPERFILPROCESSO\nWHERE CODCOLIGADA = :CODCOLIGADA "
                                                  "AND\n      CODPERFIL   = :CODPERFIL   AND\n      CODSISTEMA = 'T'"));
  qPerfilProcesso->SetCachedUpdates(true);
  // Same scheme as the key above but without CODTMV: these rules are identified by company,
  // profile, system and process alone.
  const QString chaveSemTipo = QStringLiteral(
      " WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND CODPERFIL = :OLD_CODPERFIL AND CODSISTEMA = :OLD_CODSISTEMA AND "
      "IDPROCESSO = :OLD_IDPROCESSO");
  updPerfilProcesso = new TQXSUpdateSQL(this);
  updPerfilProcesso->setObjectName(QStringLiteral("updPerfilProcesso"));
  updPerfilProcesso->ModifySQL
      << QStringLiteral(
             "UPDATE TPERFILPROCESSO SET CODCOLIGADA = :CODCOLIGADA, CODSISTEMA = :CODSISTEMA, "
             "CODPERFIL = :CODPERFIL, IDPROCESSO = :IDPROCESSO, CODFORMULA = :CODFORMULA") +
             chaveSemTipo;
  updPerfilProcesso->InsertSQL << QStringLiteral(
      "INSERT INTO TPERFILPROCESSO (CODCOLIGADA, CODSISTEMA, CODPERFIL, IDPROCESSO, CODFORMULA) VALUES "
      "(:CODCOLIGADA, :CODSISTEMA, :CODPERFIL, :IDPROCESSO, :CODFORMULA)");
  updPerfilProcesso->DeleteSQL << QStringLiteral("DELETE FROM TPERFILPROCESSO") + chaveSemTipo;
  qPerfilProcesso->SetUpdateObject(updPerfilProcesso);
  // Takes TIPOVALIDACAO 3 and 4 where qProcesso takes 0 to 2, so no process appears in both lists.
  qProcessoSemTMV =
      PermisConsulta(this, "qProcessoSemTMV",
                     QStringLiteral("SELECT *\nFROM  TPROCESSO\nWHERE TIPOVALIDACAO = 3 OR\n      TIPOVALIDACAO = 4"));
  qFormulProcSemTMV =
      PermisConsulta(this, "qFormulProcSemTMV",
                     QStringLiteral("SELECT CODIGO, TITULO\nFROM   GFORMULA\nWHERE  APLICACAO = 'T' AND\n "
                                    "      CODCOLIGADA = :CODCOLIGADA"));

  // Parameters are bound at each opening, so a changed company or Perfil takes effect only once
  // the query is closed and opened again. The two process queries have no parameters and are left
  // out.
  for (TQXSQuery* q : {qTmvPerfilProc, qTmvLookUp, qFormula, qPerfilProcesso, qFormulProcSemTMV})
    q->BeforeOpen = [this, q](TDataSet*) {
      PermisParametro(q, "CODCOLIGADA", CurrentCodColigada());
      PermisParametro(q, "CODPERFIL", Perfil);
      PermisParametro(q, "APLICACAO", QXSApplication()->GetCodSistema());
    };
  // only the chosen process's rules show
  qTmvPerfilProc->OnFilterRecord = [this](TDataSet* D, bool& Aceita) {
    // Processo is read each time a record is tested, which is why FiltraProcesso can change it
    // later. The null test keeps out a row without a process even if its integer reading equals
    // Processo.
    Aceita = D->FieldByName(QStringLiteral("IDPROCESSO"))->AsInteger() == Processo &&
             !D->FieldByName(QStringLiteral("IDPROCESSO"))->IsNull();
  };
  qTmvPerfilProc->SetFiltered(true);
  qTmvPerfilProc->OnNewRecord = [this](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
    D->FieldByName(QStringLiteral("CODPERFIL"))->SetAsString(Perfil);
    // With no process chosen (-1) IDPROCESSO stays unset, and BeforePost then refuses the row with
    // " Processo" in its message.
    if (Processo >= 0)
      D->FieldByName(QStringLiteral("IDPROCESSO"))->SetAsInteger(Processo);
    D->FieldByName(QStringLiteral("CODSISTEMA"))->SetAsString(QXSApplication()->GetCodSistema());
  };
  // The callback is looked up at the moment of the change, so it may be assigned after
  // construction; an empty one is skipped, since calling an empty std::function throws.
  auto antes = [this](TDataSet*) {
    if (AntesDeAlterar)
      AntesDeAlterar();
  };
  for (TQXSQuery* q : {qTmvPerfilProc, qPerfilProcesso}) {
    q->BeforeInsert = antes;
    q->BeforeEdit = antes;
    q->BeforeDelete = antes;
  }
  // Raising here stops the Post, so an incomplete rule never reaches the cache.
  qTmvPerfilProc->BeforePost = [](TDataSet* D) {
    const QString vazios = CamposVazios(D);
    if (!vazios.isEmpty())
      throw Exception(vazios);
  };
  // Runs up to two database reads for each row calculated. An empty code skips its read, and a
  // code not found leaves the name or title empty, the default QVariant turning into an empty
  // string. The company comes from the row itself, not from the current one.
  qTmvPerfilProc->OnCalcFields = [](TDataSet* D) {
    const QVariant coligada = D->FieldByName(QStringLiteral("CODCOLIGADA"))->Value();
    TDatabase* db = BancoSeguranca();
    const QString tipo = D->FieldByName(QStringLiteral("CODTMV"))->AsString();
    const QString formula = D->FieldByName(QStringLiteral("CODFRMAPROVACAO"))->AsString();
    D->FieldByName(QStringLiteral("NOMETMV"))
        ->SetAsString(
            tipo.isEmpty() || !ExisteTabela(db, QStringLiteral("TTMV"))
                ? QString()
                : ExecSQLValorDB(db, QStringLiteral("select NOME from TTMV where CODCOLIGADA = :1 and CODTMV = :2"),
                                 {coligada, tipo}, QVariant())
                      .toString());
    D->FieldByName(QStringLiteral("TITULOFORMULA"))
        ->SetAsString(formula.isEmpty() ? QString()
                                        : ExecSQLValorDB(db,
                                                         QStringLiteral("select TITULO from GFORMULA where CODCOLIGADA "
                                                                        "= :1 and APLICACAO = 'T' and CODIGO = :2"),
                                                         {coligada, formula}, QVariant())
                                              .toString());
  };
}

TdmPermisMD::~TdmPermisMD()
{
  if (dmPermisMD == this)
    dmPermisMD = nullptr;
}

// Each empty field adds its label with a trailing comma, and the last comma is cut. With CODTMV
// and IDPROCESSO empty the list is " Tipo do Movimento, Processo,", which becomes " Tipo do
// Movimento, Processo" between the fixed texts. The order of the table is the order in the
// message.
QString TdmPermisMD::CamposVazios(TDataSet* Regra)
{
  const char* const campos[][2] = {{"CODCOLIGADA", " Coligada,"},
                                   {"CODTMV", " Tipo do Movimento,"},
                                   {"CODSISTEMA", " Cod. do Sistema,"},
                                   {"CODPERFIL", " Cod. do Perfil,"},
                                   {"CODFRMAPROVACAO", " Form. de Aprovação,"},
                                   {"IDPROCESSO", " Processo,"}};
  QString lista;
  for (const auto& c : campos)
    if (PermisVazio(Regra, c[0]))
      lista += QString::fromUtf8(c[1]);
  if (lista.isEmpty())
    return QString();
  lista.chop(1);
  return QStringLiteral(" os campos da tabela Perfil/Tipo Mov/Processo: ") + lista +
         QStringLiteral(" devem possuir valor!");
}

// Switching the filter off and on makes the open query test its records again with the new
// Processo. On a closed query the value is just kept, and the filter, left on since construction,
// uses it at the next opening.
void TdmPermisMD::FiltraProcesso(int IdProcesso)
{
  Processo = IdProcesso;
  if (qTmvPerfilProc->Active()) {
    qTmvPerfilProc->SetFiltered(false);
    qTmvPerfilProc->SetFiltered(true);
  }
}

// Perfil must be set before Open, because BeforeOpen copies it into the parameters. Pending
// changes are not checked here; RegrasPendentes tells whether there are some.
void TdmPermisMD::AbrePerfil(const QString& CodPerfil)
{
  Perfil = CodPerfil;
  for (TQXSQuery* q : {qTmvPerfilProc, qPerfilProcesso}) {
    q->Close();
    q->Open();
  }
}

// A row still in edit or insert counts as pending although it has not reached the cache, even when
// no value was changed yet.
bool TdmPermisMD::RegrasPendentes() const
{
  for (TQXSQuery* q : {qTmvPerfilProc, qPerfilProcesso})
    if (q->Active() && (q->UpdatesPending() || q->State() == dsEdit || q->State() == dsInsert))
      return true;
  return false;
}

// Rows still being edited are posted first, so that their values join the cache before it is
// applied. This happens outside the try: an incomplete row raises from BeforePost without
// DescartaRegras running, and the user's entries remain.
void TdmPermisMD::GravaRegras()
{
  for (TQXSQuery* q : {qTmvPerfilProc, qPerfilProcesso})
    if (q->Active() && (q->State() == dsEdit || q->State() == dsInsert))
      q->Post();
  const bool pendentes = (qTmvPerfilProc->Active() && qTmvPerfilProc->UpdatesPending()) ||
                         (qPerfilProcesso->Active() && qPerfilProcesso->UpdatesPending());
  // Leaving here also spares the reopening below, so the queries keep their current row.
  if (!pendentes)
    return;
  try {
    // Both queries are applied within one transaction, so that typed and untyped rules are saved
    // together. CommitUpdates waits until after it, because it clears the cache of changes that
    // must by then be written.
    EmTransacao(qTmvPerfilProc->Database(), [&] {
      for (TQXSQuery* q : {qTmvPerfilProc, qPerfilProcesso})
        if (q->Active() && q->UpdatesPending())
          q->ApplyUpdates();
    });
  } catch (...) {
    // The cache is emptied before the error goes on; the bare throw keeps its original type.
    DescartaRegras();
    throw;
  }
  // Both active queries are reopened, even one without changes, and show the rows as the database
  // now holds them.
  for (TQXSQuery* q : {qTmvPerfilProc, qPerfilProcesso})
    if (q->Active()) {
      q->CommitUpdates();
      q->Close();
      q->Open();
    }
}

// Cancel drops the row being edited, CancelUpdates the changes already posted to the cache. The
// queries stay open, and closed ones are skipped.
void TdmPermisMD::DescartaRegras()
{
  for (TQXSQuery* q : {qTmvPerfilProc, qPerfilProcesso})
    if (q->Active()) {
      if (q->State() == dsEdit || q->State() == dsInsert)
        q->Cancel();
      q->CancelUpdates();
    }
}
