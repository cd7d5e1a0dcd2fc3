/*
 * Checks three helpers: moving a settlement date off non-working days with an in-memory holiday
 * list, telling whether movements belong to different customers, and renumbering the items of a
 * movement. The last two work on database rows, and the items are added to movement 10, which is
 * inserted before them.
 */
#include "FinanceiroMovFixture.h"
#include "MDuCPG.h"
#include "MDuServicosFinanceiroMov.h"
#include "db/TField.h"

namespace {

using ServicosFinanceiroMov = FinanceiroMovDb;

TEST_P(ServicosFinanceiroMov, SettlementDatesPartiesAndItemNumbers)
{
  // Saturday 08/06/2024, Monday a holiday
  TCacheFeriado feriados;
  feriados.AdicionaFeriado(QStringLiteral("P"), QStringLiteral("Feriado"), QString(), true, 0, 0, QDate(2024, 6, 10));
  const QDate sabado(2024, 6, 8);
  // PagRec 2 follows the payable setting, 1 and 3 the receivable one. Setting 1 goes forward past
  // Sunday and the holiday to 11/06, 2 goes back to 07/06, 0 keeps the Saturday.
  const struct {
    int PagRec;
    int Pagar, Receber;
    QDate Esperada;
  } casos[] = {{2, 1, 2, {2024, 6, 11}}, {1, 1, 2, {2024, 6, 7}}, {2, 0, 1, sabado}, {3, 2, 1, {2024, 6, 11}}};
  for (const auto& c : casos) {
    ParametrosPecuno()->AceitaPrevFimSemPagar = c.Pagar;
    ParametrosPecuno()->AceitaPrevFimSemReceber = c.Receber;
    EXPECT_EQ(AjustaDataPrevisaoBaixa(c.PagRec, &feriados, sabado), c.Esperada) << c.PagRec << c.Pagar;
  }

  Exec(
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, ATIVO, CFOIMOB) VALUES (1, 'C02', 'Dois', 1, 1, "
      "1)");
  TipoComDireitos(QStringLiteral("2.1.01"), {});
  const struct {
    int Id;
    QVariant Cfo;
  } movs[] = {{10, "C01"}, {11, "C01"}, {12, "C02"}, {13, QVariant()}};
  for (const auto& m : movs)
    InsereMovimento(m.Id, QStringLiteral("2.1.01"), {{"CODCOLCFO", 1}, {"CODCFO", m.Cfo}});
  // Movement 13 has no customer and does not count as a different one.
  EXPECT_FALSE(MovimentosComVariosCfo({10, 11, 13}));
  EXPECT_TRUE(MovimentosComVariosCfo({10, 12}));
  EXPECT_FALSE(MovimentosComVariosCfo({}));

  for (const auto& [seq, numero] : {std::pair{1, 1}, std::pair{2, 5}, std::pair{3, 3}})
    InsereItem(10, seq, 7, 1, 1, {{"NUMEROSEQUENCIAL", numero}});
  auto itens =
      OpenSQLQuery(QStringLiteral("SELECT * FROM TITMMOV WHERE CODCOLIGADA = 1 AND IDMOV = 10 ORDER BY NSEQITMMOV"), {},
                   true);
  // Numbers 1, 5, 3 become 1, 2, 3 in row order; the result is the number after the last.
  EXPECT_EQ(RenumeraNumeroSequencial(itens.get()), 4);
  EXPECT_EQ(Linhas(QStringLiteral(
                "SELECT NSEQITMMOV, NUMEROSEQUENCIAL FROM TITMMOV WHERE IDMOV = 10 ORDER BY NSEQITMMOV")),
            (QList<QVariantList>{{1, 1}, {2, 2}, {3, 3}}));
}

QX_INSTANTIATE_DB_TEST(ServicosFinanceiroMov);

}  // namespace
