// Items added to a purchase through the item form, opened from the header form's item list as
// a user opens it, in one run, on SQLite (a temporary file) and on PostgreSQL when QX_TEST_PG
// holds a connection text. Each iteration opens the stored purchase, clicks Novo over the item
// list and enters QX_BENCH_ITENS (200) items, one product each (Novo, product code, quantity,
// Salvar), then leaves without saving:
//   item: the time of the last item, entered into a movement that already holds every other
//         item; the counters give the means of the first and last items over the iterations
//         and the ratio of the two
// The products are rows of the program's schema, inserted once per backend.
#include "MDdItemMovimento.h"
#include "MDdMovimento.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSLookupSearch.h"
#include "db/TDataSet.h"
#include <QtCore/QElapsedTimer>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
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
constexpr int kIdMov = 96;

void Exec(TDatabase& Db, const QString& Sql, const QVariantList& Valores = {}) { ExecSQLCommandDB(&Db, Sql, Valores); }

QString CodigoPrd(int N) { return QStringLiteral("01.%1").arg(N, 3, 10, QLatin1Char('0')); }

void Prepara(TTarget& T)
{
  TDatabase& db = *T.Db;
  qxbench::PreparaCompra(db, "Compra de Chapas", "0");
  QSqlDatabase bare = QSqlDatabase::database(T.QtConnection, false);
  QSqlQuery prd(bare);
  if (!bare.transaction() ||
      !prd.prepare(QStringLiteral("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, PRECO1, "
                                  "ULTIMONIVEL, CODUNDCONTROLE) VALUES (1, ?, ?, ?, 10, 1, 'M2')")))
    Fail(prd.lastError().text());
  for (int n = 1; n <= Itens(); ++n) {
    prd.addBindValue(n);
    prd.addBindValue(CodigoPrd(n));
    prd.addBindValue(QStringLiteral("Chapa %1").arg(n));
    if (!prd.exec())
      Fail(prd.lastError().text());
  }
  if (!bare.commit())
    Fail(bare.lastError().text());
  Exec(db,
       QStringLiteral(
           "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, CODFILIAL, NUMEROMOV, SERIE, STATUS, VALORLIQUIDO, "
           "VALORBRUTO, DATAEMISSAO, CODCOLCFO, CODCFO, CODLOC) VALUES (1, :1, '1.2.01', 1, '000096', 'A', "
           "'A', 0, 0, :2, 1, 'C001', '01.001')"),
       {kIdMov, QDateTime(QDate(2024, 6, 10), QTime(0, 0))});
}

// A text typed into an edit, then Tab.
void Digita(QLineEdit* E, const QString& Texto)
{
  QApplication::setActiveWindow(E->window());
  E->setFocus(Qt::MouseFocusReason);
  E->selectAll();
  QTest::keyClicks(E, Texto);
  QTest::keyClick(E, Qt::Key_Tab);
  QCoreApplication::processEvents();
}

// One item: Novo (but for the first, which the list's Novo began), code, quantity, Salvar.
void EntraItem(TfdItemMovimento* F, int N)
{
  if (N > 1)
    F->btnNovo->click();
  Digita(F->cCODIGOPRD->Edit(), CodigoPrd(N));
  Digita(F->cQUANTIDADE, QStringLiteral("2"));
  F->btnSalvar->click();
  QCoreApplication::processEvents();
}

void BM_Item(benchmark::State& State, TTarget* T)
{
  TPrograma& p = qxbench::Entra(T);
  const int n = Itens();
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
    if (!f || !f->btnNovoItem->isEnabled())
      Fail(QStringLiteral("o movimento não abriu"));
    f->btnNovoItem->click();
    QCoreApplication::processEvents();
    TfdItemMovimento* item = fdItemMovimento;
    if (!item)
      Fail(QStringLiteral("o item não abriu"));
    QElapsedTimer t;
    for (int i = 1; i <= n; ++i) {
      t.start();
      EntraItem(item, i);
      if (i == 1)
        primeiro = t.nsecsElapsed() / 1e9;
      else if (i == n)
        ultimo = t.nsecsElapsed() / 1e9;
    }
    const int itens = f->grdItens->model()->rowCount();
    if (itens != n)
      Fail(QStringLiteral("itens: %1").arg(itens));
    State.SetIterationTime(ultimo);
    somaPrimeiro += primeiro;
    somaUltimo += ultimo;
    State.PauseTiming();
    // the items are given up
    item->btnCancelar->click();
    QCoreApplication::processEvents();
    auto* cancelar = f->findChild<QAbstractButton*>(QStringLiteral("btnCancelar"));
    if (!cancelar)
      Fail(QStringLiteral("Cancelar"));
    p.Dialogos.Answer(mrYes, QStringLiteral("Confirma o cancelamento"));
    cancelar->click();
    QCoreApplication::processEvents();
    p.FechaJanelas();
    State.ResumeTiming();
  }
  const double vezes = double(State.iterations());
  State.counters["primeiro_ms"] = somaPrimeiro / vezes * 1000;
  State.counters["ultimo_ms"] = somaUltimo / vezes * 1000;
  State.counters["razao"] = somaPrimeiro > 0 ? somaUltimo / somaPrimeiro : 0;
}

}  // namespace

int main(int argc, char** argv)
{
  return qxbench::RodaBenchPrograma(argc, argv, Prepara, QStringLiteral("qxbench_itemmov"),
                                    [](TTarget& T, const std::string& N) {
                                      benchmark::RegisterBenchmark(("item/" + N).c_str(), BM_Item, &T)
                                          ->UseManualTime()
                                          ->Iterations(qxbench::EnvInt("QX_BENCH_ITERACOES", 3))
                                          ->Unit(benchmark::kMillisecond);
                                    });
}
