#include "QXSParam.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSHelp.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "ui/Actions.h"
#include <QtCore/QTimer>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QVBoxLayout>

namespace {
QPushButton* NewButton(QWidget* Parent, QLayout* Layout, const char* Name, const QString& Caption)
{
  auto* b = new QPushButton(Caption, Parent);
  b->setObjectName(QString::fromLatin1(Name));
  Layout->addWidget(b);
  return b;
}
}  // namespace

TQXSRadioGroup::TQXSRadioGroup(const QString& Caption, const QStringList& Items, QWidget* Parent)
    : QWidget(Parent), FGroup(new QButtonGroup(this))
{
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  auto* box = new QGroupBox(Caption, this);
  lay->addWidget(box);
  auto* inner = new QVBoxLayout(box);
  for (int i = 0; i < Items.size(); ++i) {
    auto* r = new QRadioButton(Items[i], box);
    FGroup->addButton(r, i);
    inner->addWidget(r);
  }
}

int TQXSRadioGroup::ItemIndex() const { return FGroup->checkedId(); }

void TQXSRadioGroup::SetItemIndex(int Value)
{
  if (QAbstractButton* b = FGroup->button(Value))
    b->setChecked(true);
}

// ===========================================================================
// Parameter dialog

TfQXSParam::TfQXSParam(QWidget* Owner) : TfQXSForm(Owner)
{
  SetBorderStyle(bsDialog);
  auto* lay = new QVBoxLayout(this);
  PageCtrl = new QTabWidget(this);
  PageCtrl->setObjectName(QStringLiteral("PageCtrl"));
  lay->addWidget(PageCtrl, 1);
  ToolbarAction = new QFrame(this);
  ToolbarAction->setObjectName(QStringLiteral("ToolbarAction"));
  auto* bar = new QHBoxLayout(ToolbarAction);
  bar->addStretch();
  pnlButtons = new QWidget(ToolbarAction);
  pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
  auto* buttons = new QHBoxLayout(pnlButtons);
  buttons->setContentsMargins(0, 0, 0, 0);
  btnCancelar = NewButton(pnlButtons, buttons, "btnCancelar", QStringLiteral("&Cancelar"));
  btnOK = NewButton(pnlButtons, buttons, "btnOK", QStringLiteral("&OK"));
  btnAjuda = NewButton(pnlButtons, buttons, "btnAjuda", QStringLiteral("&Ajuda"));
  bar->addWidget(pnlButtons);
  lay->addWidget(ToolbarAction);
  btnOK->setDefault(true);
  connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKClick(); }));
  connect(btnCancelar, &QPushButton::clicked, this, Guarded([this] { btnCancelarClick(); }));
  connect(btnAjuda, &QPushButton::clicked, this, Guarded([this] { btnAjudaClick(); }));
  dsParam = new TQXSDataSource(this);
  dsParam->setObjectName(QStringLiteral("dsParam"));
}

void TfQXSParam::FormCreate()
{
  TfQXSForm::FormCreate();
  dsParam->SetEnabled(true);
}

namespace {
bool EditingState(TDataSet* DataSet)
{
  return DataSet && (DataSet->State() == dsEdit || DataSet->State() == dsInsert || DataSet->State() == dsSetKey);
}
}  // namespace

void TfQXSParam::btnOKClick()
{
  if (EditingState(dsParam->DataSet()))
    dsParam->DataSet()->Post();
  SetModalResult(mrOk);
}

void TfQXSParam::btnCancelarClick()
{
  if (EditingState(dsParam->DataSet()))
    dsParam->DataSet()->Cancel();
  SetModalResult(mrCancel);
}

void TfQXSParam::btnAjudaClick() { FormHelp(HELP_CONTEXT, 0); }

// ===========================================================================
// Copy to other companies

TfQXSCopy::TfQXSCopy(QWidget* Owner) : TfQXSParam(Owner)
{
  setObjectName(QStringLiteral("fQXSCopy"));
  SetCaption(QStringLiteral("Copiar Registros Entre Coligadas"));
  Position = poScreenCenter;
  HelpContext = 30036;
  TabCopy = new QWidget(PageCtrl);
  TabCopy->setObjectName(QStringLiteral("TabCopy"));
  PageCtrl->addTab(TabCopy, QStringLiteral("Copiar"));
  auto* lay = new QVBoxLayout(TabCopy);
  lay->addWidget(new QLabel(QStringLiteral("Selecione a(s) Coligada(s) de Destino:"), TabCopy));
  eColigadas = new QListWidget(TabCopy);
  eColigadas->setObjectName(QStringLiteral("eColigadas"));
  lay->addWidget(eColigadas);
  auto* marks = new QHBoxLayout;
  btnMarcarTodas = NewButton(TabCopy, marks, "btnMarcarTodas", QStringLiteral("Marcar Todas"));
  btnDesmarcarTodas = NewButton(TabCopy, marks, "btnDesmarcarTodas", QStringLiteral("Desmarcar Todas"));
  marks->addStretch();
  lay->addLayout(marks);
  lblAtencao = new QLabel(QStringLiteral("ATENÇÃO: Esta operação deve ser executada com bastante critério pois está "
                                         "alterando dados de OUTRAS coligadas!!!"),
                          TabCopy);
  lblAtencao->setWordWrap(true);
  QFont bold = lblAtencao->font();
  bold.setBold(true);
  bold.setUnderline(true);
  lblAtencao->setFont(bold);
  lay->addWidget(lblAtencao);
  eCopiar =
      new TQXSRadioGroup(QStringLiteral("Copiar"),
                         {QStringLiteral("Apenas o registro atual"), QStringLiteral("Todos os registros")}, TabCopy);
  eCopiar->setObjectName(QStringLiteral("eCopiar"));
  eCopiar->SetItemIndex(0);
  eSeExistir = new TQXSRadioGroup(QStringLiteral("Se registro existir no destino"),
                                  {QStringLiteral("Mantém o registro do destino"),
                                   QStringLiteral("Sobrepõe o registro do destino")},
                                  TabCopy);
  eSeExistir->setObjectName(QStringLiteral("eSeExistir"));
  eSeExistir->SetItemIndex(0);
  auto* radios = new QHBoxLayout;
  radios->addWidget(eCopiar);
  radios->addWidget(eSeExistir);
  lay->addLayout(radios);
  connect(btnMarcarTodas, &QPushButton::clicked, this, Guarded([this] { btnMarcarTodasClick(); }));
  connect(btnDesmarcarTodas, &QPushButton::clicked, this, Guarded([this] { btnDesmarcarTodasClick(); }));
}

void TfQXSCopy::FillColigadas()
{
  eColigadas->clear();
  const QString sql = QStringLiteral(
      "SELECT C.CODCOLIGADA,C.NOME  FROM GCOLIGADA C,GPERMIS P  WHERE    C.CODCOLIGADA = P.CODCOLIGADA AND    "
      "P.CODUSUARIO = :1 AND    P.CODSISTEMA = :2");
  const QVariantList values = {UsuarioAtual.CodUsuario, ::CodSistema};
  auto q = Database ? OpenSQLQueryDB(Database, sql, values) : OpenSQLQuery(sql, values);
  for (; !q->Eof(); q->Next()) {
    const int code = q->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger();
    if (code == CurrentCodColigada())
      continue;
    auto* item =
        new QListWidgetItem(QStringLiteral("%1 - %2").arg(code).arg(q->FieldByName(QStringLiteral("NOME"))->AsString()),
                            eColigadas);
    item->setData(Qt::UserRole, code);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
}

bool TfQXSCopy::CarregaColigadasPermitidas()
{
  FillColigadas();
  return ShowModal() == mrOk;
}

QList<int> TfQXSCopy::CheckedColigadas() const
{
  QList<int> out;
  for (int i = 0; i < eColigadas->count(); ++i)
    if (eColigadas->item(i)->checkState() == Qt::Checked)
      out << eColigadas->item(i)->data(Qt::UserRole).toInt();
  return out;
}

int TfQXSCopy::CheckedCount() const { return int(CheckedColigadas().size()); }

void TfQXSCopy::btnMarcarTodasClick()
{
  for (int i = 0; i < eColigadas->count(); ++i)
    eColigadas->item(i)->setCheckState(Qt::Checked);
}

void TfQXSCopy::btnDesmarcarTodasClick()
{
  for (int i = 0; i < eColigadas->count(); ++i)
    eColigadas->item(i)->setCheckState(Qt::Unchecked);
}

void TfQXSCopy::btnOKClick()
{
  TfQXSParam::btnOKClick();
  SetModalResult(mrNone);  // open until the copy is done
  if (CopyEvent) {
    if (CheckedCount() == 0)
      throw Exception(QStringLiteral("Selecione pelo menos UMA coligada de destino"));
    if (MessageDlg(QStringLiteral("Confirma a cópia do(s) registro(s)?"), mtConfirmation, mbYes | mbNo) != mrYes)
      Abort();
    const bool copyAll = eCopiar->ItemIndex() == 1;
    const bool overwrite = eSeExistir->ItemIndex() == 1;
    const int from = CurrentCodColigada();
    for (int to : CheckedColigadas())
      CopyEvent(this, from, to, copyAll, overwrite);
  }
  SetModalResult(mrOk);
}

void TfQXSCopy::btnAjudaClick() { FormHelp(HELP_CONTEXT, 30036); }

// ===========================================================================
// Wizard

TfQXSWizard::TfQXSWizard(QWidget* Owner) : TfQXSForm(Owner)
{
  SetBorderStyle(bsDialog);
  Position = poDefault;
  setWindowFlag(Qt::WindowCloseButtonHint, false);
  auto* lay = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  PageControl->setTabPosition(QTabWidget::East);
  PageControl->tabBar()->hide();  // pages change through Back and Next only
  lay->addWidget(PageControl, 1);

  auto titled = [this](const char* Name, QLabel*& Title) {
    auto* page = new QWidget(PageControl);
    page->setObjectName(QString::fromLatin1(Name));
    auto* pl = new QVBoxLayout(page);
    Title = new QLabel(page);
    QFont f = Title->font();
    f.setBold(true);
    Title->setFont(f);
    pl->addWidget(Title);
    return page;
  };
  Step0 = titled("Step0", lblStep0Title);
  reStep0 = new QTextEdit(Step0);
  reStep0->setFrameShape(QFrame::NoFrame);
  reStep0->setReadOnly(true);
  Step0->layout()->addWidget(reStep0);
  Step1 = titled("Step1", lblStep1Title);
  lblStep1SubTitle = new QLabel(Step1);
  Step1->layout()->addWidget(lblStep1SubTitle);
  StepN = titled("StepN", lblStepNTitle);
  reStepN = new QTextEdit(StepN);
  reStepN->setFrameShape(QFrame::NoFrame);
  reStepN->setReadOnly(true);
  StepN->layout()->addWidget(reStepN);
  PageControl->addTab(Step0, QString());
  PageControl->addTab(Step1, QString());
  PageControl->addTab(StepN, QString());

  ButtonBar = new QFrame(this);
  ButtonBar->setObjectName(QStringLiteral("ButtonBar"));
  ButtonBar->setFrameShape(QFrame::HLine);
  auto* bar = new QHBoxLayout;
  bar->addStretch();
  btnBack = NewButton(this, bar, "btnBack", QStringLiteral("< Voltar"));
  btnNext = NewButton(this, bar, "btnNext", QStringLiteral("Avançar >"));
  btnCancel = NewButton(this, bar, "btnCancel", QStringLiteral("Cancelar"));
  lay->addWidget(ButtonBar);
  lay->addLayout(bar);
  btnNext->setDefault(true);
  connect(btnBack, &QPushButton::clicked, this, Guarded([this] { btnBackExecute(); }));
  connect(btnNext, &QPushButton::clicked, this, Guarded([this] { btnNextExecute(); }));
  connect(btnCancel, &QPushButton::clicked, this, Guarded([this] { btnCancelExecute(); }));
}

TfQXSWizard::~TfQXSWizard() = default;

void TfQXSWizard::FormCreate()
{
  TfQXSForm::FormCreate();
  Position = poScreenCenter;
  FAction = new TAction(this);
  FAction->SetCaption(Caption());
  FAction->SetVisible(false);
  FAction->OnUpdate = [this](TAction*) {
    UpdateState();
    Update();
  };
  auto* idle = new QTimer(this);
  connect(idle, &QTimer::timeout, this, [this] { RunGuarded([this] { FAction->Update(); }); });
  idle->start(200);
  CurrentPage = -1;
  PageControl->setCurrentIndex(0);
}

void TfQXSWizard::DoShow()
{
  TfQXSForm::DoShow();
  GoToPage(0);
}

int TfQXSWizard::PageCount() const { return PageControl->count(); }

QWidget* TfQXSWizard::GetActivePage() const { return PageControl->currentWidget(); }

bool TfQXSWizard::PageEnabled(int Index) const { return PageControl->isTabEnabled(Index); }

void TfQXSWizard::SetPageEnabled(int Index, bool Enabled) { PageControl->setTabEnabled(Index, Enabled); }

int TfQXSWizard::AddPage(QWidget* Page, const QString& Caption)
{
  return PageControl->insertTab(PageControl->count() - 1, Page, Caption);
}

void TfQXSWizard::EnableControls(const QList<QWidget*>& Controls, bool Enabled)
{
  for (QWidget* c : Controls)
    if (c)
      c->setEnabled(Enabled);
}

void TfQXSWizard::GoToPage(int Index)
{
  const int count = PageCount();
  if (Index == count) {
    ValidatePage();
    if (Modal())
      SetModalResult(mrOk);
    else
      Close();
    return;
  }
  if (Index < 0 || Index >= count || Index > 255)
    return;
  const bool forward = CurrentPage < Index;
  if (forward && Index > 0)
    ValidatePage();
  CurrentPage = Index;
  const bool last = Index == count - 1;
  btnNext->setText(last ? QStringLiteral("Terminar") : QStringLiteral("Avançar >"));
  btnBack->setEnabled(Index > 0);
  btnNext->setEnabled(true);
  btnCancel->setEnabled(!last);
  PageControl->setCurrentIndex(Index);
  QWidget* page = PageControl->currentWidget();
  page->setFocus(Qt::OtherFocusReason);
  if (QWidget* first = page->nextInFocusChain(); first && page->isAncestorOf(first))
    first->setFocus(Qt::TabFocusReason);
  if (forward)
    PageEntered();
}

void TfQXSWizard::btnBackExecute()
{
  for (int i = CurrentPage - 1; i >= 0; --i)
    if (PageEnabled(i)) {
      GoToPage(i);
      return;
    }
  GoToPage(0);
}

void TfQXSWizard::btnNextExecute()
{
  BeforeNext();
  for (int i = CurrentPage + 1; i < PageCount(); ++i)
    if (PageEnabled(i)) {
      GoToPage(i);
      return;
    }
  GoToPage(PageCount());
}

void TfQXSWizard::btnCancelExecute()
{
  if (MessageDlg(QStringLiteral("Tem certeza que deseja sair do %1?").arg(Caption()), mtConfirmation, mbYes | mbNo) ==
      mrYes) {
    if (Modal())
      SetModalResult(mrCancel);
    else
      Close();
  }
}

void TfQXSWizard::Update()
{
  if (btnNext->isEnabled())
    btnNext->setDefault(true);
  else if (btnBack->isEnabled())
    btnBack->setDefault(true);
  QWidget::update();
}
