#pragma once
#include "ui/Forms.h"

class TDataSet;
class TQXSQuery;
class TUpdateSQL;

// The further delivery addresses (ZENDERECO) of the customer/supplier that the extended
// customer/supplier module holds, in the current company. One object lives for the whole
// run; the list follows that customer/supplier only when it is opened again.
class TdmEndereco : public TDataModule {
  Q_OBJECT
public:
  explicit TdmEndereco(QObject* Owner = nullptr);
  ~TdmEndereco() override;

  TQXSQuery* qEndereco = nullptr;
  TUpdateSQL* upEndereco = nullptr;

  // Closes the list and opens it again on the customer/supplier held now.
  void Reabre();

protected:
  void qEnderecoBeforeOpen(TDataSet* DataSet);
  void qEnderecoNewRecord(TDataSet* DataSet);
};

extern TdmEndereco* dmEndereco;

// The module, made when the start-up has not made it yet.
TdmEndereco* ModuloEndereco();

// Its creator in the start-up list of global objects.
void RegistraEndereco();
