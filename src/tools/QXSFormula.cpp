/*
 * Runs formulas stored in the database by code and lets them call host functions. An engine
 * flattens the functions of its providers into tables, and a call from a running formula comes
 * back to CallFunction as an index into that numbering. Execute takes the compiled formula from a
 * cache, or loads, compiles and decodes it, then runs it and turns the result cell into a variant.
 * A host function may itself call Execute, so nested runs share the cache, the tables and the
 * named memory.
 */
#include "QXSFormula.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "core/Currency.h"
#include "db/TField.h"
#include <QtCore/QDate>

TFrmEngine* FrmEngine = nullptr;

namespace {

// The variant type code of a value (-1 for the kinds no parameter declares).
int VariantTypeCode(const QVariant& V)
{
  switch (V.typeId()) {
  case QMetaType::Int: return fvtInteger;
  case QMetaType::Double: return fvtDouble;
  case QMetaType::QDate:
  case QMetaType::QDateTime: return fvtDate;
  case QMetaType::QString: return fvtString;
  default: return -1;
  }
}

QVariant EmptyOfType(int Type)
{
  switch (Type) {
  case fvtInteger: return 0;
  case fvtDouble: return 0.0;
  case fvtDate: return QDate(1899, 12, 30);  // the date value 0
  case fvtString: return QString();
  default: return QVariant();
  }
}

}  // namespace

// ---------------------------------------------------------------------------

void TFrmFunction::Call(QVariantList& Args, QVariant& Result) const
{
  // Arguments are checked against the declared types without conversion: an invalid variant
  // becomes the empty value of its type, a value of another type raises, and a parameter declared
  // fvtAny is passed as it came.
  for (int i = 0; i < ParamCount(); ++i) {
    const int t = ParamTypes.at(i);
    if (t == fvtAny)
      continue;
    if (i >= Args.size())
      Args.append(QVariant());
    if (!Args.at(i).isValid())
      Args[i] = EmptyOfType(t);
    else if (VariantTypeCode(Args.at(i)) != t)
      throw Exception(QStringLiteral("Parâmetro %1 da função \"%2\" inválido").arg(i + 1).arg(Name));
  }
  Callback(Provider, Args, Result);
}

TFrmProvider::TFrmProvider(const QString& KeyFields) : FKeyFields(KeyFields.split(u';', Qt::SkipEmptyParts))
{
  for (QString& f : FKeyFields)
    f = f.trimmed();
  for (int i = 0; i < FKeyFields.size(); ++i)
    FKeyValues.append(QVariant());
}

TFrmProvider::~TFrmProvider() = default;

void TFrmProvider::AddFunction(const QString& Name, const QString& Description, const QList<int>& ParamTypes,
                               int ResultType, TFrmCallback Callback)
{
  // Names are compared without case because RebuildTables puts them into the tables in upper case.
  // An engine takes up the new function at its next RebuildTables.
  const QString key = Name.toUpper();
  for (const auto& f : FFunctions)
    if (f->Name.toUpper() == key)
      throw Exception(QStringLiteral("Função \"%1\" já registrada").arg(Name));
  auto f = std::make_unique<TFrmFunction>();
  f->Name = Name;
  f->Description = Description;
  f->Callback = std::move(Callback);
  f->Provider = this;
  f->ParamTypes = ParamTypes;
  f->ResultType = ResultType;
  FFunctions.push_back(std::move(f));
}

void TFrmProvider::AddFunctionNoArgs(const QString& Name, const QString& Description, int ResultType,
                                     TFrmCallback Callback)
{
  AddFunction(Name, Description, {}, ResultType, std::move(Callback));
}

void TFrmProvider::AddNumber(const QString& Name, const QString& Description, TFrmNumberCallback Callback)
{
  // the variant callback serves the callers of Call
  AddFunction(Name, Description, {}, fvtDouble,
              [Callback](TFrmProvider* Provider, const QVariantList&, QVariant& Result) {
                Result = Callback(Provider);
              });
  // The lambda above holds its own copy, so the original can be moved here. A function with Number
  // set is read without building a variant.
  FFunctions.back()->Number = std::move(Callback);
}

void TFrmProvider::ClearFunctions() { FFunctions.clear(); }

void TFrmProvider::SetDataSet(TDataSet* DataSet)
{
  if (!DataSet) {
    FDataSet = nullptr;
    FContextChanged = true;
    for (QVariant& v : FKeyValues)
      v = QVariant();
    return;
  }
  // All key fields are found before anything changes: if one is missing, the provider keeps its
  // former dataset, key values and flag.
  QList<TField*> fields;
  for (const QString& name : FKeyFields) {
    TField* f = DataSet->FindField(name);
    if (!f)
      return;
    fields << f;
  }
  FDataSet = DataSet;
  FContextChanged = false;
  for (int i = 0; i < fields.size(); ++i) {
    const QVariant v = fields.at(i)->AsVariant();
    // Going from key values 1 and A to 1 and B sets the flag; the same row again leaves it false.
    // Validity is compared too, so a change between no value and an empty one counts.
    if (v != FKeyValues.at(i) || v.isValid() != FKeyValues.at(i).isValid()) {
      FKeyValues[i] = v;
      FContextChanged = true;
    }
  }
}

TFrmEngine* TFrmProvider::Engine() const
{
  TFrmEngine* e = FEngine ? FEngine : FrmEngine;
  if (!e)
    throw Exception(QStringLiteral("Engine de fórmulas não criado"));
  return e;
}

// ---------------------------------------------------------------------------

TFrmEngine::TFrmEngine() { RebuildTables(); }

TFrmEngine::~TFrmEngine()
{
  if (FrmHost == this)
    FrmHost = nullptr;
}

void TFrmEngine::AddProvider(TFrmProvider* Provider)
{
  // The engine keeps bare pointers to the provider and to its functions, so both must stay alive
  // while it is registered.
  FProviders.push_back(Provider);
  Provider->SetEngine(this);
  RebuildTables();
}

void TFrmEngine::RemoveProvider(TFrmProvider* Provider)
{
  std::erase(FProviders, Provider);
  RebuildTables();
}

void TFrmEngine::RebuildTables()
{
  // Compiled formulas refer to functions by index, and a rebuild hands out new indexes, so the
  // cache is emptied first.
  ClearCache();
  FFunctions.clear();
  FNames.clear();
  FNumbers.clear();
  FFunctionTable.clear();
  for (TFrmProvider* p : FProviders)
    for (int i = 0; i < p->FunctionCount(); ++i) {
      TFrmFunction* f = p->Functions(i);
      const int index = int(FFunctions.size());
      FFunctions.push_back(f);
      const QByteArray name = f->Name.toUpper().toLatin1();
      // With SALARIO (no parameters), SOMA (two) and IDADE (none) the indexes are 0, 1 and 2:
      // FNames gets SALARIO 0 and IDADE 2, FFunctionTable gets SOMA 1. FNumbers grows in step with
      // FNames, with an empty source for a name that has no number callback.
      if (f->ParamCount() == 0) {
        FNames.push_back(TNameEntry{name, index});
        FNumbers.push_back(f->Number ? TFrmNumberSource{&f->Number, f->Provider} : TFrmNumberSource{});
      } else {
        FFunctionTable.push_back(TFunctionEntry{name, quint8(f->ParamCount()), index});
      }
    }
  FNames.push_back(TNameEntry{});
  FNumbers.push_back(TFrmNumberSource{});
  FFunctionTable.push_back(TFunctionEntry{});
}

QVariant TFrmEngine::Execute(const QString& Code)
{
  QVariant r;
  Execute(Code, r);
  return r;
}

void TFrmEngine::Execute(const QString& Code, QVariant& Result)
{
  // The guard exists before FDepth is raised, so the count is taken back on every way out, the
  // nesting error included. At zero the outermost run is over, and the named memory and retained
  // images are dropped.
  struct TDepth {
    TFrmEngine* E;
    ~TDepth()
    {
      if (--E->FDepth == 0) {
        if (!E->FMemory.empty())
          E->ClearMemory();
        if (!E->FRetained.empty()) {
          E->FRetained.clear();
          E->FRetainedDecoded.clear();
        }
      }
    }
  } depth{this};
  if (++FDepth > MaxNesting)
    throw Exception(
        QStringLiteral("Erro na execução da fórmula \"%1\": mais de %2 fórmulas encadeadas").arg(Code).arg(MaxNesting));
  // the formula last looked up is still at the cache's front: no search moves it
  // (a copy of the code last looked up has its characters: Qt keeps raw data unchanged while
  // copies of it live)
  const bool last = FLastFormula && ((Code.constData() == FLastCode.constData() && Code.size() == FLastCode.size()) ||
                                     Code == FLastCode);
  TFormula* formula = last ? FLastFormula : static_cast<TFormula*>(FCache.Get(Code));
  if (!formula) {
    // Cleared before loading, because adding to the cache may evict the formula it points to, and
    // because loading or compiling may raise.
    FLastFormula = nullptr;
    std::unique_ptr<TFormula> f(LoadFormula(Code));
    Compile(f.get());
    formula = f.release();
    // the formula added may evict one of a run in progress
    if (FDepth > 1 && FCache.Count() >= CacheSize)
      RetainImages();
    FCache.Add(Code, formula);
  }
  if (formula != FLastFormula) {
    FLastCode = Code;
    FLastFormula = formula;
  }
  static const TFrmTrace noTrace;
  TaggedVal cell;
  // A host function called in here may run Execute again and evict this formula from the cache, so
  // formula is not used after the run; RetainImages keeps its image alive until then.
  const int code = formula->Decoded ? RunDecoded(*formula->Decoded, cell, FNumbers.data())
                                    : RunFormula(*formula->Image, FNames.data(), FFunctionTable.data(), cell, noTrace,
                                                 this, FNumbers.data());
  if (cell.Kind == tgNumber && Result.metaType() == QMetaType::fromType<double>())
    Result.setValue(cell.Num);  // in place, without the calls of data()
  else
    Result = TaggedToVariant(cell);
  if (code != 0)
    throw Exception(
        QStringLiteral("Erro %1 na execução da fórmula \"%2\": %3").arg(code).arg(Code, RunErrorText(code)));
}

TFormula* TFrmEngine::LoadFormula(const QString& Code)
{
  auto q =
      OpenSQLQuery(QStringLiteral("SELECT * FROM GFORMULA WHERE  CODCOLIGADA = :1 AND APLICACAO = :2 AND CODIGO = :3"),
                   {PlenorbQX()->CodColigada, PlenorbQX()->CodSistema, Code});
  if (q->IsEmpty())
    throw Exception(QStringLiteral("Fórmula \"%1\" não encontrada").arg(Code));
  auto* f = new TFormula;
  f->Text = q->FieldByName(QStringLiteral("TEXTO"))->AsString();
  return f;
}

void TFrmEngine::Compile(TFormula* Formula)
{
  TFormulaImage& img = *Formula->Image;
  const int code = CompileFormula(Formula->Text, img, FNames.data(), FFunctionTable.data());
  if (code != 0)
    throw EFormulaError(QStringLiteral("Erro na compilação da fórmula!\r%1").arg(CompileErrorText(code)), img.Code[3],
                        img.Code[4] - 1, img.Code[5] - img.Code[4], img.Code[2] - 1);
  // Null for an image that cannot be decoded, and Execute then falls back to RunFormula.
  Formula->Decoded = DecodeFormula(img, FNumbers.data());
}

void TFrmEngine::RetainImages()
{
  if (FDepth == 0)
    return;
  // Nothing records which cached formulas are running, so the images of all of them are kept until
  // the outermost run ends.
  for (int i = 0; i < FCache.Count(); ++i) {
    const auto* f = static_cast<TFormula*>(FCache.At(i));
    FRetained.push_back(f->Image);
    if (f->Decoded)
      FRetainedDecoded.push_back(f->Decoded);
  }
}

void TFrmEngine::CallFunction(int Index, TaggedVal& Result, TaggedVal* Args, int Count)
{
  const TFrmFunction* f = FFunctions.at(size_t(Index));
  if (f->Number) {
    Result.SetNumber(f->Number(f->Provider));
    return;
  }
  const int n = f->ParamCount();
  if (n == 0) {
    // a host name: no arguments to check
    static const QVariantList none;
    QVariant r;
    f->Callback(f->Provider, none, r);
    VariantToTagged(r, Result);
    return;
  }
  QVariantList args;
  if (n) {
    args.reserve(n);
    // Arguments the formula did not give become invalid variants, which Call replaces by the empty
    // value of the declared type.
    for (int i = 0; i < n; ++i)
      args.append(i < Count ? TaggedToVariant(Args[i]) : QVariant());
  }
  QVariant r;
  f->Call(args, r);
  VariantToTagged(r, Result);
}

void TFrmEngine::VariantToTagged(const QVariant& Value, TaggedVal& Cell)
{
  // the common case read in place
  if (Value.metaType() == QMetaType::fromType<double>()) [[likely]] {
    Cell.SetNumber(*static_cast<const double*>(Value.constData()));
    return;
  }
  // A date with time keeps its date only, and a string is cut to the 255 characters a cell can
  // hold. An invalid variant matches no case, so a callback that sets no result ends in the error
  // below.
  switch (Value.typeId()) {
  case QMetaType::Int: Cell.SetNumber(Value.toInt()); return;
  case QMetaType::Float:
  case QMetaType::Double: Cell.SetNumber(Value.toDouble()); return;
  case QMetaType::UChar: Cell.SetNumber(Value.value<uchar>()); return;
  case QMetaType::QDate: Cell.SetDate(DateToDataPacked(Value.toDate())); return;
  case QMetaType::QDateTime: Cell.SetDate(DateToDataPacked(Value.toDateTime().date())); return;
  case QMetaType::QString: Cell.SetString(Value.toString().left(255)); return;
  default:
    if (Value.typeId() == qMetaTypeId<Currency>()) {
      Cell.SetNumber(Value.value<Currency>().ToDouble());
      return;
    }
    throw Exception(QStringLiteral("Tipo de Variant não suportado"));
  }
}

QVariant TFrmEngine::TaggedToVariant(const TaggedVal& Cell)
{
  // Numbers come out as doubles and a reference as an integer, the index of the local variable.
  // Under the check in Call a formula's number therefore matches fvtDouble and a reference
  // fvtInteger.
  switch (Cell.Kind) {
  case tgNumber: return Cell.Num;
  case tgDate: return DataPackedToDate(Cell.Date);
  case tgString: return Cell.Text();
  case tgReference: return qint32(Cell.Ref);
  default: throw Exception(QStringLiteral("Tipo de TaggedVal desconhecido"));
  }
}

QVariant TFrmEngine::GetMemory(const QString& Name) const
{
  for (const auto& m : FMemory)
    if (m.first.compare(Name, Qt::CaseInsensitive) == 0)
      return m.second->Value;
  // An unknown name reads as a byte 0, which VariantToTagged turns into the number 0, so reading
  // before writing raises nothing.
  return QVariant::fromValue<uchar>(0);
}

void TFrmEngine::SetMemory(const QString& Name, const QVariant& Value)
{
  for (auto& m : FMemory)
    if (m.first.compare(Name, Qt::CaseInsensitive) == 0) {
      m.second->Value = Value;
      return;
    }
  FMemory.emplace_back(Name, std::make_unique<TMemoryValue>(TMemoryValue{Value}));
}

void TFrmEngine::ClearMemory() { FMemory.clear(); }

// ---------------------------------------------------------------------------

void TFrmEngineGateway::SetRow(TDataSet* Row, const QStringList&, const QVariantList&, const QString&)
{
  // The gateway may have no provider; the row is then ignored and Evaluate runs formulas without
  // it.
  if (FProvider)
    FProvider->SetDataSet(Row);
}

QVariant TFrmEngineGateway::Evaluate(const QString& Code) { return FEngine->Execute(Code); }
