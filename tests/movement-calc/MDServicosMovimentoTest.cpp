/*
 * Runs the item discount and expense functions, the discount limit and the choice of the
 * conversion date against a database session and rows held in memory. The discount tests set the
 * movement type's parameters by SQL and fetch the type through Tipo(). Poe() then types values
 * into the one item row, the functions under test rewrite that row in place, and Le() reads the
 * outcome. Since the row is shared by all steps of a test, a field that Poe() does not set keeps
 * its last value.
 */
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
    // The base session comes first, because the inserts below need its database.
    ReferenciaSession::SetUp();
    const char* ddl[] = {
        "INSERT INTO TTMV (CODCOLIGADA, CODTMV, PRECOCOMDESCPED) VALUES (1, '2.2.01', 0)",
        "INSERT INTO TITMTMV (CODCOLIGADA, CODTMV, TIPODESCIT, TIPODESPIT, DESCMAXIMOIT, DESCMAXIMOITSERVICO, "
        "USADESCONTOPARADESPESA, EDITAPRECOTOTIT) VALUES (1, '2.2.01', 'A', 'A', 5, 10, 0, 0)",
        "INSERT INTO TTMVEXT (CODCOLIGADA, CODTMV) VALUES (1, '2.2.01')",
        "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, TIPO) VALUES (1, 1, 'P', 'P')",
        "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, TIPO) VALUES (1, 2, 'S', 'S')",
        "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, TIPO) VALUES (1, 3, 'K', 'K')",
        "UPDATE zPAR SET NUMDECVALORES = 2, ARREDOUTRUNCA = 'A'",
    };
    for (const char* s : ddl)
      Exec(QString::fromLatin1(s));
    // Emptied after the inserts, so that nothing read before them is reused.
    LimpaCachesModulo();
    Item.FieldDefs()->Add(QStringLiteral("IDPRD"), ftInteger);
    for (const char* c : {"PRECOUNITARIO", "QUANTIDADE", "VALORTOTALITEM", "VALORDESC", "PERCENTUALDESC", "VALORDESP",
                          "PERCENTUALDESP"})
      Item.FieldDefs()->Add(QString::fromLatin1(c), ftFloat);
    Item.CreateDataSet();
    // Append leaves the row in insert state, so Poe() can write its fields without calling Edit.
    // No test posts the row.
    Item.Append();
  }
  TTMV* Tipo()
  {
    // The type's parameters are changed by SQL between calls, so the caches are emptied before it
    // is fetched. Call this again after an UPDATE of TTMV or TITMTMV; a pointer fetched earlier is
    // not meant to show the change.
    LimpaCachesModulo();
    TTMV* t = CacheTMV()->GetTMV(QStringLiteral("2.2.01"));
    EXPECT_NE(t, nullptr);
    return t;
  }
  // Gives the discount and the expense the same value and percentage, so one typed pair serves
  // both functions. QUANTIDADE and VALORTOTALITEM are left alone; a test that needs them sets them
  // itself.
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

// Kind, value and percentage typed, item base; discount and expense value and percentage expected.
struct CasoDesconto {
  const char* Tipo;
  double Valor, Percentual, Base, ValorDesc, PercDesc, ValorDesp, PercDesp;
};

TEST_P(ServicosMovimento, DiscountAndExpenseFollowTheTypesKind)
{
  // With A a typed value wins over a typed percentage: 7 and 1% on 200 become 7 and 3.5%. Without
  // a value the percentage decides: 10% of 33.33 is 3.333, kept as 3.33. A base of 0 leaves the
  // typed side as it is and gives 0 for the other.
  const CasoDesconto casos[] = {
      {"V", 10, 0, 200, 10, 5, 10, 5},
      {"P", 0, 2.5, 200, 5, 2.5, 5, 2.5},
      {"P", 0, 10, 200, 20, 10, 20, 10},
      {"A", 0, 10, 33.33, 3.33, 10, 3.33, 10},
      {"A", 15, 0, 300, 15, 5, 15, 5},
      {"A", 7, 1, 200, 7, 3.5, 7, 3.5},
      {"A", 0, 4, 50, 2, 4, 2, 4},
      {"A", -2, 0, 200, -2, -1, -2, -1},
      {"P", 0, 3.336, 100, 3.34, 3.336, 3.34, 3.336},
      {"V", 3, 0, 0, 3, 0, 3, 0},
      {"P", 0, 5, 0, 0, 5, 0, 5},
      // a discount percentage keeps the value decimals, an expense percentage four
      {"V", 1, 0, 3, 1, 33.33, 1, 33.3333},
      // another letter: the discount from its percentage while it has no value, the
      // expense percentage always from the value
      {"X", 0, 5, 200, 10, 5, 0, 0},
      {"X", 4, 0, 200, 4, 2, 4, 2},
  };
  for (const CasoDesconto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.Tipo << " " << c.Valor << " " << c.Percentual << " " << c.Base);
    // A maximum of 0 lifts the limit for the product. With the 5 from SetUp, rows that reach 10%
    // or more would be refused.
    Exec(QStringLiteral("UPDATE TITMTMV SET TIPODESCIT = :1, TIPODESPIT = :2, DESCMAXIMOIT = 0"),
         {QString::fromLatin1(c.Tipo), QString::fromLatin1(c.Tipo)});
    TTMV* t = Tipo();
    Poe(1, 1, c.Valor, c.Percentual);
    // Both calls get the same base. USADESCONTOPARADESPESA is 0 here, so the discount just
    // computed does not reduce the base of the expense.
    AjustaDescontoItem(t, &Item, Currency(c.Base));
    AjustaDespesaItem(t, &Item, Currency(c.Base));
    EXPECT_DOUBLE_EQ(Le("VALORDESC"), c.ValorDesc);
    EXPECT_DOUBLE_EQ(Le("PERCENTUALDESC"), c.PercDesc);
    EXPECT_DOUBLE_EQ(Le("VALORDESP"), c.ValorDesp);
    EXPECT_DOUBLE_EQ(Le("PERCENTUALDESP"), c.PercDesp);
  }
}

TEST_P(ServicosMovimento, TheMaximumDiscountDependsOnTheKindOfProduct)
{
  TTMV* t = Tipo();
  // 12 on 200 is 6%: over the 5 allowed for a product, but within the 10 allowed for a service.
  // That is why the same amount is refused here and accepted for product 2 below.
  Poe(1, 1, 12, 0);
  EXPECT_EQ(Erro([&] { AjustaDescontoItem(t, &Item, Currency(200)); }),
            QStringLiteral("Este tipo de movimento pode conter no máximo 5% de desconto por item."));
  EXPECT_DOUBLE_EQ(Le("PERCENTUALDESC"), 0);  // refused: left as typed
  Poe(2, 1, 12, 0);
  AjustaDescontoItem(t, &Item, Currency(200));
  EXPECT_DOUBLE_EQ(Le("PERCENTUALDESC"), 6);
  // 22 on 200 is 11%, just over the service limit.
  Poe(2, 1, 22, 0);
  EXPECT_EQ(Erro([&] { AjustaDescontoItem(t, &Item, Currency(200)); }),
            QStringLiteral("Este tipo de movimento pode conter no máximo 10% de desconto por item."));
  // a kind that is neither product nor service has no limit; nor has an item without product
  Poe(3, 1, 150, 0);
  AjustaDescontoItem(t, &Item, Currency(200));
  EXPECT_DOUBLE_EQ(Le("PERCENTUALDESC"), 75);
  Poe(1, 1, 150, 0);
  // Cleared after Poe(), which always writes a product. The same 75% would be refused for product
  // 1.
  Item.FieldByName(QStringLiteral("IDPRD"))->Clear();
  AjustaDescontoItem(t, &Item, Currency(200));
  EXPECT_DOUBLE_EQ(Le("PERCENTUALDESC"), 75);
  // A service limit of 0 means no limit, so the 11% refused above now passes.
  Exec(QStringLiteral("UPDATE TITMTMV SET DESCMAXIMOITSERVICO = 0"));
  t = Tipo();
  Poe(2, 1, 22, 0);
  AjustaDescontoItem(t, &Item, Currency(200));
  EXPECT_DOUBLE_EQ(Le("PERCENTUALDESC"), 11);
}

TEST_P(ServicosMovimento, TheLimitMessageNamesTheKindWhenTheTypeIdentifiesIt)
{
  // The 26 typed below on a base of 200 is 13%, above both limits, so each case ends in a message.
  // 12.5 must appear with a decimal comma and 2 without decimals.
  Exec(QStringLiteral("UPDATE TITMTMV SET DESCMAXIMOIT = 12.5, DESCMAXIMOITSERVICO = 2"));
  const struct {
    const char* Identific;
    int IdPrd;
    const char* Mensagem;
  } casos[] = {
      {"A", 1, "Este tipo de movimento pode conter no máximo 12,5% de desconto por item de produto."},
      {"A", 2, "Este tipo de movimento pode conter no máximo 2% de desconto por item de serviço."},
      {"P", 1, "Este tipo de movimento pode conter no máximo 12,5% de desconto por item."},
      {"S", 2, "Este tipo de movimento pode conter no máximo 2% de desconto por item."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Identific);
    // With A the message ends by naming product or service; with P or S it stops at the item.
    Exec(QStringLiteral("UPDATE TTMV SET TIPOIDENTIFIC = :1"), {QString::fromLatin1(c.Identific)});
    TTMV* t = Tipo();
    Poe(c.IdPrd, 1, 26, 0);
    EXPECT_EQ(Erro([&] { AjustaDescontoItem(t, &Item, Currency(200)); }), QString::fromUtf8(c.Mensagem));
    // A refusal leaves the typed value in the row.
    EXPECT_DOUBLE_EQ(Le("VALORDESC"), 26);
  }
}

TEST_P(ServicosMovimento, BasesOfTheUnitPriceAndOfTheTotalLessTheDiscount)
{
  Exec(QStringLiteral("UPDATE TTMV SET PRECOCOMDESCPED = 1"));
  Exec(QStringLiteral("UPDATE TITMTMV SET EDITAPRECOTOTIT = 1"));
  Exec(QStringLiteral("UPDATE TITMTMV SET TIPODESCIT = 'P', TIPODESPIT = 'P', USADESCONTOPARADESPESA = 1"));
  TTMV* t = Tipo();
  // The discount is rounded per unit before it is multiplied: 5% of 40.30 is 2.015, rounded to
  // 2.02, and 10 units give 20.20. Taken from the total of 403 it would be 20.15.
  Poe(1, 40.3, 0, 5);
  Item.FieldByName(QStringLiteral("QUANTIDADE"))->SetAsFloat(10);
  AjustaDescontoItem(t, &Item, Currency(403));
  EXPECT_DOUBLE_EQ(Le("VALORDESC"), 20.2);  // 2.02 off each of 10 units
  AjustaDespesaItem(t, &Item, Currency(403));
  EXPECT_DOUBLE_EQ(Le("VALORDESP"), 19.14);  // 5% of 403 - 20.20
  // a total typed without a unit price
  Poe(1, 0, 0, 5);
  // With a unit price of 0 the discount comes from the total: 5% of 300 is 15.
  Item.FieldByName(QStringLiteral("VALORTOTALITEM"))->SetAsFloat(300);
  AjustaDescontoItem(t, &Item, Currency(300));
  EXPECT_DOUBLE_EQ(Le("VALORDESC"), 15);
  Exec(QStringLiteral("UPDATE TITMTMV SET TIPODESPIT = 'V'"));
  t = Tipo();
  // The discount is taken off the expense base first: 400 - 500 is -100 here, and 100 - 100 is 0
  // in the second call. In both the percentage is set to 0 instead of being divided out; Poe() had
  // left it at 5.
  Item.FieldByName(QStringLiteral("VALORDESC"))->SetAsFloat(500);
  AjustaDespesaItem(t, &Item, Currency(400));
  EXPECT_DOUBLE_EQ(Le("PERCENTUALDESP"), 0);  // a base of 0 or less
  Item.FieldByName(QStringLiteral("VALORDESC"))->SetAsFloat(100);
  AjustaDespesaItem(t, &Item, Currency(100));
  EXPECT_DOUBLE_EQ(Le("PERCENTUALDESP"), 0);
}

TEST_P(ServicosMovimento, CurrencyConversionDateByTheTypesChoice)
{
  TClientDataSet mov;
  for (const char* c : {"DATAEMISSAO", "DATASAIDA", "DATAEXTRA1", "DATAEXTRA2"})
    mov.FieldDefs()->Add(QString::fromLatin1(c), ftDateTime);
  mov.CreateDataSet();
  mov.Append();
  // Carries a time of day, to show that only the date is returned.
  mov.FieldByName(QStringLiteral("DATAEMISSAO"))->SetAsDateTime(QDateTime(QDate(2025, 1, 10), QTime(9, 30)));
  mov.FieldByName(QStringLiteral("DATASAIDA"))->SetAsDateTime(QDateTime(QDate(2025, 1, 11), QTime()));
  mov.FieldByName(QStringLiteral("DATAEXTRA1"))->SetAsDateTime(QDateTime(QDate(2025, 1, 12), QTime()));
  // DATAEXTRA2 is left null, and letter 3 falls back to today. An unknown letter and an empty one
  // do the same.
  const std::pair<const char*, QDate> casos[] = {{"0", QDate(2025, 1, 10)},   {"1", QDate(2025, 1, 11)},
                                                 {"2", QDate(2025, 1, 12)},   {"3", QDate::currentDate()},
                                                 {"9", QDate::currentDate()}, {"", QDate::currentDate()}};
  for (const auto& [letra, data] : casos)
    EXPECT_EQ(DataConversaoMoeda(QString::fromLatin1(letra), &mov, true), data) << letra;
  // With the last argument false the letter is not followed: 0 gives today, not the emission date.
  EXPECT_EQ(DataConversaoMoeda(QStringLiteral("0"), &mov, false), QDate::currentDate());
}

QX_INSTANTIATE_DB_TEST(ServicosMovimento);

}  // namespace
