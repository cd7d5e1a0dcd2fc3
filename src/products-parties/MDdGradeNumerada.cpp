/*
 * Edits the numbered grid of a base product: a main form with identification, lists of rows and
 * columns and the grid's products, plus two small forms for a single row or column. The main form
 * acquires the data module in FormCreate and attaches the detail datasets the first time it is
 * shown. When a list panel asks for its form, OnLinkForm creates or reuses the item form and binds
 * it to qLINHA or qCOLUNA of that same module, so both forms work on the same datasets. The detail
 * pages stay hidden until the grid itself is stored.
 */
#include "MDdGradeNumerada.h"
#include "MDmGradeNumerada.h"
#include "MDuGradeNumerada.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSForm.h"
#include "QXSGeneralForms.h"
#include "QXSLookup.h"
#include "QXSViewTools.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

TfdGradeNumerada* fdGradeNumerada = nullptr;
// The two item forms are created on the first request from their list panel and kept for later
// ones; their destructors set these back to null.
TfdGradeNumeradaLinha* fdGradeNumeradaLinha = nullptr;
TfdGradeNumeradaColuna* fdGradeNumeradaColuna = nullptr;

namespace {

QWidget* PaginaGnd(QTabWidget* Abas, const char* Nome, const QString& Titulo)
{
  auto* p = new QWidget;
  p->setObjectName(QString::fromLatin1(Nome));
  Abas->addTab(p, Titulo);
  return p;
}

// Both product combos store IDPRD and differ in the column listed first. Choosing by code or by
// description changes the same field, so the other combo follows.
TQXSDBLookupComboBox* ListaProdutoGnd(QWidget* Pai, const char* Nome, TDataSource* Fonte, TDataSource* Lista,
                                      const char* Campos)
{
  auto* c = new TQXSDBLookupComboBox(Pai);
  c->setObjectName(QString::fromLatin1(Nome));
  c->SetKeyField(QStringLiteral("IDPRD"));
  c->SetListField(QString::fromLatin1(Campos));
  c->SetListSource(Lista);
  c->SetDataSource(Fonte);
  c->SetDataField(QStringLiteral("IDPRD"));
  c->setMinimumWidth(240);
  return c;
}

// Names a tab after the grid's own term for its rows or columns. A name with spaces around it is
// trimmed and capitalised; a name of spaces alone counts as empty and gives Padrao, such as Linha.
QString TituloAbaGnd(const QString& Nome, const QString& Padrao)
{
  const QString n = Nome.trimmed();
  return n.isEmpty() ? Padrao : Capitaliza(n);
}

}  // namespace

TfdGradeNumerada::TfdGradeNumerada(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdGradeNumerada"));
  SetCaption(QStringLiteral("Grade Numerada por Produto"));
  HelpContext = 5255;
  ChildCtrl->FormID = QStringLiteral("312252");

  LookProduto = new TQXSQuery(this);
  LookProduto->setObjectName(QStringLiteral("LookProduto"));
  LookProduto->DatabaseName = DefaultDatabaseName;
  LookProduto->SetSQLText(
      QStringLiteral("SELECT IDPRD, CODIGOPRD, NOMEFANTASIA FROM TPRD WHERE "
                     "CODCOLIGADA=:CODCOLIGADA AND PRODUTOBASE=1 ORDER BY CODIGOPRD"));
  // The company is set at each opening, so a Close followed by Open is enough to read the list for
  // the current one.
  LookProduto->BeforeOpen = [this](TDataSet*) {
    LookProduto->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  };
  dsProduto = new TDataSource(this);
  dsProduto->SetDataSet(LookProduto);

  tsIdentificacao = PaginaGnd(PageCtrl, "tsIdentificacao", QStringLiteral("Identificação"));
  auto* f = new QFormLayout(tsIdentificacao);
  cIDPRD = ListaProdutoGnd(tsIdentificacao, "cIDPRD", dsChild, dsProduto, "CODIGOPRD;NOMEFANTASIA");
  f->addRow(QStringLiteral("Produto Base"), cIDPRD);
  cNOMEFANTASIA = ListaProdutoGnd(tsIdentificacao, "cNOMEFANTASIA", dsChild, dsProduto, "NOMEFANTASIA;CODIGOPRD");
  f->addRow(QStringLiteral("Descrição"), cNOMEFANTASIA);
  cNOMELINHA = AdicionaEditDB(tsIdentificacao, f, "cNOMELINHA", QStringLiteral("Nome da Linha"), dsChild, "NOMELINHA");
  cNOMECOLUNA =
      AdicionaEditDB(tsIdentificacao, f, "cNOMECOLUNA", QStringLiteral("Nome da Coluna"), dsChild, "NOMECOLUNA");
  cIDGRD = AdicionaEditDB(tsIdentificacao, f, "cIDGRD", QStringLiteral("Código da Grade"), dsChild, "IDGRD");
  // Shown for reference: it cannot be edited, and it takes no focus by tab or by click.
  cIDGRD->SetReadOnly(true);
  cIDGRD->setFocusPolicy(Qt::NoFocus);

  // Builds the row page and the column page with the same code. The reference parameters fill the
  // form's members, and Linha chooses the item form and dataset that the panel will open.
  const auto detalhe = [this](QWidget*& Aba, const char* NomeAba, const QString& Titulo, TQXSDataSource*& Fonte,
                              const char* NomeFonte, TQXSViewPanel*& Painel, const char* NomePainel, TQXSDBGrid*& Grade,
                              const char* NomeGrade, bool Linha) {
    Aba = PaginaGnd(PageCtrl, NomeAba, Titulo);
    auto* v = new QVBoxLayout(Aba);
    Fonte = new TQXSDataSource(this);
    Fonte->setObjectName(QString::fromLatin1(NomeFonte));
    Painel = new TQXSViewPanel(Aba);
    Painel->setObjectName(QString::fromLatin1(NomePainel));
    Painel->ModalLinkForm = true;
    // Runs long after detalhe has returned, so it captures just the form and a copy of Linha;
    // capturing the reference parameters would leave them dangling.
    Painel->OnLinkForm = [this, Linha](QObject*, TFormReference& R, TFormClass& C) {
      if (Linha) {
        if (!fdGradeNumeradaLinha)
          fdGradeNumeradaLinha = CreateForm<TfdGradeNumeradaLinha>(this);
        // Bound again at each request, since the item form is reused and must point to the module
        // this form holds now.
        fdGradeNumeradaLinha->Vincula(Modulo, Modulo->qLINHA);
        C = FormClassOf<TfdGradeNumeradaLinha>();
        // C names the form class in any case; the instance is handed over only when R is not null.
        if (!R.IsNull())
          R.Assign(fdGradeNumeradaLinha);
      } else {
        if (!fdGradeNumeradaColuna)
          fdGradeNumeradaColuna = CreateForm<TfdGradeNumeradaColuna>(this);
        fdGradeNumeradaColuna->Vincula(Modulo, Modulo->qCOLUNA);
        C = FormClassOf<TfdGradeNumeradaColuna>();
        if (!R.IsNull())
          R.Assign(fdGradeNumeradaColuna);
      }
    };
    Grade = new TQXSDBGrid(Aba);
    Grade->setObjectName(QString::fromLatin1(NomeGrade));
    // The list is for viewing; a row's values are changed in the item form. It displays
    // STRINATIVO, whereas the item form edits INATIVO.
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grade->SetDataSource(Fonte);
    Grade->AddColumn(QStringLiteral("CODIGO"), QStringLiteral("Código"));
    Grade->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"))->SetWidth(260);
    Grade->AddColumn(QStringLiteral("STRINATIVO"), QStringLiteral("Inativo"));
    Painel->SetDBGrid(Grade);
    v->addWidget(Painel);
    v->addWidget(Grade, 1);
  };
  detalhe(tsLinha, "tsLinha", QStringLiteral("Linha"), dsLINHA, "dsLINHA", pnlLinha, "pnlLinha", gridLinha, "gridLinha",
          true);
  detalhe(tsColuna, "tsColuna", QStringLiteral("Coluna"), dsCOLUNA, "dsCOLUNA", pnlColuna, "pnlColuna", gridColuna,
          "gridColuna", false);

  tsProdutos = PaginaGnd(PageCtrl, "tsProdutos", QStringLiteral("Produtos de Grade"));
  auto* p = new QVBoxLayout(tsProdutos);
  dsPRDGRADE = new TQXSDataSource(this);
  dsPRDGRADE->setObjectName(QStringLiteral("dsPRDGRADE"));
  gridProdutos = new TQXSDBGrid(tsProdutos);
  gridProdutos->setObjectName(QStringLiteral("gridProdutos"));
  gridProdutos->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridProdutos->SetDataSource(dsPRDGRADE);
  gridProdutos->AddColumn(QStringLiteral("CODIGOPRD"), QStringLiteral("Código do Produto"));
  gridProdutos->AddColumn(QStringLiteral("NOMEFANTASIA"), QStringLiteral("Nome Fantasia"))->SetWidth(280);
  gridProdutos->AddColumn(QStringLiteral("INATIVO"), QStringLiteral("Inativo"));
  p->addWidget(gridProdutos, 1);
  resize(620, 440);
}

TfdGradeNumerada::~TfdGradeNumerada()
{
  if (fdGradeNumerada == this)
    fdGradeNumerada = nullptr;
}

void TfdGradeNumerada::FormCreate()
{
  Modulo = AcquireDataModule(dmGradeNumerada);
  // The grids are opened and bound before the inherited FormCreate; the details wait for FormShow.
  Modulo->AbreGrades();
  dsChild->SetDataSet(Modulo->qGRADE);
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
  // the data module writes each row as it is posted
  ControlUpdates = false;
}

void TfdGradeNumerada::FormShow()
{
  // Runs once per form, so showing it again does not reopen the details. The flag is set last: if
  // an opening throws, it stays false and the next FormShow tries again.
  if (!FDetalhesAtivos) {
    Modulo->AbreDetalhes();
    LookProduto->Close();
    LookProduto->Open();
    dsLINHA->SetDataSet(Modulo->qLINHA);
    dsCOLUNA->SetDataSet(Modulo->qCOLUNA);
    dsPRDGRADE->SetDataSet(Modulo->qPRDGRADE);
    FDetalhesAtivos = true;
  }
  TfQXSEdit::FormShow();
  // Visibility and titles are settled after the inherited part has run, and the form then starts
  // on its first page.
  MostraPaginas();
  AtualizaTitulos();
  PageCtrl->setCurrentWidget(tsIdentificacao);
}

void TfdGradeNumerada::FormDestroy()
{
  // Detached before the release below, so the grids keep no link to datasets of a module that may
  // go away.
  for (TQXSDataSource* d : {dsLINHA, dsCOLUNA, dsPRDGRADE})
    d->SetDataSet(nullptr);
  TfQXSEdit::FormDestroy();
  if (Modulo) {
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}

void TfdGradeNumerada::DoStateChange()
{
  TfQXSEdit::DoStateChange();
  // Starting an insert hides the detail pages and storing the grid brings them back; a renamed row
  // or column title also reaches its tab here.
  MostraPaginas();
  AtualizaTitulos();
}

void TfdGradeNumerada::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  // A null Field means that the record as a whole changed, for example after moving to another
  // grid. Typing in a single field leaves the tab titles alone until the next state change.
  if (!Field)
    AtualizaTitulos();
}

void TfdGradeNumerada::MostraPaginas()
{
  TDataSet* ds = GetDataSet();
  // A missing or closed dataset counts as new too, so the detail pages appear only when there is
  // an open grid that is not being inserted.
  const bool novo = !ds || !ds->Active() || ds->State() == dsInsert;
  for (QWidget* t : {tsLinha, tsColuna, tsProdutos})
    PageCtrl->setTabVisible(PageCtrl->indexOf(t), !novo);
  // The page in view may be one just hidden, so the form goes to the identification page, which
  // stays visible.
  if (novo)
    PageCtrl->setCurrentWidget(tsIdentificacao);
}

void TfdGradeNumerada::AtualizaTitulos()
{
  TDataSet* ds = GetDataSet();
  // State changes can arrive while the dataset is closed, when there is no record to take the
  // names from; the titles then stay as they are.
  if (!ds || !ds->Active())
    return;
  PageCtrl->setTabText(PageCtrl->indexOf(tsLinha),
                       TituloAbaGnd(ds->FieldByName(QStringLiteral("NOMELINHA"))->AsString(), QStringLiteral("Linha")));
  PageCtrl->setTabText(PageCtrl->indexOf(tsColuna),
                       TituloAbaGnd(ds->FieldByName(QStringLiteral("NOMECOLUNA"))->AsString(),
                                    QStringLiteral("Coluna")));
}

// Common base of the row and column forms, which have the same fields. The derived classes add
// just their name, caption, help context and form ID, and take part in clearing their global
// pointer.
TfdGradeNumeradaItem::TfdGradeNumeradaItem(QWidget* Owner) : TfQXSEdit(Owner)
{
  ShareMainDataSet = false;
  ControlUpdates = false;
  dsGrade = new TQXSDataSource(this);
  dsGrade->setObjectName(QStringLiteral("dsGrade"));
  auto* pagina = PaginaGnd(PageCtrl, "tsIdentificacao", QStringLiteral("Identificação"));
  auto* f = new QFormLayout(pagina);
  cCODIGO = AdicionaEditDB(pagina, f, "cCODIGO", QStringLiteral("Código"), dsChild, "CODIGO");
  cDESCRICAO = AdicionaEditDB(pagina, f, "cDESCRICAO", QStringLiteral("Descrição"), dsChild, "DESCRICAO");
  cINATIVO = new TQXSDBCheckBox(pagina);
  cINATIVO->setObjectName(QStringLiteral("cINATIVO"));
  cINATIVO->SetCaption(QStringLiteral("Inativo"));
  cINATIVO->ValueChecked = QStringLiteral("1");
  cINATIVO->ValueUnchecked = QStringLiteral("0");
  cINATIVO->SetDataSource(dsChild);
  cINATIVO->SetDataField(QStringLiteral("INATIVO"));
  f->addRow(QString(), cINATIVO);
  // These two come from the grid's record through dsGrade, not from the item being edited. They
  // tell the user which product the item belongs to, hence read-only and without focus.
  cCODIGOPRD = AdicionaEditDB(pagina, f, "cCODIGOPRD", QStringLiteral("Código do Produto"), dsGrade, "CODIGOPRD");
  cNOMEFANTASIAPRD =
      AdicionaEditDB(pagina, f, "cNOMEFANTASIAPRD", QStringLiteral("Nome Fantasia"), dsGrade, "NOMEFANTASIA");
  for (TQXSDBEdit* e : {cCODIGOPRD, cNOMEFANTASIAPRD}) {
    e->SetReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
  }
  resize(460, 300);
}

// Attaches the form to a list of rows or columns and must be called before it is used, since the
// constructor leaves both sources without a dataset. A null Modulo merely empties the product
// fields.
void TfdGradeNumeradaItem::Vincula(TdmGradeNumerada* Modulo, TDataSet* Itens)
{
  dsGrade->SetDataSet(Modulo ? Modulo->qGRADE : nullptr);
  dsChild->SetDataSet(Itens);
  dsChild->AutoEdit = true;
  ControlUpdates = false;
  SetMainDataSource(dsChild);
  CanInsert = true;
  CanEdit = true;
  // Last, so that the toolbar is refreshed with the new dataset and both permissions already set.
  UpdateToolbar();
}

TfdGradeNumeradaLinha::TfdGradeNumeradaLinha(QWidget* Owner) : TfdGradeNumeradaItem(Owner)
{
  SetName(QStringLiteral("fdGradeNumeradaLinha"));
  SetCaption(QStringLiteral("Linha de Grade Numerada por Produto"));
  HelpContext = 5256;
  ChildCtrl->FormID = QStringLiteral("312272");
}

TfdGradeNumeradaLinha::~TfdGradeNumeradaLinha()
{
  // With the pointer back to null, the next request from the row panel creates a new form instead
  // of using a destroyed one.
  if (fdGradeNumeradaLinha == this)
    fdGradeNumeradaLinha = nullptr;
}

TfdGradeNumeradaColuna::TfdGradeNumeradaColuna(QWidget* Owner) : TfdGradeNumeradaItem(Owner)
{
  SetName(QStringLiteral("fdGradeNumeradaColuna"));
  SetCaption(QStringLiteral("Coluna de Grade Numerada por Produto"));
  HelpContext = 5257;
  ChildCtrl->FormID = QStringLiteral("312282");
}

TfdGradeNumeradaColuna::~TfdGradeNumeradaColuna()
{
  // Same rule as for the row form: the pointer is cleared only by the instance it refers to.
  if (fdGradeNumeradaColuna == this)
    fdGradeNumeradaColuna = nullptr;
}
