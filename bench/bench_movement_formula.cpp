// A movement item formula evaluated for every item of a stored movement, against one bare
// query of the same two columns, on SQLite and (with QX_TEST_PG) PostgreSQL:
//   Formula500:         "TABITM('QUANTIDADE','V') * TABITM('PRECOUNITARIO','V')" through
//                       CalculaFormula for each of the 500 items of movement 1, read through
//                       the context's own tables, closed before every pass so that each pass
//                       filters them once
//   Formula50:          the same for the 50 items of movement 2
//   Formula500Filtrada: the 500 items with the tables left filtered from the pass before
//   Consulta500:        one bare Qt SQL query (QSqlQuery, forward only, on a connection of
//                       its own to the same database) of QUANTIDADE and PRECOUNITARIO of the
//                       500 items, multiplied in a loop
//   Consulta500Dados:   the same query through the data layer (OpenSQLQuery), for comparison
// The ratios asked of it: Formula500 at most 5x Consulta500, and at most 12x Formula50.
#include "BenchPg.h"
#include "MDFORMUL.h"
#include "MDParametros.h"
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
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <benchmark/benchmark.h>
#include <memory>
#include <unistd.h>

namespace {

using qxbench::Fail;

void Prepara(TDatabase& Db)
{
  Db.StartTransaction();
  Db.Execute(QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (1, 'C1', '1', 'C1')"),
             {});
  Db.Execute(QStringLiteral("INSERT INTO zPAR (CODCOLIGADA, NUMDECVALORES, ARREDOUTRUNCA) VALUES (1, 2, 'A')"), {});
  Db.Execute(QStringLiteral("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', "
                            "'TOTITM', 'Total', 'TABITM(''QUANTIDADE'',''V'') * TABITM(''PRECOUNITARIO'',''V'')')"),
             {});
  for (const auto& [id, itens] : {std::pair{1, 500}, std::pair{2, 50}}) {
    TSqlValue m;
    m.Value = id;
    Db.Execute(QStringLiteral("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODFILIAL, CODLOC, CODTMV) VALUES (1, ?, 1, "
                              "'01', '2.2.01')"),
               {m});
    for (int i = 1; i <= itens; ++i) {
      TSqlValue n, q, p;
      n.Value = i;
      q.Value = double(i % 17 + 1);
      p.Value = 1.25 + i % 7;
      Db.Execute(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, "
                                "QUANTIDADE, PRECOUNITARIO) VALUES (1, ?, ?, ?, 100, ?, ?)"),
                 {m, n, n, q, p});
    }
  }
  Db.Commit();
}

struct TAlvo {
  QString Alias, Nome;
  std::unique_ptr<TDatabase> Db;
  QString ConexaoQt;  // the bare Qt SQL connection to the same database
};
std::vector<TAlvo> Alvos;
std::unique_ptr<tTFormula> Motor;

// The session on the target's database, company 1, with an engine of its own.
void Ativa(const TAlvo& Alvo)
{
  Motor.reset();
  LimpaCachesModulo();
  DefaultDatabaseName = Alvo.Db->DatabaseName;
  PlenorbQX()->Database = Alvo.Db.get();
  auto contexto = std::make_shared<TPlenorbContext>();
  contexto->SetCodColigada(1);
  PlenorbContext = contexto;
  PlenorbQX()->CodColigada = 1;
  ColigadaAtual.CodColigada = 1;
  if (!ParametrosGeraisAtuais())
    Fail(QStringLiteral("parâmetros não carregados"));
  Motor = std::make_unique<tTFormula>(Alvo.Db->DatabaseName, QStringLiteral("T"), 1);
  int erro = 0;
  auto um = OpenSQLQuery(QStringLiteral("SELECT * FROM TITMMOV WHERE IDMOV = 1 AND NSEQITMMOV = 3"), {});
  // item 3: 4 x 4.25
  if (AvaliaFormulaMovimento(erro, QStringLiteral("TOTITM"), um.get(), 2).ToDouble() != 17.0)
    Fail(QStringLiteral("fórmula com valor errado"));
}

// Every item of the movement through CalculaFormula; Refiltra closes the context's tables
// before each pass, so that each pass filters them once.
void Formula(benchmark::State& State, const TAlvo& Alvo, int IdMov, bool Refiltra)
{
  Ativa(Alvo);
  // the callers' item rows give the keys
  auto itens = OpenSQLQuery(QStringLiteral("SELECT CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD FROM TITMMOV WHERE "
                                           "CODCOLIGADA = 1 AND IDMOV = :1 ORDER BY NSEQITMMOV"),
                            {IdMov});
  itens->Last();
  const int n = itens->RecNo();
  for (auto _ : State) {
    if (Refiltra)
      Motor->CloseContext();
    double soma = 0;
    for (itens->First(); !itens->Eof(); itens->Next())
      soma += CalculaFormula(QStringLiteral("TOTITM"), itens.get(), 2);
    benchmark::DoNotOptimize(soma);
  }
  State.SetItemsProcessed(State.iterations() * n);
}

void ConsultaQt(benchmark::State& State, const TAlvo& Alvo)
{
  Ativa(Alvo);
  QSqlDatabase db = QSqlDatabase::database(Alvo.ConexaoQt);
  for (auto _ : State) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT QUANTIDADE, PRECOUNITARIO FROM TITMMOV WHERE CODCOLIGADA = ? AND IDMOV = ?"));
    q.addBindValue(1);
    q.addBindValue(1);
    if (!q.exec())
      Fail(q.lastError().text());
    double soma = 0;
    while (q.next())
      soma += q.value(0).toDouble() * q.value(1).toDouble();
    benchmark::DoNotOptimize(soma);
  }
  State.SetItemsProcessed(State.iterations() * 500);
}

void Consulta(benchmark::State& State, const TAlvo& Alvo)
{
  Ativa(Alvo);
  for (auto _ : State) {
    auto q = OpenSQLQuery(QStringLiteral("SELECT QUANTIDADE, PRECOUNITARIO FROM TITMMOV WHERE CODCOLIGADA = :1 AND "
                                         "IDMOV = :2"),
                          {1, 1});
    TField* qtd = q->FieldByName(QStringLiteral("QUANTIDADE"));
    TField* preco = q->FieldByName(QStringLiteral("PRECOUNITARIO"));
    double soma = 0;
    for (; !q->Eof(); q->Next())
      soma += qtd->AsFloat() * preco->AsFloat();
    benchmark::DoNotOptimize(soma);
  }
  State.SetItemsProcessed(State.iterations() * 500);
}

void Registra(const TAlvo& Alvo)
{
  const TAlvo* a = &Alvo;
  auto nome = [&](const char* N) { return (Alvo.Nome + u'/' + QLatin1String(N)).toStdString(); };
  benchmark::RegisterBenchmark(nome("Formula500").c_str(), [a](benchmark::State& S) {
    Formula(S, *a, 1, true);
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(nome("Formula50").c_str(), [a](benchmark::State& S) {
    Formula(S, *a, 2, true);
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(nome("Formula500Filtrada").c_str(), [a](benchmark::State& S) {
    Formula(S, *a, 1, false);
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(nome("Consulta500").c_str(), [a](benchmark::State& S) {
    ConsultaQt(S, *a);
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(nome("Consulta500Dados").c_str(), [a](benchmark::State& S) {
    Consulta(S, *a);
  })->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  QTemporaryDir dir;
  const QString aliases = dir.filePath(QStringLiteral("aliases.ini"));
  {
    QFile f(aliases);
    if (!f.open(QIODevice::WriteOnly))
      Fail(aliases);
    f.write(("[BENCHLITE]\nDRIVER=SQLITE\nDATABASE NAME=" + dir.filePath(QStringLiteral("bench.db")) + "\n").toUtf8());
    Alvos.push_back(
        {QStringLiteral("BENCHLITE"), QStringLiteral("SQLite"), nullptr, QStringLiteral("bench_qt_sqlite")});
    QSqlDatabase lite = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Alvos.back().ConexaoQt);
    lite.setDatabaseName(dir.filePath(QStringLiteral("bench.db")));
    if (!qxbench::PgText().isEmpty()) {
      const qxbench::TPgServer& srv =
          qxbench::PgOwnDatabase(QStringLiteral("qxbench_formula_%1").arg(qint64(getpid())));
      f.write(("[BENCHPG]\nDRIVER=POSTGRESQL\n" + srv.AliasParams().join(u'\n') + u'\n').toUtf8());
      Alvos.push_back(
          {QStringLiteral("BENCHPG"), QStringLiteral("PostgreSQL"), nullptr, QStringLiteral("bench_qt_pg")});
      qxbench::AddQtPg(srv, Alvos.back().ConexaoQt);
    }
  }
  TSession::Default()->SetConfigFile(aliases);
  try {
    RegistraFuncoesBase();
    RegistraCatalogoMovimento(FuncoesFormula());
    for (TAlvo& a : Alvos) {
      a.Db = std::make_unique<TDatabase>();
      a.Db->DatabaseName = a.Alias;
      a.Db->AliasName = a.Alias;
      a.Db->Open();
      RunSchema(*a.Db, SchemaFiles());
      Prepara(*a.Db);
      // the bare connection opens once the rows are there
      QSqlDatabase q = QSqlDatabase::database(a.ConexaoQt, false);
      if (!q.open())
        Fail(q.lastError().text());
      Registra(a);
    }
    benchmark::RunSpecifiedBenchmarks();
    Motor.reset();
    LimpaCachesModulo();
    PlenorbQX()->Database = nullptr;
    for (TAlvo& a : Alvos) {
      QSqlDatabase::database(a.ConexaoQt, false).close();
      QSqlDatabase::removeDatabase(a.ConexaoQt);
    }
    Alvos.clear();
  } catch (const Exception& e) {
    Fail(e.Message());
  }
  qxbench::DropPgDatabase();
  benchmark::Shutdown();
  return 0;
}
