// Booking and then reversing a movement of QX_BENCH_ITENS items (500) spread over ten cost
// centres, under each budget control, against bare prepared statements that read the same
// items and write the same lines and history rows, in one run, on SQLite (a temporary file)
// and on PostgreSQL when QX_TEST_PG holds a connection text:
//   centrocusto: ControleOrcamentoMovimento booking, then its reversal
//   filialano:   ControleOrcamentarioMovimento booking, then its reversal (product budgets)
//   bare:        the items read, then per line its update and its history row, twice
//   bare_filialano: the branch-and-year lines by hand: the items read and summed by product,
//                each product's budget header found and its line updated, twice
#include "MDControleOrcamentario.h"
#include "MDOrcamento.h"
#include "MDParametros.h"
#include "PEuParam.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "SchemaFiles.h"
#include "core/Exception.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include <QtCore/QDateTime>
#include <QtCore/QMap>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include "BenchWidgets.h"
#include "BenchPg.h"
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using qxbench::Fail;

// Read from the environment at each call. Prepara sizes the data with it and the benchmarks
// compute their rates from it, so it must not change during a run.
int Itens() { return qxbench::EnvInt("QX_BENCH_ITENS", 500); }

// A backend's two connections and the state that must survive from one benchmark call to the next.
struct TTarget {
  QString Name;
  std::unique_ptr<TQXSDatabase> Db;
  QString QtConnection;
  bool Pg = false;
  // history numbers of the bare reference, kept across repetitions
  int ProximoHistorico = 900000;
};

void Exec(TDatabase& Db, const QString& Sql, const QVariantList& Valores = {}) { ExecSQLCommandDB(&Db, Sql, Valores); }

// Types 1.2.01 (cost-centre control) and 1.2.02 (branch and year, by product), the periods
// of 2026, ten cost centres linked to table TB and to the user, and one movement of each type.
void Prepara(TDatabase& Db)
{
  RunSchema(Db, SchemaFiles());
  Exec(Db,
       QStringLiteral("INSERT INTO GUSUARIO (CODUSUARIO, NOME, STATUS, DATAINICIO, CONFIRMABTNOK) VALUES ('ANA', "
                      "'Ana Lima', 1, :1, 1)"),
       {QDateTime(QDate(2024, 3, 1), QTime(8, 0))});
  // Type 1.2.01 and movement 1 serve the cost-centre control, type 1.2.02 and movement 2 the
  // branch-and-year one. Period 7 with its single item 1 covers all of 2026; BM_Bare writes those
  // two numbers literally, so a change here must be made there too.
  const char* const linhas[] = {
      "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME, CONTROLACGC) VALUES (1, 'Pedra Azul', '11', "
      "'Pedra Azul SA', 2)",
      "INSERT INTO GSISTEMA (CODSISTEMA, NOMESISTEMA) VALUES ('T', 'Rochas')",
      "INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR) VALUES (1, 'T', 'ANA', 1)",
      "INSERT INTO GPARAMS (UPCASELOGIN, PAIS) VALUES ('F', 'BRA')",
      "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 1, 'Matriz')",
      "INSERT INTO TTMV (CODCOLIGADA, CODTMV) VALUES (1, '1.2.01')",
      "INSERT INTO TITMTMV (CODCOLIGADA, CODTMV, HABILITAORCAMENTO, EFEITOSALDOORCA, LIMESTOUROORCAMENTO) VALUES "
      "(1, '1.2.01', '1', 'A', 'A')",
      "INSERT INTO TTMVEXT (CODCOLIGADA, CODTMV) VALUES (1, '1.2.01')",
      "INSERT INTO TTMV (CODCOLIGADA, CODTMV, TABBASEORCAMENTO) VALUES (1, '1.2.02', 'C')",
      "INSERT INTO TITMTMV (CODCOLIGADA, CODTMV, HABILITAORCAMENTO, TIPOCONTROLEORCAMENTO, EFEITOSALDOORCA, "
      "LIMESTOUROORCAMENTO, USARRATCCUIT) VALUES (1, '1.2.02', 'A', 'P', 'A', 'N', 1)",
      "INSERT INTO TTMVEXT (CODCOLIGADA, CODTMV) VALUES (1, '1.2.02')",
      "INSERT INTO TPERIODOORCAMENTO (CODCOLIGADA, IDPERIODO, STATUS, DATAINICIO, DATAFIM) VALUES (1, 7, 0, "
      "'2026-01-01 00:00:00', '2026-12-31 00:00:00')",
      "INSERT INTO TITMPERIODOORCAMENTO (CODCOLIGADA, IDPERIODO, IDITMPERIODO, DATAINICIO, DATAFIM) VALUES (1, 7, 1, "
      "'2026-01-01 00:00:00', '2026-12-31 00:00:00')",
      "INSERT INTO TUND (CODUND, DESCRICAO, NCASASDECIMAIS) VALUES ('UN', 'Unidade', 0)",
      "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, CODFILIAL, STATUS, DATAEMISSAO, VALORLIQUIDO) VALUES (1, 1, "
      "'1.2.01', 1, 'A', '2026-03-10 00:00:00', 0)",
      "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, CODFILIAL, STATUS, DATAEMISSAO, VALORLIQUIDO) VALUES (1, 2, "
      "'1.2.02', 1, 'A', '2026-03-10 00:00:00', 0)",
  };
  for (const char* l : linhas)
    Exec(Db, QString::fromUtf8(l));
  // One transaction for all the rows: with 500 items that is 20 + 500 + 1000 = 1520 inserts, which
  // would otherwise each be committed alone.
  Db.StartTransaction();
  for (int c = 0; c < 10; ++c) {
    // Codes are two digits, '00' to '09'. The items below must build theirs the same way to fall
    // on a linked centre.
    const QString cc = QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0'));
    Exec(Db,
         QStringLiteral("INSERT INTO TTBORCAMENTOCCUSTO (CODCOLIGADA, CODCCUSTO, CODTBORCAMENTO) VALUES (1, :1, 'TB')"),
         {cc});
    Exec(Db, QStringLiteral("INSERT INTO TUSUARIOCCUSTO (CODCOLIGADA, CODCCUSTO, CODUSUARIO) VALUES (1, :1, 'ANA')"),
         {cc});
  }
  for (int i = 1; i <= Itens(); ++i) {
    // Item 13 goes to centre '03' and item 10 to '00', so 500 items give 50 to each centre.
    const QString cc = QStringLiteral("%1").arg(i % 10, 2, 10, QLatin1Char('0'));
    Exec(Db, QStringLiteral("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, TIPO) VALUES (1, :1, :2, 'P')"),
         {i, QString::number(i)});
    // Both movements get the same items but for the product: movement 1 puts them all on product
    // 1, movement 2 gives item i product i. Summed by centre, movement 1 makes 10 lines; summed by
    // product, movement 2 makes 500. Each item is worth 2 x 10 = 20.
    for (int mov : {1, 2})
      Exec(Db,
           QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, "
                          "PRECOUNITARIO, VALORUNTORCAMENTO, CODCCUSTO, CODTBORCAMENTO, DATAORCAMENTO, CODUND) VALUES "
                          "(1, :1, :2, :3, :4, 2, 10, 10, :5, 'TB', '2026-03-10 00:00:00', 'UN')"),
           {mov, i, i, mov == 1 ? 1 : i, cc});
  }
  Db.Commit();
}

// Points the process-wide session at one target and chooses the budget control. Each benchmark
// calls it first, since the one before may have left another database or control in force.
void Sessao(TTarget* T, const char* Controle)
{
  TQXSApplication* app = QXSApplication();
  CodSistema = QStringLiteral("T");
  PlenorbContext = std::make_shared<TPlenorbContext>();
  app->SetDatabase(T->Db.get());
  DefaultDatabaseName = T->Db->DatabaseName;
  SetDefaultConnection(T->Db.get());
  // Stands in for the login dialog. ANA is the user Prepara makes supervisor and links to the ten
  // cost centres.
  LoginProc = [](bool, TDatabase*) { UsuarioAtual.CodUsuario = QStringLiteral("ANA"); };
  app->Login(false);
  app->SetCodColigada(1);
  // Falls, like the items' budget date of 2026-03-10, inside the one period Prepara creates.
  app->SetDataBase(QDate(2026, 3, 20));
  // both targets hold company 1: the lists kept from the other database go, as a new login's do
  LimpaCachesModulo();
  // Called for its effect, as the result is not used. The UPDATE below can change only a zPAR row
  // that already exists, and Prepara inserts none itself, so this stays ahead of it.
  ParametrosGeraisAtuais();
  Exec(*T->Db,
       QStringLiteral("UPDATE zPAR SET CONTROLEORCAMENTO = :1, PERIODICIDADEORCAMENTO = 'M' WHERE "
                      "CODCOLIGADA = 1"),
       {QString::fromLatin1(Controle)});
  // The parameters were read just before the UPDATE; dropping them makes the next reader load the
  // control chosen here instead of the earlier one.
  LimpaParametrosGerais();
}

// An iteration is a booking and its reversal, so the totals return to their start and every
// iteration does the same work on the same amounts.
void BM_CentroCusto(benchmark::State& State, TTarget* T)
{
  Sessao(T, "1");
  for (auto _ : State) {
    ControleOrcamentoMovimento(QStringLiteral("1.2.01"), 1, true, QStringLiteral("--"));
    ControleOrcamentoMovimento(QStringLiteral("1.2.01"), 1, false, QStringLiteral("0"));
  }
  // Checked once, after the timing. An exact comparison with zero will do: the amounts are whole
  // numbers, which a double adds and subtracts without rounding.
  if (ExecSQLValor(QStringLiteral("SELECT SUM(VALORREAL) FROM TITMORCAMENTO"), {}, 1).toDouble() != 0)
    Fail(QStringLiteral("reversal left values"));
  // Each item counts once per iteration though it is booked and reversed; the other benchmarks
  // count alike, so the rates compare.
  State.SetItemsProcessed(State.iterations() * Itens());
}

// The same cycle for movement 2, whose items each have their own product, so it touches 500 budget
// lines where BM_CentroCusto touches 10.
void BM_FilialAno(benchmark::State& State, TTarget* T)
{
  Sessao(T, "S");
  for (auto _ : State) {
    ControleOrcamentarioMovimento(QStringLiteral("1.2.02"), 2, true, false);
    ControleOrcamentarioMovimento(QStringLiteral("1.2.02"), 2, false, false);
  }
  if (ExecSQLValor(QStringLiteral("SELECT SUM(VALORREAL) FROM TITMCONTORCAMENTARIO"), {}, 1).toDouble() != 0)
    Fail(QStringLiteral("reversal left values"));
  State.SetItemsProcessed(State.iterations() * Itens());
}

// The same lines written by hand: the items read and summed by line, each line updated and
// given its history row, for the booking and again for the reversal.
void BM_Bare(benchmark::State& State, TTarget* T)
{
  // The statements below run on the Qt connection; the session is set all the same, so that the
  // program's state matches BM_CentroCusto.
  Sessao(T, "1");
  QSqlDatabase db = QSqlDatabase::database(T->QtConnection, false);
  QSqlQuery itens(db), linha(db), historico(db);
  // Prepared once, outside the loop: the iterations pay only for binding and running. The values
  // are bound by position, so the order of the question marks is what the code below relies on.
  if (!itens.prepare(QStringLiteral("SELECT CODCCUSTO, QUANTIDADE, VALORUNTORCAMENTO FROM TITMMOV WHERE CODCOLIGADA = "
                                    "? AND IDMOV = ? ORDER BY NSEQITMMOV")) ||
      !linha.prepare(QStringLiteral("UPDATE TITMORCAMENTO SET VALORREAL = VALORREAL + ? WHERE CODCOLIGADA = ? AND "
                                    "IDORCAMENTO = ? AND IDPERIODO = ? AND IDITMPERIODO = ?")) ||
      !historico.prepare(QStringLiteral(
          "INSERT INTO TMOVORCAMENTO (CODCOLIGADA, IDMOVORCAMENTO, IDMOV, IDORCAMENTO, IDPERIODO, IDITMPERIODO, TIPO, "
          "TIPOOPERACAO, VALORREAL, DATACRIACAO, USUARIOCRIACAO) VALUES (?, ?, ?, ?, 7, 1, ?, ?, ?, ?, ?)")))
    Fail(db.lastError().text());
  // A reference, so the count goes on in the target. A local copy would start again at 900001 when
  // the benchmark is called once more and repeat numbers already stored.
  int& id = T->ProximoHistorico;
  for (auto _ : State) {
    // Booking and reversal each have their own transaction, which makes two commits per iteration.
    for (bool inclusao : {true, false}) {
      if (!db.transaction())
        Fail(db.lastError().text());
      itens.bindValue(0, 1);
      itens.bindValue(1, 1);
      if (!itens.exec())
        Fail(itens.lastError().text());
      // Sums quantity times price by cost centre: 50 items of 20 give 1000 for each of the ten.
      // The map's sorted order also numbers the lines below.
      QMap<QString, double> porLinha;
      while (itens.next())
        porLinha[itens.value(0).toString()] += itens.value(1).toDouble() * itens.value(2).toDouble();
      int orcamento = 0;
      for (auto it = porLinha.cbegin(); it != porLinha.cend(); ++it) {
        const double v = inclusao ? it.value() : -it.value();
        // The budget number is not looked up but counted in the order of the centres: '00' is 1,
        // '09' is 10.
        ++orcamento;
        linha.bindValue(0, v);
        linha.bindValue(1, 1);
        linha.bindValue(2, orcamento);
        linha.bindValue(3, 7);
        linha.bindValue(4, 1);
        if (!linha.exec())
          Fail(linha.lastError().text());
        // Nine values in the order of the nine question marks; the period and its item are
        // literals in the statement. The operation marks '--' and '0' are those BM_CentroCusto
        // passes to the control.
        const QVariantList h{1,
                             ++id,
                             1,
                             orcamento,
                             inclusao ? QStringLiteral("I") : QStringLiteral("A"),
                             inclusao ? QStringLiteral("--") : QStringLiteral("0"),
                             v,
                             QDateTime::currentDateTime(),
                             QStringLiteral("ANA")};
        for (int i = 0; i < h.size(); ++i)
          historico.bindValue(i, h.at(i));
        if (!historico.exec())
          Fail(historico.lastError().text());
      }
      if (!db.commit())
        Fail(db.lastError().text());
    }
  }
  State.SetItemsProcessed(State.iterations() * Itens());
}

// The branch-and-year control's lines by hand: one line per product, its header found by
// its key columns and its period line updated, for the booking and again for the reversal.
void BM_BareFilialAno(benchmark::State& State, TTarget* T)
{
  Sessao(T, "S");
  // the lines the control made, so the reference finds and updates them as the control does
  ControleOrcamentarioMovimento(QStringLiteral("1.2.02"), 2, true, false);
  // Brings the lines just booked back to their earlier values, leaving them in place for the
  // updates below.
  ControleOrcamentarioMovimento(QStringLiteral("1.2.02"), 2, false, false);
  QSqlDatabase db = QSqlDatabase::database(T->QtConnection, false);
  QSqlQuery itens(db), cabecalho(db), linha(db);
  if (!itens.prepare(QStringLiteral("SELECT IDPRD, CODCCUSTO, QUANTIDADE, PRECOUNITARIO FROM TITMMOV WHERE "
                                    "CODCOLIGADA = ? AND IDMOV = ? ORDER BY NSEQITMMOV")) ||
      !cabecalho.prepare(QStringLiteral("SELECT IDORCAMENTO FROM TCONTORCAMENTARIO WHERE CODCOLIGADA = ? AND "
                                        "CODCCUSTO = ? AND CODFILIAL = ? AND ANOORCAMENTO = ? AND IDPRD = ?")) ||
      !linha.prepare(QStringLiteral("UPDATE TITMCONTORCAMENTARIO SET QUANTIDADEREAL = QUANTIDADEREAL + ?, VALORREAL "
                                    "= VALORREAL + ? WHERE CODCOLIGADA = ? AND IDORCAMENTO = ? AND SEQITMORCA = ?")))
    Fail(db.lastError().text());
  for (auto _ : State) {
    for (bool inclusao : {true, false}) {
      if (!db.transaction())
        Fail(db.lastError().text());
      itens.bindValue(0, 1);
      itens.bindValue(1, 2);
      if (!itens.exec())
        Fail(itens.lastError().text());
      struct TLinha {
        QString CCusto;
        double Quantidade = 0, Valor = 0;
      };
      // A product's first item creates a zeroed entry and later ones add to it. Should a product
      // occur in several cost centres, the last one read is kept as its centre.
      QMap<int, TLinha> porProduto;
      while (itens.next()) {
        TLinha& l = porProduto[itens.value(0).toInt()];
        l.CCusto = itens.value(1).toString();
        l.Quantidade += itens.value(2).toDouble();
        l.Valor += itens.value(2).toDouble() * itens.value(3).toDouble();
      }
      for (auto it = porProduto.cbegin(); it != porProduto.cend(); ++it) {
        // In the order of the header's key columns: company, cost centre, branch, year, product.
        const QVariantList chave{1, it.value().CCusto, 1, 2026, it.key()};
        for (int i = 0; i < chave.size(); ++i)
          cabecalho.bindValue(i, chave.at(i));
        if (!cabecalho.exec() || !cabecalho.next())
          Fail(QStringLiteral("cabeçalho do produto %1: %2").arg(it.key()).arg(cabecalho.lastError().text()));
        const int orcamento = cabecalho.value(0).toInt();
        // Releases the result after its single row is read, so the statement can be bound again
        // and holds no open cursor at the commit.
        cabecalho.finish();
        const double sinal = inclusao ? 1 : -1;
        // Product 7 adds 2 and 20 on booking and subtracts them on reversal. The last value has to
        // be the SEQITMORCA of the line the control books for these items.
        const QVariantList valores{sinal * it.value().Quantidade, sinal * it.value().Valor, 1, orcamento, 3};
        for (int i = 0; i < valores.size(); ++i)
          linha.bindValue(i, valores.at(i));
        // An UPDATE that matches nothing is no SQL error, so the row count is tested as well:
        // exactly one line must change.
        if (!linha.exec() || linha.numRowsAffected() != 1)
          Fail(QStringLiteral("linha do produto %1: %2").arg(it.key()).arg(linha.lastError().text()));
      }
      if (!db.commit())
        Fail(db.lastError().text());
    }
  }
  State.SetItemsProcessed(State.iterations() * Itens());
}

}  // namespace

int main(int argc, char** argv)
{
  // The order of the list matters: Prepara inserts no TITMORCAMENTO lines, so bare, which only
  // updates them, has to follow centrocusto. bare_filialano books its own lines first.
  return qxbench::RunWidgetBench<TTarget>(argc, argv, QStringLiteral("qxbench_orcctl"),
                                          [](TTarget& T) {
                                            T.Pg = T.Name == QStringLiteral("PostgreSQL");
                                            Prepara(*T.Db);
                                          },
                                          5,
                                          {{"centrocusto", BM_CentroCusto},
                                           {"filialano", BM_FilialAno},
                                           {"bare", BM_Bare},
                                           {"bare_filialano", BM_BareFilialAno}});
}
