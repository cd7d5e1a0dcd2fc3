#include "MDContabParam.h"
#include "MDContabilizaMov.h"
#include "MDEstornoContabilMov.h"
#include "MDParametros.h"
#include "MDRAContDataSets.h"
#include "PEuMoeda.h"
#include "QXSBDE.h"
#include "TipoMovimentoFixture.h"
#include "interop/HostedObjects.h"
#include <gtest/gtest.h>

// Movements of batch 40 posted, then removed or reversed into batch 41.
class EstornoContabilMov : public TipoMovimentoSession {
protected:
  void SetUp() override
  {
    TipoMovimentoSession::SetUp();
    ParametrosContabeis() = TRegParams();
    ParametrosGeraisAtuais();
    Cotacao = LeCotacaoMoeda;
    Exec("INSERT INTO CLOTE (CODCOLIGADA, CODLOTE, VALOR) VALUES (1, 40, 0)");
    Exec("INSERT INTO CLOTE (CODCOLIGADA, CODLOTE, VALOR, DATAINICIAL, DATAFINAL) VALUES (1, 41, 0, :1, :2)",
         {QDateTime(QDate(2026, 4, 10), QTime()), QDateTime(QDate(2026, 4, 12), QTime())});
    for (const char* c : {"1.1", "2.1", "9.1", "9.2"})
      Exec("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, ANALITICA) VALUES (1, :1, 1)", {QString::fromLatin1(c)});
    Parametros(false, false);
  }
  void TearDown() override
  {
    LeCotacaoMoeda = Cotacao;
    UnregisterHostedClass(QString::fromLatin1(ServidorLancamentoContabil));
    ParametrosContabeis() = TRegParams();
    TipoMovimentoSession::TearDown();
  }
  void Parametros(bool Dobrada, bool ContraPartida)
  {
    Exec("UPDATE zPAR SET USARPARTIDADOBRADA = :1, USARCONTRAPARTIDA = :2 WHERE CODCOLIGADA = 1",
         {Dobrada ? 1 : 0, ContraPartida ? 1 : 0});
    LimpaCachesModulo();
  }
  void Movimento(int IdMov)
  {
    Exec(
        "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, NUMEROMOV, DATACONTABILIZACAO, CODLOTE, CODEVENTO, "
        "STATUSEXPORTCONT, CODFILIAL) VALUES (1, :1, '2.2.01', :2, :3, '40', '5', 1, 1)",
        {IdMov, QStringLiteral("N%1").arg(IdMov), QDateTime(QDate(2026, 3, 2), QTime())});
  }
  void Linha(int IdMov, int Id, int Tipo, const char* Conta, double Valor, const QVariant& CCusto = QVariant(),
             const QVariant& LctRefInt = QVariant())
  {
    Exec(
        "INSERT INTO ZMOVCONT (CODCOLIGADA, IDMOV, IDMOVCONT, TIPO, CODCOLCONTA, CODCONTA, VALOR, CODFILIAL, "
        "CODCCUSTO, LCTREFINT, ATIVO) VALUES (1, :1, :2, :3, 1, :4, :5, 1, :6, :7, 1)",
        {IdMov, Id, Tipo, QString::fromLatin1(Conta), Valor, CCusto, LctRefInt});
  }
  void Rateio(int IdMov, int Id, int Tipo, const char* Conta, const char* Gerencial, double Valor)
  {
    Exec(
        "INSERT INTO ZMOVRAT (CODCOLIGADA, IDMOV, IDMOVCONT, TIPO, CODCOLCONTA, CODCONTA, CODCOLCONTAGER, CODCONTAGER, "
        "VALOR) VALUES (1, :1, :2, :3, 1, :4, 1, :5, :6)",
        {IdMov, Id, Tipo, QString::fromLatin1(Conta), QString::fromLatin1(Gerencial), Valor});
  }
  // A movement of one debit (1.1) and one credit (2.1) line, each with one apportionment row.
  void MovimentoSimples(int IdMov, double Valor, const QVariant& CCusto = QVariant())
  {
    Movimento(IdMov);
    Linha(IdMov, 10 * IdMov + 1, 1, "1.1", Valor, CCusto, 700 + IdMov);
    Linha(IdMov, 10 * IdMov + 2, 2, "2.1", Valor, QVariant(), 700 + IdMov);
    Rateio(IdMov, 10 * IdMov + 1, 1, "1.1", "G1", Valor);
    Rateio(IdMov, 10 * IdMov + 2, 2, "2.1", "G2", Valor);
  }
  void Posta(int IdMov, bool PorTotal)
  {
    QString diario, seq;
    ContabilizaMovimento(1, IdMov, PorTotal, false, true, diario, seq);
  }
  double Num(const QString& SQL, const QVariantList& V = {}) { return Valor(SQL, V).toDouble(); }
  // "DEBITO/CREDITO=VALOR" of the entries of a batch, by entry number.
  QString Lancamentos(int Lote)
  {
    QStringList r;
    auto q =
        OpenSQLQueryDB(Db, "SELECT DEBITO, CREDITO, VALOR FROM ZLCTLOTE WHERE CODLOTE = :1 ORDER BY LCTREF", {Lote});
    for (; !q->Eof(); q->Next())
      r << QStringLiteral("%1/%2=%3")
               .arg(q->FieldByName("DEBITO")->AsString(), q->FieldByName("CREDITO")->AsString())
               .arg(q->FieldByName("VALOR")->AsFloat());
    return r.join(u' ');
  }
  // "CONTA:GERENCIAL=D/C" of the apportionments of a batch.
  QString Rateios(int Lote)
  {
    QStringList r;
    auto q = OpenSQLQueryDB(Db,
                            "SELECT CODCONTA, CODGERENCIAL, VLRDEBITO, VLRCREDITO FROM CRATEIOLC WHERE CODLOTE = :1 "
                            "ORDER BY CODCONTA, CODGERENCIAL",
                            {Lote});
    for (; !q->Eof(); q->Next())
      r << QStringLiteral("%1:%2=%3/%4")
               .arg(q->FieldByName("CODCONTA")->AsString(), q->FieldByName("CODGERENCIAL")->AsString())
               .arg(q->FieldByName("VLRDEBITO")->AsFloat())
               .arg(q->FieldByName("VLRCREDITO")->AsFloat());
    return r.join(u' ');
  }
  std::function<double(const QString&, const QDate&, int)> Cotacao;
};

// Two movements posted by total share their entries; removing the first leaves the
// second's values (the second currency recomputed at the posting date, not today's), and
// removing the second deletes the entries and apportionments that fell to 0.
TEST_P(EstornoContabilMov, RemovalOfSharedByTotalEntry)
{
  MovimentoSimples(1, 10);
  MovimentoSimples(2, 4);
  ParametrosContabeis().SegundaMoeda = true;
  ParametrosContabeis().CodSegundaMoeda = QStringLiteral("US$");
  LeCotacaoMoeda = [](const QString&, const QDate& Dia, int) { return Dia == QDate(2026, 3, 2) ? 2.0 : 8.0; };
  Posta(1, true);
  Posta(2, true);
  ASSERT_EQ(Lancamentos(40), QStringLiteral("1.1/=14 /2.1=14"));
  ASSERT_DOUBLE_EQ(Num("SELECT VALOR FROM CLOTE WHERE CODLOTE = 40"), 14.0);

  EXPECT_TRUE(ExcluiContabilidadeMov(1, 40, true, true));
  EXPECT_EQ(Lancamentos(40), QStringLiteral("1.1/=4 /2.1=4"));
  EXPECT_DOUBLE_EQ(Num("SELECT MAX(VALOR2) FROM ZLCTLOTE"), 2.0);
  EXPECT_EQ(Rateios(40), QStringLiteral("1.1:G1=4/0 2.1:G2=0/4"));
  EXPECT_DOUBLE_EQ(Num("SELECT VALOR FROM CLOTE WHERE CODLOTE = 40"), 4.0);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM ZMOVCONT WHERE IDMOV = 1").toInt(), 0);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM ZMOVRAT WHERE IDMOV = 1").toInt(), 0);
  auto cab = OpenSQLQueryDB(Db, "SELECT CODEVENTO, CODLOTE, STATUSEXPORTCONT FROM TMOV WHERE IDMOV = 1", {});
  EXPECT_TRUE(cab->FieldByName("CODEVENTO")->IsNull());
  EXPECT_TRUE(cab->FieldByName("CODLOTE")->IsNull());
  EXPECT_EQ(cab->FieldByName("STATUSEXPORTCONT")->AsInteger(), 0);

  // without resetting the header the second keeps its batch
  EXPECT_TRUE(ExcluiContabilidadeMov(2, 40, true, false));
  EXPECT_EQ(Lancamentos(40), QString());
  EXPECT_EQ(Rateios(40), QString());
  EXPECT_DOUBLE_EQ(Num("SELECT VALOR FROM CLOTE WHERE CODLOTE = 40"), 0.0);
  EXPECT_EQ(Valor("SELECT CODLOTE FROM TMOV WHERE IDMOV = 2").toString(), QStringLiteral("40"));
}

// A double entry is reduced once (at its second line) and deleted; an entry that cannot
// be reduced stops the removal with its message and changes nothing.
TEST_P(EstornoContabilMov, RemovalOfDoubleEntryAndMissingEntry)
{
  Parametros(true, false);
  MovimentoSimples(1, 10);
  Posta(1, false);
  ASSERT_EQ(Lancamentos(40), QStringLiteral("1.1/2.1=10"));
  ExcluiContabilidadeMov(1, 40, false, true);
  EXPECT_EQ(Lancamentos(40), QString());
  EXPECT_EQ(Rateios(40), QString());
  EXPECT_DOUBLE_EQ(Num("SELECT VALOR FROM CLOTE WHERE CODLOTE = 40"), 0.0);

  MovimentoSimples(2, 5);
  Posta(2, false);
  Exec("DELETE FROM ZLCTLOTE");
  EXPECT_EQ(Erro([] { ExcluiContabilidadeMov(2, 40, false, true); }),
            QStringLiteral("Erro ao excluir contabilidade:Não foi possível excluir a contabilidade do movimento."));
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM ZMOVCONT WHERE IDMOV = 2 AND LCTREF IS NOT NULL").toInt(), 2);
  EXPECT_DOUBLE_EQ(Num("SELECT VALOR FROM CLOTE WHERE CODLOTE = 40"), 5.0);
}

// Reversal: inverse entries in the reversal batch on the reversal account, with exchanged
// sides and counterparts; lines inactive, header without batch; then removing the reversed
// movement touches no entry and deletes its lines.
TEST_P(EstornoContabilMov, ReversalOnReversalAccounts)
{
  Parametros(false, true);
  Exec("UPDATE CCONTA SET CODCOLCONTAESTORNO = 1, CONTAESTORNO = '9.1' WHERE CODCONTA = '1.1'");
  MovimentoSimples(1, 10);
  Posta(1, false);
  Exec("UPDATE TMOV SET CODDIARIO = 'D1', SEQDIARIO = '7' WHERE IDMOV = 1");
  EstornaContabilidadeMov(41, 1, QStringLiteral("Estorno N1"), QDate(2026, 4, 15), QStringLiteral("N1"));

  EXPECT_EQ(Lancamentos(41), QStringLiteral("/9.1=10 2.1/=10"));
  EXPECT_EQ(Rateios(41), QStringLiteral("2.1:G2=10/0 9.1:G1=0/10"));
  auto e = OpenSQLQueryDB(Db,
                          "SELECT PARTIDA, COMPLEMENTO, DOCUMENTO, INTEGRACHAVE, DATA FROM ZLCTLOTE WHERE CODLOTE = 41 "
                          "AND CREDITO = '9.1'",
                          {});
  EXPECT_EQ(e->FieldByName("PARTIDA")->AsString(), QStringLiteral("2.1"));
  EXPECT_EQ(e->FieldByName("COMPLEMENTO")->AsString(), QStringLiteral("Estorno N1"));
  EXPECT_EQ(e->FieldByName("DOCUMENTO")->AsString(), QStringLiteral("N1"));
  EXPECT_EQ(e->FieldByName("INTEGRACHAVE")->AsString(), QStringLiteral("1"));
  EXPECT_EQ(e->FieldByName("DATA")->AsDateTime().date(), QDate(2026, 4, 15));
  EXPECT_EQ(Lancamentos(40), QStringLiteral("1.1/=10 /2.1=10"));  // the posted entries stay
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM ZMOVCONT WHERE IDMOV = 1 AND ATIVO = 1").toInt(), 0);
  auto cab = OpenSQLQueryDB(Db, "SELECT CODLOTE, CODDIARIO, SEQDIARIO, STATUSEXPORTCONT FROM TMOV WHERE IDMOV = 1", {});
  EXPECT_TRUE(cab->FieldByName("CODLOTE")->IsNull());
  EXPECT_TRUE(cab->FieldByName("CODDIARIO")->IsNull());
  EXPECT_TRUE(cab->FieldByName("SEQDIARIO")->IsNull());
  auto lote = OpenSQLQueryDB(Db, "SELECT VALOR, DATAINICIAL, DATAFINAL FROM CLOTE WHERE CODLOTE = 41", {});
  EXPECT_DOUBLE_EQ(lote->FieldByName("VALOR")->AsFloat(), 10.0);
  EXPECT_EQ(lote->FieldByName("DATAINICIAL")->AsDateTime().date(), QDate(2026, 4, 10));
  EXPECT_EQ(lote->FieldByName("DATAFINAL")->AsDateTime().date(), QDate(2026, 4, 15));

  ExcluiContabilidadeMov(1, QVariant(), false, true);
  EXPECT_EQ(Lancamentos(40), QStringLiteral("1.1/=10 /2.1=10"));
  EXPECT_EQ(Lancamentos(41), QStringLiteral("/9.1=10 2.1/=10"));
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM ZMOVCONT WHERE IDMOV = 1").toInt(), 0);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM ZMOVRAT WHERE IDMOV = 1").toInt(), 0);
}

// The removal deletes whatever rows of the movement it finds, inactive lines or apportionments
// alone, and leaves another movement's rows as they are.
TEST_P(EstornoContabilMov, RemovalDeletesEachTableHoldingRows)
{
  struct TCaso {
    const char* Nome;
    bool Linha, Rateio;
  };
  for (const TCaso& c : {TCaso{"linha inativa", true, false}, TCaso{"rateio", false, true}, TCaso{"ambos", true, true},
                         TCaso{"nada", false, false}}) {
    SCOPED_TRACE(c.Nome);
    Exec("DELETE FROM ZMOVCONT");
    Exec("DELETE FROM ZMOVRAT");
    Exec("DELETE FROM TMOV");
    Movimento(1);
    MovimentoSimples(2, 3);
    if (c.Linha) {
      Linha(1, 11, 1, "1.1", 5);
      Exec("UPDATE ZMOVCONT SET ATIVO = 0 WHERE IDMOV = 1");
    }
    if (c.Rateio)
      Rateio(1, 11, 1, "1.1", "G1", 5);
    EXPECT_TRUE(ExcluiContabilidadeMov(1, 40, false, true));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM ZMOVCONT WHERE IDMOV = 1").toInt(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM ZMOVRAT WHERE IDMOV = 1").toInt(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM ZMOVCONT WHERE IDMOV = 2").toInt(), 2);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM ZMOVRAT WHERE IDMOV = 2").toInt(), 2);
    EXPECT_TRUE(Valor("SELECT CODLOTE FROM TMOV WHERE IDMOV = 1").isNull());
  }
}

// A reversal dated on or before the closing date is refused before anything is written.
TEST_P(EstornoContabilMov, ReversalBeforeClosingDateWritesNothing)
{
  MovimentoSimples(1, 10);
  Posta(1, false);
  ParametrosContabeis().DataFechamento = QDate(2026, 4, 15);
  for (const QDate& d : {QDate(2026, 4, 15), QDate(2026, 4, 1)})
    EXPECT_EQ(Erro([&] { EstornaContabilidadeMov(41, 1, QString(), d, QString()); }),
              QStringLiteral("Lançamento contábil está abaixo ou igual à data de fechamento \"15/04/2026 00:00:00\"."));
  EXPECT_EQ(Lancamentos(41), QString());
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM ZMOVCONT WHERE ATIVO = 1").toInt(), 2);
  EXPECT_EQ(Valor("SELECT CODLOTE FROM TMOV WHERE IDMOV = 1").toString(), QStringLiteral("40"));
}

// With double entries on, a movement of two lines is reversed through the mirror: lines
// that can join give one double entry with a new number; lines that cannot give two
// entries, each with its own apportionments.
TEST_P(EstornoContabilMov, ReversalOfPairThroughMirror)
{
  Parametros(true, false);
  MovimentoSimples(1, 10);
  MovimentoSimples(2, 6, QStringLiteral("CC1"));
  Exec("UPDATE ZMOVCONT SET CODCCUSTO = 'CC2' WHERE IDMOV = 2 AND TIPO = 2");
  Posta(1, false);
  Posta(2, false);
  const int antes = Valor("SELECT MAX(LCTREF) FROM ZLCTLOTE").toInt();
  EstornaContabilidadeMov(41, 1, QStringLiteral("E1"), QDate(2026, 4, 15), QStringLiteral("N1"));
  EXPECT_EQ(Lancamentos(41), QStringLiteral("2.1/1.1=10"));
  EXPECT_GT(Valor("SELECT LCTREF FROM ZLCTLOTE WHERE CODLOTE = 41").toInt(), antes);
  EXPECT_EQ(Rateios(41), QStringLiteral("1.1:G1=0/10 2.1:G2=10/0"));

  Exec("DELETE FROM ZLCTLOTE WHERE CODLOTE = 41");
  Exec("DELETE FROM CRATEIOLC WHERE CODLOTE = 41");
  EstornaContabilidadeMov(41, 2, QStringLiteral("E2"), QDate(2026, 4, 15), QStringLiteral("N2"));
  EXPECT_EQ(Lancamentos(41), QStringLiteral("/1.1=6 2.1/=6"));
  EXPECT_EQ(Rateios(41), QStringLiteral("1.1:G1=0/6 2.1:G2=6/0"));
  EXPECT_EQ(Valor("SELECT COUNT(DISTINCT LCTREF) FROM CRATEIOLC WHERE CODLOTE = 41").toInt(), 2);
}

// Writing the mirror fails: the failure is reported, and in an own transaction nothing of
// it stays.
TEST_P(EstornoContabilMov, MirrorWriteFailureIsReported)
{
  Parametros(true, false);
  TMDRAContDataSets espelho{QString()};
  QVariantMap e{{"CODCOLIGADA", 1}, {"LCTREF", 5}, {"DEBITO", "1.1"}, {"VALOR", 3.0}, {"CODLOTE", 41}};
  espelho.AdicionaLancamento(e);
  // an apportionment without its management account breaks the write
  espelho.AdicionaRateioDebito({{"CODCOLIGADA", 1}, {"LCTREF", 5}, {"CODCOLCONTA", 1}, {"CODCONTA", "1.1"}});
  EXPECT_NE(Erro([&] { espelho.GravaLancamentos(41); }), QString());
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM ZLCTLOTE").toInt(), 0);
}

QX_INSTANTIATE_DB_TEST(EstornoContabilMov);
