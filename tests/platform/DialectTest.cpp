/*
 * Compares the SQL that each dialect class produces with the text expected for it, purely as
 * strings and with no database open. The rows of kStatements feed one test that passes every
 * statement through both AdaptStatement functions, with Expected supplying the wanted text. Two
 * smaller tests cover the count of parameter markers and the rewriting of schema statements.
 */
#include "db/postgresql/PgDialect.h"
#include "db/sqlite/SqliteDialect.h"
#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

namespace {

// One statement and its two results. A row needs its own Sqlite text as soon as more than the form
// of the markers differs: GETDATE() stays as it is there but becomes LOCALTIMESTAMP on PostgreSQL.
// TOP n turns into a LIMIT at the end of its own SELECT, which means before the closing
// parenthesis of a subquery and before a final semicolon or comment.
struct Case {
  const char* Sql;
  // A cast to TEXT does not shorten in SQLite, so VARCHAR(10) needs SUBSTR(..., 1, 10) around it.
  // RIGHT(CODTMV, 2) becomes SUBSTR with start -(2), which counts from the end.
  const char* Sqlite;  // nullptr: as on PostgreSQL
  // Markers are numbered by their place in the source, not in the result: CHARINDEX(?, ?) swaps
  // its arguments and gives STRPOS with $2 before $1, so the caller's values keep their order.
  // TRUNC stands before the cast to INT because PostgreSQL rounds there: 2.7 would become 3, where
  // SQL Server gives 2. RTRIM inside LENGTH matches LEN, which ignores trailing spaces.
  const char* Pg;
};

// Statements as the system writes them, and what each backend runs.
const Case kStatements[] = {
    {"SELECT ISNULL(A, 0) FROM T", nullptr, "SELECT COALESCE(A, 0) FROM T"},
    {"SELECT GETDATE()", "SELECT GETDATE()", "SELECT LOCALTIMESTAMP"},
    {"INSERT INTO GAUTZMENU VALUES(?,?,GETDATE(),?)", "INSERT INTO GAUTZMENU VALUES(?1,?2,GETDATE(),?3)",
     "INSERT INTO GAUTZMENU VALUES($1,$2,LOCALTIMESTAMP,$3)"},
    {"SELECT TOP 1 CODMUNICIPIO, CODETD FROM FCFO(NOLOCK) WHERE CODCFO=? AND CODCOLIGADA=?",
     "SELECT CODMUNICIPIO, CODETD FROM FCFO WHERE CODCFO=?1 AND CODCOLIGADA=?2 LIMIT 1",
     "SELECT CODMUNICIPIO, CODETD FROM FCFO WHERE CODCFO=$1 AND CODCOLIGADA=$2 LIMIT 1"},
    {"SELECT TOP (15) * FROM GJOBQUEUE WITH (NOLOCK) ORDER BY ID;", nullptr,
     "SELECT * FROM GJOBQUEUE ORDER BY ID LIMIT 15;"},
    {"SELECT DISTINCT TOP 5 A FROM T -- fim", nullptr, "SELECT DISTINCT A FROM T LIMIT 5 -- fim"},
    {"SELECT TOP 100 PERCENT A FROM T ORDER BY A", nullptr, "SELECT A FROM T ORDER BY A"},
    {"SELECT A FROM T WHERE B IN (SELECT TOP 1 IDMOVDESTINO FROM TMOVRELAC (NOLOCK) ORDER BY 1 DESC) ORDER BY A",
     nullptr, "SELECT A FROM T WHERE B IN (SELECT IDMOVDESTINO FROM TMOVRELAC ORDER BY 1 DESC LIMIT 1) ORDER BY A"},
    // objects of the default schema lose its name
    {"SELECT MATERIAL FROM DBO.VW_MATERIAL WHERE IDPRD = ? AND dbo.RetPathFoto5(?) <> ''", nullptr,
     "SELECT MATERIAL FROM VW_MATERIAL WHERE IDPRD = $1 AND RetPathFoto5($2) <> ''"},
    // a hint written against the next word leaves them apart
    {"SELECT NOME FROM zPAR (NoLock)WHERE CODCOLIGADA = ?", nullptr, "SELECT NOME FROM zPAR WHERE CODCOLIGADA = $1"},
    {"SELECT A.X FROM TVEN A(NoLock), PPESSOA B(NoLock) WHERE A.Y = B.Y", nullptr,
     "SELECT A.X FROM TVEN A, PPESSOA B WHERE A.Y = B.Y"},
    // "+" between texts
    {"SELECT CODTMV + ' - ' + NOME FROM TTMV(NOLOCK) WHERE NOME <> 'A + B'", nullptr,
     "SELECT CODTMV || ' - ' || NOME FROM TTMV WHERE NOME <> 'A + B'"},
    // SQLite: "+" whose operand types the text does not show is decided by the values
    {"SELECT RGLOTE+' - '+DESCRICAOLOTE, QTD + 1, (A + B) * 2 FROM Z",
     "SELECT RGLOTE||' - '||DESCRICAOLOTE, QX_ADD(QTD, 1), (QX_ADD(A, B)) * 2 FROM Z",
     "SELECT RGLOTE||' - '||DESCRICAOLOTE, QTD + 1, (A + B) * 2 FROM Z"},
    {"WHERE CAST(IDLOTE AS VARCHAR)+'-'+NUMBOX IN (SELECT Z.NUMBOX+CAST(Z.IDLOTE AS VARCHAR(10)) FROM Z)",
     "WHERE CAST(IDLOTE AS TEXT)||'-'||NUMBOX IN (SELECT Z.NUMBOX||SUBSTR(CAST(Z.IDLOTE AS TEXT), 1, 10) FROM Z)",
     "WHERE CAST(IDLOTE AS VARCHAR)||'-'||NUMBOX IN (SELECT Z.NUMBOX||CAST(Z.IDLOTE AS VARCHAR(10)) FROM Z)"},
    {"SELECT 'Lote: ' + CASE WHEN A = 1 THEN 'X' ELSE 'Y' END FROM T", nullptr,
     "SELECT 'Lote: ' || CASE WHEN A = 1 THEN 'X' ELSE 'Y' END FROM T"},
    // conversions and text functions
    {"SELECT CONVERT(VARCHAR(10), NUMERO), CONVERT(INT, X), CAST(D AS DATETIME) FROM T",
     "SELECT SUBSTR(CAST(NUMERO AS TEXT), 1, 10), CAST(X AS INTEGER), STRFTIME('%Y-%m-%d %H:%M:%f', D) FROM T",
     "SELECT CAST(NUMERO AS VARCHAR(10)), CAST(TRUNC(CAST(X AS NUMERIC)) AS INT), CAST(D AS TIMESTAMP) FROM T"},
    {"SELECT LEN(NOME), SUBSTRING(ENDERECO,1,3), LEFT(CODTMV,3), RIGHT(CODTMV, 2) FROM T",
     "SELECT LEN(NOME), SUBSTR(ENDERECO, 1, 3), SUBSTR(CODTMV, 1, 3), SUBSTR(CODTMV, -(2), 2) FROM T",
     "SELECT LENGTH(RTRIM(NOME)), SUBSTRING(ENDERECO,1,3), LEFT(CODTMV,3), RIGHT(CODTMV, 2) FROM T"},
    {"WHERE CHARINDEX('IN',S.OPERADOR) <> 0 AND CHARINDEX(?, ?) > 0",
     "WHERE INSTR(S.OPERADOR, 'IN') <> 0 AND INSTR(?2, ?1) > 0",
     "WHERE STRPOS(CAST(S.OPERADOR AS TEXT) COLLATE \"C\", 'IN') <> 0 AND STRPOS(CAST($2 AS TEXT) COLLATE \"C\", $1) > "
     "0"},
    {"WHERE MONTH(P.CODPER) = ? AND DATEPART(YY, P.CODPER) = ?",
     "WHERE CAST(STRFTIME('%m', P.CODPER) AS INTEGER) = ?1 AND CAST(STRFTIME('%Y', P.CODPER) AS INTEGER) = ?2",
     "WHERE CAST(FLOOR(EXTRACT(MONTH FROM P.CODPER)) AS INTEGER) = $1 AND CAST(FLOOR(EXTRACT(YEAR FROM P.CODPER)) AS "
     "INTEGER) = $2"},
    {"SELECT ISNULL(SUM(ISNULL(V.LIMITE, 0)), 0) FROM V", nullptr,
     "SELECT COALESCE(SUM(COALESCE(V.LIMITE, 0)), 0) FROM V"},
    // SQL Server forms of DELETE, INSERT, N'' and [names]
    {"DELETE TMOV WHERE IDMOV = ?", "DELETE FROM TMOV WHERE IDMOV = ?1", "DELETE FROM TMOV WHERE IDMOV = $1"},
    {"INSERT TLOG (A) VALUES (N'João')", nullptr, "INSERT INTO TLOG (A) VALUES ('João')"},
    {"SELECT [NOME], [Nome Social] FROM [FCFO]", nullptr, "SELECT NOME, \"Nome Social\" FROM FCFO"},
    {"SELECT CAST(I.INDKEY AS INT2[]), A[1] FROM T", nullptr, "SELECT CAST(I.INDKEY AS INT2[]), A[1] FROM T"},
    // nothing inside literals, quoted names or comments changes
    {"SELECT 'ISNULL(X,0) (NOLOCK) TOP 1 ? + ''GETDATE()''' FROM T -- ISNULL(?) TOP 1\nWHERE A = ?", nullptr,
     "SELECT 'ISNULL(X,0) (NOLOCK) TOP 1 ? + ''GETDATE()''' FROM T -- ISNULL(?) TOP 1\nWHERE A = $1"},
    // a line comment ends at a carriage return alone, on every backend
    {"SELECT A -- nota\rFROM T WHERE B = ? /* ? */", nullptr, "SELECT A -- nota\n\rFROM T WHERE B = $1 /* ? */"},
    {"UPDATE T SET \"ISNULL\" = 'O''NEIL + X' WHERE A = ?", nullptr,
     "UPDATE T SET \"ISNULL\" = 'O''NEIL + X' WHERE A = $1"},
};

// Gives the wanted text for one backend, deriving the SQLite one from the PostgreSQL one when the
// row has none.
QString Expected(const Case& c, bool Pg)
{
  QString e = QString::fromUtf8(Pg || !c.Sqlite ? c.Pg : c.Sqlite);
  // Turns $1 into ?1 and $12 into ?12. The pattern does not look at quotes, so a row with a dollar
  // sign and digits inside a literal must bring its own Sqlite text.
  if (!Pg && !c.Sqlite)
    e.replace(QRegularExpression(QStringLiteral("\\$(\\d+)")), QStringLiteral("?\\1"));
  return e;
}

}  // namespace

TEST(Dialect, AdaptsStatementsPerBackend)
{
  for (const Case& c : kStatements) {
    const QString sql = QString::fromUtf8(c.Sql);
    // Both sides become std::string so that a failure prints readable text, and the source
    // statement names the row. EXPECT lets the remaining rows run after a mismatch.
    EXPECT_EQ(TSqliteDialect::AdaptStatement(sql).toStdString(), Expected(c, false).toStdString()) << c.Sql;
    EXPECT_EQ(TPgDialect::AdaptStatement(sql).toStdString(), Expected(c, true).toStdString()) << c.Sql;
  }
}

TEST(Dialect, CountsMarkersOutsideLiterals)
{
  // Starts at -1, a value no count can have, so an output left unwritten shows up.
  int n = -1;
  // Of the five question marks, the one in the literal and the one in the comment do not count,
  // which leaves 3.
  TPgDialect::AdaptStatement(QStringLiteral("SELECT '?' FROM T WHERE A = ? AND B IN (?, ?) -- ?"), &n);
  EXPECT_EQ(n, 3);
  // The variable still holds 3 here, so a statement without markers has to write 0 itself.
  TSqliteDialect::AdaptStatement(QStringLiteral("SELECT 1"), &n);
  EXPECT_EQ(n, 0);
}

TEST(Dialect, AdaptsSchemaTypes)
{
  // BLOB appears both as a type and as a column name, and NUMERIC(15,4) has a comma inside
  // parentheses. Only words in the place of a type may change.
  const QString ddl = QStringLiteral(
      "CREATE TABLE ZFOTO (CODCOLIGADA SMALLINT NOT NULL, FOTO BLOB, DATA DATETIME, VALOR NUMERIC(15,4), "
      "BLOB INTEGER, OBS TEXT, PRIMARY KEY (CODCOLIGADA))");
  EXPECT_EQ(TPgDialect::AdaptSchemaStatement(ddl),
            QStringLiteral("CREATE TABLE ZFOTO (CODCOLIGADA SMALLINT NOT NULL, FOTO BYTEA, DATA TIMESTAMP, "
                           "VALOR NUMERIC(15,4), BLOB INTEGER, OBS TEXT COLLATE qxci, PRIMARY KEY (CODCOLIGADA))"));
  // SQLite keeps the type names and gains just the collation on the TEXT column. The copy is
  // needed because replace() edits its string in place and ddl is const.
  EXPECT_EQ(TSqliteDialect::AdaptSchemaStatement(ddl),
            QString(ddl).replace(QStringLiteral("OBS TEXT"), QStringLiteral("OBS TEXT COLLATE QXCI")));
  // The query inside a view goes through the ordinary statement rewriting as well, here from
  // ISNULL to COALESCE.
  EXPECT_EQ(TPgDialect::AdaptSchemaStatement(QStringLiteral("CREATE VIEW V AS SELECT ISNULL(A, 0) AS A FROM T")),
            QStringLiteral("CREATE VIEW V AS SELECT COALESCE(A, 0) AS A FROM T"));
}
