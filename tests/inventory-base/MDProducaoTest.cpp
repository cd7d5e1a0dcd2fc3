/*
 * Runs the production queries against small tables filled by each test: the reservation setting of
 * a company, and the status texts of a movement and of its items. ProducaoDb adds the production
 * tables to the movement session, and Vinculo ties an item of movement 1 to an order. The status
 * test changes these links step by step and reads the texts again, so each expectation depends on
 * the statements before it.
 */
#include "MovimentoFixture.h"
#include "MDProducao.h"

namespace {

class ProducaoDb : public MovimentoSession {
protected:
  void SetUp() override
  {
    MovimentoSession::SetUp();
    const QString col = QStringLiteral("CODCOLIGADA SMALLINT NOT NULL");
    GaranteTabelaMovimento(Db, QStringLiteral("KPARAMETRO"),
                           {col, "IDPARAM INTEGER", "INTEIRO INTEGER", "TEXTO VARCHAR(100)"});
    GaranteTabelaMovimento(Db, QStringLiteral("KITMMOVITEMORDEM"),
                           {col, "IDMOV INTEGER", "NSEQITMMOV INTEGER", "CODFILIAL SMALLINT", "CODORDEM VARCHAR(20)",
                            "CODESTRUTURA VARCHAR(30)", "CODMODELO VARCHAR(30)"});
    GaranteTabelaMovimento(Db, QStringLiteral("KITEMORDEM"),
                           {col, "CODFILIAL SMALLINT", "CODORDEM VARCHAR(20)", "CODESTRUTURA VARCHAR(30)",
                            "CODMODELO VARCHAR(30)", "STATUS INTEGER"});
    GaranteTabelaMovimento(Db, QStringLiteral("KESTRUTURA"),
                           {col, "CODFILIAL SMALLINT", "CODESTRUTURA VARCHAR(30)", "IDPRODUTO INTEGER"});
    GaranteTabelaMovimento(Db, QStringLiteral("KORDEM"),
                           {col, "CODFILIAL SMALLINT", "CODORDEM VARCHAR(20)", "STATUS INTEGER"});
    GaranteTabelaMovimento(Db, QStringLiteral("KSTATUS"),
                           {col, "CODSTATUS INTEGER", "FLAG INTEGER", "DSCSTATUS VARCHAR(40)"});
  }
  // Uses the same company, branch, structure E1 and model M as the KITEMORDEM row of the status
  // test, so a link to O1 finds its item status. NSeq need not exist in TITMMOV.
  void Vinculo(int NSeq, const char* Ordem)
  {
    Insere(QStringLiteral("KITMMOVITEMORDEM"), {{"CODCOLIGADA", 1},
                                                {"IDMOV", 1},
                                                {"NSEQITMMOV", NSeq},
                                                {"CODFILIAL", 1},
                                                {"CODORDEM", Ordem},
                                                {"CODESTRUTURA", "E1"},
                                                {"CODMODELO", "M"}});
  }
};

// Reservation by either parameter, in integer or text form, of the company asked.
TEST_P(ProducaoDb, ReservationParameters)
{
  // Parameter 15 is set by the integer 1 and parameter 16 by the text S. Parameter 17 carries both
  // values and still gives false, so the id is part of the test.
  const std::tuple<int, QVariant, QVariant, bool> casos[] = {
      {15, 1, QVariant(), true},
      {16, 0, "S", true},
      {16, 0, "N", false},
      {17, 1, "S", false},
  };
  for (const auto& [id, inteiro, texto, esperado] : casos) {
    // One row at a time: a row left from the first case would keep the answer true and hide the
    // false ones.
    Exec("DELETE FROM KPARAMETRO");
    Insere(QStringLiteral("KPARAMETRO"), {{"CODCOLIGADA", 1}, {"IDPARAM", id}, {"INTEIRO", inteiro}, {"TEXTO", texto}});
    EXPECT_EQ(ProducaoUsaReserva(1), esperado) << id;
    // The row belongs to company 1, so company 2 must get false even when the setting is on.
    EXPECT_FALSE(ProducaoUsaReserva(2));
  }
}

// The status texts of a movement as its items are linked to orders and finished, and the
// status of an item's order.
TEST_P(ProducaoDb, MovementAndItemStatus)
{
  InsereMovimento(1, QStringLiteral("2.1.01"));
  // Two items are the total that the number of links is measured against in the steps below.
  for (int n = 1; n <= 2; ++n)
    Insere(QStringLiteral("TITMMOV"), {{"CODCOLIGADA", 1}, {"IDMOV", 1}, {"NSEQITMMOV", n}, {"IDPRD", 10}});
  Insere(QStringLiteral("KSTATUS"), {{"CODCOLIGADA", 1}, {"CODSTATUS", 1}, {"FLAG", 1}, {"DSCSTATUS", "Em produção"}});
  Insere(QStringLiteral("KSTATUS"), {{"CODCOLIGADA", 1}, {"CODSTATUS", 5}, {"FLAG", 5}, {"DSCSTATUS", "Concluída"}});
  Insere(QStringLiteral("KORDEM"), {{"CODCOLIGADA", 1}, {"CODFILIAL", 1}, {"CODORDEM", "O1"}, {"STATUS", 1}});
  // O2 has the finished status 5 and no KITEMORDEM row, so the finished texts below can come only
  // from the order's own status in KORDEM.
  Insere(QStringLiteral("KORDEM"), {{"CODCOLIGADA", 1}, {"CODFILIAL", 1}, {"CODORDEM", "O2"}, {"STATUS", 5}});
  // Links structure E1 to product 10, which the item status needs besides the order link.
  Insere(QStringLiteral("KESTRUTURA"),
         {{"CODCOLIGADA", 1}, {"CODFILIAL", 1}, {"CODESTRUTURA", "E1"}, {"IDPRODUTO", 10}});
  Insere(QStringLiteral("KITEMORDEM"), {{"CODCOLIGADA", 1},
                                        {"CODFILIAL", 1},
                                        {"CODORDEM", "O1"},
                                        {"CODESTRUTURA", "E1"},
                                        {"CODMODELO", "M"},
                                        {"STATUS", 1}});

  EXPECT_EQ(StatusProducaoMovimento(1, 1), QStringLiteral("À PROGRAMAR"));
  EXPECT_EQ(StatusProducaoItem(1, 1, 1, 10), QStringLiteral("Indefinido"));
  Vinculo(1, "O1");
  EXPECT_EQ(StatusProducaoMovimento(1, 1), QStringLiteral("PARCIALMENTE PROGRAMADO"));
  // The link leads to the KITEMORDEM row of O1, whose status 1 is described in KSTATUS as "Em
  // produção".
  EXPECT_EQ(StatusProducaoItem(1, 1, 1, 10), QStringLiteral("Em produção"));
  // Same item and link, but no structure row has product 11, so the status is not found.
  EXPECT_EQ(StatusProducaoItem(1, 1, 1, 11), QStringLiteral("Indefinido"));
  Vinculo(2, "O1");
  // Both items are now linked, while O1 is still in progress.
  EXPECT_EQ(StatusProducaoMovimento(1, 1), QStringLiteral("PROGRAMADO"));
  // Item 1 stays on O1 with status 1 and item 2 moves to O2 with status 5: one of two is finished.
  Exec("UPDATE KITMMOVITEMORDEM SET CODORDEM = 'O2' WHERE NSEQITMMOV = 2");
  EXPECT_EQ(StatusProducaoMovimento(1, 1), QStringLiteral("PARCIALMENTE FINALIZADO"));
  // With no WHERE, both links now point to the finished order.
  Exec("UPDATE KITMMOVITEMORDEM SET CODORDEM = 'O2'");
  EXPECT_EQ(StatusProducaoMovimento(1, 1), QStringLiteral("FINALIZADO"));
  // Item 3 has no TITMMOV row, so there are three links for two items. That matches neither the
  // partial nor the complete case, and the text goes back to the first one although the linked
  // orders are finished.
  Vinculo(3, "O2");
  EXPECT_EQ(StatusProducaoMovimento(1, 1), QStringLiteral("À PROGRAMAR"));
}

// TEST_P only defines the tests; they run for the parameters given by an instantiation such as
// this one.
QX_INSTANTIATE_DB_TEST(ProducaoDb);

}  // namespace
