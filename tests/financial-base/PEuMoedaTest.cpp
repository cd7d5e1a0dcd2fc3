/*
 * Checks the currency functions: masks, whole-number quotations, conversion to "R$", prompts to
 * the user, rounding of value fields and sums over a data set. A quotation is stored as a whole
 * number scaled by the currency's decimal places, so most expected values follow from one seeded
 * row, 51234 at four places, which is 5.1234. Three pieces of shared state steer the results: the
 * replaceable reader LeCotacaoMoeda, the switches behind Param() and the queue of answers in
 * qxui::Script. Answers have to be queued before the call that opens the dialog, and a replaced
 * reader has to be put back before the next test.
 */
#include "PEuMoeda.h"
#include "ServicosFinanceirosFixture.h"
#include "UiScript.h"
#include "core/Exception.h"

namespace {

// LeCotacaoMoeda put back when a test ends.
struct MoedaLeitorGuarda {
  // The copy is taken when the guard is constructed, so the guard has to be declared before the
  // test assigns its own reader. The destructor also runs when a test leaves early. A lambda left
  // installed would keep references to locals of a finished test.
  decltype(LeCotacaoMoeda) Salvo = LeCotacaoMoeda;
  ~MoedaLeitorGuarda() { LeCotacaoMoeda = Salvo; }
};

// Fixture with two currencies of four decimal places. "US$" has one quotation, on Dia; "EUR" has
// none, which makes it the registered currency whose conversion is refused.
class MoedaDb : public ServicosFinanceiros {
protected:
  void SetUp() override
  {
    // The inserts below use tables that this class does not create, so the base set-up has to come
    // first.
    ServicosFinanceiros::SetUp();
    Exec("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS, DEFASAGEM) VALUES ('US$', 'Dólar', 4, 0)");
    Exec("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS, DEFASAGEM) VALUES ('EUR', 'Euro', 4, 0)");
    // FATOR holds 51234, read as 51234 / 10^4 = 5.1234 because "US$" has NUMCASASDECIMAIS 4.
    // Changing either number changes most expectations below.
    Exec("INSERT INTO GCOTACAO (SIMBOLO, SIMBOLOREF, DATA, FATOR) VALUES ('US$', 'R$', :1, 51234)", {Dia});
  }
  // Initialised when the fixture is constructed, so SetUp can already bind it.
  const QDate Dia = QDate(2024, 3, 15);
};

}  // namespace

TEST(MoedaFinanceira, MasksAndWholeNumberQuotations)
{
  // The decimal point stays in the mask at zero places, and a negative count is treated as zero.
  EXPECT_EQ(FormatoCasasDecimais(2), "#,##0.00");
  EXPECT_EQ(FormatoCasasDecimais(0), "#,##0.");
  EXPECT_EQ(FormatoCasasDecimais(-1), "#,##0.");
  // Unlike the mask above, this one has no thousands separator and drops the point at zero places.
  EXPECT_EQ(FormatoDecimais(0), "0");
  EXPECT_EQ(FormatoDecimais(3), "0.000");
  // cut, not rounded; but 0.29 × 100 is 29
  EXPECT_EQ(CotacaoParaInteiro(4, 5.12345), 51234);
  // In binary floating point 0.29 × 100 comes to 28.999999999999996, so a bare cut would give 28.
  EXPECT_EQ(CotacaoParaInteiro(2, 0.29), 29);
  EXPECT_EQ(CotacaoParaInteiro(0, 7.99), 7);
  // The inverse step: 51234 / 10^4.
  EXPECT_DOUBLE_EQ(CotacaoDeInteiro(4, 51234), 5.1234);
}

TEST(MoedaFinanceira, DateBoxAsksAgainUntilTheTextIsADate)
{
  qxui::Script script;
  QDateTime data(QDate(2024, 3, 1), QTime(0, 0));
  // Three answers serve one call: a date that does not exist, the OK on the error message, then a
  // valid leap day. The order of queueing is the order in which the dialogs appear.
  script.AnswerInput(QStringLiteral("31/02/2024"));
  script.Answer(mrOk, QStringLiteral("\"31/02/2024\" não é uma data válida."));
  script.AnswerInput(QStringLiteral("29/02/2024 10:30:00"));
  EXPECT_TRUE(PerguntaData(QStringLiteral("Data"), QStringLiteral("Informe a data:"), data));
  EXPECT_EQ(data, QDateTime(QDate(2024, 2, 29), QTime(10, 30)));
  // The first box offers the date passed in, without a time because it is midnight.
  EXPECT_EQ(script.Shown().first().Value, "01/03/2024");
  script.Answer(mrCancel);
  // A cancel returns false and leaves the date accepted by the previous call in place.
  EXPECT_FALSE(PerguntaData(QStringLiteral("Data"), QStringLiteral("Informe a data:"), data));
  EXPECT_EQ(data, QDateTime(QDate(2024, 2, 29), QTime(10, 30)));
}

TEST_P(MoedaDb, NationalCurrencyIsQuotedOneWithoutALookup)
{
  MoedaLeitorGuarda guarda;
  int leituras = 0;
  // The reader returns 3.0 and counts its calls, so a needless lookup for "R$" would show both in
  // the result and in the count.
  LeCotacaoMoeda = [&](const QString&, const QDate&, int) {
    ++leituras;
    return 3.0;
  };
  EXPECT_EQ(CotacaoParaMoedaNacional(QStringLiteral("R$"), Dia), 1.0);
  EXPECT_EQ(CotacaoMoedaNoMes(QStringLiteral("R$"), Dia), 1.0);
  EXPECT_EQ(ConverteParaMoedaNacional(QStringLiteral("R$"), Dia, Currency(12.34)), Currency(12.34));
  EXPECT_EQ(leituras, 0);
  // The same reader does answer for a foreign currency, which proves that the zero count above is
  // not due to a reader that was never connected.
  EXPECT_EQ(CotacaoParaMoedaNacional(QStringLiteral("US$"), Dia), 3.0);
  EXPECT_EQ(leituras, 1);
  // a lookup that fails, or finds a quotation of zero, is refused naming the currency and day
  const QString semCotacao =
      QStringLiteral("Não há cotação da moeda \"US$\" para 15/03/2024: o valor não pode ser convertido.");
  // The lambda only throws, so without the explicit "-> double" its return type would be deduced
  // as void.
  LeCotacaoMoeda = [](const QString&, const QDate&, int) -> double { throw Exception(QStringLiteral("falhou")); };
  EXPECT_EQ(Erro([&] { CotacaoParaMoedaNacional(QStringLiteral("US$"), Dia); }), semCotacao);
  // If a quotation of zero were accepted, 10 US$ would silently become R$ 0.
  LeCotacaoMoeda = [](const QString&, const QDate&, int) { return 0.0; };
  EXPECT_EQ(Erro([&] { ConverteParaMoedaNacional(QStringLiteral("US$"), Dia, Currency(10)); }), semCotacao);
  // a failure of the database is not mistaken for a missing quotation
  LeCotacaoMoeda = [](const QString&, const QDate&, int) -> double {
    throw EDatabaseError(QStringLiteral("conexão perdida"));
  };
  EXPECT_EQ(Erro([&] { CotacaoParaMoedaNacional(QStringLiteral("US$"), Dia); }), QStringLiteral("conexão perdida"));
}

TEST_P(MoedaDb, QuotationsAndConversionsFromTheRegistry)
{
  EXPECT_DOUBLE_EQ(CotacaoParaMoedaNacional(QStringLiteral("US$"), Dia), 5.1234);
  // a currency without a quotation, or unknown, is refused: 1000 EUR never become R$ 1000
  EXPECT_EQ(Erro([&] { ConverteParaMoedaNacional(QStringLiteral("EUR"), Dia, Currency(1000)); }),
            QStringLiteral("Não há cotação da moeda \"EUR\" para 15/03/2024: o valor não pode ser convertido."));
  // "XYZ" has no row in GMOEDA at all, yet it gets the same message as a registered currency
  // without a quotation.
  EXPECT_EQ(Erro([&] { CotacaoParaMoedaNacional(QStringLiteral("XYZ"), Dia); }),
            QStringLiteral("Não há cotação da moeda \"XYZ\" para 15/03/2024: o valor não pode ser convertido."));
  EXPECT_EQ(Erro([&] { CotacaoMoedaNoMes(QStringLiteral("EUR"), Dia); }),
            QStringLiteral("Não há cotação da moeda \"EUR\" para 15/03/2024: o valor não pode ser convertido."));
  EXPECT_EQ(NumCasasDecimaisMoeda(QStringLiteral("US$")), 4);
  // Asking for the decimal places does not refuse an unknown currency; it falls back to 2.
  EXPECT_EQ(NumCasasDecimaisMoeda(QStringLiteral("XYZ")), 2);
  // This function returns the stored whole number, not divided by 10^4.
  EXPECT_DOUBLE_EQ(CotacaoInteiraMoeda(QStringLiteral("US$"), Dia), 51234.0);
  EXPECT_EQ(ConverteParaMoedaNacional(QStringLiteral("US$"), Dia, Currency(10)), Currency(51.234));

  // The code is stored with blanks around it and comes back as "US$". A null currency (CX2) and a
  // cash account without a row (CX9) both give "R$".
  Exec("INSERT INTO FCXA (CODCOLIGADA, CODCXA, CODMOEDA) VALUES (1, 'CX1', ' US$ ')");
  Exec("INSERT INTO FCXA (CODCOLIGADA, CODCXA, CODMOEDA) VALUES (1, 'CX2', NULL)");
  for (auto [caixa, moeda] : {std::pair{"CX1", "US$"}, std::pair{"CX2", "R$"}, std::pair{"CX9", "R$"}}) {
    QString simbolo;
    GetMoedaContaCaixa(1, QString::fromLatin1(caixa), simbolo);
    EXPECT_EQ(simbolo, QString::fromUtf8(moeda)) << caixa;
  }

  // the quotation of another day of the month, for monthly indexes
  EXPECT_DOUBLE_EQ(CotacaoMoedaNoMes(QStringLiteral("US$"), QDate(2024, 3, 2)), 5.1234);

  // an entry's value in "R$": settled, its settled value; open, its value converted
  Lancamento(1, {"STATUSLAN", "CODMOEVALORORIGINAL", "VALORORIGINAL", "VALORBAIXADO"},
             {1, QStringLiteral("US$"), 10, 7.5});
  // The settlement quotation is scaled like FATOR: 52000 / 10^4 = 5.2, distinct from the
  // registry's 5.1234 so that the source of a result can be told.
  Lancamento(2, {"STATUSLAN", "CODMOEVALORORIGINAL", "VALORORIGINAL", "COTACAOBAIXA"},
             {0, QStringLiteral("US$"), 10, 52000});
  // STATUSLAN 1 returns VALORBAIXADO as it is, although the entry is in "US$". The open entry
  // gives 10 × 5.1234 = 51.234.
  EXPECT_EQ(ValorLancamentoNacional(AbreLancamento(1).get(), Dia), Currency(7.5));
  EXPECT_EQ(ValorLancamentoNacional(AbreLancamento(2).get(), Dia), Currency(51.234));
  // the settlement quotation stored on the entry counts for advances in their link's currency
  EXPECT_DOUBLE_EQ(CotacaoBaixaLancamento(AbreLancamento(2).get(), Dia), 5.1234);
  // With the switch on, entry 2 answers from its own COTACAOBAIXA. Entry 1 has none stored and
  // still falls back to the registry.
  Param()->UsarMoedaVinculoAdiantamento = true;
  EXPECT_DOUBLE_EQ(CotacaoBaixaLancamento(AbreLancamento(2).get(), Dia), 5.2);
  EXPECT_DOUBLE_EQ(CotacaoBaixaLancamento(AbreLancamento(1).get(), Dia), 5.1234);

  // Both conditions are needed: several currencies in use and a currency other than "R$".
  Param()->UsarMultiplasMoedas = true;
  EXPECT_TRUE(UsaMoedaEstrangeira(QStringLiteral("US$")));
  EXPECT_FALSE(UsaMoedaEstrangeira(QStringLiteral("R$")));
  Param()->UsarMultiplasMoedas = false;
  EXPECT_FALSE(UsaMoedaEstrangeira(QStringLiteral("US$")));
}

TEST_P(MoedaDb, StoredQuotationsOfferedAndKept)
{
  qxui::Script script;
  // a stored quotation comes back as it is
  EXPECT_EQ(ValidaValorMoeda(QStringLiteral("US$"), false, QDateTime(Dia, QTime(0, 0)), 51234), 51234);
  // the user's answer, or 0 on a cancel
  script.AnswerInput(QStringLiteral("5,5"));
  // The last argument 0 means that no quotation is stored yet, so the user is asked. "5,5" comes
  // back scaled: 5.5 × 10^4 = 55000.
  EXPECT_EQ(ValidaValorMoeda(QStringLiteral("US$"), true, QDateTime(Dia, QTime(0, 0)), 0), 55000);
  ASSERT_FALSE(script.Shown().isEmpty());
  EXPECT_EQ(script.Shown().last().Caption, "Cotação da Moeda");
  EXPECT_EQ(script.Shown().last().Prompt, "Valor da cotação da moeda \"US$\" em \"15/03/2024\":");
  // The box offers the registry's quotation with a decimal comma.
  EXPECT_EQ(script.Shown().last().Value, "5,1234");
  script.Answer(mrCancel);
  EXPECT_EQ(ValidaValorMoeda(QStringLiteral("US$"), true, QDateTime(Dia, QTime(0, 0)), 0), 0);
  // a currency without a quotation: the user types one, nothing is offered; not asked, refused
  script.AnswerInput(QStringLiteral("6,1"));
  // "EUR" also has four places, so "6,1" becomes 61000 even though the registry holds no quotation
  // for it.
  EXPECT_EQ(ValidaValorMoeda(QStringLiteral("EUR"), true, QDateTime(Dia, QTime(0, 0)), 0), 61000);
  EXPECT_EQ(script.Shown().last().Value, "0");
  EXPECT_EQ(Erro([&] { ValidaValorMoeda(QStringLiteral("EUR"), false, QDateTime(Dia, QTime(0, 0)), 0); }),
            QStringLiteral("Não há cotação da moeda \"EUR\" para 15/03/2024: o valor não pode ser convertido."));
  // text that is no number
  double valor = 2;
  script.AnswerInput(QStringLiteral("dois"));
  // Unlike the date box, this one does not ask again: it raises an error and leaves the caller's
  // variable at 2.
  EXPECT_EQ(Erro([&] { PerguntaValor("T", "P", valor, 2); }), "\"dois\" não é um valor válido.");
  EXPECT_EQ(valor, 2);

  // entries in "R$", and any entry while one currency is used, are not asked
  Lancamento(1, {"CODMOEVALORORIGINAL", "DATAEMISSAO", "COTACAOINCLUSAO"},
             {QStringLiteral("R$"), QDateTime(Dia, QTime(0, 0)), 0});
  Lancamento(2, {"CODMOEVALORORIGINAL", "DATAEMISSAO", "COTACAOINCLUSAO"},
             {QStringLiteral("US$"), QDateTime(Dia, QTime(0, 0)), 0});
  Param()->UsarMultiplasMoedas = true;
  auto r = AbreLancamento(1);
  // The function writes COTACAOINCLUSAO into the record, so the record has to be in edit state
  // before the call.
  r->Edit();
  InformaCotacaoLancamento(r.get(), false);
  EXPECT_EQ(r->FieldByName("COTACAOINCLUSAO")->AsFloat(), 0);
  Param()->UsarMultiplasMoedas = false;
  auto u = AbreLancamento(2);
  u->Edit();
  InformaCotacaoLancamento(u.get(), false);
  EXPECT_EQ(u->FieldByName("COTACAOINCLUSAO")->AsFloat(), 0);
  // The same record, still in edit, is passed again with just the switch changed, which shows that
  // the switch alone decides whether "US$" is asked. "5,2" is kept as 52000.
  Param()->UsarMultiplasMoedas = true;
  script.AnswerInput(QStringLiteral("5,2"));
  InformaCotacaoLancamento(u.get(), false);
  EXPECT_EQ(u->FieldByName("COTACAOINCLUSAO")->AsFloat(), 52000);
}

TEST_P(MoedaDb, ValueFieldsRoundedToTheirPlaces)
{
  // Halves go away from zero: 10.125 gives 10.13 and -2.555 gives -2.56. JUROSDIA is a rate and
  // follows NumCasasDecimaisPerc instead of the argument, so 1.2346 becomes 1.235 at three places.
  Lancamento(1, {"VALORORIGINAL", "JUROSDIA", "VALOROP1", "VALOROP2", "VALORJUROS", "VALORDESCONTO"},
             {10.125, 1.2346, 3.333, -2.555, -7, 0.5});
  Param()->NumCasasDecimaisPerc = 3;
  auto q = AbreLancamento(1);
  // A read-only field is passed over: 3.333 keeps its third place.
  q->FieldByName("VALOROP1")->ReadOnly = true;
  q->Edit();
  ArredondaCamposValor(q.get(), 2);
  EXPECT_EQ(q->FieldByName("VALORORIGINAL")->AsCurrency(), Currency(10.13));
  EXPECT_EQ(q->FieldByName("JUROSDIA")->AsCurrency(), Currency(1.235));
  EXPECT_EQ(q->FieldByName("VALOROP1")->AsCurrency(), Currency(3.333));
  EXPECT_EQ(q->FieldByName("VALOROP2")->AsCurrency(), Currency(-2.56));
  EXPECT_EQ(q->FieldByName("VALORJUROS")->AsCurrency(), Currency(-7));
  EXPECT_EQ(q->FieldByName("VALORDESCONTO")->AsCurrency(), Currency(0.5));
  // A null stays null; it is not turned into zero.
  EXPECT_TRUE(q->FieldByName("VALORBAIXADO")->IsNull());
  q->Cancel();
}

// A null, and money already at its places, are told from the record itself; only a value that
// may need rounding, one held otherwise than as money (as read from the row), or a null of a
// field with a check of its own is read through its field.
TEST_P(MoedaDb, RoundingReadsOnlyWhatMayNeedIt)
{
  const QStringList colunas{"VALORORIGINAL", "JUROSDIA", "VALOROP1", "VALOROP2"};
  const QVariantList valores{10.12, 1.235, 3.5, 10.125};
  Lancamento(1, colunas, valores);
  Param()->NumCasasDecimaisPerc = 3;
  // Lidos is the number of values expected to be read through their fields. At two places 10.125
  // alone needs it; at zero places 10.12, 3.5 and 10.125 do, while the rate 1.235 already fits its
  // three.
  struct Caso {
    const char* Nome;
    int Decimais;
    bool Escritos;  // the four values written through their fields, as money
    bool ComConsistencia;  // VALORBAIXADO, null, checked by a handler of its own
    int Lidos;
    double Valor, Juros, Op1, Op2;
  };
  const Caso casos[] = {
      {"two places: 10.125 alone has more", 2, true, false, 1, 10.12, 1.235, 3.5, 10.13},
      {"a null with a check of its own", 2, true, true, 2, 10.12, 1.235, 3.5, 10.13},
      {"no places: the rate keeps its three", 0, true, false, 3, 10, 1.235, 4, 10},
      {"four places", 4, true, false, 0, 10.12, 1.235, 3.5, 10.125},
      {"as read from the row", 2, false, false, 4, 10.12, 1.235, 3.5, 10.13},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    auto q = AbreLancamento(1);
    // The handler does nothing; its mere presence makes the null count as a read, raising 1 to 2.
    if (c.ComConsistencia)
      q->FieldByName("VALORBAIXADO")->OnValidate = [](TField*) {};
    q->Edit();
    if (c.Escritos)
      for (qsizetype i = 0; i < colunas.size(); ++i)
        q->FieldByName(colunas.at(i))->SetValue(valores.at(i));
    // The counter keeps running across cases, so the difference around the call is compared, not
    // its value.
    const int antes = ValoresLidosNoArredondamento();
    ArredondaCamposValor(q.get(), c.Decimais);
    EXPECT_EQ(ValoresLidosNoArredondamento() - antes, c.Lidos);
    EXPECT_EQ(q->FieldByName("VALORORIGINAL")->AsCurrency(), Currency(c.Valor));
    EXPECT_EQ(q->FieldByName("JUROSDIA")->AsCurrency(), Currency(c.Juros));
    EXPECT_EQ(q->FieldByName("VALOROP1")->AsCurrency(), Currency(c.Op1));
    EXPECT_EQ(q->FieldByName("VALOROP2")->AsCurrency(), Currency(c.Op2));
    EXPECT_TRUE(q->FieldByName("VALORBAIXADO")->IsNull());
    // Discards the rounded values, so that the next case starts from the stored row again.
    q->Cancel();
  }
}

TEST_P(MoedaDb, SumsKeepThePositionOfTheDataSet)
{
  auto vazio = AbreLancamento(1);
  EXPECT_EQ(SomaCampoDataSet(vazio.get(), QStringLiteral("VALORORIGINAL")), Currency());
  EXPECT_TRUE(vazio->Eof());
  Lancamento(1, {"VALORORIGINAL"}, {10.5});
  // The null adds nothing: 10.5 + 0.25 = 10.75.
  Lancamento(2, {"VALORORIGINAL"}, {QVariant()});
  Lancamento(3, {"VALORORIGINAL"}, {0.25});
  auto q = OpenSQLQueryDB(Db, QStringLiteral("SELECT IDLAN, VALORORIGINAL FROM FLAN ORDER BY IDLAN"), {});
  // The cursor stands on the second row. The sum still includes the 10.5 of the first row, and
  // afterwards the cursor is back on IDLAN 2 with the controls enabled.
  q->Next();
  EXPECT_EQ(SomaCampoDataSet(q.get(), QStringLiteral("VALORORIGINAL")), Currency(10.75));
  EXPECT_EQ(q->FieldByName("IDLAN")->AsInteger(), 2);
  EXPECT_FALSE(q->ControlsDisabled());
}

TEST_P(MoedaDb, AdjustmentValuesFollowTheCashAccountCurrency)
{
  Exec("INSERT INTO FCXA (CODCOLIGADA, CODCXA, CODMOEDA) VALUES (1, 'CXUS', 'US$')");
  Exec("INSERT INTO FCXA (CODCOLIGADA, CODCXA, CODMOEDA) VALUES (1, 'CXRS', 'R$')");
  const QStringList colunas{"CODMOEVALORORIGINAL", "CODCOLCXA", "CODCXA", "DATABAIXA", "VALOROP1", "VALORJUROS"};
  // The three entries combine the entry's currency with that of its cash account: both "US$", "R$"
  // on a dollar account, and "US$" on an "R$" account.
  Lancamento(1, colunas, {QStringLiteral("US$"), 1, QStringLiteral("CXUS"), QDateTime(Dia, QTime(0, 0)), 100, 10});
  Lancamento(2, colunas, {QStringLiteral("R$"), 1, QStringLiteral("CXUS"), QDateTime(Dia, QTime(0, 0)), 100, 10});
  Lancamento(3, colunas, {QStringLiteral("US$"), 1, QStringLiteral("CXRS"), QDateTime(Dia, QTime(0, 0)), 100, 10});
  // same currency: nothing changes
  auto a = AbreLancamento(1);
  a->Edit();
  ConverteValoresMoedaVinculo(a.get());
  EXPECT_EQ(a->FieldByName("VALOROP1")->AsCurrency(), Currency(100));
  // "R$" into dollars: times the dollar's quotation
  auto b = AbreLancamento(2);
  b->Edit();
  ConverteValoresMoedaVinculo(b.get());
  EXPECT_EQ(b->FieldByName("VALOROP1")->AsCurrency(), Currency(512.34));
  // 10 × 5.1234 is 51.234, stored at two places as 51.23.
  EXPECT_EQ(b->FieldByName("VALORJUROS")->AsCurrency(), Currency(51.23));
  // dollars into "R$": over the quotation, the multiplier first cut to four places
  auto c = AbreLancamento(3);
  c->Edit();
  ConverteValoresMoedaVinculo(c.get());
  EXPECT_EQ(c->FieldByName("VALOROP1")->AsCurrency(), Currency(19.52));  // 100 × 0.1952
}

// The TEST_P bodies run only through this instantiation.
QX_INSTANTIATE_DB_TEST(MoedaDb);
