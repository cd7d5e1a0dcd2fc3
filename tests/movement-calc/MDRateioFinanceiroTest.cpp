#include "MDRateioFinanceiro.h"
#include "core/Exception.h"
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// Amount, bases of the items in key order, rounding, expected shares (two decimals).
struct CasoRateio {
  const char* Nome;
  double Valor;
  std::vector<double> Bases;
  bool Arredonda;
  std::vector<double> Esperado;
};

TEST(RateioFinanceiroGenerico, SpreadsEachKindAndGivesTheRemainderToTheFirstGreatestBase)
{
  const CasoRateio casos[] = {
      // 33.33 x 3 = 99.99: the first of the equal bases takes the missing cent
      {"falta, empate", 100, {10, 10, 10}, true, {33.34, 33.33, 33.33}},
      // 14.29 + 42.86 + 42.86 = 100.01: the second item (first greatest) gives a cent back
      {"excede", 100, {10, 30, 30}, true, {14.29, 42.85, 42.86}},
      // truncated: 14.28 + 42.85 + 42.85 = 99.98
      {"trunca", 100, {10, 30, 30}, false, {14.28, 42.87, 42.85}},
      // the greatest base is the last one
      {"maior no fim", 10, {1, 1, 2}, true, {2.50, 2.50, 5.00}},
      // 2.86 + 2.86 + 4.29 = 10.01
      {"maior no fim, excede", 10, {1, 1, 1.5}, true, {2.86, 2.86, 4.28}},
      {"sem base", 50, {0, 0, 0}, true, {0, 0, 0}},
      {"um item sem base", 20, {0, 3, 1}, true, {0, 15, 5}},
      // a negative value spreads like a positive one, its remainder included
      {"negativo, falta", -100, {10, 10, 10}, true, {-33.34, -33.33, -33.33}},
      {"negativo, excede", -100, {10, 30, 30}, true, {-14.29, -42.85, -42.86}},
      {"negativo, trunca", -100, {10, 30, 30}, false, {-14.28, -42.87, -42.85}},
      // tiny values: every share rounds to 0 and the cent still lands
      {"centavo", 0.01, {1, 1, 1}, true, {0.01, 0, 0}},
      {"centavo negativo", -0.01, {1, 1, 1}, true, {-0.01, 0, 0}},
      // ten shares of 0.005 round up to 0.01 (0.10): the five cents too many come back from
      // the shares in the order of their bases, none going below zero
      {"meio centavo", 0.05, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, true, {0, 0, 0, 0, 0, 0.01, 0.01, 0.01, 0.01, 0.01}},
  };
  for (const CasoRateio& c : casos) {
    SCOPED_TRACE(c.Nome);
    TRateioFinanceiroGenerico r;
    r.SetArredonda(c.Arredonda);
    // added out of order: the entries keep the order of their keys
    for (int i = int(c.Bases.size()); i >= 1; --i)
      r.AdicionaItem(i);
    for (size_t i = 0; i < c.Bases.size(); ++i)
      r.Item(r.IndiceItem(int(i) + 1))->Campos[4].Base = Currency(c.Bases[i]);
    r.Valores().Valor[4] = Currency(c.Valor);
    r.Rateia();
    Currency soma;
    for (size_t i = 0; i < c.Bases.size(); ++i) {
      EXPECT_EQ(r.Item(int(i))->NSEQITMMOV, int(i) + 1);
      EXPECT_EQ(r.Item(int(i))->Campos[4].Rateio, Currency(c.Esperado[i])) << i;
      soma += r.Item(int(i))->Campos[4].Rateio;
      // the other kinds had nothing to spread
      EXPECT_EQ(r.Item(int(i))->Campos[0].Rateio, Currency());
    }
    if (soma != Currency()) {
      EXPECT_EQ(soma, Currency(c.Valor));
    }
  }
}

// Random values of either sign over random bases: the shares always sum to the value and
// none has the opposite sign.
TEST(RateioFinanceiroGenerico, SharesAlwaysSumToTheValue)
{
  std::mt19937 gerador(73);
  std::uniform_int_distribution<int> centavos(-2000000, 2000000), base(0, 100000), itens(1, 8), modo(0, 1);
  for (int caso = 0; caso < 20000; ++caso) {
    TRateioFinanceiroGenerico r;
    r.SetArredonda(modo(gerador) == 1);
    const int n = itens(gerador);
    Currency total;
    for (int i = 1; i <= n; ++i) {
      r.AdicionaItem(i);
      const Currency b = Currency::FromRaw(qint64(base(gerador)) * 100);
      r.Item(i - 1)->Campos[0].Base = b;
      total += b;
    }
    // a third of the values are a few cents
    const int c = centavos(gerador);
    const Currency valor = Currency::FromRaw(qint64(caso % 3 == 0 ? c % 7 : c) * 100);
    r.Valores().Valor[0] = valor;
    r.Rateia();
    Currency soma;
    for (int i = 0; i < n; ++i) {
      const Currency parte = r.Item(i)->Campos[0].Rateio;
      soma += parte;
      ASSERT_FALSE((parte > Currency() && valor < Currency()) || (parte < Currency() && valor > Currency()))
          << caso << ": " << valor.ToString().toStdString() << " item " << i << " " << parte.ToString().toStdString();
    }
    ASSERT_EQ(soma, total > Currency() ? valor : Currency()) << caso << ": " << valor.ToString().toStdString();
  }
}

TEST(RateioFinanceiroGenerico, KeysHoldSixDigitsAndRefuseDuplicates)
{
  TRateioFinanceiroGenerico r;
  EXPECT_EQ(TRateioFinanceiroGenerico::Chave(7), QStringLiteral("000007"));
  EXPECT_EQ(TRateioFinanceiroGenerico::Chave(1234567), QStringLiteral("234567"));
  r.AdicionaItem(20);
  r.AdicionaItem(3);
  EXPECT_EQ(r.IndiceItem(3), 0);
  EXPECT_EQ(r.IndiceItem(20), 1);
  EXPECT_EQ(r.IndiceItem(4), -1);
  // 1000003 has the key of 3
  EXPECT_THROW(r.AdicionaItem(1000003), EListError);
  EXPECT_EQ(r.Count(), 2);
}

}  // namespace
