/*
 * Declares the small segment form, which adds two bound fields and the table's attachment and
 * detachment to the TfQXSEdit life cycle.
 */
#pragma once
#include "QXSEdit.h"

class TQXSDBCheckBox;
class TQXSDBEdit;
class TdmMedulon;

// "Segmento": one row of the registry.
class TfdSegm : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdSegm(QWidget* Owner = nullptr);
  ~TfdSegm() override;

  QWidget* tsIdentificacao = nullptr;
  TQXSDBEdit* cCODSEGM = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;

protected:
  void FormCreate() override;
  void FormDestroy() override;
};

extern TfdSegm* fdSegm;
