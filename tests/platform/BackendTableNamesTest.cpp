#include "DbFixture.h"
#include "db/TDatabase.h"
#include "db/TSqlBackend.h"
#include "db/postgresql/PgBackend.h"
#include <gtest/gtest.h>

class BackendTableNames : public qxtest::DbTest {
protected:
  bool Has(const QString& Table)
  {
    bool exists = false;
    EXPECT_TRUE(Db->Backend()->HasTable(Table, exists)) << Table.toStdString();
    return exists;
  }
};

// Tables and views are known in any letter case; a name the database lacks is not; tables made,
// dropped or rolled back are seen at the next question.
TEST_P(BackendTableNames, KnownAsTheSchemaChanges)
{
  Db->Execute(QStringLiteral("CREATE TABLE TNA (ID INTEGER)"), {});
  Db->Execute(QStringLiteral("CREATE VIEW VNA AS SELECT ID FROM TNA"), {});
  struct TCaso {
    const char* Tabela;
    bool Existe;
  };
  for (const TCaso& c : {TCaso{"TNA", true}, TCaso{"tna", true}, TCaso{"Tna", true}, TCaso{"VNA", true},
                         TCaso{"TNB", false}, TCaso{"TN", false}})
    EXPECT_EQ(Has(QString::fromLatin1(c.Tabela)), c.Existe) << c.Tabela;

  Db->Execute(QStringLiteral("CREATE TABLE TNB (ID INTEGER)"), {});
  EXPECT_TRUE(Has(QStringLiteral("TNB")));
  Db->Execute(QStringLiteral("DROP VIEW VNA"), {});
  Db->Execute(QStringLiteral("DROP TABLE TNA"), {});
  EXPECT_FALSE(Has(QStringLiteral("TNA")));
  EXPECT_FALSE(Has(QStringLiteral("VNA")));

  Db->StartTransaction();
  Db->Execute(QStringLiteral("CREATE TABLE TNC (ID INTEGER)"), {});
  EXPECT_TRUE(Has(QStringLiteral("TNC")));
  Db->Rollback();
  EXPECT_FALSE(Has(QStringLiteral("TNC")));
  EXPECT_TRUE(Has(QStringLiteral("TNB")));
}

// A table made, then dropped, by another connection of the program is seen so by this one.
TEST_P(BackendTableNames, TableOfAnotherConnection)
{
  EXPECT_FALSE(Has(QStringLiteral("TNO")));
  const auto outra = NewConnection(QStringLiteral("OUTRA"));
  outra->Execute(QStringLiteral("CREATE TABLE TNO (ID INTEGER)"), {});
  EXPECT_TRUE(Has(QStringLiteral("TNO")));
  outra->Execute(QStringLiteral("DROP TABLE TNO"), {});
  EXPECT_FALSE(Has(QStringLiteral("TNO")));
}

// Inside this connection's transaction a table is known as the schema stood when it began: one
// dropped by another connection between two transactions is not known in the second.
TEST_P(BackendTableNames, TableDroppedByAnotherConnectionBetweenTransactions)
{
  Db->Execute(QStringLiteral("CREATE TABLE TNP (ID INTEGER)"), {});
  Db->Execute(QStringLiteral("CREATE TABLE TNQ (ID INTEGER)"), {});
  Db->StartTransaction();
  EXPECT_TRUE(Has(QStringLiteral("TNP")));
  EXPECT_TRUE(Has(QStringLiteral("TNQ")));
  Db->Commit();
  const auto outra = NewConnection(QStringLiteral("OUTRA"));
  outra->Execute(QStringLiteral("DROP TABLE TNP"), {});
  Db->StartTransaction();
  EXPECT_FALSE(Has(QStringLiteral("TNP")));
  EXPECT_TRUE(Has(QStringLiteral("TNQ")));
  Db->Commit();
}

// On SQLite a table present is known from the connection's schema: asking for it asks for no
// table's columns; a name the schema lacks is asked by its columns, once.
TEST_P(BackendTableNames, SqliteAsksNoColumnsForTablesPresent)
{
  if (IsPostgreSQL())
    GTEST_SKIP() << "PostgreSQL reads the names of its tables in one question";
  for (const char* t : {"TNX", "TNY", "TNZ"})
    Db->Execute(QStringLiteral("CREATE TABLE %1 (ID INTEGER, NOME VARCHAR(10))").arg(QLatin1String(t)), {});
  const TSqlBackend* backend = Db->Backend();
  const int antes = backend->ColumnQuestions();
  for (int vez = 0; vez < 2; ++vez)
    for (const char* t : {"TNX", "tny", "TNZ"})
      EXPECT_TRUE(Has(QString::fromLatin1(t))) << t;
  EXPECT_EQ(backend->ColumnQuestions() - antes, 0);
  EXPECT_FALSE(Has(QStringLiteral("TNW")));
  EXPECT_FALSE(Has(QStringLiteral("TNW")));
  EXPECT_EQ(backend->ColumnQuestions() - antes, 1);
}

// On PostgreSQL the names of the tables are read in one question, kept while the schema stays as
// it is: tables present and names the database lacks ask for no table's columns; a table made
// is known after one more reading of the names.
TEST_P(BackendTableNames, PostgresqlReadsTheTableNamesOnce)
{
  if (!IsPostgreSQL())
    GTEST_SKIP() << "SQLite knows its tables from its schema";
  for (const char* t : {"TNX", "TNY", "TNZ"})
    Db->Execute(QStringLiteral("CREATE TABLE %1 (ID INTEGER, NOME VARCHAR(10))").arg(QLatin1String(t)), {});
  const auto* pg = dynamic_cast<const TPgBackend*>(Db->Backend());
  ASSERT_TRUE(pg);
  const int colunas = pg->ColumnReads(), nomes = pg->TableNameReads();
  for (int vez = 0; vez < 2; ++vez) {
    for (const char* t : {"TNX", "tny", "TNZ"})
      EXPECT_TRUE(Has(QString::fromLatin1(t))) << t;
    for (const char* t : {"TNW", "TN"})
      EXPECT_FALSE(Has(QString::fromLatin1(t))) << t;
  }
  EXPECT_EQ(pg->ColumnReads() - colunas, 0);
  EXPECT_EQ(pg->TableNameReads() - nomes, 1);
  Db->Execute(QStringLiteral("CREATE TABLE TNW (ID INTEGER)"), {});
  EXPECT_TRUE(Has(QStringLiteral("TNW")));
  EXPECT_TRUE(Has(QStringLiteral("TNX")));
  EXPECT_EQ(pg->TableNameReads() - nomes, 2);
  EXPECT_EQ(pg->ColumnReads() - colunas, 0);
  // a table present still has its columns read when they are asked
  ASSERT_TRUE(pg->TableColumns(QStringLiteral("TNX")));
  EXPECT_EQ(pg->TableColumns(QStringLiteral("TNX"))->Names, QStringList({"ID", "NOME"}));
  EXPECT_EQ(pg->ColumnReads() - colunas, 1);
  EXPECT_FALSE(pg->TableColumns(QStringLiteral("TNV")));
  EXPECT_EQ(pg->ColumnReads() - colunas, 1);
}

// A table's columns are read again after the table changes, by the same question as before.
TEST_P(BackendTableNames, ColumnsReadAgainAfterTheTableChanges)
{
  Db->Execute(QStringLiteral("CREATE TABLE TNK (ID INTEGER, NOME VARCHAR(10))"), {});
  Db->Execute(QStringLiteral("CREATE TABLE TNL (ID INTEGER)"), {});
  const TSqlBackend* backend = Db->Backend();
  for (const char* t : {"TNK", "TNL"})
    ASSERT_TRUE(backend->TableColumns(QString::fromLatin1(t))) << t;
  EXPECT_EQ(backend->TableColumns(QStringLiteral("TNK"))->Names, QStringList({"ID", "NOME"}));
  Db->Execute(QStringLiteral("ALTER TABLE TNK ADD DATA DATE"), {});
  const auto colunas = backend->TableColumns(QStringLiteral("TNK"));
  ASSERT_TRUE(colunas);
  EXPECT_EQ(colunas->Names, QStringList({"ID", "NOME", "DATA"}));
  EXPECT_TRUE(colunas->Text.value(QStringLiteral("NOME")));
  EXPECT_FALSE(colunas->Text.value(QStringLiteral("DATA")));
  EXPECT_EQ(backend->TableColumns(QStringLiteral("TNL"))->Names, QStringList({"ID"}));
  EXPECT_FALSE(backend->TableColumns(QStringLiteral("TNM")));
}

QX_INSTANTIATE_DB_TEST(BackendTableNames);
