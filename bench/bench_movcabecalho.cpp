// A stored purchase of QX_BENCH_ITENS (200) items opened from the purchases list into the
// header form as a user opens it, in one run, on SQLite (a temporary file) and on PostgreSQL
// when QX_TEST_PG holds a connection text. Each iteration locates the movement in the list
// and clicks Editar:
//   abre:    from the click until the header form shows its items, closed again off the clock
//   leitura: the bare reads of the movement's rows through the bare connection (header, items,
//            taxes and the satellites: complements, fiscal data, transport), every value read
// The counters of abre give the mean of both and their ratio (goal: at most 3).
// The rows are the program's schema, inserted once per backend. With QX_BENCH_RASTRO set, the
// statements an opening runs on SQLite are written to stderr; on PostgreSQL the bare connection
// runs SELECT 'rastro: inicio' before each opening and SELECT 'rastro: fim' after it, which mark
// the opening in a server log that records statements.
#include "MDdMovimento.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "db/TDataSet.h"
#include <QtCore/QElapsedTimer>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include "BenchMain.h"
#include "BenchPg.h"
#include "BenchPrograma.h"
#include <benchmark/benchmark.h>

namespace {

using qxbench::Fail;
using qxbench::TPrograma;
using TTarget = qxbench::TAlvoPrograma;

int Itens() { return qxbench::EnvInt("QX_BENCH_ITENS", 200); }
constexpr int kIdMov = 97;

void Lote(QSqlDatabase& Db, const QString& Sql, const std::function<void(QSqlQuery&, int)>& Liga)
{
  QSqlQuery q(Db);
  if (!q.prepare(Sql))
    Fail(q.lastError().text());
  for (int n = 1; n <= Itens(); ++n) {
    Liga(q, n);
    if (!q.exec())
      Fail(q.lastError().text());
  }
}

void Prepara(TTarget& T)
{
  TDatabase& db = *T.Db;
  qxbench::PreparaCompra(db, "Compra de Chapas", "0");
  ExecSQLCommandDB(&db,
                   QStringLiteral(
                       "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, CODFILIAL, NUMEROMOV, SERIE, STATUS, "
                       "VALORLIQUIDO, VALORBRUTO, DATAEMISSAO, CODCOLCFO, CODCFO, CODLOC) VALUES (1, :1, '1.2.01', "
                       "1, '000097', 'A', 'A', 0, 0, :2, 1, 'C001', '01.001')"),
                   {kIdMov, QDateTime(QDate(2024, 6, 10), QTime(0, 0))});
  for (const char* sql : {"INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, DESCRICAO) VALUES (1, 'ICMS', 'ICMS')",
                          "INSERT INTO TMOVCOMPL (CODCOLIGADA, IDMOV) VALUES (1, 97)",
                          "INSERT INTO TMOVFISCAL (CODCOLIGADA, IDMOV) VALUES (1, 97)",
                          "INSERT INTO TMOVTRANSP (CODCOLIGADA, IDMOV) VALUES (1, 97)"})
    ExecSQLCommandDB(&db, QString::fromUtf8(sql), {});
  QSqlDatabase bare = QSqlDatabase::database(T.QtConnection, false);
  if (!bare.transaction())
    Fail(bare.lastError().text());
  Lote(bare,
       QStringLiteral("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, PRECO1, ULTIMONIVEL, "
                      "CODUNDCONTROLE) VALUES (1, ?, ?, ?, 10, 1, 'M2')"),
       [](QSqlQuery& Q, int N) {
         Q.addBindValue(N);
         Q.addBindValue(QStringLiteral("01.%1").arg(N, 3, 10, QLatin1Char('0')));
         Q.addBindValue(QStringLiteral("Chapa %1").arg(N));
       });
  Lote(bare,
       QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD, CODLOC, QUANTIDADE, CODUND, "
                      "PRECOUNITARIO, VALORTOTALITEM) VALUES (1, 97, ?, ?, '01.001', 2, 'M2', 10, 20)"),
       [](QSqlQuery& Q, int N) {
         Q.addBindValue(N);
         Q.addBindValue(N);
       });
  Lote(bare, QStringLiteral("INSERT INTO TITMMOVCOMPL (CODCOLIGADA, IDMOV, NSEQITMMOV) VALUES (1, 97, ?)"),
       [](QSqlQuery& Q, int N) { Q.addBindValue(N); });
  Lote(bare, QStringLiteral("INSERT INTO TTRBMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODTRB) VALUES (1, 97, ?, 'ICMS')"),
       [](QSqlQuery& Q, int N) { Q.addBindValue(N); });
  if (!bare.commit())
    Fail(bare.lastError().text());
}

// Every row of the movement's tables read through the bare connection; the values read.
int LeituraNua(TTarget& T)
{
  QSqlDatabase bare = QSqlDatabase::database(T.QtConnection, false);
  int valores = 0;
  for (const char* tabela : {"TMOV", "TITMMOV", "TTRBMOV", "TITMMOVCOMPL", "TMOVCOMPL", "TMOVFISCAL", "TMOVTRANSP",
                             "TMOVRATCCU", "TMOVRATDEP", "TMOVHISTORICO"}) {
    QSqlQuery q(bare);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT * FROM %1 WHERE CODCOLIGADA = ? AND IDMOV = ?").arg(QLatin1String(tabela))))
      Fail(q.lastError().text());
    q.addBindValue(1);
    q.addBindValue(kIdMov);
    if (!q.exec())
      Fail(q.lastError().text());
    const int colunas = q.record().count();
    while (q.next())
      for (int i = 0; i < colunas; ++i)
        valores += q.value(i).isNull() ? 0 : 1;
  }
  return valores;
}

TfdMDMovimento* Cabecalho(TPrograma& P)
{
  for (QMdiSubWindow* s : P.Frame->MdiClient->subWindowList())
    if (auto* x = qobject_cast<TfdMDMovimento*>(s->widget()))
      return x;
  return nullptr;
}

// With QX_BENCH_RASTRO set, the statements the system runs on SQLite are written to stderr;
// on PostgreSQL the opening is marked by two statements of the bare connection.
void Rastro(TTarget* T, TPrograma& P, bool Liga)
{
  if (qEnvironmentVariableIsEmpty("QX_BENCH_RASTRO"))
    return;
  fprintf(stderr, "RASTRO %s\n", Liga ? "inicio" : "fim");
  qxbench::EscreveComandos(T->Db.get(), Liga);
  // the main window's own connection
  if (P.Frame->Union && P.Frame->Union != T->Db.get() && P.Frame->Union->Connected())
    qxbench::EscreveComandos(P.Frame->Union, Liga);
  if (T->QtConnection != QLatin1String("bench_qt_pg"))
    return;
  QSqlQuery q(QSqlDatabase::database(T->QtConnection, false));
  if (!q.exec(Liga ? QStringLiteral("SELECT 'rastro: inicio'") : QStringLiteral("SELECT 'rastro: fim'")))
    Fail(q.lastError().text());
}

void BM_Abre(benchmark::State& State, TTarget* T)
{
  TPrograma& p = qxbench::Entra(T);
  double somaAbre = 0, somaLeitura = 0;
  for (auto _ : State) {
    State.PauseTiming();
    TfvMovimento* v = p.Abre("mnuCompras", QStringLiteral("1.2.01"));
    if (!v->GetDataSet()->Locate(QStringLiteral("IDMOV"), kIdMov, {}))
      Fail(QStringLiteral("o movimento não está na lista"));
    auto* editar = v->findChild<QAbstractButton*>(QStringLiteral("btnEditar"));
    if (!editar)
      Fail(QStringLiteral("Editar"));
    QElapsedTimer t;
    t.start();
    if (LeituraNua(*T) == 0)
      Fail(QStringLiteral("leitura vazia"));
    const double leitura = t.nsecsElapsed() / 1e9;
    State.ResumeTiming();
    t.start();
    Rastro(T, p, true);
    editar->click();
    QCoreApplication::processEvents();
    Rastro(T, p, false);
    TfdMDMovimento* f = Cabecalho(p);
    const int linhas = f ? f->grdItens->model()->rowCount() : -1;
    const double abre = t.nsecsElapsed() / 1e9;
    if (linhas != Itens())
      Fail(QStringLiteral("itens na grade: %1").arg(linhas));
    State.SetIterationTime(abre);
    somaAbre += abre;
    somaLeitura += leitura;
    State.PauseTiming();
    p.FechaJanelas();
    State.ResumeTiming();
  }
  const double vezes = double(State.iterations());
  State.counters["abre_ms"] = somaAbre / vezes * 1000;
  State.counters["leitura_ms"] = somaLeitura / vezes * 1000;
  State.counters["razao"] = somaLeitura > 0 ? somaAbre / somaLeitura : 0;
}

}  // namespace

int main(int argc, char** argv)
{
  return qxbench::RodaBenchPrograma(argc, argv, Prepara, QStringLiteral("qxbench_movcabecalho"),
                                    [](TTarget& T, const std::string& N) {
                                      benchmark::RegisterBenchmark(("abre/" + N).c_str(), BM_Abre, &T)
                                          ->UseManualTime()
                                          ->Iterations(qxbench::EnvInt("QX_BENCH_ITERACOES", 5))
                                          ->Unit(benchmark::kMillisecond);
                                    });
}
