/*
 * Shows the chain of related movements around one movement as a tree, with lists describing the
 * node in focus. Executa takes the current IDMOV of a list view and calls Rastreia, which has the
 * tree built and its destinations expanded, then MostraNo refills the lists from the records
 * attached to the nodes. Those records belong to the tree, so the stored path is emptied before
 * the tree is cleared. A second dialog picks another origin for a grouping and has the chain built
 * again through a temporary callback. Double-clicking a listed movement opens it over the shared
 * data module, whose previous list is then reopened.
 */
#include "MDdRastreamentoMovimento.h"
#include "MDMovimentoServ.h"
#include "MDParametros.h"
#include "MDdMovimento.h"
#include "MDmMovimento.h"
#include "MDvMovimento.h"
#include "MdTreeViewMov.h"
#include "PEuMoeda.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QScopeGuard>
#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

namespace {

// Column 0 of a movement row carries its data under these roles. ListaDblClick reads the id back
// and the click handler reads the status, so rows of both movement lists have to be created by
// LinhaMovimentoRas.
constexpr int kImagemRas = RoleImagemRelacao;
constexpr int kIdMovRas = Qt::UserRole + 3;
constexpr int kStatusRas = Qt::UserRole + 4;

// The pictures of the company node (0) and of the relation kinds (1 to 5).
QIcon ImagemRas(int Indice)
{
  static const QColor cores[] = {QColor(90, 90, 90),  QColor(40, 120, 200), QColor(40, 160, 70),
                                 QColor(200, 130, 0), QColor(170, 60, 170), QColor(200, 60, 60)};
  QPixmap p(14, 14);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  // The index is clamped to the table, so 7 gives the last color and a negative index gives the
  // company color.
  g.setBrush(cores[qBound(0, Indice, 5)]);
  g.setPen(Qt::NoPen);
  if (Indice == 0)
    g.drawRect(1, 1, 12, 12);
  else
    g.drawEllipse(1, 1, 12, 12);
  return QIcon(p);
}

// Multiple selection is allowed here, which is why ListaDblClick has to check how many rows are
// selected before it opens one.
QTreeWidget* NovaListaRas(QWidget* Pai, const char* Nome, const QStringList& Colunas)
{
  auto* l = new QTreeWidget(Pai);
  l->setObjectName(QString::fromLatin1(Nome));
  l->setRootIsDecorated(false);
  l->setSelectionMode(QAbstractItemView::ExtendedSelection);
  l->setEditTriggers(QAbstractItemView::NoEditTriggers);
  l->setHeaderLabels(Colunas);
  l->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  return l;
}

// Uses the number of decimals from the general parameters, or 2 when none are loaded. Quantities
// in the item list pass through here as well as amounts.
QString ValorRas(double V)
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  return DbConvert::FormatFloat(FormatoCasasDecimais(p ? p->NumDecValores() : 2), V);
}

QString DataRas(const QDate& D) { return D.isValid() ? D.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// The list given as parent owns the new row, so clearing the list is enough to free it. A negative
// image means no icon and no image role, which is how the returns list calls it.
void LinhaMovimentoRas(QTreeWidget* Lista, int IdMov, const QString& CodTmv, const QString& Nome,
                       const QString& NumeroMov, const QString& Serie, const QString& Status, const QDate& DataMov,
                       Currency Liquido, int Imagem_)
{
  auto* l = new QTreeWidgetItem(Lista, {CodTmv, QString::number(IdMov), Nome, NumeroMov, Serie, Status,
                                        DataRas(DataMov), ValorRas(Liquido.ToDouble())});
  if (Imagem_ >= 0) {
    l->setIcon(0, ImagemRas(Imagem_));
    l->setData(0, kImagemRas, Imagem_);
  }
  l->setData(0, kIdMovRas, IdMov);
  l->setData(0, kStatusRas, Status);
}

// The node before a node: its previous sibling, or else its parent.
QTreeWidgetItem* AnteriorRas(QTreeWidgetItem* No)
{
  // The children of the previous sibling are not entered. The third child leads to the second, the
  // first child leads to its parent, and the first top-level node leads to null, which ends the
  // walk in MostraNo.
  if (QTreeWidgetItem* pai = No->parent()) {
    const int i = pai->indexOfChild(No);
    return i > 0 ? pai->child(i - 1) : pai;
  }
  QTreeWidget* t = No->treeWidget();
  const int i = t ? t->indexOfTopLevelItem(No) : -1;
  return i > 0 ? t->topLevelItem(i - 1) : nullptr;
}

// Every node, parents before their children.
QList<QTreeWidgetItem*> NosRas(QTreeWidget* Arvore)
{
  // The nodes are copied into a list because Rastreia adds nodes while it goes through them;
  // iterating the live tree would mix the new nodes into the running pass.
  QList<QTreeWidgetItem*> r;
  for (QTreeWidgetItemIterator it(Arvore); *it; ++it)
    r << *it;
  return r;
}

// The movement shown read-only over the movement data module; the list the module held is
// opened again afterwards.
void ExibeMovimentoRastreado(int IdMov)
{
  // The movement dialog works over the same data module, so opening another movement while it is
  // up would replace the data under it.
  if (fdMDMovimento)
    throw Exception(QStringLiteral("Há uma dialog de movimento aberta, fechê-a antes de tentar abrir outra!"));
  TdmMovimento* dm = dmMovimentoI;
  if (!dm)
    throw Exception(QStringLiteral("Módulo de movimentos não criado."));
  // Type, branch, filter and current movement are read before AbreMovimento changes what the
  // module holds. The id stays a null variant when the list is closed or empty, and then no row is
  // searched for afterwards.
  const QString tmv = dm->Serv()->GetCodTmv();
  const int filial = dm->GetCodFilial();
  const QString filtro = dm->GetFiltroMov();
  TDataSet* cab = dm->TMov();
  const QVariant atual =
      cab->Active() && !cab->IsEmpty() ? cab->FieldByName(QStringLiteral("IDMOV"))->Value() : QVariant();
  // Restores the list from its destructor, so it runs after the dialog closes, when the movement
  // can't be opened, and when an exception passes through. It is filled by position, so the order
  // of its fields must match the initializer below.
  struct TRestaura {
    TdmMovimento* Dm;
    QString Tmv, Filtro;
    int Filial;
    QVariant Atual;
    ~TRestaura()
    {
      // Destructors are noexcept by default, and an exception leaving this one would end the
      // program, so the reopening goes through RunGuarded. An empty type means the module had no
      // list to bring back.
      RunGuarded([this] {
        if (Tmv.isEmpty())
          return;
        Dm->AbreMovimentos(Tmv, Filial, true, Filtro);
        if (!Atual.isNull())
          Dm->TMov()->Locate(QStringLiteral("IDMOV"), Atual);
      });
    }
  } restaura{dm, tmv, filtro, filial, atual};
  if (!dm->AbreMovimento(IdMov))
    return;
  ExibeMovimento(true);
}

}  // namespace

// Builds the window around the page control created by the base class. The tree object is created
// after the widgets it works on and before the signals are connected, since the handlers use it.
TfdRastreamentoMovimento::TfdRastreamentoMovimento(QWidget* Owner) : TfQXSParam(Owner)
{
  SetName(QStringLiteral("fdRastreamentoMovimento"));
  SetCaption(QStringLiteral("Rastreamento de Movimento"));
  HelpContext = 5607;
  Position = poScreenCenter;
  SetBorderStyle(bsSizeable);
  // The cast relies on the base class having installed a vertical box layout.
  auto* lay = static_cast<QVBoxLayout*>(layout());

  // the legend along the top
  auto* legenda = new QWidget(this);
  legenda->setObjectName(QStringLiteral("pnlLegenda"));
  auto* ll = new QHBoxLayout(legenda);
  ll->setContentsMargins(0, 0, 0, 0);
  // The loop starts at 1 because the company picture, index 0, has no entry in the legend.
  for (int i = 1; i <= 5; ++i) {
    auto* figura = new QLabel(legenda);
    figura->setPixmap(ImagemRas(i).pixmap(14, 14));
    ll->addWidget(figura);
    ll->addWidget(new QLabel(LegendaImagem(i), legenda));
    ll->addSpacing(12);
  }
  ll->addStretch();
  lay->insertWidget(0, legenda);

  // the tree and its status line at the left of the pages
  auto* divisor = new QSplitter(Qt::Horizontal, this);
  divisor->setObjectName(QStringLiteral("Divisor"));
  auto* esquerda = new QWidget(divisor);
  auto* le = new QVBoxLayout(esquerda);
  le->setContentsMargins(0, 0, 0, 0);
  tvMovimentos = new QTreeWidget(esquerda);
  tvMovimentos->setObjectName(QStringLiteral("tvMovimentos"));
  tvMovimentos->setHeaderHidden(true);
  tvMovimentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tvMovimentos->setSelectionBehavior(QAbstractItemView::SelectRows);
  tvMovimentos->setContextMenuPolicy(Qt::CustomContextMenu);
  le->addWidget(tvMovimentos, 1);
  lblStatus = new QLabel(QStringLiteral("Status:"), esquerda);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  le->addWidget(lblStatus);
  // The splitter takes the place of the page control while that is still in the layout. Adding the
  // page control to the splitter first would take it out of the layout and leave nothing to
  // replace.
  lay->replaceWidget(PageCtrl, divisor);
  divisor->addWidget(esquerda);
  divisor->addWidget(PageCtrl);
  divisor->setStretchFactor(1, 2);

  tsMovimento = new QWidget;
  tsMovimento->setObjectName(QStringLiteral("tsMovimento"));
  auto* lm = new QVBoxLayout(tsMovimento);
  rgVisualizacao = new QGroupBox(QStringLiteral("Tipo de visualização de movimentos da árvore"), tsMovimento);
  rgVisualizacao->setObjectName(QStringLiteral("rgVisualizacao"));
  auto* lr = new QHBoxLayout(rgVisualizacao);
  rbParcial = new QRadioButton(QStringLiteral("Parcial"), rgVisualizacao);
  rbParcial->setObjectName(QStringLiteral("rbParcial"));
  rbTotal = new QRadioButton(QStringLiteral("Total"), rgVisualizacao);
  rbTotal->setObjectName(QStringLiteral("rbTotal"));
  // Checked before the toggled signal is connected further down, so the first selection doesn't
  // run MostraNo while there is no tree yet.
  rbParcial->setChecked(true);
  lr->addWidget(rbParcial);
  lr->addWidget(rbTotal);
  lr->addStretch();
  lm->addWidget(rgVisualizacao);
  const QStringList colunasMov{QStringLiteral("Tipo Mov."),      QStringLiteral("IdMov"),
                               QStringLiteral("Nome Tipo Mov."), QStringLiteral("Número"),
                               QStringLiteral("Série"),          QStringLiteral("Status"),
                               QStringLiteral("Data Movimento"), QStringLiteral("ValorLiquido")};
  lvMovimentos = NovaListaRas(tsMovimento, "lvMovimentos", colunasMov);
  lm->addWidget(lvMovimentos, 1);
  PageCtrl->addTab(tsMovimento, QStringLiteral("Movimento"));

  tsItens = new QWidget;
  tsItens->setObjectName(QStringLiteral("tsItens"));
  auto* li = new QVBoxLayout(tsItens);
  auto* linha = new QHBoxLayout;
  linha->addWidget(new QLabel(QStringLiteral("Número do Movimento: "), tsItens));
  lblNumeroMov = new QLabel(tsItens);
  lblNumeroMov->setObjectName(QStringLiteral("lblNumeroMov"));
  linha->addWidget(lblNumeroMov);
  linha->addStretch();
  li->addLayout(linha);
  lvItens = NovaListaRas(tsItens, "lvItens",
                         {QStringLiteral("Produto"), QStringLiteral("Descrição"), QStringLiteral("Quantidade"),
                          QStringLiteral("Preço Unitário"), QStringLiteral("Centro de Custo"),
                          QStringLiteral("Despesas"), QStringLiteral("Descontos"), QStringLiteral("Data Entrega")});
  li->addWidget(lvItens, 1);
  PageCtrl->addTab(tsItens, QStringLiteral("Itens de Movimento"));

  tsCotacao = new QWidget;
  tsCotacao->setObjectName(QStringLiteral("tsCotacao"));
  auto* lc = new QVBoxLayout(tsCotacao);
  lvCotacao = NovaListaRas(tsCotacao, "lvCotacao",
                           {QStringLiteral("Cotação"), QStringLiteral("Data"), QStringLiteral("Status"),
                            QStringLiteral("Comprador")});
  lc->addWidget(lvCotacao, 1);
  PageCtrl->addTab(tsCotacao, QStringLiteral("Cotação"));

  tsDevolucao = new QWidget;
  tsDevolucao->setObjectName(QStringLiteral("tsDevolucao"));
  auto* ld = new QVBoxLayout(tsDevolucao);
  lvDevolucao = NovaListaRas(tsDevolucao, "lvDevolucao", colunasMov);
  ld->addWidget(lvDevolucao, 1);
  PageCtrl->addTab(tsDevolucao, QStringLiteral("Devolução"));

  pmArvore = new QMenu(this);
  pmArvore->setObjectName(QStringLiteral("pmArvore"));
  mnuRedireciona = pmArvore->addAction(QStringLiteral("Redireciona Agrupamento"));
  mnuRedireciona->setObjectName(QStringLiteral("mnuRedireciona"));
  mnuRestaurar = pmArvore->addAction(QStringLiteral("Restaurar posição inicial"));
  mnuRestaurar->setObjectName(QStringLiteral("mnuRestaurar"));

  FArvore = std::make_unique<TTreeViewMov>(tvMovimentos);

  // The current node can be null here, for instance when the tree is emptied; MostraNo then falls
  // back to the tracked node.
  connect(tvMovimentos, &QTreeWidget::currentItemChanged, this,
          Guarded([this](QTreeWidgetItem* Atual, QTreeWidgetItem*) { MostraNo(Atual); }));
  connect(tvMovimentos, &QTreeWidget::itemDoubleClicked, this,
          Guarded([this](QTreeWidgetItem* No, int) { tvMovimentosDblClick(No); }));
  connect(tvMovimentos, &QWidget::customContextMenuRequested, this, Guarded([this](const QPoint& P) {
            QTreeWidgetItem* no = tvMovimentos->itemAt(P);
            if (!no)
              return;
            // The clicked node becomes current first, because mnuRedirecionaClick works on the
            // current node and not on the one under the mouse.
            tvMovimentos->setCurrentItem(no);
            pmArvorePopup(no);
            // An ordinary movement node offers neither command, and then no empty menu is opened.
            if (mnuRedireciona->isVisible() || mnuRestaurar->isVisible())
              pmArvore->popup(tvMovimentos->viewport()->mapToGlobal(P));
          }));
  for (QRadioButton* b : {rbParcial, rbTotal})
    connect(b, &QRadioButton::toggled, this, Guarded([this](bool Marcado) {
              // Switching the option emits toggled twice, once for the button going off and once
              // for the one going on. Acting only on the latter fills the lists once.
              if (Marcado)
                MostraNo(tvMovimentos->currentItem());
            }));
  connect(lvMovimentos, &QTreeWidget::itemClicked, this, Guarded([this](QTreeWidgetItem* L, int) {
            lblStatus->setText(QStringLiteral("Status: ") + L->data(0, kStatusRas).toString());
          }));
  for (QTreeWidget* l : {lvMovimentos, lvDevolucao})
    connect(l, &QTreeWidget::itemDoubleClicked, this, Guarded([this, l](QTreeWidgetItem*, int) { ListaDblClick(l); }));
  connect(mnuRedireciona, &QAction::triggered, this, Guarded([this] { mnuRedirecionaClick(); }));
  connect(mnuRestaurar, &QAction::triggered, this, Guarded([this] { mnuRestaurarClick(); }));
  resize(980, 560);
}

TfdRastreamentoMovimento::~TfdRastreamentoMovimento()
{
  // the path refers to the tree's records
  FCaminho.clear();
  // From here on a change of current node must not reach MostraNo, which would read records that
  // are being destroyed with the tree object.
  tvMovimentos->blockSignals(true);
  FArvore.reset();
}

void TfdRastreamentoMovimento::DoShow()
{
  TfQXSParam::DoShow();
  tvMovimentos->setFocus();
}

// Full build: the origin chain first, then the destinations of every node that has a record. The
// id is kept so that RemontaCadeia and the restore command can start again from the same movement.
void TfdRastreamentoMovimento::Rastreia(int IdMov)
{
  FIdMov = IdMov;
  // The loops below change the current node many times, and each change would refill all the
  // lists. With signals blocked the lists are filled once, by the explicit MostraNo at the end.
  const QSignalBlocker bloqueio(tvMovimentos);
  // The path holds plain pointers to records owned by the tree, so it is emptied before Limpa.
  FCaminho.clear();
  FArvore->Limpa();
  FArvore->Monta(IdMov);
  // Right after Monta the last node is the tracked movement. It has to be taken now, before the
  // expansion adds further nodes.
  FNoRastreado = FArvore->UltimoNo();
  // destinations of every node, from the last to the first and back
  for (bool volta : {true, false}) {
    // The list is taken again for the second pass, so nodes added by the first are expanded too.
    // With A and its child B, the first pass visits B then A; if B gained a child D, the second
    // visits A, B and D. Nodes added during the second pass are not expanded until the user
    // double-clicks them.
    QList<QTreeWidgetItem*> nos = NosRas(tvMovimentos);
    if (volta)
      std::reverse(nos.begin(), nos.end());
    for (QTreeWidgetItem* no : nos) {
      // The company node has no record and so no destinations to look for.
      if (!TTreeViewMov::Registro(no))
        continue;
      tvMovimentos->setCurrentItem(no);
      FArvore->ExpandeDestinos(no);
      tvMovimentos->expandAll();
    }
  }
  tvMovimentos->setCurrentItem(FNoRastreado);
  tvMovimentos->expandAll();
  MostraNo(FNoRastreado);
}

// Unlike Rastreia, the destinations are not expanded again, so the tree shows just the chain
// leading to the tracked movement. An origin callback set on the tree object by the caller is in
// force during Monta.
void TfdRastreamentoMovimento::RemontaCadeia()
{
  {
    const QSignalBlocker bloqueio(tvMovimentos);
    FCaminho.clear();
    FArvore->Limpa();
    FArvore->Monta(FIdMov);
    FNoRastreado = FArvore->UltimoNo();
    tvMovimentos->setCurrentItem(FNoRastreado);
  }
  // Called outside the block, once the signals are released and the new node is current.
  MostraNo(FNoRastreado);
}

// Collects the path in FCaminho with the node at index 0 and the farthest predecessor last, then
// writes it out backwards so that the list reads from origin to node. A node without a record
// leaves the list, the pages and the status empty.
void TfdRastreamentoMovimento::MostraNo(QTreeWidgetItem* No)
{
  if (!No)
    No = FNoRastreado;
  lvMovimentos->clear();
  FCaminho.clear();
  const TTipoRelacao* r = TTreeViewMov::Registro(No);
  if (r) {
    FCaminho << r;
    // Partial view keeps the node and its direct predecessor; the total view below follows
    // AnteriorRas up to the top, passing over nodes without a record.
    if (rbParcial->isChecked()) {
      if (const TTipoRelacao* a = TTreeViewMov::Registro(AnteriorRas(No)))
        FCaminho << a;
    } else {
      for (QTreeWidgetItem* a = AnteriorRas(No); a; a = AnteriorRas(a))
        if (const TTipoRelacao* ra = TTreeViewMov::Registro(a))
          FCaminho << ra;
    }
  }
  // from the far end to the node; a grouping lists its orders before itself
  for (qsizetype i = FCaminho.size() - 1; i >= 0; --i) {
    const TTipoRelacao* e = FCaminho.at(i);
    const bool extremo = i == FCaminho.size() - 1;
    // In partial view the farthest entry is only context, so a grouping in that place doesn't list
    // its origins. For a node N after a grouping G, partial view gives G and N, while total view
    // gives the origins of G, then G, then N.
    if (e->Tipo == trAgrupado && !(extremo && rbParcial->isChecked()))
      for (int origem : TTreeViewMov::Relacionados(e->Info->IdMov, QStringLiteral("P"), false)) {
        // The origin may have no node in the tree, as the chain follows one origin of a grouping,
        // so its data is loaded by id.
        const TInfoMov o(origem);
        LinhaMovimentoRas(lvMovimentos, o.IdMov, o.CodTmv, o.Nome, o.NumeroMov, o.Serie, o.Status, o.DataMovimento,
                          o.ValorLiquido, ImagemRelacao(trOrigemAgrupamento));
      }
    // The entry just before a grouping is left to the grouping's own origin list. For the path A,
    // G the rows are the origins of G, A among them, and then G; without this skip A would appear
    // twice.
    if (i > 0 && FCaminho.at(i - 1)->Tipo == trAgrupado)
      continue;
    const TInfoMov* m = e->Info.get();
    LinhaMovimentoRas(lvMovimentos, m->IdMov, m->CodTmv, m->Nome, m->NumeroMov, m->Serie, m->Status, m->DataMovimento,
                      m->ValorLiquido, ImagemRelacao(e->Tipo));
  }
  MontaPaginas(r);
  lblStatus->setText(QStringLiteral("Status: ") + (r ? r->Info->Status : QString()));
}

// Fills the detail pages from the record already in memory. With a null record everything is only
// cleared, and the three detail tabs are hidden.
void TfdRastreamentoMovimento::MontaPaginas(const TTipoRelacao* R)
{
  lvItens->clear();
  lvCotacao->clear();
  lvDevolucao->clear();
  lblNumeroMov->clear();
  if (R) {
    const TInfoMov* m = R->Info.get();
    lblNumeroMov->setText(m->NumeroMov);
    for (int i = 0; i < m->Itens.Count(); ++i) {
      // The string list stores untyped objects, so the cast depends on Itens holding nothing but
      // TInfoItmMov. The same goes for the quotation and return lists below.
      const auto* it = static_cast<const TInfoItmMov*>(m->Itens.Objects(i));
      new QTreeWidgetItem(lvItens,
                          {it->CodigoPrd, it->NomeFantasia, ValorRas(it->Quantidade), ValorRas(it->PrecoUnitario),
                           it->CodCcusto, ValorRas(it->ValorDesp), ValorRas(it->ValorDesc), DataRas(it->DataEntrega)});
    }
    for (int i = 0; i < m->Cotacoes.Count(); ++i) {
      const auto* c = static_cast<const TInfoCotacao*>(m->Cotacoes.Objects(i));
      new QTreeWidgetItem(lvCotacao, {c->CodCotacao, DataRas(c->datCotacao), c->Status, c->CodComprador});
    }
    for (int i = 0; i < m->Devolucoes.Count(); ++i) {
      const auto* d = static_cast<const TInfoDevolucao*>(m->Devolucoes.Objects(i));
      LinhaMovimentoRas(lvDevolucao, d->IdMov, d->CodTmv, d->Nome, d->NumeroMov, d->Serie, d->Status, d->DataMovimento,
                        d->ValorLiquido, -1);
    }
  }
  // A detail tab is shown only when its list has rows. The movement tab is left alone, so one page
  // stays available.
  PageCtrl->setTabVisible(PageCtrl->indexOf(tsItens), lvItens->topLevelItemCount() > 0);
  PageCtrl->setTabVisible(PageCtrl->indexOf(tsCotacao), lvCotacao->topLevelItemCount() > 0);
  PageCtrl->setTabVisible(PageCtrl->indexOf(tsDevolucao), lvDevolucao->topLevelItemCount() > 0);
}

void TfdRastreamentoMovimento::tvMovimentosDblClick(QTreeWidgetItem* No)
{
  if (!TTreeViewMov::Registro(No))
    return;
  // Looks one step further from this node on demand, then opens all branches so that the new nodes
  // are visible.
  FArvore->ExpandeDestinos(No);
  tvMovimentos->expandAll();
}

void TfdRastreamentoMovimento::ListaDblClick(QTreeWidget* Lista)
{
  const QList<QTreeWidgetItem*> linhas = Lista->selectedItems();
  // A double-click with Ctrl or Shift held can leave several rows selected, or none.
  if (linhas.size() != 1)
    throw Exception(QStringLiteral("Somente um item poderá ser selecionado."));
  ExibeMovimentoRastreado(linhas.first()->data(0, kIdMovRas).toInt());
}

void TfdRastreamentoMovimento::pmArvorePopup(QTreeWidgetItem* No)
{
  const TTipoRelacao* r = TTreeViewMov::Registro(No);
  // Only a grouping has several origins to choose from. Restoring is offered on a top-level node
  // without a record, which is the company node.
  mnuRedireciona->setVisible(r && r->Tipo == trAgrupado);
  mnuRestaurar->setVisible(No && !r && !No->parent());
}

void TfdRastreamentoMovimento::mnuRedirecionaClick()
{
  QTreeWidgetItem* no = tvMovimentos->currentItem();
  const TTipoRelacao* r = TTreeViewMov::Registro(no);
  if (!r || r->Tipo != trAgrupado)
    return;
  // The dialog does the rebuilding itself when OK is pressed. The tree may have been cleared by
  // the time ShowModal returns, so the node and record pointers above must not be used after it.
  std::unique_ptr<TfdBuscaMovAgrupado> d(new TfdBuscaMovAgrupado(this, no));
  d->AfterConstruction();
  d->ShowModal();
}

// A full build without an origin callback, so a redirected grouping goes back to its default
// origin and the destinations are expanded again.
void TfdRastreamentoMovimento::mnuRestaurarClick() { Rastreia(FIdMov); }

// Does nothing when the view has no open data set, no rows, or no movement id; 0 stands for no id.
void TfdRastreamentoMovimento::Executa(TfvMovimento* Visao)
{
  TDataSet* cab = Visao->GetDataSet();
  if (!cab || !cab->Active() || cab->IsEmpty())
    return;
  const TField* f = cab->FindField(QStringLiteral("IDMOV"));
  const int id = f && !f->IsNull() ? f->AsInteger() : 0;
  if (id == 0)
    return;
  std::unique_ptr<TfdRastreamentoMovimento> d(CreateForm<TfdRastreamentoMovimento>(Visao));
  d->Rastreia(id);
  d->ShowModal();
}

// ---------------------------------------------------------------------------

TfdBuscaMovAgrupado::TfdBuscaMovAgrupado(TfdRastreamentoMovimento* Rastreamento, QTreeWidgetItem* NoAgrupado)
    : TfQXSParam(Rastreamento), FRastreamento(Rastreamento)
{
  SetName(QStringLiteral("fdBuscaMovAgrupado"));
  SetCaption(QStringLiteral("Redirecionamento de movimento agrupado"));
  Position = poScreenCenter;
  auto* pagina = new QWidget;
  auto* lp = new QVBoxLayout(pagina);
  rgOrigens = new QGroupBox(QStringLiteral("Escolha o movimento do agrupamento a ser direcionado:"), pagina);
  rgOrigens->setObjectName(QStringLiteral("rgOrigens"));
  auto* lo = new QVBoxLayout(rgOrigens);
  lp->addWidget(rgOrigens);
  PageCtrl->addTab(pagina, QStringLiteral("Movimentos"));

  const TTipoRelacao* r = TTreeViewMov::Registro(NoAgrupado);
  // Only the id is kept, not the node, because pressing OK clears the tree and the node with it.
  FIdAgrupado = r ? r->Info->IdMov : 0;
  // The parent node is the origin the chain follows at present, and its option starts checked.
  // When the parent has no record the id is 0 and no option is checked.
  const TTipoRelacao* pai = TTreeViewMov::Registro(NoAgrupado ? NoAgrupado->parent() : nullptr);
  const int atual = pai ? pai->Info->IdMov : 0;
  // One option for each origin tied to the grouping by a relation of type P, in the order of the
  // ids.
  ForEachSQLRecord(
      QStringLiteral("SELECT R.IDMOVORIGEM, M.CODTMV, M.NUMEROMOV, M.SERIE, M.DATAMOVIMENTO FROM TMOVRELAC R (NOLOCK) "
                     "INNER JOIN TMOV M (NOLOCK) ON M.CODCOLIGADA = R.CODCOLORIGEM AND M.IDMOV = R.IDMOVORIGEM WHERE "
                     "R.CODCOLDESTINO = :1 AND R.IDMOVDESTINO = :2 AND R.TIPORELAC = 'P' ORDER BY R.IDMOVORIGEM"),
      {QXSApplication()->GetCodColigada(), FIdAgrupado}, [&](TDataSet* D) {
        auto texto = [D](const char* Nome) {
          const TField* f = D->FieldByName(QLatin1String(Nome));
          return f->IsNull() ? QString() : f->AsString().trimmed();
        };
        const TField* data = D->FieldByName(QStringLiteral("DATAMOVIMENTO"));
        const int id = D->FieldByName(QStringLiteral("IDMOVORIGEM"))->AsInteger();
        auto* b = new QRadioButton(texto("CODTMV") + QStringLiteral(" / ") + texto("NUMEROMOV") +
                                       QStringLiteral(" - ") + texto("SERIE") + QStringLiteral(" - ") +
                                       (data->IsNull() ? QString() : DataRas(data->AsDateTime().date())),
                                   rgOrigens);
        b->setObjectName(QStringLiteral("rbOrigem%1").arg(Opcoes.size()));
        b->setChecked(id == atual);
        lo->addWidget(b);
        // Opcoes and FOrigens grow together, so the option at an index belongs to the id at the
        // same index; btnOKClick depends on this.
        Opcoes << b;
        FOrigens << id;
      });
}

void TfdBuscaMovAgrupado::btnOKClick()
{
  // With nothing checked the value stays -1 and the dialog closes without touching the tree. With
  // origins 120 and 135 and the second option checked it becomes 135.
  int escolhido = -1;
  for (int i = 0; i < Opcoes.size(); ++i)
    if (Opcoes.at(i)->isChecked())
      escolhido = FOrigens.at(i);
  if (escolhido >= 0) {
    TTreeViewMov* arvore = FRastreamento->Arvore();
    const int agrupado = FIdAgrupado;
    // Called while the chain is built: the id is replaced only for this grouping, and others keep
    // the origin they were given. Both numbers are captured by value, as the nodes they came from
    // are gone by then.
    arvore->OnEscolheOrigem = [agrupado, escolhido](TTreeViewMov*, int& IdMov) {
      if (IdMov == agrupado)
        IdMov = escolhido;
    };
    // Removes the callback even when the rebuild throws. A redirection therefore holds for one
    // rebuild, and a later Rastreia runs without it.
    const auto semEscolha = qScopeGuard([arvore] { arvore->OnEscolheOrigem = nullptr; });
    FRastreamento->RemontaCadeia();
  }
  SetModalResult(mrOk);
}

void TfdBuscaMovAgrupado::btnCancelarClick() { SetModalResult(mrCancel); }

void RegistraRastreamentoMovimento()
{
  // Binds the button name to the static entry point, so no form exists until the command is run.
  RegistraComandoMovimento(QStringLiteral("btnMovRelac"), TfdRastreamentoMovimento::Executa);
}
