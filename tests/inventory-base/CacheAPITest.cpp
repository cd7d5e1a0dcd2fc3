/*
 * Checks the in-memory lists of products, units, payment conditions and small registries against
 * the rows they were read from. The usual pattern is to insert rows, request an entry, change the
 * table with plain SQL and see whether the entry keeps its old value until it is marked stale or
 * its list is emptied. Entries are held by pointer across those steps, so the tests also fix when
 * a pointer stays the same and when GeracaoCaches moves. Values taken from the general parameters
 * and the financial module need their own caches cleared or their provider replaced.
 */
#include "ReferenciaFixture.h"
#include "MDCacheAPI.h"
#include "MDFinanceiro.h"
#include "MDuUtil.h"
#include "core/Exception.h"
#include <functional>

namespace {

class CacheAPIDb : public ReferenciaSession {};

TEST_P(CacheAPIDb, UnitConversion)
{
  Exec("INSERT INTO TUND (CODUND, FATORCONVERSAO, CODUNDBASE, NCASASDECIMAIS) VALUES ('T', 1000, 'KG', 3)");
  Exec("INSERT INTO TUND (CODUND, FATORCONVERSAO, CODUNDBASE) VALUES ('KG', 1, 'KG')");
  Exec("INSERT INTO TUND (CODUND, FATORCONVERSAO, CODUNDBASE) VALUES ('KGX', 0, 'KG')");
  Exec("INSERT INTO TUND (CODUND, FATORCONVERSAO, CODUNDBASE) VALUES ('M', 1, 'M')");
  // One conversion to try. A row with a message expects that error, and its Fator is not compared.
  struct Caso {
    const char* Origem;
    const char* Destino;
    double Fator;
    const char* Erro;
  };
  // The result is the origin's factor divided by the destination's: T to KG is 1000 / 1 = 1000,
  // and KG to T is 1 / 1000 = 0.001. Both units must share a base unit, which KG and M do not.
  const Caso casos[] = {
      {"T", "KG", 1000, ""},
      {"KG", "T", 0.001, ""},
      {"KGX", "T", 0.001, ""},  // a multiplier of 0 counts 1
      {"ZZ", "ZZ", 1, ""},  // the same unit is not read
      {"KG", "M", 0,
       "Conversão não permitida: a unidade de origem \"KG\" e a de destino \"M\" possuem unidade base diferente."},
      {"KG", "CX", 0, "Conversão não permitida: a unidade \"CX\" não está cadastrada."},
  };
  for (const Caso& c : casos) {
    double fator = 0;
    const QString erro =
        Erro([&] { fator = ConverteUnidade(QString::fromLatin1(c.Origem), QString::fromLatin1(c.Destino)); });
    EXPECT_EQ(erro, QString::fromUtf8(c.Erro)) << c.Origem << " " << c.Destino;
    if (!*c.Erro) {
      EXPECT_DOUBLE_EQ(fator, c.Fator) << c.Origem << " " << c.Destino;
    }
  }
  // The lower-case key finds 'T', so unit codes are looked up without regard to case.
  EXPECT_EQ(BuscaUnidade(QStringLiteral("t"))->NCasasDecimais, 3);
  EXPECT_EQ(BuscaUnidade(QStringLiteral("ZZ")), nullptr);

  // the unit form saves: the list is emptied and reads the new factor
  Exec("UPDATE TUND SET FATORCONVERSAO = 500 WHERE CODUND = 'T'");
  // The table already says 500, but the loaded entry still answers with 1000 / 1.
  EXPECT_DOUBLE_EQ(ConverteUnidade(QStringLiteral("T"), QStringLiteral("KG")), 1000);
  CacheUnidade()->Limpa();
  EXPECT_DOUBLE_EQ(ConverteUnidade(QStringLiteral("T"), QStringLiteral("KG")), 500);
}

TEST_P(CacheAPIDb, ProductWithItsLazyLists)
{
  ASSERT_NE(ParametrosGeraisAtuais(), nullptr);  // writes the company's parameter row
  Exec(
      "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, DESCRICAO, DESCRICAOAUX, PRECO2, CODMOEPRECO2, "
      "QTDEVOLUME, CONTROLADOPORLOTE, USANUMDECPRECO, CODIGOIRRF, DEDUCAOIRRF, ESTOQUEMINIMO3) VALUES (1, 7, "
      "'01.001', 'Granito Verde', 'Granito verde ubatuba', '', 12.5, 'R$', 0, 1, 2, '1708', 3.5, 40)");
  Exec("INSERT INTO TTRBPRD (CODCOLIGADA, IDPRD, CODTRB, ALIQUOTA) VALUES (1, 7, 'ICMS', 12)");
  Exec(
      "INSERT INTO TPRDCFO (CODCOLIGADA, IDPRD, CODCOLCFO, CODCFO, CODIGOIRRF, DEDUCAOIRRF) VALUES (1, 7, 0, "
      "'C001', '5952', 1)");
  // This party has a row but no code of its own, which is a different case from C003 below, who
  // has no row.
  Exec("INSERT INTO TPRDCFO (CODCOLIGADA, IDPRD, CODCOLCFO, CODCFO, CODIGOIRRF) VALUES (1, 7, 1, 'C002', '')");
  // The two locations differ in branch and in NIVEL, so the lookups below show which of the two
  // decides.
  Exec("INSERT INTO TPRDLOCBASE (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, NIVEL) VALUES (1, 7, 1, '01', 2)");
  Exec("INSERT INTO TPRDLOCBASE (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, NIVEL) VALUES (1, 7, 2, '02', 1)");

  TCacheProdutoItem* p = GetProdutoCache(7);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->CodigoPrd, QStringLiteral("01.001"));
  // Currency keeps four decimals in an integer, so 12.5 is raw 125000.
  EXPECT_EQ(p->GetPreco(2), Currency::FromRaw(125000));
  EXPECT_EQ(p->GetMoedaPreco(2), QStringLiteral("R$"));
  EXPECT_EQ(p->GetEstoqueMinimo(3), Currency(40));
  EXPECT_EQ(p->QtdeVolume, 1);  // 0 in the row
  EXPECT_TRUE(p->ControladoPorLote);
  EXPECT_TRUE(p->UsaNumDecPreco);
  EXPECT_FALSE(p->UsaNumSerie);
  EXPECT_EQ(p->GetDescricao(), QStringLiteral("Granito Verde"));

  // The tax is asked for in lower case first and must be found under 'ICMS'.
  ASSERT_NE(p->CarregaTributos(QStringLiteral("icms")), nullptr);
  EXPECT_EQ(p->CarregaTributos(QStringLiteral("ICMS"))->Aliquota, Currency(12));
  EXPECT_EQ(p->CarregaTributos(QStringLiteral("IPI")), nullptr);

  EXPECT_EQ(p->GetCodigoIrrf(0, QStringLiteral("C001")), QStringLiteral("5952"));
  EXPECT_EQ(p->GetDeducaoIrrf(0, QStringLiteral("C001")), Currency(1));
  // a party row without its own code takes the product's; no row, the product's too
  EXPECT_EQ(p->GetCodigoIrrf(1, QStringLiteral("C002")), QStringLiteral("1708"));
  // The deduction goes with the code: as the code comes from the product, so does its 3.5, raw
  // 35000.
  EXPECT_EQ(p->GetDeducaoIrrf(1, QStringLiteral("C002")), Currency::FromRaw(35000));
  EXPECT_EQ(p->GetPrdCfo(1, QStringLiteral("C003")), nullptr);
  EXPECT_EQ(p->GetCodigoIrrf(1, QStringLiteral("C003")), QStringLiteral("1708"));

  // base locations by the parameters' kind of control
  int filial = 1;
  QString local;
  EXPECT_EQ(Erro([&] { p->GetLocalBase(filial, local); }),
            QStringLiteral("Local base não é utilizado. Verifique a parametrização geral."));
  // The item is not reloaded: the kind of control is taken from the parameters when GetLocalBase
  // runs.
  Exec("UPDATE zPAR SET TIPOCTRLLOCBASE = 2");
  // Under kind 2 the branch passed in counts. Branch 1 has only a row of NIVEL 2, so the answer is
  // false and filial keeps its value; branch 2 has the row of NIVEL 1 and gives '02'.
  EXPECT_FALSE(p->GetLocalBase(filial, local));
  EXPECT_EQ(filial, 1);
  filial = 2;
  EXPECT_TRUE(p->GetLocalBase(filial, local));
  EXPECT_EQ(local, QStringLiteral("02"));
  Exec("UPDATE zPAR SET TIPOCTRLLOCBASE = 1");
  filial = 5;
  // Under kind 1 the branch passed in does not limit the search: 5 has no location, yet the call
  // succeeds and overwrites filial with 2.
  EXPECT_TRUE(p->GetLocalBase(filial, local));
  EXPECT_EQ(filial, 2);

  // the description the parameters name, the trade name when it is empty
  Exec("UPDATE zPAR SET CAMPODESCPRD = 'D'");
  // The parameters are cached apart from the product, so clearing them is enough for the same item
  // to give another description.
  LimpaParametrosGerais();
  EXPECT_EQ(p->GetDescricao(), QStringLiteral("Granito verde ubatuba"));
  Exec("UPDATE zPAR SET CAMPODESCPRD = 'A'");
  LimpaParametrosGerais();
  EXPECT_EQ(p->GetDescricao(), QStringLiteral("Granito Verde"));

  // a product id without a row is a product of empty values
  TCacheProdutoItem* vazio = GetProdutoCache(99);
  // Unlike a unit, a missing product does not come back as nullptr, so a caller has to look at its
  // contents to tell that the row is absent.
  ASSERT_NE(vazio, nullptr);
  EXPECT_TRUE(vazio->CodigoPrd.isEmpty());
  EXPECT_EQ(vazio->GetPreco(1), Currency());
  EXPECT_EQ(vazio->QtdeVolume, 1);
}

TEST_P(CacheAPIDb, AStaleEntryIsReadAgainOnItsNextRequest)
{
  Exec("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CUSTOMEDIO) VALUES (1, 7, '01.001', 10)");
  Exec("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CUSTOMEDIO) VALUES (1, 8, '01.002', 20)");
  TCacheProdutoItem* p = GetProdutoCache(7);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(GetProdutoCache(8), nullptr);
  // Changes both rows, so that product 8 still showing 20 later proves that only the marked
  // product was read again.
  Exec("UPDATE TPRD SET CUSTOMEDIO = CUSTOMEDIO + 5");
  EXPECT_EQ(GetProdutoCache(7)->CustoMedio, Currency(10));  // kept until marked
  VenceProdutoCache(7);
  VenceProdutoCache(99);  // not loaded: nothing to mark
  // Taken after the marking, to show that reading an entry again in place does not move the
  // counter, whereas the removal of one further down does.
  const quint64 geracao = GeracaoCaches();
  EXPECT_EQ(GetProdutoCache(7), p);  // read again in place
  EXPECT_EQ(p->CustoMedio, Currency(15));
  EXPECT_EQ(GetProdutoCache(8)->CustoMedio, Currency(20));  // the others stay
  EXPECT_EQ(GeracaoCaches(), geracao);

  // a stale entry whose row is gone leaves the list
  Exec("INSERT INTO TUND (CODUND, FATORCONVERSAO, CODUNDBASE) VALUES ('KG', 1, 'KG')");
  ASSERT_NE(BuscaUnidade(QStringLiteral("KG")), nullptr);
  Exec("DELETE FROM TUND WHERE CODUND = 'KG'");
  // Marking ignores case as the lookup does: 'kg' reaches the entry 'KG'.
  CacheUnidade()->VenceItem(QStringLiteral("kg"));
  EXPECT_EQ(BuscaUnidade(QStringLiteral("KG")), nullptr);
  EXPECT_GT(GeracaoCaches(), geracao);
  // The earlier nullptr was not remembered, so a row inserted afterwards is found at the next
  // request.
  Exec("INSERT INTO TUND (CODUND, FATORCONVERSAO, CODUNDBASE, NCASASDECIMAIS) VALUES ('KG', 1, 'KG', 2)");
  ASSERT_NE(BuscaUnidade(QStringLiteral("KG")), nullptr);
  EXPECT_EQ(BuscaUnidade(QStringLiteral("KG"))->NCasasDecimais, 2);
}

// The first request of a stale product reads every stale product again at once, each with
// its own row, in groups of a hundred; products not marked keep what they held.
TEST_P(CacheAPIDb, StaleProductsAreReadAgainTogether)
{
  // Of 251 products the even ids 2 to 250 get marked, 125 in total, which is more than one group
  // of a hundred and leaves a partial one of 25.
  constexpr int kProdutos = 251;
  for (int id = 1; id <= kProdutos; ++id)
    Exec(
        "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CUSTOMEDIO, PRECO1, DESCRICAO) VALUES (1, :1, :2, :3, 1, "
        "'antes')",
        {id, QStringLiteral("01.%1").arg(id, 3, 10, QChar(u'0')), id});
  QList<TCacheProdutoItem*> itens;
  // Loads the products before the update and keeps their pointers; the checks below look through
  // them instead of asking the cache.
  for (int id = 1; id <= kProdutos; ++id)
    itens << GetProdutoCache(id);
  // The new values depend on the id, so a row applied to the wrong item would show. Product 6 must
  // end with cost 12 and price 6.5.
  Exec("UPDATE TPRD SET CUSTOMEDIO = CUSTOMEDIO * 2, PRECO1 = IDPRD + 0.5, DESCRICAO = 'depois'");
  for (int id = 2; id <= kProdutos; id += 2)
    VenceProdutoCache(id);
  VenceProdutoCache(kProdutos + 1);  // not loaded

  // A single request, for product 250 at index 249, has to refresh the other marked products as
  // well.
  EXPECT_EQ(GetProdutoCache(kProdutos - 1), itens[kProdutos - 2]);
  for (int id = 1; id <= kProdutos; ++id) {
    SCOPED_TRACE(id);
    TCacheProdutoItem* p = itens[id - 1];
    const bool vencido = id % 2 == 0;
    // Looked at through the held pointer before this id is requested again, as that request could
    // itself do the reading being tested.
    EXPECT_FALSE(p->Vencido());
    EXPECT_EQ(p->CustoMedio, Currency(vencido ? 2 * id : id));
    // In raw units of four decimals, id 6 gives 6 * 10000 + 5000 = 65000, that is 6.5.
    EXPECT_EQ(p->GetPreco(1), vencido ? Currency::FromRaw(id * 10000LL + 5000) : Currency(1));
    EXPECT_EQ(p->Descricao, vencido ? QStringLiteral("depois") : QStringLiteral("antes"));
    EXPECT_EQ(GetProdutoCache(id), p);
  }
  // marked again, with a row gone among them: the others are read together, it alone
  Exec("DELETE FROM TPRD WHERE IDPRD = 4");
  Exec("UPDATE TPRD SET CUSTOMEDIO = 0");
  for (int id : {4, 6, 8})
    VenceProdutoCache(id);
  // The product whose row is gone keeps its address. Index is id minus one: itens[5] and itens[7]
  // are products 6 and 8, refreshed without a request of their own.
  EXPECT_EQ(GetProdutoCache(4), itens[3]);
  EXPECT_EQ(itens[5]->CustoMedio, Currency());
  EXPECT_FALSE(itens[7]->Vencido());
  EXPECT_EQ(itens[7]->CustoMedio, Currency());
}

// Products asked for ahead are read together: the ones not loaded and the stale ones, the
// loaded ones kept as they are; an id without a row is left for its own request.
TEST_P(CacheAPIDb, ProductsLoadedAheadTogether)
{
  constexpr int kProdutos = 150;
  for (int id = 1; id <= kProdutos; ++id)
    Exec("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CUSTOMEDIO, CONTROLADOPORLOTE) VALUES (1, :1, :2, :3, 1)",
         {id, QStringLiteral("01.%1").arg(id, 3, 10, QChar(u'0')), id});
  // Products 1 and 2 are loaded before the change; only 2 is marked, which gives one loaded entry
  // to keep and one stale entry to refresh.
  TCacheProdutoItem* primeiro = GetProdutoCache(1);
  TCacheProdutoItem* segundo = GetProdutoCache(2);
  // Doubling after the two loads tells the reads apart: product 1 keeps 1, while product 2 must
  // reach 4 through the read ahead.
  Exec("UPDATE TPRD SET CUSTOMEDIO = CUSTOMEDIO * 2");
  VenceProdutoCache(2);
  QList<int> ids;
  // Runs downwards from 151 with each id twice, so neither ascending order nor unique ids are
  // required of the caller.
  for (int id = kProdutos + 1; id >= 1; --id)
    ids << id << id;  // repeated, and one id without a row
  CarregaProdutosCache(ids);
  // read before the next change: what the cache holds now is what was read ahead
  Exec("UPDATE TPRD SET CUSTOMEDIO = 0");
  EXPECT_EQ(GetProdutoCache(1), primeiro);
  EXPECT_EQ(GetProdutoCache(2), segundo);
  EXPECT_EQ(primeiro->CustoMedio, Currency(1));  // loaded, not stale: kept
  EXPECT_FALSE(segundo->Vencido());
  for (int id = 2; id <= kProdutos; ++id) {
    SCOPED_TRACE(id);
    TCacheProdutoItem* p = GetProdutoCache(id);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->CustoMedio, Currency(2 * id));
    EXPECT_EQ(p->CodigoPrd, QStringLiteral("01.%1").arg(id, 3, 10, QChar(u'0')));
    EXPECT_TRUE(p->ControladoPorLote);
  }
  // the id without a row was left out: its request reads the row made since
  Exec("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CUSTOMEDIO) VALUES (1, :1, 'NOVO', 7)", {kProdutos + 1});
  ASSERT_NE(GetProdutoCache(kProdutos + 1), nullptr);
  EXPECT_EQ(GetProdutoCache(kProdutos + 1)->CustoMedio, Currency(7));
  // the entries follow later changes as any other
  for (int id : {3, 4})
    VenceProdutoCache(id);
  // Products 3 and 4 are stale and pick up the 0 now in the table; 5 is loaded and unmarked, so it
  // keeps 10.
  CarregaProdutosCache({3, 4, 5});
  EXPECT_EQ(GetProdutoCache(3)->CustoMedio, Currency());
  EXPECT_EQ(GetProdutoCache(4)->CustoMedio, Currency());
  EXPECT_EQ(GetProdutoCache(5)->CustoMedio, Currency(10));
}

TEST_P(CacheAPIDb, PaymentConditionsAndTheSmallRegistries)
{
  // Vector 2 is left without values, and the 5 in NUMVETCONDICOES disagrees with the two filled
  // vectors: the item counts the filled ones.
  Exec(
      "INSERT INTO TCPG (CODCOLIGADA, CODCPG, VALORPAGAMENTO1, QUANTASVEZES1, PERIODOEMDIAS1, CONTAGEMDIAS1, "
      "VALORPAGAMENTO3, QUANTASVEZES3, TIPO3, JUROSCOMPOSTO, NUMVETCONDICOES) VALUES (1, '001', 50, 2, 30, 'U', 50, "
      "1, 'P', 1, 5)");
  Exec("INSERT INTO TCPGDIASFIXOS (CODCOLIGADA, CODCPG, NUMPARCELA, DIA) VALUES (1, '001', 3, '10')");
  Exec("INSERT INTO TCPGDIASFIXOS (CODCOLIGADA, CODCPG, NUMPARCELA, DIA) VALUES (1, '001', 3, '20')");
  TCacheCondPagtoItem* c = GetCondPagtoCache(QStringLiteral("001"));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->NumVetCondicoes, 2);  // values in vectors 1 and 3
  EXPECT_TRUE(c->JurosComposto);
  TVetorCondPagto v;
  // The argument is the vector's number in the row, not its place among the filled ones, so the
  // second filled vector is asked for as 3.
  c->GetParcela(1, v);
  EXPECT_EQ(v.QuantasVezes, 2);
  EXPECT_EQ(v.PeriodoEmDias, 30);
  EXPECT_EQ(v.ContagemDias, u'U');
  // TIPO1 was not set in the row, and an unset type reads as a blank.
  EXPECT_EQ(v.Tipo, u' ');
  EXPECT_TRUE(v.DiasFixos->isEmpty());
  c->GetParcela(3, v);
  EXPECT_EQ(v.Tipo, u'P');
  // The fixed days belong to the vector whose number is in NUMPARCELA: both rows say 3, so vector
  // 1 had none.
  EXPECT_EQ(*v.DiasFixos, (QStringList{QStringLiteral("10"), QStringLiteral("20")}));

  // This fills the gap at vector 2, but the loaded item goes on counting 2 until the list is
  // emptied; then it counts 3.
  Exec("UPDATE TCPG SET VALORPAGAMENTO2 = 10");
  EXPECT_EQ(GetCondPagtoCache(QStringLiteral("001"))->NumVetCondicoes, 2);
  CacheCondPagto()->Limpa();
  EXPECT_EQ(GetCondPagtoCache(QStringLiteral("001"))->NumVetCondicoes, 3);
  EXPECT_EQ(GetCondPagtoCache(QStringLiteral("002")), nullptr);

  Exec(
      "INSERT INTO FTDO (CODCOLIGADA, CODTDO, SEPARADORSEQ, TIPOSEQ, ULTIMONUMERO, EDEVOLUCAO) VALUES (1, 'DUP', "
      "'/', 'N', '000120', 1)");
  Exec("INSERT INTO TVEN (CODCOLIGADA, CODVEN, COMISSAO1, DESCMAXIMO) VALUES (1, '01', 2.5, 10)");
  Exec(
      "INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, ACHARALIQUOTA, ALIQUOTA, TIPOTRIBFISC) VALUES (1, 'ISS', 'M', 5, "
      "'IS')");
  ASSERT_NE(CacheTipoDoc()->GetTipoDoc(QStringLiteral("DUP")), nullptr);
  EXPECT_EQ(CacheTipoDoc()->GetTipoDoc(QStringLiteral("DUP"))->UltimoNumero, QStringLiteral("000120"));
  EXPECT_EQ(CacheTipoDoc()->GetTipoDoc(QStringLiteral("DUP"))->EDevolucao, 1);
  // GetCacheItem serves several lists, so the caller has to cast to the item type of the list it
  // passed.
  auto* ven = static_cast<TCacheVendedorItem*>(GetCacheItem(CacheVendedor(), QStringLiteral("01")));
  ASSERT_NE(ven, nullptr);
  EXPECT_EQ(ven->Comissao1, Currency::FromRaw(25000));
  EXPECT_EQ(ven->DescMaximo, Currency(10));
  ASSERT_NE(GetTributoCache(QStringLiteral("ISS")), nullptr);
  EXPECT_EQ(GetTributoCache(QStringLiteral("ISS"))->Aliquota, Currency(5));
  EXPECT_EQ(GetTributoCache(QStringLiteral("ISS"))->TipoTribFisc, QStringLiteral("IS"));
  EXPECT_EQ(GetTributoCache(QStringLiteral("IPI")), nullptr);

  // all are emptied together at a company change
  for (TCacheList* l : {static_cast<TCacheList*>(CacheTipoDoc()), static_cast<TCacheList*>(CacheVendedor()),
                        static_cast<TCacheList*>(CacheTributo()), static_cast<TCacheList*>(CacheCondPagto())})
    EXPECT_FALSE(l->Vazia());
  LimpaCachesModulo();
  for (TCacheList* l : {static_cast<TCacheList*>(CacheTipoDoc()), static_cast<TCacheList*>(CacheVendedor()),
                        static_cast<TCacheList*>(CacheTributo()), static_cast<TCacheList*>(CacheCondPagto())})
    EXPECT_TRUE(l->Vazia());
}

// Parts of a key are numbered from 1. Position 0 and a position past the last part give an empty
// string, and the dot inside "01.02" does not split it. No database is needed, so this is a plain
// test outside the fixture.
TEST(CacheAPI, ExtraiParte)
{
  const QString chave = QStringLiteral("7") + QChar(1) + QStringLiteral("2") + QChar(1) + QStringLiteral("01.02");
  EXPECT_EQ(ExtraiParte(chave, 1, QChar(1)), QStringLiteral("7"));
  EXPECT_EQ(ExtraiParte(chave, 3, QChar(1)), QStringLiteral("01.02"));
  EXPECT_EQ(ExtraiParte(chave, 4, QChar(1)), QString());
  EXPECT_EQ(ExtraiParte(chave, 0, QChar(1)), QString());
}

// Decimal places of a value, a unit's base unit and the use of currencies, from the
// parameters, the product and unit caches and the financial module's answer.
TEST_P(CacheAPIDb, DecimalPlacesBaseUnitAndCurrency)
{
  // The call creates the parameter row that the UPDATE below changes.
  ASSERT_NE(ParametrosGeraisAtuais(), nullptr);
  Exec("UPDATE ZPAR SET NUMDECVALORES = 2, NUMDECCUSTO = 4, USANUMDECPROD = 1 WHERE CODCOLIGADA = 1");
  Exec("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, USANUMDECPRECO, NUMDECPRECO) VALUES (1, 7, '01.001', 1, 3)");
  Exec("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, USANUMDECPRECO, NUMDECPRECO) VALUES (1, 8, '01.002', 0, 5)");
  Exec("INSERT INTO TUND (CODUND, FATORCONVERSAO, CODUNDBASE) VALUES ('T', 1000, 'KG')");
  LimpaCachesModulo();
  struct Caso {
    int IdPrd, Mascara, Casas;
  };
  // balance bits: 32 is code "6" (cost), 4096 code "D"
  const Caso casos[] = {{0, 32, 2}, {7, 32, 3}, {8, 32, 4}, {8, 4096, 2}, {8, 0, 2}, {99, 32, 4}};
  for (const Caso& c : casos)
    EXPECT_EQ(CasasDecimaisValor(c.IdPrd, c.Mascara), c.Casas) << c.IdPrd << " " << c.Mascara;
  Exec("UPDATE ZPAR SET USANUMDECPROD = 0 WHERE CODCOLIGADA = 1");
  LimpaCachesModulo();
  // With the general switch off, product 7 loses its own 3 places and follows the cost parameter.
  EXPECT_EQ(CasasDecimaisValor(7, 32), 4);

  EXPECT_EQ(UnidadeBase(QStringLiteral("T")), QStringLiteral("KG"));
  EXPECT_EQ(UnidadeBase(QStringLiteral("XX")), QString());

  // without the financial module's integration its parameter is not asked
  struct Restaura {
    decltype(IntegracoesColigada) Antes = IntegracoesColigada;
    ~Restaura()
    {
      IntegracoesColigada = Antes;
      InstalaParametrosFinanceiros(nullptr);
      LimpaCachesModulo();
    }
  } restaura;
  class TSemMoeda : public TParametrosFinanceirosPadrao {
  public:
    bool UsaMoeda() const override { return false; }
  };
  InstalaParametrosFinanceiros(std::make_shared<TSemMoeda>());
  // The installed class says no, so true here shows that it was not consulted.
  EXPECT_TRUE(UsaMoeda());
  IntegracoesColigada = [](int) {
    TIntegracoesColigada i;
    i.IntegradoQxPecuno = true;
    return i;
  };
  // Makes the next question read the integrations again, now through the replaced function.
  LimpaCachesModulo();
  EXPECT_FALSE(UsaMoeda());
  // Without a replacement the standard answer applies, and it takes effect with no clearing of the
  // caches.
  InstalaParametrosFinanceiros(nullptr);
  EXPECT_TRUE(UsaMoeda());
}

QX_INSTANTIATE_DB_TEST(CacheAPIDb);

}  // namespace
