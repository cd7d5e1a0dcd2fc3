#pragma once
#include "ui/Forms.h"

class TClientDataSet;
class TDataSet;
class TDataSetProvider;
class TQXSQuery;

// The links of the entries of one customer or supplier: the open entries that may be
// linked (Vinculados, fed by ProvLan over Lancamentos), those the caller keeps apart
// (NaoVinculados) and the relation rows between entries (Relacionamento). One shared
// instance, held through the data-module reference count.
class TdmVinculo : public TDataModule {
  Q_OBJECT
public:
  explicit TdmVinculo(QObject* Owner = nullptr);
  ~TdmVinculo() override;

  TQXSQuery* Lancamentos = nullptr;
  TDataSetProvider* ProvLan = nullptr;
  TClientDataSet* Vinculados = nullptr;
  TClientDataSet* NaoVinculados = nullptr;
  TQXSQuery* RelLancamentos = nullptr;
  TDataSetProvider* ProvRelLan = nullptr;
  TClientDataSet* Relacionamento = nullptr;

  // Opens Vinculados with the open entries of the customer/supplier in the current company.
  void AbreLancamentos(int CodColCfo, const QString& CodCfo);
  void VinculadosCalcFields(TDataSet* DataSet);
};
