// Re-invoicing a period of QX_BENCH_NOTAS invoices (100) of five items each, whose
// customer price rose, against bare prepared statements writing the same rows, in one run,
// on SQLite (a temporary file) and on PostgreSQL when QX_TEST_PG holds a connection text:
//   refatura: TdmRefaturamento::Refatura over the period, every product chosen: the lot, one
//             complementary invoice per invoice (header, five items at the price difference,
//             the source items marked), each processed (calculation, three receivables,
//             number) and committed on its own, then the lot's note
//   bare:     the source items read once; the lot; per invoice, in its own transaction, the
//             counter's step, the header, five items, five source marks, three receivables
//             and the number with its series counter; the lot's note; prepared statements
// Each iteration re-invoices invoices of its own, made beforehand, off the clock; PostgreSQL
// then counts the rows for its planner, as its autovacuum does in a database in use.
#include "MDFORMUL.h"
#include "MDParametros.h"
#include "MDPrepare.h"
#include "MDRegistroFinanceiroMov.h"
#include "PEuParam.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "Refaturamento.h"
#include "SchemaFiles.h"
#include "core/Exception.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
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
#include <memory>
#include <vector>

namespace {

using qxbench::Fail;

// Item i of an invoice has quantity i and product kPrimeiroProduto + i - 1, so this also sets how
// many products Prepara creates; the total of 150 in NotasOrigem is written for five.
constexpr int kItensNota = 5;
constexpr int kPrimeiroProduto = 10;
// The SQL texts of NotasOrigem and BM_Bare carry '2.2.02' and '2.2.01' as literals, so a change of
// these two constants must be repeated there.
const QString kOrigem = QStringLiteral("2.2.02");
const QString kNovo = QStringLiteral("2.2.01");
// Both days belong to the period. NotasOrigem dates its invoices 10 March 2026, which has to stay
// inside it.
const QDate kInicio(2026, 3, 1), kFim(2026, 3, 31);

int Notas() { return qxbench::EnvInt("QX_BENCH_NOTAS", 100); }

struct TTarget {
  QString Name;
  std::unique_ptr<TQXSDatabase> Db;
  QString QtConnection;
  // Ids of the source invoices, raised before use, so the first is 20000001. The number lives in
  // the target and never goes back, so later iterations and the other benchmark get ids of their
  // own.
  int ProximaNota = 20000000;
  // Source of BM_Bare's ids for lots and receivables and part of those for its invoices, in a
  // range far above ProximaNota.
  int ProximoBare = 60000000;
};

void Exec(TDatabase& Db, const QString& Sql, const QVariantList& Valores = {}) { ExecSQLCommandDB(&Db, Sql, Valores); }

// The type's columns, each written to whichever of the type's three tables holds it.
void Tipo(TDatabase& Db, const QString& CodTmv, const QList<QPair<const char*, QVariant>>& Colunas)
{
  qxbench::NovoTipoMov(Db, CodTmv, Colunas);
  qxbench::DireitosTipoMov(Db, CodTmv, {"INCLUIR", "ALTERAR", "EXCLUIR", "CANCELAR", "CONSULTAR"});
}

// Invoices 2.2.02 of customer C001 at price 10; products 10 to 14 at the customer's price 15;
// complementary invoices 2.2.01 of series "A" with receivables in three instalments.
void Prepara(TDatabase& Db)
{
  // The schema comes first: everything below writes into its tables.
  RunSchema(Db, SchemaFiles());
  Exec(Db,
       QStringLiteral("INSERT INTO GUSUARIO (CODUSUARIO, NOME, STATUS, DATAINICIO, CONFIRMABTNOK) VALUES ('ANA', "
                      "'Ana Lima', 1, :1, 1)"),
       {QDateTime(QDate(2024, 3, 1), QTime(8, 0))});
  // Codes here are used again further down: system 'T' and user 'ANA' by Sessao, formula 'BRUTO',
  // cash account 'CX1' and document types 'DUP' and 'NF' by the new movement type, customer 'C001'
  // and condition '003' by the invoices. The condition's three payments are what Confere counts as
  // three receivables per invoice. Both GAUTOINC rows must exist, since BM_Bare steps its counters
  // with an UPDATE, which creates nothing.
  const char* const linhas[] = {
      "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME, CONTROLACGC) VALUES (1, 'Pedra Azul', '11', "
      "'Pedra Azul SA', 2)",
      "INSERT INTO GSISTEMA (CODSISTEMA, NOMESISTEMA) VALUES ('T', 'Rochas')",
      "INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR) VALUES (1, 'T', 'ANA', 1)",
      "INSERT INTO GPARAMS (UPCASELOGIN, PAIS) VALUES ('F', 'BRA')",
      "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA) VALUES (1, 1, 'Matriz', 'Matriz Pedras')",
      "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01', 'Patio')",
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO, PESSOAFISOUJUR) VALUES (1, 'C001', "
      "'Pedreira Norte Ltda', 'Pedreira Norte', 3, 1, 'J')",
      "INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO, ATIVA) VALUES (1, 'CX1', 'Caixa', 1)",
      "INSERT INTO FTDO (CODCOLIGADA, CODTDO, PAGREC, TIPOSEQ, SEPARADORSEQ) VALUES (1, 'DUP', 3, 'N', '-')",
      "INSERT INTO FTDO (CODCOLIGADA, CODTDO, PAGREC, TIPOSEQ, SEPARADORSEQ) VALUES (1, 'NF', 3, 'N', '-')",
      "INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'BRUTO', 'Bruto', 'KQT * "
      "KPU')",
      "INSERT INTO TCPG (CODCOLIGADA, CODCPG, NOME, PLANOCOMPRA, PLANOVENDA, ARREDPRIMOUULT, ARREDDEZOUCENT, "
      "VALORPAGAMENTO1, QUANTASVEZES1, PRAZO1, PERIODOEMDIAS1, CONTAGEMDIAS1, TIPO1) VALUES (1, '003', '30/60/90', "
      "'0', '1', 'U', 'N', 100, 3, 30, 30, 'C', '0')",
      "INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '2.2.01', 'A', 1)",
      "INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', 'A  000000', 0), (1, "
      "'T', 'IDMOV', 0)",
  };
  for (const char* l : linhas)
    Exec(Db, QString::fromUtf8(l));
  // Inserted only if missing, as the schema's run may have left the row there already; the same
  // goes for the unit below.
  if (!ExistsSQLDB(&Db, QStringLiteral("SELECT 1 FROM GMOEDA WHERE SIMBOLO = 'R$'"), {}))
    Exec(Db, QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('R$', 'Real', 2)"));
  if (!ExistsSQLDB(&Db, QStringLiteral("SELECT 1 FROM TUND WHERE CODUND = 'UN'"), {}))
    Exec(Db, QStringLiteral("INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('UN', 'Unidade', "
                            "'UN', 1)"));
  // One exercise from 2000 to 2099, wide enough for the period and for the current date that
  // BM_Bare writes.
  Exec(Db,
       QStringLiteral("INSERT INTO DEXERCICIONATUREZA (CODCOLIGADA, ID_EXERCICIO, DATAINICIAL, DATAFINAL) VALUES "
                      "(1, 1, :1, :2)"),
       {QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QDateTime(QDate(2099, 12, 31), QTime(0, 0))});
  // Products 10 to 14, with codes padded to three digits: "01.010" to "01.014". Their own price,
  // 12.5, differs from both the invoice's 10 and the customer's 15.
  for (int p = kPrimeiroProduto; p < kPrimeiroProduto + kItensNota; ++p) {
    Exec(Db,
         QStringLiteral("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, CODUNDCONTROLE, ULTIMONIVEL, "
                        "INATIVO, PRECO1) VALUES (1, :1, :2, :3, 'UN', 1, 0, 12.5)"),
         {p, QStringLiteral("01.%1").arg(p, 3, 10, QChar(u'0')), QStringLiteral("Granito %1").arg(p)});
    // The customer's price. BM_Bare reaches it through an inner join, so a product without this
    // row would drop out of its items.
    Exec(Db,
         QStringLiteral(
             "INSERT INTO TPRDCFO (CODCOLIGADA, IDPRD, CODCOLCFO, CODCFO, VALOR) VALUES (1, :1, 1, 'C001', 15)"),
         {p});
  }
  // tables of subsystems not built yet that the entry checks read
  const char* const ausentes[][2] = {
      {"FREPASSE",
       "CREATE TABLE FREPASSE (CODCOLIGADA SMALLINT NOT NULL, IDLAN INTEGER NOT NULL, IDLANREPASSE INTEGER, PRIMARY "
       "KEY (CODCOLIGADA, IDLAN))"},
      {"FEMPRESTIMOREL",
       "CREATE TABLE FEMPRESTIMOREL (CODCOLIGADA SMALLINT NOT NULL, IDEMPRESTIMO INTEGER NOT NULL, IDLAN INTEGER NOT "
       "NULL, PRIMARY KEY (CODCOLIGADA, IDEMPRESTIMO, IDLAN))"},
      {"FIRRF",
       "CREATE TABLE FIRRF (CODRECEITA VARCHAR(10) NOT NULL, CODRECEITAOFICIAL VARCHAR(10), ALIQUOTA NUMERIC(15,4), "
       "PRIMARY KEY (CODRECEITA))"}};
  // Created only where missing, so a schema that already has the table keeps its own.
  for (const auto& t : ausentes)
    if (!ExisteTabela(&Db, QString::fromLatin1(t[0])))
      Exec(Db, QString::fromLatin1(t[1]));
  Tipo(Db, kOrigem, {{"FATURA", 1}});
  // The formula, document types and cash account named here are rows inserted above. The six-place
  // number mask matches the six digits BM_Bare pads its numbers to, and series 'A' is tied to this
  // type by the TTMVSERIE row.
  Tipo(Db, kNovo,
       {{"FATURA", 1},
        {"FATURAMANUTENCAO", 1},
        {"EDICAONUMEROMOV", "M"},
        {"BUSCARNUMEROMOV", "G"},
        {"MASCARANUMEROMOV", "######"},
        {"CODFILIAL", 1},
        {"CODFRMBRUTO", "BRUTO"},
        {"CODFRMSUBTOTAL", "BRUTO"},
        {"CODFRMLIQUIDO", "BRUTO"},
        {"TIPODOCGERADO", "O"},
        {"CODTDOLANDUP", "DUP"},
        {"CODTDOLANNF", "NF"},
        {"BUSCARTIPODOCDUPEM", "T"},
        {"NUMERACAOLAN", "F"},
        {"PAGOURECLAN", 1},
        {"DATABASEVENCLAN", "E"},
        {"DATAEMISSAOLAN", "E"},
        {"CODFRMRATEIOLAN", "BRUTO"},
        {"CODCOLCXA", 1},
        {"CODCXALAN", "CX1"}});
}

// Everything set here is global to the process and bound to one target's database, so each
// benchmark calls it before touching its data; otherwise it could still be working with the
// session of the target that ran before.
void Sessao(TTarget* T)
{
  TQXSApplication* app = QXSApplication();
  // Has to match the CODSISTEMA of the rows Prepara wrote for permission and counters.
  CodSistema = QStringLiteral("T");
  PlenorbContext = std::make_shared<TPlenorbContext>();
  app->SetDatabase(T->Db.get());
  DefaultDatabaseName = T->Db->DatabaseName;
  SetDefaultConnection(T->Db.get());
  // Takes the place of asking for a user: it only names ANA, whom Prepara created as supervisor.
  // It must be set before Login is called.
  LoginProc = [](bool, TDatabase*) { UsuarioAtual.CodUsuario = QStringLiteral("ANA"); };
  app->Login(false);
  app->SetCodColigada(1);
  // The base date is the period's last day, given to the application and to the context alike, so
  // the session doesn't depend on the day of the run.
  app->SetDataBase(kFim);
  PlenorbQX()->SetContextDate(kFim);
  PlenorbQX()->Database = T->Db.get();
  AplicaDefaultsParametros();
  // These three values are set after the defaults have been applied, so that they stand.
  TPECXParametros* p = ParametrosPecuno();
  p->NumCasasDecimais = 2;
  p->TamNumeroDoc = 20;
  p->PermiteVencMenorDtSis = true;
  LimpaCachesModulo();
  RegistraFinanceiroMovimento();
}

// The invoices of one iteration, committed: quantities 1 to 5 at price 10 (a difference of
// 5 each), dated in the period; answers their ids.
std::vector<int> NotasOrigem(TTarget* T)
{
  // Written through our connection and committed before returning, so that BM_Bare can read the
  // invoices through its separate Qt connection.
  TDatabase& db = *T->Db;
  std::vector<int> ids;
  const QDateTime dia(QDate(2026, 3, 10), QTime(0, 0));
  db.StartTransaction();
  for (int n = 0; n < Notas(); ++n) {
    // The ids of one call are consecutive; Confere relies on that when it selects them as a range.
    const int id = ++T->ProximaNota;
    ids.push_back(id);
    // The total of 150 is price 10 times the quantities 1 + 2 + 3 + 4 + 5. The number is "N" and
    // the id, the form in which BM_Bare quotes it in the history text.
    Exec(db,
         QStringLiteral("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, CODFILIAL, CODLOC, NUMEROMOV, SERIE, STATUS, "
                        "CODCOLCFO, CODCFO, CODCPG, DATAEMISSAO, DATAMOVIMENTO, VALORBRUTO, VALORLIQUIDO) VALUES (1, "
                        ":1, '2.2.02', 1, '01', :2, 'A', 'A', 1, 'C001', '003', :3, :4, 150, 150)"),
         {id, QStringLiteral("N%1").arg(id), dia, dia});
    // FLAGREFATURAMENTO starts at 0, which BM_Bare's reading asks for; once an item is marked 1
    // it's no longer picked, so an iteration can't reuse the invoices of the one before.
    for (int i = 1; i <= kItensNota; ++i)
      Exec(db,
           QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, "
                          "PRECOUNITARIO, CODUND, FLAGREFATURAMENTO) VALUES (1, :1, :2, :3, :4, :5, 10, 'UN', 0)"),
           {id, i, i, kPrimeiroProduto + i - 1, i});
  }
  db.Commit();
  return ids;
}

// Every invoice of the iteration marked in full and the lot holding one complementary
// invoice per invoice, with five items and three receivables each; or a failure.
void Confere(const std::vector<int>& Ids, int Lote)
{
  // Ids must not be empty and must be consecutive, as its first and last element stand for the
  // whole set.
  const QVariantList faixa{Ids.front(), Ids.back()};
  // With 100 invoices this must give 500. The query goes through the session's connection, so rows
  // that BM_Bare writes on its own connection count only once committed.
  if (ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM TITMMOV WHERE CODCOLIGADA = 1 AND IDMOV BETWEEN :1 AND :2 AND "
                                  "FLAGREFATURAMENTO = 1"),
                   faixa, 0)
          .toInt() != int(Ids.size()) * kItensNota)
    Fail(QStringLiteral("itens de origem não marcados"));
  // BM_Bare passes 0, and for it the check ends with the source marks; the counts below need a
  // lot's id.
  if (Lote <= 0)
    return;
  const auto conta = [Lote](const char* Sql) { return ExecSQLValor(QString::fromLatin1(Sql), {Lote}, 0).toInt(); };
  const int notas = conta("SELECT COUNT(*) FROM TMOV WHERE CODCOLIGADA = 1 AND IDLOTEPROCESSOREFAT = :1");
  const int itens = conta(
      "SELECT COUNT(*) FROM TITMMOV I INNER JOIN TMOV M ON M.CODCOLIGADA = I.CODCOLIGADA AND "
      "M.IDMOV = I.IDMOV WHERE M.IDLOTEPROCESSOREFAT = :1");
  const int lancamentos = conta(
      "SELECT COUNT(*) FROM FLAN F INNER JOIN TMOV M ON M.CODCOLIGADA = F.CODCOLIGADA AND "
      "M.IDMOV = F.IDMOV WHERE M.IDLOTEPROCESSOREFAT = :1");
  // A number that is null or still holds a "?" counts as not given; BM_Bare's header, too, carries
  // such a provisional text until its number is set.
  const int semNumero = conta(
      "SELECT COUNT(*) FROM TMOV WHERE CODCOLIGADA = 1 AND IDLOTEPROCESSOREFAT = :1 AND "
      "(NUMEROMOV IS NULL OR NUMEROMOV LIKE '%?%')");
  const int n = int(Ids.size());
  // For 100 invoices: 100 complementary ones, 500 items, 300 receivables, and none without a
  // number.
  if (notas != n || itens != n * kItensNota || lancamentos != n * 3 || semNumero != 0)
    Fail(QStringLiteral("lote %1: %2 notas, %3 itens, %4 lançamentos, %5 sem número")
             .arg(Lote)
             .arg(notas)
             .arg(itens)
             .arg(lancamentos)
             .arg(semNumero));
}

QStringList Produtos()
{
  // The ids of all five products as text, "10" to "14", so that no item of the source invoices is
  // left out by the choice of products.
  QStringList r;
  for (int p = kPrimeiroProduto; p < kPrimeiroProduto + kItensNota; ++p)
    r << QString::number(p);
  return r;
}

void BM_Refatura(benchmark::State& State, TTarget* T)
{
  Sessao(T);
  // The pointer owns what the registration returned, and keeps it until the benchmark ends, so its
  // cost stays outside the loop.
  std::unique_ptr<tTFormula> motor(RegistraFuncoesMovimento());
  TfdmPrepare modulo;
  const QStringList produtos = Produtos();
  for (auto _ : State) {
    State.PauseTiming();
    // New invoices each time, since the previous iteration left its own items marked. The
    // statistics follow once the rows are committed, also off the clock.
    const std::vector<int> ids = NotasOrigem(T);
    qxbench::Estatisticas(*T->Db);
    // Stands in for the user: the closing message is answered with OK, and a failure the service
    // reports goes to Fail. The scope is declared after the service and so ends before it, in
    // every iteration.
    TScriptedDialogService dialogos;
    dialogos.OnFailure = [](const QString& F) { Fail(F); };
    dialogos.Answer(mrOk, QStringLiteral("Refaturamento concluído com sucesso."));
    TDialogServiceScope escopo(&dialogos);
    State.ResumeTiming();
    int lote = 0;
    {
      // The inner block makes the module's construction and destruction part of the measured time.
      TdmRefaturamento dm;
      lote = dm.Refatura(1, kOrigem, kNovo, QStringLiteral("C001"), QStringLiteral("F"), kInicio, kFim, produtos);
    }
    State.PauseTiming();
    // Off the clock, with the lot's id, so that the written rows are counted as well as the marks.
    Confere(ids, lote);
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations() * Notas());
}

void BM_Bare(benchmark::State& State, TTarget* T)
{
  // Needed here too, although the writes go through Qt: Confere reads through the session's
  // connection.
  Sessao(T);
  QSqlDatabase db = QSqlDatabase::database(T->QtConnection, false);
  // Holds the statements by pointer, so the addresses that prepara hands out stay valid while the
  // vector grows.
  std::vector<std::unique_ptr<QSqlQuery>> comandos;
  // All statements are prepared once, before the loop, so the timed part only binds and executes
  // them.
  const auto prepara = [&](const char* Sql) {
    comandos.push_back(std::make_unique<QSqlQuery>(db));
    if (!comandos.back()->prepare(QString::fromLatin1(Sql)))
      Fail(comandos.back()->lastError().text());
    return comandos.back().get();
  };
  // Values are bound by position, so each list must have as many entries as the statement has
  // marks, in the same order.
  const auto executa = [](QSqlQuery* Q, const QVariantList& V) {
    for (int i = 0; i < V.size(); ++i)
      Q->bindValue(i, V.at(i));
    if (!Q->exec())
      Fail(Q->lastError().text());
  };
  // The order keeps the items of one invoice next to each other, which the grouping in the loop
  // below depends on. Column 4 is the invoice's price and column 5 the customer's.
  QSqlQuery* origem = prepara(
      "SELECT TITMMOV.IDMOV, TITMMOV.NSEQITMMOV, TITMMOV.IDPRD, TITMMOV.QUANTIDADE, TITMMOV.PRECOUNITARIO, "
      "TPRDCFO.VALOR, TMOV.NUMEROMOV FROM TMOV INNER JOIN TITMMOV ON TITMMOV.CODCOLIGADA = TMOV.CODCOLIGADA AND "
      "TITMMOV.IDMOV = TMOV.IDMOV INNER JOIN TPRDCFO ON TPRDCFO.CODCOLIGADA = TITMMOV.CODCOLIGADA AND TPRDCFO.IDPRD "
      "= TITMMOV.IDPRD AND TPRDCFO.CODCOLCFO = TMOV.CODCOLCFO AND TPRDCFO.CODCFO = TMOV.CODCFO WHERE "
      "TMOV.CODCOLIGADA = 1 AND TMOV.CODCOLCFO = 1 AND TMOV.CODCFO = 'C001' AND TMOV.CODTMV = '2.2.02' AND "
      "TMOV.DATAEMISSAO >= ? AND TMOV.DATAEMISSAO < ? AND COALESCE(TITMMOV.FLAGREFATURAMENTO, 0) = 0 ORDER BY "
      "TMOV.NUMEROMOV, TITMMOV.IDMOV, TITMMOV.NSEQITMMOV");
  // Stepping comes before reading: within the transaction the changed row stays locked until the
  // commit, so the value read next belongs to this invoice alone.
  QSqlQuery* passo = prepara(
      "UPDATE GAUTOINC SET VALAUTOINC = VALAUTOINC + 1 WHERE CODCOLIGADA = 1 AND CODSISTEMA = 'T' AND CODAUTOINC = ?");
  QSqlQuery* leitura =
      prepara("SELECT VALAUTOINC FROM GAUTOINC WHERE CODCOLIGADA = 1 AND CODSISTEMA = 'T' AND CODAUTOINC = ?");
  QSqlQuery* lote = prepara(
      "INSERT INTO TLOTEPROCESSO (CODCOLIGADA, IDLOTEPROCESSO, TIPOPROCESSO, HORARIOEXECUCAO, DATAFILTRO, "
      "DATAFILTROFIM, CODCOLCFO, CODCFO, CODTMV, OBSERVACAO, CODUSUARIOEXECUCAO) VALUES (1, ?, 'Refaturamento', ?, "
      "?, ?, 1, 'C001', '2.2.01', '', 'ANA')");
  QSqlQuery* cab = prepara(
      "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, SERIE, NUMEROMOV, CODFILIAL, CODLOC, CODCOLCFO, CODCFO, CODCPG, "
      "STATUS, DATAEMISSAO, DATAMOVIMENTO, DATACRIACAO, USUARIOCRIACAO, CODUSUARIO, HORULTIMAALTERACAO, IDMOVRELAC, "
      "IDLOTEPROCESSOREFAT, VALORBRUTO, VALORLIQUIDO, VALORBRUTOINTERNO) VALUES (1, ?, '2.2.01', 'A', ?, 1, '01', 1, "
      "'C001', '003', 'A', ?, ?, ?, 'ANA', 'ANA', ?, ?, ?, ?, ?, ?)");
  QSqlQuery* historico = prepara("INSERT INTO TMOVHISTORICO (CODCOLIGADA, IDMOV, HISTORICOCURTO) VALUES (1, ?, ?)");
  QSqlQuery* item = prepara(
      "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, PRECOUNITARIO, "
      "CODUND, CODLOC, VALORTOTALITEM) VALUES (1, ?, ?, ?, ?, ?, ?, 'UN', '01', ?)");
  QSqlQuery* marca =
      prepara("UPDATE TITMMOV SET FLAGREFATURAMENTO = 1 WHERE CODCOLIGADA = 1 AND IDMOV = ? AND NSEQITMMOV = ?");
  QSqlQuery* lan = prepara(
      "INSERT INTO FLAN (CODCOLIGADA, IDLAN, CODFILIAL, CODCOLCFO, CODCFO, CODTDO, SERIEDOCUMENTO, NFOUDUP, PAGREC, "
      "CODAPLICACAO, DATAVENCIMENTO, DATAEMISSAO, CODMOEVALORORIGINAL, VALORORIGINAL, STATUSLAN, NUMERODOCUMENTO, "
      "CODCOLCXA, CODCXA, IDMOV) VALUES (1, ?, 1, 1, 'C001', 'DUP', 'A', 0, 1, 'T', ?, ?, 'R$', ?, 0, ?, 1, 'CX1', ?)");
  // Replaces the provisional number and marks the invoice as processed in one statement.
  QSqlQuery* numero = prepara("UPDATE TMOV SET NUMEROMOV = ?, FLAGPROCESSADO = 1 WHERE CODCOLIGADA = 1 AND IDMOV = ?");
  QSqlQuery* observacao =
      prepara("UPDATE TLOTEPROCESSO SET OBSERVACAO = ? WHERE CODCOLIGADA = 1 AND IDLOTEPROCESSO = ?");
  // Answers the counter's new value; it must be called inside the invoice's transaction, so that
  // step and use are committed together. A counter without a row changes nothing in the UPDATE and
  // is caught by the reading.
  const auto proximo = [&](const QString& Contador) {
    executa(passo, {Contador});
    executa(leitura, {Contador});
    if (!leitura->next())
      Fail(QStringLiteral("contador ") + Contador);
    const int v = leitura->value(0).toInt();
    // Ends the reading at once, so no open result remains on the connection when the transaction
    // commits.
    leitura->finish();
    return v;
  };
  struct TItem {
    int IdMov, NSeq, IdPrd;
    // Diferenca is the customer's price less the invoice's, here 15 - 10 = 5.
    double Quantidade, Diferenca;
  };
  // Today at midnight, taken once before the loop.
  const QDateTime hoje(QDate::currentDate(), QTime(0, 0));
  for (auto _ : State) {
    State.PauseTiming();
    const std::vector<int> ids = NotasOrigem(T);
    qxbench::Estatisticas(*T->Db);
    State.ResumeTiming();
    // The upper bound is the day after kFim, compared with "<", so an invoice of 31 March is
    // included whatever its time of day.
    executa(origem, {QDateTime(kInicio, QTime(0, 0)), QDateTime(kFim.addDays(1), QTime(0, 0))});
    std::vector<TItem> itens;
    while (origem->next())
      itens.push_back({origem->value(0).toInt(), origem->value(1).toInt(), origem->value(2).toInt(),
                       origem->value(3).toDouble(), origem->value(5).toDouble() - origem->value(4).toDouble()});
    // The rows are now in memory; the result is released before the writing begins.
    origem->finish();
    const int idLote = ++T->ProximoBare;
    // Executed outside any transaction and so committed by itself; the lot is there before the
    // first invoice refers to it.
    executa(lote,
            {idLote, QDateTime::currentDateTime(), QDateTime(kInicio, QTime(0, 0)), QDateTime(kFim, QTime(0, 0))});
    QString numeros;
    // The header has no step: each pass handles one invoice, and the item loop inside moves i on
    // to the first item of the next.
    for (size_t i = 0; i < itens.size();) {
      if (!db.transaction())
        Fail(db.lastError().text());
      const int idOrigem = itens[i].IdMov;
      // Sum of two growing numbers, so no id comes twice: with the counter at 1 and ProximoBare
      // raised to 60000002, the id is 60000003.
      const int id = proximo(QStringLiteral("IDMOV")) + ++T->ProximoBare;
      // A first pass over the invoice's items finds where they end and their total, because the
      // header is written before them: 5 * (1 + 2 + 3 + 4 + 5) = 75.
      size_t fim = i;
      double bruto = 0;
      for (; fim < itens.size() && itens[fim].IdMov == idOrigem; ++fim)
        bruto += itens[fim].Quantidade * itens[fim].Diferenca;
      // The number is provisional, "?3?!" for id 60000003, until the last step of this
      // transaction. The id of the source invoice ties the new one to it.
      executa(cab, {id, QStringLiteral("?%1?!").arg(id % 1000), hoje, hoje, hoje, QDateTime::currentDateTime(),
                    idOrigem, idLote, bruto, bruto, bruto});
      executa(historico,
              {id, QStringLiteral("Nota fiscal complementar à nota origem número N%1 de 10/03/2026").arg(idOrigem)});
      // seq starts at 1 in each invoice while i runs on through the whole list; afterwards i
      // equals fim.
      for (int seq = 1; i < fim; ++i, ++seq) {
        const TItem& it = itens[i];
        // The third item, for example, is written with quantity 3, price 5 and total 15.
        executa(item, {id, seq, seq, it.IdPrd, it.Quantidade, it.Diferenca, it.Quantidade * it.Diferenca});
        // Marked in the same transaction as the item that settles it, so neither is ever committed
        // without the other.
        executa(marca, {it.IdMov, it.NSeq});
      }
      // Three equal parts, 75 / 3 = 25 each, due 30, 60 and 90 days from today and numbered
      // "60000003-1" to "60000003-3".
      for (int parcela = 1; parcela <= 3; ++parcela)
        executa(lan, {++T->ProximoBare, hoje.addDays(30 * parcela), hoje, bruto / 3,
                      QStringLiteral("%1-%2").arg(id).arg(parcela), id});
      // Taken last, so the series counter's row is locked only from here to the commit. A value of
      // 1 becomes "000001".
      const int n = proximo(QStringLiteral("A  000000"));
      executa(numero, {QStringLiteral("%1").arg(n, 6, 10, QChar(u'0')), id});
      numeros += u' ' + QString::number(idOrigem);
      // One commit per invoice, as in the measured re-invoicing; a single one for the whole lot
      // would make this side cheaper and the comparison uneven.
      if (!db.commit())
        Fail(db.lastError().text());
    }
    // The lot's note lists the ids of all source invoices, so it can only be written after the
    // last one; like the lot itself, it is committed on its own.
    executa(observacao, {QStringLiteral(" Refaturamento concluído com sucesso. Notas:") + numeros, idLote});
    State.PauseTiming();
    // Lot 0 limits the check to the source marks.
    Confere(ids, 0);
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations() * Notas());
}

}  // namespace

int main(int argc, char** argv)
{
  // Both benchmarks run on the same prepared data and call Sessao themselves, so neither depends
  // on the other having run before it.
  return qxbench::RunWidgetBench<TTarget>(argc, argv, QStringLiteral("qxbench_refat"),
                                          [](TTarget& T) { Prepara(*T.Db); }, 3,
                                          {{"refatura", BM_Refatura}, {"bare", BM_Bare}});
}
