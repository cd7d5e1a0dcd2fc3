#include "QXSChild.h"
#include "QXSApplication.h"
#include "QXSGeneralForms.h"
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>

namespace {

// Grows the child's window when what its set-up showed needs more room than the window was
// opened with, within the frame's area.
void ChildGrowToContents(QWidget* Form, QMdiSubWindow* Sub)
{
  QMdiArea* area = Sub->mdiArea();
  if (!area || !Form->layout())
    return;
  Form->layout()->activate();
  // the form fills the window inside its frame and title
  const QSize need = Form->minimumSizeHint().grownBy(Sub->contentsMargins());
  const QSize size = Sub->size().expandedTo(need);
  if (size == Sub->size())
    return;
  const QRect room = area->viewport()->rect();
  QRect g(Sub->pos(), size.boundedTo(room.size()));
  g.moveLeft(qMax(0, qMin(g.left(), room.right() + 1 - g.width())));
  g.moveTop(qMax(0, qMin(g.top(), room.bottom() + 1 - g.height())));
  Sub->setGeometry(g);
}

}  // namespace

TfQXSChild::TfQXSChild(QWidget* Owner) : TfQXSForm(Owner)
{
  setObjectName(QStringLiteral("fQXSChild"));
  Position = poScreenCenter;
}

TfQXSChild::~TfQXSChild() = default;

void TfQXSChild::FormCreate()
{
  TfQXSForm::FormCreate();
  ChildPopupMenu = new QMenu(this);
  ChildPopupMenu->setObjectName(QStringLiteral("ChildPopupMenu"));
  if (OnCreateChild)
    OnCreateChild(this);
}

void TfQXSChild::FormShow()
{
  if (OnShowChild)
    OnShowChild(this);
}

void TfQXSChild::FormClose(TCloseAction& Action) { Action = caFree; }

void TfQXSChild::DoShow()
{
  if (Modal()) {
    if (Position != poDesigned && Position != poScreenCenter)
      Position = poScreenCenter;
  } else if (MdiSubWindow()) {
    FitToMDIClient();
    Position = poDesigned;
  }
  FormShow();
  if (QMdiSubWindow* sub = Modal() ? nullptr : MdiSubWindow())
    ChildGrowToContents(this, sub);
  TfQXSForm::DoShow();
}

// The place DoShow gives a new child, taken before the sub-window shows: the form is laid
// out at that size only, and DoShow finds it there.
void TfQXSChild::PlaceSubWindow()
{
  if (!Modal())
    FitToMDIClient();
}

void TfQXSChild::DoClose(TCloseAction& Action)
{
  FormClose(Action);
  TfQXSForm::DoClose(Action);
}

void TfQXSChild::ShowChild()
{
  const TForm* active = Screen->ActiveForm();
  if (active && active->Modal()) {
    ShowModal();
    return;
  }
  SetFormStyle(fsMDIChild);
  Show();
}

int TfQXSChild::ShowModal()
{
  AfterConstruction();
  if (QMdiSubWindow* sub = MdiSubWindow()) {
    // keep the place the child had on the screen
    QPoint topLeft = sub->geometry().topLeft();
    if (QMdiArea* area = sub->mdiArea())
      topLeft = area->viewport()->mapToGlobal(topLeft);
    LeaveMdiArea();
    move(topLeft + QPoint(2, 2));
  }
  SetBorderStyle(bsSingle);
  setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                  Qt::WindowSystemMenuHint) &
                 ~Qt::WindowMinMaxButtonsHint);
  if (Position != poDesigned && Position != poScreenCenter)
    Position = poScreenCenter;
  return TfQXSForm::ShowModal();
}

TForm* FindFormOfClass(const TFormClass& FormClass)
{
  if (!FormClass.Type)
    return nullptr;
  return QXSFormsDetail::FindForm(*FormClass.Type);
}

TForm* TfQXSChild::ShowChildForm(const TFormReference& Reference, const TFormClass& FormClass, bool Modal)
{
  if (!FormClass.Create)
    return nullptr;
  Screen->SetCursor(crHourGlass);
  TForm* form = nullptr;
  try {
    form = FindFormOfClass(FormClass);
    if (!form)
      form = FormClass.Create(Application->MainForm());
    Reference.Assign(form);
  } catch (...) {
    Screen->SetCursor(crDefault);
    throw;
  }
  QXSFormsDetail::ShowFoundOrNew(form, Modal);
  return form;
}
