/*
 * Edits a value of one of five billing classification tables, together with its default debit and
 * credit accounts and their apportionment. FNumero, 1 to 5, selects the field names, the caption,
 * the mask and the datasets of the dmTabFat module. FormCreate acquires the module and attaches
 * the datasets, FormShow opens the table and activates the link datasets, and LiberaDetalhes then
 * LiberaModulo undo this in that order. Events of the link datasets end in LinhasMudaram, which
 * puts the value into edit so that one post carries everything; IsModified, Commit and Rollback
 * also count links still pending.
 */
#include "MDdTabFat.h"
#include "CadastrosShell.h"
#include "MDContabParam.h"
#include "MDParametros.h"
#include "MDdContab.h"
#include "MDdmTabFat.h"
#include "MDuUtil.h"
#include "MDvTabFat.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSCodeEdit.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "QXSLookupSearch.h"
#include "core/Exception.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolTip>
#include <algorithm>

namespace {

// Gives the debit and credit grids the same columns. The titles hold accented letters and are read
// as UTF-8, while the field names are plain ASCII.
void TabFatColunasConta(TQXSDBGrid* Grade)
{
  const char* colunas[][2] = {{"CODCONTA", "Conta Contábil"},    {"DESCRICAO", "Descrição"},
                              {"CODFILIAL", "Filial"},           {"CODDEPARTAMENTO", "Depto"},
                              {"PERCENTUAL", "Percentual"},      {"CODCCUSTO", "Centro de Custo"},
                              {"CODHISTP", "Histórico"},         {"CLASSCONTA", "Classif. da Conta"},
                              {"COMPLHISTORICO", "Compl. Hist."}};
  for (const auto& c : colunas)
    Grade->AddColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));
}

}  // namespace

// Numero must be 1 to 5, because FormCreate uses Numero - 1 as an index into the module's datasets
// and the five masks. Only the controls are built here; no dataset is attached yet.
TfdTabFat::TfdTabFat(int Numero, QWidget* Owner) : TfdContabil(Owner), FNumero(Numero)
{
  // rights 834 to 838
  Tag = 833 + Numero;
  HelpContext = 5300;
  tsIdentificacao = new QWidget;
  tsIdentificacao->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->insertTab(0, tsIdentificacao, QStringLiteral("Identificação"));
  PageCtrl->setCurrentIndex(0);
  auto* l = new QFormLayout(tsIdentificacao);
  cCODTBFAT = new TQXSDBEditMask(tsIdentificacao);
  cCODTBFAT->setObjectName(QStringLiteral("cCODTBFAT"));
  cCODTBFAT->SetDataSource(dsChild);
  // The code field carries the table's number: table 3 binds to CODTB3FAT.
  cCODTBFAT->SetDataField(QStringLiteral("CODTB%1FAT").arg(Numero));
  cCODTBFAT->VerificaExistencia = false;
  auto* lCodigo = new QLabel(QStringLiteral("Código:"), tsIdentificacao);
  lCodigo->setBuddy(cCODTBFAT);
  l->addRow(lCodigo, cCODTBFAT);
  cDESCRICAO = qxcad::Edit(tsIdentificacao, l, "cDESCRICAO", QStringLiteral("Descrição:"), dsChild, "DESCRICAO");
  cCOMISSAO =
      qxcad::Edit(tsIdentificacao, l, "cCOMISSAO", QStringLiteral("Comissão:"), dsChild, "COMISSAO", &lblCOMISSAO);
  // Table 4 hides the commission edit and shows a branch combo in its place; FormCreate binds that
  // combo to the same COMISSAO field.
  if (Numero == 4) {
    // the branch is chosen among the company's
    cCOMISSAO->hide();
    lblCOMISSAO->setText(QStringLiteral("Filial"));
    cCODFILIAL = new TQXSDBLookupComboBox(tsIdentificacao);
    cCODFILIAL->setObjectName(QStringLiteral("cCODFILIAL"));
    cCODFILIAL->SetKeyField(QStringLiteral("CODFILIAL"));
    cCODFILIAL->SetListField(QStringLiteral("NOMEFANTASIA"));
    cCODFILIAL->setMinimumWidth(220);
    auto* lFilial = new QLabel(QStringLiteral("Filial"), tsIdentificacao);
    lFilial->setBuddy(cCODFILIAL);
    l->addRow(lFilial, cCODFILIAL);
    lblCOMISSAO->hide();
    // From here lblCOMISSAO names the visible label; the one created with the edit stays hidden.
    lblCOMISSAO = lFilial;
  }
  cCAMPOLIVRE = qxcad::Edit(tsIdentificacao, l, "cCAMPOLIVRE", QStringLiteral("Campo Livre:"), dsChild, "CAMPOLIVRE");
  cINATIVO = new TQXSDBCheckBox(tsIdentificacao);
  cINATIVO->setObjectName(QStringLiteral("cINATIVO"));
  cINATIVO->ValueChecked = QStringLiteral("1");
  cINATIVO->ValueUnchecked = QStringLiteral("0");
  cINATIVO->SetCaption(QStringLiteral("Inativo"));
  cINATIVO->SetDataSource(dsChild);
  cINATIVO->SetDataField(QStringLiteral("INATIVO"));
  l->addRow(cINATIVO);

  lblCaptionDebito->setText(QStringLiteral("Débitos Default "));
  lblCaptionCredito->setText(QStringLiteral("Créditos Default"));
  TabFatColunasConta(gridDebito);
  TabFatColunasConta(gridCredito);
  auto* g = new QFormLayout;
  auto* linhaGer = new QWidget(tsContabilidade);
  auto* hg = new QHBoxLayout(linhaGer);
  hg->setContentsMargins(0, 0, 0, 0);
  // Both search keys are bound to the same pair of fields, company and account, so choosing by
  // code or by description sets the same account. Only the order of the list fields differs.
  const auto gerencial = [&](TQXSLookupSearchKey* k, const char* Nome, const char* Lista) {
    k->setObjectName(QString::fromLatin1(Nome));
    k->SetListTableName(QStringLiteral("CGERENCIA"));
    k->SetKeyField(QStringLiteral("CODCOLIGADA;CODCONTA"));
    k->SetListField(QString::fromLatin1(Lista));
    k->SetDataSource(dsChild);
    k->SetDataField(QStringLiteral("CODCOLCONTAGER;CODCONTAGER"));
  };
  cGerCODCONTA = new TQXSLookupMaskSearchKey(linhaGer);
  gerencial(cGerCODCONTA, "cGerCODCONTA", "CODCONTA;DESCRICAO");
  cGerCODCONTA->OnChange = [this](QObject*) { cGerCODCONTAChange(); };
  cGerDESCRICAO = new TQXSLookupSearchKey(linhaGer);
  gerencial(cGerDESCRICAO, "cGerDESCRICAO", "DESCRICAO;CODCONTA");
  hg->addWidget(cGerCODCONTA, 1);
  hg->addWidget(cGerDESCRICAO, 2);
  auto* lGer = new QLabel(QStringLiteral("Conta Gerencial Default:"), tsContabilidade);
  lGer->setBuddy(cGerCODCONTA);
  g->addRow(lGer, linhaGer);
  if (auto* v = qobject_cast<QBoxLayout*>(tsContabilidade->layout()))
    v->addLayout(g);
  // Any state or data change in the debits, credits or apportionment may mean a link was edited,
  // so all three sources report to LinhasMudaram.
  for (TDataSource* s : {static_cast<TDataSource*>(dsDebitos), static_cast<TDataSource*>(dsCreditos),
                         static_cast<TDataSource*>(dsRateio)}) {
    s->OnStateChange = [this](TDataSource*) { RunGuarded([this] { LinhasMudaram(); }); };
    s->OnDataChange = [this](TDataSource*, TField*) { RunGuarded([this] { LinhasMudaram(); }); };
  }
  gridDebito->OnMouseOverCell = [this](QObject*, TField* Campo) { gridDebitoMouseOverCell(Campo); };
  ChildCtrl->OnCopyRecords = [this](QObject*, int De, int Para, bool Todos, bool Sobrepoe) {
    ChildCtrlCopyRecords(De, Para, Todos, Sobrepoe);
  };
  resize(680, 520);
  // The grids' widths matter only while the accounting page is in front, so the form is widened
  // when that page is chosen.
  connect(PageCtrl, &QTabWidget::currentChanged, this, [this](int) {
    if (PageCtrl->currentWidget() == tsContabilidade)
      AjustaLarguraContas();
  });
}

// The handlers are removed before the datasets are released, since events raised by the release
// would otherwise call LinhasMudaram on a form being destroyed. Both releases do nothing when
// FormDestroy has already made them.
TfdTabFat::~TfdTabFat()
{
  BeforeDestruction();
  for (TDataSource* s : {static_cast<TDataSource*>(dsDebitos), static_cast<TDataSource*>(dsCreditos),
                         static_cast<TDataSource*>(dsRateio)}) {
    s->OnStateChange = nullptr;
    s->OnDataChange = nullptr;
  }
  LiberaDetalhes();
  LiberaModulo();
}

void TfdTabFat::FormCreate()
{
  // The module's arrays start at 0: table 1 uses Tabelas[0], ContDeb[0], ContCred[0] and
  // Rateios[0].
  const int i = FNumero - 1;
  SetCaption(NomeTabelaClassificacao(FNumero));
  // Each reference taken here is given back once, in LiberaModulo; FAdquirido remembers that it is
  // owed.
  Modulo = GetDataModuleRef(dmTabFat);
  FAdquirido = true;
  dsChild->SetDataSet(Modulo->Tabelas[i]);
  SetMainDataSource(dsChild);
  dsDebitos->SetDataSet(Modulo->ContDeb[i]);
  dsCreditos->SetDataSet(Modulo->ContCred[i]);
  dsRateio->SetDataSet(Modulo->Rateios[i]);
  // the table's mask only when the company says so; an empty one takes any code
  TCacheParItemGerais* p = ParametrosGeraisAtuais();
  if (p && p->UsarMascaraTabOpcional() == 1) {
    const QString* mascaras[] = {&p->MascTabEstoque1(), &p->MascTabEstoque2(), &p->MascTabEstoque3(),
                                 &p->MascTabEstoque4(), &p->MascTabEstoque5()};
    // A mask made only of blanks becomes empty by the trim.
    cCODTBFAT->SetMascara(mascaras[i]->trimmed());
  } else {
    cCODTBFAT->SetMascara(QString());
  }
  AjustaMascaraVazia(cCODTBFAT);
  // Only table 4 has this combo. The branch list is closed before its parameter changes and opened
  // again, so it shows the branches of the current company.
  if (cCODFILIAL) {
    Modulo->LookFilial->Close();
    Modulo->LookFilial->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
    Modulo->LookFilial->Open();
    cCODFILIAL->SetListDataSet(Modulo->LookFilial);
    cCODFILIAL->SetDataSource(dsChild);
    // The branch chosen is stored in COMISSAO, the field other tables use for the commission.
    cCODFILIAL->SetDataField(QStringLiteral("COMISSAO"));
  }
  TfdContabil::FormCreate();
  // the data module writes the value and its links after each post
  ControlUpdates = false;
}

void TfdTabFat::FormShow()
{
  // The table is opened before the base class shows the form.
  Modulo->AbreTabela(FNumero);
  TfdContabil::FormShow();
  const int i = FNumero - 1;
  // The link datasets are activated only when the accounting page is available, and once: showing
  // the form again while FDetalhesAtivos is set adds no second activation for LiberaDetalhes to
  // undo.
  if (!FDetalhesAtivos && PageCtrl->isTabVisible(PageCtrl->indexOf(tsContabilidade))) {
    Modulo->AbreDetalhes(FNumero);
    ActivateDataSets({Modulo->ContDeb[i], Modulo->ContCred[i], Modulo->Rateios[i]});
    FDetalhesAtivos = true;
  }
  // the company's analytic accounts, and company 0's when those serve every company
  const int coligada = CurrentCodColigada();
  // For company 3 the filter becomes "CODCOLIGADA = 3 AND ANALITICA = 1", or "CODCOLIGADA in (3,0)
  // AND ANALITICA = 1" with global accounts. ContaGerencialGlobal is a callable that may be unset,
  // hence the test before the call.
  QString filtro = ContaGerencialGlobal && ContaGerencialGlobal()
                       ? QStringLiteral("%1 in (%2,%3)").arg(QStringLiteral("CODCOLIGADA")).arg(coligada).arg(0)
                       : QStringLiteral("%1 = %2").arg(QStringLiteral("CODCOLIGADA")).arg(coligada);
  filtro += QStringLiteral(" AND %1 = %2").arg(QStringLiteral("ANALITICA")).arg(1);
  cGerCODCONTA->SetFilter(filtro);
  cGerDESCRICAO->SetFilter(filtro);
  // Called by hand so that an account already shown gets its mask on opening.
  cGerCODCONTAChange();
  Modulo->DefineTabela(FNumero);
  PageCtrl->setCurrentIndex(0);
  // The same rule as in DoStateChange, applied to the state in which the form is shown.
  cCODTBFAT->setEnabled(GetDataSet() && GetDataSet()->State() == dsInsert);
  AjustaLarguraContas();
}

// wide enough for every column of the link grids, within the screen
void TfdTabFat::AjustaLarguraContas()
{
  int colunas = gridDebito->verticalHeader()->isHidden() ? 0 : gridDebito->verticalHeader()->sizeHint().width();
  for (int c = 0; gridDebito->model() && c < gridDebito->model()->columnCount(); ++c)
    if (!gridDebito->isColumnHidden(c))
      colunas += gridDebito->columnWidth(c);
  // Counts what is missing: with columns of 900, a frame of 1 and a form 680 wide, 900 + 2 + 48 -
  // 680 gives 270. Zero or less means everything fits and the width stays.
  const int falta = colunas + 2 * gridDebito->frameWidth() + 48 - width();
  if (falta <= 0)
    return;
  // the form's frame: its window inside the workspace, or a window of its own on the screen
  QWidget* moldura = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : window();
  int limite = moldura->width() + falta;
  // Inside a workspace the window may reach its right edge: a workspace 1000 wide and a window at
  // x = 100 give a limit of 900. A negative x counts as 0, so the limit never exceeds the
  // workspace.
  if (!moldura->isWindow() && moldura->parentWidget())
    limite = moldura->parentWidget()->width() - std::max(0, moldura->x());
  else if (const QScreen* tela = moldura->screen() ? moldura->screen() : QGuiApplication::primaryScreen())
    limite = tela->availableGeometry().width() - (moldura->frameGeometry().width() - moldura->width());
  // With a width of 700, 270 missing and a limit of 900, the result is 900, not 970. The height is
  // kept.
  moldura->resize(std::min(moldura->width() + falta, limite), moldura->height());
}

void TfdTabFat::FormClose(TCloseAction& Action)
{
  TfdContabil::FormClose(Action);
  LiberaDetalhes();
}

void TfdTabFat::FormDestroy()
{
  TfdContabil::FormDestroy();
  LiberaDetalhes();
  LiberaModulo();
}

// Gives back the activation made in FormShow. The flag falls first, so a repeated or nested call
// finds nothing to release, and a later FormShow can activate again.
void TfdTabFat::LiberaDetalhes()
{
  if (!FDetalhesAtivos || !Modulo)
    return;
  FDetalhesAtivos = false;
  const int i = FNumero - 1;
  DeactivateDataSets({Modulo->ContDeb[i], Modulo->ContCred[i], Modulo->Rateios[i]});
}

// Must follow LiberaDetalhes, which needs Modulo to reach the datasets and does nothing once it is
// null.
void TfdTabFat::LiberaModulo()
{
  if (!FAdquirido)
    return;
  FAdquirido = false;
  if (Modulo)
    ReleaseDataModuleRef(Modulo);
  Modulo = nullptr;
}

void TfdTabFat::DoStateChange()
{
  TfdContabil::DoStateChange();
  // the code is typed only in a new value
  TDataSet* d = GetDataSet();
  // Without a dataset the code is disabled too.
  cCODTBFAT->setEnabled(d && d->State() == dsInsert);
}

void TfdTabFat::cGerCODCONTAChange()
{
  // an account shown takes the management accounts' mask
  const QString conta = cGerCODCONTA->Text().trimmed();
  // A blank account leaves the present mask, as the mask is chosen from the account itself.
  if (!conta.isEmpty())
    TrocaMascaraPesquisa(cGerCODCONTA, MascaraContaGerencial(conta), FMascarandoGer);
}

void TfdTabFat::gridDebitoMouseOverCell(TField* Campo)
{
  const QString coluna = Campo ? Campo->FieldName.toUpper() : QString();
  // Still in the same column, the tip on screen may belong to another row, so it is hidden before
  // the new text is set.
  if (coluna == FColunaDica)
    QToolTip::hideText();
  FColunaDica = coluna;
  QString dica;
  // A null or blank cell leaves the hint empty, which clears the previous one below.
  if (Campo && !Campo->IsNull() && !Campo->AsString().trimmed().isEmpty()) {
    const QString codigo = Campo->AsString();
    const int coligada = CurrentCodColigada();
    // Joins the cell's code and the name found: code 001 named Vendas gives "001 - Vendas". Each
    // call runs a query.
    const auto nome = [&](const char* Sql, const QVariantList& Valores) {
      return codigo + QStringLiteral(" - ") + ExecSQLValor(QString::fromLatin1(Sql), Valores, QString()).toString();
    };
    if (coluna == u"CODHISTP")
      dica = nome("SELECT DESCRICAO FROM CHISTP WHERE CODCOLIGADA = :1 AND CODHISTP = :2", {coligada, codigo});
    else if (coluna == u"CODFILIAL")
      dica = nome("SELECT NOMEFANTASIA FROM GFILIAL WHERE CODCOLIGADA = :1 AND CODFILIAL = :2",
                  {coligada, Campo->AsInteger()});
    else if (coluna == u"CODDEPARTAMENTO") {
      // A department is looked up within its branch, so the branch is read from the same row; if
      // that field is absent, 0 is used.
      TField* filial = Campo->DataSet()->FindField(QStringLiteral("CODFILIAL"));
      dica = nome("SELECT NOME FROM GDEPTO WHERE CODCOLIGADA = :1 AND CODFILIAL = :2 AND CODDEPARTAMENTO = :3",
                  {coligada, filial ? filial->AsInteger() : 0, codigo});
    } else if (coluna == u"CODCCUSTO")
      dica = nome("SELECT NOME FROM GCCUSTO WHERE CODCOLIGADA = :1 AND CODCCUSTO = :2", {coligada, codigo});
    else if (coluna == u"COMPLHISTORICO" || coluna == u"DESCRICAO")
      dica = Campo->DisplayText();
  }
  gridDebito->setToolTip(dica);
}

// Puts the value into edit when one of its links changes. While the module is writing, its own
// changes to the links must not start another edit.
void TfdTabFat::LinhasMudaram()
{
  if (!Modulo || Modulo->Gravando())
    return;
  const int i = FNumero - 1;
  TDataSet* valor = Modulo->Tabelas[i];
  // Only a value in browse needs this; one already in edit or insert has a post ahead, and an
  // empty table has no row to edit.
  if (!valor->Active() || valor->IsEmpty() || valor->State() != dsBrowse)
    return;
  // Debits and credits count as soon as a row is being edited; the apportionment counts through
  // the pending lines. An event with neither, such as moving between rows, leaves the value alone.
  bool editando = false;
  for (TDataSet* q : {static_cast<TDataSet*>(Modulo->ContDeb[i]), static_cast<TDataSet*>(Modulo->ContCred[i])})
    editando = editando || q->State() == dsEdit || q->State() == dsInsert;
  if (!editando && !Modulo->LinhasPendentes(FNumero))
    return;
  // the value's post carries the link changes
  valor->Edit();
  TField* f = valor->FieldByName(QStringLiteral("DESCRICAO"));
  // Assigning the description to itself gives the edit an assignment without altering the row's
  // content.
  f->SetValue(f->Value());
}

// Pending links count as a change even while the value itself is in browse. Modulo is tested
// because LiberaModulo sets it to null.
bool TfdTabFat::IsModified() { return TfdContabil::IsModified() || (Modulo && Modulo->LinhasPendentes(FNumero)); }

// With links pending and the value still in browse, the base Commit would meet a row that is not
// being edited, so the row is first put into edit as in LinhasMudaram.
void TfdTabFat::Commit()
{
  TDataSet* valor = GetDataSet();
  if (valor && valor->State() == dsBrowse && !valor->IsEmpty() && Modulo->LinhasPendentes(FNumero)) {
    valor->Edit();
    TField* f = valor->FieldByName(QStringLiteral("DESCRICAO"));
    f->SetValue(f->Value());
  }
  TfdContabil::Commit();
}

// The value enters edit so that the base Rollback has an edit to undo along with the pending
// links. No field is assigned, as nothing is to be posted.
void TfdTabFat::Rollback()
{
  TDataSet* valor = GetDataSet();
  if (valor && valor->State() == dsBrowse && !valor->IsEmpty() && Modulo->LinhasPendentes(FNumero))
    valor->Edit();
  TfdContabil::Rollback();
}

// The module is told the table and the two companies before either copy starts. Without CopyAll
// only the current value is copied, by its code, and with no current row nothing is.
void TfdTabFat::ChildCtrlCopyRecords(int FromColigada, int ToColigada, bool CopyAll, bool Overwrite)
{
  Modulo->DefineTabela(FNumero);
  Modulo->PreparaCopia(FromColigada, ToColigada, Overwrite);
  TDataSet* valor = GetDataSet();
  if (CopyAll)
    Modulo->CopiaTabela();
  else if (valor && valor->Active() && !valor->IsEmpty())
    Modulo->CopiaValor(valor->FieldByName(QStringLiteral("CODTB%1FAT").arg(FNumero))->AsString());
}

// The five classes below differ only in the table number and the form name. Number 1 gives right
// 834, field CODTB1FAT and dataset index 0.
TfdTabFat1* fdTabFat1 = nullptr;
TfdTabFat1::TfdTabFat1(QWidget* Owner) : TfdTabFat(1, Owner) { SetName(QStringLiteral("fdTabFat1")); }
TfdTabFat1::~TfdTabFat1()
{
  // Another instance may own the global, so it is cleared only when it points here; the other four
  // destructors do the same.
  if (fdTabFat1 == this)
    fdTabFat1 = nullptr;
}

TfdTabFat2* fdTabFat2 = nullptr;
TfdTabFat2::TfdTabFat2(QWidget* Owner) : TfdTabFat(2, Owner) { SetName(QStringLiteral("fdTabFat2")); }
TfdTabFat2::~TfdTabFat2()
{
  if (fdTabFat2 == this)
    fdTabFat2 = nullptr;
}

TfdTabFat3* fdTabFat3 = nullptr;
TfdTabFat3::TfdTabFat3(QWidget* Owner) : TfdTabFat(3, Owner) { SetName(QStringLiteral("fdTabFat3")); }
TfdTabFat3::~TfdTabFat3()
{
  if (fdTabFat3 == this)
    fdTabFat3 = nullptr;
}

// Number 4 is the one for which the base constructor creates the branch combo.
TfdTabFat4* fdTabFat4 = nullptr;
TfdTabFat4::TfdTabFat4(QWidget* Owner) : TfdTabFat(4, Owner) { SetName(QStringLiteral("fdTabFat4")); }
TfdTabFat4::~TfdTabFat4()
{
  if (fdTabFat4 == this)
    fdTabFat4 = nullptr;
}

// The last table: right 838, dataset index 4 and the fifth mask.
TfdTabFat5* fdTabFat5 = nullptr;
TfdTabFat5::TfdTabFat5(QWidget* Owner) : TfdTabFat(5, Owner) { SetName(QStringLiteral("fdTabFat5")); }
TfdTabFat5::~TfdTabFat5()
{
  if (fdTabFat5 == this)
    fdTabFat5 = nullptr;
}
