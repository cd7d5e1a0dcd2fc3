/*
 * Declares the message form, which holds a class list active from FormCreate until it is closed or
 * destroyed.
 */
#pragma once
#include "QXSEdit.h"

class TQXSDBEdit;
class TQXSDBLookupComboBox;
class TQXSDBMemo;
class TQXSDataSource;

// One document message: code, classification, name and text.
class TfdMens : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdMens(QWidget* Owner = nullptr);
  ~TfdMens() override;

  TQXSDBEdit* cCODMEN = nullptr;
  TQXSDBLookupComboBox* cCODCLASSEMEN = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;
  TQXSDBMemo* cDESCRICAOMEMO = nullptr;
  TQXSDataSource* dsClassificacao = nullptr;

protected:
  void FormCreate() override;
  void FormClose(TCloseAction& Action) override;
  void FormDestroy() override;

private:
  // True while this form still owes a DeactivateDataSets call for the class list; both FormClose
  // and FormDestroy test and clear it.
  bool FAtivo = false;
};

extern TfdMens* fdMens;
