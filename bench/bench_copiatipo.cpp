// Copying a movement type with its tables, in one transaction:
//   CopiaTipo:  the copy dialog's routine (each table read and written row by row through
//               live queries, every field copied)
//   Bare:       the same rows read whole and written by plain INSERT statements
// One database (SQLite, a temporary file) with the program's schema; the copy is deleted
// again between runs, outside the time measured.
#include "MDdtmvcopy.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "SchemaFiles.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include "BenchPg.h"
#include <benchmark/benchmark.h>

namespace {

using qxbench::Fail;

// The tables read by BM_Bare and emptied by ApagaCopia. A table the copy routine writes but this
// list lacks would keep its copied rows from one run to the next.
const char* const kCopiaTabelas[] = {"TTMV",    "TITMTMV",           "TTMVEXT",         "TTMVSERIE",
                                     "TTRBTMV", "TSTATUSLOTEPRDTMV", "TTMVFATURAMENTO", "TTMVTIPODOC"};

// Points at the connection that is a local of main, so it is valid only while main runs.
TDatabase* GBanco = nullptr;

// Removes the target type from each table, whatever the company. The table name is put into the
// text because SQL takes no parameter there.
void ApagaCopia()
{
  for (const char* t : kCopiaTabelas)
    ExecSQLCommandDB(GBanco, QStringLiteral("DELETE FROM %1 WHERE CODTMV = '1.2.99'").arg(QLatin1String(t)), {});
}

// The source type is never changed and the copy is removed each time, so every iteration copies
// the same rows to an unused code.
void BM_CopiaTipo(benchmark::State& State)
{
  for (auto _ : State) {
    TfdTMvCopy::CopiaTipoMovimento(QStringLiteral("1.2.01"), QStringLiteral("1.2.99"), QStringLiteral("Cópia"));
    State.PauseTiming();
    ApagaCopia();
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations());
}

void BM_Bare(benchmark::State& State)
{
  for (auto _ : State) {
    // One transaction spans all eight tables, as the routine it is compared with does, so both pay
    // for a single commit.
    GBanco->StartTransaction();
    for (const char* t : kCopiaTabelas) {
      const auto q = OpenSQLQueryDB(
          GBanco, QStringLiteral("SELECT * FROM %1 WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'").arg(QLatin1String(t)),
          {});
      // The column list comes from the result itself, so any table can be copied. Fields 0, 1 and
      // 2 become the marks :1, :2 and :3, and the values are later added in that same order.
      QStringList colunas, marcas;
      for (int i = 0; i < q->FieldCount(); ++i) {
        colunas << q->Fields(i)->FieldName;
        marcas << QStringLiteral(":%1").arg(i + 1);
      }
      // Built once per table, ahead of the rows; a table without rows gets no INSERT at all.
      const QString sql =
          QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(QLatin1String(t), colunas.join(u','), marcas.join(u','));
      for (; !q->Eof(); q->Next()) {
        QVariantList valores;
        // Only the field named exactly CODTMV takes the new code; CODTMVFAT, for one, is copied as
        // it stands.
        for (int i = 0; i < q->FieldCount(); ++i)
          valores << (q->Fields(i)->FieldName == u"CODTMV" ? QVariant(QStringLiteral("1.2.99"))
                                                           : q->Fields(i)->Value());
        ExecSQLCommandDB(GBanco, sql, valores);
      }
    }
    GBanco->Commit();
    State.PauseTiming();
    ApagaCopia();
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations());
}

}  // namespace

int main(int argc, char** argv)
{
  // Has to be set before QApplication is constructed, which picks the platform then; no display is
  // needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  // Declared before the connection and so destroyed after it: the database is closed by the time
  // its folder is removed.
  QTemporaryDir dir;
  const QString aliases = dir.filePath(QStringLiteral("aliases.ini"));
  {
    // The enclosing block closes the file, so its text is written out before the session is
    // pointed at it.
    QFile f(aliases);
    if (!f.open(QIODevice::WriteOnly))
      Fail(aliases);
    f.write(("[BENCHLITE]\nDRIVER=SQLITE\nDATABASE NAME=" + dir.filePath(QStringLiteral("bench.db")) + "\n").toUtf8());
  }
  TSession::Default()->SetConfigFile(aliases);
  TDatabase db;
  db.DatabaseName = QStringLiteral("BENCHLITE");
  db.AliasName = QStringLiteral("BENCHLITE");
  GBanco = &db;
  try {
    db.Open();
    RunSchema(db, SchemaFiles());
    ExecSQLCommandDB(&db,
                     QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (1, 'C1', "
                                    "'1', 'Coligada 1')"),
                     {});
    for (const char* t : {"TTMV", "TITMTMV", "TTMVEXT"})
      ExecSQLCommandDB(
          &db, QStringLiteral("INSERT INTO %1 (CODCOLIGADA, CODTMV) VALUES (1, '1.2.01')").arg(QLatin1String(t)), {});
    for (int i = 1; i <= 3; ++i)
      ExecSQLCommandDB(&db,
                       QStringLiteral("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE) VALUES (1, '1.2.01', :1)"),
                       {QString::number(i)});
    // Odd numbers give 'M' and even ones 'I', three of each. The trial copy below is checked
    // against these six rows.
    for (int i = 1; i <= 6; ++i)
      ExecSQLCommandDB(&db,
                       QStringLiteral("INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, "
                                      "CODTRB) VALUES (1, '1.2.01', :1, :2, :3)"),
                       {i % 2 ? QStringLiteral("M") : QStringLiteral("I"), i, QStringLiteral("T%1").arg(i)});
    for (int i = 1; i <= 4; ++i)
      ExecSQLCommandDB(&db,
                       QStringLiteral("INSERT INTO TSTATUSLOTEPRDTMV (CODCOLIGADA, IDSTATUS, CODTMV) VALUES (1, :1, "
                                      "'1.2.01')"),
                       {i});
    for (int i = 1; i <= 3; ++i)
      ExecSQLCommandDB(&db,
                       QStringLiteral("INSERT INTO TTMVFATURAMENTO (CODCOLIGADA, CODTMV, CODTMVFAT) VALUES (1, "
                                      "'1.2.01', :1)"),
                       {QStringLiteral("2.2.0%1").arg(i)});
    for (int i = 1; i <= 2; ++i)
      ExecSQLCommandDB(&db,
                       QStringLiteral("INSERT INTO TTMVTIPODOC (CODCOLIGADA, CODTMV, CODTDO) VALUES (1, '1.2.01', "
                                      ":1)"),
                       {QStringLiteral("D%1").arg(i)});
    // The current company is held in three places, and all must name company 1, the one the rows
    // above belong to.
    auto contexto = std::make_shared<TPlenorbContext>();
    contexto->SetCodColigada(1);
    PlenorbContext = contexto;
    PlenorbQX()->CodColigada = 1;
    ColigadaAtual.CodColigada = 1;
    // A trial copy before any timing, so an incomplete one stops the program. It must be deleted
    // again, or the first measured copy would meet rows already there.
    TfdTMvCopy::CopiaTipoMovimento(QStringLiteral("1.2.01"), QStringLiteral("1.2.99"), QStringLiteral("Cópia"));
    if (OpenSQLQueryDB(&db, QStringLiteral("SELECT COUNT(*) FROM TTRBTMV WHERE CODTMV = '1.2.99'"), {})
            ->Fields(0)
            ->AsInteger() != 6)
      Fail(QStringLiteral("cópia incompleta"));
    ApagaCopia();
  } catch (const Exception& e) {
    Fail(e.Message());
  }
  // Both run a fixed 200 times, so they do equal work and the number of unmeasured deletions is
  // bounded.
  benchmark::RegisterBenchmark("CopiaTipo", BM_CopiaTipo)->Iterations(200);
  benchmark::RegisterBenchmark("Bare", BM_Bare)->Iterations(200);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
