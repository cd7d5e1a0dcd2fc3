#pragma once
#include "QXSEdit.h"

class TQXSDBEdit;
class TQXSDBLookupComboBox;

// "Tipo de Contrato": one contract type with its validity and payment condition.
class TfdTcon : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdTcon(QWidget* Owner = nullptr);
  ~TfdTcon() override;

  QWidget* tsIdentificacao = nullptr;
  TQXSDBEdit* cCODTCN = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;
  TQXSDBEdit* cDATAVALIDADE = nullptr;
  TQXSDBLookupComboBox* cNOMECPG = nullptr;

protected:
  void FormCreate() override;
  void FormDestroy() override;
};

extern TfdTcon* fdTcon;
