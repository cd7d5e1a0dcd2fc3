/*
 * Brings the FLAN table of a test database up to a list of columns, by comparing the names with
 * the table as it stands and adding the absent ones, and then makes sure that FTRBLAN exists. All
 * the work happens in SetUp, on the Db session that must be open by then. The order matters: read
 * the columns, release the query, alter, create. A column that the schema already has keeps its
 * own type, even where the list gives another.
 */
#pragma once
// The financial services' session with the entry table carrying every column the value
// calculation and the history templates read (columns a schema step has not made are
// added here), the withheld-tax rows and the complement table of entries.
#include "ServicosFinanceirosFixture.h"
#include "QXSBDE.h"
#include "db/TDataSet.h"

class LancamentoFinanceiro : public ServicosFinanceiros {
protected:
  void SetUp() override
  {
    // Runs first because the statements below need an open session and an existing FLAN; ALTER
    // TABLE fails on a table that is not there yet.
    ServicosFinanceiros::SetUp();
    // name and type of every column the fixture needs
    const char* colunas[][2] = {
        {"CODINDEXADOR", "VARCHAR(10)"},
        {"CODAPLICACAO", "VARCHAR(1)"},
        {"CODBAIXA", "SMALLINT"},
        {"CLASSIFICACAO", "SMALLINT"},
        {"STATUSEXTRATO", "SMALLINT"},
        {"TEMCHEQUEPARCIAL", "SMALLINT"},
        {"VALORCHEQUE", "NUMERIC(15,4)"},
        {"CAPMENSAL", "NUMERIC(15,4)"},
        {"FORMULACAPITALIZACAO", "VARCHAR(8)"},
        {"FORMULADESCONTO", "VARCHAR(8)"},
        {"JUROSDIA", "NUMERIC(15,4)"},
        {"TIPOJUROSDIA", "SMALLINT"},
        {"CARENCIAJUROS", "SMALLINT"},
        {"FORMULAJUROS", "VARCHAR(8)"},
        {"VALORMULTA", "NUMERIC(15,4)"},
        {"MULTADIA", "NUMERIC(15,4)"},
        {"FORMULAMULTA", "VARCHAR(8)"},
        {"VALORDEVOLUCAO", "NUMERIC(15,4)"},
        {"VALORADIANTAMENTO", "NUMERIC(15,4)"},
        {"VALORNOTACREDITO", "NUMERIC(15,4)"},
        {"JUROSVENDOR", "NUMERIC(15,4)"},
        {"VALORIRRF", "NUMERIC(15,4)"},
        {"VALORINSS", "NUMERIC(15,4)"},
        {"VALORSESTSENAT", "NUMERIC(15,4)"},
        {"VALOROP3", "NUMERIC(15,4)"},
        {"VALOROP4", "NUMERIC(15,4)"},
        {"VALOROP5", "NUMERIC(15,4)"},
        {"VALOROP6", "NUMERIC(15,4)"},
        {"VALOROP7", "NUMERIC(15,4)"},
        {"VALOROP8", "NUMERIC(15,4)"},
        {"FORMULAVALOROP1", "VARCHAR(8)"},
        {"FORMULAVALOROP2", "VARCHAR(8)"},
        {"FORMULAVALOROP3", "VARCHAR(8)"},
        {"FORMULAVALOROP4", "VARCHAR(8)"},
        {"FORMULAVALOROP5", "VARCHAR(8)"},
        {"FORMULAVALOROP6", "VARCHAR(8)"},
        {"FORMULAVALOROP7", "VARCHAR(8)"},
        {"FORMULAVALOROP8", "VARCHAR(8)"},
        {"IDDEVOLUCAO", "INTEGER"},
        {"NUMERODOCUMENTO", "VARCHAR(40)"},
        {"HISTORICO", "VARCHAR(255)"},
        {"CODCOLXCX", "SMALLINT"},
        {"IDXCX", "INTEGER"},
        {"IDFAT", "INTEGER"},
        {"MESDECOMPETENCIA", "TIMESTAMP"},
        {"NUMEROCHEQUE", "VARCHAR(10)"},
        {"SEGUNDONUMERO", "VARCHAR(20)"},
        {"CHAPA", "VARCHAR(16)"},
        {"CODTB2PCN", "VARCHAR(25)"},
        {"CODTB3PCN", "VARCHAR(25)"},
        {"CODTB4PCN", "VARCHAR(25)"},
        {"CODTB5PCN", "VARCHAR(25)"},
        {"DATACONTABILIZBX", "TIMESTAMP"},
        {"NUMEROCONTABIL", "VARCHAR(20)"},
        {"NUMCONTABILBX", "VARCHAR(20)"},
        {"CODRECEITA", "VARCHAR(10)"},
        {"CODEVENTO", "SMALLINT"},
        {"CODEVENTOBAIXA", "SMALLINT"},
        {"CAMPOALFAOP1", "VARCHAR(30)"},
        {"CAMPOALFAOP2", "VARCHAR(30)"},
        {"CAMPOALFAOP3", "VARCHAR(30)"},
    };
    // The condition is false for every row, so the query brings no data and serves only to
    // describe the table's fields.
    auto flan = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM FLAN WHERE 1 = 0"), {});
    QStringList faltam;
    // The statements are gathered here and run later, since the query on FLAN is still open in
    // this loop. With VALORIRRF absent, the list gets "ALTER TABLE FLAN ADD VALORIRRF
    // NUMERIC(15,4)".
    for (const auto& c : colunas)
      if (!flan->FindField(QString::fromLatin1(c[0])))
        faltam << QStringLiteral("ALTER TABLE FLAN ADD %1 %2").arg(QString::fromLatin1(c[0]), QString::fromLatin1(c[1]));
    // An open cursor can hold a lock on FLAN that makes ALTER TABLE wait or fail, so the query
    // goes first.
    flan.reset();
    for (const QString& sql : faltam)
      ExecSQLCommandDB(Db, sql, {});
    // The key lets an entry carry several tax codes but refuses the same code twice. An existing
    // table is kept with its rows.
    ExecSQLCommandDB(Db,
                     "CREATE TABLE IF NOT EXISTS FTRBLAN (CODCOLIGADA SMALLINT NOT NULL, IDLAN INTEGER NOT NULL, "
                     "CODTRB VARCHAR(10) NOT NULL, VALOR NUMERIC(15,4), PRIMARY KEY (CODCOLIGADA, IDLAN, CODTRB))",
                     {});
  }
};
