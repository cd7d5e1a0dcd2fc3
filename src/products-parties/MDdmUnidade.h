#pragma once
#include "ui/Forms.h"

class TDataSet;
class TQXSQuery;

// The units of measure (shared by all companies) and the list of base units.
class TdmUnidade : public TDataModule {
  Q_OBJECT
public:
  explicit TdmUnidade(QObject* Owner = nullptr);
  ~TdmUnidade() override;

  TQXSQuery* TUnd = nullptr;
  TQXSQuery* TUndBase = nullptr;

  // CODUND read-only (true) or editable.
  void ProtegeCodigo(bool Protege);

private:
  void TUndNewRecord(TDataSet* D);
  void TUndBeforePost(TDataSet* D);
  void TUndAfterPost(TDataSet* D);
  void TUndBeforeDelete(TDataSet* D);
};

extern TdmUnidade* dmUnidade;
