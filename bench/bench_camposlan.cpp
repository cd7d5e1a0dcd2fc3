// The entry module's field rules against a bare scroll, in one run, on SQLite (a temporary file)
// and on PostgreSQL when QX_TEST_PG holds a connection text:
//   regras: the entry module opened over QX_BENCH_LANCAMENTOS entries (10,000) and scrolled from
//           the first to the last, the field rules applied at every row (at most 3x bare)
//   bare:   the same statement prepared, run and read row by row, every column of every row
// The entries mix the states the rules look into: settled ones, entries of movements (their
// document type), withheld income tax (the party's kind), advance links and type-11 relations.
#include "PEmLanBase.h"
#include "PEuParam.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "SchemaFiles.h"
#include "core/Exception.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtCore/QDateTime>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include "BenchWidgets.h"
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using qxbench::Fail;

int Lancamentos() { return qxbench::EnvInt("QX_BENCH_LANCAMENTOS", 10000); }

const char* const kConsulta =
    "SELECT FLAN.*, FCFO.NOMEFANTASIA, FCFO.CGCCFO, FCFO.NOME, FCFO.EMAIL FROM FLAN LEFT JOIN FCFO ON "
    "FCFO.CODCOLIGADA = FLAN.CODCOLCFO AND FCFO.CODCFO = FLAN.CODCFO";

struct TTarget {
  QString Name;
  std::unique_ptr<TQXSDatabase> Db;
  QString QtConnection;
};

// The entry module as the entry forms have it, over every entry.
class TModulo : public TfPEmLanBase {
public:
  TModulo() { Inicializa(); }
  void GetTextoExtra1(QString& Texto) override { Texto = QString::fromLatin1(kConsulta); }
  void GetTextoExtra2(QString& Texto) override { Texto = QStringLiteral("WHERE 1=1"); }
};

void Exec(TDatabase& Db, const QString& Sql, const QVariantList& Valores = {}) { ExecSQLCommandDB(&Db, Sql, Valores); }

void Prepara(TTarget& T)
{
  TDatabase& db = *T.Db;
  RunSchema(db, SchemaFiles());
  Exec(db,
       QStringLiteral("INSERT INTO GUSUARIO (CODUSUARIO, NOME, STATUS, DATAINICIO, CONFIRMABTNOK) VALUES ('ANA', "
                      "'Ana Lima', 1, :1, 1)"),
       {QDateTime(QDate(2024, 3, 1), QTime(8, 0))});
  const char* const linhas[] = {
      "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME, CONTROLACGC) VALUES (1, 'Pedra Azul', '11', "
      "'Pedra Azul SA', 2)",
      "INSERT INTO GSISTEMA (CODSISTEMA, NOMESISTEMA) VALUES ('T', 'Rochas')",
      "INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR) VALUES (1, 'T', 'ANA', 1)",
      "INSERT INTO GPARAMS (UPCASELOGIN, PAIS) VALUES ('F', 'BRA')",
      "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 1, 'Matriz')",
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, NOME, PAGREC, ATIVO, PESSOAFISOUJUR) VALUES (1, 'F1', "
      "'F1', 'F1', 2, 1, 'J')",
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, NOME, PAGREC, ATIVO, PESSOAFISOUJUR) VALUES (1, 'C1', "
      "'Marmoraria Sul', 'Marmoraria Sul Ltda', 1, 1, 'F')",
      "INSERT INTO FTDO (CODCOLIGADA, CODTDO, PAGREC, EDEVOLUCAO) VALUES (1, 'NF', 3, 0)",
      "INSERT INTO FTDO (CODCOLIGADA, CODTDO, PAGREC, EDEVOLUCAO) VALUES (1, 'VEN', 3, 6)",
      "INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO, ATIVA) VALUES (1, 'CX1', 'Caixa', 1)",
  };
  for (const char* l : linhas)
    Exec(db, QString::fromUtf8(l));
  if (!ExistsSQLDB(&db, QStringLiteral("SELECT 1 FROM GMOEDA WHERE SIMBOLO = 'R$'"), {}))
    Exec(db, QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('R$', 'Real', 2)"));
  const QDateTime dia(QDate(2026, 3, 10), QTime(0, 0));
  // every 5th settled, every 7th of a movement (every 14th of a vendor document), every 11th a
  // payable of F1 with income tax withheld
  Exec(db,
       QStringLiteral(
           "INSERT INTO FLAN (CODCOLIGADA, IDLAN, PAGREC, STATUSLAN, NFOUDUP, CODCOLCFO, CODCFO, CODMOEVALORORIGINAL, "
           "TIPOCONTABILLAN, NUMERODOCUMENTO, CODTDO, CODFILIAL, CODCOLCXA, CODCXA, VALORORIGINAL, VALORBAIXADO, "
           "VALORIRRF, IDMOV, BAIXAAUTORIZADA, CLASSIFICACAO, HISTORICO, DATAEMISSAO, DATAVENCIMENTO) WITH RECURSIVE "
           "S(N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM S WHERE N < :1) SELECT 1, N, CASE WHEN N % 11 = 0 THEN 2 "
           "ELSE 1 END, CASE WHEN N % 5 = 0 THEN 1 ELSE 0 END, 0, 1, CASE WHEN N % 11 = 0 THEN 'F1' ELSE 'C1' END, "
           "'R$', 0, 'R' || N, CASE WHEN N % 14 = 0 THEN 'VEN' ELSE 'NF' END, 1, 1, 'CX1', N % 1000 + 0.5, 0, CASE "
           "WHEN N % 11 = 0 THEN 1.5 ELSE 0 END, CASE WHEN N % 7 = 0 THEN N ELSE NULL END, 1, CASE WHEN N % 11 = 0 "
           "THEN 5 ELSE 0 END, 'Venda', :2, :3 FROM S"),
       {Lancamentos(), dia, dia.addDays(30)});
  // advance links (type 2) of every 13th entry to the one before it, type-11 relations of every 17th
  Exec(db,
       QStringLiteral("INSERT INTO FRELLAN (CODCOLIGADA, IDLAN, IDLANREL, TIPOREL) SELECT 1, IDLAN, IDLAN - 1, 2 FROM "
                      "FLAN WHERE CODCOLIGADA = 1 AND IDLAN % 13 = 0"));
  Exec(db,
       QStringLiteral("INSERT INTO FRELLAN (CODCOLIGADA, IDLAN, IDLANREL, TIPOREL) SELECT 1, IDLAN - 2, IDLAN, 11 FROM "
                      "FLAN WHERE CODCOLIGADA = 1 AND IDLAN % 17 = 0"));
}

void Sessao(TTarget* T)
{
  TQXSApplication* app = QXSApplication();
  CodSistema = QStringLiteral("T");
  PlenorbContext = std::make_shared<TPlenorbContext>();
  app->SetDatabase(T->Db.get());
  DefaultDatabaseName = T->Db->DatabaseName;
  SetDefaultConnection(T->Db.get());
  LoginProc = [](bool, TDatabase*) { UsuarioAtual.CodUsuario = QStringLiteral("ANA"); };
  app->Login(false);
  app->SetCodColigada(1);
  app->SetDataBase(QDate(2026, 3, 20));
  PlenorbQX()->CodSistema = QStringLiteral("F");
  // the entries are seen from the financial module: those of movements are locked by the rules
  CodSistema = QStringLiteral("F");
  AplicaDefaultsParametros();
}

void BM_Regras(benchmark::State& State, TTarget* T)
{
  Sessao(T);
  TModulo m;
  TDataSet* q = m.qLan;
  TField* valor = nullptr;
  for (auto _ : State) {
    q->Close();
    q->Open();
    valor = q->FieldByName(QStringLiteral("VALORORIGINAL"));
    int linhas = 0, bloqueadas = 0;
    for (; !q->Eof(); q->Next()) {
      ++linhas;
      bloqueadas += valor->ReadOnly ? 1 : 0;
    }
    State.PauseTiming();
    // settled, movement, withheld and linked entries lock the value; the open ordinary ones do not
    if (linhas != Lancamentos() || bloqueadas == 0 || bloqueadas == linhas)
      Fail(QStringLiteral("linhas lidas: %1, valores bloqueados: %2").arg(linhas).arg(bloqueadas));
    State.ResumeTiming();
  }
  q->Close();
}

void BM_Bare(benchmark::State& State, TTarget* T)
{
  QSqlDatabase db = QSqlDatabase::database(T->QtConnection, false);
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.prepare(QString::fromLatin1(kConsulta) + QStringLiteral(" WHERE 1=1")))
    Fail(q.lastError().text());
  qint64 soma = 0;
  for (auto _ : State) {
    if (!q.exec())
      Fail(q.lastError().text());
    const int colunas = q.record().count();
    int linhas = 0;
    while (q.next()) {
      ++linhas;
      for (int i = 0; i < colunas; ++i)
        soma += q.value(i).isNull() ? 0 : 1;
    }
    if (linhas != Lancamentos())
      Fail(QStringLiteral("linhas lidas: %1").arg(linhas));
    q.finish();
  }
  benchmark::DoNotOptimize(soma);
}

}  // namespace

int main(int argc, char** argv)
{
  return qxbench::RunWidgetBench<TTarget>(argc, argv, QStringLiteral("qxbench_camposlan"),
                                          [](TTarget& T) { Prepara(T); }, 5,
                                          {{"regras", BM_Regras}, {"bare", BM_Bare}});
}
