// The product list's first screen over 100,000 products of the company, on SQLite (a
// temporary file) and on PostgreSQL when QX_TEST_PG holds a connection text:
//   Bare:   the list's first screen (its statement limited to 40 rows) opened by a plain
//           query and read
//   Janela: "Produtos/Serviços" opened as its menu command opens it: the window with its
//           columns, the stored-filter dialog answered with "Todos", the products read by the
//           product data module, the title's count, and the first 40 rows read through the
//           grid's model after the window has painted
// The window is held to at most twice the bare query's time.
#include "DlgGFiltros.h"
#include "FiltroServices.h"
#include "MDdmProduto.h"
#include "MDvProduto.h"
#include "QXSChild.h"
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
#include <QtWidgets/QPushButton>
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
    q.SetSQLText(
        QStringLiteral("SELECT * FROM TPRD WHERE CODCOLIGADA = 1 ORDER BY CODIGOPRD LIMIT %1").arg(kPrimeiras));
    q.Open();
    for (int i = 0; i < kPrimeiras && !q.Eof(); ++i, q.Next())
      soma += q.FieldByName(QStringLiteral("CODIGOPRD"))->AsString().size();
  }
  benchmark::DoNotOptimize(soma);
}

void BM_Janela(benchmark::State& State, TAlvo* A)
{
  qint64 soma = 0;
  DefaultDatabaseName = A->Db->DatabaseName;
  // the filter's "Todos", as a user answers it
  const TModalFormHook antes = SetModalFormHook([](TForm* F) {
    if (auto* d = qobject_cast<TDlgGFiltros*>(F))
      d->btnTodos->click();
    else
      F->SetModalResult(mrCancel);
  });
  for (auto _ : State) {
    TfQXSChild::ShowChildForm(TFormReference(fvProduto), FormClassOf<TfvProduto>(), false);
    if (!fvProduto)
      Fail(QStringLiteral("a lista de produtos não abriu"));
    QCoreApplication::processEvents();
    QAbstractItemModel* m = fvProduto->Grid->model();
    if (m->rowCount() == 0 || !fvProduto->Caption().endsWith(QStringLiteral(" (%1)").arg(kProdutos)))
      Fail(QStringLiteral("a lista de produtos está vazia ou sem contagem: ") + fvProduto->Caption());
    for (int r = 0; r < kPrimeiras && r < m->rowCount(); ++r)
      soma += m->index(r, 1).data().toString().size();
    State.PauseTiming();
    delete fvProduto;
    delete dmProduto;
    QCoreApplication::processEvents();
    State.ResumeTiming();
  }
  SetModalFormHook(antes);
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
  RegistraFiltros();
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
    benchmark::RegisterBenchmark(("Janela/" + n).c_str(), BM_Janela, a.get())
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  alvos.clear();
  qxbench::DropPgDatabase();
  return 0;
}
