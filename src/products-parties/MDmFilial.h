#pragma once
#include "ui/Forms.h"

class TDataSet;
class TQXSQuery;

// The default debit (TIPO 1) and credit (TIPO 2) accounts of the branch current in the
// framework's branch dataset (TFILCONT) and their apportionment over management accounts
// (TFILRAT). Rows are written as they are posted; an apportionment row carries the type
// and identifier of its own account row.
class TdmFilial : public TDataModule {
  Q_OBJECT
public:
  explicit TdmFilial(QObject* Owner = nullptr);
  ~TdmFilial() override;

  TQXSQuery* qFilContDeb = nullptr;
  TQXSQuery* qFilContCred = nullptr;
  TQXSQuery* qFilRat = nullptr;

  // The account rows whose apportionment is being edited (qFilContDeb or qFilContCred).
  TQXSQuery* ContaAtual = nullptr;

  // Reopens the open datasets on the current branch.
  void Reabre();

private:
  void ContNewRecord(TDataSet* D, int Tipo);
  void ContBeforeDelete(TDataSet* D);
  void RatNewRecord(TDataSet* D);
  void Parametros(TQXSQuery* Q);
};

extern TdmFilial* dmFilial;
