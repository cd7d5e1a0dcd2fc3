#pragma once
#include "ui/Forms.h"

class TDataSet;
class TQXSQuery;
class TUpdateSQL;

// The accounting lines of one movement (debit, credit) and their apportionment rows,
// with cached updates: the rows of ZMOVCONT and ZMOVRAT that the posting reads.
class TfdmContabMov : public TDataModule {
  Q_OBJECT
public:
  explicit TfdmContabMov(QObject* Owner = nullptr);
  ~TfdmContabMov() override;

  // Writes the cached changes: every deletion first, then the other changes.
  void AplicaAtualizacoes();
  // Drops the pending cached changes of the three line datasets.
  void CancelaAtualizacoes();

  TQXSQuery* qItmMovACont = nullptr;
  TQXSQuery* qLanACont = nullptr;
  TQXSQuery* qContExport = nullptr;
  TQXSQuery* qMovContDeb = nullptr;
  TQXSQuery* qMovContCred = nullptr;
  TQXSQuery* qMovContRat = nullptr;
  TUpdateSQL* uMovContDeb = nullptr;
  TUpdateSQL* uMovContCred = nullptr;
  TUpdateSQL* uMovContRat = nullptr;

private:
  bool FExclusoes = false;
};
