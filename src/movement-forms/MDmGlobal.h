#pragma once
#include "ui/Forms.h"

class TQXSWorkTable;

// The module's small lists of the company: the names of its ten stock balances.
class TdmMDGlobal : public TDataModule {
  Q_OBJECT
public:
  explicit TdmMDGlobal(QObject* Owner = nullptr);
  ~TdmMDGlobal() override;

  // CODIGO "1" to "10" and DESCRICAO, the balance's name in the general parameters.
  TQXSWorkTable* LookSaldos = nullptr;
};

// The module of the current company; nullptr when none exists.
TdmMDGlobal* dmMDGlobal();
