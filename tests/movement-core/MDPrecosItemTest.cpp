/*
 * Checks the price, unit and lot lookups of an item against a small catalogue that is stored again
 * before each test. The set-up stores units, products, customer groups and one movement, then
 * clears the module's caches so the lookups meet these rows. Each test calls the lookup functions
 * directly and compares the answers, covering keys that match no row as well as those that do. A
 * price that isn't found is expected as zero, a lot as an invalid variant and a conversion factor
 * as 1, while units of different bases must raise an error.
 */
#include "MDCacheAPI.h"
#include "MDPrecosItem.h"
#include "MovServiceFixture.h"
#include "core/Exception.h"

namespace {

// Products 40 (kept in CX, by lot) and 41, a customer of group G1 and one outside any group,
// and a movement 70 with two items of product 40 and one of 41.
class PrecosItem : public MovServiceSession {
protected:
  // The base set-up runs first because the inserts go through the fixture's session.
  void SetUp() override
  {
    MovServiceSession::SetUp();
    Exec("INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('UN', 'Unidade', 'UN', 1)");
    // One CX is 12 UN, and both share the base UN. M2 is its own base, which gives the conversion
    // test a pair that can't be converted.
    Exec("INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('CX', 'Caixa', 'UN', 12)");
    Exec("INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('M2', 'Metro', 'M2', 1)");
    Exec(
        "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODUNDCONTROLE, CONTROLADOPORLOTE, TIPO) VALUES (1, 40, "
        "'01.040', 'CX', 1, 'P')");
    Exec(
        "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODUNDCONTROLE, CONTROLADOPORLOTE, TIPO) VALUES (1, 41, "
        "'01.041', 'UN', 0, 'P')");
    Exec("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (1, 'C001', 'Marmoraria Sul', 1)");
    Exec("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (1, 'C002', 'Obras Norte', 1)");
    Exec("INSERT INTO TGRUPOCF (CODCOLIGADA, GRUPOCF, DESCRICAO) VALUES (1, 'G1', 'Marmorarias')");
    Exec("INSERT INTO TGRUPOCF (CODCOLIGADA, GRUPOCF, DESCRICAO) VALUES (1, 'G2', 'Construtoras')");
    Exec("INSERT INTO TCFOGRUPOCF (CODCOLIGADA, GRUPOCF, CODCOLCFO, CODCFO) VALUES (1, 'G1', 1, 'C001')");
    Exec("INSERT INTO TPRDGRUPOCF (CODCOLIGADA, IDPRD, GRUPOCF, PRECOVENDA) VALUES (1, 40, 'G1', 87.125)");
    // Product 41 does have a group price, but in G2, which has no member here. A lookup that
    // ignored the customer's group would find 9 instead of nothing.
    Exec("INSERT INTO TPRDGRUPOCF (CODCOLIGADA, IDPRD, GRUPOCF, PRECOVENDA) VALUES (1, 41, 'G2', 9)");
    Tipo(QStringLiteral("2.2.01"));
    InsereMovimento(70, QStringLiteral("2.2.01"));
    // Product 40 stands at sequences 2 and 3 with different values, so a lookup by product has to
    // choose between them.
    const struct {
      int Seq, IdPrd;
      double Valor;
    } itens[] = {{1, 41, 5.5}, {2, 40, 12.25}, {3, 40, 13}};
    for (const auto& i : itens)
      Exec("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD, VALORUNITARIO) VALUES (1, 70, :1, :2, :3)",
           {i.Seq, i.IdPrd, i.Valor});
    // Clearing comes after the inserts, so that nothing cached earlier answers in place of the new
    // rows.
    LimpaCachesModulo();
  }
};

TEST_P(PrecosItem, GroupAndRelatedMovementPrices)
{
  EXPECT_EQ(PrecoGrupoCfo(1, QStringLiteral("C001"), 40), Currency(87.125));
  // a product without a price in the member's group, a customer of no group, another company
  EXPECT_EQ(PrecoGrupoCfo(1, QStringLiteral("C001"), 41), Currency());
  EXPECT_EQ(PrecoGrupoCfo(1, QStringLiteral("C002"), 40), Currency());
  EXPECT_EQ(PrecoGrupoCfo(2, QStringLiteral("C001"), 40), Currency());

  // SeqOuProduto is an item sequence when PorSequencia is true and a product id otherwise. With 70
  // and 40 by product the answer is 12.25, from sequence 2, and not the 13 of sequence 3. Sequence
  // 4, movement 71 and product 42 have no item and give zero.
  const struct {
    int IdMov, SeqOuProduto;
    bool PorSequencia;
    double Preco;
  } casos[] = {{70, 2, true, 12.25},   {70, 3, true, 13},    {70, 4, true, 0},  {71, 1, true, 0},
               {70, 40, false, 12.25}, {70, 41, false, 5.5}, {70, 42, false, 0}};
  for (const auto& c : casos)
    EXPECT_EQ(PrecoItemOutroMov(c.IdMov, c.SeqOuProduto, c.PorSequencia), Currency(c.Preco))
        << c.IdMov << " " << c.SeqOuProduto << " " << c.PorSequencia;
}

// The seller's values belong to the staff registry, not built yet: without its table the
// lookup answers nothing. The location's and lot's tables are the stock's; values are bound,
// also a code with a quote.
TEST_P(PrecosItem, SellerLocationAndLotLookupsWithAndWithoutTheirTables)
{
  // the seller values come with the staff registry: a seller without values answers nothing
  EXPECT_EQ(ValorVendedor(1, QStringLiteral("V1"), QStringLiteral("1.01")), Currency());
  // no stock row: nothing
  EXPECT_EQ(ValorLocalProduto(1, QStringLiteral("01"), 40, QStringLiteral("CUSTOUNITARIO")), Currency());
  EXPECT_FALSE(IdLotePorNumero(40, QStringLiteral("L-1")).isValid());

  const QString col = QStringLiteral("CODCOLIGADA SMALLINT NOT NULL");
  GaranteTabelaMovimento(Db, QStringLiteral("TVENVAL"),
                         {col, "CODVEN VARCHAR(16)", "CODFILIAL SMALLINT", "CODCCUSTO VARCHAR(25)",
                          "VALOR NUMERIC(15,4)"});
  // The branch is inserted only if absent, so a row that already exists causes no duplicate.
  Exec(
      "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) SELECT 1, 1, 'Matriz' WHERE NOT EXISTS (SELECT 1 FROM "
      "GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 1)");
  // The doubled quote is SQL escaping: the stored code is V'1, as the lookups below pass it.
  Exec("INSERT INTO TVEN (CODCOLIGADA, CODVEN) VALUES (1, 'V''1')");
  Exec("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, CODREDUZIDO) VALUES (1, '1.01', '101')");
  Exec("INSERT INTO TVENVAL (CODCOLIGADA, CODVEN, CODFILIAL, CODCCUSTO, VALOR) VALUES (1, 'V''1', 1, '1.01', 15.25)");
  Exec("INSERT INTO TPRDLOC (CODCOLIGADA, CODFILIAL, CODLOC, IDPRD, CUSTOUNITARIO) VALUES (1, 1, '01', 40, 7.5)");
  Exec("INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, IDPRD, NUMLOTE) VALUES (1, 900, 40, 'L-1')");
  EXPECT_EQ(ValorVendedor(1, QStringLiteral("V'1"), QStringLiteral("1.01")), Currency(15.25));
  // Company, cost centre and seller code are each changed in turn, and each must be enough to lose
  // the 15.25. The last code would match every row if it were joined into the SQL text; as a bound
  // value it equals no seller.
  EXPECT_EQ(ValorVendedor(2, QStringLiteral("V'1"), QStringLiteral("1.01")), Currency());
  EXPECT_EQ(ValorVendedor(1, QStringLiteral("V'1"), QStringLiteral("1.02")), Currency());
  EXPECT_EQ(ValorVendedor(1, QStringLiteral("x' OR '1' = '1"), QStringLiteral("1.01")), Currency());
  EXPECT_EQ(ValorLocalProduto(1, QStringLiteral("01"), 40, QStringLiteral("CUSTOUNITARIO")), Currency(7.5));
  EXPECT_EQ(ValorLocalProduto(1, QStringLiteral("02"), 40, QStringLiteral("CUSTOUNITARIO")), Currency());
  // The last argument names a column, which SQL can't take as a bound value, so text that is no
  // column name must end in an error.
  EXPECT_FALSE(
      Erro([] { ValorLocalProduto(1, QStringLiteral("01"), 40, QStringLiteral("1; DROP TABLE TPRD")); }).isEmpty());
  EXPECT_EQ(IdLotePorNumero(40, QStringLiteral("L-1")).toInt(), 900);
  // The lot number alone isn't enough: L-1 belongs to product 40, so product 41 doesn't find it.
  EXPECT_FALSE(IdLotePorNumero(41, QStringLiteral("L-1")).isValid());
  EXPECT_FALSE(IdLotePorNumero(40, QStringLiteral("   ")).isValid());
}

TEST_P(PrecosItem, UnitsAndLotControlOfAProduct)
{
  // With true the factor goes from the product's control unit to the given one, 1 CX = 12 UN; with
  // false it is the inverse, 1/12.
  EXPECT_DOUBLE_EQ(FatorConversaoUndPrd(40, QStringLiteral("UN"), true), 12);
  EXPECT_DOUBLE_EQ(FatorConversaoUndPrd(40, QStringLiteral("UN"), false), 1.0 / 12);
  // An unknown product gives 1, which leaves a quantity unchanged when multiplied.
  EXPECT_DOUBLE_EQ(FatorConversaoUndPrd(99, QStringLiteral("UN"), true), 1);
  EXPECT_EQ(Erro([] { FatorConversaoUndPrd(40, QStringLiteral("M2"), true); }),
            QStringLiteral("Conversão não permitida: a unidade de origem \"CX\" e a de destino \"M2\" possuem unidade "
                           "base diferente."));
  EXPECT_DOUBLE_EQ(ConverteUnidadePrd(QStringLiteral("CX"), QStringLiteral("UN")), 12);
  EXPECT_EQ(UnidadeBasePrd(40), QStringLiteral("UN"));
  EXPECT_EQ(UnidadeBasePrd(99), QString());
  EXPECT_TRUE(PrdControladoPorLote(40));
  EXPECT_FALSE(PrdControladoPorLote(41));
  EXPECT_FALSE(PrdControladoPorLote(99));
}

QX_INSTANTIATE_DB_TEST(PrecosItem);

}  // namespace
