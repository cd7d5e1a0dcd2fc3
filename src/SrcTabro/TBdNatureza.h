#pragma once
#include "MDdContabil.h"

class QFormLayout;
class QLabel;
class QVBoxLayout;
class TQXSDBCheckBox;
class TQXSDBEdit;
class TQXSDBEditMask;
class TQXSDBMemo;
class TQXSDBRadioGroup;

// One operation nature: identification, default accounts with their apportionment,
// optional fields and return terms. The lists are saved and undone with the nature.
class TfdNatureza : public TfdContabil {
  Q_OBJECT
public:
  explicit TfdNatureza(QWidget* Owner = nullptr);
  ~TfdNatureza() override;

  QString CampoChaveRateio() const override { return QStringLiteral("IDNATCONT"); }

  QWidget* tsIdentificacao = nullptr;
  QWidget* tsCamposOpcionais = nullptr;
  QWidget* tsRemessa = nullptr;
  TQXSDBEditMask* cCODNAT = nullptr;
  TQXSDBCheckBox* cATIVO = nullptr;
  TQXSDBEdit* cNOME = nullptr;
  TQXSDBRadioGroup* rgNIVELFISCALCFOP = nullptr;
  TQXSDBMemo* cDESCRICAOCOMPLETA = nullptr;
  QLabel* lblSITTRIBUTARIA = nullptr;
  TQXSDBEdit* cSITTRIBUTARIA = nullptr;
  TQXSDBEdit* cALFAOPCNAT[3] = {};
  QLabel* lblALFAOPCNAT[3] = {};
  TQXSDBEdit* cVALOROPCNAT[3] = {};
  QLabel* lblVALOROPCNAT[3] = {};
  TQXSDBEdit* cPRAZORETORNO = nullptr;
  TQXSDBEdit* cNUMPRORROGACAO = nullptr;

  // The optional-fields page and its captions, the return page outside Portugal.
  void AjustaPaginas();
  void Commit() override;
  // The nature goes into edit when one of its lists changes, so that it saves them.
  void MarcaNaturezaAlterada();
  // The code is required before the other fields are entered ("CFOP nulo(a) Inválido !").
  void VerificaCodigo();

protected:
  void FormCreate() override;
  void FormShow() override;
  void DoDataChange(TField* Field) override;
  QFormLayout* FIdentificacao = nullptr;
  QVBoxLayout* FColunaDireita = nullptr;
};
