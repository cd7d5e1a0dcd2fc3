/*
 * Posts the accounting lines of movements (ZMOVCONT) into entries of batch 40 (ZLCTLOTE) and
 * compares the resulting tables with expected values. A test sets the posting switches, inserts
 * headers and lines, posts them one movement at a time and reads back entries, apportionments and
 * the batch row. The accounting parameters, the quotation function and the hosted-class registry
 * are shared beyond one test, so the fixture resets them around each. Switches have to be set
 * before posting, as they decide whether debit and credit join in one entry.
 */
#include "MDContabParam.h"
#include "MDContabilizaMov.h"
#include "MDParametros.h"
#include "PEuMoeda.h"
#include "QXSBDE.h"
#include "MDRAContDataSets.h"
#include "TipoMovimentoFixture.h"
#include "interop/HostedObjects.h"
#include <gtest/gtest.h>

// An entry service that hands each submitted request to the test.
class ServicoLancamentoTeste : public IHostedObject {
public:
  explicit ServicoLancamentoTeste(std::function<void(const QVariantMap&)> Recebe) : FRecebe(std::move(Recebe)) {}
  // The request is the second argument; if it were absent, value(1) would yield an empty map. An
  // exception from the callback passes straight to the caller, which is how a test plays a
  // refusing service.
  QVariant Invoke(const QString&, const QVariantList& Args) override
  {
    FRecebe(Args.value(1).toMap());
    return QVariant();
  }

private:
  std::function<void(const QVariantMap&)> FRecebe;
};

// Movements of batch 40 (company 1) whose lines are posted into the accounting module.
class ContabilizaMov : public TipoMovimentoSession {
protected:
  void SetUp() override
  {
    TipoMovimentoSession::SetUp();
    ParametrosContabeis() = TRegParams();
    ParametrosGeraisAtuais();
    // Kept because a test replaces this global function; TearDown puts it back.
    Cotacao = LeCotacaoMoeda;
    // The total starts at 0, so it later equals the sum posted. The final date, 5 March, lies
    // between the movement dates used below, so both a later and an earlier date can be tried.
    Exec("INSERT INTO CLOTE (CODCOLIGADA, CODLOTE, VALOR, DATAFINAL) VALUES (1, 40, 0, :1)",
         {QDateTime(QDate(2026, 3, 5), QTime())});
  }
  void TearDown() override
  {
    LeCotacaoMoeda = Cotacao;
    // The factory registered by ChecksRefuse captures a local counter by reference, so it must not
    // outlive that test.
    UnregisterHostedClass(QString::fromLatin1(ServidorLancamentoContabil));
    ParametrosContabeis() = TRegParams();
    TipoMovimentoSession::TearDown();
  }
  void Parametros(bool Dobrada, bool ContraPartida)
  {
    // An UPDATE only: the zPAR row of company 1 has to exist already, or the switches would
    // silently stay unset.
    Exec("UPDATE zPAR SET USARPARTIDADOBRADA = :1, USARCONTRAPARTIDA = :2 WHERE CODCOLIGADA = 1",
         {Dobrada ? 1 : 0, ContraPartida ? 1 : 0});
    LimpaCachesModulo();
  }
  void Movimento(int IdMov, const QDate& Data)
  {
    Exec(
        "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, NUMEROMOV, DATACONTABILIZACAO, CODLOTE) VALUES (1, :1, "
        "'2.2.01', :2, :3, '40')",
        {IdMov, QStringLiteral("N%1").arg(IdMov), QDateTime(Data, QTime())});
  }
  // A line: type 1 debit, 2 credit.
  void Linha(int IdMov, int Id, int Tipo, const char* Conta, double Valor, const QVariant& CCusto = QVariant())
  {
    // LCTREF is left out and so starts null, which SemLancamento relies on. The default CCusto
    // binds a null cost centre.
    Exec(
        "INSERT INTO ZMOVCONT (CODCOLIGADA, IDMOV, IDMOVCONT, TIPO, CODCOLCONTA, CODCONTA, VALOR, CODFILIAL, "
        "CODCCUSTO, COMPLHISTORICO, ATIVO) VALUES (1, :1, :2, :3, 1, :4, :5, 1, :6, 'NF [NUM]', 1)",
        {IdMov, Id, Tipo, QString::fromLatin1(Conta), Valor, CCusto});
  }
  Currency Posta(int IdMov, bool PorTotal)
  {
    QString diario, seq;
    return ContabilizaMovimento(1, IdMov, PorTotal, false, true, diario, seq);
  }
  // "DEBITO/CREDITO=VALOR" of every entry, by entry number.
  QString Lancamentos()
  {
    // A null account reads as empty text, so a one-sided entry shows as "1.1/=10" or "/2.1=10" and
    // a double one as "1.1/2.1=10".
    QStringList r;
    auto q = OpenSQLQueryDB(Db, "SELECT DEBITO, CREDITO, VALOR, VALOR2, COMPLEMENTO FROM ZLCTLOTE ORDER BY LCTREF", {});
    for (; !q->Eof(); q->Next())
      r << QStringLiteral("%1/%2=%3")
               .arg(q->FieldByName("DEBITO")->AsString(), q->FieldByName("CREDITO")->AsString())
               .arg(q->FieldByName("VALOR")->AsFloat());
    return r.join(u' ');
  }
  std::function<double(const QString&, const QDate&, int)> Cotacao;
  int SemLancamento()
  {
    return ExecSQLValorDB(Db, "SELECT COUNT(*) FROM ZMOVCONT WHERE LCTREF IS NULL", {}, 0).toInt();
  }
};

// Pairs, same-account sides and counterparts, one movement at a time.
TEST_P(ContabilizaMov, PostsLinesAndPairs)
{
  const struct {
    const char* Nome;
    bool Dobrada, ContraPartida;
    const char* Debito;
    const char* Credito;
    const char* Esperado;
  } casos[] = {
      {"par", true, false, "1.1", "2.1", "1.1/2.1=10"},
      {"mesma conta", true, false, "1.1", "1.1", "1.1/=10 /1.1=10"},
      {"sem partida dobrada", false, false, "1.1", "2.1", "1.1/=10 /2.1=10"},
  };
  int id = 1;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Clears the entries but not the batch total, which therefore reaches 3 x 10 = 30 after the
    // loop.
    Exec("DELETE FROM ZLCTLOTE");
    Parametros(c.Dobrada, c.ContraPartida);
    Movimento(id, QDate(2026, 3, 2));
    Linha(id, 10 * id + 1, 1, c.Debito, 10);
    Linha(id, 10 * id + 2, 2, c.Credito, 10);
    // The result counts one side only: 10 debit and 10 credit give 10, not 20.
    EXPECT_EQ(Posta(id, false), Currency(10));
    EXPECT_EQ(Lancamentos(), QString::fromLatin1(c.Esperado));
    EXPECT_EQ(SemLancamento(), 0);
    ++id;
  }
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT MAX(COMPLEMENTO) FROM ZLCTLOTE", {}, QString()).toString(),
            QStringLiteral("NF N3"));
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT SUM(VALOR2) FROM ZLCTLOTE", {}, 0).toDouble(), 0.0);  // no second currency
  EXPECT_DOUBLE_EQ(ExecSQLValorDB(Db, "SELECT VALOR FROM CLOTE WHERE CODLOTE = 40", {}, 0).toDouble(), 30.0);
}

// With the counterpart on, two credit lines leave the debit entry without one.
TEST_P(ContabilizaMov, CounterpartOnlyWithOneLineOnTheOtherSide)
{
  Parametros(false, true);
  Movimento(1, QDate(2026, 3, 2));
  Linha(1, 1, 1, "1.1", 10);
  Linha(1, 2, 2, "2.1", 4);
  Linha(1, 3, 2, "2.2", 6);
  Posta(1, false);
  auto q = OpenSQLQueryDB(Db, "SELECT CODCOLPARTIDA, PARTIDA FROM ZLCTLOTE WHERE DEBITO = '1.1'", {});
  // Credits of 4 and 6 face the debit of 10, so no single account can be named; the counterpart's
  // company is filled in all the same.
  EXPECT_TRUE(q->FieldByName("PARTIDA")->IsNull());
  EXPECT_EQ(q->FieldByName("CODCOLPARTIDA")->AsInteger(), 1);
  // Seen from a credit line there is just one debit, so its counterpart is known.
  q = OpenSQLQueryDB(Db, "SELECT PARTIDA FROM ZLCTLOTE WHERE CREDITO = '2.2'", {});
  EXPECT_EQ(q->FieldByName("PARTIDA")->AsString(), QStringLiteral("1.1"));
}

// By total, equal keys accumulate into one entry; a null cost centre matches only null;
// the batch's final date moves only forward.
TEST_P(ContabilizaMov, ByTotalAccumulatesAndBatchDateMovesForward)
{
  Parametros(true, false);
  Movimento(1, QDate(2026, 3, 2));
  Linha(1, 1, 1, "1.1", 10);
  Linha(1, 2, 2, "2.1", 10);
  Exec(
      "INSERT INTO ZMOVRAT (CODCOLIGADA, IDMOV, IDMOVCONT, TIPO, CODCOLCONTA, CODCONTA, CODCOLCONTAGER, CODCONTAGER, "
      "VALOR) VALUES (1, 1, 1, 1, 1, '1.1', 1, 'G1', 10)");
  Movimento(2, QDate(2026, 3, 2));
  Linha(2, 3, 1, "1.1", 5);
  Linha(2, 4, 2, "2.1", 5);
  Exec(
      "INSERT INTO ZMOVRAT (CODCOLIGADA, IDMOV, IDMOVCONT, TIPO, CODCOLCONTA, CODCONTA, CODCOLCONTAGER, CODCONTAGER, "
      "VALOR) VALUES (1, 2, 3, 1, 1, '1.1', 1, 'G1', 5)");
  // same keys but a cost centre: an entry of its own
  Movimento(3, QDate(2026, 3, 2));
  Linha(3, 5, 1, "1.1", 7, QStringLiteral("01"));
  Linha(3, 6, 2, "2.1", 7, QStringLiteral("01"));
  // Differs from movement 1 in date, hence an entry of its own, and is later than the batch's 5
  // March.
  Movimento(4, QDate(2026, 3, 9));
  Linha(4, 7, 1, "1.1", 1);
  Linha(4, 8, 2, "2.1", 1);
  // Posted after the 9 March movement but dated earlier, so it must not pull the final date back.
  Movimento(5, QDate(2026, 3, 4));
  Linha(5, 9, 1, "1.1", 2);
  Linha(5, 10, 2, "2.1", 2);
  // a second currency quoted at 5
  ParametrosContabeis().SegundaMoeda = true;
  ParametrosContabeis().CodSegundaMoeda = QStringLiteral("US$");
  LeCotacaoMoeda = [](const QString& Moeda, const QDate&, int) { return Moeda == u"US$" ? 5.0 : 0.0; };
  for (int id = 1; id <= 5; ++id)
    Posta(id, true);
  // The accumulated entry is worth (10 + 5) / 5 = 3 in the second currency.
  EXPECT_DOUBLE_EQ(ExecSQLValorDB(Db, "SELECT VALOR2 FROM ZLCTLOTE WHERE VALOR = 15", {}, 0).toDouble(), 3.0);
  EXPECT_EQ(Lancamentos(), QStringLiteral("1.1/2.1=15 1.1/2.1=7 1.1/2.1=1 1.1/2.1=2"));
  // Four lines of two movements share one entry number: double entry joins the sides, and posting
  // by total joins the movements.
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT COUNT(DISTINCT LCTREF) FROM ZMOVCONT WHERE IDMOV IN (1, 2)", {}, 0).toInt(), 1);
  EXPECT_DOUBLE_EQ(ExecSQLValorDB(Db, "SELECT VLRDEBITO FROM CRATEIOLC", {}, 0).toDouble(), 15.0);
  auto lote = OpenSQLQueryDB(Db, "SELECT VALOR, DATAFINAL FROM CLOTE WHERE CODLOTE = 40", {});
  // 15 + 7 + 1 + 2 = 25.
  EXPECT_DOUBLE_EQ(lote->FieldByName("VALOR")->AsFloat(), 25.0);
  EXPECT_EQ(lote->FieldByName("DATAFINAL")->AsDateTime().date(), QDate(2026, 3, 9));
}

// Period and history checks refuse the posting; the entry service sees the entries and
// its refusal ends the posting.
TEST_P(ContabilizaMov, ChecksRefuse)
{
  Parametros(true, false);
  Movimento(1, QDate(2026, 3, 2));
  Linha(1, 1, 1, "1.1", 10);
  Linha(1, 2, 2, "2.1", 10);
  // Equal to the movement's date, to cover the boundary: the closing day itself is already
  // refused.
  ParametrosContabeis().DataFechamento = QDate(2026, 3, 2);
  EXPECT_EQ(Erro([&] { Posta(1, false); }),
            QStringLiteral("Lançamento contábil está abaixo ou igual à data de fechamento \"02/03/2026 00:00:00\"."));
  // Without this reset the closing date would refuse the posting before the history check could be
  // seen.
  ParametrosContabeis() = TRegParams();
  // Linha fills only the history complement, which does not satisfy this check.
  ParametrosContabeis().HistoricoObrigatorio = true;
  EXPECT_EQ(Erro([&] { Posta(1, false); }),
            QStringLiteral("O histórico padrão da contabilização deve ser preenchido."));
  ParametrosContabeis() = TRegParams();
  int vistos = 0;
  RegisterHostedClass(QString::fromLatin1(ServidorLancamentoContabil), [&vistos] {
    return std::make_shared<ServicoLancamentoTeste>([&vistos](const QVariantMap&) {
      // Counted before throwing, so the counter shows that the service was reached even though the
      // posting fails.
      ++vistos;
      throw Exception(QStringLiteral("recusado"));
    });
  });
  EXPECT_EQ(Erro([&] { Posta(1, false); }), QString());  // check off: not consulted
  EXPECT_EQ(vistos, 0);
  Exec("UPDATE zPAR SET VERIFICARPARRATIUM = 1 WHERE CODCOLIGADA = 1");
  // The switch was written straight to the table; cached parameters could still hold the old
  // value.
  LimpaCachesModulo();
  EXPECT_EQ(Erro([&] { Posta(1, false); }), QStringLiteral("recusado"));
  EXPECT_EQ(vistos, 1);
}

// TEST_P bodies run only once the suite is instantiated with its parameters.
QX_INSTANTIATE_DB_TEST(ContabilizaMov);
