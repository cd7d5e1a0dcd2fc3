/*
 * Runs SQL text written for SQL Server against each backend the suite is instantiated for and
 * compares the results as one formatted string. The fixture first loads the data layer's platform
 * scripts, then creates two small tables, clients and their orders, whose rows the expected values
 * are worked out from. Most statements sit in a table of cases, each run in its own transaction
 * that is rolled back, so cases do not depend on each other. The separate tests cover what needs
 * its own steps: temporary tables outside a transaction, tables altered midway, date macros,
 * identity values and refused forms. Changing a fixture row means recomputing the expected strings
 * and affected counts.
 */
#include "DbFixture.h"
#include "QXSBDE.h"
#include "QXSGeneral.h"
#include "SchemaFiles.h"
#include "core/Exception.h"
#include "db/SchemaRunner.h"
#include "db/SqlSupport.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtCore/QDateTime>
#include <gtest/gtest.h>

// SQL Server statements run through the query routines give, on each backend, the rows
// SQL Server gives (default collation: case and accents ignored; dates as mm/dd/yyyy).
namespace {

// One check: optional commands followed by a query that shows their effect. Values have a single
// destination, so a case with commands cannot also pass values to its Query.
struct TCase {
  QStringList Run;  // commands, in order; Values go to the last one
  QVariantList Values;
  int Count;  // rows the last command affects (-1: not checked)
  const char* Query;  // Values go here when there is no command
  // In the format Rows gives: "1|100;2|30;3|" is three rows of two columns, the last one ending in
  // a NULL.
  const char* Expected;
};

class SqlServerForms : public qxtest::DbTest {
protected:
  // The order matters: the platform scripts run before the tables and rows, and the test bodies
  // rely on both.
  void SetUp() override
  {
    DbTest::SetUp();
    // the data layer's own database objects (functions the statements use)
    QList<QPair<QString, QByteArray>> platform;
    // Only scripts with one of these two name endings are kept, in the order SchemaFiles gives
    // them; the other schema scripts are left out because the tests create their own tables.
    for (const auto& f : SchemaFiles())
      if (f.first.endsWith(QLatin1String("-platform.sql")) || f.first.endsWith(QLatin1String("-platform-sql.sql")))
        platform << f;
    RunSchema(*Db, platform);
    Exec(
        "CREATE TABLE CLI (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20), SOBRENOME VARCHAR(20), "
        "CIDADE VARCHAR(20), NASC TIMESTAMP, LIMITE NUMERIC(15,2))");
    Exec("CREATE TABLE PED (ID INTEGER NOT NULL PRIMARY KEY, CLI INTEGER, TOTAL NUMERIC(15,2), DATA TIMESTAMP)");
    // The markers take their values by position, so each list below must follow the column order
    // of the table.
    const char* cli = "INSERT INTO CLI VALUES (:ID, :NOME, :SOBRENOME, :CIDADE, :NASC, :LIMITE)";
    // The accented city is what lets LIKE 'sao%' prove that accents are ignored.
    Exec(cli, {1, "Ana", "Silva", "São Paulo", QDateTime(QDate(1980, 5, 17), QTime(0, 0)), 100.0});
    // A plain date goes into a TIMESTAMP column here, so the cases also cover a date stored
    // without a time; comparing it with '3/15/1992' must find it.
    Exec(cli, {2, "Bruno", "Souza", "Curitiba", QDate(1992, 3, 15), 250.5});
    // Each value serves a case: the lower-case name makes LIKE 'ana%' count 2, the missing surname
    // makes a "+" give NULL, the missing limit stays empty after updates that do not reach this
    // client, and the time of day gives the hour and minute differences something to measure.
    Exec(cli, {3, "ana", QVariant(), "Santos", QDateTime(QDate(2001, 12, 31), QTime(13, 45, 10)), QVariant()});
    const char* ped = "INSERT INTO PED (ID, CLI, TOTAL, DATA) VALUES (:ID, :CLI, :TOTAL, :DATA)";
    // Client 1 has two orders, client 2 has one and client 3 has none. An UPDATE joined to PED
    // therefore affects 2 clients, with client 1 counted once although it matches twice.
    Exec(ped, {10, 1, 50.0, QDate(2024, 3, 15)});
    Exec(ped, {11, 1, 70.0, QDate(2024, 3, 16)});
    // The last day of January, so that adding one month must stop at 29 February 2024 rather than
    // run into March.
    Exec(ped, {12, 2, 30.0, QDate(2024, 1, 31)});
  }

  // Gives back the number of rows the command affected, which RunCases compares with Count.
  int Exec(const QString& Sql, const QVariantList& Values = {}) { return ExecSQLCommandDB(Db, Sql, Values); }

  // Rows as "a|b;c|d": numbers shortest, date-times "yyyy-MM-dd hh:mm:ss", NULL empty.
  QString Rows(const QString& Sql, const QVariantList& Values = {})
  {
    auto q = OpenSQLQueryDB(Db, Sql, Values);
    QStringList rows;
    // A statement without rows gives an empty string, the same text as one row with a single NULL
    // column; a case that must tell them apart needs a second column or a COUNT.
    for (; !q->Eof(); q->Next()) {
      QStringList cols;
      for (int i = 0; i < q->FieldCount(); ++i)
        cols << Text(q->Fields(i)->Value());
      rows << cols.join(u'|');
    }
    return rows.join(u';');
  }

  // Each case starts from the fixture rows (its changes are rolled back).
  void RunCases(const std::vector<TCase>& Cases)
  {
    for (const TCase& c : Cases) {
      // Labels every failure of the case with its commands, or with its query when it has none,
      // since all cases share the same assertion lines.
      const std::string where = (c.Run.isEmpty() ? QString::fromUtf8(c.Query) : c.Run.join(u" / ")).toStdString();
      // Opened before the commands so that the check query below reads their uncommitted changes
      // on the same database object.
      Db->StartTransaction();
      try {
        for (qsizetype i = 0; i < c.Run.size(); ++i) {
          // Only the last command receives Values; earlier ones, such as the CREATE TABLE before
          // an INSERT, run with an empty list.
          const int n = Exec(c.Run.at(i), i + 1 == c.Run.size() ? c.Values : QVariantList());
          if (i + 1 == c.Run.size() && c.Count >= 0) {
            // A non-fatal check, so a wrong count still lets the query run and the rollback be
            // reached.
            EXPECT_EQ(n, c.Count) << where;
          }
        }
        EXPECT_EQ(Rows(QString::fromUtf8(c.Query), c.Run.isEmpty() ? c.Values : QVariantList()),
                  QString::fromUtf8(c.Expected))
            << where;
      } catch (const Exception& e) {
        // A statement the backend or the dialect layer rejects fails its own case only; the loop
        // goes on to the next one.
        ADD_FAILURE() << where << ": " << e.Message().toStdString();
      }
      // Placed after the catch so that it undoes the case whether it finished or threw; otherwise
      // the next case would start from changed rows.
      Db->Rollback();
    }
  }

  // Reduces a value to text that does not depend on the type a backend picks for it, so one
  // expected string serves all of them.
  static QString Text(const QVariant& V)
  {
    // Tested before the type, because a null value can still carry one and would otherwise be
    // formatted as a date or number.
    if (V.isNull())
      return QString();
    switch (V.metaType().id()) {
    case QMetaType::QDateTime: return V.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case QMetaType::QDate: return V.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Texts stay out of the numeric branch, so a result such as "00002" keeps its zeros.
    case QMetaType::QString: return V.toString();
    default: {
      bool ok = false;
      const double d = QxVariantDouble(V, ok);
      // Fifteen significant digits without trailing zeros: 100.00 becomes "100" and 250.50 becomes
      // "250.5", whether the driver gave an integer, a decimal or a double. Values that are not
      // numeric fall back to their own text.
      return ok ? QString::number(d, 'g', 15) : V.toString();
    }
    }
  }
};

TEST_P(SqlServerForms, StatementsGiveSqlServerResults)
{
  const QVariantList none;
  // DATEDIFF counts the boundaries crossed, not the elapsed time. From 12/31/2001 13:45:10 to
  // 01/01/2002 is 1 year and 1 day although barely ten hours pass, and 11 hours because 13 to 24
  // crosses eleven of them; up to 14:00 the same day it is 15 minutes. Likewise 12/31/2023 to
  // 03/16/2024 is 3 months. In the REPLICATE case, ID 2 has length 1, so four zeros precede it.
  const std::vector<TCase> cases = {
      // date literals mm/dd/yyyy against stored dates and date-times
      {{}, none, -1, "SELECT ID FROM PED WHERE DATA = '03/15/2024'", "10"},
      {{}, none, -1, "SELECT ID FROM PED WHERE DATA BETWEEN '03/01/2024' AND '03/31/2024' ORDER BY ID", "10;11"},
      {{}, none, -1, "SELECT COUNT(*) FROM CLI WHERE NASC < '01/01/1990'", "1"},
      {{}, none, -1, "SELECT ID FROM CLI WHERE NASC = '12/31/2001 13:45:10'", "3"},
      {{}, none, -1, "SELECT ID FROM CLI WHERE NASC >= '12/31/2001'", "3"},
      {{}, none, -1, "SELECT ID FROM CLI WHERE NASC = '3/15/1992'", "2"},
      {{"INSERT PED VALUES (13, 3, 5, '04/01/2024')"},
       none,
       1,
       "SELECT DATA FROM PED WHERE CLI = 3",
       "2024-04-01 00:00:00"},
      // UPDATE ... FROM with the target named again in the FROM list
      {{"UPDATE CLI SET LIMITE = P.TOTAL FROM PED P, CLI C WHERE C.ID = P.CLI AND P.ID = 12"},
       none,
       1,
       "SELECT ID, LIMITE FROM CLI ORDER BY ID",
       "1|100;2|30;3|"},
      {{"UPDATE CLI SET LIMITE = 0 FROM CLI JOIN PED ON PED.CLI = CLI.ID"},
       none,
       2,
       "SELECT ID, LIMITE FROM CLI ORDER BY ID",
       "1|0;2|0;3|"},
      {{"UPDATE C SET C.LIMITE = C.LIMITE + P.TOTAL FROM CLI C INNER JOIN PED P ON P.CLI = C.ID WHERE P.ID = :P"},
       {11},
       1,
       "SELECT ID, LIMITE FROM CLI ORDER BY ID",
       "1|170;2|250.5;3|"},
      {{"UPDATE CLI SET LIMITE = PED.TOTAL FROM PED WHERE PED.CLI = CLI.ID AND PED.ID = 10"},
       none,
       1,
       "SELECT LIMITE FROM CLI WHERE ID = 1",
       "50"},
      // DELETE T FROM T JOIN ...
      {{"DELETE PED FROM PED JOIN CLI ON CLI.ID = PED.CLI WHERE CLI.NOME = 'Bruno'"},
       none,
       1,
       "SELECT ID FROM PED ORDER BY ID",
       "10;11"},
      {{"DELETE P FROM PED P INNER JOIN CLI C ON C.ID = P.CLI WHERE C.ID = :C"},
       {1},
       2,
       "SELECT ID FROM PED ORDER BY ID",
       "12"},
      {{"DELETE FROM P FROM PED P WHERE P.TOTAL > 60"}, none, 1, "SELECT ID FROM PED ORDER BY ID", "10;12"},
      {{"DELETE PED WHERE ID = 10"}, none, 1, "SELECT COUNT(*) FROM PED", "2"},
      // "+" between texts, and between numbers
      {{}, none, -1, "SELECT NOME + SOBRENOME FROM CLI WHERE ID = 2", "BrunoSouza"},
      {{}, {"!"}, -1, "SELECT NOME + :SUF FROM CLI WHERE ID = 1", "Ana!"},
      {{}, none, -1, "SELECT NOME + ' ' + SOBRENOME AS A, NOME + SOBRENOME AS B FROM CLI WHERE ID = 3", "|"},
      {{}, none, -1, "SELECT ID + LIMITE AS A, LIMITE + 1 AS B FROM CLI WHERE ID = 2", "252.5|251.5"},
      {{}, {5}, -1, "SELECT LIMITE + :X FROM CLI WHERE ID = 1", "105"},
      // CONVERT with a date style
      {{},
       none,
       -1,
       "SELECT CONVERT(VARCHAR(10), NASC, 103) AS A, CONVERT(VARCHAR(10), NASC, 101) AS B FROM CLI WHERE ID = 2",
       "15/03/1992|03/15/1992"},
      {{},
       none,
       -1,
       "SELECT CONVERT(VARCHAR(8), NASC, 112) AS A, CONVERT(VARCHAR(10), NASC, 120) AS B FROM CLI WHERE ID = 2",
       "19920315|1992-03-15"},
      {{},
       none,
       -1,
       "SELECT CONVERT(VARCHAR(8), NASC, 108) AS A, CONVERT(VARCHAR(19), NASC, 120) AS B FROM CLI WHERE ID = 3",
       "13:45:10|2001-12-31 13:45:10"},
      {{}, none, -1, "SELECT ID FROM CLI WHERE NASC = CONVERT(DATETIME, '15/03/1992', 103)", "2"},
      // DATEADD and DATEDIFF
      {{},
       none,
       -1,
       "SELECT DATEADD(DAY, 1, DATA) AS A, DATEADD(MONTH, 1, DATA) AS B FROM PED WHERE ID = 12",
       "2024-02-01 00:00:00|2024-02-29 00:00:00"},
      {{},
       none,
       -1,
       "SELECT DATEADD(YEAR, -1, NASC) AS A, DATEADD(HOUR, 11, NASC) AS B FROM CLI WHERE ID = 3",
       "2000-12-31 13:45:10|2002-01-01 00:45:10"},
      {{}, {QDate(2024, 3, 16)}, -1, "SELECT ID FROM PED WHERE DATA >= DATEADD(DAY, -1, :D) ORDER BY ID", "10;11"},
      {{},
       none,
       -1,
       "SELECT DATEDIFF(DAY, '03/15/2024', DATA) AS A, DATEDIFF(MONTH, '12/31/2023', DATA) AS B FROM PED WHERE ID = 11",
       "1|3"},
      {{},
       none,
       -1,
       "SELECT DATEDIFF(YEAR, NASC, '01/01/2002') AS A, DATEDIFF(DAY, NASC, '01/01/2002') AS B, "
       "DATEDIFF(HOUR, NASC, '01/01/2002') AS C, DATEDIFF(MINUTE, NASC, '12/31/2001 14:00') AS D FROM CLI WHERE ID = 3",
       "1|1|11|15"},
      {{},
       {QDateTime(QDate(2024, 3, 16), QTime(8, 0))},
       -1,
       "SELECT COUNT(*) FROM PED WHERE DATEDIFF(DAY, DATA, :D) <= 1",
       "2"},
      // TOP, also with a parameter
      {{}, {2}, -1, "SELECT TOP (:N) ID FROM PED ORDER BY ID DESC", "12;11"},
      {{}, {1, 1}, -1, "SELECT TOP (:N) ID FROM PED WHERE CLI = :C ORDER BY ID", "10"},
      {{}, none, -1, "SELECT TOP 2 ID FROM CLI ORDER BY ID DESC", "3;2"},
      {{}, none, -1, "SELECT TOP (1) NOME FROM CLI WHERE ID > 1 ORDER BY ID", "Bruno"},
      // REPLICATE
      {{},
       none,
       -1,
       "SELECT REPLICATE('0', 5 - LEN(CAST(ID AS VARCHAR))) + CAST(ID AS VARCHAR) FROM CLI WHERE ID = 2",
       "00002"},
      // SELECT ... INTO #tmp and temporary tables
      {{"SELECT ID, NOME INTO #SEL FROM CLI WHERE ID < 3"}, none, -1, "SELECT NOME FROM #SEL ORDER BY ID", "Ana;Bruno"},
      {{"CREATE TABLE #W (ID INT, N VARCHAR(10))", "INSERT INTO #W VALUES (1, 'x')",
        "INSERT #W (ID, N) SELECT ID, NOME FROM CLI WHERE ID = :ID"},
       {2},
       1,
       "SELECT W.N FROM #W W ORDER BY W.ID",
       "x;Bruno"},
      // table hints
      {{}, none, -1, "SELECT COUNT(*) FROM CLI WITH (NOLOCK) WHERE ID > 1", "2"},
      {{},
       none,
       -1,
       "SELECT C.NOME FROM CLI C WITH (NOLOCK) JOIN PED P (NOLOCK) ON P.CLI = C.ID WHERE P.ID = 12",
       "Bruno"},
      {{}, none, -1, "SELECT COUNT(*) FROM PED (NOLOCK) WHERE CLI = 1", "2"},
      // comments end at a line feed or a carriage return alone; markers in comments do not count
      {{}, {2}, -1, "SELECT NOME -- note\rFROM CLI WHERE ID = :ID", "Bruno"},
      {{}, {2}, -1, "SELECT NOME /* :X */ FROM CLI\r\nWHERE ID = :ID -- :Y", "Bruno"},
      // LIKE ignores case and accents, and has no escape character by default
      {{}, none, -1, "SELECT COUNT(*) FROM CLI WHERE NOME LIKE 'ana%'", "2"},
      {{}, none, -1, "SELECT ID FROM CLI WHERE CIDADE LIKE 'sao%'", "1"},
      {{}, {"AN%"}, -1, "SELECT COUNT(*) FROM CLI WHERE NOME LIKE :P", "2"},
      {{}, none, -1, "SELECT ID FROM CLI WHERE NOME NOT LIKE 'A%'", "2"},
      {{}, {"RUN"}, -1, "SELECT ID FROM CLI WHERE NOME LIKE '%' + :P + '%'", "2"},
      {{}, none, -1, "SELECT COUNT(*) FROM CLI WHERE 'a\\b' LIKE 'a\\b' AND ID = 1", "1"},
      // forms the dialect layer already handled
      {{}, none, -1, "SELECT ISNULL(SOBRENOME, '-') FROM CLI WHERE ID = 3", "-"},
      {{}, none, -1, "SELECT COUNT(*) FROM PED WHERE DATA < GETDATE()", "3"},
      {{},
       none,
       -1,
       "SELECT LEN(CIDADE) AS A, CHARINDEX('o', SOBRENOME) AS B, SUBSTRING(CIDADE, 2, 3) AS C FROM CLI WHERE ID = 2",
       "8|2|uri"},
      {{}, none, -1, "SELECT LEFT(NOME, 2) + RIGHT(SOBRENOME, 2) FROM CLI WHERE ID = 2", "Brza"},
      {{},
       none,
       -1,
       "SELECT YEAR(NASC) AS A, MONTH(NASC) AS B, DAY(NASC) AS C, DATEPART(HOUR, NASC) AS D FROM CLI WHERE ID = 3",
       "2001|12|31|13"},
      {{},
       none,
       -1,
       "SELECT CAST(LIMITE AS INT) AS A, CONVERT(VARCHAR(5), ID * 100) AS B, CAST('12.5' AS NUMERIC(10,2)) AS C "
       "FROM CLI WHERE ID = 2",
       "250|200|12.5"},
      {{}, none, -1, "SELECT ID FROM CLI WHERE CIDADE = N'Curitiba'", "2"},
      {{}, none, -1, "SELECT [NOME] FROM [CLI] WHERE [ID] = 1", "Ana"},
  };
  RunCases(cases);
}

// Date conditions built by the date macros, in the database kind's date format or in SQL
// Server's, find the same rows.
// A temporary table belongs to the connection that made it: read outside a transaction, it
// is still found (no other connection of the database reads it).
TEST_P(SqlServerForms, TemporaryTablesAreReadOutsideATransaction)
{
  // No transaction is open here, so the table must outlive its own statement and be found by the
  // next one.
  Exec("SELECT ID, NOME INTO #FORA FROM CLI WHERE ID > 1");
  EXPECT_EQ(Rows("SELECT NOME FROM #FORA ORDER BY ID"), "Bruno;ana");
  // The same rule for a temporary table declared with CREATE TABLE rather than made by SELECT
  // INTO.
  Exec("CREATE TABLE #T2 (N INT)");
  Exec("INSERT INTO #T2 VALUES (7)");
  EXPECT_EQ(Rows("SELECT N FROM #T2"), "7");
}

// "+" joins the texts of the columns the statement's tables hold, of tables and columns made
// while the program runs too, and still adds numbers.
TEST_P(SqlServerForms, PlusJoinsTextColumnsOfTablesMadeAtRunTime)
{
  // Holds both text and numeric columns, so the same "+" must be read differently depending on
  // which columns it joins.
  Exec("CREATE TABLE DT (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20), SOBRENOME VARCHAR(20), N NUMERIC(15,2))");
  Exec("INSERT INTO DT VALUES (1, 'Ana', 'Lima', 2)");
  EXPECT_EQ(Rows("SELECT NOME + SOBRENOME AS V FROM DT WHERE ID = 1"), "AnaLima");
  // A marker has no type of its own in the text; the column beside it decides, so this joins while
  // N + :P further down adds.
  EXPECT_EQ(Rows("SELECT NOME + :P AS V FROM DT WHERE ID = 1", {"!"}), "Ana!");
  EXPECT_EQ(Rows("SELECT D.NOME + D.SOBRENOME + :P FROM DT D WHERE D.ID = 1", {"?"}), "AnaLima?");
  // N is 2 and ID is 1, so both sums give 3; joined as texts they would give "21".
  EXPECT_EQ(Rows("SELECT N + ID AS A, N + :P AS B FROM DT WHERE ID = 1", {1}), "3|3");
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM DT WHERE NOME + SOBRENOME = :P", {"AnaLima"}), "1");
  // a column added later, read and written
  Exec("ALTER TABLE DT ADD APELIDO VARCHAR(20)");
  // Earlier statements have already used DT's columns, so this fails if what was learnt about the
  // table then is not renewed after the ALTER. It stores "Lima" + "Ana".
  Exec("UPDATE DT SET APELIDO = SOBRENOME + NOME WHERE ID = 1");
  EXPECT_EQ(Rows("SELECT APELIDO + :P FROM DT WHERE ID = 1", {"."}), "LimaAna.");
  // Here the "+" sits inside a derived table, so its columns must be resolved from the inner FROM:
  // "LimaAna" + "Ana".
  EXPECT_EQ(Rows("SELECT X.V FROM (SELECT APELIDO + NOME AS V FROM DT) X"), "LimaAnaAna");
}

TEST_P(SqlServerForms, DateMacroConditionsInEitherFormat)
{
  EXPECT_EQ(GetSQLDateFormat(Db), QStringLiteral("yyyy-mm-dd"));
  EXPECT_EQ(GetSQLDateFormat(dkMSSQL), QStringLiteral("mm/dd/yyyy"));
  // A fixed day instead of the clock, chosen to be the date of order 11, so the macros always give
  // the same conditions.
  const QDate today(2024, 3, 16);
  for (const QString& format : {GetSQLDateFormat(Db), QStringLiteral("mm/dd/yyyy")}) {
    // The format passed in sets how the date is written in the condition; both spellings have to
    // reach the same stored day.
    const QString day = DateMacroToSQL("DATA", "=", "$Hoje", format, today);
    // "Before the month" leaves out order 10 too, although 15 March is earlier than the chosen
    // day, so only the January order remains.
    const QString month = DateMacroToSQL("DATA", "<", "$NoMes", format, today);
    EXPECT_EQ(Rows("SELECT ID FROM PED WHERE " + day), QStringLiteral("11")) << day.toStdString();
    EXPECT_EQ(Rows("SELECT ID FROM PED WHERE " + month), QStringLiteral("12")) << month.toStdString();
  }
}

TEST_P(SqlServerForms, IdentityOfTheLastInsert)
{
  // the identity column as each backend declares it
  Exec(IsPostgreSQL() ? "CREATE TABLE LOGX (ID SERIAL PRIMARY KEY, T VARCHAR(10))"
                      : "CREATE TABLE LOGX (ID INTEGER PRIMARY KEY AUTOINCREMENT, T VARCHAR(10))");
  Exec("INSERT INTO LOGX (T) VALUES ('a')");
  // A second insert makes the expected identity 2, so a value stuck at the first row would show.
  Exec("INSERT INTO LOGX (T) VALUES (:T)", {"b"});
  EXPECT_EQ(Rows("SELECT @@IDENTITY"), QStringLiteral("2"));
  // Uses the identity inside a condition, after another SELECT has already read it, so reading
  // must not change it.
  EXPECT_EQ(Rows("SELECT T FROM LOGX WHERE ID = @@IDENTITY"), QStringLiteral("b"));
}

// Forms that cannot be given SQL Server's meaning are refused, naming the form; nothing runs.
TEST_P(SqlServerForms, FormsWithoutASafeRewriteAreRefused)
{
  struct Case {
    const char* Sql;
    // Text the error message must contain, so the user can tell which part of the statement was
    // refused.
    const char* Form;
  } cases[] = {
      {"SELECT CONVERT(VARCHAR(30), NASC, 109) FROM CLI", "CONVERT"},
      {"SELECT DATEADD(QQQ, 1, NASC) FROM CLI", "DATEADD"},
      {"SELECT DATEDIFF(WEEKX, NASC, NASC) FROM CLI", "DATEDIFF"},
      {"SELECT TOP 10 PERCENT ID FROM CLI", "TOP"},
      {"SELECT TOP 2 WITH TIES ID FROM CLI ORDER BY ID", "TOP"},
      {"DELETE TOP (1) FROM PED", "TOP"},
  };
  for (const auto& c : cases) {
    try {
      // Every form goes through the query path, the DELETE included, because the refusal is
      // expected before the statement reaches the database.
      Rows(QString::fromUtf8(c.Sql));
      // Reached only when nothing was thrown; an exception of another type leaves the test and
      // fails it.
      ADD_FAILURE() << c.Sql << ": no error";
    } catch (const EDatabaseError& e) {
      EXPECT_TRUE(e.Message().contains(QLatin1String(c.Form))) << c.Sql << ": " << e.Message().toStdString();
      // The messages are in Portuguese, and this word is the negation they must carry.
      EXPECT_TRUE(e.Message().contains(QStringLiteral("não"))) << e.Message().toStdString();
    }
  }
  // All three orders are still there, which shows that the refused DELETE TOP (1) removed nothing.
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM PED"), QStringLiteral("3"));
}

}  // namespace

// Parameterised tests need this instantiation to run; it supplies the backends for every TEST_P of
// the fixture.
QX_INSTANTIATE_DB_TEST(SqlServerForms);
