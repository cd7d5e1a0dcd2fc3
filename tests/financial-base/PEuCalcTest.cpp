/*
 * Checks the calculation of the net value of a financial entry: due dates, interest, fines,
 * discounts, taxes, formulas, plugin commands and linked returns. Most tests store entries with
 * Aberto, set the rules in the shared Param() and compare Liquido on chosen base dates. Since
 * Param() is shared, a rule switched on stays in force for the later calls of the same test, and
 * the expected values depend on that order. Other tests call the updated-value, payment and month
 * functions directly.
 */
#include "PEuCalc.h"
#include "PEDadosApp.h"
#include "LancamentoFinanceiroFixture.h"
#include "PEuPlugin.h"
#include "PLPluginMan.h"
#include "QXFormula.h"
#include "db/TField.h"

namespace {

QDate D(int Ano, int Mes, int Dia) { return QDate(Ano, Mes, Dia); }

class CalcLan : public LancamentoFinanceiro {
protected:
  void SetUp() override
  {
    LancamentoFinanceiro::SetUp();
    // Names the calendar whose holidays count; the GFERIADO row inserted by the first test uses
    // the same code.
    Param()->CodCalendOficial = QStringLiteral("OFICIAL");
  }
  // An open receivable of 100.00 with the given columns.
  void Aberto(int IdLan, QStringList Colunas, QVariantList Valores)
  {
    const std::pair<const char*, QVariant> padroes[] = {
        {"PAGREC", 1}, {"STATUSLAN", 0}, {"CODMOEVALORORIGINAL", "R$"}, {"CODFILIAL", 1}, {"VALORORIGINAL", 100}};
    // A default is added just for a column the caller left out, so {"STATUSLAN"}, {2} keeps its 2
    // and still gets the value of 100. Columns and values are matched by position and must grow
    // together. The due date has no default.
    for (const auto& [coluna, valor] : padroes)
      if (!Colunas.contains(QLatin1String(coluna))) {
        Colunas << QLatin1String(coluna);
        Valores << valor;
      }
    Lancamento(IdLan, Colunas, Valores);
  }
  Currency Liquido(int IdLan, const QDate& Base, QString* Composicao = nullptr)
  {
    // The entry is read again on each call, so a change made by SQL between two calls is seen.
    auto q = AbreLancamento(IdLan);
    return CalculaValorLiquido(q.get(), nullptr, false, Base, Composicao);
  }
};

}  // namespace

TEST_P(CalcLan, NetValueFollowsTheEntryRules)
{
  // 1 April 2024 is a holiday of the official calendar
  Exec("INSERT INTO GFERIADO (CODCALENDARIO, DIAFERIADO, NOME) VALUES ('OFICIAL', :1, 'Feriado')",
       {QDateTime(D(2024, 4, 1), QTime())});
  // With this on, the discount of entry 2 is lost once the entry is late: 90 becomes 106 instead
  // of 96.
  Param()->IgnoraDescAposVenc = true;
  const QDateTime feriado(D(2024, 4, 1), QTime());
  const QDateTime sexta(D(2024, 3, 1), QTime());
  Aberto(1, {"STATUSLAN"}, {2});
  Aberto(2, {"DATAVENCIMENTO", "JUROSDIA", "MULTADIA", "VALORDESCONTO"}, {feriado, 1, 2, 10});
  Aberto(3, {"DATAEMISSAO", "DATAVENCIMENTO", "CAPMENSAL", "VALORORIGINAL"},
         {QDateTime(D(2024, 1, 10), QTime()), QDateTime(D(2024, 3, 1), QTime()), 3, 1000});
  Aberto(4, {"DATAVENCIMENTO", "JUROSDIA", "CARENCIAJUROS"}, {sexta, 1, 5});
  Aberto(5, {"DATAVENCIMENTO", "CLASSIFICACAO"}, {QDateTime(D(2024, 3, 5), QTime()), 11});
  Aberto(6, {"DATAVENCIMENTO", "CLASSIFICACAO"}, {QDateTime(D(2023, 12, 5), QTime()), 11});
  Aberto(7, {"DATAVENCIMENTO", "VALOROP1"}, {sexta, 5});
  Aberto(8, {"DATAVENCIMENTO"}, {QDateTime(D(2005, 1, 1), QTime())});
  Exec("INSERT INTO FTRBLAN (CODCOLIGADA, IDTRBLAN, IDLAN, CODTRB, VALOR) VALUES (1, 1, 8, 'ISS', 15)");
  // These three settings make VALOROP1 a deduction allowed up to the due date. They touch entry 7,
  // the one that stores the column: 100 - 5 = 95 on 1 March and 100 on 4 March.
  Param()->UsarValorOp1 = true;
  Param()->AcaoValorOp1 = 2;
  Param()->ComplAcaoValOp1 = 1;

  // Expected values for each entry and base date. Once entry 2 is late, days count from the due
  // date itself and not from the working day after the holiday: on 3 April that is 2 of interest
  // plus 4 of fine. Entry 3 grows from its issue date before it is due: one month and one day give
  // 1000 * 1.03 * 1.001 = 1031.03, not 32 days at 0.1 %. Entry 4 is ten days late on 11 March:
  // past the grace period all ten count, unless Carencia takes off the five.
  struct Caso {
    int IdLan;
    QDate Base;
    bool Carencia;
    double Liquido;
  } casos[] = {
      {1, D(2024, 3, 1), false, 0},
      // paid the working day after a holiday due date: not late, discount kept
      {2, D(2024, 4, 2), false, 90},
      // two days late: 1 % a day, fine 2 % a day, discount lost
      {2, D(2024, 4, 3), false, 106},
      // 31 days of 3 %/30 a day; then one month and one day
      {3, D(2024, 2, 10), false, 1031},
      {3, D(2024, 2, 11), false, 1031.03},
      // grace of 5 days
      {4, D(2024, 3, 4), false, 100},
      {4, D(2024, 3, 11), false, 110},
      {4, D(2024, 3, 11), true, 105},
      // classification 11: 4 % in the due month, 7 % the next, 10 % later
      {5, D(2024, 3, 20), false, 104},
      {6, D(2024, 1, 10), false, 107},
      {5, D(2024, 5, 10), false, 110},
      // "Descontar" only up to the due date
      {7, D(2024, 3, 1), false, 95},
      {7, D(2024, 3, 4), false, 100},
      // withheld taxes only from February 2004
      {8, D(2004, 1, 31), false, 100},
      {8, D(2004, 2, 2), false, 85},
  };
  for (const Caso& c : casos) {
    // Set on every pass, so the one case with Carencia true does not affect the cases after it.
    Param()->ConsidCarenciaCalcJuros = c.Carencia;
    EXPECT_EQ(Liquido(c.IdLan, c.Base), Currency(c.Liquido)) << c.IdLan << " " << c.Base.toString().toStdString();
  }
}

TEST_P(CalcLan, CompositionNotesAndMissingColumn)
{
  Aberto(1, {"STATUSLAN"}, {2});
  Aberto(2, {"STATUSLAN", "VALORBAIXADO"}, {1, 80});
  Aberto(3, {}, {});
  // The separator that closes the composition text: 62 dashes between line breaks.
  const QString linha = QStringLiteral("\r\n") + QString(62, u'-') + QStringLiteral("\r\n");
  QString texto;
  EXPECT_EQ(Liquido(1, D(2024, 3, 1), &texto), Currency());
  EXPECT_EQ(texto, QStringLiteral("\r\n< Lançamento Cancelado >\r\n") + linha);
  texto.clear();
  // Status 1 returns the settled amount, 80, without calculating. The same entry with the third
  // argument true is calculated as if open and gives 100.
  EXPECT_EQ(Liquido(2, D(2024, 3, 1), &texto), Currency(80));
  EXPECT_EQ(texto, QStringLiteral("\r\n< Lançamento já Baixado >\r\n") + linha);
  {
    auto q = AbreLancamento(2);
    EXPECT_EQ(CalculaValorLiquido(q.get(), nullptr, true, D(2024, 3, 1)), Currency(100));
  }
  texto.clear();
  EXPECT_EQ(Liquido(3, D(2024, 3, 1), &texto), Currency(100));
  EXPECT_EQ(texto, QStringLiteral("\r\n\r\n") + QString(62, u'-') + QStringLiteral("\r\n"));

  // The query leaves out columns the calculation reads. The failure must name the entry, taken
  // from IDLAN, and keep the original message with the missing column.
  auto q = OpenSQLQueryDB(Db, QStringLiteral("SELECT IDLAN, STATUSLAN FROM FLAN WHERE IDLAN = 3"), {});
  const QString erro = Erro([&] { CalculaValorLiquido(q.get(), nullptr, false, D(2024, 3, 1)); });
  EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro ao calcular o valor líquido do lançamento ref. \"3\": ")))
      << erro.toStdString();
  EXPECT_TRUE(erro.contains(QStringLiteral("STATUSEXTRATO"))) << erro.toStdString();
}

TEST_P(CalcLan, FormulasOfTheEntryAreEvaluatedOnItsRow)
{
  // PARMQRY has to be registered before a formula using it is evaluated. The registries are
  // global, so the end of the test replaces them with empty ones.
  RegistraFuncoesBase();
  RegistraFuncoesInternas();
  Exec(
      "INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'F', 'JUR5', 'Juros', "
      "'PARMQRY(''VALORORIGINAL'') * 0.05')");
  Exec(
      "INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'F', 'NEG', 'Negativo', "
      "'0 - 3')");
  // JUR5 is 5 % of the original value of the row being calculated: 5 of interest on entry 1, where
  // ten days at 1 % would give 10, and 10 of discount on entry 2, whose value is 200. Entry 4
  // names a formula that does not exist, which must end in an error and not count as zero.
  Aberto(1, {"DATAVENCIMENTO", "FORMULAJUROS", "JUROSDIA"}, {QDateTime(D(2024, 3, 1), QTime()), "JUR5", 1});
  Aberto(2, {"DATAVENCIMENTO", "FORMULADESCONTO", "VALORORIGINAL"}, {QDateTime(D(2024, 3, 1), QTime()), "JUR5", 200});
  Aberto(3, {"DATAVENCIMENTO", "FORMULAVALOROP2"}, {QDateTime(D(2024, 3, 1), QTime()), "NEG"});
  Aberto(4, {"DATAVENCIMENTO", "FORMULAJUROS"}, {QDateTime(D(2024, 3, 1), QTime()), "NAOHA"});
  Param()->UsarFormulasParaValores = true;
  Param()->UsarValorOp2 = true;
  Param()->AcaoValorOp2 = 1;
  // the formula replaces the daily interest, even when it would give more
  EXPECT_EQ(Liquido(1, D(2024, 3, 11)), Currency(105));
  EXPECT_EQ(Liquido(2, D(2024, 2, 20)), Currency(190));
  // a negative result counts as zero unless the entry keeps the sign
  EXPECT_EQ(Liquido(3, D(2024, 2, 20)), Currency(100));
  // With application code 'X' the -3 of the formula keeps its sign, and adding it gives 97.
  Exec("UPDATE FLAN SET CODAPLICACAO = 'X' WHERE IDLAN = 3");
  EXPECT_EQ(Liquido(3, D(2024, 2, 20)), Currency(97));
  const QString erro = Erro([&] { Liquido(4, D(2024, 3, 11)); });
  EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro ao calcular o valor líquido do lançamento ref. \"4\": ")))
      << erro.toStdString();
  FuncoesFormula() = TFuncoesFormula();
  ComandosFormula() = TComandosFormula();
}

TEST_P(CalcLan, UpdatedValueAndInterestAgainstThePayment)
{
  const QDateTime vencimento(D(2024, 3, 1), QTime());
  Aberto(1, {"DATAVENCIMENTO", "JUROSDIA"}, {vencimento, 1});
  TValoresLan v;
  {
    auto q = AbreLancamento(1);
    // Two days late at 1 % give 2.00 simple and 2.01 compound (1.01 * 1.01 = 1.0201). The same
    // structure serves all three calls, so the last one also shows that interest from the call
    // before is cleared.
    CalculaValorAtualizado(q.get(), v, true, D(2024, 3, 3), false, true, false);
    EXPECT_EQ(v.Juros, Currency(2));
    EXPECT_EQ(v.ValorAtualizado, Currency(102));
    Param()->UsarJurosCompostos = true;
    CalculaValorAtualizado(q.get(), v, true, D(2024, 3, 3), false, true, false);
    EXPECT_EQ(v.Juros, Currency(2.01));
    // without date rules the daily interest is not computed
    CalculaValorAtualizado(q.get(), v, false, D(2024, 3, 3), false, true, false);
    EXPECT_EQ(v.Juros, Currency());
  }
  // 5.00 paid less than 100 - 10 + 3: the interest goes, the discount grows to 12.00
  Aberto(2, {"DATAVENCIMENTO", "DATABAIXA", "VALORJUROS", "VALORDESCONTO", "VALORBAIXADO"},
         {vencimento, QDateTime(D(2024, 3, 8), QTime()), 3, 10, 88});
  auto q = AbreLancamento(2);
  // The row must be in edit mode because the recalculation writes interest and discount back to
  // its fields, as well as to the structure.
  q->Edit();
  TValoresLan r;
  r.AjustePlugin = Currency(1);
  InicializaValoresLan(r);
  // Initialising the structure leaves the plugin adjustment as it was.
  EXPECT_EQ(r.AjustePlugin, Currency(1));
  // The entry calls for 100 - 10 + 3 = 93 and 88 was paid. The missing 5 takes the 3 of interest
  // first, and the remaining 2 raise the discount from 10 to 12, so that 100 - 12 equals the
  // payment.
  RecalculaJurosEDescontos(r, q.get());
  EXPECT_EQ(r.Juros, Currency());
  EXPECT_EQ(r.Desconto, Currency(12));
  EXPECT_EQ(q->FieldByName("VALORJUROS")->AsCurrency(), Currency());
  EXPECT_EQ(q->FieldByName("VALORDESCONTO")->AsCurrency(), Currency(12));
}

namespace {

// Commands registered for the test, removed when it ends.
struct CalcLanComandos {
  // Its address, not its value, identifies the commands of this object, so the destructor can
  // remove them together without touching those of other owners.
  const int Dono = 0;
  void Registra(const char* Evento, TNotifyEvent Comando)
  {
    TCommandList* c = QXSPlugin()->Commands();
    // Add is called while LoadingOwner points to this object; it is cleared afterwards so that
    // commands added later are not tied to it.
    c->LoadingOwner = &Dono;
    c->Add(QStringLiteral("Teste"), QLatin1String(Evento), 0, 0, std::move(Comando));
    c->LoadingOwner = nullptr;
  }
  ~CalcLanComandos() { QXSPlugin()->Commands()->RemoveOwner(&Dono); }
};

}  // namespace

TEST_P(CalcLan, PluginEventsChangeTheNetValue)
{
  const QDateTime futuro(D(2024, 12, 2), QTime());
  Aberto(1, {"DATAVENCIMENTO", "VALORMULTA"}, {futuro, 7});
  Aberto(2, {"DATAVENCIMENTO"}, {futuro});
  Exec("INSERT INTO FTRBLAN (CODCOLIGADA, IDTRBLAN, IDLAN, CODTRB, VALOR) VALUES (1, 1, 2, 'ISS', 15)");
  const QDate base(2024, 3, 1);
  // no command: the fine of a title not yet due is not charged
  EXPECT_EQ(Liquido(1, base), Currency(100));
  EXPECT_EQ(Liquido(2, base), Currency(85));
  {
    // The commands last as long as this block. The final check after it expects 100 again, which
    // shows that they were removed.
    CalcLanComandos comandos;
    QList<Currency> recebido;
    // Each event passes its own parameter type as a QObject, and the static_cast does not check
    // it, so the type in a command must match its event name.
    comandos.Registra("ccOnCalculaValorLiquido", [&](QObject* P) {
      auto* r = static_cast<TPlgCalcValLiq*>(P);
      recebido << r->ValorOriginal << r->Juros;
      r->Juros = Currency(1.5);
    });
    comandos.Registra("ccOnAfterRetornaValorTributos", [](QObject* P) {
      auto* r = static_cast<TPlgRetornaValorTributos*>(P);
      r->Valor = r->Valor - Currency(5);
    });
    comandos.Registra("ccOnCalculaValorLanc", [](QObject* P) {
      auto* r = static_cast<TPlgCalculaValorLanc*>(P);
      r->Total = r->Total + Currency(1);
    });
    // with a net-value command the stored fine counts whatever the dates
    EXPECT_EQ(Liquido(1, base), Currency(109.5));
    // Compared before entry 2 is calculated, because that call would append two more values. The
    // zero is the interest before the command changed it.
    EXPECT_EQ(recebido, (QList<Currency>{Currency(100), Currency()}));
    EXPECT_EQ(Liquido(2, base), Currency(92.5));
    // a command that fails ends the calculation with its message
    comandos.Registra("ccOnCalculaValoresOp", [](QObject*) { throw Exception(QStringLiteral("falhou")); });
    EXPECT_EQ(Erro([&] { Liquido(2, base); }),
              QStringLiteral("Erro ao calcular o valor líquido do lançamento ref. \"2\": falhou."));
  }
  EXPECT_EQ(Liquido(1, base), Currency(100));
}

TEST_P(CalcLan, DailyFineLimitAddedValueAndNegativeTotals)
{
  const QDateTime sexta(D(2024, 3, 1), QTime());
  Aberto(1, {"DATAVENCIMENTO", "CLASSIFICACAO"}, {sexta, 6});
  Aberto(2, {"DATAVENCIMENTO", "VALOROP2"}, {sexta, 4});
  Aberto(3, {"DATAVENCIMENTO", "VALORDESCONTO", "VALORADIANTAMENTO"}, {sexta, 10, 150});
  Param()->PercentMultaDia = 0.33;
  Param()->PercentMaxMultaDia = 20;
  Param()->UsarValorOp2 = true;
  Param()->AcaoValorOp2 = 1;
  Param()->ComplAcaoValOp2 = 3;
  // For entry 1, due on Friday 1 March, the fine counts from Monday the 4th with both ends
  // included: 8 days to the 11th, 8 * 0.33 = 2.64. By 28 June the rate would pass 38 %, so the
  // limit of 20 applies. Entry 3 is 100 - 10 - 150 = -60.
  struct Caso {
    int IdLan;
    QDate Base;
    double Liquido;
  } casos[] = {
      // classification 6: 0.33 % a day from the working day after the due date, at most 20 %
      {1, D(2024, 3, 11), 102.64},
      {1, D(2024, 6, 28), 120},
      // "Acrescentar" with complement 3 counts from the third day late
      {2, D(2024, 3, 3), 100},
      {2, D(2024, 3, 4), 104},
      // the net value may be negative
      {3, D(2024, 2, 20), -60},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(Liquido(c.IdLan, c.Base), Currency(c.Liquido)) << c.IdLan << " " << c.Base.toString().toStdString();
  auto q = AbreLancamento(3);
  EXPECT_EQ(ValorLiquidoNoVencimento(q.get()), Currency(-60));
  TValoresLan v;
  // For the same entry the updated value stops at zero, while the net value keeps its sign.
  CalculaValorAtualizado(q.get(), v, true, D(2024, 2, 20), false, true, false);
  EXPECT_EQ(v.ValorAtualizado, Currency());
  Param()->IgnoraDescAposVenc = true;
  // With the discount ignored, what remains is 100 - 150.
  EXPECT_EQ(ValorLiquidoNoVencimento(q.get()), Currency(-50));
}

TEST_P(CalcLan, LinkedReturnsInACashSession)
{
  const QDateTime futuro(D(2024, 12, 2), QTime());
  Aberto(1, {"DATAVENCIMENTO", "VALORDEVOLUCAO"}, {futuro, 5});
  Aberto(2, {"DATAVENCIMENTO", "IDDEVOLUCAO", "VALORORIGINAL"}, {futuro, 1, 30});
  Aberto(3, {"DATAVENCIMENTO", "IDDEVOLUCAO", "VALORORIGINAL"}, {futuro, 1, 20});
  Aberto(4, {"DATAVENCIMENTO", "IDDEVOLUCAO", "VALORORIGINAL", "STATUSLAN"}, {futuro, 1, 40, 1});
  Param()->VincDevolucaoVrLiquido = true;
  auto q = AbreLancamento(1);
  // Entries 2 and 3 point to entry 1 and add up to 30 + 20 = 50. Entry 4 points to it too, but is
  // already settled, so its 40 is left out.
  EXPECT_EQ(ValorDevolucoesVinculadas(q.get(), D(2024, 3, 1)), Currency(50));
  // the linked returns count only inside a cash session; outside it the stored value
  EXPECT_EQ(Liquido(1, D(2024, 3, 1)), Currency(95));
  // The destructor ends the cash mode even if the calculation throws, so the global state does not
  // reach later tests.
  struct Sessao {
    Sessao() { Caixa()->ModoCaixa = true; }
    ~Sessao() { Caixa()->ModoCaixa = false; }
  } sessao;
  // The linked 50 replaces the stored 5 and is not added to it: 100 - 50, not 100 - 55.
  EXPECT_EQ(Liquido(1, D(2024, 3, 1)), Currency(50));
}

// Needs no database, hence a plain TEST apart from the CalcLan suite. 31 January plus one month
// becomes 29 February in a leap year, and 13 months also carry the year. Optional values go up to
// 8; a number beyond that gives an empty column name.
TEST(CalcLanDatas, MonthsAreAddedWithTheDayClamped)
{
  EXPECT_EQ(SomaMeses(1, D(2024, 1, 31)), D(2024, 2, 29));
  EXPECT_EQ(SomaMeses(1, D(2023, 12, 15)), D(2024, 1, 15));
  EXPECT_EQ(SomaMeses(13, D(2023, 1, 31)), D(2024, 2, 29));
  EXPECT_EQ(CampoValorOpcional(8), "VALOROP8");
  EXPECT_EQ(CampoValorOpcional(9), "");
}

QX_INSTANTIATE_DB_TEST(CalcLan);
