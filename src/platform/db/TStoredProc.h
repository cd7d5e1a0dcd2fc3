#pragma once
#include "TDBDataSet.h"
#include <memory>

class TParam;
class TParams;

// A stored procedure: the C++ routine registered under StoredProcName, run on the
// dataset's database with Params in order; output parameters take the values the
// routine leaves in them.
class TStoredProc : public TDBDataSet {
  Q_OBJECT
public:
  explicit TStoredProc(QObject* Owner = nullptr);
  ~TStoredProc() override;

  QString StoredProcName;
  TParams* Params() const { return FParams.get(); }
  TParam* ParamByName(const QString& Name) const;
  int ParamCount() const;

  void Prepare() { FPrepared = true; }
  void UnPrepare() { FPrepared = false; }
  bool Prepared() const { return FPrepared; }
  void SetPrepared(bool Value) { FPrepared = Value; }
  void ExecProc();

protected:
  // Procedures give no rows here.
  void InternalOpen() override;

private:
  std::unique_ptr<TParams> FParams;
  bool FPrepared = false;
};
