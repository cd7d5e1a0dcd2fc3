#pragma once
#include "ui/Forms.h"

class QTextEdit;
class QPushButton;

// Shows, and prints, the text of a condition or SELECT statement.
class TDlgTextClausula : public TForm {
  Q_OBJECT
public:
  explicit TDlgTextClausula(QWidget* Owner = nullptr);

  void ShowText(const QString& Caption, const QString& Text);
  QString Text() const;

  QTextEdit* REVerClausula;
  QPushButton* btnFechar;
  QPushButton* btnImprimir;

  void btnFecharClick();
  void btnImprimirClick();
};
