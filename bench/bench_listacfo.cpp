// The customer/supplier list of sales and purchases over 100,000 parties of the company: its
// first screen (the list's query, as the list opens it after the filter, and its first 100
// rows with every column the list shows, the defaults' seller and carrier, the calculated and
// looked-up ones too) against the bare query of the same rows:
//   listacfo/<backend>/lista:  the module's list query, first 100 rows
//   listacfo/<backend>/bare:   SELECT * FROM FCFO of the company in code order, first 100 rows
//   listacfo/<backend>/texto:  the list's own text in a plain query, first 100 rows
// The rows are read as the grid paints them, without moving the list's current row. The module
// knows a list shows its rows, as the list window tells it; each row brings its defaults'
// seller and representative codes, named from the company's lists.
// On SQLite (a temporary file) and on PostgreSQL when QX_TEST_PG holds a connection text.
#include "MDmCFO.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSGeneralForms.h"
#include "QXSPermission.h"
#include "SchemaFiles.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <QtWidgets/QApplication>
#include "BenchMain.h"
#include "BenchPg.h"
#include <benchmark/benchmark.h>
#include <memory>
#include <unistd.h>

namespace {

using qxbench::Fail;

constexpr int kPartes = 100000;
constexpr int kTela = 100;

struct TTarget {
  QString Name;
  std::unique_ptr<TQXSDatabase> Db;
  std::unique_ptr<TdmMDCFO> Dm;
};

void Ativa(TTarget* T)
{
  SetDefaultConnection(T->Db.get());
  DefaultDatabaseName = T->Db->DatabaseName;
  ColigadaAtual.CodColigada = 1;
}

// The schema, 100,000 parties of company 1 and 500 of another, defaults with a seller and a
// representative for one in three.
void Prepara(TTarget& T)
{
  RunSchema(*T.Db, SchemaFiles());
  const QString partes = QStringLiteral(
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, NOME, CGCCFO, PAGREC, ATIVO, CIDADE, "
      "CODETD) WITH RECURSIVE S(N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM S WHERE N < ?) SELECT ?, "
      "'C' || (100000 + N), 'Marmoraria ' || N, 'Marmoraria Capixaba ' || N || ' Ltda', "
      "'12.345.678/0001-' || (10 + N % 90), 1 + N % 3, 1, 'Cachoeiro de Itapemirim', 'ES' FROM S");
  T.Db->Execute(partes, {{kPartes, ftInteger}, {1, ftInteger}});
  T.Db->Execute(partes, {{500, ftInteger}, {2, ftInteger}});
  // a hundred sellers and representatives, named by the defaults of the suppliers
  for (const char* tabela :
       {"TVEN (CODCOLIGADA, CODVEN, NOME) SELECT 1, 'V'", "TRPR (CODCOLIGADA, CODRPR, NOME) SELECT 1, 'R'"})
    T.Db->Execute(QStringLiteral("INSERT INTO %1 || CASE WHEN N < 10 THEN '0' ELSE '' END || N, 'Nome ' || N FROM "
                                 "(WITH RECURSIVE S(N) AS (SELECT 0 UNION ALL SELECT N + 1 FROM S WHERE N < 99) "
                                 "SELECT N FROM S) X")
                      .arg(QLatin1String(tabela)),
                  {});
  T.Db->Execute(QStringLiteral("INSERT INTO FCFODEF (CODCOLIGADA, CODCOLCFO, CODCFO, CODVEN, CODRPR) SELECT 1, "
                               "CODCOLIGADA, CODCFO, 'V' || SUBSTR(CODCFO, 6, 2), 'R' || SUBSTR(CODCFO, 6, 2) "
                               "FROM FCFO WHERE CODCOLIGADA = 1 AND PAGREC = 2"),
                {});
  if (T.Name == QLatin1String("PostgreSQL"))
    T.Db->Execute(QStringLiteral("VACUUM ANALYZE"), {});
  Ativa(&T);
  T.Dm = std::make_unique<TdmMDCFO>();
  T.Dm->Prepara();
  T.Dm->SQLBaseCliFor = T.Dm->GetSQLCliFor();
}

// The first rows of an opened list, every field read as the grid paints it (the rows shown,
// not scrolled to).
void LeTela(TDataSet* D)
{
  while (D->LoadedRecordCount() < kTela && D->FetchMoreRecords()) {
  }
  if (D->LoadedRecordCount() < kTela)
    Fail(QStringLiteral("linhas: %1").arg(D->LoadedRecordCount()));
  for (int n = 0; n < kTela; ++n) {
    D->SetDisplayRecord(n);
    for (int f = 0; f < D->FieldCount(); ++f)
      benchmark::DoNotOptimize(D->Fields(f)->DisplayText());
  }
  D->SetDisplayRecord(-1);
}

void Lista(benchmark::State& State, TTarget* T)
{
  Ativa(T);
  TQXSQuery* q = T->Dm->CliFor;
  ++T->Dm->ListasSemDetalhes;
  q->Close();
  q->SetSQLText(T->Dm->SQLBaseCliFor + QStringLiteral(" ORDER BY FCFO.CODCFO"));
  q->Open();
  for (auto _ : State) {
    q->Close();
    q->SetSQLText(T->Dm->SQLBaseCliFor + QStringLiteral(" ORDER BY FCFO.CODCFO"));
    q->Open();
    LeTela(q);
  }
  --T->Dm->ListasSemDetalhes;
  q->Close();
}

void Texto(benchmark::State& State, TTarget* T)
{
  Ativa(T);
  for (auto _ : State) {
    TQXSQuery q;
    q.DatabaseName = T->Db->DatabaseName;
    q.SetSQLText(T->Dm->SQLBaseCliFor + QStringLiteral(" ORDER BY FCFO.CODCFO"));
    q.Params()->Items(0)->SetAsInteger(1);
    if (q.Params()->Count() > 1)
      q.Params()->Items(1)->SetAsInteger(1);
    q.Open();
    LeTela(&q);
  }
}

void Bare(benchmark::State& State, TTarget* T)
{
  Ativa(T);
  for (auto _ : State) {
    TQXSQuery q;
    q.DatabaseName = T->Db->DatabaseName;
    q.SetSQLText(QStringLiteral("SELECT * FROM FCFO WHERE CODCOLIGADA = :1 ORDER BY CODCFO"));
    q.Params()->Items(0)->SetAsInteger(1);
    q.Open();
    LeTela(&q);
  }
}

}  // namespace

int main(int argc, char** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qxbench::TBenchProgram<TTarget> p;
  p.Prepare = [](QTemporaryDir&) {
    auto permissao = std::make_shared<TLocalPermission>();
    permissao->NotifySession(QStringLiteral("BENCH"), QStringLiteral("T"), 1);
    permissao->SetFieldReader([](const QString&, const QString&, int, const QString&, const QString&, bool& Consultar,
                                 bool& Alterar) { Consultar = Alterar = true; });
    QXSApplication()->Permission = permissao;
  };
  p.Sqlite = [](QTemporaryDir& Dir) { return qxbench::SqliteTarget<TTarget>(Dir, Prepara); };
  p.Pg = [] { return qxbench::PgTarget<TTarget>(Prepara); };
  p.Register = [](TTarget& T, const std::string& N) {
    benchmark::RegisterBenchmark(("listacfo/" + N + "/lista").c_str(), Lista, &T)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("listacfo/" + N + "/bare").c_str(), Bare, &T)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("listacfo/" + N + "/texto").c_str(), Texto, &T)->Unit(benchmark::kMillisecond);
  };
  p.CatchRun = true;
  p.AfterRun = [] { QXSApplication()->Permission.reset(); };
  p.Release = [](TTarget& T) {
    T.Dm.reset();
    T.Db.reset();
  };
  return qxbench::RunBenchProgram<QApplication>(argc, argv, p);
}
