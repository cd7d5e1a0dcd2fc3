#include "core/Exception.h"
#include "db/SqlAdapter.h"
#include "db/postgresql/PgDialect.h"
#include "db/postgresql/PgFunctions.h"
#include "db/sqlite/SqliteDialect.h"
#include "db/sqlite/SqliteFunctions.h"
#include <gtest/gtest.h>

namespace {

#include "SqlAdapterScanTexts.inc"

struct TRun {
  bool Taken = false;
  QString Out;
  int Markers = -1;
  bool Refused = false;
};

TRun Scan(const QString& Sql, const qxsql::TDialectRules& Rules)
{
  TRun r;
  r.Taken = qxsql::AdaptPlainStatement(Sql, Rules, r.Out, &r.Markers);
  return r;
}

TRun Tree(const QString& Sql, const qxsql::TDialectRules& Rules)
{
  TRun r;
  try {
    r.Out = qxsql::AdaptStatementTree(Sql, Rules, &r.Markers);
  } catch (const EDatabaseError&) {
    r.Refused = true;
  }
  return r;
}

}  // namespace

// Wherever the one scan takes a statement, it gives byte for byte the tree's text and marker
// count: the statements the suites and benches send, and every cut of them.
TEST(SqlAdapterScan, TakenTextsAreTheTreesOwn)
{
  const qxsql::TDialectRules* dialects[] = {&TSqliteDialect::Rules(), &TPgDialect::Rules()};
  for (const qxsql::TDialectRules* rules : dialects) {
    int taken = 0, whole = 0;
    for (const char* text : kSentTexts) {
      const QString sql = QString::fromUtf8(text);
      for (qsizetype n = sql.size(); n >= 0; --n) {
        const QString cut = sql.left(n);
        const TRun scan = Scan(cut, *rules);
        if (n == sql.size()) {
          ++whole;
          taken += scan.Taken;
        }
        if (!scan.Taken)
          continue;
        const TRun tree = Tree(cut, *rules);
        ASSERT_FALSE(tree.Refused) << cut.toStdString();
        ASSERT_EQ(scan.Out, tree.Out) << cut.toStdString();
        ASSERT_EQ(scan.Markers, tree.Markers) << cut.toStdString();
      }
    }
    // many hold nothing but markers to adapt, though the table favours the rewritten forms
    EXPECT_GT(taken * 3, whole) << taken << " of " << whole;
  }
}

// The scan leaves to the tree each form the adapter rewrites, in any case, and takes the
// same text where the form stands inside a string, a quoted name or a comment.
TEST(SqlAdapterScan, EachRewrittenFormGoesToTheTree)
{
  struct Case {
    const char* Sql;
    bool Sqlite, Pg;  // taken by the scan
  } cases[] = {
      {"SELECT A FROM T WHERE B = ? AND C = ?", true, true},
      {"select a from t where b like ?", true, false},
      {"SELECT TOP 1 A FROM T", false, false},
      {"SELECT a FROM T (nolock) WHERE B = ?", true, true},
      {"SELECT A FROM T X WITH (NOLOCK, ROWLOCK) JOIN U (NOLOCK) ON U.A = X.A", true, true},
      {"SELECT A FROM T WHERE B IN (NOLOCK)", true, true},
      {"UPDATE T WITH (ROWLOCK) SET B = ? WHERE C = ?", false, false},
      {"SELECT A FROM T (NOLOCK", false, false},
      {"SELECT isnull(A, 0) FROM T", false, false},
      {"SELECT IsNull (A, 0) FROM T", false, false},
      {"SELECT GETDATE()", true, false},
      {"SELECT LEN(A), REPLACE(A, 'a', 'b') FROM T", true, false},
      {"SELECT SUBSTRING(A, 1, 2), LEFT(A, 1) FROM T", false, true},
      {"SELECT COUNT(*), SUM(A), COALESCE(MAX(B), 0) FROM T", true, true},
      {"SELECT CAST(A AS INT), convert(INT, B) FROM T", false, false},
      {"SELECT A + B FROM T", false, false},
      {"SELECT A FROM T WHERE D = '2024-01-03'", false, false},
      {"SELECT A FROM T WHERE D = '01/03/2024 10:00'", false, false},
      {"SELECT A FROM T WHERE D = '2024-13-45' AND E = '1234567890'", true, true},
      {"SELECT N'x', [NOME] FROM dbo.T", false, false},
      {"SELECT A FROM #W", false, false},
      {"SELECT @@IDENTITY", false, false},
      {"SELECT A INTO X FROM T", false, false},
      {"INSERT T VALUES (?)", false, false},
      {"INSERT INTO T VALUES (?)", true, true},
      {"DELETE T WHERE A = ?", false, false},
      {"DELETE FROM T WHERE A = ?", true, true},
      {"DELETE FROM T FROM T JOIN U ON U.A = T.A", false, false},
      {"UPDATE T SET T.A = ? WHERE B = ?", false, false},
      {"UPDATE T SET A = U.B FROM U WHERE U.C = T.C", false, false},
      {"UPDATE T SET A = X.B, C = ? WHERE X.D = ?", true, true},
      {"CREATE TABLE X (A INT)", false, false},
      {"SELECT A -- nota\rFROM T", false, false},
      {"SELECT 'TOP 1 + ISNULL(X) [N] #W', \"LIKE\" FROM T -- TOP (NOLOCK)\nWHERE A = ? /* + */", true, true},
      {"SELECT A FROM T WHERE B = 'O''NEIL ?' AND C = ?", true, true},
      {"SELECT ÁREA FROM T", false, false},
  };
  for (const Case& c : cases) {
    const QString sql = QString::fromUtf8(c.Sql);
    QString out;
    EXPECT_EQ(qxsql::AdaptPlainStatement(sql, TSqliteDialect::Rules(), out), c.Sqlite) << c.Sql;
    EXPECT_EQ(qxsql::AdaptPlainStatement(sql, TPgDialect::Rules(), out), c.Pg) << c.Sql;
  }
  // a text without markers is given back as it is, not copied
  const QString sql = QStringLiteral("SELECT A FROM T WHERE B = 'x' ORDER BY A");
  QString out;
  ASSERT_TRUE(qxsql::AdaptPlainStatement(sql, TPgDialect::Rules(), out));
  EXPECT_EQ(out.constData(), sql.constData());
  int markers = -1;
  ASSERT_TRUE(qxsql::AdaptPlainStatement(QStringLiteral("SELECT ? , (?) FROM T WHERE A IN (?, ?)"), TPgDialect::Rules(),
                                         out, &markers));
  EXPECT_EQ(out, QStringLiteral("SELECT $1 , ($2) FROM T WHERE A IN ($3, $4)"));
  EXPECT_EQ(markers, 4);
}

// Every call a backend rewrites is named by its list of rewritten calls, which the scan trusts.
TEST(SqlAdapterScan, RewrittenCallsAreNamed)
{
  const char* const names[] = {"ISNULL",
                               "GETDATE",
                               "LEN",
                               "CHARINDEX",
                               "REPLACE",
                               "REPLICATE",
                               "DATEADD",
                               "DATEDIFF",
                               "DATEPART",
                               "YEAR",
                               "MONTH",
                               "DAY",
                               "SQUARE",
                               "SUBSTRING",
                               "LEFT",
                               "RIGHT",
                               "SCOPE_IDENTITY",
                               "COALESCE",
                               "COUNT",
                               "SUM",
                               "MAX",
                               "MIN",
                               "AVG",
                               "ROUND",
                               "ABS",
                               "UPPER",
                               "LOWER",
                               "LTRIM",
                               "RTRIM",
                               "TRIM",
                               "SUBSTR",
                               "CONCAT",
                               "NULLIF",
                               "IIF",
                               "STR",
                               "SPACE",
                               "CHAR",
                               "ASCII",
                               "NEWID",
                               "FLOOR",
                               "CEILING",
                               "POWER",
                               "SIGN",
                               "DATENAME",
                               "EOMONTH",
                               "FORMAT",
                               "STUFF",
                               "REVERSE",
                               "PATINDEX",
                               "QX_UNACCENT",
                               "EXISTS",
                               "LENGTH",
                               "INSTR",
                               "STRFTIME",
                               "TO_CHAR"};
  const QStringList args[] = {{}, {"DAY"}, {"DAY", "X"}, {"DAY", "X", "Y"}};
  using TRewrite = bool (*)(const QString&, const QStringList&, QString&);
  using TNamed = bool (*)(QStringView);
  const std::pair<TRewrite, TNamed> backends[] = {{&TSqliteFunctions::Rewrite, &TSqliteFunctions::Rewrites},
                                                  {&TPgFunctions::Rewrite, &TPgFunctions::Rewrites}};
  for (const auto& [rewrite, named] : backends)
    for (const char* name : names)
      for (const QStringList& a : args) {
        QString out;
        bool changed = true;
        try {
          changed = rewrite(QString::fromLatin1(name), a, out);
        } catch (const Exception&) {
        }
        if (changed) {
          EXPECT_TRUE(named(QString::fromLatin1(name))) << name << "/" << a.size();
          EXPECT_TRUE(named(QString::fromLatin1(name).toLower())) << name;
        }
      }
}
