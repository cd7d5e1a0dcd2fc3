#pragma once
#include "QXSEdit.h"

class QLabel;
class TQXSDBEdit;
class TQXSDBRadioGroup;

// "Código da Receita": one income-tax revenue code.
class TfPEdIRRF : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfPEdIRRF(QWidget* Owner = nullptr);
  ~TfPEdIRRF() override;

  QWidget* tsIdentificacao = nullptr;
  QLabel* lCODRECEITA = nullptr;
  QLabel* lCODRECEITAOFICIAL = nullptr;
  TQXSDBEdit* cCODRECEITA = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;
  TQXSDBEdit* cALIQUOTA = nullptr;
  TQXSDBEdit* cCODRECEITAOFICIAL = nullptr;
  TQXSDBRadioGroup* rgPESSOAFISOUJUR = nullptr;

  // Asks before a narrowed category is validated against the records that use the code.
  void Commit() override;

protected:
  void FormCreate() override;
  void FormDestroy() override;
  void DoDataChange(TField* Field) override;
};
