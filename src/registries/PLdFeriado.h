/*
 * Declares the holiday form, whose two time boxes are kept in step with the dataset by code rather
 * than by data binding.
 */
#pragma once
#include "QXSEdit.h"

class QLineEdit;
class TQXSDBCheckBox;
class TQXSDBEdit;
class TQXSDBEditDate;
class TQXSDBLookupComboBox;

// "Feriado": one holiday of the current calendar; its times are typed as hh:mm.
class TfdFeriado : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdFeriado(QWidget* Owner = nullptr);
  ~TfdFeriado() override;
  TQXSDBEditDate* cDIAFERIADO = nullptr;
  TQXSDBEdit* cNOME = nullptr;
  QLineEdit* eHoraInicio = nullptr;
  QLineEdit* eHoraFinal = nullptr;
  TQXSDBLookupComboBox* cTIPO = nullptr;
  TQXSDBCheckBox* cFERIADO = nullptr;

  void DoDataChange(TField* Field) override;

protected:
  void FormCreate() override;
  void FormClose(TCloseAction& Action) override;
  void FormDestroy() override;

private:
  void Fecha();
  // Maximo is the highest accepted time in minutes since midnight, itself included.
  void HoraEditada(QLineEdit* Edit, const char* Campo, int Maximo);
  // True from the activation in FormCreate until Fecha releases the datasets.
  bool FAberto = false;
};

extern TfdFeriado* fdFeriado;
