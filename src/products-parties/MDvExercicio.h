#pragma once
#include "TBvExercicio.h"

class QLabel;
class TQXSDBLookupComboBox;
class TQXSDataSource;

// "Exercício Fiscal": the fiscal years of the company, or of the branch picked in the
// search bar when natures are kept per branch.
class TfvMDExercicio : public TfvExercicio {
  Q_OBJECT
public:
  explicit TfvMDExercicio(QWidget* Owner = nullptr);
  ~TfvMDExercicio() override;

  QLabel* lFilial = nullptr;
  TQXSDBLookupComboBox* cFilial = nullptr;
  TQXSDataSource* dsFilial = nullptr;
  TQXSDataSource* dsListaFilial = nullptr;

protected:
  void FormCreate() override;
  void FormDestroy() override;

private:
  bool FAdquirido = false;
};

extern TfvMDExercicio* fvMDExercicio;

// Registers the command "Exercício Fiscal" and its list / edit form pair.
void RegistraExercicioFiscal();
