// The nature and branch caches: loaded once per company and key, with the nature's legal
// text and extra tribute rates; a missing key is not found, a database error is reported.
#include "NaturezaFixture.h"
#include "TBCacheNatureza.h"

namespace {

class CacheNaturezaDb : public NaturezaSession {
protected:
  void SetUp() override
  {
    NaturezaSession::SetUp();
    Exercicio(1, 1, QDate(2026, 1, 1), QDate(2026, 12, 31));
    Exercicio(2, QVariant(), QDate(2026, 1, 1), QDate(2026, 12, 31));
    Natureza(10, QStringLiteral("5.102.01"), 1, 1,
             {{QStringLiteral("ALIQICMS"), 17.5}, {QStringLiteral("TIPONATICMS"), QStringLiteral("N")}});
    Natureza(11, QStringLiteral("5.102.01"), QVariant(), 2);
    Exec(QStringLiteral("INSERT INTO DHISTNATUREZA (CODCOLIGADA, IDNAT, DISPLEGAL) VALUES (1, 11, 'Art. 5')"));
    Exec(
        QStringLiteral("INSERT INTO DTRBNATUREZA (CODCOLIGADA, IDTRBNAT, IDNAT, CODTRB, ALIQTRB) VALUES (1, 1, 10, "
                       "'PIS', 1.65)"));
    Exec(
        QStringLiteral("INSERT INTO DTRBNATUREZA (CODCOLIGADA, IDTRBNAT, IDNAT, CODTRB, ALIQTRB) VALUES (1, 2, 10, "
                       "'ISS', 18)"));
  }
};

TEST_P(CacheNaturezaDb, NaturesWithAndWithoutLegalTextAndTheirRates)
{
  TCacheNatureza* c = CacheNatureza();
  // never requested: not found without reading
  EXPECT_EQ(LocalizaNaturezaCache(c, QStringLiteral("5.102.01"), 1, 1), nullptr);
  TCacheNaturezaItem* n = GetCacheNaturezaItem(c, 10);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->CodNat, QStringLiteral("5.102.01"));
  EXPECT_EQ(n->CODFILIAL, 1);
  EXPECT_EQ(n->ID_EXERCICIO, 1);
  EXPECT_EQ(n->AliqICMS, Currency(17.5));
  EXPECT_EQ(n->TipoNatICMS, QStringLiteral("N"));
  EXPECT_TRUE(n->DISPLEGAL.isEmpty());  // no legal-text row
  EXPECT_EQ(n->Tributos->Count(), 2);
  EXPECT_EQ(n->GetAliquotaTributo(QStringLiteral("ISS")), Currency(18));
  EXPECT_EQ(n->GetAliquotaTributo(QStringLiteral("PIS")), Currency(1.65));
  EXPECT_EQ(n->GetAliquotaTributo(QStringLiteral("COFINS")), Currency());
  EXPECT_EQ(n->GetAliquotaTributo(QStringLiteral("iss")), Currency());
  EXPECT_EQ(GetCacheNaturezaItem(c, 10), n);

  TCacheNaturezaItem* g = GetCacheNaturezaItem(c, 11);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->CODFILIAL, 0);
  EXPECT_EQ(g->DISPLEGAL, QStringLiteral("Art. 5"));
  EXPECT_EQ(g->Tributos->Count(), 0);
  // the global nature is found with branch 0, each by its own scope and year
  EXPECT_EQ(LocalizaNaturezaCache(c, QStringLiteral("5.102.01"), 0, 2), g);
  EXPECT_EQ(LocalizaNaturezaCache(c, QStringLiteral("5.102.01"), 1, 1), n);
  EXPECT_EQ(LocalizaNaturezaCache(c, QStringLiteral("5.102.01"), 1, 2), nullptr);
  EXPECT_EQ(LocalizaNaturezaCache(c, QStringLiteral("5.102"), 1, 1), nullptr);

  // a key without a row: nothing kept, found once it exists
  EXPECT_EQ(GetCacheNaturezaItem(c, 12), nullptr);
  const int antes = c->Count();
  Natureza(12, QStringLiteral("5.102.02"), 1, 1);
  EXPECT_NE(GetCacheNaturezaItem(c, 12), nullptr);
  EXPECT_EQ(c->Count(), antes + 1);
}

TEST_P(CacheNaturezaDb, CompanyChangeAndDatabaseErrors)
{
  Exec(QStringLiteral("INSERT INTO DEXERCICIONATUREZA (CODCOLIGADA, ID_EXERCICIO) VALUES (2, 1)"));
  Exec(
      QStringLiteral("INSERT INTO DNATUREZA (CODCOLIGADA, IDNAT, CODNAT, ID_EXERCICIO, TIPOMOVIMENTO, "
                     "ORIGEMDESTINO) VALUES (2, 10, '1.101.01', 1, 'E', 'D')"));
  ASSERT_EQ(GetCacheNaturezaItem(CacheNatureza(), 10)->CodNat, QStringLiteral("5.102.01"));
  App.SetCodColigada(2);
  LimpaCachesModulo();
  TCacheNaturezaItem* n = GetCacheNaturezaItem(CacheNatureza(), 10);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->CodColigada(), 2);
  EXPECT_EQ(n->CodNat, QStringLiteral("1.101.01"));
  App.SetCodColigada(1);
  LimpaCachesModulo();

  // the branch cache
  TCacheFilialItem* f = GetCacheFilialItem(CacheFilial(), 1);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->ESTADO, QStringLiteral("ES"));
  EXPECT_EQ(f->NOME, QStringLiteral("Matriz"));
  EXPECT_EQ(GetCacheFilialItem(CacheFilial(), 9), nullptr);

  // a table that cannot be read is an error, not a missing nature, and nothing is kept
  Exec(QStringLiteral("DROP TABLE DTRBNATUREZA"));
  EXPECT_THROW(GetCacheNaturezaItem(CacheNatureza(), 11), EDatabaseError);
  EXPECT_EQ(CacheNatureza()->Count(), 0);
}

QX_INSTANTIATE_DB_TEST(CacheNaturezaDb);

}  // namespace
