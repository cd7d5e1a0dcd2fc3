// Readers of billing relations between movements and the removal of a movement's billing
// relations.
#include "MovRelacoes.h"
#include "LinhasConsulta.h"
#include "MDMovHistorico.h"
#include "MovServiceFixture.h"
#include "db/TDatabase.h"
#include <tuple>

namespace {

class MovRelacoesDb : public MovServiceSession {
protected:
  QStringList Linhas(const QString& Sql, const QVariantList& Valores = {}) { return LinhasConsulta(Db, Sql, Valores); }
  QStringList Relacoes()
  {
    return Linhas(
        QStringLiteral("SELECT CODCOLORIGEM, IDMOVORIGEM, CODCOLDESTINO, IDMOVDESTINO, TIPORELAC FROM "
                       "TMOVRELAC ORDER BY CODCOLORIGEM, IDMOVORIGEM, IDMOVDESTINO, TIPORELAC"));
  }
  QStringList RelacoesItens()
  {
    return Linhas(
        QStringLiteral("SELECT IDMOVORIGEM, NSEQITMMOVORIGEM, IDMOVDESTINO, NSEQITMMOVDESTINO FROM "
                       "TITMMOVRELAC ORDER BY IDMOVORIGEM, NSEQITMMOVORIGEM, IDMOVDESTINO"));
  }
  // A relation of the current company with one item row from item 1 of the origin.
  void Relaciona(int Origem, int Destino, const char* Letra, int Processo, int ItemDestino = 1, int ItemOrigem = 1)
  {
    InsereRelacMov(Origem, Destino, QLatin1String(Letra), Processo);
    InsereRelacItmMov(Origem, ItemOrigem, 1, Destino, ItemDestino, 1);
  }
};

// Three orders billed into one invoice by one run, an order billed twice with its unbilled
// rest split off, and a relation of another company: each reader answers from its rows.
TEST_P(MovRelacoesDb, BillingChainsAreReadFromTheirRows)
{
  const int um = NovoProcessoRelacao();
  for (int pedido : {10, 11, 12})
    Relaciona(pedido, 20, "P", um, pedido - 9);
  const int dois = NovoProcessoRelacao();
  Relaciona(13, 21, "P", dois);
  const int tres = NovoProcessoRelacao();
  Relaciona(13, 22, "P", tres);
  Relaciona(13, 23, "Q", tres, 1, 2);
  InsereRelacMov(13, 24, QStringLiteral("D"), tres);
  // the same numbers in company 2
  Exec(
      "INSERT INTO TMOVRELAC (CODCOLORIGEM, IDMOVORIGEM, CODCOLDESTINO, IDMOVDESTINO, TIPORELAC, IDPROCESSO) VALUES "
      "(2, 14, 2, 20, 'P', :1), (2, 13, 2, 25, 'P', :2)",
      {um, tres});
  EXPECT_LT(um, dois);
  EXPECT_LT(dois, tres);

  EXPECT_EQ(PedidosFatura(1, 20), (QList<int>{10, 11, 12}));
  EXPECT_EQ(PedidosFatura(1, 23), QList<int>{13});
  EXPECT_EQ(PedidosFatura(1, 24), QList<int>());
  EXPECT_EQ(FaturasPedido(1, 13), (QList<int>{21, 22, 23}));
  EXPECT_EQ(FaturasPedido(1, 20), QList<int>());
  // the latest invoice: the highest "P" destination, not the split-off rest
  EXPECT_EQ(UltimaFaturaPedido(1, 13), 22);
  EXPECT_EQ(UltimaFaturaPedido(1, 10), 20);
  EXPECT_EQ(UltimaFaturaPedido(1, 20), 0);
  EXPECT_EQ(ProcessosMovimento(1, 20), QList<int>{um});
  EXPECT_EQ(ProcessosMovimento(1, 13), (QList<int>{dois, tres}));

  const QList<TRelacaoMov> run = RelacoesProcesso(um);
  QStringList texto;
  for (const TRelacaoMov& r : run)
    texto << QStringLiteral("%1.%2>%3.%4 %5 %6")
                 .arg(r.CodColOrigem)
                 .arg(r.IdMovOrigem)
                 .arg(r.CodColDestino)
                 .arg(r.IdMovDestino)
                 .arg(r.TipoRelac)
                 .arg(r.IdProcesso == um);
  EXPECT_EQ(texto, (QStringList{"1.10>1.20 P 1", "1.11>1.20 P 1", "1.12>1.20 P 1", "2.14>2.20 P 1"}));
  EXPECT_EQ(RelacoesProcesso(tres).size(), 3);  // the "D" row is no billing

  TRelacaoItmMov item;
  ASSERT_TRUE(ItemOrigem(1, 20, 2, item));
  EXPECT_EQ(std::make_tuple(item.CodColOrigem, item.IdMovOrigem, item.NSeqItmMovOrigem), std::make_tuple(1, 11, 1));
  ASSERT_TRUE(ItemOrigem(1, 23, 1, item));
  EXPECT_EQ(std::make_tuple(item.IdMovOrigem, item.NSeqItmMovOrigem), std::make_tuple(13, 2));
  EXPECT_FALSE(ItemOrigem(1, 20, 4, item));
  EXPECT_FALSE(ItemOrigem(2, 20, 1, item));
}

// An order billed by one order before it, billed into an invoice with another order, split,
// and related as "D" and "V": its "P" and "Q" rows go on both sides with their item rows
// and the billing log of their orders; the other kinds, the other order's billing and
// other logs stay. Inside the caller's transaction the removal is undone with it.
TEST_P(MovRelacoesDb, RemovingBillingRelationsKeepsOtherKinds)
{
  // nothing writes the billing log tables; made here when absent
  if (!ExisteTabela(Db, QStringLiteral("TMOVLOGFAT")))
    Exec("CREATE TABLE TMOVLOGFAT (CODCOLIGADA SMALLINT NOT NULL, IDMOV INTEGER NOT NULL)");
  if (!ExisteTabela(Db, QStringLiteral("TITMMOVLOGFAT")))
    Exec("CREATE TABLE TITMMOVLOGFAT (CODCOLIGADA SMALLINT NOT NULL, IDMOV INTEGER NOT NULL, NSEQITMMOV INTEGER)");
  for (int pedido : {9, 10, 11}) {
    Exec("INSERT INTO TMOVLOGFAT (CODCOLIGADA, IDMOV) VALUES (1, :1)", {pedido});
    Exec("INSERT INTO TITMMOVLOGFAT (CODCOLIGADA, IDMOV, NSEQITMMOV) VALUES (1, :1, 1)", {pedido});
  }
  const int p = NovoProcessoRelacao();
  Relaciona(9, 10, "P", p);
  Relaciona(10, 20, "P", p);
  Relaciona(11, 20, "P", p, 2);
  Relaciona(10, 25, "Q", p, 1, 2);
  Relaciona(10, 30, "D", 0);
  Relaciona(10, 40, "V", 0);
  Relaciona(5, 10, "E", 0, 3);
  const QStringList relacoes = Relacoes(), itens = RelacoesItens();
  const QStringList outras{"1 | 5 | 1 | 10 | E", "1 | 10 | 1 | 30 | D", "1 | 10 | 1 | 40 | V", "1 | 11 | 1 | 20 | P"};
  const QStringList outrosItens{"5 | 1 | 10 | 3", "10 | 1 | 30 | 1", "10 | 1 | 40 | 1", "11 | 1 | 20 | 2"};
  const QString logs = QStringLiteral(
      "SELECT L.IDMOV, I.NSEQITMMOV FROM TMOVLOGFAT L, TITMMOVLOGFAT I WHERE "
      "I.CODCOLIGADA = L.CODCOLIGADA AND I.IDMOV = L.IDMOV ORDER BY L.IDMOV");

  Main->StartTransaction();
  ExcluiRelacoesFaturamento(1, 10);
  EXPECT_TRUE(Main->InTransaction());
  Main->Rollback();
  EXPECT_EQ(Relacoes(), relacoes);
  EXPECT_EQ(RelacoesItens(), itens);
  EXPECT_EQ(Linhas(logs).size(), 3);

  ExcluiRelacoesFaturamento(1, 10);
  EXPECT_FALSE(Main->InTransaction());
  EXPECT_EQ(Relacoes(), outras);
  EXPECT_EQ(RelacoesItens(), outrosItens);
  EXPECT_EQ(Linhas(logs), QStringList{"11 | 1"});
  EXPECT_EQ(UltimaFaturaPedido(1, 10), 0);
  EXPECT_EQ(PedidosFatura(1, 20), QList<int>{11});

  // the invoice of the other order, cancelled in turn
  ExcluiRelacoesFaturamento(1, 20);
  EXPECT_EQ(Relacoes(), outras.mid(0, 3));
  EXPECT_EQ(RelacoesItens(), outrosItens.mid(0, 3));
  EXPECT_EQ(Linhas(logs), QStringList());
}

QX_INSTANTIATE_DB_TEST(MovRelacoesDb);

}  // namespace
