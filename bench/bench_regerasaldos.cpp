// Recalculating the balances and costs of QX_BENCH_PRODUTOS products (1000) with
// QX_BENCH_MOVIMENTOS movement items each (1000: one item per product in every movement),
// one location, lots on a tenth of the products, against one SQL aggregate over the same
// rows, in one run, on SQLite (a temporary file) and on PostgreSQL when QX_TEST_PG holds a
// connection text:
//   regera:    RegeraSaldosECustos over every product, a full run: per product, in its own
//              transaction, the movements' dates and effects, the items replayed in order
//              (entries valued by the type's formula, exits at the average cost), the stock
//              card, the item values, the location, lot and product balances
//   agregado:  one SELECT summing the items' signed quantities and financial values per
//              product and location over a bare connection, every row read
//   ficha:     what any run must write, in bare prepared statements over the same connection
//              and in one transaction: each product's stock card (location and lot rows after
//              the closing) deleted and the same rows inserted again, 100 rows per insert; a
//              floor for "regera"
// Purchases (odd movements, 10 at 20) and sales (even movements, 4) alternate, dated after
// the stock closing; the first recalculation, off the clock, values the items.
#include "MDCacheTMV.h"
#include "MDFORMUL.h"
#include "MDParametros.h"
#include "MDRegeraSaldos.h"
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
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtWidgets/QApplication>
#include "BenchWidgets.h"
#include "BenchPg.h"
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

using qxbench::Fail;

int Produtos() { return qxbench::EnvInt("QX_BENCH_PRODUTOS", 1000); }
int Movimentos() { return qxbench::EnvInt("QX_BENCH_MOVIMENTOS", 1000); }
const QDateTime kFechamento(QDate(2025, 12, 31), QTime(0, 0));

struct TTarget {
  QString Name;
  std::unique_ptr<TQXSDatabase> Db;
  QString QtConnection;
  bool Valorizado = false;
  // the card rows the valued run left, by table: column names and rows ordered by product
  struct TFicha {
    QString Tabela, Chave;
    QStringList Colunas;
    std::vector<QVariantList> Linhas;
  };
  std::vector<TFicha> Fichas;
};

void Exec(TDatabase& Db, const QString& Sql, const QVariantList& Valores = {}) { ExecSQLCommandDB(&Db, Sql, Valores); }

// The type's columns, each written to whichever of the type's three tables holds it.
void Tipo(TDatabase& Db, const QString& CodTmv, const QList<QPair<const char*, QVariant>>& Colunas)
{
  qxbench::NovoTipoMov(Db, CodTmv, Colunas);
}

// The products, their lots and the movements; the items of every movement and product are
// made by one INSERT ... SELECT over the movements and products.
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
      "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 1, 'Matriz')",
      "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01', 'Patio')",
      "INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'VF', 'VF', 'KQT * KPU')",
      "DELETE FROM zPAR",
  };
  for (const char* l : linhas)
    Exec(Db, QString::fromUtf8(l));
  Exec(Db,
       QStringLiteral("INSERT INTO zPAR (CODCOLIGADA, NUMDECVALORES, ARREDOUTRUNCA, NUMDECSALDO, NUMDECCUSTO, "
                      "DATAFECHAMENTOESTOQUE) VALUES (1, 2, 'A', 4, 2, :1)"),
       {kFechamento});
  if (!ExistsSQLDB(&Db, QStringLiteral("SELECT 1 FROM TUND WHERE CODUND = 'UN'"), {}))
    Exec(Db, QStringLiteral("INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('UN', 'Unidade', "
                            "'UN', 1)"));
  Tipo(Db, QStringLiteral("1.1.01"), {{"EFEITOSALDOA2", "A"}, {"EFEITOSALDOB2", "A"}, {"CODFRMVALORFINANC", "VF"}});
  Tipo(Db, QStringLiteral("2.2.01"), {{"EFEITOSALDOA2", "D"}, {"EFEITOSALDOB2", "D"}});
  Db.StartTransaction();
  for (int p = 1; p <= Produtos(); ++p) {
    const bool lote = p % 10 == 0;
    Exec(Db,
         QStringLiteral("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, CODUNDCONTROLE, ULTIMONIVEL, "
                        "CONTROLADOPORLOTE, TIPOCALCULOCUSTO) VALUES (1, :1, :2, :3, 'UN', 1, :4, 0)"),
         {p, QStringLiteral("01.%1").arg(p, 5, 10, QChar(u'0')), QStringLiteral("Chapa %1").arg(p), lote ? 1 : 0});
    if (lote)
      Exec(Db,
           QStringLiteral(
               "INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, IDPRD, NUMLOTE, IDSTATUS) VALUES (1, :1, :2, :3, 1)"),
           {p, p, QStringLiteral("L-%1").arg(p)});
  }
  const QDateTime inicio(QDate(2026, 1, 1), QTime(0, 0));
  for (int m = 1; m <= Movimentos(); ++m) {
    const QDateTime dia = inicio.addDays((m - 1) / 4);
    Exec(Db,
         QStringLiteral("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, NUMEROMOV, SERIE, STATUS, CODFILIAL, CODLOC, "
                        "DATAMOVIMENTO, DATAEMISSAO) VALUES (1, :1, :2, :3, 'A', 'A', 1, '01', :4, :5)"),
         {m, m % 2 ? QStringLiteral("1.1.01") : QStringLiteral("2.2.01"), QString::number(m), dia, dia});
  }
  Exec(Db, QStringLiteral(
               "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, "
               "PRECOUNITARIO, CODUND, CODLOC) SELECT 1, TMOV.IDMOV, TPRD.IDPRD, TPRD.IDPRD, TPRD.IDPRD, CASE WHEN "
               "TMOV.CODTMV = '1.1.01' THEN 10 ELSE 4 END, 20, 'UN', '01' FROM TMOV CROSS JOIN TPRD WHERE "
               "TMOV.CODCOLIGADA = 1 AND TPRD.CODCOLIGADA = 1"));
  Exec(Db, QStringLiteral("INSERT INTO TITMLOTEPRD (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE, QUANTIDADE2) SELECT 1, "
                          "TITMMOV.IDMOV, TITMMOV.NSEQITMMOV, TITMMOV.IDPRD, TITMMOV.QUANTIDADE FROM TITMMOV INNER "
                          "JOIN TPRD ON TPRD.CODCOLIGADA = TITMMOV.CODCOLIGADA AND TPRD.IDPRD = TITMMOV.IDPRD WHERE "
                          "TPRD.CONTROLADOPORLOTE = 1"));
  Db.Commit();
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
  app->SetDataBase(QDate(2026, 12, 1));
  PlenorbQX()->Database = T->Db.get();
  LimpaCachesModulo();
}

// A full run over every product; a product left out is a failure.
void Regera()
{
  LimpaCachesModulo();
  RegeraSaldosECustos(QStringLiteral("T"), QString(), QString(), 2, false, false, false, true, false, false, nullptr,
                      false, QStringLiteral("0"), nullptr);
  for (const QString& a : ArquivosUltimaRegeracao()) {
    QFile f(a);
    if (f.open(QIODevice::ReadOnly) && f.readAll().contains("Erros ocorridos"))
      Fail(QStringLiteral("regeração com erros: ") + a);
  }
}

// The balances the run left: every product's location row with the items' net quantity
// and a financial balance; the lot rows of the lot products.
void Confere()
{
  const int p = Produtos(), m = Movimentos();
  const double saldo = double((m + 1) / 2) * 10 - double(m / 2) * 4;
  const int locais = ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM TPRDLOC WHERE CODCOLIGADA = 1 AND CODFILIAL = "
                                                 "1 AND CODLOC = '01' AND SALDOFISICO2 = :1 AND SALDOFINANCEIRO2 > 0"),
                                  {saldo}, 0)
                         .toInt();
  const int lotes =
      ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM TLOTEPRDLOC WHERE CODCOLIGADA = 1 AND SALDOFISICO2 = :1"),
                   {saldo}, 0)
          .toInt();
  if (locais != p || lotes != p / 10)
    Fail(QStringLiteral("saldos: %1 locais e %2 lotes com %3").arg(locais).arg(lotes).arg(saldo));
}

// The first run, off the clock, values the items and writes the card.
void Valoriza(TTarget* T)
{
  if (T->Valorizado)
    return;
  QElapsedTimer t;
  t.start();
  Regera();
  Confere();
  T->Valorizado = true;
  std::fprintf(stderr, "%s: primeira regeração (itens valorizados) %.1f s\n", qPrintable(T->Name),
               t.elapsed() / 1000.0);
}

// What a recalculation runs under while it lives: the session, the movement formulas and
// dialogs that fail the run; the items are valued on the first use.
struct TAmbienteRegera {
  explicit TAmbienteRegera(TTarget* T)
  {
    Sessao(T);
    Motor.reset(RegistraFuncoesMovimento());
    Dialogos.OnFailure = [](const QString& F) { Fail(F); };
    Escopo = std::make_unique<TDialogServiceScope>(&Dialogos);
    Valoriza(T);
  }
  std::unique_ptr<tTFormula> Motor;
  TScriptedDialogService Dialogos;
  std::unique_ptr<TDialogServiceScope> Escopo;
};

void BM_Regera(benchmark::State& State, TTarget* T)
{
  TAmbienteRegera ambiente(T);
  for (auto _ : State)
    Regera();
  Confere();
  State.SetItemsProcessed(State.iterations() * int64_t(Produtos()) * Movimentos());
}

void BM_Agregado(benchmark::State& State, TTarget* T)
{
  QSqlDatabase db = QSqlDatabase::database(T->QtConnection, false);
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.prepare(QStringLiteral(
          "SELECT TITMMOV.IDPRD, TMOV.CODFILIAL, COALESCE(TITMMOV.CODLOC, TMOV.CODLOC), SUM(CASE WHEN "
          "TITMTMV.EFEITOSALDOA2 = 'A' THEN TITMMOV.QUANTIDADE ELSE -TITMMOV.QUANTIDADE END), SUM(CASE WHEN "
          "TITMTMV.EFEITOSALDOA2 = 'A' THEN TITMMOV.VALORFINANCEIRO ELSE -TITMMOV.VALORFINANCEIRO END) FROM TITMMOV "
          "INNER JOIN TMOV ON TMOV.CODCOLIGADA = TITMMOV.CODCOLIGADA AND TMOV.IDMOV = TITMMOV.IDMOV INNER JOIN "
          "TITMTMV ON TITMTMV.CODCOLIGADA = TMOV.CODCOLIGADA AND TITMTMV.CODTMV = TMOV.CODTMV WHERE "
          "TITMMOV.CODCOLIGADA = 1 AND TMOV.STATUS NOT IN ('C', 'O', 'R') AND TMOV.DATAMOVIMENTO > ? AND "
          "TITMTMV.EFEITOSALDOA2 IN ('A', 'D') GROUP BY TITMMOV.IDPRD, TMOV.CODFILIAL, COALESCE(TITMMOV.CODLOC, "
          "TMOV.CODLOC)")))
    Fail(q.lastError().text());
  int linhas = 0;
  // once off the clock, so the pages are read as the recalculation left them
  q.bindValue(0, kFechamento);
  if (!q.exec())
    Fail(q.lastError().text());
  while (q.next())
    ++linhas;
  q.finish();
  for (auto _ : State) {
    q.bindValue(0, kFechamento);
    if (!q.exec())
      Fail(q.lastError().text());
    linhas = 0;
    double soma = 0;
    while (q.next()) {
      soma += q.value(3).toDouble() + q.value(4).toDouble();
      ++linhas;
    }
    benchmark::DoNotOptimize(soma);
    q.finish();
  }
  if (linhas != Produtos())
    Fail(QStringLiteral("agregado: %1 linhas").arg(linhas));
  State.SetItemsProcessed(State.iterations() * int64_t(Produtos()) * Movimentos());
}

QSqlQuery PreparaSql(QSqlDatabase& Db, const QString& Sql)
{
  QSqlQuery q(Db);
  q.setForwardOnly(true);
  if (!q.prepare(Sql))
    Fail(q.lastError().text());
  return q;
}

void Executa(QSqlQuery& Q)
{
  if (!Q.exec())
    Fail(Q.lastError().text());
}

// The card rows after the closing, as the valued run left them.
void LeFichas(TTarget* T, QSqlDatabase& Db)
{
  if (!T->Fichas.empty())
    return;
  for (const auto& [tabela, chave] : {std::pair{"TRELSLD", "IDPRD"}, std::pair{"TRELSLDLOTE", "IDLOTE"}}) {
    TTarget::TFicha f{QLatin1String(tabela), QLatin1String(chave), {}, {}};
    QSqlQuery q =
        PreparaSql(Db, QStringLiteral("SELECT * FROM %1 WHERE CODCOLIGADA = 1 AND DATAMOVIMENTO > ? ORDER BY %2")
                           .arg(f.Tabela, f.Chave));
    q.bindValue(0, kFechamento);
    Executa(q);
    for (int i = 0; i < q.record().count(); ++i)
      f.Colunas << q.record().fieldName(i).toUpper();
    while (q.next()) {
      QVariantList l;
      for (int i = 0; i < f.Colunas.size(); ++i)
        l << q.value(i);
      f.Linhas.push_back(l);
    }
    T->Fichas.push_back(f);
  }
  if (T->Fichas[0].Linhas.empty())
    Fail(QStringLiteral("ficha: nenhuma linha"));
}

void BM_Ficha(benchmark::State& State, TTarget* T)
{
  {
    TAmbienteRegera ambiente(T);
  }
  QSqlDatabase db = QSqlDatabase::database(T->QtConnection, false);
  LeFichas(T, db);
  // inserts of up to kBloco rows each, one prepared statement per block size
  constexpr int kBloco = 100;
  struct TPreparada {
    const TTarget::TFicha* Ficha;
    int Chave;
    QSqlQuery Apaga;
    std::map<int, QSqlQuery> Insere;
  };
  std::vector<TPreparada> tabelas;
  for (const TTarget::TFicha& f : T->Fichas)
    tabelas.push_back(
        {&f,
         int(f.Colunas.indexOf(f.Chave)),
         PreparaSql(db, QStringLiteral("DELETE FROM %1 WHERE CODCOLIGADA = 1 AND %2 = ? AND DATAMOVIMENTO > ?")
                            .arg(f.Tabela, f.Chave)),
         {}});
  auto insere = [&db](TPreparada& T, int N) -> QSqlQuery& {
    auto i = T.Insere.find(N);
    if (i != T.Insere.end())
      return i->second;
    const QString linha = u'(' + QStringList(T.Ficha->Colunas.size(), QStringLiteral("?")).join(u',') + u')';
    return T.Insere
        .emplace(N, PreparaSql(db, QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                                       .arg(T.Ficha->Tabela, T.Ficha->Colunas.join(u','),
                                            QStringList(N, linha).join(u','))))
        .first->second;
  };
  for (auto _ : State) {
    if (!db.transaction())
      Fail(db.lastError().text());
    for (TPreparada& t : tabelas) {
      const std::vector<QVariantList>& linhas = t.Ficha->Linhas;
      for (size_t i = 0; i < linhas.size();) {
        const QVariant chave = linhas[i][t.Chave];
        t.Apaga.bindValue(0, chave);
        t.Apaga.bindValue(1, kFechamento);
        Executa(t.Apaga);
        size_t fim = i;
        while (fim < linhas.size() && linhas[fim][t.Chave] == chave)
          ++fim;
        while (i < fim) {
          const int n = int(std::min<size_t>(kBloco, fim - i));
          QSqlQuery& q = insere(t, n);
          int p = 0;
          for (int r = 0; r < n; ++r, ++i)
            for (const QVariant& v : linhas[i])
              q.bindValue(p++, v);
          Executa(q);
        }
      }
    }
    if (!db.commit())
      Fail(db.lastError().text());
  }
  for (const TTarget::TFicha& f : T->Fichas) {
    QSqlQuery q =
        PreparaSql(db,
                   QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODCOLIGADA = 1 AND DATAMOVIMENTO > ?").arg(f.Tabela));
    q.bindValue(0, kFechamento);
    Executa(q);
    if (!q.next() || q.value(0).toLongLong() != qint64(f.Linhas.size()))
      Fail(QStringLiteral("ficha: %1 linhas em %2").arg(q.value(0).toLongLong()).arg(f.Tabela));
  }
  State.SetItemsProcessed(State.iterations() * int64_t(Produtos()) * Movimentos());
}

}  // namespace

int main(int argc, char** argv)
{
  // the run's log and summary go to a folder of the program's own
  QTemporaryDir raiz;
  qputenv("QX_ROOT", raiz.path().toUtf8());
  return qxbench::RunWidgetBench<TTarget>(argc, argv, QStringLiteral("qxbench_regera"),
                                          [](TTarget& T) { Prepara(*T.Db); }, 1,
                                          {{"regera", BM_Regera}, {"agregado", BM_Agregado}, {"ficha", BM_Ficha}});
}
