/*
 * Runs stored formulas on two engines and logs where they disagree, and sets up the program-wide
 * formula objects. Run walks the test data set, hands each row to the gateway and calls
 * TestFormula for each code read from GFORMULA. TestFormula evaluates the code on both engines,
 * and MainResult and Differ bring the two results to comparable forms. The holders at the end own
 * the engine, the provider with its gateway, and the test run, and publish them through global
 * pointers, which the test run falls back on when its own engine or gateway is not set.
 */
#include "PlenorbQX.h"
#include "QXFormula.h"
#include "QXSBDE.h"
#include "QXSFormula.h"
#include "QXSMDI.h"
#include "QXSProgress.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include <QtCore/QDate>

TPLFrmProvider* PLFrmProvider = nullptr;
TFormDebug* FormDebug = nullptr;
IFormulaGateway* FormulaGateway = nullptr;

namespace {

// An empty packed date and a value without a type both become an invalid variant, which Differ
// treats like an empty text.
QVariant MainResult(const TValorFormula& V)
{
  switch (V.Tipo) {
  case tvfNumero: return V.Numero;
  case tvfData: return DataPackedVazia(V.Data) ? QVariant() : QVariant(DataPackedToDate(V.Data));
  case tvfTexto: return TextoDoValor(V);
  default: return QVariant();
  }
}

QString ValueText(const QVariant& V)
{
  if (!V.isValid() || V.isNull())
    return QString();
  switch (V.typeId()) {
  case QMetaType::Double:
  // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3 and so matches
  // a plain 0.3.
  case QMetaType::Float: return QString::number(V.toDouble(), 'g', 15);
  case QMetaType::QDate: return V.toDate().toString(QStringLiteral("dd/MM/yyyy"));
  case QMetaType::QDateTime: return V.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
  default: return V.toString();
  }
}

// Floating old results, and pairs with an unset side, are compared as text, other pairs as
// variants. An old 2.0 thus equals a new integer 2, since both print as "2".
bool Differ(const QVariant& Old, const QVariant& New)
{
  const bool oldSet = Old.isValid() && !Old.isNull(), newSet = New.isValid() && !New.isNull();
  const int t = Old.typeId();
  if (oldSet && newSet && t != QMetaType::Float && t != QMetaType::Double)
    return Old != New;
  return ValueText(Old) != ValueText(New);
}

}  // namespace

TFormDebug::TFormDebug() : FProgress(std::make_unique<TQXSProgress>())
{
  FProgress->CanCancel = true;
  // The handler keeps a pointer to this object, which stays valid because the class cannot be
  // copied and owns the window.
  FProgress->OnExecute = [this](QObject*) { Run(); };
}

// Defined here because the header only declares TQXSProgress, and the unique_ptr needs the full
// type to delete it.
TFormDebug::~TFormDebug() = default;

void TFormDebug::Run()
{
  ErrorCount = 0;
  TestedCount = 0;
  IFormulaGateway* gateway = Gateway ? Gateway : FormulaGateway;
  if (!DataSet || !gateway)
    throw Exception(QStringLiteral("Teste de fórmulas sem dados de teste ou sem engine de comparação"));
  FProgress->SetMax(DataSet->RecordCount() + 1);
  FProgress->SetPosition(1);
  TPlenorbQX* s = PlenorbQX();
  gateway->SetContext(
      QStringLiteral("COLIGADA=%1;SISTEMA=%2;USUARIO=%3").arg(s->CodColigada).arg(s->CodSistema, s->CodUsuario));
  QString sql = QStringLiteral("SELECT CODIGO FROM GFORMULA(NOLOCK) WHERE (CODCOLIGADA = :1) AND (APLICACAO = :2) ");
  if (!Condition.isEmpty())
    sql += QStringLiteral(" AND ") + Condition;
  // Only a TQuery has SQL text to pass on; for other data sets the gateway gets an empty text.
  const QString dataSql = qobject_cast<TQuery*>(DataSet) ? static_cast<TQuery*>(DataSet)->SQLText() : QString();
  DataSet->First();
  while (!DataSet->Eof()) {
    try {
      gateway->SetRow(DataSet, {}, {}, dataSql);
      ForEachSQLRecord(sql, {s->CodColigada, s->CodSistema},
                       [this](TDataSet* q) { TestFormula(q->Fields(0)->AsString()); });
    } catch (const EAbortProgress&) {
      // An abort leaves the whole run, while an exception caught below costs one log line and the
      // rest of this row's formulas.
      throw;
    } catch (const Exception& E) {
      Log << QStringLiteral("---> ") + E.Message();
      ++ErrorCount;
    }
    // Outside the try block, so that a failed row is passed too; otherwise the loop would stay on
    // it forever.
    DataSet->Next();
    FProgress->SetPosition(1);
  }
  if (ErrorCount) {
    Log << QString(80, u'-') << QStringLiteral("Total de Erros: %1").arg(ErrorCount) << QString(80, u'-');
  }
}

// Counts one test per formula and row, so 20 formulas on 3 rows give 60. A failure on one engine
// does not stop the other from running, so a single test can add two errors.
void TFormDebug::TestFormula(const QString& Code)
{
  ++TestedCount;
  QVariant oldValue, newValue;
  bool failed = false;
  try {
    TQXFormula* f = MainEngine ? MainEngine : FormulaCorrente;
    if (!f)
      throw Exception(QStringLiteral("Nenhum motor de fórmulas definido"));
    f->RaiseOnTextResult = false;
    f->AllowNegative = true;
    TContextoFormula context;
    f->GetContextKeys(f->ContextCount, DataSet, context);
    f->FormulaCode = Code;
    TValorFormula v;
    // If the engine leaves the value untouched, this type makes MainResult return an unset
    // variant.
    v.Tipo = tvfNenhum;
    f->ExecuteFormula(v, context);
    oldValue = MainResult(v);
  } catch (const Exception& E) {
    ++ErrorCount;
    failed = true;
    Log << QStringLiteral("---> Erro na execução da fórmula \"%1\" no ANTIGO Engine! - %2").arg(Code, E.Message());
  }
  try {
    // Needs Gateway or FormulaGateway to be set; Run checks this before its first call, a direct
    // caller must do it itself.
    IFormulaGateway* gateway = Gateway ? Gateway : FormulaGateway;
    newValue = gateway->Evaluate(Code);
  } catch (const Exception& E) {
    ++ErrorCount;
    failed = true;
    Log << QStringLiteral("---> Erro na execução da fórmula \"%1\" no NOVO Engine! - %2").arg(Code, E.Message());
  }
  if (!failed && Differ(oldValue, newValue)) {
    ++ErrorCount;
    Log << QStringLiteral("===> Valores diferentes para fórmula: %1 - OLD: %2 - NEW: %3")
               .arg(Code, ValueText(oldValue), ValueText(newValue));
  }
}

// ---------------------------------------------------------------------------
// Start-up: the engine, its provider and the test run live as long as the program.

namespace {

// Ties the engine's lifetime to the owner through QObject parenthood. The global pointer is
// cleared only if it still names this engine, so a replacement is left alone.
class TFrmEngineHolder : public QObject {
public:
  explicit TFrmEngineHolder(QObject* Owner) : QObject(Owner)
  {
    FrmEngine = FEngine = new TFrmEngine;
    FrmHost = FEngine;
  }
  ~TFrmEngineHolder() override
  {
    if (FrmEngine == FEngine)
      FrmEngine = nullptr;
    delete FEngine;
  }
  TFrmEngine* FEngine;
};

class TPLFrmProviderHolder : public QObject {
public:
  explicit TPLFrmProviderHolder(QObject* Owner) : QObject(Owner)
  {
    PLFrmProvider = FProvider = new TPLFrmProvider(QStringLiteral("CODCOLIGADA;CHAPA"));
    // The provider can only be registered, and the gateway made, if the engine already exists;
    // without it FormulaGateway stays as it was.
    if (FrmEngine) {
      FrmEngine->AddProvider(FProvider);
      FGateway = std::make_unique<TFrmEngineGateway>(FrmEngine, FProvider);
      FormulaGateway = FGateway.get();
    }
  }
  ~TPLFrmProviderHolder() override
  {
    // The engine keeps plain pointers to the provider, so it must let go of it before the delete
    // below. If the engine was destroyed first, FrmEngine is null and there is nothing to undo.
    if (FrmEngine)
      FrmEngine->RemoveProvider(FProvider);
    // Cleared here because FGateway is destroyed right after this body.
    if (FormulaGateway == FGateway.get())
      FormulaGateway = nullptr;
    if (PLFrmProvider == FProvider)
      PLFrmProvider = nullptr;
    delete FProvider;
  }
  TPLFrmProvider* FProvider;
  std::unique_ptr<TFrmEngineGateway> FGateway;
};

class TFormDebugHolder : public QObject {
public:
  explicit TFormDebugHolder(QObject* Owner) : QObject(Owner) { FormDebug = FDebug = new TFormDebug; }
  ~TFormDebugHolder() override
  {
    if (FormDebug == FDebug)
      FormDebug = nullptr;
    delete FDebug;
  }
  TFormDebug* FDebug;
};

}  // namespace

// The provider's creator reads FrmEngine, so the engine has to be created before it.
void RegistraFormulaEngine()
{
  RegisterGlobalCreator(QStringLiteral("FrmEngine"),
                        [](QObject* Owner) -> QObject* { return new TFrmEngineHolder(Owner); });
  RegisterGlobalCreator(QStringLiteral("PLFrmProvider"),
                        [](QObject* Owner) -> QObject* { return new TPLFrmProviderHolder(Owner); });
  RegisterGlobalCreator(QStringLiteral("FormDebug"),
                        [](QObject* Owner) -> QObject* { return new TFormDebugHolder(Owner); });
}
