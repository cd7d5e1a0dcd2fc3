#pragma once
#include "MDdContabil.h"

class TQXSDBEdit;
class TQXSLookupSearchKey;
class TPLCampoComplView;
class TdmTransp;

// One carrier: "Identificação", "Campos Complementares" and, when the company works
// integrated with accounting, "Contabilidade" with its default debit and credit accounts.
// The pages after the first wait for a new carrier to be saved.
class TfdTransp : public TfdContabil {
  Q_OBJECT
public:
  explicit TfdTransp(QWidget* Owner = nullptr);
  ~TfdTransp() override;

  QString CampoChaveRateio() const override { return QStringLiteral("IDTRACONT"); }

  TdmTransp* Modulo = nullptr;
  QWidget* tsIdentificacao = nullptr;
  QWidget* tsCompl = nullptr;
  TQXSDBEdit* cCODTRA = nullptr;
  TQXSDBEdit* cNOME = nullptr;
  TQXSDBEdit* cRUA = nullptr;
  TQXSDBEdit* cNUMERO = nullptr;
  TQXSDBEdit* cCOMPLEMENTO = nullptr;
  TQXSDBEdit* cBAIRRO = nullptr;
  TQXSDBEdit* cCEP = nullptr;
  TQXSDBEdit* cCIDADE = nullptr;
  TQXSDBEdit* cCGC = nullptr;
  TQXSLookupSearchKey* cCODETD = nullptr;
  TQXSDBEdit* cINSCRESTADUAL = nullptr;
  TQXSDBEdit* cTELEFONE = nullptr;
  TQXSDBEdit* cFAX = nullptr;
  TQXSDBEdit* cTELEX = nullptr;
  TQXSDBEdit* cCONTATO = nullptr;
  TQXSDBEdit* cLIVRE = nullptr;
  TQXSDBEdit* cNOMEFANTASIA = nullptr;
  TQXSDBEdit* cPAIS = nullptr;
  TQXSDBEdit* cINSCRMUNICIPAL = nullptr;
  TQXSDBEdit* cCEI = nullptr;
  TQXSDBEdit* cEMAIL = nullptr;
  TQXSDataSource* dsTraCompl = nullptr;
  TPLCampoComplView* CampoComplView = nullptr;

  void Commit() override;
  bool IsModified() override;
  void ChildCtrlCopyRecords(int FromColigada, int ToColigada, bool CopyAll, bool Overwrite);

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
  void PageCtrlChange() override;

private:
  void PreparaLinks(TQXSDataSource* Contas, TFormClass& FormClass);
};

extern TfdTransp* fdTransp;
