#pragma once
#include "QXSEdit.h"

class TQXSDBEdit;
class TQXSDBLookupComboBox;
class TQXSLookupSearchKey;
class TQXSQuery;
class TDataSource;
class TFrmCEP;

// "Endereço": one further delivery address of a customer/supplier, over the list of
// TdmEndereco. Its own save writes the address, apart from the customer/supplier's save.
class TfdCliForEndereco : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdCliForEndereco(QWidget* Owner = nullptr);
  ~TfdCliForEndereco() override;

  QWidget* tsPrincipal = nullptr;
  TQXSDBEdit* cRUA = nullptr;
  TQXSDBEdit* cNUMERO = nullptr;
  TQXSDBEdit* cCOMPLEMENTO = nullptr;
  TQXSDBEdit* cCEP = nullptr;
  TQXSDBEdit* cCIDADE = nullptr;
  TQXSDBEdit* cBAIRRO = nullptr;
  TQXSDBEdit* cESTADO = nullptr;
  TQXSDBLookupComboBox* cNOMEESTADO = nullptr;
  TQXSLookupSearchKey* cPAIS = nullptr;
  // The states (GETD) of the name combo, open while the dialog is shown.
  TQXSQuery* tEstado = nullptr;
  TDataSource* dsEstado = nullptr;

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormClose(TCloseAction& Action) override;
  void FormDestroy() override;
};

extern TfdCliForEndereco* fdCliForEndereco;

// The address panel of a customer/supplier form: its linked form is this dialog.
void LigaEnderecosEntrega(TFormReference& Reference, TFormClass& FormClass);
