#pragma once
#include "uformula.h"
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

// The function catalogue of the formula language and the command list of the editor.

// Type codes of parameters and results.
constexpr int tpValor = 0;
constexpr int tpData = 1;
constexpr int tpString = 2;
constexpr int tpIndefinido = 10;
constexpr int tpSemParametros = 11;

// Entry kinds.
constexpr quint8 kfVariavelSistema = 0;
constexpr quint8 kfFuncao = 1;
constexpr quint8 kfIntrinseca = 2;

// "VALOR", "DATA", "STRING", "INDEFINIDO" for 0, 1, 2 and 10; empty for other codes.
QString PalavraTipoFormula(int Codigo);

// The callback of a catalogue entry: a system-variable or a function callback (or none).
struct TCallbackFormula {
  TProcVariavelSistema Variavel;
  TProcFuncao Funcao;

  TCallbackFormula() = default;
  TCallbackFormula(std::nullptr_t) {}
  template <class F>
  requires std::is_invocable_v<F&, TValorFormula&> TCallbackFormula(F Proc) : Variavel(std::move(Proc)) {}
  template <class F>
  requires std::is_invocable_v<F&, TValorFormula&, const TValorFormula*, int> TCallbackFormula(F Proc)
      : Funcao(std::move(Proc))
  {}
  explicit operator bool() const { return bool(Variavel) || bool(Funcao); }
};

// Lookup data that the function-parameter form offers as values of one parameter.
using TFiltroParametro = std::function<QString()>;

class TDadosParametro {
public:
  explicit TDadosParametro(int Tipo) : FTipo(Tipo) {}
  int Tipo() const { return FTipo; }
  bool Lookup() const { return FLookup; }
  const QString& TabelaLookup() const { return FTabela; }
  const QString& CampoChave() const { return FChave; }
  const TFiltroParametro& Filtro() const { return FFiltro; }
  const QStringList& CamposExibicao() const { return FCampos; }

private:
  friend class TFuncoesFormula;
  int FTipo;
  bool FLookup = false;
  QString FTabela;
  QString FChave;
  TFiltroParametro FFiltro;
  QStringList FCampos;
};

class TDadosFuncao {
public:
  const QString& Nome() const { return FNome; }
  const QString& Descricao() const { return FDescricao; }
  const QString& Sintaxe() const { return FSintaxe; }
  const QString& TipoResultado() const { return FTipoResultado; }
  int CodigoResultado() const { return FCodigoResultado; }
  int Posicao() const { return FPosicao; }
  int NumParametros() const { return int(FParametros.size()); }
  TDadosParametro* Parametro(int Indice) const;
  const TCallbackFormula& Callback() const { return FCallback; }
  quint8 Tipo() const { return FTipo; }

private:
  friend class TFuncoesFormula;
  QString FNome;
  QString FDescricao;
  QString FSintaxe;
  QString FTipoResultado;
  int FCodigoResultado = 0;
  int FPosicao = 0;
  std::vector<std::unique_ptr<TDadosParametro>> FParametros;
  TCallbackFormula FCallback;
  quint8 FTipo = kfFuncao;
};

class TFuncoesFormula {
public:
  // Appends an entry; TiposParametros {11} means no parameters. A failure is shown
  // in a message box and raised again.
  TDadosFuncao* Add(const QString& Nome, const QString& Descricao, int TipoResultado, const QList<int>& TiposParametros,
                    TCallbackFormula Callback, quint8 Tipo);
  // Lookup data of parameter Indice (from 0) of Funcao.
  void AddParamLookup(TDadosFuncao* Funcao, int Indice, const QString& Tabela, const QString& CampoChave,
                      const QStringList& CamposExibicao, TFiltroParametro Filtro = nullptr);

  int Count() const { return int(FItens.size()); }
  TDadosFuncao* Item(int Indice) const;
  QString Nome(int Indice) const { return Item(Indice)->Nome(); }
  QString Descricao(int Indice) const { return Item(Indice)->Descricao(); }
  QString Sintaxe(int Indice) const { return Item(Indice)->Sintaxe(); }
  QString TipoResultado(int Indice) const { return Item(Indice)->TipoResultado(); }
  int CodigoResultado(int Indice) const { return Item(Indice)->CodigoResultado(); }
  const TCallbackFormula& Callback(int Indice) const { return Item(Indice)->Callback(); }

private:
  std::vector<std::unique_ptr<TDadosFuncao>> FItens;
};

class TDadosComando {
public:
  const QString& Nome() const { return FNome; }
  const QString& Modelo() const { return FModelo; }
  const QString& Categoria() const { return FCategoria; }
  int CodigoCategoria() const { return FCodigoCategoria; }

private:
  friend class TComandosFormula;
  QString FNome;
  QString FModelo;
  QString FCategoria;
  int FCodigoCategoria = 0;
};

class TComandosFormula {
public:
  // Category codes 12 "Operador" to 16 "Comando"; other codes have no word.
  TDadosComando* Add(const QString& Nome, const QString& Modelo, int Categoria);
  int Count() const { return int(FItens.size()); }
  TDadosComando* Item(int Indice) const;
  QString Nome(int Indice) const { return Item(Indice)->Nome(); }
  QString Modelo(int Indice) const { return Item(Indice)->Modelo(); }
  QString Categoria(int Indice) const { return Item(Indice)->Categoria(); }

private:
  std::vector<std::unique_ptr<TDadosComando>> FItens;
};

// The program's catalogue and command list, created on first use.
TFuncoesFormula& FuncoesFormula();
TComandosFormula& ComandosFormula();

// The run-time name tables of a catalogue, in its order: kind 0 entries give system
// variables, kind 1 entries functions; each table ends with an empty name.
struct TTabelasFormula {
  std::vector<TEntradaVariavelSistema> Variaveis;
  std::vector<TEntradaFuncao> Funcoes;
};
TTabelasFormula MontaTabelasFormula(const TFuncoesFormula& Catalogo);

// ---------------------------------------------------------------------------
// The formula engine.

class TDataSet;
class TQXSQuery;
class TQXFormula;
class QObject;

// The context values a host exchanges with a run.
using TContextoFormula = QVariantList;

// Failures of formulas reported by the engine.
class EQXFormula : public Exception {
public:
  using Exception::Exception;
};

// The per-run instance: a data area of its own, so that a nested run cannot disturb an
// outer one. Hosts derive from it.
class TInstanceFormula {
public:
  explicit TInstanceFormula(int DataSize);
  virtual ~TInstanceFormula() = default;
  virtual void Initialize() {}
  virtual void Finalize() {}
  virtual void Capture(const TContextoFormula& /*Contexto*/, TQXFormula* /*Engine*/) {}
  int DataSize() const { return int(Data.size()); }
  QByteArray Data;
};

// Creates the per-run instance of an engine (the instance class).
using TInstanceClass = std::function<std::unique_ptr<TInstanceFormula>(int DataSize)>;
// The base instance class.
std::unique_ptr<TInstanceFormula> NewInstanceFormula(int DataSize);

// One entry of the instance stack: the run in progress is the top.
struct rinstancia {
  QString Formula;
  std::unique_ptr<TInstanceFormula> Instancia;
  TValorFormula HostValue;
  TDataSet* ReportDataSet = nullptr;
};

// The run in progress (nullptr between runs) and the depth of the stack.
rinstancia* InstanciaCorrente();
int ProfundidadeInstancias();

// A compiled stored formula.
struct TItemFormula {
  QString Texto;
  TCodigoFormula Codigo;
  // Codigo decoded for untraced runs (the code never changes once compiled)
  std::shared_ptr<const TPassosFormula> Passos;
};

// A list of owned objects by name; names are trimmed and upper-cased.
class TCache {
public:
  TCache() = default;
  TCache(const TCache&) = delete;
  TCache& operator=(const TCache&) = delete;
  ~TCache() { Clear(); }
  void Add(const QString& Nome, QObject* Objeto);
  QObject* Find(const QString& Nome) const;
  void Clear();
  int Count() const { return int(FNomes.size()); }

private:
  QStringList FNomes;
  QList<QObject*> FObjetos;
};

// The engine of the current host; every catalogue callback reaches the engine through it.
extern TQXFormula* FormulaCorrente;
// The trace hook of every run (empty: no trace).
extern TFormulaTrace FormulaTraceHook;

class TQXFormula {
public:
  TQXFormula(TInstanceClass InstanceClass, int ContextCount, int InstanceDataSize, int HostDataSize,
             const QString& DatabaseName, const QString& Application, int Company);
  virtual ~TQXFormula();
  TQXFormula(const TQXFormula&) = delete;
  TQXFormula& operator=(const TQXFormula&) = delete;

  bool RaiseOnTextResult = true;
  bool AllowNegative = true;
  bool HostSwitch = true;
  QString DatabaseName;
  QString FormulaCode;
  int ErrorLine = 0;
  int ErrorColumn = 0;
  int ErrorLength = 0;
  int ErrorPosition = 0;
  int HostDataSize = 0;
  int InstanceDataSize = 0;
  int ContextCount = 0;
  int RunCompany = 0;
  int Company = 0;
  QString Application;
  int RunDepth = 0;
  QString ContextSearchField;
  // fixed for the engine's life: whether it is the base class is read once
  const TInstanceClass InstanceClass;
  int Decimals = 2;
  quint8 RoundingMode = 1;
  bool UsesParmQry = false;
  QByteArray HostData;
  TValorFormula HostValue;
  TDataSet* ReportDataSet = nullptr;
  TCache ValueCache;
  TCache QueryCache;
  TCache SentenceCache;

  // The cached compiled formula of a code (read and compiled on first use).
  const TItemFormula* GetFormula(const QString& Code)
  {
    // a copy of the code last looked up has its characters (Qt keeps raw data unchanged
    // while copies of it live)
    if (FUltimoItem && Code.data_ptr().data() == FUltimoCodigo.data_ptr().data() && Code.size() == FUltimoCodigo.size())
      return FUltimoItem;
    return BuscaFormula(Code);
  }
  // Number of stored formulas held compiled.
  int FormulaCacheCount() const { return int(FFormulaCache.size()); }
  int TempStringCount() const { return int(FTempStrings.size()); }

  virtual void Run(const QString& Text, const TCodigoFormula& Code, const TContextoFormula& Context,
                   TValorFormula& Result);
  virtual void SetContext(const TContextoFormula&) {}
  virtual void OpenContext() {}
  virtual void FreeContext() {}
  virtual void CloseContext() {}
  virtual void ExecuteFormula(TValorFormula& Result, const TContextoFormula& Context);
  virtual void ExecuteText(const QString& Text, const TContextoFormula& Context, TValorFormula& Result);
  virtual int Compile(const QString& Text, TCodigoFormula& Code);
  virtual QString BuildContextSQL() { return QString(); }
  virtual QString ContextText(TDataSet*) { return QString(); }
  virtual bool GetContextKeys(int, TDataSet*, TContextoFormula&) { return true; }
  virtual bool GetParamDefs(TContextoFormula&) { return true; }

  void ClearCaches();
  void Clear() { ClearCaches(); }
  void Reset();
  // Texts of function results: kept until the next ClearCaches.
  const quint8* NewString(const QString& Text);
  const quint8* NewResultString(const QString& Text);
  TQXSQuery* GetQuery(const QString& Name) const;
  TQXSQuery* PrepareQuery(const QString& Name);
  void SetValue(const QString& Name, const TValorFormula& Value);
  // The value stored under Name, or nullptr.
  const TValorFormula* GetValue(const QString& Name) const;

  // The run-time name tables built from the catalogue.
  static const TTabelasFormula& Tabelas();

  // The values a formula's text is read by for Code (the company, the application and the
  // code as looked up), for a read that takes the formula's row with other things.
  QVariantList ChaveTextoFormula(const QString& Code) const;
  // The formula's row of Code (its code and text; none when not found) read that way in the
  // operation under way: the formula's lookup takes it instead of reading it.
  void GuardaTextoFormula(const QString& Code, const QList<QVariantList>& Linhas) const;

private:
  const TItemFormula* BuscaFormula(const QString& Code);
  bool FClasseBase = false;  // InstanceClass is the base one
  std::map<QString, std::shared_ptr<TItemFormula>> FFormulaCache;
  // the code last looked up and its formula
  QString FUltimoCodigo;
  const TItemFormula* FUltimoItem = nullptr;
  // formulas of a cache cleared during a run: kept until the outermost run ends
  std::vector<std::shared_ptr<TItemFormula>> FRetidas;
  // the formulas compiled, by their text: kept when the cache is cleared, so a text read
  // again unchanged is not compiled again
  std::map<QString, std::shared_ptr<TItemFormula>> FCompiladas;
  quint64 FGeracaoCompiladas = 0;
  // whether the text last run names PARMQRY
  QString FTextoParmQry;
  bool FUsaParmQry = false;
  QList<QByteArray> FTempStrings;
  QList<QByteArray> FResultStrings;
};

// ---------------------------------------------------------------------------
// Built-in functions.

// Fills the catalogue and the command list (emptied first) with the documented commands,
// the intrinsics and the base functions. Run by every host before its own registrations.
void RegistraFuncoesBase(TFuncoesFormula& Catalogo = FuncoesFormula(), TComandosFormula& Comandos = ComandosFormula());
// Registers the built-in callbacks (dates, texts, nested formulas, named values, report
// fields, stored sentences) under their names, as hosts do after the base registration.
void RegistraFuncoesInternas(TFuncoesFormula& Catalogo = FuncoesFormula());

// True when the argument has the expected kind; otherwise shows "Parâmetro %d da função
// %s deve ser do tipo %s", sets the result to 0 and returns false.
bool VerificaParametro(const QString& Funcao, const TValorFormula* Argumentos, int Tipo, int Indice,
                       TValorFormula& Resultado);
// The value of a column of a dataset as a formula value (see PARMQRY).
void GetValorCampoFormula(TDataSet* DataSet, const QString& Funcao, const TValorFormula* Argumentos,
                          TValorFormula& Resultado);
// The text of a number by a picture of the function STR.
QString FormataStrFormula(double Valor, const QString& Mascara);
