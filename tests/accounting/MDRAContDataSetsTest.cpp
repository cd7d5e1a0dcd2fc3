/*
 * Posts a small accounting movement and inspects what reaches the entry service that is asked to
 * accept each entry. A recording service stands in for the real one: it appends each request to a
 * list held by the fixture and can refuse one credit account. The fixture builds movement 1 with
 * three entries and one apportionment, and Posta runs the posting in its own transaction so that a
 * refusal can be seen to undo it. Two further tests call the client directly, one for the order of
 * submission and one for the rules of the default service.
 */
#include "MDContabParam.h"
#include "MDContabilizaMov.h"
#include "MDParametros.h"
#include "MDRAContDataSets.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "TipoMovimentoFixture.h"
#include "interop/HostedObjects.h"
#include <gtest/gtest.h>

namespace {

// An entry service that records each request and may refuse the entries of one account.
class ServicoGravador : public IHostedObject {
public:
  // The list belongs to the caller and must outlive the service. An empty Recusa refuses nothing.
  ServicoGravador(QList<QVariantMap>* Pedidos, QString Recusa) : FPedidos(Pedidos), FRecusa(std::move(Recusa)) {}
  QVariant Invoke(const QString& Metodo, const QVariantList& Args) override
  {
    EXPECT_EQ(Metodo, QStringLiteral("ApplyUpdates"));
    EXPECT_EQ(Args.value(0).toString(), QStringLiteral("dsProvLanca"));
    // The request is recorded before the refusal is decided, so a refused entry still counts among
    // the requests.
    const QVariantMap p = Args.value(1).toMap();
    *FPedidos << p;
    const QVariantMap l = p.value(QStringLiteral("Lancamento")).toMap();
    if (!FRecusa.isEmpty() && l.value(QStringLiteral("CREDITO")).toString() == FRecusa)
      throw Exception(QStringLiteral("Regra de amarração violada"));
    return QVariant();
  }

private:
  QList<QVariantMap>* FPedidos;
  QString FRecusa;
};

}  // namespace

class RAContDataSets : public TipoMovimentoSession {
protected:
  void SetUp() override
  {
    TipoMovimentoSession::SetUp();
    // The parameters are shared state that outlives a test, so each test starts from default
    // values.
    ParametrosContabeis() = TRegParams();
    ParametrosGeraisAtuais();
    Exec("INSERT INTO CLOTE (CODCOLIGADA, CODLOTE, VALOR) VALUES (1, 40, 0)");
    Exec(
        "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, NUMEROMOV, DATACONTABILIZACAO, CODLOTE) VALUES (1, 1, "
        "'2.2.01', 'N1', :1, '40')",
        {QDateTime(QDate(2026, 3, 2), QTime())});
    // Each row gives entry number, type and account. Type 1 gets 10 and each type 2 row gets 5, so
    // the two sides balance: 10 = 5 + 5. The posting turns type 1 into the debit and type 2 into
    // the credits.
    const char* linhas[][3] = {{"1", "1", "1.1"}, {"2", "2", "2.1"}, {"3", "2", "2.2"}};
    for (const auto& l : linhas)
      Exec(
          "INSERT INTO ZMOVCONT (CODCOLIGADA, IDMOV, IDMOVCONT, TIPO, CODCOLCONTA, CODCONTA, VALOR, CODFILIAL, "
          "ATIVO) VALUES (1, 1, :1, :2, 1, :3, :4, 1, 1)",
          {QString::fromLatin1(l[0]).toInt(), QString::fromLatin1(l[1]).toInt(), QString::fromLatin1(l[2]),
           l[1][0] == '1' ? 10.0 : 5.0});
    // The apportionment hangs on entry 1 alone and covers its whole value of 10.
    Exec(
        "INSERT INTO ZMOVRAT (CODCOLIGADA, IDMOV, IDMOVCONT, TIPO, CODCOLCONTA, CODCONTA, CODCOLCONTAGER, "
        "CODCONTAGER, VALOR) VALUES (1, 1, 1, 1, 1, '1.1', 1, 'G1', 10)");
  }
  void TearDown() override
  {
    // The registered factory holds a pointer to this fixture, so it has to go before the fixture
    // does. The check is switched off while the database session is still open, as that needs an
    // UPDATE.
    UnregisterHostedClass(QString::fromLatin1(ServidorLancamentoContabil));
    Verifica(false);
    TipoMovimentoSession::TearDown();
  }
  void Verifica(bool Ligado)
  {
    Exec("UPDATE zPAR SET VERIFICARPARRATIUM = :1, USARPARTIDADOBRADA = 0 WHERE CODCOLIGADA = 1", {Ligado ? 1 : 0});
    // The caches are emptied after the update, so that a parameter read earlier does not hide the
    // new value.
    LimpaCachesModulo();
  }
  // The factory builds a new recorder each time it is called, but all of them write to the one
  // list, so the requests of a posting stay together and in order.
  void Servico(const QString& Recusa = QString())
  {
    RegisterHostedClass(QString::fromLatin1(ServidorLancamentoContabil),
                        [this, Recusa] { return std::make_shared<ServicoGravador>(&Pedidos, Recusa); });
  }
  // Posts movement 1 in a transaction of the test, undone on error.
  QString Posta()
  {
    return Erro([] {
      TDatabase* db = DefaultConnection();
      db->StartTransaction();
      try {
        QString d, s;
        ContabilizaMovimento(1, 1, false, false, true, d, s);
        db->Commit();
      } catch (...) {
        // The exception is thrown again after the rollback so that Erro can return its text;
        // swallowed here, a refused posting would look like an accepted one.
        db->Rollback();
        throw;
      }
    });
  }
  // Nothing empties this between postings, so a test that posts twice with a service registered
  // has to clear it.
  QList<QVariantMap> Pedidos;
};

// Check on: each entry of the posting goes to the service with its apportionments and the
// provider parameters; a refusal ends the posting and the caller's transaction undoes it.
// Check off: nothing is submitted, and an unregistered service is not even reached.
TEST_P(RAContDataSets, PostingSubmitsEachEntryAndARefusalUndoesIt)
{
  Verifica(false);
  EXPECT_EQ(Posta(), QString());  // no service registered: not needed
  // Removing the entries and clearing LCTREF makes movement 1 ready to be posted again. The failed
  // posting further down needs no such step, as Posta rolls it back.
  Exec("DELETE FROM ZLCTLOTE");
  Exec("DELETE FROM CRATEIOLC");
  Exec("UPDATE ZMOVCONT SET LCTREF = NULL");

  Verifica(true);
  EXPECT_TRUE(Posta().contains(QStringLiteral("QXSRALancamento.dll")));  // check on, service unreachable

  Servico();
  EXPECT_EQ(Posta(), QString());
  ASSERT_EQ(Pedidos.size(), 3);
  QStringList contas;
  for (const QVariantMap& p : std::as_const(Pedidos)) {
    const QVariantMap l = p.value(QStringLiteral("Lancamento")).toMap();
    contas << l.value(QStringLiteral("DEBITO")).toString() + u'/' + l.value(QStringLiteral("CREDITO")).toString();
    // The request carries -1 as entry number and batch 0, although the movement itself belongs to
    // batch 40.
    EXPECT_EQ(l.value(QStringLiteral("LCTREF")).toInt(), -1);
    const QVariantMap par = p.value(QStringLiteral("Parametros")).toMap();
    EXPECT_EQ(par.value(QStringLiteral("SISTEMA")).toString(), QStringLiteral("T"));
    EXPECT_EQ(par.value(QStringLiteral("CONSISTECOLIGADA")).toInt(), 1);
    EXPECT_EQ(par.value(QStringLiteral("CODLOTE")).toInt(), 0);
  }
  // An entry has one side filled: the type 1 row gives "1.1/" and the type 2 rows give "/2.1" and
  // "/2.2".
  EXPECT_EQ(contas, QStringList({"1.1/", "/2.1", "/2.2"}));
  const QVariantList rat = Pedidos.first().value(QStringLiteral("qRatDb")).toList();
  ASSERT_EQ(rat.size(), 1);
  EXPECT_EQ(rat.first().toMap().value(QStringLiteral("CODGERENCIAL")).toString(), QStringLiteral("G1"));
  EXPECT_EQ(rat.first().toMap().value(QStringLiteral("CODLOTE")).toInt(), 0);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM ZLCTLOTE").toInt(), 3);

  Exec("DELETE FROM ZLCTLOTE");
  Exec("DELETE FROM CRATEIOLC");
  Exec("UPDATE ZMOVCONT SET LCTREF = NULL");
  UnregisterHostedClass(QString::fromLatin1(ServidorLancamentoContabil));
  Pedidos.clear();
  Servico(QStringLiteral("2.2"));
  EXPECT_EQ(Posta(), QStringLiteral("Regra de amarração violada"));
  // Accounts 1.1 and 2.1 pass and 2.2 is recorded and then refused, which makes three requests.
  // The two accepted entries must vanish as well, hence the zero counts.
  EXPECT_EQ(Pedidos.size(), 3);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM ZLCTLOTE").toInt(), 0);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM ZMOVCONT WHERE LCTREF IS NOT NULL").toInt(), 0);
}

// Entries are submitted by company, date, branch and entry number, whatever their order in
// the mirror; each carries only the apportionments of its own number, in batch 0.
TEST_P(RAContDataSets, SubmissionOrderAndApportionmentsByKey)
{
  Servico();
  TUseLancamento cliente;
  const QDateTime dia(QDate(2026, 3, 2), QTime());
  TLinhasContabeis lancamentos, debitos, creditos, complementos;
  for (int lct : {30, 10, 20})
    lancamentos << QVariantMap{{"CODCOLIGADA", 1},
                               {"LCTREF", lct},
                               {"DATA", dia},
                               {"CODFILIAL", 1},
                               {"DEBITO", QStringLiteral("D%1").arg(lct)},
                               {"CODLOTE", 40}};
  // The smallest number, 5, has the later date and must still come last, which shows that the date
  // is compared before the number.
  lancamentos << QVariantMap{{"CODCOLIGADA", 1}, {"LCTREF", 5},    {"DATA", dia.addDays(1)},
                             {"CODFILIAL", 1},   {"DEBITO", "D5"}, {"CODLOTE", 40}};
  // Entries 30 and 5 get no apportionment, and the two given here are in the reverse of the order
  // of submission.
  debitos << QVariantMap{{"CODCOLIGADA", 1}, {"LCTREF", 20}, {"CODGERENCIAL", "G20"}, {"CODLOTE", 40}}
          << QVariantMap{{"CODCOLIGADA", 1}, {"LCTREF", 10}, {"CODGERENCIAL", "G10"}, {"CODLOTE", 40}};
  TValuesList contexto;
  cliente.ProcessaLancamentos(QStringLiteral("C"), -1, 0, contexto, complementos, creditos, debitos, lancamentos);
  QStringList ordem;
  for (const QVariantMap& p : std::as_const(Pedidos)) {
    // The text is the debit account followed by each apportionment, as in "D10:G10", so a row
    // handed to the wrong entry would show up as an extra suffix.
    QString t = p.value(QStringLiteral("Lancamento")).toMap().value(QStringLiteral("DEBITO")).toString();
    for (const QVariant& r : p.value(QStringLiteral("qRatDb")).toList())
      t += u':' + r.toMap().value(QStringLiteral("CODGERENCIAL")).toString();
    ordem << t;
  }
  EXPECT_EQ(ordem, QStringList({"D10:G10", "D20:G20", "D30", "D5"}));
  // The batch is reset in the caller's own rows: 40 went in and 0 is read back.
  EXPECT_EQ(debitos.first().value(QStringLiteral("CODLOTE")).toInt(), 0);
  EXPECT_EQ(contexto.GetValue(QStringLiteral("SISTEMA")).toString(), QStringLiteral("C"));
  EXPECT_EQ(contexto.GetValue(QStringLiteral("CONSISTECOLIGADA")).toString(), QStringLiteral("0"));
}

// The installation's own service: accounts must exist and be analytic; apportionments must
// add up to the entry's value.
TEST_P(RAContDataSets, DefaultServiceRules)
{
  RegistraServicoLancamentoContabil();
  Exec("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, ANALITICA) VALUES (1, '1.1', 1)");
  Exec("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, ANALITICA) VALUES (1, '1', 0)");
  // Every entry is worth 7. The refused cases each break one rule, so the message tells which rule
  // acted: 6 against 7 fails on the apportionment although account 1.1 is accepted.
  const struct {
    const char* Nome;
    const char* Debito;
    double Rateio;
    const char* Erro;
  } casos[] = {
      {"aceito", "1.1", 7, ""},
      {"conta inexistente", "3.3", 7, "A conta contábil 3.3 não está cadastrada."},
      {"conta sintética", "1", 7, "A conta contábil 1 não é analítica e não aceita lançamentos."},
      {"rateio diferente", "1.1", 6, "Os valores a débito e a crédito do rateio não conferem com o lançamento."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    TLinhasContabeis lancamentos{QVariantMap{{"CODCOLIGADA", 1},
                                             {"LCTREF", 1},
                                             {"DATA", QDateTime(QDate(2026, 3, 2), QTime())},
                                             {"CODCOLDEBITO", 1},
                                             {"DEBITO", QString::fromLatin1(c.Debito)},
                                             {"VALOR", 7.0}}};
    TLinhasContabeis debitos{QVariantMap{{"CODCOLIGADA", 1}, {"LCTREF", 1}, {"VLRDEBITO", c.Rateio}}}, creditos,
        complementos;
    TValuesList contexto;
    EXPECT_EQ(Erro([&] {
                TUseLancamento cliente;
                cliente.ProcessaLancamentos(QStringLiteral("T"), -1, 1, contexto, complementos, creditos, debitos,
                                            lancamentos);
              }),
              QString::fromUtf8(c.Erro));
  }
}

// The tests take a parameter, so without this instantiation none of them would run.
QX_INSTANTIATE_DB_TEST(RAContDataSets);
