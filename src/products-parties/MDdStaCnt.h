/*
 * Declares the edit form of a contract status, whose controls are public and built by the
 * constructor, while the protected overrides follow the form's life.
 */
#pragma once
#include "QXSEdit.h"

class TQXSDBCheckBox;
class TQXSDBEdit;
class TQXSDBLookupComboBox;

// "Status de Contratos": one status, billed or not, and whether it cancels.
class TfdStatCnt : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdStatCnt(QWidget* Owner = nullptr);
  ~TfdStatCnt() override;

  QWidget* tsIdentificacao = nullptr;
  TQXSDBEdit* cCODSTACNT = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;
  TQXSDBLookupComboBox* cLOOKFATURAR = nullptr;
  TQXSDBCheckBox* cECANCELAMENTO = nullptr;

protected:
  void FormCreate() override;
  void FormClose(TCloseAction& Action) override;
  void FormDestroy() override;

private:
  // True while this form holds an activation of the LookFatCnt lookup.
  bool FLookup = false;
};

extern TfdStatCnt* fdStatCnt;
