#pragma once
#include "QXSView.h"

// "Exercício": the fiscal years of the operation natures, with their dates and description.
class TfvExercicio : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvExercicio(QWidget* Owner = nullptr);
  ~TfvExercicio() override;
};

extern TfvExercicio* fvExercicio;
