// Saving a tribute with its accounting default lines, one database (SQLite, a temporary file)
// with the program's schema. Each run replaces the tribute's 100 debit lines (each with two
// apportionment rows) by 100 new ones:
//   Grava:  the lines changed in the module's cached datasets, then the tribute's post,
//           which writes the tribute and every line change in one transaction
//   Bare:   the same rows deleted and inserted by plain statements in one transaction
// Only the writing is timed.
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "SchemaFiles.h"
#include "TBmTributo.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include "BenchPg.h"
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using qxbench::Fail;

// With two apportionment rows each, a run's 100 lines make 3 * 100 = 300 new rows, the item count
// both benchmarks report.
constexpr int kLinhas = 100;
// Borrowed from main, which owns the database and clears this pointer once the benchmarks have
// run.
TDatabase* BancoTributo = nullptr;
// Source of the ids of the plain inserts, incremented before use, so the first one is 1000001.
// DESCRICAO carries it too.
int ProximoId = 1000000;

// Needs the module's datasets open. It leaves QTrb in edit state, and the caller's Post on QTrb
// ends that edit.
void TrocaLinhasNoCache(TdmTributo& Dm)
{
  TDataSet* deb = Dm.QTrbContDeb;
  TDataSet* rat = Dm.QTrbContRat;
  deb->First();
  // No Next is needed: a delete brings another record under the cursor until none is left. On a
  // first run there is nothing to delete. Apportionment rows are not deleted here, yet the count
  // at the end of BM_Grava expects those of the old lines to be gone.
  while (!deb->IsEmpty())
    deb->Delete();
  // The rows appended below belong to many different lines, so no filter may narrow the dataset.
  rat->SetFiltered(false);
  for (int i = 0; i < kLinhas; ++i) {
    deb->Append();
    deb->FieldByName(QStringLiteral("CODCOLCONTA"))->SetAsInteger(1);
    deb->FieldByName(QStringLiteral("CODCONTA"))->SetAsString(QStringLiteral("1.1.%1").arg(i, 3, 10, QLatin1Char('0')));
    deb->FieldByName(QStringLiteral("PERCENTUAL"))->SetAsFloat(100);
    deb->Post();
    // No code here sets the id, so it is read after the line's Post and then ties both
    // apportionment rows to their line.
    const int id = deb->FieldByName(QStringLiteral("IDTRBCONT"))->AsInteger();
    for (const char* g : {"G1", "G2"}) {
      rat->Append();
      rat->FieldByName(QStringLiteral("IDTRBCONT"))->SetAsInteger(id);
      rat->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(1);
      rat->FieldByName(QStringLiteral("CODCOLCONTAGER"))->SetAsInteger(1);
      rat->FieldByName(QStringLiteral("CODCONTAGER"))->SetAsString(QString::fromLatin1(g));
      // Two halves of 50 make up the line's 100 percent.
      rat->FieldByName(QStringLiteral("PERCENTUAL"))->SetAsFloat(50);
      rat->Post();
    }
  }
  Dm.QTrb->Edit();
  Dm.QTrb->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QStringLiteral("Tributo %1").arg(ProximoId));
}

void BM_Grava(benchmark::State& State)
{
  // One module serves the whole run: its datasets stay open, so each iteration replaces the lines
  // the one before it wrote.
  TdmTributo dm;
  dm.SetParamColigada(dm.QTrb);
  dm.QTrb->Open();
  // The line queries take the tribute's parameters, which must be set before each Open.
  for (TQXSQuery* q : {dm.QTrbContDeb, dm.QTrbContCred, dm.QTrbContRat}) {
    dm.SetParamsTributo(q);
    q->Open();
  }
  for (auto _ : State) {
    // The cache edits stay off the clock, leaving the Post below as the timed step.
    State.PauseTiming();
    TrocaLinhasNoCache(dm);
    State.ResumeTiming();
    dm.QTrb->Post();
  }
  // Exactly 100 lines and 200 apportionment rows must remain after any number of runs; leftovers
  // or losses end the program instead of giving a time.
  if (dm.QTrbContDeb->RecordCount() != kLinhas || dm.QTrbContRat->RecordCount() != 2 * kLinhas)
    Fail(QStringLiteral("linhas não gravadas"));
  State.SetItemsProcessed(State.iterations() * 3 * kLinhas);
}

void BM_Bare(benchmark::State& State)
{
  for (auto _ : State) {
    // One transaction for the whole replacement, so the cost of a commit is paid once per run and
    // not once per statement.
    BancoTributo->StartTransaction();
    // Apportionment rows go before their lines, and the inserts below run the other way round, so
    // no such row is left without its line.
    ExecSQLCommandDB(BancoTributo, QStringLiteral("DELETE FROM DTRBRAT WHERE CODCOLIGADA = :1 AND CODTRB = :2"),
                     {1, QStringLiteral("ICMS")});
    ExecSQLCommandDB(BancoTributo, QStringLiteral("DELETE FROM DTRBCONT WHERE CODCOLIGADA = :1 AND CODTRB = :2"),
                     {1, QStringLiteral("ICMS")});
    for (int i = 0; i < kLinhas; ++i) {
      const int id = ++ProximoId;
      const QString conta = QStringLiteral("1.1.%1").arg(i, 3, 10, QLatin1Char('0'));
      ExecSQLCommandDB(BancoTributo,
                       QStringLiteral("INSERT INTO DTRBCONT (CODCOLIGADA, IDTRBCONT, TIPO, PERCENTUAL, CODTRB, "
                                      "CODCOLCONTA, CODCONTA) VALUES (1, :1, 1, 100, 'ICMS', 1, :2)"),
                       {id, conta});
      for (const char* g : {"G1", "G2"})
        ExecSQLCommandDB(BancoTributo,
                         QStringLiteral("INSERT INTO DTRBRAT (CODCOLIGADA, IDTRBCONT, TIPO, CODTRB, CODCOLCONTA, "
                                        "CODCONTA, CODCOLCONTAGER, CODCONTAGER, PERCENTUAL) VALUES (1, :1, 1, 'ICMS', "
                                        "1, :2, 1, :3, 50)"),
                         {id, conta, QString::fromLatin1(g)});
    }
    // ProximoId now holds the last line's id, 1000100 after the first run, so the text differs on
    // each run.
    ExecSQLCommandDB(BancoTributo,
                     QStringLiteral("UPDATE DTRIBUTO SET DESCRICAO = :1 WHERE CODCOLIGADA = 1 AND "
                                    "CODTRB = 'ICMS'"),
                     {QStringLiteral("Tributo %1").arg(ProximoId)});
    BancoTributo->Commit();
  }
  State.SetItemsProcessed(State.iterations() * 3 * kLinhas);
}

}  // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  QTemporaryDir dir;
  const QString aliases = dir.filePath(QStringLiteral("aliases.ini"));
  {
    // The inner block closes the file, so its text is written out before the session is given its
    // name.
    QFile f(aliases);
    if (!f.open(QIODevice::WriteOnly))
      Fail(aliases);
    f.write(("[BENCHLITE]\nDRIVER=SQLITE\nDATABASE NAME=" + dir.filePath(QStringLiteral("bench.db")) + "\n").toUtf8());
  }
  TSession::Default()->SetConfigFile(aliases);
  // Declared after dir and so destroyed before it: the database is let go before its folder is
  // removed.
  auto db = std::make_unique<TDatabase>();
  db->DatabaseName = QStringLiteral("BENCHLITE");
  db->AliasName = QStringLiteral("BENCHLITE");
  try {
    db->Open();
    RunSchema(*db, SchemaFiles());
    ExecSQLCommandDB(db.get(),
                     QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (1, 'C1', "
                                    "'1', 'Coligada 1')"),
                     {});
    // The one tribute of the run: BM_Bare names it in its SQL and BM_Grava edits it.
    ExecSQLCommandDB(db.get(),
                     QStringLiteral("INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, DESCRICAO, TIPO, ALIQUOTA, "
                                    "ACHARALIQUOTA, INCIDENCIA, VALORMINIMOGUIA) VALUES (1, 'ICMS', 'ICMS', '2', 18, "
                                    "'T', 'P', 0)"),
                     {});
    // The current company is held in the context, in PlenorbQX and in ColigadaAtual; all are set
    // to 1, the company of the rows above.
    auto contexto = std::make_shared<TPlenorbContext>();
    contexto->SetCodColigada(1);
    PlenorbContext = contexto;
    PlenorbQX()->CodColigada = 1;
    ColigadaAtual.CodColigada = 1;
    DefaultDatabaseName = QStringLiteral("BENCHLITE");
    BancoTributo = db.get();
  } catch (const Exception& e) {
    Fail(e.Message());
  }
  // The benchmarks run outside main's try block, so the module's exceptions are caught here and
  // end the program with their message.
  benchmark::RegisterBenchmark("Grava", [](benchmark::State& S) {
    try {
      BM_Grava(S);
    } catch (const Exception& e) {
      Fail(e.Message());
    }
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Bare", BM_Bare)->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  BancoTributo = nullptr;
  benchmark::Shutdown();
  return 0;
}
