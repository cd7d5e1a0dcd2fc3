// Moving dates to working days of a holiday calendar, against a bare loop over the same
// holidays held in memory, in one run:
//   AjustaDiaUtil:  10,000 dates moved forward (and as many backward) over a calendar of
//                   50 holidays, the calendar's holidays read once
//   LacoNaMemoria:  the same dates moved through a QSet of the holiday dates, with the
//                   weekend test written out
//   AposGravar:     AjustaDiaUtil right after a holiday save, so the holidays are read again
// One database (SQLite, a temporary file) with the program's schema.
#include "PEuDatas.h"
#include "PEuParam.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "QXSData.h"
#include "SchemaFiles.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include <QtCore/QFile>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include "BenchPg.h"
#include <benchmark/benchmark.h>
#include <vector>

namespace {

using qxbench::Fail;

constexpr int kDatas = 10000;
constexpr int kFeriados = 50;
const QString kCalendario = QStringLiteral("BENCH");
std::vector<QDate> Datas;
std::vector<QDate> Feriados;

void Prepara(TDatabase& Db)
{
  Db.StartTransaction();
  Db.Execute(QStringLiteral("INSERT INTO GCALEND (CODIGO, NOME) VALUES ('BENCH', 'Calendário')"), {});
  // 50 holidays spread over two years
  const QDate inicio(2024, 1, 1);
  for (int i = 0; i < kFeriados; ++i) {
    const QDate dia = inicio.addDays(3 + i * 14);
    Feriados.push_back(dia);
    TSqlValue d, n;
    d.Value = QDateTime(dia, QTime(0, 0));
    n.Value = QStringLiteral("Feriado %1").arg(i + 1);
    Db.Execute(QStringLiteral("INSERT INTO GFERIADO (CODCALENDARIO, DIAFERIADO, NOME) VALUES ('BENCH', ?, ?)"), {d, n});
  }
  Db.Commit();
  for (int i = 0; i < kDatas; ++i)
    Datas.push_back(inicio.addDays((i * 7) % 730));
}

void BM_AjustaDiaUtil(benchmark::State& State)
{
  QString motivo;
  for (auto _ : State) {
    for (const QDate& d : Datas) {
      benchmark::DoNotOptimize(AjustaDiaUtil(1, kCalendario, motivo, d));
      benchmark::DoNotOptimize(AjustaDiaUtil(2, kCalendario, motivo, d));
    }
  }
  State.SetItemsProcessed(State.iterations() * kDatas * 2);
}

// The same work over the holidays in memory.
QDate MoveNaMemoria(const QSet<QDate>& Feriados, int Passo, QDate D, QString& Motivo)
{
  bool dado = false;
  for (;;) {
    const int dia = D.dayOfWeek();
    const char* motivo = dia == 7 ? "Domingo" : dia == 6 ? "Sábado" : nullptr;
    if (!motivo && !Feriados.contains(D))
      return D;
    if (!dado) {
      Motivo = motivo ? QString::fromUtf8(motivo) : QStringLiteral("Feriado");
      dado = true;
    }
    D = D.addDays(Passo);
  }
}

void BM_LacoNaMemoria(benchmark::State& State)
{
  const QSet<QDate> feriados(Feriados.begin(), Feriados.end());
  QString motivo;
  for (auto _ : State) {
    for (const QDate& d : Datas) {
      benchmark::DoNotOptimize(MoveNaMemoria(feriados, 1, d, motivo));
      benchmark::DoNotOptimize(MoveNaMemoria(feriados, -1, d, motivo));
    }
  }
  State.SetItemsProcessed(State.iterations() * kDatas * 2);
}

void BM_AposGravar(benchmark::State& State)
{
  QString motivo;
  for (auto _ : State) {
    FeriadosAlterados();
    for (const QDate& d : Datas) {
      benchmark::DoNotOptimize(AjustaDiaUtil(1, kCalendario, motivo, d));
      benchmark::DoNotOptimize(AjustaDiaUtil(2, kCalendario, motivo, d));
    }
  }
  State.SetItemsProcessed(State.iterations() * kDatas * 2);
}

}  // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  QTemporaryDir dir;
  const QString aliases = dir.filePath(QStringLiteral("aliases.ini"));
  {
    QFile f(aliases);
    if (!f.open(QIODevice::WriteOnly))
      Fail(aliases);
    f.write(("[BENCHLITE]\nDRIVER=SQLITE\nDATABASE NAME=" + dir.filePath(QStringLiteral("bench.db")) + "\n").toUtf8());
  }
  TSession::Default()->SetConfigFile(aliases);
  TDatabase db;
  db.DatabaseName = QStringLiteral("BENCHLITE");
  db.AliasName = QStringLiteral("BENCHLITE");
  try {
    db.Open();
    RunSchema(db, SchemaFiles());
    Prepara(db);
    AplicaDefaultsParametros();
    // both ways give the same days as the loop in memory
    const QSet<QDate> feriados(Feriados.begin(), Feriados.end());
    for (const QDate& d : Datas) {
      QString a, b;
      for (int passo : {1, -1})
        if (AjustaDiaUtil(passo == 1 ? 1 : 2, kCalendario, a, d) != MoveNaMemoria(feriados, passo, d, b))
          Fail(QStringLiteral("dia útil diferente para %1").arg(d.toString(Qt::ISODate)));
    }
  } catch (const Exception& e) {
    Fail(e.Message());
  }
  benchmark::RegisterBenchmark("AjustaDiaUtil", BM_AjustaDiaUtil)->Iterations(50)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("LacoNaMemoria", BM_LacoNaMemoria)->Iterations(50)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("AposGravar", BM_AposGravar)->Iterations(50)->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
