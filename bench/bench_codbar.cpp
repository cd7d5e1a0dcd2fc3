// Scanning bar codes into a purchase in "Novo Item", opened from the header form's bar-code
// button as a user opens it, in one run, on SQLite (a temporary file) and on PostgreSQL when
// QX_TEST_PG holds a connection text. Each iteration opens the stored purchase, scans
// QX_BENCH_CODIGOS (500) codes of as many products, one item each, and leaves without saving:
//   escaneia: the time of the last scan, into a movement that already holds every other
//             item; the counters give the first scan's time and the ratio of the two
// The products and their codes are rows of the program's schema, inserted once per backend.
#include "MDdInsItemCodBar.h"
#include "MDdMovimento.h"
#include "QXSBDE.h"
#include "QXSFirstData.h"
#include "SchemaFiles.h"
#include "EDTVALUE.h"
#include "db/SchemaRunner.h"
#include "db/TDataSet.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QPushButton>
#include "BenchMain.h"
#include "BenchPg.h"
#include "BenchPrograma.h"
#include <benchmark/benchmark.h>
#include <memory>
#include <unistd.h>

namespace {

using qxbench::Fail;
using qxbench::TPrograma;

int Codigos() { return qxbench::EnvInt("QX_BENCH_CODIGOS", 500); }
constexpr int kIdMov = 95;

struct TTarget {
  QString Name;
  QString Alias;
  std::unique_ptr<TQXSDatabase> Db;
  QString QtConnection;
};

void Exec(TDatabase& Db, const QString& Sql, const QVariantList& Valores = {}) { ExecSQLCommandDB(&Db, Sql, Valores); }

QString Codigo(int N) { return QStringLiteral("789%1").arg(N, 9, 10, QLatin1Char('0')); }

void Prepara(TTarget& T)
{
  TDatabase& db = *T.Db;
  RunSchema(db, SchemaFiles());
  if (!GravaDadosIniciais(&db))
    Fail(QStringLiteral("dados iniciais"));
  Exec(db, QStringLiteral("UPDATE GUSUARIO SET OBRIGAALTERARSENHA = 'F'"));
  Exec(db, QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA) VALUES (1, 1, 'Matriz', "
                          "'Matriz Pedras')"));
  Exec(db,
       QStringLiteral("INSERT INTO DEXERCICIONATUREZA (CODCOLIGADA, ID_EXERCICIO, CODFILIAL, DATAINICIAL, DATAFINAL, "
                      "DESCRICAO, MASCARATABELANAT) VALUES (1, 1, :1, :2, :3, 'Exercício', '#.###.##')"),
       {QVariant(QMetaType(QMetaType::Int)), QDateTime(QDate(2000, 1, 1), QTime(0, 0)),
        QDateTime(QDate(2099, 12, 31), QTime(0, 0))});
  const QString tipo = QStringLiteral("1.2.01");
  for (const char* tabela : {"TTMV", "TITMTMV", "TTMVEXT"})
    Exec(db, QStringLiteral("INSERT INTO %1 (CODCOLIGADA, CODTMV) VALUES (1, :1)").arg(QLatin1String(tabela)), {tipo});
  for (const char* sql : {
           "UPDATE TTMV SET NOME = 'Compra de Ladrilhos', CODLOC = '01.001', CODFRMBRUTO = 'ZERO', CODFRMSUBTOTAL = "
           "'ZERO', CODFRMLIQUIDO = 'ZERO' WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'",
           "UPDATE TITMTMV SET EDICAOPRECO = 'E', QUALTIPOUNID = 'B', QUALCODIGOIT = '4', BUSCARPRECOEM = 1 WHERE "
           "CODCOLIGADA = 1 AND CODTMV = '1.2.01'",
           "INSERT INTO TUSRTMV (CODCOLIGADA, CODTMV, CODUSUARIO, CONSULTAR, INCLUIR, ALTERAR, EXCLUIR) VALUES (1, "
           "'1.2.01', 'mestre', 1, 1, 1, 1)",
           "INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'ZERO', 'ZERO', '0')",
           "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'C001', 'Pedreira "
           "Norte', 'Pedreira Norte', 2, 1)",
           "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01.001', 'Pátio')",
           "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('M2', 'Metro Quadrado', 'M2', 1)",
       })
    Exec(db, QString::fromUtf8(sql));
  // the products and their codes, through the bare connection in one transaction
  QSqlDatabase bare = QSqlDatabase::database(T.QtConnection, false);
  QSqlQuery prd(bare), cod(bare);
  if (!bare.transaction() ||
      !prd.prepare(QStringLiteral("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, PRECO1, "
                                  "ULTIMONIVEL, CODUNDCONTROLE) VALUES (1, ?, ?, ?, 10, 1, 'M2')")) ||
      !cod.prepare(QStringLiteral("INSERT INTO TPRDCODIGO (CODCOLIGADA, TIPO, CODIGO, IDPRD, CODUND, PRECOVENDA) "
                                  "VALUES (1, 1, ?, ?, 'M2', 0)")))
    Fail(prd.lastError().text() + cod.lastError().text());
  for (int n = 1; n <= Codigos(); ++n) {
    prd.addBindValue(n);
    prd.addBindValue(QStringLiteral("01.%1").arg(n, 4, 10, QLatin1Char('0')));
    prd.addBindValue(QStringLiteral("Ladrilho %1").arg(n));
    cod.addBindValue(Codigo(n));
    cod.addBindValue(n);
    if (!prd.exec() || !cod.exec())
      Fail(prd.lastError().text() + cod.lastError().text());
  }
  if (!bare.commit())
    Fail(bare.lastError().text());
  Exec(db,
       QStringLiteral("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, CODFILIAL, NUMEROMOV, SERIE, STATUS, VALORLIQUIDO, "
                      "VALORBRUTO, DATAEMISSAO, CODCOLCFO, CODCFO, CODLOC) VALUES (1, :1, '1.2.01', 1, '000095', 'A', "
                      "'A', 0, 0, :2, 1, 'C001', '01.001')"),
       {kIdMov, QDateTime(QDate(2024, 6, 10), QTime(0, 0))});
}

std::unique_ptr<TPrograma> Programa;
TTarget* Atual = nullptr;

TPrograma& Entra(TTarget* T)
{
  if (Atual != T) {
    Programa.reset();
    SetDefaultConnection(T->Db.get());
    Programa = std::make_unique<TPrograma>(T->Alias, T->Db.get());
    Atual = T;
  }
  return *Programa;
}

// One code and its quantity typed as a user types them, applied with Enter in the quantity.
void Escaneia(TfdInsItemCodBar* D, const QString& Codigo)
{
  D->eCodigo->setFocus();
  QTest::keyClicks(D->eCodigo, Codigo);
  D->eQtde->setFocus();
  D->eQtde->selectAll();
  QTest::keyClicks(D->eQtde, QStringLiteral("1"));
  QTest::keyClick(D->eQtde, Qt::Key_Return);
  QCoreApplication::processEvents();
}

void BM_Escaneia(benchmark::State& State, TTarget* T)
{
  TPrograma& p = Entra(T);
  const int n = Codigos();
  double primeiro = 0, ultimo = 0;
  for (auto _ : State) {
    TfvMovimento* v = p.Abre("mnuCompras", QStringLiteral("1.2.01"));
    if (!v->GetDataSet()->Locate(QStringLiteral("IDMOV"), kIdMov, {}))
      Fail(QStringLiteral("o movimento não está na lista"));
    auto* editar = v->findChild<QPushButton*>(QStringLiteral("btnEditar"));
    if (!editar)
      Fail(QStringLiteral("Editar"));
    editar->click();
    QCoreApplication::processEvents();
    TfdMDMovimento* f = nullptr;
    for (QMdiSubWindow* s : p.Frame->MdiClient->subWindowList())
      if (auto* x = qobject_cast<TfdMDMovimento*>(s->widget()))
        f = x;
    if (!f)
      Fail(QStringLiteral("o movimento não abriu"));
    int itens = 0;
    p.Passos.push_back([&](TForm* F) {
      auto* d = qobject_cast<TfdInsItemCodBar*>(F);
      if (!d)
        Fail(QStringLiteral("esperava Novo Item: ") + F->Caption());
      QElapsedTimer t;
      for (int i = 1; i <= n; ++i) {
        const bool medido = i == 1 || i == n;
        if (medido)
          t.start();
        Escaneia(d, Codigo(i));
        if (i == 1)
          primeiro = t.nsecsElapsed() / 1e9;
        else if (i == n)
          ultimo = t.nsecsElapsed() / 1e9;
      }
      itens = f->grdItens->model()->rowCount();
      d->btnFechar->click();
    });
    auto* b = f->findChild<QPushButton*>(QStringLiteral("btnInsItemCodBar"));
    if (!b || !b->isEnabled())
      Fail(QStringLiteral("botão de código de barras"));
    b->click();
    QCoreApplication::processEvents();
    if (itens != n)
      Fail(QStringLiteral("itens: %1").arg(itens));
    State.SetIterationTime(ultimo);
    State.PauseTiming();
    p.FechaJanelas();
    State.ResumeTiming();
  }
  State.counters["primeiro_ms"] = primeiro * 1000;
  State.counters["ultimo_ms"] = ultimo * 1000;
  State.counters["razao"] = primeiro > 0 ? ultimo / primeiro : 0;
}

std::unique_ptr<TTarget> SqliteTarget(QTemporaryDir& Dir)
{
  auto t = std::make_unique<TTarget>();
  t->Name = QStringLiteral("SQLite");
  t->Alias = QStringLiteral("QXBENCH_SQLITE");
  const QString file = Dir.filePath(QStringLiteral("bench.db"));
  t->Db = qxbench::OpenAlias(t->Alias, QStringLiteral("SQLITE"), {QStringLiteral("DATABASE NAME=") + file});
  t->QtConnection = QStringLiteral("bench_qt_sqlite");
  qxbench::OpenQtSqlite(file, t->QtConnection);
  Prepara(*t);
  return t;
}

std::unique_ptr<TTarget> PgTarget()
{
  const qxbench::TPgServer& s = qxbench::PgOwnDatabase(QStringLiteral("qxbench_codbar_%1").arg(getpid()));
  auto t = std::make_unique<TTarget>();
  t->Name = QStringLiteral("PostgreSQL");
  t->Alias = QStringLiteral("QXBENCH_PG");
  t->Db = qxbench::OpenAlias(t->Alias, QStringLiteral("POSTGRESQL"), s.AliasParams());
  t->QtConnection = QStringLiteral("bench_qt_pg");
  QSqlDatabase db = qxbench::AddQtPg(s, t->QtConnection);
  if (!db.open())
    Fail(db.lastError().text());
  Prepara(*t);
  return t;
}

QTemporaryDir* Raiz = nullptr;

}  // namespace

int main(int argc, char** argv)
{
  qxbench::TBenchProgram<TTarget> p;
  p.Start = [] { qputenv("QT_QPA_PLATFORM", "offscreen"); };
  p.Prepare = [](QTemporaryDir& Dir) {
    Raiz = new QTemporaryDir(Dir.filePath(QStringLiteral("raiz-XXXXXX")));
    qputenv("QX_ROOT", Raiz->path().toUtf8());
  };
  p.Sqlite = SqliteTarget;
  p.Pg = PgTarget;
  p.Register = [](TTarget& T, const std::string& N) {
    benchmark::RegisterBenchmark(("escaneia/" + N).c_str(), BM_Escaneia, &T)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
  };
  p.AfterRun = [] {
    Programa.reset();
    Atual = nullptr;
    QXSApplication()->SetDatabase(nullptr);
  };
  p.Release = [](TTarget& T) {
    T.Db.reset();
    QSqlDatabase::database(T.QtConnection, false).close();
    QSqlDatabase::removeDatabase(T.QtConnection);
  };
  p.Finish = [] {
    delete Raiz;
    Raiz = nullptr;
  };
  return qxbench::RunBenchProgram<QApplication>(argc, argv, p);
}
