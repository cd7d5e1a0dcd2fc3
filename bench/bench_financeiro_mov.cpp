// Generating and saving the financial entries of a 12-instalment sale with its invoice, two
// cost-centre shares and one withheld tax, against bare prepared inserts of the same rows,
// in one run, on SQLite (a temporary file) and on PostgreSQL when QX_TEST_PG holds a
// connection text:
//   gera: TFinanceiro.GeraFinanceiroMovimento and GravaLancamentos of a stored movement in
//         one transaction undone whole on a failure, as a movement's store runs them (invoice,
//         invoice entry and 12 instalments, their shares and tax rows, the movement's marks)
//   gera_n: gera run QX_BENCH_ITERACOES times, registered only when that is set
//   bare: the same rows (1 invoice, 13 entries, 26 shares, 12 tax rows and the movement's
//         marks) through prepared bare Qt SQL statements in one transaction
//   (with QX_BENCH_RASTRO=n, the statements of the n-th sale on SQLite are written to stderr)
//   parcelas: the 12 instalments of one stored sale through ValidaMovimento and GeraParcelas
//   parcelas_bare: the same sale's condition and customer rows read by prepared statements
//         and its 12 due dates and values added up in a plain loop
// The program's schema, a sale type and one movement per iteration are made for the run.
#include "MDCacheAPI.h"
#include "MDFORMUL.h"
#include "MDGeraFinanceiro.h"
#include "MDParametros.h"
#include "MDRegistroFinanceiroMov.h"
#include "PEuParam.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "SchemaFiles.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include "BenchMain.h"
#include "BenchPg.h"
#include <benchmark/benchmark.h>
#include <memory>
#include <unistd.h>

namespace {

using qxbench::Fail;

constexpr int kParcelas = 12;
const QString kTipo = QStringLiteral("2.2.01");

struct TTarget {
  QString Name;
  std::unique_ptr<TQXSDatabase> Db;
  QString QtConnection;
  int Proximo = 1000;
  int ProximoBare = 500000;
};

void Exec(TDatabase& Db, const QString& Sql, const QVariantList& Valores = {}) { ExecSQLCommandDB(&Db, Sql, Valores); }

// A type column in whichever of the type's three tables holds it.
void Tipo(TDatabase& Db, const QString& Coluna, const QVariant& Valor)
{
  qxbench::ColunaTipoMov(Db, kTipo, Coluna, Valor);
}

void Prepara(TDatabase& Db)
{
  RunSchema(Db, SchemaFiles());
  const char* sqls[] = {
      "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (1, 'Pedra Azul', '11', 'Pedra Azul SA')",
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO, PESSOAFISOUJUR, OPTANTEPELOSIMPLES) "
      "VALUES (1, 'C01', 'Marmoraria Sul Ltda', 'Marmoraria Sul', 1, 1, 'J', 0)",
      "INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO, ATIVA) VALUES (1, 'CX1', 'Caixa', 1)",
      "INSERT INTO FTDO (CODCOLIGADA, CODTDO, PAGREC, TIPOSEQ, SEPARADORSEQ) VALUES (1, 'DUP', 3, 'N', '-')",
      "INSERT INTO FTDO (CODCOLIGADA, CODTDO, PAGREC, TIPOSEQ, SEPARADORSEQ) VALUES (1, 'NF', 3, 'N', '-')",
      "INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'TOT', 'Total', '1200')",
      "INSERT INTO TCPG (CODCOLIGADA, CODCPG, NOME, PLANOCOMPRA, PLANOVENDA, ARREDPRIMOUULT, ARREDDEZOUCENT, "
      "VALORPAGAMENTO1, QUANTASVEZES1, PRAZO1, PERIODOEMDIAS1, CONTAGEMDIAS1, TIPO1) VALUES (1, '12', '12x', '0', '1', "
      "'U', 'N', 100, 12, 30, 30, 'C', '0')",
      "INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, '01', 'Serraria', '01')",
      "INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, '02', 'Pedreira', '02')",
      "INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, TIPOTRIBFISC, CODRECEITA) VALUES (1, 'IR', '18', '1708')",
      "INSERT INTO TTMV (CODCOLIGADA, CODTMV, NOME) VALUES (1, '2.2.01', 'Venda')",
      "INSERT INTO TTMVEXT (CODCOLIGADA, CODTMV) VALUES (1, '2.2.01')",
      "INSERT INTO TITMTMV (CODCOLIGADA, CODTMV) VALUES (1, '2.2.01')",
      "INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB) VALUES (1, '2.2.01', 'M', "
      "1, 'IR')",
  };
  for (const char* s : sqls)
    Exec(Db, QString::fromUtf8(s));
  if (!ExistsSQLDB(&Db, QStringLiteral("SELECT 1 FROM GMOEDA WHERE SIMBOLO = 'R$'"), {}))
    Exec(Db, QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('R$', 'Real', 2)"));
  const QList<QPair<const char*, QVariant>> tipo{{"TIPODOCGERADO", "F"},      {"FATURA", 1},
                                                 {"FATURAMANUTENCAO", 1},     {"CODTDOLANNF", "NF"},
                                                 {"CODTDOLANDUP", "DUP"},     {"BUSCARTIPODOCDUPEM", "T"},
                                                 {"NUMERACAOLAN", "F"},       {"PAGOURECLAN", 1},
                                                 {"DATABASEVENCLAN", "E"},    {"DATAEMISSAOLAN", "E"},
                                                 {"CODFRMRATEIOLAN", "TOT"},  {"HISTORICOLAN", "[NUM] - [NOM]"},
                                                 {"EDITARFORMAPAGAMENTO", 0}, {"CODCOLCXA", 1},
                                                 {"CODCXALAN", "CX1"}};
  for (const auto& c : tipo)
    Tipo(Db, QString::fromLatin1(c.first), c.second);
}

// The stored sale of the iteration, with its two shares and its withheld tax.
void Movimento(TDatabase& Db, int IdMov)
{
  const QDateTime dia(QDate(2024, 6, 10), QTime(0, 0));
  Exec(Db,
       QStringLiteral(
           "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, NUMEROMOV, SERIE, STATUS, CODFILIAL, CODCPG, "
           "CODCOLCFO, CODCFO, DATAEMISSAO, DATAMOVIMENTO, VALORLIQUIDO, CODCOLCXA, CODCXA) VALUES (1, :1, :2, :3, "
           "'A', 'A', 1, '12', 1, 'C01', :4, :5, 1200, 1, 'CX1')"),
       {IdMov, kTipo, QStringLiteral("%1").arg(IdMov, 6, 10, QChar(u'0')), dia, dia});
  Exec(Db,
       QStringLiteral("INSERT INTO TMOVRATCCU (CODCOLIGADA, IDMOV, IDMOVRATCCU, CODCCUSTO, PERCENTUAL) VALUES (1, :1, "
                      ":2, '01', 60)"),
       {IdMov, IdMov * 2});
  Exec(Db,
       QStringLiteral("INSERT INTO TMOVRATCCU (CODCOLIGADA, IDMOV, IDMOVRATCCU, CODCCUSTO, PERCENTUAL) VALUES (1, :1, "
                      ":2, '02', 40)"),
       {IdMov, IdMov * 2 + 1});
  Exec(Db,
       QStringLiteral("INSERT INTO TTRBMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODTRB, BASEDECALCULO, ALIQUOTA, VALOR) "
                      "VALUES (1, :1, 0, 'IR', 1200, 1.5, 18)"),
       {IdMov});
}

void Sessao(TTarget* T)
{
  auto contexto = std::make_shared<TPlenorbContext>();
  contexto->SetCodColigada(1);
  contexto->SetCodUsuario(QStringLiteral("ANA"));
  PlenorbContext = contexto;
  PlenorbQX()->CodColigada = 1;
  PlenorbQX()->CodUsuario = QStringLiteral("ANA");
  PlenorbQX()->Database = T->Db.get();
  // the working date, which a login sets
  QXSApplication()->SetDataBase(QDate(2024, 6, 11));
  ColigadaAtual.CodColigada = 1;
  DefaultDatabaseName = T->Db->DatabaseName;
  SetDefaultConnection(T->Db.get());
  AplicaDefaultsParametros();
  TPECXParametros* p = ParametrosPecuno();
  p->NumCasasDecimais = 2;
  p->TamNumeroDoc = 12;
  p->PermiteVencMenorDtSis = true;
  p->UsarHistorico = p->UsarSerieDocumento = p->UsarCCusto = true;
  p->ObrigUsarRatCCu = 0;
  p->ObrigUsarRatDep = 4;
  RegistraFinanceiroMovimento();
}

void BM_Gera(benchmark::State& State, TTarget* T)
{
  Sessao(T);
  tTFormula motor(T->Db->DatabaseName, QStringLiteral("T"), 1);
  financeiromov::TFinanceiro f;
  // as a movement's store saves them: its transaction is undone whole on a failure, so the
  // entries' save takes no savepoint of its own
  f.SetDesfeitaPeloChamador(true);
  for (auto _ : State) {
    State.PauseTiming();
    const int id = ++T->Proximo;
    Movimento(*T->Db, id);
    // the statistics follow the rows written, as in a database in use
    if (id % 100 == 1)
      qxbench::Estatisticas(*T->Db);
    const bool rastro = id - 1000 == qxbench::EnvInt("QX_BENCH_RASTRO", 0);
    if (rastro)
      qxbench::EscreveComandos(T->Db.get(), true);
    State.ResumeTiming();
    T->Db->StartTransaction();
    try {
      if (f.GeraFinanceiroMovimento(id) != kParcelas)
        Fail(QStringLiteral("parcelas"));
      f.GravaLancamentos(true);
      T->Db->Commit();
    } catch (...) {
      T->Db->Rollback();
      throw;
    }
    if (rastro)
      qxbench::EscreveComandos(T->Db.get(), false);
  }
  State.SetItemsProcessed(State.iterations() * (kParcelas + 1));
}

void BM_Bare(benchmark::State& State, TTarget* T)
{
  QSqlDatabase db = QSqlDatabase::database(T->QtConnection, false);
  QSqlQuery fat(db), lan(db), rat(db), trb(db), mov(db);
  const auto prepara = [](QSqlQuery& Q, const char* Sql) {
    if (!Q.prepare(QString::fromLatin1(Sql)))
      Fail(Q.lastError().text());
  };
  prepara(fat,
          "INSERT INTO FFAT (CODCOLIGADA, IDFAT, CODFILIAL, CODCOLCFO, CODCFO, SERIEDOCUMENTO, PAGREC, "
          "DATAVENCIMENTO, DATAEMISSAO, HISTORICO, VALORORIGINAL, STATUSLAN, NUMERODOCUMENTO, IDMOV) VALUES (?, ?, "
          "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  prepara(lan,
          "INSERT INTO FLAN (CODCOLIGADA, IDLAN, CODFILIAL, CODCOLCFO, CODCFO, CODTDO, SERIEDOCUMENTO, NFOUDUP, "
          "PAGREC, CODAPLICACAO, DATAVENCIMENTO, DATAEMISSAO, HISTORICO, CODMOEVALORORIGINAL, VALORORIGINAL, "
          "STATUSLAN, NUMERODOCUMENTO, IDMOV, IDFAT, CODCOLCXA, CODCXA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
          "?, ?, ?, ?, ?, ?, ?, ?, ?)");
  prepara(rat, "INSERT INTO FLANRATCCU (CODCOLIGADA, IDLAN, IDRATCCU, CODCCUSTO, VALOR) VALUES (?, ?, ?, ?, ?)");
  prepara(trb,
          "INSERT INTO FTRBLAN (CODCOLIGADA, IDTRBLAN, IDLAN, CODTRB, BASEDECALCULO, ALIQUOTA, VALOR, "
          "CODRETENCAO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
  prepara(mov,
          "UPDATE TMOV SET GEROUFATURA = ?, NUMEROLCTGERADO = ?, NUMEROLCTABERTO = ?, IDMOVLCTPECUNO = ?, "
          "STATUS = ? WHERE CODCOLIGADA = ? AND IDMOV = ?");
  const auto executa = [](QSqlQuery& Q, const QVariantList& V) {
    for (int i = 0; i < V.size(); ++i)
      Q.bindValue(i, V.at(i));
    if (!Q.exec())
      Fail(Q.lastError().text());
  };
  const QDateTime dia(QDate(2024, 6, 10), QTime(0, 0));
  for (auto _ : State) {
    const int id = ++T->ProximoBare;
    const QString numero = QStringLiteral("%1").arg(id, 6, 10, QChar(u'0'));
    if (!db.transaction())
      Fail(db.lastError().text());
    executa(fat, {1, id, 1, 1, QStringLiteral("C01"), QStringLiteral("A"), 1, dia, dia, numero, 1200.0, 0,
                  numero + QStringLiteral("FA"), id});
    for (int n = 0; n <= kParcelas; ++n) {
      const int idLan = id * 20 + n;
      const double valor = n == 0 ? 1200.0 : 100.0;
      executa(lan, {1,
                    idLan,
                    1,
                    1,
                    QStringLiteral("C01"),
                    n == 0 ? QStringLiteral("NF") : QStringLiteral("DUP"),
                    QStringLiteral("A"),
                    n == 0 ? 1 : 2,
                    1,
                    QStringLiteral("T"),
                    dia.addDays(30 * n),
                    dia,
                    numero,
                    QStringLiteral("R$"),
                    valor,
                    0,
                    n == 0 ? numero : numero + QStringLiteral("-%1").arg(n, 2, 10, QChar(u'0')),
                    id,
                    id,
                    1,
                    QStringLiteral("CX1")});
      executa(rat, {1, idLan, idLan * 2, QStringLiteral("01"), valor * 0.6});
      executa(rat, {1, idLan, idLan * 2 + 1, QStringLiteral("02"), valor * 0.4});
      if (n > 0)
        executa(trb, {1, idLan, idLan, QStringLiteral("IR"), 100.0, 1.5, 1.5, QStringLiteral("1708")});
    }
    executa(mov, {1, kParcelas + 2, kParcelas, id, QStringLiteral("F"), 1, 1});
    if (!db.commit())
      Fail(db.lastError().text());
  }
  State.SetItemsProcessed(State.iterations() * (kParcelas + 1));
}

// The instalments of the stored sales, one sale per iteration, the header and items opened
// (their fields indexed by name) and closed outside the timing.
void BM_Parcelas(benchmark::State& State, TTarget* T)
{
  Sessao(T);
  tTFormula motor(T->Db->DatabaseName, QStringLiteral("T"), 1);
  financeiromov::TFinanceiro f;
  std::unique_ptr<TQXSQuery> cab, itens;
  // the sales stored before the run in one transaction: a sale written in each pause waits
  // for the disk, and the timed part after it ran on caches that the wait had emptied
  const int primeiro = T->Proximo + 1;
  T->Db->StartTransaction();
  for (benchmark::IterationCount i = 0; i < State.max_iterations; ++i)
    Movimento(*T->Db, ++T->Proximo);
  T->Db->Commit();
  int proximo = primeiro;
  for (auto _ : State) {
    State.PauseTiming();
    // the last sale's datasets closed outside the timing too
    cab.reset();
    itens.reset();
    const int id = proximo++;
    cab = OpenSQLQueryDB(T->Db.get(), QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = :1"), {id});
    itens =
        OpenSQLQueryDB(T->Db.get(), QStringLiteral("SELECT * FROM TITMMOV WHERE CODCOLIGADA = 1 AND IDMOV = :1"), {id});
    // as a caller holds them: open, their fields already looked up by name
    cab->FindField(QStringLiteral("CODTMV"));
    itens->FindField(QStringLiteral("IDPRD"));
    State.ResumeTiming();
    f.Limpa();
    f.ValidaMovimento(cab.get(), nullptr, nullptr, {});
    f.GeraParcelas(cab.get(), itens.get(), nullptr, nullptr, nullptr, false, false, false, Currency(), Currency(),
                   Currency());
    if (f.Parcelas.Count() != kParcelas)
      Fail(QStringLiteral("parcelas"));
  }
  State.SetItemsProcessed(State.iterations() * kParcelas);
}

void BM_ParcelasBare(benchmark::State& State, TTarget* T)
{
  QSqlDatabase db = QSqlDatabase::database(T->QtConnection, false);
  QSqlQuery cpg(db), cfo(db), dias(db);
  if (!cpg.prepare(QStringLiteral("SELECT VALORPAGAMENTO1, QUANTASVEZES1, PRAZO1, PERIODOEMDIAS1, ARREDPRIMOUULT "
                                  "FROM TCPG WHERE CODCOLIGADA = ? AND CODCPG = ?")) ||
      !cfo.prepare(QStringLiteral("SELECT DIASVENCSEMANA FROM FCFODEF WHERE CODCOLIGADA = ? AND CODCOLCFO = ? AND "
                                  "CODCFO = ?")) ||
      !dias.prepare(QStringLiteral("SELECT DIA FROM TDIASFIXOSVENCFO WHERE CODCOLIGADA = ? AND CODCOLCFO = ? AND "
                                   "CODCFO = ? ORDER BY DIA")))
    Fail(cpg.lastError().text() + cfo.lastError().text() + dias.lastError().text());
  const QDate emissao(2024, 6, 10);
  qint64 soma = 0;
  for (auto _ : State) {
    cpg.bindValue(0, 1);
    cpg.bindValue(1, QStringLiteral("12"));
    for (QSqlQuery* q : {&cfo, &dias}) {
      q->bindValue(0, 1);
      q->bindValue(1, 1);
      q->bindValue(2, QStringLiteral("C01"));
      if (!q->exec())
        Fail(q->lastError().text());
      while (q->next())
        soma += q->value(0).toInt();
    }
    if (!cpg.exec() || !cpg.next())
      Fail(cpg.lastError().text());
    const int vezes = cpg.value(1).toInt();
    const int prazo = cpg.value(2).toInt();
    const int periodo = cpg.value(3).toInt();
    const Currency parte = Currency(1200) * Currency(cpg.value(0).toDouble()) / Currency(100) / Currency(vezes);
    Currency total;
    for (int i = 0; i < vezes; ++i) {
      const QDate vencimento = emissao.addDays(prazo + i * periodo);
      const Currency valor = i == vezes - 1 ? Currency(1200) - total : parte;
      total += valor;
      soma += vencimento.toJulianDay();
    }
    cpg.finish();
  }
  benchmark::DoNotOptimize(soma);
  State.SetItemsProcessed(State.iterations() * kParcelas);
}

}  // namespace

int main(int argc, char** argv)
{
  qxbench::TBenchProgram<TTarget> p;
  const auto prepara = [](TTarget& T) { Prepara(*T.Db); };
  p.Sqlite = [prepara](QTemporaryDir& Dir) { return qxbench::SqliteTargetWithQt<TTarget>(Dir, prepara); };
  p.Pg = [prepara] { return qxbench::PgTargetWithQt<TTarget>(QStringLiteral("qxbench_fin"), prepara); };
  p.Register = [](TTarget& T, const std::string& N) {
    TTarget* t = &T;
    auto unidade = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->UseRealTime(); };
    unidade(qxbench::RegisterGuarded("gera/" + N, t, BM_Gera));
    // a fixed number of sales, for instruction counts: QX_BENCH_ITERACOES=n
    if (qxbench::EnvInt("QX_BENCH_ITERACOES", 0) > 0)
      qxbench::RegisterGuarded("gera_n/" + N, t, BM_Gera)->Iterations(qxbench::EnvInt("QX_BENCH_ITERACOES", 0));
    unidade(benchmark::RegisterBenchmark(("bare/" + N).c_str(), [t](benchmark::State& S) { BM_Bare(S, t); }));
    auto mil = [](benchmark::internal::Benchmark* b) {
      b->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(1000);
    };
    mil(qxbench::RegisterGuarded("parcelas/" + N, t, BM_Parcelas));
    mil(benchmark::RegisterBenchmark(("parcelas_bare/" + N).c_str(),
                                     [t](benchmark::State& S) { BM_ParcelasBare(S, t); }));
  };
  p.AfterRun = [] { PlenorbQX()->Database = nullptr; };
  p.Release = qxbench::ReleaseWithQt<TTarget>;
  return qxbench::RunBenchProgram<QCoreApplication>(argc, argv, p);
}
