// Buffered entries written together by the insertion interface, against bare prepared
// inserts of the same rows, in one run, on SQLite (a temporary file) and on PostgreSQL when
// QX_TEST_PG holds a connection text:
//   gravacache: GravaCache of 1,000 buffered receivables, each with one cost-centre row and
//               two accounting lines (the buffering is outside the timing; at most 3x bare)
//   bare:       the same rows (1,000 entries, 1,000 cost-centre rows, 2,000 accounting
//               lines) by prepared inserts in one transaction
#include "PEuInsLan.h"
#include "PEuParam.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "SchemaFiles.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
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

// Both benchmarks take their number of entries from here, so a change of the variable alters both
// sides equally.
int Lancamentos() { return qxbench::EnvInt("QX_BENCH_LANCAMENTOS", 1000); }

// The counters live in the target and not in the benchmark functions, because the library may call
// a function several times. Document numbers and bare ids thus go on rising between calls and do
// not repeat.
struct TTarget {
  QString Name;
  std::unique_ptr<TQXSDatabase> Db;
  QString QtConnection;
  int Numero = 0;
  // A high start keeps the bare ids away from low ones. BM_Bare also doubles the id for the
  // accounting lines, so it must stay at or below 1,073,741,823 to fit an int; this start leaves
  // room for about 173 million entries.
  int ProximoBare = 900000000;
};

void Exec(TDatabase& Db, const QString& Sql, const QVariantList& Valores = {}) { ExecSQLCommandDB(&Db, Sql, Valores); }

// Company 1 with customer C1, a document type, a cash account, a cost centre and two ledger
// accounts.
void Prepara(TDatabase& Db)
{
  RunSchema(Db, SchemaFiles());
  const char* sqls[] = {
      "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (1, 'Pedra Azul', '11', 'Pedra Azul SA')",
      "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 1, 'Matriz')",
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO, PESSOAFISOUJUR) VALUES (1, 'C1', "
      "'Marmoraria Sul Ltda', 'Marmoraria Sul', 1, 1, 'J')",
      "INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO, ATIVA) VALUES (1, 'CX1', 'Caixa', 1)",
      "INSERT INTO FTDO (CODCOLIGADA, CODTDO, PAGREC, EDEVOLUCAO) VALUES (1, 'NF', 3, 0)",
      "INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, '01', 'Serraria', '01')",
      "INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, REDUZIDO, RATEIO) VALUES (1, '1.1', '11', '0')",
      "INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, REDUZIDO, RATEIO) VALUES (1, '2.1', '21', '0')",
  };
  for (const char* s : sqls)
    Exec(Db, QString::fromUtf8(s));
  // The currency may already exist once the schema has run, so it is added only when missing. The
  // bare insert names the same symbol.
  if (!ExistsSQLDB(&Db, QStringLiteral("SELECT 1 FROM GMOEDA WHERE SIMBOLO = 'R$'"), {}))
    Exec(Db, QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('R$', 'Real', 2)"));
}

// Points the process-wide state (context, company, user, database, default connection) at one
// target. All targets share this state, so a benchmark that goes through the insertion interface
// must call it before anything else.
void Sessao(TTarget* T)
{
  auto contexto = std::make_shared<TPlenorbContext>();
  contexto->SetCodColigada(1);
  contexto->SetCodUsuario(QStringLiteral("ANA"));
  PlenorbContext = contexto;
  PlenorbQX()->CodColigada = 1;
  PlenorbQX()->CodUsuario = QStringLiteral("ANA");
  PlenorbQX()->Database = T->Db.get();
  // The same day as the issue date that BM_Bare binds, to keep the rows of both sides alike.
  QXSApplication()->SetDataBase(QDate(2026, 3, 20));
  ColigadaAtual.CodColigada = 1;
  DefaultDatabaseName = T->Db->DatabaseName;
  SetDefaultConnection(T->Db.get());
  // The defaults are applied first and the three settings below afterwards; in the opposite order
  // the defaults could replace them.
  AplicaDefaultsParametros();
  TPECXParametros* p = ParametrosPecuno();
  p->NumCasasDecimais = 2;
  p->ObrigUsarRatCCu = 0;
  p->ObrigUsarRatDep = 4;
}

// Clears the values before assigning the new ones, so that a field of the previous record, such as
// the CODCCUSTO of a cost-centre row, is not carried into the next record.
void Atribui(TInsLan& I, std::initializer_list<std::pair<const char*, QVariant>> Campos)
{
  I.LimpaValores();
  for (const auto& [c, v] : Campos)
    I.AtribuiValor(QString::fromLatin1(c), v);
}

// Counts the rows of company 1 from id Primeiro upwards. A table name cannot be a bound parameter,
// so it is put into the text; the callers pass literals. The id itself is bound.
int Linhas(TDatabase& Db, const char* Tabela, int Primeiro)
{
  return ExecSQLValorDB(
             &Db,
             QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODCOLIGADA = 1 AND IDLAN >= :1").arg(QLatin1String(Tabela)),
             {Primeiro}, 0)
      .toInt();
}

void BM_GravaCache(benchmark::State& State, TTarget* T)
{
  Sessao(T);
  TInsLan ins;
  ins.PreencheDefaults = false;
  const QDateTime vencimento(QDate(2026, 4, 20), QTime(0, 0));
  const int n = Lancamentos();
  for (auto _ : State) {
    State.PauseTiming();
    for (int i = 0; i < n; ++i) {
      // The order of calls matters: the cost-centre and accounting fields below do not name their
      // entry, so those rows are added straight after its Insere.
      Atribui(ins, {{"PAGREC", 1},
                    {"CODFILIAL", 1},
                    {"CODCFO", QStringLiteral("C1")},
                    {"CODTDO", QStringLiteral("NF")},
                    {"NUMERODOCUMENTO", QStringLiteral("G%1").arg(++T->Numero)},
                    {"VALORORIGINAL", 100},
                    {"CODCXA", QStringLiteral("CX1")},
                    {"DATAVENCIMENTO", vencimento}});
      ins.Insere();
      Atribui(ins, {{"CODCCUSTO", QStringLiteral("01")}, {"VALOR", 100}});
      ins.InsereRateioCCusto();
      // Type 1 goes to account 2.1 and type 2 to account 1.1, each with the full 100, as in the
      // bare inserts.
      for (int tipo : {1, 2}) {
        Atribui(ins, {{"TIPO", tipo},
                      {"CODCOLCONTA", 1},
                      {"CODCONTA", tipo == 1 ? QStringLiteral("2.1") : QStringLiteral("1.1")},
                      {"VALOR", 100}});
        ins.InsereContabil();
      }
    }
    // Taken before the write, this is the first id above all those stored, and 1 when the table is
    // empty. The check below can then leave out the rows of earlier passes.
    const int primeiro =
        ExecSQLValorDB(T->Db.get(), QStringLiteral("SELECT COALESCE(MAX(IDLAN), 0) + 1 FROM FLAN"), {}, 1).toInt();
    qxbench::Estatisticas(*T->Db);
    State.ResumeTiming();
    ins.GravaCache();
    State.PauseTiming();
    const int linhas[] = {Linhas(*T->Db, "FLAN", primeiro), Linhas(*T->Db, "FLANRATCCU", primeiro),
                          Linhas(*T->Db, "ZLANCONT", primeiro)};
    // With 1,000 entries the counts must be exactly 1,000, 1,000 and 2,000. A write that dropped
    // rows would otherwise look fast.
    if (linhas[0] != n || linhas[1] != n || linhas[2] != 2 * n)
      Fail(QStringLiteral("linhas gravadas: %1 %2 %3").arg(linhas[0]).arg(linhas[1]).arg(linhas[2]));
    // The timer must be running again here, because the next pass begins by pausing it and the
    // loop stops it at the end.
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations() * n);
}

// Uses only the Qt connection and so needs no Sessao. The constants in the SQL repeat what the
// other side sets up (company 1, customer C1, user ANA, value 100); a change there has to be made
// here too.
void BM_Bare(benchmark::State& State, TTarget* T)
{
  QSqlDatabase db = QSqlDatabase::database(T->QtConnection, false);
  QSqlQuery lan(db), ccu(db), cont(db);
  const auto prepara = [](QSqlQuery& Q, const char* Sql) {
    if (!Q.prepare(QString::fromLatin1(Sql)))
      Fail(Q.lastError().text());
  };
  // Only five values vary. In order they are the id, the document number, the issue date, the due
  // date and the creation date, and the creation date receives the issue date again.
  prepara(lan,
          "INSERT INTO FLAN (CODCOLIGADA, IDLAN, PAGREC, STATUSLAN, NFOUDUP, CODCOLCFO, CODCFO, CODMOEVALORORIGINAL, "
          "TIPOCONTABILLAN, NUMERODOCUMENTO, SERIEDOCUMENTO, CODTDO, CODFILIAL, CODCOLCXA, CODCXA, VALORORIGINAL, "
          "DATAEMISSAO, DATAVENCIMENTO, DATACRIACAO, USUARIOCRIACAO, BAIXAAUTORIZADA, CNABACEITE, ALTERACAOBLOQUEADA, "
          "VALORBASEIRRF, PERCENTBASEINSS, PERCBASEINSSEMPREGADO, COTACAOINCLUSAO, CODCCUSTO) VALUES (1, ?, 1, 0, 0, "
          "1, 'C1', 'R$', 0, ?, '@@@', 'NF', 1, 1, 'CX1', 100, ?, ?, ?, 'ANA', 1, 0, 0, 100, 100, 100, 0, '01')");
  prepara(ccu, "INSERT INTO FLANRATCCU (CODCOLIGADA, IDLAN, IDRATCCU, CODCCUSTO, VALOR) VALUES (1, ?, ?, '01', 100)");
  prepara(cont,
          "INSERT INTO ZLANCONT (CODCOLIGADA, IDLANCONT, IDLAN, TIPO, INCOUBX, VALOR, CODCOLCONTA, CODCONTA, ATIVO) "
          "VALUES (1, ?, ?, ?, 4, 100, 1, ?, 1)");
  // Binds by position, so each list must follow the order of the question marks in its statement.
  // Statements are prepared once, before the timed loop, and reused with new values for each row.
  const auto executa = [](QSqlQuery& Q, const QVariantList& V) {
    for (int i = 0; i < V.size(); ++i)
      Q.bindValue(i, V.at(i));
    if (!Q.exec())
      Fail(Q.lastError().text());
  };
  const QDateTime emissao(QDate(2026, 3, 20), QTime(0, 0)), vencimento(QDate(2026, 4, 20), QTime(0, 0));
  const int n = Lancamentos();
  for (auto _ : State) {
    // One transaction covers all the rows of a pass, and its commit falls within the measured
    // time.
    if (!db.transaction())
      Fail(db.lastError().text());
    for (int i = 0; i < n; ++i) {
      const int id = ++T->ProximoBare;
      executa(lan, {id, QStringLiteral("B%1").arg(id), emissao, vencimento, emissao});
      executa(ccu, {id, id});
      // Doubling the id gives each entry two line ids of its own: entry 900000001 takes 1800000002
      // and 1800000003, and the next entry starts at 1800000004.
      executa(cont, {2 * id, id, 1, QStringLiteral("2.1")});
      executa(cont, {2 * id + 1, id, 2, QStringLiteral("1.1")});
    }
    if (!db.commit())
      Fail(db.lastError().text());
  }
  State.SetItemsProcessed(State.iterations() * n);
}

}  // namespace

int main(int argc, char** argv)
{
  qxbench::TBenchProgram<TTarget> p;
  const auto prepara = [](TTarget& T) { Prepara(*T.Db); };
  p.Sqlite = [prepara](QTemporaryDir& Dir) { return qxbench::SqliteTargetWithQt<TTarget>(Dir, prepara); };
  p.Pg = [prepara] { return qxbench::PgTargetWithQt<TTarget>(QStringLiteral("qxbench_gravacache"), prepara); };
  p.Register = [](TTarget& T, const std::string& N) {
    // Registered ahead of the bare inserts, whose ids lift the table's maximum above 900,000,000.
    // After them, the row check in BM_GravaCache would miss entries whose ids came from a lower
    // sequence.
    qxbench::RegisterTimed("gravacache/" + N, &T, BM_GravaCache, 3);
    qxbench::RegisterTimed("bare/" + N, &T, BM_Bare, 3);
  };
  // Sessao stored a raw pointer to a target's database here; it is cleared so that it does not
  // outlive that database.
  p.AfterRun = [] { PlenorbQX()->Database = nullptr; };
  p.Release = qxbench::ReleaseWithQt<TTarget>;
  return qxbench::RunBenchProgram<QCoreApplication>(argc, argv, p);
}
