/*
 * Gives widgets an empty accessible interface while no assistive technology listens. The factory
 * consults a shared flag and creates the bare interfaces, which register themselves in a shared
 * set. When listening starts, the observer raises the flag and drops the whole set, so later
 * requests reach Qt's usual factories.
 */
#include "Accessibility.h"
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtGui/QAccessible>

namespace {

class TIdleAccessible;

// The bare interfaces alive; never freed, as the interfaces can outlive static objects.
QSet<TIdleAccessible*>& IdleInterfaces()
{
  static auto* set = new QSet<TIdleAccessible*>;
  return *set;
}

// Read by the factory and written by the observer; a function-local static, so it is ready at
// first use.
bool& Listening()
{
  static bool listening = false;
  return listening;
}

// What an unheard widget reports: nothing but itself.
class TIdleAccessible final : public QAccessibleInterface {
public:
  explicit TIdleAccessible(QObject* Object) : FObject(Object) { IdleInterfaces().insert(this); }
  ~TIdleAccessible() override { IdleInterfaces().remove(this); }
  // The guarded pointer turns null when the object dies, which makes this interface invalid rather
  // than dangling.
  bool isValid() const override { return FObject; }
  QObject* object() const override { return FObject; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return nullptr; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text) const override { return {}; }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override { return {}; }
  QAccessible::Role role() const override { return QAccessible::NoRole; }
  QAccessible::State state() const override { return {}; }

private:
  QPointer<QObject> FObject;
};

QAccessibleInterface* IdleFactory(const QString&, QObject* Object)
{
  // A null answer makes Qt ask the next factory, so listeners and objects other than widgets get
  // the normal interface.
  if (Listening() || !Object || !Object->isWidgetType())
    return nullptr;
  return new TIdleAccessible(Object);
}

class TListeningObserver final : public QAccessible::ActivationObserver {
public:
  void accessibilityActiveChanged(bool Active) override
  {
    // Set before the drop, so an interface requested meanwhile is already a full one.
    Listening() = Active;
    if (!Active)
      return;
    // the cache frees each one it drops
    const QSet<TIdleAccessible*> idle = IdleInterfaces();
    // The loop runs over a copy because each deletion calls the destructor, which removes the
    // entry from the shared set.
    for (TIdleAccessible* i : idle)
      QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(i));
  }
};

}  // namespace

void InstallIdleAccessibility()
{
  static bool installed = false;
  if (installed)
    return;
  installed = true;
  // Covers a technology that was already active; the observer only hears of later changes.
  Listening() = QAccessible::isActive();
  QAccessible::installActivationObserver(new TListeningObserver);
  // asked before the widgets' own factory, which the application object installed
  QAccessible::installFactory(IdleFactory);
}
