#pragma once
#include "ui/Forms.h"

class QPushButton;
class TDataSet;
class TQXSDBGrid;
class TQXSDataSource;
class TQXSQuery;

// "Associa Veículos": vehicles of the registry added as cargo components of the movement;
// a vehicle whose state and plate are a component already is not added again.
class TfdAssociaVeiculos : public TForm {
  Q_OBJECT
public:
  explicit TfdAssociaVeiculos(QWidget* Owner = nullptr);
  ~TfdAssociaVeiculos() override;

  TQXSDBGrid* grdVeiculos = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancelar = nullptr;
  QPushButton* btnAjuda = nullptr;
  TQXSQuery* qVeiculos = nullptr;
  // The cargo components the choice is added to.
  TDataSet* ComponenteCarga = nullptr;

  void btnOkClick();

protected:
  void DoShow() override;
  void DoClose(TCloseAction& Action) override;

private:
  TQXSDataSource* dsVeiculos = nullptr;
};
