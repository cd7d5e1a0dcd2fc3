#pragma once
#include "MDdContabil.h"

class QFormLayout;
class QLabel;
class TQXSDBEdit;
class TQXSDBLookupComboBox;
class TQXSDBRadioGroup;

// "Tributo": one tribute of the registry's data module, its identification and its debit
// and credit default lines with their apportionment. A change of the lines puts the
// tribute into edit, so that its post writes them all together.
class TfdTributo : public TfdContabil {
  Q_OBJECT
public:
  explicit TfdTributo(QWidget* Owner = nullptr);
  ~TfdTributo() override;

  QString CampoChaveRateio() const override { return QStringLiteral("IDTRBCONT"); }

  QWidget* tsIdentificacao = nullptr;
  QFormLayout* loIdentificacao = nullptr;
  TQXSDBEdit* cCODTRB = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;
  TQXSDBLookupComboBox* cTIPOTRIBFISC = nullptr;
  TQXSDBRadioGroup* rgTIPO = nullptr;
  QLabel* lALIQUOTA = nullptr;
  TQXSDBEdit* cALIQUOTA = nullptr;
  TQXSDBEdit* cFATOR = nullptr;
  TQXSDBRadioGroup* rgABRANGENCIA = nullptr;
  TQXSDBEdit* cCODRECEITA = nullptr;
  TQXSDBEdit* cVALORMINIMOGUIA = nullptr;

  // The key and the kind are typed only while inserting.
  void AjustaChave();
  bool IsModified() override;
  void Commit() override;
  void Rollback() override;

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormClose(TCloseAction& Action) override;
  void FormDestroy() override;
  void DoDataChange(TField* Field) override;
  void DoStateChange() override;

private:
  void LinhasMudaram();
  void LiberaDetalhes();
  bool FDetalhesAtivos = false;
};

extern TfdTributo* fdTributo;
