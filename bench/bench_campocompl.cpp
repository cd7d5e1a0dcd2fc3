// A list of 10,000 rows with five calculated complementary columns, every row calculated,
// against a bare loop running the same prepared key lookup 10,000 times, in one run:
//   list/<backend>/calc:    the list opened and read to its end, its "_cpl" fields filled row by row
//   list/<backend>/lookup:  the value query alone, keys set, opened and closed 10,000 times
// On SQLite (a temporary file) and on PostgreSQL when QX_TEST_PG holds a connection text.
#include "PLuCampoComplCalc.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSPermission.h"
#include "SchemaFiles.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include "BenchMain.h"
#include "BenchPg.h"
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

using qxbench::Fail;

// Sizes the table, checks the list's row count and sets the items processed in both benchmarks, so
// their per-row rates stay comparable when it changes.
constexpr int kLinhas = 10000;

// Owns the database. The benchmarks are registered with a plain pointer to this struct, so it has
// to stay at the same address until the last one has run.
struct TTarget {
  QString Name;
  std::unique_ptr<TQXSDatabase> Db;
};

// Points the process-wide defaults at one target. Both benchmarks call it first, because the two
// backends share these globals and NovoCalc names no database of its own.
void Ativa(TTarget* T)
{
  SetDefaultConnection(T->Db.get());
  DefaultDatabaseName = T->Db->DatabaseName;
  ColigadaAtual.CodColigada = 1;
}

// The schema, a product table of 10,000 rows and its complement table with five defined fields.
void Prepara(TTarget& T)
{
  RunSchema(*T.Db, SchemaFiles());
  auto exec = [&](const QString& Sql, const QList<TSqlValue>& V = {}) { T.Db->Execute(Sql, V); };
  exec(
      QStringLiteral("CREATE TABLE ZBPRD (CODCOLIGADA SMALLINT NOT NULL, IDPRD INTEGER NOT NULL, NOME VARCHAR(30), "
                     "PRIMARY KEY (CODCOLIGADA, IDPRD))"));
  exec(
      QStringLiteral("CREATE TABLE ZBPRDCOMPL (CODCOLIGADA SMALLINT NOT NULL, IDPRD INTEGER NOT NULL, COR VARCHAR(10), "
                     "ACABAMENTO VARCHAR(20), PESO NUMERIC(15,4), LOTE INTEGER, VALIDADE TIMESTAMP, PRIMARY KEY "
                     "(CODCOLIGADA, IDPRD))"));
  // One transaction covers the 20,000 inserts and the five definitions; on SQLite each insert
  // would otherwise be a transaction of its own, with its own disk write.
  T.Db->StartTransaction();
  for (int i = 1; i <= kLinhas; ++i) {
    exec(QStringLiteral("INSERT INTO ZBPRD (CODCOLIGADA, IDPRD, NOME) VALUES (1, ?, ?)"),
         {{i, ftInteger}, {QStringLiteral("Chapa %1").arg(i), ftString}});
    // The values follow from the row number: row 10 gets COR3 (10 % 7), weight 2.5, lot 10 and 11
    // January 2026.
    exec(QStringLiteral("INSERT INTO ZBPRDCOMPL (CODCOLIGADA, IDPRD, COR, ACABAMENTO, PESO, LOTE, VALIDADE) VALUES "
                        "(1, ?, ?, ?, ?, ?, ?)"),
         {{i, ftInteger},
          {QStringLiteral("COR%1").arg(i % 7), ftString},
          {QStringLiteral("POLIDO"), ftString},
          {i * 0.25, ftFloat},
          {i % 100, ftInteger},
          {QDateTime(QDate(2026, 1, 1).addDays(i % 365), QTime(0, 0)), ftDateTime}});
  }
  // Company 1, application T and this table name are what NovoCalc asks for. Another column here
  // also needs a place in CREATE TABLE, in NovoCalc's count and in Lookup's field loop.
  for (const char* c : {"COR", "ACABAMENTO", "PESO", "LOTE", "VALIDADE"})
    exec(QStringLiteral("INSERT INTO GDEFCOMPL (CODCOLIGADA, APLICACAO, TABDADOS, NOMECOLUNA, DESCRICAO) VALUES (1, "
                        "'T', 'ZBPRDCOMPL', ?, ?)"),
         {{QLatin1String(c), ftString}, {QLatin1String(c), ftString}});
  T.Db->Commit();
}

std::unique_ptr<TCampoComplementarCalc> NovoCalc()
{
  auto calc = std::make_unique<TCampoComplementarCalc>(1, QStringLiteral("ZBPRDCOMPL"), u'T',
                                                       QStringList{"CODCOLIGADA", "IDPRD"});
  // With fewer definitions found, both benchmarks would time less work than they claim, so a wrong
  // count stops the run.
  if (calc->Count() != 5)
    Fail(QStringLiteral("campos complementares: %1").arg(calc->Count()));
  return calc;
}

void ListaCalc(benchmark::State& State, TTarget* T)
{
  Ativa(T);
  auto calc = NovoCalc();
  for (auto _ : State) {
    TQXSQuery lista;
    lista.DatabaseName = T->Db->DatabaseName;
    lista.SetSQLText(QStringLiteral("SELECT CODCOLIGADA, IDPRD, NOME FROM ZBPRD ORDER BY IDPRD"));
    // The calculated fields are created before Open, and COR_cpl is looked up by name once the
    // list is open.
    calc->CriaCamposCalc(&lista);
    TField* coligada = nullptr;
    TField* id = nullptr;
    lista.OnCalcFields = [&](TDataSet* D) {
      // The key fields are looked up by name once per list, not per row. Each iteration has a new
      // query, so the pointers start at null again.
      if (!id) {
        coligada = D->FieldByName(QStringLiteral("CODCOLIGADA"));
        id = D->FieldByName(QStringLiteral("IDPRD"));
      }
      // The values go in the order of the key names given in NovoCalc: company, then product.
      calc->CalculaCampos(D, {coligada->Value(), id->Value()});
    };
    lista.Open();
    TField* cor = lista.FieldByName(QStringLiteral("COR_cpl"));
    int n = 0;
    for (; !lista.Eof(); lista.Next()) {
      // Uses the text so that the compiler cannot drop the read.
      benchmark::DoNotOptimize(cor->AsString());
      ++n;
    }
    if (n != kLinhas)
      Fail(QStringLiteral("linhas: %1").arg(n));
  }
  State.SetItemsProcessed(State.iterations() * kLinhas);
}

void Lookup(benchmark::State& State, TTarget* T)
{
  Ativa(T);
  auto calc = NovoCalc();
  TQXSQuery q;
  q.DatabaseName = T->Db->DatabaseName;
  q.SetSQLText(calc->TextoConsulta());
  // Prepared once, outside the timed loop, so only setting keys, opening, reading and closing are
  // measured.
  q.PrepareQuery();
  for (auto _ : State) {
    for (int i = 1; i <= kLinhas; ++i) {
      // Parameters are set by position, company first and product second, as in NovoCalc's key
      // list.
      q.SetParamValue(q.Params()->Items(0), 1);
      q.SetParamValue(q.Params()->Items(1), i);
      q.Open();
      for (int c = 0; c < 5; ++c)
        benchmark::DoNotOptimize(q.Fields(c)->Value());
      q.Close();
    }
  }
  State.SetItemsProcessed(State.iterations() * kLinhas);
}

}  // namespace

int main(int argc, char** argv)
{
  qxbench::TBenchProgram<TTarget> p;
  p.Prepare = [](QTemporaryDir&) {
    // every column may be seen
    auto permissao = std::make_shared<TLocalPermission>();
    permissao->NotifySession(QStringLiteral("BENCH"), QStringLiteral("T"), 1);
    permissao->SetFieldReader([](const QString&, const QString&, int, const QString&, const QString&, bool& Consultar,
                                 bool& Alterar) { Consultar = Alterar = true; });
    QXSApplication()->Permission = permissao;
  };
  p.Sqlite = [](QTemporaryDir& Dir) { return qxbench::SqliteTarget<TTarget>(Dir, Prepara); };
  p.Pg = [] { return qxbench::PgTarget<TTarget>(Prepara); };
  p.Register = [](TTarget& T, const std::string& N) {
    // The benchmark library copies the name, so the temporary string may die after this statement;
    // the address of T is kept until the run.
    benchmark::RegisterBenchmark(("list/" + N + "/calc").c_str(), ListaCalc, &T)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("list/" + N + "/lookup").c_str(), Lookup, &T)->Unit(benchmark::kMillisecond);
  };
  p.CatchRun = true;
  p.AfterRun = [] { QXSApplication()->Permission.reset(); };
  return qxbench::RunBenchProgram<QCoreApplication>(argc, argv, p);
}
