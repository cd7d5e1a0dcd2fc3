// The product list's first rows over 100,000 products of the company, through the whole
// program logged in as mestre, on SQLite (a temporary file) and on PostgreSQL when QX_TEST_PG
// holds a connection text:
//   linhas_bare:       the list's first screen (its statement limited to 40 rows) read by a
//                      bare prepared Qt query
//   atualiza:          the open list filtered again ("Filtrar", the stored-filter dialog
//                      answered with "Todos") until its first 40 rows are in the grid's model
//   atualiza_contagem: the same until the title shows the products' count as well
//   atualiza_lista:    the same from the click on "Todos" (the filter chosen) until its
//                      first 40 rows are in the grid's model: the list's own part, without
//                      the dialog's showing
//   janela_bare:       a plain Qt window with a table of the list's visible columns and
//                      titles over the same first rows from a bare prepared query, shown until
//                      its table has painted
//   abre:              Cadastros > "&Produtos/Serviços" as a user opens it, the filter answered
//                      with "Todos", until the list has painted its first rows
// The list is held to at most twice the bare query's first rows (atualiza_lista against
// linhas_bare; atualiza tells what the filter dialog adds); abre against janela_bare tells
// what the window itself costs.
#include "DlgGFiltros.h"
#include "MDvProduto.h"
#include "QXSControls.h"
#include "db/TDatabase.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlQueryModel>
#include <QtSql/QSqlRecord>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include "BenchMain.h"
#include "BenchPrograma.h"
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using qxbench::Fail;
using qxbench::TPrograma;
using TTarget = qxbench::TAlvoPrograma;

constexpr int kProdutos = 100000;
constexpr int kPrimeiras = 40;

void Prepara(TTarget& T)
{
  TDatabase& db = *T.Db;
  qxbench::PreparaEmpresa(db);
  ExecSQLCommandDB(&db,
                   QStringLiteral(
                       "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, DESCRICAO, TIPO, INATIVO, "
                       "PRECO1, ULTIMONIVEL) WITH RECURSIVE S(N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM S WHERE N "
                       "< :1) SELECT 1, N, '01.' || N, 'Chapa de granito ' || N, 'Granito polido ' || N, 'P', 0, "
                       "N * 1.25, 1 FROM S"),
                   {kProdutos});
  if (T.Pg)
    ExecSQLCommandDB(&db, QStringLiteral("VACUUM ANALYZE"), {});
}

// Counts the paints of the tables' cells while it lives.
struct TPinturas : QObject {
  int Vezes = 0;
  TPinturas() { qApp->installEventFilter(this); }
  ~TPinturas() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* O, QEvent* E) override
  {
    if (E->type() == QEvent::Paint)
      if (auto* t = qobject_cast<QAbstractItemView*>(O->parent()); t && t->viewport() == O)
        ++Vezes;
    return false;
  }
};

// The stored-filter dialog of the next filtering answered with "Todos"; the clock given
// starts at the answer.
void Todos(TPrograma& P, QElapsedTimer* Resposta = nullptr)
{
  P.Passos.push_back([Resposta](TForm* F) {
    auto* d = qobject_cast<TDlgGFiltros*>(F);
    if (!d)
      Fail(QStringLiteral("esperava o filtro de produtos: ") + F->Caption());
    if (Resposta) {
      // what the dialog's showing left to paint is painted before the answer
      QCoreApplication::processEvents();
      Resposta->start();
    }
    d->btnTodos->click();
  });
}

TfvProduto* Lista(TPrograma& P)
{
  for (QMdiSubWindow* s : P.Frame->MdiClient->subWindowList())
    if (auto* v = qobject_cast<TfvProduto*>(s->widget()))
      return v;
  return nullptr;
}

TfvProduto* AbreLista(TPrograma& P)
{
  Todos(P);
  QAction* a = P.Frame->Item(QStringLiteral("mnuPrd"));
  if (!a || !a->isEnabled())
    Fail(QStringLiteral("comando Produtos/Serviços"));
  a->trigger();
  QCoreApplication::processEvents();
  TfvProduto* v = Lista(P);
  if (!v)
    Fail(QStringLiteral("a lista de produtos não abriu"));
  return v;
}

// The first rows as the grid's cells show them.
qint64 LeLinhas(QAbstractItemModel* M)
{
  if (M->rowCount() < kPrimeiras)
    Fail(QStringLiteral("a lista mostra %1 linhas").arg(M->rowCount()));
  qint64 soma = 0;
  for (int r = 0; r < kPrimeiras; ++r)
    for (int c = 0; c < M->columnCount(); ++c)
      soma += M->index(r, c).data().toString().size();
  return soma;
}

void ConfereContagem(TfvProduto* V)
{
  QCoreApplication::processEvents();
  if (!V->Caption().endsWith(QStringLiteral(" (%1)").arg(kProdutos)))
    Fail(QStringLiteral("a lista está sem contagem: ") + V->Caption());
}

// The list's statement limited to its first screen, over the given columns.
QString PrimeiraTela(const QString& Colunas)
{
  return QStringLiteral("SELECT %1 FROM TPRD WHERE CODCOLIGADA = ? ORDER BY CODIGOPRD LIMIT %2")
      .arg(Colunas)
      .arg(kPrimeiras);
}

void BM_LinhasBare(benchmark::State& State, TTarget* T)
{
  QSqlQuery q(QSqlDatabase::database(T->QtConnection, false));
  q.setForwardOnly(true);
  if (!q.prepare(PrimeiraTela(QStringLiteral("*"))))
    Fail(q.lastError().text());
  qint64 soma = 0;
  for (auto _ : State) {
    q.bindValue(0, 1);
    if (!q.exec())
      Fail(q.lastError().text());
    int n = 0;
    const int colunas = q.record().count();
    for (; q.next(); ++n)
      for (int c = 0; c < colunas; ++c)
        soma += q.value(c).toString().size();
    if (n != kPrimeiras)
      Fail(QStringLiteral("linhas: %1").arg(n));
  }
  benchmark::DoNotOptimize(soma);
}

// From the click on "Filtrar" (the dialog shown and answered) until the first rows are in the
// grid, or until the title shows the count too.
void Atualiza(benchmark::State& State, TTarget* T, bool ComContagem)
{
  TPrograma& p = qxbench::Entra(T);
  TfvProduto* v = AbreLista(p);
  ConfereContagem(v);
  qint64 soma = 0;
  for (auto _ : State) {
    Todos(p);
    v->btnFiltrar->click();
    if (ComContagem)
      while (!v->Caption().endsWith(u')'))
        QCoreApplication::processEvents();
    soma += LeLinhas(v->Grid->model());
    State.PauseTiming();
    ConfereContagem(v);
    State.ResumeTiming();
  }
  benchmark::DoNotOptimize(soma);
  p.FechaJanelas();
}

void BM_Atualiza(benchmark::State& State, TTarget* T) { Atualiza(State, T, false); }

// The list's own part of a filtering: from the filter chosen until the first rows are in
// the grid.
void BM_AtualizaLista(benchmark::State& State, TTarget* T)
{
  TPrograma& p = qxbench::Entra(T);
  TfvProduto* v = AbreLista(p);
  ConfereContagem(v);
  qint64 soma = 0;
  QElapsedTimer resposta;
  for (auto _ : State) {
    Todos(p, &resposta);
    v->btnFiltrar->click();
    soma += LeLinhas(v->Grid->model());
    State.SetIterationTime(resposta.nsecsElapsed() / 1e9);
    ConfereContagem(v);
  }
  benchmark::DoNotOptimize(soma);
  p.FechaJanelas();
}
void BM_AtualizaContagem(benchmark::State& State, TTarget* T) { Atualiza(State, T, true); }

void BM_JanelaBare(benchmark::State& State, TTarget* T)
{
  // the columns and titles the list shows
  TPrograma& p = qxbench::Entra(T);
  QStringList campos, titulos;
  {
    TfvProduto* v = AbreLista(p);
    for (int i = 0; i < v->Grid->ColumnCount(); ++i)
      if (TColumn* c = v->Grid->Columns(i); c->Visible()) {
        campos << c->FieldName;
        titulos << c->Title.Caption;
      }
    p.FechaJanelas();
  }
  QSqlDatabase db = QSqlDatabase::database(T->QtConnection, false);
  qint64 soma = 0;
  for (auto _ : State) {
    auto* janela = new QWidget;
    janela->setWindowTitle(QStringLiteral("Produtos"));
    auto* tabela = new QTableView(janela);
    (new QVBoxLayout(janela))->addWidget(tabela);
    TPinturas pinturas;
    QSqlQuery q(db);
    if (!q.prepare(PrimeiraTela(campos.join(QStringLiteral(", ")))))
      Fail(q.lastError().text());
    q.bindValue(0, 1);
    if (!q.exec())
      Fail(q.lastError().text());
    auto* modelo = new QSqlQueryModel(janela);
    modelo->setQuery(std::move(q));
    for (int i = 0; i < titulos.size(); ++i)
      modelo->setHeaderData(i, Qt::Horizontal, titulos.at(i));
    tabela->setModel(modelo);
    janela->resize(900, 480);
    janela->show();
    QCoreApplication::processEvents();
    soma += LeLinhas(modelo);
    State.PauseTiming();
    if (pinturas.Vezes == 0)
      Fail(QStringLiteral("a janela simples não pintou"));
    delete janela;
    QCoreApplication::processEvents();
    State.ResumeTiming();
  }
  benchmark::DoNotOptimize(soma);
}

void BM_Abre(benchmark::State& State, TTarget* T)
{
  TPrograma& p = qxbench::Entra(T);
  qint64 soma = 0;
  for (auto _ : State) {
    TPinturas pinturas;
    TfvProduto* v = AbreLista(p);
    soma += LeLinhas(v->Grid->model());
    State.PauseTiming();
    if (pinturas.Vezes == 0)
      Fail(QStringLiteral("a lista não pintou"));
    ConfereContagem(v);
    p.FechaJanelas();
    State.ResumeTiming();
  }
  benchmark::DoNotOptimize(soma);
}

}  // namespace

int main(int argc, char** argv)
{
  return qxbench::RodaBenchPrograma(argc, argv, Prepara, QStringLiteral("qxbench_produtos"),
                                    [](TTarget& T, const std::string& N) {
                                      TTarget* t = &T;
                                      qxbench::RegisterTimed("linhas_bare/" + N, t, BM_LinhasBare, 200);
                                      qxbench::RegisterTimed("atualiza/" + N, t, BM_Atualiza, 50);
                                      qxbench::RegisterTimed("atualiza_contagem/" + N, t, BM_AtualizaContagem, 50);
                                      qxbench::RegisterGuarded("atualiza_lista/" + N, t, BM_AtualizaLista)
                                          ->UseManualTime()
                                          ->Unit(benchmark::kMillisecond)
                                          ->Iterations(qxbench::EnvInt("QX_BENCH_ITERACOES", 50));
                                      qxbench::RegisterTimed("janela_bare/" + N, t, BM_JanelaBare, 50);
                                      qxbench::RegisterTimed("abre/" + N, t, BM_Abre, 30);
                                    });
}
