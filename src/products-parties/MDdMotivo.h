/*
 * Declares the motive form, whose state handler decides when the code may be typed.
 */
#pragma once
#include "QXSEdit.h"

class TQXSDBCheckBox;
class TQXSDBEdit;
class TdmMedulon;

// "Motivo": one row of the registry.
class TfdMotivo : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdMotivo(QWidget* Owner = nullptr);
  ~TfdMotivo() override;

  QWidget* tsIdentificacao = nullptr;
  TQXSDBEdit* cCODMOTIVO = nullptr;
  TQXSDBEdit* cDSCMOTIVO = nullptr;

  // Runs the base handling first, then sets the code's read-only flag from the dataset state.
  void DoStateChange() override;

protected:
  void FormCreate() override;
  void FormDestroy() override;
};

extern TfdMotivo* fdMotivo;
