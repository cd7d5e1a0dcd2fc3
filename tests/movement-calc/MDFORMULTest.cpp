#include "MovimentoFixture.h"

namespace {

class AvaliacaoMovimento : public MovimentoFixture {};

// Formula, decimals, the module's rounding letter of company 1, expected value.
struct CasoAvaliacao {
  const char* Texto;
  int Decimais;
  const char* Arredonda;
  double Esperado;
};

TEST_P(AvaliacaoMovimento, EvaluatesStoredItemsWithTheModulesRounding)
{
  Movimento(7, 3);
  const CasoAvaliacao casos[] = {
      {"ITEMTESTE('QUANTIDADE') * ITEMTESTE('PRECOUNITARIO') / 7", 2, "A", 0.64},  // item 3: 4.5 / 7
      {"ITEMTESTE('QUANTIDADE') * ITEMTESTE('PRECOUNITARIO') / 7", 2, "T", 0.64},
      {"-3.456", 2, "A", -3.46},
      {"-3.456", 2, "T", -3.45},
      {"1.23456", 4, "A", 1.2346},
      {"MOVTESTE('VALORBRUTO') - ITEMTESTE('QUANTIDADE')", 2, "A", 97},
  };
  int n = 0;
  for (const CasoAvaliacao& c : casos) {
    SCOPED_TRACE(c.Texto);
    const QString codigo = QStringLiteral("F%1").arg(++n);
    Formula(codigo, QString::fromUtf8(c.Texto));
    Exec(QStringLiteral("UPDATE zPAR SET ARREDOUTRUNCA = :1 WHERE CODCOLIGADA = 1"), {QString::fromUtf8(c.Arredonda)});
    LimpaCachesModulo();
    auto itens = Itens(7);
    itens->Last();
    EXPECT_DOUBLE_EQ(CalculaFormula(codigo, itens.get(), c.Decimais), c.Esperado);
  }
}

TEST_P(AvaliacaoMovimento, AFailureRaisesWithTheRowsKeysOrGivesZeroWhenSwitchedOff)
{
  Movimento(7, 2);
  Formula(QStringLiteral("BOM"), QStringLiteral("2"));
  auto itens = Itens(7);
  itens->Next();
  auto cab = Cabecalho(7);
  auto semChave = OpenSQLQuery(QStringLiteral("SELECT CODCOLIGADA FROM TMOV"), {});
  const QString inicio = QStringLiteral("Erro de execução da fórmula NADA. Mensagem: Fórmula NADA não encontrada!\r\n");
  EXPECT_EQ(Erro([&] { CalculaFormula(QStringLiteral("NADA"), itens.get(), 2); }),
            inicio + QStringLiteral("idmov = 7 nseq = 2"));
  EXPECT_EQ(Erro([&] { CalculaFormula(QStringLiteral("NADA"), cab.get(), 2); }), inicio + QStringLiteral("idmov = 7"));
  EXPECT_EQ(Erro([&] { CalculaFormula(QStringLiteral("NADA"), semChave.get(), 2); }), inicio);
  int erro = 0;
  EXPECT_THROW(AvaliaFormulaMovimento(erro, QStringLiteral("NADA"), itens.get(), 2), Exception);
  EXPECT_EQ(erro, -1);
  // nothing of the failed run is left on the engine
  EXPECT_EQ(ProfundidadeInstancias(), 0);
  EXPECT_EQ(Motor->RunDepth, 0);
  EXPECT_TRUE(Motor->RaiseOnTextResult);
  EXPECT_EQ(Motor->RoundingMode, 1);

  Motor->HostSwitch = false;
  EXPECT_EQ(AvaliaFormulaMovimento(erro, QStringLiteral("NADA"), itens.get(), 2).ToDouble(), 0.0);
  EXPECT_EQ(erro, 0);
  EXPECT_EQ(CalculaFormula(QStringLiteral("BOM"), itens.get(), 2), 2.0);
}

QX_INSTANTIATE_DB_TEST(AvaliacaoMovimento);

}  // namespace
