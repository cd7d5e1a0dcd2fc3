#pragma once
#include "MDdPrdDetalhe.h"

class QGroupBox;
class QWidget;
class TDataSource;
class TField;
class TFormClass;
class TFormReference;
class TQXSDBEdit;
class TQXSDBLookupComboBox;
class TQXSDBRadioGroup;
class TQXSQuery;

// "Informações do Estoque": the stock data of the product per branch and location. The
// level of the stock data (NivelLocInfo) says which keys are typed: 1 the company only,
// 2 the branch, 3 the branch and one of its locations.
class TfdPrdLocInfo : public TfdPrdDetalhe {
  Q_OBJECT
public:
  explicit TfdPrdLocInfo(QWidget* Owner = nullptr);
  ~TfdPrdLocInfo() override;

  QWidget* pnlFilial = nullptr;
  QWidget* pnlLocal = nullptr;
  TQXSDBLookupComboBox* cCODFILIAL = nullptr;
  TQXSDBLookupComboBox* cNOMEFILIAL = nullptr;
  TQXSDBLookupComboBox* cCODLOC = nullptr;
  TQXSDBLookupComboBox* cNOMELOC = nullptr;
  TQXSDBEdit* cCONSTEORICO = nullptr;
  TQXSDBEdit* cCONSDIAPRATICO = nullptr;
  TQXSDBEdit* cCLASSEABC = nullptr;
  QGroupBox* gbEstoque = nullptr;
  TQXSDBEdit* cSALDFISMIN = nullptr;
  TQXSDBEdit* cSALDOFISMAX = nullptr;
  TQXSDBEdit* cPONTOREPOSICAO = nullptr;
  TQXSDBEdit* cLOTEECONCOMPRAS = nullptr;
  QGroupBox* gbPrazo = nullptr;
  TQXSDBEdit* cTEMPOESTQMIN = nullptr;
  TQXSDBEdit* cTEMPOCOMPRA = nullptr;
  TQXSDBEdit* cTEMPOFORNEC = nullptr;
  TQXSDBEdit* cTEMPOREPOSICAO = nullptr;
  TQXSDBEdit* cTEMPOESTQMAX = nullptr;
  QWidget* pnlPolo = nullptr;
  TQXSDBEdit* cBASEPOLO = nullptr;
  TQXSDBRadioGroup* cTIPOACEITAMOVIMENTO = nullptr;
  TQXSQuery* LookFilial = nullptr;
  TQXSQuery* LookLocal = nullptr;
  TDataSource* dsFilial = nullptr;
  TDataSource* dsLocal = nullptr;

  void Vincula(TdmProduto* Produto);
  // The locations offered: with level 3 those of the chosen branch.
  void CODFILIALChange();

private:
  int FNivel = 0;
};

extern TfdPrdLocInfo* fdPrdLocInfo;

// The stock-data panel of the product form: makes the dialog over the product's stock data
// and gives it as the panel's linked form.
TfdPrdLocInfo* LigaPrdLocInfo(QWidget* Dono, TdmProduto* Produto, TFormReference& Reference, TFormClass& FormClass);
