// The product list's first screen over 100,000 products of the company, on SQLite (a
// temporary file) and on PostgreSQL when QX_TEST_PG holds a connection text:
//   Bare:  the list's statement opened by a plain query and its first 40 rows read
//   Lista: the products opened by the product data module, shown in the list's grid, and
//          the first 40 rows read through the grid's model
//   ListaComContagem: the same with the count of products the list's title shows, counted by
//          the database over the list's statement as the list does
// The list is held to at most twice the bare query's time.
#include "MDdmProduto.h"
#include "PlenorbQX.h"
#include "QXSContext.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "SchemaFiles.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TQuery.h"
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include "BenchPg.h"
#include <benchmark/benchmark.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kProdutos = 100000;
constexpr int kPrimeiras = 40;

using qxbench::Fail;
using qxbench::PgText;

struct TAlvo {
  QString Nome;
  std::unique_ptr<TDatabase> Db;
};

void Prepara(TDatabase* Db)
{
  RunSchema(*Db, SchemaFiles());
  if (ExecSQLValorDB(Db, QStringLiteral("SELECT COUNT(*) FROM GCOLIGADA WHERE CODCOLIGADA = 1"), {}, 0).toInt() == 0)
    Db->Execute(QStringLiteral(
                    "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (1, 'Bench', '1', 'Bench')"),
                {});
  Db->Execute(QStringLiteral(
                  "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, DESCRICAO, TIPO, INATIVO, "
                  "PRECO1, ULTIMONIVEL) WITH RECURSIVE S(N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM S WHERE N "
                  "< ?) SELECT 1, N, '01.' || N, 'Chapa de granito ' || N, 'Granito polido ' || N, 'P', 0, "
                  "N * 1.25, 1 FROM S"),
              {{kProdutos, ftInteger}});
}

void BM_Bare(benchmark::State& State, TAlvo* A)
{
  qint64 soma = 0;
  for (auto _ : State) {
    TQuery q;
    q.DatabaseName = A->Db->DatabaseName;
    q.SetSQLText(QStringLiteral("SELECT * FROM TPRD WHERE CODCOLIGADA = 1 ORDER BY CODIGOPRD"));
    q.Open();
    for (int i = 0; i < kPrimeiras && !q.Eof(); ++i, q.Next())
      soma += q.FieldByName(QStringLiteral("CODIGOPRD"))->AsString().size();
  }
  benchmark::DoNotOptimize(soma);
}

void BM_Lista(benchmark::State& State, TAlvo* A, bool Contagem)
{
  qint64 soma = 0;
  DefaultDatabaseName = A->Db->DatabaseName;
  for (auto _ : State) {
    TdmProduto dm;
    TQXSDataSource fonte;
    TQXSDBGrid grade;
    grade.resize(900, 480);
    fonte.SetDataSet(dm.qPrd);
    grade.SetDataSource(&fonte);
    dm.AbreProdutos();
    grade.show();
    QCoreApplication::processEvents();
    QAbstractItemModel* m = grade.model();
    for (int r = 0; r < kPrimeiras && r < m->rowCount(); ++r)
      soma += m->index(r, 2).data().toString().size();
    if (Contagem) {
      // the count the list's title shows, asked of the database as the list asks it
      TQuery conta;
      conta.DatabaseName = A->Db->DatabaseName;
      conta.SetSQLText(QStringLiteral("SELECT COUNT(*) FROM (") + dm.qPrd->SQLText() +
                       QStringLiteral("\n) QXCONTAGEM"));
      conta.Params()->AssignValues(*dm.qPrd->Params());
      conta.Open();
      soma += conta.Fields(0)->AsInteger();
    }
    State.PauseTiming();
    grade.hide();
    State.ResumeTiming();
  }
  benchmark::DoNotOptimize(soma);
}

}  // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/qxbench-XXXXXX"));
  if (!dir.isValid())
    Fail(QStringLiteral("pasta temporária"));
  TSession::Default()->SetConfigFile(dir.filePath(QStringLiteral("aliases.ini")));
  ColigadaAtual.CodColigada = 1;
  auto contexto = std::make_shared<TPlenorbContext>();
  contexto->SetCodColigada(1);
  PlenorbContext = contexto;
  PlenorbQX()->CodColigada = 1;
  std::vector<std::unique_ptr<TAlvo>> alvos;
  try {
    TSession::Default()->AddAlias(QStringLiteral("QXBENCH_PRD"), QStringLiteral("SQLITE"),
                                  {QStringLiteral("DATABASE NAME=") + dir.filePath(QStringLiteral("produtos.db"))});
    auto lite = std::make_unique<TAlvo>();
    lite->Nome = QStringLiteral("SQLite");
    lite->Db = std::make_unique<TDatabase>(nullptr, TSession::Default());
    lite->Db->DatabaseName = lite->Db->AliasName = QStringLiteral("QXBENCH_PRD");
    lite->Db->Open();
    alvos.push_back(std::move(lite));
    if (!PgText().isEmpty()) {
      TSession::Default()->AddAlias(
          QStringLiteral("QXBENCH_PRD_PG"), QStringLiteral("POSTGRESQL"),
          qxbench::PgOwnDatabase(QStringLiteral("qxbench_produtos_%1").arg(getpid())).AliasParams());
      auto pg = std::make_unique<TAlvo>();
      pg->Nome = QStringLiteral("PostgreSQL");
      pg->Db = std::make_unique<TDatabase>(nullptr, TSession::Default());
      pg->Db->DatabaseName = pg->Db->AliasName = QStringLiteral("QXBENCH_PRD_PG");
      pg->Db->Open();
      alvos.push_back(std::move(pg));
    }
    for (auto& a : alvos) {
      Prepara(a->Db.get());
      if (a->Nome == QLatin1String("PostgreSQL"))
        a->Db->Execute(QStringLiteral("VACUUM ANALYZE"), {});
    }
  } catch (const std::exception& e) {
    Fail(QString::fromUtf8(e.what()));
  }
  for (auto& a : alvos) {
    const std::string n = a->Nome.toStdString();
    benchmark::RegisterBenchmark(("Bare/" + n).c_str(), BM_Bare, a.get())->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark(("Lista/" + n).c_str(), BM_Lista, a.get(), false)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("ListaComContagem/" + n).c_str(), BM_Lista, a.get(), true)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  alvos.clear();
  qxbench::DropPgDatabase();
  return 0;
}
