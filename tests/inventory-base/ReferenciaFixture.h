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
        "CREATE TABLE TVEN (CODCOLIGADA SMALLINT NOT NULL, CODVEN VARCHAR(16) NOT NULL, NOME VARCHAR(40), "
        "COMISSAO1 NUMERIC(15,4), DESCMAXIMO NUMERIC(15,4), CODPESSOA INTEGER, PRIMARY KEY (CODCOLIGADA, CODVEN))",
        "CREATE TABLE FCFO (CODCOLIGADA SMALLINT NOT NULL, CODCFO VARCHAR(25) NOT NULL, NOME VARCHAR(60), "
        "NOMEFANTASIA VARCHAR(60), PRIMARY KEY (CODCOLIGADA, CODCFO))",
    };
    for (const char* s : ddl)
      Db->Execute(QString::fromLatin1(s), {});
  }
};
