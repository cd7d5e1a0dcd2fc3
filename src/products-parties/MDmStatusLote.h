#pragma once
#include "ui/Forms.h"

class TQXSQuery;
class TUpdateSQL;

// The product lot statuses (TSTATUSLOTEPRD), shared by all companies. Created at every
// company selection.
class TdmStatusLote : public TDataModule {
  Q_OBJECT
public:
  explicit TdmStatusLote(QObject* Owner = nullptr);
  ~TdmStatusLote() override;

  TQXSQuery* qStatusLote = nullptr;
  TUpdateSQL* updStatusLote = nullptr;
};

extern TdmStatusLote* dmStatusLote;
