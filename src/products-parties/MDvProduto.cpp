/*
 * Shows the products chosen by a filter dialog and offers commands on the current or the selected
 * ones. FormCreate acquires the data module, renames columns after the company's parameters and
 * hooks the query's BeforeOpen; FormShow then runs the filter, which closes and reads the list
 * again through the module. After such a read the row count in the title is put off by two flags
 * until control returns to the event loop. Consultations served by other modules are functions in
 * one shared structure, and their commands follow both what is installed there and the list's
 * state.
 */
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
#include "mddMovPend.h"
#include "ui/Actions.h"
#include "ui/Dialogs.h"
#include <QtCore/QItemSelectionModel>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLayout>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>

TfvProduto* fvProduto = nullptr;

namespace {

// One grid column. Hidden ones such as IDPRD stay in the grid but are not shown; code that needs
// their value takes it from the dataset, not from the grid.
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

// Builds a number mask with a fixed count of decimals: 2 gives "#,##0.00" and 4 gives
// "#,##0.0000". A negative count is taken as 0.
QString MascaraColuna(int Decimais) { return QStringLiteral("#,##0.") + QString(std::max(0, Decimais), u'0'); }

const QString kSemSaldos =
    QStringLiteral("Ainda não disponível: a consulta de saldos e custos chega com o módulo de estoque.");
const QString kSemOrcamento =
    QStringLiteral("Ainda não disponível: o controle orçamentário chega com o módulo financeiro dos movimentos.");
const QString kSemUltimasCompras =
    QStringLiteral("Ainda não disponível: as últimas compras chegam com os formulários de movimentos.");

}  // namespace

// The single instance is built on the first call, so a module can install its function before any
// product form exists. The reference is to the shared object itself, so what is installed through
// it is seen by every form.
TConsultasProduto& ConsultasProduto()
{
  static TConsultasProduto consultas;
  return consultas;
}

TfvProduto::TfvProduto(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvProduto"));
  SetCaption(QStringLiteral("Produtos"));
  Tag = 809002000;
  HelpContext = 5148;
  ChildCtrl->FormID = QStringLiteral("310011");
  Grid->MultiSelect = true;
  // the header sizes itself once for all the columns, not again for each one added
  Grid->horizontalHeader()->hide();
  for (const ColunaPrd& c : kColunasPrd) {
    TColumn* col = Grid->AddColumn(QString::fromLatin1(c.Campo), QString::fromUtf8(c.Titulo));
    col->SetVisible(!c.Oculta);
  }
  Grid->horizontalHeader()->show();
  GetColumnByFieldName(Grid, QStringLiteral("NOMEFANTASIA"))->SetWidth(220);
  GetColumnByFieldName(Grid, QStringLiteral("DESCRICAO"))->SetWidth(220);

  btnFiltrar = new QToolButton(ToolbarAction);
  btnFiltrar->setObjectName(QStringLiteral("btnFiltrar"));
  btnFiltrar->setText(QStringLiteral("Filtrar"));
  btnFiltrar->setToolTip(QStringLiteral("Filtrar"));
  btnFiltrar->setAutoRaise(true);
  ToolbarAction->layout()->addWidget(btnFiltrar);
  connect(btnFiltrar, &QToolButton::clicked, this, Guarded([this] { btnFiltrarClick(); }));

  // B is a reference to the member pointer, so the button is stored in the form as it is created.
  // The click handler captures only the form and the method, by value, because B itself is gone
  // once this lambda returns.
  const auto botao = [this](QToolButton*& B, const char* Nome, const QString& Texto, void (TfvProduto::*Metodo)()) {
    B = new QToolButton(ToolbarAction);
    B->setObjectName(QString::fromLatin1(Nome));
    B->setText(Texto);
    B->setToolTip(Texto);
    B->setAutoRaise(true);
    ToolbarAction->layout()->addWidget(B);
    connect(B, &QToolButton::clicked, this, Guarded([this, Metodo] { (this->*Metodo)(); }));
  };
  botao(spbAplicaCFOaPRD, "spbAplicaCFOaPRD", QStringLiteral("Aplicar Cliente/Fornecedor"),
        &TfvProduto::spbAplicaCFOaPRDClick);
  botao(btnSaldos, "btnSaldos", QStringLiteral("Consultar saldos e custos - Ctrl+T"), &TfvProduto::btnSaldosClick);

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

  // With this policy Qt builds the pop-up menu from the grid's own actions. The same list is
  // walked by eventFilter, so adding an action to the grid gives it both its menu entry and its
  // key handling.
  Grid->setContextMenuPolicy(Qt::ActionsContextMenu);
  const auto acao = [this](const char* Nome, const QString& Texto, const QKeySequence& Atalho,
                           void (TfvProduto::*Metodo)()) {
    auto* a = new QAction(Texto, this);
    a->setObjectName(QString::fromLatin1(Nome));
    a->setShortcut(Atalho);
    // The key works only while the grid or one of its children has the focus, so it does not fire
    // from other forms.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(a, &QAction::triggered, this, Guarded([this, Metodo] { (this->*Metodo)(); }));
    Grid->addAction(a);
    return a;
  };
  mnuSaldoseCustos = acao("mnuSaldoseCustos", QStringLiteral("&Consultar saldos e custos"),
                          QKeySequence(QStringLiteral("Ctrl+T")), &TfvProduto::mnuSaldoseCustosClick);
  mnuReajuste = acao("mnuReajuste", QStringLiteral("&Reajustar preços do produto selecionado"),
                     QKeySequence(QStringLiteral("Ctrl+R")), &TfvProduto::mnuReajusteClick);
  mnuMarcarTodos = acao("mnuMarcarTodos", QStringLiteral("&Marcar Todos"), QKeySequence(QStringLiteral("Ctrl+M")),
                        &TfvProduto::mnuMarcarTodosClick);
  mnuDesmarcartodos = acao("mnuDesmarcartodos", QStringLiteral("D&esmarcar Todos"),
                           QKeySequence(QStringLiteral("Ctrl+E")), &TfvProduto::mnuDesmarcartodosClick);
  mnuInverterSelecao = acao("mnuInverterSelecao", QStringLiteral("&Inverter Seleção"),
                            QKeySequence(QStringLiteral("Ctrl+I")), &TfvProduto::mnuInverterSelecaoClick);
  mnuConsultarControleOrcamentario =
      acao("mnuConsultarControleOrcamentario", QStringLiteral("Consultar Controle &Orçamentário"),
           QKeySequence(QStringLiteral("Ctrl+O")), &TfvProduto::mnuConsultarControleOrcamentarioClick);
  mnuConsultarMovimentosPendentes =
      acao("mnuConsultarMovimentosPendentes", QStringLiteral("Consultar Movimentos Pendentes"),
           QKeySequence(QStringLiteral("Ctrl+P")), &TfvProduto::mnuConsultarMovimentosPendentesClick);
  // It has no shortcut; eventFilter skips actions with an empty key sequence.
  ltimasComprasdoProduto1 = acao("ltimasComprasdoProduto1", QStringLiteral("Consultar Últimas Compras do Produto"),
                                 QKeySequence(), &TfvProduto::ltimasComprasdoProduto1Click);
  Grid->OnMouseOverCell = [this](QObject*, TField* Campo) { GridMouseOverCell(Campo); };
  // Must come after all the actions and btnSaldos exist, since it uses them without checking for
  // null.
  AtualizaConsultas();
  resize(900, 480);
}

TfvProduto::~TfvProduto()
{
  // Called here while the object is still a TfvProduto: virtual calls made from it reach this
  // class's overrides, which they would no longer do from a base destructor.
  BeforeDestruction();
  if (fvProduto == this)
    fvProduto = nullptr;
}

// The company's name for the products, trimmed. A missing parameter cache and a blank name both
// give "Produtos/Serviços", so titles and hints built from it are never empty.
QString TfvProduto::NomeTabela() const
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  const QString nome = p ? p->NomeTabelaProd().trimmed() : QString();
  return nome.isEmpty() ? QStringLiteral("Produtos/Serviços") : nome;
}

void TfvProduto::FormCreate()
{
  Modulo = AcquireDataModule(dmProduto);
  // Set only after the acquisition succeeded; FormDestroy releases the module and restores its
  // handler on the strength of this flag.
  FAdquirido = true;
  dsChild->SetDataSet(Modulo->qPrd);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
  dlgFiltroProduto->CodColigada = QString::number(CurrentCodColigada());
  dlgFiltroProduto->Caption = QStringLiteral("Filtro de Produtos ");
  // Company names replace the default column titles one by one: a blank name leaves the title as
  // it was, and a column the grid lacks is skipped. The index is zero-based and the field names
  // count from 1, so tabelas[1] titles CODTB2FAT and precos[4] titles PRECO5.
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
  // The handler captures this form while the query belongs to the module, so FormDestroy has to
  // put the earlier one back before the form goes away. Until then each opening still runs the
  // earlier handler, if there was one.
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
  // Covers a query that was already open when the form appeared. If the user then cancels the
  // filter, no new read takes place and these formats are the ones that stay.
  if (Modulo && Modulo->qPrd->Active()) {
    const TCacheParItemGerais* p = ParametrosGeraisAtuais();
    const int casas = p ? p->NumDecValores() : 2;
    for (int i = 1; i <= 5; ++i)
      if (TField* f = Modulo->qPrd->FindField(QStringLiteral("PRECO%1").arg(i)))
        f->DisplayFormat = MascaraColuna(casas);
  }
  // the filter sets the statement first, so that the list opens once
  btnFiltrarClick();
  TfQXSView::FormShow();
}

void TfvProduto::FormDestroy()
{
  // The base teardown comes first, while the module is still held and the list still linked.
  TfQXSView::FormDestroy();
  FFiltro.reset();
  if (FAdquirido && Modulo) {
    // Restored before the release, because after it the module may no longer be touched from here,
    // and a handler left in place would call into a destroyed form.
    Modulo->qPrd->BeforeOpen = FAntesDeAbrir;
    FAdquirido = false;
    ReleaseDataModule(Modulo);
  }
  Modulo = nullptr;
}

void TfvProduto::DoStateChange()
{
  // The base sets its buttons first and the lines below correct them; in the other order its
  // settings could override these.
  TfQXSView::DoStateChange();
  TDataSet* ds = GetDataSet();
  const bool aberto = ds && ds->Active();
  // Filtering closes the list, so it is refused while a record is being edited or inserted. It
  // stays possible with no dataset or a closed one, which is how a first list gets read.
  SetButtonEnabled(btnFiltrar, !ds || ds->State() == dsBrowse || ds->State() == dsInactive);
  if (!aberto)
    SetButtonEnabled(btnNovo, false);
  AtualizaConsultas();
}

// Handles a pop-up shortcut in two passes. Qt first sends ShortcutOverride, and accepting it asks
// for the key as an ordinary key press instead of a menu shortcut. The KeyPress that follows then
// triggers the action here. With Ctrl+T, for example, the grid's consultation runs even if a main
// window menu uses Ctrl+T too.
bool TfvProduto::eventFilter(QObject* Watched, QEvent* Event)
{
  const QEvent::Type tipo = Event->type();
  if (Watched == Grid && (tipo == QEvent::ShortcutOverride || tipo == QEvent::KeyPress)) {
    const QKeySequence tecla(static_cast<QKeyEvent*>(Event)->keyCombination());
    for (QAction* a : Grid->actions())
      if (!a->shortcut().isEmpty() && a->shortcut() == tecla) {
        Event->accept();
        if (tipo == QEvent::ShortcutOverride)
          return false;
        // A disabled action still consumes its key: returning true below keeps the press from
        // reaching the grid or another command.
        if (a->isEnabled())
          a->trigger();
        return true;
      }
  }
  return TfQXSView::eventFilter(Watched, Event);
}

void TfvProduto::DoDataChange(TField* Field)
{
  TfQXSView::DoDataChange(Field);
  // Moving to another row or emptying the list changes whether there is a product to consult.
  AtualizaConsultas();
}

// Puts off the counting of a list that was just read and still has rows to fetch. Notifications in
// that phase skip the TfQXSView step, show the title without a count and repaint the grid. A
// zero-delay timer then comes back here from the event loop with the flag cleared, and that call
// takes the normal path through TfQXSView.
void TfvProduto::dsChildDataChange(TDataSource* Sender, TField* Field)
{
  TDataSet* ds = GetDataSet();
  // a list read whole counts its rows itself
  if (!FContagemAdiada || !ds || !ds->Active() || ds->AllRecordsLoaded()) {
    TfQXSView::dsChildDataChange(Sender, Field);
    return;
  }
  TfQXSDBChild::dsChildDataChange(Sender, Field);
  SetCaption(ViewCaption);
  Grid->viewport()->update();
  // Several notifications can arrive before the event loop runs; they share the one timer already
  // waiting.
  if (FContagemPendente)
    return;
  FContagemPendente = true;
  // The form is the timer's context object, so Qt drops the call if the form is destroyed first.
  QTimer::singleShot(0, this, Guarded([this] {
                       // Both flags are cleared before the call. With FContagemAdiada still set, a
                       // partly read list would take the postponing branch again and start timer
                       // after timer.
                       FContagemPendente = false;
                       FContagemAdiada = false;
                       dsChildDataChange(dsChild, nullptr);
                     }));
}

// A consultation needs a current row in browse state, so all of them are off while a record is
// edited, on an empty list and on a closed one. The three served by other modules also need their
// function installed, and otherwise show the reason as their hint. Pending movements are consulted
// by this module's own dialog and need only the row.
void TfvProduto::AtualizaConsultas()
{
  TDataSet* ds = GetDataSet();
  const bool linha = ds && ds->Active() && ds->State() == dsBrowse && !ds->IsEmpty();
  const TConsultasProduto& c = ConsultasProduto();
  // Takes the row condition by value and the rest per command, so that the three commands cannot
  // drift apart in how they are enabled.
  const auto ajusta = [linha](QAction* A, bool Instalada, const QString& Texto, const QString& Motivo) {
    A->setEnabled(linha && Instalada);
    A->setToolTip(Instalada ? Texto : Motivo);
  };
  ajusta(mnuSaldoseCustos, bool(c.SaldosECustos), mnuSaldoseCustos->text(), kSemSaldos);
  ajusta(mnuConsultarControleOrcamentario, bool(c.ControleOrcamentario), mnuConsultarControleOrcamentario->text(),
         kSemOrcamento);
  ajusta(ltimasComprasdoProduto1, bool(c.UltimasCompras), ltimasComprasdoProduto1->text(), kSemUltimasCompras);
  mnuConsultarMovimentosPendentes->setEnabled(linha);
  btnSaldos->setEnabled(linha && c.SaldosECustos);
  btnSaldos->setToolTip(c.SaldosECustos ? QStringLiteral("Consultar saldos e custos - Ctrl+T") : kSemSaldos);
}

// Reads the key from the current row, not from the grid's selection: with several rows marked it
// is the row under the cursor that counts.
int TfvProduto::IdPrdAtual() const
{
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty())
    throw Exception(QStringLiteral("Nenhum produto selecionado."));
  return ds->FieldByName(QStringLiteral("IDPRD"))->AsInteger();
}

void TfvProduto::btnSaldosClick() { mnuSaldoseCustosClick(); }

void TfvProduto::mnuSaldoseCustosClick()
{
  // Tested even though the command is normally disabled in this case, because calling an empty
  // std::function throws std::bad_function_call, which would tell the user nothing. The message is
  // raised before the row is looked at.
  if (!ConsultasProduto().SaldosECustos)
    throw Exception(kSemSaldos);
  ConsultasProduto().SaldosECustos(IdPrdAtual());
}

// Passes the list itself rather than an id, so the readjustment works on the dataset's current
// row.
void TfvProduto::mnuReajusteClick() { ReajustaProdutoSelecionado(GetDataSet()); }

void TfvProduto::mnuConsultarControleOrcamentarioClick()
{
  if (!ConsultasProduto().ControleOrcamentario)
    throw Exception(kSemOrcamento);
  ConsultasProduto().ControleOrcamentario(IdPrdAtual());
}

void TfvProduto::ltimasComprasdoProduto1Click()
{
  TDataSet* ds = GetDataSet();
  // Unlike the other consultations, this one returns silently on an empty or closed list, before
  // it looks for the service; IdPrdAtual below therefore finds a row.
  if (!ds || !ds->Active() || ds->IsEmpty())
    return;
  if (!ConsultasProduto().UltimasCompras)
    throw Exception(kSemUltimasCompras);
  ConsultasProduto().UltimasCompras(IdPrdAtual());
}

void TfvProduto::mnuConsultarMovimentosPendentesClick()
{
  // The dialog takes a single product, and with several rows marked it would be unclear which one
  // is meant. One marked row or none passes, and the current row is used.
  if (Grid->SelectedRows().size() > 1)
    throw Exception(QStringLiteral("Operação inválida para vários produtos.\rSelecione apenas o produto desejado."));
  TDataSet* ds = GetDataSet();
  // Raises when there is no dataset, no open list or no row, so the field reads below can use ds
  // without a check of their own. It has to stay ahead of them.
  const int id = IdPrdAtual();
  TfdMovPendente dialogo(this);
  dialogo.MostraPendentes(CurrentCodColigada(), id, ds->FieldByName(QStringLiteral("CODIGOPRD"))->AsString(),
                          ds->FieldByName(QStringLiteral("DESCRICAO"))->AsString());
}

QString TfvProduto::DicaCelula(TField* Field) const
{
  if (!Field || Field->IsNull())
    return QString();
  // Dates are written out in Brazilian Portuguese whatever the system's locale, and the time of
  // day is dropped: 5 March 2024 becomes "terça-feira, 05 de março de 2024".
  if (Field->DataType == ftDateTime) {
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    return br.toString(Field->AsDateTime().date(), QStringLiteral("dddd', 'dd' de 'MMMM' de 'yyyy ")).trimmed();
  }
  const QString texto = Field->DisplayText().trimmed();
  // The digit in the field name also names the table and its key column. For CODTB3FAT holding
  // "01" the statement reads DESCRICAO from TTB3 where CODTB3FAT is "01" in the current company,
  // and the hint becomes "01 - " plus that description. QString::arg replaces both %1 marks with
  // n, while :1 and :2 remain as parameters. The query runs each time such a hint is built.
  for (int n = 1; n <= 5; ++n)
    if (Field->FieldName.compare(QStringLiteral("CODTB%1FAT").arg(n), Qt::CaseInsensitive) == 0) {
      const QString descricao =
          ExecSQLValor(
              QStringLiteral("SELECT DESCRICAO FROM TTB%1 (NOLOCK) WHERE CODCOLIGADA = :1 AND CODTB%1FAT = :2").arg(n),
              {CurrentCodColigada(), Field->AsString()}, QString())
              .toString();
      return (Field->AsString() + QStringLiteral(" - ") + descricao).trimmed();
    }
  return texto;
}

void TfvProduto::GridMouseOverCell(TField* Field)
{
  const QString dica = DicaCelula(Field);
  Grid->setToolTip(dica);
  // Hides the tip of the cell just left, so that the old text does not stay beside the new cell.
  QToolTip::hideText();
}

void TfvProduto::spbAplicaCFOaPRDClick() { AplicaCfoProdutos(); }

void TfvProduto::btnFiltrarClick()
{
  // There is nothing to read into before FormCreate has acquired the module or after FormDestroy
  // has let it go.
  if (!Modulo)
    return;
  dlgFiltroProduto->User = QXSApplication()->GetCodUsuario();
  // the grid keeps the rows it shows until the list is read again, and is laid out once
  TDataSet* ds = Modulo->qPrd;
  ds->DisableControls();
  // Balances DisableControls on every way out, be it a cancelled dialog or an exception from the
  // close or the read; otherwise the grid would stay frozen.
  struct Libera {
    TDataSet* D;
    ~Libera()
    {
      if (D)
        D->EnableControls();
    }
  } libera{ds};
  if (!dlgFiltroProduto->Execute())
    return;
  const QString clausula = dlgFiltroProduto->Clausula.trimmed();
  // Set before the list is closed and read, so that the first notification of the new rows already
  // finds the count postponed. A cancelled dialog returns earlier and leaves the flag alone.
  FContagemAdiada = true;
  // the view lets go of what it keeps of the closed list (its title's count), as it does
  // when the grid sees the list closed
  ds->Close();
  DoStateChange();
  Modulo->AbreProdutos(clausula);
  // The grid gets its rows back before the title and the buttons are renewed. Clearing D below
  // tells Libera that its work is done, since a second EnableControls would upset the balance.
  ds->EnableControls();
  libera.D = nullptr;
  ViewCaption = NomeTabela();
  // The filter's name is shown only when it really restricts the list: a filter named "Ativos"
  // gives "Produtos/Serviços (Ativos)", while an empty clause leaves the plain name.
  if (!clausula.isEmpty() && !dlgFiltroProduto->FilterName.isEmpty())
    ViewCaption += QStringLiteral(" (") + dlgFiltroProduto->FilterName + u')';
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // Without company parameters prices show two decimals.
  const int casas = p ? p->NumDecValores() : 2;
  for (int i = 1; i <= 5; ++i)
    if (TField* f = Modulo->qPrd->FindField(QStringLiteral("PRECO%1").arg(i)))
      f->DisplayFormat = MascaraColuna(casas);
  DoStateChange();
  // Renews the title with the new ViewCaption. If rows remain to be fetched, this shows it without
  // the count and leaves the count to the timer.
  dsChildDataChange(dsChild, nullptr);
}

// Selecting everything is done as one range from the first to the last row, which costs a single
// selection change. Inverting toggles row by row, as each depends on its own state: of five rows
// with 1 and 3 marked, 0, 2 and 4 end up marked. Only the selection changes; the dataset's current
// record is not moved by this code.
void TfvProduto::PercorreSelecao(bool Inverte)
{
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty())
    return;
  QItemSelectionModel* sel = Grid->selectionModel();
  const int linhas = Grid->model()->rowCount();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Restores the cursor on the early return, at the end and on an exception, so no wait cursor is
  // left behind.
  struct Cursor {
    ~Cursor() { QApplication::restoreOverrideCursor(); }
  } cursor;
  QItemSelection todas;
  if (!Inverte) {
    sel->clearSelection();
    todas.select(Grid->model()->index(0, 0), Grid->model()->index(linhas - 1, 0));
    // The range covers only column 0; the Rows flag extends it to whole rows.
    sel->select(todas, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return;
  }
  for (int r = 0; r < linhas; ++r)
    sel->select(Grid->model()->index(r, 0), QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
}

void TfvProduto::mnuMarcarTodosClick() { PercorreSelecao(false); }

void TfvProduto::mnuDesmarcartodosClick() { Grid->selectionModel()->clearSelection(); }

void TfvProduto::mnuInverterSelecaoClick() { PercorreSelecao(true); }
