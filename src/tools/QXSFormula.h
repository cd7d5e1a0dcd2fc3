#pragma once
#include "QXSCompiler.h"
#include "QXSUtilClasses.h"
#include "core/Exception.h"
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>
#include <memory>
#include <vector>

class TDataSet;
class TQXSQuery;
class TQXSProgress;
class TQXFormula;

// The formula engine object: stored formulas run by code with the compact language,
// its host functions grouped by providers, the SQL sentences of formulas and the test
// run that compares it with the main formula engine.

// Variant type codes of parameters and results.
constexpr int fvtInteger = 3;
constexpr int fvtDouble = 5;
constexpr int fvtDate = 7;
constexpr int fvtString = 256;
constexpr int fvtAny = 257;

class TFrmProvider;
class TFrmEngine;

// Computes a host function: the provider, the arguments (one per parameter) and the result.
using TFrmCallback = std::function<void(TFrmProvider* Provider, const QVariantList& Args, QVariant& Result)>;
// Computes a host name that is a number, read without a variant.
using TFrmNumberCallback = std::function<double(TFrmProvider* Provider)>;

class TFrmFunction {
public:
  QString Name;
  QString Description;
  TFrmCallback Callback;
  TFrmNumberCallback Number;  // set for a host name registered as a number
  TFrmProvider* Provider = nullptr;
  QList<int> ParamTypes;
  int ResultType = fvtAny;

  int ParamCount() const { return int(ParamTypes.size()); }
  int ParamType(int Index) const { return ParamTypes.at(Index); }
  // Checks the arguments ("Parâmetro %d da função \"%s\" inválido"), gives an empty one
  // the declared type, then runs the callback.
  void Call(QVariantList& Args, QVariant& Result) const;
};

class TFrmProvider {
public:
  // KeyFields: the context key field names separated by ";".
  explicit TFrmProvider(const QString& KeyFields = QString());
  virtual ~TFrmProvider();
  TFrmProvider(const TFrmProvider&) = delete;
  TFrmProvider& operator=(const TFrmProvider&) = delete;

  // "Função \"%s\" já registrada" for a name registered before (any case).
  void AddFunction(const QString& Name, const QString& Description, const QList<int>& ParamTypes, int ResultType,
                   TFrmCallback Callback);
  void AddFunctionNoArgs(const QString& Name, const QString& Description, int ResultType, TFrmCallback Callback);
  // A host name whose value is a number (fvtDouble), read by the engine without a variant.
  void AddNumber(const QString& Name, const QString& Description, TFrmNumberCallback Callback);
  int FunctionCount() const { return int(FFunctions.size()); }
  TFrmFunction* Functions(int Index) const { return FFunctions.at(size_t(Index)).get(); }
  void ClearFunctions();

  // The context data set: none resets the key values; one lacking a key field changes nothing.
  virtual void SetDataSet(TDataSet* DataSet);
  TDataSet* DataSet() const { return FDataSet; }
  bool ContextChanged() const { return FContextChanged; }
  const QStringList& KeyFields() const { return FKeyFields; }
  const QVariantList& KeyValues() const { return FKeyValues; }

  // The engine whose formulas the functions run (the program's engine when none is set).
  TFrmEngine* Engine() const;
  void SetEngine(TFrmEngine* Engine) { FEngine = Engine; }

private:
  std::vector<std::unique_ptr<TFrmFunction>> FFunctions;
  TDataSet* FDataSet = nullptr;
  bool FContextChanged = true;
  QStringList FKeyFields;
  QVariantList FKeyValues;
  TFrmEngine* FEngine = nullptr;
};

// An SQL sentence of GCONSSQL opened by a formula.
class TSQL {
public:
  // Reads the sentence of Code and fills its parameters with the values of the formulas
  // named by each parameter's name without its first three characters (not opened).
  TSQL(const QString& Code, TFrmEngine* Engine);
  ~TSQL();
  QString Code;
  QString Text;
  std::unique_ptr<TQXSQuery> Query;
};

// The provider of the program's formula functions (dates, texts, formatting, nested
// formulas, SQL sentences and the engine's memory).
class TPLFrmProvider : public TFrmProvider {
public:
  explicit TPLFrmProvider(const QString& KeyFields);
  ~TPLFrmProvider() override;
  // The open sentence of Code, or none.
  TSQL* OpenSentence(const QString& Code) const;
  int OpenSentenceCount() const { return int(FSentences.size()); }

private:
  TSQL* Sentence(const QString& Code) const;  // raises when not open
  double ExecSQL(const QString& Code);
  double NextSQL(const QString& Code);
  QVariant ResultSQL(const QString& Code, const QString& Column) const;
  std::vector<std::unique_ptr<TSQL>> FSentences;
};

// Compile failure of a stored formula, with the place of the token where it stopped.
class EFormulaError : public Exception {
public:
  EFormulaError(const QString& Message, int Line, int Column, int Length, int Position)
      : Exception(Message), Line(Line), Column(Column), Length(Length), Position(Position)
  {}
  int Line;  // from 1
  int Column;  // from 0
  int Length;
  int Position;  // from 0
};

// A stored formula: its text and its compiled image.
class TFormula : public QObject {
  Q_OBJECT
public:
  QString Text;
  std::shared_ptr<TFormulaImage> Image = std::make_shared<TFormulaImage>();
  // the image decoded into steps, when it is of numbers alone
  std::shared_ptr<const TFrmDecoded> Decoded;
};

struct TMemoryValue {
  QVariant Value;
};

class TFrmEngine : public TFrmHost {
public:
  // Most formulas kept compiled; nested executions allowed.
  static constexpr int CacheSize = 50;
  static constexpr int MaxNesting = 50;

  TFrmEngine();
  ~TFrmEngine() override;
  TFrmEngine(const TFrmEngine&) = delete;
  TFrmEngine& operator=(const TFrmEngine&) = delete;

  // Runs the stored formula Code into Result; raises on any failure.
  void Execute(const QString& Code, QVariant& Result);
  QVariant Execute(const QString& Code);
  // A new formula with the text of Code (the caller owns it); "Fórmula \"%s\" não encontrada".
  TFormula* LoadFormula(const QString& Code);
  // Compiles the formula's text into its image or raises EFormulaError.
  void Compile(TFormula* Formula);
  void CallFunction(int Index, TaggedVal& Result, TaggedVal* Args, int Count) override;

  static void VariantToTagged(const QVariant& Value, TaggedVal& Cell);
  static QVariant TaggedToVariant(const TaggedVal& Cell);

  QVariant GetMemory(const QString& Name) const;
  void SetMemory(const QString& Name, const QVariant& Value);
  void ClearMemory();
  int MemoryCount() const { return int(FMemory.size()); }

  // Enters the provider's functions into the function list and the tables: a function
  // without parameters is a host name, the others host functions. Compiled formulas are
  // dropped, since their table positions change.
  void AddProvider(TFrmProvider* Provider);
  void RemoveProvider(TFrmProvider* Provider);
  const TNameEntry* NameTable() const { return FNames.data(); }
  const TFunctionEntry* FunctionTable() const { return FFunctionTable.data(); }

  // Drops every compiled formula, so that changed texts are read again.
  void ClearCache()
  {
    RetainImages();
    FLastFormula = nullptr;
    FCache.Clear();
  }
  int CacheCount() const { return FCache.Count(); }
  int NestingDepth() const { return FDepth; }

private:
  void RebuildTables();
  // During a run the images of the cached formulas are kept until the outermost run ends:
  // a run does not hold its own image.
  void RetainImages();
  std::vector<std::shared_ptr<const TFormulaImage>> FRetained;
  std::vector<std::shared_ptr<const TFrmDecoded>> FRetainedDecoded;
  TQXSCache FCache{CacheSize};
  // the code last looked up in the cache and its formula, at the cache's front
  QString FLastCode;
  TFormula* FLastFormula = nullptr;
  std::vector<TFrmFunction*> FFunctions;
  std::vector<TFrmProvider*> FProviders;
  std::vector<TNameEntry> FNames;
  std::vector<TFrmNumberSource> FNumbers;  // per entry of FNames: the names registered as numbers
  std::vector<TFunctionEntry> FFunctionTable;
  std::vector<std::pair<QString, std::unique_ptr<TMemoryValue>>> FMemory;
  int FDepth = 0;
};

// The gateway to the formula engine compared with the main one by the test run: context
// text, the current row, and the value of a formula code. Each raises on failure.
class IFormulaGateway {
public:
  virtual ~IFormulaGateway() = default;
  virtual void SetContext(const QString& Context) = 0;
  virtual void SetRow(TDataSet* Row, const QStringList& KeyFields, const QVariantList& KeyValues,
                      const QString& SQL) = 0;
  virtual QVariant Evaluate(const QString& Code) = 0;
};

// The gateway over a formula engine object: the row becomes its provider's context.
class TFrmEngineGateway : public IFormulaGateway {
public:
  TFrmEngineGateway(TFrmEngine* Engine, TFrmProvider* Provider) : FEngine(Engine), FProvider(Provider) {}
  void SetContext(const QString& Context) override { this->Context = Context; }
  void SetRow(TDataSet* Row, const QStringList& KeyFields, const QVariantList& KeyValues, const QString& SQL) override;
  QVariant Evaluate(const QString& Code) override;
  QString Context;

private:
  TFrmEngine* FEngine;
  TFrmProvider* FProvider;
};

// The test run: every stored formula of the company and application on the main engine
// and through the gateway, once per row of the test data set; failures and differing
// results go to the log.
class TFormDebug {
public:
  TFormDebug();
  ~TFormDebug();
  TFormDebug(const TFormDebug&) = delete;
  TFormDebug& operator=(const TFormDebug&) = delete;

  TDataSet* DataSet = nullptr;
  QString Condition;  // extra condition on GFORMULA (may be empty)
  QStringList Log;
  int ErrorCount = 0;
  int TestedCount = 0;
  TQXFormula* MainEngine = nullptr;  // none: the current main engine
  IFormulaGateway* Gateway = nullptr;  // none: the program's gateway
  TQXSProgress* Progress() const { return FProgress.get(); }

  // The execute handler of the progress window.
  void Run();
  // Tests one formula code on the current row.
  void TestFormula(const QString& Code);

private:
  std::unique_ptr<TQXSProgress> FProgress;
};

// The program's instances, made at start-up and freed at its end.
extern TFrmEngine* FrmEngine;
extern TPLFrmProvider* PLFrmProvider;
extern TFormDebug* FormDebug;
extern IFormulaGateway* FormulaGateway;

// The start-up creators of the engine, its provider and the test run.
void RegistraFormulaEngine();
