#pragma once
#include "ui/Forms.h"

class TDataSet;
class TQXSQuery;

// The INSS codes of legal persons (TINSS) of the session's company, in cached updates.
class TdmINSS : public TDataModule {
  Q_OBJECT
public:
  explicit TdmINSS(QObject* Owner = nullptr);
  ~TdmINSS() override;

  TQXSQuery* qINSS = nullptr;

  // Required code, description and rate, in that order.
  static void ValidaINSS(TDataSet* D);
};

extern TdmINSS* dmINSS;
