/*
 * Lists, activates, arranges and closes the windows in the main window's MDI area. ClientWindows
 * reads them from the area's viewport at the time of the call, and MDIChildren and ForeignWindows
 * pick child forms and non-MDI windows from that list, so no stored list can go stale. Opening the
 * Window menu rebuilds its entries from the same source. Without a main window or area the lists
 * are empty and arranging does nothing.
 */
#include "QXSMDIManager.h"
#include "ui/ComponentTag.h"
#include "ui/Forms.h"
#include <QtGui/QAction>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <algorithm>

TMDIManager::TMDIManager(TForm* MainWindow, QMenu* WindowMenu, std::function<void(QMenu* Sender)> SavedClick)
    : QObject(MainWindow), FMainWindow(MainWindow), FWindowMenu(WindowMenu), FSavedClick(std::move(SavedClick))
{
  if (WindowMenu)
    connect(WindowMenu, &QMenu::aboutToShow, this, Guarded([this] { WindowMenuClick(); }));
}

TMDIManager::~TMDIManager() = default;

QMdiArea* TMDIManager::Area() const { return FMainWindow ? FMainWindow->MdiArea() : nullptr; }

QList<QWidget*> TMDIManager::ClientWindows() const
{
  QList<QWidget*> out;
  QMdiArea* area = Area();
  if (!area)
    return out;
  // A raised window moves to the end of its parent's children.
  const QObjectList children = area->viewport()->children();
  // Walking backward puts the topmost window first, which WindowMenuClick relies on for its check
  // mark.
  for (auto it = children.crbegin(); it != children.crend(); ++it) {
    auto* w = qobject_cast<QWidget*>(*it);
    if (!w || w->objectName().startsWith(QLatin1String("qt_")))
      continue;
    if (auto* sw = qobject_cast<QMdiSubWindow*>(w); sw && !sw->widget())
      continue;
    out << w;
  }
  return out;
}

QList<TForm*> TMDIManager::MDIChildren() const
{
  QList<TForm*> out;
  for (QWidget* w : ClientWindows())
    if (auto* sw = qobject_cast<QMdiSubWindow*>(w))
      if (auto* f = qobject_cast<TForm*>(sw->widget()); f && f->FormStyle() == fsMDIChild)
        out << f;
  return out;
}

QList<QWidget*> TMDIManager::ForeignWindows() const
{
  QList<QWidget*> out;
  for (QWidget* w : ClientWindows())
    if (!qobject_cast<QMdiSubWindow*>(w))
      out << w;
  return out;
}

bool TMDIManager::HasWindows() const { return !ClientWindows().isEmpty(); }

void TMDIManager::BringToTop(QWidget* Window)
{
  if (!Window)
    return;
  if (auto* sw = qobject_cast<QMdiSubWindow*>(Window)) {
    if (sw->isMinimized())
      sw->showNormal();
    if (QMdiArea* area = sw->mdiArea())
      area->setActiveSubWindow(sw);
  }
  Window->show();
  Window->raise();
}

void TMDIManager::WindowMenuClick()
{
  QMenu* menu = FWindowMenu;
  if (!menu)
    return;
  const QList<QAction*> items = menu->actions();
  // A nonzero tag marks an entry from an earlier opening.
  for (auto it = items.crbegin(); it != items.crend(); ++it)
    if (ComponentTag(*it) != 0) {
      menu->removeAction(*it);
      (*it)->deleteLater();
    }
  bool first = true;
  for (QWidget* w : ClientWindows()) {
    auto* item = new QAction(w->windowTitle().left(255), menu);
    // The counter is not reset: with three windows the first opening gives tags 1 to 3, the next 4
    // to 6.
    SetComponentTag(item, FNextTag++);
    item->setCheckable(true);
    item->setChecked(first);
    first = false;
    // The window may close while its entry still exists; the pointer is then null and BringToTop
    // returns at once.
    QPointer<QWidget> target(w);
    connect(item, &QAction::triggered, this, Guarded([this, target] { BringToTop(target); }));
    menu->addAction(item);
  }
  if (FSavedClick)
    FSavedClick(menu);
}

void TMDIManager::Cascade()
{
  if (QMdiArea* area = Area())
    area->cascadeSubWindows();
}

void TMDIManager::Tile(bool Horizontal)
{
  QMdiArea* area = Area();
  if (!area)
    return;
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* sw : area->subWindowList(QMdiArea::CreationOrder))
    if (sw->isVisible() && !sw->isMinimized())
      windows << sw;
  if (windows.isEmpty())
    return;
  const QRect r = area->viewport()->rect();
  const int n = int(windows.size());
  for (int i = 0; i < n; ++i) {
    QMdiSubWindow* sw = windows[i];
    if (sw->isMaximized())
      sw->showNormal();
    if (Horizontal) {
      // The last window takes the remainder of the division: height 100 with three windows gives
      // heights 33, 33 and 34.
      const int h = r.height() / n;
      sw->setGeometry(r.left(), r.top() + i * h, r.width(), i == n - 1 ? r.height() - i * h : h);
    } else {
      const int w = r.width() / n;
      sw->setGeometry(r.left() + i * w, r.top(), i == n - 1 ? r.width() - i * w : w, r.height());
    }
  }
}

void TMDIManager::TileHorizontal() { Tile(true); }

void TMDIManager::TileVertical() { Tile(false); }

void TMDIManager::ArrangeIcons()
{
  QMdiArea* area = Area();
  if (!area)
    return;
  const QRect r = area->viewport()->rect();
  int x = r.left();
  for (QMdiSubWindow* sw : area->subWindowList(QMdiArea::CreationOrder)) {
    if (!sw->isVisible() || !sw->isMinimized())
      continue;
    const QSize s = sw->size();
    // QRect::bottom is the last row inside the rectangle, hence the + 1: a viewport 600 high and
    // an icon 30 high give y 570.
    sw->move(x, r.bottom() + 1 - s.height());
    x += s.width();
  }
}

void TMDIManager::CloseAll()
{
  // Closing one form can destroy others, so guarded pointers are collected first and dead ones
  // skipped.
  QList<QPointer<TForm>> forms;
  for (TForm* f : MDIChildren())
    forms << f;
  for (auto it = forms.crbegin(); it != forms.crend(); ++it)
    if (*it)
      (*it)->Close();
  for (QWidget* w : ForeignWindows())
    w->close();
}

void TMDIManager::MinimizeAll()
{
  for (TForm* f : MDIChildren())
    f->SetWindowState(wsMinimized);
  // Adding the flag keeps the other state bits, such as maximized.
  for (QWidget* w : ForeignWindows())
    w->setWindowState(w->windowState() | Qt::WindowMinimized);
}
