#pragma once
#include "ui/Forms.h"

class TDataSet;
class TQXSQuery;

// The reference motives of movements of the current company (TMOTIVOREFMOV) and the
// movement types offered as a motive's default type. Motives are never deleted.
class TdmMotivoRef : public TDataModule {
  Q_OBJECT
public:
  explicit TdmMotivoRef(QObject* Owner = nullptr);
  ~TdmMotivoRef() override;

  TQXSQuery* qMotivoRef = nullptr;
  TQXSQuery* qTipoMov = nullptr;  // CODTMV, NOME

  // The movement types of the company offered for the current motive: entries ("1.")
  // for origin 0, exits ("2.") for origin 1, all otherwise.
  void CarregaTipoMov();
};

extern TdmMotivoRef* dmMotivoRef;
