#include "DbFixture.h"
#include "db/TDatabase.h"
#include "db/TSqlBackend.h"
#include <QtCore/QDateTime>
#include <gtest/gtest.h>

using qxtest::SelectAll;

class BackendDateLiteral : public qxtest::DbTest {
protected:
  QVariant Value(const QString& Sql, TDatabase* On = nullptr)
  {
    const auto rows = SelectAll(On ? *On : *Db, Sql);
    return rows.value(0).value(0);
  }
  int Count(const char* Where) { return Value(QStringLiteral("SELECT COUNT(*) FROM DL X WHERE ") + Where).toInt(); }
};

// A literal that reads as a date is stored and compared as written in a text column, and as
// a date in a date column ('01/03/2024' is January 3rd, as SQL Server reads it).
TEST_P(BackendDateLiteral, TextColumnKeepsTheTextDateColumnTakesTheDate)
{
  Db->Execute(QStringLiteral("CREATE TABLE DL (ID INTEGER, DOC VARCHAR(30), DATA DATE, MOMENTO TIMESTAMP)"), {});
  Db->Execute(QStringLiteral("INSERT INTO DL (ID, DOC, DATA, MOMENTO) VALUES (1, '01/03/2024', '01/03/2024', "
                             "'01/03/2024 10:30')"),
              {});
  Db->Execute(QStringLiteral("INSERT INTO DL VALUES (2, '2024-02-05', '2024-02-05', '2024-02-05 08:00:00')"), {});
  Db->Execute(QStringLiteral("INSERT DL (ID, DOC, DATA) VALUES (3, N'12/31/2023', '12/31/2023')"), {});
  Db->Execute(QStringLiteral("INSERT INTO DL (ID, DOC) SELECT 4, '11/30/2023'"), {});
  Db->Execute(QStringLiteral("UPDATE DL SET DOC = '11/30/2023 09:15', DATA = '11/30/2023' WHERE ID = 4"), {});

  const auto rows = SelectAll(*Db, QStringLiteral("SELECT DOC, DATA, MOMENTO FROM DL ORDER BY ID"));
  ASSERT_EQ(rows.size(), 4);
  const QStringList docs = {"01/03/2024", "2024-02-05", "12/31/2023", "11/30/2023 09:15"};
  const QList<QDate> dates = {QDate(2024, 1, 3), QDate(2024, 2, 5), QDate(2023, 12, 31), QDate(2023, 11, 30)};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(rows[i][0].toString(), docs[i]) << i;
    EXPECT_EQ(rows[i][1].toDate(), dates[i]) << i;
  }
  EXPECT_EQ(rows[0][2].toDateTime(), QDateTime(QDate(2024, 1, 3), QTime(10, 30)));
  EXPECT_EQ(rows[1][2].toDateTime(), QDateTime(QDate(2024, 2, 5), QTime(8, 0)));

  // comparisons, with the column qualified or not and the literal on either side
  Db->Execute(QStringLiteral("UPDATE DL SET DL.DOC = '11/30/2023' WHERE DOC = '11/30/2023 09:15'"), {});
  struct Case {
    const char* Where;
    int Rows;
  } cases[] = {
      {"DOC = '01/03/2024'", 1},
      {"'01/03/2024' = X.DOC", 1},
      {"X.DOC <> '01/03/2024'", 3},
      {"DOC < '02/01/2024'", 1},  // as text: '01/03/2024' only
      {"'02/01/2024' > DOC", 1},
      {"DOC >= '12/31/2023'", 2},
      {"DOC <= '11/30/2023'", 2},
      {"DOC BETWEEN '01/01/2024' AND '01/31/2024'", 1},
      {"DOC IN ('01/03/2024', '2024-02-05')", 2},
      {"DOC NOT IN ('01/03/2024')", 3},
      {"DOC LIKE '01/03/2024'", 1},
      {"DATA = '01/03/2024'", 1},
      {"'02/05/2024' = X.DATA", 1},
      {"DATA < '02/01/2024'", 3},
      {"DATA BETWEEN '01/01/2024' AND '01/31/2024'", 1},
      {"DATA IN ('01/03/2024', '2024-02-05')", 2},
      {"MOMENTO >= '01/03/2024 10:30' AND MOMENTO < '2024-02-05 08:00:01'", 2},
      {"ID IN (SELECT ID FROM DL WHERE DOC = '01/03/2024')", 1},
      {"EXISTS (SELECT 1 FROM DL Y WHERE Y.ID = X.ID AND X.DOC = '2024-02-05' AND Y.DATA = '2024-02-05')", 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Count(c.Where), c.Rows) << c.Where;
  EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM DL A JOIN DL B ON B.ID = A.ID WHERE A.DOC = '01/03/2024' "
                                 "AND B.DATA = '01/03/2024'"))
                .toInt(),
            1);
  EXPECT_EQ(Db->Execute(QStringLiteral("DELETE DL WHERE DOC = '12/31/2023' OR DATA = '2024-02-05'"), {}), 2);
}

// A statement adapted while a column was text is not reused once the column is a date, nor
// the other way round: a schema change on any connection, or its rollback, drops what was kept.
TEST_P(BackendDateLiteral, SchemaChangeDropsWhatWasKept)
{
  auto other = NewConnection(QStringLiteral("OUTRA"));
  const QString insert = QStringLiteral("INSERT INTO DC (ID, V) VALUES (?, '01/03/2024')");
  const QString read = QStringLiteral("SELECT V FROM DC WHERE ID = %1");
  auto v = [&](int id) { return Value(read.arg(id)); };

  Db->Execute(QStringLiteral("CREATE TABLE DC (ID INTEGER, V VARCHAR(20))"), {});
  Db->Execute(insert, {{1, ftInteger}});
  EXPECT_EQ(v(1).toString(), QStringLiteral("01/03/2024"));

  // changed here
  Db->Execute(QStringLiteral("DROP TABLE DC"), {});
  Db->Execute(QStringLiteral("CREATE TABLE DC (ID INTEGER, V DATE)"), {});
  Db->Execute(insert, {{2, ftInteger}});
  EXPECT_EQ(v(2).toDate(), QDate(2024, 1, 3));

  // changed through another connection
  other->Execute(QStringLiteral("DROP TABLE DC"), {});
  other->Execute(QStringLiteral("CREATE TABLE DC (ID INTEGER, V VARCHAR(20))"), {});
  Db->Execute(insert, {{3, ftInteger}});
  EXPECT_EQ(v(3).toString(), QStringLiteral("01/03/2024"));

  // changed in a transaction that is rolled back
  Db->StartTransaction();
  Db->Execute(QStringLiteral("DROP TABLE DC"), {});
  Db->Execute(QStringLiteral("CREATE TABLE DC (ID INTEGER, V DATE)"), {});
  Db->Execute(insert, {{4, ftInteger}});
  EXPECT_EQ(v(4).toDate(), QDate(2024, 1, 3));
  Db->Rollback();
  Db->Execute(insert, {{5, ftInteger}});
  EXPECT_EQ(v(5).toString(), QStringLiteral("01/03/2024"));
  EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM DC")).toInt(), 2);
}

// A text the caller keeps and passes again is adapted as it now reads: after a schema
// change, and after the caller changed it in place, even to one of the same length.
TEST_P(BackendDateLiteral, AKeptTextIsAdaptedAsItNowReads)
{
  const QString read = QStringLiteral("SELECT V FROM DC WHERE ID = %1");
  auto v = [&](int id) { return Value(read.arg(id)); };
  QString insert = QString::fromLatin1("INSERT INTO DC (ID, V) VALUES (?, '01/03/2024')");

  Db->Execute(QStringLiteral("CREATE TABLE DC (ID INTEGER, V VARCHAR(20))"), {});
  for (int id : {1, 2})
    Db->Execute(insert, {{id, ftInteger}});
  EXPECT_EQ(v(2).toString(), QStringLiteral("01/03/2024"));

  Db->Execute(QStringLiteral("DROP TABLE DC"), {});
  Db->Execute(QStringLiteral("CREATE TABLE DC (ID INTEGER, V DATE)"), {});
  Db->Execute(insert, {{3, ftInteger}});
  EXPECT_EQ(v(3).toDate(), QDate(2024, 1, 3));

  insert.replace(QStringLiteral("2024"), QStringLiteral("2025"));
  Db->Execute(insert, {{4, ftInteger}});
  EXPECT_EQ(v(4).toDate(), QDate(2025, 1, 3));
  insert[insert.indexOf(u'/') - 1] = u'2';
  Db->Execute(insert, {{5, ftInteger}});
  EXPECT_EQ(v(5).toDate(), QDate(2025, 2, 3));
  EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM DC")).toInt(), 3);
}

// A temporary table of the connection ("#T") and a table inside the open transaction are
// asked of the connection that sees them.
TEST_P(BackendDateLiteral, TemporaryAndUncommittedTablesAreKnown)
{
  Db->Execute(QStringLiteral("CREATE TABLE #DT (DOC VARCHAR(20), DATA DATE)"), {});
  Db->Execute(QStringLiteral("INSERT INTO #DT (DOC, DATA) VALUES ('01/03/2024', '01/03/2024')"), {});
  EXPECT_EQ(Value(QStringLiteral("SELECT DOC FROM #DT WHERE #DT.DOC = '01/03/2024' AND DATA = '01/03/2024'")).toString(),
            QStringLiteral("01/03/2024"));
  Db->StartTransaction();
  Db->Execute(QStringLiteral("CREATE TABLE DU (DOC VARCHAR(20))"), {});
  Db->Execute(QStringLiteral("INSERT INTO DU VALUES ('01/03/2024')"), {});
  Db->Commit();
  EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM DU WHERE DOC = '01/03/2024'")).toInt(), 1);
}

// The database is asked once per table, and only for statements that hold a date literal.
TEST_P(BackendDateLiteral, ColumnsAskedOncePerTable)
{
  Db->Execute(QStringLiteral("CREATE TABLE DQ (ID INTEGER, DOC VARCHAR(30), DATA DATE)"), {});
  const TSqlBackend* backend = Db->Backend();
  const int before = backend->ColumnQuestions();
  for (int i = 1; i <= 20; ++i) {
    Db->Execute(QStringLiteral("INSERT INTO DQ (ID, DOC, DATA) VALUES (%1, '01/03/2024', '01/03/2024')").arg(i), {});
    Value(QStringLiteral("SELECT COUNT(*) FROM DQ WHERE ID = %1 AND DOC <> 'x'").arg(i));
  }
  EXPECT_EQ(backend->ColumnQuestions() - before, 1);
  EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM DQ WHERE DOC = '01/03/2024' AND DATA = '01/03/2024'")).toInt(),
            20);
  EXPECT_EQ(backend->ColumnQuestions() - before, 1);
}

QX_INSTANTIATE_DB_TEST(BackendDateLiteral);
