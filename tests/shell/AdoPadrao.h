#pragma once
#include "QXSADO.h"
#include "db/TDatabase.h"

// The default ADO connection, open on Database for the life of the object.
class TAdoPadrao {
public:
  explicit TAdoPadrao(TDatabase* Database)
  {
    FAdo.ConnectionString = BuildADOConnectionString(Database);
    SetDefaultADOConnection(&FAdo);
    FAdo.Open();
  }
  ~TAdoPadrao() { SetDefaultADOConnection(nullptr); }
  TAdoPadrao(const TAdoPadrao&) = delete;
  TAdoPadrao& operator=(const TAdoPadrao&) = delete;

private:
  TQXSADOConnection FAdo;
};
