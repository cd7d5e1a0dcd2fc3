/*
 * Declares the reference motive form, which holds a data module from FormCreate to FormDestroy and
 * remembers the last origin it loaded movement types for.
 */
#pragma once
#include "QXSEdit.h"

class TDataSource;
class TQXSDBCheckBox;
class TQXSDBEdit;
class TQXSDBLookupComboBox;
class TQXSDBRadioGroup;
class TdmMotivoRef;

// "Motivo de Referência": only the default movement type is edited; the types offered
// follow the motive's origin.
class TfdMotivoRef : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdMotivoRef(QWidget* Owner = nullptr);
  ~TfdMotivoRef() override;

  TdmMotivoRef* Modulo = nullptr;
  QWidget* tsIdentificacao = nullptr;
  TQXSDBEdit* cIDMOTIVOREF = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;
  TQXSDBRadioGroup* rgORIGEMREF = nullptr;
  TQXSDBCheckBox* cPERMITENMOV = nullptr;
  TQXSDBCheckBox* cCONSISTECFO = nullptr;
  TQXSDBCheckBox* cCONSISTEQTDEITENS = nullptr;
  TQXSDBCheckBox* cCOPIARITENS = nullptr;
  TQXSDBCheckBox* cPERMITEINCITEM = nullptr;
  TQXSDBLookupComboBox* cCODTMOVDEFAULT = nullptr;
  TDataSource* dsTipoMov = nullptr;

  void DoDataChange(TField* Field) override;
  void DoStateChange() override;

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormActivate() override;
  void FormDestroy() override;

private:
  // Locks the stored fields and hides the delete button; it is safe to repeat, as it sets fixed
  // states.
  void Protege();
  // Origin last seen by DoDataChange: 0 or 1 as stored, -1 for null, and -2 before any row was
  // seen.
  int FOrigem = -2;
};

extern TfdMotivoRef* fdMotivoRef;
