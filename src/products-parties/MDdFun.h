/*
 * Declares the staff form, whose controls are created by its constructor and whose data comes from
 * Modulo between FormCreate and FormDestroy.
 */
#pragma once
#include "QXSEdit.h"

class QPushButton;
class TPLCampoComplView;
class TQXSDBCheckBox;
class TQXSDBEdit;
class TQXSDBEditMask;
class TQXSDBGrid;
class TQXSDBLookupComboBox;
class TQXSDBRadioGroup;
class TQXSDataSource;
class TQXSLookupSearchKey;
class TdmFun;

// One staff member: identification with roles and commissions, values per branch and cost
// centre, the front-end password and roles, and the complementary fields once saved.
class TfdFunc : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdFunc(QWidget* Owner = nullptr);
  ~TfdFunc() override;

  // Null before FormCreate and after FormDestroy; the save methods test it before use.
  TdmFun* Modulo = nullptr;
  QWidget* tsIdentificacao = nullptr;
  QWidget* tsValores = nullptr;
  QWidget* tsFrenteLoja = nullptr;
  QWidget* tsCompl = nullptr;
  TQXSDBEditMask* cCODVEN = nullptr;
  TQXSDBEdit* cNOME = nullptr;
  TQXSLookupSearchKey* cCODFILIAL = nullptr;
  TQXSDBEdit* cCARGO = nullptr;
  TQXSDataSource* dsPessoa = nullptr;
  TQXSDBLookupComboBox* cCODPESSOA = nullptr;
  TQXSDBRadioGroup* rgVENDECOMPRA = nullptr;
  TQXSDBCheckBox* cINATIVO = nullptr;
  // Index 0 holds the edit of COMISSAO1, index 3 that of COMISSAO4.
  TQXSDBEdit* cCOMISSAO[4] = {};
  TQXSDBEdit* cDESCMAXIMO = nullptr;
  TQXSDataSource* dsVenVal = nullptr;
  TQXSDBGrid* gridValores = nullptr;
  QPushButton* btnIncluirValor = nullptr;
  QPushButton* btnExcluirValor = nullptr;
  TQXSLookupSearchKey* cValCODFILIAL = nullptr;
  TQXSLookupSearchKey* cValCODCCUSTO = nullptr;
  TQXSDBEdit* cValVALOR = nullptr;
  TQXSDBEdit* cSENHA = nullptr;
  // In the order PFVENDEDOR, PFCAIXA, PFSUPERVISOR, PFGERENTE.
  TQXSDBCheckBox* cPF[4] = {};
  TQXSDataSource* dsVenCompl = nullptr;
  TPLCampoComplView* CampoComplView = nullptr;

  void Commit() override;
  void Rollback() override;
  // Not a plain query: when only dependent rows have changed, it also puts the staff row in edit.
  bool IsModified() override;

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
  void PageCtrlChange() override;
};

extern TfdFunc* fdFunc;
