#pragma once
#include "ui/Forms.h"

class QComboBox;
class QLabel;
class QPushButton;

// "Estoque - Relatórios": the stored stock reports of the company; "Visualizar" runs the
// chosen one through the report generator for the lot of the lot data module.
class TfRelEstoque : public TForm {
  Q_OBJECT
public:
  explicit TfRelEstoque(QWidget* Owner = nullptr);

  QLabel* Label1 = nullptr;
  QComboBox* cbRelatorio = nullptr;  // shows MONTADO, keeps ID
  QPushButton* btnImprimir = nullptr;
  QPushButton* btnVisualizar = nullptr;

  void btnVisualizarClick();
  // Reads the report list again.
  void AbreRelatorios();
  // The lot the report is filtered by: the lot data module's lot, else the list's current row.
  static QString LoteDoRelatorio();
};
