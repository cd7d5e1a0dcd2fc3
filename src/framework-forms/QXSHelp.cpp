/*
 * Keeps the installed help service and two help file names, and works out the context a help
 * request ends at. The state sits in function-local statics behind accessors that return
 * references, so it is built on first use and the setters assign through the same accessors.
 * FindHelpContext looks at the active form and the main window and reads context numbers through
 * ComponentHelpContext, where 0 stands for none.
 */
#include "QXSHelp.h"
#include "ui/Forms.h"
#include <QtGui/QAction>
#include <QtWidgets/QTabWidget>

namespace {
THelpService*& CurrentHelpService()
{
  static THelpService* service = nullptr;
  return service;
}
QString& HostHelpFile()
{
  static QString file;
  return file;
}

// Searches all actions below the form, at any depth. A null form answers false, so the caller can
// pass a missing active form or main window.
bool MenuHoldsContext(const QWidget* Form, int Context)
{
  if (!Form)
    return false;
  for (const QAction* a : Form->findChildren<QAction*>())
    if (ComponentHelpContext(a) == Context)
      return true;
  return false;
}

// The first tab widget of the form, in the order of the component tree.
QTabWidget* FirstPageControl(const QWidget* Parent)
{
  for (QObject* o : Parent->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w)
      continue;
    if (auto* t = qobject_cast<QTabWidget*>(w))
      return t;
    if (QTabWidget* t = FirstPageControl(w))
      return t;
  }
  return nullptr;
}
}  // namespace

THelpService* HelpService() { return CurrentHelpService(); }

THelpService* SetHelpService(THelpService* Service)
{
  THelpService* previous = CurrentHelpService();
  CurrentHelpService() = Service;
  return previous;
}

static QString& OwnHelpFile()
{
  static QString file;
  return file;
}

QString ApplicationHelpFile()
{
  // The first name that is not empty wins: host, then own, then the service's. Without a service
  // the answer is empty.
  if (!HostHelpFile().isEmpty())
    return HostHelpFile();
  if (!OwnHelpFile().isEmpty())
    return OwnHelpFile();
  return HelpService() ? HelpService()->HelpFile() : QString();
}

void SetHostHelpFile(const QString& HelpFile) { HostHelpFile() = HelpFile; }
void SetApplicationHelpFile(const QString& HelpFile) { OwnHelpFile() = HelpFile; }

int ComponentHelpContext(const QObject* Component)
{
  if (!Component)
    return 0;
  if (auto* f = qobject_cast<const TForm*>(Component))
    return f->HelpContext;
  return Component->property("HelpContext").toInt();
}

void SetComponentHelpContext(QObject* Component, int Value)
{
  if (auto* f = qobject_cast<TForm*>(Component))
    f->HelpContext = Value;
  else
    Component->setProperty("HelpContext", Value);
}

int FindHelpContext(int Command, int Context)
{
  TForm* active = Screen->ActiveForm();
  TForm* main = Application->MainForm();
  // Contexts of 0 are kept out of the menu search, because an action without the property also
  // reads as 0 and would match.
  if (Command == HELP_CONTEXT && Context > 0 && (MenuHoldsContext(active, Context) || MenuHoldsContext(main, Context)))
    return Context;
  if (!active || active == main)
    return Context;
  QTabWidget* pages = FirstPageControl(active);
  if (!pages)
    return active->HelpContext;
  QWidget* outer = pages->currentWidget();
  if (!outer)
    return Context;
  QWidget* deepest = outer;
  // Descends one nested tab widget per turn and stops where a page holds none or has no current
  // page.
  for (QTabWidget* inner = FirstPageControl(deepest); inner && inner->currentWidget();
       inner = FirstPageControl(deepest))
    deepest = inner->currentWidget();
  int result = ComponentHelpContext(deepest);
  if (result == 0)
    result = ComponentHelpContext(outer);
  if (result == 0)
    result = active->HelpContext;
  return result;
}
