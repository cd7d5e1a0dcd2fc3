#include "db/SqlAdapter.h"
#include "core/Exception.h"
#include "db/postgresql/PgDialect.h"
#include "db/sqlite/SqliteDialect.h"
#include <gtest/gtest.h>

namespace {

// T (ID, DOC text, DATA date), U (DOC date, NOME text); any other table is unknown.
class TFakeColumns : public qxsql::TColumnSource {
public:
  std::shared_ptr<const qxsql::TTableColumns> Columns(const QString& Table) const override
  {
    ++Questions;
    auto c = std::make_shared<qxsql::TTableColumns>();
    if (Table.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0 || Table == u"\"#W\"") {
      c->Names = {"ID", "DOC", "DATA"};
      c->Text = {{"ID", false}, {"DOC", true}, {"DATA", false}};
    } else if (Table.compare(QLatin1String("U"), Qt::CaseInsensitive) == 0) {
      c->Names = {"DOC", "NOME"};
      c->Text = {{"DOC", false}, {"NOME", true}};
    } else {
      return nullptr;
    }
    return c;
  }
  mutable int Questions = 0;
};

const char* const kDate = "'2024-01-03 00:00:00.000'";

QString Adapt(const char* Sql, const qxsql::TColumnSource* Columns)
{
  return TSqliteDialect::AdaptStatement(QString::fromUtf8(Sql), nullptr, Columns);
}

}  // namespace

// Where a date-looking literal meets a text column it stays as written; wherever the column
// is a date, unknown, ambiguous or inside an expression it becomes the stored date form.
TEST(SqlAdapter, DateLiteralStaysTextWhereItMeetsATextColumn)
{
  struct Case {
    const char* Sql;
    int Kept;  // literals '01/03/2024' left as written
    int Converted;
  } cases[] = {
      {"SELECT * FROM T WHERE DOC = '01/03/2024' AND DATA = '01/03/2024'", 1, 1},
      {"SELECT * FROM T X WHERE '01/03/2024' <> X.DOC OR X.DATA <= '01/03/2024'", 1, 1},
      {"SELECT * FROM T WHERE T.DOC >= '01/03/2024' AND '01/03/2024' > T.DATA", 1, 1},
      {"SELECT * FROM T WHERE DOC BETWEEN '01/03/2024' AND '01/03/2024' AND DATA BETWEEN '01/03/2024' AND "
       "'01/03/2024'",
       2, 2},
      {"SELECT * FROM T WHERE DOC NOT IN ('01/03/2024', N'01/03/2024') AND DATA IN ('01/03/2024')", 2, 1},
      {"SELECT * FROM [T] AS A INNER JOIN U B (NOLOCK) ON B.NOME = A.DOC WHERE B.NOME = '01/03/2024' AND "
       "B.DOC = '01/03/2024' AND A.DOC = '01/03/2024'",
       2, 1},
      // unqualified: the one table of the level that has the column (where another one had it
      // too, the name would be ambiguous)
      {"SELECT * FROM T, U WHERE NOME = '01/03/2024' AND DATA = '01/03/2024'", 1, 1},
      {"SELECT * FROM T, V WHERE DOC = '01/03/2024'", 1, 0},
      // ambiguous, unknown, derived, expression, function argument, CASE: as SQL Server reads a date
      {"SELECT * FROM T, U WHERE DOC = '01/03/2024'", 0, 1},
      {"SELECT * FROM T, V WHERE NOVA = '01/03/2024'", 0, 1},
      {"SELECT * FROM V WHERE V.DOC = '01/03/2024'", 0, 1},
      {"SELECT * FROM (SELECT DATA AS DOC FROM T) X WHERE X.DOC = '01/03/2024'", 0, 1},
      {"SELECT * FROM T WHERE DOC + 'x' = '01/03/2024' OR DOC = '01/03/2024' + 'x'", 0, 2},
      {"SELECT * FROM T WHERE ISNULL(DOC, '01/03/2024') = DOC", 0, 1},
      {"SELECT CASE WHEN DOC = '01/03/2024' THEN '01/03/2024' END FROM T", 1, 1},
      // levels: a subquery resolves through its own tables, then the outer ones
      {"SELECT * FROM T WHERE ID IN (SELECT 1 FROM U WHERE DOC = '01/03/2024' AND T.DOC = '01/03/2024')", 1, 1},
      {"SELECT * FROM U WHERE EXISTS (SELECT 1 FROM T WHERE DOC = '01/03/2024') UNION SELECT * FROM U WHERE "
       "DOC = '01/03/2024'",
       1, 1},
      // writes
      {"INSERT INTO T (DATA, DOC) VALUES ('01/03/2024', '01/03/2024'), ('01/03/2024', N'01/03/2024')", 2, 2},
      {"INSERT T VALUES (1, '01/03/2024', '01/03/2024')", 1, 1},
      {"INSERT INTO T (DOC, DATA) SELECT '01/03/2024' AS A, '01/03/2024' FROM U", 1, 1},
      {"INSERT INTO T (DOC, DATA) VALUES ('01/03/2024')", 0, 1},
      {"INSERT INTO V (DOC) VALUES ('01/03/2024')", 0, 1},
      {"UPDATE T SET DOC = '01/03/2024', T.DATA = '01/03/2024' WHERE DOC = '01/03/2024'", 2, 1},
      // (the condition stands twice in the rewritten statement)
      {"UPDATE X SET DOC = '01/03/2024' FROM T X JOIN U ON U.NOME = X.DOC WHERE X.DOC <> '01/03/2024'", 2, 1},
      {"DELETE FROM #W WHERE DOC = '01/03/2024' AND DATA = '01/03/2024'", 1, 1},
  };
  TFakeColumns columns;
  for (const Case& c : cases) {
    const QString out = Adapt(c.Sql, &columns);
    EXPECT_EQ(out.count(QLatin1String("'01/03/2024'")), c.Kept) << c.Sql << "\n" << out.toStdString();
    EXPECT_EQ(out.count(QLatin1String(kDate)), c.Converted) << c.Sql << "\n" << out.toStdString();
    // without the columns every one of them is a date, as before
    const QString plain = Adapt(c.Sql, nullptr);
    EXPECT_EQ(plain.count(QLatin1String(kDate)), c.Kept + c.Converted) << c.Sql;
  }
  // a LIKE pattern stays text, as before
  EXPECT_EQ(Adapt("SELECT * FROM U WHERE DOC LIKE '01/03/2024'", &columns),
            QStringLiteral("SELECT * FROM U WHERE DOC LIKE '01/03/2024'"));
}

// The columns are asked only for statements that hold a date-looking literal.
TEST(SqlAdapter, ColumnsAskedOnlyWhereADateLiteralStands)
{
  TFakeColumns columns;
  Adapt("SELECT * FROM T, U WHERE DOC = 'x' AND ID = ? AND DATA > GETDATE()", &columns);
  EXPECT_EQ(columns.Questions, 0);
  Adapt("SELECT * FROM T, U WHERE NOME = '01/03/2024'", &columns);
  EXPECT_EQ(columns.Questions, 2);
}

// A statement cut short or malformed is passed on as written or refused with the syntax
// message; the adapter never reads past its tokens.
TEST(SqlAdapter, MalformedStatementsGetASyntaxMessage)
{
  struct Case {
    const char* Sql;
    bool Refused;
  } cases[] = {
      {"UPDATE T SET A = 1 FROM", true},
      {"UPDATE T SET A = 1 FROM WHERE A = 2", true},
      {"UPDATE T SET A = 1 FROM ;", true},
      {"DELETE FROM T FROM", true},
      {"DELETE T FROM WHERE ID = 1", true},
      {"SELECT TOP", false},
      {"SELECT TOP FROM T", true},
      {"SELECT DISTINCT TOP", false},
      {"SELECT CONVERT(", false},
      {"SELECT CONVERT(VARCHAR(10), GETDATE(), ", true},
      {"SELECT CONVERT(VARCHAR(10), X, 103 FROM T", true},
      {"SELECT CAST(X AS", false},
      {"EXEC", false},
      {"SELECT * INTO", false},
      {"SELECT A FROM T WHERE A LIKE", false},
      {"SELECT A FROM T WHERE LIKE 'x'", false},
      {"INSERT INTO", false},
      {"UPDATE", false},
      {"UPDATE T SET", false},
      {"SELECT ISNULL(", false},
      {"SELECT A + ", false},
      {"SELECT ) FROM (", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Sql);
    for (int pg = 0; pg < 2; ++pg) {
      const QString sql = QString::fromUtf8(c.Sql);
      try {
        const QString out = pg ? TPgDialect::AdaptStatement(sql) : TSqliteDialect::AdaptStatement(sql);
        EXPECT_FALSE(c.Refused) << out.toStdString();
      } catch (const EDatabaseError& e) {
        EXPECT_TRUE(c.Refused) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Erro de sintaxe no comando SQL:")) ||
                    e.Message().startsWith(QStringLiteral("A forma ")))
            << e.Message().toStdString();
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
      }
    }
  }
  // every cut of statements that use each rewrite: a result or the system's message
  const char* const whole[] = {
      "UPDATE T SET DOC = U.NOME, ID = 1 FROM T INNER JOIN U ON U.DOC = T.DATA WHERE T.ID = ?;",
      "DELETE T FROM T X (NOLOCK) JOIN U ON U.DOC = X.DATA WHERE X.DOC = '01/03/2024'",
      "SELECT DISTINCT TOP (?) ISNULL(A, 0) + 'x', CONVERT(VARCHAR(10), DATA, 103) INTO #W FROM T WITH (NOLOCK) "
      "WHERE DOC BETWEEN '01/03/2024' AND '01/04/2024' AND NOME NOT LIKE N'%a%' AND ID IN (SELECT ID FROM U)",
      "INSERT INTO T (ID, DOC) SELECT 1, '01/03/2024' FROM U WHERE DOC = '01/03/2024'",
  };
  TFakeColumns columns;
  for (const char* w : whole) {
    const QString sql = QString::fromUtf8(w);
    for (qsizetype n = 0; n <= sql.size(); ++n) {
      const QString cut = sql.left(n);
      for (int pg = 0; pg < 2; ++pg) {
        try {
          pg ? TPgDialect::AdaptStatement(cut, nullptr, &columns)
             : TSqliteDialect::AdaptStatement(cut, nullptr, &columns);
        } catch (const Exception&) {
        } catch (const std::exception& e) {
          ADD_FAILURE() << cut.toStdString() << ": " << e.what();
        }
      }
    }
  }
}
