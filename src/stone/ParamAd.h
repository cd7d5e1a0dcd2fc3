#pragma once
#include "QXSParam.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class TQXSDBCheckBox;
class TQXSDBComboBox;
class TQXSDBEdit;
class TQXSDBGrid;
class TQXSQuery;
class TRochaComboLista;
class TUpdateSQL;

// "Parâmetros Adicionais": the company's stone parameters (written by OK), the piece kind and
// the complementary lot fields of each classification code and the movement types authorized
// for stone work (these written at once).
class TfParamAd : public TfQXSParam {
  Q_OBJECT
public:
  static constexpr int NumTipos = 7;

  explicit TfParamAd(QWidget* Owner = nullptr);
  ~TfParamAd() override;

  TQXSQuery* qParametros;
  TUpdateSQL* updParametros;
  // the company's rows of ZPARAMTIPOPRD of kind i + 1
  TQXSQuery* qTipo[NumTipos] = {};
  TQXSDataSource* dsTipo[NumTipos] = {};
  TQXSDBGrid* grdTipo[NumTipos] = {};
  QComboBox* cbClass[NumTipos] = {};
  QPushButton* btnAddTipo[NumTipos] = {};
  QPushButton* btnRemTipo[NumTipos] = {};
  // tab "Principal"
  TQXSDBComboBox* cCODTABTIPOPRD = nullptr;
  TQXSDBComboBox* cDIGITOSLOTE = nullptr;
  TQXSDBComboBox* cSALDORESERVA = nullptr;
  TQXSDBComboBox* cSALDODISPONIVEL = nullptr;
  TQXSDBComboBox* cSEPARADORCHAPA = nullptr;
  TRochaComboLista* cIDSTATUSEXTERIOR = nullptr;
  TRochaComboLista* cLOCDEFBLOCO = nullptr;
  TRochaComboLista* cLOCDEFCHAPA = nullptr;
  TRochaComboLista* cLOCDEFRECORTADO = nullptr;
  TQXSDBEdit* cCAMPOEXT4M2 = nullptr;
  TQXSDBEdit* cCAMPOEXT4M3 = nullptr;
  TQXSDBEdit* cPRAZORRECORTADOS = nullptr;
  TQXSDBEdit* cPATHVERSAO = nullptr;
  TQXSDBEdit* cULTIMAVERSAO = nullptr;
  QCheckBox* chkWebservice = nullptr;
  // tab "Movimentos Autorizados"
  TQXSDataSource* dsParamTmv = nullptr;
  TQXSDBGrid* grdParamTmv = nullptr;
  QPushButton* btnNovoTmv = nullptr;
  QPushButton* btnEditarTmv = nullptr;
  // tab "Campos Compl": the complementary lot fields of each classification code
  TQXSQuery* qCamposCompl = nullptr;
  TQXSDataSource* dsCamposCompl = nullptr;
  TQXSDBGrid* grdCamposCompl = nullptr;
  QComboBox* cbCampoCompl = nullptr;
  QComboBox* cbClassCompl = nullptr;
  QCheckBox* chkObrigatorio = nullptr;
  QPushButton* btnAddCompl = nullptr;
  QPushButton* btnRemCompl = nullptr;
  // tab "Campos para Alteração": the lot fields listed for change
  TQXSQuery* qCamposAlteracao = nullptr;
  TQXSDataSource* dsCamposAlteracao = nullptr;
  TQXSDBGrid* grdCamposAlteracao = nullptr;
  QComboBox* cbCampoAlteracao = nullptr;
  QPushButton* btnAddAlteracao = nullptr;
  QPushButton* btnRemAlteracao = nullptr;

  // The table digit of the company's parameters (0 when none is chosen).
  int Digito() const { return FDigito; }
  void AbreListas();
  void btnAddTipoClick(int Tipo);
  void btnRemTipoClick(int Tipo);
  void btnAddComplClick();
  void btnRemComplClick();
  void btnAddAlteracaoClick();
  void btnRemAlteracaoClick();
  void btnNovoTmvClick();
  void btnEditarTmvClick();
  void btnOKClick() override;
  void btnCancelarClick() override;

protected:
  void FormCreate() override;

private:
  void AbreClassificacao();
  void qParametrosBeforePost(TDataSet* D);
  int FDigito = 0;
  // classification codes of the chosen table: code, description
  QList<QPair<QString, QString>> FClassificacao;
};
