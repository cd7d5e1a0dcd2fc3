#pragma once
#include "ui/Forms.h"

class TQXSQuery;
class TUpdateSQL;

// The billing groups of the current company (TGRPFATURAMENTO).
class TdmGrupoFaturamento : public TDataModule {
  Q_OBJECT
public:
  explicit TdmGrupoFaturamento(QObject* Owner = nullptr);
  ~TdmGrupoFaturamento() override;

  TQXSQuery* qGrupoFaturamento = nullptr;
  TUpdateSQL* updGrupoFaturamento = nullptr;
};

extern TdmGrupoFaturamento* dmGrupoFaturamento;
