/*
 * Prepares a test database by creating the tables that its schema lacks, leaving present ones as
 * they are, so calling it again does no harm. A probe query for each table decides whether a
 * CREATE TABLE follows.
 */
#pragma once
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDatabase.h"

// The report-definition tables and the stored filters, with the columns the reference
// finder reads, made in the test database when its schema has none of them.
inline void CreateReferenceTables(TDatabase* Db)
{
  // The probe asks for no rows, so it succeeds on an empty table too. An Exception is read as
  // absence of the table.
  auto existe = [Db](const char* Tabela) {
    try {
      ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM %1 WHERE 1 = 0").arg(QLatin1String(Tabela)), {});
      return true;
    } catch (const Exception&) {
      return false;
    }
  };
  const struct {
    const char* Tabela;
    const char* Colunas;
  } tabelas[] = {
      {"RRELAT",
       "ID INTEGER NOT NULL, CODCOLIGADA SMALLINT NOT NULL, CODRELATORIO VARCHAR(20), "
       "DESCRELATORIO VARCHAR(60), CODAPLIC VARCHAR(1), PRIMARY KEY (CODCOLIGADA, ID)"},
      {"RCAMREL",
       "CODCOLIGADA SMALLINT NOT NULL, IDRELATORIO INTEGER NOT NULL, IDGRP INTEGER, "
       "DESCCAMPO VARCHAR(100), TIPOCAMPO SMALLINT"},
      {"RSELREL",
       "CODCOLIGADA SMALLINT NOT NULL, IDRELATORIO INTEGER NOT NULL, OPERADOR VARCHAR(10), "
       "INICIO VARCHAR(60), FIM VARCHAR(60)"},
      {"GFILTROS",
       "CODCOLIGADA SMALLINT NOT NULL, CODAPLICACAO VARCHAR(1) NOT NULL, ID INTEGER NOT NULL, "
       "TABELA VARCHAR(30), DESCRICAO VARCHAR(60), PRIMARY KEY (CODCOLIGADA, ID)"},
      {"GCONDICAO",
       "CODCOLIGADA SMALLINT NOT NULL, IDFILTRO INTEGER NOT NULL, ID INTEGER NOT NULL, "
       "OPERADOR VARCHAR(10), VALOR VARCHAR(255)"},
  };
  // Table and column names cannot be bound as parameters, so the constant texts above are put into
  // the statement itself.
  for (const auto& t : tabelas)
    if (!existe(t.Tabela))
      ExecSQLCommandDB(Db,
                       QStringLiteral("CREATE TABLE %1 (%2)").arg(QLatin1String(t.Tabela), QLatin1String(t.Colunas)),
                       {});
}
