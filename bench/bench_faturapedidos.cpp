// Billing QX_BENCH_PEDIDOS one-item orders (1000) of one customer into one invoice, against
// bare prepared statements writing the same rows in one transaction, in one run, on SQLite
// (a temporary file) and on PostgreSQL when QX_TEST_PG holds a connection text:
//   fatura: TFaturaMov over the selected orders, the invoice type chosen and the new invoice
//           confirmed by code; its post hands the billing request to the native billing
//           service, which stores the invoice, relates it to every order and item and lowers
//           the orders' balances in one transaction
//   bare:   the invoice header and its one item, one TMOVRELAC and one TITMMOVRELAC row per
//           order, the orders' quantities to receive and status, prepared, in one transaction
// The orders are put back to open between runs, outside the timing.
#include "FaturaMov.h"
#include "FaturaMovServico.h"
#include "MDArmazenaMovimento.h"
#include "MDClasses.h"
#include "MDParametros.h"
#include "MDRequisicoesMovimento.h"
#include "MDMovimentoServ.h"
#include "MDmMovimento.h"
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
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include "BenchWidgets.h"
#include "BenchPg.h"
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using qxbench::Fail;

// Prepara creates the orders 1 to n once, and both benchmarks then address them by number, so the
// value must not change between preparation and run.
int Pedidos() { return qxbench::EnvInt("QX_BENCH_PEDIDOS", 1000); }

// Three ranges of movement identifiers share TMOV: the orders from 1, the module's invoices from
// the IDMOV counter set to 10,000,000 in Prepara, and the bare invoices above 50,000,000. Invoices
// are never deleted, so the ranges must stay apart.
struct TTarget {
  QString Name;
  std::unique_ptr<TQXSDatabase> Db;
  QString QtConnection;
  // Counts the invoices made through the module, for their numbers. It belongs to the target
  // because the numbers must go on rising if the benchmark function is entered again.
  int Faturas = 0;
  // Raised before use, so the first bare invoice is 50,000,001.
  int ProximoBare = 50000000;
};

void Exec(TDatabase& Db, const QString& Sql, const QVariantList& Valores = {}) { ExecSQLCommandDB(&Db, Sql, Valores); }

// The type's columns, each written to whichever of the type's three tables holds it, with
// every right of ANA and a main series.
void Tipo(TDatabase& Db, const QString& CodTmv, const QList<QPair<const char*, QVariant>>& Colunas)
{
  // The type is created first; the rights and the series that follow refer to it by its code.
  qxbench::NovoTipoMov(Db, CodTmv, Colunas);
  qxbench::DireitosTipoMov(Db, CodTmv,
                           {"INCLUIR", "ALTERAR", "EXCLUIR", "CANCELAR", "LANCAR", "FATURAR", "ATIVAR", "IMPRIMIR",
                            "ALTERARDEPOISIMP", "REABRIR", "CONSULTAR", "COPIAR", "INCLUIRPORFAT"});
  Exec(Db, QStringLiteral("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, :1, 'A', 1)"),
       {CodTmv});
}

// Sales orders 2.1.01 billed into sales 2.2.01; the orders 1 to n, one item of product 10 each.
void Prepara(TDatabase& Db)
{
  RunSchema(Db, SchemaFiles());
  Exec(Db,
       QStringLiteral("INSERT INTO GUSUARIO (CODUSUARIO, NOME, STATUS, DATAINICIO, CONFIRMABTNOK) VALUES ('ANA', "
                      "'Ana Lima', 1, :1, 1)"),
       {QDateTime(QDate(2024, 3, 1), QTime(8, 0))});
  // The zPAR rows are deleted before the insert, so that the values given here are the only ones.
  // The TTMVFATURAMENTO row links order type 2.1.01 to 2.2.01, the type that BM_Fatura later looks
  // for among those offered.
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
      "DELETE FROM zPAR",
      "INSERT INTO zPAR (CODCOLIGADA, NUMDECVALORES, ARREDOUTRUNCA, NUMDECSALDO, NUMDECCUSTO) VALUES (1, 2, 'A', 4, "
      "2)",
      "INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'ZERO', 'ZERO', '0')",
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'C001', 'Marmoraria "
      "Sul', 'Marmoraria Sul', 3, 1)",
      "INSERT INTO TTMVFATURAMENTO (CODCOLIGADA, CODTMV, CODTMVFAT) VALUES (1, '2.1.01', '2.2.01')",
      "INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', 'IDMOV', 10000000)",
  };
  for (const char* l : linhas)
    Exec(Db, QString::fromUtf8(l));
  // The period is wide enough to contain the working date of 2 March 2026.
  Exec(Db,
       QStringLiteral("INSERT INTO DEXERCICIONATUREZA (CODCOLIGADA, ID_EXERCICIO, DATAINICIAL, DATAFINAL) VALUES "
                      "(1, 1, :1, :2)"),
       {QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QDateTime(QDate(2099, 12, 31), QTime(0, 0))});
  // Gross, subtotal and net all use the formula ZERO, whose text is 0. The bare header matches
  // this by writing 0 in VALORBRUTO and VALORLIQUIDO.
  const QList<QPair<const char*, QVariant>> comuns{{"CODLOC", "01"},          {"EDICAOPRECO", "E"},
                                                   {"CODFRMBRUTO", "ZERO"},   {"CODFRMSUBTOTAL", "ZERO"},
                                                   {"CODFRMLIQUIDO", "ZERO"}, {"TIPODESTIN", "C"},
                                                   {"EDICAONUMEROMOV", "E"}};
  Tipo(Db, QStringLiteral("2.1.01"), comuns);
  Tipo(Db, QStringLiteral("2.2.01"), comuns);

  const int n = Pedidos();
  const QDateTime dia(QDate(2026, 3, 2), QTime(0, 0));
  Db.StartTransaction();
  for (int id = 1; id <= n; ++id) {
    // Order numbers are padded to six digits: order 1 is P000001.
    Exec(Db,
         QStringLiteral("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, CODFILIAL, CODLOC, NUMEROMOV, SERIE, STATUS, "
                        "CODCOLCFO, CODCFO, DATAEMISSAO) VALUES (1, :1, '2.1.01', 1, '01', :2, 'A', 'A', 1, 'C001', "
                        ":3)"),
         {id, QStringLiteral("P%1").arg(id, 6, 10, QChar(u'0')), dia});
    // Each order has 2 units, all still to receive. BM_Bare relies on that figure when it lowers
    // the balance by 2, relates 2 units per item and bills 2 x n in total, so it has to change in
    // step.
    Exec(Db,
         QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, "
                        "QUANTIDADEARECEBER, PRECOUNITARIO, CODUND) VALUES (1, :1, 1, 1, 10, 2, 2, 10, 'UN')"),
         {id});
  }
  Db.Commit();
}

// One session over the target: logged in as ANA on company 1, working day, registrations,
// the result files of the billing service in a folder of the run.
void Sessao(TTarget* T, QTemporaryDir& Pasta)
{
  // Registration is done once per process, while the rest of the session is set up again for each
  // call, which may bring another database.
  static bool registrado = false;
  TQXSApplication* app = QXSApplication();
  CodSistema = QStringLiteral("T");
  PlenorbContext = std::make_shared<TPlenorbContext>();
  app->SetDatabase(T->Db.get());
  DefaultDatabaseName = T->Db->DatabaseName;
  SetDefaultConnection(T->Db.get());
  // Stands in for the login window by naming the user directly. It has to be set before Login is
  // called.
  LoginProc = [](bool, TDatabase*) { UsuarioAtual.CodUsuario = QStringLiteral("ANA"); };
  app->Login(false);
  app->SetCodColigada(1);
  app->SetDataBase(QDate(2026, 3, 2));
  // Whatever the module cached from a previous target would not belong to this database.
  LimpaCachesModulo();
  // The current directory belongs to the whole process, so the caller has to save the old one
  // beforehand and restore it.
  QDir::setCurrent(Pasta.path());
  if (!registrado) {
    RegistraArmazenamentoMovimento();
    RegistraFaturamentoPedidos();
    registrado = true;
  }
}

// The orders open again with everything to receive; the invoices of earlier runs stay.
void ReabrePedidos(TDatabase& Db)
{
  // The quantity is copied back from QUANTIDADE instead of adding 2, so an order that was not
  // billed stays right as well. Both updates are limited to type 2.1.01 and leave the invoices
  // alone.
  Db.StartTransaction();
  Exec(Db, QStringLiteral("UPDATE TITMMOV SET QUANTIDADEARECEBER = QUANTIDADE WHERE CODCOLIGADA = 1 AND IDMOV IN "
                          "(SELECT IDMOV FROM TMOV WHERE CODCOLIGADA = 1 AND CODTMV = '2.1.01')"));
  Exec(Db, QStringLiteral("UPDATE TMOV SET STATUS = 'A' WHERE CODCOLIGADA = 1 AND CODTMV = '2.1.01'"));
  Db.Commit();
}

void BM_Fatura(benchmark::State& State, TTarget* T)
{
  // Declared first and so destroyed last. The directory is changed back at the end of the
  // function, before this folder is removed.
  QTemporaryDir pasta;
  const QString anterior = QDir::currentPath();
  Sessao(T, pasta);
  const int n = Pedidos();
  // The same selection serves all iterations, as the orders keep their identifiers and are only
  // reopened.
  TSelectionList selecao;
  for (int id = 1; id <= n; ++id)
    selecao.AddSelecao(QString::number(id));
  for (auto _ : State) {
    State.PauseTiming();
    ReabrePedidos(*T->Db);
    // The orders were just changed by plain SQL, which the module's caches know nothing about.
    LimpaCachesModulo();
    auto modulo = std::make_unique<TdmMovimento>();
    // The type is set on the service before its movements are opened.
    modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.1.01"), 1);
    modulo->AbreMovimentos(QStringLiteral("2.1.01"), 1);
    // A raw global pointer to a module owned by this iteration; it is cleared below before the
    // module goes.
    dmMovimentoI = modulo.get();
    // Padded to five digits and counted up first, so the first invoice is F00001.
    const QString numero = QStringLiteral("F%1").arg(++T->Faturas, 5, 10, QChar(u'0'));
    TScriptedDialogService dialogos;
    // A dialog that does not go as scripted ends in Fail with its text instead of passing
    // unnoticed.
    dialogos.OnFailure = [](const QString& F) { Fail(F); };
    TDialogServiceScope escopo(&dialogos);
    // The closing message is answered in advance, because nobody is there to press the button
    // while the clock runs.
    dialogos.Answer(mrOk, QStringLiteral("Movimento(s) Faturado(s) com Sucesso !"));
    State.ResumeTiming();

    // the engine goes before the module it works on
    auto motor = std::make_unique<TFaturaMov>();
    // Locate also leaves the dataset on the row of type 2.2.01, besides choosing the return value:
    // 1 when the type is offered, 2 when it is not.
    motor->OnEscolheTipoMovimento = [](TDataSet* Tipos) {
      return Tipos->Locate(QStringLiteral("CODTMV"), QStringLiteral("2.2.01"), {}) ? 1 : 2;
    };
    // Stands in for the user confirming the invoice. A message in mode F is treated as a failure,
    // and the number is filled in only if the field is still null. The lambda holds modulo and
    // numero by reference, so the engine must not outlive them.
    motor->OnExibeMovimento = [&](TFaturamentoContexto* C) {
      if (C->Modo == QLatin1String("F") && !C->Mensagem.isEmpty())
        Fail(C->Mensagem);
      TField* campo = modulo->TMov()->FieldByName(QStringLiteral("NUMEROMOV"));
      if (C->Modo == QLatin1String("F") && campo->IsNull())
        campo->SetAsString(numero);
      return 1;
    };
    motor->Fatura(&selecao, QString());

    State.PauseTiming();
    // One invoice is expected for all the orders together; none or several would make the timing
    // meaningless.
    if (motor->Gerados()->Count() != 1)
      Fail(QStringLiteral("fatura não gerada"));
    // Read before the engine is destroyed, since the list of generated invoices is reached through
    // it.
    const int fatura = motor->Gerados()->Strings(0).toInt();
    motor.reset();
    // Every order has one item, so the invoice must have exactly n item relations. Filtering by
    // destination keeps the relations of earlier invoices out of the count.
    if (ExecSQLValorDB(T->Db.get(), QStringLiteral("SELECT COUNT(*) FROM TITMMOVRELAC WHERE IDMOVDESTINO = :1"),
                       {fatura}, 0)
            .toInt() != n)
      Fail(QStringLiteral("relações dos itens da fatura %1").arg(fatura));
    // Cleared first, so that the global does not point at a destroyed module.
    dmMovimentoI = nullptr;
    modulo.reset();
    State.ResumeTiming();
  }
  QDir::setCurrent(anterior);
  State.SetItemsProcessed(State.iterations() * n);
}

void BM_Bare(benchmark::State& State, TTarget* T)
{
  const int n = Pedidos();
  QSqlDatabase db = QSqlDatabase::database(T->QtConnection, false);
  // The statements are held by pointer because the vector may move its elements as it grows. The
  // raw pointers handed out by prepara stay valid.
  std::vector<std::unique_ptr<QSqlQuery>> comandos;
  const auto prepara = [&](const QString& Sql) {
    comandos.push_back(std::make_unique<QSqlQuery>(db));
    if (!comandos.back()->prepare(Sql))
      Fail(comandos.back()->lastError().text());
    return comandos.back().get();
  };
  // Values go by position, and an empty list runs the statement as prepared.
  const auto executa = [](QSqlQuery* Q, const QVariantList& V) {
    for (int i = 0; i < V.size(); ++i)
      Q->bindValue(i, V.at(i));
    if (!Q->exec())
      Fail(Q->lastError().text());
  };
  QSqlQuery* cab = prepara(QStringLiteral(
      "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, CODFILIAL, CODLOC, NUMEROMOV, SERIE, STATUS, CODCOLCFO, CODCFO, "
      "DATAEMISSAO, DATACRIACAO, USUARIOCRIACAO, VALORBRUTO, VALORLIQUIDO) VALUES (1, ?, '2.2.01', 1, '01', ?, 'A', "
      "'N', 1, 'C001', ?, ?, 'ANA', 0, 0)"));
  QSqlQuery* item = prepara(QStringLiteral(
      "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, QUANTIDADEARECEBER, "
      "QUANTIDADEORIGINAL, PRECOUNITARIO, CODUND, IDINTEGRACAO, NSEQORIGEM) VALUES (1, ?, 1, 1, 10, ?, ?, ?, 10, "
      "'UN', 1, 1)"));
  // Raises the IDMOV counter by one as part of the work, but the new value is not read back: the
  // bare invoice takes its identifier from ProximoBare and uses it as IDPROCESSO too.
  QSqlQuery* processo = prepara(QStringLiteral(
      "UPDATE GAUTOINC SET VALAUTOINC = VALAUTOINC + 1 WHERE CODCOLIGADA = 1 AND CODSISTEMA = 'T' AND CODAUTOINC = "
      "'IDMOV'"));
  QSqlQuery* relac = prepara(QStringLiteral(
      "INSERT INTO TMOVRELAC (CODCOLORIGEM, IDMOVORIGEM, CODCOLDESTINO, IDMOVDESTINO, TIPORELAC, IDPROCESSO) VALUES "
      "(1, ?, 1, ?, 'P', ?)"));
  QSqlQuery* relacItem = prepara(QStringLiteral(
      "INSERT INTO TITMMOVRELAC (CODCOLORIGEM, IDMOVORIGEM, NSEQITMMOVORIGEM, CODCOLDESTINO, IDMOVDESTINO, "
      "NSEQITMMOVDESTINO, QUANTIDADE, CODUND) VALUES (1, ?, 1, 1, ?, 1, 2, 'UN')"));
  // The last condition keeps the quantity from falling below zero. An order with less than 2 to
  // receive changes no row, which the loop detects.
  QSqlQuery* saldo = prepara(QStringLiteral(
      "UPDATE TITMMOV SET QUANTIDADEARECEBER = QUANTIDADEARECEBER - 2 WHERE CODCOLIGADA = 1 AND IDMOV = ? AND "
      "NSEQITMMOV = 1 AND QUANTIDADEARECEBER >= 2"));
  QSqlQuery* status = prepara(QStringLiteral("UPDATE TMOV SET STATUS = 'F' WHERE CODCOLIGADA = 1 AND IDMOV = ?"));
  const QDateTime dia(QDate(2026, 3, 2), QTime(0, 0));
  for (auto _ : State) {
    State.PauseTiming();
    ReabrePedidos(*T->Db);
    State.ResumeTiming();
    if (!db.transaction())
      Fail(db.lastError().text());
    // The identifier is taken from the target's own counter, so the timing holds no query for it.
    const int fatura = ++T->ProximoBare;
    executa(cab, {fatura, QStringLiteral("B%1").arg(fatura), dia, QDateTime::currentDateTime()});
    // All orders carry the same product, so one invoice item takes the whole quantity: 2,000 units
    // for 1,000 orders.
    executa(item, {fatura, 2.0 * n, 2.0 * n, 2.0 * n});
    executa(processo, {});
    // Four statements per order, after three for the invoice: 4,003 executions for 1,000 orders,
    // all before the commit.
    for (int id = 1; id <= n; ++id) {
      executa(relac, {id, fatura, fatura});
      executa(relacItem, {id, fatura});
      executa(saldo, {id});
      // An update that matches no row is no SQL error, so the row count has to be checked. It
      // would be 0 for an order that had not been reopened.
      if (saldo->numRowsAffected() != 1)
        Fail(QStringLiteral("saldo do pedido %1").arg(id));
      executa(status, {id});
    }
    if (!db.commit())
      Fail(db.lastError().text());
  }
  State.SetItemsProcessed(State.iterations() * n);
}

}  // namespace

// Prepara works on a plain database, so a lambda takes it out of the target. The two benchmarks
// are passed as plain functions and receive the target as their second argument.
int main(int argc, char** argv)
{
  return qxbench::RunWidgetBench<TTarget>(argc, argv, QStringLiteral("qxbench_fatped"),
                                          [](TTarget& T) { Prepara(*T.Db); }, 3,
                                          {{"fatura", BM_Fatura}, {"bare", BM_Bare}});
}
