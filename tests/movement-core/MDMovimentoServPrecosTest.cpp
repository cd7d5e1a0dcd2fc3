/*
 * Checks how the movement service finds an item's unit price on a real test database. A test first
 * stores rows whose amounts differ from source to source, then opens a movement, fills header and
 * item keys, and calls BuscaPrecoItem with a source letter or BuscaPrecoPorNome with a price name.
 * The result is read back from the item's PRECOUNITARIO and, for some cases, PERCENTUALDESC.
 * Changes to the type or the parameters have to be in the database before a movement is opened,
 * and the caches are emptied when an earlier movement has already loaded them.
 */
#include "ProdutoItemFixture.h"

namespace {

using produtoitemfixture::PrcDia;
using produtoitemfixture::ProdutoItemDb;

// Every source letter against its data; costs round to three decimals, prices to two.
TEST_P(ProdutoItemDb, PriceSourcesTakeTheirValueConvertAndRound)
{
  // Four different costs for branch 1 and location 01, so letters 6 to 9 each reveal the column
  // they read. The fourth decimal of 6.5432 is there for the rounding: letter 6 must give 6.543.
  Exec(
      "INSERT INTO TPRDLOC (CODCOLIGADA, CODFILIAL, CODLOC, IDPRD, CUSTOMEDIO, CUSTOREPOSICAO, CUSTOREPOSICAOB, "
      "CUSTOUNITARIO) VALUES (1, 1, '01', 10, 6.5432, 7.5, 8.5, 9.5)");
  // the seller and the cost centre its value names
  Exec("INSERT INTO TVEN (CODCOLIGADA, CODVEN) VALUES (1, 'V1')");
  Exec("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, CODREDUZIDO) VALUES (1, '1.001', '1001')");
  Exec("INSERT INTO TVENVAL (CODCOLIGADA, CODVEN, CODFILIAL, CODCCUSTO, VALOR) VALUES (1, 'V1', 1, '1.001', 15.25)");
  Exec("INSERT INTO TPRDCUSTOFILIAL (CODCOLIGADA, CODFILIAL, IDPRD, CUSTOMEDIO) VALUES (1, 1, 10, 13.25)");
  Exec("INSERT INTO TPRDCFO (CODCOLIGADA, IDPRD, CODCOLCFO, CODCFO, VALOR, DESCONTO) VALUES (1, 10, 1, 'C1', 21.5, 4)");
  Exec("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (1, 'C1', 'C1', 1)");
  Exec("INSERT INTO TGRUPOCF (CODCOLIGADA, GRUPOCF, DESCRICAO) VALUES (1, 'G1', 'G1'), (1, 'G2', 'G2')");
  Exec("INSERT INTO TCFOGRUPOCF (CODCOLIGADA, CODCOLCFO, CODCFO, GRUPOCF) VALUES (1, 1, 'C1', 'G1')");
  Exec("INSERT INTO TPRDGRUPOCF (CODCOLIGADA, GRUPOCF, IDPRD, PRECOVENDA) VALUES (1, 'G1', 10, 31)");
  // C1 is not linked to G2, so 66 must not turn up: letter M has to follow the customer's group
  // and give 31.
  Exec("INSERT INTO TPRDGRUPOCF (CODCOLIGADA, GRUPOCF, IDPRD, PRECOVENDA) VALUES (1, 'G2', 10, 66)");
  // the related movement of the header
  InsereMovimento(50, QStringLiteral("2.1.01"), {{"CODFILIAL", 1}});
  Exec("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD, VALORUNITARIO) VALUES (1, 50, 1, 10, 23.75)");
  // purchases: branch 1 on 1/5; branch 2 twice on 20/5 (the higher id wins); a return on
  // 25/5 that does not count; a later sale that is no purchase
  const struct {
    int IdMov, Filial, Dia;
    const char* Tipo;
    double Preco;
  } compras[] = {{60, 1, 1, "1.2.01", 32},
                 {62, 2, 20, "1.2.01", 30},
                 {61, 2, 20, "1.2.01", 29},
                 {63, 2, 25, "1.2.05", 99},
                 {64, 2, 28, "2.1.01", 77}};
  // Letter L expects 30, the price of movement 62, and letter N expects 32, that of movement 60 in
  // branch 1, although it is the oldest purchase of the list.
  for (const auto& c : compras) {
    InsereMovimento(c.IdMov, QString::fromLatin1(c.Tipo),
                    {{"CODFILIAL", c.Filial}, {"DATAEMISSAO", PrcDia(2024, 5, c.Dia)}});
    Exec("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD, PRECOUNITARIO) VALUES (1, :1, 1, 10, :2)",
         {c.IdMov, c.Preco});
  }
  // The return is the origin and the purchase the destination, tied both at movement level and, in
  // the next insert, at item level.
  Exec(
      "INSERT INTO TMOVRELAC (CODCOLORIGEM, IDMOVORIGEM, CODCOLDESTINO, IDMOVDESTINO, TIPORELAC) VALUES (1, 63, 1, "
      "62, 'V')");
  Exec(
      "INSERT INTO TITMMOVRELAC (CODCOLORIGEM, IDMOVORIGEM, NSEQITMMOVORIGEM, CODCOLDESTINO, IDMOVDESTINO, "
      "NSEQITMMOVDESTINO) VALUES (1, 63, 1, 1, 62, 1)");
  // the first price formula of the payment condition
  Exec("INSERT INTO TCPG (CODCOLIGADA, CODCPG, CODFRMPRECO1) VALUES (1, 'P1', 'FPRECO')");
  Exec(
      "INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'FPRECO', 'Preço', "
      "'17.5')");
  for (const char* t : {"TCNT", "TITMCNT"})
    GaranteTabelaMovimento(Db, QLatin1String(t),
                           {QStringLiteral("CODCOLIGADA SMALLINT NOT NULL"), "IDCNT INTEGER", "NSEQITMCNT INTEGER"});
  GaranteTabelaMovimento(Db, QStringLiteral("FLAN"), {"IDLAN INTEGER", "VALORORIGINAL NUMERIC(15,4)"});
  // Uses the same application 'T' and the same 1 under which the formula row FPRECO is stored
  // above.
  Motor = std::make_unique<tTFormula>(Main->DatabaseName, QStringLiteral("T"), 1);
  AtualizaTipo(QStringLiteral("USADESCIT = 1, TIPODESCIT = 'P'"), QStringLiteral("2.1.01"));

  NovoMovimento();
  // These header values are the keys of the rows stored above: customer, seller, cost centre,
  // payment condition and related movement 50. With one of them left out, the letters that depend
  // on it would find no row.
  for (const auto& [campo, valor] :
       std::initializer_list<std::pair<const char*, QVariant>>{{"CODCFO", "C1"},
                                                               {"CODCOLCFO", 1},
                                                               {"CODVEN1", "V1"},
                                                               {"CODCCUSTO", "1.001"},
                                                               {"CODCPG", "P1"},
                                                               {"IDMOVRELAC", 50},
                                                               {"CODMOEVALORLIQUIDO", "R$"}})
    Modulo->Cab(campo)->SetValue(valor);
  Item("CODLOC")->SetAsString(QStringLiteral("01"));
  Item("IDPRD")->SetAsInteger(10);

  // A row that expects 99 says the letter leaves the price alone, because 99 is what the loop puts
  // there first. That differs from letter 0, which must leave the field null, not zero.
  const struct {
    char Fonte;
    QVariant Esperado;  // null: the price is cleared
    double Desconto;
  } casos[] = {
      {'0', QVariant(), 0}, {'1', 1.12, 0}, {'3', 3.33, 0},   {'5', 5.55, 0},  {'6', 6.543, 0}, {'7', 7.5, 0},
      {'8', 8.5, 0},        {'9', 9.5, 0},  {'A', 10.123, 0}, {'B', 11.5, 0},  {'C', 99, 0},    {'E', 99, 0},
      {'F', 15.25, 0},      {'G', 17.5, 0}, {'H', 99, 0},     {'I', 21.5, 4},  {'J', 23.75, 0}, {'L', 30, 0},
      {'M', 31, 0},         {'N', 32, 0},   {'O', 12.5, 0},   {'P', 13.25, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Fonte);
    Item("PRECOUNITARIO")->SetAsFloat(99);
    Item("PERCENTUALDESC")->SetAsFloat(0);
    S()->BuscaPrecoItem(QLatin1Char(c.Fonte));
    if (c.Esperado.isNull()) {
      EXPECT_TRUE(Item("PRECOUNITARIO")->IsNull());
    } else {
      EXPECT_NEAR(Item("PRECOUNITARIO")->AsFloat(), c.Esperado.toDouble(), 1e-9);
    }
    EXPECT_NEAR(Item("PERCENTUALDESC")->AsFloat(), c.Desconto, 1e-9);
  }
  // Read after the loop, so the formula behind letter G has already run and must have left nothing
  // counted.
  EXPECT_EQ(FormulaMovimento()->Empilhamentos(), 0);

  // a customer without a price of his own gets 0 and keeps his discount
  Modulo->Cab("CODCFO")->SetAsString(QStringLiteral("C9"));
  // A 2 can be told apart both from a discount reset to 0 and from the 4 stored for C1.
  Item("PERCENTUALDESC")->SetAsFloat(2);
  S()->BuscaPrecoItem(u'I');
  EXPECT_NEAR(Item("PRECOUNITARIO")->AsFloat(), 0, 1e-9);
  EXPECT_NEAR(Item("PERCENTUALDESC")->AsFloat(), 2, 1e-9);

  // the type's default: one bit names the source, two bits change nothing but still round
  AtualizaTipo(QStringLiteral("BUSCARPRECOEM = 4"), QStringLiteral("2.1.01"));
  LimpaCachesModulo();
  // The condition IDMOV = 0 matches none of the movements stored above, so the test works on the
  // header and item it adds itself.
  S()->AbreMovimentos(QStringLiteral("2.1.01"), 1, true, QStringLiteral("TMOV.IDMOV = 0"));
  Modulo->TMov()->Insert();
  Modulo->TItmMov()->Append();
  Item("IDPRD")->SetAsInteger(10);
  // The value 4 has just its third bit set, and '#' then gives 3.33, the same price as letter 3.
  S()->BuscaPrecoItem(u'#');
  EXPECT_NEAR(Item("PRECOUNITARIO")->AsFloat(), 3.33, 1e-9);
  Cancela();
}

// A price in a foreign currency is converted at the movement's date, then rounded; a
// product with price decimals of its own keeps them whatever the source.
TEST_P(ProdutoItemDb, ForeignPricesConvertAtTheMovementDateAndProductDecimalsHold)
{
  Exec("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('US$', 'Dólar', 4)");
  // The factor carries four implied decimals: 25000 stands for 2.5, so the price of 10 becomes 25.
  // The next day's 30000 would give 30, which shows that the date picks the rate.
  Exec("INSERT INTO GCOTACAO (SIMBOLO, SIMBOLOREF, DATA, FATOR) VALUES ('US$', 'R$', :1, 25000)", {QDate(2024, 6, 10)});
  Exec("INSERT INTO GCOTACAO (SIMBOLO, SIMBOLOREF, DATA, FATOR) VALUES ('US$', 'R$', :1, 30000)", {QDate(2024, 6, 11)});
  NovoMovimento();
  Modulo->Cab("CODMOEVALORLIQUIDO")->SetAsString(QStringLiteral("R$"));
  Item("IDPRD")->SetAsInteger(10);
  S()->BuscaPrecoItem(u'2');
  EXPECT_NEAR(Item("PRECOUNITARIO")->AsFloat(), 25, 1e-9);
  // the movement's currency in the same currency as the price: nothing to convert
  Modulo->Cab("CODMOEVALORLIQUIDO")->SetAsString(QStringLiteral("US$"));
  S()->BuscaPrecoItem(u'2');
  EXPECT_NEAR(Item("PRECOUNITARIO")->AsFloat(), 10, 1e-9);
  Cancela();

  // With three decimals of its own the product keeps 1.116 for letter 1, where the two-decimal
  // rule of the first test gives 1.12.
  Exec("UPDATE TPRD SET USANUMDECPRECO = 1, NUMDECPRECO = 3 WHERE IDPRD = 10");
  Parametros(QStringLiteral("USANUMDECPROD = 1"));
  LimpaCachesModulo();
  NovoMovimento();
  Item("IDPRD")->SetAsInteger(10);
  for (const auto& [fonte, esperado] : {std::pair{u'1', 1.116}, std::pair{u'A', 10.123}}) {
    S()->BuscaPrecoItem(QChar(fonte));
    EXPECT_NEAR(Item("PRECOUNITARIO")->AsFloat(), esperado, 1e-9);
  }
  Cancela();
}

// In a copy, the related movement's cost is the unit value of the item being copied: the
// item its copy relation points at, or the one the copy names.
TEST_P(ProdutoItemDb, RelatedMovementCostInACopyIsTheCopiedItemsUnitValue)
{
  AtualizaTipo(QStringLiteral("USARCOPIA = 1"), QStringLiteral("2.1.01"));
  InsereMovimento(70, QStringLiteral("2.1.01"), {{"CODFILIAL", 1}});
  Exec("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD, VALORUNITARIO) VALUES (1, 70, 1, 10, 41)");
  // Both items hold the same product, so the item number alone decides between 41 and 44.5.
  Exec("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD, VALORUNITARIO) VALUES (1, 70, 2, 10, 44.5)");
  NovoMovimento();
  Item("IDPRD")->SetAsInteger(10);
  S()->SetItemCopiado(70, 1);
  S()->BuscaPrecoItem(u'J');
  EXPECT_NEAR(Item("PRECOUNITARIO")->AsFloat(), 41, 1e-9);

  TDataSet* rel = Modulo->DataSet(mcqRelItmMovDevolucao);
  if (!rel->Active())
    rel->Open();
  rel->Append();
  // The new item is the origin and the copied one the destination. The row points at item 2 while
  // SetItemCopiado still names item 1, so 44.5 proves that the relation wins over the named item.
  rel->FieldByName(QStringLiteral("CODCOLORIGEM"))->SetAsInteger(1);
  rel->FieldByName(QStringLiteral("IDMOVORIGEM"))->SetValue(Item("IDMOV")->AsVariant());
  rel->FieldByName(QStringLiteral("NSEQITMMOVORIGEM"))->SetValue(Item("NSEQITMMOV")->AsVariant());
  rel->FieldByName(QStringLiteral("CODCOLDESTINO"))->SetAsInteger(1);
  rel->FieldByName(QStringLiteral("IDMOVDESTINO"))->SetAsInteger(70);
  rel->FieldByName(QStringLiteral("NSEQITMMOVDESTINO"))->SetAsInteger(2);
  rel->Post();
  S()->BuscaPrecoItem(u'J');
  EXPECT_NEAR(Item("PRECOUNITARIO")->AsFloat(), 44.5, 1e-9);
  // Drops the relation row before the movement it refers to is cancelled.
  rel->CancelUpdates();
  Cancela();
}

// A name given in the parameters leads to the price with the same number, here 3.33 for number 3,
// while "Custo Rep.B Geral" works without being set and gives the 11.5 of letter B. An unknown
// name leaves the price untouched.
TEST_P(ProdutoItemDb, PriceByNameUsesTheParameterNamesFirst)
{
  Parametros(QStringLiteral("NOMEDOPRECOPROD3 = 'Tabela Varejo'"));
  NovoMovimento();
  Item("PRECOUNITARIO")->SetAsFloat(99);
  // no product: nothing
  S()->BuscaPrecoPorNome(QStringLiteral("Tabela Varejo"));
  EXPECT_NEAR(Item("PRECOUNITARIO")->AsFloat(), 99, 1e-9);
  Item("IDPRD")->SetAsInteger(10);
  // names compare exactly
  const struct {
    const char* Nome;
    double Preco;
  } casos[] = {{"Tabela Varejo", 3.33}, {"Custo Rep.B Geral", 11.5}, {"custo rep.b geral", 99}, {"Nada", 99}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    Item("PRECOUNITARIO")->SetAsFloat(99);
    S()->BuscaPrecoPorNome(QString::fromUtf8(c.Nome));
    EXPECT_NEAR(Item("PRECOUNITARIO")->AsFloat(), c.Preco, 1e-9);
  }
  Cancela();
}

}  // namespace

// TEST_P bodies are patterns that run for the parameters supplied by an instantiation, so this
// line is needed for the suite.
QX_INSTANTIATE_DB_TEST(ProdutoItemDb);
