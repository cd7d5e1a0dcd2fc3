/*
 * Builds one small table and reads it back through a list of SQL Server idioms, comparing each
 * answer with one expected value, so that a backend that translates an idiom differently shows up
 * with its SQL text. The cases share two rows, one full and one with nulls, and only read them.
 * The checks after the loop depend on order: the delete comes last because earlier queries need
 * row 2.
 */
#include "DbFixture.h"
#include "db/TDatabase.h"
#include <QtCore/QDateTime>
#include <gtest/gtest.h>

class BackendDialect : public qxtest::DbTest {
protected:
  // Fetches at most one row and gives its first column. With no row, value(0) falls back to an
  // empty list and then to an invalid QVariant, which toInt() turns into 0.
  QVariant Value(const QString& Sql, const QList<TSqlValue>& Values = {})
  {
    auto c = Db->OpenCursor(Sql, Values);
    QList<QVariantList> rows;
    c->Fetch(1, rows);
    return rows.value(0).value(0);
  }
};

// The SQL Server idioms give the same answers on every backend.
TEST_P(BackendDialect, IdiomsGiveTheSameResults)
{
  Db->Execute(QStringLiteral(
                  "CREATE TABLE P (ID INTEGER, NOME VARCHAR(20), COD VARCHAR(10), DATA DATE, QTD NUMERIC(15,4))"),
              {});
  // The two trailing spaces matter: LEN must leave them out and give 4.
  Db->Execute(QStringLiteral("INSERT INTO P VALUES (1, 'João  ', '1.2.03', ?, 2.5)"), {{QDate(2024, 3, 9), ftDate}});
  Db->Execute(QStringLiteral("INSERT INTO P VALUES (2, NULL, '2.1', ?, NULL)"), {{QDate(2023, 12, 31), ftDate}});
  struct Case {
    const char* Sql;
    QVariant Expected;
  } cases[] = {
      {"SELECT ISNULL(NOME, 'sem') FROM P WHERE ID = 2", QStringLiteral("sem")},
      {"SELECT ISNULL(SUM(QTD), 0) FROM P WHERE ID > 5", 0},
      {"SELECT LEN(NOME) FROM P WHERE ID = 1", 4},
      {"SELECT SUBSTRING(COD, 3, 1) FROM P WHERE ID = 1", QStringLiteral("2")},
      {"SELECT LEFT(COD, 3) + '|' + RIGHT(COD, 2) FROM P WHERE ID = 1", QStringLiteral("1.2|03")},
      {"SELECT CHARINDEX('.0', COD) FROM P WHERE ID = 1", 4},
      {"SELECT CONVERT(VARCHAR(3), ID * 1000) + '-' + CAST(ID AS VARCHAR) FROM P WHERE ID = 2",
       QStringLiteral("200-2")},
      {"SELECT CONVERT(INT, '42') FROM P WHERE ID = 1", 42},
      {"SELECT YEAR(DATA) * 100 + MONTH(DATA) FROM P WHERE ID = 1", 202403},
      {"SELECT DATEPART(DAY, DATA) FROM P WHERE ID = 2", 31},
      {"SELECT TOP 1 ID FROM P (NOLOCK) ORDER BY DATA", 2},
      {"SELECT COUNT(*) FROM P WHERE ID IN (SELECT TOP 1 ID FROM P WITH (NOLOCK) ORDER BY ID DESC)", 1},
      {"SELECT QX_UNACCENT('ÁGUA Çedilha') FROM P WHERE ID = 1", QStringLiteral("agua cedilha")},
      {"SELECT UPPER('ação') FROM P WHERE ID = 1", QStringLiteral("AÇÃO")},
  };
  // PostgreSQL takes QX_UNACCENT from the schema
  const qsizetype n = IsPostgreSQL() ? std::size(cases) - 2 : std::size(cases);
  // CONVERT to VARCHAR(3) cuts: ID 2 gives 2000, then "200", and the whole text "200-2".
  for (qsizetype i = 0; i < n; ++i) {
    const QVariant v = Value(QString::fromUtf8(cases[i].Sql));
    // The expected value's type picks the comparison, so a backend may return a number in another
    // numeric type or as text.
    if (cases[i].Expected.metaType().id() == QMetaType::Int)
      EXPECT_EQ(v.toInt(), cases[i].Expected.toInt()) << cases[i].Sql;
    else
      EXPECT_EQ(v.toString(), cases[i].Expected.toString()) << cases[i].Sql;
  }
  // The shortened loop also leaves out the UPPER case, the last in the list, so it runs here.
  if (IsPostgreSQL()) {
    EXPECT_EQ(Value(QStringLiteral("SELECT UPPER('ação')")).toString(), QStringLiteral("AÇÃO"));
  }

  // a line comment ends at a carriage return alone, also for SQLite's own scanner
  EXPECT_EQ(Value(QStringLiteral("SELECT COD -- nota\rFROM P WHERE ID = ?"), {{2, ftInteger}}).toString(),
            QStringLiteral("2.1"));

  const QDateTime now = Value(QStringLiteral("SELECT GETDATE()")).toDateTime();
  EXPECT_LT(qAbs(now.secsTo(QDateTime::currentDateTime())), 5);
  Db->Execute(QStringLiteral("DELETE P WHERE ID = ?"), {{2, ftInteger}});
  EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM P")).toInt(), 1);
}

QX_INSTANTIATE_DB_TEST(BackendDialect);
