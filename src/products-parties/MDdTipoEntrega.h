#pragma once
#include "QXSEdit.h"

class TDataSource;
class TQXSDBCheckBox;
class TQXSDBEdit;
class TQXSDBGrid;
class TdmTipoEntrega;

// "Tipo de Entrega": one delivery type and the grid of its ranges.
class TfdTipoEntrega : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdTipoEntrega(QWidget* Owner = nullptr);
  ~TfdTipoEntrega() override;

  TdmTipoEntrega* Modulo = nullptr;
  QWidget* tsTipoEntrega = nullptr;
  QWidget* tsFaixaEntrega = nullptr;
  TQXSDBEdit* cCODENTREGA = nullptr;
  TQXSDBEdit* cDSCENTREGA = nullptr;
  TQXSDBEdit* cVALOR = nullptr;
  TQXSDBCheckBox* cPERSONALIZADO = nullptr;
  TDataSource* dsFaixaEntrega = nullptr;
  TQXSDBGrid* grdFaixaEntrega = nullptr;

  // A range still being typed is posted before the type is saved.
  void Commit() override;

protected:
  void FormCreate() override;
  void FormDestroy() override;
  void DoDataChange(TField* Field) override;
};

extern TfdTipoEntrega* fdTipoEntrega;
