#include "ModuleSession.h"
#include "PEuUserSetup.h"

namespace {

class PreferenciasPecunoDb : public ModuleSession {
protected:
  void SetUp() override
  {
    ModuleSession::SetUp();
    ExecSQLCommandDB(Db,
                     "INSERT INTO GUSUARIO (CODUSUARIO, NOME, STATUS, DATAINICIO, CONFIRMABTNOK) "
                     "VALUES ('BIA', 'Bia Reis', 1, :1, 1)",
                     {QDateTime(QDate(2024, 3, 1), QTime(8, 0))});
    ExecSQLCommandDB(Db,
                     "INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR) VALUES (1, 'T', 'BIA', 1)",
                     {});
    PEUserSetup()->Clear();
  }
  void TearDown() override
  {
    PEUserSetup()->Clear();
    ModuleSession::TearDown();
  }
};

TEST_P(PreferenciasPecunoDb, AUserWithoutPreferencesReadsTheDefaults)
{
  TPEUserSetup& s = *PEUserSetup();
  EXPECT_TRUE(s.SalvarUltCCaixaEmissaoCheque());
  EXPECT_FALSE(s.BaixaNaEmissaoDeCheque());
  EXPECT_EQ(s.UltimaColCxaCheque(), 0);
  EXPECT_EQ(s.UltimaCxaCheque(), QString());
  EXPECT_EQ(s.TipoCustodia(), 0);
  EXPECT_FALSE(s.LancamentoPadraoEscola());
  EXPECT_EQ(s.LancamentoPadraoEscolaTipo(), 0);
  // a custody date never stored is no date, not a conversion error
  EXPECT_FALSE(s.DataCustodiaFilial().isValid());
  EXPECT_FALSE(s.DataCustodiaBanco().isValid());
}

TEST_P(PreferenciasPecunoDb, ValuesPersistPerUser)
{
  const QDateTime quando(QDate(2024, 3, 15), QTime(14, 30));
  PEUserSetup()->SetTipoCustodia(3);
  PEUserSetup()->SetDataCustodiaBanco(quando);
  PEUserSetup()->SetUltimaCxaCheque(QStringLiteral("CX01"));
  PEUserSetup()->SetUltimaColCxaCheque(2);
  PEUserSetup()->SetVarNominalChPagar(QStringLiteral("Granitos Ltda"));
  EXPECT_EQ(PEUserSetup()->TipoCustodia(), 3);
  EXPECT_EQ(PEUserSetup()->DataCustodiaBanco(), quando);

  // another user sees none of it
  LoginAs(QStringLiteral("BIA"), 1);
  EXPECT_EQ(PEUserSetup()->TipoCustodia(), 0);
  EXPECT_FALSE(PEUserSetup()->DataCustodiaBanco().isValid());
  PEUserSetup()->SetTipoCustodia(1);

  // a later session of the first user reads what was written
  LoginAs(QStringLiteral("ANA"), 1);
  TPEUserSetup depois;
  EXPECT_EQ(depois.TipoCustodia(), 3);
  EXPECT_EQ(depois.DataCustodiaBanco(), quando);
  EXPECT_EQ(depois.UltimaCxaCheque(), QStringLiteral("CX01"));
  EXPECT_EQ(depois.UltimaColCxaCheque(), 2);
  EXPECT_EQ(depois.VarNominalChPagar(), QStringLiteral("Granitos Ltda"));
  EXPECT_EQ(PEUserSetup()->TipoCustodia(), 3);

  // a date cleared is no date again
  depois.SetDataCustodiaBanco(QDateTime());
  EXPECT_FALSE(depois.DataCustodiaBanco().isValid());
}

TEST_P(PreferenciasPecunoDb, EachLoginReadsTheStoredRowAgain)
{
  PEUserSetup()->SetUltimaCxaCheque(QStringLiteral("CX01"));
  EXPECT_EQ(PEUserSetup()->UltimaCxaCheque(), QStringLiteral("CX01"));
  // another workstation of the same user stores its own choice
  TPEUserSetup outra;
  outra.SetUltimaCxaCheque(QStringLiteral("CX02"));
  // within the session the kept lines answer; the next login of the same user reads the row
  EXPECT_EQ(PEUserSetup()->UltimaCxaCheque(), QStringLiteral("CX01"));
  LoginAs(QStringLiteral("ANA"), 1);
  EXPECT_EQ(PEUserSetup()->UltimaCxaCheque(), QStringLiteral("CX02"));
}

QX_INSTANTIATE_DB_TEST(PreferenciasPecunoDb);

}  // namespace
