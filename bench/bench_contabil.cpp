// The accounting parameters and the entry-line generator, in one run:
//   param/<backend>/qx:  CarregaParametrosContabeis of a company with 120 parameter rows
//                        and the user's entry period
//   param/<backend>/qt:  QSqlQuery, forward only, the same rows appended to a list
//   gera/<backend>/qx:   the lines of a document of 50 items from an event whose items take
//                        their accounts from the product defaults (one query per item)
//   gera/<backend>/qt:   the same 50 default queries through QSqlQuery, rows to a list
// On SQLite (a temporary file) and on PostgreSQL when QX_TEST_PG holds a connection text.
#include "MDContabParam.h"
#include "MDContabil.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "SchemaFiles.h"
#include "db/SchemaRunner.h"
#include "db/TClientDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include "BenchMain.h"
#include "BenchPg.h"
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using qxbench::Fail;

// This one number sets the products given default accounts in Prepara, the items of the document
// and the debit lines GeraQx expects, so those three change together.
constexpr int kItens = 50;

// One backend under test, reached twice: Db is the program's own connection and QtConnection the
// name of a bare Qt connection to the same data. The benchmarks receive a plain pointer to it, so
// it must outlive the run.
struct TTarget {
  QString Name;
  std::unique_ptr<TQXSDatabase> Db;
  QString QtConnection;
};

// Gives the generator what it asks of its host without a form or SQL of its own: values come from
// the in-memory datasets and numbers from a counter.
class TContabilBench : public TContabil {
public:
  // The semicolons hold the places of fields left empty, so IDPRD stands fifth; adding or dropping
  // one shifts the names after it.
  TContabilBench() : TContabil(QStringLiteral(";;;;IDPRD;;;CODFILIAL;;;;;;;;;;IDMOV;IDMOVCONT;VALORLIQUIDO"), 1) {}

protected:
  void GetCampoNumero(QString& Campo) override { Campo = QStringLiteral("NUMEROMOV"); }
  void ObtemValorCampo(const QString&, QString& Valor) override { Valor.clear(); }
  // The formula code is taken as a field name. The event lines in Prepara carry 'VALOR', so item 3
  // yields its VALOR of 30; a code naming no field of the dataset cannot be answered here.
  void ObtemValorFormula(const QString& CodFrm, int, Currency& Valor, TDataSet* DataSet) override
  {
    Valor = DataSet->FieldByName(CodFrm)->AsCurrency();
  }
  void SelecionaCampoValor(TDataSet*) override {}
  // The name asked for is ignored and all share one counter. It keeps rising over the iterations,
  // because one object serves a whole GeraQx call.
  int ProximoId(const QString&) override { return ++FId; }

private:
  int FId = 0;
};

// The alias must already be registered with the default session. The caller owns the open
// connection.
std::unique_ptr<TQXSDatabase> OpenOurs(const QString& Alias)
{
  auto db = std::make_unique<TQXSDatabase>(nullptr, TSession::Default());
  db->DatabaseName = Alias;
  db->AliasName = Alias;
  db->Open();
  return db;
}

// The schema, one company with its accounting parameters, an event of two items and the
// product defaults of the document's products.
void Prepara(TTarget& T)
{
  RunSchema(*T.Db, SchemaFiles());
  auto exec = [&](const QString& Sql, const QVariantList& Valores = {}) { ExecSQLCommandDB(T.Db.get(), Sql, Valores); };
  exec(QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (1, 'C1', '1', 'C 1')"));
  // INTEIRO alternates with the number: id 7 is stored as 'T7' with 1, id 8 as 'T8' with 0. Of the
  // numbers skipped, 24 and 25 get dates in the next insert and the others stay absent.
  for (int id = 0; id < 146; ++id)
    if (id != 20 && id != 28 && !(id >= 84 && id <= 89) && id != 24 && id != 25 && id != 90 && id != 97)
      exec(QStringLiteral("INSERT INTO CPARAM (CODCOLIGADA, ID, TEXTO, INTEIRO) VALUES (1, :1, :2, :3)"),
           {id, QStringLiteral("T%1").arg(id), id % 2});
  // GeraQx generates for 2026-05-01, which lies between these two dates; keep them in step.
  exec(
      QStringLiteral("INSERT INTO CPARAM (CODCOLIGADA, ID, TEXTO, INTEIRO) VALUES (1, 24, '2026-01-01', 0), (1, 25, "
                     "'2026-12-31', 0)"));
  // The column order matters: GeraQt selects * and reads positions 0, 5 and 6, which are
  // CODCOLIGADA, CODCONTA and PERCENTUAL here.
  exec(
      QStringLiteral("CREATE TABLE TPRDCONT (CODCOLIGADA SMALLINT NOT NULL, IDPRDCONT INTEGER NOT NULL, IDPRD "
                     "INTEGER, TIPO SMALLINT, CODCOLCONTA SMALLINT, CODCONTA VARCHAR(40), PERCENTUAL NUMERIC(15,4), "
                     "CODFILIAL SMALLINT, CODDEPARTAMENTO VARCHAR(25), CODCCUSTO VARCHAR(25), CODHISTP VARCHAR(10), "
                     "COMPLHISTORICO VARCHAR(250), CLASSCONTA VARCHAR(10), PRIMARY KEY (CODCOLIGADA, IDPRDCONT))"));
  // Serves the lookup by product; TIPO is then tested on just the two rows each product has.
  exec(QStringLiteral("CREATE INDEX TPRDCONT_PRD ON TPRDCONT (CODCOLIGADA, IDPRD)"));
  // Two rows per product, one for each TIPO. The key p * 2 + tipo cannot collide: product 1 takes
  // 3 and 4, product 2 takes 5 and 6. Product 7 with tipo 2 gets account '2.1.7', at 100 percent.
  for (int p = 1; p <= kItens; ++p)
    for (int tipo = 1; tipo <= 2; ++tipo)
      exec(QStringLiteral("INSERT INTO TPRDCONT (CODCOLIGADA, IDPRDCONT, IDPRD, TIPO, CODCOLCONTA, CODCONTA, "
                          "PERCENTUAL) VALUES (1, :1, :2, :3, 1, :4, 100)"),
           {p * 2 + tipo, p, tipo, QStringLiteral("%1.1.%2").arg(tipo).arg(p)});
  exec(QStringLiteral("INSERT INTO TEVENTOSCONT (CODCOLIGADA, CODEVENTO, NOME, USAPERCENTUAL) VALUES (1, 1, 'E', 0)"));
  exec(
      QStringLiteral("INSERT INTO TITMEVC (CODCOLIGADA, CODEVENTO, NUMEROINTERNO, TIPOLANCAMENTO, ORIGEMCONTA, "
                     "DEFAULTCONTA, ORIGEMDEFAULT, INCIDENCIA, CODFRM) VALUES (1, 1, 1, 1, 1, 5, 1, 'I', 'VALOR'), "
                     "(1, 1, 2, 2, 1, 5, 2, 'I', 'VALOR')"));
  SetDefaultConnection(T.Db.get());
  PlenorbQX()->CodColigada = 1;
}

// The default connection and the company are shared by the whole process, and preparing a second
// backend redirects them. They are set again here so that the load reads this target's database.
void ParamQx(benchmark::State& State, TTarget* T)
{
  SetDefaultConnection(T->Db.get());
  PlenorbQX()->CodColigada = 1;
  for (auto _ : State)
    benchmark::DoNotOptimize(CarregaParametrosContabeis(1));
  State.SetItemsProcessed(State.iterations());
}

// The query is created and prepared anew in each iteration, so preparation counts in the time.
void ParamQt(benchmark::State& State, TTarget* T)
{
  QSqlDatabase db = QSqlDatabase::database(T->QtConnection);
  for (auto _ : State) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT * FROM CPARAM WHERE CODCOLIGADA = ? ORDER BY ID"));
    q.addBindValue(1);
    if (!q.exec())
      Fail(q.lastError().text());
    QList<QVariantList> rows;
    while (q.next())
      rows.append({q.value(0), q.value(1), q.value(2), q.value(3)});
    benchmark::DoNotOptimize(rows);
  }
  State.SetItemsProcessed(State.iterations());
}

// Builds an empty in-memory dataset. The fields must be defined before CreateDataSet; strings get
// 250 characters, the width of COMPLHISTORICO in TPRDCONT.
std::unique_ptr<TClientDataSet> BenchDataSet(const QList<QPair<QString, TFieldType>>& Campos)
{
  auto d = std::make_unique<TClientDataSet>();
  for (const auto& c : Campos)
    d->FieldDefs()->Add(c.first, c.second, c.second == ftString ? 250 : 0);
  d->CreateDataSet();
  return d;
}

void GeraQx(benchmark::State& State, TTarget* T)
{
  SetDefaultConnection(T->Db.get());
  PlenorbQX()->CodColigada = 1;
  auto mov = BenchDataSet({{QStringLiteral("IDMOV"), ftInteger},
                           {QStringLiteral("CODFILIAL"), ftInteger},
                           {QStringLiteral("VALORLIQUIDO"), ftCurrency}});
  mov->AppendRecord({1, 1, 1000.0});
  auto itens = BenchDataSet({{QStringLiteral("IDMOV"), ftInteger},
                             {QStringLiteral("NSEQITMMOV"), ftInteger},
                             {QStringLiteral("IDPRD"), ftInteger},
                             {QStringLiteral("VALOR"), ftCurrency}});
  // Item i asks for product i, so no two items share their default accounts. The values run from
  // 10 to 500.
  for (int i = 1; i <= kItens; ++i)
    itens->AppendRecord({1, i, i, 10.0 * i});
  const QList<QPair<QString, TFieldType>> linha = {
      {QStringLiteral("CODCOLIGADA"), ftInteger},   {QStringLiteral("IDMOVCONT"), ftInteger},
      {QStringLiteral("IDMOV"), ftInteger},         {QStringLiteral("TIPO"), ftInteger},
      {QStringLiteral("CODCOLCONTA"), ftInteger},   {QStringLiteral("CODCONTA"), ftString},
      {QStringLiteral("CODFILIAL"), ftInteger},     {QStringLiteral("CODDEPARTAMENTO"), ftString},
      {QStringLiteral("CODCCUSTO"), ftString},      {QStringLiteral("CODHISTP"), ftString},
      {QStringLiteral("COMPLHISTORICO"), ftString}, {QStringLiteral("VALOR"), ftCurrency}};
  auto debito = BenchDataSet(linha);
  auto credito = BenchDataSet(linha);
  TContabilBench g;
  // The structure holds plain pointers; the datasets stay owned by this function and, declared
  // before the generator, are destroyed after it.
  TDataSetsContabil d;
  d.Cabecalho = mov.get();
  d.Itens = itens.get();
  d.Debito = debito.get();
  d.Credito = credito.get();
  // Inicializa and Finaliza stay outside the loop, so only generation and its check are timed.
  g.Inicializa(true, 1, d);
  for (auto _ : State) {
    g.GeraContabilidadeNF(1, QString(), QDate(2026, 5, 1));
    // Nothing here empties the debit lines between iterations, yet exactly 50 must be there each
    // time: lines left from the previous call would make 100 and stop the run.
    if (debito->RecordCount() != kItens || g.ConfereLancamentos() != 1)
      Fail(QStringLiteral("linhas erradas"));
  }
  g.Finaliza();
  State.SetItemsProcessed(State.iterations() * kItens);
}

// Runs 2 x 50 = 100 queries per iteration, one per product and TIPO, each prepared afresh. The
// rate still counts 50 items, as in GeraQx, so the two compare per document item.
void GeraQt(benchmark::State& State, TTarget* T)
{
  QSqlDatabase db = QSqlDatabase::database(T->QtConnection);
  for (auto _ : State) {
    QList<QVariantList> rows;
    for (int tipo = 1; tipo <= 2; ++tipo)
      for (int i = 1; i <= kItens; ++i) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT * FROM TPRDCONT WHERE CODCOLIGADA = ? AND IDPRD = ? AND TIPO = ?"));
        q.addBindValue(1);
        q.addBindValue(i);
        q.addBindValue(tipo);
        if (!q.exec())
          Fail(q.lastError().text());
        while (q.next())
          rows.append({q.value(0), q.value(5), q.value(6)});
      }
    benchmark::DoNotOptimize(rows);
  }
  State.SetItemsProcessed(State.iterations() * kItens);
}

// The alias comes first, then the program's connection and the data, and last the Qt connection,
// which so opens a file already filled. Dir must outlive the target, since the database lies in
// it.
std::unique_ptr<TTarget> SqliteTarget(QTemporaryDir& Dir)
{
  auto t = std::make_unique<TTarget>();
  t->Name = QStringLiteral("SQLite");
  const QString file = Dir.filePath(QStringLiteral("bench.db"));
  TSession::Default()->AddAlias(QStringLiteral("QXBENCH_SQLITE"), QStringLiteral("SQLITE"),
                                {QStringLiteral("DATABASE NAME=") + file});
  t->Db = OpenOurs(QStringLiteral("QXBENCH_SQLITE"));
  Prepara(*t);
  t->QtConnection = QStringLiteral("bench_qt_sqlite");
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), t->QtConnection);
  db.setDatabaseName(file);
  if (!db.open())
    Fail(db.lastError().text());
  return t;
}

// The process number in the database name keeps runs going on at the same time apart.
std::unique_ptr<TTarget> PgTarget()
{
  const qxbench::TPgServer& s = qxbench::PgOwnDatabase(QStringLiteral("qxbench_%1").arg(getpid()));
  auto t = std::make_unique<TTarget>();
  t->Name = QStringLiteral("PostgreSQL");
  TSession::Default()->AddAlias(QStringLiteral("QXBENCH_PG"), QStringLiteral("POSTGRESQL"), s.AliasParams());
  t->Db = OpenOurs(QStringLiteral("QXBENCH_PG"));
  Prepara(*t);
  t->QtConnection = QStringLiteral("bench_qt_pg");
  QSqlDatabase db = qxbench::AddQtPg(s, t->QtConnection);
  if (!db.open())
    Fail(db.lastError().text());
  return t;
}

}  // namespace

int main(int argc, char** argv)
{
  qxbench::TBenchProgram<TTarget> p;
  p.Sqlite = SqliteTarget;
  p.Pg = PgTarget;
  p.Register = [](TTarget& T, const std::string& N) {
    benchmark::RegisterBenchmark(("param/" + N + "/qx").c_str(), ParamQx, &T)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("param/" + N + "/qt").c_str(), ParamQt, &T)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("gera/" + N + "/qx").c_str(), GeraQx, &T)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("gera/" + N + "/qt").c_str(), GeraQt, &T)->Unit(benchmark::kMicrosecond);
  };
  // The program's connection goes first. The Qt one is fetched with false so that it is not
  // reopened just to be closed, and no handle to it may remain when removeDatabase runs.
  p.Release = [](TTarget& T) {
    T.Db.reset();
    QSqlDatabase::database(T.QtConnection, false).close();
    QSqlDatabase::removeDatabase(T.QtConnection);
  };
  return qxbench::RunBenchProgram<QCoreApplication>(argc, argv, p);
}
