#pragma once
#include "QXSView.h"
#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QMenu;
class QSplitter;
class TCFO;
class TListaFiltros;
class TSelectionList;
class TdmMovimento;

// The pictures of a movement's state in the list.
enum TStatusIconeMov { siNenhum, siNaoProcessado, siNormal, siContabilizado, siEscriturado, siContEscrit, siCancelado };

// The picture of a row: the type's initial status, the row's status, whether it is linked
// to a maintenance object and its processed flag, its accounting export state and whether
// it was booked in the fiscal books (CODLAF or CODLAFE).
TStatusIconeMov StatusIconeMovimento(const QString& StatusInicial, const QString& Status, bool ObjetoManutencao,
                                     int FlagProcessado, int StatusExportCont, bool Escriturado);

class TfvMovimento;
// A command of the movement list whose work lives in another folder: registered under its
// component name; unregistered commands stay disabled with the reason in their hint.
using TComandoMovimento = std::function<void(TfvMovimento* Visao)>;
void RegistraComandoMovimento(const QString& Nome, TComandoMovimento Comando);
bool ComandoMovimentoRegistrado(const QString& Nome);

// The movements of one type and branch: purchases, sales or transfers, as the main window
// points the view at a class; the filter dialog chooses the type, branch and filter.
class TfvMovimento : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvMovimento(QWidget* Owner = nullptr);
  ~TfvMovimento() override;

  QToolButton* btnFiltrar = nullptr;
  QToolButton* tbtnFiltros = nullptr;
  QToolButton* btnFaturarPedido = nullptr;
  QToolButton* btnCancelar = nullptr;
  QToolButton* btnImprimirDocs = nullptr;
  QToolButton* btnGerarFin = nullptr;
  QToolButton* btnContabilizar = nullptr;
  QToolButton* btnMovRelac = nullptr;
  QToolButton* btnProcessaMov = nullptr;
  QToolButton* btnLog = nullptr;
  QToolButton* btnAprovados = nullptr;
  QToolButton* btnNaoAprovados = nullptr;
  QToolButton* btnAprovadosWF = nullptr;
  QToolButton* btnNaoAprovadosWF = nullptr;
  QToolButton* btnEmAprovacaoWF = nullptr;
  QToolButton* btnExibirItens = nullptr;
  QToolButton* btnConfigurarItens = nullptr;
  QToolButton* btnEnviaOC = nullptr;
  QToolButton* btnMovimentos = nullptr;
  QToolButton* btnSelecionaLocalizado = nullptr;
  QToolButton* btnSelecionaTodosLocalizados = nullptr;
  QLabel* lblFilial = nullptr;
  QLabel* lblFilialMov = nullptr;
  QLabel* lblTipoMov = nullptr;
  QMenu* mnuMovimentos = nullptr;
  TQXSDBGrid* grdItmMov = nullptr;
  QSplitter* Divisor = nullptr;
  TSelectionList* Selecao = nullptr;
  TListaFiltros* ListaFiltros = nullptr;

  // A command of the menu by its component name.
  QAction* Comando(const QString& Nome) const;
  TdmMovimento* Modulo() const;

  // Points the view at class "1", "2" or "3" and runs the filter; a cancelled filter on a
  // view never shown frees it and aborts silently.
  void DefineClasseMovimento(const QString& Classe, const QString& Mascara);
  bool ExecutaFiltro();
  void btnFiltrarClick();
  void AplicaFiltroRecente(int N);
  void AtualizaRotulos();
  void HabilitaComandos();
  void ConfiguraColunasItens();
  void AjustaColunas();
  // Reopens the list with the condition of the approval button that is down; with none down
  // (and Restaura) the list returns to the filter held before the first condition.
  void AplicaFiltroAprovacao(bool Restaura);
  // Fills the selection with the marked rows; raises when none is marked.
  void MontaSelecao(bool IgnoraItensZerados);
  // True (after saying so) while a movement edit form is open.
  bool MovimentoEmEdicao();
  void MarcaTodos();
  void DesmarcaTodos();
  void InverteSelecao();
  void DadosSelecao(bool Bruto);
  void LocalizaMovimento();
  void ExibirItens(bool Exibe);
  void btnNovoClick();
  // The picture the grid draws for a row of the header (0-based).
  TStatusIconeMov StatusLinha(int Linha);
  // The insert check's flag and message.
  bool PermiteInclusao() const { return FPermiteInclusao; }
  void DoStateChange() override;

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormClose(TCloseAction& Action) override;
  void dsChildDataChange(TDataSource* Sender, TField* Field) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void CriaComandos();
  QAction* NovoComando(const char* Nome, const QString& Texto, const QKeySequence& Atalho = QKeySequence());
  void VerificaPermissaoInclusao();
  void DefineCamposMultiUpdate();
  void AtualizaVarios();
  void HabilitaProcessamentoEmail();
  void AntesAbrirMovimentos(TDataSet* D);
  // Walks every row with the header's scroll work off, then selects or flips them.
  void PercorreLinhas(bool Inverte);
  void RestauraMarcas(const QList<int>& Linhas);
  bool Direito(int Indice, bool SupervisorPassa = true) const;
  QString CodTmv() const;
  QHash<QString, QAction*> FComandos;
  TDataSetNotifyEvent FAntesAbrir;
  // fields of columns a type hid, in the order they were hidden
  QStringList FColunasGuardadas;
  // the customers/suppliers the selection names
  std::vector<std::unique_ptr<TCFO>> FCfosSelecao;
  bool FPermiteInclusao = true;
  QString FMensagemInclusao;
  // The caption's count waits for the first screen: asked when the caption is written,
  // run once the grid has painted.
  enum TContagem { cgNenhuma, cgAguardaPintura, cgAgendada, cgFeita };
  TContagem FContagem = cgNenhuma;
  void ContaLinhas();
};

extern TfvMovimento* fvMovimento;
