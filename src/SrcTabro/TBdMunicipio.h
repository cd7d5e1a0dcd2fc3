/*
 * Declares the municipality form, which works on the data sets of a module handed to it.
 */
#pragma once
#include "QXSEdit.h"

class TQXSDBEdit;
class TQXSDBLookupComboBox;
class TQXSDataSource;
class TdmMunicipio;

// "Municípios": one municipality of the form's municipality module.
class TfdMunicipio : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdMunicipio(QWidget* Owner = nullptr);
  ~TfdMunicipio() override;
  // Set by the creator before FormCreate, which throws on null; the form does not delete it.
  TdmMunicipio* Modulo = nullptr;
  TQXSDBEdit* cCODMUNICIPIO = nullptr;
  TQXSDBEdit* cNOMEMUNICIPIO = nullptr;
  TQXSDBLookupComboBox* cCODETDMUNICIPIO = nullptr;

protected:
  void FormCreate() override;
  void FormClose(TCloseAction& Action) override;
  void FormDestroy() override;

private:
  void FechaEstados();
  // True between activation and release of the data sets.
  bool FEstadosAbertos = false;
};
