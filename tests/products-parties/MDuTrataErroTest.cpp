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
  const QList<TForeignKey> fab = Db->Backend()->ForeignKeys(QStringLiteral("TFAB"));
  ASSERT_EQ(fab.size(), 1);
  EXPECT_EQ(fab.first().Name, "FKTFAB_GETD");
  EXPECT_EQ(fab.first().Referenced, "GETD");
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

QX_INSTANTIATE_DB_TEST(TrataErroDb);

}  // namespace
