// The calculation of a 500-item movement against the formulas it evaluates, on SQLite and
// (with QX_TEST_PG) PostgreSQL. The movement's type has two item taxes whose bases are
// formulas and a gross-value formula; the datasets are the movement's rows opened with
// cached updates and bound to the calculator:
//   Calculo500:  TCalculoMovimento::Calcula of the whole movement
//   Formulas500: the same CalculaFormula calls, item by item, in a plain loop over the same
//                datasets pushed into the formula context: the gross value once and each
//                tax base twice per item, the subtotal and the net value once
// The ratio asked of it: Calculo500 at most 2x Formulas500.
#include "BenchPg.h"
#include "MDCacheTMV.h"
#include "MDCalculoMovimento.h"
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

// Both benchmarks report their rate per item with this count, so it must match the rows that
// Prepara inserts.
constexpr int kItens = 500;

// Wraps a plain value as a statement parameter; only Value is set and the other members keep their
// defaults.
TSqlValue Sv(const QVariant& V)
{
  TSqlValue s;
  s.Value = V;
  return s;
}

void Prepara(TDatabase& Db)
{
  Db.StartTransaction();
  // The formula codes tie these rows together: the movement type names BRUTO, SUB and LIQ, and its
  // two item taxes name BC1 and BC2. Each code must exist in the formulas list below, and the type
  // code 2.2.01 must be the one Calculo asks the cache for.
  const char* linhas[] = {
      "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (1, 'C1', '1', 'C1')",
      "INSERT INTO zPAR (CODCOLIGADA, NUMDECVALORES, NUMDECTRIBUTOS, NUMDECCUSTO, ARREDOUTRUNCA) VALUES (1, 2, 2, 2, "
      "'A')",
      "INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB) VALUES (1, 'ICMS')",
      "INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB) VALUES (1, 'IPI')",
      "INSERT INTO TTMV (CODCOLIGADA, CODTMV, CODFRMBRUTO, CODFRMSUBTOTAL, CODFRMLIQUIDO, USATRBMOV) VALUES (1, "
      "'2.2.01', 'BRUTO', 'SUB', 'LIQ', 0)",
      "INSERT INTO TITMTMV (CODCOLIGADA, CODTMV, USATRBIT) VALUES (1, '2.2.01', 1)",
      "INSERT INTO TTMVEXT (CODCOLIGADA, CODTMV) VALUES (1, '2.2.01')",
      "INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB, CODFRMBCTRIBUTO) VALUES "
      "(1, '2.2.01', 'I', 1, 'ICMS', 'BC1')",
      "INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB, CODFRMBCTRIBUTO) VALUES "
      "(1, '2.2.01', 'I', 2, 'IPI', 'BC2')",
      "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODFILIAL, CODLOC, CODTMV) VALUES (1, 1, 1, '01', '2.2.01')",
  };
  for (const char* l : linhas)
    Db.Execute(QString::fromLatin1(l), {});
  // For item 1, with quantity 2 and price 2.25, BRUTO gives 4.5, BC1 gives 4.05 and BC2 gives 4.
  // SUB and LIQ read only the movement's header.
  const std::pair<const char*, const char*> formulas[] = {
      {"BRUTO", "TABITM('QUANTIDADE','V') * TABITM('PRECOUNITARIO','V')"},
      {"BC1", "TABITM('QUANTIDADE','V') * TABITM('PRECOUNITARIO','V') * 0.9"},
      {"BC2", "TABITM('QUANTIDADE','V') * 2"},
      {"SUB", "TABMOV('VALORBRUTO','V')"},
      {"LIQ", "TABMOV('VALORBRUTO','V')"},
  };
  for (const auto& [codigo, texto] : formulas)
    Db.Execute(QStringLiteral("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', "
                              "?, ?, ?)"),
               {Sv(QString::fromLatin1(codigo)), Sv(QString::fromLatin1(codigo)), Sv(QString::fromLatin1(texto))});
  // Quantities run from 1 to 17 and prices from 1.25 to 7.25, so no item has a zero value and the
  // gross value must come out positive, which Calculo checks.
  for (int i = 1; i <= kItens; ++i) {
    Db.Execute(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, QUANTIDADE, "
                              "PRECOUNITARIO) VALUES (1, 1, ?, ?, ?, ?)"),
               {Sv(i), Sv(i), Sv(double(i % 17 + 1)), Sv(1.25 + i % 7)});
    // Two tax rows per item make 1,000 in all, one for each item tax of the movement type.
    for (const char* trb : {"ICMS", "IPI"})
      Db.Execute(QStringLiteral("INSERT INTO TTRBMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODTRB, ALIQUOTA, EDITADO) "
                                "VALUES (1, 1, ?, ?, 12, 0)"),
                 {Sv(i), Sv(QString::fromLatin1(trb))});
  }
  Db.Commit();
}

// One backend under test. Db stays null until main opens it, and ConexaoQt names the separate Qt
// connection to the same database.
struct TAlvo {
  QString Alias, Nome;
  std::unique_ptr<TDatabase> Db;
  QString ConexaoQt;
};
// The registered benchmarks keep pointers to these elements, so the vector must not grow or be
// cleared between registration and the end of the run.
std::vector<TAlvo> Alvos;
// Formula engine of the active backend; Ativa replaces it at each switch and main drops it before
// the databases are destroyed.
std::unique_ptr<tTFormula> Motor;

// Makes one backend current. The old engine and the module's caches go first, so that nothing read
// from the previous database is used with the next; the new engine comes last, once database,
// context and company are set.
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
  // Depends on the company and database set above, and on the zPAR row that Prepara inserted for
  // company 1.
  if (!ParametrosGeraisAtuais())
    Fail(QStringLiteral("parâmetros não carregados"));
  Motor = std::make_unique<tTFormula>(Alvo.Db->DatabaseName, QStringLiteral("T"), 1);
}

// The movement's rows, opened with cached updates.
struct TDadosMovimento {
  std::unique_ptr<TQXSQuery> Cabecalho, Itens, TrbMov, TrbItm, Resumo;

  // No database is passed here, so Ativa must have chosen the default one before a TDadosMovimento
  // is built.
  static std::unique_ptr<TQXSQuery> Abre(const char* SQL)
  {
    auto q = CreateSQLQuery(QString::fromLatin1(SQL), {}, true);
    // Set before Open, so the rows are loaded with cached updates already on.
    q->SetCachedUpdates(true);
    q->Open();
    return q;
  }
  // TTRBMOV is split by item number: 0 for taxes of the whole movement, above 0 for those of
  // items. Prepara inserts only the latter, so TrbMov opens empty and TrbItm holds 1,000 rows,
  // ICMS before IPI within each item.
  TDadosMovimento()
      : Cabecalho(Abre("SELECT * FROM TMOV WHERE IDMOV = 1")),
        Itens(Abre("SELECT * FROM TITMMOV WHERE IDMOV = 1 ORDER BY NSEQITMMOV")),
        TrbMov(Abre("SELECT * FROM TTRBMOV WHERE IDMOV = 1 AND NSEQITMMOV = 0")),
        TrbItm(Abre("SELECT * FROM TTRBMOV WHERE IDMOV = 1 AND NSEQITMMOV > 0 ORDER BY NSEQITMMOV, CODTRB")),
        Resumo(Abre("SELECT * FROM ZMOVRESUMOTRBIT WHERE IDMOV = 1"))
  {}
};

void Calculo(benchmark::State& State, const TAlvo& Alvo)
{
  // Switching the backend and opening the rows happen before the loop and are not timed.
  Ativa(Alvo);
  TDadosMovimento m;
  // Fetched after Ativa, which empties the module's caches; the pointer is then used through the
  // whole loop.
  TTMV* tipo = CacheTMV()->GetTMV(QStringLiteral("2.2.01"));
  TCalculoMovimento calculo;
  for (auto _ : State) {
    // Binding and unbinding are timed with the calculation. The same open datasets serve all
    // iterations, so values written by one are there for the next.
    calculo.AtribuiDataSets(m.Cabecalho.get(), m.Itens.get(), m.TrbMov.get(), m.TrbItm.get(), nullptr, nullptr, nullptr,
                            m.Resumo.get(), nullptr, nullptr, nullptr, nullptr, nullptr);
    calculo.Calcula(tipo, false);
    calculo.LimpaDataSets();
  }
  // Guards against timing a calculation that did nothing.
  if (m.Cabecalho->FieldByName(QStringLiteral("VALORBRUTO"))->AsFloat() <= 0)
    Fail(QStringLiteral("valor bruto não calculado"));
  State.SetItemsProcessed(State.iterations() * kItens);
}

void Formulas(benchmark::State& State, const TAlvo& Alvo)
{
  Ativa(Alvo);
  TDadosMovimento m;
  const QString bruto = QStringLiteral("BRUTO"), bc1 = QStringLiteral("BC1"), bc2 = QStringLiteral("BC2");
  for (auto _ : State) {
    // Each push is matched by the DesempilhaDataSets at the end of the iteration, so the context
    // does not pile up.
    Motor->EmpilhaDataSets(m.Cabecalho.get(), m.Itens.get(), m.TrbMov.get(), m.TrbItm.get(), nullptr, nullptr, nullptr,
                           nullptr, nullptr, m.Resumo.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    double soma = 0;
    TDataSet* itens = m.Itens.get();
    // The formula reads the item under the cursor, so the dataset itself has to be moved from row
    // to row.
    for (itens->First(); !itens->Eof(); itens->Next())
      soma += CalculaFormula(bruto, itens, 2);
    // Two passes over two bases and 500 items make 2,000 calls; with the 500 gross values and the
    // two totals, an iteration evaluates 2,502 formulas.
    for (int vez = 0; vez < 2; ++vez)
      for (const QString& bc : {bc1, bc2})
        for (itens->First(); !itens->Eof(); itens->Next())
          soma += CalculaFormula(bc, itens, 2);
    soma += CalculaFormula(QStringLiteral("SUB"), itens, 2);
    soma += CalculaFormula(QStringLiteral("LIQ"), itens, 2);
    Motor->DesempilhaDataSets();
    benchmark::DoNotOptimize(soma);
  }
  State.SetItemsProcessed(State.iterations() * kItens);
}

void Registra(const TAlvo& Alvo)
{
  // The lambdas run long after this function returns, so they copy a pointer to the element of
  // Alvos and hold nothing local.
  const TAlvo* a = &Alvo;
  auto nome = [&](const char* N) { return (Alvo.Nome + u'/' + QLatin1String(N)).toStdString(); };
  benchmark::RegisterBenchmark(nome("Calculo500").c_str(), [a](benchmark::State& S) {
    Calculo(S, *a);
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(nome("Formulas500").c_str(), [a](benchmark::State& S) {
    Formulas(S, *a);
  })->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  QTemporaryDir dir;
  const QString aliases = dir.filePath(QStringLiteral("aliases.ini"));
  {
    // Both alias sections are written before this block ends and closes the file, since the
    // session gets it only afterwards.
    QFile f(aliases);
    if (!f.open(QIODevice::WriteOnly))
      Fail(aliases);
    f.write(("[BENCHLITE]\nDRIVER=SQLITE\nDATABASE NAME=" + dir.filePath(QStringLiteral("bench.db")) + "\n").toUtf8());
    Alvos.push_back(
        {QStringLiteral("BENCHLITE"), QStringLiteral("SQLite"), nullptr, QStringLiteral("bench_qt_sqlite")});
    // This only registers the connection; it is opened in the loop below, after the rows are
    // committed.
    QSqlDatabase lite = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Alvos.back().ConexaoQt);
    lite.setDatabaseName(dir.filePath(QStringLiteral("bench.db")));
    if (!qxbench::PgText().isEmpty()) {
      const qxbench::TPgServer& srv =
          qxbench::PgOwnDatabase(QStringLiteral("qxbench_calculo_%1").arg(qint64(getpid())));
      f.write(("[BENCHPG]\nDRIVER=POSTGRESQL\n" + srv.AliasParams().join(u'\n') + u'\n').toUtf8());
      Alvos.push_back(
          {QStringLiteral("BENCHPG"), QStringLiteral("PostgreSQL"), nullptr, QStringLiteral("bench_qt_pg")});
      qxbench::AddQtPg(srv, Alvos.back().ConexaoQt);
    }
  }
  TSession::Default()->SetConfigFile(aliases);
  try {
    // The formula functions are registered before any benchmark evaluates a formula.
    RegistraFuncoesBase();
    RegistraCatalogoMovimento(FuncoesFormula());
    // By reference, because Registra keeps the element's address and Db is filled in place.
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
    // Engine, caches and the global database pointer are released before Alvos.clear() destroys
    // the databases they refer to.
    Motor.reset();
    LimpaCachesModulo();
    PlenorbQX()->Database = nullptr;
    for (TAlvo& a : Alvos) {
      // The temporary handle ends with this statement, so no copy of the connection is left when
      // removeDatabase runs.
      QSqlDatabase::database(a.ConexaoQt, false).close();
      QSqlDatabase::removeDatabase(a.ConexaoQt);
    }
    Alvos.clear();
  } catch (const Exception& e) {
    Fail(e.Message());
  }
  // Runs after the connections are closed, since PostgreSQL refuses to drop a database that still
  // has sessions.
  qxbench::DropPgDatabase();
  benchmark::Shutdown();
  return 0;
}
