#pragma once
#include "ui/Forms.h"
#include <QtCore/QList>

class QTableWidget;
class QWidget;

// "Romaneio de Exportação": eleven empty cell grids of 9 x 6 and the defect legend.
class Tromanio2 : public TForm {
  Q_OBJECT
public:
  explicit Tromanio2(QWidget* Owner = nullptr);
  ~Tromanio2() override;

  QWidget* Panel1 = nullptr;
  QWidget* Panel2 = nullptr;
  QList<QTableWidget*> Grades;
};

extern Tromanio2* romanio2;
