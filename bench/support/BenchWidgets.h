#pragma once
#include "BenchMain.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include <QtWidgets/QApplication>
#include <utility>

namespace qxbench {

template <class TTarget> using TBenchBody = void (*)(benchmark::State&, TTarget*);

// The program of a bench over the program's modules and windows: a SQLite and a PostgreSQL
// target (the database PgDatabase), each with its bare Qt connection, prepared by Prepara;
// every body is timed Iterations times per target under "name/target".
template <class TTarget> int RunWidgetBench(int argc, char** argv, const QString& PgDatabase,
                                            const std::function<void(TTarget&)>& Prepara, int Iterations,
                                            const std::vector<std::pair<std::string, TBenchBody<TTarget>>>& Bodies)
{
  TBenchProgram<TTarget> p;
  p.Start = [] { qputenv("QT_QPA_PLATFORM", "offscreen"); };
  p.Sqlite = [Prepara](QTemporaryDir& Dir) { return SqliteTargetWithQt<TTarget>(Dir, Prepara); };
  p.Pg = [Prepara, PgDatabase] { return PgTargetWithQt<TTarget>(PgDatabase, Prepara); };
  p.Register = [Bodies, Iterations](TTarget& T, const std::string& N) {
    for (const auto& [nome, corpo] : Bodies)
      RegisterTimed(nome + "/" + N, &T, corpo, Iterations);
  };
  p.AfterRun = [] {
    PlenorbQX()->Database = nullptr;
    QXSApplication()->SetDatabase(nullptr);
  };
  p.Release = ReleaseWithQt<TTarget>;
  return RunBenchProgram<QApplication>(argc, argv, p);
}

}  // namespace qxbench
