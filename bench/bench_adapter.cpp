// What the dialect adapter costs per statement, on each backend:
//   new:    a statement text met for the first time (scanned, rewritten, rendered)
//   cached: the same text again, answered by the backend's statement cache
// No database is opened; the figures are per statement of the set below (a list query of
// the system with its hints and functions, a report query with dates, styles and LIKE,
// an UPDATE ... FROM, a DELETE ... FROM and a plain INSERT).
//   columns: new, with the column types of the tables known (a date literal meets a column)
#include "db/TSqlBackend.h"
#include "db/postgresql/PgDialect.h"
#include "db/sqlite/SqliteDialect.h"
#include <benchmark/benchmark.h>
#include <QtCore/QStringList>

namespace {

const QStringList& Statements()
{
  static const QStringList s = {
      "SELECT TOP 50 M.CODCOLIGADA, M.IDMOV, M.NUMEROMOV, ISNULL(F.NOMEFANTASIA, F.NOME) AS NOME, "
      "M.DATAEMISSAO, M.VALORBRUTO, LEFT(M.CODTMV, 3) + '-' + RIGHT(M.CODTMV, 2) AS TIPO "
      "FROM TMOV M WITH (NOLOCK) INNER JOIN FCFO F (NOLOCK) ON F.CODCOLIGADA = M.CODCFOCOLIGADA AND "
      "F.CODCFO = M.CODCFO WHERE M.CODCOLIGADA = ? AND M.STATUS <> 'C' AND M.DATAEMISSAO >= '01/01/2024' "
      "ORDER BY M.DATAEMISSAO DESC",
      "SELECT CONVERT(VARCHAR(10), M.DATAEMISSAO, 103) AS DATA, DATEDIFF(DAY, M.DATAEMISSAO, GETDATE()) AS DIAS, "
      "DATEADD(MONTH, 1, M.DATAEMISSAO) AS VENC, SUM(I.QUANTIDADE * I.PRECOUNITARIO) AS TOTAL "
      "FROM TMOV M JOIN TITMMOV I ON I.IDMOV = M.IDMOV WHERE F.NOME LIKE '%' + ? + '%' AND "
      "YEAR(M.DATAEMISSAO) = ? GROUP BY M.DATAEMISSAO",
      "UPDATE TITMMOV SET PRECOUNITARIO = P.PRECO1, VALORTOTALITEM = I.QUANTIDADE * P.PRECO1 "
      "FROM TPRD P, TITMMOV I WHERE P.IDPRD = I.IDPRD AND I.IDMOV = ?",
      "DELETE TITMMOV FROM TITMMOV JOIN TMOV ON TMOV.IDMOV = TITMMOV.IDMOV WHERE TMOV.STATUS = 'C' AND "
      "TMOV.CODCOLIGADA = ?",
      "INSERT INTO GLOG (CODCOLIGADA, CODUSUARIO, DATA, ACAO, TEXTO) VALUES (?, ?, GETDATE(), ?, ?)",
  };
  return s;
}

// Every table has the columns DATAEMISSAO (a date) and STATUS (text).
class TBenchColumns : public qxsql::TColumnSource {
public:
  std::shared_ptr<const qxsql::TTableColumns> Columns(const QString&) const override
  {
    static const auto c = [] {
      auto t = std::make_shared<qxsql::TTableColumns>();
      t->Names = {"DATAEMISSAO", "STATUS"};
      t->Text = {{"DATAEMISSAO", false}, {"STATUS", true}};
      return t;
    }();
    return c;
  }
};

template <QString (*Adapt)(const QString&, int*, const qxsql::TColumnSource*)> void WithColumns(benchmark::State& State)
{
  const TBenchColumns columns;
  const QStringList& s = Statements();
  qsizetype i = 0;
  for (auto _ : State) {
    benchmark::DoNotOptimize(Adapt(s[i], nullptr, &columns));
    i = (i + 1) % s.size();
  }
  State.SetItemsProcessed(State.iterations());
}

template <QString (*Adapt)(const QString&, int*, const qxsql::TColumnSource*)>
void NewStatement(benchmark::State& State)
{
  const QStringList& s = Statements();
  qsizetype i = 0;
  for (auto _ : State) {
    benchmark::DoNotOptimize(Adapt(s[i], nullptr, nullptr));
    i = (i + 1) % s.size();
  }
  State.SetItemsProcessed(State.iterations());
}

void CachedStatement(benchmark::State& State, const char* Driver)
{
  const auto backend = TSqlBackend::Create(QLatin1String(Driver));
  const QStringList& s = Statements();
  for (const QString& sql : s)
    backend->AdaptStatement(sql);
  qsizetype i = 0;
  for (auto _ : State) {
    benchmark::DoNotOptimize(backend->AdaptStatement(s[i]));
    i = (i + 1) % s.size();
  }
  State.SetItemsProcessed(State.iterations());
}

}  // namespace

BENCHMARK_TEMPLATE(NewStatement, &TSqliteDialect::AdaptStatement)->Name("adapt/new/SQLite");
BENCHMARK_TEMPLATE(NewStatement, &TPgDialect::AdaptStatement)->Name("adapt/new/PostgreSQL");
BENCHMARK_TEMPLATE(WithColumns, &TSqliteDialect::AdaptStatement)->Name("adapt/columns/SQLite");
BENCHMARK_TEMPLATE(WithColumns, &TPgDialect::AdaptStatement)->Name("adapt/columns/PostgreSQL");
BENCHMARK_CAPTURE(CachedStatement, SQLite, "SQLITE")->Name("adapt/cached/SQLite");
BENCHMARK_CAPTURE(CachedStatement, PostgreSQL, "POSTGRESQL")->Name("adapt/cached/PostgreSQL");

BENCHMARK_MAIN();
