#pragma once
#include "ui/Forms.h"

class TDataSet;
class TQXSQuery;

// The movement classifications of the current company (TCLASSMOV), by code. A code
// belongs to one classification of the company.
class TdmClassMov : public TDataModule {
  Q_OBJECT
public:
  explicit TdmClassMov(QObject* Owner = nullptr);
  ~TdmClassMov() override;

  TQXSQuery* qClassMov = nullptr;

  // Reads the classifications again, on the same one when it is still there.
  void Reabre();

private:
  void ClassNova(TDataSet* D);
  void ClassAntesDeGravar(TDataSet* D);
};

extern TdmClassMov* dmClassMov;
