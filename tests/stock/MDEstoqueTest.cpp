#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDEstoque.h"
#include "MDEstoqueInterface.h"
#include "MDFORMUL.h"
#include "MDParametros.h"
#include "MDRegistroEstoque.h"
#include "QXFormula.h"
#include "QXSLeituras.h"
#include "RastroSqlite.h"
#include "TempRoot.h"
#include "TipoMovimentoFixture.h"
#include "db/TField.h"
#include "db/sqlite/SqliteBackend.h"
#include "ui/ScriptedDialogs.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QDateTime>
#include <QtCore/QRegularExpression>
#include <sqlite3.h>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Company 1 with branches 1 and 2, locations "01" and "02", products 10 (lots, control unit
// M2) and 11 (M2), units M2 and CX (2.5 M2), a purchase 1.1.01, a sale 2.2.01 and a
// transfer 3.1.01 (slot 2 and the financial balance), and the movement formula engine.
class EstoqueDb : public TipoMovimentoSession {
protected:
  void SetUp() override
  {
    TipoMovimentoSession::SetUp();
    Exec("DELETE FROM zPAR");
    Exec(
        "INSERT INTO zPAR (CODCOLIGADA, NUMDECVALORES, ARREDOUTRUNCA, NUMDECSALDO, NUMDECCUSTO) VALUES (1, 2, 'A', 4, "
        "2)");
    for (const char* sql : {
             "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 1, 'Matriz')",
             "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 2, 'Filial')",
             "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01', 'Pátio')",
             "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '02', 'Galpão')",
             "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 2, '01', 'Loja')",
             "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('M2', 'Metro quadrado', 'M2', "
             "1)",
             "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('CX', 'Caixa', 'M2', 2.5)",
             "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('KG', 'Quilo', 'KG', 1)",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODUNDCONTROLE, CONTROLADOPORLOTE, TIPOCALCULOCUSTO) "
             "VALUES (1, 10, '01.001', 'M2', 1, 0)",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODUNDCONTROLE, TIPOCALCULOCUSTO) VALUES (1, 11, "
             "'01.002', 'M2', 0)",
             "INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, IDPRD, NUMLOTE, IDSTATUS) VALUES (1, 501, 10, 'B-501', 1)",
             "INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, IDPRD, NUMLOTE, IDSTATUS) VALUES (1, 502, 10, 'B-502', 1)",
         })
      Exec(QString::fromUtf8(sql));
    InsereTipo(1, QStringLiteral("1.1.01"),
               {{"EFEITOSALDOA2", "A"}, {"EFEITOSALDOB2", "A"}, {"CODFRMVALORFINANC", "VF"}});
    InsereTipo(1, QStringLiteral("2.2.01"), {{"EFEITOSALDOA2", "D"}, {"EFEITOSALDOB2", "D"}});
    InsereTipo(1, QStringLiteral("3.1.01"), {{"EFEITOSALDOA2", "D"}, {"EFEITOSALDOB2", "D"}});
    LimpaCachesModulo();
    RegistraFuncoesBase();
    Motor = std::make_unique<tTFormula>(Main->DatabaseName, QStringLiteral("T"), 1);
    Formula(QStringLiteral("VF"), QStringLiteral("180"));
  }
  void TearDown() override
  {
    Motor.reset();
    TipoMovimentoSession::TearDown();
  }

  void Formula(const QString& Codigo, const QString& Texto)
  {
    Exec("DELETE FROM GFORMULA WHERE CODCOLIGADA = 1 AND CODIGO = :1", {Codigo});
    Exec("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', :1, :2, :3)",
         {Codigo, Codigo, Texto});
  }

  // A movement of 15/06/2024 at branch 1, location "01" (destination branch 2, "01").
  void Movimento(int IdMov, const QString& CodTmv, const QString& CodLoc = QStringLiteral("01"))
  {
    Exec(
        "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, NUMEROMOV, SERIE, STATUS, CODFILIAL, CODLOC, CODFILIALDESTINO, "
        "CODLOCDESTINO, DATAMOVIMENTO, DATAEMISSAO) VALUES (1, :1, :2, :3, 'A', 'A', 1, :4, 2, '01', :5, :6)",
        {IdMov, CodTmv, QString::number(IdMov), CodLoc, QDateTime(QDate(2024, 6, 15), QTime(0, 0)),
         QDateTime(QDate(2024, 6, 15), QTime(0, 0))});
  }
  void Item(int IdMov, int Seq, int IdPrd, double Quantidade, const QString& CodUnd = QStringLiteral("M2"),
            double ValorFinanceiro = 0)
  {
    Exec(
        "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, CODUND, CODLOC, "
        "VALORFINANCEIRO) VALUES (1, :1, :2, :3, :4, :5, :6, '01', :7)",
        {IdMov, Seq, Seq, IdPrd, Quantidade, CodUnd, ValorFinanceiro});
  }
  void Aplica(int IdMov, bool Estorno = false)
  {
    std::unique_ptr<TQXSQuery> cab =
        OpenSQLQuery(QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = :1"), {IdMov});
    TTMV* tmv = CacheTMV()->GetTMV(cab->FieldByName(QStringLiteral("CODTMV"))->AsString());
    TEstoque::AtualizaEstoqueMov(cab.get(), tmv, Estorno, nullptr, true);
  }
  // "filial/local:saldo2/financeiro" of every location row of the product.
  QString Saldos(int IdPrd)
  {
    QStringList r;
    for (const QVariantList& l : qxtest::SelectAll(
             *Db, QStringLiteral("SELECT CODFILIAL, CODLOC, SALDOFISICO2, SALDOFINANCEIRO2 FROM TPRDLOC WHERE IDPRD = "
                                 "%1 ORDER BY CODFILIAL, CODLOC")
                      .arg(IdPrd)))
      r << QStringLiteral("%1/%2:%3/%4").arg(l[0].toInt()).arg(l[1].toString()).arg(l[2].toDouble()).arg(l[3].toDouble());
    return r.join(u' ');
  }
  QString Lotes()
  {
    QStringList r;
    for (const QVariantList& l :
         qxtest::SelectAll(*Db, QStringLiteral(
                                    "SELECT IDLOTE, CODFILIAL, CODLOC, SALDOFISICO2 FROM TLOTEPRDLOC ORDER BY IDLOTE, "
                                    "CODFILIAL, CODLOC")))
      r << QStringLiteral("%1@%2/%3:%4").arg(l[0].toInt()).arg(l[1].toInt()).arg(l[2].toString()).arg(l[3].toDouble());
    return r.join(u' ');
  }
  QVariant Valor(const QString& Sql, const QVariantList& Valores = {})
  {
    return ExecSQLValorDB(Db, Sql, Valores, QVariant());
  }

  std::unique_ptr<tTFormula> Motor;
};

// The effect routines on types of each kind: sign by letter and pass, main letter, effect
// kind in both passes, and whether the type moves the current balance.
TEST_P(EstoqueDb, EffectRoutines)
{
  struct Caso {
    const char* CodTmv;
    const char* Atribuicoes;
    char Principal;
    int KindNormal, KindInvertido;
    bool SaldoAtual;
  };
  const Caso casos[] = {
      {"1.2.01", "EFEITOSALDOA2 = 'A', EFEITOSALDOB2 = 'A'", 'A', 1, 1, true},
      {"2.2.02", "EFEITOSALDOA1 = 'A', EFEITOSALDOA2 = 'D'", 'D', 5, 5, true},
      {"2.2.03", "EFEITOSALDOA3 = 'A'", 'A', 1, 1, false},
      {"2.2.04", "EFEITOSALDOB2 = 'D', EFEITOSALDOA4 = 'A'", 'D', 5, 5, true},
      {"1.2.05", "DEVOLUCAO = 1, EFEITOSALDOA2 = 'A'", 'A', 6, 6, true},
      {"2.2.06", "DEVOLUCAO = 1, EFEITOSALDOA2 = 'D'", 'D', 3, 3, true},
      {"2.2.07", "DEVOLUCAO = 1, EFEITOSALDOA2 = 'N'", 'N', -1, -1, false},
      {"3.1.08", "EFEITOSALDOA2 = 'D', EFEITOSALDOB2 = 'D'", 'D', 4, 2, true},
      {"3.3.09", "EFEITOSALDOA2 = 'A'", 'A', 4, 2, true},
      {"1.2.10", "EFEITOSALDOA2 = 'N'", 'N', 1, 1, false},
      {"2.2.11", "", '\0', 5, 5, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.CodTmv);
    InsereTipo(1, QString::fromLatin1(c.CodTmv));
    if (*c.Atribuicoes)
      AtualizaTipo(QString::fromLatin1(c.Atribuicoes), QString::fromLatin1(c.CodTmv));
    LimpaCachesModulo();
    TTMV* tmv = CacheTMV()->GetTMV(QString::fromLatin1(c.CodTmv));
    ASSERT_NE(tmv, nullptr);
    TEfeitosSaldo e;
    CarregaEfeitosSaldo(e, tmv);
    const QChar principal = EfeitoPrincipal(e);
    EXPECT_EQ(principal, c.Principal ? QChar(QLatin1Char(c.Principal)) : QChar(0));
    EXPECT_EQ(TipoEfeitoSaldo(tmv, principal, true), c.KindNormal);
    EXPECT_EQ(TipoEfeitoSaldo(tmv, principal, false), c.KindInvertido);
    EXPECT_EQ(AfetaSaldoAtual(e), c.SaldoAtual);
    EXPECT_EQ(tmv->AfetaSaldo(), *c.Atribuicoes && c.Principal != 'N');
  }
  const struct {
    char Letra;
    bool Normal;
    int Sinal;
  } sinais[] = {{'A', true, 1}, {'D', true, -1}, {'A', false, -1}, {'D', false, 1}, {'N', true, 1}, {'N', false, 1}};
  for (const auto& s : sinais)
    EXPECT_EQ(SinalEfeitoSaldo(QLatin1Char(s.Letra), s.Normal), s.Sinal) << s.Letra << s.Normal;
}

// The monthly average cost follows zPAR (a missing row leaves it off), and the month
// expression orders by year and month on this backend too.
TEST_P(EstoqueDb, MonthlyAverageCostAndMonthOrder)
{
  EXPECT_FALSE(CalculaCustoMedioMensal());
  Exec("UPDATE zPAR SET CALCCUSTOMEDIOMENSAL = 1");
  EXPECT_TRUE(CalculaCustoMedioMensal());
  Exec("DELETE FROM zPAR");
  EXPECT_FALSE(CalculaCustoMedioMensal());

  const QString expr = ExpressaoAnoMes(QStringLiteral("TMOV.DATAMOVIMENTO"));
  EXPECT_EQ(expr, QStringLiteral(" datepart ( year, TMOV.DATAMOVIMENTO ), datepart ( month, TMOV.DATAMOVIMENTO ) "));
  const QDate datas[] = {QDate(2024, 7, 1), QDate(2023, 12, 31), QDate(2024, 6, 30), QDate(2024, 6, 2)};
  int id = 0;
  for (const QDate& d : datas)
    Exec("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, DATAMOVIMENTO) VALUES (1, :1, '1.1.01', :2)",
         {++id, QDateTime(d, QTime(0, 0))});
  std::unique_ptr<TQXSQuery> q =
      OpenSQLQuery(QStringLiteral("SELECT IDMOV FROM TMOV ORDER BY") + expr + QStringLiteral(", IDMOV DESC"), {});
  QList<int> ordem;
  for (; !q->Eof(); q->Next())
    ordem << q->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
  // within June 2024 the later id comes first: the day does not count
  EXPECT_EQ(ordem, (QList<int>{2, 4, 3, 1}));
}

// Purchase, sale and "3.1" transfer applied and reversed: location rows created when
// missing and then changed relatively, lot rows, an item in a unit with a factor, the
// values and effect kind written on the items, the stock sequence kept or given; each
// reversal brings every row back.
TEST_P(EstoqueDb, ApplyAndReverseMovements)
{
  Movimento(1, QStringLiteral("1.1.01"));
  Item(1, 1, 10, 10);
  Item(1, 2, 11, 4, QStringLiteral("CX"));
  Exec("INSERT INTO TITMLOTEPRD (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE, QUANTIDADE2) VALUES (1, 1, 1, 501, 6)");
  Exec("INSERT INTO TITMLOTEPRD (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE, QUANTIDADE2) VALUES (1, 1, 1, 502, -4)");
  Movimento(2, QStringLiteral("2.2.01"));
  Exec("UPDATE TMOV SET SEQUENCIALESTOQUE = 77 WHERE IDMOV = 2");
  Item(2, 1, 10, 3);
  Exec("INSERT INTO TITMLOTEPRD (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE, QUANTIDADE2) VALUES (1, 2, 1, 501, 3)");
  Movimento(3, QStringLiteral("3.1.01"));
  Item(3, 1, 11, 2);

  auto estado = [this] { return Saldos(10) + QStringLiteral(" | ") + Saldos(11) + QStringLiteral(" | ") + Lotes(); };
  auto itens = [this](int IdMov) {
    QStringList r;
    for (const QVariantList& l : qxtest::SelectAll(
             *Db, QStringLiteral("SELECT VALORUNITARIO, VALORFINANCEIRO, FLAGEFEITOSALDO FROM TITMMOV WHERE IDMOV = %1 "
                                 "ORDER BY NSEQITMMOV")
                      .arg(IdMov)))
      r << QStringLiteral("%1/%2/%3").arg(l[0].toDouble()).arg(l[1].toDouble()).arg(l[2].toInt());
    return r.join(u' ');
  };
  const struct {
    int IdMov;
    const char* Estado;
    const char* Itens;
  } passos[] = {
      {1, "1/01:10/180 | 1/01:10/180 | 501@1/01:6 502@1/01:4", "18/180/1 18/180/1"},
      {2, "1/01:7/126 | 1/01:10/180 | 501@1/01:3 502@1/01:4", "18/54/5"},
      {3, "1/01:7/126 | 1/01:8/144 2/01:2/36 | 501@1/01:3 502@1/01:4", "18/36/4"},
  };
  for (const auto& p : passos) {
    SCOPED_TRACE(p.IdMov);
    Aplica(p.IdMov);
    EXPECT_EQ(estado(), QString::fromLatin1(p.Estado));
    EXPECT_EQ(itens(p.IdMov), QString::fromLatin1(p.Itens));
  }
  EXPECT_FALSE(Valor("SELECT SEQUENCIALESTOQUE FROM TMOV WHERE IDMOV = 1").isNull());
  EXPECT_EQ(Valor("SELECT SEQUENCIALESTOQUE FROM TMOV WHERE IDMOV = 2").toInt(), 77);
  EXPECT_NE(Valor("SELECT SEQUENCIALESTOQUE FROM TMOV WHERE IDMOV = 1").toInt(),
            Valor("SELECT SEQUENCIALESTOQUE FROM TMOV WHERE IDMOV = 3").toInt());
  // the transfer's destination received the origin's cost
  EXPECT_EQ(Valor("SELECT CUSTOMEDIO FROM TPRDLOC WHERE IDPRD = 11 AND CODFILIAL = 2").toDouble(), 18);
  // taken back in reverse order, each reversal restores the state before its movement
  // (rows stay, at zero)
  const char* depois[] = {"1/01:0/0 | 1/01:0/0 2/01:0/0 | 501@1/01:0 502@1/01:0",
                          "1/01:10/180 | 1/01:10/180 2/01:0/0 | 501@1/01:6 502@1/01:4",
                          "1/01:7/126 | 1/01:10/180 2/01:0/0 | 501@1/01:3 502@1/01:4"};
  for (int id = 3; id >= 1; --id) {
    SCOPED_TRACE(id);
    Aplica(id, true);
    EXPECT_EQ(estado(), QString::fromLatin1(depois[id - 1]));
  }
  // the product rows carry the totals and the recalculation marks
  const QVariantList prd =
      qxtest::SelectAll(*Db, QStringLiteral("SELECT SALDOGERALFISICO, SALDOGERALFINANC, "
                                            "RECALCSALDO2, DATAPRIMEIRAALT FROM TPRD WHERE IDPRD = 10"))
          .value(0);
  EXPECT_EQ(prd.value(0).toDouble(), 0);
  EXPECT_EQ(prd.value(1).toDouble(), 0);
  EXPECT_EQ(prd.value(2).toInt(), 1);
  EXPECT_EQ(prd.value(3).toDateTime().date(), QDate(2024, 6, 15));
}

// Lot rows of purchases: a missing row is made once, also when two items of the movement
// bring the same lot, and an existing one is changed; an earlier movement moves the product's
// first change back. On SQLite the statements each further item runs are counted (its
// product, location and lot rows already there).
TEST_P(EstoqueDb, PurchaseWritesEachLotRowOnceAndCountsItsStatements)
{
  Exec(
      "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODUNDCONTROLE, CONTROLADOPORLOTE, TIPOCALCULOCUSTO) VALUES "
      "(1, 12, '01.003', 'M2', 1, 0)");
  Exec("INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, IDPRD, NUMLOTE, IDSTATUS) VALUES (1, 503, 12, 'B-503', 1)");
  auto compra = [this](int IdMov, const QList<std::pair<int, int>>& Itens) {
    Movimento(IdMov, QStringLiteral("1.1.01"));
    int seq = 0;
    for (const auto& [idPrd, idLote] : Itens) {
      Item(IdMov, ++seq, idPrd, 2);
      Exec("INSERT INTO TITMLOTEPRD (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE, QUANTIDADE2) VALUES (1, :1, :2, :3, 2)",
           {IdMov, seq, idLote});
    }
  };
  // two items of lot 501 in one movement, the row missing before
  compra(1, {{10, 501}, {10, 501}, {12, 503}});
  Aplica(1);
  EXPECT_EQ(Lotes(), QStringLiteral("501@1/01:4 503@1/01:2"));
  compra(2, {{10, 501}});
  compra(3, {{10, 501}, {12, 503}});
  compra(4, {{10, 502}, {10, 501}});
  Exec("UPDATE TMOV SET DATAMOVIMENTO = :1 WHERE IDMOV = 4", {QDateTime(QDate(2024, 6, 10), QTime(0, 0))});

  bool rastreado = false;
  auto conta = [&](int IdMov) {
    qxtest::TRastroSqlite rastro(DefaultConnection());
    Aplica(IdMov);
    rastreado = rastro.Ativo();
    return rastro.SemControle();
  };
  const std::vector<QString> um = conta(2);
  const std::vector<QString> dois = conta(3);
  EXPECT_EQ(Lotes(), QStringLiteral("501@1/01:8 503@1/01:4"));
  conta(4);
  EXPECT_EQ(Lotes(), QStringLiteral("501@1/01:10 502@1/01:2 503@1/01:4"));
  EXPECT_EQ(Saldos(10), QStringLiteral("1/01:12/1080"));
  // the earlier movement moved the product's first change back; the other product kept its own
  EXPECT_EQ(Valor("SELECT DATAPRIMEIRAALT FROM TPRD WHERE IDPRD = 10").toDateTime().date(), QDate(2024, 6, 10));
  EXPECT_EQ(Valor("SELECT DATAPRIMEIRAALT FROM TPRD WHERE IDPRD = 12").toDateTime().date(), QDate(2024, 6, 15));
  if (rastreado) {
    // the product read again into its cache, the item's location row and lots read, the item,
    // location and lot rows written; the product's location row and totals read, its row written
    QStringList todos;
    for (const QString& s : dois)
      todos << s;
    EXPECT_LE(dois.size() - um.size(), 9u) << todos.join(u'\n').toStdString();
  }
}

// Purchases at locations "01" and "02" of branch 1 (each valued 180 by its formula): the
// product row takes the unit cost of the location its item went to and the totals over both
// locations, also for a product in two items of one movement.
TEST_P(EstoqueDb, ProductRowTakesItsItemsLocation)
{
  Exec("UPDATE zPAR SET ALTCUSTOMEDPROD = 1, ALTCUSTOUNITPROD = 1");
  Exec(
      "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODUNDCONTROLE, TIPOCALCULOCUSTO) VALUES (1, 12, '01.003', "
      "'M2', 0)");
  auto produto = [this](int IdPrd) {
    const QVariantList l = qxtest::SelectAll(*Db, QStringLiteral("SELECT CUSTOUNITARIO, SALDOGERALFISICO, "
                                                                 "SALDOGERALFINANC FROM TPRD WHERE IDPRD = %1")
                                                      .arg(IdPrd))
                               .value(0);
    return QStringLiteral("%1/%2/%3").arg(l.value(0).toDouble()).arg(l.value(1).toDouble()).arg(l.value(2).toDouble());
  };
  const struct {
    int IdMov;
    const char* CodLoc;
    QList<std::pair<int, double>> Itens;  // product, quantity
    const char* Prd11;
    const char* Prd12;
  } passos[] = {
      {1, "02", {{11, 10}}, "18/10/180", "0/0/0"},
      {2, "01", {{11, 4}, {12, 6}}, "45/14/360", "30/6/180"},
      {3, "02", {{12, 9}, {11, 5}}, "36/19/540", "20/15/360"},
      {4, "01", {{11, 2}, {11, 3}}, "60/24/900", "20/15/360"},
  };
  for (const auto& p : passos) {
    SCOPED_TRACE(p.IdMov);
    Movimento(p.IdMov, QStringLiteral("1.1.01"), QLatin1String(p.CodLoc));
    int seq = 0;
    for (const auto& [idPrd, quantidade] : p.Itens) {
      ++seq;
      Exec(
          "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, CODUND, CODLOC) "
          "VALUES (1, :1, :2, :3, :4, :5, 'M2', :6)",
          {p.IdMov, seq, seq, idPrd, quantidade, QLatin1String(p.CodLoc)});
    }
    Aplica(p.IdMov);
    EXPECT_EQ(produto(11), QString::fromLatin1(p.Prd11));
    EXPECT_EQ(produto(12), QString::fromLatin1(p.Prd12));
  }
  EXPECT_EQ(Saldos(11), QStringLiteral("1/01:9/540 1/02:15/360"));
  EXPECT_EQ(Saldos(12), QStringLiteral("1/01:6/180 1/02:9/180"));
}

// A sale of several products: the product rows take their totals, and the items their
// effect's mark, in one statement each; a product in two items reads its location row again
// once the other products' rows were written.
TEST_P(EstoqueDb, ProductRowsAndItemsOfASaleWrittenTogether)
{
  Exec(
      "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODUNDCONTROLE, TIPOCALCULOCUSTO) VALUES (1, 12, '01.003', "
      "'M2', 0), (1, 13, '01.004', 'M2', 0)");
  const struct {
    int IdMov;
    QList<std::pair<int, double>> Itens;  // product, quantity
    int Produtos, Marcas;  // statements writing the product rows and the items
    const char* Totais;
  } casos[] = {
      {1, {{11, 4}, {12, 6}, {13, 2}}, 1, 1, "-4 -6 -2"},
      {2, {{11, 1}, {12, 1}, {11, 2}, {13, 3}}, 2, 1, "-7 -7 -5"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.IdMov);
    Movimento(c.IdMov, QStringLiteral("2.2.01"));
    int seq = 0;
    for (const auto& [idPrd, quantidade] : c.Itens)
      Item(c.IdMov, ++seq, idPrd, quantidade);
    std::vector<QString> executados;
    bool rastreado = false;
    {
      qxtest::TRastroSqlite rastro(DefaultConnection());
      Aplica(c.IdMov);
      executados = rastro.Comandos();
      rastreado = rastro.Ativo();
    }
    QStringList totais;
    for (int p : {11, 12, 13})
      totais << QString::number(Valor("SELECT SALDOGERALFISICO FROM TPRD WHERE IDPRD = :1", {p}).toDouble());
    EXPECT_EQ(totais.join(u' '), QLatin1String(c.Totais));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TPRD WHERE IDPRD IN (11, 12, 13) AND RECALCSALDO2 = 1").toInt(), 3);
    const QList<QVariantList> marcas =
        qxtest::SelectAll(*Db,
                          QStringLiteral("SELECT DISTINCT FLAGEFEITOSALDO FROM TITMMOV WHERE IDMOV = %1").arg(c.IdMov));
    ASSERT_EQ(marcas.size(), 1);
    EXPECT_FALSE(marcas[0][0].isNull());
    if (rastreado) {
      const auto conta = [&](const char* Inicio, const char* Coluna) {
        return std::count_if(executados.begin(), executados.end(), [=](const QString& S) {
          return S.startsWith(QLatin1String(Inicio), Qt::CaseInsensitive) && S.contains(QLatin1String(Coluna));
        });
      };
      EXPECT_EQ(conta("update TPRD ", "SALDOGERALFISICO"), c.Produtos);
      EXPECT_EQ(conta("UPDATE TITMMOV ", "FLAGEFEITOSALDO"), c.Marcas);
    }
  }
}

// A sale whose products have their location rows: the rows of different products next to each
// other go in one statement, each product keeping its own balances and costs; a product twice,
// a row made by the pass and a check reading each row after its write part them.
TEST_P(EstoqueDb, LocationRowsOfASaleWrittenTogether)
{
  Exec(
      "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODUNDCONTROLE, TIPOCALCULOCUSTO) VALUES (1, 12, '01.003', "
      "'M2', 0), (1, 13, '01.004', 'M2', 0)");
  const struct {
    const char* Nome;
    QList<std::pair<int, double>> Itens;  // product, quantity
    bool Sem13;  // product 13 has no location row before the sale
    bool Zera;  // the financial balance is zeroed with the physical: each row read after its write
    int Alteracoes;  // statements changing location rows
    const char* Saldos;  // "saldo2/financeiro/custo médio" of products 11, 12 and 13
  } casos[] = {
      {"tres produtos", {{11, 4}, {12, 6}, {13, 2}}, false, false, 1, "96/960/10 94/1880/20 98/2940/30"},
      {"um produto duas vezes",
       {{11, 1}, {12, 1}, {11, 2}, {13, 3}},
       false,
       false,
       2,
       "97/970/10 99/1980/20 97/2910/30"},
      {"uma linha feita", {{11, 4}, {12, 6}, {13, 2}}, true, false, 1, "96/960/10 94/1880/20 -2/0/0"},
      {"lida apos gravar", {{11, 4}, {12, 6}, {13, 2}}, false, true, 3, "96/960/10 94/1880/20 98/2940/30"},
  };
  int idMov = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    Exec("DELETE FROM TPRDLOC");
    Exec(
        "INSERT INTO TPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, SALDOFISICO2, SALDOFINANCEIRO2, CUSTOMEDIO, "
        "CUSTOUNITARIO) VALUES (1, 11, 1, '01', 100, 1000, 10, 10), (1, 12, 1, '01', 100, 2000, 20, 20)");
    if (!c.Sem13)
      Exec(
          "INSERT INTO TPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, SALDOFISICO2, SALDOFINANCEIRO2, CUSTOMEDIO, "
          "CUSTOUNITARIO) VALUES (1, 13, 1, '01', 100, 3000, 30, 30)");
    Exec("UPDATE zPAR SET ZERARFINANCSEZERARFISICO = :1", {c.Zera ? 1 : 0});
    Movimento(++idMov, QStringLiteral("2.2.01"));
    int seq = 0;
    for (const auto& [idPrd, quantidade] : c.Itens)
      Item(idMov, ++seq, idPrd, quantidade);
    std::vector<QString> executados;
    bool rastreado = false;
    {
      qxtest::TRastroSqlite rastro(DefaultConnection());
      Aplica(idMov);
      executados = rastro.Comandos();
      rastreado = rastro.Ativo();
    }
    QStringList saldos;
    for (int p : {11, 12, 13}) {
      const QVariantList l =
          qxtest::SelectAll(*Db, QStringLiteral("SELECT SALDOFISICO2, SALDOFINANCEIRO2, CUSTOMEDIO FROM TPRDLOC WHERE "
                                                "CODCOLIGADA = 1 AND IDPRD = %1 AND CODFILIAL = 1 AND CODLOC = '01'")
                                     .arg(p))
              .value(0);
      saldos
          << QStringLiteral("%1/%2/%3").arg(l.value(0).toDouble()).arg(l.value(1).toDouble()).arg(l.value(2).toDouble());
    }
    EXPECT_EQ(saldos.join(u' '), QLatin1String(c.Saldos));
    if (rastreado) {
      EXPECT_EQ(std::count_if(executados.begin(), executados.end(),
                              [](const QString& S) {
                                return S.trimmed().startsWith(QLatin1String("UPDATE TPRDLOC"), Qt::CaseInsensitive);
                              }),
                c.Alteracoes);
    }
  }
}

// A sale's pass reads its items and their products by the items' key: the statements on the
// items take about as many steps with many items of another movement stored as without them.
TEST_P(EstoqueDb, ItemsReadByTheirKeyWhateverTheOtherMovements)
{
  auto* sqlite = dynamic_cast<TSqliteBackend*>(DefaultConnection()->Backend());
  if (!sqlite)
    GTEST_SKIP() << "steps of SQLite statements";
  Exec(
      "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODUNDCONTROLE, TIPOCALCULOCUSTO) VALUES (1, 12, '01.003', "
      "'M2', 0)");
  const auto passo = [&](int IdMov) {
    Movimento(IdMov, QStringLiteral("2.2.01"));
    Item(IdMov, 1, 11, 1);
    Item(IdMov, 2, 12, 2);
    qint64 passos = 0;
    sqlite3_trace_v2(
        sqlite->Handle(), SQLITE_TRACE_PROFILE,
        [](unsigned, void* Soma, void* Comando, void*) {
          auto* stmt = static_cast<sqlite3_stmt*>(Comando);
          const int n = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_VM_STEP, 1);
          if (QString::fromUtf8(sqlite3_sql(stmt)).contains(QLatin1String("TITMMOV"), Qt::CaseInsensitive))
            *static_cast<qint64*>(Soma) += n;
          return 0;
        },
        &passos);
    Aplica(IdMov);
    sqlite3_trace_v2(sqlite->Handle(), 0, nullptr, nullptr);
    return passos;
  };
  passo(1);
  const qint64 poucos = passo(3);
  EXPECT_GT(poucos, 0);
  // items of another movement of the company, of the same products
  Movimento(900, QStringLiteral("2.2.01"));
  for (int seq = 1; seq <= 300; ++seq)
    Item(900, seq, 11 + seq % 2, 1);
  // a walk over them would take several times as many
  EXPECT_LT(passo(5), poucos * 3 / 2);
  EXPECT_EQ(Valor("SELECT SALDOFISICO2 FROM TPRDLOC WHERE IDPRD = 12 AND CODFILIAL = 1 AND CODLOC = '01'").toDouble(),
            -6);
}

// The stock settings are read once per operation, however many passes it runs; a setting
// changed after it is followed by the next operation.
TEST_P(EstoqueDb, SettingsReadOncePerOperation)
{
  auto custo = [this] {
    return qxtest::SelectAll(*Db, QStringLiteral("SELECT CUSTOUNITARIO FROM TPRD WHERE IDPRD = 11"))
        .value(0)
        .value(0)
        .toDouble();
  };
  for (int id = 1; id <= 4; ++id) {
    Movimento(id, QStringLiteral("1.1.01"));
    Item(id, 1, 11, 10);
  }
  // the reads of the settings' row while the operation's passes run (SQLite traces them)
  int lidas = 0;
  bool rastreado = false;
  auto operacao = [&](const QList<int>& Movimentos) {
    qxtest::TRastroSqlite rastro(DefaultConnection());
    {
      const TLeiturasOperacao leituras;
      for (int id : Movimentos)
        Aplica(id);
    }
    // the stock's read of its settings' columns, alone or with a header
    static const QRegularExpression linha(QStringLiteral("select\\s.*\\bNUMDECSALDO\\b.*\\b(from|join)\\s+zPAR\\b"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    lidas = rastro.Conta(linha);
    rastreado = rastro.Ativo();
  };
  // the first loads the program's parameters as well
  operacao({1});
  operacao({2, 3});
  EXPECT_EQ(custo(), 0.0);
  EXPECT_EQ(lidas, rastreado ? 1 : 0);
  Exec("UPDATE zPAR SET ALTCUSTOMEDPROD = 1, ALTCUSTOUNITPROD = 1");
  operacao({4});
  EXPECT_EQ(custo(), 18.0);
}

// The average cost of an entry, the exit valued at it and written back on the item, its
// reversal; the product row's costs; keeping or zeroing the average at a zero balance and
// the exit valued by the financial balance.
TEST_P(EstoqueDb, CostsOfEntriesAndExits)
{
  Exec("UPDATE zPAR SET ALTCUSTOMEDPROD = 1, ALTCUSTOUNITPROD = 1");
  Exec(
      "INSERT INTO TPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, SALDOFISICO2, SALDOFINANCEIRO2, CUSTOMEDIO) VALUES "
      "(1, 11, 1, '01', 8, 96, 12)");
  auto linha = [this](int IdPrd) {
    const QVariantList l = qxtest::SelectAll(*Db, QStringLiteral("SELECT SALDOFISICO2, SALDOFINANCEIRO2, CUSTOMEDIO, "
                                                                 "CUSTOUNITARIO FROM TPRDLOC WHERE IDPRD = %1")
                                                      .arg(IdPrd))
                               .value(0);
    return QStringLiteral("%1/%2 cm %3 cu %4")
        .arg(l[0].toDouble())
        .arg(l[1].toDouble())
        .arg(l[2].toDouble())
        .arg(l[3].toDouble());
  };
  Movimento(1, QStringLiteral("1.1.01"));
  Item(1, 1, 11, 12);
  Aplica(1);
  EXPECT_EQ(linha(11), QStringLiteral("20/276 cm 13.8 cu 15"));
  const QVariantList prd = qxtest::SelectAll(*Db, QStringLiteral("SELECT CUSTOMEDIO, CUSTOUNITARIO, SALDOGERALFISICO, "
                                                                 "SALDOGERALFINANC FROM TPRD WHERE IDPRD = 11"))
                               .value(0);
  EXPECT_EQ(prd.value(0).toDouble(), 13.8);
  EXPECT_EQ(prd.value(1).toDouble(), 15);
  EXPECT_EQ(prd.value(2).toDouble(), 20);
  EXPECT_EQ(prd.value(3).toDouble(), 276);

  Movimento(2, QStringLiteral("2.2.01"));
  Item(2, 1, 11, 5);
  Aplica(2);
  EXPECT_EQ(Valor("SELECT VALORUNITARIO FROM TITMMOV WHERE IDMOV = 2").toDouble(), 13.8);
  EXPECT_EQ(Valor("SELECT VALORFINANCEIRO FROM TITMMOV WHERE IDMOV = 2").toDouble(), 69);
  EXPECT_EQ(linha(11), QStringLiteral("15/207 cm 13.8 cu 15"));
  Aplica(2, true);
  EXPECT_EQ(linha(11), QStringLiteral("20/276 cm 13.8 cu 15"));

  // stored balance, zPAR flags, the movement; the location row after it
  const struct {
    const char* Armazenado;
    const char* Par;
    const char* CodTmv;
    double Quantidade;
    const char* Depois;
    double ValorItem;
  } casos[] = {
      // an entry that brings the balance to zero: the average becomes 0, or stays
      {"-10, -100, 10", "MANTERCMEDIOSESALDOZERO = 0", "1.1.01", 10, "0/80 cm 0 cu 18", 180},
      {"-10, -100, 10", "MANTERCMEDIOSESALDOZERO = 1", "1.1.01", 10, "0/80 cm 10 cu 18", 180},
      // an exit valued by the financial balance over the physical one, not the stored average
      {"20, 400, 99", "VALORFINANCRECALCNASAIDA = 1", "2.2.01", 5, "15/300 cm 99 cu 0", 100},
      {"20, 400, 99", "VALORFINANCRECALCNASAIDA = 0", "2.2.01", 2, "18/202 cm 99 cu 0", 198},
  };
  int id = 10;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Par);
    ++id;
    Exec("DELETE FROM TPRDLOC");
    Exec(QStringLiteral("INSERT INTO TPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, SALDOFISICO2, SALDOFINANCEIRO2, "
                        "CUSTOMEDIO) VALUES (1, 11, 1, '01', %1)")
             .arg(QLatin1String(c.Armazenado)));
    Exec(QStringLiteral("UPDATE zPAR SET %1").arg(QLatin1String(c.Par)));
    Movimento(id, QString::fromLatin1(c.CodTmv));
    Item(id, 1, 11, c.Quantidade);
    Aplica(id);
    EXPECT_EQ(linha(11), QString::fromLatin1(c.Depois));
    EXPECT_EQ(Valor("SELECT VALORFINANCEIRO FROM TITMMOV WHERE IDMOV = :1", {id}).toDouble(), c.ValorItem);
  }
}

// The product's cache entry follows the costs and the sale price the finish writes to the
// product row; a pass that writes none of them keeps the entry as it was read.
TEST_P(EstoqueDb, ProductCacheFollowsTheCostsAndPricesWritten)
{
  InsereTipo(1, QStringLiteral("1.1.02"),
             {{"EFEITOSALDOA2", "A"},
              {"EFEITOSALDOB2", "A"},
              {"CODFRMVALORFINANC", "VF"},
              {"NUMEROPRECOVEND", 1},
              {"CODFRMPRECOVEND", "PV"}});
  Formula(QStringLiteral("PV"), QStringLiteral("25"));
  Exec("UPDATE TPRD SET CUSTOMEDIO = 7, PRECO1 = 20 WHERE IDPRD = 11");
  TCacheProdutoItem* prd = GetProdutoCache(11);
  ASSERT_NE(prd, nullptr);
  ASSERT_EQ(prd->CustoMedio, Currency(7));
  const struct {
    const char* Par;
    const char* CodTmv;
    double CustoMedio;  // TPRD and the cache entry after the movement
    double Preco1;
  } casos[] = {
      {"ALTCUSTOMEDPROD = 0", "1.1.01", 7, 20},  // nothing cached written
      {"ALTCUSTOMEDPROD = 1", "1.1.01", 15, 20},  // 360.00 over 24
      {"ALTCUSTOMEDPROD = 0", "1.1.02", 15, 25},  // the sale price by formula
      {"ALTCUSTOMEDPROD = 1", "2.2.01", 15, 25},  // an exit keeps the average
  };
  int id = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(id);
    ++id;
    Exec(QStringLiteral("UPDATE zPAR SET %1").arg(QLatin1String(c.Par)));
    Movimento(id, QString::fromLatin1(c.CodTmv));
    Item(id, 1, 11, 12);
    Aplica(id);
    EXPECT_EQ(Valor("SELECT CUSTOMEDIO FROM TPRD WHERE IDPRD = 11").toDouble(), c.CustoMedio);
    EXPECT_EQ(Valor("SELECT PRECO1 FROM TPRD WHERE IDPRD = 11").toDouble(), c.Preco1);
    EXPECT_EQ(GetProdutoCache(11), prd);
    EXPECT_EQ(prd->CustoMedio, Currency(c.CustoMedio));
    EXPECT_EQ(prd->GetPreco(1), Currency(c.Preco1));
  }
  // inside a caller's transaction rolled back, the entry holds the cost stored, not the one
  // the pass wrote
  Movimento(9, QStringLiteral("1.1.01"));
  Item(9, 1, 11, 36);  // 180.00 for 36 more: 540.00 over 60 (seen inside the transaction)
  TDatabase* db = DefaultConnection();
  db->StartTransaction();
  try {
    Aplica(9);
    EXPECT_EQ(ExecSQLValor(QStringLiteral("SELECT CUSTOMEDIO FROM TPRD WHERE IDPRD = 11"), {}, 0).toDouble(), 9);
  } catch (...) {
    db->Rollback();
    throw;
  }
  db->Rollback();
  EXPECT_EQ(Valor("SELECT CUSTOMEDIO FROM TPRD WHERE IDPRD = 11").toDouble(), 15);
  EXPECT_EQ(GetProdutoCache(11)->CustoMedio, Currency(15));
}

// An entry type that sets sale price 1 by formula writes the price and its history; after a
// failed pass (an item whose unit cannot be converted) nothing is written: no balance, no
// price and no history.
TEST_P(EstoqueDb, SalePriceOnlyAfterASuccessfulPass)
{
  InsereTipo(1, QStringLiteral("1.1.02"),
             {{"EFEITOSALDOA2", "A"},
              {"EFEITOSALDOB2", "A"},
              {"CODFRMVALORFINANC", "VF"},
              {"NUMEROPRECOVEND", 1},
              {"CODFRMPRECOVEND", "PV"}});
  Formula(QStringLiteral("PV"), QStringLiteral("25"));
  Exec("UPDATE TPRD SET PRECO1 = 20 WHERE IDPRD = 11");
  Exec(
      "INSERT INTO TPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, SALDOFISICO2, SALDOFINANCEIRO2) VALUES (1, 11, 1, "
      "'01', 0, 0)");
  LimpaCachesModulo();
  Movimento(1, QStringLiteral("1.1.02"));
  Item(1, 1, 11, 3, QStringLiteral("KG"));
  EXPECT_EQ(Erro([&] { Aplica(1); }),
            QStringLiteral("Conversão não permitida: a unidade de origem \"KG\" e a de destino \"M2\" possuem unidade "
                           "base diferente."));
  EXPECT_EQ(Valor("SELECT PRECO1 FROM TPRD WHERE IDPRD = 11").toDouble(), 20);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM TPRDHST").toInt(), 0);
  EXPECT_EQ(Saldos(11), QStringLiteral("1/01:0/0"));

  Exec("UPDATE TITMMOV SET CODUND = 'M2' WHERE IDMOV = 1");
  Aplica(1);
  EXPECT_EQ(Valor("SELECT PRECO1 FROM TPRD WHERE IDPRD = 11").toDouble(), 25);
  const QVariantList h = qxtest::SelectAll(*Db, QStringLiteral("SELECT VALORANTERIOR, NOVOVALOR, CODUSUARIO, "
                                                               "PRECOREAJUSTE FROM TPRDHST WHERE IDPRD = 11"))
                             .value(0);
  EXPECT_EQ(h.value(0).toDouble(), 20);
  EXPECT_EQ(h.value(1).toDouble(), 25);
  EXPECT_EQ(h.value(2).toString(), QStringLiteral("ANA"));
  EXPECT_EQ(h.value(3).toInt(), 1);
  EXPECT_EQ(Saldos(11), QStringLiteral("1/01:3/180"));
}

// All or nothing: a header location missing from TLOC changes nothing and tells the
// movement's stock data is wrong; inside a caller's transaction, the caller's rollback
// undoes every row of the passes.
TEST_P(EstoqueDb, AllOrNothing)
{
  Movimento(1, QStringLiteral("1.1.01"), QStringLiteral("99"));
  Item(1, 1, 11, 4);
  EXPECT_EQ(Erro([&] { Aplica(1); }),
            QStringLiteral(
                "As Informações de Estoque deste movimento estão incorretas.\\rAcesse este Movimento através "
                "do nexoPROGRAMAS e realize as devidas alterações.")
                .replace(QStringLiteral("\\r"), QStringLiteral("\r")));
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM TPRDLOC").toInt(), 0);
  EXPECT_TRUE(Valor("SELECT SEQUENCIALESTOQUE FROM TMOV WHERE IDMOV = 1").isNull());

  Movimento(2, QStringLiteral("3.1.01"));
  Item(2, 1, 11, 2);
  Movimento(3, QStringLiteral("1.1.01"));
  Item(3, 1, 11, 4);
  TDatabase* db = DefaultConnection();
  db->StartTransaction();
  try {
    Aplica(3);
    Aplica(2);
    // seen inside the transaction
    EXPECT_EQ(
        ExecSQLValor(QStringLiteral("SELECT SALDOFINANCEIRO2 FROM TPRDLOC WHERE CODFILIAL = 2"), {}, 0).toDouble(), 90);
    EXPECT_TRUE(db->InTransaction());
  } catch (...) {
    db->Rollback();
    throw;
  }
  db->Rollback();
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM TPRDLOC").toInt(), 0);
  EXPECT_TRUE(Valor("SELECT VALORFINANCEIRO FROM TITMMOV WHERE IDMOV = 3").toDouble() == 0);
}

// Costs kept per branch: an entry averages the branch's balance and spreads the new
// average over the branch's other locations; an exit and a transfer take the branch's
// average; the transfer opens the destination branch's row at the origin's cost. Taken
// back, the branch rows return to what they held and the locations still add up to them.
TEST_P(EstoqueDb, BranchCosts)
{
  Exec("UPDATE zPAR SET DATACONVCUSTOFILIAL = :1", {QDateTime(QDate(2024, 1, 1), QTime(0, 0))});
  LimpaCachesModulo();
  Exec(
      "INSERT INTO TPRDCUSTOFILIAL (CODCOLIGADA, IDPRD, CODFILIAL, SALDOFISICO, SALDOFINANCEIRO, CUSTOMEDIO) VALUES "
      "(1, 11, 1, 8, 96, 12)");
  for (const char* loc : {"(1, 11, 1, '01', 5, 60, 12)", "(1, 11, 1, '02', 3, 36, 12)"})
    Exec(QStringLiteral("INSERT INTO TPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, SALDOFISICO2, SALDOFINANCEIRO2, "
                        "CUSTOMEDIO) VALUES %1")
             .arg(QLatin1String(loc)));
  auto filiais = [this] {
    QStringList r;
    for (const QVariantList& l :
         qxtest::SelectAll(*Db, QStringLiteral("SELECT CODFILIAL, SALDOFISICO, SALDOFINANCEIRO, CUSTOMEDIO FROM "
                                               "TPRDCUSTOFILIAL WHERE IDPRD = 11 ORDER BY CODFILIAL")))
      r << QStringLiteral("%1:%2/%3 cm %4")
               .arg(l[0].toInt())
               .arg(l[1].toDouble())
               .arg(l[2].toDouble())
               .arg(l[3].toDouble());
    return r.join(u' ');
  };
  auto custos = [this] {
    QStringList r;
    for (const QVariantList& l :
         qxtest::SelectAll(*Db,
                           QStringLiteral("SELECT CODFILIAL, CODLOC, CUSTOMEDIO FROM TPRDLOC WHERE IDPRD = 11 ORDER BY "
                                          "CODFILIAL, CODLOC")))
      r << QStringLiteral("%1/%2 cm %3").arg(l[0].toInt()).arg(l[1].toString()).arg(l[2].toDouble());
    return r.join(u' ');
  };
  Movimento(1, QStringLiteral("1.1.01"));
  Item(1, 1, 11, 12);
  Movimento(2, QStringLiteral("2.2.01"));
  Item(2, 1, 11, 5);
  Movimento(3, QStringLiteral("3.1.01"));
  Item(3, 1, 11, 2);
  const struct {
    int IdMov;
    const char* Filiais;
    const char* Locais;
    const char* Custos;
    const char* ItemValor;
  } passos[] = {
      // 96 + 180 over 8 + 12: 13.80, and location "02" revalued at it
      {1, "1:20/276 cm 13.8", "1/01:17/234.6 1/02:3/41.4", "1/01 cm 13.8 1/02 cm 13.8", "15/180"},
      {2, "1:15/207 cm 13.8", "1/01:12/165.6 1/02:3/41.4", "1/01 cm 13.8 1/02 cm 13.8", "13.8/69"},
      {3, "1:13/179.4 cm 13.8 2:2/27.6 cm 13.8", "1/01:10/138 1/02:3/41.4 2/01:2/27.6",
       "1/01 cm 13.8 1/02 cm 13.8 2/01 cm 13.8", "13.8/27.6"},
  };
  for (const auto& p : passos) {
    SCOPED_TRACE(p.IdMov);
    Aplica(p.IdMov);
    EXPECT_EQ(filiais(), QString::fromLatin1(p.Filiais));
    EXPECT_EQ(Saldos(11), QString::fromLatin1(p.Locais));
    EXPECT_EQ(custos(), QString::fromLatin1(p.Custos));
    const QVariantList i =
        qxtest::SelectAll(
            *Db, QStringLiteral("SELECT VALORUNITARIO, VALORFINANCEIRO FROM TITMMOV WHERE IDMOV = %1").arg(p.IdMov))
            .value(0);
    EXPECT_EQ(QStringLiteral("%1/%2").arg(i.value(0).toDouble()).arg(i.value(1).toDouble()),
              QString::fromLatin1(p.ItemValor));
  }
  // the product's totals come from the branch rows
  EXPECT_EQ(Valor("SELECT SALDOGERALFISICO FROM TPRD WHERE IDPRD = 11").toDouble(), 15);
  EXPECT_EQ(Valor("SELECT SALDOGERALFINANC FROM TPRD WHERE IDPRD = 11").toDouble(), 207);

  for (int id = 3; id >= 1; --id)
    Aplica(id, true);
  EXPECT_EQ(filiais(), QStringLiteral("1:8/96 cm 13.8 2:0/0 cm 13.8"));
  EXPECT_EQ(Valor("SELECT SUM(SALDOFINANCEIRO2) FROM TPRDLOC WHERE IDPRD = 11 AND CODFILIAL = 1").toDouble(), 96);
  EXPECT_EQ(Valor("SELECT SUM(SALDOFISICO2) FROM TPRDLOC WHERE IDPRD = 11 AND CODFILIAL = 1").toDouble(), 8);
}

// Unit and average costs and the value of an exit are rounded, or truncated, to the cost
// decimals of the module parameters: 3 units valued 20.00, then 2 of them sold.
TEST_P(EstoqueDb, CostsRoundToTheCostDecimals)
{
  Formula(QStringLiteral("VF"), QStringLiteral("20"));
  const struct {
    int Decimais;
    const char* Modo;
    const char* Custo;
    const char* Saida;
    const char* Resta;
  } casos[] = {
      {2, "A", "6.67", "13.34", "6.66"},
      {2, "T", "6.66", "13.32", "6.68"},
      {4, "A", "6.6667", "13.3334", "6.6666"},
      {4, "T", "6.6666", "13.3332", "6.6668"},
  };
  int id = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.Decimais) + c.Modo);
    Exec("DELETE FROM TPRDLOC");
    Exec("UPDATE zPAR SET NUMDECCUSTO = :1, ARREDOUTRUNCA = :2", {c.Decimais, QString::fromLatin1(c.Modo)});
    LimpaCachesModulo();
    Movimento(++id, QStringLiteral("1.1.01"));
    Item(id, 1, 11, 3);
    Aplica(id);
    const QVariantList l = qxtest::SelectAll(*Db, QStringLiteral("SELECT CUSTOUNITARIO, CUSTOMEDIO FROM TPRDLOC WHERE "
                                                                 "IDPRD = 11"))
                               .value(0);
    EXPECT_EQ(QString::number(l.value(0).toDouble()), QLatin1String(c.Custo));
    EXPECT_EQ(QString::number(l.value(1).toDouble()), QLatin1String(c.Custo));
    Movimento(++id, QStringLiteral("2.2.01"));
    Item(id, 1, 11, 2);
    Aplica(id);
    EXPECT_EQ(QString::number(Valor("SELECT VALORUNITARIO FROM TITMMOV WHERE IDMOV = :1", {id}).toDouble()),
              QLatin1String(c.Custo));
    EXPECT_EQ(QString::number(Valor("SELECT VALORFINANCEIRO FROM TITMMOV WHERE IDMOV = :1", {id}).toDouble()),
              QLatin1String(c.Saida));
    EXPECT_EQ(QString::number(Valor("SELECT SALDOFINANCEIRO2 FROM TPRDLOC WHERE IDPRD = 11").toDouble()),
              QLatin1String(c.Resta));
  }
}

// A write of the pass that fails (the stock sequence counter is at its end, the last step)
// leaves nothing of the pass: no item value, location, lot or branch row; once the counter
// is mended the same movement applies whole.
TEST_P(EstoqueDb, AFailingWriteLeavesNothingOfThePass)
{
  Exec("UPDATE zPAR SET DATACONVCUSTOFILIAL = :1", {QDateTime(QDate(2024, 1, 1), QTime(0, 0))});
  LimpaCachesModulo();
  Exec(
      "INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', 'SEQUENCIALESTOQUE', "
      "2147483647)");
  Movimento(1, QStringLiteral("1.1.01"));
  Item(1, 1, 10, 10);
  Item(1, 2, 11, 4);
  Exec("INSERT INTO TITMLOTEPRD (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE, QUANTIDADE2) VALUES (1, 1, 1, 501, 10)");
  auto linhas = [this] {
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(Valor("SELECT COUNT(*) FROM TPRDLOC").toInt())
        .arg(Valor("SELECT COUNT(*) FROM TLOTEPRDLOC").toInt())
        .arg(Valor("SELECT COUNT(*) FROM TPRDCUSTOFILIAL").toInt())
        .arg(Valor("SELECT COUNT(*) FROM TITMMOV WHERE VALORFINANCEIRO <> 0 OR FLAGEFEITOSALDO IS NOT NULL").toInt())
        .arg(Valor("SELECT COUNT(*) FROM TMOV WHERE SEQUENCIALESTOQUE IS NOT NULL").toInt());
  };
  EXPECT_EQ(Erro([&] { Aplica(1); }), QStringLiteral("Estouro de capacidade de inteiro"));
  EXPECT_EQ(linhas(), QStringLiteral("0 0 0 0 0"));
  EXPECT_FALSE(DefaultConnection()->InTransaction());

  Exec("UPDATE GAUTOINC SET VALAUTOINC = 6 WHERE CODAUTOINC = 'SEQUENCIALESTOQUE'");
  Aplica(1);
  EXPECT_EQ(linhas(), QStringLiteral("2 1 2 2 1"));
  EXPECT_EQ(Valor("SELECT SEQUENCIALESTOQUE FROM TMOV WHERE IDMOV = 1").toInt(), 7);
  EXPECT_EQ(Saldos(11), QStringLiteral("1/01:4/180"));
}

// A transfer whose first pass fails runs no second one: inside the caller's transaction the
// origin's rows of the failed pass are there for the caller to undo, and the destination
// was never touched.
TEST_P(EstoqueDb, ATransferWhoseFirstPassFailsRunsNoSecond)
{
  Exec(
      "INSERT INTO TPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, SALDOFISICO2, SALDOFINANCEIRO2, CUSTOMEDIO) VALUES "
      "(1, 11, 1, '01', 10, 150, 15)");
  Exec(
      "INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', 'SEQUENCIALESTOQUE', "
      "2147483647)");
  Movimento(1, QStringLiteral("3.1.01"));
  Item(1, 1, 11, 2);
  TDatabase* db = DefaultConnection();
  db->StartTransaction();
  QString origem, destino;
  QString erro;
  try {
    erro = Erro([&] { Aplica(1); });
    origem = ExecSQLValor(QStringLiteral("SELECT SALDOFISICO2 FROM TPRDLOC WHERE CODFILIAL = 1"), {}, 0).toString();
    destino = ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM TPRDLOC WHERE CODFILIAL = 2"), {}, 0).toString();
  } catch (...) {
    db->Rollback();
    throw;
  }
  db->Rollback();
  EXPECT_EQ(erro, QStringLiteral("Estouro de capacidade de inteiro"));
  EXPECT_EQ(origem.toDouble(), 8);
  EXPECT_EQ(destino.toInt(), 0);
  EXPECT_EQ(Saldos(11), QStringLiteral("1/01:10/150"));

  // applied whole once the counter is mended
  Exec("UPDATE GAUTOINC SET VALAUTOINC = 0 WHERE CODAUTOINC = 'SEQUENCIALESTOQUE'");
  Aplica(1);
  EXPECT_EQ(Saldos(11), QStringLiteral("1/01:8/120 2/01:2/30"));
}

// Two connections sell the same product at once, as two workstations do: the first holds
// its sale in an open transaction while the second applies its own, which waits and then
// adds its change. Both at the same location, and at two locations of the branch: the
// location balances and the product's totals hold both sales.
TEST_P(EstoqueDb, TwoConnectionsSellingOneProductAtOnce)
{
  if (!IsPostgreSQL())
    GTEST_SKIP() << "one writer at a time on SQLite";
  struct Restaura {
    TQXSDatabase* Anterior = DefaultConnection();
    ~Restaura() { SetDefaultConnection(Anterior); }
  } restaura;
  TQXSDatabase outra;
  outra.DatabaseName = QStringLiteral("QXSOUTRA");
  outra.AliasName = AliasName;
  outra.Open();
  const struct {
    const char* LocalOutra;
    const char* Saldos;
  } casos[] = {
      {"01", "1/01:13/195 1/02:20/300"},
      {"02", "1/01:16/240 1/02:17/255"},
  };
  int id = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.LocalOutra);
    Exec("DELETE FROM TPRDLOC");
    Exec(
        "INSERT INTO TPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, SALDOFISICO2, SALDOFINANCEIRO2, CUSTOMEDIO) "
        "VALUES (1, 11, 1, '01', 20, 300, 15)");
    Exec(
        "INSERT INTO TPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, SALDOFISICO2, SALDOFINANCEIRO2, CUSTOMEDIO) "
        "VALUES (1, 11, 1, '02', 20, 300, 15)");
    Exec("UPDATE TPRD SET SALDOGERALFISICO = 40, SALDOGERALFINANC = 600, DATAPRIMEIRAALT = :1 WHERE IDPRD = 11",
         {QDateTime(QDate(2024, 1, 1), QTime(0, 0))});
    const int daOutra = ++id, desta = ++id;
    Movimento(daOutra, QStringLiteral("2.2.01"), QString::fromLatin1(c.LocalOutra));
    Item(daOutra, 1, 11, 3);
    Exec("UPDATE TITMMOV SET CODLOC = :1 WHERE IDMOV = :2", {QString::fromLatin1(c.LocalOutra), daOutra});
    Movimento(desta, QStringLiteral("2.2.01"));
    Item(desta, 1, 11, 4);
    // numbered already: the sales meet only on the product's rows
    Exec("UPDATE TMOV SET SEQUENCIALESTOQUE = IDMOV WHERE IDMOV IN (:1, :2)", {daOutra, desta});

    SetDefaultConnection(&outra);
    outra.StartTransaction();
    Aplica(daOutra);
    SetDefaultConnection(restaura.Anterior);
    std::atomic<bool> confirmada{false};
    std::thread t([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      confirmada = true;
      outra.Commit();
    });
    try {
      Aplica(desta);
    } catch (...) {
      t.join();
      throw;
    }
    t.join();
    EXPECT_TRUE(confirmada.load());
    EXPECT_EQ(Saldos(11), QString::fromLatin1(c.Saldos));
    EXPECT_EQ(Valor("SELECT SALDOGERALFISICO FROM TPRD WHERE IDPRD = 11").toDouble(), 33);
    EXPECT_EQ(Valor("SELECT SALDOGERALFINANC FROM TPRD WHERE IDPRD = 11").toDouble(), 495);
  }
}

// At start-up the engine becomes the movement core's stock service.
TEST_P(EstoqueDb, InstalledAsTheMovementCoresStockService)
{
  IMDEstoqueMov* anterior = EstoqueMov();
  RegistraEstoque();
  ASSERT_NE(EstoqueMov(), nullptr);
  Movimento(1, QStringLiteral("1.1.01"));
  Item(1, 1, 11, 4);
  std::unique_ptr<TQXSQuery> cab = OpenSQLQuery(QStringLiteral("SELECT * FROM TMOV WHERE IDMOV = 1"), {});
  ::AtualizaEstoqueMov(cab.get(), CacheTMV()->GetTMV(QStringLiteral("1.1.01")), false, nullptr, false);
  EXPECT_EQ(Saldos(11), QStringLiteral("1/01:4/180"));
  ::AtualizaEstoqueMov(cab.get(), CacheTMV()->GetTMV(QStringLiteral("1.1.01")), true, nullptr, false);
  EXPECT_EQ(Saldos(11), QStringLiteral("1/01:0/0"));
  SetEstoqueMov(anterior);
}

// The limits that block, as a table: the negative balance at the location (with and
// without reserved balance), the reorder point, minimum and maximum from both level sources;
// an "A" letter and a balance exactly at a limit refuse nothing. A refusal leaves the
// balances and the item values as they were.
TEST_P(EstoqueDb, BalanceLimitsRefuseTheMovement)
{
  InsereTipo(1, QStringLiteral("1.1.02"), {{"EFEITOSALDOA2", "A"}});
  struct Caso {
    const char* Nome;
    const char* Par;  // zPAR assignments
    const char* Extra;  // a row of the level or reservation data, or ""
    const char* CodTmv;  // the movement tried after the purchase of 5
    double Quantidade;
    const char* Erro;  // the refusal, "" when it passes
    double Saldo;  // slot 2 at branch 1, location "01" afterwards
  };
  const Caso casos[] = {
      {"negative", "LIMNEGSALDO2 = 'B'", "", "2.2.01", 6,
       "Saldo 2 Código 01.002 - Produto Granito Cinza com Saldo Negativo!\r\nSaldo 2 após a movimentação: -1", 5},
      {"zero passes", "LIMNEGSALDO2 = 'B'", "", "2.2.01", 5, "", 0},
      {"alert only", "LIMNEGSALDO2 = 'A'", "", "2.2.01", 6, "", -1},
      {"reserved", "LIMNEGSALDO2 = 'B', USARESERVA = 'S'",
       "INSERT INTO TPRDLOCRESERVA (CODCOLIGADA, CODFILIAL, CODLOC, IDPRD, IDPRIORIDADE, SALDORESERVA) VALUES "
       "(1, 1, '01', 11, 1, 3), (1, 1, '01', 11, 3, 50)",
       "2.2.01", 3,
       "Saldo 2 Código 01.002 - Produto Granito Cinza com Saldo Negativo!\r\nSaldo em reserva : 3\r\nSaldo 2 após a "
       "movimentação: -1",
       5},
      {"reserved, not in use", "LIMNEGSALDO2 = 'B', USARESERVA = 'N'",
       "INSERT INTO TPRDLOCRESERVA (CODCOLIGADA, CODFILIAL, CODLOC, IDPRD, IDPRIORIDADE, SALDORESERVA) VALUES "
       "(1, 1, '01', 11, 1, 3)",
       "2.2.01", 3, "", 2},
      // the company's balance (here 2 and 3) meets the reorder point
      {"reorder point reached", "LIMNEGESTSEGSALDO2 = 'B', NIVELLOCINFO = 1",
       "INSERT INTO TPRDLOCINFO (CODCOLIGADA, IDPRDLOCINFO, IDPRD, PONTOREPOSICAO) VALUES (1, 1, 11, 5)", "2.2.01", 3,
       "", 2},
      {"below reorder point", "LIMNEGESTSEGSALDO2 = 'B', NIVELLOCINFO = 1",
       "INSERT INTO TPRDLOCINFO (CODCOLIGADA, IDPRDLOCINFO, IDPRD, PONTOREPOSICAO) VALUES (1, 1, 11, 5)", "2.2.01", 4,
       "Saldo 2 Código 01.002 - Produto Granito Cinza abaixo do ponto de pedido!\r\nSaldo 2 após a movimentação: 1", 5},
      {"below product minimum of level 2", "LIMNEGESTMINSALDO2 = 'B', CADNIVELESTPROD = 1",
       "UPDATE TPRD SET ESTOQUEMINIMO1 = 0, ESTOQUEMINIMO2 = 3 WHERE IDPRD = 11", "2.2.01", 3,
       "Saldo 2 Código 01.002 Produto Granito Cinza abaixo do estoque mínimo!\r\nSaldo 2 após a movimentação: 2", 5},
      // the branch's other location counts: 7 here and 3 there pass a maximum of 9
      {"above maximum of the branch", "LIMNEGESTMAXSALDO2 = 'B', NIVELLOCINFO = 2",
       "INSERT INTO TPRDLOCINFO (CODCOLIGADA, IDPRDLOCINFO, IDPRD, CODFILIAL, SALDOFISMAX) VALUES (1, 1, 11, 1, 9)",
       "1.1.02", 2,
       "Saldo 2 Código 01.002 Produto Granito Cinza acima do estoque máximo!\r\nSaldo 2 após a movimentação: 7", 5},
      {"maximum of the location", "LIMNEGESTMAXSALDO2 = 'B', NIVELLOCINFO = 3",
       "INSERT INTO TPRDLOCINFO (CODCOLIGADA, IDPRDLOCINFO, IDPRD, CODFILIAL, CODLOC, SALDOFISMAX) VALUES (1, 1, 11, "
       "1, '01', 9)",
       "1.1.02", 2, "", 7},
  };
  Exec("UPDATE TPRD SET NOMEFANTASIA = 'Granito Cinza' WHERE IDPRD = 11");
  Exec("UPDATE TLOC SET NIVELESTOQUE = 2 WHERE CODFILIAL = 1 AND CODLOC = '01'");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    for (const char* t : {"TITMMOV", "TMOV", "TPRDLOCRESERVA", "TPRDLOC", "TPRDLOCINFO"})
      Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    Exec(
        "UPDATE zPAR SET LIMNEGSALDO2 = NULL, LIMNEGESTSEGSALDO2 = NULL, LIMNEGESTMINSALDO2 = NULL, "
        "LIMNEGESTMAXSALDO2 = NULL, USARESERVA = NULL, CADNIVELESTPROD = 0, NIVELLOCINFO = 1");
    Movimento(1, QStringLiteral("1.1.01"));
    Item(1, 1, 11, 5);
    Aplica(1);
    Exec("INSERT INTO TPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, SALDOFISICO2) VALUES (1, 11, 1, '02', 3)");
    Exec(QStringLiteral("UPDATE zPAR SET ") + QLatin1String(c.Par));
    if (*c.Extra)
      Exec(QString::fromUtf8(c.Extra));
    Movimento(3, QString::fromLatin1(c.CodTmv));
    Item(3, 1, 11, c.Quantidade);
    QString erro;
    try {
      Aplica(3);
    } catch (const EErroSaldo& e) {
      erro = e.Message();
    }
    EXPECT_EQ(erro, QString::fromUtf8(c.Erro));
    EXPECT_EQ(Valor("SELECT SALDOFISICO2 FROM TPRDLOC WHERE IDPRD = 11 AND CODFILIAL = 1 AND CODLOC = '01'").toDouble(),
              c.Saldo);
    if (*c.Erro) {
      EXPECT_TRUE(Valor("SELECT FLAGEFEITOSALDO FROM TITMMOV WHERE IDMOV = 3").isNull());
    }
  }
}

// A slab lot sold twice: the second sale finds the location still holding the other lot,
// and is refused by the lot's balance; the lot rows stay as the first sale left them.
TEST_P(EstoqueDb, LotSoldTwiceIsRefused)
{
  Exec("UPDATE zPAR SET LIMNEGSALDO2 = 'B'");
  Movimento(1, QStringLiteral("1.1.01"));
  Item(1, 1, 10, 10);
  Exec("INSERT INTO TITMLOTEPRD (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE, QUANTIDADE2) VALUES (1, 1, 1, 501, 5)");
  Exec("INSERT INTO TITMLOTEPRD (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE, QUANTIDADE2) VALUES (1, 1, 1, 502, 5)");
  Aplica(1);
  for (int id : {2, 3}) {
    Movimento(id, QStringLiteral("2.2.01"));
    Item(id, 1, 10, 5);
    Exec("INSERT INTO TITMLOTEPRD (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE, QUANTIDADE2) VALUES (1, :1, 1, 501, 5)",
         {id});
  }
  Aplica(2);
  EXPECT_EQ(Lotes(), QStringLiteral("501@1/01:0 502@1/01:5"));
  QString erro;
  try {
    Aplica(3);
  } catch (const EErroSaldo& e) {
    erro = e.Message();
  }
  EXPECT_EQ(erro,
            QString::fromUtf8("Produto 01.001: Lote B-501 com Saldo Insuficiente para esta Movimentação. Saldo: 2"));
  EXPECT_EQ(Lotes(), QStringLiteral("501@1/01:0 502@1/01:5"));
  EXPECT_EQ(Saldos(10), QStringLiteral("1/01:5/90"));
  // the same sale with an alert letter passes
  Exec("UPDATE zPAR SET LIMNEGSALDO2 = 'A'");
  Aplica(3);
  EXPECT_EQ(Lotes(), QStringLiteral("501@1/01:-5 502@1/01:5"));
}

// With the financial zeroing, a location whose slot 2 reaches zero keeps no financial
// balance even when the exit took no value; without it the value stays.
TEST_P(EstoqueDb, FinancialBalanceZeroedWithThePhysical)
{
  InsereTipo(1, QStringLiteral("2.2.02"), {{"EFEITOSALDOA2", "D"}});
  for (int zera : {0, 1}) {
    SCOPED_TRACE(zera);
    for (const char* t : {"TITMMOV", "TMOV", "TPRDLOC"})
      Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    Exec("UPDATE zPAR SET ZERARFINANCSEZERARFISICO = :1", {zera});
    Movimento(1, QStringLiteral("1.1.01"));
    Item(1, 1, 11, 5);
    Aplica(1);
    Movimento(2, QStringLiteral("2.2.02"));
    Item(2, 1, 11, 5);
    Aplica(2);
    EXPECT_EQ(Saldos(11), zera ? QStringLiteral("1/01:0/0") : QStringLiteral("1/01:0/180"));
  }
}

// The stock log: the list file names products with their company, the whole number after
// the blank (company 12 is not company 1); a product listed twice is stored once; every
// location row written for a logged product gives one row with the balances before, after
// and the change.
TEST_P(EstoqueDb, StockLogRowsForListedProducts)
{
  // a root of its own: the backends' runs of this test go side by side
  qxtest::TempRootScope raiz;
  ASSERT_TRUE(raiz.IsValid());
  const QString arquivo = TEstoque::ArquivoProdutosLog();
  QDir().mkpath(QFileInfo(arquivo).absolutePath());
  {
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("01.001 12\n01.002 1\n01.002 1\n");
  }
  Exec("UPDATE zPAR SET USARLOGESTOQ = 1");
  Movimento(1, QStringLiteral("1.1.01"));
  Item(1, 1, 10, 4);
  Item(1, 2, 11, 5);
  Aplica(1);
  Movimento(2, QStringLiteral("2.2.01"));
  Item(2, 1, 11, 2);
  Aplica(2);
  Aplica(2, true);
  QStringList listados;
  for (const QVariantList& l :
       qxtest::SelectAll(*Db, QStringLiteral("SELECT CODCOLIGADA, CODIGOPRD FROM TPRDLOGESTOQ ORDER BY CODCOLIGADA")))
    listados << QStringLiteral("%1 %2").arg(l[0].toInt()).arg(l[1].toString());
  EXPECT_EQ(listados, (QStringList{QStringLiteral("1 01.002"), QStringLiteral("12 01.001")}));
  QStringList linhas;
  for (const QVariantList& l :
       qxtest::SelectAll(*Db, QStringLiteral(
                                  "SELECT IDMOV, NSEQITMMOV, IDPRD, CODIGOPRD, CODFILIAL, CODLOC, CODTMV, STATUS, "
                                  "TIPOBAIXA, SALDOANT2, SALDOATUAL2, ALTSALDO2, ALTSALDO1, NUMEROMOV FROM "
                                  "TRESULTLOGESTOQ ORDER BY IDMOV, TIPOBAIXA DESC")))
    linhas << QStringLiteral("%1/%2 %3 %4 %5/%6 %7 %8 %9: %10 %11 %12 %13 %14")
                  .arg(l[0].toInt())
                  .arg(l[1].toInt())
                  .arg(l[2].toInt())
                  .arg(l[3].toString(), QString::number(l[4].toInt()), l[5].toString(), l[6].toString(),
                       l[7].toString(), l[8].toString())
                  .arg(l[9].toDouble())
                  .arg(l[10].toDouble())
                  .arg(l[11].toDouble())
                  .arg(l[12].toDouble())
                  .arg(l[13].toString());
  EXPECT_EQ(linhas, (QStringList{QStringLiteral("1/2 11 01.002 1/01 1.1.01 A normal: 0 5 5 0 1"),
                                 QStringLiteral("2/1 11 01.002 1/01 2.2.01 A normal: 5 3 -2 0 2"),
                                 QStringLiteral("2/1 11 01.002 1/01 2.2.01 A inversa: 3 5 2 0 2")}));
}

// While items are edited, the "A" letters show one warning box per slot with the stored
// balance and refuse nothing; a type editing grids needs the grid dataset.
TEST_P(EstoqueDb, BalanceWarningsWhileEditing)
{
  InsereTipo(1, QStringLiteral("2.2.03"), {{"EFEITOSALDOA1", "D"}, {"EFEITOSALDOA2", "D"}});
  Exec("UPDATE TPRD SET NOMEFANTASIA = 'Granito Cinza' WHERE IDPRD = 11");
  Exec(
      "UPDATE zPAR SET LIMNEGSALDO1 = 'A', LIMNEGSALDO2 = 'A', LIMNEGESTMINSALDO2 = 'A', LIMNEGESTMAXSALDO2 = 'A', "
      "NIVELLOCINFO = 3");
  Exec(
      "INSERT INTO TPRDLOCINFO (CODCOLIGADA, IDPRDLOCINFO, IDPRD, CODFILIAL, CODLOC, SALDFISMIN, SALDOFISMAX) VALUES "
      "(1, 1, 11, 1, '01', 2, 10)");
  Exec(
      "INSERT INTO TPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, SALDOFISICO1, SALDOFISICO2) VALUES (1, 11, 1, "
      "'01', -3, -1)");
  LimpaCachesModulo();
  Movimento(1, QStringLiteral("2.2.03"));
  Item(1, 1, 11, 4);
  Item(1, 2, 10, 1);
  TScriptedDialogService dialogos;
  TDialogServiceScope escopo(&dialogos);
  dialogos.Answer(mrOk);
  dialogos.Answer(mrOk);
  std::unique_ptr<TQXSQuery> itens =
      OpenSQLQuery(QStringLiteral(
                       "SELECT NUMEROSEQUENCIAL, QUANTIDADE, IDPRD FROM TITMMOV WHERE IDMOV = 1 ORDER BY NSEQITMMOV"),
                   {});
  itens->Next();
  TTMV* tmv = CacheTMV()->GetTMV(QStringLiteral("2.2.03"));
  TEstoque::ConfereSaldoItens(itens.get(), nullptr, tmv, QStringLiteral("01"), 1);
  ASSERT_EQ(dialogos.Shown().size(), 2);
  const QString cabecalho = QStringLiteral(
      "ITEM 1:\r\rConferência do Saldo %1 - %2\n\r\n\rProduto : 01.002 Granito "
      "Cinza\n\r\n\rQtde Item: 4 Saldo Atual: %3\n\r\n\r");
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  EXPECT_EQ(dialogos.Shown()[0].Text, cabecalho.arg(QStringLiteral("1"), par->GetNomeSaldo(1), QStringLiteral("-3")) +
                                          QStringLiteral("Saldo Insuficiente !\r\n\r\n"));
  EXPECT_EQ(dialogos.Shown()[1].Text,
            cabecalho.arg(QStringLiteral("2"), par->GetNomeSaldo(2), QStringLiteral("-1")) +
                QStringLiteral("Saldo Insuficiente !\r\n\r\nSaldo Menor que Estoque Mínimo de 2 ! \r\n"));
  EXPECT_EQ(dialogos.Shown()[1].Type, mtWarning);
  // the items stay on the row they were on
  EXPECT_EQ(itens->FieldByName(QStringLiteral("NUMEROSEQUENCIAL"))->AsInteger(), 2);

  AtualizaTipo(QStringLiteral("EDICAOITMMOVGRD = 1"), QStringLiteral("2.2.03"));
  Exec("UPDATE zPAR SET USAGRDNUMERADA = 1");
  LimpaCachesModulo();
  tmv = CacheTMV()->GetTMV(QStringLiteral("2.2.03"));
  QString erro;
  try {
    TEstoque::ConfereSaldoItens(itens.get(), nullptr, tmv, QStringLiteral("01"), 1);
  } catch (const Exception& e) {
    erro = e.Message();
  }
  EXPECT_EQ(erro, QString::fromUtf8("Dataset de Grade inválido!"));
}

// An open count that blocks movements refuses a movement of its products at its branch and
// location, one line per product, origin before destination; effect "N", the count's own
// movement, a closed count and a count that does not block pass. A refused movement writes
// nothing.
TEST_P(EstoqueDb, InventoryCountBlocksMovements)
{
  InsereTipo(1, QStringLiteral("2.2.04"), {{"EFEITOSALDOA2", "N"}});
  for (
      const char* sql : {
          "UPDATE TPRD SET NOMEFANTASIA = 'Chapa' WHERE IDPRD = 10",
          "UPDATE TPRD SET NOMEFANTASIA = 'Granito' WHERE IDPRD = 11",
          "INSERT INTO TINVENTARIO (CODCOLIGADA, CODINVENTARIO, STATUS, BLOQUEIAMOV) VALUES (1, 'INV1', 'A', 1)",
          "INSERT INTO TINVENTARIO (CODCOLIGADA, CODINVENTARIO, STATUS, BLOQUEIAMOV) VALUES (1, 'INV2', 'F', 1)",
          "INSERT INTO TINVENTARIO (CODCOLIGADA, CODINVENTARIO, STATUS, BLOQUEIAMOV) VALUES (1, 'INV3', 'A', 0)",
          "INSERT INTO TITMINVENTARIO (CODCOLIGADA, CODINVENTARIO, IDPRD, CODFILIAL, CODLOC, IDMOV) VALUES (1, 'INV1', "
          "11, 1, '01', 9)",
          "INSERT INTO TITMINVENTARIO (CODCOLIGADA, CODINVENTARIO, IDPRD, CODFILIAL, CODLOC) VALUES (1, 'INV1', 10, 2, "
          "'01')",
          "INSERT INTO TITMINVENTARIO (CODCOLIGADA, CODINVENTARIO, IDPRD, CODFILIAL, CODLOC) VALUES (1, 'INV2', 10, 1, "
          "'01')",
          "INSERT INTO TITMINVENTARIO (CODCOLIGADA, CODINVENTARIO, IDPRD, CODFILIAL, CODLOC) VALUES (1, 'INV3', 10, 1, "
          "'01')",
      })
    Exec(QString::fromUtf8(sql));
  const struct {
    int IdMov;
    const char* CodTmv;
    std::initializer_list<int> Produtos;
    const char* Erro;
  } casos[] = {
      {1, "2.2.01", {10}, ""},
      {2, "2.2.01", {11}, "Produto 01.002 = Granito bloqueado pelo Inventário INV1\r\n"},
      {3, "2.2.04", {11}, ""},
      {9, "2.2.01", {11}, ""},
      {4, "3.1.01", {10}, "Produto 01.001 = Chapa bloqueado pelo Inventário INV1\r\n"},
      {5,
       "3.1.01",
       {10, 11},
       "Produto 01.002 = Granito bloqueado pelo Inventário INV1\r\nProduto 01.001 = Chapa bloqueado pelo Inventário "
       "INV1\r\n"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.IdMov);
    Movimento(c.IdMov, QString::fromLatin1(c.CodTmv));
    int seq = 0;
    for (int p : c.Produtos)
      Item(c.IdMov, ++seq, p, 1);
    EXPECT_EQ(Erro([&] { VerificaBloqueioInventario(c.IdMov); }), QString::fromUtf8(c.Erro));
  }
  EXPECT_EQ(Erro([&] { Aplica(2); }), QString::fromUtf8("Produto 01.002 = Granito bloqueado pelo Inventário INV1\r\n"));
  EXPECT_EQ(Saldos(11), QString());
  EXPECT_TRUE(Valor("SELECT SEQUENCIALESTOQUE FROM TMOV WHERE IDMOV = 2").isNull());
  Aplica(1);
  EXPECT_EQ(Saldos(10), QStringLiteral("1/01:-1/0"));
}

}  // namespace

QX_INSTANTIATE_DB_TEST(EstoqueDb);
