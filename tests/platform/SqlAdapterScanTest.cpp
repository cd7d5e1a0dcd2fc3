/*
 * Holds two ways of adapting a statement against each other: qxsql::AdaptPlainStatement, a scan
 * that may decline a text, and qxsql::AdaptStatementTree, which adapts it or throws. Where the
 * scan accepts, its text and marker count must equal the tree's. Since declining alone proves
 * nothing wrong, further checks pin which forms are declined and that enough texts are accepted.
 * Scan, Tree and ScanNamed turn a call into a plain record, so that loops can compare results over
 * many texts and both dialects. For ":NAME" markers the reference is TParams::ReplaceMarkers
 * followed by the scan without names.
 */
#include "core/Exception.h"
#include "db/SqlAdapter.h"
#include "db/TParams.h"
#include "db/postgresql/PgDialect.h"
#include "db/postgresql/PgFunctions.h"
#include "db/sqlite/SqliteDialect.h"
#include "db/sqlite/SqliteFunctions.h"
#include <gtest/gtest.h>

namespace {

#include "SqlAdapterScanTexts.inc"

// The outcome of either path. Scan fills Taken and Tree fills Refused, so the field that belongs
// to the other path keeps its default. Out and Markers are worth reading only after a scan that
// took the text or a tree that didn't refuse it.
struct TRun {
  bool Taken = false;
  QString Out;
  // No real count is negative, so -1 shows that the adapter never set it.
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
  // Only EDatabaseError counts as a refusal. Another exception leaves the function and fails the
  // test, instead of passing as an ordinary answer.
  try {
    r.Out = qxsql::AdaptStatementTree(Sql, Rules, &r.Markers);
  } catch (const EDatabaseError&) {
    r.Refused = true;
  }
  return r;
}

// The scan's own finding of ":NAME" markers.
struct TNamedRun {
  bool Taken = false;
  // Parsed is the statement with "?" in place of its named markers, and Names lists those markers
  // in text order, repeats included.
  qxsql::TNamedMarkers Named;
  QString Out;
  int Markers = -1;
};

TNamedRun ScanNamed(const QString& Sql, const qxsql::TDialectRules& Rules)
{
  TNamedRun r;
  // Passing the fifth argument is what makes the scan look for ":NAME" markers; Scan leaves it out
  // and so deals with "?" alone.
  r.Taken = qxsql::AdaptPlainStatement(Sql, Rules, r.Out, &r.Markers, &r.Named);
  return r;
}

// The markers' rule on its own, as a query's parameters are read.
QString MarkersByTheRule(const QString& Sql, QStringList& Names)
{
  // The callback adds to the caller's list, so names left from an earlier text have to go first.
  Names.clear();
  return TParams::ReplaceMarkers(Sql, [&](const QString& Name) {
    Names << Name;
    return QStringLiteral("?");
  });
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
      // Cutting one character at a time leaves open strings, half comments and half words, where a
      // scan and a parser are most likely to disagree. The count runs down to the empty text, and
      // the loop ends because qsizetype is signed.
      for (qsizetype n = sql.size(); n >= 0; --n) {
        const QString cut = sql.left(n);
        const TRun scan = Scan(cut, *rules);
        if (n == sql.size()) {
          ++whole;
          // Only the whole statement counts towards the share taken; the cuts would swamp it.
          taken += scan.Taken;
        }
        // Declining is a valid answer at any length, because the tree is there to handle the text.
        if (!scan.Taken)
          continue;
        const TRun tree = Tree(cut, *rules);
        // A text the tree refuses must not slip through the scan, or a bad statement would be sent
        // where an error was due.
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
  // The two flags differ where one backend needs a rewrite and the other doesn't: LIKE and LEN are
  // left to the tree only for PostgreSQL, SUBSTRING and LEFT only for SQLite. Near misses sit
  // beside the real forms. '2024-01-03' is declined as a date, while '2024-13-45' is no date and
  // is taken; NOLOCK is a hint after a table but an ordinary name in B IN (NOLOCK).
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
      {"SELECT T.ÁREA, X FROM T", false, false},
      {"SELECT AÉ, X FROM T", false, false},
      {"SELECT T.A1, X2.B§ FROM T\u00a0WHERE B = ?", true, true},
  };
  for (const Case& c : cases) {
    const QString sql = QString::fromUtf8(c.Sql);
    QString out;
    EXPECT_EQ(qxsql::AdaptPlainStatement(sql, TSqliteDialect::Rules(), out), c.Sqlite) << c.Sql;
    // The text in out is compared only after a take, since a declined scan promises nothing about
    // it.
    if (c.Sqlite) {
      EXPECT_EQ(out, Tree(sql, TSqliteDialect::Rules()).Out) << c.Sql;
    }
    EXPECT_EQ(qxsql::AdaptPlainStatement(sql, TPgDialect::Rules(), out), c.Pg) << c.Sql;
    if (c.Pg) {
      EXPECT_EQ(out, Tree(sql, TPgDialect::Rules()).Out) << c.Sql;
    }
  }
  // a text without markers is given back as it is, not copied
  const QString sql = QStringLiteral("SELECT A FROM T WHERE B = 'x' ORDER BY A");
  QString out;
  ASSERT_TRUE(qxsql::AdaptPlainStatement(sql, TPgDialect::Rules(), out));
  // Equal data pointers mean both strings share one buffer through QString's implicit sharing.
  // Comparing the contents would not notice a copy.
  EXPECT_EQ(out.constData(), sql.constData());
  int markers = -1;
  ASSERT_TRUE(qxsql::AdaptPlainStatement(QStringLiteral("SELECT ? , (?) FROM T WHERE A IN (?, ?)"), TPgDialect::Rules(),
                                         out, &markers));
  // PostgreSQL markers are numbered from 1 in text order, so four "?" become $1 to $4 and the
  // count is the last number.
  EXPECT_EQ(out, QStringLiteral("SELECT $1 , ($2) FROM T WHERE A IN ($3, $4)"));
  EXPECT_EQ(markers, 4);
}

// Every call a backend rewrites is named by its list of rewritten calls, which the scan trusts.
TEST(SqlAdapterScan, RewrittenCallsAreNamed)
{
  // The list also holds calls that a backend may leave alone. They cost nothing, because a name is
  // checked only when a rewrite happens.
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
  // From none to three arguments, since a rewrite may depend on how many there are. DAY comes
  // first because calls such as DATEADD and DATEPART expect a date part there.
  const QStringList args[] = {{}, {"DAY"}, {"DAY", "X"}, {"DAY", "X", "Y"}};
  using TRewrite = bool (*)(const QString&, const QStringList&, QString&);
  using TNamed = bool (*)(QStringView);
  const std::pair<TRewrite, TNamed> backends[] = {{&TSqliteFunctions::Rewrite, &TSqliteFunctions::Rewrites},
                                                  {&TPgFunctions::Rewrite, &TPgFunctions::Rewrites}};
  for (const auto& [rewrite, named] : backends)
    for (const char* name : names)
      for (const QStringList& a : args) {
        QString out;
        // Starts as true so that a throw counts as a rewrite: the assignment is then skipped and
        // the flag stays set. A backend that rejects a call still has to name it, or the scan
        // would pass the call through unadapted.
        bool changed = true;
        try {
          changed = rewrite(QString::fromLatin1(name), a, out);
        } catch (const Exception&) {
        }
        // The check runs one way. A name may be listed although nothing changes for these
        // arguments, which only sends a statement to the tree without need.
        if (changed) {
          EXPECT_TRUE(named(QString::fromLatin1(name))) << name << "/" << a.size();
          // SQL names ignore case, so the list has to know the lower-case spelling as well.
          EXPECT_TRUE(named(QString::fromLatin1(name).toLower())) << name;
        }
      }
}

// Where the scan also finds ":NAME" markers, it gives the markers' rule's text and names and the
// adaptation of that text, byte for byte; and it takes every statement whose text the scan alone
// adapts, but for a PostgreSQL body the rule would read into. Every text sent, the same with its
// "?" markers named, a table of marker forms, and every cut of them.
TEST(SqlAdapterScan, NamedMarkersFoundByTheSameScan)
{
  // Some of these are picked by position at the end of the test (2, 7 and 8 to 14), so a new form
  // belongs after the last one.
  const char* const forms[] = {
      "SELECT * FROM TPEDIDO WHERE CODCOLIGADA = :CODCOLIGADA AND ID >= :ID ORDER BY ID",
      "UPDATE TITEM SET QTD = :QTD WHERE CODCOLIGADA = :1 AND ID = :2",
      "SELECT A FROM T (NOLOCK) WHERE B = :B AND C = ':C' AND D = :B -- :X\n AND E = ?",
      "SELECT \"A:B\", 'O'':NEIL', X::TEXT, Y:::Z, :W::INT FROM T /* :Q */ WHERE N = :Ñome_1",
      "SELECT A FROM T WHERE A = :A:B AND B = : C AND C = :_ AND D IN (:D1, :D2)",
      "SELECT A FROM T X WITH (NOLOCK) JOIN U (NOLOCK) ON U.A = X.A WHERE X.B = :B",
      "INSERT INTO T (A, B) VALUES (:A, :B)",
      "DELETE FROM T WHERE A = :A AND B LIKE :B",
      "SELECT ISNULL(A, :A) FROM T WHERE B = :B",
      "SELECT TOP 1 A FROM T WHERE B = :B",
      "SELECT [A] FROM T WHERE B = :B",
      "SELECT A FROM T WHERE D = '2024-01-03' AND B = :B",
      "SELECT $$ :X $$, $t$:Y$t$ FROM T WHERE B = :B",
      "SELECT A -- :X\rFROM T WHERE B = :B",
      "CREATE TABLE X (A INT DEFAULT 1)",
      "SELECT T.A1, X2.B§ FROM T WHERE T.A1=:A1 AND B=2:B\u00a0AND C = :C AND D = ?",
      "SELECT T.ÁREA FROM T WHERE B = :B",
  };
  std::vector<QString> texts;
  for (const char* f : forms)
    texts.push_back(QString::fromUtf8(f));
  for (const char* t : kSentTexts) {
    QString named = QString::fromUtf8(t);
    int k = 0;
    // Numbers the markers as it goes: "A = ? AND B = ?" becomes "A = :P1 AND B = :P2". A "?"
    // inside a string or comment is renamed too, which gives names that the scan must not take for
    // markers. The search can resume at the same place because the inserted text holds no "?".
    for (qsizetype at = named.indexOf(u'?'); at >= 0; at = named.indexOf(u'?', at))
      named.replace(at, 1, QStringLiteral(":P%1").arg(++k));
    texts.push_back(QString::fromUtf8(t));
    texts.push_back(named);
  }
  const qxsql::TDialectRules* dialects[] = {&TSqliteDialect::Rules(), &TPgDialect::Rules()};
  for (const qxsql::TDialectRules* rules : dialects) {
    int taken = 0;
    for (const QString& sql : texts) {
      for (qsizetype n = sql.size(); n >= 0; --n) {
        const QString cut = sql.left(n);
        const TNamedRun scan = ScanNamed(cut, *rules);
        QStringList names;
        const QString parsed = MarkersByTheRule(cut, names);
        // The reference result: the rule replaces the names first, then the scan without names
        // adapts what is left.
        const TRun plain = Scan(parsed, *rules);
        // Any "$" in the cut grants the exemption for PostgreSQL bodies, whether or not it opens
        // one.
        const bool body = cut.contains(u'$');
        if (!scan.Taken) {
          // Declining is allowed here only if the plain scan declines the parsed text too.
          // Otherwise finding the names would cost a statement its quick path.
          ASSERT_TRUE(!plain.Taken || body) << cut.toStdString();
          continue;
        }
        taken += n == sql.size();
        ASSERT_EQ(scan.Named.Parsed, parsed) << cut.toStdString();
        ASSERT_EQ(scan.Named.Names, names) << cut.toStdString();
        ASSERT_TRUE(plain.Taken) << cut.toStdString();
        ASSERT_EQ(scan.Out, plain.Out) << cut.toStdString();
        ASSERT_EQ(scan.Markers, plain.Markers) << cut.toStdString();
      }
    }
    EXPECT_GT(taken * 3, int(texts.size())) << taken << " of " << texts.size();
  }

  // as the scan and the rule give them
  const QString sql = QString::fromUtf8(forms[2]);
  const TNamedRun pg = ScanNamed(sql, TPgDialect::Rules());
  ASSERT_TRUE(pg.Taken);
  EXPECT_EQ(pg.Named.Parsed,
            QStringLiteral("SELECT A FROM T (NOLOCK) WHERE B = ? AND C = ':C' AND D = ? -- :X\n AND E = ?"));
  EXPECT_EQ(pg.Named.Names, QStringList({QStringLiteral("B"), QStringLiteral("B")}));
  EXPECT_EQ(pg.Out, QStringLiteral("SELECT A FROM T WHERE B = $1 AND C = ':C' AND D = $2 -- :X\n AND E = $3"));
  EXPECT_EQ(pg.Markers, 3);
  // a text without named markers is its own parsed text; the forms left to the full adaptation
  const QString none = QStringLiteral("SELECT A FROM T WHERE B = ?");
  const TNamedRun own = ScanNamed(none, TSqliteDialect::Rules());
  ASSERT_TRUE(own.Taken);
  // With no names to replace, the parsed text shares the buffer of the statement instead of being
  // a copy.
  EXPECT_EQ(own.Named.Parsed.constData(), none.constData());
  EXPECT_TRUE(own.Named.Names.isEmpty());
  // These run from the ISNULL call to CREATE TABLE, and include the $$ body and the comment ended
  // by a lone carriage return.
  for (int f : {8, 9, 10, 11, 12, 13, 14})
    EXPECT_FALSE(ScanNamed(QString::fromUtf8(forms[f]), TPgDialect::Rules()).Taken) << forms[f];
  // Form 7 has a LIKE, which PostgreSQL needs rewritten and SQLite doesn't, so the same text is
  // declined for one and taken for the other.
  EXPECT_FALSE(ScanNamed(QString::fromUtf8(forms[7]), TPgDialect::Rules()).Taken);
  EXPECT_TRUE(ScanNamed(QString::fromUtf8(forms[7]), TSqliteDialect::Rules()).Taken);
}
