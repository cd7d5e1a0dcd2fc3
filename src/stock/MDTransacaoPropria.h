#pragma once

class TDatabase;

// A transaction of its own when the database has none open, rolled back unless committed.
class TTransacaoPropria {
public:
  explicit TTransacaoPropria(TDatabase* Db);
  ~TTransacaoPropria();
  TTransacaoPropria(const TTransacaoPropria&) = delete;
  TTransacaoPropria& operator=(const TTransacaoPropria&) = delete;
  void Commit();

private:
  TDatabase* FDb;
  bool FPropria;
};
