#include "MDvProduto.h"
#include "MDdReajust.h"
#include "MDdAplicaFornec.h"
#include "DlgFiltro.h"
#include "MDFiltroProduto.h"
#include "MDParametros.h"
#include "MDdmProduto.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSDBMemoIni.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "ui/Actions.h"
#include "ui/Dialogs.h"
#include <QtCore/QItemSelectionModel>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLayout>
#include <QtWidgets/QToolButton>

TfvProduto* fvProduto = nullptr;

namespace {

struct ColunaPrd {
  const char* Campo;
  const char* Titulo;  // UTF-8; empty: the caption of the data dictionary
  bool Oculta;
};

// The grid's columns, in this order.
const ColunaPrd kColunasPrd[] = {
    {"CODCOLIGADA", "", true},
    {"CODIGOPRD", "Código", false},
    {"CODIGOREDUZIDO", "Código Reduzido", false},
    {"NOMEFANTASIA", "Nome Fantasia", false},
    {"IDPRD", "", true},
    {"TIPO", "Tipo", false},
    {"NUMNOFABRIC", "Nº no Fabricante", false},
    {"PRECO1", "Preço 1", false},
    {"PRECO2", "Preço 2", false},
    {"PRECO3", "Preço 3", false},
    {"PRECO4", "Preço 4", false},
    {"PRECO5", "Preço 5", false},
    {"CUSTOREPOSICAO", "Custo de Reposição", false},
    {"CUSTOREPOSICAOB", "Custo de Reposição B", false},
    {"DESCONTOVENDA", "Desconto de Venda", false},
    {"DESCONTOCOMPRA", "Desconto de Compra", false},
    {"SALDOGERALFISICO", "Saldo Físico", false},
    {"CODTB1FAT", "", false},
    {"CODTB2FAT", "", false},
    {"CODTB3FAT", "", false},
    {"CODTB4FAT", "", false},
    {"CODTB5FAT", "", false},
    {"CODIGOAUXILIAR", "Código Auxiliar", false},
    {"CODTIPOAPL", "Tipo de Aplicação", false},
    {"CUSTOUNITARIO", "Custo Unitário", false},
    {"DESCRICAO", "Descrição", false},
    {"PESOLIQUIDO", "Peso Líquido", false},
    {"PESOBRUTO", "Peso Bruto", false},
    {"COMPRIMENTO", "Comprimento", false},
    {"LARGURA", "Largura", false},
    {"ESPESSURA", "Espessura", false},
    {"DIAMETRO", "Diâmetro", false},
    {"COR", "Cor", false},
    {"OBSERVACAO", "Observação", false},
    {"LOCALDESCARGA", "Local de Descarga", false},
    {"ESTOQUEMINIMO1", "Estoque Mínimo 1", false},
    {"ESTOQUEMAXIMO1", "Estoque Máximo 1", false},
    {"PONTODEPEDIDO1", "Ponto de Pedido 1", false},
    {"ESTOQUEMINIMO2", "Estoque Mínimo 2", false},
    {"ESTOQUEMAXIMO2", "Estoque Máximo 2", false},
    {"PONTODEPEDIDO2", "Ponto de Pedido 2", false},
    {"ESTOQUEMINIMO3", "Estoque Mínimo 3", false},
    {"ESTOQUEMAXIMO3", "Estoque Máximo 3", false},
    {"PONTODEPEDIDO3", "Ponto de Pedido 3", false},
    {"CAMPOLIVRE", "Campo Livre 01", false},
    {"CAMPOLIVRE2", "Campo Livre 02", false},
    {"CAMPOLIVRE3", "Campo Livre 03", false},
    {"CODUNDCOMPRA", "Unidade de Compra", false},
    {"CODUNDCONTROLE", "Unidade de Controle", false},
    {"CODUNDVENDA", "Unidade de Venda", false},
    {"CODFAB", "Fabricante", false},
    {"SALDOGERALFINANC", "Saldo Financeiro", false},
    {"GRPFATURAMENTO", "", true},
};

QString MascaraColuna(int Decimais) { return QStringLiteral("#,##0.") + QString(std::max(0, Decimais), u'0'); }

}  // namespace

TfvProduto::TfvProduto(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvProduto"));
  SetCaption(QStringLiteral("Produtos"));
  Tag = 809002000;
  HelpContext = 5148;
  ChildCtrl->FormID = QStringLiteral("310011");
  Grid->MultiSelect = true;
  for (const ColunaPrd& c : kColunasPrd) {
    TColumn* col = Grid->AddColumn(QString::fromLatin1(c.Campo), QString::fromUtf8(c.Titulo));
    col->SetVisible(!c.Oculta);
  }
  GetColumnByFieldName(Grid, QStringLiteral("NOMEFANTASIA"))->SetWidth(220);
  GetColumnByFieldName(Grid, QStringLiteral("DESCRICAO"))->SetWidth(220);

  btnFiltrar = new QToolButton(ToolbarAction);
  btnFiltrar->setObjectName(QStringLiteral("btnFiltrar"));
  btnFiltrar->setText(QStringLiteral("Filtrar"));
  btnFiltrar->setToolTip(QStringLiteral("Filtrar"));
  btnFiltrar->setAutoRaise(true);
  ToolbarAction->layout()->addWidget(btnFiltrar);
  connect(btnFiltrar, &QToolButton::clicked, this, Guarded([this] { btnFiltrarClick(); }));
  spbAplicaCFOaPRD = new QToolButton(ToolbarAction);
  spbAplicaCFOaPRD->setObjectName(QStringLiteral("spbAplicaCFOaPRD"));
  spbAplicaCFOaPRD->setText(QStringLiteral("Aplicar Cliente/Fornecedor"));
  spbAplicaCFOaPRD->setToolTip(QStringLiteral("Aplicar Cliente/Fornecedor"));
  spbAplicaCFOaPRD->setAutoRaise(true);
  ToolbarAction->layout()->addWidget(spbAplicaCFOaPRD);
  connect(spbAplicaCFOaPRD, &QToolButton::clicked, this, Guarded([this] { spbAplicaCFOaPRDClick(); }));

  dlgFiltroProduto = new TDlgFiltro(this);
  dlgFiltroProduto->SetName(QStringLiteral("dlgFiltroProduto"));
  dlgFiltroProduto->CodAplicacao = QStringLiteral("T");
  dlgFiltroProduto->Dateformat = QStringLiteral("mm/dd/yyyy");
  dlgFiltroProduto->TableInSelect = QStringLiteral("TPRD");
  dlgFiltroProduto->DialogStyle = dsModal;
  dlgFiltroProduto->UserMode = umGlobal;
  dlgFiltroProduto->Tag = 815;
  IniFiltros = new TDBMemoIni(this);
  IniFiltros->setObjectName(QStringLiteral("IniFiltros"));

  Grid->setContextMenuPolicy(Qt::ActionsContextMenu);
  const auto acao = [this](const char* Nome, const QString& Texto, const QKeySequence& Atalho,
                           void (TfvProduto::*Metodo)()) {
    auto* a = new QAction(Texto, this);
    a->setObjectName(QString::fromLatin1(Nome));
    a->setShortcut(Atalho);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(a, &QAction::triggered, this, Guarded([this, Metodo] { (this->*Metodo)(); }));
    Grid->addAction(a);
    return a;
  };
  AdicionaReajustePreco(this);
  mnuMarcarTodos = acao("mnuMarcarTodos", QStringLiteral("&Marcar Todos"), QKeySequence(QStringLiteral("Ctrl+M")),
                        &TfvProduto::mnuMarcarTodosClick);
  mnuDesmarcartodos = acao("mnuDesmarcartodos", QStringLiteral("D&esmarcar Todos"),
                           QKeySequence(QStringLiteral("Ctrl+E")), &TfvProduto::mnuDesmarcartodosClick);
  mnuInverterSelecao = acao("mnuInverterSelecao", QStringLiteral("&Inverter Seleção"),
                            QKeySequence(QStringLiteral("Ctrl+I")), &TfvProduto::mnuInverterSelecaoClick);
  resize(900, 480);
}

TfvProduto::~TfvProduto()
{
  BeforeDestruction();
  if (fvProduto == this)
    fvProduto = nullptr;
}

QString TfvProduto::NomeTabela() const
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  const QString nome = p ? p->NomeTabelaProd().trimmed() : QString();
  return nome.isEmpty() ? QStringLiteral("Produtos/Serviços") : nome;
}

void TfvProduto::FormCreate()
{
  Modulo = AcquireDataModule(dmProduto);
  FAdquirido = true;
  dsChild->SetDataSet(Modulo->qPrd);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
  dlgFiltroProduto->CodColigada = QString::number(CurrentCodColigada());
  dlgFiltroProduto->Caption = QStringLiteral("Filtro de Produtos ");
  if (const TCacheParItemGerais* p = ParametrosGeraisAtuais()) {
    const QString livres[] = {p->NomeCampoLivre1Prd(), p->NomeCampoLivre2Prd(), p->NomeCampoLivre3Prd()};
    const char* campos[] = {"CAMPOLIVRE", "CAMPOLIVRE2", "CAMPOLIVRE3"};
    for (int i = 0; i < 3; ++i)
      if (!livres[i].trimmed().isEmpty())
        if (TColumn* c = GetColumnByFieldName(Grid, QString::fromLatin1(campos[i])))
          c->Title.Caption = livres[i].trimmed();
    const QString tabelas[] = {p->NomeTabEstoque1(), p->NomeTabEstoque2(), p->NomeTabEstoque3(), p->NomeTabEstoque4(),
                               p->NomeTabEstoque5()};
    for (int i = 0; i < 5; ++i)
      if (!tabelas[i].trimmed().isEmpty())
        if (TColumn* c = GetColumnByFieldName(Grid, QStringLiteral("CODTB%1FAT").arg(i + 1)))
          c->Title.Caption = tabelas[i].trimmed();
    const QString precos[] = {p->NomeDoPrecoProd1(), p->NomeDoPrecoProd2(), p->NomeDoPrecoProd3(),
                              p->NomeDoPrecoProd4(), p->NomeDoPrecoProd5()};
    for (int i = 0; i < 5; ++i)
      if (!precos[i].trimmed().isEmpty())
        if (TColumn* c = GetColumnByFieldName(Grid, QStringLiteral("PRECO%1").arg(i + 1)))
          c->Title.Caption = precos[i].trimmed();
  }
  FFiltro = CriaFiltroProduto(dlgFiltroProduto, IniFiltros);
  // a failure of the module's own reading closes a list that is not shown yet
  FAntesDeAbrir = Modulo->qPrd->BeforeOpen;
  Modulo->qPrd->BeforeOpen = [this](TDataSet* D) {
    if (FAntesDeAbrir)
      FAntesDeAbrir(D);
  };
}

void TfvProduto::FormShow()
{
  ViewCaption = NomeTabela();
  btnNovo->setToolTip(QStringLiteral("Inserir ") + ViewCaption);
  btnExcluir->setToolTip(QStringLiteral("Remover ") + ViewCaption);
  btnEditar->setToolTip(QStringLiteral("Editar ") + ViewCaption);
  if (Modulo && Modulo->qPrd->Active()) {
    const TCacheParItemGerais* p = ParametrosGeraisAtuais();
    const int casas = p ? p->NumDecValores() : 2;
    for (int i = 1; i <= 5; ++i)
      if (TField* f = Modulo->qPrd->FindField(QStringLiteral("PRECO%1").arg(i)))
        f->DisplayFormat = MascaraColuna(casas);
  }
  TfQXSView::FormShow();
  btnFiltrarClick();
}

void TfvProduto::FormDestroy()
{
  TfQXSView::FormDestroy();
  FFiltro.reset();
  if (FAdquirido && Modulo) {
    Modulo->qPrd->BeforeOpen = FAntesDeAbrir;
    FAdquirido = false;
    ReleaseDataModule(Modulo);
  }
  Modulo = nullptr;
}

void TfvProduto::DoStateChange()
{
  TfQXSView::DoStateChange();
  TDataSet* ds = GetDataSet();
  const bool aberto = ds && ds->Active();
  SetButtonEnabled(btnFiltrar, !ds || ds->State() == dsBrowse || ds->State() == dsInactive);
  if (!aberto)
    SetButtonEnabled(btnNovo, false);
}

void TfvProduto::spbAplicaCFOaPRDClick() { AplicaCfoProdutos(); }

void TfvProduto::btnFiltrarClick()
{
  if (!Modulo)
    return;
  dlgFiltroProduto->User = QXSApplication()->GetCodUsuario();
  if (!dlgFiltroProduto->Execute())
    return;
  const QString clausula = dlgFiltroProduto->Clausula.trimmed();
  Modulo->AbreProdutos(clausula);
  ViewCaption = NomeTabela();
  if (!clausula.isEmpty() && !dlgFiltroProduto->FilterName.isEmpty())
    ViewCaption += QStringLiteral(" (") + dlgFiltroProduto->FilterName + u')';
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  const int casas = p ? p->NumDecValores() : 2;
  for (int i = 1; i <= 5; ++i)
    if (TField* f = Modulo->qPrd->FindField(QStringLiteral("PRECO%1").arg(i)))
      f->DisplayFormat = MascaraColuna(casas);
  DoStateChange();
  dsChildDataChange(dsChild, nullptr);
}

void TfvProduto::PercorreSelecao(bool Inverte)
{
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty())
    return;
  QItemSelectionModel* sel = Grid->selectionModel();
  const int linhas = Grid->model()->rowCount();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  struct Cursor {
    ~Cursor() { QApplication::restoreOverrideCursor(); }
  } cursor;
  QItemSelection todas;
  if (!Inverte) {
    sel->clearSelection();
    todas.select(Grid->model()->index(0, 0), Grid->model()->index(linhas - 1, 0));
    sel->select(todas, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return;
  }
  for (int r = 0; r < linhas; ++r)
    sel->select(Grid->model()->index(r, 0), QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
}

void TfvProduto::mnuMarcarTodosClick() { PercorreSelecao(false); }

void TfvProduto::mnuDesmarcartodosClick() { Grid->selectionModel()->clearSelection(); }

void TfvProduto::mnuInverterSelecaoClick() { PercorreSelecao(true); }
