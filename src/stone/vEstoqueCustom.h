#pragma once
#include "EtiquetasLote.h"
#include "QXSView.h"
#include <QtCore/QList>
#include <functional>

class QAction;
class QLabel;
class QStatusBar;
class QToolButton;
class TColumn;
class TDataSet;
class TDlgFiltro;
class TQXSQuery;

// Rows of the list's first page: the rows after them are read as the grid asks for them.
constexpr int kPaginaEstoque = 100;

// The list's statement; the filter condition follows it after " AND ", then the order.
QString SqlEstoqueCustom();
QString OrdemEstoqueCustom();
// The columns of that order, a key of the list's rows.
QString ChaveOrdemEstoque();
// The filter condition with its bare column names qualified by their tables, whole names
// outside quoted texts only: the first IDLOTE, every IDSTATUS, the first NOMEFANTASIA,
// CODLOCALIZACAO and DESLOCALIZACAO (this one becomes ZLOCALIZACAO.DESCRICAO).
QString QualificaFiltroEstoque(const QString& Condicao);
// The report generator's filter line for one lot.
QString LinhaFiltroRelatorioEstoque(const QString& IdLote);

// Running totals of the marked rows.
struct TTotaisSelecao {
  double MedLiquida = 0, MedBruta = 0, PesoBruto = 0, PesoLiquido = 0;
  int Unidades = 0;
};

// "Estoque de Blocos/Chapas/Recortados": every stone lot of the company with its measures,
// weights, rack, location, status and balances (one row per balance row), after the stored
// filter; marked rows are totalled in the status bar and handed to the lot tools.
class TfvEstoqueCustom : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvEstoqueCustom(QWidget* Owner = nullptr);
  ~TfvEstoqueCustom() override;

  TQXSQuery* q = nullptr;
  TDlgFiltro* DlgFiltro = nullptr;
  QToolButton* btnFiltrar = nullptr;
  QToolButton* SpeedButton1 = nullptr;  // multi-lot update
  QToolButton* btnImprimirDocs = nullptr;  // reports
  QToolButton* SpeedButton6 = nullptr;  // spreadsheet
  QToolButton* SpeedButton2 = nullptr;  // yellow labels
  QToolButton* SpeedButton3 = nullptr;  // white labels
  QToolButton* btnUser8 = nullptr;  // cost composition
  QToolButton* SpeedButton5 = nullptr;  // remittance
  QAction* SelecionarTodos = nullptr;
  QAction* DesmarcarTodos = nullptr;
  QAction* ExportarLotes = nullptr;
  QAction* ExportarExcel = nullptr;
  QAction* TrocaProduto = nullptr;
  QStatusBar* StatusBar = nullptr;
  QList<QLabel*> Paineis;

  void btnFiltrarClick();
  void SpeedButton1Click();
  void btnImprimirDocsClick();
  void SpeedButton6Click();
  void SpeedButton2Click() { ImprimeEtiquetasSelecionadas(teAmarela); }
  void SpeedButton3Click() { ImprimeEtiquetasSelecionadas(teBranca); }
  void btnUser8Click();
  void SpeedButton5Click();
  void SelecionarTodosClick();
  void DesmarcarTodosClick();
  void ExportarLotesClick();
  void TrocaProdutoClick();
  // The list read again, on lot IdLote (0: on the row it was on).
  void AtualizaLista(int IdLote);

  // The totals of the marked rows, written into the status bar.
  TTotaisSelecao CalculaTotais();
  // A click on a column title: its label in "Procurar Por", then the whole list read again
  // ordered by that column, ascending or descending as the grid's tag says.
  void GridTitleClick(TColumn* Column);
  // The grid's tag: 0, the next title click sorts ascending; 1, descending. It alternates
  // for the whole grid, whichever column is clicked.
  int TagOrdem = 0;
  void btnEditarClick() override;
  // Counts of the list's rows asked of the database for the title.
  int ContagensFeitas = 0;

protected:
  void dsChildDataChange(TDataSource* Sender, TField* Field) override;
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  // The marked rows' lot and number, in list order; raises Mensagem when none is marked.
  QList<TLoteEtiqueta> LotesSelecionados(const QString& Mensagem);
  void ImprimeEtiquetasSelecionadas(TTipoEtiqueta Tipo);
  void EscreveTotais(const TTotaisSelecao& T);
  // Runs Acao on each marked row in list order; the current row and the marks stay.
  void PercorreMarcadas(const std::function<void(TDataSet*)>& Acao);
  void EnchSelecao(bool ComDescricao);
  void RodaFerramenta(const QString& Alvo, bool ComDescricao);
  void Reabre();
  // The title with the count of the list's rows; a count the database must make comes once
  // the first page is shown.
  void EscreveTitulo();
  void ContaLinhas();
  bool FTotalizando = false;
  QString FCondicao;  // the filter's condition of the list
  int FContagem = -1;  // the list's rows, -1 while not counted
  bool FContagemPendente = false;
};

extern TfvEstoqueCustom* fvEstoqueCustom;

// The menu target "TfvEstoqueCustom".
void RegistraEstoqueCustom();
