#pragma once
#include "QXSEdit.h"
#include "uformula.h"
#include <QtCore/QPointer>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class TFormulaFind;
class TQXFormula;
class TQXSDBCheckBox;
class TQXSDBEdit;
class TQXSDBMemo;
class TQXSDBText;
class TQXSQuery;
class TfdTFormul;

// The number format of test results: "0.0000" when the engine does not round or keeps
// fewer than 4 decimals, else "0." and one zero per decimal.
QString FormatoResultadoFormula(const TQXFormula* Engine);
// A result as the test shows it.
QString TextoResultadoFormula(const TValorFormula& Valor, const TQXFormula* Engine);

// "Fórmula": one formula, its syntax check on save, its editor page and the test run.
class TfdFormulas : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdFormulas(QWidget* Owner = nullptr);
  ~TfdFormulas() override;

  // Identification page.
  QWidget* tsIdentificacao = nullptr;
  TQXSDBEdit* eCODIGO = nullptr;
  TQXSDBEdit* eTITULO = nullptr;
  TQXSDBMemo* mTEXTO = nullptr;
  TQXSDBCheckBox* cCRITICAGLOBAL = nullptr;
  TQXSDBCheckBox* cINDSELECAO = nullptr;
  TQXSDBText* tULTALTUSUARIO = nullptr;
  TQXSDBText* tULTALTDATA = nullptr;
  QCheckBox* cTestarAoSalvar = nullptr;
  QCheckBox* cAcompanhar = nullptr;
  QLineEdit* eArquivoLog = nullptr;
  QPushButton* btnTestar = nullptr;
  QPushButton* btnContexto = nullptr;
  QPushButton* btnAbrirArquivo = nullptr;
  QLabel* lContexto = nullptr;
  QLabel* lResultado = nullptr;
  // Editor page.
  QWidget* tsEditor = nullptr;
  TQXSDBMemo* mEditor = nullptr;
  QLabel* lPosicao = nullptr;
  QTreeWidget* lvFuncoes = nullptr;
  QTreeWidget* lvComandos = nullptr;
  QPushButton* btnInserir = nullptr;
  QPushButton* btnProcurar = nullptr;
  QTabWidget* pcListas = nullptr;
  // The find dialog of the lists, one per form.
  TFormulaFind* FormulaFind = nullptr;

  // The execution context of tests (the engine's context query).
  TQXSQuery* qContexto = nullptr;
  // The context picker, one per form, hidden between uses.
  TfdTFormul* fdTFormul = nullptr;

  // The memo of the page shown.
  TQXSDBMemo* MemoAtivo() const;
  // Selects the place of the engine's last error in the memo being edited.
  void MarcaErro(const TQXFormula* Motor) const;
  // Compiles the text; on a syntax error selects it in the memo of the page shown and
  // raises "Erro de sintaxe na fórmula: %s".
  void VerificaTexto();
  // "Testar Fórmula": the result as shown.
  void btnTestarClick();
  void btnContextoClick();
  void btnAbrirArquivoClick();
  // Inserts the focused item of the list of the page at the caret.
  void InsereItem(QTreeWidget* Lista);
  // Inserts a text at the caret: in call mode the caret goes before an empty last
  // argument, in name mode after the first blank or line break.
  void InsereTexto(const QString& Texto, bool ModoChamada);
  void AtualizaPosicao();
  // "Procurar": the find dialog over the list of the page shown.
  void btnProcurarClick();

  // Opens a log file (the default asks the desktop). Tests replace it.
  static std::function<void(const QString& FileName)> AbreArquivo;

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
  void DoStateChange() override;
  void PageCtrlChange() override;

private:
  void PreencheListas();
  void BeforePost(TDataSet* DataSet);
  void AfterPost(TDataSet* DataSet);
  std::function<void(TDataSet*)> FBeforePost, FAfterPost;
  QPointer<TDataSet> FDataSet;
  bool FConfirmaOK = false;
};
