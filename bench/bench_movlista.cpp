// The movement list opened from the Movimentos menu as a user opens it, in one run, on
// SQLite (a temporary file) and on PostgreSQL when QX_TEST_PG holds a connection text:
//   abre_grande: "Compras e Outras &Entradas", the filter dialog typed into (type 1.2.01,
//                branch 1) and OK, until the list shows its first screen; the type holds
//                QX_BENCH_MOVIMENTOS movements (1,000,000) at the branch
//   abre_pequeno: the same for type 1.2.02, which holds 10,000 at the branch
//                (the caption's exact count, made once the first screen is painted, is
//                waited for and checked off the clock)
//   marca:       "&Marcar todos" over the sales list of type 2.2.01 (100,000 movements),
//                opened beforehand, off the clock
//   marca_bare:  a bare walk of every row of the list's own statement (prepared, forward
//                only)
// The movements are bulk rows of the program's schema, inserted once per backend.
#include "MDRegistro.h"
#include "MDdFiltroMovimento.h"
#include "MDvMovimento.h"
#include "Main.h"
#include "ModuloShell.h"
#include "PLGeraTags.h"
#include "PLmPlenorb.h"
#include "PLmSecurity.h"
#include "Programa.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSData.h"
#include "QXSFirstData.h"
#include "QXSLookup.h"
#include "QXSLoginDlg.h"
#include "QXSMDI.h"
#include "QuarrodexEC.h"
#include "SchemaFiles.h"
#include "SelColigada.h"
#include "UserAutz.h"
#include "core/Exception.h"
#include "db/SchemaRunner.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TQuery.h"
#include "ui/ScriptedDialogs.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include "BenchMain.h"
#include "BenchPg.h"
#include "BenchPrograma.h"
#include <benchmark/benchmark.h>
#include <cstdio>
#include <deque>
#include <memory>
#include <unistd.h>

namespace {

using qxbench::Fail;
using qxbench::TPrograma;
using TTarget = qxbench::TAlvoPrograma;

int Grande() { return qxbench::EnvInt("QX_BENCH_MOVIMENTOS", 1000000); }
int Pequeno() { return qxbench::EnvInt("QX_BENCH_POUCOS", 10000); }
int Marcados() { return qxbench::EnvInt("QX_BENCH_MARCADOS", 100000); }

void Exec(TDatabase& Db, const QString& Sql, const QVariantList& Valores = {}) { ExecSQLCommandDB(&Db, Sql, Valores); }

// Bulk movements of one type at branch 1, numbered from Primeiro, through the bare connection.
void Movimentos(TTarget& T, const QString& CodTmv, int Primeiro, int Quantos)
{
  QSqlDatabase db = QSqlDatabase::database(T.QtConnection, false);
  const QString serie = T.Pg ? QStringLiteral("SELECT g AS N FROM generate_series(%1, %2) g")
                             : QStringLiteral(
                                   "WITH RECURSIVE S(N) AS (SELECT %1 UNION ALL SELECT N + 1 FROM S WHERE "
                                   "N < %2) SELECT N FROM S");
  const QString numero =
      T.Pg ? QStringLiteral("LPAD(CAST(N AS TEXT), 8, '0')") : QStringLiteral("SUBSTR('00000000' || N, -8, 8)");
  const QString emissao = T.Pg ? QStringLiteral("TIMESTAMP '2024-01-01' + (N % 365) * INTERVAL '1 day'")
                               : QStringLiteral("DATETIME('2024-01-01', '+' || (N % 365) || ' days')");
  QSqlQuery q(db);
  const QString sql =
      QStringLiteral(
          "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, CODFILIAL, NUMEROMOV, SERIE, STATUS, VALORLIQUIDO, "
          "VALORBRUTO, DATAEMISSAO, CODCOLCFO, CODCFO, CODLOC) SELECT 1, N, '%1', 1, %2, "
          "'A', 'A', 100 + N % 1000, 110 + N % 1000, %3, 1, 'C001', '01' FROM (%4) X")
          .arg(CodTmv, numero, emissao, serie.arg(Primeiro).arg(Primeiro + Quantos - 1));
  if (!db.transaction() || !q.exec(sql) || !db.commit())
    Fail(q.lastError().text() + QStringLiteral(" / ") + db.lastError().text());
  if (T.Pg && !q.exec(QStringLiteral("ANALYZE TMOV")))
    Fail(q.lastError().text());
}

void Prepara(TTarget& T)
{
  TDatabase& db = *T.Db;
  qxbench::PreparaEmpresa(db);
  Exec(db, QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, "
                          "'C001', 'Marmoraria Sul Ltda', 'Marmoraria Sul', 3, 1)"));
  const struct {
    const char* Codigo;
    const char* Nome;
  } tipos[] = {{"1.2.01", "Compra de Blocos"}, {"1.2.02", "Compra de Chapas"}, {"2.2.01", "Venda de Chapas"}};
  for (const auto& t : tipos) {
    const QString codigo = QString::fromLatin1(t.Codigo);
    for (const char* tabela : {"TTMV", "TITMTMV", "TTMVEXT"})
      Exec(db, QStringLiteral("INSERT INTO %1 (CODCOLIGADA, CODTMV) VALUES (1, :1)").arg(QLatin1String(tabela)),
           {codigo});
    Exec(db, QStringLiteral("UPDATE TTMV SET NOME = :1 WHERE CODCOLIGADA = 1 AND CODTMV = :2"),
         {QString::fromUtf8(t.Nome), codigo});
    Exec(db,
         QStringLiteral("INSERT INTO TUSRTMV (CODCOLIGADA, CODTMV, CODUSUARIO, CONSULTAR) VALUES (1, :1, 'mestre', 1)"),
         {codigo});
  }
  Movimentos(T, QStringLiteral("1.2.01"), 1, Grande());
  Movimentos(T, QStringLiteral("1.2.02"), 20000001, Pequeno());
  Movimentos(T, QStringLiteral("2.2.01"), 30000001, Marcados());
}

void BM_Abre(benchmark::State& State, TTarget* T, const char* Tipo, int Esperados)
{
  TPrograma& p = qxbench::Entra(T);
  int contagensNoTempo = 0;
  for (auto _ : State) {
    const int antes = TfQXSView::TitleCountsRun();
    TfvMovimento* v = p.Abre("mnuCompras", QString::fromLatin1(Tipo));
    State.PauseTiming();
    contagensNoTempo += TfQXSView::TitleCountsRun() - antes;
    // the caption's count follows the first screen, off the clock
    const QString total = QStringLiteral("(%1)").arg(Esperados);
    for (int i = 0; i < 100 && !v->Caption().contains(total); ++i)
      QCoreApplication::processEvents();
    const QString caption = v->Caption();
    if (!caption.contains(total))
      Fail(QStringLiteral("legenda: ") + caption);
    if (v->GetDataSet()->FieldByName(QStringLiteral("CODTMV"))->AsString() != QLatin1String(Tipo))
      Fail(QStringLiteral("tipo da primeira linha"));
    p.FechaJanelas();
    State.ResumeTiming();
  }
  // counts of the caption made before the first screen was shown
  State.counters["contagens"] = contagensNoTempo;
}

// The list's statement as the engine runs it, with its parameters in order.
QString Comando(TDataSet* D, QVariantList& Valores)
{
  auto* q = dynamic_cast<TQuery*>(D);
  if (!q)
    Fail(QStringLiteral("a lista não é uma consulta"));
  for (int i = 0; i < q->Params()->Count(); ++i)
    Valores << q->Params()->Items(i)->Value();
  return q->SQLText();
}

void BM_Marca(benchmark::State& State, TTarget* T)
{
  TPrograma& p = qxbench::Entra(T);
  for (auto _ : State) {
    State.PauseTiming();
    TfvMovimento* v = p.Abre("mnuVendas", QStringLiteral("2.2.01"));
    QAction* marca = v->Comando(QStringLiteral("mnuMarcarTodos"));
    if (!marca || !marca->isEnabled())
      Fail(QStringLiteral("Marcar todos"));
    State.ResumeTiming();
    marca->trigger();
    QCoreApplication::processEvents();
    State.PauseTiming();
    if (v->Grid->SelectedRows().size() != Marcados())
      Fail(QStringLiteral("linhas marcadas: %1").arg(v->Grid->SelectedRows().size()));
    if (!qEnvironmentVariableIsEmpty("QX_BENCH_SQL")) {
      QVariantList valores;
      std::fprintf(stderr, "%s\n", qPrintable(Comando(v->GetDataSet(), valores)));
      for (const QVariant& x : valores)
        std::fprintf(stderr, "  = %s\n", qPrintable(x.toString()));
    }
    p.FechaJanelas();
    State.ResumeTiming();
  }
}

// The list's rows for a type at branch 1, by the list's own statement.
void BM_MarcaBare(benchmark::State& State, TTarget* T)
{
  QSqlDatabase db = QSqlDatabase::database(T->QtConnection, false);
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.prepare(QString::fromLatin1(
          "SELECT * FROM TMOV WHERE CODCOLIGADA = ? AND CODTMV = ? AND CODFILIAL = ? ORDER BY IDMOV")))
    Fail(q.lastError().text());
  for (auto _ : State) {
    q.bindValue(0, 1);
    q.bindValue(1, QStringLiteral("2.2.01"));
    q.bindValue(2, 1);
    if (!q.exec())
      Fail(q.lastError().text());
    int n = 0;
    while (q.next()) {
      benchmark::DoNotOptimize(q.value(1));
      ++n;
    }
    if (n != Marcados())
      Fail(QStringLiteral("linhas: %1").arg(n));
  }
}

}  // namespace

int main(int argc, char** argv)
{
  return qxbench::RodaBenchPrograma(
      argc, argv, Prepara, QStringLiteral("qxbench_lista"), [](TTarget& T, const std::string& N) {
        const auto Registra = [](const std::string& Nome, TTarget* X, auto Corpo) {
          qxbench::RegisterTimed(Nome, X, Corpo, 3);
        };
        TTarget* t = &T;
        Registra("abre_grande/" + N, t, [](benchmark::State& S, TTarget* X) { BM_Abre(S, X, "1.2.01", Grande()); });
        Registra("abre_pequeno/" + N, t, [](benchmark::State& S, TTarget* X) { BM_Abre(S, X, "1.2.02", Pequeno()); });
        Registra("marca/" + N, t, BM_Marca);
        Registra("marca_bare/" + N, t, BM_MarcaBare);
      });
}
