// Cancelling, then deleting, an invoice of QX_BENCH_ITENS items (100) with QX_BENCH_LANC receivables (12),
// billed in full from three orders, against bare prepared statements making the same
// changes, in one run, on SQLite (a temporary file) and on PostgreSQL when QX_TEST_PG holds
// a connection text:
//   cancelamov: CancelaMovimento with "cancelar" (the invoice "C" with its reason in its
//               history and its fiscal row, its entries cancelled through the entry module,
//               its relations removed and the three orders reopened with their quantities to
//               receive),
//               then CancelaMovimento with "excluir" (entries and every row of the invoice
//               deleted); each in its own transaction
//   bare:       the same rows written by prepared statements, in two transactions
// Each iteration works on orders and an invoice of its own, made beforehand, off the clock;
// on SQLite the log is then checkpointed, so that no side's timed commit copies the pages of
// what was made off the clock. The company has been used by the program before (its parameters
// row and default calendar are written off the clock, as the program writes them at first use).
#include "InvalidaMov.h"
#include "MDClasses.h"
#include "MDParametros.h"
#include "MDRegistroFinanceiroMov.h"
#include "PEmActions.h"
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
#include "ui/ScriptedDialogs.h"
#include <QtCore/QDateTime>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include "BenchWidgets.h"
#include "BenchPg.h"
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

using qxbench::Fail;

int Itens() { return qxbench::EnvInt("QX_BENCH_ITENS", 100); }
constexpr int kPedidos = 3;
const int kLancamentos = qxbench::EnvInt("QX_BENCH_LANC", 12);

struct TTarget {
  QString Name;
  std::unique_ptr<TQXSDatabase> Db;
  QString QtConnection;
  int Proximo = 1000;
};

// The movements of one iteration: three orders, then the invoice.
struct TConjunto {
  int Pedidos[kPedidos] = {};
  int Fatura = 0;
};

void Exec(TDatabase& Db, const QString& Sql, const QVariantList& Valores = {}) { ExecSQLCommandDB(&Db, Sql, Valores); }

// The type's columns, each written to whichever of the type's three tables holds it, with
// every right of ANA and a main series.
void Tipo(TDatabase& Db, const QString& CodTmv, const QList<QPair<const char*, QVariant>>& Colunas)
{
  qxbench::NovoTipoMov(Db, CodTmv, Colunas);
  qxbench::DireitosTipoMov(Db, CodTmv, {"INCLUIR", "ALTERAR", "EXCLUIR", "CANCELAR", "FATURAR", "CONSULTAR"});
}

// Sales orders 2.1.01 billed into sales 2.2.01 of customer C001.
void Prepara(TDatabase& Db)
{
  RunSchema(Db, SchemaFiles());
  Exec(Db,
       QStringLiteral("INSERT INTO GUSUARIO (CODUSUARIO, NOME, STATUS, DATAINICIO, CONFIRMABTNOK) VALUES ('ANA', "
                      "'Ana Lima', 1, :1, 1)"),
       {QDateTime(QDate(2024, 3, 1), QTime(8, 0))});
  const char* const linhas[] = {
      "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME, CONTROLACGC) VALUES (1, 'Pedra Azul', '11', "
      "'Pedra Azul SA', 2)",
      "INSERT INTO GSISTEMA (CODSISTEMA, NOMESISTEMA) VALUES ('T', 'Rochas')",
      "INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR) VALUES (1, 'T', 'ANA', 1)",
      "INSERT INTO GPARAMS (UPCASELOGIN, PAIS) VALUES ('F', 'BRA')",
      "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA, ESTADO) VALUES (1, 1, 'Matriz SA', "
      "'Matriz', 'ES')",
      "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01', 'Pátio')",
      "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, ULTIMONIVEL) VALUES (1, 10, '01.001', "
      "'Chapa Cinza', 1)",
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'C001', 'Marmoraria "
      "Sul', 'Marmoraria Sul', 3, 1)",
      "INSERT INTO FTDO (CODCOLIGADA, CODTDO, PAGREC, EDEVOLUCAO) VALUES (1, 'DUP', 3, 0)",
      "INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO, ATIVA) VALUES (1, 'CX1', 'Caixa', 1)",
  };
  for (const char* l : linhas)
    Exec(Db, QString::fromUtf8(l));
  if (!ExistsSQLDB(&Db, QStringLiteral("SELECT 1 FROM GMOEDA WHERE SIMBOLO = 'R$'"), {}))
    Exec(Db, QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('R$', 'Real', 2)"));
  Exec(Db,
       QStringLiteral("INSERT INTO DEXERCICIONATUREZA (CODCOLIGADA, ID_EXERCICIO, DATAINICIAL, DATAFINAL) VALUES "
                      "(1, 1, :1, :2)"),
       {QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QDateTime(QDate(2099, 12, 31), QTime(0, 0))});
  Tipo(Db, QStringLiteral("2.1.01"), {{"CODLOC", "01"}});
  Tipo(Db, QStringLiteral("2.2.01"), {{"CODLOC", "01"}, {"FATURA", 1}});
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
  AplicaDefaultsParametros();
  // the company's parameters row and default calendar, which the program writes at a company's
  // first use: any company the program has billed in holds them (the caches are emptied after,
  // so that each pair loads the parameters as before)
  ParametrosGeraisAtuais();
  LimpaCachesModulo();
  RegistraFinanceiroMovimento();
}

// Three orders billed in full, one third of the items each, into one invoice with its
// receivables: orders "F" with nothing to receive, "P" relations of one billing, one item
// relation per invoice item.
TConjunto Conjunto(TTarget* T)
{
  TDatabase& db = *T->Db;
  const int n = Itens();
  TConjunto c;
  const QDateTime dia(QDate(2026, 3, 10), QTime(0, 0));
  const QString movimento = QStringLiteral(
      "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, CODFILIAL, CODLOC, NUMEROMOV, SERIE, STATUS, CODCOLCFO, CODCFO, "
      "DATAEMISSAO, DATAMOVIMENTO, VALORLIQUIDO) VALUES (1, :1, :2, 1, '01', :3, 'A', :4, 1, 'C001', :5, :6, :7)");
  const QString item = QStringLiteral(
      "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, QUANTIDADEARECEBER, "
      "PRECOUNITARIO, CODUND) VALUES (1, :1, :2, :3, 10, 1, :4, 12, 'UN')");
  db.StartTransaction();
  for (int& p : c.Pedidos) {
    p = ++T->Proximo;
    Exec(db, movimento, {p, QStringLiteral("2.1.01"), QStringLiteral("P%1").arg(p), QStringLiteral("F"), dia, dia, 0});
  }
  c.Fatura = ++T->Proximo;
  Exec(db, movimento,
       {c.Fatura, QStringLiteral("2.2.01"), QStringLiteral("F%1").arg(c.Fatura), QStringLiteral("N"), dia, dia,
        12.0 * n});
  for (int p : c.Pedidos)
    Exec(db,
         QStringLiteral("INSERT INTO TMOVRELAC (CODCOLORIGEM, IDMOVORIGEM, CODCOLDESTINO, IDMOVDESTINO, TIPORELAC, "
                        "IDPROCESSO) VALUES (1, :1, 1, :2, 'P', :3)"),
         {p, c.Fatura, c.Fatura});
  int seqPedido[kPedidos] = {};
  for (int i = 1; i <= n; ++i) {
    const int k = (i - 1) % kPedidos;
    const int seq = ++seqPedido[k];
    Exec(db, item, {c.Pedidos[k], seq, seq, 0});
    Exec(db, item, {c.Fatura, i, i, 0});
    Exec(db,
         QStringLiteral("INSERT INTO TITMMOVRELAC (CODCOLORIGEM, IDMOVORIGEM, NSEQITMMOVORIGEM, CODCOLDESTINO, "
                        "IDMOVDESTINO, NSEQITMMOVDESTINO, QUANTIDADE, CODUND) VALUES (1, :1, :2, 1, :3, :4, 1, 'UN')"),
         {c.Pedidos[k], seq, c.Fatura, i});
  }
  for (int l = 1; l <= kLancamentos; ++l) {
    const int id = ++T->Proximo;
    Exec(db,
         QStringLiteral("INSERT INTO FLAN (CODCOLIGADA, IDLAN, IDMOV, PAGREC, STATUSLAN, NFOUDUP, CODCOLCFO, CODCFO, "
                        "CODMOEVALORORIGINAL, TIPOCONTABILLAN, NUMERODOCUMENTO, CODTDO, CODFILIAL, CODCOLCXA, CODCXA, "
                        "VALORORIGINAL, HISTORICO, DATAEMISSAO, DATAVENCIMENTO) VALUES (1, :1, :2, 1, 0, 0, 1, "
                        "'C001', 'R$', 0, :3, 'DUP', 1, 1, 'CX1', :4, 'Venda', :5, :6)"),
         {id, c.Fatura, QStringLiteral("F%1-%2").arg(c.Fatura).arg(l), 12.0 * n / kLancamentos, dia,
          dia.addDays(30 * l)});
  }
  db.Commit();
  return c;
}

// Everything as the cancellation and the deletion leave it, or a failure.
void Confere(const TConjunto& C)
{
  for (int p : C.Pedidos)
    if (ExecSQLValor(QStringLiteral("SELECT STATUS FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = :1"), {p}, QString())
            .toString()
            .trimmed() != QLatin1String("A"))
      Fail(QStringLiteral("pedido %1 não reaberto").arg(p));
  if (ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM TITMMOV WHERE CODCOLIGADA = 1 AND IDMOV IN (:1, :2, :3) AND "
                                  "QUANTIDADEARECEBER <> QUANTIDADE"),
                   {C.Pedidos[0], C.Pedidos[1], C.Pedidos[2]}, 0)
          .toInt() != 0)
    Fail(QStringLiteral("quantidades a receber dos pedidos"));
  for (const char* t : {"TMOV", "TITMMOV", "FLAN", "TMOVHISTORICO", "TMOVFISCAL"})
    if (ExecSQLValor(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODCOLIGADA = 1 AND IDMOV = :1").arg(QLatin1String(t)),
            {C.Fatura}, 0)
            .toInt() != 0)
      Fail(QStringLiteral("%1 da fatura %2").arg(QLatin1String(t)).arg(C.Fatura));
}

// With QX_BENCH_RASTRO set, the statements the system runs on SQLite are written to stderr.
void Rastro(TTarget* T, bool Liga)
{
  if (!qEnvironmentVariableIsEmpty("QX_BENCH_RASTRO"))
    qxbench::EscreveComandos(T->Db.get(), Liga);
}

// On SQLite the log's pages are copied to the database and the log written again from its start.
void CopiaLog(TTarget* T)
{
  if (T->Name != QLatin1String("SQLite"))
    return;
  QSqlQuery q(QSqlDatabase::database(T->QtConnection, false));
  if (!q.exec(QStringLiteral("PRAGMA wal_checkpoint(RESTART)")))
    Fail(q.lastError().text());
}

void BM_CancelaMov(benchmark::State& State, TTarget* T)
{
  Sessao(T);
  // the financial actions the entry module asks for its rights, as the main window holds them
  TdmPeActions acoes;
  const QDateTime dia(QDate(2026, 3, 20), QTime(0, 0));
  for (auto _ : State) {
    State.PauseTiming();
    const TConjunto c = Conjunto(T);
    CopiaLog(T);
    TScriptedDialogService dialogos;
    dialogos.OnFailure = [](const QString& F) { Fail(F); };
    TDialogServiceScope escopo(&dialogos);
    State.ResumeTiming();
    Rastro(T, true);
    if (!qEnvironmentVariableIsEmpty("QX_BENCH_RASTRO"))
      fprintf(stderr, "SQL -- cancelar\n");
    CancelaMovimento(QStringLiteral("2.2.01"), c.Fatura, QStringLiteral("Nota em duplicidade"), dia, OpCancelar);
    if (!qEnvironmentVariableIsEmpty("QX_BENCH_RASTRO"))
      fprintf(stderr, "SQL -- excluir\n");
    CancelaMovimento(QStringLiteral("2.2.01"), c.Fatura, QString(), dia, OpExcluir);
    Rastro(T, false);
    State.PauseTiming();
    Confere(c);
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations() * Itens());
}

void BM_Bare(benchmark::State& State, TTarget* T)
{
  Sessao(T);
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
  // the cancellation
  // the invoice cancelled with its accounting marks cleared; its entries cancelled by the user
  QSqlQuery* status = prepara(
      "UPDATE TMOV SET STATUS = 'C', DATACANCELAMENTOMOV = ?, CODEVENTO = NULL, CODLOTE = NULL, "
      "CONTABILIZADOPORTOTAL = NULL, STATUSEXPORTCONT = 0 WHERE CODCOLIGADA = 1 AND IDMOV = ?");
  QSqlQuery* lancamentos = prepara(
      "UPDATE FLAN SET STATUSLAN = 2, DATACANCELAMENTO = ?, USUARIO = 'ANA', DATAALTERACAO = ? WHERE CODCOLIGADA = 1 "
      "AND IDMOV = ? AND STATUSLAN = 0");
  // the history in the column its type names, the reason in the fiscal row
  QSqlQuery* historico = prepara("INSERT INTO TMOVHISTORICO (CODCOLIGADA, IDMOV, HISTORICOCURTO) VALUES (1, ?, ?)");
  QSqlQuery* fiscal = prepara("INSERT INTO TMOVFISCAL (CODCOLIGADA, IDMOV, MOTIVOCANCELAMENTO) VALUES (1, ?, ?)");
  QSqlQuery* itensRelac = prepara("DELETE FROM TITMMOVRELAC WHERE CODCOLDESTINO = 1 AND IDMOVDESTINO = ?");
  QSqlQuery* relac =
      prepara("DELETE FROM TMOVRELAC WHERE CODCOLDESTINO = 1 AND IDMOVDESTINO = ? AND TIPORELAC IN ('P', 'Q')");
  QSqlQuery* itensPedido = prepara(
      "UPDATE TITMMOV SET QUANTIDADEARECEBER = QUANTIDADE, VALORFINPEDIDO = 0 WHERE CODCOLIGADA = 1 AND IDMOV = ?");
  QSqlQuery* pedido = prepara("UPDATE TMOV SET STATUS = 'A' WHERE CODCOLIGADA = 1 AND IDMOV = ?");
  // the deletion
  QSqlQuery* apagaLan = prepara("DELETE FROM FLAN WHERE CODCOLIGADA = 1 AND IDMOV = ?");
  QSqlQuery* apagaHist = prepara("DELETE FROM TMOVHISTORICO WHERE CODCOLIGADA = 1 AND IDMOV = ?");
  QSqlQuery* apagaFiscal = prepara("DELETE FROM TMOVFISCAL WHERE CODCOLIGADA = 1 AND IDMOV = ?");
  QSqlQuery* apagaItens = prepara("DELETE FROM TITMMOV WHERE CODCOLIGADA = 1 AND IDMOV = ?");
  QSqlQuery* apagaMov = prepara("DELETE FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = ?");
  const QDateTime dia(QDate(2026, 3, 20), QTime(0, 0));
  const QString texto =
      QStringLiteral("Motivo do Cancelamento: Nota em duplicidade\rUsuario: ANA\rData: 20/03/2026\r\r");
  for (auto _ : State) {
    State.PauseTiming();
    const TConjunto c = Conjunto(T);
    CopiaLog(T);
    State.ResumeTiming();
    if (!db.transaction())
      Fail(db.lastError().text());
    executa(status, {dia, c.Fatura});
    executa(lancamentos, {dia, QDateTime::currentDateTime(), c.Fatura});
    executa(historico, {c.Fatura, texto});
    executa(fiscal, {c.Fatura, QStringLiteral("Nota em duplicidade")});
    executa(itensRelac, {c.Fatura});
    executa(relac, {c.Fatura});
    for (int p : c.Pedidos) {
      executa(itensPedido, {p});
      executa(pedido, {p});
    }
    if (!db.commit())
      Fail(db.lastError().text());
    if (!db.transaction())
      Fail(db.lastError().text());
    for (QSqlQuery* q : {apagaLan, apagaHist, apagaFiscal, apagaItens, apagaMov})
      executa(q, {c.Fatura});
    if (!db.commit())
      Fail(db.lastError().text());
    State.PauseTiming();
    Confere(c);
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations() * Itens());
}

}  // namespace

int main(int argc, char** argv)
{
  return qxbench::RunWidgetBench<TTarget>(argc, argv, QStringLiteral("qxbench_cancmov"),
                                          [](TTarget& T) { Prepara(*T.Db); }, 5,
                                          {{"cancelamov", BM_CancelaMov}, {"bare", BM_Bare}});
}
