// Calculated texts of movement items through the movement lookup services, against a bare
// loop with a hash, in one run:
//   CalcTextos:  a fresh service per iteration gives the account description and the lot
//                number of 5,000 items over 25 accounts and 25 lots (50 rows read in all)
//   Hash:        the same 50 rows read once by key into a QHash, then the 5,000 lookups
//   Criacao:     the creation of the service alone
//   Acertos:     the 5,000 items again on a service that has read every row
// One database (SQLite, a temporary file) with the program's schema and the two tables.
#include "MDMovLookupCalcServices.h"
#include "MDParametros.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "SchemaFiles.h"
#include "db/SchemaRunner.h"
#include "db/TClientDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QTemporaryDir>
#include "BenchPg.h"
#include <benchmark/benchmark.h>
#include <vector>

namespace {

using qxbench::Fail;

// The 5,000 items share 25 keys per table, so each key is asked for 200 times and nearly all
// lookups repeat an earlier one.
constexpr int kItens = 5000;
constexpr int kChaves = 25;
// Borrowed pointer to the database that main owns; it is set before the benchmarks run and must
// stay open until they end.
TDatabase* Banco = nullptr;
// Prepara appends to this list, so a second call would double the items and the rates computed
// from kItens would no longer fit.
std::vector<std::pair<QString, int>> Itens;  // account code and lot id of each item

void Prepara(TDatabase& Db)
{
  Db.Execute(QStringLiteral("CREATE TABLE CCONTA (CODCOLIGADA SMALLINT NOT NULL, CODCONTA VARCHAR(40) NOT NULL, "
                            "DESCRICAO VARCHAR(60), REDUZIDO VARCHAR(20), PRIMARY KEY (CODCOLIGADA, CODCONTA))"),
             {});
  Db.Execute(QStringLiteral("CREATE TABLE TLOTEPRD (CODCOLIGADA SMALLINT NOT NULL, IDLOTE INTEGER NOT NULL, NUMLOTE "
                            "VARCHAR(40), PRIMARY KEY (CODCOLIGADA, IDLOTE))"),
             {});
  // One transaction holds all the inserts; without it SQLite would commit each statement on its
  // own.
  Db.StartTransaction();
  Db.Execute(QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (1, 'C1', '1', "
                            "'Coligada 1')"),
             {});
  // The first pass stores account 1.1.00 and lot 1 named L-1, the last one account 1.1.24 and lot
  // 25 named L-25. Accounts count from 0 and lots from 1.
  for (int i = 0; i < kChaves; ++i) {
    TSqlValue c, d, l, n;
    c.Value = QStringLiteral("1.1.%1").arg(i, 2, 10, QLatin1Char('0'));
    d.Value = QStringLiteral("Conta %1").arg(i);
    Db.Execute(QStringLiteral("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, DESCRICAO) VALUES (1, ?, ?)"), {c, d});
    l.Value = i + 1;
    n.Value = QStringLiteral("L-%1").arg(i + 1);
    Db.Execute(QStringLiteral("INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, NUMLOTE) VALUES (1, ?, ?)"), {l, n});
  }
  Db.Commit();
  // Item 4 gets account 1.1.04 and lot 1 + 28 % 25 = 4, item 5 account 1.1.05 and lot 1 + 35 % 25
  // = 11. Since 7 and 25 have no common factor, every run of 25 items touches all 25 lots, which
  // the row check in BM_CalcTextos relies on.
  for (int i = 0; i < kItens; ++i)
    Itens.emplace_back(QStringLiteral("1.1.%1").arg(i % kChaves, 2, 10, QLatin1Char('0')), 1 + (i * 7) % kChaves);
}

void BM_CalcTextos(benchmark::State& State)
{
  for (auto _ : State) {
    // Built inside the loop, so its construction and destruction are part of the measured time, as
    // are the first reads of each key.
    TMovLookupCalcServices s(PlenorbContext->GetText(), Banco);
    for (const auto& item : Itens) {
      benchmark::DoNotOptimize(s.ContaContabil(1, item.first, QStringLiteral("DESCRICAO"), QString()));
      benchmark::DoNotOptimize(s.LoteProduto(1, item.second, QStringLiteral("NUMLOTE"), QString()));
    }
    // Exactly 25 rows per cache shows that every key was stored, and stored once. A different
    // count stops the run, because the comparison with Hash would then cover different work.
    if (s.CacheConta()->Linhas()->RecordCount() != kChaves || s.CacheLote()->Linhas()->RecordCount() != kChaves)
      Fail(QStringLiteral("linhas em cache inesperadas"));
  }
  State.SetItemsProcessed(State.iterations() * kItens);
}

void BM_Acertos(benchmark::State& State)
{
  // The service outlives the loop, so rows read in the first pass serve the later ones.
  TMovLookupCalcServices s(PlenorbContext->GetText(), Banco);
  for (auto _ : State)
    for (const auto& item : Itens) {
      benchmark::DoNotOptimize(s.ContaContabil(1, item.first, QStringLiteral("DESCRICAO"), QString()));
      benchmark::DoNotOptimize(s.LoteProduto(1, item.second, QStringLiteral("NUMLOTE"), QString()));
    }
  State.SetItemsProcessed(State.iterations() * kItens);
}

void BM_Criacao(benchmark::State& State)
{
  for (auto _ : State) {
    TMovLookupCalcServices s(PlenorbContext->GetText(), Banco);
    // Taking the address keeps the otherwise unused object from being optimised away.
    benchmark::DoNotOptimize(&s);
  }
}

void BM_Hash(benchmark::State& State)
{
  for (auto _ : State) {
    QHash<QString, QVariant> contas;
    QHash<int, QVariant> lotes;
    for (int i = 0; i < kChaves; ++i) {
      // Must give the same text as the codes built in Prepara, two digits padded with zero, or the
      // query finds no account.
      const QString conta = QStringLiteral("1.1.%1").arg(i, 2, 10, QLatin1Char('0'));
      auto q = OpenSQLQueryDB(Banco, QStringLiteral("SELECT * FROM CCONTA WHERE CODCOLIGADA = :1 AND CODCONTA = :2"),
                              {1, conta});
      contas.insert(conta, q->FieldByName(QStringLiteral("DESCRICAO"))->Value());
      q = OpenSQLQueryDB(Banco, QStringLiteral("SELECT * FROM TLOTEPRD WHERE CODCOLIGADA = :1 AND IDLOTE = :2"),
                         {1, i + 1});
      lotes.insert(i + 1, q->FieldByName(QStringLiteral("NUMLOTE"))->Value());
    }
    for (const auto& item : Itens) {
      // A missing key would give an empty QVariant without an error; here each item's keys are
      // among the 25 inserted above.
      benchmark::DoNotOptimize(contas.value(item.first));
      benchmark::DoNotOptimize(lotes.value(item.second));
    }
  }
  State.SetItemsProcessed(State.iterations() * kItens);
}

}  // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  // Declared before db, so it is destroyed after it and the folder is removed once the database
  // object is gone.
  QTemporaryDir dir;
  const QString aliases = dir.filePath(QStringLiteral("aliases.ini"));
  {
    // The inner block closes the file, which writes out its buffer, before the session is pointed
    // at it.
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
    // The schema comes first because Prepara inserts into GCOLIGADA, which it does not create
    // itself.
    RunSchema(db, SchemaFiles());
    Prepara(db);
    Banco = &db;
    auto contexto = std::make_shared<TPlenorbContext>();
    // The company is set both here and in PlenorbQX, and has to be 1 like the CODCOLIGADA of the
    // inserted rows.
    contexto->SetCodColigada(1);
    PlenorbContext = contexto;
    PlenorbQX()->CodColigada = 1;
  } catch (const Exception& e) {
    Fail(e.Message());
  }
  // The fixed count gives each benchmark 50 passes, so CalcTextos and Hash are averaged over the
  // same amount of work.
  benchmark::RegisterBenchmark("CalcTextos", BM_CalcTextos)->Iterations(50);
  benchmark::RegisterBenchmark("Hash", BM_Hash)->Iterations(50);
  benchmark::RegisterBenchmark("Criacao", BM_Criacao)->Iterations(50);
  benchmark::RegisterBenchmark("Acertos", BM_Acertos)->Iterations(50);
  benchmark::RunSpecifiedBenchmarks();
  // The module's caches are emptied while db still exists.
  LimpaCachesModulo();
  benchmark::Shutdown();
  return 0;
}
