/*
 * Follows a movement's status as the entries it generated are settled, reversed, added or removed.
 * A test stores TMOV rows with a generated and an open counter, runs an update by entry or by
 * movement id, and reads STATUS and NUMEROLCTABERTO back from the table. The status comes from
 * comparing the two counters: F with all entries open, P with some and Q with none. Calls build on
 * the counters left by the call before, so their order within a test matters.
 */
#include "PEuStatusMov.h"
#include "TabelasFinanceirasFixture.h"

namespace {

class StatusMovDb : public TabelasFinanceiras {
protected:
  // A negative IdMovLct makes the movement refer to itself, which marks it as the one that
  // generated the entries; any other value names the movement whose entries it uses.
  void Movimento(int IdMov, const char* CodTmv, int Gerados, int Abertos, const QVariant& GerouFatura = 0,
                 int IdMovLct = -1, const char* Status = "F")
  {
    Insere(QStringLiteral("TMOV"),
           {"CODCOLIGADA", "IDMOV", "CODTMV", "STATUS", "IDMOVLCTPECUNO", "NUMEROLCTGERADO", "NUMEROLCTABERTO",
            "GEROUFATURA"},
           {1, IdMov, QString::fromLatin1(CodTmv), QString::fromLatin1(Status), IdMovLct < 0 ? IdMov : IdMovLct,
            Gerados, Abertos, GerouFatura});
  }
  QString Status(int IdMov)
  {
    return Valor("SELECT STATUS FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = :1", {IdMov}).toString();
  }
  int Abertos(int IdMov)
  {
    return Valor("SELECT NUMEROLCTABERTO FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = :1", {IdMov}).toInt();
  }
};

}  // namespace

TEST_P(StatusMovDb, SettlementsAndReversalsMoveTheStatus)
{
  // The open counter falls 3, 2, 1, 0 over the three settlements, which gives P, P and Q.
  Movimento(10, "2.2.01", 3, 3);
  Movimento(11, "2.2.02", 0, 0, 0, 10, "A");  // uses the entries of movement 10
  for (int id : {1, 2, 3})
    Lancamento(id, {"IDMOV", "NFOUDUP"}, {10, 0});
  const char* esperado[] = {"P", "P", "Q"};
  for (int id : {1, 2, 3}) {
    AtualizaStatusMovimentoBaixa(AbreLancamento(id).get(), false);
    EXPECT_EQ(Status(10), esperado[id - 1]) << id;
    EXPECT_EQ(Status(11), esperado[id - 1]) << id;
  }
  EXPECT_EQ(Abertos(10), 0);
  // Movement 11 takes over the status of movement 10, but its own counter stays at 0 and does not
  // go negative.
  EXPECT_EQ(Abertos(11), 0);  // only the generating movement counts
  AtualizaStatusMovimentoEstorno(AbreLancamento(2).get(), false);
  EXPECT_EQ(Status(10), "P");
  EXPECT_EQ(Abertos(10), 1);
  EXPECT_EQ(Status(11), "P");
  // entries added and removed move both counters
  AtualizaLancamentosGeradosMovimento(10, true);
  EXPECT_EQ(Valor("SELECT NUMEROLCTGERADO FROM TMOV WHERE IDMOV = 10").toInt(), 4);
  EXPECT_EQ(Status(10), "P");
  AtualizaLancamentosGeradosMovimento(10, false);
  AtualizaLancamentosGeradosMovimento(10, false);
  EXPECT_EQ(Status(10), "Q");
  AtualizaLancamentosGeradosMovimento(99, true);  // no movement: nothing to do
}

TEST_P(StatusMovDb, StatusByCountersAndMovementType)
{
  struct Caso {
    const char* codTmv;
    int gerados, abertos;
    // The call under test first takes one off the open counter. In the first case 4 becomes 3 and
    // the 5 generated count as 3, so all are open: F. Without an invoice the same counters give P.
    int gerouFatura;
    const char* status;
  } casos[] = {
      {"2.2.01", 5, 4, 1, "F"},  // invoiced: two of the generated entries do not count
      {"2.2.01", 5, 4, 0, "P"}, {"2.2.01", 2, 1, 0, "Q"},
      {"2.2.01", 2, 3, 0, "F"}, {"2.1.01", 3, 3, 0, "X"},  // these types keep theirs
      {"1.1.05", 3, 3, 0, "X"},
  };
  int idMov = 20;
  for (const Caso& c : casos) {
    // X is a status the routine does not write, so a type that keeps its status can be told from
    // one that was recomputed.
    Movimento(idMov, c.codTmv, c.gerados, c.abertos, c.gerouFatura, -1, "X");
    AtualizaStatusMovimentoAtual(idMov, true, false, true);
    EXPECT_EQ(Status(idMov), c.status) << c.codTmv << " " << c.gerados << " " << c.abertos;
    // The counter goes down even for the types whose status is kept.
    EXPECT_EQ(Abertos(idMov), c.abertos - 1);
    ++idMov;
  }
  // without adjusting, the status is recomputed only
  Movimento(40, "2.2.01", 3, 3, 0, -1, "Q");
  AtualizaStatusMovimento(1, 40, true, false, false);
  EXPECT_EQ(Status(40), "F");
  EXPECT_EQ(Abertos(40), 3);
  // a movement that uses another's entries is not the generating one
  Movimento(41, "2.2.01", 3, 3, 0, 40);
  EXPECT_EQ(Erro([] { AtualizaStatusMovimento(1, 41, true, false, true); }),
            "Erro na atualização do status do movimento no faturamento: Movimento não encontrado.");
  EXPECT_EQ(Erro([] { AtualizaStatusMovimento(2, 40, true, false, true); }),
            "Erro na atualização do status do movimento no faturamento: Movimento não encontrado.");
  // Id 0 means no movement: the call returns without an error, as an exception here would fail the
  // test.
  AtualizaStatusMovimento(1, 0, true, false, true);
}

TEST_P(StatusMovDb, InvoiceEntryUpdatesTheInvoicedMovements)
{
  // Both movements are tied to invoice 7 by their entries, but only 50 has GEROUFATURA set, and
  // only 50 follows the settlement of the invoice's entry.
  Movimento(50, "2.2.01", 2, 2, 2);
  Movimento(51, "2.2.01", 2, 2, 0);
  Lancamento(1, {"IDMOV", "IDFAT", "NFOUDUP"}, {50, 7, 1});
  Lancamento(2, {"IDMOV", "IDFAT", "NFOUDUP"}, {51, 7, 1});
  Lancamento(3, {"IDFAT", "NFOUDUP"}, {7, 2});  // the invoice's own entry
  // It carries the same IDFAT as entry 3, but NFOUDUP 0 keeps it from counting as the invoice's
  // own entry.
  Lancamento(4, {"IDFAT", "NFOUDUP"}, {7, 0});
  AtualizaStatusMovimentoBaixa(AbreLancamento(3).get(), false);
  EXPECT_EQ(Abertos(50), 1);
  EXPECT_EQ(Status(50), "P");
  EXPECT_EQ(Abertos(51), 2);
  AtualizaStatusMovimentoBaixa(AbreLancamento(4).get(), false);  // neither a movement nor an invoice
  EXPECT_EQ(Abertos(50), 1);
  // The reversal takes the same way through the invoice back to movement 50, whose counter returns
  // from 1 to 2.
  AtualizaStatusMovimentoEstorno(AbreLancamento(3).get(), false);
  EXPECT_EQ(Abertos(50), 2);
  EXPECT_EQ(Status(50), "F");
}

QX_INSTANTIATE_DB_TEST(StatusMovDb);
