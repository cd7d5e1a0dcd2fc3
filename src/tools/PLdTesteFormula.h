#pragma once
#include "ui/Forms.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class TQXSDBGrid;
class TQXSDataSource;
class TQXSQuery;

// "Teste de Fórmulas": runs the chosen formulas over the chosen rows of a context query.
class TfdTesteFormulas : public TForm {
  Q_OBJECT
public:
  explicit TfdTesteFormulas(QWidget* Owner = nullptr);
  ~TfdTesteFormulas() override;

  QTabWidget* PageControl = nullptr;
  QTreeWidget* gFormulas = nullptr;
  QPlainTextEdit* mSQL = nullptr;
  QPushButton* btnAbrir = nullptr;
  TQXSDBGrid* gContexto = nullptr;
  QLineEdit* eChave = nullptr;
  QPushButton* btnExecutar = nullptr;
  QPlainTextEdit* mResultado = nullptr;
  TQXSQuery* qContexto = nullptr;
  TQXSDataSource* dsContexto = nullptr;

  // Lists the formulas of the current company and application.
  void CarregaFormulas();
  void btnAbrirClick();
  // Runs every selected formula for every selected context row; a formula's error is a
  // line of the result, never a stop.
  void btnExecutarClick();
};
