#include "MovimentoFixture.h"
#include <gtest/gtest-spi.h>

namespace {

class MovimentoFixtureDb : public MovimentoSession {
protected:
  bool TemColuna(const QString& Tabela, const QString& Coluna)
  {
    return OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(Tabela), {})->FindField(Coluna);
  }
};

QX_INSTANTIATE_DB_TEST(MovimentoFixtureDb);

}  // namespace

// The movement fixtures use the program's tables as its schema makes them: a column asked
// of one of them fails the test and is not added; the columns that wait for their table,
// the user's complementary fields and the tables of modules not built yet still come.
TEST_P(MovimentoFixtureDb, TheProgramsTablesKeepTheirOwnColumns)
{
  EXPECT_NONFATAL_FAILURE(GaranteTabelaMovimento(Db, QStringLiteral("TMOV"), {"CAMPOINVENTADO SMALLINT"}),
                          "TMOV.CAMPOINVENTADO");
  EXPECT_NONFATAL_FAILURE(GaranteTabelaMovimento(Db, QStringLiteral("TTMV"), {"CAMPOINVENTADO SMALLINT"}),
                          "TTMV.CAMPOINVENTADO");
  // the items read their product's columns from the product table
  EXPECT_NONFATAL_FAILURE(GaranteTabelaMovimento(Db, QStringLiteral("TITMMOV"), {"DESCPRD VARCHAR(100)"}),
                          "TITMMOV.DESCPRD");
  EXPECT_FALSE(TemColuna(QStringLiteral("TMOV"), QStringLiteral("CAMPOINVENTADO")));
  EXPECT_FALSE(TemColuna(QStringLiteral("TTMV"), QStringLiteral("CAMPOINVENTADO")));
  // a column the schema has is asked for without harm
  GaranteTabelaMovimento(Db, QStringLiteral("TMOV"), {"IDOBJRN VARCHAR(20)"});

  EXPECT_FALSE(TemColuna(QStringLiteral("TITMMOV"), QStringLiteral("DESCPRD")));
  GaranteTabelaMovimento(Db, QStringLiteral("TMOVCOMPL"), {"OBRA VARCHAR(20)"});
  EXPECT_TRUE(TemColuna(QStringLiteral("TMOVCOMPL"), QStringLiteral("OBRA")));
  GaranteTabelaMovimento(Db, QStringLiteral("ZFIXTABELA"), {"CODCOLIGADA SMALLINT", "NOME VARCHAR(10)"});
  GaranteTabelaMovimento(Db, QStringLiteral("ZFIXTABELA"), {"VALOR NUMERIC(15,4)"});
  EXPECT_TRUE(TemColuna(QStringLiteral("ZFIXTABELA"), QStringLiteral("VALOR")));
}
