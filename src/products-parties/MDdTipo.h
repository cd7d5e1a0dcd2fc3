#pragma once
#include "QXSEdit.h"

class TQXSDBCheckBox;
class TQXSDBEdit;
class TQXSQuery;

// "Tipos de Produto p/ Faturamento": one billing type, numbering its contracts' serial
// numbers as far as the company's contract parameters allow.
class TfdTipo : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdTipo(QWidget* Owner = nullptr);
  ~TfdTipo() override;

  QWidget* tsIdentificacao = nullptr;
  TQXSDBEdit* cCODCOLIGADA = nullptr;
  TQXSDBEdit* cCODTIP = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;
  TQXSDBEdit* cCAMPOLIVRE = nullptr;
  TQXSDBEdit* cSIGLASERIE = nullptr;
  TQXSDBEdit* cCOMISSAO = nullptr;
  TQXSDBEdit* cCONTNUMEROSERIE = nullptr;
  TQXSDBCheckBox* cINCNUMEROSERIE = nullptr;
  TQXSDBCheckBox* cINCCOLIGADA = nullptr;
  // The contract parameters of the company (TCNTPAR).
  TQXSQuery* qCntPar = nullptr;

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormClose(TCloseAction& Action) override;
  void FormDestroy() override;
};

extern TfdTipo* fdTipo;
