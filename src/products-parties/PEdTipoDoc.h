#pragma once
#include "QXSEdit.h"

class QFormLayout;
class QLabel;
class TClientDataSet;
class TQXSDBCheckBox;
class TQXSDBEdit;
class TQXSDBEditMask;
class TQXSDBLookupComboBox;
class TQXSDataSource;
class TQXSLookupSearchKey;

// "Tipo de Documento": one document type of the financial module (FTDO), its last number,
// default customer/supplier, classification and accounting events.
class TfdTipoDoc : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdTipoDoc(QWidget* Owner = nullptr);
  ~TfdTipoDoc() override;

  QWidget* tsIdentificacao = nullptr;
  QFormLayout* LayoutIdentificacao = nullptr;
  QLabel* lCODTDO = nullptr;
  TQXSDBEditMask* cCODTDO = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;
  TQXSDBEdit* cULTIMONUMERO = nullptr;
  TQXSDBEdit* cESPECIECNAB = nullptr;
  TQXSLookupSearchKey* cCODCFO = nullptr;
  TQXSLookupSearchKey* cNOMEFANTASIA = nullptr;
  TQXSDBLookupComboBox* cPAGREC = nullptr;
  QLabel* lCODMODDOC = nullptr;
  TQXSDBEdit* cCODMODDOC = nullptr;
  TQXSDBLookupComboBox* cEDEVOLUCAO = nullptr;
  QLabel* lCODEVENTO = nullptr;
  QLabel* lCODEVENTOBX = nullptr;
  QLabel* lCODEVENTOBXCONT = nullptr;
  TQXSLookupSearchKey* cCODEVENTO = nullptr;
  TQXSLookupSearchKey* cCODEVENTOBX = nullptr;
  TQXSLookupSearchKey* cCODEVENTOBXCONT = nullptr;
  TQXSDBEdit* cSERIEDOCUMENTO = nullptr;
  TQXSDBCheckBox* cVENDEDOROBRIG = nullptr;
  TQXSDataSource* dsPagRec = nullptr;
  TQXSDataSource* dsTipoDoc = nullptr;
  // The classifications offered (TEXTO, VALOR).
  TClientDataSet* wtTipoDoc = nullptr;

  void DoStateChange() override;
  void DoDataChange(TField* Field) override;
  void cULTIMONUMEROExit();
  // The three accounting-event fields, by the financial parameter of accounting generation.
  void HabilitaEventoContabil();
  // The classifications this installation and its financial parameters offer.
  static QList<QPair<QString, int>> Classificacoes();

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
  virtual void ChildCtrlChangeCaption();

private:
  bool FAberto = false;
};

extern TfdTipoDoc* fdTipoDoc;
