// Creating and processing QX_BENCH_VENDAS sales (200) of five items each through the
// preparation module, against bare prepared statements writing the same rows, in one run,
// on SQLite (a temporary file) and on PostgreSQL when QX_TEST_PG holds a connection text:
//   processa: per sale, in its own transaction, InsereMovimento, five InsereItemMovimento,
//             one cost-centre share per item and ProcessaMovimento (calculation, three
//             movement taxes, shares of the movement, three instalments, stock, number)
//   bare:     per sale, in its own transaction, the counter's step, the header, its three
//             tax rows, five items, five item shares and the movement's share, three
//             entries, five location balances and the number, through prepared statements
// The first must stay within three times the second.
#include "MDFORMUL.h"
#include "MDParametros.h"
#include "MDPrepare.h"
#include "MDRegistroEstoque.h"
#include "MDRegistroFinanceiroMov.h"
#include "PEuParam.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "SchemaFiles.h"
#include "core/Currency.h"
#include "core/Exception.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include "db/TField.h"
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
#include <vector>

namespace {

using qxbench::Fail;

// Sets the number of products created, the items per sale in both benchmarks and the count Confere
// expects. BM_Bare builds share ids as id * 10 + p, so more than ten items would make them
// collide.
constexpr int kItens = 5;
// The SQL literals in Prepara and BM_Bare spell this code out again, so changing the constant
// alone would separate the type's rows from the sales that use it.
const QString kTipo = QStringLiteral("2.2.01");
const QDate kDia(2026, 3, 20);

int Vendas() { return qxbench::EnvInt("QX_BENCH_VENDAS", 200); }

// BM_Processa works through Db and BM_Bare through the Qt connection named in QtConnection. The
// state kept here outlives a single benchmark call.
struct TTarget {
  QString Name;
  std::unique_ptr<TQXSDatabase> Db;
  QString QtConnection;
  bool Pg = false;
  // Running offset for the ids of BM_Bare. It is kept in the target, not in the function, so that
  // a repeated run goes on from the last value instead of starting over.
  int ProximoBare = 100000000;
};

void Exec(TDatabase& Db, const QString& Sql, const QVariantList& Valores = {}) { ExecSQLCommandDB(&Db, Sql, Valores); }

// A type column in whichever of the type's three tables holds it.
void Tipo(TDatabase& Db, const QString& Coluna, const QVariant& Valor)
{
  qxbench::ColunaTipoMov(Db, kTipo, Coluna, Valor);
}

// Builds the schema, the registers, the products and finally the settings of the movement type.
// The fixed keys need a database that does not hold these rows yet.
void Prepara(TDatabase& Db)
{
  RunSchema(Db, SchemaFiles());
  Exec(Db,
       QStringLiteral("INSERT INTO GUSUARIO (CODUSUARIO, NOME, STATUS, DATAINICIO, CONFIRMABTNOK) VALUES ('ANA', "
                      "'Ana Lima', 1, :1, 1)"),
       {QDateTime(QDate(2024, 3, 1), QTime(8, 0))});
  // Several rows fix results that are checked or copied below. The payment condition splits 100
  // percent into three parts 30 days apart, which gives the three FLAN rows Confere expects, and
  // the three taxes name LIQ as their base formula. Both counters start at 0.
  const char* const linhas[] = {
      "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME, CONTROLACGC) VALUES (1, 'Pedra Azul', '11', "
      "'Pedra Azul SA', 2)",
      "INSERT INTO GSISTEMA (CODSISTEMA, NOMESISTEMA) VALUES ('T', 'Rochas')",
      "INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR) VALUES (1, 'T', 'ANA', 1)",
      "INSERT INTO GPARAMS (UPCASELOGIN, PAIS) VALUES ('F', 'BRA')",
      "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 1, 'Matriz')",
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, NOME, PAGREC, ATIVO, PESSOAFISOUJUR, CFOIMOB) VALUES (1, "
      "'C1', 'Marmoraria Sul', 'Marmoraria Sul Ltda', 1, 1, 'J', 0)",
      "INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO, ATIVA) VALUES (1, 'CX1', 'Caixa', 1)",
      "INSERT INTO FTDO (CODCOLIGADA, CODTDO, PAGREC, TIPOSEQ, SEPARADORSEQ) VALUES (1, 'DUP', 3, 'L', '/')",
      "INSERT INTO FTDO (CODCOLIGADA, CODTDO, PAGREC, TIPOSEQ, SEPARADORSEQ) VALUES (1, 'NF', 3, 'L', '/')",
      "INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'BRUTO', 'Bruto', 'KQT * "
      "KPU'), (1, 'T', 'LIQ', 'Liquido', 'MVB'), (1, 'T', 'TOT', 'Total', 'MVL')",
      "INSERT INTO TCPG (CODCOLIGADA, CODCPG, NOME, PLANOCOMPRA, PLANOVENDA, ARREDPRIMOUULT, ARREDDEZOUCENT, "
      "VALORPAGAMENTO1, QUANTASVEZES1, PRAZO1, PERIODOEMDIAS1, CONTAGEMDIAS1, TIPO1) VALUES (1, '01', '30/60/90', "
      "'0', '1', 'U', 'N', 100, 3, 30, 30, 'C', '0')",
      "INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO, ATIVO, PERMITELANC) VALUES (1, '01', "
      "'Serraria', '01', 'T', 'T')",
      "INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, ACHARALIQUOTA, ALIQUOTA) VALUES (1, 'TA', 'C', 0), (1, 'TB', 'T', "
      "4), (1, 'TC', 'C', 0)",
      "INSERT INTO TTMV (CODCOLIGADA, CODTMV, NOME) VALUES (1, '2.2.01', 'Venda')",
      "INSERT INTO TITMTMV (CODCOLIGADA, CODTMV) VALUES (1, '2.2.01')",
      "INSERT INTO TTMVEXT (CODCOLIGADA, CODTMV) VALUES (1, '2.2.01')",
      "INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '2.2.01', 'A', 1)",
      "INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, CODTRB, ITEMOUMOVIMENTO, ACHARALIQUOTA, ALIQUOTATRIBUTO, "
      "NUMEROSEQUENCIAL, CODFRMBCTRIBUTO) VALUES (1, '2.2.01', 'TA', 'M', 'C', 18, 1, 'LIQ'), (1, '2.2.01', 'TB', "
      "'M', 'T', 0, 2, 'LIQ'), (1, '2.2.01', 'TC', 'M', 'C', 3, 3, 'LIQ')",
      "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01', 'Patio')",
      "INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', 'A  000000', 0), (1, "
      "'T', 'IDMOV', 0)",
  };
  for (const char* l : linhas)
    Exec(Db, QString::fromUtf8(l));
  // The schema may already bring the currency and, below, the unit, so they are inserted only when
  // absent and do not clash with an existing key.
  if (!ExistsSQLDB(&Db, QStringLiteral("SELECT 1 FROM GMOEDA WHERE SIMBOLO = 'R$'"), {}))
    Exec(Db, QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('R$', 'Real', 2)"));
  if (!ExistsSQLDB(&Db, QStringLiteral("SELECT 1 FROM TUND WHERE CODUND = 'UN'"), {}))
    Exec(Db, QStringLiteral("INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('UN', 'Unidade', "
                            "'UN', 1)"));
  // Creates products 10 to 14 with codes 01.10 to 01.14. Both benchmarks address them as 10 + p.
  for (int p = 10; p < 10 + kItens; ++p)
    Exec(Db,
         QStringLiteral("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODUNDCONTROLE, ULTIMONIVEL, INATIVO) "
                        "VALUES (1, :1, :2, 'UN', 1, 0)"),
         {p, QStringLiteral("01.%1").arg(p)});
  // tables of subsystems not built yet that the entry checks read
  const char* const ausentes[][2] = {
      {"FREPASSE",
       "CREATE TABLE FREPASSE (CODCOLIGADA SMALLINT NOT NULL, IDLAN INTEGER NOT NULL, IDLANREPASSE INTEGER, PRIMARY "
       "KEY (CODCOLIGADA, IDLAN))"},
      {"FEMPRESTIMOREL",
       "CREATE TABLE FEMPRESTIMOREL (CODCOLIGADA SMALLINT NOT NULL, IDEMPRESTIMO INTEGER NOT NULL, IDLAN INTEGER NOT "
       "NULL, PRIMARY KEY (CODCOLIGADA, IDEMPRESTIMO, IDLAN))"}};
  // GCAMPOS is asked first, but a table it does not list may still exist. The CREATE then fails,
  // and the exception is dropped so that the setup goes on.
  for (const auto& t : ausentes)
    if (!ExistsSQLDB(&Db, QStringLiteral("SELECT 1 FROM GCAMPOS WHERE TABELA = :1"), {QString::fromLatin1(t[0])}))
      try {
        Exec(Db, QString::fromLatin1(t[1]));
      } catch (const Exception&) {
        // made by the schema
      }
  // The codes in this list point to rows inserted above: NF and DUP in FTDO, CX1 in FCXA, BRUTO,
  // LIQ and TOT in GFORMULA, 01 in TLOC. Renaming one of them there means renaming it here too.
  const QList<QPair<const char*, QVariant>> tipo{{"EDITARFORMAPAGAMENTO", 0},
                                                 {"TIPODOCGERADO", "O"},
                                                 {"CODTDOLANNF", "NF"},
                                                 {"CODTDOLANDUP", "DUP"},
                                                 {"BUSCARTIPODOCDUPEM", "T"},
                                                 {"NUMERACAOLAN", "F"},
                                                 {"PAGOURECLAN", 1},
                                                 {"DATABASEVENCLAN", "E"},
                                                 {"DATAEMISSAOLAN", "E"},
                                                 {"CODFRMRATEIOLAN", "TOT"},
                                                 {"FATURA", 1},
                                                 {"FATURAMANUTENCAO", 1},
                                                 {"EDICAONUMEROMOV", "M"},
                                                 {"BUSCARNUMEROMOV", "G"},
                                                 {"MASCARANUMEROMOV", "######"},
                                                 {"EFEITOSALDOA2", "D"},
                                                 {"EFEITOSALDOB2", "D"},
                                                 {"CODFILIAL", 1},
                                                 {"CODLOC", "01"},
                                                 {"CODCOLCXA", 1},
                                                 {"CODCXALAN", "CX1"},
                                                 {"CODFRMBRUTO", "BRUTO"},
                                                 {"CODFRMSUBTOTAL", "LIQ"},
                                                 {"CODFRMLIQUIDO", "LIQ"},
                                                 {"USATRBMOV", 1},
                                                 {"USARRATCCUIT", 1},
                                                 {"USARRATCCU", 1},
                                                 {"TIPORATEIO", "P"}};
  // Runs after the rows of TTMV, TITMTMV and TTMVEXT exist, since the values are set on the type
  // already registered.
  for (const auto& c : tipo)
    Tipo(Db, QString::fromLatin1(c.first), c.second);
}

// Points the global session at one target before BM_Processa measures it. Without this the globals
// would still refer to the database of the previous run.
void Sessao(TTarget* T)
{
  TQXSApplication* app = QXSApplication();
  CodSistema = QStringLiteral("T");
  PlenorbContext = std::make_shared<TPlenorbContext>();
  app->SetDatabase(T->Db.get());
  DefaultDatabaseName = T->Db->DatabaseName;
  SetDefaultConnection(T->Db.get());
  // Set before Login. ANA is the user for whom Prepara wrote the GUSUARIO and GPERMIS rows.
  LoginProc = [](bool, TDatabase*) { UsuarioAtual.CodUsuario = QStringLiteral("ANA"); };
  app->Login(false);
  app->SetCodColigada(1);
  app->SetDataBase(kDia);
  PlenorbQX()->SetContextDate(kDia);
  PlenorbQX()->Database = T->Db.get();
  // The defaults go in first; the assignments below then override some of them, and the reverse
  // order could lose those values.
  AplicaDefaultsParametros();
  TPECXParametros* p = ParametrosPecuno();
  // Agrees with the two decimals Prepara gives the currency R$.
  p->NumCasasDecimais = 2;
  p->TamNumeroDoc = 20;
  p->PermiteVencMenorDtSis = true;
  p->UsarHistorico = p->UsarSerieDocumento = p->UsarCCusto = true;
  RegistraFinanceiroMovimento();
  RegistraEstoque();
}

// The sales of one iteration processed in full: three taxes, three instalments and a
// number each; or a failure.
void Confere(int Primeiro, int Ultimo, int N)
{
  // Counts over an inclusive id range, so the result is right only if the sales of this iteration
  // are the only ones inside it. The ids of BM_Bare start above 100000000 and stay clear of it. A
  // query without a value counts as 0.
  const auto conta = [Primeiro, Ultimo](const char* Sql) {
    return ExecSQLValor(QString::fromLatin1(Sql), {Primeiro, Ultimo}, 0).toInt();
  };
  const int tributos = conta("SELECT COUNT(*) FROM TTRBMOV WHERE CODCOLIGADA = 1 AND IDMOV BETWEEN :1 AND :2");
  const int parcelas = conta("SELECT COUNT(*) FROM FLAN WHERE CODCOLIGADA = 1 AND IDMOV BETWEEN :1 AND :2");
  const int itens = conta("SELECT COUNT(*) FROM TITMMOV WHERE CODCOLIGADA = 1 AND IDMOV BETWEEN :1 AND :2");
  // A question mark in the number marks a provisional one, so this finds sales whose final number
  // was not assigned.
  const int semNumero = conta(
      "SELECT COUNT(*) FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV BETWEEN :1 AND :2 AND "
      "(NUMEROMOV IS NULL OR NUMEROMOV LIKE '%?%')");
  // With 200 sales the counts must be 600 taxes, 600 instalments and 1000 items, with no sale
  // lacking a number.
  if (tributos != 3 * N || parcelas != 3 * N || itens != kItens * N || semNumero != 0)
    Fail(QStringLiteral("vendas %1 a %2: %3 tributos, %4 parcelas, %5 itens, %6 sem número")
             .arg(Primeiro)
             .arg(Ultimo)
             .arg(tributos)
             .arg(parcelas)
             .arg(itens)
             .arg(semNumero));
}

// With QX_BENCH_RASTRO=N set, the statements the system runs on SQLite for the N-th sale of
// the first iteration are written to stderr.
void Rastro(TTarget* T, int Venda)
{
  // Static, so the trace is written once per process and later iterations or targets do not repeat
  // it.
  static bool feito = false;
  const int alvo = qxbench::EnvInt("QX_BENCH_RASTRO", 0);
  if (alvo <= 0 || feito)
    return;
  // The caller reports a sale's number before it starts and the next number after its commit. With
  // N = 3 tracing is on before the third sale begins and goes off on the 4 reported after it, so
  // the last sale of an iteration can be traced as well.
  if (Venda == alvo)
    qxbench::EscreveComandos(T->Db.get(), true);
  else if (Venda == alvo + 1) {
    qxbench::EscreveComandos(T->Db.get(), false);
    feito = true;
  }
}

void BM_Processa(benchmark::State& State, TTarget* T)
{
  Sessao(T);
  // The returned object is owned here and lives through the whole loop. As modulo is declared
  // later, it is destroyed first.
  std::unique_ptr<tTFormula> motor(RegistraFuncoesMovimento());
  TfdmPrepare modulo;
  const int n = Vendas();
  // Pairs by position with the values passed to InsereMovimento: C1, 1, 01 and the date.
  const QString campos = QStringLiteral("CODCFO;CODCOLCFO;CODCPG;DATAEMISSAO");
  const QDateTime dia(kDia, QTime(0, 0));
  for (auto _ : State) {
    int primeiro = 0, ultimo = 0;
    for (int i = 0; i < n; ++i) {
      Rastro(T, i + 1);
      T->Db->StartTransaction();
      // A failure in any step undoes the whole sale and is thrown again, so no transaction stays
      // open and the benchmark does not go on with partial data.
      try {
        const int id = InsereMovimento(kTipo, campos, {QStringLiteral("C1"), 1, QStringLiteral("01"), dia}, true);
        // Item p takes product 10 + p, quantity p + 1 and price 10 * (p + 1). The five lines come
        // to 10, 40, 90, 160 and 250, or 550 in total, the same amount BM_Bare computes.
        for (int p = 0; p < kItens; ++p) {
          const int seq =
              InsereItemMovimento(kTipo, id, 10 + p, Currency(p + 1), QStringLiteral("PRECOUNITARIO;CODUND"),
                                  {10.0 * (p + 1), QStringLiteral("UN")}, false);
          // Uses the sequence number the item insert returned and gives its full 100 percent to
          // one cost centre.
          InsereRateioCCustoItem(id, seq, QStringLiteral("01"), Currency(100), false, QString());
        }
        modulo.ProcessaMovimento(id, false, true, 0);
        T->Db->Commit();
        // Zero means that no sale has been committed yet. Both bounds are set after the commit, so
        // Confere sees a range that starts and ends with stored sales.
        if (!primeiro)
          primeiro = id;
        ultimo = id;
        Rastro(T, i + 2);
      } catch (...) {
        T->Db->Rollback();
        throw;
      }
    }
    // The check reads four counts from the database, and pausing the clock keeps them out of the
    // result.
    State.PauseTiming();
    Confere(primeiro, ultimo, n);
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations() * n);
}

// Works on the Qt connection alone and does not call Sessao, so the global session plays no part
// in what it writes.
void BM_Bare(benchmark::State& State, TTarget* T)
{
  QSqlDatabase db = QSqlDatabase::database(T->QtConnection, false);
  // Pointers keep the queries at a fixed address while the vector grows, which the raw pointers
  // returned by prepara rely on.
  std::vector<std::unique_ptr<QSqlQuery>> comandos;
  const auto prepara = [&](const QString& Sql) {
    comandos.push_back(std::make_unique<QSqlQuery>(db));
    if (!comandos.back()->prepare(Sql))
      Fail(comandos.back()->lastError().text());
    return comandos.back().get();
  };
  // Binds by position, so the lists below must follow the order of the question marks in their
  // statements.
  const auto executa = [](QSqlQuery* Q, const QVariantList& V) {
    for (int i = 0; i < V.size(); ++i)
      Q->bindValue(i, V.at(i));
    if (!Q->exec())
      Fail(Q->lastError().text());
  };
  QSqlQuery* contador = prepara(QStringLiteral(
      "UPDATE GAUTOINC SET VALAUTOINC = VALAUTOINC + 1 WHERE CODCOLIGADA = 1 AND CODSISTEMA = 'T' AND CODAUTOINC = "
      "'IDMOV'"));
  QSqlQuery* leitura = prepara(QStringLiteral(
      "SELECT VALAUTOINC FROM GAUTOINC WHERE CODCOLIGADA = 1 AND CODSISTEMA = 'T' AND CODAUTOINC = 'IDMOV'"));
  // The header goes in with FLAGPROCESSADO 0 and a provisional number. The last statement of the
  // sale replaces the number and sets the flag to 1.
  QSqlQuery* cab = prepara(QStringLiteral(
      "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, SERIE, NUMEROMOV, CODFILIAL, CODLOC, CODCOLCFO, CODCFO, CODCPG, "
      "STATUS, DATAEMISSAO, DATAMOVIMENTO, DATACRIACAO, USUARIOCRIACAO, CODUSUARIO, HORULTIMAALTERACAO, "
      "VALORBRUTO, VALORLIQUIDO, VALORBRUTOINTERNO, FLAGPROCESSADO) VALUES (1, ?, '2.2.01', 'A', ?, 1, '01', 1, "
      "'C1', '01', 'A', ?, ?, ?, 'ANA', 'ANA', ?, ?, ?, ?, 0)"));
  QSqlQuery* trb = prepara(QStringLiteral(
      "INSERT INTO TTRBMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODTRB, ALIQUOTA, BASEDECALCULO, VALOR) VALUES (1, ?, 0, "
      "?, ?, ?, ?)"));
  QSqlQuery* item = prepara(QStringLiteral(
      "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, PRECOUNITARIO, "
      "CODUND, CODLOC, VALORTOTALITEM) VALUES (1, ?, ?, ?, ?, ?, ?, 'UN', '01', ?)"));
  QSqlQuery* ratItem = prepara(QStringLiteral(
      "INSERT INTO TITMMOVRATCCU (CODCOLIGADA, IDMOV, NSEQITMMOV, IDMOVRATCCU, CODCCUSTO, PERCENTUAL) VALUES (1, ?, "
      "?, ?, '01', 100)"));
  QSqlQuery* ratMov = prepara(QStringLiteral(
      "INSERT INTO TMOVRATCCU (CODCOLIGADA, IDMOV, IDMOVRATCCU, CODCCUSTO, PERCENTUAL) VALUES (1, ?, ?, '01', 100)"));
  QSqlQuery* lan = prepara(QStringLiteral(
      "INSERT INTO FLAN (CODCOLIGADA, IDLAN, CODFILIAL, CODCOLCFO, CODCFO, CODTDO, SERIEDOCUMENTO, NFOUDUP, PAGREC, "
      "CODAPLICACAO, DATAVENCIMENTO, DATAEMISSAO, CODMOEVALORORIGINAL, VALORORIGINAL, STATUSLAN, NUMERODOCUMENTO, "
      "CODCOLCXA, CODCXA, IDMOV) VALUES (1, ?, 1, 1, 'C1', 'DUP', 'A', 0, 1, 'T', ?, ?, 'R$', ?, 0, ?, 1, 'CX1', ?)"));
  // The balance is changed by an update first, and a row is inserted only when none was affected.
  // Prepara creates no balances, so for product 12 a first sale here inserts -3 and a second
  // brings it to -6.
  QSqlQuery* saldo = prepara(QStringLiteral(
      "UPDATE TPRDLOC SET SALDOFISICO2 = SALDOFISICO2 - ? WHERE CODCOLIGADA = 1 AND IDPRD = ? AND CODFILIAL = 1 AND "
      "CODLOC = '01'"));
  QSqlQuery* saldoNovo = prepara(QStringLiteral(
      "INSERT INTO TPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, SALDOFISICO2) VALUES (1, ?, 1, '01', ?)"));
  QSqlQuery* numero =
      prepara(QStringLiteral("UPDATE TMOV SET NUMEROMOV = ?, FLAGPROCESSADO = 1 WHERE CODCOLIGADA = 1 AND IDMOV = ?"));
  const int n = Vendas();
  const QDateTime dia(QDate(2026, 3, 20), QTime(0, 0));
  for (auto _ : State) {
    for (int i = 0; i < n; ++i) {
      if (!db.transaction())
        Fail(db.lastError().text());
      executa(contador, {});
      executa(leitura, {});
      if (!leitura->next())
        Fail(QStringLiteral("contador"));
      // Counter and offset both advance, so consecutive sales lie two ids apart: 1 + 100000001,
      // then 2 + 100000002. The int product id * 10 + p below limits the id to about 214 million.
      const int id = leitura->value(0).toInt() + ++T->ProximoBare;
      leitura->finish();
      double bruto = 0;
      for (int p = 0; p < kItens; ++p)
        bruto += (p + 1) * 10.0 * (p + 1);
      executa(cab, {id, QStringLiteral("?%1?!").arg(id % 1000), dia, dia, dia, QDateTime::currentDateTime(), bruto,
                    bruto, bruto});
      // The tax base is the full gross amount. On 550 the taxes are 99 for TA, 22 for TB and 16.5
      // for TC.
      for (const auto& [codigo, aliquota] : {std::pair{"TA", 18.0}, std::pair{"TB", 4.0}, std::pair{"TC", 3.0}})
        executa(trb, {id, QString::fromLatin1(codigo), aliquota, bruto, bruto * aliquota / 100});
      for (int p = 0; p < kItens; ++p) {
        const double qtde = p + 1, preco = 10.0 * (p + 1);
        executa(item, {id, p + 1, p + 1, 10 + p, qtde, preco, qtde * preco});
        // Ten share ids are reserved per sale, so p must stay below 10 to keep them unique.
        executa(ratItem, {id, p + 1, id * 10 + p});
        executa(saldo, {qtde, 10 + p});
        if (saldo->numRowsAffected() == 0)
          executa(saldoNovo, {10 + p, -qtde});
      }
      executa(ratMov, {id, id});
      // Multiplying by 4 leaves room for parts 1 to 3 without overlap between sales. From 20 March
      // the due dates are 19 April, 19 May and 18 June. The document number takes the last six
      // digits of the id, so 100000002 gives 000002/1.
      for (int parcela = 1; parcela <= 3; ++parcela)
        executa(lan, {id * 4 + parcela, dia.addDays(30 * parcela), dia, bruto / 3,
                      QStringLiteral("%1/%2").arg(id % 1000000, 6, 10, QChar(u'0')).arg(parcela), id});
      // The final number comes from the loop index, padded to six digits, and begins again at
      // 000001 in the next iteration.
      executa(numero, {QStringLiteral("%1").arg(i + 1, 6, 10, QChar(u'0')), id});
      if (!db.commit())
        Fail(db.lastError().text());
    }
  }
  // Counts sales, as BM_Processa does, so the two rates can be divided to get the ratio between
  // them.
  State.SetItemsProcessed(State.iterations() * n);
}

}  // namespace

int main(int argc, char** argv)
{
  return qxbench::RunWidgetBench<TTarget>(argc, argv, QStringLiteral("qxbench_processa"),
                                          [](TTarget& T) {
                                            T.Pg = T.Name == QStringLiteral("PostgreSQL");
                                            // Runs before the benchmarks, which rely on the type,
                                            // products and counters it creates.
                                            Prepara(*T.Db);
                                          },
                                          3, {{"processa", BM_Processa}, {"bare", BM_Bare}});
}
