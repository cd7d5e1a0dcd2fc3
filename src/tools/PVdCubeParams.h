#pragma once
#include "ui/Forms.h"

class QLabel;
class QPushButton;
class QTableWidget;

// "Parâmetros": the values of a cube's execution parameters, one row per name.
class TfdCubeParams : public TForm {
  Q_OBJECT
public:
  explicit TfdCubeParams(QWidget* Owner = nullptr);
  ~TfdCubeParams() override;

  // Rows from a text of lines name "=" value (a decimal shows its first "." as ",").
  void LoadParams(const QString& Text);
  // The rows as lines "%s=%s".
  QString ParamsText() const;

  QLabel* lblInfo;
  QTableWidget* Params;
  QPushButton* btnOK;
  QPushButton* btnCancel;

private:
  void btnOKClick();
};

// Shows the dialog; anything but OK aborts silently.
QString AskCubeParams(const QString& Text);
