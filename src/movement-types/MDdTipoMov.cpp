/*
 * Builds and runs the edit form of a movement type: a tree of pages beside stacked pages whose
 * controls are created in code from "TABLE.COLUMN" names. The constructor makes the pages and has
 * the Monta methods fill them; the row helpers add to the layout in FForm, bind controls to the
 * data source of their table and register them by column. FormCreate then attaches datasets,
 * lookup lists and masks, and FormShow makes the first refresh. Later, events of the header, item
 * and extension sources keep the pages in step with the data.
 */
#include "MDdTipoMov.h"
#include "MDLookup.h"
#include "MDParametros.h"
#include "MDdmMedulonLk.h"
#include "MDdmTipoMov.h"
#include "MDdtmvcopy.h"
#include "QXDBBinCheckLst.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSMidas.h"
#include "db/TParams.h"
#include "QXSControls.h"
#include "QXSLookup.h"
#include "QXSLookupSearch.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include "ui/Actions.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

TfdTipoMov* fdTipoMov = nullptr;

namespace {

// Each top page holds an inner stack with this same name. The repetition does no harm because the
// stack is looked up beneath its own page.
const char kTmvSubPilha[] = "stSubPaginas";

TQXSDataSource* TmvFonte(QObject* Dono, const char* Nome)
{
  auto* s = new TQXSDataSource(Dono);
  s->setObjectName(QString::fromLatin1(Nome));
  return s;
}

}  // namespace

TfdTipoMov::TfdTipoMov(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdTipoMov"));
  SetCaption(QStringLiteral("Tipo de Movimento"));
  // Holds back AtualizaPorTipo and AtualizaPaginas in the data events while the controls they work
  // on are still being built.
  FMontando = true;
  dsItmTmv = TmvFonte(this, "dsItmTmv");
  dsTTMvExt = TmvFonte(this, "dsTTMvExt");
  dsTTrbTmv = TmvFonte(this, "dsTTrbTmv");
  dsTTrbItmTmv = TmvFonte(this, "dsTTrbItmTmv");
  dsSerieTmv = TmvFonte(this, "dsSerieTmv");
  dsTtmvTipodoc = TmvFonte(this, "dsTtmvTipodoc");
  dsNatureza = TmvFonte(this, "dsNatureza");
  dsConsist = TmvFonte(this, "dsConsist");
  popTipoMovCompras = new QMenu(this);
  popTipoMovCompras->setObjectName(QStringLiteral("popTipoMovCompras"));
  popTipoMovCompras->addAction(QStringLiteral("Limpar Tipo do Mov. de Compras"));

  // the tree of pages beside the stack of pages, on the page control's one page
  auto* corpo = new QWidget;
  corpo->setObjectName(QStringLiteral("pgTipoMov"));
  PageCtrl->addTab(corpo, QStringLiteral("Tipo de Movimento"));
  PageCtrl->tabBar()->hide();
  auto* h = new QHBoxLayout(corpo);
  h->setContentsMargins(2, 2, 2, 2);
  tvPaginas = new QTreeWidget(corpo);
  tvPaginas->setObjectName(QStringLiteral("tvPaginas"));
  tvPaginas->setHeaderHidden(true);
  tvPaginas->setFixedWidth(230);
  h->addWidget(tvPaginas);
  stPaginas = new QStackedWidget(corpo);
  stPaginas->setObjectName(QStringLiteral("stPaginas"));
  h->addWidget(stPaginas, 1);

  using M = void (TfdTipoMov::*)(QWidget*);
  // The row helpers add to FForm, so it points to the new page's layout just while the Monta
  // method runs. A page filled outside this helper must set FForm itself, as the tables' pages
  // below do.
  const auto sub = [this](QWidget* Topo, const QString& Titulo, M Monta, bool Oculta = false) {
    QWidget* p = NovaSubPagina(Topo, Titulo, Oculta);
    FForm = static_cast<QFormLayout*>(p->layout());
    (this->*Monta)(p);
    FForm = nullptr;
  };
  // A top page must be made before its sub-pages, which look up its inner stack and its tree item.
  // The order of these calls is also the order in the tree.
  NovaPaginaTopo(tsIdentificacao, "tsIdentificacao", QStringLiteral("Identificação"));
  sub(tsIdentificacao, QStringLiteral("Características"), &TfdTipoMov::MontaCaracteristicas);
  sub(tsIdentificacao, QStringLiteral("Emitente/Destinatário"), &TfdTipoMov::MontaEmitente);
  sub(tsIdentificacao, QStringLiteral("Dados Fiscais"), &TfdTipoMov::MontaDadosFiscais);
  sub(tsIdentificacao, QStringLiteral("Escrituração Fiscal"), &TfdTipoMov::MontaEscrituracao, true);
  sub(tsIdentificacao, QStringLiteral("Datas"), &TfdTipoMov::MontaDatas);
  sub(tsIdentificacao, QStringLiteral("Funcionários"), &TfdTipoMov::MontaFuncionarios);
  sub(tsIdentificacao, QStringLiteral("Pagamento"), &TfdTipoMov::MontaPagamento);
  sub(tsIdentificacao, QStringLiteral("Outros Dados"), &TfdTipoMov::MontaOutrosDados);
  sub(tsIdentificacao, QStringLiteral("Aprovação"), &TfdTipoMov::MontaAprovacao);
  sub(tsIdentificacao, QStringLiteral("Consistências"), &TfdTipoMov::MontaConsistencias, true);
  NovaPaginaTopo(tsItens, "tsItens", QStringLiteral("Itens"));
  sub(tsItens, QStringLiteral("Identificação"), &TfdTipoMov::MontaItensIdentificacao);
  sub(tsItens, QStringLiteral("Preços"), &TfdTipoMov::MontaItensPrecos);
  sub(tsItens, QStringLiteral("Outros Dados"), &TfdTipoMov::MontaItensOutrosDados);
  sub(tsItens, QStringLiteral("Estoque"), &TfdTipoMov::MontaItensEstoque);
  sub(tsItens, QStringLiteral("Custos"), &TfdTipoMov::MontaItensCustos, true);
  sub(tsItens, QStringLiteral("Ressuprimento"), &TfdTipoMov::MontaItensRessuprimento, true);
  sub(tsItens, QStringLiteral("Separação"), &TfdTipoMov::MontaItensSeparacao, true);
  NovaPaginaTopo(tsTabelas, "tsTabelas", QStringLiteral("Tabelas"));
  {
    // MontaTabelas takes a second argument and so does not fit the method pointer of the helper
    // above; false is passed for the items' page and true for the header's.
    QWidget* p = NovaSubPagina(tsTabelas, QStringLiteral("Itens"));
    FForm = static_cast<QFormLayout*>(p->layout());
    MontaTabelas(p, false);
    p = NovaSubPagina(tsTabelas, QStringLiteral("Cabeçalho"));
    FForm = static_cast<QFormLayout*>(p->layout());
    MontaTabelas(p, true);
  }
  NovaPaginaTopo(tsTributos, "tsTributos", QStringLiteral("Tributos"));
  sub(tsTributos, QStringLiteral("Itens"), &TfdTipoMov::MontaTributosItens);
  sub(tsTributos, QStringLiteral("Movimento"), &TfdTipoMov::MontaTributosMovimento);
  NovaPaginaTopo(tsValFinanc, "tsValFinanc", QStringLiteral("Valores Financeiros"));
  sub(tsValFinanc, QStringLiteral("Descontos / Despesas"), &TfdTipoMov::MontaDescontosDespesas);
  sub(tsValFinanc, QStringLiteral("Valores Extras / Fórmulas"), &TfdTipoMov::MontaValoresExtras);
  sub(tsValFinanc, QStringLiteral("Rateio dos Valores Financeiros"), &TfdTipoMov::MontaRateioValores);
  NovaPaginaTopo(tsTransporte, "tsTransporte", QStringLiteral("Transporte"));
  sub(tsTransporte, QString(), &TfdTipoMov::MontaTransporte);
  NovaPaginaTopo(tsCamposLivres, "tsCamposLivres", QStringLiteral("Campos Livres"));
  sub(tsCamposLivres, QStringLiteral("Identificação"), &TfdTipoMov::MontaCamposLivres);
  sub(tsCamposLivres, QStringLiteral("Campos Complementares"), &TfdTipoMov::MontaCamposComplementares);
  NovaPaginaTopo(tsFaturamento, "tsFaturamento", QStringLiteral("Financeiro"));
  {
    // the group "Financeiro" holds the sub-pages; the box beside it switches it
    auto* v = static_cast<QVBoxLayout*>(tsFaturamento->layout());
    // This layout goes above the inner stack, so the box stays outside the group and in view
    // whichever sub-page is shown.
    FForm = new QFormLayout;
    v->insertLayout(0, FForm);
    Caixa(QStringLiteral("Gera Financeiro"), "TTMV.FATURA", 1200);
    FForm = nullptr;
    auto* g = new QGroupBox(QStringLiteral("Financeiro"), tsFaturamento);
    g->setObjectName(QStringLiteral("gbFinanceiro"));
    g->setProperty("Tag", 1200);
    // The stack moves from the page's layout into the group's. It is still a descendant of the
    // page, so the sub-pages added below find it by name as before.
    auto* pilha = tsFaturamento->findChild<QStackedWidget*>(QLatin1String(kTmvSubPilha));
    v->removeWidget(pilha);
    (new QVBoxLayout(g))->addWidget(pilha);
    v->addWidget(g, 1);
  }
  sub(tsFaturamento, QStringLiteral("Opções"), &TfdTipoMov::MontaFinanceiroOpcoes);
  sub(tsFaturamento, QStringLiteral("Outros Dados"), &TfdTipoMov::MontaFinanceiroOutros);
  sub(tsFaturamento, QStringLiteral("Valores Opcionais"), &TfdTipoMov::MontaFinanceiroValores);
  NovaPaginaTopo(tsIntegracao, "tsIntegracao", QStringLiteral("Faturamento"));
  {
    // Same rearrangement as for "Financeiro": the box on top, the inner stack moved into the
    // group.
    auto* v = static_cast<QVBoxLayout*>(tsIntegracao->layout());
    FForm = new QFormLayout;
    v->insertLayout(0, FForm);
    Caixa(QStringLiteral("Gera Movimento de Venda"), "TTMV.GERAMOVPED", 1300);
    FForm = nullptr;
    auto* g = new QGroupBox(tsIntegracao);
    g->setObjectName(QStringLiteral("gbFaturamento"));
    g->setProperty("Tag", 1300);
    auto* pilha = tsIntegracao->findChild<QStackedWidget*>(QLatin1String(kTmvSubPilha));
    v->removeWidget(pilha);
    (new QVBoxLayout(g))->addWidget(pilha);
    v->addWidget(g, 1);
  }
  sub(tsIntegracao, QStringLiteral("Características"), &TfdTipoMov::MontaFaturamentoCaracteristicas);
  sub(tsIntegracao, QStringLiteral("Outras Opções"), &TfdTipoMov::MontaFaturamentoOutras);
  NovaPaginaTopo(tsImpressao, "tsImpressao", QStringLiteral("Impressão"));
  sub(tsImpressao, QString(), &TfdTipoMov::MontaImpressao);
  NovaPaginaTopo(tsContabilizacao, "tsContabilizacao", QStringLiteral("Contabilização"));
  sub(tsContabilizacao, QStringLiteral("Geral"), &TfdTipoMov::MontaContabilGeral);
  sub(tsContabilizacao, QStringLiteral("Diário"), &TfdTipoMov::MontaContabilDiario);

  // the heading of "Identificação": code and name above its sub-pages
  {
    auto* cab = new QWidget(tsIdentificacao);
    cab->setObjectName(QStringLiteral("pnlCabecalho"));
    auto* f = new QFormLayout(cab);
    f->setContentsMargins(0, 0, 0, 0);
    cCODTMV = new TTmvEditCodigo(cab);
    cCODTMV->setObjectName(QStringLiteral("cCODTMV"));
    cCODTMV->SetDataSource(dsChild);
    cCODTMV->SetDataField(QStringLiteral("CODTMV"));
    cCODTMV->VerificaExistencia = false;
    cCODTMV->VerificaNivelSuperior = false;
    // Leaving the field checks the parent level and adjusts the controls that hang on the code.
    cCODTMV->OnExit = [this] { cCODTMVExit(); };
    cCODTMV->installEventFilter(this);
    f->addRow(QStringLiteral("Código:"), cCODTMV);
    cNOME = new TQXSDBEdit(cab);
    cNOME->setObjectName(QStringLiteral("cNOME"));
    cNOME->SetDataSource(dsChild);
    cNOME->SetDataField(QStringLiteral("NOME"));
    f->addRow(QStringLiteral("Nome:"), cNOME);
    // Inserted above the inner stack, so code and name stay in view for each sub-page of this top
    // page.
    static_cast<QVBoxLayout*>(tsIdentificacao->layout())->insertWidget(0, cab);
    // These two controls are not built through Linha, so they are registered by hand for Controle
    // to find them.
    FControles.insert(QStringLiteral("TTMV.CODTMV"), cCODTMV);
    FControles.insert(QStringLiteral("TTMV.NOME"), cNOME);
    FColunas << QStringLiteral("TTMV.CODTMV") << QStringLiteral("TTMV.NOME");
  }
  connect(tvPaginas, &QTreeWidget::currentItemChanged, this, Guarded([this] {
            if (QTreeWidgetItem* it = tvPaginas->currentItem())
              MostraPagina(FCaminhoItem.value(it));
          }));
  tvPaginas->expandAll();
  // Comes after the connection above, so this selection already brings up the first page.
  tvPaginas->setCurrentItem(tvPaginas->topLevelItem(0));
  // A null Campo stands for the whole row and sets off the full refresh; a given Campo limits the
  // work to what depends on that field.
  dsItmTmv->OnDataChange = [this](TDataSource*, TField* Campo) {
    if (!Campo || Campo->FieldName == u"BUSCARPRECOEM")
      AtualizaBuscarPreco();
    if (!Campo && !FMontando)
      AtualizaPorTipo();  // the item row follows the header's
    ReageCampo(Campo);
    ReageDependentes(dsItmTmv, Campo);
  };
  dsTTMvExt->OnDataChange = [this](TDataSource*, TField* Campo) {
    if (!Campo && !FMontando)
      AtualizaPorTipo();
    ReageCampo(Campo);
    ReageDependentes(dsTTMvExt, Campo);
  };
  // the item and extension rows are reopened after the header moved: the refresh reads them
  for (TQXSDataSource* s : {dsItmTmv, dsTTMvExt})
    s->OnStateChange = [this, s](TDataSource*) {
      // Only a return to browse counts; going into edit or insert does not start this refresh.
      if (!FMontando && s->State() == dsBrowse)
        AtualizaPorTipo();
    };
  MontaDependentes();
  LigaGradesListas();
  // The controls exist now, so data events may refresh the pages from here on.
  FMontando = false;
  AplicaPausaDicas();
  // a stored type is deleted with its companion rows, by the type's own deletion
  SetControlOnClick(btnExcluir, [this] {
    TdmTipoMov* dm = dmTipoMov();
    // A type still being inserted has no stored rows to remove, so it takes the form's ordinary
    // delete path.
    if (!dm || dm->TTMV->State() == dsInsert) {
      btnExcluirClick();
      return;
    }
    ConfirmDelete();
    // the pending changes of the type go with it
    if (dm->TTMV->State() == dsEdit)
      dm->TTMV->Cancel();
    dm->Exclui();
  });
  resize(1010, 560);
}

TfdTipoMov::~TfdTipoMov()
{
  // Called while the object is still a TfdTipoMov: from a base class destructor, virtual calls
  // would no longer reach this class's overrides.
  BeforeDestruction();
  // FormDestroy makes these two calls as well, so both have to bear running twice on one form.
  DesligaAfterScroll();
  DesativaCompartilhados();
  // The global may already point to another form, which must not lose its pointer.
  if (fdTipoMov == this)
    fdTipoMov = nullptr;
}

// Registers the top page under "#" plus its title, apart from the plain paths of the sub-pages. So
// "#Transporte" is the outer page, while "Transporte" is the untitled sub-page inside it.
QWidget* TfdTipoMov::NovaPaginaTopo(QWidget*& Topo, const char* Nome, const QString& Titulo)
{
  Topo = new QWidget;
  Topo->setObjectName(QString::fromLatin1(Nome));
  auto* v = new QVBoxLayout(Topo);
  v->setContentsMargins(0, 0, 0, 0);
  auto* pilha = new QStackedWidget(Topo);
  pilha->setObjectName(QLatin1String(kTmvSubPilha));
  v->addWidget(pilha, 1);
  stPaginas->addWidget(Topo);
  auto* it = new QTreeWidgetItem(tvPaginas, {Titulo});
  FCaminhoItem.insert(it, Titulo);
  FPaginas.insert(QStringLiteral("#") + Titulo, Topo);  // a page without sub-pages takes its title
  Topo->setProperty("Caminho", Titulo);
  return Topo;
}

// Adds a scrollable page to the inner stack of Topo and registers it by path, such as
// "Itens/Preços". With an empty title the page takes the path of its top page and gets no tree
// item of its own.
QWidget* TfdTipoMov::NovaSubPagina(QWidget* Topo, const QString& Titulo, bool Oculta)
{
  auto* pilha = Topo->findChild<QStackedWidget*>(QLatin1String(kTmvSubPilha));
  auto* rolagem = new QScrollArea;
  rolagem->setWidgetResizable(true);
  rolagem->setFrameShape(QFrame::NoFrame);
  auto* p = new QWidget;
  auto* f = new QFormLayout(p);
  f->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  f->setRowWrapPolicy(QFormLayout::DontWrapRows);
  rolagem->setWidget(p);
  pilha->addWidget(rolagem);
  const QString topo = Topo->property("Caminho").toString();
  const QString caminho = Titulo.isEmpty() ? topo : topo + u'/' + Titulo;
  // Object names can repeat: "Itens" under both "Tabelas" and "Tributos" gives "tsItens", which is
  // also the name of a top page. The path is what tells pages apart.
  p->setObjectName(QStringLiteral("ts") + QString(Titulo).remove(u' ').remove(u'/'));
  p->setProperty("Caminho", caminho);
  FPaginas.insert(caminho, p);
  // hidden tabs stay out of the tree until they are shown
  if (!Titulo.isEmpty()) {
    // A search by value: the path of a sub-page always has a slash added to the title of its top
    // page, so the bare title finds only the top item.
    QTreeWidgetItem* pai = FCaminhoItem.key(topo);
    auto* it = new QTreeWidgetItem(pai, {Titulo});
    FCaminhoItem.insert(it, caminho);
    it->setHidden(Oculta);
  }
  return p;
}

QWidget* TfdTipoMov::Pagina(const QString& Caminho) const { return FPaginas.value(Caminho); }

// Follows the order of the tree and lists top pages and sub-pages alike, leaving out those that
// AbaVisivel rejects.
QStringList TfdTipoMov::Caminhos() const
{
  QStringList out;
  QTreeWidgetItemIterator it(tvPaginas);
  for (; *it; ++it)
    if (AbaVisivel(FCaminhoItem.value(*it)))
      out << FCaminhoItem.value(*it);
  return out;
}

void TfdTipoMov::MostraPagina(const QString& Caminho)
{
  // Only the text before the first slash names the top page, so a title may hold a slash itself:
  // "Valores Financeiros/Descontos / Despesas" still gives "Valores Financeiros".
  const QString topo = Caminho.section(u'/', 0, 0);
  QWidget* t = FPaginas.value(QStringLiteral("#") + topo);
  // An unknown top page changes nothing on the screen.
  if (!t)
    return;
  stPaginas->setCurrentWidget(t);
  auto* pilha = t->findChild<QStackedWidget*>(QLatin1String(kTmvSubPilha));
  QWidget* p = FPaginas.value(Caminho);
  // "Itens" alone has no page registered under its plain title, so its first child in the tree is
  // looked up. An unknown sub-page of a known top page ends up there too. The map is searched in
  // full because its order need not be that of the tree.
  if (!p) {
    // a top page shows its first sub-page
    for (auto i = FCaminhoItem.cbegin(); i != FCaminhoItem.cend(); ++i)
      if (i.key()->parent() && FCaminhoItem.value(i.key()->parent()) == topo &&
          i.key()->parent()->parent() == nullptr && i.key()->parent()->indexOfChild(i.key()) == 0)
        p = FPaginas.value(i.value());
    // Without a child in the tree, the first page of the inner stack is taken.
    if (!p)
      if (auto* s = qobject_cast<QScrollArea*>(pilha->widget(0)))
        p = s->widget();
  }
  // The stack holds scroll areas, not the pages themselves, so the page is matched through the
  // widget inside each one.
  for (int i = 0; p && i < pilha->count(); ++i)
    if (auto* s = qobject_cast<QScrollArea*>(pilha->widget(i)); s && s->widget() == p)
      pilha->setCurrentIndex(i);
  // the tree follows a page shown by code
  for (auto i = FCaminhoItem.cbegin(); i != FCaminhoItem.cend(); ++i)
    if (i.value() == Caminho && tvPaginas->currentItem() != i.key()) {
      // Without the block, selecting the item would call this method again through
      // currentItemChanged.
      const QSignalBlocker bloqueio(tvPaginas);
      tvPaginas->setCurrentItem(i.key());
    }
  if (t == tsContabilizacao)
    tsContabilizacaoShow();
}

void TfdTipoMov::tsContabilizacaoShow()
{
  if (!cASSOCIASEGNUMEROCONT)
    return;
  TDataSet* d = dsChild->GetDataSet();
  const QString seg = d && d->Active() ? d->FieldByName(QStringLiteral("SEGNUMSEQUENCIAL"))->AsString() : QString();
  // Only a value that begins with "N" hides the control; an empty value or a closed dataset leaves
  // it visible.
  cASSOCIASEGNUMEROCONT->setVisible(seg.left(1) != u"N");
}

// The table prefix picks the source: "TITMTMV.TMVMOVRELAC" goes to the item row and "TTMVEXT.NFE"
// to the extension row. Any other prefix falls to the header.
TDataSource* TfdTipoMov::FonteDe(const QString& Coluna) const
{
  const QString t = Coluna.section(u'.', 0, 0);
  if (t == u"TITMTMV")
    return dsItmTmv;
  if (t == u"TTMVEXT")
    return dsTTMvExt;
  return dsChild;
}

QWidget* TfdTipoMov::Controle(const QString& Coluna) const { return FControles.value(Coluna); }

// Common end of the control helpers: names the control after its column, registers it, sets its
// Tag and adds the row to FForm. A null Coluna leaves the control unnamed and unregistered.
QWidget* TfdTipoMov::Linha(const QString& Rotulo, QWidget* Controle, const char* Coluna, int Tag, bool Oculto)
{
  const QString coluna = QString::fromLatin1(Coluna ? Coluna : "");
  if (!coluna.isEmpty()) {
    // The table prefix is dropped and, in a list joined by semicolons, only the last name counts:
    // "TTMV.FATURA" gives "cFATURA". As columns of different tables can share a name, the second
    // control becomes "cFATURA2" and the third "cFATURA3".
    QString nome = QStringLiteral("c") + coluna.section(u'.', 1).section(u';', -1);
    const int n = FNomes.value(nome);
    FNomes.insert(nome, n + 1);
    if (n > 0)
      nome += QString::number(n + 1);
    Controle->setObjectName(nome);
    // Controle returns the first control built for a column; later ones for the same column can be
    // told apart only by their numbered names.
    if (!FControles.contains(coluna)) {
      FControles.insert(coluna, Controle);
      FColunas << coluna;
    }
  }
  if (Tag)
    Controle->setProperty("Tag", Tag);
  QLabel* rotulo = nullptr;
  // Check boxes and groups carry their own caption, so they take the row without a label.
  if (Rotulo.isEmpty() || qobject_cast<QCheckBox*>(Controle) || qobject_cast<QGroupBox*>(Controle)) {
    FForm->addRow(Controle);
  } else {
    rotulo = new QLabel(Rotulo);
    rotulo->setBuddy(Controle);
    FForm->addRow(rotulo, Controle);
  }
  // The label has to be hidden with its control, or it would stay alone on the row.
  if (Oculto) {
    Controle->setVisible(false);
    if (rotulo)
      rotulo->setVisible(false);
  }
  return Controle;
}

// Until FimGrupo is called, new rows go into this group. The layout in use is put on a stack, so
// groups can be nested.
QGroupBox* TfdTipoMov::Grupo(const QString& Titulo, int Tag, bool Oculto)
{
  auto* g = new QGroupBox(Titulo);
  if (Tag)
    g->setProperty("Tag", Tag);
  auto* f = new QFormLayout(g);
  f->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  FForm->addRow(g);
  if (Oculto)
    g->setVisible(false);
  FPilha << FForm;
  FForm = f;
  return g;
}

// Needs an open Grupo: takeLast must not be called on an empty list.
void TfdTipoMov::FimGrupo() { FForm = FPilha.takeLast(); }

TQXSDBEdit* TfdTipoMov::Edit(const QString& Rotulo, const char* Coluna, int Tag, bool Oculto)
{
  auto* e = new TQXSDBEdit;
  if (Coluna) {
    e->SetDataSource(FonteDe(QLatin1String(Coluna)));
    e->SetDataField(QString::fromLatin1(Coluna).section(u'.', 1));
  }
  Linha(Rotulo, e, Coluna, Tag, Oculto);
  return e;
}

QCheckBox* TfdTipoMov::Caixa(const QString& Rotulo, const char* Coluna, int Tag, bool Oculto, const QString& Marcado,
                             const QString& Desmarcado)
{
  auto* c = new TQXSDBCheckBox;
  c->SetCaption(Rotulo);
  c->ValueChecked = Marcado;
  c->ValueUnchecked = Desmarcado;
  if (Coluna) {
    c->SetDataSource(FonteDe(QLatin1String(Coluna)));
    c->SetDataField(QString::fromLatin1(Coluna).section(u'.', 1));
  }
  Linha(Rotulo, c, Coluna, Tag, Oculto);
  return c;
}

// The list is only noted here by name. LigaListas connects it later, from FormCreate, when the
// data module is sure to exist.
TQXSLookupControl* TfdTipoMov::Escolha(const QString& Rotulo, const char* Coluna, const char* Lista, int Tag,
                                       bool Oculto, const char* Chave, const char* Mostra)
{
  auto* c = new TQXSDBLookupComboBox;
  c->SetDataSource(FonteDe(QLatin1String(Coluna)));
  c->SetDataField(QString::fromLatin1(Coluna).section(u'.', 1));
  c->SetKeyField(QString::fromLatin1(Chave));
  c->SetListField(QString::fromLatin1(Mostra));
  FListas << qMakePair(static_cast<TQXSLookupControl*>(c), QString::fromLatin1(Lista));
  Linha(Rotulo, c, Coluna, Tag, Oculto);
  return c;
}

// Unlike Escolha, the control gets the name of its table directly, so it adds nothing to FListas.
TQXSLookupControl* TfdTipoMov::Busca(const QString& Rotulo, const char* Coluna, const char* Tabela, const char* Chave,
                                     const char* Mostra, int Tag, bool Oculto)
{
  auto* k = new TQXSLookupSearchKey;
  k->SetListTableName(QString::fromLatin1(Tabela));
  k->SetKeyField(QString::fromLatin1(Chave));
  k->SetListField(QString::fromLatin1(Mostra));
  if (Coluna) {
    k->SetDataSource(FonteDe(QLatin1String(Coluna)));
    k->SetDataField(QString::fromLatin1(Coluna).section(u'.', 1));
  }
  Linha(Rotulo, k, Coluna, Tag, Oculto);
  return k;
}

QWidget* TfdTipoMov::Opcoes(const QString& Rotulo, const char* Coluna, const QStringList& Itens, int Tag, bool Oculto)
{
  auto* r = new TQXSDBRadioGroup;
  r->setTitle(Rotulo);
  QStringList textos, valores;
  // Each item is "value=text", split at the first equals sign: "1=A=B" stores 1 and shows "A=B".
  // Both lists must keep the same order, since a button finds its value by position.
  for (const QString& i : Itens) {
    valores << i.section(u'=', 0, 0);
    textos << i.section(u'=', 1);
  }
  r->SetItems(textos);
  r->Values = valores;
  r->SetDataSource(FonteDe(QLatin1String(Coluna)));
  r->SetDataField(QString::fromLatin1(Coluna).section(u'.', 1));
  Linha(Rotulo, r, Coluna, Tag, Oculto);
  return r;
}

TQXSDBBinCheckListBox* TfdTipoMov::ListaBits(const QString& Rotulo, const char* Coluna, const QStringList& Itens)
{
  auto* l = new TQXSDBBinCheckListBox;
  l->SetItems(Itens);
  // Room for 22 pixels per item plus 8: five items give at most 118.
  l->setMaximumHeight(22 * int(Itens.size()) + 8);
  l->SetDataSource(FonteDe(QLatin1String(Coluna)));
  l->SetDataField(QString::fromLatin1(Coluna).section(u'.', 1));
  Linha(Rotulo, l, Coluna, 0, false);
  return l;
}

// Columns come as "FIELD=Title". The grid goes straight into FForm and not through Linha, so
// Controle does not find it.
TQXSDBGrid* TfdTipoMov::Grade(TDataSource* Fonte, const QStringList& Colunas, const QString& Dica)
{
  auto* g = new TQXSDBGrid;
  g->SetDataSource(Fonte);
  for (const QString& c : Colunas)
    g->AddColumn(c.section(u'=', 0, 0), c.section(u'=', 1));
  g->setToolTip(Dica);
  g->setMinimumHeight(110);
  FForm->addRow(g);
  return g;
}

// Looks for each noted list in four places and takes the first hit: the lists and then the child
// queries of this form's data module, then the lists and queries of the shared lookup module. A
// name found nowhere leaves its control without a list.
void TfdTipoMov::LigaListas()
{
  TdmTipoMov* dm = dmTipoMov();
  TdmMedulonLk* lk = dmMedulonLk();
  for (const auto& [controle, nome] : FListas) {
    TDataSet* lista = nullptr;
    if (dm)
      lista = dm->Lista(nome);
    if (!lista && dm)
      lista = dm->findChild<TQXSQuery*>(nome);
    if (!lista && lk)
      lista = lk->Lista(nome);
    if (!lista && lk)
      lista = lk->Query(nome);
    if (!lista)
      continue;
    try {
      if (!lista->Active())
        lista->Open();
    } catch (const Exception&) {
      continue;  // a list whose table this database lacks stays empty
    }
    // Each control gets a source of its own, owned by the form, even where two controls show the
    // same list.
    auto* fonte = new TQXSDataSource(this);
    fonte->SetDataSet(lista);
    controle->SetListSource(fonte);
  }
}

void TfdTipoMov::FormCreate()
{
  // The new module has to make itself known to dmTipoMov(), which is asked again right below and
  // used without another test.
  if (!dmTipoMov())
    new TdmTipoMov(this);
  TdmTipoMov* dm = dmTipoMov();
  dsChild->SetDataSet(dm->TTMV);
  dsItmTmv->SetDataSet(dm->TitmTMV);
  dsTTMvExt->SetDataSet(dm->TTMVEXT);
  dsTTrbTmv->SetDataSet(dm->qTrbTmv);
  dsTTrbItmTmv->SetDataSet(dm->qTrbItmTmv);
  dsSerieTmv->SetDataSet(dm->qSerieTmv);
  dsTtmvTipodoc->SetDataSet(dm->qTtmvTipoDoc);
  dsNatureza->SetDataSet(dm->LookNatureza);
  dsConsist->SetDataSet(dm->qConsist);
  SetMainDataSource(dsChild);
  LigaAfterScroll();
  // The company must be set before LigaListas, which may open these queries. A query without this
  // parameter is passed over.
  for (TQXSQuery* q :
       {dm->qFormulas, dm->qTributoBase, dm->LookNatureza, dm->qLookupDiarioPtg, dm->qMotivoRef, dm->qGrupoAtendimento})
    if (TParam* p = q->Params()->FindParam(QStringLiteral("CODCOLIGADA")))
      p->SetValue(CurrentCodColigada());
  AtivaCompartilhados();
  LigaListas();
  CarregaStatusLote();
  TfQXSEdit::FormCreate();
  // The module is looked up at each copy and not captured; when there is none, the copy does
  // nothing.
  ChildCtrl->OnCopyRecords = [](QObject*, int De, int Para, bool Todos, bool Sobrescreve) {
    if (TdmTipoMov* d = dmTipoMov())
      d->CopiaRegistros(De, Para, Todos, Sobrescreve);
  };
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  const QString mascara = par ? par->MascCodTipoMov() : QString();
  cCODTMV->SetMascara(mascara);
  // The related movement is a type code too, so it shares the mask. The cast gives null when that
  // control is missing or of another class.
  if (auto* rel = qobject_cast<TTmvEditCodigo*>(Controle(QStringLiteral("TITMTMV.TMVMOVRELAC"))))
    rel->SetMascara(mascara);
  ChildCtrlCreate();
  ConfiguraParametros(false);
  ConfiguraRotulos();
  ConfiguraFiltros();
  ConfiguraOrcamento();
  AjustaPortugal();
  AjustaCamposDescritivos();
}

void TfdTipoMov::FormShow()
{
  TfQXSEdit::FormShow();
  ConfiguraShow();
  AtualizaPaginas();
  AtualizaBuscarPreco();
  // A null field makes the dependents of each source react as to a whole new row, so the form
  // opens in step with the data.
  for (TDataSource* s :
       {static_cast<TDataSource*>(dsChild), static_cast<TDataSource*>(dsItmTmv), static_cast<TDataSource*>(dsTTMvExt)})
    ReageDependentes(s, nullptr);
}

void TfdTipoMov::FormDestroy()
{
  DesligaAfterScroll();
  DesativaCompartilhados();
  TfQXSEdit::FormDestroy();
}

void TfdTipoMov::AtualizaPaginas()
{
  TDataSet* d = dsChild->GetDataSet();
  if (!d || !d->Active())
    return;
  const QString cod = d->FieldByName(QStringLiteral("CODTMV"))->AsString();
  const bool inserindo = d->State() == dsInsert;
  // Only last-level types have pages to edit; for a higher level the page control is locked. While
  // inserting it must stay open, since the code is still to be typed.
  PageCtrl->setEnabled(inserindo || TdmTipoMov::UltimoNivel(cod));
  // The code can be typed only while inserting; a stored type keeps the one it has.
  cCODTMV->SetReadOnly(!inserindo);
  // a type being added keeps the form's caption until it is saved
  if (inserindo)
    SetCaption(QStringLiteral("Tipo de Movimento"));
  else if (!cod.isEmpty())
    SetCaption(cod + QStringLiteral(" - ") + d->FieldByName(QStringLiteral("NOME"))->AsString());
  AfterScrollTipoMov();
}

void TfdTipoMov::dsChildDataChange(TDataSource* Sender, TField* Field)
{
  TfQXSEdit::dsChildDataChange(Sender, Field);
  // Only a change of the whole row refreshes caption and locks; a single field goes just to its
  // own reactions below.
  if (!Field && !FMontando)
    AtualizaPaginas();
  ReageCampo(Field);
  ReageDependentes(dsChild, Field);
}

void TfdTipoMov::DoStateChange()
{
  TfQXSEdit::DoStateChange();
  // Saving an insert changes what may be edited without moving to another row, so a change of
  // state needs this refresh as well.
  if (!FMontando && cCODTMV)
    AtualizaPaginas();
}

QString TfdTipoMov::CodigoTipo() const
{
  TDataSet* d = dsChild->GetDataSet();
  return d && d->Active() ? d->FieldByName(QStringLiteral("CODTMV"))->AsString() : QString();
}

// Checks that the level above the typed code is stored for the current company, and if not,
// reports it and clears the code. The parent is cut by length: "2.1.01" needs "2.1", "2.1" needs
// "2", and a code of one character or none needs no parent.
bool TfdTipoMov::ConfereNivel()
{
  const QString cod = cCODTMV->text();
  QString pai;
  if (cod.size() > 3)
    pai = cod.left(3);
  else if (cod.size() > 1)
    pai = cod.left(1);
  if (pai.isEmpty())
    return true;
  if (!BuscaValor(QStringLiteral("SELECT CODTMV FROM TTMV(nolock) WHERE CODCOLIGADA=:CODCOLIGADA AND CODTMV=:CODTMV"),
                  QStringLiteral("CODTMV"), {CurrentCodColigada(), pai})
           .isNull())
    return true;
  MessageDlg(QStringLiteral("Não existe tipo de movimento de nível sintético (%1).").arg(pai), mtError, mbYes);
  // A field can be changed only while its dataset is in insert or edit; in any other state just
  // the text on the screen is cleared.
  if (TField* f = cCODTMV->Field(); f && (dsChild->State() == dsInsert || dsChild->State() == dsEdit))
    f->Clear();
  // With the text empty, the next exit has no parent to look for, so the user can leave the field
  // without meeting the message again.
  cCODTMV->clear();
  cCODTMV->setFocus(Qt::OtherFocusReason);
  return false;
}

void TfdTipoMov::cCODTMVExit()
{
  const QString cod = cCODTMV->text();
  // These controls are open only for codes longer than three characters, the ones whose parent is
  // the three-character level.
  for (const char* c : {"TTMV.IDNAT", "TTMV.IDNAT2", "TTMVEXT.IDNATFORAESTADO", "TTMVEXT.IDNATFORAESTADO2"})
    if (QWidget* w = Controle(QLatin1String(c)))
      w->setEnabled(cod.size() > 3);
  if (TdmTipoMov* dm = dmTipoMov())
    if (TDataSet* nfe = dm->Lista(QStringLiteral("LookNFe"))) {
      // Switched off while the expression changes, so the list is filtered anew only once, with
      // the new text.
      nfe->SetFiltered(false);
      nfe->SetFilter(cod.startsWith(u'2') ? QStringLiteral("(TIPO=1) OR (TIPO=2)")
                                          : QStringLiteral("(TIPO=1) OR (TIPO=3)"));
      nfe->SetFiltered(true);
    }
  if (QWidget* w = Controle(QStringLiteral("TTMVEXT.NFE"))) {
    TDataSet* d = dsChild->GetDataSet();
    // Disabled only when TIPOIDENTIFIC is "P"; a closed dataset leaves it enabled.
    w->setEnabled(!(d && d->Active() && d->FieldByName(QStringLiteral("TIPOIDENTIFIC"))->AsString() == u"P"));
  }
  ConfereNivel();
  AfterScrollTipoMov();
}

// BUSCARPRECOEM packs the boxes into one number, each box owning the bit in its "Bit" property: 5
// ticks bits 0 and 2. A null field or a closed dataset clears them all.
void TfdTipoMov::AtualizaBuscarPreco()
{
  TDataSet* d = dsItmTmv->GetDataSet();
  const TField* f = d && d->Active() ? d->FindField(QStringLiteral("BUSCARPRECOEM")) : nullptr;
  const qint64 valor = f && !f->IsNull() ? qint64(f->AsInteger()) : 0;
  for (QCheckBox* c : BuscarPrecoEm) {
    // Signals are blocked so that showing the stored bits cannot be taken for a change by the
    // user.
    const QSignalBlocker bloqueio(c);
    c->setChecked((valor & (qint64(1) << c->property("Bit").toInt())) != 0);
  }
}

void TfdTipoMov::BuscarPrecoClick(QCheckBox* Caixa)
{
  const bool marcado = Caixa->isChecked();  // putting the row in edit shows the stored bits again
  TDataSet* d = dsItmTmv->GetDataSet();
  // The row cannot be changed, so the box goes back to what is stored.
  if (!d || !d->Active() || !d->CanModify()) {
    AtualizaBuscarPreco();
    return;
  }
  if (d->State() != dsEdit && d->State() != dsInsert)
    d->Edit();
  TField* f = d->FieldByName(QStringLiteral("BUSCARPRECOEM"));
  qint64 valor = f->IsNull() ? 0 : qint64(f->AsInteger());
  const qint64 bit = qint64(1) << Caixa->property("Bit").toInt();
  // Only the bit of this box changes: from 5, ticking bit 1 gives 7, and unticking bit 0 gives 4.
  valor = marcado ? (valor | bit) : (valor & ~bit);
  f->SetAsInteger(int(valor));
  AtualizaBuscarPreco();
}
