// Scanning bar codes into a purchase in "Novo Item", opened from the header form's bar-code
// button as a user opens it, in one run, on SQLite (a temporary file) and on PostgreSQL when
// QX_TEST_PG holds a connection text. Each iteration opens the stored purchase, scans
// QX_BENCH_CODIGOS (500) codes of as many products, one item each, and leaves without saving:
//   escaneia: the time of the last scan, into a movement that already holds every other
//             item; the counters give the means of the first and last scans over the
//             iterations and the ratio of the two
// The products and their codes are rows of the program's schema, inserted once per backend.
#include "MDdInsItemCodBar.h"
#include "MDdMovimento.h"
#include "QXSBDE.h"
#include "QXSFirstData.h"
#include "SchemaFiles.h"
#include "EDTVALUE.h"
#include "db/SchemaRunner.h"
#include "db/TDataSet.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QPushButton>
#include "BenchMain.h"
#include "BenchPg.h"
#include "BenchPrograma.h"
#include <benchmark/benchmark.h>
#include <memory>
#include <unistd.h>

namespace {

using qxbench::Fail;
using qxbench::TPrograma;
using TTarget = qxbench::TAlvoPrograma;

int Codigos() { return qxbench::EnvInt("QX_BENCH_CODIGOS", 500); }
constexpr int kIdMov = 95;

void Exec(TDatabase& Db, const QString& Sql, const QVariantList& Valores = {}) { ExecSQLCommandDB(&Db, Sql, Valores); }

QString Codigo(int N) { return QStringLiteral("789%1").arg(N, 9, 10, QLatin1Char('0')); }

void Prepara(TTarget& T)
{
  TDatabase& db = *T.Db;
  qxbench::PreparaCompra(db, "Compra de Ladrilhos", "4");
  // the products and their codes, through the bare connection in one transaction
  QSqlDatabase bare = QSqlDatabase::database(T.QtConnection, false);
  QSqlQuery prd(bare), cod(bare);
  if (!bare.transaction() ||
      !prd.prepare(QStringLiteral("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, PRECO1, "
                                  "ULTIMONIVEL, CODUNDCONTROLE) VALUES (1, ?, ?, ?, 10, 1, 'M2')")) ||
      !cod.prepare(QStringLiteral("INSERT INTO TPRDCODIGO (CODCOLIGADA, TIPO, CODIGO, IDPRD, CODUND, PRECOVENDA) "
                                  "VALUES (1, 1, ?, ?, 'M2', 0)")))
    Fail(prd.lastError().text() + cod.lastError().text());
  for (int n = 1; n <= Codigos(); ++n) {
    prd.addBindValue(n);
    prd.addBindValue(QStringLiteral("01.%1").arg(n, 4, 10, QLatin1Char('0')));
    prd.addBindValue(QStringLiteral("Ladrilho %1").arg(n));
    cod.addBindValue(Codigo(n));
    cod.addBindValue(n);
    if (!prd.exec() || !cod.exec())
      Fail(prd.lastError().text() + cod.lastError().text());
  }
  if (!bare.commit())
    Fail(bare.lastError().text());
  Exec(db,
       QStringLiteral(
           "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, CODFILIAL, NUMEROMOV, SERIE, STATUS, VALORLIQUIDO, "
           "VALORBRUTO, DATAEMISSAO, CODCOLCFO, CODCFO, CODLOC) VALUES (1, :1, '1.2.01', 1, '000095', 'A', "
           "'A', 0, 0, :2, 1, 'C001', '01.001')"),
       {kIdMov, QDateTime(QDate(2024, 6, 10), QTime(0, 0))});
}

// One code and its quantity typed as a user types them, applied with Enter in the quantity.
void Escaneia(TfdInsItemCodBar* D, const QString& Codigo)
{
  D->eCodigo->setFocus();
  QTest::keyClicks(D->eCodigo, Codigo);
  D->eQtde->setFocus();
  D->eQtde->selectAll();
  QTest::keyClicks(D->eQtde, QStringLiteral("1"));
  QTest::keyClick(D->eQtde, Qt::Key_Return);
  QCoreApplication::processEvents();
}

void BM_Escaneia(benchmark::State& State, TTarget* T)
{
  TPrograma& p = qxbench::Entra(T);
  const int n = Codigos();
  double primeiro = 0, ultimo = 0, somaPrimeiro = 0, somaUltimo = 0;
  for (auto _ : State) {
    TfvMovimento* v = p.Abre("mnuCompras", QStringLiteral("1.2.01"));
    if (!v->GetDataSet()->Locate(QStringLiteral("IDMOV"), kIdMov, {}))
      Fail(QStringLiteral("o movimento não está na lista"));
    auto* editar = v->findChild<QAbstractButton*>(QStringLiteral("btnEditar"));
    if (!editar)
      Fail(QStringLiteral("Editar"));
    editar->click();
    QCoreApplication::processEvents();
    TfdMDMovimento* f = nullptr;
    for (QMdiSubWindow* s : p.Frame->MdiClient->subWindowList())
      if (auto* x = qobject_cast<TfdMDMovimento*>(s->widget()))
        f = x;
    if (!f)
      Fail(QStringLiteral("o movimento não abriu"));
    int itens = 0;
    p.Passos.push_back([&](TForm* F) {
      auto* d = qobject_cast<TfdInsItemCodBar*>(F);
      if (!d)
        Fail(QStringLiteral("esperava Novo Item: ") + F->Caption());
      QElapsedTimer t;
      for (int i = 1; i <= n; ++i) {
        const bool medido = i == 1 || i == n;
        if (medido)
          t.start();
        Escaneia(d, Codigo(i));
        if (i == 1)
          primeiro = t.nsecsElapsed() / 1e9;
        else if (i == n)
          ultimo = t.nsecsElapsed() / 1e9;
      }
      itens = f->grdItens->model()->rowCount();
      d->btnFechar->click();
    });
    auto* b = f->findChild<QAbstractButton*>(QStringLiteral("btnInsItemCodBar"));
    if (!b || !b->isEnabled())
      Fail(QStringLiteral("botão de código de barras"));
    b->click();
    QCoreApplication::processEvents();
    if (itens != n)
      Fail(QStringLiteral("itens: %1").arg(itens));
    State.SetIterationTime(ultimo);
    somaPrimeiro += primeiro;
    somaUltimo += ultimo;
    State.PauseTiming();
    // the scanned items are given up
    auto* cancelar = f->findChild<QAbstractButton*>(QStringLiteral("btnCancelar"));
    if (!cancelar)
      Fail(QStringLiteral("Cancelar"));
    p.Dialogos.Answer(mrYes, QStringLiteral("Confirma o cancelamento"));
    cancelar->click();
    QCoreApplication::processEvents();
    p.FechaJanelas();
    State.ResumeTiming();
  }
  // means over the iterations
  const double vezes = double(State.iterations());
  State.counters["primeiro_ms"] = somaPrimeiro / vezes * 1000;
  State.counters["ultimo_ms"] = somaUltimo / vezes * 1000;
  State.counters["razao"] = somaPrimeiro > 0 ? somaUltimo / somaPrimeiro : 0;
}

}  // namespace

int main(int argc, char** argv)
{
  return qxbench::RodaBenchPrograma(argc, argv, Prepara, QStringLiteral("qxbench_codbar"),
                                    [](TTarget& T, const std::string& N) {
                                      benchmark::RegisterBenchmark(("escaneia/" + N).c_str(), BM_Escaneia, &T)
                                          ->UseManualTime()
                                          ->Iterations(qxbench::EnvInt("QX_BENCH_ITERACOES", 5))
                                          ->Unit(benchmark::kMillisecond);
                                    });
}
