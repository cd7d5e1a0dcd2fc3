/*
 * Checks how text columns compare on SQLite and PostgreSQL, first in the DDL that the dialects
 * produce and then in live queries. The DDL test compares whole statements and needs no database.
 * The fixture builds PESSOA with columns that ignore case and accents beside one that compares
 * byte-wise, and fills it with four rows chosen to tell the two apart. The remaining tests run
 * conditions, sorting and a duplicate key against it, and read the query plan to see that equality
 * still goes through an index.
 */
#include "DbFixture.h"
#include "core/Exception.h"
#include "db/SqlAdapter.h"
#include "db/TDatabase.h"
#include "db/postgresql/PgDialect.h"
#include "db/sqlite/SqliteDialect.h"
#include <gtest/gtest.h>

namespace {

using qxtest::SelectAll;

// The column definitions that the DDL translation gives each backend.
TEST(TextCollationDdl, TextColumnsGetTheirCollation)
{
  struct Case {
    const char* Ddl;
    const char* Sqlite;
    const char* Pg;
  };
  // The collation goes straight after the type and its length, ahead of NOT NULL or DEFAULT, and a
  // column that already names one, such as F, keeps it. Byte-wise columns need no clause on
  // SQLite, whose default is binary comparison; on PostgreSQL the default depends on the database,
  // so "C" is written out.
  const Case cases[] = {
      {"CREATE TABLE T (A VARCHAR(10) NOT NULL, B INTEGER, C CHAR(1) DEFAULT 'x', PRIMARY KEY (A))",
       "CREATE TABLE T (A VARCHAR(10) COLLATE QXCI NOT NULL, B INTEGER, C CHAR(1) COLLATE QXCI DEFAULT 'x', PRIMARY "
       "KEY (A))",
       "CREATE TABLE T (A VARCHAR(10) COLLATE qxci NOT NULL, B INTEGER, C CHAR(1) COLLATE qxci DEFAULT 'x', PRIMARY "
       "KEY (A))"},
      // hierarchical codes and passwords compare byte-wise
      {"CREATE TABLE T (CODCCUSTO VARCHAR(25), SENHA VARCHAR(8), \"NOME\" NVARCHAR(5))",
       "CREATE TABLE T (CODCCUSTO VARCHAR(25), SENHA VARCHAR(8), \"NOME\" NVARCHAR(5) COLLATE QXCI)",
       "CREATE TABLE T (CODCCUSTO VARCHAR(25) COLLATE \"C\", SENHA VARCHAR(8) COLLATE \"C\", \"NOME\" VARCHAR(5) "
       "COLLATE qxci)"},
      {"ALTER TABLE T ADD COLUMN D TEXT", "ALTER TABLE T ADD COLUMN D TEXT COLLATE QXCI",
       "ALTER TABLE T ADD COLUMN D TEXT COLLATE qxci"},
      {"CREATE TABLE T (E CHARACTER VARYING(3), F VARCHAR(3) COLLATE NOCASE)",
       "CREATE TABLE T (E CHARACTER VARYING(3) COLLATE QXCI, F VARCHAR(3) COLLATE NOCASE)",
       "CREATE TABLE T (E CHARACTER VARYING(3) COLLATE qxci, F VARCHAR(3) COLLATE NOCASE)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TSqliteDialect::AdaptSchemaStatement(QString::fromUtf8(c.Ddl)), QString::fromUtf8(c.Sqlite)) << c.Ddl;
    EXPECT_EQ(TPgDialect::AdaptSchemaStatement(QString::fromUtf8(c.Ddl)), QString::fromUtf8(c.Pg)) << c.Ddl;
    // The general entry point must give the same result, so that DDL sent as an ordinary statement
    // does not create columns without their collation.
    EXPECT_EQ(TPgDialect::AdaptStatement(QString::fromUtf8(c.Ddl)), QString::fromUtf8(c.Pg)) << c.Ddl;
  }
  // a cast or a function's type is no column
  const QString view = QStringLiteral("CREATE VIEW V AS SELECT CAST(X AS VARCHAR(10)) AS Y, CAST(Z AS TEXT) FROM U");
  EXPECT_FALSE(TSqliteDialect::AdaptSchemaStatement(view).contains(QStringLiteral("COLLATE")));
  EXPECT_FALSE(TPgDialect::AdaptSchemaStatement(view).contains(QStringLiteral("COLLATE")));
  EXPECT_FALSE(TPgDialect::AdaptSchemaStatement(QStringLiteral("CREATE FUNCTION F(TEXT) RETURNS TEXT AS 'x'"))
                   .contains(QStringLiteral("COLLATE")));
}

class TextCollation : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    qxtest::DbTest::SetUp();
    Db->Execute(QStringLiteral("CREATE TABLE PESSOA (COD VARCHAR(10) NOT NULL, NOME VARCHAR(40), CODCCUSTO "
                               "VARCHAR(25), PRIMARY KEY (COD))"),
                {});
    Db->Execute(QStringLiteral("CREATE INDEX PESSOA_NOME ON PESSOA (NOME)"), {});
    // "01.A" and "01.a" differ only in case and must stay distinct in CODCCUSTO, while the accents
    // in "João" and "Érico" must not matter in NOME.
    const char* rows[][3] = {{"p1", "Ana", "01.02.003"},
                             {"p2", "João", "01.02"},
                             {"p3", "bruno", "01.A"},
                             {"p4", "Érico", "01.a"}};
    for (const auto& r : rows)
      Db->Execute(QStringLiteral("INSERT INTO PESSOA (COD, NOME, CODCCUSTO) VALUES (?, ?, ?)"),
                  {TSqlValue{QString::fromUtf8(r[0]), ftString}, TSqlValue{QString::fromUtf8(r[1]), ftString},
                   TSqlValue{QString::fromUtf8(r[2]), ftString}});
  }

  QStringList Column(const QString& Sql, const QList<TSqlValue>& Values = {})
  {
    QStringList out;
    for (const QVariantList& r : SelectAll(*Db, Sql, Values))
      out << r.value(0).toString();
    return out;
  }
};

TEST_P(TextCollation, ComparesWithoutCaseAndAccents)
{
  struct Case {
    const char* Where;
    QString Value;  // for the "?" marker, when the condition has one
    QStringList Codes;
  };
  // The subquery case compares 'P3', the result of UPPER, with the stored 'p3', so a function on
  // one side must not bring back exact comparison. The range from '01.02' up to but not including
  // '01.03' picks a code and those below it: "01.02" and "01.02.003" fall inside, "01.A" outside
  // because 'A' sorts after the digits.
  const Case cases[] = {
      {"NOME = 'ana'", {}, {"p1"}},
      {"NOME = ?", QStringLiteral("ANA"), {"p1"}},
      {"NOME = 'JOAO'", {}, {"p2"}},
      {"NOME = ?", QStringLiteral("erico"), {"p4"}},
      {"NOME <> 'ANA'", {}, {"p2", "p3", "p4"}},
      {"NOME IN ('joão', 'ERICO')", {}, {"p2", "p4"}},
      {"NOME LIKE '%joao%'", {}, {"p2"}},
      {"NOME LIKE 'BR%'", {}, {"p3"}},
      {"COD = 'P3'", {}, {"p3"}},
      {"COD IN (SELECT UPPER(COD) FROM PESSOA WHERE NOME = 'BRUNO')", {}, {"p3"}},
      // hierarchical codes compare byte-wise
      {"CODCCUSTO = '01.a'", {}, {"p4"}},
      {"CODCCUSTO >= '01.02' AND CODCCUSTO < '01.03'", {}, {"p1", "p2"}},
      // substring searches still work on such columns
      {"CHARINDEX('r', NOME) > 0", {}, {"p3", "p4"}},
      {"REPLACE(NOME, 'n', '') = 'Aa'", {}, {"p1"}},
  };
  for (const Case& c : cases) {
    QList<TSqlValue> values;
    // An entry written as {} is a null QString and binds nothing; testing for an empty string
    // instead would also drop a deliberate empty value.
    if (!c.Value.isNull())
      values << TSqlValue{c.Value, ftString};
    const QString sql = QStringLiteral("SELECT COD FROM PESSOA WHERE %1 ORDER BY COD").arg(QString::fromUtf8(c.Where));
    EXPECT_EQ(Column(sql, values), c.Codes) << c.Where;
  }
  // ORDER BY ignores case and accents; codes sort by their bytes
  EXPECT_EQ(Column(QStringLiteral("SELECT NOME FROM PESSOA ORDER BY NOME")),
            QStringList({"Ana", "bruno", "Érico", "João"}));
  // A code sorts before its own extensions, and 'A' (65) before 'a' (97).
  EXPECT_EQ(Column(QStringLiteral("SELECT CODCCUSTO FROM PESSOA ORDER BY CODCCUSTO")),
            QStringList({"01.02", "01.02.003", "01.A", "01.a"}));
  // Eight names go in, the four stored ones and their upper-case forms; each pair counts as one,
  // which gives 4.
  EXPECT_EQ(Column(QStringLiteral("SELECT COUNT(DISTINCT NOME) FROM (SELECT NOME FROM PESSOA UNION ALL SELECT "
                                  "UPPER(NOME) FROM PESSOA) X")),
            QStringList({"4"}));
  // a key that differs only in case is the same key
  EXPECT_THROW(Db->Execute(QStringLiteral("INSERT INTO PESSOA (COD, NOME) VALUES ('P1', 'outra')"), {}),
               EDBEngineError);
}

// Equality on an indexed text column still searches the index.
TEST_P(TextCollation, IndexesServeEquality)
{
  // SET LOCAL lasts only until the transaction ends, so the rollback below also gives the planner
  // its normal settings back.
  Db->StartTransaction();
  QString plan;
  if (IsPostgreSQL()) {
    // With only four rows PostgreSQL would rather read the whole table. Discouraging that shows
    // whether the index can serve the condition at all, which it cannot when the collations
    // differ.
    Db->Execute(QStringLiteral("SET LOCAL enable_seqscan = off"), {});
    plan = Column(QStringLiteral("EXPLAIN SELECT COD FROM PESSOA WHERE NOME = 'joao'")).join(u'\n');
    EXPECT_TRUE(plan.contains(QStringLiteral("Index"))) << plan.toStdString();
    // Unquoted names are folded to lower case, and PostgreSQL names the primary key's index after
    // the table, hence pessoa_pkey further down.
    EXPECT_TRUE(plan.contains(QStringLiteral("pessoa_nome"))) << plan.toStdString();
    plan =
        Column(QStringLiteral("EXPLAIN SELECT NOME FROM PESSOA WHERE COD = ?"), {TSqlValue{"P2", ftString}}).join(u'\n');
    EXPECT_TRUE(plan.contains(QStringLiteral("pessoa_pkey"))) << plan.toStdString();
  } else {
    // SQLite puts the readable description of each plan step in the last column.
    for (const QVariantList& r :
         SelectAll(*Db, QStringLiteral("EXPLAIN QUERY PLAN SELECT COD FROM PESSOA WHERE NOME = 'joao'")))
      plan += r.last().toString() + u'\n';
    // The part that matters is "(NOME=?)": it marks a search by value, whereas a full scan can
    // also mention an index but without such a condition. Whether the index covers the query is
    // left open.
    EXPECT_TRUE(plan.contains(QStringLiteral("USING COVERING INDEX PESSOA_NOME (NOME=?)")) ||
                plan.contains(QStringLiteral("USING INDEX PESSOA_NOME (NOME=?)")))
        << plan.toStdString();
    plan.clear();
    for (const QVariantList& r :
         SelectAll(*Db, QStringLiteral("EXPLAIN QUERY PLAN SELECT NOME FROM PESSOA WHERE COD = ?"),
                   {TSqlValue{"P2", ftString}}))
      plan += r.last().toString() + u'\n';
    // SQLite generates the name of the primary key's index, so only the search condition is
    // checked.
    EXPECT_TRUE(plan.contains(QStringLiteral("(COD=?)"))) << plan.toStdString();
  }
  Db->Rollback();
}

QX_INSTANTIATE_DB_TEST(TextCollation);

}  // namespace
