/*
 * Edits one item of the open movement on the item dataset owned by the movement's module, posting
 * it there without committing. FormCreate binds the datasets, hooks the dataset's AfterScroll,
 * narrows the detail tables to the current item and applies the settings of the movement type;
 * FormDestroy undoes the hook and the filters, and FLigado marks the time between. Moving to
 * another item passes through ItemAfterScroll, which refreshes the product, lots, fiscal data and
 * totals. FPodeEditar holds the result of the rights check and is applied again after the base
 * class updates its buttons. The module must exist before the form is created.
 */
#include "MDdItemMovimento.h"
#include "MDCacheTMV.h"
#include "MDMovimentoServ.h"
#include "MDParametros.h"
#include "MDdmMedulonLk.h"
#include "MDmMovimento.h"
#include "Main.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSLookupSearch.h"
#include "QXSMDI.h"
#include "QXSPermission.h"
#include "core/Exception.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "ui/Actions.h"
#include "ui/Dialogs.h"
#include "vInsercaoLotes.h"
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

// The instance shared by successive openings. The destructor clears it, so AbreItemMovimento
// creates a new form instead of using a freed one.
TfdItemMovimento* fdItemMovimento = nullptr;

namespace {

const QString kSaldoPrd = QStringLiteral("TfdSaldoPrd.MostraSaldoPrd");
constexpr int kDireitoSaldos = 809002010;

// The price sources of the selector, in their order: caption, bit, condition
// (0 none, 1 stock module active, 2 contracts active).
struct TFontePreco {
  const char* Nome;
  int Bit;
  int Condicao;
};
// The caption is also the key: cmbPrecoUnitarioChange hands the chosen text to BuscaPrecoPorNome,
// so a changed caption changes the search as well.
const TFontePreco kFontes[] = {{"Custo Unitário", 256, 1},
                               {"Custo Médio Local", 32, 1},
                               {"Custo Médio Geral", 2097152, 1},
                               {"Custo Médio Filial", 4194304, 1},
                               {"Custo Repos. A", 64, 1},
                               {"Custo Repos. B", 128, 1},
                               {"Custo Rep.A Geral", 512, 1},
                               {"Custo Rep.B Geral", 1024, 1},
                               {"Custo do Mov. Relacionado", 131072, 1},
                               {"Grupo Cliente/Forn", 524288, 0},
                               {"Funcionário/Filial/CCusto", 8192, 2},
                               {"Fórmula de Preço 01", 16384, 0},
                               {"Fórmula de Preço 02", 32768, 0},
                               {"Preço por cliente/fornecedor", 65536, 0},
                               {"Preço da última compra", 262144, 0},
                               {"Preço da última compra filial", 1048576, 0}};
// the bits of every source: five prices and the sources above
constexpr qint64 kBitsFontes = 1 | 2 | 4 | 8 | 16 | 256 | 32 | 2097152 | 4194304 | 64 | 128 | 512 | 1024 | 131072 |
                               524288 | 8192 | 16384 | 32768 | 65536 | 262144 | 1048576;

// Quotes a text for filters, which are built as SQL text without parameters. Inner quotes are
// doubled: D'AGUA becomes 'D''AGUA'.
QString Aspas(const QString& Texto) { return u'\'' + QString(Texto).replace(u'\'', QStringLiteral("''")) + u'\''; }

// The focus control is read back by AjustaControlesPorCampos, which hides or disables the label
// together with its control. The buddy link is Qt's own, for keyboard access.
TQXSLabel* Rotulo(const QString& Texto, QWidget* Controle, QWidget* Pai)
{
  auto* l = new TQXSLabel(Pai);
  l->setText(Texto);
  l->SetFocusControl(Controle);
  l->setBuddy(Controle);
  return l;
}

}  // namespace

TfdItemMovimento::TfdItemMovimento(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdItemMovimento"));
  SetCaption(QStringLiteral("Item"));
  HelpContext = 5044;
  ChildCtrl->FormID = QStringLiteral("TfdItemMovimento");

  // Controls made here and by the next lambda are bound to dsChild, whose dataset is set in
  // FormCreate. AjustaControlesPorCampos picks out controls by that source, so one bound elsewhere
  // escapes the field rules.
  const auto lookup = [this](QWidget* Pai, const char* Nome, const QString& Tabela, const QString& Chave,
                             const QString& Lista, const QString& Campo) {
    auto* k = new TQXSLookupSearchKey(Pai);
    k->setObjectName(QLatin1String(Nome));
    k->SetListTableName(Tabela);
    k->SetKeyField(Chave);
    k->SetListField(Lista);
    k->SetDataSource(dsChild);
    k->SetDataField(Campo);
    k->NotFoundMessage = QStringLiteral("Registro nao existente");
    return k;
  };
  const auto edit = [this](QWidget* Pai, const char* Nome, const char* Campo) {
    auto* e = new TQXSDBEdit(Pai);
    e->setObjectName(QLatin1String(Nome));
    e->SetDataSource(dsChild);
    e->SetDataField(QLatin1String(Campo));
    return e;
  };

  // Identificação
  tsIdentificacao = new QWidget;
  tsIdentificacao->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(tsIdentificacao, QStringLiteral("Identificação"));
  auto* v = new QVBoxLayout(tsIdentificacao);

  pnlCodigoPrd = new QWidget(tsIdentificacao);
  pnlCodigoPrd->setObjectName(QStringLiteral("pnlCodigoPrd"));
  auto* hc = new QHBoxLayout(pnlCodigoPrd);
  hc->setContentsMargins(0, 0, 0, 0);
  // This lookup and the next write the same field; one lists the code first, the other the name.
  // These fields are starting values that ConfiguraCodigoProduto replaces according to the
  // movement type.
  cCODIGOPRD = lookup(pnlCodigoPrd, "cCODIGOPRD", QStringLiteral("TPRD"), QStringLiteral("CODIGOPRD"),
                      QStringLiteral("CODIGOPRD;NOMEFANTASIA"), QStringLiteral("CODIGOPRD"));
  cIDPRD = lookup(pnlCodigoPrd, "cIDPRD", QStringLiteral("TPRD"), QStringLiteral("CODIGOPRD"),
                  QStringLiteral("NOMEFANTASIA;CODIGOPRD"), QStringLiteral("CODIGOPRD"));
  lblCodigoPrd = Rotulo(QStringLiteral("Produto:"), cCODIGOPRD, pnlCodigoPrd);
  hc->addWidget(lblCodigoPrd);
  hc->addWidget(cCODIGOPRD, 1);
  hc->addWidget(cIDPRD, 2);
  v->addWidget(pnlCodigoPrd);

  pnlEAN = new QWidget(tsIdentificacao);
  pnlEAN->setObjectName(QStringLiteral("pnlEAN"));
  auto* he = new QHBoxLayout(pnlEAN);
  he->setContentsMargins(0, 0, 0, 0);
  cVALORCODIGOPRD = lookup(pnlEAN, "cVALORCODIGOPRD", QStringLiteral("TPRDCODIGO"), QStringLiteral("CODIGO"),
                           QStringLiteral("CODIGO"), QStringLiteral("VALORCODIGOPRD"));
  lblEAN = Rotulo(QStringLiteral("Código EAN:"), cVALORCODIGOPRD, pnlEAN);
  he->addWidget(lblEAN);
  he->addWidget(cVALORCODIGOPRD, 1);
  v->addWidget(pnlEAN);
  // Hidden until ConfiguraCodigoProduto finds that the type identifies products by VALORCODIGOPRD;
  // the two product panels are not shown together.
  pnlEAN->hide();

  lblDescricaoPrd = new QLabel(tsIdentificacao);
  lblDescricaoPrd->setObjectName(QStringLiteral("lblDescricaoPrd"));
  v->addWidget(lblDescricaoPrd);

  auto* g = new QGridLayout;
  v->addLayout(g);
  cCODUND = lookup(tsIdentificacao, "cCODUND", QStringLiteral("TUND"), QStringLiteral("CODUND"),
                   QStringLiteral("CODUND"), QStringLiteral("CODUND"));
  cDESCUND = lookup(tsIdentificacao, "cDESCUND", QStringLiteral("TUND"), QStringLiteral("CODUND"),
                    QStringLiteral("DESCRICAO"), QStringLiteral("CODUND"));
  lblUnidade = Rotulo(QStringLiteral("Unidade:"), cCODUND, tsIdentificacao);
  g->addWidget(lblUnidade, 0, 0);
  g->addWidget(cCODUND, 0, 1);
  g->addWidget(cDESCUND, 0, 2);
  cQUANTIDADE = edit(tsIdentificacao, "cQUANTIDADE", "QUANTIDADE");
  lblQuantidade = Rotulo(QStringLiteral("Quantidade:"), cQUANTIDADE, tsIdentificacao);
  g->addWidget(lblQuantidade, 1, 0);
  g->addWidget(cQUANTIDADE, 1, 1);
  lblMultiplo = new QLabel(QStringLiteral("Múltiplo p/ Qtde.:"), tsIdentificacao);
  lblMultiplo->setObjectName(QStringLiteral("lblMultiplo"));
  lblMultiploValor = new QLabel(tsIdentificacao);
  lblMultiploValor->setObjectName(QStringLiteral("lblMultiploValor"));
  g->addWidget(lblMultiplo, 1, 2);
  g->addWidget(lblMultiploValor, 1, 3);
  cPRECOUNITARIO = edit(tsIdentificacao, "cPRECOUNITARIO", "PRECOUNITARIO");
  lblPrecoUnitario = Rotulo(QStringLiteral("Preço Unitário:"), cPRECOUNITARIO, tsIdentificacao);
  g->addWidget(lblPrecoUnitario, 2, 0);
  g->addWidget(cPRECOUNITARIO, 2, 1);
  lblSelecaoPreco = new QLabel(QStringLiteral("Seleção de preço:"), tsIdentificacao);
  lblSelecaoPreco->setObjectName(QStringLiteral("lblSelecaoPreco"));
  cmbPrecoUnitario = new QComboBox(tsIdentificacao);
  cmbPrecoUnitario->setObjectName(QStringLiteral("cmbPrecoUnitario"));
  lblSelecaoPreco->setBuddy(cmbPrecoUnitario);
  g->addWidget(lblSelecaoPreco, 2, 2);
  g->addWidget(cmbPrecoUnitario, 2, 3);
  chkPRECOEDITADO = new TQXSDBCheckBox(tsIdentificacao);
  chkPRECOEDITADO->setObjectName(QStringLiteral("chkPRECOEDITADO"));
  chkPRECOEDITADO->setText(QStringLiteral("manter preço unitário"));
  chkPRECOEDITADO->SetDataSource(dsChild);
  chkPRECOEDITADO->SetDataField(QStringLiteral("PRECOEDITADO"));
  g->addWidget(chkPRECOEDITADO, 3, 1);
  cVALORTOTALITEM = edit(tsIdentificacao, "cVALORTOTALITEM", "VALORTOTALITEM");
  lblValorTotal = Rotulo(QStringLiteral("Valor Total:"), cVALORTOTALITEM, tsIdentificacao);
  g->addWidget(lblValorTotal, 4, 0);
  g->addWidget(cVALORTOTALITEM, 4, 1);

  gbValores = new QGroupBox(QStringLiteral("Valores:"), tsIdentificacao);
  gbValores->setObjectName(QStringLiteral("gbValores"));
  auto* gv = new QGridLayout(gbValores);
  lblDesconto = new QLabel(QStringLiteral("Desconto"), gbValores);
  lblDesconto->setObjectName(QStringLiteral("lblDesconto"));
  lblDespesa = new QLabel(QStringLiteral("Despesa"), gbValores);
  lblDespesa->setObjectName(QStringLiteral("lblDespesa"));
  lblValor = new QLabel(QStringLiteral("Valor:"), gbValores);
  lblValor->setObjectName(QStringLiteral("lblValor"));
  lblPercentual = new QLabel(QStringLiteral("Percentual:"), gbValores);
  lblPercentual->setObjectName(QStringLiteral("lblPercentual"));
  cVALORDESC = edit(gbValores, "cVALORDESC", "VALORDESC");
  cVALORDESP = edit(gbValores, "cVALORDESP", "VALORDESP");
  cPERCENTUALDESC = edit(gbValores, "cPERCENTUALDESC", "PERCENTUALDESC");
  cPERCENTUALDESP = edit(gbValores, "cPERCENTUALDESP", "PERCENTUALDESP");
  gv->addWidget(lblDesconto, 0, 1);
  gv->addWidget(lblDespesa, 0, 2);
  gv->addWidget(lblValor, 1, 0);
  gv->addWidget(cVALORDESC, 1, 1);
  gv->addWidget(cVALORDESP, 1, 2);
  gv->addWidget(lblPercentual, 2, 0);
  gv->addWidget(cPERCENTUALDESC, 2, 1);
  gv->addWidget(cPERCENTUALDESP, 2, 2);
  v->addWidget(gbValores);

  auto* hb = new QHBoxLayout;
  actRecalcular = new TAction(this);
  actRecalcular->setObjectName(QStringLiteral("actRecalcular"));
  actRecalcular->setText(QStringLiteral("Recalcular"));
  actRecalcular->setToolTip(QStringLiteral("Refaz Totalização da Nota"));
  actRecalcular->setShortcut(QKeySequence(Qt::Key_F5));
  actRecalcular->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // With this shortcut context the key answers while the focus is inside the widget holding the
  // action. Added to the form, F5 works throughout it; held by the button alone, it would need the
  // focus there.
  addAction(actRecalcular);
  connect(actRecalcular, &QAction::triggered, this, [this] { RunGuarded([this] { Recalcula(); }); });
  btnRecalcular = new QToolButton(tsIdentificacao);
  btnRecalcular->setObjectName(QStringLiteral("btnRecalcular"));
  btnRecalcular->setDefaultAction(actRecalcular);
  btnSaldos = new QToolButton(tsIdentificacao);
  btnSaldos->setObjectName(QStringLiteral("btnSaldos"));
  btnSaldos->setText(QStringLiteral("Saldos"));
  btnSaldos->setToolTip(QStringLiteral("Saldos e Custos"));
  connect(btnSaldos, &QToolButton::clicked, this, [this] { RunGuarded([this] { MostraSaldos(); }); });
  btnCustom = new QToolButton(tsIdentificacao);
  btnCustom->setObjectName(QStringLiteral("btnCustom"));
  btnCustom->setText(QStringLiteral("Lotes"));
  btnCustom->setToolTip(QStringLiteral("Rotina Customizada"));
  connect(btnCustom, &QToolButton::clicked, this,
          [this] { RunGuarded([this] { RotinaCustomizadaItem(Modulo(), this); }); });
  // The command is copied into the connection, since the argument itself no longer exists when the
  // click comes.
  const auto pedra = [this](const char* Nome, const QString& Texto, const QString& Dica,
                            std::function<void()> Comando) {
    auto* b = new QToolButton(tsIdentificacao);
    b->setObjectName(QLatin1String(Nome));
    b->setText(Texto);
    b->setToolTip(Dica);
    connect(b, &QToolButton::clicked, this, [Comando] { RunGuarded(Comando); });
    return b;
  };
  btnAtualizaQtdLotes =
      pedra("btnAtualizaQtdLotes", QStringLiteral("Qtd. Lotes"),
            QStringLiteral("Atualiza Quantidade com Dados dos Lotes"), [this] { AtualizaQuantidadeLotes(); });
  btnCaixas = pedra("btnCaixas", QStringLiteral("Caixas"), QStringLiteral("Caixas"),
                    [] { TfQXSMDI::RunTarget(QStringLiteral("TfdSelCaixaLote")); });
  btnAtualizaMetragem = pedra("btnAtualizaMetragem", QStringLiteral("Metragem"),
                              QStringLiteral("Atualiza Metragem do Item "), [this] { AtualizaMetragemItem(); });
  btnSelLotesRef = pedra("btnSelLotesRef", QStringLiteral("Lotes Ref."),
                         QStringLiteral("Selecao de Lotes - Geracao de Movimento por Referencia"),
                         [this] { SelecaoLotesReferencia(); });
  btnDetalhaItem =
      pedra("btnDetalhaItem", QStringLiteral("Detalhamento"), QStringLiteral("Detalhamento de Itens - Recortados"),
            [] { TfQXSMDI::RunTarget(QStringLiteral("TfDetalhaItem")); });
  hb->addWidget(btnRecalcular);
  hb->addWidget(btnSaldos);
  hb->addWidget(btnCustom);
  for (QToolButton* b : {btnAtualizaQtdLotes, btnCaixas, btnAtualizaMetragem, btnSelLotesRef, btnDetalhaItem})
    hb->addWidget(b);
  hb->addStretch();
  v->addLayout(hb);
  v->addStretch();

  // Tributos
  tsTributos = new QWidget;
  tsTributos->setObjectName(QStringLiteral("tsTributos"));
  PageCtrl->addTab(tsTributos, QStringLiteral("Tributos"));
  dsTrbItem = new TDataSource(this);
  dsTrbItem->setObjectName(QStringLiteral("dsTrbItem"));
  grdTributos = new TQXSDBGrid(tsTributos);
  grdTributos->setObjectName(QStringLiteral("grdTributos"));
  grdTributos->SetDataSource(dsTrbItem);
  (new QVBoxLayout(tsTributos))->addWidget(grdTributos);

  // Exportação
  tsExportacao = new QWidget;
  tsExportacao->setObjectName(QStringLiteral("tsExportacao"));
  PageCtrl->addTab(tsExportacao, QStringLiteral("Exportação"));
  auto* fx = new QFormLayout(tsExportacao);
  cREGISTROEXPORTACAO = edit(tsExportacao, "cREGISTROEXPORTACAO", "REGISTROEXPORTACAO");
  lblRegistroExportacao = Rotulo(QStringLiteral("Registro de Exportação:"), cREGISTROEXPORTACAO, tsExportacao);
  fx->addRow(lblRegistroExportacao, cREGISTROEXPORTACAO);
  cDATARE = edit(tsExportacao, "cDATARE", "DATARE");
  lblDataRE = Rotulo(QStringLiteral("Data do Registro:"), cDATARE, tsExportacao);
  fx->addRow(lblDataRE, cDATARE);

  // These calls must come before the tab order and the connections below, which use the pages and
  // controls they set up.
  CriaPaginasItem();
  CriaPaginaLote();
  // the pages in their tab order
  int ordem = 0;
  // Positions are filled from the left, so a page already placed is not moved by later ones. The
  // index is looked up afresh for each page because every move can shift the rest.
  for (QWidget* p : {tsIdentificacao, tsLote, tsCamposCompl, tsHistorico, tsTabelas, tsTributos, tsRateios,
                     tsIntegracoes, tsOutrosValores, tsExportacao, tsAnexos, tsImportacao})
    PageCtrl->tabBar()->moveTab(PageCtrl->indexOf(p), ordem++);
  PageCtrl->setCurrentWidget(tsIdentificacao);
  // Connected after the pages are in place, so adding and reordering them does not run
  // PaginaAlterada.
  connect(PageCtrl, &QTabWidget::currentChanged, this, [this](int i) { RunGuarded([this, i] { PaginaAlterada(i); }); });
  connect(PageCtrl, &QTabWidget::currentChanged, this, [this] { AtualizaAjuda(); });
  connect(pcIntegracoes, &QTabWidget::currentChanged, this, [this] { AtualizaAjuda(); });
  // textEdited reports typing but not text set by code, so showing another item's unit does not
  // raise the warning about the quantity.
  connect(cCODUND->Edit(), &QLineEdit::textEdited, this, [this] { RunGuarded([this] { cCODUNDChange(); }); });

  // Focus events arrive at the inner line edit, not at the lookup around it, so the filter goes
  // there.
  for (TQXSLookupSearchKey* k : {cCODIGOPRD, cIDPRD, cVALORCODIGOPRD})
    k->Edit()->installEventFilter(this);
  cHISTORICOItem->installEventFilter(this);
  connect(cmbPrecoUnitario, &QComboBox::currentIndexChanged, this,
          [this](int i) { RunGuarded([this, i] { cmbPrecoUnitarioChange(i); }); });
  SetControlOnClick(btnNovo, [this] { btnNovoItemClick(); });
  SetControlOnClick(btnSalvar, [this] { btnSalvarItemClick(); });
  // the focus leaves the control first, so that its pending text is written
  SetControlOnClick(btnOK, [this] {
    ToolbarAction->setFocus();
    btnOKClick();
  });
  const auto atalho = [this](const char* Nome, const QKeySequence& Tecla, std::function<void()> Comando) {
    auto* a = new QAction(this);
    a->setObjectName(QLatin1String(Nome));
    a->setShortcut(Tecla);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    connect(a, &QAction::triggered, this, [Comando] { RunGuarded(Comando); });
  };
  atalho("actSaldos", QKeySequence(QStringLiteral("Ctrl+Shift+T")), [this] { MostraSaldos(); });
  atalho("actFechar", QKeySequence(Qt::Key_Escape), [this] { Close(); });
  setMinimumSize(640, 420);
  resize(900, 540);
}

TfdItemMovimento::~TfdItemMovimento()
{
  // The test keeps the destruction of some other instance from clearing the shared pointer.
  if (fdItemMovimento == this)
    fdItemMovimento = nullptr;
}

// Reads the global at each call and may give null. FormCreate refuses to go on without a module,
// while FormDestroy and CampoTipo test for it.
TdmMovimento* TfdItemMovimento::Modulo() const { return dmMovimentoI; }

void TfdItemMovimento::FormCreate()
{
  TdmMovimento* m = Modulo();
  if (!m)
    throw Exception(QStringLiteral("O movimento não está aberto para edição."));
  TDataSet* itens = m->TItmMov();
  dsChild->SetDataSet(itens);
  SetMainDataSource(dsChild);
  // the item dataset belongs to the movement's module: the form only posts the cached item
  ShareMainDataSet = false;
  TfQXSEdit::FormCreate();
  ControlUpdates = false;
  CommitOnPost = false;
  dsTrbItem->SetDataSet(m->DataSet(mcTTrbItmMov));
  dsLotePrd->SetDataSet(m->DataSet(mcTLotePrd));
  dsItmLotePrd->SetDataSet(m->DataSet(mcTItmLotePrd));
  // The former handler is kept so that ItemAfterScroll can call it and FormDestroy can put it
  // back. The new one captures this form and must not stay on the dataset after the form is gone.
  FAfterScrollAnterior = itens->AfterScroll;
  itens->AfterScroll = [this](TDataSet* D) { ItemAfterScroll(D); };
  // From here on there is something for FormDestroy to undo. If an earlier step throws, the flag
  // stays false and the module's handler and filters are left alone.
  FLigado = true;
  m->SetFiltraDetalhesItem(true);
  FiltraFiscalItem();
  ConfiguraFiltros();
  // Forgetting the last item shown makes the AtualizaProduto call at the end of
  // ConfiguraTipoMovimento load the description again for an item that has a key.
  FIdPrdAtual.clear();
  FSeqAtual.clear();
  ConfiguraTipoMovimento();
  IPermission* p = QXSApplication()->Permission.get();
  // Without a permission object the button stays disabled.
  btnSaldos->setEnabled(p && p->TemPermissaoMenu(kDireitoSaldos, 0));
}

void TfdItemMovimento::DoStateChange()
{
  // The base class goes first: it may enable buttons for the new state, and AplicaPermissao then
  // turns them off again if the user lacks the right.
  TfQXSEdit::DoStateChange();
  AplicaPermissao();
  // The caption depends on the state, as an item being inserted shows no product. Before
  // FormCreate has finished binding, the event is ignored.
  if (FLigado)
    MontaTitulo();
}

void TfdItemMovimento::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  AplicaPermissao();
}

// Only takes away: with the right to edit it returns at once and leaves the state chosen by the
// base class.
void TfdItemMovimento::AplicaPermissao()
{
  // the toolbar's own rules never enable what the rights keep off
  if (FPodeEditar)
    return;
  for (QWidget* w :
       std::initializer_list<QWidget*>{btnNovo, btnExcluir, btnSalvar, btnDesfazer, btnOK, cmbPrecoUnitario})
    w->setEnabled(false);
  actRecalcular->setEnabled(false);
}

void TfdItemMovimento::FormShow()
{
  TfQXSEdit::FormShow();
  AplicaPermissao();
  ConfiguraExportacaoImportacao();
  MontaTitulo();
  // the item starts at its product, under the type's code mode
  for (TQXSLookupSearchKey* k : {cCODIGOPRD, cVALORCODIGOPRD, cIDPRD})
    if (k->isVisibleTo(this) && k->isEnabled() && k->Edit()->isEnabled()) {
      // The visibility test skips the lookups of a hidden panel: with VALORCODIGOPRD the panel of
      // cCODIGOPRD is hidden, so the focus goes to cVALORCODIGOPRD.
      PageCtrl->setCurrentWidget(tsIdentificacao);
      k->Edit()->setFocus(Qt::OtherFocusReason);
      break;
    }
}

void TfdItemMovimento::FormCloseQuery()
{
  TDataSet* itens = GetDataSet();
  // The question is asked when the form closes without a modal result while the item is in edit or
  // insert. Answering No runs Abort, which leaves before the base class is reached and keeps the
  // form open.
  if (ModalResult() == mrNone && itens && (itens->State() == dsEdit || itens->State() == dsInsert) &&
      MessageDlg(QStringLiteral("Abandona as alterações ?"), mtConfirmation, mbYes | mbNo) != mrYes)
    Abort();
  TfQXSEdit::FormCloseQuery();
}

// The module outlives the form, so whatever FormCreate changed in it is put back here. The module
// may also have gone first, hence the null test.
void TfdItemMovimento::FormDestroy()
{
  TdmMovimento* m = Modulo();
  if (FLigado && m) {
    m->TItmMov()->AfterScroll = FAfterScrollAnterior;
    m->SetFiltraDetalhesItem(false);
    // A pending fiscal edit is posted while the filter still holds the item's record; the filter
    // is lifted afterwards.
    if (TDataSet* fiscal = m->TitmmovFiscal(); fiscal && fiscal->Active()) {
      if (fiscal->State() == dsEdit || fiscal->State() == dsInsert)
        fiscal->Post();
      fiscal->SetFiltered(false);
    }
  }
  // Cleared before the base call, so data events raised while it runs no longer reach the unit and
  // caption logic.
  FLigado = false;
  TfQXSEdit::FormDestroy();
}

// ---------------------------------------------------------------------------
// Type configuration

namespace {

// Gives null when the module, the type or the column is missing. The two readers below turn that
// into 0 or an empty text, so their callers need no test.
const TTMVItem* CampoTipo(TdmMovimento* M, const char* Nome)
{
  TTMV* t = M ? M->GetTmv() : nullptr;
  return t ? t->ProcuraCampo(QLatin1String(Nome)) : nullptr;
}
// A missing or null column reads as 0, so an unset switch counts as off.
int InteiroTipo(TdmMovimento* M, const char* Nome)
{
  const TTMVItem* c = CampoTipo(M, Nome);
  return c && !c->Nulo() ? c->GetAsInteger() : 0;
}
// The trim lets a padded column value compare equal: "P " is read as "P".
QString TextoTipo(TdmMovimento* M, const char* Nome)
{
  const TTMVItem* c = CampoTipo(M, Nome);
  return c && !c->Nulo() ? c->GetAsString().trimmed() : QString();
}

}  // namespace

// Applies the field properties of the item dataset to the controls bound to dsChild. Widgets with
// no item field are skipped and keep their state. Labels come in a second pass, because they copy
// the state that the first one gave their controls.
void TfdItemMovimento::AjustaControlesPorCampos()
{
  TDataSet* itens = GetDataSet();
  for (QWidget* w : findChildren<QWidget*>()) {
    QString campos;
    // the apportionment selectors write a record of their own, not the item
    if (auto* k = qobject_cast<TQXSLookupControl*>(w); k && k->DataSource() == dsChild)
      campos = k->DataField();
    else if (auto* d = dynamic_cast<IQXSDataAware*>(w); d && d->DataSource() == dsChild)
      campos = w->property("DataField").toString();
    if (campos.isEmpty())
      continue;
    // A control may be bound to a list of fields, such as "CODFAB;NUMNOFABRIC", so the whole list
    // is passed. The answer for 1 decides whether it is shown; a true answer for 0 disables it.
    w->setVisible(PropriedadeCampos(itens, campos, 1));
    w->setEnabled(!PropriedadeCampos(itens, campos, 0));
  }
  for (TQXSLabel* r : findChildren<TQXSLabel*>())
    if (QWidget* c = r->FocusControl()) {
      // isHidden reads the control's own flag. isVisible would also be false for a control on a
      // tab that is not current, or before the form is shown, and the label would vanish with it.
      r->setVisible(!c->isHidden());
      r->setEnabled(c->isEnabled());
    }
}

void TfdItemMovimento::ConfiguraTipoMovimento()
{
  TdmMovimento* m = Modulo();
  PageCtrl->setCurrentWidget(tsIdentificacao);
  // Comes before the rest, because the row headings below are derived from the controls'
  // visibility and later steps then adjust single controls, such as cIDPRD.
  AjustaControlesPorCampos();

  gbValores->setVisible(InteiroTipo(m, "USADESCIT") != 0 || InteiroTipo(m, "USADESPIT") != 0);
  // item taxes: the type uses them and has some, or the movement already holds some
  TDataSet* trb = m->DataSet(mcTTrbItmMov);
  // The table is counted only when USATRBIT is on. Taxes already present show the page even with
  // the switch off, so that existing values can still be seen.
  const bool tributos =
      (InteiroTipo(m, "USATRBIT") != 0 &&
       ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM TTRBTMV WHERE CODCOLIGADA = :1 AND CODTMV = :2 AND "
                                   "ITEMOUMOVIMENTO = 'I'"),
                    {m->GetCodColigada(), m->GetCodTmv()}, 0)
               .toInt() > 0) ||
      (trb && trb->Active() && !trb->IsEmpty());
  PageCtrl->setTabVisible(PageCtrl->indexOf(tsTributos), tributos);
  // A type without its own name for the discount or the expense keeps the caption set in the
  // constructor.
  for (auto [rotulo, coluna] : {std::pair<QLabel*, const char*>{lblDesconto, "NOMEDESCIT"}, {lblDespesa, "NOMEDESPIT"}})
    if (const QString nome = TextoTipo(m, coluna); !nome.isEmpty())
      rotulo->setText(nome);
  lblValor->setVisible(!cVALORDESC->isHidden() || !cVALORDESP->isHidden());
  lblPercentual->setVisible(!cPERCENTUALDESC->isHidden() || !cPERCENTUALDESP->isHidden());

  const qint64 fontes = qint64(InteiroTipo(m, "BUSCARPRECOEM"));
  // A choice makes sense from two known sources up: 256 + 32 = 288 has two bits and shows the
  // selector, while 256 alone hides it. The mask keeps unknown bits out of the count.
  const bool escolhe = qPopulationCount(quint64(fontes & kBitsFontes)) > 1;
  lblSelecaoPreco->setVisible(escolhe);
  cmbPrecoUnitario->setVisible(escolhe);
  // An equality and not a bit test: 16384 alone shows the box, but 16384 + 256 = 16640 does not.
  // One of the two price formulas must be the sole source.
  chkPRECOEDITADO->setVisible(fontes == 16384 || fontes == 32768);

  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  btnSaldos->setVisible(par && par->EstoqueAtivo());
  AtualizaBotoesLote();

  // without the right to change the movement the item is only shown
  m->VerificaPermissoesMov();
  // The right to insert is enough only while the movement itself is new. On an existing movement
  // it takes the right to change; otherwise the form just displays the item.
  FPodeEditar = m->PermiteAlterar() || (m->EmInclusao() && m->PermiteIncluir());
  for (QWidget* w :
       std::initializer_list<QWidget*>{btnNovo, btnExcluir, btnSalvar, btnDesfazer, btnOK, cmbPrecoUnitario})
    w->setEnabled(FPodeEditar);
  actRecalcular->setEnabled(FPodeEditar);
  grdTributos->setEditTriggers(FPodeEditar ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
  // The base class gets the same answer as the buttons, so records are not inserted, deleted or
  // changed by another way.
  CanInsert = CanDelete = CanEdit = FPodeEditar;

  // These steps need the rights settled first: ConfiguraCodigoProduto enables cIDPRD from
  // FPodeEditar. AtualizaProduto comes last and fills in the current item.
  ConfiguraCodigoProduto();
  CarregaFontesPreco();
  ConfiguraPaginasItem();
  AtualizaProduto();
}

// Points the product lookups at the column by which the movement type identifies products. The
// column for the code and the one for the description come back through reference arguments; an
// empty description column falls back to NOMEFANTASIA.
void TfdItemMovimento::ConfiguraCodigoProduto()
{
  TdmMovimento* m = Modulo();
  QString c;
  m->CodigoProdutoPorTipo(c);
  QString d;
  m->CampoDescricaoProduto(d);
  if (d.isEmpty())
    d = QStringLiteral("NOMEFANTASIA");
  // Kept for MontaTitulo, which shows the product under the same code in the caption.
  FCampoCodigo = c;
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  if (c == QLatin1String("VALORCODIGOPRD")) {
    pnlEAN->show();
    pnlCodigoPrd->hide();
    cIDPRD->SetListField(d);
    cIDPRD->setEnabled(false);
    // Returns early, so the key and data fields of the hidden code panel are left unchanged.
    return;
  }
  pnlEAN->hide();
  pnlCodigoPrd->show();
  cIDPRD->setEnabled(FPodeEditar);
  // The configured mask is meant for CODIGOPRD. The other code columns that get this far,
  // CODIGOREDUZIDO included, receive an empty one, which also removes any mask set before.
  const QString mascara = par ? (c == QLatin1String("CODIGOREDUZIDO") ? QString() : par->MascCodProd()) : QString();
  if (c == QLatin1String("CODIGOPRD") || c == QLatin1String("CODIGOREDUZIDO"))
    cCODIGOPRD->SetEditMask(mascara.trimmed());
  else
    cCODIGOPRD->SetEditMask(QString());
  // This code is keyed by two columns together. The key and the data field take the same list in
  // the same order, so that each part of the key is written to its own item field.
  if (c == QLatin1String("NUMNOFABRIC")) {
    const QString chave = QStringLiteral("CODFAB;") + c;
    for (TQXSLookupSearchKey* k : {cCODIGOPRD, cIDPRD}) {
      k->SetKeyField(chave);
      k->SetDataField(chave);
    }
    cCODIGOPRD->SetListField(c + u';' + d + QStringLiteral(";CODFAB"));
    cIDPRD->SetListField(d + u';' + c + QStringLiteral(";CODFAB"));
    return;
  }
  // With CODIGOREDUZIDO and NOMEFANTASIA, for instance, the first lookup lists
  // "CODIGOREDUZIDO;NOMEFANTASIA" and the second the reverse. Both store the code, so a product
  // chosen in either one sets the same field.
  for (TQXSLookupSearchKey* k : {cCODIGOPRD, cIDPRD}) {
    k->SetKeyField(c);
    k->SetDataField(c);
  }
  cCODIGOPRD->SetListField(c + u';' + d);
  cIDPRD->SetListField(d + u';' + c);
}

void TfdItemMovimento::ConfiguraFiltros()
{
  TdmMovimento* m = Modulo();
  const int n = m->GetCodColigada();
  // active products of the company, of the kind the type identifies
  QString produto = QStringLiteral("CODCOLIGADA = %1 AND ((INATIVO <> 1) OR (INATIVO IS NULL))").arg(n);
  const QString tipo = TextoTipo(m, "TIPOIDENTIFIC");
  // Any other value of the setting, including an empty one, adds no condition and leaves both
  // kinds selectable.
  if (tipo == QLatin1String("P") || tipo == QLatin1String("S"))
    produto += QStringLiteral(" AND TIPO = ") + Aspas(tipo);
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  // Under this option only products flagged ULTIMONIVEL = 1 can be chosen.
  if (par && par->OpcaoMascProd() == 1)
    produto += QStringLiteral(" AND ULTIMONIVEL = 1");
  cCODIGOPRD->SetFilter(produto);
  cIDPRD->SetFilter(produto);
  // Holds for types that use another code; for VALORCODIGOPRD it is replaced just below.
  cVALORCODIGOPRD->SetFilter(QStringLiteral("(CODCOLIGADA IS NULL)"));
  QString c;
  m->CodigoProdutoPorTipo(c);
  if (c == QLatin1String("VALORCODIGOPRD")) {
    // One arg call is enough, since Qt replaces every occurrence of %1: with company 1 both
    // conditions read CODCOLIGADA = 1.
    cVALORCODIGOPRD->SetFilter(
        QStringLiteral("CODCOLIGADA = %1 AND TIPO = '1' AND IDPRD IN ( SELECT A.IDPRD FROM TPRD A "
                       "WHERE A.CODCOLIGADA = %1 AND ((A.INATIVO <> 1) OR (A.INATIVO IS NULL)))")
            .arg(n));
    // Here arg works on the added literal alone, as a member call binds tighter than +, so the
    // text already in produto is not searched for markers.
    cIDPRD->SetFilter(produto + QStringLiteral(" AND IDPRD in ( SELECT A.IDPRD FROM TPRDCODIGO A WHERE A.CODCOLIGADA = "
                                               "%1 AND A.TIPO = '1')")
                                    .arg(n));
  }
  // Starts with no restriction; ConfiguraUnidades narrows both lookups once there is a product.
  for (TQXSLookupSearchKey* k : {cCODUND, cDESCUND})
    k->SetFilter(QString());
}

void TfdItemMovimento::CarregaFontesPreco()
{
  // Adding the first entry to an empty combo selects it. Without this flag the handler would take
  // that for a choice by the user and fetch a price.
  FConfigurandoFontes = true;
  cmbPrecoUnitario->clear();
  TdmMovimento* m = Modulo();
  const qint64 fontes = qint64(InteiroTipo(m, "BUSCARPRECOEM"));
  // The same test decides in ConfiguraTipoMovimento whether the selector is visible, so the two
  // must change together.
  if (qPopulationCount(quint64(fontes & kBitsFontes)) > 1) {
    const TCacheParItemGerais* par = ParametrosGeraisAtuais();
    cmbPrecoUnitario->addItem(QStringLiteral("Nenhum"));
    if (par) {
      const QString nomes[] = {par->NomeDoPrecoProd1(), par->NomeDoPrecoProd2(), par->NomeDoPrecoProd3(),
                               par->NomeDoPrecoProd4(), par->NomeDoPrecoProd5()};
      const bool usa[] = {par->UsaPrecoProd1(), par->UsaPrecoProd2(), par->UsaPrecoProd3(), par->UsaPrecoProd4(),
                          par->UsaPrecoProd5()};
      // Bit i stands for price i + 1: i = 3 tests bit 8 and adds the name of the fourth price. A
      // price whose bit is set is still left out when the parameters do not use it.
      for (int i = 0; i < 5; ++i)
        if ((fontes & (qint64(1) << i)) && usa[i])
          cmbPrecoUnitario->addItem(nomes[i]);
    }
    const bool estoque = par && par->EstoqueAtivo();
    const bool contratos = par && par->ContratosAtivo();
    // A source needs its bit and its condition: bit 32 is listed only with the stock module
    // active, bit 8192 only with contracts active. Without parameters just the unconditional
    // sources remain.
    for (const TFontePreco& f : kFontes)
      if ((fontes & f.Bit) && (f.Condicao == 0 || (f.Condicao == 1 && estoque) || (f.Condicao == 2 && contratos)))
        cmbPrecoUnitario->addItem(QString::fromUtf8(f.Nome));
  }
  // No entry is selected, so picking "Nenhum", at index 0, still counts as a change and reaches
  // the handler.
  cmbPrecoUnitario->setCurrentIndex(-1);
  FConfigurandoFontes = false;
}

void TfdItemMovimento::ConfiguraExportacaoImportacao()
{
  TdmMovimento* m = Modulo();
  TDataSet* cab = m->TMov();
  // A header without IDNAT leaves the code empty, which hides both the export and the import page.
  const QVariant idNat = cab->FieldByName(QStringLiteral("IDNAT"))->Value();
  QString codNat;
  if (!idNat.isNull())
    codNat = ExecSQLValor(QStringLiteral("SELECT CODNAT FROM DNATUREZA WHERE CODCOLIGADA = :1 AND IDNAT = :2"),
                          {m->GetCodColigada(), idNat}, QString())
                 .toString()
                 .trimmed();
  // The first digit of the operation code decides: "7.101" shows the export page and "3.101" the
  // import page. FormShow works this out again at each showing, as the header may have changed in
  // between.
  const bool exporta = codNat.startsWith(u'7');
  PageCtrl->setTabVisible(PageCtrl->indexOf(tsExportacao), exporta);
  PageCtrl->setTabVisible(PageCtrl->indexOf(tsImportacao), codNat.startsWith(u'3'));
  TDataSet* itens = GetDataSet();
  // Export data left from a former operation code is cleared, but only on an item already being
  // edited. The null test keeps an item with nothing to clear from being marked as changed.
  if (!exporta && itens->State() == dsEdit)
    for (const char* c : {"REGISTROEXPORTACAO", "DATARE"})
      if (TField* f = itens->FindField(QLatin1String(c)); f && !f->IsNull()) {
        f->Clear();
        m->MarcaItemAlterado();
        m->MarcaMovAlterado();
      }
}

// ---------------------------------------------------------------------------
// Product, units, caption

void TfdItemMovimento::ItemAfterScroll(TDataSet* DataSet)
{
  // The former handler runs first, so its own reaction to the new row is done before the form
  // reads the item.
  if (FAfterScrollAnterior)
    FAfterScrollAnterior(DataSet);
  AtualizaProduto();
  if (TdmMovimento* m = Modulo()) {
    // The lots and serial numbers follow the item now current, as do the fiscal record and the
    // apportionment totals below.
    m->FiltraLotesItem();
    m->FiltraNumSerieItem();
  }
  FiltraFiscalItem();
  AtualizaTotaisRateio();
  // The next item gets its own warning about a changed unit.
  FAvisouUnidade = false;
}

void TfdItemMovimento::AtualizaProduto()
{
  TDataSet* itens = GetDataSet();
  if (!itens || !itens->Active())
    return;
  const QVariant idPrd = itens->FieldByName(QStringLiteral("IDPRD"))->Value();
  const QVariant seq = itens->FieldByName(QStringLiteral("NSEQITMMOV"))->Value();
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  TdmMovimento* m = Modulo();
  // Comparing with the last item shown avoids a query and a new caption on each call. The sequence
  // is compared too, because two items of the same product still differ in NSEQITMMOV.
  if (idPrd != FIdPrdAtual || seq != FSeqAtual) {
    QString descricao;
    if (!idPrd.isNull())
      descricao = ExecSQLValor(QStringLiteral("SELECT DESCRICAO FROM TPRD WHERE CODCOLIGADA = :1 AND IDPRD = :2"),
                               {m->GetCodColigada(), idPrd}, QString())
                      .toString();
    lblDescricaoPrd->setText(descricao);
    FIdPrdAtual = idPrd;
    FSeqAtual = seq;
    // A price source picked for the former item must not appear chosen for this one, and clearing
    // it must not fetch a price.
    FConfigurandoFontes = true;
    cmbPrecoUnitario->setCurrentIndex(-1);
    FConfigurandoFontes = false;
    MontaTitulo();
    AtualizaBotoesLote();
  }
  // the multiple of the product for the type's direction
  const QString codTmv = m->GetCodTmv();
  if (idPrd.isNull()) {
    lblMultiploValor->setText(QStringLiteral("0,00"));
  } else if (codTmv.startsWith(u'1') || codTmv.startsWith(u'2')) {
    // Type "1.2.01" reads MULTIPLOPRD and "2.2.01" reads MULTIPLOPRDVENDA. A column name cannot be
    // a query parameter, so it is placed in the text, chosen from these two constants, while the
    // values are bound.
    const QString coluna = codTmv.startsWith(u'1') ? QStringLiteral("MULTIPLOPRD") : QStringLiteral("MULTIPLOPRDVENDA");
    const double multiplo =
        ExecSQLValor(QStringLiteral("SELECT %1 FROM TPRD WHERE CODCOLIGADA = :1 AND IDPRD = :2").arg(coluna),
                     {m->GetCodColigada(), idPrd}, 0)
            .toDouble();
    lblMultiploValor->setText(DbConvert::FormatFloat(QStringLiteral("0.00"), multiplo));
  }
  Q_UNUSED(par);
}

// A missing dataset or field gives an empty text, so the caption can be built for any code column.
QString TfdItemMovimento::Texto(const QString& Campo) const
{
  TField* f = GetDataSet() ? GetDataSet()->FindField(Campo) : nullptr;
  return f ? f->AsString().trimmed() : QString();
}

void TfdItemMovimento::MontaTitulo()
{
  TDataSet* itens = GetDataSet();
  if (!itens || !itens->Active() || itens->IsEmpty()) {
    SetCaption(BaseCaption);
    return;
  }
  // With BaseCaption "Item", sequence 3, code 01.02 and description Parafuso the caption reads
  // "Item: 3// Produto: 01.02 - Parafuso"; during an insert it stops at "Item: 3".
  QString texto = itens->FieldByName(QStringLiteral("NSEQITMMOV"))->AsString();
  if (itens->State() != dsInsert)
    texto +=
        QStringLiteral("// Produto: ") + Texto(FCampoCodigo) + QStringLiteral(" - ") + Texto(QStringLiteral("DESCPRD"));
  SetCaption(BaseCaption + QStringLiteral(": ") + texto);
}

QString TfdItemMovimento::MensagemProduto(const QString& Codigo) const
{
  return QStringLiteral("Produto / Serviço ") + Codigo +
         QStringLiteral(" não foi cadastrado,está inativo ou não está disponível para movimentações.");
}

// Runs after the focus has left a product lookup. Besides refreshing the product, it looks up a
// CODRPR by the header's CODCFO and the item's CODTB3FAT and writes it to the header. With no
// CODCFO, no such item field or no match, the header is left as it is.
void TfdItemMovimento::cLOOKIDPRDExit()
{
  AtualizaProduto();
  TdmMovimento* m = Modulo();
  TDataSet* cab = m->TMov();
  const QString cfo = cab->FieldByName(QStringLiteral("CODCFO"))->AsString();
  TField* tb3 = GetDataSet()->FindField(QStringLiteral("CODTB3FAT"));
  if (cfo.isEmpty() || !tb3)
    return;
  const QString rpr =
      ExecSQLValor(QStringLiteral(
                       "SELECT CODRPR FROM ZREPPRD(NOLOCK) WHERE CODCFO=:A AND CODTBFAT=:B AND CODCOLIGADA=:C"),
                   {cfo, tb3->AsString(), m->GetCodColigada()}, QString())
          .toString();
  if (rpr.isEmpty())
    return;
  // A field can be assigned only in edit or insert state; a header already in one of them keeps
  // its pending changes.
  if (cab->State() != dsEdit && cab->State() != dsInsert)
    cab->Edit();
  cab->FieldByName(QStringLiteral("CODRPR"))->SetAsString(rpr);
}

void TfdItemMovimento::ConfiguraUnidades()
{
  TdmMovimento* m = Modulo();
  TDataSet* itens = GetDataSet();
  const int cadastra = InteiroTipo(m, "CADASTRAUNID");
  const int idPrd = itens->FieldByName(QStringLiteral("IDPRD"))->AsInteger();
  // Only the settings 1 and 2 restrict the units, and both need a product to do so.
  if ((cadastra != 1 && cadastra != 2) || idPrd <= 0)
    return;
  const QString controle =
      ExecSQLValor(QStringLiteral("SELECT CODUNDCONTROLE FROM TPRD WHERE CODCOLIGADA = :1 AND IDPRD = :2"),
                   {m->GetCodColigada(), idPrd}, QString())
          .toString()
          .trimmed();
  // With a fixed base unit the product must agree with it: base "KG" against a product controlled
  // in "UN" is refused. An empty base unit passes, an empty control unit does not.
  if (TextoTipo(m, "QUALTIPOUNID") == QLatin1String("F")) {
    if (controle.isEmpty())
      throw Exception(QStringLiteral("A unidade de controle deste produto não foi preenchida"));
    QString base;
    m->UnidadeBaseItem(base);
    if (!base.trimmed().isEmpty() && base.trimmed() != controle)
      throw Exception(QStringLiteral("A Unidade-base fixa deste tipo de movimento é inválida para este produto."));
  }
  QString filtro;
  // Setting 1 offers the units that share the product's control unit as their base, for instance
  // CODUNDBASE = 'KG'; with no control unit there is no restriction. Setting 2 offers just the
  // units registered for the product in TPRDUND.
  if (cadastra == 1) {
    if (!controle.isEmpty())
      filtro = QStringLiteral("CODUNDBASE = ") + Aspas(controle);
  } else {
    filtro = QStringLiteral(" CODUND in ( SELECT B.CODUND FROM TPRDUND B  WHERE B.CODCOLIGADA = %1 AND B.IDPRD = %2)")
                 .arg(m->GetCodColigada())
                 .arg(idPrd);
  }
  // Both lookups write CODUND, one by code and one by description, so they must offer the same
  // units.
  for (TQXSLookupSearchKey* k : {cCODUND, cDESCUND})
    k->SetFilter(filtro);
}

void TfdItemMovimento::dsChildDataChange(TDataSource* Sender, TField* Field)
{
  TfQXSEdit::dsChildDataChange(Sender, Field);
  TDataSet* itens = GetDataSet();
  if (!FLigado || !itens || !itens->Active())
    return;
  // A null field means that the whole record changed, as on a move to another item. Otherwise only
  // a new product affects the choice of units.
  if (!Field || Field->FieldName == QLatin1String("IDPRD"))
    ConfiguraUnidades();
}

void TfdItemMovimento::cCODUNDChange()
{
  TdmMovimento* m = Modulo();
  TDataSet* itens = GetDataSet();
  // A new item, or one in a new movement, has no earlier quantity that the change of unit could
  // put in doubt.
  if (!m || !itens || itens->State() == dsInsert || m->TMov()->State() == dsInsert)
    return;
  // OldValue is the unit as read, not the one already changed in this edit.
  const QString lida = itens->FieldByName(QStringLiteral("CODUND"))->OldValue().toString().trimmed();
  // once as the typed unit leaves the one read, not at every keystroke
  const bool outra = cCODUND->Edit()->text().trimmed() != lida;
  // exchange sets the flag and returns its former value, so the message comes once. With "UN"
  // read, typing "K" warns and "KG" does not; going back to "UN" clears the flag, and the next
  // change warns again.
  if (outra && !std::exchange(FAvisouUnidade, true))
    MessageDlg(QStringLiteral("Ao alterar a unidade do item de movimento, verifique a quantidade."), mtWarning, mbOK);
  if (!outra)
    FAvisouUnidade = false;
}

void TfdItemMovimento::cmbPrecoUnitarioChange(int Indice)
{
  // Skips the changes made by code while the list is filled or reset, and an index of -1, which
  // has no text to search by.
  if (FConfigurandoFontes || Indice < 0)
    return;
  Modulo()->BuscaPrecoPorNome(cmbPrecoUnitario->itemText(Indice));
}

// ---------------------------------------------------------------------------
// Commands

void TfdItemMovimento::btnNovoItemClick()
{
  // the pending value of the control goes to the record first
  ToolbarAction->setFocus();
  btnNovoClick();
}

void TfdItemMovimento::btnSalvarItemClick()
{
  ToolbarAction->setFocus();
  TdmMovimento* m = Modulo();
  // The fiscal record lives in a dataset of its own, apart from the one the form saves, so its
  // pending edit is posted here.
  if (TDataSet* fiscal = m->TitmmovFiscal(); fiscal && (fiscal->State() == dsEdit || fiscal->State() == dsInsert))
    fiscal->Post();
  btnSalvarClick();
  // Once an inserted item is saved the caption can show its product.
  MontaTitulo();
}

// The order matters: text still in a control goes to the record and the item is posted, so that
// the calculation reads the new values. The apportionments are rebuilt last, from the recalculated
// movement.
void TfdItemMovimento::Recalcula()
{
  TdmMovimento* m = Modulo();
  TDataSet* itens = GetDataSet();
  UpdateRecordIfEditing();
  m->MarcaItemAlterado();
  if (itens->State() == dsEdit || itens->State() == dsInsert)
    itens->Post();
  // The calculation may move through the items, so the current one is remembered.
  const TBookmark marca = itens->GetBookmark();
  m->CalculaMovimento();
  m->RegeraRateiosMovimento();
  // If the bookmark no longer leads to a record, the cursor simply stays where the calculation
  // left it; the totals are already done.
  try {
    itens->GotoBookmark(marca);
  } catch (const Exception&) {
  }
}

void TfdItemMovimento::MostraSaldos()
{
  const int idPrd = GetDataSet()->FieldByName(QStringLiteral("IDPRD"))->AsInteger();
  // A null product reads as 0, and there is no balance to show for it.
  if (idPrd == 0)
    return;
  // The balance form is reached by service name and not by a direct call, so its absence shows up
  // here and is reported with a hint.
  if (!IsModuleServiceRegistered(kSaldoPrd))
    throw Exception(MenuTargetMissingHint(QStringLiteral("TfdSaldoPrd")));
  CallModuleService(kSaldoPrd, {idPrd, 1});
}

bool TfdItemMovimento::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == cHISTORICOItem && Event->type() == QEvent::KeyPress && FPodeEditar && Modulo()) {
    // a key marks the history record changed, a character the item too
    const bool caractere = !static_cast<QKeyEvent*>(Event)->text().isEmpty();
    RunGuarded([this, caractere] {
      TdmMovimento* m = Modulo();
      TDataSet* hst = m->cdsHSTITEM();
      // One mark per record is enough; further keys find MODIFICADO already set. The key itself is
      // not consumed and goes on to the editor.
      if (hst && hst->Active() && !hst->FieldByName(QStringLiteral("MODIFICADO"))->AsBoolean())
        m->MarcaHistoricoItemAlterado();
      if (caractere)
        m->MarcaItemAlterado();
    });
  }
  if (Watched == edLocalizaLote && Event->type() == QEvent::KeyPress) {
    const int tecla = static_cast<QKeyEvent*>(Event)->key();
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
      RunGuarded([this] { LocalizaLote(); });
      // Enter is consumed, so it starts the search for the lot and does nothing else in the form.
      return true;
    }
  }
  if (Event->type() == QEvent::FocusOut)
    for (TQXSLookupSearchKey* k : {cCODIGOPRD, cIDPRD, cVALORCODIGOPRD})
      if (Watched == k->Edit()) {
        // Set before the base filter handles the loss of focus, so a message raised there already
        // names the code just typed.
        if (k == cCODIGOPRD)
          k->NotFoundMessage = MensagemProduto(k->Edit()->text().trimmed());
        const bool r = TfQXSEdit::eventFilter(Watched, Event);
        // Queued, so that it runs after the lookup has finished with this event and written the
        // product; called directly, it could still read the former one. With this form as context,
        // the call is dropped if the form is destroyed first.
        QMetaObject::invokeMethod(
            this, [this] { RunGuarded([this] { cLOOKIDPRDExit(); }); }, Qt::QueuedConnection);
        return r;
      }
  return TfQXSEdit::eventFilter(Watched, Event);
}

// ---------------------------------------------------------------------------

void ItemMovimentoLinkForm(QObject*, TFormReference& Reference, TFormClass& FormClass)
{
  Reference = TFormReference(fdItemMovimento);
  FormClass = FormClassOf<TfdItemMovimento>();
}

TfdItemMovimento* AbreItemMovimento(bool Novo, bool Modal)
{
  // An instance still open is used again and only moved to a new or to the current record.
  if (!fdItemMovimento)
    fdItemMovimento = CreateForm<TfdItemMovimento>(nullptr);
  TfdItemMovimento* f = fdItemMovimento;
  if (Novo)
    f->NewRecord(Modal);
  else
    f->ShowRecord(Modal);
  // Returns the global and not f: if the form is destroyed during a modal showing, its destructor
  // has cleared the global and the caller gets null instead of a dangling pointer.
  return fdItemMovimento;
}
