// A street file of 100,000 lines imported into the postal base, against a bare prepared
// INSERT loop of the same rows in one transaction, in one run:
//   cep/<backend>/import:  the street importer reading "LOG_LOGRADOURO_ES.TXT" into GLOGRADOURO
//   cep/<backend>/bare:    the same rows, already in memory, through one prepared Qt statement
//   cep/<backend>/reimport: the import again over the same rows, each one overwritten
// GLOGRADOURO is emptied before each pass (not timed). On SQLite (a temporary file) and on
// PostgreSQL when QX_TEST_PG holds a connection text.
#include "PLuCorreiosImp.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "SchemaFiles.h"
#include "core/Ansi.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include "db/sqlite/SqliteFunctions.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDriver>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include "BenchMain.h"
#include "BenchPg.h"
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

using qxbench::Fail;

// The codes written run from 1 to kLinhas without repeats, so this is also the row count Confere
// expects after each pass.
constexpr int kLinhas = 100000;

// Db is the connection the importer, the emptying and the count go through; Bare is a second,
// plain Qt connection to the same database, used only for the prepared INSERT loop.
struct TTarget {
  QString Name;
  std::unique_ptr<TQXSDatabase> Db;
  QSqlDatabase Bare;
};

QString Pasta;
// The file's records as text, in file order and column order; an empty string here stands for a
// null column when Bare binds it.
std::vector<QStringList> Registros;

std::unique_ptr<TQXSDatabase> OpenOurs(const QString& Alias)
{
  auto db = std::make_unique<TQXSDatabase>(nullptr, TSession::Default());
  db->DatabaseName = Alias;
  db->AliasName = Alias;
  db->Open();
  return db;
}

// The street file of one state and its rows in memory.
void GravaArquivo()
{
  QFile f(Pasta + QStringLiteral("/LOG_LOGRADOURO_ES.TXT"));
  if (!f.open(QIODevice::WriteOnly))
    Fail(QStringLiteral("arquivo de logradouros"));
  // For i = 3 the record has city 4, first district 4, last district 5, complement "até 3/3" and
  // postal code "29000003". The last district is filled only when i is a multiple of 3 and the
  // complement only when i is odd, so both null and filled columns are written.
  for (int i = 1; i <= kLinhas; ++i) {
    const QStringList r = {QString::number(i),
                           QStringLiteral("ES"),
                           QString::number(1 + i % 78),
                           QString::number(1 + i % 900),
                           i % 3 ? QString() : QString::number(2 + i % 900),
                           QStringLiteral("Pedra São Tomé %1").arg(i),
                           i % 2 ? QStringLiteral("até %1/%2").arg(i % 500).arg(i % 7) : QString(),
                           QStringLiteral("29%1").arg(i % 1000000, 6, 10, QLatin1Char('0')),
                           i % 5 ? QStringLiteral("Rua") : QStringLiteral("Avenida"),
                           QStringLiteral("S")};
    Registros.push_back(r);
    // The separator must be the "@" passed to TCorreiosImpLogradouro, and no field contains it.
    // The names hold accented letters, hence the explicit conversion to Windows-1252.
    f.write(ToWindows1252(r.join(u'@')) + "\r\n");
  }
}

void Prepara(TTarget& T)
{
  RunSchema(*T.Db, SchemaFiles());
  // Needs the schema to be in place first. Of the states only ES and '--' are kept, matching the
  // single ES file that GravaArquivo writes.
  T.Db->Execute(QStringLiteral("DELETE FROM GETD WHERE CODETD NOT IN ('ES', '--')"), {});
}

// The importer is given a folder but no database, so each benchmark makes its own target the
// default before importing; otherwise a run could write to the other backend.
void Ativa(TTarget* T)
{
  SetDefaultConnection(T->Db.get());
  DefaultDatabaseName = T->Db->DatabaseName;
}

void Esvazia(TTarget* T) { T->Db->Execute(QStringLiteral("DELETE FROM GLOGRADOURO"), {}); }

// Checks the number of rows, not their contents; 99,999 rows would be reported with the backend's
// name.
void Confere(TTarget* T)
{
  const int n = ExecSQLValorDB(T->Db.get(), QStringLiteral("SELECT COUNT(*) FROM GLOGRADOURO"), {}, 0).toInt();
  if (n != kLinhas)
    Fail(QStringLiteral("%1: %2 logradouros").arg(T->Name).arg(n));
}

void Importa(benchmark::State& State, TTarget* T)
{
  Ativa(T);
  for (auto _ : State) {
    State.PauseTiming();
    Esvazia(T);
    State.ResumeTiming();
    // Built and destroyed with the clock running, so the importer's own setup and teardown are
    // part of the measure.
    TCorreiosImpLogradouro imp(Pasta, QStringLiteral("@"), true);
    imp.Importar();
    State.PauseTiming();
    Confere(T);
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations() * kLinhas);
}

// Every record already there: each one overwritten.
void Reimporta(benchmark::State& State, TTarget* T)
{
  Ativa(T);
  // Fills the table off the clock, so that the first timed pass already overwrites, whatever ran
  // before or was filtered out.
  TCorreiosImpLogradouro(Pasta, QStringLiteral("@"), true).Importar();
  for (auto _ : State) {
    TCorreiosImpLogradouro imp(Pasta, QStringLiteral("@"), true);
    imp.Importar();
    State.PauseTiming();
    Confere(T);
    // The row count alone would still be right if the second import had written nothing, so the
    // total in the importer's log is checked too.
    if (!imp.Log.join(u'\n').contains(QStringLiteral("==> Total de registros importados: %1").arg(kLinhas)))
      Fail(imp.Log.join(u'\n'));
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations() * kLinhas);
}

void Bare(benchmark::State& State, TTarget* T)
{
  Ativa(T);
  for (auto _ : State) {
    State.PauseTiming();
    Esvazia(T);
    State.ResumeTiming();
    if (!T->Bare.transaction())
      Fail(T->Bare.lastError().text());
    // Prepared anew in each pass, inside the transaction, so preparing is timed along with the
    // inserts and the commit.
    QSqlQuery q(T->Bare);
    if (!q.prepare(QStringLiteral("INSERT INTO GLOGRADOURO (CODLOGRADOURO, UF, CODLOCALIDADE, CODBAIRROINI, "
                                  "CODBAIRROFIM, NOME, COMPLEMENTO, CEP, TIPO, UTILIZATIPO) VALUES "
                                  "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")))
      Fail(q.lastError().text());
    for (const QStringList& r : Registros) {
      for (int i = 0; i < 10; ++i) {
        // Positions 0, 2, 3 and 4 are the street, city and two district codes, bound as integers.
        // The rest stay text, the postal code included.
        const bool inteiro = i == 0 || (i >= 2 && i <= 4);
        // An empty field becomes a null that still carries its column's type: for i = 1 the last
        // district is bound as a null integer, for i = 2 the complement as a null string.
        if (r[i].isEmpty())
          q.bindValue(i, QVariant(inteiro ? QMetaType::fromType<int>() : QMetaType::fromType<QString>()));
        else if (inteiro)
          q.bindValue(i, r[i].toInt());
        else
          q.bindValue(i, r[i]);
      }
      if (!q.exec())
        Fail(q.lastError().text());
    }
    // The commit must precede Confere, which counts through the other connection and would not see
    // uncommitted rows.
    if (!T->Bare.commit())
      Fail(T->Bare.lastError().text());
    State.PauseTiming();
    Confere(T);
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations() * kLinhas);
}

std::unique_ptr<TTarget> SqliteTarget(QTemporaryDir& Dir)
{
  auto t = std::make_unique<TTarget>();
  t->Name = QStringLiteral("SQLite");
  const QString arquivo = Dir.filePath(QStringLiteral("bench.db"));
  TSession::Default()->AddAlias(QStringLiteral("QXBENCH_SQLITE"), QStringLiteral("SQLITE"),
                                {QStringLiteral("DATABASE NAME=") + arquivo});
  // The schema is created through this connection before the bare one opens the same file.
  t->Db = OpenOurs(QStringLiteral("QXBENCH_SQLITE"));
  Prepara(*t);
  t->Bare = qxbench::OpenQtSqlite(arquivo, QStringLiteral("bare_sqlite"));
  return t;
}

std::unique_ptr<TTarget> PgTarget()
{
  // The process number in the database name keeps simultaneous runs apart.
  const qxbench::TPgServer& s = qxbench::PgOwnDatabase(QStringLiteral("qxbench_%1").arg(getpid()));
  auto t = std::make_unique<TTarget>();
  t->Name = QStringLiteral("PostgreSQL");
  TSession::Default()->AddAlias(QStringLiteral("QXBENCH_PG"), QStringLiteral("POSTGRESQL"), s.AliasParams());
  t->Db = OpenOurs(QStringLiteral("QXBENCH_PG"));
  Prepara(*t);
  t->Bare = qxbench::AddQtPg(s, QStringLiteral("bare_pg"));
  if (!t->Bare.open())
    Fail(t->Bare.lastError().text());
  return t;
}

}  // namespace

int main(int argc, char** argv)
{
  qxbench::TBenchProgram<TTarget> p;
  p.Prepare = [](QTemporaryDir& Dir) {
    // Must be set before GravaArquivo, which creates the file in this folder.
    Pasta = Dir.path();
    GravaArquivo();
  };
  p.Sqlite = SqliteTarget;
  p.Pg = PgTarget;
  p.Register = [](TTarget& T, const std::string& N) {
    // The benchmark keeps the address of T, so the target has to outlive the run.
    benchmark::RegisterBenchmark(("cep/" + N + "/import").c_str(), Importa, &T)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("cep/" + N + "/bare").c_str(), Bare, &T)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("cep/" + N + "/reimport").c_str(), Reimporta, &T)->Unit(benchmark::kMillisecond);
  };
  p.CatchRun = true;
  p.Release = [](TTarget& T) {
    T.Bare.close();
    // Drops the handle as well as closing it: Qt expects no QSqlDatabase to refer to a connection
    // when Finish removes it by name.
    T.Bare = QSqlDatabase();
    T.Db.reset();
  };
  p.Finish = [] {
    QSqlDatabase::removeDatabase(QStringLiteral("bare_sqlite"));
    // Does nothing when no PostgreSQL target was opened, as Qt ignores names it does not know.
    QSqlDatabase::removeDatabase(QStringLiteral("bare_pg"));
  };
  return qxbench::RunBenchProgram<QCoreApplication>(argc, argv, p);
}
