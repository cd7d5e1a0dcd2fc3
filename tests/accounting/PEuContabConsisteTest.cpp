/*
 * Feeds hand-built debit, credit and apportionment lines to ConsisteContabilidadeLan and
 * ConsisteContabilidadeExtrato and compares the message raised, or its absence, with the expected
 * text. The fixture registers its own hosted object under the entry service's name, so a posting
 * ends up as text in Postados or fails with the text in Recusa. The tests read and set those two
 * members directly, and a test that posts repeatedly clears Postados in between. Parameters live
 * in global objects and must be set before the call they are meant to influence.
 */
#include "LancamentoContabilFixture.h"
#include "MDContabilizaMov.h"
#include "MDRAContDataSets.h"
#include "interop/HostedObjects.h"
#include "PEDadosApp.h"
#include <gtest/gtest.h>

// The lines of entry 10 (debit and credit), checked before the entry is saved; the
// entry service records what reaches it.
class ConsisteContabilFin : public LancamentoContabil {
protected:
  // Keeps nothing but a plain pointer to the running test, so every object the factory makes
  // reports into the same fixture. The pointer is good only while that fixture lives.
  class ServicoConsiste : public IHostedObject {
  public:
    explicit ServicoConsiste(ConsisteContabilFin* Teste) : FTeste(Teste) {}
    QVariant Invoke(const QString&, const QVariantList& Args) override
    {
      // The refusal comes before anything is recorded, so a refused request leaves Postados as it
      // was.
      if (!FTeste->Recusa.isEmpty())
        throw Exception(FTeste->Recusa);
      // The request is the second argument. QVariantList::value gives an invalid QVariant when it
      // is missing, which turns into an empty map instead of an out-of-range access.
      const QVariantMap pedido = Args.value(1).toMap();
      const QVariantMap l = pedido.value(QStringLiteral("Lancamento")).toMap();
      // The side is read from which account is filled: a null or absent DEBITO makes it a credit
      // line. A line with both accounts would be recorded as a debit.
      const bool debito = !l.value(QStringLiteral("DEBITO")).isNull();
      // With DEBITO 1.1, VALOR 100 and DOCUMENTO N-7 the text is "D 1.1 100 N-7". The four texts
      // go into one arg call, so a percent sign inside a value is not taken for a placeholder.
      FTeste->Postados << QStringLiteral("%1%2 %3 %4")
                              .arg(debito ? QStringLiteral("D ") : QStringLiteral("C "),
                                   l.value(debito ? QStringLiteral("DEBITO") : QStringLiteral("CREDITO")).toString(),
                                   Currency(l.value(QStringLiteral("VALOR")).toDouble()).ToString(),
                                   l.value(QStringLiteral("DOCUMENTO")).toString());
      // Both lists are walked whatever the side, and a list absent from the request counts as
      // empty. The value column follows the side of the line, not the list the row came from. The
      // two leading spaces set an apportionment apart from its line.
      for (const char* lado : {"qRatDb", "qRatCr"})
        for (const QVariant& v : pedido.value(QLatin1String(lado)).toList()) {
          const QVariantMap r = v.toMap();
          const QString valor = debito ? QStringLiteral("VLRDEBITO") : QStringLiteral("VLRCREDITO");
          FTeste->Postados << QStringLiteral("  %1 %2").arg(r.value(QStringLiteral("CODGERENCIAL")).toString(),
                                                            Currency(r.value(valor).toDouble()).ToString());
        }
      return QVariant();
    }

  private:
    ConsisteContabilFin* FTeste;
  };

  void SetUp() override
  {
    LancamentoContabil::SetUp();
    Debito = Linhas();
    Credito = Linhas();
    Rateio = Rateios();
    ParametrosPecuno()->IntegracaoQXRatium = true;
    // Only 1.1 requires apportionment. Cases that are not about apportionment therefore debit 2.2
    // or 2.1, or they would need rows in Rateio to pass.
    Exec(
        "INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, RATEIO) VALUES (1, '1.1', '1'), (1, '2.1', '0'), (1, '2.2', "
        "'0')");
    // the accounting module's entry service: one request per entry
    RegisterHostedClass(QString::fromLatin1(ServidorLancamentoContabil),
                        [this] { return std::make_shared<ServicoConsiste>(this); });
  }
  void TearDown() override
  {
    // Done before the base class tears down, because the registered factory captures this fixture
    // and must not outlive it.
    UnregisterHostedClass(QString::fromLatin1(ServidorLancamentoContabil));
    LancamentoContabil::TearDown();
  }
  // Runs the checks on the given entry with whatever Debito, Credito and Rateio hold at that
  // moment. The bundle only borrows the datasets. The result is the error text, empty when every
  // check passed.
  QString Consiste(TDataSet* Lan, int Operacao)
  {
    TDataSetsConsisteLan d;
    d.Lancamento = Lan;
    d.Debito = Debito.get();
    d.Credito = Credito.get();
    d.Rateio = Rateio.get();
    return Erro([&] { ConsisteContabilidadeLan(d, Operacao, 0); });
  }

  std::unique_ptr<TClientDataSet> Debito, Credito, Rateio;
  // One text per line or apportionment, in order of arrival. Nothing empties it except the tests
  // themselves.
  QStringList Postados;
  // While this is empty the service accepts requests; any other text becomes the message of its
  // exception.
  QString Recusa;
};

// Each check with its message, in the order the checks run.
TEST_P(ConsisteContabilFin, ChecksWithTheirMessages)
{
  struct Caso {
    const char* Nome;
    int Operacao, TipoContabil;
    // Goes into both VALORORIGINAL and VALORBAIXADO, so Operacao alone decides which is compared:
    // 4 takes the original value, 3 the settled one. Against totals of 100, 100.004 passes while
    // 100.01 is refused.
    double Valor;
    std::vector<std::tuple<const char*, double, int>> Debitos, Creditos;  // account, value, branch
    std::vector<double> Rateios;  // of the first debit line
    // P279 sets ContabVlrMenorOriginal, which lets the totals stay below the value. P150 sets
    // PermiteDebIgualCred, which lets one account stand on both sides.
    bool P279, P150;
    // An invalid date, written {} in the table, becomes 2 April 2026, after the closing date set
    // below.
    QDate Contabiliz;
    // Null means that the case must pass without a message.
    const char* Erro;
  } const casos[] = {
      {"rounded value", 4, 1, 100.004, {{"2.2", 100, 1}}, {{"2.1", 100, 1}}, {}, false, false, {}, nullptr},
      {"settled above totals",
       3,
       1,
       100.01,
       {{"2.2", 100, 1}},
       {{"2.1", 100, 1}},
       {},
       false,
       false,
       {},
       "Os totais da contabilidade não podem ser menores que o valor baixado (100,01) "},
      {"settled above totals, 279", 3, 1, 100.01, {{"2.2", 100, 1}}, {{"2.1", 100, 1}}, {}, true, false, {}, nullptr},
      {"original above totals",
       4,
       1,
       1500,
       {{"2.2", 100, 1}},
       {{"2.1", 100, 1}},
       {},
       false,
       false,
       {},
       "Os totais da contabilidade não podem ser menores que o valor original (1.500,00) "},
      {"both sides",
       4,
       1,
       100,
       {{"2.1", 100, 1}},
       {{"2.1", 100, 1}},
       {},
       false,
       false,
       {},
       "A conta \"2.1\" está informada a débito e a crédito."},
      {"both sides, 150", 4, 1, 100, {{"2.1", 100, 1}}, {{"2.1", 100, 1}}, {}, false, true, {}, nullptr},
      {"before closing",
       4,
       1,
       100,
       {{"2.2", 100, 1}},
       {{"2.1", 100, 1}},
       {},
       false,
       false,
       QDate(2026, 3, 15),
       "Data de contabilização anterior ao fechamento."},
      {"no credit",
       4,
       1,
       100,
       {{"2.2", 100, 1}},
       {},
       {},
       false,
       false,
       {},
       "A contabilidade do lançamento ref. \"10\" deve ser preenchida."},
      {"zero line",
       4,
       1,
       0,
       {{"2.2", 0, 1}},
       {{"2.1", 0, 1}},
       {},
       false,
       false,
       {},
       "O valor contábil deve ser maior que zero."},
      {"unbalanced",
       4,
       1,
       100,
       {{"2.2", 100, 1}},
       {{"2.1", 90, 1}},
       {},
       false,
       false,
       {},
       "Os totais da contabilidade não estão conferindo."},
      {"apportionment short",
       4,
       1,
       100,
       {{"1.1", 100, 1}},
       {{"2.1", 100, 1}},
       {60, 30},
       false,
       false,
       {},
       "A soma dos rateios da conta \"1.1\" não está fechando."},
      {"apportionment closes", 4, 1, 100, {{"1.1", 100, 1}}, {{"2.1", 100, 1}}, {60, 40}, false, false, {}, nullptr},
      {"accounted at settlement", 4, 2, 100, {}, {}, {}, false, false, {}, nullptr},
  };
  ParametrosContabeis().DataFechamento = QDate(2026, 3, 31);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    // The datasets are shared by all cases, so each case starts by deleting the rows of the one
    // before.
    for (TDataSet* d : {Debito.get(), Credito.get(), Rateio.get()})
      while (!d->IsEmpty())
        d->Delete();
    // The number runs on from the debits into the credits, so no two lines of a case share one.
    // The first debit gets 1, the line number given to the apportionments below.
    int id = 0;
    for (const auto& [conta, valor, filial] : c.Debitos)
      NovaLinha(Debito.get(), ++id, 10, 1, c.Operacao, conta, valor, filial);
    for (const auto& [conta, valor, filial] : c.Creditos)
      NovaLinha(Credito.get(), ++id, 10, 2, c.Operacao, conta, valor, filial);
    int g = 0;
    // The rows are named G1, G2 and so on: {60, 30} adds up to 90 against a line of 100 and is
    // refused, {60, 40} closes. The pointer from constData stays valid because the temporary array
    // lives until the call's full expression ends.
    for (double r : c.Rateios)
      NovoRateio(Rateio.get(), 1, 10, 1, c.Operacao, "1.1", QStringLiteral("G%1").arg(++g).toLatin1().constData(), r);
    ParametrosPecuno()->ContabVlrMenorOriginal = c.P279;
    ParametrosPecuno()->PermiteDebIgualCred = c.P150;
    const QDate contab = c.Contabiliz.isValid() ? c.Contabiliz : QDate(2026, 4, 2);
    // Both accounting dates get the same day, so the closing check sees it for an inclusion as
    // well as for a settlement.
    auto lan = Lancamento({{"IDLAN", 10},
                           {"TIPOCONTABILLAN", c.TipoContabil},
                           {"STATUSLAN", 1},
                           {"NFOUDUP", 0},
                           {"CODFILIAL", 1},
                           {"VALORORIGINAL", c.Valor},
                           {"VALORBAIXADO", c.Valor},
                           {"DATAEMISSAO", QDate(2026, 1, 2)},
                           {"DATACONTABILIZ", contab},
                           {"DATACONTABILIZBX", contab}});
    EXPECT_EQ(Consiste(lan.get(), c.Operacao), c.Erro ? QString::fromUtf8(c.Erro) : QString());
  }
  // Looked at once after the loop: nothing clears Postados in between, so a posting by any of the
  // cases would still be there.
  EXPECT_TRUE(Postados.isEmpty()) << "parameter 143 off";
}

// On-line posting: every line with its apportionment once every check passed; nothing
// when a later check fails; the service's refusal is reported.
TEST_P(ConsisteContabilFin, OnlinePostingOnlyAfterEveryCheck)
{
  ParametrosPecuno()->VerificarParRatium = true;
  auto lan = Lancamento({{"IDLAN", 10},
                         {"TIPOCONTABILLAN", 1},
                         {"CODFILIAL", 1},
                         {"NUMEROCONTABIL", QStringLiteral("N-7")},
                         {"VALORORIGINAL", 100.0},
                         {"DATACONTABILIZ", QDate(2026, 4, 2)}});
  // the branches do not balance: the last check fails and nothing is posted
  NovaLinha(Debito.get(), 1, 10, 1, 4, "1.1", 100, 1);
  // The totals agree, 100 against 100, but the debit is on branch 1 and the credit on branch 2.
  // Only the comparison by branch can refuse this entry.
  NovaLinha(Credito.get(), 2, 10, 2, 4, "2.1", 100, 2);
  // 70 and 30 close the debit of 100, so the apportionment check does not stop the entry earlier.
  NovoRateio(Rateio.get(), 1, 10, 1, 4, "1.1", "G1", 70);
  NovoRateio(Rateio.get(), 1, 10, 1, 4, "1.1", "G2", 30);
  // The result tells whether this call opened the connection. The second call finds it open and
  // gives false.
  ASSERT_TRUE(AbreConexaoContabil());
  EXPECT_FALSE(AbreConexaoContabil());
  EXPECT_EQ(Consiste(lan.get(), 4), QStringLiteral("Existe diferença entre filiais. Filial da diferença : 1"));
  EXPECT_TRUE(Postados.isEmpty());

  // Moving the only credit line to branch 1 evens out the branches, and the same entry now passes.
  Credito->Edit();
  Credito->FieldByName(QStringLiteral("CODFILIAL"))->SetAsInteger(1);
  Credito->Post();
  EXPECT_EQ(Consiste(lan.get(), 4), QString());
  // The order matters too: the debit, its apportionments, then the credit. DOCUMENTO carries the
  // entry's NUMEROCONTABIL.
  EXPECT_EQ(Postados, (QStringList{"D 1.1 100 N-7", "  G1 70", "  G2 30", "C 2.1 100 N-7"}));

  Postados.clear();
  Recusa = QStringLiteral("conta inativa");
  EXPECT_EQ(Consiste(lan.get(), 4), QStringLiteral("Inconsistência na Contabilização : conta inativa"));
  // One close is enough after two opening calls, since the next opening gives true again; the call
  // that returned false needs no close of its own.
  FechaConexaoContabil();
  EXPECT_TRUE(AbreConexaoContabil());
  FechaConexaoContabil();
}

// A cash movement: its value against the totals, and a transfer without entry neither
// date-checked nor posted.
TEST_P(ConsisteContabilFin, CashMovementChecks)
{
  ParametrosContabeis().DataFechamento = QDate(2026, 3, 31);
  auto linhasExtrato = [] {
    return Tabela({{"CODCOLIGADA", ftInteger},
                   {"IDXCXCONT", ftInteger},
                   {"IDXCX", ftInteger},
                   {"TIPO", ftInteger},
                   {"VALOR", ftCurrency},
                   {"CODFILIAL", ftInteger},
                   {"CODHISTP", ftString},
                   {"COMPLHISTORICO", ftString},
                   {"CODCCUSTO", ftString},
                   {"CODDEPARTAMENTO", ftString},
                   {"CODCOLCONTA", ftInteger},
                   {"CODCONTA", ftString}});
  };
  auto deb = linhasExtrato(), cred = linhasExtrato();
  // AppendRecord fills the fields by position, so the values follow the column order above. Both
  // lines belong to movement 5, worth 100 a side, on accounts that need no apportionment.
  deb->AppendRecord({1, 1, 5, 1, 100.0, 1, QVariant(), QVariant(), QVariant(), QVariant(), 1, QStringLiteral("2.2")});
  cred->AppendRecord({1, 2, 5, 2, 100.0, 1, QVariant(), QVariant(), QVariant(), QVariant(), 1, QStringLiteral("2.1")});
  struct Caso {
    int Tipo, IdTransf;
    double Valor;
    // P260 off asks for totals equal to the value, so 90 against 100 is refused. P260 on accepts
    // totals above it, such as 100 for 90, but still refuses 100 for 110.
    bool P260, P143;
    QDate Data;
    const char* Erro;
    // Two texts are expected for a posted movement, one debit and one credit, as no apportionments
    // are passed.
    int Postados;
  } const casos[] = {
      {1, 0, 100, false, true, QDate(2026, 4, 1), nullptr, 2},
      {1, 0, 90, false, false, QDate(2026, 4, 1), "Os totais da contabilidade devem ser iguais ao valor do extrato.",
       0},
      {1, 0, 90, true, false, QDate(2026, 4, 1), nullptr, 0},
      {1, 0, 110, true, false, QDate(2026, 4, 1),
       "Os totais da contabilidade não podem ser inferiores ao valor do extrato.", 0},
      {1, 0, 100, false, false, QDate(2026, 3, 1),
       "A data de contabilização deve ser posterior à data de fechamento (31/03/2026).", 0},
      {15, 8, 100, false, true, QDate(2026, 3, 1), nullptr, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Valor);
    Postados.clear();
    ParametrosPecuno()->ValContMaiorValExt = c.P260;
    ParametrosPecuno()->VerificarParRatium = c.P143;
    auto extrato = Tabela({{"CODCOLIGADA", ftInteger},
                           {"IDXCX", ftInteger},
                           {"IDLAN", ftInteger},
                           {"TIPO", ftInteger},
                           {"IDXCXTRANSF", ftInteger},
                           {"CONTABIL", ftInteger},
                           {"CODFILIAL", ftInteger},
                           {"VALOR", ftCurrency},
                           {"CODCXA", ftString},
                           {"CODCOLCXA", ftInteger},
                           {"NUMCONTABIL", ftString},
                           {"DATACONTABILIZ", ftDateTime}});
    extrato->AppendRecord({1, 5, QVariant(), c.Tipo, c.IdTransf, 1, 1, c.Valor, QStringLiteral("CX"), 1,
                           QStringLiteral("E5"), QDateTime(c.Data, QTime())});
    QString erro;
    // Only EContabilidadeXCx is turned into text; an exception of another type escapes and fails
    // the test.
    try {
      ConsisteContabilidadeExtrato(extrato.get(), deb.get(), cred.get(), nullptr);
    } catch (const EContabilidadeXCx& e) {
      erro = e.Message();
    }
    EXPECT_EQ(erro, c.Erro ? QString::fromUtf8(c.Erro) : QString());
    EXPECT_EQ(Postados.size(), c.Postados);

    // the cash movement of an entry's bundle is checked against its value as well
    TDataSetsConsisteLan d;
    // Only the three datasets of the movement are filled in. Postados was compared before this
    // second call, so what the call may post does not disturb the count.
    d.Extrato = extrato.get();
    d.DebitoExtrato = deb.get();
    d.CreditoExtrato = cred.get();
    // Here the outcome depends on the value alone: 110 is refused, while 90 passes even with P260
    // off, and the date in March raises no message.
    EXPECT_EQ(Erro([&] { ConsisteContabilidadeLan(d, 3, 0, true); }),
              c.Valor > 100 ? QStringLiteral("Os totais da contabilidade não podem ser menores que o valor do extrato "
                                             "(110,00) ")
                            : QString());
  }
}

// Suites written with TEST_P run only once they are instantiated.
QX_INSTANTIATE_DB_TEST(ConsisteContabilFin);
