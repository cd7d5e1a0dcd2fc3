#pragma once
#include "TBdExercicio.h"

// "Exercício Fiscal": the edit form of the inventory module's fiscal years.
class TfdMDExercicio : public TfdExercicio {
  Q_OBJECT
public:
  explicit TfdMDExercicio(QWidget* Owner = nullptr);
  ~TfdMDExercicio() override;

protected:
  void FormCreate() override;
  void FormDestroy() override;

private:
  bool FAdquirido = false;
};

extern TfdMDExercicio* fdMDExercicio;
