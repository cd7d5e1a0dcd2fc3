#include "MDCacheTMV.h"
#include "MDEstoque.h"
#include "MDFORMUL.h"
#include "MDParametros.h"
#include "MDRegeraSaldos.h"
#include "QXFormula.h"
#include "QXSProgress.h"
#include "TipoMovimentoFixture.h"
#include "db/TField.h"
#include "ui/ScriptedDialogs.h"
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <tuple>

namespace {

QDateTime Dia(int D, int M = 6) { return QDateTime(QDate(2024, M, D), QTime(0, 0)); }

// Company 1 with branches 1 and 2 and their locations, products 10 (lots, M2), 11 (M2,
// bought in boxes of 2.5 M2) and 12 (grid); a purchase, a sale, a sales return and a
// transfer, each with the quantity slot 2 and the financial balance; the stock closed on
// 31/05/2024 and the movements applied by the stock engine.
class RegeraDb : public TipoMovimentoSession {
protected:
  void SetUp() override
  {
    TipoMovimentoSession::SetUp();
    // the log folder under a root of the test's own
    FRaizAnterior = qgetenv("QX_ROOT");
    ASSERT_TRUE(FRaiz.isValid());
    qputenv("QX_ROOT", FRaiz.path().toUtf8());
    Exec("DELETE FROM zPAR");
    Exec(
        "INSERT INTO zPAR (CODCOLIGADA, NUMDECVALORES, ARREDOUTRUNCA, NUMDECSALDO, NUMDECCUSTO, "
        "DATAFECHAMENTOESTOQUE, USAGRDNUMERADA) VALUES (1, 2, 'A', 4, 2, :1, 1)",
        {Dia(31, 5)});
    for (const char* sql : {
             "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 1, 'Matriz')",
             "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 2, 'Filial')",
             "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01', 'Pátio')",
             "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 2, '01', 'Loja')",
             "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('M2', 'Metro quadrado', 'M2', "
             "1)",
             "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('CX', 'Caixa', 'M2', 2.5)",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODUNDCONTROLE, CONTROLADOPORLOTE, TIPOCALCULOCUSTO) "
             "VALUES (1, 10, '01.001', 'M2', 1, 0)",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODUNDCONTROLE, TIPOCALCULOCUSTO) VALUES (1, 11, "
             "'01.002', 'M2', 0)",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODUNDCONTROLE, TIPOCALCULOCUSTO, CODGRD) VALUES (1, "
             "12, '01.003', 'M2', 0, 'G1')",
             "INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, IDPRD, NUMLOTE, IDSTATUS) VALUES (1, 501, 10, 'B-501', 1)",
             "INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, IDPRD, NUMLOTE, IDSTATUS) VALUES (1, 502, 10, 'B-502', 1)",
         })
      Exec(QString::fromUtf8(sql));
    InsereTipo(1, QStringLiteral("1.1.01"),
               {{"EFEITOSALDOA2", "A"}, {"EFEITOSALDOB2", "A"}, {"CODFRMVALORFINANC", "VF"}, {"EDICAOITMMOVGRD", 1}});
    InsereTipo(1, QStringLiteral("2.2.01"), {{"EFEITOSALDOA2", "D"}, {"EFEITOSALDOB2", "D"}, {"EDICAOITMMOVGRD", 1}});
    InsereTipo(1, QStringLiteral("1.2.02"),
               {{"EFEITOSALDOA2", "A"}, {"EFEITOSALDOB2", "A"}, {"DEVOLUCAO", 1}, {"CODFRMVALORFINANC", "VD"}});
    InsereTipo(1, QStringLiteral("3.1.01"), {{"EFEITOSALDOA2", "D"}, {"EFEITOSALDOB2", "D"}});
    LimpaCachesModulo();
    RegistraFuncoesBase();
    Motor = std::make_unique<tTFormula>(Main->DatabaseName, QStringLiteral("T"), 1);
    Formula(QStringLiteral("VF"), QStringLiteral("180"));
    Formula(QStringLiteral("VD"), QStringLiteral("20"));
  }
  void TearDown() override
  {
    Motor.reset();
    if (FRaizAnterior.isNull())
      qunsetenv("QX_ROOT");
    else
      qputenv("QX_ROOT", FRaizAnterior);
    TipoMovimentoSession::TearDown();
  }
  void Formula(const QString& Codigo, const QString& Texto)
  {
    Exec("DELETE FROM GFORMULA WHERE CODCOLIGADA = 1 AND CODIGO = :1", {Codigo});
    Exec("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', :1, :2, :3)",
         {Codigo, Codigo, Texto});
  }
  void Movimento(int IdMov, const QString& CodTmv, const QDateTime& Data)
  {
    Exec(
        "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, NUMEROMOV, SERIE, STATUS, CODFILIAL, CODLOC, CODFILIALDESTINO, "
        "CODLOCDESTINO, DATAMOVIMENTO, DATAEMISSAO) VALUES (1, :1, :2, :3, 'A', 'A', 1, '01', 2, '01', :4, :5)",
        {IdMov, CodTmv, QString::number(IdMov), Data, Data});
  }
  void Item(int IdMov, int Seq, int IdPrd, double Quantidade, const QString& CodUnd = QStringLiteral("M2"))
  {
    Exec(
        "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, CODUND, CODLOC) "
        "VALUES (1, :1, :2, :3, :4, :5, :6, '01')",
        {IdMov, Seq, Seq, IdPrd, Quantidade, CodUnd});
  }
  void LoteItem(int IdMov, int Seq, int IdLote, double Q)
  {
    Exec("INSERT INTO TITMLOTEPRD (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE, QUANTIDADE2) VALUES (1, :1, :2, :3, :4)",
         {IdMov, Seq, IdLote, Q});
  }
  void GradeItem(int IdMov, int Seq, int NSeqGrd, double Q)
  {
    Exec(
        "INSERT INTO TITMMOVGRD (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD, CODGRD, NSEQITMGRD, QUANTIDADE) VALUES (1, "
        ":1, :2, 12, 'G1', :3, :4)",
        {IdMov, Seq, NSeqGrd, Q});
  }
  void Aplica(int IdMov)
  {
    std::unique_ptr<TQXSQuery> cab =
        OpenSQLQuery(QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = :1"), {IdMov});
    TTMV* tmv = CacheTMV()->GetTMV(cab->FieldByName(QStringLiteral("CODTMV"))->AsString());
    TEstoque::AtualizaEstoqueMov(cab.get(), tmv, false, nullptr, true);
  }
  // Purchases, a sale, a return and a transfer of 15 to 18/06/2024, applied in order.
  void Movimentos()
  {
    Movimento(1, QStringLiteral("1.1.01"), Dia(15));
    Item(1, 1, 10, 10);
    LoteItem(1, 1, 501, 6);
    LoteItem(1, 1, 502, 4);
    Item(1, 2, 11, 4, QStringLiteral("CX"));
    Item(1, 3, 12, 5);
    GradeItem(1, 3, 1, 3);
    GradeItem(1, 3, 2, 2);
    Movimento(2, QStringLiteral("2.2.01"), Dia(16));
    Item(2, 1, 10, 3);
    LoteItem(2, 1, 501, 3);
    Item(2, 2, 12, 1);
    GradeItem(2, 2, 2, 1);
    Movimento(3, QStringLiteral("1.2.02"), Dia(17));
    Item(3, 1, 10, 1);
    LoteItem(3, 1, 501, 1);
    Movimento(4, QStringLiteral("3.1.01"), Dia(18));
    Item(4, 1, 11, 2);
    for (int id = 1; id <= 4; ++id)
      Aplica(id);
  }
  void Regera(bool Forcar = true, bool SoFicha = false, const QString& Quais = QStringLiteral("T"),
              TQXSProgress* Progresso = nullptr, IJobRegeraSaldos* Job = nullptr, bool Exclusivo = false, int Saldo = 2)
  {
    LimpaCachesModulo();
    RegeraSaldosECustos(Quais, QString(), QString(), Saldo, false, SoFicha, Exclusivo, Forcar, true, false, Progresso,
                        false, QStringLiteral("0"), Job);
  }
  QString Linhas(const QString& Sql)
  {
    QStringList r;
    for (const QVariantList& l : qxtest::SelectAll(*Db, Sql)) {
      QStringList c;
      for (const QVariant& v : l)
        c << (v.isNull()                         ? QStringLiteral("-")
              : v.typeId() == QMetaType::QString ? v.toString()
                                                 : QString::number(v.toDouble()));
      r << c.join(u'/');
    }
    return r.join(u' ');
  }
  // Everything the engine writes that the recalculation rewrites.
  QString Estado()
  {
    return Linhas(QStringLiteral("SELECT IDPRD, CODFILIAL, CODLOC, SALDOFISICO2, SALDOFINANCEIRO2, CUSTOMEDIO, "
                                 "CUSTOUNITARIO FROM TPRDLOC ORDER BY IDPRD, CODFILIAL, CODLOC")) +
           QStringLiteral(" | ") +
           Linhas(QStringLiteral("SELECT IDLOTE, CODFILIAL, CODLOC, SALDOFISICO2 FROM TLOTEPRDLOC ORDER BY IDLOTE")) +
           QStringLiteral(" | ") +
           Linhas(QStringLiteral("SELECT CODGRD, NSEQITMGRD, SALDOFISICO2 FROM TITMGRDPRDLOC ORDER BY NSEQITMGRD")) +
           QStringLiteral(" | ") +
           Linhas(QStringLiteral("SELECT IDPRD, SALDOGERALFISICO, SALDOGERALFINANC FROM TPRD ORDER BY IDPRD")) +
           QStringLiteral(" | ") +
           Linhas(QStringLiteral("SELECT IDMOV, NSEQITMMOV, VALORUNITARIO, VALORFINANCEIRO FROM TITMMOV ORDER BY "
                                 "IDMOV, NSEQITMMOV"));
  }
  QVariant Valor(const QString& Sql, const QVariantList& Valores = {})
  {
    return ExecSQLValorDB(Db, Sql, Valores, QVariant());
  }
  QString Arquivo(const QString& Nome)
  {
    QFile f(QDir(PastaLogRegerar()).filePath(Nome));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }

  std::unique_ptr<tTFormula> Motor;
  QTemporaryDir FRaiz;
  QByteArray FRaizAnterior;
};

// The engine's balances, costs and item values spoiled by hand come back from a full run:
// average cost product, lots, grid, a unit with a factor, a return and a "3.1" transfer; a
// second run changes nothing.
TEST_P(RegeraDb, FullRunGivesBackWhatTheEngineWrote)
{
  Movimentos();
  const QString engine = Estado();
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDPRD, CODFILIAL, SALDOFISICO2, SALDOFINANCEIRO2 FROM TPRDLOC ORDER BY "
                                  "IDPRD, CODFILIAL")),
            QStringLiteral("10/1/8/146 11/1/8/144 11/2/2/36 12/1/4/144"));
  Exec("UPDATE TPRDLOC SET SALDOFISICO2 = 99, SALDOFINANCEIRO2 = 1, CUSTOMEDIO = 5, CUSTOUNITARIO = 0");
  Exec("UPDATE TLOTEPRDLOC SET SALDOFISICO2 = 0");
  Exec("UPDATE TITMGRDPRDLOC SET SALDOFISICO2 = 7");
  Exec("UPDATE TPRD SET SALDOGERALFISICO = 3, SALDOGERALFINANC = 3");
  Exec("UPDATE TITMMOV SET VALORUNITARIO = 1, VALORFINANCEIRO = 1 WHERE IDMOV IN (1, 2)");
  Regera();
  EXPECT_EQ(Estado(), engine);
  const QString ficha =
      Linhas(QStringLiteral("SELECT IDPRD, IDMOV, SEQUENCIAL FROM TRELSLD ORDER BY IDPRD, IDMOV, "
                            "CODFILIAL"));
  Regera();
  EXPECT_EQ(Estado(), engine);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDPRD, IDMOV, SEQUENCIAL FROM TRELSLD ORDER BY IDPRD, IDMOV, CODFILIAL")),
            ficha);
  // the log and the summary of the run, in the log folder
  ASSERT_EQ(ArquivosUltimaRegeracao().size(), 2);
  for (const QString& f : ArquivosUltimaRegeracao())
    EXPECT_EQ(QFileInfo(f).absolutePath(), QDir(PastaLogRegerar()).absolutePath());
  EXPECT_TRUE(Arquivo(QFileInfo(ArquivosUltimaRegeracao().last()).fileName())
                  .startsWith(QStringLiteral("Hora de início do processo: ")));
}

// The stock card: one row per item and side with the balance before, the movement and the
// balance after; returns as negative exits; the transfer's two sides each with their own
// sequence; lot and grid rows in quantities.
TEST_P(RegeraDb, StockCardRows)
{
  Movimentos();
  Regera();
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDMOV, SEQUENCIAL, SALDOANTERIOR, QTDECOMSINAL, VALORFINCOMSINAL, "
                                  "QTDEENTRADA, CUSTOUNITARIO, QTDESAIDA, CUSTOMEDITEM, TOTALSAIDA, SALDOMOV, "
                                  "CUSTOMEDMOV, TOTALMOV FROM TRELSLD WHERE IDPRD = 10 ORDER BY SEQUENCIAL")),
            QStringLiteral("1/1/0/10/180/10/18/-/-/-/10/18/180 "
                           "2/2/10/-3/-54/-/-/3/18/54/7/18/126 "
                           "3/3/7/1/20/-/-/-1/-18/-20/8/18.25/146"));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDMOV, CODFILIAL, SEQUENCIAL, QTDECOMSINAL, TOTALMOV FROM TRELSLD WHERE "
                                  "IDPRD = 11 ORDER BY IDMOV, CODFILIAL")),
            QStringLiteral("1/1/1/10/180 4/1/2/-2/144 4/2/1/2/36"));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDLOTE, IDMOV, SEQUENCIAL, SALDOANTERIOR, QTDEENTRADA, QTDESAIDA, SALDOMOV "
                                  "FROM TRELSLDLOTE ORDER BY IDLOTE, SEQUENCIAL")),
            QStringLiteral("501/1/1/0/6/-/6 501/2/2/6/-/3/3 501/3/3/3/1/-/4 502/1/1/0/4/-/4"));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT NSEQITMGRD, IDMOV, SEQUENCIAL, QTDECOMSINAL, SALDOMOV FROM TRELSLDGRD "
                                  "ORDER BY NSEQITMGRD, SEQUENCIAL")),
            QStringLiteral("1/1/1/3/3 2/1/1/2/2 2/2/2/-1/1"));
}

// A product changed after the closing keeps its card rows up to the day before the change
// and takes them as its base: later rows are rebuilt with their sequences continued; the
// card-only mode rewrites the card from the stored values and leaves balances alone.
TEST_P(RegeraDb, BaseFromTheCardAndCardOnlyMode)
{
  Movimentos();
  Regera();
  const QString estado = Estado();
  Exec("UPDATE TPRD SET DATAPRIMEIRAALT = :1", {Dia(17)});
  Exec("UPDATE TRELSLD SET CUSTOREPOSICAOB = 1 WHERE IDMOV IN (1, 2)");
  Exec("UPDATE TPRDLOC SET SALDOFISICO2 = 99, SALDOFINANCEIRO2 = 1");
  Regera(false);
  EXPECT_EQ(Estado(), estado);
  // rows up to 16/06 kept (their mark stays), the later ones written again after them
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDMOV, SEQUENCIAL, CUSTOREPOSICAOB FROM TRELSLD WHERE IDPRD = 10 ORDER BY "
                                  "SEQUENCIAL")),
            QStringLiteral("1/1/1 2/2/1 3/3/0"));

  Exec("UPDATE TPRDLOC SET SALDOFISICO2 = 99");
  Exec("DELETE FROM TRELSLD");
  Regera(true, true);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDMOV, SALDOMOV, TOTALMOV FROM TRELSLD WHERE IDPRD = 10 ORDER BY "
                                  "SEQUENCIAL")),
            QStringLiteral("1/10/180 2/7/126 3/8/146"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT MIN(SALDOFISICO2) FROM TPRDLOC")).toDouble(), 99);
}

// Failures: no closing date stops before anything is written; a product whose unit is not
// registered is rolled back whole and named while the others are written; a location
// missing from the registry keeps its row and is named; an exclusive run puts the closing
// date back.
TEST_P(RegeraDb, FailuresAreReportedAndChangeNothingOfTheFailedProduct)
{
  Movimentos();
  Exec("UPDATE TPRDLOC SET SALDOFISICO2 = 99");
  Exec("UPDATE zPAR SET DATAFECHAMENTOESTOQUE = NULL");
  try {
    Regera();
    ADD_FAILURE() << "sem data de fechamento";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Antes de prosseguir informe a Data de Fechamento de Estoque")));
  }
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TPRDLOC WHERE SALDOFISICO2 = 99")).toInt(), 4);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TRELSLD")).toInt(), 0);

  Exec("UPDATE zPAR SET DATAFECHAMENTOESTOQUE = :1", {Dia(31, 5)});
  Exec("UPDATE TITMMOV SET CODUND = 'XX' WHERE IDMOV = 4");
  Exec("INSERT INTO TPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, SALDOFISICO2) VALUES (1, 10, 1, '99', 5)");
  Regera(true, false, QStringLiteral("T"), nullptr, nullptr, true);
  // product 11 failed: nothing of its replay stays
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TPRDLOC WHERE IDPRD = 11 AND SALDOFISICO2 = 99")).toInt(), 2);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TRELSLD WHERE IDPRD = 11")).toInt(), 0);
  // the others were written; the unregistered location kept as it was
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODLOC, SALDOFISICO2 FROM TPRDLOC WHERE IDPRD = 10 ORDER BY CODLOC")),
            QStringLiteral("01/8 99/5"));
  const QString info = Arquivo(QFileInfo(ArquivosUltimaRegeracao().last()).fileName());
  EXPECT_TRUE(info.contains(QStringLiteral("Não foram regerados os dados do produto 01.002 - \r\nMensagem original:")))
      << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("1 - 99"))) << info.toStdString();
  EXPECT_EQ(Valor(QStringLiteral("SELECT DATAFECHAMENTOESTOQUE FROM zPAR")).toDateTime(), Dia(31, 5));
}

// Job kind: parameters by name, a cancelled queue row stops before the next product; the
// progress window cancelled finishes the current product and raises.
TEST_P(RegeraDb, JobAndProgressCancellation)
{
  Movimentos();
  Exec("UPDATE TPRDLOC SET SALDOFISICO2 = 99");
  Exec("INSERT INTO GJOBQUEUE (IDQUEUE, CODSISTEMA, STATUS) VALUES (7, 'T', 0)");
  TJobRegeraSaldosECustos job(7, QStringLiteral("QUAISPRODUTOS=F;PRODUTOINI=01.001;PRODUTOFIM=01.002;QUALSALDO=2;"
                                                "FORCARREGERACAOTOTAL=1"));
  EXPECT_EQ(job.Parametro(QStringLiteral("produtofim")), QStringLiteral("01.002"));
  LimpaCachesModulo();
  EXPECT_EQ(job.Executa(), 0);
  EXPECT_EQ(job.Log,
            (QStringList{QStringLiteral("Regerando Saldos e Custos: "), QStringLiteral("Saldos e Custos Regerados.")}));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDPRD, SALDOFISICO2 FROM TPRDLOC ORDER BY IDPRD, CODFILIAL")),
            QStringLiteral("10/8 11/8 11/2 12/99"));
  EXPECT_FALSE(job.JobCancelado());
  Exec("UPDATE TPRDLOC SET SALDOFISICO2 = 99");
  Exec("UPDATE GJOBQUEUE SET STATUS = -1");
  EXPECT_TRUE(job.JobCancelado());
  EXPECT_EQ(job.Executa(), 0);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TPRDLOC WHERE SALDOFISICO2 = 99")).toInt(), 4);

  qxui::Script script;
  script.Answer(mrYes, QStringLiteral("Confirma o cancelamento do processo?"));
  TQXSProgress progresso;
  progresso.Window()->RequestCancel();
  try {
    Regera(true, false, QStringLiteral("T"), &progresso);
    ADD_FAILURE() << "sem interrupção";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Processo de regerar saldos interrompido pelo usuário."));
  }
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDPRD, SALDOFISICO2 FROM TPRDLOC ORDER BY IDPRD, CODFILIAL")),
            QStringLiteral("10/8 11/99 11/99 12/99"));
  EXPECT_TRUE(Arquivo(QFileInfo(ArquivosUltimaRegeracao().last()).fileName())
                  .contains(QStringLiteral("Processo de regerar saldos interrompido pelo usuário.")));
}

// The order of the replay, as a table: on one day entries before exits whatever the ids;
// with monthly average cost the month's entries before its exits; with one closing date
// per slot a run of slot 5 moves that slot alone and clears only its mark.
TEST_P(RegeraDb, ReplayOrder)
{
  InsereTipo(1, QStringLiteral("1.1.05"),
             {{"EFEITOSALDOA2", "A"}, {"EFEITOSALDOA5", "A"}, {"EFEITOSALDOB2", "A"}, {"CODFRMVALORFINANC", "VF"}});
  struct Caso {
    const char* Nome;
    const char* Parametros;
    QList<std::tuple<int, const char*, int, double>> Movimentos;  // id, type, day, quantity
    int Saldo;
    const char* Ficha;  // IDMOV/SALDO/SEQUENCIAL/SALDOMOV/TOTALMOV
    const char* Local;  // SALDOFISICO2/SALDOFISICO5/SALDOFINANCEIRO2
  };
  const Caso casos[] = {
      {"mesmo dia", "", {{20, "2.2.01", 20, 2}, {21, "1.1.01", 20, 10}}, 2, "21/2/1/10/180 20/2/2/8/144", "8/0/144"},
      {"custo médio mensal",
       "CALCCUSTOMEDIOMENSAL = 1",
       {{20, "2.2.01", 5, 2}, {21, "1.1.01", 20, 10}},
       2,
       "21/2/1/10/180 20/2/2/8/144",
       "8/0/144"},
      {"saldo 5",
       "FECHAESTOQUEPORSALDO = 1, DATAFECHAMENTOESTOQUE5 = DATAFECHAMENTOESTOQUE",
       {{20, "1.1.05", 20, 3}},
       5,
       "20/5/1/3/-",
       "0/3/0"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    for (const char* t : {"TRELSLD", "TPRDLOC", "TITMMOV", "TMOV"})
      Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    Exec("UPDATE zPAR SET CALCCUSTOMEDIOMENSAL = 0, FECHAESTOQUEPORSALDO = 0");
    if (*c.Parametros)
      Exec(QStringLiteral("UPDATE zPAR SET ") + QLatin1String(c.Parametros));
    Exec("UPDATE TPRD SET RECALCSALDO2 = 1, RECALCSALDO5 = 1");
    for (const auto& [id, tipo, dia, q] : c.Movimentos) {
      Movimento(id, QString::fromLatin1(tipo), Dia(dia));
      Item(id, 1, 11, q);
    }
    Regera(true, false, QStringLiteral("T"), nullptr, nullptr, false, c.Saldo);
    EXPECT_EQ(Linhas(QStringLiteral("SELECT IDMOV, SALDO, SEQUENCIAL, SALDOMOV, TOTALMOV FROM TRELSLD WHERE IDPRD = "
                                    "11 ORDER BY SALDO, SEQUENCIAL")),
              QString::fromUtf8(c.Ficha));
    EXPECT_EQ(Linhas(QStringLiteral("SELECT SALDOFISICO2, SALDOFISICO5, SALDOFINANCEIRO2 FROM TPRDLOC WHERE IDPRD = "
                                    "11")),
              QString::fromUtf8(c.Local));
    EXPECT_EQ(Linhas(QStringLiteral("SELECT RECALCSALDO2, RECALCSALDO5 FROM TPRD WHERE IDPRD = 11")),
              c.Saldo == 5 ? QStringLiteral("1/0") : QStringLiteral("0/0"));
  }
}

// An entry's formula reads the item it values: items of two products share the movements,
// each valued by its own quantity and price, on the first run (values written) and on the
// second (nothing to write).
TEST_P(RegeraDb, EntryFormulasReadTheirOwnItem)
{
  Motor.reset();
  RegistraCatalogoMovimento(FuncoesFormula());
  Motor = std::make_unique<tTFormula>(Main->DatabaseName, QStringLiteral("T"), 1);
  Formula(QStringLiteral("VF"), QStringLiteral("KQT * KPU"));
  Exec(
      "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODUNDCONTROLE, TIPOCALCULOCUSTO) VALUES (1, 13, '01.004', "
      "'M2', 0)");
  struct Linha {
    int IdMov, Seq, IdPrd;
    double Quantidade, Preco;
  };
  const Linha itens[] = {
      {30, 1, 11, 4, 2.5}, {30, 2, 13, 3, 7}, {31, 1, 13, 5, 1.2}, {31, 2, 11, 2, 9}, {32, 1, 11, 1, 50}};
  Movimento(30, QStringLiteral("1.1.01"), Dia(10));
  Movimento(31, QStringLiteral("1.1.01"), Dia(12));
  Movimento(32, QStringLiteral("2.2.01"), Dia(14));
  for (const Linha& i : itens)
    Exec(
        "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, PRECOUNITARIO, "
        "CODUND, CODLOC) VALUES (1, :1, :2, :2, :3, :4, :5, 'M2', '01')",
        {i.IdMov, i.Seq, i.Seq, i.IdPrd, i.Quantidade, i.Preco});
  const QString valores = QStringLiteral("30/1/2.5/10 30/2/7/21 31/1/1.2/6 31/2/9/18 32/1/4.67/4.67");
  const QString locais = QStringLiteral("11/5/23.33 13/8/27");
  for (int rodada = 1; rodada <= 2; ++rodada) {
    SCOPED_TRACE(rodada);
    Regera();
    EXPECT_EQ(Linhas(QStringLiteral("SELECT IDMOV, NSEQITMMOV, VALORUNITARIO, VALORFINANCEIRO FROM TITMMOV ORDER BY "
                                    "IDMOV, NSEQITMMOV")),
              valores);
    EXPECT_EQ(Linhas(QStringLiteral("SELECT IDPRD, SALDOFISICO2, SALDOFINANCEIRO2 FROM TPRDLOC ORDER BY IDPRD")),
              locais);
  }
}

// A history longer than the rows the card writes at a time: every item and lot row on the
// card, the sequences unbroken and the balances carried to the last row.
TEST_P(RegeraDb, CardOfALongHistory)
{
  for (int m = 1; m <= 30; ++m) {
    const bool compra = m % 2 == 1;
    Movimento(100 + m, compra ? QStringLiteral("1.1.01") : QStringLiteral("2.2.01"), Dia(m));
    Item(100 + m, 1, 10, compra ? 3 : 1);
    LoteItem(100 + m, 1, 501, compra ? 3 : 1);
    Item(100 + m, 2, 11, compra ? 3 : 1);
  }
  Regera();
  const char* const consultas[][2] = {
      {"SELECT COUNT(*), MIN(SEQUENCIAL), MAX(SEQUENCIAL), SUM(QTDECOMSINAL) FROM TRELSLD WHERE IDPRD = 10",
       "30/1/30/30"},
      {"SELECT COUNT(*), MIN(SEQUENCIAL), MAX(SEQUENCIAL), SUM(QTDECOMSINAL) FROM TRELSLD WHERE IDPRD = 11",
       "30/1/30/30"},
      {"SELECT COUNT(*), MIN(SEQUENCIAL), MAX(SEQUENCIAL), SUM(QTDECOMSINAL) FROM TRELSLDLOTE", "30/1/30/30"},
      {"SELECT IDPRD, SALDOMOV, TOTALMOV FROM TRELSLD WHERE SEQUENCIAL = 30 ORDER BY IDPRD", "10/30/1800 11/30/1800"},
      {"SELECT IDMOV, SALDOMOV FROM TRELSLDLOTE WHERE SEQUENCIAL IN (25, 26, 30) ORDER BY SEQUENCIAL",
       "125/27 126/26 130/30"},
      {"SELECT IDPRD, SALDOFISICO2 FROM TPRDLOC ORDER BY IDPRD", "10/30 11/30"},
  };
  for (const auto& [sql, esperado] : consultas)
    EXPECT_EQ(Linhas(QString::fromUtf8(sql)), QString::fromUtf8(esperado)) << sql;
}

// Branch cost mode: the purchase and the transfer to branch 2 applied by the engine, the
// branch costs and location balances spoiled; a full run writes back what the engine kept.
TEST_P(RegeraDb, BranchCostsComeBack)
{
  Exec("UPDATE zPAR SET DATACONVCUSTOFILIAL = :1", {Dia(1, 1)});
  LimpaCachesModulo();
  Movimento(1, QStringLiteral("1.1.01"), Dia(15));
  Item(1, 1, 11, 4, QStringLiteral("CX"));
  Movimento(4, QStringLiteral("3.1.01"), Dia(18));
  Item(4, 1, 11, 2);
  Aplica(1);
  Aplica(4);
  auto filiais = [this] {
    return Linhas(QStringLiteral("SELECT CODFILIAL, SALDOFISICO, SALDOFINANCEIRO, CUSTOMEDIO FROM TPRDCUSTOFILIAL "
                                 "WHERE IDPRD = 11 ORDER BY CODFILIAL")) +
           QStringLiteral(" | ") + Estado();
  };
  const QString engine = filiais();
  EXPECT_TRUE(engine.startsWith(QStringLiteral("1/8/144/18 2/2/36/18 | "))) << engine.toStdString();
  Exec("UPDATE TPRDCUSTOFILIAL SET SALDOFISICO = 1, SALDOFINANCEIRO = 1, CUSTOMEDIO = 1");
  Exec("UPDATE TPRDLOC SET SALDOFISICO2 = 99, SALDOFINANCEIRO2 = 1, CUSTOMEDIO = 5");
  LimpaCachesModulo();
  // the product of the movements alone (a code range of one code)
  RegeraSaldosECustos(QStringLiteral("F"), QStringLiteral("01.002"), QStringLiteral("01.002"), 2, false, false, false,
                      true, false, false, nullptr, false, QStringLiteral("0"), nullptr);
  EXPECT_EQ(filiais(), engine);
}

// Products replayed one after another may share a commit: a product whose own writes are
// refused only at the commit (a reservation left on a location row it no longer holds)
// fails alone and is named; the products replayed with it are written.
TEST_P(RegeraDb, AProductRefusedAtTheCommitFailsAlone)
{
  Movimentos();
  Regera();
  const QString limpo = Linhas(QStringLiteral(
      "SELECT IDPRD, CODFILIAL, CODLOC, SALDOFISICO2, SALDOFINANCEIRO2 FROM TPRDLOC WHERE IDPRD <> 11 ORDER BY IDPRD, "
      "CODFILIAL, CODLOC"));
  Exec("INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '02', 'Galpão')");
  Exec("INSERT INTO TPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, SALDOFISICO2) VALUES (1, 11, 1, '02', 0)");
  Exec(
      "INSERT INTO TRESERVALOC (CODCOLIGADA, IDRESERVA, IDPRD, CODFILIAL, CODLOC, QTDE) VALUES (1, 1, 11, 1, '02', 1)");
  Exec("UPDATE TPRDLOC SET SALDOFISICO2 = 99");
  Regera();
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODFILIAL, CODLOC, SALDOFISICO2 FROM TPRDLOC WHERE IDPRD = 11 ORDER BY "
                                  "CODFILIAL, CODLOC")),
            QStringLiteral("1/01/99 1/02/99 2/01/99"));
  EXPECT_EQ(Linhas(QStringLiteral(
                "SELECT IDPRD, CODFILIAL, CODLOC, SALDOFISICO2, SALDOFINANCEIRO2 FROM TPRDLOC WHERE IDPRD <> 11 "
                "ORDER BY IDPRD, CODFILIAL, CODLOC")),
            limpo);
  const QString info = Arquivo(QFileInfo(ArquivosUltimaRegeracao().last()).fileName());
  EXPECT_TRUE(info.contains(QStringLiteral("Não foram regerados os dados do produto 01.002 - "))) << info.toStdString();
  EXPECT_FALSE(info.contains(QStringLiteral("produto 01.001 - "))) << info.toStdString();
  EXPECT_FALSE(info.contains(QStringLiteral("produto 01.003 - "))) << info.toStdString();
}

// A service product takes part only when the parameter says so: left out, its items are
// not replayed and it keeps no card rows; taken in, it is replayed like the others.
TEST_P(RegeraDb, ServicesTakePartByTheParameter)
{
  Movimentos();
  Exec("UPDATE TPRD SET TIPO = 'S' WHERE IDPRD = 12");
  for (const auto& [consiste, fichas, locais] : {std::tuple{0, 0, 0}, std::tuple{1, 2, 1}}) {
    Exec("UPDATE zPAR SET CONSISTESLDSERVICOS = :1", {consiste});
    Regera();
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TRELSLD WHERE IDPRD = 12")).toInt(), fichas) << consiste;
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TPRDLOC WHERE IDPRD = 12")).toInt(), locais) << consiste;
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TRELSLD WHERE IDPRD = 11")).toInt(), 3) << consiste;
  }
}

// What the replay reads of a movement type (its effects, its flags) is read again by the
// next run: a type changed between two runs moves the balances its new way.
TEST_P(RegeraDb, ATypeChangedBetweenTwoRunsIsReadAgain)
{
  Movimentos();
  const QString saldo =
      QStringLiteral("SELECT SALDOFISICO2 FROM TPRDLOC WHERE IDPRD = 10 AND CODFILIAL = 1 AND CODLOC = '01'");
  Regera();
  EXPECT_EQ(Valor(saldo).toDouble(), 8);
  Exec("UPDATE TITMTMV SET EFEITOSALDOA2 = 'A', EFEITOSALDOB2 = 'A' WHERE CODTMV = '2.2.01'");
  Regera();
  EXPECT_EQ(Valor(saldo).toDouble(), 14);
  const QString entradaDaDevolucao =
      QStringLiteral("SELECT COUNT(*) FROM TRELSLD WHERE IDPRD = 10 AND IDMOV = 3 AND QTDEENTRADA = 1");
  EXPECT_EQ(Valor(entradaDaDevolucao).toInt(), 0);
  Exec("UPDATE TITMTMV SET DEVOLUCAO = 0 WHERE CODTMV = '1.2.02'");
  Regera();
  EXPECT_EQ(Valor(saldo).toDouble(), 14);
  EXPECT_EQ(Valor(entradaDaDevolucao).toInt(), 1);
}

QX_INSTANTIATE_DB_TEST(RegeraDb);

}  // namespace
