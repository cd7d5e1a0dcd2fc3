#include "MDuTrataErro.h"
#include "ModuleSession.h"
#include "db/TDatabase.h"
#include "db/TSqlBackend.h"
#include <gtest/gtest.h>

namespace {

class TrataErroDb : public ModuleSession {
protected:
  // The engine's message of a manufacturer written with a state that does not exist.
  QString ErroFabricante()
  {
    return Erro(
        [this] { Exec("INSERT INTO TFAB (CODCOLIGADA, CODFAB, NOME, CODETD) VALUES (1, 'F1', 'Marmi', 'XX')"); });
  }
};

// The backend names a table's foreign keys as the schema does, with the tables they refer to.
TEST_P(TrataErroDb, TheBackendNamesATablesForeignKeys)
{
  // the state, and the five classification tables (keys added after the table)
  QStringList fab;
  for (const TForeignKey& k : Db->Backend()->ForeignKeys(QStringLiteral("TFAB")))
    fab << k.Name + u'>' + k.Referenced;
  fab.sort();
  EXPECT_EQ(fab, (QStringList{"FKTFAB_GETD>GETD", "FKTFAB_TTB1>TTB1", "FKTFAB_TTB2>TTB2", "FKTFAB_TTB3>TTB3",
                              "FKTFAB_TTB4>TTB4", "FKTFAB_TTB5>TTB5"}));
  ASSERT_EQ(Db->Backend()->ForeignKeys(QStringLiteral("tloteprocesso")).size(), 1);
  EXPECT_EQ(Db->Backend()->ForeignKeys(QStringLiteral("TLOTEPROCESSO")).first().Referenced, "GFILIAL");
  // keys without a name of the schema, and tables the database does not know
  EXPECT_TRUE(Db->Backend()->ForeignKeys(QStringLiteral("GPERMIS")).isEmpty());
  EXPECT_TRUE(Db->Backend()->ForeignKeys(QStringLiteral("NAOEXISTE")).isEmpty());
}

// A real foreign-key violation of a listed table names the referenced table's description,
// with the copied row's code or without one; an unlisted table gives the engine's message.
TEST_P(TrataErroDb, AForeignKeyViolationNamesTheReferencedInformation)
{
  const QString motor = ErroFabricante();
  ASSERT_FALSE(motor.isEmpty());
  EXPECT_EQ(Erro([&] { TrataErroCopia(QStringLiteral("F1"), motor, QStringLiteral("TFAB")); }),
            "Erro ao copiar registro nº  F1  na tabela TFAB. \rCódigo incorreto para a informação Estados.");
  EXPECT_EQ(Erro([&] { TrataErro(motor, QStringLiteral("TFAB")); }),
            "Erro na tabela TFAB. Código incorreto para a informação Estados.");
  // nothing gathered for the motives: the engine's own message
  EXPECT_EQ(Erro([&] { TrataErroCopia(QStringLiteral("M1"), motor, QStringLiteral("TMOTIVO")); }), motor);
  // a message that names no gathered constraint: the composed text without a description
  EXPECT_EQ(Erro([&] { TrataErro(QStringLiteral("falha qualquer"), QStringLiteral("TFAB")); }),
            "Erro na tabela TFAB. Código incorreto para a informação .");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM TFAB").toInt(), 0);
}

// A manufacturer naming a value its company's classification table 2 lacks breaks the
// manufacturer's key to that table: the message names the table by the company's own name
// for it, beside its description. A value a manufacturer names is not deleted.
TEST_P(TrataErroDb, AnOptionalTableIsNamedByTheCompanysNameForIt)
{
  Exec(QStringLiteral("INSERT INTO zPAR (CODCOLIGADA, NOMETABESTOQUE2) VALUES (1, 'Classes')"));
  LimpaCachesModulo();
  Exec(QStringLiteral("INSERT INTO TTB2 (CODCOLIGADA, CODTB2FAT, DESCRICAO) VALUES (1, 'A', 'Granitos')"));
  Exec(QStringLiteral("INSERT INTO TFAB (CODCOLIGADA, CODFAB, NOME, CODTB2FAT) VALUES (1, 'F1', 'Marmi', 'A')"));
  const QString motor = Erro(
      [this] { Exec("INSERT INTO TFAB (CODCOLIGADA, CODFAB, NOME, CODTB2FAT) VALUES (1, 'F2', 'Graniti', 'ZZ')"); });
  ASSERT_FALSE(motor.isEmpty());
  EXPECT_EQ(Erro([&] { TrataErroCopia(QStringLiteral("F2"), motor, QStringLiteral("TFAB")); }),
            "Erro ao copiar registro nº  F2  na tabela TFAB. \rCódigo incorreto para a informação [ Classes - "
            "Tabela de Classificação 2 ].");
  // another company's value does not serve, and a changed code is checked as a new one
  EXPECT_FALSE(Erro([this] {
                 Exec("INSERT INTO TFAB (CODCOLIGADA, CODFAB, NOME, CODTB2FAT) VALUES (2, 'F3', 'X', 'A')");
               }).isEmpty());
  EXPECT_FALSE(Erro([this] { Exec("UPDATE TFAB SET CODTB2FAT = 'B' WHERE CODFAB = 'F1'"); }).isEmpty());
  EXPECT_FALSE(Erro([this] { Exec("DELETE FROM TTB2 WHERE CODTB2FAT = 'A'"); }).isEmpty());
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM TTB2").toInt(), 1);
  EXPECT_EQ(Valor("SELECT CODFAB || CODTB2FAT FROM TFAB").toString(), "F1A");
}

QX_INSTANTIATE_DB_TEST(TrataErroDb);

}  // namespace
