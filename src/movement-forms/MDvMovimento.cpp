/*
 * Runs the movement list: the user picks a type, branch and filter, the module opens the header
 * dataset, and the grid, labels, menu and buttons are set to suit that type. Work done elsewhere
 * is reached through a table of commands registered by name; HabilitaComandos disables the entries
 * that have none. Whatever changes the type must call HabilitaComandos and ConfiguraColunasItens
 * afterwards, as ExecutaFiltro and AplicaFiltroRecente do. Marks are row numbers in the grid's
 * selection, so code that walks or reloads the dataset reads them first and puts them back with
 * RestauraMarcas. The row count in the caption is put off until the first paint, and FContagem
 * tracks that path from DoStateChange through eventFilter to ContaLinhas.
 */
#include "MDvMovimento.h"
#include "PEuParam.h"
#include "MDCacheTMV.h"
#include "MDClasses.h"
#include "MDMovRotinas.h"
#include "MDMovimentoServ.h"
#include "MDParametros.h"
#include "MDPermissTMvUsr.h"
#include "MDPermissao.h"
#include "MDdFiltroMovimento.h"
#include "MDmMovimento.h"
#include "MDuListaFiltros.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSCodeEdit.h"
#include "QXSControls.h"
#include "QXSFormRegistry.h"
#include "QXSUserSetup.h"
#include "QXSViewTools.h"
#include "UserAutz.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "ui/Actions.h"
#include "ui/Dialogs.h"
#include <QtCore/QScopeGuard>
#include <QtCore/QSet>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QToolButton>

TfvMovimento* fvMovimento = nullptr;

namespace {

const QString kMsgNenhumMovimento = QStringLiteral("Nenhum movimento está selecionado!");
const QString kMsgEdicao = QStringLiteral("Antes de realizar esta operação, termine a edição do movimento em aberto.");
const QString kMsgSemComando = QStringLiteral("Ainda não disponível: o comando chega com o módulo que o executa.");
const QString kMsgSemEdicao =
    QStringLiteral("Ainda não disponível: a edição de movimentos chega com o formulário do movimento.");

// The table is a local static, built on the first call, so a module that registers a command while
// the program is still starting finds it ready.
QHash<QString, TComandoMovimento>& Comandos()
{
  static QHash<QString, TComandoMovimento> c;
  return c;
}

QToolButton* Botao(QWidget* Barra, const char* Nome, const QString& Dica, bool Alternavel = false)
{
  auto* b = new QToolButton(Barra);
  b->setObjectName(QString::fromLatin1(Nome));
  b->setText(Dica);
  b->setToolTip(Dica);
  b->setCheckable(Alternavel);
  if (Barra->layout())
    Barra->layout()->addWidget(b);
  return b;
}

// The pictures of the movement states, drawn once.
QPixmap IconeStatus(TStatusIconeMov Status)
{
  // The enum value indexes both this cache and kIcones below, so a new state needs a slot in both,
  // in the enum's order. siNenhum keeps its null pixmap and the caller draws nothing for it.
  static QPixmap icones[7];
  QPixmap& p = icones[Status];
  if (p.isNull() && Status != siNenhum) {
    static const struct {
      QColor Cor;
      char Letra;
    } kIcones[] = {{Qt::transparent, ' '},     {QColor(200, 160, 0), 'P'},  {QColor(40, 120, 200), 'M'},
                   {QColor(40, 150, 60), 'C'}, {QColor(120, 60, 170), 'E'}, {QColor(20, 110, 110), 'A'},
                   {QColor(190, 40, 40), 'X'}};
    p = QPixmap(16, 16);
    p.fill(Qt::transparent);
    QPainter pt(&p);
    pt.setRenderHint(QPainter::Antialiasing);
    pt.setPen(Qt::NoPen);
    pt.setBrush(kIcones[Status].Cor);
    pt.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
    QFont f = pt.font();
    f.setPixelSize(10);
    f.setBold(true);
    pt.setFont(f);
    pt.setPen(Qt::white);
    pt.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(QLatin1Char(kIcones[Status].Letra)));
  }
  return p;
}

// Draws the status picture in the ICONE cells.
class TIconeStatusDelegate : public QStyledItemDelegate {
public:
  // The grid is the delegate's parent and frees it; the view is merely referred to and must
  // outlive the painting.
  TIconeStatusDelegate(TfvMovimento* Visao, TQXSDBGrid* Grid) : QStyledItemDelegate(Grid), FVisao(Visao), FGrid(Grid) {}
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
  {
    TColumn* c = Index.column() < FGrid->ColumnCount() ? FGrid->Columns(Index.column()) : nullptr;
    if (!c || c->FieldName.compare(QLatin1String("ICONE"), Qt::CaseInsensitive) != 0) {
      QStyledItemDelegate::paint(Painter, Option, Index);
      return;
    }
    QStyleOptionViewItem opcao = Option;
    initStyleOption(&opcao, Index);
    opcao.text.clear();
    QStyledItemDelegate::paint(Painter, opcao, QModelIndex());
    TStatusIconeMov s = siNenhum;
    // If the status cannot be read, s keeps siNenhum and the cell is painted without a picture.
    QX_GUARD(s = FVisao->StatusLinha(Index.row()));
    if (s != siNenhum)
      Painter->drawPixmap(Option.rect.x() + 2, Option.rect.y() + 2, IconeStatus(s));
  }

private:
  TfvMovimento* FVisao;
  TQXSDBGrid* FGrid;
};

// The header's scroll work switched off while rows are walked, and put back.
class TRolagemDesligada {
public:
  // FDepois copies the handler in the initialiser list, before the body clears it. Code that walks
  // rows creates this object first and reads its bookmark afterwards.
  explicit TRolagemDesligada(TDataSet* D) : FD(D), FDepois(D->AfterScroll)
  {
    FD->DisableControls();
    FD->AfterScroll = nullptr;
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  // Runs on exceptions too, so a failed walk does not leave the header without its scroll handler,
  // the controls disabled or the wait cursor on screen. The handler is back in place before the
  // controls are enabled.
  ~TRolagemDesligada()
  {
    FD->AfterScroll = FDepois;
    FD->EnableControls();
    QApplication::restoreOverrideCursor();
  }
  TRolagemDesligada(const TRolagemDesligada&) = delete;
  TRolagemDesligada& operator=(const TRolagemDesligada&) = delete;

private:
  TDataSet* FD;
  TDataSetNotifyEvent FDepois;
};

// A field the dataset lacks and a null field both give an empty text, so callers may ask for
// fields that not every query brings and test just for empty.
QString TextoCampo(TDataSet* D, const char* Nome)
{
  const TField* f = D->FindField(QLatin1String(Nome));
  return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

// clang-format off
const char* const kColunas[] = {
    "ICONE", "DATAEMISSAO", "SERIE", "NUMEROMOV", "VALORLIQUIDO", "CODCFO", "CALCSTATUS", "CALCCT", "CALCTIPO",
    "NUMERORECIBO", "NOMEFANTASIA", "ETDCFO", "CALCMOVIMPRESSO", "CODVEN1", "CODVEN2", "CODVEN3", "CODVEN4",
    "CGCCFO", "SEGUNDONUMERO", "DATAENTREGA", "DATAEXTRA1", "VALORBRUTO", "VALOROUTROS", "NOMECCUSTO", "NOME",
    "IDMOV", "CODCPG", "CAMPOLIVRE1", "CAMPOLIVRE2", "CAMPOLIVRE3", "CODAGENDAMENTO", "CODTB1FAT", "CODTB2FAT",
    "CODTB3FAT", "CODTB4FAT", "CODTB5FAT", "CODTB1PCN", "CODTB2PCN", "CODTB3PCN", "CODTB4PCN", "IDINTEGRACAO",
    "CODTB5PCN", "DATASAIDA", "CALCSTSCOMPRAS", "CODDEPARTAMENTO", "NORDEM", "CALCSTATUSSEPARACAO", "CODNOMENAT",
    "DATACANCELAMENTOMOV", "OBSERVACAO", "CODLOC", "USUARIOCRIACAO", "CODUSUARIO", "IDPRJ", "CODREDCCUSTO", "CODRPR",
    "NOMERPR", "DATAEXTRA2", "CALCSTATUSPROGRAMACAO", "CODTRA", "CODTRA2", "CODMOEVALORLIQUIDO",
    "INTEGRADOAUTOMACAO", "QUANTIDADE", "VALOREXTRA1", "VALOREXTRA2", "PERCENTUALEXTRA1", "PERCENTUALEXTRA2",
    "CODFILIALDESTINO", "DESCRICAOTTB1", "DESCRICAOTTB2", "DESCRICAOTTB3", "DESCRICAOTTB4", "DESCRICAOTTB5",
    "SUBSERIE", "MOVIMPRESSO"};
// Each name here must also be in kColunas: FormCreate uses the column it finds for it without a
// null test.
const char* const kColunasOcultas[] = {
    "CALCCT", "NUMERORECIBO", "ETDCFO", "CALCMOVIMPRESSO", "CODVEN3", "CODVEN4", "CODAGENDAMENTO",
    "CALCSTSCOMPRAS", "CALCSTATUSSEPARACAO", "IDPRJ", "NOMERPR", "CODTRA", "INTEGRADOAUTOMACAO", "CODFILIALDESTINO"};
const char* const kColunasItens[] = {
    "NUMEROSEQUENCIAL", "CODIGOPRD", "DESCPRD", "QUANTIDADE", "PRECOUNITARIO", "CODCOTACAO", "DATAENTREGA",
    "NUMNOFABRIC", "CODNOFORN", "CODTB1PCN", "CODTB2PCN", "CODTB3PCN", "CODTB4PCN", "CODTB5PCN", "CAMPOLIVRE",
    "CODTB1FAT", "CODTB2FAT", "CODTB3FAT", "CODTB4FAT", "CODTB5FAT", "VALORDESC", "PERCENTUALDESC", "VALORDESP",
    "PERCENTUALDESP", "CODUND", "PERCENTCOMISSAO", "CODDEPARTAMENTO", "CODCCUSTO", "CODIGOAUXILIAR"};
// The menu "&Movimentos": component name, caption, shortcut; "-" separators.
const struct {
  // A separator with a name of its own goes into FComandos and can be shown or hidden with the
  // commands around it; one named "-" stays as it is.
  const char* Nome;
  const char* Texto;
  QKeyCombination Atalho;
} kMenu[] = {
    {"mnuLinhaPedido", "-", {}}, {"mnuFaturarPedido", "Fa&turar Pedido ...", {}},
    {"mnuCopiaMovimento", "Criar Cópia de Movimento  Selecionado", {}},
    {"mnuCopiaReferencia", "Criar Cópia de Movimento por Referência - Diversos Tipos ", {}},
    {"mnuRefaturar", "Refaturar Movimentos...", {}}, {"mnuLogRefaturamento", "Log Refaturamento", {}},
    {"-", "-", {}}, {"mnuAprovacao", "Aprovação ...", {}}, {"mnuDesaprovacao", "Desaprovação..", {}},
    {"mnuAprovacaoWF", "Aprovação por WorkFlow", {}}, {"-", "-", {}},
    {"mnuEstornarItem", "Estornar Item Não Recebido", {}},
    {"mnuNFComplementar", "Gerar Nota Fiscal Complementar (Exportação)", {}},
    {"mnuComissionamento", "Altera Comissionamento", {}}, {"mnuAtivarInativar", "Ativar / Inativar", {}},
    {"mnuLinhaAtivar", "-", {}}, {"mnuImprimirDocs", "&Imprimir Documentos ...", {}},
    {"mnuMemorando", "Memorando de Exportação", {}}, {"mnuLinhaFinanceiro", "-", {}},
    {"mnuGerarFin", "&Gerar Financeiro...", {}}, {"mnuReabrirFin", "&Reabrir Financeiro", {}},
    {"mnuVincularDevolucao", "Vincular Devolução...", {}}, {"mnuLinhaPecuno", "-", {}},
    {"mnuGerarCont", "Gerar Contabilidade", {}}, {"mnuExcluirCont", "Excluir Contabilidade", {}},
    {"mnuEstornarCont", "Estornar Contabilidade", {}}, {"mnuLinhaRatium", "-", {}},
    {"mnuProcessarMov", "Processar Movimento", {}}, {"mnuConcluirPedido", "Concluir Pedido", {}},
    {"CorrigirStatusEmFaturamento1", "Corrigir Status Em Faturamento", {}},
    {"mnuIniciarSeparacao", "Iniciar Separação", {}}, {"-", "-", {}},
    {"mnuCamposCompl", "Alterar Campos Complementares", Qt::CTRL | Qt::Key_C}, {"-", "-", {}},
    {"mnuMarcarTodos", "&Marcar todos", Qt::CTRL | Qt::Key_M},
    {"mnuDesmarcarTodos", "D&esmarcar todos", Qt::CTRL | Qt::Key_E},
    {"mnuInverterSelecao", "&Inverter Seleção", Qt::CTRL | Qt::Key_I},
    {"mnuDadosSelecao", "Dados da Seleção", Qt::CTRL | Qt::Key_S},
    {"mnuValorBrutoSelecao", "Valor Bruto da Seleção ", Qt::CTRL | Qt::Key_B}};
// clang-format on

// Commands the view carries out itself.
bool ComandoProprio(const QString& Nome)
{
  // Names listed here are left out twice: CriaComandos does not tie them to the registered
  // commands, and HabilitaComandos does not disable them for having none.
  static const QStringList proprios{QStringLiteral("mnuMarcarTodos"),       QStringLiteral("mnuDesmarcarTodos"),
                                    QStringLiteral("mnuInverterSelecao"),   QStringLiteral("mnuDadosSelecao"),
                                    QStringLiteral("mnuValorBrutoSelecao"), QStringLiteral("mnuAtivarInativar"),
                                    QStringLiteral("mnuMemorando")};
  return proprios.contains(Nome);
}

}  // namespace

// The tests run from strongest to weakest: not processed, cancelled, then accounting and
// bookkeeping. For a type that starts as "R", a maintenance object with FlagProcessado 0 is shown
// as not processed even when Status is "C"; without the object it is Status "R" that decides. With
// StatusInicial "N", Status "N", StatusExportCont 2 and Escriturado true, the first tests fail and
// the result is siContEscrit.
TStatusIconeMov StatusIconeMovimento(const QString& StatusInicial, const QString& Status, bool ObjetoManutencao,
                                     int FlagProcessado, int StatusExportCont, bool Escriturado)
{
  if (StatusInicial == QLatin1String("R")) {
    if (ObjetoManutencao && FlagProcessado == 0)
      return siNaoProcessado;
    if (!ObjetoManutencao && Status == QLatin1String("R"))
      return siNaoProcessado;
  }
  if (Status == QLatin1String("C"))
    return siCancelado;
  // Zero, which a null or missing field also gives in StatusLinha, counts as not posted; any
  // positive value counts as posted.
  if (StatusExportCont <= 0)
    return Escriturado ? siEscriturado : siNormal;
  return Escriturado ? siContEscrit : siContabilizado;
}

// Registering a name again replaces its command, and an empty function removes it. Buttons and
// menu entries look the name up when clicked, but they are enabled or disabled in
// HabilitaComandos, so a later registration shows there after its next run.
void RegistraComandoMovimento(const QString& Nome, TComandoMovimento Comando)
{
  if (Comando)
    Comandos().insert(Nome, std::move(Comando));
  else
    Comandos().remove(Nome);
}

bool ComandoMovimentoRegistrado(const QString& Nome) { return Comandos().contains(Nome); }

TfvMovimento::TfvMovimento(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvMovimento"));
  SetCaption(QStringLiteral("Movimentos"));
  // Direito looks the user's rights up under Tag; DefineClasseMovimento replaces this starting
  // value by the one of the chosen class.
  Tag = 802;
  ChildCtrl->FormID = QStringLiteral("310501");
  ChildCtrl->UseFieldPreferences = true;
  ShareMainDataSet = false;
  btnFiltrar = Botao(ToolbarAction, "btnFiltrar", QStringLiteral("Filtrar"));
  tbtnFiltros = Botao(ToolbarAction, "tbtnFiltros", QStringLiteral("Filtros recentes"));
  // In this mode the arrow opens the menu of recent filters while the button itself still sends
  // clicked, which opens the filter dialog.
  tbtnFiltros->setPopupMode(QToolButton::MenuButtonPopup);
  btnFaturarPedido = Botao(ToolbarAction, "btnFaturarPedido", QStringLiteral("Faturar Pedido"));
  btnCancelar = Botao(ToolbarAction, "btnCancelar", QStringLiteral("Cancelar"));
  btnImprimirDocs = Botao(ToolbarAction, "btnImprimirDocs", QStringLiteral("Imprimir Documentos"));
  btnGerarFin = Botao(ToolbarAction, "btnGerarFin", QStringLiteral("Gerar Financeiro"));
  btnContabilizar = Botao(ToolbarAction, "btnContabilizar", QStringLiteral("Contabilizar"));
  btnMovRelac = Botao(ToolbarAction, "btnMovRelac", QStringLiteral("Rastreamento de movimentos"));
  btnProcessaMov = Botao(ToolbarAction, "btnProcessaMov", QStringLiteral("Processa Grupo de Movimentos"));
  btnLog = Botao(ToolbarAction, "btnLog", QStringLiteral("Imprimir Movimento"));
  btnAprovados = Botao(ToolbarAction, "btnAprovados", QStringLiteral("Aprovados"), true);
  btnNaoAprovados = Botao(ToolbarAction, "btnNaoAprovados", QStringLiteral("Não Aprovados"), true);
  btnAprovadosWF = Botao(ToolbarAction, "btnAprovadosWF", QStringLiteral("Aprovados por WorkFlow"), true);
  btnNaoAprovadosWF = Botao(ToolbarAction, "btnNaoAprovadosWF", QStringLiteral("Não Aprovados por WorkFlow"), true);
  btnEmAprovacaoWF = Botao(ToolbarAction, "btnEmAprovacaoWF", QStringLiteral("Em Aprovação por WorkFlow"), true);
  btnExibirItens = Botao(ToolbarAction, "btnExibirItens", QStringLiteral("Visualizar Itens do Movimento"), true);
  btnConfigurarItens = Botao(ToolbarAction, "btnConfigurarItens", QStringLiteral("Configurar Colunas Itens"));
  btnEnviaOC = Botao(ToolbarAction, "btnEnviaOC", QStringLiteral("Envia e-mail para cliente/fornecedor"));
  btnMovimentos = Botao(ToolbarAction, "btnMovimentos", QStringLiteral("Movimentos"));
  btnMovimentos->setPopupMode(QToolButton::InstantPopup);
  btnSelecionaLocalizado =
      Botao(ToolbarLocate, "btnSelecionaLocalizado", QStringLiteral("Selecionar movimento localizado"), true);
  btnSelecionaTodosLocalizados = Botao(ToolbarLocate, "btnSelecionaTodosLocalizados",
                                       QStringLiteral("Selecionar todos os movimentos localizados"), true);
  lblFilial = new QLabel(QStringLiteral("Filial:"), ToolbarLocate);
  lblFilial->setObjectName(QStringLiteral("lblFilial"));
  lblFilialMov = new QLabel(QStringLiteral("nenhuma filial selecionada"), ToolbarLocate);
  lblFilialMov->setObjectName(QStringLiteral("lblFilialMov"));
  lblTipoMov = new QLabel(QStringLiteral("nenhum tipo mov. selecionado"), ToolbarLocate);
  lblTipoMov->setObjectName(QStringLiteral("lblTipoMov"));
  // the branch and the type read apart
  lblFilial->setContentsMargins(8, 0, 0, 0);
  lblFilialMov->setContentsMargins(4, 0, 0, 0);
  lblTipoMov->setContentsMargins(16, 0, 0, 0);
  if (ToolbarLocate->layout())
    for (QWidget* w :
         {static_cast<QWidget*>(lblFilial), static_cast<QWidget*>(lblFilialMov), static_cast<QWidget*>(lblTipoMov)})
      ToolbarLocate->layout()->addWidget(w);
  // Raising the other buttons sends toggled from each of them with Baixo false, which does nothing
  // here, so the handlers do not call each other without end.
  for (QToolButton* b : {btnAprovados, btnNaoAprovados, btnAprovadosWF, btnNaoAprovadosWF, btnEmAprovacaoWF})
    connect(b, &QToolButton::toggled, this, [this, b](bool Baixo) {
      // one approval button down at most
      if (Baixo)
        for (QToolButton* o : {btnAprovados, btnNaoAprovados, btnAprovadosWF, btnNaoAprovadosWF, btnEmAprovacaoWF})
          if (o != b)
            o->setChecked(false);
    });
  // Qt sends toggled before clicked, so the other buttons are already up when the filter reads
  // them. setChecked sends no clicked, so one press applies one filter. The true argument makes
  // releasing the pressed button bring the list's own filter back.
  for (QToolButton* b : {btnAprovados, btnNaoAprovados, btnAprovadosWF, btnNaoAprovadosWF, btnEmAprovacaoWF})
    connect(b, &QToolButton::clicked, this, Guarded([this] { AplicaFiltroAprovacao(true); }));

  // Needs the toolbar buttons created above, since it connects them and gives btnMovimentos its
  // menu.
  CriaComandos();
  connect(btnFiltrar, &QToolButton::clicked, this, Guarded([this] { btnFiltrarClick(); }));
  connect(tbtnFiltros, &QToolButton::clicked, this, Guarded([this] { btnFiltrarClick(); }));
  connect(btnExibirItens, &QToolButton::toggled, this, Guarded([this](bool B) { ExibirItens(B); }));
  connect(btnConfigurarItens, &QToolButton::clicked, this, Guarded([this] {
            std::unique_ptr<TfQXSViewConfig> d(new TfQXSViewConfig(this));
            d->Executa(grdItmMov);
          }));
  connect(btnProcurar, &QToolButton::clicked, this, Guarded([this] { LocalizaMovimento(); }));
  SetControlOnClick(btnNovo, [this] { btnNovoClick(); });
  // deleting marked movements is the list's own command
  SetControlOnClick(btnExcluir, [this] {
    // Looked up at each click, so the module may register its command after this view is built.
    // Without one, the click does nothing.
    const auto it = Comandos().constFind(QStringLiteral("btnExcluir"));
    if (it != Comandos().constEnd())
      it.value()(this);
  });

  // the grid and the item grid at its right
  Grid->MultiSelect = true;
  Grid->NewMultiSelect = true;
  Grid->RowSelect = true;
  Grid->setItemDelegate(new TIconeStatusDelegate(this, Grid));
  grdItmMov = new TQXSDBGrid(this);
  grdItmMov->setObjectName(QStringLiteral("grdItmMov"));
  grdItmMov->hide();
  if (QLayout* l = Grid->parentWidget() ? Grid->parentWidget()->layout() : nullptr) {
    // The splitter takes the grid's place in the layout before the grid moves into it. In the
    // opposite order the grid would already have left the layout and replaceWidget would not find
    // it.
    Divisor = new QSplitter(Qt::Horizontal, Grid->parentWidget());
    Divisor->setObjectName(QStringLiteral("Divisor"));
    l->replaceWidget(Grid, Divisor);
    Divisor->addWidget(Grid);
    Divisor->addWidget(grdItmMov);
  }
  auto identidade = [this](TQXSDBGrid* G) {
    return [this, G](QObject*, QString& ID) {
      const QString tmv = CodTmv();
      // The type is part of the key, so each type keeps its own layout: for a type "2.2.01" the
      // item grid uses "fvMovimento.grdItmMov-2.2.01". Without a type the ID is left empty and
      // nothing is copied.
      ID = tmv.isEmpty() ? QString() : Name() + u'.' + G->objectName() + u'-' + tmv;
      // a type's first use starts from the layout kept under the key without the type
      TQXSUserSetup* setup = QXSUserSetup();
      const QString grids = QStringLiteral("Grids");
      if (ID.isEmpty() || !setup || !setup->ReadValue(grids, ID, QString()).toString().isEmpty())
        return;
      // The copy happens just while the type's key has no value, so a layout already saved for the
      // type is not overwritten.
      const QString antigo = setup->ReadValue(grids, Name() + u'.' + G->objectName(), QString()).toString();
      if (!antigo.isEmpty())
        setup->WriteValue(grids, ID, antigo);
    };
  };
  Grid->OnComponentID = identidade(Grid);
  grdItmMov->OnComponentID = identidade(grdItmMov);
  resize(1000, 560);

  // the header opens through the view's check first
  TDataSet* cab = Modulo()->TMov();
  // The previous handler is kept because AntesAbrirMovimentos still calls it, and the destructor
  // puts it back. Left in place, the lambda would point to a view that no longer exists.
  FAntesAbrir = cab->BeforeOpen;
  cab->BeforeOpen = [this](TDataSet* D) { AntesAbrirMovimentos(D); };
}

TfvMovimento::~TfvMovimento()
{
  BeforeDestruction();
  // The module may be gone before the view; there is then no dataset to give the handler back to.
  if (dmMovimentoI)
    dmMovimentoI->TMov()->BeforeOpen = FAntesAbrir;
  if (fvMovimento == this)
    fvMovimento = nullptr;
  // Selecao holds plain pointers to the objects in FCfosSelecao. The list goes first, as that
  // member is destroyed after this body ends.
  delete Selecao;
}

// Raises an exception instead of returning null, so callers use the result without a test. Code
// that may run without a module, such as CodTmv and the destructor, tests dmMovimentoI itself.
TdmMovimento* TfvMovimento::Modulo() const
{
  if (!dmMovimentoI)
    throw Exception(QStringLiteral("Módulo de movimentos não criado."));
  return dmMovimentoI;
}

// Gives an empty text when there is no module or the service fails. Callers take empty as "no type
// chosen", so this can be used while the view is being built or closed.
QString TfvMovimento::CodTmv() const
{
  if (!dmMovimentoI)
    return QString();
  QString tmv;
  RunGuarded([&] { tmv = dmMovimentoI->Serv()->GetCodTmv(); });
  return tmv;
}

// The name becomes both the object name and the key in FComandos, and must match the one given to
// RegistraComandoMovimento. eventFilter compares pressed keys with the shortcut set here.
QAction* TfvMovimento::NovoComando(const char* Nome, const QString& Texto, const QKeySequence& Atalho)
{
  QAction* a = mnuMovimentos->addAction(Texto);
  const QString nome = QString::fromLatin1(Nome);
  a->setObjectName(nome);
  if (!Atalho.isEmpty()) {
    // shown in the menu; the grid takes the keys itself
    a->setShortcut(Atalho);
    a->setShortcutContext(Qt::WidgetShortcut);
  }
  FComandos.insert(nome, a);
  return a;
}

void TfvMovimento::CriaComandos()
{
  mnuMovimentos = new QMenu(QStringLiteral("&Movimentos"), this);
  mnuMovimentos->setObjectName(QStringLiteral("mnuMovimentos"));
  for (const auto& m : kMenu) {
    const QString texto = QString::fromUtf8(m.Texto);
    if (texto == QLatin1String("-")) {
      QAction* s = mnuMovimentos->addSeparator();
      if (qstrcmp(m.Nome, "-") != 0) {
        s->setObjectName(QString::fromLatin1(m.Nome));
        FComandos.insert(s->objectName(), s);
      }
      continue;
    }
    QAction* a = NovoComando(m.Nome, texto, m.Atalho.toCombined() ? QKeySequence(m.Atalho) : QKeySequence());
    const QString nome = a->objectName();
    if (ComandoProprio(nome))
      continue;
    // the work of the others lives with their modules
    connect(a, &QAction::triggered, this, Guarded([this, nome] {
              // The command is searched for at each trigger, not when the menu is built, so the
              // order in which modules register does not matter.
              const auto it = Comandos().constFind(nome);
              if (it != Comandos().constEnd())
                it.value()(this);
            }));
  }
  btnMovimentos->setMenu(mnuMovimentos);
  ChildPopupMenu = mnuMovimentos;
  // Comando returns null for an unknown name, so the names connected from here on must exist in
  // kMenu.
  connect(Comando(QStringLiteral("mnuMarcarTodos")), &QAction::triggered, this, Guarded([this] { MarcaTodos(); }));
  connect(Comando(QStringLiteral("mnuDesmarcarTodos")), &QAction::triggered, this,
          Guarded([this] { DesmarcaTodos(); }));
  connect(Comando(QStringLiteral("mnuInverterSelecao")), &QAction::triggered, this,
          Guarded([this] { InverteSelecao(); }));
  connect(Comando(QStringLiteral("mnuDadosSelecao")), &QAction::triggered, this,
          Guarded([this] { DadosSelecao(false); }));
  connect(Comando(QStringLiteral("mnuValorBrutoSelecao")), &QAction::triggered, this,
          Guarded([this] { DadosSelecao(true); }));
  // buttons whose work lives with other modules follow their menu command
  const struct {
    // A button that has a menu twin uses the twin's name, so one registration serves both; the
    // others are registered under their own object name. HabilitaComandos repeats this mapping,
    // and the two must stay in step.
    QToolButton* Botao;
    const char* Nome;
  } botoes[] = {{btnFaturarPedido, "mnuFaturarPedido"},
                {btnImprimirDocs, "mnuImprimirDocs"},
                {btnGerarFin, "mnuGerarFin"},
                {btnContabilizar, "mnuGerarCont"},
                {btnCancelar, "btnCancelar"},
                {btnMovRelac, "btnMovRelac"},
                {btnProcessaMov, "btnProcessaMov"},
                {btnLog, "btnLog"},
                {btnEnviaOC, "btnEnviaOC"}};
  for (const auto& b : botoes) {
    const QString nome = QString::fromLatin1(b.Nome);
    // the financial button generates with the movement service in processing mode
    const bool processa = b.Botao == btnGerarFin;
    connect(b.Botao, &QToolButton::clicked, this, Guarded([this, nome, processa] {
              const auto it = Comandos().constFind(nome);
              // Leaves before the processing mode is switched on, so a missing command does not
              // cause the list to be read again.
              if (it == Comandos().constEnd())
                return;
              TdmMovimento* dm = processa ? Modulo() : nullptr;
              // The marks are taken before the switch, which reads the list again and loses them.
              // For the other buttons dm is null and the steps around the command do nothing.
              const QList<int> linhas = dm ? Grid->SelectedRows() : QList<int>();
              if (dm) {
                // the switch reads the list again: its marks are put back on the same rows
                dm->SetModoProcessamento(true);
                RestauraMarcas(linhas);
              }
              // The processing mode is switched off on leaving, also when the command raises an
              // exception.
              const auto desliga = qScopeGuard([dm] {
                if (dm)
                  dm->SetModoProcessamento(false);
              });
              it.value()(this);
            }));
  }
}

QAction* TfvMovimento::Comando(const QString& Nome) const { return FComandos.value(Nome); }

// Binds the header dataset, builds the columns and then lets the base view finish its own set-up.
// The caption and service handlers come after that, and the last lines bring the item panel, the
// saved column list and the inclusion state to their starting values.
void TfvMovimento::FormCreate()
{
  dsChild->SetDataSet(Modulo()->TMov());
  SetMainDataSource(dsChild);
  acnMultiUpdate->OnExecute = [this](TAction*) { AtualizaVarios(); };
  // each changed movement is saved as the header form saves it, with its checks
  MultiUpdateSave = [this](TDataSet*) { Modulo()->Salvar(); };
  // Columns are created just for an empty grid, so a grid that already has its columns is not
  // given them twice.
  if (Grid->ColumnCount() == 0) {
    for (const char* c : kColunas)
      Grid->AddColumn(QString::fromLatin1(c));
    for (const char* c : kColunasOcultas)
      GetColumnByFieldName(Grid, QString::fromLatin1(c))->SetVisible(false);
    TColumn* icone = GetColumnByFieldName(Grid, QStringLiteral("ICONE"));
    icone->Title.Caption = QStringLiteral(" ");
    icone->SetWidth(25);
    GetColumnByFieldName(Grid, QStringLiteral("IDINTEGRACAO"))->Title.Caption = QStringLiteral("ID Integração");
    GetColumnByFieldName(Grid, QStringLiteral("QUANTIDADE"))->Title.Caption = QStringLiteral("Qtde (Transporte)");
    // columns of the joined tables and calculated texts, which no table of the header names
    const char* const titulos[][2] = {{"NOMEFANTASIA", "Nome Fantasia"},
                                      {"CGCCFO", "CNPJ"},
                                      {"NOME", "Nome"},
                                      {"NOMERPR", "Nome do Representante"},
                                      {"CODNOMENAT", "Natureza"},
                                      {"NOMECCUSTO", "Nome do Centro de Custo"},
                                      {"CODREDCCUSTO", "Reduzido do Centro de Custo"},
                                      {"ETDCFO", "Estado do Cliente/Fornecedor"},
                                      {"DESCRICAOTTB1", "Descrição da Tabela 1"},
                                      {"DESCRICAOTTB2", "Descrição da Tabela 2"},
                                      {"DESCRICAOTTB3", "Descrição da Tabela 3"},
                                      {"DESCRICAOTTB4", "Descrição da Tabela 4"},
                                      {"DESCRICAOTTB5", "Descrição da Tabela 5"},
                                      {"CALCSTATUSSEPARACAO", "Status da Separação"},
                                      {"CALCSTATUSPROGRAMACAO", "Status da Programação"}};
    for (const auto& t : titulos)
      if (TColumn* c = GetColumnByFieldName(Grid, QLatin1String(t[0])))
        c->Title.Caption = QString::fromUtf8(t[1]);
    GetColumnByFieldName(Grid, QStringLiteral("CODREDCCUSTO"))->SetWidth(364);
    if (EhPortugal())
      for (const char* c : {"CODDIARIO", "SEQDIARIO"})
        Grid->AddColumn(QString::fromLatin1(c));
  }
  if (TDataSet* itens = Modulo()->DataSet(mcTItensVisao)) {
    auto* fonte = new TDataSource(this);
    fonte->SetDataSet(itens);
    grdItmMov->SetDataSource(fonte);
    if (grdItmMov->ColumnCount() == 0) {
      for (const char* c : kColunasItens)
        grdItmMov->AddColumn(QString::fromLatin1(c));
      // These are starting titles. ConfiguraColunasItens writes the names from the financial
      // parameters over them and leaves them alone where a name is blank.
      for (int n = 1; n <= 5; ++n)
        GetColumnByFieldName(grdItmMov, QStringLiteral("CODTB%1PCN").arg(n))->Title.Caption =
            QStringLiteral("Tab. Opc. Pecuno %1").arg(n);
    }
  }
  TfQXSView::FormCreate();
  ChildCtrl->OnChangeCaption = [this](QObject*, QString& Texto) {
    TDataSet* ds = GetDataSet();
    const QString filtro = QStringLiteral("Filtro: ") + Modulo()->GetDescricaoFiltro();
    // The number is shown once the count is done or the dataset has loaded all its rows: with 37
    // rows the text is " (37) - Filtro: ..." followed by the description. Before that the caption
    // holds the filter alone, so opening a long list does not wait for a count.
    if (FContagem == cgFeita || ds->AllRecordsLoaded()) {
      Texto = QStringLiteral(" (") + QString::number(TitleCount(ds)) + QStringLiteral(") - ") + filtro;
      return;
    }
    // the rows the first screen leaves unread are counted once it is painted
    Texto = filtro;
    // Moves on from cgNenhuma alone, so further caption refreshes do not schedule a second count.
    // The update asks for the paint event that eventFilter is waiting for.
    if (FContagem == cgNenhuma) {
      FContagem = cgAguardaPintura;
      Grid->viewport()->update();
    }
  };
  // Brings the labels up to date when the service reports that movements were opened, even if this
  // view did not ask for it. The lambda holds this view, so FormClose removes it.
  Modulo()->Serv()->OnMovimentosAbertos = [this](int, QVariant& Resultado) {
    AtualizaRotulos();
    Resultado = 1;
  };
  Selecao = new TSelectionList;
  ListaFiltros = new TListaFiltros(this);
  ListaFiltros->OnClick = [this](int N) { AplicaFiltroRecente(N); };
  tbtnFiltros->setMenu(ListaFiltros->Menu());
  btnExibirItens->setChecked(false);
  btnConfigurarItens->hide();
  FColunasGuardadas.clear();
  FPermiteInclusao = true;
  FMensagemInclusao.clear();
  // With several views, the first one created keeps the global pointer; a later one takes it just
  // when it is null.
  if (!fvMovimento)
    fvMovimento = this;
}

void TfvMovimento::FormShow()
{
  TfQXSView::FormShow();
  HabilitaProcessamentoEmail();
  HabilitaComandos();
  if (QXSUserSetup()->GetMostrarQtdeRegistros())
    RefreshRecordCaption();
}

void TfvMovimento::FormClose(TCloseAction& Action)
{
  TfQXSView::FormClose(Action);
  // Each step is guarded on its own, so a failure while closing the items neither stops the view
  // from closing nor keeps the service handler from being removed.
  RunGuarded([this] { Modulo()->AbreItensVisao(false); });
  if (dmMovimentoI && dmMovimentoI->Servico())
    RunGuarded([] { dmMovimentoI->Serv()->OnMovimentosAbertos = nullptr; });
}

void TfvMovimento::dsChildDataChange(TDataSource* Sender, TField* Field)
{
  // the view's own caption holds the count: the base view's would count before the first screen
  TfQXSDBChild::dsChildDataChange(Sender, Field);
  // The status picture depends on several fields of the record, not on the ICONE cell alone, so
  // the whole grid area is painted again.
  Grid->viewport()->update();
  if (!Field)
    RefreshRecordCaption();
}

void TfvMovimento::DoStateChange()
{
  TfQXSView::DoStateChange();
  TDataSet* ds = GetDataSet();
  // a reopened, closed or edited list is counted again
  if (!ds || !ds->Active() || ds->State() != dsBrowse)
    FContagem = cgNenhuma;
}

// Second half of the delayed count, called from the event queue. The list may have been closed or
// put in edit since it was painted; the count is then dropped, and a later caption refresh can
// schedule it again.
void TfvMovimento::ContaLinhas()
{
  if (FContagem != cgAgendada)
    return;
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->State() != dsBrowse) {
    FContagem = cgNenhuma;
    return;
  }
  // Set before the refresh: the caption handler shows the number just when it finds cgFeita, or
  // when all rows are loaded.
  FContagem = cgFeita;
  RefreshRecordCaption();
}

// Runs the handler found at construction and passes its exception on, so a refused opening stays
// refused. A view not yet on screen is released as well, otherwise it would stay behind hidden.
void TfvMovimento::AntesAbrirMovimentos(TDataSet* D)
{
  try {
    if (FAntesAbrir)
      FAntesAbrir(D);
  } catch (...) {
    if (!isVisible())
      Release();
    throw;
  }
}

void TfvMovimento::DefineClasseMovimento(const QString& Classe, const QString& Mascara)
{
  // Class "1" gives rights group 802 and help 5011, "2" gives 803 and 5033, and any other class
  // gives 804 and 5038. Tag must be set before the filter runs, because ExecutaFiltro calls
  // HabilitaComandos, which reads the rights under it.
  Tag = Classe == QLatin1String("1") ? 802 : Classe == QLatin1String("2") ? 803 : 804;
  HelpContext = Classe == QLatin1String("1") ? 5011 : Classe == QLatin1String("2") ? 5033 : 5038;
  bool confirmado = false;
  try {
    Modulo()->DefineClasse(Classe, Mascara);
    confirmado = ExecutaFiltro();
  } catch (...) {
    // a view never shown does not stay behind a refused choice
    if (!isVisible())
      Release();
    throw;
  }
  if (confirmado) {
    Modulo()->SetFiltroCancelado(false);
    return;
  }
  Modulo()->SetFiltroCancelado(true);
  // A cancelled choice on a visible view leaves it open, with the status pictures off until a
  // filter is confirmed. A view not yet shown is released, and Abort ends the caller's work with
  // the silent exception, so that it does not go on to show it.
  if (!isVisible()) {
    Release();
    Abort();
  }
}

// False means the dialog was cancelled, and then nothing here has been changed. After a
// confirmation the module already holds the new type, branch and filter, which is why they are
// read from it for the recent list and for the labels and commands.
bool TfvMovimento::ExecutaFiltro()
{
  if (!ExecutaFiltroMovimento(this))
    return false;
  TdmMovimento* dm = Modulo();
  ListaFiltros->Adiciona(CurrentCodColigada(), dm->GetCodFilial(), dm->GetFiltroMov(), dm->GetDescricaoFiltro(),
                         CodTmv());
  AtualizaRotulos();
  HabilitaComandos();
  ConfiguraColunasItens();
  RefreshRecordCaption();
  return true;
}

void TfvMovimento::btnFiltrarClick()
{
  if (ExecutaFiltro()) {
    Modulo()->SetFiltroCancelado(false);
    Modulo()->AtualizaMov();
  } else {
    Modulo()->SetFiltroCancelado(true);
    // No data changes on a cancel, but StatusLinha now returns siNenhum, and painting again takes
    // the status pictures off the rows.
    Grid->viewport()->update();
  }
}

// Opens the list from a stored entry without the dialog. An entry without a type or a branch is
// ignored. The steps after the opening follow those of ExecutaFiltro, except that the entry is not
// added to the recent filters again.
void TfvMovimento::AplicaFiltroRecente(int N)
{
  const TRegFiltro r = ListaFiltros->Obtem(N);
  if (r.CodTmv.isEmpty() || r.CodFilial <= 0)
    return;
  Modulo()->AbreMovimentos(r.CodTmv, r.CodFilial, false, r.Filtro);
  // Set after the opening and before RefreshRecordCaption, because the caption reads the
  // description from the module.
  Modulo()->SetDescricaoFiltro(r.Descricao);
  Modulo()->SetFiltroCancelado(false);
  AtualizaRotulos();
  HabilitaComandos();
  ConfiguraColunasItens();
  CarregaConfigGrid(Grid);
  RefreshRecordCaption();
}

void TfvMovimento::AtualizaRotulos()
{
  TdmMovimento* dm = Modulo();
  const QString filial = QString::number(dm->GetCodFilial()) + QStringLiteral(" - ") + dm->GetNomeFilial();
  const QString tipo = CodTmv() + QStringLiteral(" - ") + dm->GetNomeTmv().left(70);
  if (lblFilialMov->text() != filial || lblTipoMov->text() != tipo) {
    lblFilialMov->setText(filial);
    lblTipoMov->setText(tipo);
  }
}

// With SupervisorPassa true, a supervisor passes without a lookup; otherwise the right at this
// index is looked up under the view's Tag, and so depends on the class of movements shown.
bool TfvMovimento::Direito(int Indice, bool SupervisorPassa) const
{
  if (SupervisorPassa && QXSApplication()->IsSupervisor())
    return true;
  return UserHasRight(Tag, Indice);
}

// A refusal is stored instead of raised, so that the list can still be opened and read;
// btnNovoClick raises the stored message when the user asks for a new movement. EAbort has its own
// handler ahead of the general one, so a cancelled operation is not taken for a refusal.
void TfvMovimento::VerificaPermissaoInclusao()
{
  FPermiteInclusao = true;
  FMensagemInclusao.clear();
  try {
    TPermissao::VerificaPermissaoMovimentos(QStringLiteral("incluir"), CodTmv(), false, 0);
  } catch (const EAbort&) {
    throw;
  } catch (const Exception& E) {
    FPermiteInclusao = false;
    FMensagemInclusao = E.Message();
  }
}

// Sets the whole view from the parameters of the current type. Visibility comes first, then the
// enabled state from the registered commands, and then fields, columns and the grid's saved
// layout. The order matters: the loop over FComandos overwrites enabled states set earlier, and
// AjustaColunas reads the field visibility set here.
void TfvMovimento::HabilitaComandos()
{
  const QString tmv = CodTmv();
  TTMV* t = nullptr;
  RunGuarded([&] { t = Modulo()->GetTmv(); });
  auto inteiro = [t](const char* Nome) { return InteiroTmv(t, Nome); };
  auto texto = [t](const char* Nome) { return TextoTmv(t, Nome); };
  auto booleano = [&](const char* Nome) { return inteiro(Nome) != 0; };
  // The first three characters give the group of the type: "2.1.05" gives "2.1".
  const QString p = tmv.left(3);
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  const bool producao = inteiro("TIPOINTEGRACAOFABRIX") == 2;
  const bool integrado = t && par && t->IntegraFabrix(par->IntegradoQxFabrix());
  const bool fabrix = producao || integrado;
  auto mostra = [this](const char* Nome, bool Visivel) {
    if (QAction* a = Comando(QString::fromLatin1(Nome)))
      a->setVisible(Visivel);
  };

  VerificaPermissaoInclusao();
  // Asks the form registry for the edit form that belongs to this view's class. A null class means
  // none is registered; New and Edit are then disabled and their hint says why.
  const TFormClass edicao = FormRegistry ? [this] {
    TFormReference r;
    TFormClass c;
    FormRegistry->FindEdit(TFormClass::Of(this), r, c);
    return c;
  }() : TFormClass();
  const bool temEdicao = !edicao.IsNull();
  btnExcluir->setEnabled(!fabrix && ComandoMovimentoRegistrado(QStringLiteral("btnExcluir")));
  btnNovo->setEnabled(temEdicao && tmv != QLatin1String("L") && !fabrix);
  btnEditar->setEnabled(temEdicao);
  for (QToolButton* b : {btnNovo, btnEditar})
    b->setToolTip(temEdicao ? b->text() : kMsgSemEdicao);

  btnFaturarPedido->setVisible((p == QLatin1String("1.1") || p == QLatin1String("2.1") || p == QLatin1String("3.3") ||
                                p == QLatin1String("3.1")) &&
                               inteiro("GERAMOVPED") == 1);
  // isVisibleTo tells whether the button would show once the view does. HabilitaComandos also runs
  // before the view is on screen, when isVisible would be false for every button.
  mostra("mnuFaturarPedido", btnFaturarPedido->isVisibleTo(this));
  mostra("mnuVincularDevolucao", booleano("FATURA") && (p == QLatin1String("1.2") || p == QLatin1String("2.2")));
  mostra("mnuCopiaMovimento", !fabrix);
  mostra("mnuNFComplementar", true);
  mostra("mnuCopiaReferencia", booleano("USARCOPIA"));
  mostra("mnuLinhaPedido",
         btnFaturarPedido->isVisibleTo(this) || Comando(QStringLiteral("mnuCopiaMovimento"))->isVisible());
  const QString imp = texto("IMPINSTDOC");
  const bool imprime = !tmv.isEmpty() && TPermissTMvUsr::TemPermissao(QStringLiteral("imprimir"), tmv, 0, 0) &&
                       (imp == QLatin1String("1") || imp == QLatin1String("2") || imp == QLatin1String("3") ||
                        imp == QLatin1String("4"));
  btnImprimirDocs->setVisible(imprime);
  mostra("mnuImprimirDocs", imprime);
  // The words follow the group: for "2.1" and a type named "Venda" the hint is "Faturar Venda" and
  // the menu reads "Faturar Pedido". Group "3.3" has no branch of its own and keeps the
  // "Transformar" texts.
  if (btnFaturarPedido->isVisibleTo(this)) {
    const QString nome = texto("NOME");
    QString dica = QStringLiteral("Transformar "), item = QStringLiteral("Transformar Movimento");
    if (p == QLatin1String("1.1"))
      dica = QStringLiteral("Receber "), item = QStringLiteral("Receber Pedido");
    else if (p == QLatin1String("2.1"))
      dica = QStringLiteral("Faturar "), item = QStringLiteral("Faturar Pedido");
    else if (p == QLatin1String("3.1"))
      dica = QStringLiteral("Receber "), item = QStringLiteral("Receber Transferência");
    btnFaturarPedido->setToolTip(dica + nome);
    Comando(QStringLiteral("mnuFaturarPedido"))->setText(item);
  }
  // Groups 1.1 and 2.1 and everything starting with 3 have no financial generation. A type
  // "1.2.01" with FATURA 1, FATURAMANUTENCAO 0 and no fabrix integration passes and gets "Gerar
  // Contas a Pagar"; "2.2.01" gets "Gerar Contas a Receber".
  const bool gera = p != QLatin1String("1.1") && p != QLatin1String("2.1") && !tmv.startsWith(u'3') &&
                    inteiro("FATURA") == 1 && inteiro("FATURAMANUTENCAO") == 0 && !fabrix;
  btnGerarFin->setVisible(gera);
  mostra("mnuGerarFin", gera);
  if (gera) {
    const QString legenda = QStringLiteral("Gerar") + (tmv.startsWith(u'1') ? QStringLiteral(" Contas a Pagar")
                                                                            : QStringLiteral(" Contas a Receber"));
    btnGerarFin->setToolTip(legenda);
    Comando(QStringLiteral("mnuGerarFin"))->setText(legenda);
  }
  // The codes are compared as text. "1.2.01" comes after "1.2" and before "2", so it passes;
  // "1.1.03" comes before "1.2" and does not, nor does the bare "1.2".
  const bool reabre = ((tmv > QLatin1String("1.2") && tmv < QLatin1String("2")) ||
                       (tmv > QLatin1String("2.2") && tmv < QLatin1String("3"))) &&
                      inteiro("FATURA") == 1 && !fabrix;
  mostra("mnuReabrirFin", reabre);
  mostra("mnuLinhaFinanceiro", gera || reabre);
  const bool contabil = t && TmvUsaEventoContabil(t);
  for (const char* c : {"mnuGerarCont", "mnuExcluirCont", "mnuEstornarCont", "mnuLinhaRatium"})
    mostra(c, contabil);
  btnContabilizar->setVisible(contabil);
  if (TDataSet* cab = Modulo()->TMov()) {
    const bool outraFilial = t && t->GetTipoCfo() == u'E';
    // Sets the visibility of the dataset field, not of the grid column. AjustaColunas, called
    // further down, carries it over to the columns. Fields the query lacks are skipped.
    auto oculta = [cab](const char* Campo, bool Visivel) {
      if (TField* f = cab->FindField(QLatin1String(Campo)))
        f->Visible = Visivel;
    };
    // A type of kind 'E' shows the destination branch and location in place of the customer or
    // supplier.
    oculta("CODCFO", !outraFilial);
    oculta("CODFILIALDESTINO", outraFilial);
    oculta("CODLOCDESTINO", outraFilial);
    const bool fab = inteiro("INTEGRADOFABRIX") == 1;
    for (const char* c : {"DATAPROGRAMACAO", "DATAPROGRAMACAOANT", "CALCSTATUSPROGRAMACAO"})
      oculta(c, fab);
  }
  btnLog->setVisible(inteiro("GERARLOGMOV") == 1 && ComandoMovimentoRegistrado(QStringLiteral("ccOnInsertMovLog")));
  const bool refatura = p == QLatin1String("2.2") && inteiro("FATURA") == 1 && t && !t->AfetaSaldo();
  mostra("mnuRefaturar", refatura);
  mostra("mnuLogRefaturamento", refatura);
  const bool aprova = booleano("USARAPROVACAO");
  mostra("mnuAprovacao", aprova);
  // a supervisor is not let through here: the profiles must hold the right
  mostra("mnuDesaprovacao", aprova && UserAutz() && UserAutz()->TemPermissaoPerfil(Tag, 11));
  const bool wf = inteiro("CODGRUPOATENDIMENTO") != 0;
  mostra("mnuAprovacaoWF", wf);
  btnAprovados->setVisible(aprova);
  btnNaoAprovados->setVisible(aprova);
  for (QToolButton* b : {btnAprovadosWF, btnNaoAprovadosWF, btnEmAprovacaoWF})
    b->setVisible(wf);
  btnReport->setEnabled(Direito(12));
  Comando(QStringLiteral("mnuDadosSelecao"))->setEnabled(Direito(13));
  Comando(QStringLiteral("mnuValorBrutoSelecao"))->setEnabled(Direito(14));
  const bool ativa = Direito(17);
  mostra("mnuAtivarInativar", ativa);
  mostra("mnuLinhaAtivar", ativa);
  Comando(QStringLiteral("mnuAtivarInativar"))->setEnabled(ativa);
  // A button about to disappear must not stay pressed, or AplicaFiltroAprovacao would go on
  // filtering by it. setChecked sends toggled but not clicked, so the list is not filtered again
  // here.
  if (!aprova)
    for (QToolButton* b : {btnAprovados, btnNaoAprovados})
      b->setChecked(false);
  if (!wf)
    for (QToolButton* b : {btnAprovadosWF, btnNaoAprovadosWF, btnEmAprovacaoWF})
      b->setChecked(false);
  mostra("mnuIniciarSeparacao", inteiro("SEPARACAO") == 1);
  const int complementares = inteiro("CAMPOSCOMPLEMENTARES");
  mostra("mnuCamposCompl", complementares == 1 || complementares == 3);
  // commands whose work is not here stay disabled, saying why
  for (auto it = FComandos.cbegin(); it != FComandos.cend(); ++it) {
    QAction* a = it.value();
    if (a->isSeparator() || ComandoProprio(it.key()))
      continue;
    const bool registrado = ComandoMovimentoRegistrado(it.key());
    a->setEnabled(registrado);
    a->setToolTip(registrado ? a->text() : kMsgSemComando);
  }
  // Comes after the loop and narrows its result: the command must be registered and the user must
  // hold right 16.
  if (QAction* a = Comando(QStringLiteral("mnuIniciarSeparacao")))
    a->setEnabled(a->isEnabled() && Direito(16));
  for (QToolButton* b : {btnFaturarPedido, btnImprimirDocs, btnGerarFin, btnContabilizar, btnCancelar, btnMovRelac,
                         btnProcessaMov, btnLog, btnEnviaOC}) {
    const QString nome = b == btnFaturarPedido  ? QStringLiteral("mnuFaturarPedido")
                         : b == btnImprimirDocs ? QStringLiteral("mnuImprimirDocs")
                         : b == btnGerarFin     ? QStringLiteral("mnuGerarFin")
                         : b == btnContabilizar ? QStringLiteral("mnuGerarCont")
                                                : b->objectName();
    const bool registrado = ComandoMovimentoRegistrado(nome);
    b->setEnabled(registrado);
    // Replaces hints written earlier in this method, such as "Faturar ..." on btnFaturarPedido,
    // when the command has not been registered.
    if (!registrado)
      b->setToolTip(kMsgSemComando);
  }
  DefineCamposMultiUpdate();
  HabilitaProcessamentoEmail();
  // Columns are adjusted to the type before its saved layout is loaded at the end.
  AjustaColunas();
  FillSearchFields();
  CarregaConfigGrid(Grid);
}

// Chooses which fields the change of several movements offers, from the parameters that open each
// field for editing in the type. The four fields on sellers, representative and commission are
// offered for every type.
void TfvMovimento::DefineCamposMultiUpdate()
{
  TTMV* t = nullptr;
  RunGuarded([&] { t = Modulo()->GetTmv(); });
  auto liga = [t](const char* Nome) { return InteiroTmv(t, Nome) != 0; };
  auto digitada = [t](const char* Nome) {
    const QString v = TextoTmv(t, Nome);
    return v == QLatin1String("E") || v == QLatin1String("O");
  };
  const int nfe = InteiroTmv(t, "NFE");
  const bool nfeLigada = nfe == 1 || nfe == 2;
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  QStringList campos;
  if (liga("EDICAOTRANSP"))
    campos << QStringLiteral("CODTRA") << QStringLiteral("VIADETRANSPORTE");
  if (liga("EDICAOTRANSP2"))
    campos << QStringLiteral("CODTRA2");
  if (liga("EDITADADOSPLACA"))
    campos << QStringLiteral("PLACA") << QStringLiteral("CODETDPLACA");
  if (digitada("EDICAODIGIT"))
    campos << QStringLiteral("DATAEXTRA1");
  if (digitada("EDICAODATA"))
    campos << QStringLiteral("DATAEXTRA2");
  // The number joins parameter and field: USACAMPOLIVMOV2 opens CAMPOLIVRE2.
  for (int n = 1; n <= 3; ++n)
    if (liga(QStringLiteral("USACAMPOLIVMOV%1").arg(n).toLatin1().constData()))
      campos << QStringLiteral("CAMPOLIVRE%1").arg(n);
  if (liga("USAMENSAGEMMOV1"))
    campos << QStringLiteral("CODMEN");
  if (liga("USAMENSAGEMMOV2"))
    campos << QStringLiteral("CODMEN2");
  // The service code is offered in either of two cases: NFE is 1 or 2, or the type is not of kind
  // "P", generates bookkeeping and the company parameters have the integration on. The receipt
  // status depends on NFE alone.
  const bool escritura = TextoTmv(t, "TIPOIDENTIFIC") != QLatin1String("P") && InteiroTmv(t, "GERAESCRITURACAO") == 1 &&
                         par && par->IntegradoQxTabro();
  if (escritura || nfeLigada)
    campos << QStringLiteral("CODIGOSERVICO");
  if (nfeLigada)
    campos << QStringLiteral("RECIBONFESTATUS");
  campos << QStringLiteral("CODVEN1") << QStringLiteral("CODRPR") << QStringLiteral("COMISSAOREPRES")
         << QStringLiteral("PERCCOMISSAO");
  // Cleared first, so that no field of the previous type stays on offer.
  ClearMultiUpdateFields();
  SetMultiUpdateFields(campos);
}

void TfvMovimento::AtualizaVarios()
{
  // the changes go through the movement service, its satellites open while they are written
  // the switch reads the list again: its marks are put back on the same rows
  TdmMovimento* dm = Modulo();
  const QList<int> linhas = Grid->SelectedRows();
  dm->SetModoProcessamento(true);
  // On leaving, also after a failure, the mode is switched off first and the marks are put back
  // second, because that switch reads the list again as well.
  const auto desliga = qScopeGuard([this, dm, linhas] {
    dm->SetModoProcessamento(false);
    RestauraMarcas(linhas);
  });
  RestauraMarcas(linhas);
  btnMultiUpdateClick();
}

// Both buttons need a type that could be read. Processing shows for types whose initial status is
// "R"; e-mail needs the type's parameter and the user's permission for that type.
void TfvMovimento::HabilitaProcessamentoEmail()
{
  TTMV* t = nullptr;
  RunGuarded([&] { t = Modulo()->GetTmv(); });
  const TTMVItem* inicial = t ? t->ProcuraCampo(QStringLiteral("STATUSINICIAL")) : nullptr;
  btnProcessaMov->setVisible(inicial && !inicial->Nulo() && inicial->GetAsString() == QLatin1String("R"));
  const TTMVItem* envia = t ? t->ProcuraCampo(QStringLiteral("ENVIAEMAIL")) : nullptr;
  const QString tmv = CodTmv();
  btnEnviaOC->setVisible(envia && !envia->Nulo() && envia->GetAsBoolean() && !tmv.isEmpty() &&
                         TPermissTMvUsr::TemPermissao(QStringLiteral("Enviar E-mail"), tmv, 0, 0));
}

void TfvMovimento::AjustaColunas()
{
  TDataSet* ds = Grid->DataSet();
  if (!ds)
    return;
  // The sort mark is taken off while columns are hidden and moved, and put back at the end on
  // their new positions.
  Grid->MostraOrdenacao(false);
  for (int i = 0; i < Grid->ColumnCount(); ++i) {
    TColumn* c = Grid->Columns(i);
    TField* f = ds->FindField(c->FieldName);
    // FColunasGuardadas records the columns hidden on account of their field, so the second loop
    // shows just those again. A column hidden for another reason, with its field visible, is not
    // touched. The contains test keeps a name from entering twice when the method runs again.
    if (f && !f->Visible && !FColunasGuardadas.contains(c->FieldName)) {
      FColunasGuardadas << c->FieldName;
      c->SetVisible(false);
    }
  }
  // Walks backwards because removeAt shifts the entries after i, which have already been handled.
  // A column that returns goes to the last position.
  for (int i = FColunasGuardadas.size() - 1; i >= 0; --i) {
    const QString nome = FColunasGuardadas.at(i);
    TField* f = ds->FindField(nome);
    TColumn* c = GetColumnByFieldName(Grid, nome);
    if (f && f->Visible && c) {
      c->SetIndex(Grid->ColumnCount() - 1);
      c->SetVisible(true);
      FColunasGuardadas.removeAt(i);
    }
  }
  Grid->MostraOrdenacao(true);
}

// Shows in the item grid the optional columns that the current type edits. When the type cannot be
// read, t stays null, the numeric parameters count as 0 and the columns handled here are hidden.
void TfvMovimento::ConfiguraColunasItens()
{
  TTMV* t = nullptr;
  RunGuarded([&] { t = Modulo()->GetTmv(); });
  auto inteiro = [t](const char* Nome) {
    const TTMVItem* i = t ? t->ProcuraCampo(QLatin1String(Nome)) : nullptr;
    return i && !i->Nulo() ? i->GetAsString().trimmed().toInt() : 0;
  };
  auto coluna = [this](const QString& Nome) { return GetColumnByFieldName(grdItmMov, Nome); };
  if (TColumn* c = coluna(QStringLiteral("DATAENTREGA")))
    c->SetVisible(inteiro("EDITADTENTREGAIT") != 0);
  // an optional table of the financial parameters, edited on the items of the type
  const TPECXParametros* par = ParametrosPecuno();
  // An optional table shows just when two settings agree: the financial parameters use it and the
  // type edits it on the items. The arrays start at 0 and the columns at 1, so CODTB3PCN is tested
  // with usa[2] and titled from nomes[2].
  const bool usa[] = {par && par->UsarTabOp1, par && par->UsarTabOp2, par && par->UsarTabOp3, par && par->UsarTabOp4,
                      par && par->UsarTabOp5};
  const QString nomes[] = {par ? QString(par->NomeTabOp1) : QString(), par ? QString(par->NomeTabOp2) : QString(),
                           par ? QString(par->NomeTabOp3) : QString(), par ? QString(par->NomeTabOp4) : QString(),
                           par ? QString(par->NomeTabOp5) : QString()};
  for (int n = 1; n <= 5; ++n) {
    TColumn* c = coluna(QStringLiteral("CODTB%1PCN").arg(n));
    if (!c)
      continue;
    const TTMVItem* edita = t ? t->ProcuraCampo(QStringLiteral("EDICAOTB%1PCNIT").arg(n)) : nullptr;
    c->SetVisible(usa[n - 1] && edita && !edita->Nulo() && edita->GetAsBoolean());
    if (!nomes[n - 1].trimmed().isEmpty())
      c->Title.Caption = nomes[n - 1].trimmed();
  }
  if (TColumn* c = coluna(QStringLiteral("CAMPOLIVRE"))) {
    c->SetVisible(inteiro("USACAMPOLIVREIT") != 0);
    const TTMVItem* nome = t ? t->ProcuraCampo(QStringLiteral("NOMECAMPOLIVREIT")) : nullptr;
    if (nome && !nome->Nulo() && !nome->GetAsString().trimmed().isEmpty())
      c->Title.Caption = nome->GetAsString().trimmed();
  }
}

// True means an open movement form was found: the user has been told, the form is now in front,
// and the caller must stop. With the dialog-before-view setting on, or outside an MDI area,
// nothing is checked and the answer is false.
bool TfvMovimento::MovimentoEmEdicao()
{
  if (QXSUserSetup()->GetDialogoAntesDaVisao())
    return false;
  QMdiArea* area = MdiArea();
  if (!area)
    return false;
  for (QMdiSubWindow* s : area->subWindowList()) {
    QWidget* w = s->widget();
    // The form is recognised by its class name as text, so renaming that class without changing
    // this line would make the check find nothing.
    if (w && QByteArray(w->metaObject()->className()) == "TfdMDMovimento") {
      MessageDlg(kMsgEdicao, mtInformation, mbOK);
      area->setActiveSubWindow(s);
      return true;
    }
  }
  return false;
}

// Passes 1 for approved, 0 for not approved and 2 for in approval; the ordinary and the WorkFlow
// buttons share these values. With no button down, Restaura decides whether the original filter
// comes back or the list is left alone.
void TfvMovimento::AplicaFiltroAprovacao(bool Restaura)
{
  TdmMovimento* dm = Modulo();
  if (btnAprovados->isChecked() || btnAprovadosWF->isChecked())
    dm->FiltraAprovacao(1);
  else if (btnNaoAprovados->isChecked() || btnNaoAprovadosWF->isChecked())
    dm->FiltraAprovacao(0);
  else if (btnEmAprovacaoWF->isChecked())
    dm->FiltraAprovacao(2);
  else if (Restaura)
    dm->RestauraFiltro();
}

// Fills Selecao with the IDMOV of each marked row and its customer or supplier. It raises an
// exception when nothing is marked or when every marked movement was skipped, so after a normal
// return there is at least one entry.
void TfvMovimento::MontaSelecao(bool IgnoraItensZerados)
{
  // The list is emptied before the objects its entries point to are freed.
  Selecao->Limpa();
  FCfosSelecao.clear();
  QList<int> linhas = Grid->SelectedRows();
  if (linhas.isEmpty())
    throw Exception(kMsgNenhumMovimento);
  TDataSet* ds = GetDataSet();
  {
    const TRolagemDesligada rolagem(ds);
    const TBookmark volta = ds->GetBookmark();
    // 0 not asked yet, 1 skip those with zeroed items, 2 keep them all
    int resposta = 0;
    for (int linha : linhas) {
      // Grid rows count from 0 and records from 1, so row 0 is record 1.
      ds->SetRecNo(linha + 1);
      const int idMov = ds->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
      // The question is asked once, at the first movement with a zeroed item. After "No" the items
      // are not queried any more; after "Yes" each remaining movement is still checked and skipped
      // if it has one.
      if (IgnoraItensZerados && resposta != 2) {
        const bool zerados =
            ExecSQLValor(QStringLiteral(
                             "SELECT COUNT(*) FROM TITMMOV (NOLOCK) WHERE CODCOLIGADA = :1 AND IDMOV = :2 AND "
                             "(QUANTIDADE = 0 OR PRECOUNITARIO = 0)"),
                         {CurrentCodColigada(), idMov}, 0)
                .toInt() > 0;
        if (zerados && resposta == 0)
          resposta = MessageDlg(QStringLiteral("Existem itens em alguns movimentos com quantidades ou preços zerados. "
                                               "\rIgnorar a impressão desses movimentos?"),
                                mtConfirmation, mbYes | mbNo) == mrYes
                         ? 1
                         : 2;
        if (zerados && resposta == 1)
          continue;
      }
      // The vector holds pointers, so the TCFO objects stay where they are when it grows, and the
      // plain pointer given to Selecao remains good until the next MontaSelecao.
      FCfosSelecao.push_back(
          std::make_unique<TCFO>(ds->FieldByName(QStringLiteral("CODCOLCFO"))->AsInteger(), TextoCampo(ds, "CODCFO")));
      Selecao->AddSelecao(QString::number(idMov), FCfosSelecao.back().get());
    }
    // Failing to return to the former record is not allowed to undo the selection already built.
    RunGuarded([&] { ds->GotoBookmark(volta); });
  }
  // Placed after the block, when rolagem has enabled the controls again; marks set earlier could
  // be lost to the reload.
  RestauraMarcas(linhas);
  if (Selecao->Count() == 0)
    throw Exception(
        QStringLiteral("Todos os movimentos selecionados possuem pelo menos um item com quantidade ou preço zerado."));
}

void TfvMovimento::RestauraMarcas(const QList<int>& Linhas)
{
  // the walk reloads the grid's rows, and with them its marks
  QItemSelection marcas;
  // Each row is marked across its full width. The marks are positions, not movements, so they are
  // right while the list keeps its order. An empty list clears the selection.
  const int colunas = Grid->model()->columnCount();
  for (int l : Linhas)
    marcas.select(Grid->model()->index(l, 0), Grid->model()->index(l, colunas - 1));
  Grid->selectionModel()->select(marcas, QItemSelectionModel::ClearAndSelect);
}

void TfvMovimento::PercorreLinhas(bool Inverte)
{
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty())
    return;
  // Read before the walk, which drops the marks; the inversion works from this copy.
  const QList<int> marcadasAntes = Grid->SelectedRows();
  const QSet<int> antes(marcadasAntes.begin(), marcadasAntes.end());
  {
    const TRolagemDesligada rolagem(ds);
    const TBookmark volta = ds->GetBookmark();
    // Going to the last record makes the dataset load its remaining rows, so the marks cover the
    // whole list and not just the part already scrolled through. The bookmark then returns to the
    // user's record.
    ds->Last();
    ds->GotoBookmark(volta);
  }
  // The grid's model takes its rows in portions; all of them must be in before rowCount is read.
  while (Grid->model()->canFetchMore(QModelIndex()))
    Grid->model()->fetchMore(QModelIndex());
  const int linhas = Grid->model()->rowCount();
  const int colunas = Grid->model()->columnCount();
  QItemSelection marcadas;
  if (!Inverte) {
    marcadas.select(Grid->model()->index(0, 0), Grid->model()->index(linhas - 1, colunas - 1));
  } else {
    int inicio = -1;
    // Collects neighbouring unmarked rows into ranges instead of selecting one by one. The loop
    // goes one step past the last row to close a range that reaches the end. With 6 rows and 2 and
    // 3 marked, it selects 0 to 1 at i = 2 and 4 to 5 at i = 6.
    for (int i = 0; i <= linhas; ++i) {
      const bool marcar = i < linhas && !antes.contains(i);
      if (marcar && inicio < 0)
        inicio = i;
      if (!marcar && inicio >= 0) {
        marcadas.select(Grid->model()->index(inicio, 0), Grid->model()->index(i - 1, colunas - 1));
        inicio = -1;
      }
    }
  }
  Grid->selectionModel()->select(marcadas, QItemSelectionModel::ClearAndSelect);
}

void TfvMovimento::MarcaTodos() { PercorreLinhas(false); }
void TfvMovimento::DesmarcaTodos() { Grid->selectionModel()->clearSelection(); }
void TfvMovimento::InverteSelecao() { PercorreLinhas(true); }

// Counts the marked rows and adds up their gross or net value, then shows both. With nothing
// marked the message still appears, with 0 rows and a zero total.
void TfvMovimento::DadosSelecao(bool Bruto)
{
  TDataSet* ds = GetDataSet();
  const QList<int> linhas = Grid->SelectedRows();
  double total = 0;
  if (ds && ds->Active() && !linhas.isEmpty()) {
    const TRolagemDesligada rolagem(ds);
    const TBookmark volta = ds->GetBookmark();
    const QString campo = Bruto ? QStringLiteral("VALORBRUTO") : QStringLiteral("VALORLIQUIDO");
    for (int linha : linhas) {
      ds->SetRecNo(linha + 1);
      total += ds->FieldByName(campo)->AsFloat();
    }
    ds->GotoBookmark(volta);
  }
  RestauraMarcas(linhas);
  MessageDlg(QStringLiteral("Selecionados :") + QString::number(linhas.size()) + QStringLiteral("\n\r") +
                 (Bruto ? QStringLiteral("Total Bruto:") : QStringLiteral("Total Líquido:")) +
                 DbConvert::FormatFloat(QStringLiteral("#,##0.00"), total),
             mtInformation, mbOK);
}

void TfvMovimento::LocalizaMovimento()
{
  TDataSet* ds = GetDataSet();
  TField* f = GetSearchField();
  const QString texto = eProcurar->text();
  if (!ds || !ds->Active() || !f || texto.isEmpty())
    return;
  // the framework's search has moved to the located row
  // the search text read as the field's kind
  std::function<bool(const TField*)> igual;
  switch (f->DataType) {
  case ftDate:
  case ftDateTime: {
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
      throw Exception(QStringLiteral("'%1' não é uma data válida").arg(texto));
    // Just the day is compared, so a field that also holds a time matches.
    igual = [d](const TField* F) { return !F->IsNull() && F->AsDateTime().date() == d; };
    break;
  }
  case ftFloat:
  case ftCurrency:
  case ftBCD: {
    bool ok = false;
    // Read in Brazilian notation: "1.234,56" is 1234.56.
    const double v = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(texto.trimmed(), &ok);
    if (!ok)
      throw Exception(QStringLiteral("'%1' não é um valor numérico válido").arg(texto));
    // The tolerance absorbs floating-point noise: for 10,5 a stored 10.50004 matches and 10.5001
    // does not.
    igual = [v](const TField* F) { return !F->IsNull() && qAbs(F->AsFloat() - v) < 0.00005; };
    break;
  }
  // Other kinds must equal the typed text in full, upper and lower case included.
  default: igual = [texto](const TField* F) { return F->AsString() == texto; }; break;
  }
  const int localizada = ds->RecNo();
  auto seleciona = [this](int Linha) {
    Grid->selectionModel()->select(Grid->model()->index(Linha, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
  };
  if (btnSelecionaTodosLocalizados->isChecked()) {
    QList<int> marcar;
    {
      const TRolagemDesligada rolagem(ds);
      // The walk starts at the located record, so earlier rows are not searched. r is the record
      // number and the grid row is one less: a match at record 8 marks row 7.
      for (int r = localizada; !ds->Eof(); ds->Next(), ++r)
        if (igual(ds->FieldByName(f->FieldName)))
          marcar << r - 1;
      ds->SetRecNo(localizada);
    }
    // A match may lie beyond the rows the grid has fetched, and a row needs to be in the model
    // before it can be marked.
    while (Grid->model()->canFetchMore(QModelIndex()))
      Grid->model()->fetchMore(QModelIndex());
    // These rows are added to the existing marks, while the other branch clears them first.
    for (int l : marcar)
      seleciona(l);
  } else {
    Grid->selectionModel()->clearSelection();
    // The current record is compared again before it is marked, so a search that stopped on a row
    // without an exact match leaves nothing marked.
    if (igual(f))
      seleciona(localizada - 1);
  }
}

// The items are opened before their grid is shown, and its saved layout is loaded once it is
// visible.
void TfvMovimento::ExibirItens(bool Exibe)
{
  Modulo()->AbreItensVisao(Exibe);
  grdItmMov->setVisible(Exibe);
  btnConfigurarItens->setVisible(Exibe);
  if (Exibe)
    CarregaConfigGrid(grdItmMov);
}

void TfvMovimento::btnNovoClick()
{
  // The refusal was stored by VerificaPermissaoInclusao when the commands were last set for the
  // type.
  if (!FPermiteInclusao)
    throw Exception(FMensagemInclusao);
  TfQXSView::btnNovoClick();
}

// Called by the delegate while the grid paints, for any row on screen. Rows not loaded yet and a
// list whose filter was cancelled get no picture.
TStatusIconeMov TfvMovimento::StatusLinha(int Linha)
{
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || Linha >= ds->LoadedRecordCount() || Modulo()->GetFiltroCancelado())
    return siNenhum;
  TTMV* t = Modulo()->GetTmv();
  const TTMVItem* i = t ? t->ProcuraCampo(QStringLiteral("STATUSINICIAL")) : nullptr;
  const QString inicial = i && !i->Nulo() ? i->GetAsString().trimmed() : QString();
  // Makes the field reads below use this row without moving the current record, so painting causes
  // no scroll. TVolta resets it to -1 on leaving, also on an exception, and after the return value
  // has been worked out.
  ds->SetDisplayRecord(Linha);
  struct TVolta {
    TDataSet* D;
    ~TVolta() { D->SetDisplayRecord(-1); }
  } volta{ds};
  const QString objeto = TextoCampo(ds, "IDOBJOF");
  // UsaObjetoManutencao is asked just for rows that have an object.
  const bool temObjeto = !objeto.isEmpty() && UsaObjetoManutencao(objeto);
  return StatusIconeMovimento(inicial, TextoCampo(ds, "STATUS"), temObjeto, TextoCampo(ds, "FLAGPROCESSADO").toInt(),
                              TextoCampo(ds, "STATUSEXPORTCONT").toInt(),
                              !TextoCampo(ds, "CODLAF").isEmpty() || !TextoCampo(ds, "CODLAFE").isEmpty());
}

bool TfvMovimento::eventFilter(QObject* Watched, QEvent* Event)
{
  if (FContagem == cgAguardaPintura && Event->type() == QEvent::Paint && Watched == Grid->viewport()) {
    // Changed before the call is queued, so further paints do not queue a second count. The queued
    // call runs after this paint event, when the rows are already on screen.
    FContagem = cgAgendada;
    QMetaObject::invokeMethod(this, Guarded([this] { ContaLinhas(); }), Qt::QueuedConnection);
  }
  const bool atalho = Event->type() == QEvent::ShortcutOverride;
  if ((Event->type() == QEvent::KeyPress || atalho) && Watched == Grid) {
    auto* tecla = static_cast<QKeyEvent*>(Event);
    // The keypad flag is dropped, so a key counts the same wherever it sits. Ctrl must then be the
    // one modifier left: Ctrl+Shift+M goes on to the base view.
    const Qt::KeyboardModifiers mods = tecla->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier) {
      // the grid's own keys come before the frame's shortcuts
      if (atalho) {
        // Qt sends ShortcutOverride before it looks for shortcuts. Accepting it makes the key come
        // back as an ordinary KeyPress, which the loop further down turns into the command.
        for (QAction* a : std::as_const(FComandos))
          if (!a->isSeparator() && a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key(tecla->key()))) {
            Event->accept();
            return true;
          }
        return TfQXSView::eventFilter(Watched, Event);
      }
      for (QAction* a : std::as_const(FComandos))
        if (!a->isSeparator() && a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key(tecla->key()))) {
          // Ctrl+M triggers mnuMarcarTodos this way. A disabled command is not run, but its key is
          // still consumed and does not reach the base view.
          if (a->isEnabled())
            a->trigger();
          return true;
        }
    }
  }
  return TfQXSView::eventFilter(Watched, Event);
}
