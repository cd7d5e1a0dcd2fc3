#include "../inventory-base/ReferenciaFixture.h"
#include "MDCacheTMV.h"
#include "MDServicosMovimento.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include <memory>

namespace {

// A movement type 2.2.01 with the item parameters of discounts and expenses, a product and
// a service, and an item row in memory.
class ServicosMovimento : public ReferenciaSession {
protected:
  void SetUp() override
  {
    ReferenciaSession::SetUp();
    const char* ddl[] = {
        "INSERT INTO TTMV (CODCOLIGADA, CODTMV, PRECOCOMDESCPED) VALUES (1, '2.2.01', 0)",
        "INSERT INTO TITMTMV (CODCOLIGADA, CODTMV, TIPODESCIT, TIPODESPIT, DESCMAXIMOIT, DESCMAXIMOITSERVICO, "
        "USADESCONTOPARADESPESA, EDITAPRECOTOTIT) VALUES (1, '2.2.01', 'A', 'A', 5, 10, 0, 0)",
        "INSERT INTO TTMVEXT (CODCOLIGADA, CODTMV) VALUES (1, '2.2.01')",
        "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, TIPO) VALUES (1, 1, 'P', 'P')",
        "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, TIPO) VALUES (1, 2, 'S', 'S')",
        "UPDATE zPAR SET NUMDECVALORES = 2, ARREDOUTRUNCA = 'A'",
    };
    for (const char* s : ddl)
      Exec(QString::fromLatin1(s));
    LimpaCachesModulo();
    Item.FieldDefs()->Add(QStringLiteral("IDPRD"), ftInteger);
    for (const char* c : {"PRECOUNITARIO", "VALORDESC", "PERCENTUALDESC", "VALORDESP", "PERCENTUALDESP"})
      Item.FieldDefs()->Add(QString::fromLatin1(c), ftFloat);
    Item.CreateDataSet();
    Item.Append();
  }
  TTMV* Tipo()
  {
    LimpaCachesModulo();
    TTMV* t = CacheTMV()->GetTMV(QStringLiteral("2.2.01"));
    EXPECT_NE(t, nullptr);
    return t;
  }
  void Poe(int IdPrd, double Preco, double Valor, double Percentual)
  {
    Item.FieldByName(QStringLiteral("IDPRD"))->SetValue(IdPrd);
    Item.FieldByName(QStringLiteral("PRECOUNITARIO"))->SetAsFloat(Preco);
    Item.FieldByName(QStringLiteral("VALORDESC"))->SetAsFloat(Valor);
    Item.FieldByName(QStringLiteral("PERCENTUALDESC"))->SetAsFloat(Percentual);
    Item.FieldByName(QStringLiteral("VALORDESP"))->SetAsFloat(Valor);
    Item.FieldByName(QStringLiteral("PERCENTUALDESP"))->SetAsFloat(Percentual);
  }
  double Le(const char* Campo) { return Item.FieldByName(QString::fromLatin1(Campo))->AsFloat(); }

  TClientDataSet Item;
};

// Discount kind, value and percentage typed, item total, value and percentage expected.
struct CasoDesconto {
  const char* Tipo;
  double Valor, Percentual, Total, ValorEsperado, PercentualEsperado;
};

TEST_P(ServicosMovimento, DiscountAndExpenseFollowTheTypesKind)
{
  const CasoDesconto casos[] = {
      {"V", 10, 0, 200, 10, 5},   {"P", 0, 2.5, 200, 5, 2.5},        {"A", 0, 10, 33.33, 3.33, 10},
      {"A", 7, 1, 200, 7, 3.5},   {"P", 0, 3.336, 100, 3.34, 3.336}, {"V", 3, 0, 0, 3, 0},
      {"V", 1, 0, 3, 1, 33.3333},
  };
  for (const CasoDesconto& c : casos) {
    SCOPED_TRACE(c.Tipo);
    Exec(QStringLiteral("UPDATE TITMTMV SET TIPODESCIT = :1, TIPODESPIT = :2, DESCMAXIMOIT = 0"),
         {QString::fromLatin1(c.Tipo), QString::fromLatin1(c.Tipo)});
    TTMV* t = Tipo();
    Poe(1, 1, c.Valor, c.Percentual);
    CalculaDescontoItem(t, &Item, Currency(c.Total));
    CalculaDespesaItem(t, &Item, Currency(c.Total));
    EXPECT_DOUBLE_EQ(Le("VALORDESC"), c.ValorEsperado);
    EXPECT_DOUBLE_EQ(Le("PERCENTUALDESC"), c.PercentualEsperado);
    EXPECT_DOUBLE_EQ(Le("VALORDESP"), c.ValorEsperado);
    EXPECT_DOUBLE_EQ(Le("PERCENTUALDESP"), c.PercentualEsperado);
  }
}

TEST_P(ServicosMovimento, TheMaximumDiscountDependsOnTheKindOfProduct)
{
  TTMV* t = Tipo();
  Poe(1, 1, 12, 0);
  EXPECT_EQ(Erro([&] { CalculaDescontoItem(t, &Item, Currency(200)); }),
            QStringLiteral("Este tipo de movimento pode conter no máximo 5% de desconto por item"));
  EXPECT_DOUBLE_EQ(Le("PERCENTUALDESC"), 0);  // refused: left as typed
  Poe(2, 1, 12, 0);
  CalculaDescontoItem(t, &Item, Currency(200));
  EXPECT_DOUBLE_EQ(Le("PERCENTUALDESC"), 6);
  Poe(2, 1, 22, 0);
  EXPECT_EQ(Erro([&] { CalculaDescontoItem(t, &Item, Currency(200)); }),
            QStringLiteral("Este tipo de movimento pode conter no máximo 10% de desconto por item"));
  Exec(QStringLiteral("UPDATE TITMTMV SET DESCMAXIMOITSERVICO = 0"));
  t = Tipo();
  CalculaDescontoItem(t, &Item, Currency(200));
  EXPECT_DOUBLE_EQ(Le("PERCENTUALDESC"), 11);
}

TEST_P(ServicosMovimento, BasesOfTheUnitPriceAndOfTheTotalLessTheDiscount)
{
  Exec(QStringLiteral("UPDATE TTMV SET PRECOCOMDESCPED = 1"));
  Exec(QStringLiteral("UPDATE TITMTMV SET EDITAPRECOTOTIT = 1"));
  Exec(QStringLiteral("UPDATE TITMTMV SET TIPODESCIT = 'P', TIPODESPIT = 'P', USADESCONTOPARADESPESA = 1"));
  TTMV* t = Tipo();
  Poe(1, 40, 0, 5);
  CalculaDescontoItem(t, &Item, Currency(400));
  EXPECT_DOUBLE_EQ(Le("VALORDESC"), 2);  // 5% of the unit price
  CalculaDespesaItem(t, &Item, Currency(400));
  EXPECT_DOUBLE_EQ(Le("VALORDESP"), 19.9);  // 5% of 400 - 2
  Exec(QStringLiteral("UPDATE TITMTMV SET TIPODESPIT = 'V'"));
  t = Tipo();
  Item.FieldByName(QStringLiteral("VALORDESC"))->SetAsFloat(500);
  CalculaDespesaItem(t, &Item, Currency(400));
  EXPECT_DOUBLE_EQ(Le("PERCENTUALDESP"), 0);  // a total of 0 or less
}

TEST_P(ServicosMovimento, CurrencyConversionDateByTheTypesChoice)
{
  TClientDataSet mov;
  for (const char* c : {"DATAEMISSAO", "DATASAIDA", "DATAEXTRA1", "DATAEXTRA2"})
    mov.FieldDefs()->Add(QString::fromLatin1(c), ftDateTime);
  mov.CreateDataSet();
  mov.Append();
  mov.FieldByName(QStringLiteral("DATAEMISSAO"))->SetAsDateTime(QDateTime(QDate(2025, 1, 10), QTime(9, 30)));
  mov.FieldByName(QStringLiteral("DATASAIDA"))->SetAsDateTime(QDateTime(QDate(2025, 1, 11), QTime()));
  mov.FieldByName(QStringLiteral("DATAEXTRA1"))->SetAsDateTime(QDateTime(QDate(2025, 1, 12), QTime()));
  const std::pair<const char*, QDate> casos[] = {{"0", QDate(2025, 1, 10)},   {"1", QDate(2025, 1, 11)},
                                                 {"2", QDate(2025, 1, 12)},   {"3", QDate::currentDate()},
                                                 {"9", QDate::currentDate()}, {"", QDate::currentDate()}};
  for (const auto& [letra, data] : casos)
    EXPECT_EQ(DataConversaoMoeda(QString::fromLatin1(letra), &mov, true), data) << letra;
  EXPECT_EQ(DataConversaoMoeda(QStringLiteral("0"), &mov, false), QDate::currentDate());
}

QX_INSTANTIATE_DB_TEST(ServicosMovimento);

}  // namespace
