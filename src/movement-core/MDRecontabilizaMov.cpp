/*
 * Builds the accounting of one movement in temporary datasets and then stores it. The accounting
 * event fills debit, credit and apportionment rows, RecontInsere copies them to the tables, and
 * ContabilizaMovimento then posts the movement by its id. The movement's datasets stay pushed on
 * the formula context during the run. One closing step releases everything on success and on
 * failure alike.
 */
#include "MDRecontabilizaMov.h"
#include "MDCacheTMV.h"
#include "MDContabilMov.h"
#include "MDContabilizaMov.h"
#include "MDFORMUL.h"
#include "MDdmContMov.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <memory>

namespace {

// Each name is both a column of the INSERT and the field looked up in the dataset. IDMOV is not
// listed because RecontInsere puts it first itself; listing it would name the column twice.
const char* const RecontColunasLinha[] = {"CODCOLIGADA", "IDMOVCONT",   "VALOR",    "CODFILIAL", "CODDEPARTAMENTO",
                                          "CODCCUSTO",   "CODCOLCONTA", "CODCONTA", "CODHISTP",  "COMPLHISTORICO",
                                          "TIPO",        "CODLOTE",     "LCTREF",   "LCTREFINT", "ATIVO"};
const char* const RecontColunasRateio[] = {"CODCOLIGADA", "IDMOVCONT",      "TIPO",        "CODCOLCONTA",
                                           "CODCONTA",    "CODCOLCONTAGER", "CODCONTAGER", "VALOR",
                                           "CODLOTE",     "LCTREF",         "LCTREFINT"};

// Inserts every row of the dataset into the table, each column by its name, with the
// movement's IDMOV.
template <size_t N>
void RecontInsere(TDataSet* Linhas, const QString& Tabela, const char* const (&Colunas)[N], const QVariant& IdMov)
{
  // The marker list starts with ":1" for IDMOV, so the first listed column gets ":2". The 15 names
  // of RecontColunasLinha thus end at ":16", in the order in which the values are added below.
  QStringList nomes{QStringLiteral("IDMOV")}, marcas{QStringLiteral(":1")};
  for (const char* c : Colunas) {
    nomes << QLatin1String(c);
    marcas << QStringLiteral(":%1").arg(marcas.size() + 1);
  }
  const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(Tabela, nomes.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
  for (Linhas->First(); !Linhas->Eof(); Linhas->Next()) {
    QVariantList valores{IdMov};
    for (const char* c : Colunas) {
      // A column the dataset lacks is sent as NULL, which keeps values and markers in step.
      TField* f = Linhas->FindField(QLatin1String(c));
      valores << (f ? f->Value() : QVariant());
    }
    ExecSQLCommand(sql, valores);
  }
}

}  // namespace

void RecontabilizaMovimento(TTMV* Tmv, const TDataSetsRecontabilizacao& D)
{
  TDataSet* cab = D.Cabecalho;
  auto contabil = std::make_unique<TMDContabil>(CamposContabilizacao(), -1);
  auto modulo = std::make_unique<TfdmContabMov>();
  tTFormula* formula = FormulaMovimento();
  if (formula)
    formula->EmpilhaDataSets(cab, D.Itens, D.TributosMov, D.TributosItem, D.EstoqueOrigem, nullptr, D.ComplMov,
                             D.ComplItem, D.Pagamentos, nullptr, D.RatCCustoMov, D.RatCCustoItm, D.RatDeptoMov,
                             D.RatDeptoItm, nullptr, nullptr);
  // the closing runs whatever happens, before an error goes on
  const auto fecha = [&] {
    // A failure can stop the run at any nesting depth, so levels are closed until none is left.
    // The accounting object goes before the module whose datasets it was given, and the formula
    // context is popped only if it was pushed.
    while (contabil->Aninhamento() > 0)
      contabil->Finaliza();
    contabil.reset();
    modulo.reset();
    if (formula)
      formula->DesempilhaDataSets();
  };
  try {
    InicializaContabilMov(Tmv, cab, D.Itens, contabil.get(), D.Pagamentos, nullptr, D.RatDeptoItm, D.RatCCustoItm,
                          D.RatDeptoMov, D.RatCCustoMov, modulo->qMovContRat, modulo->qMovContCred,
                          modulo->qMovContDeb);
    ObtemEventoContabilMov(Tmv, cab, contabil.get());
    // Header changes still being edited at this point are posted before the export status is
    // updated and the id is read.
    if (cab->State() == dsEdit || cab->State() == dsInsert)
      cab->Post();
    contabil->AtualizaStatusExportCont(cab);

    const QVariant idMov = cab->FieldByName(QStringLiteral("IDMOV"))->Value();
    RecontInsere(modulo->qMovContDeb, QStringLiteral("ZMOVCONT"), RecontColunasLinha, idMov);
    RecontInsere(modulo->qMovContCred, QStringLiteral("ZMOVCONT"), RecontColunasLinha, idMov);
    TDataSet* rateio = modulo->qMovContRat;
    // With the filter on, First and Next would visit only the matching rows. It is lifted so that
    // the whole apportionment is stored, then switched on again.
    rateio->SetFiltered(false);
    RecontInsere(rateio, QStringLiteral("ZMOVRAT"), RecontColunasRateio, idMov);
    rateio->SetFiltered(true);

    QString diario, sequencia;
    // The call gets the movement's keys and not the datasets, so it comes after the inserts. It
    // fills diario and sequencia.
    ContabilizaMovimento(cab->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(), idMov.toInt(),
                         Tmv->Campo(QStringLiteral("CONTABILIZAPORTOTAL"))->GetAsBoolean(),
                         Tmv->Campo(QStringLiteral("ASSOCIASEGNUMEROCONT"))->GetAsBoolean(), true, diario, sequencia);
    // The header is touched only when both values came back. An earlier Post may have ended the
    // editing, hence the test before Edit.
    if (EhPortugal() && !diario.isEmpty() && !sequencia.isEmpty()) {
      if (cab->State() != dsEdit && cab->State() != dsInsert)
        cab->Edit();
      cab->FieldByName(QStringLiteral("CODDIARIO"))->SetAsString(diario);
      cab->FieldByName(QStringLiteral("SEQDIARIO"))->SetAsString(sequencia);
      cab->Post();
    }
  } catch (...) {
    fecha();
    throw;
  }
  fecha();
}
