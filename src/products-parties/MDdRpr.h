/*
 * Declares the representative form, whose public members are the controls its constructor builds
 * and whose protected overrides follow the form's life from creation to destruction. The datasets
 * come from Modulo, which is held from FormCreate to FormDestroy.
 */
#pragma once
#include "MDdContabil.h"

class TPLCampoComplView;
class TQXSDBCheckBox;
class TQXSDBEdit;
class TQXSDBEditMask;
class TQXSLookupSearchKey;
class QLabel;
class TdmRpr;

// One representative: identification, the two addresses, the optional financial tables,
// the default accounting links and the complementary fields (these once it is saved).
class TfdRepres : public TfdContabil {
  Q_OBJECT
public:
  explicit TfdRepres(QWidget* Owner = nullptr);
  ~TfdRepres() override;

  // Names the key field for the apportionment rows, for use by the base class.
  QString CampoChaveRateio() const override { return QStringLiteral("IDRPRCONT"); }

  // Null outside the span between FormCreate and FormDestroy, so test it before use elsewhere.
  TdmRpr* Modulo = nullptr;
  QWidget* tsIdentificacao = nullptr;
  QWidget* tsEndereco = nullptr;
  QWidget* tsEnderecoPgto = nullptr;
  QWidget* tsTabelas = nullptr;
  QWidget* tsCompl = nullptr;
  TQXSDBEditMask* cCODRPR = nullptr;
  TQXSDBEdit* cCGC = nullptr;
  TQXSDBEdit* cNOME = nullptr;
  TQXSDBEdit* cINSCRESTADUAL = nullptr;
  TQXSDBEdit* cNOMEFANTASIA = nullptr;
  TQXSDBEdit* cSIGLA = nullptr;
  TQXSDBEdit* cPERCENTCOMISSAO = nullptr;
  TQXSDBEdit* cPERCENTREPASSE = nullptr;
  TQXSDBCheckBox* cFATCLIENTEDIRETO = nullptr;
  QLabel* lblDIAFATURAMENTO = nullptr;
  TQXSDBEdit* cDIAFATURAMENTO = nullptr;
  TQXSDBCheckBox* cINATIVO = nullptr;
  TQXSDBEdit* cHOMEPAGE = nullptr;
  TQXSDBEdit* cEMAIL = nullptr;
  TQXSDBEdit* cRUA = nullptr;
  TQXSDBEdit* cNUMERO = nullptr;
  TQXSDBEdit* cCIDADE = nullptr;
  TQXSLookupSearchKey* cCODETD = nullptr;
  TQXSDBEdit* cPAIS = nullptr;
  TQXSDBEdit* cRUAPGTO = nullptr;
  TQXSDBEdit* cCIDADEPGTO = nullptr;
  TQXSLookupSearchKey* cCODETDPGTO = nullptr;
  // Index 0 stands for table 1 and index 4 for table 5, in step with cCODTBPCN.
  QLabel* lblTabela[5] = {};
  TQXSLookupSearchKey* cCODTBPCN[5] = {};
  TQXSDataSource* dsRprCompl = nullptr;
  TPLCampoComplView* CampoComplView = nullptr;

  void Commit() override;
  // May put the main dataset into edit, so it is not a pure query.
  bool IsModified() override;

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
  void PageCtrlChange() override;
  void DoStateChange() override;
};

extern TfdRepres* fdRepres;
