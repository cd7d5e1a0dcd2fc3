// Saving a row of optional table 2 whose debit links are all replaced, each link with one
// apportionment row, in one run:
//   tb2/<backend>/qx:  the registers module's cached datasets (links and apportionment
//                      deleted and appended in the cache, then the two-phase save in one
//                      transaction)
//   tb2/<backend>/sql: the same deletes, inserts and update as bound statements through the
//                      engine, in one transaction
// On SQLite (a temporary file) and on PostgreSQL when QX_TEST_PG holds a connection text.
#include "PEmPcn.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "SchemaFiles.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include "BenchMain.h"
#include "BenchPg.h"
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using qxbench::Fail;

// Two savers replace the same number of links per iteration, one through the module's datasets and
// one through plain statements. Prepara opens the module once per target, and SaveQx keeps using
// those open datasets, so links left by one iteration are the ones the next deletes. SaveSql keeps
// its links under code B, away from the module's rows under A, and remembers their ids itself.
// Twenty links at 5 per cent each add up to 100, so a new count here needs a new percentage in
// both savers.
constexpr int kPcnLinks = 20;

// Modulo is declared after Db, so it is also destroyed before the connection its datasets use.
struct TTarget {
  QString Name;
  std::unique_ptr<TQXSDatabase> Db;
  std::unique_ptr<TfdmPcn> Modulo;
};

// The schema, one company and its table-2 row with its links.
void Prepara(TTarget& T)
{
  RunSchema(*T.Db, SchemaFiles());
  T.Db->Execute(QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (1, 'C1', '1', "
                               "'Coligada 1')"),
                {});
  T.Db->Execute(QStringLiteral("INSERT INTO FTB2 (CODCOLIGADA, CODTB2PCN, DESCRICAO, PERMITELANC, ATIVO) VALUES (1, "
                               "'A', 'A', 1, 1)"),
                {});
  // The default connection, database name and company are set before the module is built, so that
  // it is created and opened against this target.
  SetDefaultConnection(T.Db.get());
  DefaultDatabaseName = T.Db->DatabaseName;
  PlenorbQX()->CodColigada = 1;
  T.Modulo = std::make_unique<TfdmPcn>();
  T.Modulo->QTb2->Open();
  for (TQXSQuery* q : {T.Modulo->qTb2PcnContDeb, T.Modulo->qTb2PcnContCred, T.Modulo->qTb2PcnContRat})
    q->Open();
}

void SaveQx(benchmark::State& State, TTarget* T)
{
  // With two targets in one process, the globals may still point at the other one.
  SetDefaultConnection(T->Db.get());
  PlenorbQX()->CodColigada = 1;
  TfdmPcn* m = T->Modulo.get();
  int volta = 0;
  for (auto _ : State) {
    m->QTb2->Edit();
    // The counter gives a new description on each pass (1, 2, 3), so the row itself has a change
    // to save.
    m->QTb2->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QString::number(++volta));
    m->qTb2PcnContDeb->First();
    // Delete moves on to a neighbouring record, so the loop ends when the set is empty. On the
    // very first pass there is nothing to delete; later passes remove the 20 links of the one
    // before.
    while (!m->qTb2PcnContDeb->IsEmpty())
      m->qTb2PcnContDeb->Delete();
    // Without its filter the apportionment set can hold the rows of all the new links side by side
    // while they are appended.
    m->qTb2PcnContRat->SetFiltered(false);
    for (int i = 0; i < kPcnLinks; ++i) {
      m->qTb2PcnContDeb->Append();
      m->qTb2PcnContDeb->FieldByName(QStringLiteral("CODCOLCONTA"))->SetAsInteger(1);
      m->qTb2PcnContDeb->FieldByName(QStringLiteral("CODCONTA"))->SetAsString(QStringLiteral("1.%1").arg(i));
      m->qTb2PcnContDeb->FieldByName(QStringLiteral("PERCENTUAL"))->SetAsFloat(5);
      m->qTb2PcnContDeb->Post();
      // The link's id is not set here, so it is read back after Post and copied to the
      // apportionment row, which ties the two together.
      const QVariant id = m->qTb2PcnContDeb->FieldByName(QStringLiteral("IDTB2PCNCONT"))->Value();
      TQXSQuery* r = m->qTb2PcnContRat;
      r->Append();
      r->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
      r->FieldByName(QStringLiteral("IDTB2PCNCONT"))->SetValue(id);
      r->FieldByName(QStringLiteral("CODTB2PCN"))->SetAsString(QStringLiteral("A"));
      r->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(1);
      r->FieldByName(QStringLiteral("CODCOLCONTAGER"))->SetAsInteger(1);
      r->FieldByName(QStringLiteral("CODCONTAGER"))->SetAsString(QStringLiteral("G"));
      r->FieldByName(QStringLiteral("PERCENTUAL"))->SetAsFloat(100);
      r->Post();
    }
    // The table-2 row is posted last, when all links and apportionment rows are already in the
    // cache; no other save call follows.
    m->QTb2->Post();
  }
  State.SetItemsProcessed(State.iterations() * kPcnLinks);
}

// The same writes as bound statements through the engine, in one transaction.
void SaveSql(benchmark::State& State, TTarget* T)
{
  // The library may call this function several times with different iteration counts, and ids
  // restart at 1000001 each time, so rows left from an earlier call would repeat them.
  TDatabase* db = T->Db.get();
  // each run starts from no rows of its own
  for (const char* tabela : {"FTB2RAT", "FTB2CONT"})
    ExecSQLCommandDB(db, QStringLiteral("DELETE FROM %1 WHERE CODTB2PCN = 'B'").arg(QLatin1String(tabela)),
                     QVariantList{});
  int proximo = 1000000;
  int volta = 0;
  // Holds the ids written by the previous pass. It is empty at first, so the first pass runs 41
  // statements (one update, 40 inserts) and each later one 81, with 40 deletes.
  QList<int> ids;
  for (auto _ : State) {
    db->StartTransaction();
    for (int id : ids) {
      // The apportionment row goes before the link it refers to; the inserts below run the other
      // way round.
      ExecSQLCommandDB(db, QStringLiteral("DELETE FROM FTB2RAT WHERE CODCOLIGADA = :1 AND IDTB2PCNCONT = :2"),
                       QVariantList{1, id});
      ExecSQLCommandDB(db, QStringLiteral("DELETE FROM FTB2CONT WHERE CODCOLIGADA = :1 AND IDTB2PCNCONT = :2"),
                       QVariantList{1, id});
    }
    ids.clear();
    ExecSQLCommandDB(db, QStringLiteral("UPDATE FTB2 SET DESCRICAO = :1 WHERE CODCOLIGADA = :2 AND CODTB2PCN = :3"),
                     QVariantList{QString::number(++volta), 1, QStringLiteral("A")});
    for (int i = 0; i < kPcnLinks; ++i) {
      // Ids keep growing within a call: 1000001 to 1000020 on the first pass, 1000021 to 1000040
      // on the second.
      const int id = ++proximo;
      ids << id;
      ExecSQLCommandDB(db,
                       QStringLiteral("INSERT INTO FTB2CONT (CODCOLIGADA, IDTB2PCNCONT, CODTB2PCN, TIPO, CODCOLCONTA, "
                                      "CODCONTA, PERCENTUAL) VALUES (:1, :2, :3, :4, :5, :6, :7)"),
                       QVariantList{1, id, QStringLiteral("B"), 1, 1, QStringLiteral("1.%1").arg(i), 5});
      ExecSQLCommandDB(db,
                       QStringLiteral(
                           "INSERT INTO FTB2RAT (CODCOLIGADA, IDTB2PCNCONT, CODTB2PCN, TIPO, CODCOLCONTAGER, "
                           "CODCONTAGER, PERCENTUAL) VALUES (:1, :2, :3, :4, :5, :6, :7)"),
                       QVariantList{1, id, QStringLiteral("B"), 1, 1, QStringLiteral("G"), 100});
    }
    // The commit is inside the loop, so its cost is measured.
    db->Commit();
  }
  State.SetItemsProcessed(State.iterations() * kPcnLinks);
}

}  // namespace

int main(int argc, char** argv)
{
  qxbench::TBenchProgram<TTarget> p;
  p.Sqlite = [](QTemporaryDir& Dir) { return qxbench::SqliteTarget<TTarget>(Dir, Prepara); };
  p.Pg = [] { return qxbench::PgTarget<TTarget>(Prepara); };
  p.Register = [](TTarget& T, const std::string& N) {
    benchmark::RegisterBenchmark(("tb2/" + N + "/qx").c_str(), SaveQx, &T)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("tb2/" + N + "/sql").c_str(), SaveSql, &T)->Unit(benchmark::kMillisecond);
  };
  p.Release = [](TTarget& T) {
    // The module's datasets work on the connection, so the module has to go first.
    T.Modulo.reset();
    T.Db.reset();
  };
  p.CatchRun = true;
  return qxbench::RunBenchProgram<QApplication>(argc, argv, p);
}
