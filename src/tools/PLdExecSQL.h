#pragma once
#include "QXSChild.h"
#include <QtCore/QPointer>
#include <functional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTableWidget;
class QXSQuickList;
class TDataSet;
class TParam;
class TQXSDBGrid;
class TQXSDataSource;
class TQXSQuery;

// Kinds of parameter type of the run window.
constexpr int tkNaoEspecificado = 0;
constexpr int tkAlfanumerico = 1;
constexpr int tkData = 2;
constexpr int tkInteiro = 3;
constexpr int tkReal = 4;

// The kind of a data type (text 1, integer 3, real 4, date and time 2, anything else 0).
int TipoParametroDoCampo(int DataType);
// Checks a typed value against its kind (a date, an integer, a real number); raises
// the conversion error. An empty value passes.
void ValidaValorParametro(const QString& Valor, int Tipo);
// "Não especificado", "Alfanumérico", "Data", "Inteiro", "Real".
QString DescricaoTipoParametro(int Tipo);

// One row of the parameter grid.
struct TParametroSQL {
  QString Nome;
  QString Valor;
  int Tipo = tkNaoEspecificado;
};

// The text with each marker ":NAME" of the statement (outside quotes and comments) of a
// name in Ordem replaced by the literal of its row, in one pass (text between apostrophes,
// a date as 'mm/dd/yyyy', a number with its first "," as "."); raises "Todos os parâmetros devem ser preenchidos!" when a row
// other than a text has no value, and the run window's invalid-value message when a
// date or number does not read as one.
QString SubstituiParametrosSQL(const QString& SQL, const QStringList& Ordem, const QList<TParametroSQL>& Linhas);

// "Filtro": lists the parameters of an SQL text, fills what it can and runs it with the
// values bound.
class TfdExecSQL : public TfQXSChild {
  Q_OBJECT
public:
  explicit TfdExecSQL(QWidget* Owner = nullptr);
  ~TfdExecSQL() override;

  QLabel* lNomeSentenca = nullptr;
  QPlainTextEdit* mSentenca = nullptr;
  QCheckBox* cVisualizar = nullptr;
  QWidget* pnlParams = nullptr;
  QWidget* pnlUserParams = nullptr;
  QWidget* pnlFormula = nullptr;
  QSplitter* Splitter = nullptr;
  QTableWidget* gParams = nullptr;
  TQXSDBGrid* gFrm = nullptr;
  QWidget* pnlResult = nullptr;
  TQXSDBGrid* gResult = nullptr;
  QPushButton* btnExecutar = nullptr;
  QPushButton* btnMalaDireta = nullptr;
  QPushButton* btnImprimir = nullptr;
  QPushButton* btnExportar = nullptr;
  QPushButton* btnOK = nullptr;
  TQXSQuery* Query = nullptr;
  TQXSQuery* qFrm = nullptr;
  TQXSDataSource* dsQuery = nullptr;
  TQXSDataSource* dsFrm = nullptr;
  QXSQuickList* Report = nullptr;

  // A record whose fields prefill the parameters of the same name.
  QPointer<TDataSet> SourceDataSet;
  // Handed to the plug-in commands of "ccOnExecSQL" after every run.
  QPointer<QObject> PluginObject;
  // Set by ResolveConsSQLParams: the window only gathers values.
  bool ResolveOnly = false;

  void SetSQL(const QString& Text);
  QString SQLText() const;
  void SetTitle(const QString& Title);

  // Types the parameters and fills the grid; true when every parameter has a type and a
  // value (the window then runs at once).
  bool PreencheParametros();
  // The rows of the grid.
  QList<TParametroSQL> Parametros() const;
  // Sets the value of a grid row by name (false when there is no such row).
  bool SetValorParametro(const QString& Nome, const QString& Valor);
  // The parameter names of the query in order.
  QStringList NomesParametros() const;

  void btnExecutarClick();
  void btnMalaDiretaClick();
  void btnImprimirClick();
  void btnExportarClick();

  // The letter document chosen for the mail merge (empty: cancelled). Tests replace it.
  static std::function<QString(QWidget* Parent)> MergeDocumentDialog;

protected:
  void FormShow() override;
  void FormClose(TCloseAction& Action) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void AvaliaFormulas();
  void AtribuiParametros();
  void AtualizaBotoes();
  int LinhaDoParametro(const QString& Nome) const;
  bool FTemFormulas = false;
};

// Runs an SQL text in the window: modal when asked, else as a child window. Raises
// "Nenhum SQL foi especificado!" for an empty text.
TfdExecSQL* ExecuteConsSQL(const QString& SQL, TDataSet* Source, QObject* PluginObject, bool Modal,
                           const QString& Title);
// Asks the values of the parameters and gives the text back with them as literals;
// closing the window without "Executar" gives the text back unchanged.
QString ResolveConsSQLParams(const QString& SQL, const QString& Title, QObject* PluginObject);
