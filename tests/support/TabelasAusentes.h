#pragma once
#include "QXSBDE.h"
#include "db/TDatabase.h"

// The pass-on, loan and income-tax tables of subsystems not built yet, which the entry
// checks read: made empty where the database lacks them.
inline void GaranteTabelasAusentesLancamento(TDatabase* Db)
{
  const char* ausentes[][2] = {
      {"FREPASSE",
       "CREATE TABLE FREPASSE (CODCOLIGADA SMALLINT NOT NULL, IDLAN INTEGER NOT NULL, IDLANREPASSE "
       "INTEGER, PRIMARY KEY (CODCOLIGADA, IDLAN))"},
      {"FEMPRESTIMOREL",
       "CREATE TABLE FEMPRESTIMOREL (CODCOLIGADA SMALLINT NOT NULL, IDEMPRESTIMO INTEGER NOT "
       "NULL, IDLAN INTEGER NOT NULL, PRIMARY KEY (CODCOLIGADA, IDEMPRESTIMO, IDLAN))"},
      {"FIRRF",
       "CREATE TABLE FIRRF (CODRECEITA VARCHAR(10) NOT NULL, CODRECEITAOFICIAL VARCHAR(10), ALIQUOTA "
       "NUMERIC(15,4), PRIMARY KEY (CODRECEITA))"}};
  for (const auto& t : ausentes)
    if (!ExisteTabela(Db, QString::fromLatin1(t[0])))
      Db->Execute(QString::fromLatin1(t[1]), {});
}
