/*
 * Checks the keyed row cache, the description and code lookups, and the SQL filter texts built
 * from code masks. The fixture seeds three FCFO rows, and each test adds its own data before
 * comparing what the lookups return. The description test changes zPAR and then drops the cached
 * parameters, in that order, so that the next lookup sees the new choice. The filter test compares
 * texts and reads no rows itself.
 */
#include "ReferenciaFixture.h"
#include "MDLookup.h"
#include "db/TField.h"

namespace {

// Code C1 exists in both company 1 and company 0 under different names, so a lookup that ignored
// the company would show up as a wrong name.
class LookupDb : public ReferenciaSession {
protected:
  void SetUp() override
  {
    // The base set-up comes first because the inserts need its session and its FCFO table.
    ReferenciaSession::SetUp();
    Exec(
        "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC) VALUES (1, 'C1', 'Alfa Pedras Ltda', "
        "'Alfa', 1)");
    Exec(
        "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC) VALUES (1, 'C2', 'Beta Granitos SA', "
        "'Beta', 2)");
    Exec(
        "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC) VALUES (0, 'C1', 'Global SA', 'Global', "
        "3)");
  }
};

TEST_P(LookupDb, LookupCacheFetchesEachKeyOnce)
{
  // Key values are passed to Busca and Campo in the order of the key columns given here: company,
  // then code.
  TLookupCache cache(QStringLiteral("FCFO"), {QStringLiteral("CODCOLIGADA"), QStringLiteral("CODCFO")},
                     {QStringLiteral("CODCOLIGADA"), QStringLiteral("CODCFO"), QStringLiteral("NOME")});
  ASSERT_TRUE(cache.Busca({1, QStringLiteral("C1")}));
  EXPECT_EQ(cache.Campo({1, QStringLiteral("C1")}, QStringLiteral("NOME"))->AsString(),
            QStringLiteral("Alfa Pedras Ltda"));
  // the rows are gone from the table: only keys never fetched would need them
  Exec("DELETE FROM FCFO WHERE CODCOLIGADA = 1");
  // The C1 row of company 1 is answered from memory, while C2 was not asked for before the delete
  // and is now missing. That shows rows are fetched key by key, not as a whole table. Company 0
  // was left in the table, so its first fetch still succeeds.
  EXPECT_TRUE(cache.Busca({1, QStringLiteral("C1")}));
  EXPECT_FALSE(cache.Busca({1, QStringLiteral("C2")}));
  EXPECT_TRUE(cache.Busca({0, QStringLiteral("C1")}));
  EXPECT_EQ(cache.Campo({0, QStringLiteral("C1")}, QStringLiteral("NOME"))->AsString(), QStringLiteral("Global SA"));
  EXPECT_EQ(cache.Campo({1, QStringLiteral("C1")}, QStringLiteral("NOME"))->AsString(),
            QStringLiteral("Alfa Pedras Ltda"));
  EXPECT_FALSE(cache.Busca({1, QString()}));
  // An unknown key gives a null field pointer, so a caller must test it before calling AsString.
  EXPECT_EQ(cache.Campo({1, QStringLiteral("C9")}, QStringLiteral("NOME")), nullptr);

  // an extra condition restricts the rows fetched
  TLookupCache globais(QStringLiteral("FCFO"), {QStringLiteral("CODCFO")}, {}, QStringLiteral("CODCOLIGADA = 0"));
  // The field list was empty, yet NOMEFANTASIA can be read from the row.
  ASSERT_TRUE(globais.Busca({QStringLiteral("C1")}));
  EXPECT_EQ(globais.Campo({QStringLiteral("C1")}, QStringLiteral("NOMEFANTASIA"))->AsString(),
            QStringLiteral("Global"));
}

TEST_P(LookupDb, DescriptionsFollowTheParametersAndDefaults)
{
  ASSERT_NE(ParametrosGeraisAtuais(), nullptr);
  Exec(
      "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, DESCRICAO, DESCRICAOAUX, CODFAB) VALUES (1, 7, "
      "'01.001', 'Granito Verde', 'Granito verde ubatuba', '', 'F1')");
  // Created only where the schema lacks it, since a second CREATE TABLE would fail.
  if (!ExisteTabela(Db, QStringLiteral("TPRDCUSTOFILIAL")))
    Exec(
        "CREATE TABLE TPRDCUSTOFILIAL (CODCOLIGADA SMALLINT NOT NULL, IDPRD INTEGER NOT NULL, CODFILIAL SMALLINT NOT "
        "NULL, CUSTOMEDIO NUMERIC(15,4), PRIMARY KEY (CODCOLIGADA, IDPRD, CODFILIAL))");
  Exec("INSERT INTO TPRDCUSTOFILIAL (CODCOLIGADA, IDPRD, CODFILIAL, CUSTOMEDIO) VALUES (1, 7, 1, 3.25)");
  Exec("INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE) VALUES ('T', 'Tonelada', 'KG')");
  Exec("INSERT INTO TVEN (CODCOLIGADA, CODVEN, NOME) VALUES (1, '01', 'Carla')");

  struct Caso {
    const char* CampoDescPrd;
    const char* CampoDescCfo;
    const char* Produto;
    const char* Cliente;
  };
  // D selects DESCRICAO and R selects NOME, while N and F give the NOMEFANTASIA texts. A would
  // select DESCRICAOAUX, which is empty for product 7, so the result falls back to 'Granito
  // Verde'.
  const Caso casos[] = {
      {"N", "N", "Granito Verde", "Alfa"},
      {"D", "R", "Granito verde ubatuba", "Alfa Pedras Ltda"},
      {"A", "F", "Granito Verde", "Alfa"},  // an empty auxiliary description
  };
  for (const Caso& c : casos) {
    Exec("UPDATE zPAR SET CAMPODESCPRD = :1, CAMPODESCCFO = :2",
         {QString::fromLatin1(c.CampoDescPrd), QString::fromLatin1(c.CampoDescCfo)});
    LimpaParametrosGerais();
    EXPECT_EQ(DescricaoProduto(7, QStringLiteral("?")), QString::fromUtf8(c.Produto)) << c.CampoDescPrd;
    EXPECT_EQ(NomeCfo(1, QStringLiteral("C1"), QStringLiteral("?")), QString::fromUtf8(c.Cliente)) << c.CampoDescCfo;
  }
  // Unknown keys return the default text passed by the caller.
  EXPECT_EQ(NomeCfo(1, QStringLiteral("C9"), QStringLiteral("(sem nome)")), QStringLiteral("(sem nome)"));
  EXPECT_EQ(DescricaoProduto(99, QStringLiteral("(sem produto)")), QStringLiteral("(sem produto)"));
  EXPECT_EQ(CodigoProduto(7, QString()), QStringLiteral("01.001"));
  EXPECT_EQ(CodigoFabricanteProduto(7), QStringLiteral("F1"));
  EXPECT_EQ(BuscaCampoProduto(7, QStringList{QStringLiteral("CODIGOPRD"), QStringLiteral("CODFAB")}),
            (QVariantList{QStringLiteral("01.001"), QStringLiteral("F1")}));
  // The result keeps one entry per requested column even when the product is missing, so callers
  // may index it by position.
  EXPECT_EQ(BuscaCampoProduto(99, QStringList{QStringLiteral("CODIGOPRD"), QStringLiteral("CODFAB")}),
            (QVariantList{QVariant(), QVariant()}));
  EXPECT_DOUBLE_EQ(BuscaCustoMedio(7, 1), 3.25);
  // Branch 2 has no cost row and yields 0, which a caller cannot tell from a stored cost of zero.
  EXPECT_DOUBLE_EQ(BuscaCustoMedio(7, 2), 0);
  EXPECT_EQ(DescricaoUnidade(QStringLiteral("T"), QString()), QStringLiteral("Tonelada"));
  EXPECT_EQ(BuscaUnidadeBase(QStringLiteral("X"), QStringLiteral("UN")), QStringLiteral("UN"));
  EXPECT_EQ(NomeVendedor(QStringLiteral("01"), QString()), QStringLiteral("Carla"));
  // Relies on the last case of the loop having left 'A' in zPAR.
  EXPECT_EQ(BuscaCampoParametro(QStringLiteral("CAMPODESCPRD")).toString(), QStringLiteral("A"));
  EXPECT_EQ(BuscaCampoColigada(2, QStringLiteral("NOMEFANTASIA")).toString(), QStringLiteral("Mármore Sul"));
  // an empty text is a value, not a missing one
  EXPECT_EQ(ValorPadraoSeNulo(QString(""), QStringLiteral("x")).toString(), QString());
  EXPECT_EQ(ValorPadraoSeNulo(QVariant(), QStringLiteral("x")).toString(), QStringLiteral("x"));
}

TEST_P(LookupDb, FiltersOfMaskedCodes)
{
  struct Caso {
    QString Filtro;
    const char* Esperado;
  };
  // Each mask character, separators included, becomes one underscore: "##.###" gives six. "QQq"
  // and an empty mask add no LIKE at all. In FiltroVendedor, with E as third argument, a last
  // argument of "1" gives VENDECOMPRA <> 0 and "2" gives <> 1. The 300-character mask shows that
  // the whole filter, company condition included, is held to 255 characters.
  const Caso casos[] = {
      {FiltroMascara(QStringLiteral("##.###"), QStringLiteral("CODCCUSTO")),
       "(CODCOLIGADA = 1) AND (CODCCUSTO LIKE '______')"},
      {FiltroMascara(QStringLiteral("QQq"), QStringLiteral("CODCCUSTO")), "(CODCOLIGADA = 1)"},
      {FiltroMascara(QString(), QStringLiteral("CODCCUSTO")), "(CODCOLIGADA = 1)"},
      {FiltroMascaraPermiteLanc(QStringLiteral("#.#"), QStringLiteral("CODCONTA")),
       "(CODCOLIGADA = 1) AND ((CODCONTA LIKE '___' OR (PERMITELANC = 1)))"},
      {FiltroMascaraFilial(QStringLiteral("##"), QStringLiteral("CODLOC"), 3),
       "(CODCOLIGADA = 1) AND (CODLOC LIKE '__') AND (CODFILIAL = 3)"},
      {FiltroVendedor(QString(), QStringLiteral("C"), QStringLiteral("F"), 2, QString()),
       "(CODCOLIGADA = 1) AND (CODFILIAL = 2) AND ( VENDECOMPRA <> 0 ) "},
      {FiltroVendedor(QString(), QStringLiteral("E"), QStringLiteral("C"), 0, QString()),
       "(CODCOLIGADA = 1) AND ( VENDECOMPRA <> 1 ) "},
      {FiltroVendedor(QString(), QStringLiteral("E"), QStringLiteral("E"), 0, QStringLiteral("1")),
       "(CODCOLIGADA = 1) AND ( VENDECOMPRA <> 0 ) "},
      {FiltroVendedor(QString(), QStringLiteral("E"), QStringLiteral("E"), 0, QStringLiteral("2")),
       "(CODCOLIGADA = 1) AND ( VENDECOMPRA <> 1 ) "},
      {FiltroVendedor(QStringLiteral("##"), QStringLiteral("E"), QStringLiteral("N"), 0, QString()),
       "(CODCOLIGADA = 1) AND (CODVEN LIKE '__')"},
      {FiltroMascara(QString(300, u'#'), QStringLiteral("CODCCUSTO")).size() == 255 ? QStringLiteral("255")
                                                                                    : QStringLiteral("longo"),
       "255"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(c.Filtro, QString::fromLatin1(c.Esperado));
}

QX_INSTANTIATE_DB_TEST(LookupDb);

}  // namespace
