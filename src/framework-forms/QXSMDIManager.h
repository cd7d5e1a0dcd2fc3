#pragma once
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <functional>

class QMenu;
class QMdiArea;
class QWidget;
class TForm;

// The main window's Window menu and the arrangement of the windows of its MDI area.
// The menu lists every window of the area each time it opens; the menu's own items
// keep Tag 0, the listed windows get a Tag of their own.
class TMDIManager : public QObject {
  Q_OBJECT
public:
  // Takes over the menu's click (run as the menu opens); the handler it had is saved
  // and runs after the list is built.
  TMDIManager(TForm* MainWindow, QMenu* WindowMenu, std::function<void(QMenu* Sender)> SavedClick = {});
  ~TMDIManager() override;

  void WindowMenuClick();
  bool HasWindows() const;
  void Cascade();
  void TileHorizontal();
  void TileVertical();
  void ArrangeIcons();
  // Closes the child forms (last to first), then every other window of the area.
  void CloseAll();
  void MinimizeAll();

  // The windows of the MDI area, the topmost first: its sub-windows and any other
  // window placed in it.
  QList<QWidget*> ClientWindows() const;
  // The forms shown as MDI children, the topmost first.
  QList<TForm*> MDIChildren() const;
  // Windows of the area that are not MDI child windows.
  QList<QWidget*> ForeignWindows() const;
  // Brings a window of the area to the top.
  void BringToTop(QWidget* Window);

private:
  QMdiArea* Area() const;
  void Tile(bool Horizontal);
  QPointer<TForm> FMainWindow;
  QPointer<QMenu> FWindowMenu;
  std::function<void(QMenu* Sender)> FSavedClick;
  int FNextTag = 1;
};
