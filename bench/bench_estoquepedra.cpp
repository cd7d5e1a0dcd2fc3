// The stone stock view over QX_BENCH_LOTES lots (200,000), each with a balance row, against
// bare statements on the same database, on SQLite (a temporary file) and on PostgreSQL when
// QX_TEST_PG holds a connection text:
//   abre:        Estoque > "Blocos/Chapas/Recortados" run as its menu target, the filter
//                answered with "Todos", until the grid shows its first page; the view closed
//                untimed
//   abre_bare:   the view's statement, in the backend's dialect, limited to the rows of a
//                first page (64) and read
//   ordena:      a click on the title "Produto" of the open view: the whole list ordered by
//                the database and the grid's first page shown again
//   totais:      the view opened on the stored filter of the first QX_BENCH_MARCADOS lots
//                (20,000), "Selecionar Todos" (untimed, in "marca_ms"), then the totals of
//                the marked rows recalculated, as a click in the grid does
//   totais_bare: one SUM of the same four measures and a COUNT over the same rows
#include "DlgGFiltros.h"
#include "FiltroServices.h"
#include "MDParametros.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "QXSControls.h"
#include "QXSMDI.h"
#include "RegistroPedra.h"
#include "SchemaFiles.h"
#include "core/Exception.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TSqlBackend.h"
#include "ui/ScriptedDialogs.h"
#include "vEstoqueCustom.h"
#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include "BenchWidgets.h"
#include "BenchPg.h"
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using qxbench::Fail;

int Lotes() { return qxbench::EnvInt("QX_BENCH_LOTES", 200000); }
int Marcados() { return qxbench::EnvInt("QX_BENCH_MARCADOS", 20000); }
constexpr int kPagina = 64;

struct TTarget {
  QString Name;
  std::unique_ptr<TQXSDatabase> Db;
  QString QtConnection;
};

void Exec(TDatabase& Db, const QString& Sql, const QVariantList& Valores = {}) { ExecSQLCommandDB(&Db, Sql, Valores); }

// Company 1 with two slab products, statuses, locations, classifications and suppliers; the
// lots 1..N, each with its stone row and one balance row; the stored filter "Marcados" of
// the first lots.
void Prepara(TTarget& T)
{
  TDatabase& Db = *T.Db;
  RunSchema(Db, SchemaFiles());
  Exec(Db,
       QStringLiteral("INSERT INTO GUSUARIO (CODUSUARIO, NOME, STATUS, DATAINICIO, CONFIRMABTNOK) VALUES ('ANA', "
                      "'Ana Lima', 1, :1, 1)"),
       {QDateTime(QDate(2024, 3, 1), QTime(8, 0))});
  const char* const linhas[] = {
      "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (1, 'Pedra Azul', '11', 'Pedra Azul SA')",
      "INSERT INTO GSISTEMA (CODSISTEMA, NOMESISTEMA) VALUES ('T', 'Rochas')",
      "INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR) VALUES (1, 'T', 'ANA', 1)",
      "INSERT INTO GPARAMS (UPCASELOGIN, PAIS) VALUES ('F', 'BRA')",
      "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, CODTB1FAT) VALUES (1, 11, '01.002', 'Chapa "
      "Preta', '02'), (1, 12, '01.003', 'Chapa Branca', '02')",
      "INSERT INTO TSTATUSLOTEPRD (IDSTATUS, DESCRICAO, BLOQUEADO) VALUES (1, 'Disponível', 0), (2, 'Reservado', 0)",
      "INSERT INTO ZLOCALIZACAO (CODCOLIGADA, CODLOCALIZACAO, DESCRICAO, ATIVO) VALUES (1, 'P1', 'Pátio 1', 1), (1, "
      "'P2', 'Pátio 2', 1)",
      "INSERT INTO ZCLASSIFICACAO (CODCLASSIFICACAO, DESCRICAO) VALUES ('A', 'Extra'), ('B', 'Comercial')",
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, CGCCFO, CIDADE, CODETD, PAGREC, ATIVO) VALUES (1, "
      "'C001', 'Pedreira Norte', 'Pedreira Norte', '11.222.333/0001-44', 'Cachoeiro', 'ES', 3, 1)",
      "INSERT INTO ZPARAMETROS (CODCOLIGADA, DIGITOSLOTE, PERMITEBOTAOTODOS) VALUES (1, 3, 1)",
      "INSERT INTO GFILTROS (CODCOLIGADA, ID, CODAPLICACAO, TABELA, DESCRICAO, CODUSUARIO, CONVERTIDO) VALUES (1, 80, "
      "'Z', 'ZLOTEPRDCOMPL', 'Marcados', 'ANA', 'W32')",
  };
  for (const char* l : linhas)
    Exec(Db, QString::fromUtf8(l));
  Exec(Db,
       QStringLiteral("INSERT INTO GCONDICAO (CODCOLIGADA, IDFILTRO, ID, ORDEM, CAMPO, OPERADOR, VALOR, "
                      "OPERADORLOGICO) VALUES (1, 80, 1, 1, 'IDLOTE', '<=', :1, 'E')"),
       {QString::number(Marcados())});
  // the lots, made by the server
  const QString serie =
      QStringLiteral("WITH RECURSIVE S(N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM S WHERE N < %1) ").arg(Lotes());
  Db.Execute(serie + QStringLiteral("INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, NUMLOTE, IDSTATUS, IDPRD, DATAENTRADA, "
                                    "CODCFO, CODCOLCFO) SELECT 1, N, 'L' || N, 1 + N % 2, 11 + N % 2, ?, 'C001', 1 "
                                    "FROM S"),
             {{QDateTime(QDate(2026, 3, 2), QTime(8, 0)), ftDateTime}});
  Db.Execute(serie + QStringLiteral("INSERT INTO ZLOTEPRDCOMPL (CODCOLIGADA, IDLOTE, RGLOTE, DESCRICAOLOTE, IDPRD, "
                                    "NUMBLORIGEM, CODCLASSIFICACAO, COMPRIMENTOLIQUIDO, ALTURALIQUIDA, "
                                    "ESPESSURALIQUIDA, QUANTIDADELIQUIDA, COMPRIMENTOBRUTO, ALTURABRUTA, "
                                    "ESPESSURABRUTA, QUANTIDADEBRUTA, PESOBRUTO, PESOLIQUIDO, CODLOCALIZACAO, "
                                    "CODCAVALETE, USERNAME) SELECT 1, N, 'B' || (N / 40) || '-' || (N % 40), "
                                    "'CHAPA GRANITO', 11 + N % 2, 'B' || (N / 40), CASE WHEN N % 3 = 0 THEN 'B' "
                                    "ELSE 'A' END, 2.9, 1.8, 0.02, 5.22, 3.0, 1.9, 0.03, 5.7, 110 + N % 7, 100 + N % "
                                    "5, CASE WHEN N % 2 = 0 THEN 'P1' ELSE 'P2' END, 'CV' || (N / 30), 'ANA' FROM S"),
             {});
  Db.Execute(serie + QStringLiteral("INSERT INTO TLOTEPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, IDLOTE, "
                                    "SALDOFISICO2) SELECT 1, 11 + N % 2, 1, '01', N, 5.22 FROM S"),
             {});
  if (T.Name == QLatin1String("PostgreSQL"))
    Db.Execute(QStringLiteral("VACUUM ANALYZE"), {});
  else
    Db.Execute(QStringLiteral("ANALYZE"), {});
}

// One session over the target: logged in as ANA on company 1, the stone windows registered.
void Sessao(TTarget* T)
{
  static bool registrado = false;
  TQXSApplication* app = QXSApplication();
  CodSistema = QStringLiteral("T");
  PlenorbContext = std::make_shared<TPlenorbContext>();
  app->SetDatabase(T->Db.get());
  DefaultDatabaseName = T->Db->DatabaseName;
  SetDefaultConnection(T->Db.get());
  LoginProc = [](bool, TDatabase*) { UsuarioAtual.CodUsuario = QStringLiteral("ANA"); };
  app->Login(false);
  app->SetCodColigada(1);
  app->SetDataBase(QDate(2026, 3, 2));
  LimpaCachesModulo();
  if (!registrado) {
    RegistraPedra();
    RegistraFiltros();
    registrado = true;
  }
}

// Every modal window goes to Passo; the previous hook comes back at the end.
struct TGancho {
  TModalFormHook Anterior;
  explicit TGancho(TModalFormHook Passo) : Anterior(SetModalFormHook(std::move(Passo))) {}
  ~TGancho() { SetModalFormHook(Anterior); }
};

// The view opened from its menu target, the filter dialog answered with the stored filter
// Filtro ("Todos": every lot); the grid's first page painted.
TfvEstoqueCustom* AbreVisao(const QString& Filtro)
{
  {
    TGancho gancho([&](TForm* F) {
      if (auto* d = qobject_cast<TDlgGFiltros*>(F)) {
        if (Filtro == QLatin1String("Todos"))
          d->btnTodos->click();
        else if (d->SelectFilter(Filtro))
          d->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
      }
      if (F->ModalResult() == mrNone)
        Fail(QStringLiteral("janela aberta: ") + F->Caption());
    });
    TfQXSMDI::RunTarget(QStringLiteral("TfvEstoqueCustom"));
  }
  TfvEstoqueCustom* v = fvEstoqueCustom;
  if (!v || !v->q->Active())
    Fail(QStringLiteral("visão não aberta"));
  v->Grid->viewport()->repaint();
  return v;
}

void FechaVisao()
{
  if (fvEstoqueCustom) {
    fvEstoqueCustom->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    delete fvEstoqueCustom;
  }
}

// What the grid shows on its first page.
qint64 PrimeiraPagina(TfvEstoqueCustom* V)
{
  qint64 n = 0;
  QAbstractItemModel* m = V->Grid->model();
  for (int l = 0; l < std::min(kPagina, m->rowCount()); ++l)
    for (int c = 0; c < m->columnCount(); ++c)
      n += m->index(l, c).data().toString().size();
  return n;
}

void BM_Abre(benchmark::State& State, TTarget* T)
{
  Sessao(T);
  qint64 check = 0;
  for (auto _ : State) {
    TfvEstoqueCustom* v = AbreVisao(QStringLiteral("Todos"));
    check += PrimeiraPagina(v);
    State.PauseTiming();
    if (v->Grid->model()->rowCount() < kPagina)
      Fail(QStringLiteral("linhas na grade: %1").arg(v->Grid->model()->rowCount()));
    State.counters["lidas"] = v->q->LoadedRecordCount();
    FechaVisao();
    State.ResumeTiming();
  }
  benchmark::DoNotOptimize(check);
}

// The view's statement as the backend runs it, for company 1.
QString SqlBare(TTarget* T, const QString& Ordem, const QString& Limite)
{
  QStringList nomes;
  QString texto = SqlEstoqueCustom() + Ordem;
  texto.replace(QLatin1String(":COLIGADA"), QLatin1String("1"));
  const QString sql = TParams::ParseSQL(texto, nomes);
  return T->Db->Backend()->AdaptStatement(sql) + Limite;
}

void BM_AbreBare(benchmark::State& State, TTarget* T)
{
  const QString sql = SqlBare(T, OrdemEstoqueCustom(), QStringLiteral(" LIMIT %1").arg(kPagina));
  QSqlQuery q(QSqlDatabase::database(T->QtConnection, false));
  qint64 check = 0;
  for (auto _ : State) {
    if (!q.exec(sql))
      Fail(q.lastError().text());
    int linhas = 0;
    while (q.next()) {
      ++linhas;
      for (int c = 0; c < q.record().count(); ++c)
        check += q.value(c).toString().size();
    }
    if (linhas != kPagina)
      Fail(QStringLiteral("linhas: %1").arg(linhas));
  }
  benchmark::DoNotOptimize(check);
}

void BM_Ordena(benchmark::State& State, TTarget* T)
{
  Sessao(T);
  TfvEstoqueCustom* v = AbreVisao(QStringLiteral("Todos"));
  QHeaderView* h = v->Grid->horizontalHeader();
  const int coluna = 3;  // "Produto"
  if (v->Grid->Columns(coluna)->Title.Caption != QLatin1String("Produto"))
    Fail(QStringLiteral("coluna: ") + v->Grid->Columns(coluna)->Title.Caption);
  const QPoint centro(h->sectionViewportPosition(coluna) + h->sectionSize(coluna) / 2, h->height() / 2);
  qint64 check = 0;
  for (auto _ : State) {
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, centro);
    v->Grid->viewport()->repaint();
    check += PrimeiraPagina(v);
  }
  benchmark::DoNotOptimize(check);
  FechaVisao();
}

void BM_Totais(benchmark::State& State, TTarget* T)
{
  Sessao(T);
  TfvEstoqueCustom* v = AbreVisao(QStringLiteral("Marcados"));
  QElapsedTimer relogio;
  relogio.start();
  v->SelecionarTodos->trigger();
  State.counters["marca_ms"] = double(relogio.elapsed());
  if (v->Grid->SelectedRows().size() != Marcados())
    Fail(QStringLiteral("marcados: %1").arg(v->Grid->SelectedRows().size()));
  TTotaisSelecao t;
  for (auto _ : State)
    t = v->CalculaTotais();
  if (t.Unidades != Marcados())
    Fail(QStringLiteral("unidades: %1").arg(t.Unidades));
  State.counters["m2"] = t.MedLiquida;
  State.SetItemsProcessed(State.iterations() * Marcados());
  FechaVisao();
}

void BM_TotaisBare(benchmark::State& State, TTarget* T)
{
  QSqlQuery q(QSqlDatabase::database(T->QtConnection, false));
  const QString sql =
      QStringLiteral(
          "SELECT SUM(Z.QUANTIDADELIQUIDA), SUM(Z.QUANTIDADEBRUTA), SUM(COALESCE(Z.PESOBRUTO, 0)), "
          "SUM(COALESCE(Z.PESOLIQUIDO, 0)), COUNT(*) FROM TLOTEPRD T JOIN ZLOTEPRDCOMPL Z ON Z.IDLOTE = "
          "T.IDLOTE AND Z.CODCOLIGADA = T.CODCOLIGADA LEFT JOIN TLOTEPRDLOC L ON L.IDLOTE = T.IDLOTE AND "
          "L.CODCOLIGADA = T.CODCOLIGADA WHERE T.CODCOLIGADA = 1 AND Z.IDLOTE <= %1")
          .arg(Marcados());
  for (auto _ : State) {
    if (!q.exec(sql) || !q.next())
      Fail(q.lastError().text());
    if (q.value(4).toInt() != Marcados())
      Fail(QStringLiteral("contados: %1").arg(q.value(4).toInt()));
  }
  State.SetItemsProcessed(State.iterations() * Marcados());
}

}  // namespace

int main(int argc, char** argv)
{
  return qxbench::RunWidgetBench<TTarget>(argc, argv, QStringLiteral("qxbench_estoquepedra"), Prepara, 5,
                                          {{"abre", BM_Abre},
                                           {"abre_bare", BM_AbreBare},
                                           {"ordena", BM_Ordena},
                                           {"totais", BM_Totais},
                                           {"totais_bare", BM_TotaisBare}});
}
