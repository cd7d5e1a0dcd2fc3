// The piece kind of a product and of a lot, and a product's material, as the database views
// answer them under the company's stone parameters.
#include "DbFixture.h"
#include "QXSBDE.h"
#include "SchemaFiles.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include <gtest/gtest.h>

namespace {

class VistasRochas : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    DbTest::SetUp();
    RunSchema(*Db, SchemaFiles());
    for (const char* s :
         {"INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (1, 'Pedreira', '1', 'Pedreira'), (2, "
          "'Sul', '2', 'Sul')",
          "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODTB1FAT, CODTB2FAT) VALUES (1, 1, '01', 'GR', 'CH'), "
          "(1, 2, '02', 'MA', 'BL'), (2, 1, '01', 'GR', 'CH')",
          "INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, IDPRD) VALUES (1, 10, 1), (1, 11, 2), (2, 10, 1)",
          "INSERT INTO ZPARAMETROS (CODCOLIGADA, CODTABTIPOPRD, CODTABTIPOMATERIAL) VALUES (1, 'TTB1', 'TTB2')",
          "INSERT INTO ZPARAMTIPOPRD VALUES (1, 1, 'GR', 'Granito'), (1, 2, 'CH', 'Chapas'), (2, 1, 'GR', 'Granito')"})
      Exec(QString::fromUtf8(s));
  }
  void Exec(const QString& Sql) { ExecSQLCommandDB(Db, Sql, {}); }
  // The kinds by product and by lot and the material, as the stone code asks them.
  QString Tipos(int Coligada)
  {
    QStringList r;
    for (int prd : {1, 2})
      r << ExecSQLValorDB(Db,
                          QStringLiteral("SELECT TIPOPRD FROM VW_TIPOPRD4(NOLOCK) WHERE IDPRD= :A AND CODCOLIGADA=:B"),
                          {prd, Coligada}, 0)
               .toString();
    for (int lote : {10, 11})
      r << ExecSQLValorDB(Db,
                          QStringLiteral("SELECT TIPOPRD FROM VW_TIPOPRD2(NOLOCK) WHERE IDLOTE= :A AND CODCOLIGADA=:B"),
                          {lote, Coligada}, 0)
               .toString();
    r << ExecSQLValorDB(Db,
                        QStringLiteral("SELECT MATERIAL FROM DBO.VW_MATERIAL WHERE IDPRD = :A AND CODCOLIGADA = :B"),
                        {1, Coligada}, QString())
             .toString();
    return r.join(u',');
  }
};

// Products and lots take the kind their code in the chosen table maps to (0 when none); a
// changed table, mapping or material table changes the answer at once; a company without
// parameters has no kinds.
TEST_P(VistasRochas, KindsFollowTheParameters)
{
  EXPECT_EQ(Tipos(1), QStringLiteral("1,0,1,0,CH"));
  EXPECT_EQ(Tipos(2), QStringLiteral("0,0,0,0,"));

  Exec(QStringLiteral("UPDATE ZPARAMETROS SET CODTABTIPOPRD = 'TTB2', CODTABTIPOMATERIAL = 'TTB1'"));
  EXPECT_EQ(Tipos(1), QStringLiteral("2,0,2,0,GR"));

  Exec(QStringLiteral("DELETE FROM ZPARAMTIPOPRD WHERE CODCOLIGADA = 1 AND CODTBFAT = 'CH'"));
  Exec(QStringLiteral("INSERT INTO ZPARAMTIPOPRD VALUES (1, 3, 'CH', 'Chapas'), (1, 7, 'BL', 'Blocos')"));
  EXPECT_EQ(Tipos(1), QStringLiteral("3,7,3,7,GR"));

  // the kind follows the product of the lot
  Exec(QStringLiteral("UPDATE TLOTEPRD SET IDPRD = 2 WHERE CODCOLIGADA = 1 AND IDLOTE = 10"));
  EXPECT_EQ(Tipos(1), QStringLiteral("3,7,7,7,GR"));

  Exec(QStringLiteral("INSERT INTO ZPARAMETROS (CODCOLIGADA, CODTABTIPOPRD) VALUES (2, 'TTB1')"));
  EXPECT_EQ(Tipos(2), QStringLiteral("1,0,1,0,"));
}

QX_INSTANTIATE_DB_TEST(VistasRochas);

}  // namespace
