#pragma once
#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <memory>

class QLabel;
class QWidget;
class TDataSource;
class TForm;

// A diagnostic hint naming the table column behind the data-aware control under the
// mouse while Ctrl and Shift are held down. The main window calls Check when idle.
class TDBControlHint {
public:
  TDBControlHint();
  ~TDBControlHint();
  TDBControlHint(const TDBControlHint&) = delete;
  TDBControlHint& operator=(const TDBControlHint&) = delete;

  // With the active form, the keyboard state and the mouse position of the moment.
  void Check();
  void Check(TForm* ActiveForm, Qt::KeyboardModifiers Modifiers, const QPoint& GlobalPos);
  // Releases the hint window and forgets the last control.
  void Hide();

  // The control under the point in the form (nullptr when none).
  static QWidget* ControlAt(QWidget* Form, const QPoint& GlobalPos);
  // The control's DataField and DataSource (empty and nullptr for other controls).
  static QString DataFieldOf(QWidget* Control);
  static TDataSource* DataSourceOf(QWidget* Control);
  // "TABLE.COLUMN", "< campo calculado pelo sistema >" or empty when nothing is known.
  static QString Describe(QWidget* Control);

  QLabel* HintWindow() const { return FHint.get(); }
  QWidget* LastControl() const { return FLast; }

private:
  std::unique_ptr<QLabel> FHint;
  QPointer<QWidget> FLast;
};

// Makes the hints of the window and of the controls it holds now wait Milissegundos before
// showing; the rest of the application keeps its own wait.
void DefinePausaDicas(QWidget* Janela, int Milissegundos);
