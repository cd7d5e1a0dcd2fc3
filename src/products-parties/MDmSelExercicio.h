#pragma once
#include "ui/Forms.h"

class TClientDataSet;
class TQXSQuery;

// The data of "Alterar Exercício Corrente": the branches, the fiscal years of the chosen
// branch and the choice being made. Nothing is written: the choice goes to the session's list
// of current fiscal years.
class TmMDSelExercicio : public TDataModule {
  Q_OBJECT
public:
  explicit TmMDSelExercicio(QObject* Owner = nullptr);
  ~TmMDSelExercicio() override;

  TQXSQuery* LookFilial;
  TQXSQuery* LookExercicios;
  TClientDataSet* ExerciciosCorrentes;

  // The years of the chosen branch listed again, the session's current one chosen.
  void CarregaExerciciosFilial();
  // The chosen year becomes the current one of its branch key.
  void ConfirmaExercicioCorrente();
};

extern TmMDSelExercicio* mMDSelExercicio;
