// The cost-centre tree of 5,000 cost centres five levels deep (six under each code) on
// SQLite: the tree view's build (its query, the nesting by code and the filling of every
// node) against a bare loop that reads the same rows and appends as many tree items under a
// hash of parents. The counter "ratio" is the build's time over the bare loop's, same run.
#include "QXSBDE.h"
#include "RAvCCusto.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtCore/QDir>
#include <QtCore/QHash>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTreeWidget>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kCentros = 5000;
const QString kArvoreSql = QStringLiteral(
    "SELECT CODCCUSTO,NOME,ATIVO\rFROM GCCUSTO WHERE CODCOLIGADA= :CODCOLIGADA\rGROUP BY CODCCUSTO,NOME,ATIVO\rORDER "
    "BY 1,2,3");

void ArvoreFail(const QString& What)
{
  std::fprintf(stderr, "falhou: %s\n", qPrintable(What));
  std::exit(1);
}

// Codes breadth first: six children under each code, five levels, the first 5,000.
void ArvoreDados(TDatabase* Db)
{
  Db->Execute(QStringLiteral("CREATE TABLE GCCUSTO (CODCOLIGADA SMALLINT NOT NULL, CODCCUSTO VARCHAR(25) NOT NULL, "
                             "NOME VARCHAR(60), ATIVO VARCHAR(1), PRIMARY KEY (CODCOLIGADA, CODCCUSTO))"),
              {});
  QStringList nivel{QString()};
  int total = 0;
  Db->StartTransaction();
  for (int n = 0; n < 5 && total < kCentros; ++n) {
    QStringList proximo;
    for (const QString& pai : nivel)
      for (int i = 1; i <= 6 && total < kCentros; ++i, ++total) {
        const QString codigo = (pai.isEmpty() ? QString() : pai + u'.') + QString::asprintf("%02d", i);
        ExecSQLCommandDB(Db, QStringLiteral("INSERT INTO GCCUSTO VALUES (1, :1, :2, :3)"),
                         {codigo, QStringLiteral("Centro de custo ") + codigo,
                          total % 7 ? QStringLiteral("T") : QStringLiteral("F")});
        proximo << codigo;
      }
    nivel = proximo;
  }
  Db->Commit();
  if (total != kCentros)
    ArvoreFail(QStringLiteral("linhas"));
}

struct TArvoreBench {
  std::unique_ptr<TDatabase> Db;
  std::unique_ptr<QTreeWidget> Arvore;
  double Montagem = 0, Base = 0;
};
TArvoreBench* gArvore = nullptr;

// The view's build: query, nesting, node texts, data and images.
int ArvoreMontagem()
{
  QTreeWidget* t = gArvore->Arvore.get();
  t->clear();
  auto* raiz = new QTreeWidgetItem(t);
  raiz->setText(0, QStringLiteral("Pedra Azul"));
  auto q = OpenSQLQueryDB(gArvore->Db.get(), kArvoreSql, {1});
  MontaNosHierarquicos(raiz, q.get(), QStringLiteral("CODCCUSTO"), [](QTreeWidgetItem* No, TDataSet* D) {
    const QString codigo = D->FieldByName(QStringLiteral("CODCCUSTO"))->AsString();
    const bool ativo = D->FieldByName(QStringLiteral("ATIVO"))->AsString() == QLatin1String("T");
    No->setData(0, ArvoreCCusto::Codigo, codigo);
    No->setData(0, ArvoreCCusto::Ativo, ativo);
    No->setText(0, codigo + QStringLiteral(" - ") + D->FieldByName(QStringLiteral("NOME"))->AsString());
    DefineImagemNo(No, ativo ? 1 : 2);
  });
  return raiz->childCount();
}

// The bare loop: the same rows, one item each under its parent found in a hash.
int ArvoreBase()
{
  QTreeWidget* t = gArvore->Arvore.get();
  t->clear();
  auto* raiz = new QTreeWidgetItem(t);
  raiz->setText(0, QStringLiteral("Pedra Azul"));
  auto q = OpenSQLQueryDB(gArvore->Db.get(), kArvoreSql, {1});
  QHash<QString, QTreeWidgetItem*> pais;
  TField* codigo = q->FieldByName(QStringLiteral("CODCCUSTO"));
  TField* nome = q->FieldByName(QStringLiteral("NOME"));
  for (; !q->Eof(); q->Next()) {
    const QString c = codigo->AsString();
    const qsizetype p = c.lastIndexOf(u'.');
    QTreeWidgetItem* pai = p < 0 ? raiz : pais.value(c.left(p), raiz);
    auto* no = new QTreeWidgetItem(pai);
    no->setText(0, c + QStringLiteral(" - ") + nome->AsString());
    pais.insert(c, no);
  }
  return raiz->childCount();
}

template <int (*F)()> void ArvoreMede(benchmark::State& State, double& Soma)
{
  for (auto _ : State) {
    const auto inicio = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(F());
    Soma += std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  }
}

void BM_ArvoreBase(benchmark::State& State) { ArvoreMede<ArvoreBase>(State, gArvore->Base); }
void BM_ArvoreCCusto(benchmark::State& State)
{
  gArvore->Montagem = 0;
  ArvoreMede<ArvoreMontagem>(State, gArvore->Montagem);
  const double base = gArvore->Base / std::max<double>(1, State.iterations());
  const double montagem = gArvore->Montagem / std::max<double>(1, State.iterations());
  State.counters["ratio"] = base > 0 ? montagem / base : 0;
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
    ArvoreFail(QStringLiteral("pasta temporária"));
  TSession::Default()->SetConfigFile(dir.filePath(QStringLiteral("aliases.ini")));
  TArvoreBench b;
  gArvore = &b;
  try {
    TSession::Default()->AddAlias(QStringLiteral("QXBENCH_ARVORE"), QStringLiteral("SQLITE"),
                                  {QStringLiteral("DATABASE NAME=") + dir.filePath(QStringLiteral("arvore.db"))});
    b.Db = std::make_unique<TDatabase>(nullptr, TSession::Default());
    b.Db->DatabaseName = QStringLiteral("QXBENCH_ARVORE");
    b.Db->AliasName = QStringLiteral("QXBENCH_ARVORE");
    b.Db->Open();
    ArvoreDados(b.Db.get());
  } catch (const std::exception& e) {
    ArvoreFail(QString::fromUtf8(e.what()));
  }
  b.Arvore = std::make_unique<QTreeWidget>();
  // the bare loop first, so that the build's ratio is of the same run
  benchmark::RegisterBenchmark("ArvoreBase/5000", BM_ArvoreBase)->Unit(benchmark::kMillisecond)->Iterations(20);
  benchmark::RegisterBenchmark("ArvoreCCusto/5000", BM_ArvoreCCusto)->Unit(benchmark::kMillisecond)->Iterations(20);
  benchmark::RunSpecifiedBenchmarks();
  b.Arvore.reset();
  b.Db.reset();
  benchmark::Shutdown();
  return 0;
}
