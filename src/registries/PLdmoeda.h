#pragma once
#include "QXSEdit.h"

class TQXSDBEdit;

// "Moeda": one currency. Only a supervisor changes the decimal places of an existing
// currency.
class TfdMoeda : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdMoeda(QWidget* Owner = nullptr);
  ~TfdMoeda() override;
  TQXSDBEdit* cSIMBOLO = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;
  TQXSDBEdit* cNUMCASASDECIMAIS = nullptr;
  TQXSDBEdit* cDEFASAGEM = nullptr;
  TQXSDBEdit* cINTEIROSINGULAR = nullptr;
  TQXSDBEdit* cFRACSINGULAR = nullptr;
  TQXSDBEdit* cINTEIROPLURAL = nullptr;
  TQXSDBEdit* cFRACPLURAL = nullptr;

  void DoStateChange() override;
  void DoDataChange(TField* Field) override;

protected:
  void FormCreate() override;
  void FormDestroy() override;

private:
  bool FAberto = false;
};

extern TfdMoeda* fdMoeda;
