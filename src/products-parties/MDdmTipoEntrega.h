#pragma once
#include "ui/Forms.h"

class TDataSet;
class TDataSource;
class TQXSQuery;

// The delivery types of the current company (TTIPOENTREGA) and the ranges of the current
// type (TFAIXAENTREGA). Both open with the module and close with it.
class TdmTipoEntrega : public TDataModule {
  Q_OBJECT
public:
  explicit TdmTipoEntrega(QObject* Owner = nullptr);
  ~TdmTipoEntrega() override;

  TQXSQuery* TTipoEntrega = nullptr;
  TQXSQuery* TFaixaEntrega = nullptr;
  TDataSource* dsTipoEntrega = nullptr;

private:
  void TipoNovo(TDataSet* D);
  void TipoAntesDeExcluir(TDataSet* D);
  bool FAberto = false;
};

extern TdmTipoEntrega* dmTipoEntrega;
