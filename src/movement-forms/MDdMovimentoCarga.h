#pragma once
#include "QXSEdit.h"

class TQXSDBEdit;
class TQXSLookupSearchKey;

// "Componentes de Carga": one cargo component of the movement (vehicle plate and state,
// weights, goods numbering); the row stays cached with the movement until it is saved.
class TfdMovimentoCarga : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdMovimentoCarga(QWidget* Owner = nullptr);
  ~TfdMovimentoCarga() override;

  TQXSDBEdit* cPLACA = nullptr;
  TQXSLookupSearchKey* cCODETDPLACA = nullptr;
  TQXSDBEdit* cPESOLIQUIDO = nullptr;
  TQXSDBEdit* cPESOBRUTO = nullptr;
  TQXSDBEdit* cNUMEROCARGA = nullptr;

  void Vincula(TDataSet* ComponenteCarga);
};
