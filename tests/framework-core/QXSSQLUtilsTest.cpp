/*
 * Checks the SQL helper routines in two layers: a plain test for masks, rounding, month carry and
 * padding, and parameterised tests that run against a real database. The SQLUtilsDb fixture
 * creates QXCOLUNAS with one CODCFO stored under two companies and points the shared PlenorbQX()
 * object at the test connection. Helpers such as GetColumnFieldType take no connection argument,
 * so that shared state has to be set before they are called and cleared afterwards.
 */
#include "DbFixture.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "QXSSQLUtils.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <gtest/gtest.h>

namespace {

TEST(SQLUtils, NumbersAndTexts)
{
  EXPECT_EQ(FormatColumnMask(2), QStringLiteral("#,##0.00"));
  // The decimal point stays in this mask even with zero decimals, whereas DecimalMask(-1) gives a
  // bare 0.
  EXPECT_EQ(FormatColumnMask(0), QStringLiteral("#,##0."));
  EXPECT_EQ(DecimalMask(3), QStringLiteral("0.000"));
  EXPECT_EQ(DecimalMask(-1), QStringLiteral("0"));

  // Halves go away from zero on both sides: 1.5 becomes 2.0 and -0.5 becomes -1.0. Asking for more
  // decimals than the value has leaves it unchanged.
  struct Round {
    double in;
    int dec;
    double out;
  } rounds[] = {
      {2.345, 2, 2.35}, {-2.345, 2, -2.35}, {1.5, 0, 2.0}, {-0.5, 0, -1.0}, {0.123456789, 10, 0.123456789},
  };
  for (const auto& r : rounds) {
    double v = r.in;
    // Rounds in place, so a copy is passed and r.in stays intact for the failure message.
    ArredondaCasasRef(v, r.dec);
    EXPECT_DOUBLE_EQ(v, r.out) << r.in;
  }

  // Months above 12 carry into the year first, then the day is clipped to the month reached:
  // 2023-14-31 becomes month 2 of 2024, a leap year, so day 29. Month 24 must give December of the
  // next year, not month 0 of the one after.
  struct Month {
    int y, m, d, ey, em, ed;
  } months[] = {
      {2023, 14, 31, 2024, 2, 29}, {2023, 24, 15, 2024, 12, 15}, {2023, 6, 31, 2023, 6, 30},
      {1900, 2, 30, 1900, 2, 28},  {2000, 2, 31, 2000, 2, 29},   {2023, 13, 5, 2024, 1, 5},
  };
  for (auto c : months) {
    AdjustMonthOverflow(c.y, c.m, c.d);
    EXPECT_EQ(QList<int>({c.y, c.m, c.d}), QList<int>({c.ey, c.em, c.ed}));
  }

  // Each full ten characters missing up to 400 adds a group of twelve, and a smaller rest is
  // filled with dashes. 390 gets one group and ends at 402, 395 gets five dashes, and an empty
  // text gets 40 groups, 480 characters. A text already longer than 400 is not cut.
  EXPECT_EQ(PadAmountInWords(QString(390, u'a')), QString(390, u'a') + QStringLiteral("--------- x "));
  EXPECT_EQ(PadAmountInWords(QString(395, u'a')), QString(395, u'a') + QStringLiteral("-----"));
  EXPECT_EQ(PadAmountInWords(QString(401, u'a')), QString(401, u'a'));
  EXPECT_EQ(PadAmountInWords(QString()).size(), 400 + 40 * 2);
}

class SQLUtilsDb : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    DbTest::SetUp();
    PlenorbQX()->Database = Db;
    PlenorbQX()->CodColigada = 1;
    ExecSQLCommandDB(Db,
                     "CREATE TABLE QXCOLUNAS (CODCOLIGADA SMALLINT NOT NULL, CODCFO VARCHAR(25) NOT NULL, "
                     "NUMERO INTEGER, NOME VARCHAR(60), VALOR NUMERIC(15,2), DATA DATE, FOTO BLOB, OBS TEXT, "
                     "PRIMARY KEY (CODCOLIGADA, CODCFO))",
                     {});
    ExecSQLCommandDB(Db, "INSERT INTO QXCOLUNAS (CODCOLIGADA, CODCFO, NUMERO, NOME) VALUES (1, 'C01', 7, 'Pedreira')",
                     {});
    // Same CODCFO as the row above, so only the company or NUMERO tells the two apart.
    ExecSQLCommandDB(Db, "INSERT INTO QXCOLUNAS (CODCOLIGADA, CODCFO, NUMERO, NOME) VALUES (2, 'C01', 8, 'Outra')", {});
  }
  void TearDown() override
  {
    // The shared object lets go of the connection before the base class tears the database down.
    PlenorbQX()->Database = nullptr;
    PlenorbQX()->CodColigada = 0;
    DbTest::TearDown();
  }
};

TEST_P(SQLUtilsDb, ColumnTypesOfThisServer)
{
  // The expected numbers are the same for every database the suite runs on, whatever each server
  // calls its own column types.
  struct Case {
    const char* column;
    int type;
  } cases[] = {
      {"CODCFO", 1}, {"CODCOLIGADA", 2}, {"NUMERO", 3}, {"VALOR", 6}, {"DATA", 9}, {"FOTO", 15}, {"OBS", 16},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetColumnFieldType("QXCOLUNAS", QString::fromUtf8(c.column)), c.type) << c.column;
  // Two kinds of failure: a malformed table name raises EDatabaseError, a well-formed name of a
  // missing column raises EDBEngineError.
  EXPECT_THROW(GetColumnFieldType("QXCOLUNAS; DROP TABLE QXCOLUNAS", "NOME"), EDatabaseError);
  EXPECT_THROW(GetColumnFieldType("QXCOLUNAS", "NAO_EXISTE"), EDBEngineError);
}

TEST_P(SQLUtilsDb, SelectColumnValueBindsTheKeys)
{
  // Starts non-empty to prove that an empty key clears the result instead of leaving it alone.
  QString result = QStringLiteral("x");
  SelectColumnValue("QXCOLUNAS", "CODCFO", "", "", "", "NOME", true, result);
  EXPECT_EQ(result, QString());  // nothing to look for: the database is not touched
  SelectColumnValue("QXCOLUNAS", "CODCFO", "C01", "", "", "NOME", true, result);
  EXPECT_EQ(result, QStringLiteral("Pedreira"));
  // With false the row of company 2 is found although CodColigada is still 1.
  SelectColumnValue("QXCOLUNAS", "CODCFO", "C01", "NUMERO", "8", "NOME", false, result);
  EXPECT_EQ(result, QStringLiteral("Outra"));
  // A quote in a key value is a value, not SQL.
  SelectColumnValue("QXCOLUNAS", "CODCFO", "C01' OR '1'='1", "", "", "NOME", false, result);
  EXPECT_EQ(result, QString());
  // Key text is converted to the column's type, so a word for an INTEGER key raises an error
  // rather than finding nothing.
  EXPECT_THROW(SelectColumnValue("QXCOLUNAS", "NUMERO", "sete", "", "", "NOME", false, result), EConvertError);
}

TEST_P(SQLUtilsDb, FieldRoutines)
{
  auto q =
      OpenSQLQueryDB(Db, "SELECT CODCOLIGADA, CODCFO, NOME, FOTO, OBS FROM QXCOLUNAS ORDER BY CODCOLIGADA", {}, true);
  TField* nome = q->FieldByName("NOME");
  // An empty origin falls back on the field name, and a three-part origin loses its first part.
  struct Case {
    const char* origin;
    const char* name;
  } cases[] = {
      {"", "NOME"},
      {"QXCOLUNAS.NOME", "QXCOLUNAS.NOME"},
      {"DBO.QXCOLUNAS.NOME", "QXCOLUNAS.NOME"},
  };
  for (const auto& c : cases) {
    nome->Origin = QString::fromUtf8(c.origin);
    EXPECT_EQ(GetFieldOriginName(nome), QString::fromUtf8(c.name)) << c.origin;
  }
  q->Edit();
  // Names and values pair up by position.
  SetFieldValues(q.get(), "NOME;FOTO;OBS", {QStringLiteral("Nova"), QByteArray("\x01\x02", 2), QStringLiteral("memo")});
  EXPECT_EQ(FieldValueToVariant(q->FieldByName("NOME")).toString(), QStringLiteral("Nova"));
  const QVariant foto = FieldValueToVariant(q->FieldByName("FOTO"));
  ASSERT_TRUE(IsBlobVariant(foto));
  EXPECT_EQ(GetBlobVariantType(foto), 15);
  EXPECT_EQ(GetBlobVariantData(foto), QByteArray("\x01\x02", 2));
  EXPECT_THROW(SetFieldValues(q.get(), "NAO_EXISTE", {1}), EDatabaseError);
  // Drops the edit, so the stored row keeps its values.
  q->Cancel();

  // Detail link fields of a table fall back on its index fields.
  auto master = OpenSQLQueryDB(Db, "SELECT CODCOLIGADA, CODCFO FROM QXCOLUNAS", {});
  TQXSTable detail;
  detail.DatabaseName = Db->DatabaseName;
  detail.TableName = QStringLiteral("QXCOLUNAS");
  detail.SetIndexFieldNames(QStringLiteral("CODCOLIGADA;CODCFO"));
  detail.SetMasterDataSet(master.get());
  detail.SetMasterFields(QStringLiteral("CODCOLIGADA;CODCFO"));
  detail.Open();
  EXPECT_EQ(GetDetailLinkFieldNames(&detail), QStringLiteral("CODCOLIGADA;CODCFO"));
}

// Table existence and primary keys are kept per connection and follow the schema: a table
// created, dropped or made again with another key is seen at once, also inside a
// transaction; a name that is not a plain one is still probed.
TEST_P(SQLUtilsDb, TablesAndKeysFollowTheSchema)
{
  EXPECT_TRUE(ExisteTabela(Db, QStringLiteral("QXCOLUNAS")));
  EXPECT_TRUE(ExisteTabela(Db, QStringLiteral("qxcolunas")));
  EXPECT_FALSE(ExisteTabela(Db, QStringLiteral("QXNOVA")));
  EXPECT_EQ(Db->PrimaryKeyFields(QStringLiteral("QXCOLUNAS")), (QStringList{"CODCOLIGADA", "CODCFO"}));
  Db->StartTransaction();
  // Asked before the CREATE so that a remembered "no" would show up in the next check.
  EXPECT_FALSE(ExisteTabela(Db, QStringLiteral("QXNOVA")));
  ExecSQLCommandDB(Db, "CREATE TABLE QXNOVA (ID INTEGER NOT NULL, NOME VARCHAR(10), PRIMARY KEY (ID))", {});
  EXPECT_TRUE(ExisteTabela(Db, QStringLiteral("QXNOVA")));
  EXPECT_EQ(Db->PrimaryKeyFields(QStringLiteral("QXNOVA")), QStringList{"ID"});
  // a failed probe leaves the transaction usable
  EXPECT_FALSE(ExisteTabela(Db, QStringLiteral("QXNOVA WHERE 1 = 0 UNION SELECT 1 FROM QXNENHUMA")));
  // Servers such as PostgreSQL refuse further statements after an error in a transaction, so this
  // insert proves the failed probe did no harm.
  ExecSQLCommandDB(Db, "INSERT INTO QXNOVA (ID, NOME) VALUES (1, 'um')", {});
  Db->Commit();
  ExecSQLCommandDB(Db, "DROP TABLE QXNOVA", {});
  EXPECT_FALSE(ExisteTabela(Db, QStringLiteral("QXNOVA")));
  // The key lists NOME before ID, the reverse of the column order, so the check below shows that
  // key order is what comes back.
  ExecSQLCommandDB(Db, "CREATE TABLE QXNOVA (ID INTEGER NOT NULL, NOME VARCHAR(10) NOT NULL, PRIMARY KEY (NOME, ID))",
                   {});
  EXPECT_TRUE(ExisteTabela(Db, QStringLiteral("QXNOVA")));
  EXPECT_EQ(Db->PrimaryKeyFields(QStringLiteral("QXNOVA")), (QStringList{"NOME", "ID"}));
  ExecSQLCommandDB(Db, "DROP TABLE QXNOVA", {});
}

QX_INSTANTIATE_DB_TEST(SQLUtilsDb);

}  // namespace
