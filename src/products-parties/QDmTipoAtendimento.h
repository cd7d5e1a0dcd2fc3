#pragma once
#include "ui/Forms.h"

class TQXSQuery;
class TUpdateSQL;

// The service types of the current company (ZTIPOATENDIMENTO), numbered by the company's
// counter. Created at every company selection.
class TdmTipoAtendimento : public TDataModule {
  Q_OBJECT
public:
  explicit TdmTipoAtendimento(QObject* Owner = nullptr);
  ~TdmTipoAtendimento() override;

  TQXSQuery* qTipoAtendimento = nullptr;
  TUpdateSQL* updTipoAtendimento = nullptr;
};

extern TdmTipoAtendimento* dmTipoAtendimento;
