#pragma once
#include "QXSForm.h"

class QLabel;
class QPushButton;
class TDataSource;
class TField;
class TQXSDBLookupComboBox;
class TmMDSelExercicio;

// "Alterar Exercício Corrente": the current fiscal year of operation natures of a branch (of
// the company when natures are not kept per branch), for the running session.
class TfdMDSelExercicio : public TfQXSForm {
  Q_OBJECT
public:
  explicit TfdMDSelExercicio(QWidget* Owner = nullptr);
  ~TfdMDSelExercicio() override;

  QLabel* lFilial = nullptr;
  TQXSDBLookupComboBox* cFilial = nullptr;
  QLabel* lExercicio = nullptr;
  TQXSDBLookupComboBox* cExercicio = nullptr;
  QPushButton* btnConfirmar = nullptr;
  QPushButton* btnFechar = nullptr;
  QPushButton* btnAjuda = nullptr;
  TDataSource* dsExerciciosCorrentes = nullptr;

  void btnConfirmarClick();

protected:
  void FormCreate() override;

private:
  void dsExerciciosCorrentesDataChange(TField* Field);
  TmMDSelExercicio* FDados = nullptr;
};

// Registers the dialog's menu command.
void RegistraSelExercicio();
