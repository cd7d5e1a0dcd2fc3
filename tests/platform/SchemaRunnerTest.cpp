/*
 * Splits schema text into statements for a backend, and applies lists of named schema texts to a
 * test database, checking what the tables and QXSCHEMAVERSION hold afterwards. The splitting test
 * is plain text work; the others call RunSchema on the fixture's Db and read the outcome back
 * through Count and TableExists. QXSCHEMAVERSION has a row for an applied file with its name and a
 * checksum, and some tests overwrite that checksum to imitate an older record. Calls to RunSchema
 * within a test build on one another, so their order matters.
 */
#include "DbFixture.h"
#include "core/Exception.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include "db/TSqlBackend.h"
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

namespace {

using Files = QList<QPair<QString, QByteArray>>;

// A file of the source tree: beside this test, or under the source folder of the build
// that made this program (its CMakeCache.txt).
QString SourceRoot()
{
  // __FILE__ is the path the compiler was given, so a relative one does not tell where the tree is
  // at run time, and the build folder is looked up instead. If the cache can't be opened, root
  // stays empty and later paths resolve against the working directory.
  QString root;
  const QFileInfo self(QStringLiteral(__FILE__));
  if (self.isAbsolute())
    root = self.absoluteDir().filePath(QStringLiteral("../.."));
  else {
    QFile cache(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath() +
                QStringLiteral("/../../CMakeCache.txt"));
    // absoluteFilePath tidies the path as text: /build/bin/tests/../../CMakeCache.txt becomes
    // /build/CMakeCache.txt. Left as it was, the path would step through the program file as if it
    // were a folder and could not be opened.
    cache.setFileName(QFileInfo(cache.fileName()).absoluteFilePath());
    if (cache.open(QIODevice::ReadOnly)) {
      // The dot stops at a line end, so the group holds just the rest of that cache line.
      const auto m = QRegularExpression(QStringLiteral("CMAKE_HOME_DIRECTORY:INTERNAL=(.*)"))
                         .match(QString::fromUtf8(cache.readAll()));
      root = m.captured(1).trimmed();
    }
  }
  return root;
}

QByteArray SourceFile(const QString& Relative)
{
  QFile f(QDir(SourceRoot()).filePath(Relative));
  // EXPECT rather than ASSERT, which returns without a value and can't stand in a function that
  // returns one. A file that doesn't open fails the test, but the caller still gets an empty
  // array.
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
  return f.readAll();
}

}  // namespace

TEST(SchemaStatements, SplitsFilesPerBackend)
{
  // The traps are semicolons that end nothing (in quoted values and in the $$ body), a comment
  // after a statement, sections for one backend, and a last statement with no semicolon.
  const QByteArray text =
      "-- header comment\n"
      "CREATE TABLE A (\n  ID INTEGER, -- key\n  NOME VARCHAR(10) DEFAULT 'x;y'\n);\n"
      "\n"
      "INSERT INTO A VALUES (1, 'a;\nb'); -- trailing\n"
      "-- @postgresql\n"
      "CREATE FUNCTION F(TEXT) RETURNS TEXT AS $$\n  SELECT 1;\n  SELECT $1;\n$$ LANGUAGE SQL;\n"
      "-- @end\n"
      "-- @sqlite\n"
      "CREATE INDEX IA ON A (NOME);\n"
      "-- @end\n"
      "DROP TABLE B\n";
  const auto pg = SchemaStatements(text, QStringLiteral("postgresql"));
  // Two shared statements, the one in the backend's own section and the shared DROP TABLE make
  // four for either backend.
  ASSERT_EQ(pg.size(), 4);
  EXPECT_EQ(pg[0].Sql, QStringLiteral("CREATE TABLE A (\n  ID INTEGER, -- key\n  NOME VARCHAR(10) DEFAULT 'x;y'\n)"));
  EXPECT_EQ(pg[0].Line, 2);
  EXPECT_FALSE(pg[0].Native);
  EXPECT_EQ(pg[1].Sql, QStringLiteral("INSERT INTO A VALUES (1, 'a;\nb')"));
  EXPECT_EQ(pg[2].Sql,
            QStringLiteral("CREATE FUNCTION F(TEXT) RETURNS TEXT AS $$\n  SELECT 1;\n  SELECT $1;\n$$ LANGUAGE SQL"));
  EXPECT_TRUE(pg[2].Native);
  EXPECT_EQ(pg[3].Sql, QStringLiteral("DROP TABLE B"));
  const auto lite = SchemaStatements(text, QStringLiteral("sqlite"));
  ASSERT_EQ(lite.size(), 4);
  EXPECT_EQ(lite[2].Sql, QStringLiteral("CREATE INDEX IA ON A (NOME)"));
  EXPECT_TRUE(lite[2].Native);
  EXPECT_EQ(lite[2].Line, 16);
}

class SchemaRunner : public qxtest::DbTest {
protected:
  // Gives the first cell of the first row, so the query must return a row. A NULL cell reads as 0,
  // which one MAX(ID) check below relies on.
  int Count(const QString& Sql)
  {
    QList<QVariantList> rows;
    Db->OpenCursor(Sql, {})->Fetch(1, rows);
    return rows[0][0].toInt();
  }
  bool TableExists(const QString& Table)
  {
    // Opening the count is enough to make the backend look the name up, so a view passes too. Any
    // EDBEngineError reads as absence.
    try {
      Db->OpenCursor(QStringLiteral("SELECT COUNT(*) FROM ") + Table, {});
      return true;
    } catch (const EDBEngineError&) {
      return false;
    }
  }
};

TEST_P(SchemaRunner, AppliesOnceAndRollsBackAFailingFile)
{
  const Files good = {
      {QStringLiteral("01-a.sql"),
       "CREATE TABLE TA (CODCOLIGADA SMALLINT NOT NULL, FOTO BLOB, VALOR NUMERIC(15,4),\n"
       "  PRIMARY KEY (CODCOLIGADA));\nINSERT INTO TA (CODCOLIGADA) VALUES (1);\n"},
      {QStringLiteral("02-b.sql"),
       "CREATE TABLE TB (ID INTEGER NOT NULL PRIMARY KEY, QUANDO TIMESTAMP);\n"
       "CREATE VIEW VB AS SELECT ISNULL(ID, 0) AS ID FROM TB;\n"},
  };
  RunSchema(*Db, good);
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM TA")), 1);
  EXPECT_TRUE(TableExists(QStringLiteral("VB")));
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM QXSCHEMAVERSION")), 2);

  // again: nothing runs (the CREATE TABLE would fail, the INSERT would double)
  RunSchema(*Db, good);
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM TA")), 1);

  // a file failing half way leaves nothing of it, and the files after it wait
  Files more = good;
  more << QPair<QString, QByteArray>{QStringLiteral("03-c.sql"),
                                     "CREATE TABLE TC (ID INTEGER);\nINSERT INTO TC VALUES (1);\n"
                                     "INSERT INTO TA (CODCOLIGADA) VALUES (2);\nCREATE TABLE TC (ID INTEGER);\n"}
       << QPair<QString, QByteArray>{QStringLiteral("04-d.sql"), "CREATE TABLE TD (ID INTEGER);\n"};
  try {
    RunSchema(*Db, more);
    FAIL() << "o arquivo com erro foi aceito";
  } catch (const EDBEngineError& e) {
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Erro ao aplicar o arquivo de esquema \"03-c.sql\" (linha 4): ")))
        << e.what();
    EXPECT_EQ(e.Errors().last().Message, QStringLiteral("CREATE TABLE TC (ID INTEGER)"));
  }
  EXPECT_FALSE(Db->InTransaction());
  // Creating a table is undone as well, which works because SQLite and PostgreSQL keep DDL inside
  // transactions.
  EXPECT_FALSE(TableExists(QStringLiteral("TC")));
  EXPECT_FALSE(TableExists(QStringLiteral("TD")));
  // The row with 2 went into TA before the failure, so a count of 1 shows that the rollback also
  // covers a table made by an earlier file.
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM TA")), 1);
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM QXSCHEMAVERSION")), 2);
}

// The platform's own schema gives the functions and operators the statements rely on.
TEST_P(SchemaRunner, PlatformSchemaCompletesTheDialect)
{
  RunSchema(*Db, {{QStringLiteral("00-platform.sql"), SourceFile(QStringLiteral("schema/00-platform.sql"))}});
  Db->Execute(QStringLiteral("CREATE TABLE P (NOME VARCHAR(20), SOBRENOME VARCHAR(20), A NUMERIC(15,4), B FLOAT)"), {});
  Db->Execute(QStringLiteral("INSERT INTO P VALUES ('Zé', 'Ávila', 1.2345, 2.5)"), {});
  QList<QVariantList> rows;
  // 'Ávila' + ' ' + 'Zé' folds to 'avila ze', and 1.2345 * 2.5 = 3.08625 rounds to 3.086. In
  // PostgreSQL a NUMERIC times a FLOAT is a double, while its own ROUND takes a digit count only
  // for NUMERIC.
  Db->OpenCursor(QStringLiteral("SELECT QX_UNACCENT(SOBRENOME + ' ' + NOME), ROUND(A * B, 3) FROM P"), {})
      ->Fetch(1, rows);
  EXPECT_EQ(rows[0][0].toString(), QStringLiteral("avila ze"));
  EXPECT_DOUBLE_EQ(rows[0][1].toDouble(), 3.086);
  rows.clear();
  // Both sides are folded: 'Zé' becomes 'ze' and the pattern 'ZE%' becomes 'ze%', so the wildcard
  // has to come through the folding.
  Db->OpenCursor(QStringLiteral("SELECT COUNT(*) FROM P WHERE QX_UNACCENT(NOME) LIKE QX_UNACCENT(?)"),
                 {{QStringLiteral("ZE%"), ftString}})
      ->Fetch(1, rows);
  EXPECT_EQ(rows[0][0].toInt(), 1);
  if (IsPostgreSQL()) {  // "+" of two text columns, which the statement adaptation cannot see
    rows.clear();
    Db->OpenCursor(QStringLiteral("SELECT NOME + SOBRENOME FROM P"), {})->Fetch(1, rows);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("ZéÁvila"));
  }
}

// Steps run in name order whatever order they come in, a step missing below later ones is
// still applied, and an applied step whose text changed stops everything before it runs.
TEST_P(SchemaRunner, StepsRunOnceInOrderAndAnAppliedStepNeverChanges)
{
  const QPair<QString, QByteArray> a{QStringLiteral("01-a.sql"), "CREATE TABLE TA (ID INTEGER);\n"},
      b{QStringLiteral("02-b.sql"), "INSERT INTO TA (ID) VALUES (2);\n"},
      c{QStringLiteral("10-c.sql"), "INSERT INTO TA (ID) SELECT MAX(ID) * 10 FROM TA;\n"};
  RunSchema(*Db, {c, a});  // 01 first, or 10 has no table
  // 10-c.sql ran on an empty TA, where MAX(ID) is NULL and so is NULL * 10. It added one row with
  // a NULL ID, and the maximum reads back as 0.
  EXPECT_EQ(Count(QStringLiteral("SELECT MAX(ID) FROM TA")), 0);
  RunSchema(*Db, {c, b, a});  // 02 landed after 10 was applied: it runs, 10 does not again
  // These are the NULL row and the 2. A second run of 10-c.sql would have added a third row, 20.
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM TA")), 2);
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM QXSCHEMAVERSION")), 3);

  // the same text with Windows line ends is the same step
  QPair<QString, QByteArray> crlf = b;
  crlf.second.replace("\n", "\r\n");
  RunSchema(*Db, {a, crlf, c});

  // a reworded comment is the same step; a database that recorded the whole text's sum
  // keeps its step and gets the sum of the statements
  QPair<QString, QByteArray> commented = b;
  commented.second.prepend("-- the second value\n");
  // The next two calls leave 10-c.sql out of their lists, so the sum planted here is not compared
  // until the first EXPECT_THROW.
  Db->Execute(QStringLiteral("UPDATE QXSCHEMAVERSION SET CHECKSUM = 'x' WHERE FILENAME = '10-c.sql'"), {});
  RunSchema(*Db, {a, commented});
  QPair<QString, QByteArray> recommented = b;
  recommented.second.prepend("-- the value two\n");
  RunSchema(*Db, {a, recommented});
  EXPECT_THROW(RunSchema(*Db, {a, b, c}), ESchemaStepChanged);  // 10-c.sql recorded another text
  // The upgrade test below plants this same sum on 00-platform.sql, where it is accepted. An
  // earlier sum counts only for its own file, so under 10-c.sql it is a mismatch.
  Db->Execute(QStringLiteral(
                  "UPDATE QXSCHEMAVERSION SET CHECKSUM = "
                  "'e3b3984203c49f6681a69e379bcec28a57fa2a53e348b96b3a5a6dd569f91c75' WHERE FILENAME = '10-c.sql'"),
              {});
  EXPECT_THROW(RunSchema(*Db, {a, b, c}), ESchemaStepChanged);  // another step's earlier sum
  // SHA-256 of the raw text of 10-c.sql, line end included, as hex. This older form of the sum is
  // accepted as long as the text is the same.
  Db->Execute(QStringLiteral("UPDATE QXSCHEMAVERSION SET CHECKSUM = ? WHERE FILENAME = '10-c.sql'"),
              {TSqlValue{QString::fromLatin1(QCryptographicHash::hash(c.second, QCryptographicHash::Sha256).toHex()),
                         ftString}});
  RunSchema(*Db, {a, b, c});
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM TA")), 2);

  // The changed step comes with a later one that has never run, so TD would show if any work went
  // ahead in spite of the changed text.
  QPair<QString, QByteArray> changed = b, later{QStringLiteral("11-d.sql"), "CREATE TABLE TD (ID INTEGER);\n"};
  changed.second = "INSERT INTO TA (ID) VALUES (3);\n";
  try {
    RunSchema(*Db, {a, changed, c, later});
    FAIL() << "um passo aplicado e alterado foi aceito";
  } catch (const ESchemaStepChanged& e) {
    EXPECT_EQ(e.File, QStringLiteral("02-b.sql"));
    EXPECT_TRUE(e.Message().startsWith(
        QStringLiteral("O passo de esquema \"02-b.sql\" foi alterado depois de aplicado a este banco de dados")))
        << e.what();
  }
  EXPECT_FALSE(TableExists(QStringLiteral("TD")));
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM TA")), 2);
  EXPECT_FALSE(Db->InTransaction());
}

// Step numbers order the steps as numbers: 100 follows 99 and 9.
TEST_P(SchemaRunner, StepOneHundredFollowsStepNinetyNine)
{
  const QPair<QString, QByteArray> nove{QStringLiteral("9-a.sql"), "CREATE TABLE TN (ID INTEGER);\n"},
      noventa{QStringLiteral("99-b.sql"), "INSERT INTO TN (ID) VALUES (99);\n"},
      cem{QStringLiteral("100-c.sql"), "INSERT INTO TN (ID) SELECT MAX(ID) + 1 FROM TN;\n"};
  // Sorted as text, 100-c.sql would come before 9-a.sql and find no table.
  RunSchema(*Db, {cem, noventa, nove});
  // 99 + 1. Had 100-c.sql run between the other two, it would have added a NULL and the maximum
  // would be 99.
  EXPECT_EQ(Count(QStringLiteral("SELECT MAX(ID) FROM TN")), 100);
}

// A database made by the first schema step alone, with data in it, upgrades to every step.
TEST_P(SchemaRunner, UpgradesADatabaseMadeByTheFirstStep)
{
  Files all;
  const QDir dir(QDir(SourceRoot()).filePath(QStringLiteral("schema")));
  // The list is in text order, and its first entry is taken as the first step. RunSchema does its
  // own ordering when it gets them all.
  for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
    all << QPair<QString, QByteArray>{name, SourceFile(QStringLiteral("schema/") + name)};
  ASSERT_GE(all.size(), 2);
  RunSchema(*Db, {all.first()});
  Db->Execute(QStringLiteral("CREATE TABLE ANTIGA (ID INTEGER)"), {});
  Db->Execute(QStringLiteral("INSERT INTO ANTIGA (ID) VALUES (7)"), {});
  // GAUTOINC comes from a later step, so its absence shows that the next run has work to do.
  EXPECT_FALSE(TableExists(QStringLiteral("GAUTOINC")));

  RunSchema(*Db, all);
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM QXSCHEMAVERSION")), all.size());
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM GAUTOINC")), 0);
  EXPECT_EQ(Count(QStringLiteral("SELECT ID FROM ANTIGA")), 7);
  // the platform step as it was recorded before its comments were reworded
  Db->Execute(QStringLiteral("UPDATE QXSCHEMAVERSION SET CHECKSUM = "
                             "'e3b3984203c49f6681a69e379bcec28a57fa2a53e348b96b3a5a6dd569f91c75' "
                             "WHERE FILENAME = '00-platform.sql'"),
              {});
  RunSchema(*Db, all);  // nothing left to do
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM QXSCHEMAVERSION")), all.size());
}

// A database whose tables were made before text columns had their collation takes it from the
// step; a unique key whose values would then repeat stops the step, which names them.
TEST_P(SchemaRunner, OlderTextColumnsTakeTheCollation)
{
  TSqlBackend* backend = Db->Backend();
  // Goes to the backend directly instead of through Db, so the columns are made plain. The count
  // of 0 for 'joao' below confirms it.
  auto native = [backend](const QString& Sql) { backend->Execute(Sql, {}, Sql); };
  native(
      QStringLiteral("CREATE TABLE VELHA (COD VARCHAR(10) NOT NULL, NOME VARCHAR(40), SENHA VARCHAR(8), "
                     "CODCCUSTO VARCHAR(25), PRIMARY KEY (COD))"));
  native(QStringLiteral("CREATE INDEX VELHA_NOME ON VELHA (NOME)"));
  // The foreign key ties two text columns together, so the step has to bring both to the same
  // collation without losing the link.
  native(
      QStringLiteral("CREATE TABLE FILHA (ID INTEGER NOT NULL PRIMARY KEY, COD VARCHAR(10) REFERENCES VELHA (COD))"));
  native(QStringLiteral("CREATE TABLE REPETE (COD VARCHAR(10) NOT NULL PRIMARY KEY, NOME VARCHAR(10))"));
  // 'ana' and 'ANA' are different keys byte by byte but the same key once case is ignored; 'b'
  // collides with nothing.
  for (const char* sql : {"INSERT INTO VELHA (COD, NOME, SENHA, CODCCUSTO) VALUES ('Ana1', 'João', 'AbC', '01.a')",
                          "INSERT INTO FILHA (ID, COD) VALUES (1, 'Ana1')", "INSERT INTO REPETE VALUES ('ana', 'x')",
                          "INSERT INTO REPETE VALUES ('ANA', 'y')", "INSERT INTO REPETE VALUES ('b', 'z')"})
    Db->Execute(QString::fromUtf8(sql), {});
  const QString found = QStringLiteral("SELECT COUNT(*) FROM VELHA WHERE NOME = 'joao'");
  EXPECT_EQ(Count(found), 0);
  const Files step = {{QStringLiteral("34-platform.sql"), SourceFile(QStringLiteral("schema/34-platform.sql"))}};
  try {
    RunSchema(*Db, step);
    // ADD_FAILURE doesn't leave the test as FAIL would, so the checks after the try still run.
    ADD_FAILURE() << "as chaves repetidas foram aceitas";
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("Tabela REPETE, chave (COD): "))) << e.what();
    EXPECT_TRUE(e.Message().contains(QStringLiteral("(2 registros)"))) << e.what();
    // VELHA has a single key value, so only REPETE may be named.
    EXPECT_FALSE(e.Message().contains(QStringLiteral("VELHA"))) << e.what();
  }
  EXPECT_FALSE(Db->InTransaction());
  EXPECT_EQ(Count(found), 0);
  // Count would throw if QXSCHEMAVERSION were missing, so the table itself outlives the failed
  // step and just holds no row for it.
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM QXSCHEMAVERSION")), 0);

  Db->Execute(QStringLiteral("DELETE FROM REPETE WHERE COD = 'ANA'"), {});
  RunSchema(*Db, step);
  struct Case {
    const char* Sql;
    int Count;
  };
  const Case cases[] = {
      {"SELECT COUNT(*) FROM VELHA WHERE NOME = 'joao'", 1},
      {"SELECT COUNT(*) FROM VELHA WHERE COD = 'ANA1'", 1},
      {"SELECT COUNT(*) FROM FILHA F JOIN VELHA V ON V.COD = F.COD WHERE F.COD = 'ana1'", 1},
      {"SELECT COUNT(*) FROM REPETE WHERE COD IN ('ANA', 'B')", 2},
      // passwords and hierarchical codes stay byte-wise
      {"SELECT COUNT(*) FROM VELHA WHERE SENHA = 'abc'", 0},
      {"SELECT COUNT(*) FROM VELHA WHERE CODCCUSTO = '01.A'", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Count(QString::fromUtf8(c.Sql)), c.Count) << c.Sql;
    // The same question on a new connection shows that the collation is stored in the database and
    // works for a connection that didn't run the step.
    EXPECT_EQ(qxtest::SelectAll(*NewConnection(AliasName), QString::fromUtf8(c.Sql)).value(0).value(0).toInt(), c.Count)
        << c.Sql;
  }
  // The primary key now follows the collation too, so 'ANA1' repeats the stored 'Ana1'.
  EXPECT_THROW(Db->Execute(QStringLiteral("INSERT INTO VELHA (COD) VALUES ('ANA1')"), {}), EDBEngineError);
  if (!IsPostgreSQL()) {
    // An index still sorted in the old byte order would be reported here as damaged. SQLite
    // answers with the one row "ok" when it finds nothing.
    auto check = backend->OpenCursor(QStringLiteral("PRAGMA integrity_check"), {}, QString());
    QList<QVariantList> rows;
    check->Fetch(10, rows);
    EXPECT_EQ(rows.value(0).value(0).toString(), QStringLiteral("ok"));
  }
}

QX_INSTANTIATE_DB_TEST(SchemaRunner);
