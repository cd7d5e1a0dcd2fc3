#pragma once
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <functional>

class QAbstractButton;
class TActionList;

// A command of menus and buttons: caption, hint, enabled state, a category and a tag
// (forms use them for rights), an execute handler and an update handler. Its owner
// frees it; the action list it belongs to only groups it.
class TAction : public QAction {
  Q_OBJECT
public:
  explicit TAction(QObject* Owner = nullptr);
  ~TAction() override;

  QString Name() const { return objectName(); }
  void SetName(const QString& Value) { setObjectName(Value); }
  QString Caption() const { return text(); }
  void SetCaption(const QString& Value) { setText(Value); }
  QString Hint() const { return toolTip(); }
  void SetHint(const QString& Value);
  bool Enabled() const { return isEnabled(); }
  void SetEnabled(bool Value) { setEnabled(Value); }
  bool Visible() const { return isVisible(); }
  void SetVisible(bool Value) { setVisible(Value); }
  QString Category;
  int Tag = 0;

  TActionList* ActionList() const { return FActionList; }
  // Leaves the current list and joins Value (nullptr: no list).
  void SetActionList(TActionList* Value);

  std::function<void(TAction* Sender)> OnExecute;
  std::function<void(TAction* Sender)> OnUpdate;

  // Runs OnExecute when the action is enabled and has one; says whether it ran.
  // Exceptions pass to the caller. A trigger (menu, linked button) runs it guarded.
  virtual bool Execute();
  // Runs OnUpdate; says whether there was one.
  virtual bool Update();

private:
  QPointer<TActionList> FActionList;
};

// A list of actions in order. Freeing the list leaves its actions alive, listless.
class TActionList : public QObject {
  Q_OBJECT
public:
  explicit TActionList(QObject* Owner = nullptr);
  ~TActionList() override;

  QString Name() const { return objectName(); }
  void SetName(const QString& Value) { setObjectName(Value); }

  int ActionCount() const { return FActions.size(); }
  TAction* Actions(int Index) const { return FActions.at(Index); }
  QList<TAction*> ActionsList() const { return FActions; }
  // Runs the update handler of every action.
  void UpdateActions();

private:
  friend class TAction;
  QList<TAction*> FActions;
};

// A button's click handler. While the button has no action a click runs it (guarded);
// a button given an action runs the action instead.
void SetControlOnClick(QAbstractButton* Control, std::function<void()> Handler);
std::function<void()> ControlOnClick(const QAbstractButton* Control);

// Gives the button an action (nullptr: none). The button takes the action's caption,
// hint, enabled and visible states and follows their changes; a click triggers it.
void SetControlAction(QAbstractButton* Control, TAction* Action);
TAction* ControlAction(const QAbstractButton* Control);
// Sets the button's state unless an action of its own is disabled.
void SetButtonEnabled(QAbstractButton* Button, bool Enabled);
