/*
 * Checks how the items of a movement become work-account rows in TCTT. The fixture stores
 * products, rounding parameters and one movement; a test adds items, runs the generation and reads
 * TCTT back as compact texts. Because that reading covers the whole table, a test that generates
 * twice empties TCTT in between. Parameter changes need the module caches cleared before the next
 * generation.
 */
#include "MovimentoFixture.h"
#include "MDContaTrabalho.h"
#include "MDParametros.h"
#include "db/TClientDataSet.h"

namespace {

// Product 10 has type "T"; 11 has "P", 12 a lowercase "t" and 13 null, which covers the near
// misses of the type test.
class ContaTrabalhoDb : public MovimentoSession {
protected:
  void SetUp() override
  {
    MovimentoSession::SetUp();
    GaranteTabelaMovimento(Db, QStringLiteral("TPRD"),
                           {"CODCOLIGADA SMALLINT NOT NULL", "IDPRD INTEGER NOT NULL", "TIPOCONTA VARCHAR(1)"},
                           QStringLiteral("CODCOLIGADA, IDPRD"));
    const std::pair<int, const char*> produtos[] = {{10, "T"}, {11, "P"}, {12, "t"}, {13, nullptr}};
    for (const auto& [id, tipo] : produtos)
      Insere(QStringLiteral("TPRD"),
             {{"CODCOLIGADA", 1}, {"IDPRD", id}, {"TIPOCONTA", tipo ? QVariant(tipo) : QVariant()}});
    // Product 11 is "T" in company 2 but "P" in company 1, so a product lookup without the company
    // would wrongly let it in.
    Insere(QStringLiteral("TPRD"), {{"CODCOLIGADA", 2}, {"IDPRD", 11}, {"TIPOCONTA", "T"}});
    // Called before the UPDATE, which would change nothing if company 1 had no zPAR row yet.
    ParametrosGeraisAtuais();
    Exec("UPDATE zPAR SET NUMDECPESO = 2, NUMDECVALORES = 2, ARREDOUTRUNCA = 'A' WHERE CODCOLIGADA = 1");
    // Clears what was cached before the UPDATE, so the generation reads the new decimals and
    // rounding mode.
    LimpaCachesModulo();
    InsereMovimento(1, QStringLiteral("2.1.01"), {{"CODFILIAL", 3}, {"NUMEROMOV", "000123"}});
  }
  // The price is fixed at 10.125 so that rounding to two decimals is visible in the stored value.
  void Item(int NSeq, int IdPrd, double Quantidade, double Pedido)
  {
    Insere(QStringLiteral("TITMMOV"), {{"CODCOLIGADA", 1},
                                       {"IDMOV", 1},
                                       {"NSEQITMMOV", NSeq},
                                       {"IDPRD", IdPrd},
                                       {"QUANTIDADE", Quantidade},
                                       {"QTDUNDPEDIDO", Pedido},
                                       {"PRECOUNITARIO", 10.125}});
  }
  void Gera(int Modo)
  {
    std::unique_ptr<TQXSQuery> mov =
        OpenSQLQueryDB(Main.get(), QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = 1"), {});
    // Ordered by item number so that the rows are generated in a known sequence.
    std::unique_ptr<TQXSQuery> itens =
        OpenSQLQueryDB(Main.get(),
                       QStringLiteral("SELECT * FROM TITMMOV WHERE CODCOLIGADA = 1 AND IDMOV = 1 ORDER BY NSEQITMMOV"),
                       {});
    GeraLinhasContaTrabalho(mov.get(), itens.get(), 2, Modo, QStringLiteral("C9"));
    // The generation must have walked the item dataset to its end.
    EXPECT_TRUE(itens->Eof());
  }
  // NSEQITMMOVORI, entry and production quantities of the rows written.
  QStringList Linhas()
  {
    // Quantities pass through Currency, whose text drops trailing zeros, so 5 reads "5" and 1.23
    // reads "1.23".
    QStringList r;
    std::unique_ptr<TQXSQuery> q = OpenSQLQueryDB(
        Main.get(),
        QStringLiteral("SELECT NSEQITMMOVORI, QUANTIDADEENTRADA, QUANTIDADEPRODUCAO FROM TCTT ORDER BY NSEQITMMOVORI"),
        {});
    for (q->First(); !q->Eof(); q->Next())
      r << QStringLiteral("%1:%2:%3")
               .arg(q->Fields(0)->AsInteger())
               .arg(q->Fields(1)->AsCurrency().ToString(), q->Fields(2)->AsCurrency().ToString());
    return r;
  }
};

// Only products with TIPOCONTA "T" enter; the mode decides which quantity is which.
TEST_P(ContaTrabalhoDb, RowsByModeAndProduct)
{
  // Items 1 and 5 use product 10 and are the two expected to give rows; items 2 to 4 use the
  // products of other types.
  Item(1, 10, 5, 2);
  Item(2, 11, 5, 2);
  Item(3, 12, 5, 2);
  Item(4, 13, 5, 2);
  Item(5, 10, 1.2345, 3);
  EXPECT_TRUE(ProdutoContaTrabalho(10));
  EXPECT_FALSE(ProdutoContaTrabalho(12));
  EXPECT_FALSE(ProdutoContaTrabalho(99));
  // Item 1 has quantity 5 and ordered quantity 2. Mode 0 stores 5 as entry and 0 as production,
  // mode 2 stores 5 and 2, and mode 1 swaps them to 2 and 5. Item 5 shows 1.2345 cut to two
  // decimals as 1.23. Mode 1 runs last, so its rows are the ones the field checks below read.
  const std::pair<int, QStringList> modos[] = {
      {0, {"1:5:0", "5:1.23:0"}},
      {2, {"1:5:2", "5:1.23:3"}},
      {1, {"1:2:5", "5:3:1.23"}},
  };
  for (const auto& [modo, esperado] : modos) {
    Exec("DELETE FROM TCTT");
    Gera(modo);
    EXPECT_EQ(Linhas(), esperado) << modo;
  }
  std::unique_ptr<TQXSQuery> q =
      OpenSQLQueryDB(Main.get(), QStringLiteral("SELECT * FROM TCTT WHERE NSEQITMMOVORI = 1"), {});
  EXPECT_EQ(q->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(), 1);
  EXPECT_EQ(q->FieldByName(QStringLiteral("IDPRD"))->AsInteger(), 10);
  EXPECT_EQ(q->FieldByName(QStringLiteral("CODCOLCFO"))->AsInteger(), 2);
  EXPECT_EQ(q->FieldByName(QStringLiteral("CODCFO"))->AsString(), QStringLiteral("C9"));
  EXPECT_EQ(q->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(), 3);
  EXPECT_EQ(q->FieldByName(QStringLiteral("DATAMOVIMENTO"))->AsDateTime().date(), QDate(2024, 6, 10));
  EXPECT_EQ(q->FieldByName(QStringLiteral("IDMOVORI"))->AsInteger(), 1);
  EXPECT_EQ(q->FieldByName(QStringLiteral("SEQUENCIAL"))->AsInteger(), 1);
  EXPECT_EQ(q->FieldByName(QStringLiteral("SERIEMOVORI"))->AsString(), QStringLiteral("A"));
  EXPECT_EQ(q->FieldByName(QStringLiteral("NUMEROMOVORI"))->AsString(), QStringLiteral("000123"));
  // The value is the unit price rounded from 10.125, not multiplied by the quantity.
  EXPECT_EQ(q->FieldByName(QStringLiteral("VALORENTRADA"))->AsCurrency(), Currency(10.13));
  EXPECT_EQ(q->FieldByName(QStringLiteral("FLAGORIGINAL"))->AsInteger(), 1);
  EXPECT_EQ(q->FieldByName(QStringLiteral("CODUSUARIO"))->AsString(), QStringLiteral("ANA"));
  EXPECT_EQ(q->FieldByName(QStringLiteral("QUANTIDADEPRODBX"))->AsCurrency(), Currency());
  EXPECT_EQ(q->FieldByName(QStringLiteral("TEMSOBRAQTDEPROD"))->AsInteger(), 0);
}

// Quantities round to NumDecPeso when ArredondaOuTrunca is "A", else they are cut.
TEST_P(ContaTrabalhoDb, QuantityRoundingFollowsTheParameter)
{
  // 1.2355 lies above the half at two decimals: "A" gives 1.24 and "T" gives 1.23.
  Item(1, 10, 1.2355, 0);
  Gera(0);
  EXPECT_EQ(Linhas(), QStringList{"1:1.24:0"});
  Exec("DELETE FROM TCTT");
  Exec("UPDATE zPAR SET ARREDOUTRUNCA = 'T' WHERE CODCOLIGADA = 1");
  // Without this the second generation could still use the rounding mode cached by the first.
  LimpaCachesModulo();
  Gera(0);
  EXPECT_EQ(Linhas(), QStringList{"1:1.23:0"});
}

// A failure on a later item leaves no row of the movement.
TEST_P(ContaTrabalhoDb, RowsOfAMovementAllOrNone)
{
  std::unique_ptr<TQXSQuery> mov =
      OpenSQLQueryDB(Main.get(), QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = 1"), {});
  // An in-memory dataset stands in for the item query because its QUANTIDADE can be declared as
  // text, which lets an item carry a value that is not a number.
  TClientDataSet itens;
  itens.FieldDefs()->Add(QStringLiteral("IDMOV"), ftInteger);
  itens.FieldDefs()->Add(QStringLiteral("NSEQITMMOV"), ftInteger);
  itens.FieldDefs()->Add(QStringLiteral("IDPRD"), ftInteger);
  itens.FieldDefs()->Add(QStringLiteral("QUANTIDADE"), ftString, 10);
  itens.FieldDefs()->Add(QStringLiteral("QTDUNDPEDIDO"), ftFloat);
  itens.FieldDefs()->Add(QStringLiteral("PRECOUNITARIO"), ftFloat);
  itens.CreateDataSet();
  itens.AppendRecord({1, 1, 10, "2", 0.0, 1.0});
  // "dois" cannot be converted to a number, so the failure comes at the second item, after a valid
  // first one.
  itens.AppendRecord({1, 2, 10, "dois", 0.0, 1.0});
  EXPECT_THROW(GeraLinhasContaTrabalho(mov.get(), &itens, 1, 0, QStringLiteral("C9")), Exception);
  // The first item would have given a row by itself; its absence shows that the movement is
  // written as a unit.
  EXPECT_EQ(Linhas(), QStringList());
}

QX_INSTANTIATE_DB_TEST(ContaTrabalhoDb);

}  // namespace
