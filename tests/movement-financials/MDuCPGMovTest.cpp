/*
 * Checks how payment conditions turn a value and a base date into dated instalments, from the bare
 * calculation to the payment rows of a movement. The tests write conditions, holidays and customer
 * rows into the test database, set the shared parameter object and compare the instalments as text
 * or row lists. Later steps of a test build on rows and parameters left by earlier ones, so their
 * order matters. Quotation and card figures are checked on objects filled directly.
 */
#include "FinanceiroMovFixture.h"
#include "MDCacheAPI.h"
#include "MDuCPGMov.h"
#include "db/TField.h"

namespace {

using CondicoesMovimento = FinanceiroMovDb;

// Builds a request for customer C01. The last two arguments go together: a purchase is asked for
// with PagRec 2 and Pagar true, a sale with the defaults.
TCondicaoPagamentoMov Pedido(const QString& CodCpg, Currency Valor, const QDate& Base, int PagRec = 1,
                             bool Pagar = false)
{
  TCondicaoPagamentoMov c;
  c.CodCpg = CodCpg;
  c.PagRec = PagRec;
  c.CodColCfo = 1;
  c.CodCfo = QStringLiteral("C01");
  c.Valor = Valor;
  c.DataBase = Base;
  c.Pagar = Pagar;
  return c;
}

TEST_P(CondicoesMovimento, GroupsRoundingAndRemainderSumToTheValue)
{
  const QDate base(2024, 6, 3);
  // A group reads as percentage, number of instalments, days to the first one and days between
  // them: {70, 2, 30, 30} of 100 from 03/06 gives 35 on 03/07 and 35 on 02/08. Resto tells which
  // end absorbs the rounding difference, U the last instalment and P the first.
  const struct {
    const char* Resto;
    QVariant Arredonda;
    std::vector<Grupo> Grupos;
    double Valor;
    QStringList Esperado;
  } casos[] = {
      {"U", "N", {{100, 3, 10, 10}}, 100, {"13/06/2024=33.33", "23/06/2024=33.33", "03/07/2024=33.34"}},
      {"P", "N", {{100, 3, 10, 10}}, 100, {"13/06/2024=33.34", "23/06/2024=33.33", "03/07/2024=33.33"}},
      {"U", QVariant(), {{100, 3, 10, 10}}, 100, {"13/06/2024=33.33", "23/06/2024=33.33", "03/07/2024=33.34"}},
      {"U", "C", {{100, 3, 10, 10}}, 1000, {"13/06/2024=333", "23/06/2024=333", "03/07/2024=334"}},
      {"P", "D", {{100, 3, 10, 10}}, 314.7, {"13/06/2024=114.7", "23/06/2024=100", "03/07/2024=100"}},
      {"P", "D", {{100, 3, 10, 10}}, 315.3, {"13/06/2024=95.3", "23/06/2024=110", "03/07/2024=110"}},
      {"U", "E", {{100, 4, 10, 10}}, 1000, {"13/06/2024=300", "23/06/2024=300", "03/07/2024=300", "13/07/2024=100"}},
      {"U", "N", {{30, 1, 0, 0}, {70, 2, 30, 30}}, 100, {"03/06/2024=30", "03/07/2024=35", "02/08/2024=35"}},
  };
  int n = 0;
  // With D the share is rounded to tens and the first instalment takes what is left: 314.7 / 3 =
  // 104.9 gives 100 twice and 114.7, while 315.3 / 3 = 105.1 gives 110 twice and 95.3. With E, 250
  // goes up to 300 and the last instalment falls to 100. A null rounding acts as N.
  for (const auto& c : casos) {
    const QString codigo = QStringLiteral("C%1").arg(++n);
    SCOPED_TRACE(codigo.toStdString());
    Condicao(codigo, QString::fromLatin1(c.Resto), c.Arredonda, c.Grupos);
    EXPECT_EQ(Texto(CalculaParcelasCondicao(Pedido(codigo, Currency(c.Valor), base))), c.Esperado);
  }
  // an unknown condition gives no instalment to the header form and names itself to the loader
  EXPECT_TRUE(CalculaParcelasCondicao(Pedido(QStringLiteral("ZZ"), Currency(100), base)).isEmpty());
  TcpgMD cpg;
  EXPECT_EQ(Erro([&] { TcpgMD::ExecutaRegraNegocio(cpg, QStringLiteral("ZZ"), 1); }),
            QStringLiteral("Falha na execução da regra de negócio da condição de pagamento ZZ."));
}

TEST_P(CondicoesMovimento, NonWorkingDaysHolidaysAndTheCustomersWeekday)
{
  // due on Saturday 08/06/2024; Monday 10/06 is a holiday of the standard calendar
  Parametros(QStringLiteral("CODCALENDARIO = 'PADRAO'"));
  Exec("INSERT INTO GFERIADO (CODCALENDARIO, DIAFERIADO, NOME, FERIADO) VALUES ('PADRAO', :1, 'Feriado', 'T')",
       {QDateTime(QDate(2024, 6, 10), QTime(0, 0))});
  // The other calendar's holiday on Tuesday 11/06 must not count: if it did, the payable below
  // would move on to 12/06.
  Exec("INSERT INTO GFERIADO (CODCALENDARIO, DIAFERIADO, NOME, FERIADO) VALUES ('OUTRO', :1, 'Outro', 'T')",
       {QDateTime(QDate(2024, 6, 11), QTime(0, 0))});
  Condicao(QStringLiteral("S"), QStringLiteral("U"), QStringLiteral("N"), {{100, 1, 5, 0}});
  ParametrosPecuno()->AceitaVencFimSem = 1;  // payables forward
  ParametrosPecuno()->AceitaVencFimSemReceber = 2;  // receivables back
  const QDate base(2024, 6, 3);
  // 03/06 plus 5 days is Saturday 08/06. Going forward skips Sunday and the Monday holiday to
  // Tuesday 11/06; going back stops at Friday 07/06.
  EXPECT_EQ(Texto(CalculaParcelasCondicao(Pedido(QStringLiteral("S"), Currency(50), base, 2, true))),
            QStringList{"11/06/2024=50"});
  EXPECT_EQ(Texto(CalculaParcelasCondicao(Pedido(QStringLiteral("S"), Currency(50), base, 1))),
            QStringList{"07/06/2024=50"});
  // With 0 the Saturday stands. It stays 0 for the sale further down, so the move to Wednesday
  // 12/06 comes from the customer's row alone.
  ParametrosPecuno()->AceitaVencFimSemReceber = 0;
  EXPECT_EQ(Texto(CalculaParcelasCondicao(Pedido(QStringLiteral("S"), Currency(50), base, 1))),
            QStringList{"08/06/2024=50"});
  // the customer's Wednesday moves a sale's due date, not a purchase's
  Exec("INSERT INTO FCFODEF (CODCOLIGADA, CODCOLCFO, CODCFO, DIASVENCSEMANA) VALUES (1, 1, 'C01', 4)");
  EXPECT_EQ(Texto(CalculaParcelasCondicao(Pedido(QStringLiteral("S"), Currency(50), base, 1))),
            QStringList{"12/06/2024=50"});
  EXPECT_EQ(Texto(CalculaParcelasCondicao(Pedido(QStringLiteral("S"), Currency(50), base, 2, true))),
            QStringList{"11/06/2024=50"});
  // the loaders read the customer's fixed days and only the holidays of a calendar
  Exec("INSERT INTO TDIASFIXOSVENCFO (CODCOLIGADA, CODCOLCFO, CODCFO, DIA) VALUES (1, 1, 'C01', 15)");
  Exec("INSERT INTO TDIASFIXOSVENCFO (CODCOLIGADA, CODCOLCFO, CODCFO, DIA) VALUES (1, 1, 'C01', 5)");
  TCarenciaCfoMD carencia;
  TCarenciaCfoMD::CarregaDiasVencimento(carencia, 1, QStringLiteral("C01"));
  EXPECT_EQ(carencia.DiasSemana, 4);
  // 15 was inserted first and would also sort first as text; the expected order is by number.
  EXPECT_EQ(carencia.DiasFixos, (QStringList{"5", "15"}));
  TCarenciaCfoMD outro;
  // The quotes belong to the code's text, so no customer matches and the object stays without
  // configuration.
  TCarenciaCfoMD::CarregaDiasVencimento(outro, 1, QStringLiteral("C01' OR '1'='1"));
  EXPECT_FALSE(outro.TemConfiguracao());
  TCacheFeriadoMD feriados;
  CarregaFeriadosCalendarioPadrao(feriados);
  // The second load adds to the first instead of replacing it, and items are counted from 1 in
  // load order.
  CarregaFeriados(feriados, QStringLiteral("OUTRO"));
  ASSERT_EQ(feriados.NumFeriados(), 2);
  EXPECT_EQ(feriados.GetItem(1).DiaFeriado, QDate(2024, 6, 10));
  EXPECT_EQ(feriados.GetItem(2).CodCalendario, QStringLiteral("OUTRO"));
}

TEST_P(CondicoesMovimento, QuotationFactorPresentValueAndCardSplit)
{
  const QDate hoje = QDate::currentDate();
  const struct {
    int Dias;
    double Fator;
  } fatores[] = {{59, 1.03}, {60, 1.0609}, {-1, 1}};
  // The daily rate becomes 0.03 for 30 days and is compounded by whole periods: 59 days hold one,
  // 1.03, and 60 days hold two, 1.03 * 1.03 = 1.0609. A last instalment before today leaves the
  // factor at 1.
  for (const auto& f : fatores) {
    TCondPagtoCotacao c;
    c.Taxa = 0.001L;
    c.AdicionaParcela(QDateTime(hoje.addDays(f.Dias), QTime(0, 0)), Currency(100));
    EXPECT_EQ(c.DiasAteUltimaParcela(), f.Dias);
    EXPECT_EQ(c.FatorPrazo(), Currency(f.Fator)) << f.Dias;
  }
  TCondPagtoCotacao vp;
  vp.Taxa = 0.01L;
  EXPECT_EQ(vp.DiasAteUltimaParcela(), 0);
  vp.AdicionaParcela(QDateTime(hoje, QTime(0, 0)), Currency(50));
  // Present value discounts per day instead: 102.01 / (1.01 * 1.01) = 100, plus the 50 due today.
  vp.AdicionaParcela(QDateTime(hoje.addDays(2), QTime(0, 0)), Currency(102.01));
  EXPECT_NEAR(double(vp.ValorPresente()), 150.0, 1e-9);
  // the quotation's condition is loaded once per code
  Condicao(QStringLiteral("Q"), QStringLiteral("U"), QStringLiteral("N"), {{100, 2, 30, 30}});
  TCondPagtoCotacao q;
  q.SetCondicao(QStringLiteral("Q"));
  q.Calcula(Currency(99.99));
  ASSERT_EQ(q.NumParcelas(), 2);
  EXPECT_EQ(q.GetParcela(1).Vencimento, hoje.addDays(30));
  // 99.99 does not halve into whole cents, so the sum is compared rather than either share.
  EXPECT_EQ(q.GetParcela(1).Valor + q.GetParcela(2).Valor, Currency(99.99));

  const struct {
    int Vezes;
    double Valor;
    std::vector<double> Parcelas;
    std::vector<double> Taxas;
  } cartoes[] = {{3, 100, {33.34, 33.33, 33.33}, {0.66, 0.99, 0.99}}, {0, 10, {10}, {0.2}}};
  // The first instalment takes the odd cent and the rate 2, the others the rate 2.99, and fees are
  // cut to cents: 33.34 * 2% = 0.6668 gives 0.66, 33.33 * 2.99% = 0.9966 gives 0.99. Zero times
  // still makes one instalment, 10 with a fee of 0.2.
  for (const auto& c : cartoes) {
    TVencimentoCartao v;
    v.Calcula(30, c.Vezes, Currency(2.99), Currency(2), QDate(2024, 6, 3), Currency(c.Valor));
    ASSERT_EQ(v.Count(), int(c.Parcelas.size()));
    for (int i = 0; i < v.Count(); ++i) {
      EXPECT_EQ(v.Parcela(i)->Valor, Currency(c.Parcelas[size_t(i)])) << i;
      EXPECT_EQ(v.Parcela(i)->ValorTaxa, Currency(c.Taxas[size_t(i)])) << i;
      EXPECT_EQ(v.Parcela(i)->Vencimento.date(), QDate(2024, 6, 3).addDays(30 * (i + 1)));
      EXPECT_EQ(v.Chave(i), QString::number(i + 1));
    }
    EXPECT_EQ(v.PrimeiraParcela()->Taxa, Currency(2));
  }
}

TEST_P(CondicoesMovimento, PaymentRowsOfASaleFollowTheCustomersDueDays)
{
  Parametros(QStringLiteral("NUMDECVALORES = 2"));
  Condicao(QStringLiteral("S"), QStringLiteral("U"), QStringLiteral("N"), {{100, 2, 5, 7}});
  Exec("INSERT INTO FCFODEF (CODCOLIGADA, CODCOLCFO, CODCFO, DIASVENCSEMANA) VALUES (1, 1, 'C01', 4)");
  // From 03/06 the condition gives the Saturdays 08/06 and 15/06. The sale moves them to the next
  // Wednesdays, 12/06 and 19/06; the purchase keeps them.
  const struct {
    const char* CodTmv;
    QList<QVariantList> Esperado;
  } casos[] = {
      // Wednesdays for the customer's sale
      {"2.1.01", {{2, QDate(2024, 6, 12), 500.0}, {2, QDate(2024, 6, 19), 500.0}}},
      // the condition's own days for a purchase
      {"1.1.01", {{2, QDate(2024, 6, 8), 500.0}, {2, QDate(2024, 6, 15), 500.0}}},
  };
  int id = 10;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.CodTmv);
    const QString tmv = QString::fromLatin1(c.CodTmv);
    TipoComDireitos(tmv, {{"DATABASEVENCLAN", "E"}});
    InsereMovimento(++id, tmv,
                    {{"CODFILIAL", 1},
                     {"CODCPG", "S"},
                     {"CODCOLCFO", 1},
                     {"CODCFO", "C01"},
                     {"VALORLIQUIDO", 1000.0},
                     {"DATAEMISSAO", QDateTime(QDate(2024, 6, 3), QTime(0, 0))}});
    Modulo.reset();
    AbreMovimento(id);
    S()->GeraPagamentosCondicao(2);
    QList<QVariantList> linhas;
    TDataSet* p = D(mcTPagamento);
    for (p->First(); !p->Eof(); p->Next())
      linhas << QVariantList{p->FieldByName(QStringLiteral("IDFORMAPAGTO"))->AsInteger(),
                             p->FieldByName(QStringLiteral("DATAVENCIMENTO"))->AsDateTime().date(),
                             p->FieldByName(QStringLiteral("VALOR"))->AsCurrency().ToDouble()};
    EXPECT_EQ(linhas, c.Esperado);
  }
}

QX_INSTANTIATE_DB_TEST(CondicoesMovimento);

}  // namespace
