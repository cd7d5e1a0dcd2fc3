/*
 * Connects commands, the lists that group them and the buttons that fire them. Triggering an
 * action runs its handler through RunGuarded, while a direct Execute lets exceptions pass to the
 * caller. An action and its list refer to each other, and SetActionList keeps both sides in step.
 * A button's handler and action live in a link object that is its child, so they go away with the
 * button.
 */
#include "Actions.h"
#include "Forms.h"
#include <QtWidgets/QAbstractButton>

// ---------------------------------------------------------------------------
// TAction

TAction::TAction(QObject* Owner) : QAction(Owner)
{
  connect(this, &QAction::triggered, this, [this] { RunGuarded([this] { Execute(); }); });
}

// Leaves the list first, so the list does not keep a pointer to a dead action.
TAction::~TAction() { SetActionList(nullptr); }

void TAction::SetHint(const QString& Value)
{
  setToolTip(Value);
  setStatusTip(Value);
}

void TAction::SetActionList(TActionList* Value)
{
  if (FActionList == Value)
    return;
  if (FActionList)
    FActionList->FActions.removeOne(this);
  FActionList = Value;
  if (Value)
    Value->FActions << this;
}

bool TAction::Execute()
{
  // OnUpdate may change the enabled state, so it runs before that state is tested.
  Update();
  if (!isEnabled() || !OnExecute)
    return false;
  OnExecute(this);
  return true;
}

bool TAction::Update()
{
  if (!OnUpdate)
    return false;
  OnUpdate(this);
  return true;
}

// ---------------------------------------------------------------------------
// TActionList

TActionList::TActionList(QObject* Owner) : QObject(Owner) {}

TActionList::~TActionList()
{
  // Works on a copy, since SetActionList removes the action from FActions during the loop.
  for (TAction* a : QList<TAction*>(FActions))
    a->SetActionList(nullptr);
}

void TActionList::UpdateActions()
{
  // A copy, so an update handler may move actions between lists without disturbing the loop.
  for (TAction* a : QList<TAction*>(FActions))
    a->Update();
}

// ---------------------------------------------------------------------------
// Buttons and their actions

namespace {

// Kept as a child of the button: its click handler, its action and the links to it.
class TControlLink : public QObject {
public:
  explicit TControlLink(QAbstractButton* Control) : QObject(Control), FControl(Control)
  {
    setObjectName(QStringLiteral("qxControlLink"));
    connect(Control, &QAbstractButton::clicked, this, [this] { Click(); });
  }

  void Click()
  {
    if (FAction) {
      // The action goes first and OnClick is not run. trigger() does nothing for a disabled action
      // and reaches Execute through the guarded connection.
      FAction->trigger();
      return;
    }
    if (OnClick)
      RunGuarded([this] { OnClick(); });
  }

  void SetAction(TAction* Action)
  {
    // The old action's connections are cut first; otherwise its changes would go on driving the
    // button.
    for (const QMetaObject::Connection& c : FActionLinks)
      disconnect(c);
    FActionLinks.clear();
    FAction = Action;
    // Without an action the button keeps its last caption and state, and OnClick serves its clicks
    // again.
    if (!Action)
      return;
    FActionLinks << connect(Action, &QAction::changed, this, [this] { Follow(); });
    FActionLinks << connect(Action, &QObject::destroyed, this, [this] { FAction = nullptr; });
    Follow();
  }

  void Follow()
  {
    if (!FAction)
      return;
    FControl->setText(FAction->text());
    FControl->setToolTip(FAction->toolTip());
    FControl->setEnabled(FAction->isEnabled());
    FControl->setVisible(FAction->isVisible());
  }

  std::function<void()> OnClick;
  QPointer<TAction> FAction;

private:
  QAbstractButton* FControl;
  QList<QMetaObject::Connection> FActionLinks;
};

TControlLink* FindLink(const QAbstractButton* Control)
{
  // The link class declares no meta-object of its own, so the object name is what tells it from
  // other children of the button.
  return Control ? Control->findChild<TControlLink*>(QStringLiteral("qxControlLink"), Qt::FindDirectChildrenOnly)
                 : nullptr;
}

// Creates the link on first use; later calls find the same one, so clicks are connected once.
TControlLink* Link(QAbstractButton* Control)
{
  TControlLink* link = FindLink(Control);
  return link ? link : new TControlLink(Control);
}

}  // namespace

void SetControlOnClick(QAbstractButton* Control, std::function<void()> Handler)
{
  if (Control)
    Link(Control)->OnClick = std::move(Handler);
}

std::function<void()> ControlOnClick(const QAbstractButton* Control)
{
  TControlLink* link = FindLink(Control);
  return link ? link->OnClick : std::function<void()>();
}

void SetControlAction(QAbstractButton* Control, TAction* Action)
{
  if (Control)
    Link(Control)->SetAction(Action);
}

TAction* ControlAction(const QAbstractButton* Control)
{
  TControlLink* link = FindLink(Control);
  return link ? link->FAction.data() : nullptr;
}

void SetButtonEnabled(QAbstractButton* Button, bool Enabled)
{
  TAction* a = ControlAction(Button);
  // A state set here lasts until the action next changes, when Follow copies the action's state
  // again.
  if (!a || a->Enabled())
    Button->setEnabled(Enabled);
}
