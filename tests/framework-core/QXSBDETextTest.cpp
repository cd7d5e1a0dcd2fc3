#include "QXSBDE.h"
#include "core/Exception.h"
#include <gtest/gtest.h>

TEST(DatabaseKind, DriverNamesMapToKinds)
{
  struct Case {
    const char* driver;
    TDatabaseKind kind;
  } cases[] = {
      {"Microsoft ODBC for Oracle", dkOracle},
      {"SQL Server Native Client 11.0", dkMSSQL},
      {"Microsoft Excel Driver (*.xls)", dkODBC},
      {"Microsoft Access Driver (*.mdb)", dkAccess},
      {"INTRBASE", dkInterBase},
      {"mssql", dkMSSQL},
      {"STANDARD", dkParadox},
      {"ORACLE73", dkOracle},
      {"ODBC Driver 13 for SQL Server", dkMSSQL},
      {"SQLITE", dkSQLite},
      {"PostgreSQL", dkPostgreSQL},
      {"", dkUnknown},
      {"Some Other Engine", dkUnknown},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DatabaseKindFromDriverName(QString::fromUtf8(c.driver)), c.kind) << c.driver;
  EXPECT_EQ(DriverTypeFromName(QStringLiteral("Microsoft Access Driver (*.mdb)")), dtMicrosoft_Access_Driver);
  EXPECT_EQ(DriverTypeFromName(QStringLiteral("SQL Server Native Client 11.0")), dtSQL_Server_Native_Client_11_0);
}

TEST(StatementText, RewritingByKind)
{
  struct Case {
    const char* in;
    TDatabaseKind kind;
    const char* out;
  } cases[] = {
      {"select a || b from t\n where c = 'x  Y'", dkMSSQL, "SELECT A + B FROM T WHERE C = 'x  Y'"},
      {"select a || b from t", dkSybase, "SELECT A + B FROM T"},
      {"select a || b from t", dkOracle, "SELECT A || B FROM T"},
      {"select * from t (nolock)", dkOracle, "SELECT * FROM T "},
      {"select * from t (NOLOCK) where x=1", dkOracle, "SELECT * FROM T  WHERE X=1"},
      {"select * from t (nolock)", dkMSSQL, "SELECT * FROM T (NOLOCK)"},
      // SQLite and PostgreSQL: the dialect layer drops the hint, with a WITH before it
      {"select * from t with (nolock)", dkPostgreSQL, "SELECT * FROM T WITH (NOLOCK)"},
      {"  \t\r\nselect   1  ", dkMSSQL, "SELECT 1"},
      // A line comment ends at its line break and takes nothing after it.
      {"select a -- the code\nfrom t where b = '--x'", dkMSSQL, "SELECT A FROM T WHERE B = '--x'"},
      {"select a from t -- trailing", dkMSSQL, "SELECT A FROM T"},
      {"update t set b = 'it''s  ok'", dkMSSQL, "UPDATE T SET B = 'it''s  ok'"},
      {"select \"x\" ,a!=b%c&d-e -- z\rfrom t\f", dkMSSQL, "SELECT \"X\" ,A!=B%C&D-E FROM T"},
      {"select a from t where b = 'x  y", dkMSSQL, "SELECT A FROM T WHERE B = 'x  y"},
      // only ASCII letters go to capitals; a text of blanks alone leaves nothing
      {"select ação, 'ção' from t\t\twhere x = 1 --", dkOracle, "SELECT AçãO, 'ção' FROM T WHERE X = 1"},
      {" \r\n\t ", dkMSSQL, ""},
      {"", dkOracle, ""},
      // long runs of plain characters, blanks and letters at the edges of the capitals
      {"select abcdefghijklmnopqrstuvwxyz`{@[ from tabela_longa where x  =  1 and y=2", dkSQLite,
       "SELECT ABCDEFGHIJKLMNOPQRSTUVWXYZ`{@[ FROM TABELA_LONGA WHERE X = 1 AND Y=2"},
      {"select a.b,c.d from tabela t\t\twhere t.nome = 'São  Paulo' and t.x-1 > 0 -- fim\r\n  order by 1", dkSQLite,
       "SELECT A.B,C.D FROM TABELA T WHERE T.NOME = 'São  Paulo' AND T.X-1 > 0 ORDER BY 1"},
      {"select  中çÇ\uffff z from t", dkPostgreSQL, "SELECT 中çÇ\uffff Z FROM T"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RewriteSQLForKind(QString::fromUtf8(c.in), c.kind), QString::fromUtf8(c.out)) << c.in;
  // each piece at every place of a long text
  for (int k = 0; k < 20; ++k)
    EXPECT_EQ(NormalizeSQL(QString(k, u'a') + QString::fromUtf8("  b\t-c --x\n'q  r' 中 z")),
              QString(k, u'A') + QString::fromUtf8(k ? " " : "") + QString::fromUtf8("B -C 'q  r' 中 Z"))
        << k;
  EXPECT_EQ(UpperCaseOutsideQuotes(QStringLiteral("nome = 'abc' and x like 'd%'")),
            QStringLiteral("NOME = 'abc' AND X LIKE 'd%'"));
}

// Counting a statement's rows drops the order that closes it, and only that one.
TEST(StatementText, ClosingOrderByDroppedForCounting)
{
  struct Case {
    const char* in;
    const char* out;  // nullptr: the statement unchanged
  } cases[] = {
      {"SELECT * FROM TPRD WHERE CODCOLIGADA = :C ORDER BY CODIGOPRD", "SELECT * FROM TPRD WHERE CODCOLIGADA = :C"},
      {"select a from t\norder  by\n a desc, b", "select a from t"},
      {"SELECT A FROM T ORDER /* by code */ BY A", "SELECT A FROM T"},
      {"SELECT A FROM T -- ORDER BY A\nWHERE B = 1", nullptr},
      {"SELECT A FROM T", nullptr},
      // inside parentheses the order belongs to a subquery or a window
      {"SELECT * FROM (SELECT A FROM T ORDER BY A) X", nullptr},
      {"SELECT A, ROW_NUMBER() OVER (ORDER BY A) N FROM T", nullptr},
      {"SELECT A FROM T WHERE A IN (SELECT B FROM U ORDER BY B) ORDER BY A",
       "SELECT A FROM T WHERE A IN (SELECT B FROM U ORDER BY B)"},
      // literals and quoted names are not words of the statement
      {"SELECT A FROM T WHERE B = ' ORDER BY A'", nullptr},
      {"SELECT A FROM T WHERE B = 'it''s (' ORDER BY A", "SELECT A FROM T WHERE B = 'it''s ('"},
      {"SELECT \"ORDER BY\", [X)] FROM T ORDER BY 1", "SELECT \"ORDER BY\", [X)] FROM T"},
      {"SELECT ORDERED_BY FROM T", nullptr},
      {"SELECT A FROM T UNION SELECT B FROM U ORDER BY 1", "SELECT A FROM T UNION SELECT B FROM U"},
      // the order picks which rows the statement gives
      {"SELECT TOP 10 A FROM T ORDER BY A", nullptr},
      {"SELECT A FROM T ORDER BY A LIMIT 10", nullptr},
      {"SELECT A FROM T ORDER BY A OFFSET 5 ROWS FETCH NEXT 5 ROWS ONLY", nullptr},
      {"SELECT A FROM T ORDER BY A FOR UPDATE", nullptr},
      // text that cannot be read stays as written
      {"SELECT A FROM T WHERE (B = 1 ORDER BY A", nullptr},
      {"SELECT A FROM T WHERE B = 'x ORDER BY A", nullptr},
  };
  for (const auto& c : cases) {
    const QString in = QString::fromUtf8(c.in);
    EXPECT_EQ(SQLWithoutOrderBy(in), c.out ? QString::fromUtf8(c.out) : in) << c.in;
  }
}

TEST(BlobMarker, MakeReadAndRefuse)
{
  const QVariant v = MakeBlobVariant(QByteArray("\x01\x02", 2), 15);
  EXPECT_TRUE(IsBlobVariant(v));
  EXPECT_EQ(GetBlobVariantData(v), QByteArray("\x01\x02", 2));
  EXPECT_EQ(GetBlobVariantType(v), 15);
  EXPECT_EQ(GetBlobVariantType(MakeBlobVariant("texto", 16)), 16);
  try {
    MakeBlobVariant("x", 12);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("BlobType não suportado por StrToBlob"));
  }
  EXPECT_FALSE(IsBlobVariant(QVariant(QStringLiteral("x"))));
  EXPECT_THROW(GetBlobVariantData(QVariant(1)), Exception);
  EXPECT_THROW(GetBlobVariantType(QVariant()), Exception);
}
