#include "MDContabParam.h"
#include "MDContabilizaMov.h"
#include "MDDiarioPTG.h"
#include "MDEstornoContabilMov.h"
#include "MDParametros.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "TipoMovimentoFixture.h"
#include "core/Ansi.h"
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

// A Portuguese installation with journal D1 numbered in 2026 (radical by branch).
class DiarioPTG : public TipoMovimentoSession {
protected:
  void SetUp() override
  {
    TipoMovimentoSession::SetUp();
    ParametrosContabeis() = TRegParams();
    if (Valor("SELECT COUNT(*) FROM GPARAMS").toInt() == 0)
      Exec("INSERT INTO GPARAMS (PAIS) VALUES ('PTG')");
    Exec("UPDATE GPARAMS SET PAIS = 'PTG'");
    PlenorbQX()->SetPais(QStringLiteral("PTG"));
    Exec("INSERT INTO CPDIARIOPTG (CODCOLIGADA, CODDIARIO, ATIVO) VALUES (1, 'D1', 1)");
    Periodo(1, 1, "A");
    Periodo(2, 2, "F2");
    Parametro(108, 6);
    // the journal log lives under the installation folder: each test has one of its own,
    // as tests of other processes run at the same time
    FRaizAnterior = qgetenv("QX_ROOT");
    qputenv("QX_ROOT", FRaiz.path().toLocal8Bit());
  }
  void TearDown() override
  {
    if (FRaizAnterior.isEmpty())
      qunsetenv("QX_ROOT");
    else
      qputenv("QX_ROOT", FRaizAnterior);
    PlenorbQX()->SetPais(QString());
    TipoMovimentoSession::TearDown();
  }
  void Periodo(int Id, int Filial, const char* Radical)
  {
    Exec(
        "INSERT INTO CPNUMERACAODIARIOPTG (CODCOLIGADA, CODDIARIO, IDNUMERACAO, CODFILIAL, DATAINICIAL, DATAFINAL, "
        "RADICAL) VALUES (1, 'D1', :1, :2, :3, :4, :5)",
        {Id, Filial, QDateTime(QDate(2026, 1, 1), QTime()), QDateTime(QDate(2026, 12, 31), QTime()),
         QString::fromLatin1(Radical)});
  }
  void Parametro(int Id, int Inteiro)
  {
    Exec("DELETE FROM CPARAM WHERE CODCOLIGADA = 1 AND ID = :1", {Id});
    Exec("INSERT INTO CPARAM (CODCOLIGADA, ID, INTEIRO) VALUES (1, :1, :2)", {Id, Inteiro});
  }
  void Contador(int IdNumeracao, int Ultimo)
  {
    Exec("DELETE FROM GAUTOINC WHERE CODCOLIGADA = 1 AND CODSISTEMA = 'C' AND CODAUTOINC = :1",
         {QStringLiteral("SEQDIARIO%1").arg(IdNumeracao)});
    Exec("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'C', :1, :2)",
         {QStringLiteral("SEQDIARIO%1").arg(IdNumeracao), Ultimo});
  }
  QString Gera(int Filial)
  {
    TDiarioPTG d;
    QString s;
    d.GeraSequencial(1, QStringLiteral("D1"), s, 77, QStringLiteral("Contabilização do Movimento"), QStringLiteral("T"),
                     Filial, QDate(2026, 3, 2));
    return s;
  }
  QTemporaryDir FRaiz;
  QByteArray FRaizAnterior;
};

// Sequences: padded to the length, prefixed with the radical; only leading zeros give way
// to the radical, a number that does not fit is refused; the last sequence is recorded
// and logged.
TEST_P(DiarioPTG, SequenceLayoutAndRefusals)
{
  const struct {
    int Tamanho;
    const char* Radical;
    int Ultimo;
    const char* Esperado;
  } casos[] = {
      {6, "A", 41, "A000042"},
      {8, "AB", 1234566, "AB1234567"},
      {3, "A", 999, "!O seqüencial 1000 do diário excede o tamanho parametrizado."},
      {7, "ABC", 1234566, "!O seqüencial 1234567 do diário excede o tamanho parametrizado."},
      {0, "A", 1, "! Erro: Tamanho do sequencial do diário precisa ser parametrizado! "},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Esperado);
    Parametro(108, c.Tamanho);
    Exec("UPDATE CPNUMERACAODIARIOPTG SET RADICAL = :1 WHERE IDNUMERACAO = 1", {QString::fromLatin1(c.Radical)});
    Contador(1, c.Ultimo);
    const QString esperado = QString::fromUtf8(c.Esperado);
    if (esperado.startsWith(u'!'))
      EXPECT_EQ(Erro([&] { Gera(1); }), esperado.mid(1));
    else
      EXPECT_EQ(Gera(1), esperado);
  }
  EXPECT_EQ(Valor("SELECT NUMULTSEQUENCIAL FROM CPNUMERACAODIARIOPTG WHERE IDNUMERACAO = 1").toString(),
            QStringLiteral("01234567"));
  QFile log(TLogDiario::NomeArquivo());
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QStringList linhas = FromWindows1252(log.readAll()).split(QStringLiteral("\r\n"));
  // the file is shared by every process of the installation: look for this run's lines
  EXPECT_TRUE(linhas.contains(QStringLiteral("          LOG DE GERAÇÃO DO SEQÜENCIAL DO DIÁRIO NA CONTABILIZAÇÃO")));
  const auto linha = [&](const QString& Texto) {
    return std::any_of(linhas.cbegin(), linhas.cend(), [&](const QString& L) { return L.contains(Texto); });
  };
  EXPECT_TRUE(linha(QStringLiteral("Sistema: QX Medulon, Processo: Contabilização do Movimento")));
  EXPECT_TRUE(
      linha(QStringLiteral("Id. do processo: 77    , Data do processo: 02/03/2026, Coligada: 1, "
                           "Filial : 1, Código do Diário: D1        , Radical: A        , "
                           "Seqüencial gerado: 000042   ,")));
}

// By branch the branch's period numbers; branch 0 leaves the condition out; a branch
// without a period is refused.
TEST_P(DiarioPTG, NumberingByBranch)
{
  Parametro(106, 1);
  Contador(1, 0);
  Contador(2, 0);
  EXPECT_EQ(Gera(2), QStringLiteral("F2000001"));
  EXPECT_EQ(Gera(1), QStringLiteral("A000001"));
  EXPECT_FALSE(Gera(0).isEmpty());
  EXPECT_EQ(Erro([&] { Gera(3); }), QStringLiteral("Não foi possivel identificar diário para lançamento!"));
  Parametro(106, 0);
  EXPECT_FALSE(Gera(3).isEmpty());
}

// The journal of an event, and of a movement: a header that has both keeps them and takes
// no number; without an event the type's journal; an event 0 without a row gives nothing.
TEST_P(DiarioPTG, JournalOfEventAndMovement)
{
  TDiarioPTG d;
  QString codigo = QStringLiteral("X");
  d.ObtemDiario(1, 0, codigo, 0, QString());
  EXPECT_EQ(codigo, QStringLiteral("X"));
  EXPECT_EQ(Erro([&] { d.ObtemDiario(1, 9, codigo, 0, QString()); }),
            QStringLiteral("Diário não especificado no evento contábil!"));

  Contador(1, 4);
  Exec(
      "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, CODFILIAL, DATACONTABILIZACAO, CODDIARIO, SEQDIARIO) VALUES "
      "(1, 1, '2.2.01', 1, :1, 'D1', 'A000003')",
      {QDateTime(QDate(2026, 3, 2), QTime())});
  Exec("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, CODFILIAL, DATACONTABILIZACAO) VALUES (1, 2, '2.2.01', 1, :1)",
       {QDateTime(QDate(2026, 3, 2), QTime())});
  Exec("UPDATE TTMVEXT SET CODDIARIO = 'D1' WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'");
  if (Valor("SELECT COUNT(*) FROM TTMVEXT WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'").toInt() == 0)
    Exec("INSERT INTO TTMVEXT (CODCOLIGADA, CODTMV, CODDIARIO) VALUES (1, '2.2.01', 'D1')");
  for (int id : {1, 2}) {
    auto mov = OpenSQLQueryDB(Db, "SELECT * FROM TMOV WHERE IDMOV = :1", {id});
    QString diario, seq;
    ObtemDiarioMovimento(mov.get(), diario, seq);
    EXPECT_EQ(diario, QStringLiteral("D1"));
    EXPECT_EQ(seq, id == 1 ? QStringLiteral("A000003") : QStringLiteral("A000005"));
  }
  EXPECT_EQ(Erro([] { GravaDiarioMovimento(1, 2, QStringLiteral("D1"), QString()); }),
            QStringLiteral("Não foi possível gerar diário para o movimento 2."));
  GravaDiarioMovimento(1, 2, QStringLiteral("D1"), QStringLiteral("A000005"));
  EXPECT_EQ(Valor("SELECT SEQDIARIO FROM TMOV WHERE IDMOV = 2").toString(), QStringLiteral("A000005"));
}

// Posting in Portugal stores the journal in the entries and in the header.
TEST_P(DiarioPTG, PostingStoresTheJournal)
{
  Contador(1, 0);
  Exec("INSERT INTO CLOTE (CODCOLIGADA, CODLOTE, VALOR) VALUES (1, 40, 0)");
  Exec(
      "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, CODFILIAL, NUMEROMOV, DATACONTABILIZACAO, CODLOTE, CODDIARIO) "
      "VALUES (1, 1, '2.2.01', 1, 'N1', :1, '40', 'D1')",
      {QDateTime(QDate(2026, 3, 2), QTime())});
  Exec(
      "INSERT INTO ZMOVCONT (CODCOLIGADA, IDMOV, IDMOVCONT, TIPO, CODCOLCONTA, CODCONTA, VALOR, CODFILIAL, ATIVO) "
      "VALUES (1, 1, 1, 1, 1, '1.1', 10, 1, 1)");
  EXPECT_EQ(ContabilizaMovGravaDiario(1, 1, false, false, true), Currency(10));
  EXPECT_EQ(Valor("SELECT SEQDIARIO FROM ZLCTLOTE").toString(), QStringLiteral("A000001"));
  EXPECT_EQ(Valor("SELECT CODDIARIO FROM ZLCTLOTE").toString(), QStringLiteral("D1"));
  EXPECT_EQ(Valor("SELECT SEQDIARIO FROM TMOV WHERE IDMOV = 1").toString(), QStringLiteral("A000001"));
}

// A reversal in Portugal takes a sequence of the movement's journal: the reversal entries
// carry it and the header keeps it as its reversal sequence, losing its own journal.
TEST_P(DiarioPTG, ReversalTakesAJournalSequence)
{
  Contador(1, 6);
  Exec("INSERT INTO CLOTE (CODCOLIGADA, CODLOTE, VALOR) VALUES (1, 41, 0)");
  Exec(
      "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, CODFILIAL, NUMEROMOV, DATACONTABILIZACAO, CODDIARIO, SEQDIARIO) "
      "VALUES (1, 1, '2.2.01', 1, 'N1', :1, 'D1', 'A000003')",
      {QDateTime(QDate(2026, 3, 2), QTime())});
  Exec(
      "INSERT INTO ZMOVCONT (CODCOLIGADA, IDMOV, IDMOVCONT, TIPO, CODCOLCONTA, CODCONTA, VALOR, CODFILIAL, ATIVO) "
      "VALUES (1, 1, 1, 1, 1, '1.1', 10, 1, 1)");
  EstornaContabilidadeMov(41, 1, QStringLiteral("Estorno"), QDate(2026, 4, 2), QStringLiteral("N1"));
  auto e = OpenSQLQueryDB(Db, "SELECT CODDIARIO, SEQDIARIO, CREDITO FROM ZLCTLOTE WHERE CODLOTE = 41", {});
  EXPECT_EQ(e->FieldByName("CREDITO")->AsString(), QStringLiteral("1.1"));
  EXPECT_EQ(e->FieldByName("CODDIARIO")->AsString(), QStringLiteral("D1"));
  EXPECT_EQ(e->FieldByName("SEQDIARIO")->AsString(), QStringLiteral("A000007"));
  auto cab = OpenSQLQueryDB(Db, "SELECT CODDIARIO, SEQDIARIO, SEQDIARIOESTORNO FROM TMOV WHERE IDMOV = 1", {});
  EXPECT_TRUE(cab->FieldByName("CODDIARIO")->IsNull());
  EXPECT_TRUE(cab->FieldByName("SEQDIARIO")->IsNull());
  EXPECT_EQ(cab->FieldByName("SEQDIARIOESTORNO")->AsString(), QStringLiteral("A000007"));

  // a movement without a journal cannot be reversed in Portugal
  Exec("UPDATE ZMOVCONT SET ATIVO = 1");
  EXPECT_EQ(Erro([] { EstornaContabilidadeMov(41, 1, QString(), QDate(2026, 4, 2), QString()); }),
            QStringLiteral("Não foi possivel identificar diário para lançamento!"));
}

// A double-entry reversal is written from the entry mirror, which has no journal columns:
// its entry still carries the movement's journal and the reversal sequence.
TEST_P(DiarioPTG, DoubleEntryReversalFromTheMirrorCarriesTheJournal)
{
  ParametrosGeraisAtuais();
  Exec("UPDATE zPAR SET USARPARTIDADOBRADA = 1, USARCONTRAPARTIDA = 0 WHERE CODCOLIGADA = 1");
  LimpaCachesModulo();
  Contador(1, 8);
  Exec("INSERT INTO CLOTE (CODCOLIGADA, CODLOTE, VALOR) VALUES (1, 41, 0)");
  Exec(
      "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, CODFILIAL, NUMEROMOV, DATACONTABILIZACAO, CODDIARIO, SEQDIARIO) "
      "VALUES (1, 1, '2.2.01', 1, 'N1', :1, 'D1', 'A000003')",
      {QDateTime(QDate(2026, 3, 2), QTime())});
  for (int tipo : {1, 2})
    Exec(
        "INSERT INTO ZMOVCONT (CODCOLIGADA, IDMOV, IDMOVCONT, TIPO, CODCOLCONTA, CODCONTA, VALOR, CODFILIAL, "
        "LCTREFINT, ATIVO) VALUES (1, 1, :1, :2, 1, :3, 10, 1, 500, 1)",
        {tipo, tipo, tipo == 1 ? QStringLiteral("1.1") : QStringLiteral("2.1")});
  EstornaContabilidadeMov(41, 1, QStringLiteral("Estorno"), QDate(2026, 4, 2), QStringLiteral("N1"));
  auto e = OpenSQLQueryDB(Db, "SELECT DEBITO, CREDITO, CODDIARIO, SEQDIARIO FROM ZLCTLOTE WHERE CODLOTE = 41", {});
  ASSERT_EQ(e->RecordCount(), 1);
  EXPECT_EQ(e->FieldByName("DEBITO")->AsString(), QStringLiteral("2.1"));
  EXPECT_EQ(e->FieldByName("CREDITO")->AsString(), QStringLiteral("1.1"));
  EXPECT_EQ(e->FieldByName("CODDIARIO")->AsString(), QStringLiteral("D1"));
  EXPECT_EQ(e->FieldByName("SEQDIARIO")->AsString(), QStringLiteral("A000009"));
  EXPECT_EQ(Valor("SELECT SEQDIARIOESTORNO FROM TMOV WHERE IDMOV = 1").toString(), QStringLiteral("A000009"));
}

QX_INSTANTIATE_DB_TEST(DiarioPTG);
