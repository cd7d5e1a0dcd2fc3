// Entries of a movement settled on the spot: only the open ones due on their issue date whose
// document is not a forecast; the working date comes back afterwards.
#include "LancamentosMovFixture.h"
#include "MDBaixaLancamentos.h"
#include "core/Exception.h"

namespace {

class BaixaLancamentosMov : public LancamentosMovDb {};

TEST_P(BaixaLancamentosMov, SettlesOnlyOpenEntriesDueOnIssueDate)
{
  const QDate dia(2025, 3, 10);
  struct TCaso {
    int IdLan;
    QDate Vencimento;
    QMap<QString, QVariant> Outros;
    int IdMov;
    int StatusDepois;
  };
  const TCaso casos[] = {
      {1, dia, {}, 50, 1},  // due on issue: settled
      {2, dia.addDays(30), {}, 50, 0},  // due later: stays open
      {3, dia, {{"STATUSLAN", 1}, {"VALORBAIXADO", 100}}, 50, 1},  // settled before
      {4, dia, {{"CODTDO", "PREV"}}, 50, 0},  // forecast document
      {6, dia, {{"NFOUDUP", 1}}, 50, 0},  // an invoice's entry
      {7, dia, {{"NFOUDUP", 2}}, 50, 1},  // an invoice's instalment
      {8, dia, {}, 51, 0},  // another movement
  };
  for (const TCaso& c : casos)
    Lancamento(c.IdLan, 100, dia, c.Vencimento, c.Outros, c.IdMov);
  const QDate antes(2025, 1, 15);
  QXSApplication()->SetDataBase(antes);

  BaixaLancamentosMovimento(50);

  for (const TCaso& c : casos) {
    EXPECT_EQ(Lan(c.IdLan, "STATUSLAN").toInt(), c.StatusDepois) << c.IdLan;
    // the settled-before entry keeps its one settlement
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM FXCX WHERE CODCOLIGADA = 1 AND IDXCX = (SELECT IDXCX FROM FLAN WHERE "
                    "CODCOLIGADA = 1 AND IDLAN = :1)",
                    {c.IdLan})
                  .toInt(),
              c.StatusDepois == 1 && c.IdLan != 3 ? 1 : 0)
        << c.IdLan;
  }
  EXPECT_EQ(QXSApplication()->GetDataBase(), antes);
}

// An entry whose document type has no row is not skipped: it reaches the settlement, whose
// refusal stops the routine with its message; the entries settled before it stay settled
// and the working date is the one it was.
TEST_P(BaixaLancamentosMov, FailureReachesCallerAndWorkingDateComesBack)
{
  const QDate dia(2025, 3, 10);
  Lancamento(1, 100, dia, dia);
  Lancamento(2, 100, dia, dia, {{"CODTDO", "SEMTIPO"}});
  Lancamento(3, 100, dia, dia);
  const QDate antes(2025, 1, 15);
  QXSApplication()->SetDataBase(antes);
  QString erro;
  try {
    BaixaLancamentosMovimento(50);
  } catch (const Exception& e) {
    erro = e.Message();
  }
  EXPECT_EQ(erro, QStringLiteral("Tipo de documento \"SEMTIPO\" não encontrado."));
  EXPECT_EQ(Lan(1, "STATUSLAN").toInt(), 1);
  EXPECT_EQ(Lan(2, "STATUSLAN").toInt(), 0);
  EXPECT_EQ(Lan(3, "STATUSLAN").toInt(), 0);
  EXPECT_EQ(QXSApplication()->GetDataBase(), antes);
}

}  // namespace

QX_INSTANTIATE_DB_TEST(BaixaLancamentosMov);
