#pragma once
#include "ModuleSession.h"
#include "db/TDatabase.h"

// The registries of later subsystems that the module's caches and lookups read, with the
// columns they read; the products are the program's own.
class ReferenciaSession : public ModuleSession {
protected:
  void SetUp() override
  {
    ModuleSession::SetUp();
    const char* ddl[] = {
        "DROP TABLE IF EXISTS FTDO",
        "CREATE TABLE FTDO (CODCOLIGADA SMALLINT NOT NULL, CODTDO VARCHAR(10) NOT NULL, SEPARADORSEQ VARCHAR(1), "
        "TIPOSEQ VARCHAR(1), ULTIMONUMERO VARCHAR(20), EDEVOLUCAO INTEGER, PRIMARY KEY (CODCOLIGADA, CODTDO))",
    };
    for (const char* s : ddl)
      Db->Execute(QString::fromLatin1(s), {});
  }
};
