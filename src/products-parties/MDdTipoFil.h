#pragma once
#include "QXSEdit.h"

class TQXSDBEdit;
class TQXSDBLookupComboBox;

// "Tipo de Produto por Filial": the rate of one type, branch and tribute.
class TfdTipoFil : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdTipoFil(QWidget* Owner = nullptr);
  ~TfdTipoFil() override;

  QWidget* tsIdentificacao = nullptr;
  TQXSDBLookupComboBox* cNOMETIP = nullptr;
  TQXSDBLookupComboBox* cNOMEFILIAL = nullptr;
  TQXSDBLookupComboBox* cNOMETRB = nullptr;
  TQXSDBEdit* cALIQUOTA = nullptr;

protected:
  void FormCreate() override;
  void FormClose(TCloseAction& Action) override;
  void FormDestroy() override;

private:
  bool FLookups = false;
};

extern TfdTipoFil* fdTipoFil;
