// The financial entries against bare statements, in one run, on SQLite (a temporary file) and on
// PostgreSQL when QX_TEST_PG holds a connection text:
//   modulo:   a new payable written through the entry module by a caller that holds one
//             transaction around it all: its fields, then 10 accounting lines, 5 cost-centre
//             rows and 3 tax lines put into its datasets, and the apply with its complement row
//             (at most 3x bare); one entry is written off the clock first, as the bare side
//             prepares its statements before its loop
//   digitado: the same rows as a user types them: each row takes its number from its counter
//             in a transaction of its own, and only the apply runs in the caller's transaction
//   bare:     the same rows (the entry, its complement, the 10 lines, 5 rows and 3 tax lines)
//             by prepared inserts in one transaction
//   janela:   "Lançamentos em Aberto e Vencidos e Baixados" of a party with QX_BENCH_LANCAMENTOS
//             entries (100,000): the window shown, its entries page chosen and the first 40
//             rows read through the grid after it has painted (at most 2x toda)
//   toda:     the bare open-entries statement of that party, prepared, run and read to its end
//   consulta: the same statement limited to 40 rows, opened and read through the system's query
#include "MDvLanctosAbertos.h"
#include "PEmLanBase.h"
#include "PEuParam.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "QXSControls.h"
#include "SchemaFiles.h"
#include "core/Exception.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TQuery.h"
#include <QtCore/QDateTime>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabWidget>
#include "BenchWidgets.h"
#include "BenchPg.h"
#include <benchmark/benchmark.h>
#include <memory>
#include <unistd.h>

namespace {

using qxbench::Fail;

constexpr int kPrimeiras = 40;
int Lancamentos() { return qxbench::EnvInt("QX_BENCH_LANCAMENTOS", 100000); }

struct TTarget {
  QString Name;
  std::unique_ptr<TQXSDatabase> Db;
  QString QtConnection;
};

// The entry module as the entry forms have it.
class TModulo : public TfPEmLanBase {
public:
  TModulo() { Inicializa(); }
  void GetTextoExtra1(QString& Texto) override
  {
    Texto = QStringLiteral(
        "SELECT FLAN.*, FCFO.NOMEFANTASIA, FCFO.CGCCFO, FCFO.NOME, FCFO.EMAIL FROM FLAN LEFT JOIN "
        "FCFO ON FCFO.CODCOLIGADA = FLAN.CODCOLCFO AND FCFO.CODCFO = FLAN.CODCFO");
  }
  void GetTextoExtra2(QString& Texto) override { Texto = QStringLiteral("WHERE 1=1"); }
};

void Exec(TDatabase& Db, const QString& Sql, const QVariantList& Valores = {}) { ExecSQLCommandDB(&Db, Sql, Valores); }

// Company 1 with supplier F1 (the writes) and customer C1 (the open entries), a document type,
// a cash account, two ledger accounts, five cost centres, a complement column with a default,
// and C1's entries: every fifth one settled, the rest open.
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
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, NOME, PAGREC, ATIVO, LIMITECREDITO) VALUES (1, 'C1', "
      "'Marmoraria Sul', 'Marmoraria Sul Ltda', 1, 1, 5000)",
      "INSERT INTO FTDO (CODCOLIGADA, CODTDO, PAGREC, EDEVOLUCAO) VALUES (1, 'NF', 3, 0)",
      "INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO, ATIVA) VALUES (1, 'CX1', 'Caixa', 1)",
      "INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, REDUZIDO, RATEIO) VALUES (1, '1.1', '11', '0')",
      "INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, REDUZIDO, RATEIO) VALUES (1, '2.1', '21', '0')",
      "ALTER TABLE FLANCOMPL ADD OBSERVACAO VARCHAR(20)",
      "INSERT INTO GDEFCOMPL (CODCOLIGADA, APLICACAO, TABDADOS, NOMECOLUNA, VALORDEFAULT) VALUES (1, 'F', "
      "'FLANCOMPL', 'OBSERVACAO', 'PADRAO')",
  };
  for (const char* l : linhas)
    Exec(db, QString::fromUtf8(l));
  for (int i = 1; i <= 5; ++i)
    Exec(db, QStringLiteral("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, :1, :2, :3)"),
         {QStringLiteral("0%1").arg(i), QStringLiteral("Centro %1").arg(i), QStringLiteral("0%1").arg(i)});
  if (!ExistsSQLDB(&db, QStringLiteral("SELECT 1 FROM GMOEDA WHERE SIMBOLO = 'R$'"), {}))
    Exec(db, QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('R$', 'Real', 2)"));
  const QDateTime dia(QDate(2026, 3, 10), QTime(0, 0));
  Exec(db,
       QStringLiteral(
           "INSERT INTO FLAN (CODCOLIGADA, IDLAN, PAGREC, STATUSLAN, NFOUDUP, CODCOLCFO, CODCFO, CODMOEVALORORIGINAL, "
           "TIPOCONTABILLAN, NUMERODOCUMENTO, CODTDO, CODFILIAL, CODCOLCXA, CODCXA, VALORORIGINAL, VALORBAIXADO, "
           "HISTORICO, DATAEMISSAO, DATAVENCIMENTO) WITH RECURSIVE S(N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM S "
           "WHERE N < :1) SELECT 1, 100000000 + N, 1, CASE WHEN N % 5 = 0 THEN 1 ELSE 0 END, 0, 1, 'C1', 'R$', 0, "
           "'R' || N, 'NF', 1, 1, 'CX1', N % 1000 + 0.5, 0, 'Venda', :2, :3 FROM S"),
       {Lancamentos(), dia, dia.addDays(30)});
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
  AplicaDefaultsParametros();
}

void Set(TDataSet* D, const char* Campo, const QVariant& Valor)
{
  D->FieldByName(QString::fromLatin1(Campo))->SetValue(Valor);
}

// A detail row typed into its dataset: the fields given, the rest the module's defaults.
void Linha(TDataSet* D, std::initializer_list<std::pair<const char*, QVariant>> Campos)
{
  D->Append();
  for (const auto& [c, v] : Campos)
    Set(D, c, v);
  D->Post();
}

int Conta(const QString& Tabela, int IdLan)
{
  return ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODCOLIGADA = 1 AND IDLAN = :1").arg(Tabela),
                      {IdLan}, 0)
      .toInt();
}

void Abre(TModulo& m)
{
  m.MontaSQLLancamento(false);
  m.qLan->Open();
  for (TDataSet* d :
       {m.qLanCompl, m.qLanContDeb, m.qLanContCred, m.qLanRat, m.qLanRatCCu, m.qLanRatDep, m.qTrbLan, m.qRelLan})
    if (!d->Active())
      d->Open();
}

// One entry with its details, typed into the open module and applied; returns its id.
int Escreve(TModulo& m, TDatabase* db, int& numero, bool TransacaoInteira)
{
  if (TransacaoInteira)
    db->StartTransaction();
  TDataSet* q = m.qLan;
  q->Append();
  Set(q, "PAGREC", 2);
  Set(q, "CODFILIAL", 1);
  Set(q, "CODCFO", "F1");
  Set(q, "CODTDO", "NF");
  Set(q, "NUMERODOCUMENTO", QStringLiteral("P%1").arg(++numero));
  Set(q, "VALORORIGINAL", 100);
  Set(q, "CODCXA", "CX1");
  Set(q, "DATAVENCIMENTO", QDateTime(QDate(2026, 4, 20), QTime(0, 0)));
  const int id = q->FieldByName(QStringLiteral("IDLAN"))->AsInteger();
  q->Post();
  for (int i = 0; i < 5; ++i) {
    Linha(m.qLanContDeb, {{"CODCOLCONTA", 1}, {"CODCONTA", "2.1"}, {"VALOR", 20}});
    Linha(m.qLanContCred, {{"CODCOLCONTA", 1}, {"CODCONTA", "1.1"}, {"VALOR", 20}});
  }
  for (int i = 1; i <= 5; ++i)
    Linha(m.qLanRatCCu, {{"CODCCUSTO", QStringLiteral("0%1").arg(i)}, {"VALOR", 20}});
  for (const char* trb : {"PIS", "COFINS", "CSLL"})
    Linha(m.qTrbLan, {{"CODTRB", trb}, {"VALOR", 1.5}, {"CODRETENCAO", "5952"}});
  if (!TransacaoInteira)
    db->StartTransaction();
  try {
    m.AplicaAtualizacoes();
  } catch (...) {
    db->Rollback();
    throw;
  }
  db->Commit();
  return id;
}

void Confere(int id)
{
  const int linhas[] = {Conta(QStringLiteral("FLAN"), id), Conta(QStringLiteral("FLANCOMPL"), id),
                        Conta(QStringLiteral("ZLANCONT"), id), Conta(QStringLiteral("FLANRATCCU"), id),
                        Conta(QStringLiteral("FTRBLAN"), id)};
  if (linhas[0] != 1 || linhas[1] != 1 || linhas[2] != 10 || linhas[3] != 5 || linhas[4] != 3)
    Fail(QStringLiteral("linhas gravadas: %1 %2 %3 %4 %5")
             .arg(linhas[0])
             .arg(linhas[1])
             .arg(linhas[2])
             .arg(linhas[3])
             .arg(linhas[4]));
}

void Modulo(benchmark::State& State, TTarget* T, bool TransacaoInteira)
{
  Sessao(T);
  TModulo m;
  TDatabase* db = T->Db.get();
  int numero = 0;
  // one entry off the clock first: the module prepares its statements as the bare side does
  // before its loop
  Abre(m);
  Confere(Escreve(m, db, numero, TransacaoInteira));
  for (auto _ : State) {
    State.PauseTiming();
    Abre(m);
    // the statistics follow the rows written, as in a database in use
    if (numero % 100 == 0)
      qxbench::Estatisticas(*db);
    State.ResumeTiming();
    const int id = Escreve(m, db, numero, TransacaoInteira);
    State.PauseTiming();
    Confere(id);
    State.ResumeTiming();
  }
}

void BM_Modulo(benchmark::State& State, TTarget* T) { Modulo(State, T, true); }
void BM_Digitado(benchmark::State& State, TTarget* T) { Modulo(State, T, false); }

void BM_Bare(benchmark::State& State, TTarget* T)
{
  QSqlDatabase db = QSqlDatabase::database(T->QtConnection, false);
  std::vector<std::unique_ptr<QSqlQuery>> comandos;
  const auto prepara = [&](const char* Sql) {
    comandos.push_back(std::make_unique<QSqlQuery>(db));
    if (!comandos.back()->prepare(QString::fromLatin1(Sql)))
      Fail(comandos.back()->lastError().text());
    return comandos.back().get();
  };
  const auto executa = [](QSqlQuery* Q, const QVariantList& V) {
    for (int i = 0; i < V.size(); ++i)
      Q->bindValue(i, V.at(i));
    if (!Q->exec())
      Fail(Q->lastError().text());
  };
  QSqlQuery* lan = prepara(
      "INSERT INTO FLAN (CODCOLIGADA, IDLAN, PAGREC, STATUSLAN, NFOUDUP, CODCOLCFO, CODCFO, CODMOEVALORORIGINAL, "
      "TIPOCONTABILLAN, NUMERODOCUMENTO, SERIEDOCUMENTO, CODTDO, CODFILIAL, CODCOLCXA, CODCXA, VALORORIGINAL, "
      "DATAEMISSAO, DATAVENCIMENTO, DATACRIACAO, USUARIOCRIACAO, BAIXAAUTORIZADA, CNABACEITE, ALTERACAOBLOQUEADA, "
      "VALORBASEIRRF, PERCENTBASEINSS, PERCBASEINSSEMPREGADO, COTACAOINCLUSAO) VALUES (1, ?, 2, 0, 0, 1, 'F1', 'R$', "
      "0, ?, '@@@', 'NF', 1, 1, 'CX1', 100, ?, ?, ?, 'ANA', 1, 0, 0, 100, 100, 100, 0)");
  QSqlQuery* compl_ = prepara("INSERT INTO FLANCOMPL (CODCOLIGADA, IDLAN, OBSERVACAO) VALUES (1, ?, 'PADRAO')");
  QSqlQuery* cont = prepara(
      "INSERT INTO ZLANCONT (CODCOLIGADA, IDLANCONT, IDLAN, TIPO, INCOUBX, VALOR, CODCOLCONTA, CODCONTA, ATIVO) "
      "VALUES (1, ?, ?, ?, 4, 20, 1, ?, 1)");
  QSqlQuery* ccu =
      prepara("INSERT INTO FLANRATCCU (CODCOLIGADA, IDLAN, IDRATCCU, CODCCUSTO, VALOR) VALUES (1, ?, ?, ?, 20)");
  QSqlQuery* trb = prepara(
      "INSERT INTO FTRBLAN (CODCOLIGADA, IDTRBLAN, IDLAN, CODTRB, VALOR, CODRETENCAO) VALUES (1, ?, ?, ?, 1.5, "
      "'5952')");
  const QDateTime emissao(QDate(2026, 3, 20), QTime(0, 0)), vencimento(QDate(2026, 4, 20), QTime(0, 0));
  // kept across repetitions: each run writes rows of its own
  static int id = 800000000, sub = 800000000;
  for (auto _ : State) {
    if (!db.transaction())
      Fail(db.lastError().text());
    ++id;
    executa(lan, {id, QStringLiteral("B%1").arg(id), emissao, vencimento, emissao});
    executa(compl_, {id});
    for (int i = 0; i < 10; ++i)
      executa(cont, {++sub, id, i % 2 + 1, i % 2 ? QStringLiteral("1.1") : QStringLiteral("2.1")});
    for (int i = 1; i <= 5; ++i)
      executa(ccu, {id, ++sub, QStringLiteral("0%1").arg(i)});
    for (const char* c : {"PIS", "COFINS", "CSLL"})
      executa(trb, {++sub, id, QString::fromLatin1(c)});
    if (!db.commit())
      Fail(db.lastError().text());
  }
}

void BM_Janela(benchmark::State& State, TTarget* T)
{
  Sessao(T);
  qint64 soma = 0;
  for (auto _ : State) {
    auto* v = new TfvLanctosAbertos(nullptr, QStringLiteral("C1"), 1);
    v->show();
    v->PageControl->setCurrentWidget(v->tsLancamentos);
    QCoreApplication::processEvents();
    QAbstractItemModel* g = v->grdLancamentos->model();
    if (g->rowCount() < kPrimeiras)
      Fail(QStringLiteral("a lista de lançamentos tem %1 linhas").arg(g->rowCount()));
    for (int r = 0; r < kPrimeiras; ++r)
      soma += g->index(r, 2).data().toString().size();
    State.PauseTiming();
    delete v;
    QCoreApplication::processEvents();
    State.ResumeTiming();
  }
  benchmark::DoNotOptimize(soma);
}

const QString kAbertos = QStringLiteral(
    "SELECT FTDO.CODTDO, FLAN.* FROM FLAN,FTDO WHERE FLAN.CODCOLIGADA=:1 AND FLAN.CODCOLCFO=:2 AND "
    "FLAN.CODCFO=:3 AND STATUSLAN=:4 AND (NFOUDUP IS NULL OR NFOUDUP <> :5) AND "
    "FLAN.CODCOLIGADA=FTDO.CODCOLIGADA AND FLAN.CODTDO=FTDO.CODTDO AND (FTDO.EDEVOLUCAO IS NULL OR "
    "FTDO.EDEVOLUCAO <> :6)");

void BM_Toda(benchmark::State& State, TTarget* T)
{
  QSqlDatabase db = QSqlDatabase::database(T->QtConnection, false);
  QString sql = kAbertos;
  for (int i = 6; i >= 1; --i)
    sql.replace(QStringLiteral(":%1").arg(i), QStringLiteral("?"));
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.prepare(sql))
    Fail(q.lastError().text());
  const QVariant valores[] = {1, 1, QStringLiteral("C1"), 0, 1, 4};
  qint64 soma = 0, linhas = 0;
  for (auto _ : State) {
    for (int i = 0; i < 6; ++i)
      q.bindValue(i, valores[i]);
    if (!q.exec())
      Fail(q.lastError().text());
    const int documento = q.record().indexOf(QStringLiteral("NUMERODOCUMENTO"));
    for (linhas = 0; q.next(); ++linhas)
      soma += q.value(documento).toString().size();
    q.finish();
  }
  if (linhas < kPrimeiras)
    Fail(QStringLiteral("a consulta leu %1 linhas").arg(linhas));
  benchmark::DoNotOptimize(soma);
}

void BM_Consulta(benchmark::State& State, TTarget* T)
{
  qint64 soma = 0;
  for (auto _ : State) {
    TQuery q;
    q.DatabaseName = T->Db->DatabaseName;
    q.SetSQLText(kAbertos + QStringLiteral(" LIMIT %1").arg(kPrimeiras));
    const QVariant valores[] = {1, 1, QStringLiteral("C1"), 0, 1, 4};
    for (int i = 0; i < 6; ++i)
      q.Params()->Items(i)->SetValue(valores[i]);
    q.Open();
    for (int i = 0; i < kPrimeiras && !q.Eof(); ++i, q.Next())
      soma += q.FieldByName(QStringLiteral("NUMERODOCUMENTO"))->AsString().size();
  }
  benchmark::DoNotOptimize(soma);
}

}  // namespace

int main(int argc, char** argv)
{
  return qxbench::RunWidgetBench<TTarget>(argc, argv, QStringLiteral("qxbench_lan"), [](TTarget& T) { Prepara(T); }, 5,
                                          {{"modulo", BM_Modulo},
                                           {"digitado", BM_Digitado},
                                           {"bare", BM_Bare},
                                           {"janela", BM_Janela},
                                           {"toda", BM_Toda},
                                           {"consulta", BM_Consulta}});
}
