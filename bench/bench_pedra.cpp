// Receiving and selling slabs by lot through the stone forms, against bare prepared
// statements writing the same rows in one transaction, in one run, on SQLite (a temporary
// file) and on PostgreSQL when QX_TEST_PG holds a connection text:
//   recebe:      a purchase item of a slab product; the lot insertion view opened as the
//                item's stone button opens it, "Novo", QX_BENCH_CHAPAS slabs (5,000) typed
//                into the creation form and "Criar", "Confirmar", then the movement stored
//                through the movement store with its stock effect
//   recebe_bare: the same lot, stone, complementary, work, item-lot and balance rows
//                (TLOTEPRD, ZLOTEPRDCOMPL, TLOTEPRDCOMPL, ZTEMPLOTE, TITMLOTEPRD,
//                TLOTEPRDLOC) and the location's balance, prepared, in one transaction
//   seleciona:      a sale item of a slab product; the lot selection opened by its menu
//                   target, the filter answered with "Todos", every available slab
//                   (QX_BENCH_SELECAO, 2,000) moved into "Selecionados" and confirmed
//                   into the item
//   seleciona_bare: the same work (ZTEMPLOTE2) and item-lot (TITMLOTEPRD) rows, prepared,
//                   in one transaction
#include "DlgGFiltros.h"
#include "FiltroServices.h"
#include "InsereCustom.h"
#include "LotesCustom.h"
#include "MDArmazenaMovimento.h"
#include "MDEstoqueInterface.h"
#include "MDFORMUL.h"
#include "MDParametros.h"
#include "MDRegistroEstoque.h"
#include "MDRequisicoesMovimento.h"
#include "MDMovimentoServ.h"
#include "MDmMovimento.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "QXSMDI.h"
#include "RegistroPedra.h"
#include "SchemaFiles.h"
#include "core/Exception.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TSqlBackend.h"
#include "ui/ScriptedDialogs.h"
#include "vInsercaoLotes.h"
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include "BenchWidgets.h"
#include "BenchPg.h"
#include <benchmark/benchmark.h>
#include <memory>
#include <unistd.h>

namespace {

using qxbench::Fail;

// The stone forms are driven by a hook that receives each modal window and types, clicks or
// answers in it, while bare benches write comparable rows with prepared statements. Prepara stocks
// the slabs to be sold once per target; Sessao then points the program's globals at that target at
// the start of each form bench. Counters in TTarget outlive a single call, so movement and lot
// numbers do not repeat when the library calls a bench again. Form benches check row counts on
// each pass and end the program on a mismatch.
int Chapas() { return qxbench::EnvInt("QX_BENCH_CHAPAS", 5000); }
// Prepara stocks this many slabs and both selection benches expect exactly that number, so the
// variable must not change during the run.
int Selecao() { return qxbench::EnvInt("QX_BENCH_SELECAO", 2000); }

struct TTarget {
  QString Name;
  std::unique_ptr<TQXSDatabase> Db;
  QString QtConnection;
  // Increased before use, so the first purchase is C00001 and the first sale V00001.
  int Compras = 0;
  int Vendas = 0;
  // Shared by both bare benches, so their item-lot rows never carry the same movement id.
  int ProximoBare = 5000000;
  // Starts far above the stocked slabs, whose ids begin at 900001, so new lots do not meet them.
  int ProximoLoteBare = 20000000;
};

void Exec(TDatabase& Db, const QString& Sql, const QVariantList& Valores = {}) { ExecSQLCommandDB(&Db, Sql, Valores); }

// The type's columns, each written to whichever of the type's three tables holds it.
void Tipo(TDatabase& Db, const QString& CodTmv, const QList<QPair<const char*, QVariant>>& Colunas)
{
  // The type is created before the rights and the series that name it.
  qxbench::NovoTipoMov(Db, CodTmv, Colunas);
  qxbench::DireitosTipoMov(Db, CodTmv,
                           {"INCLUIR", "ALTERAR", "EXCLUIR", "CANCELAR", "LANCAR", "FATURAR", "ATIVAR", "IMPRIMIR",
                            "ALTERARDEPOISIMP", "REABRIR", "CONSULTAR", "COPIAR", "CONTABILIZAR", "REIMPRIMIR",
                            "ESTORNARCONTAB", "INCLUIRPORFAT", "ALTERARDEPOISEMAIL", "EMAIL"});
  Exec(Db, QStringLiteral("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, :1, 'A', 1)"),
       {CodTmv});
}

// The company buying slabs (product 11) through 1.2.01 and selling slabs (product 12, in
// stock by hand) through 2.2.01, at branch 1, location "01".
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
      "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('M2', 'Metro Quadrado', 'M2', 1)",
      "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, CODTB1FAT, CONTROLADOPORLOTE, ESPESSURA, "
      "CODUNDCONTROLE, ULTIMONIVEL) VALUES (1, 11, '01.002', 'Chapa Preta', '02', 1, 0.02, 'M2', 1)",
      "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, CODTB1FAT, CONTROLADOPORLOTE, ESPESSURA, "
      "CODUNDCONTROLE, ULTIMONIVEL) VALUES (1, 12, '01.003', 'Chapa Branca', '02', 1, 0.02, 'M2', 1)",
      "INSERT INTO ZPARAMETROS (CODCOLIGADA, CODTABTIPOPRD, SALDODISPONIVEL) VALUES (1, 'TTB1', 2)",
      "INSERT INTO ZPARAMTIPOPRD (CODCOLIGADA, TIPOPRD, CODTBFAT, DESCRICAO) VALUES (1, 2, '02', 'Chapas')",
      "INSERT INTO ZPARAMTMV (CODCOLIGADA, CODTMV, INCLUIRNOVOSLOTES) VALUES (1, '1.2.01', 1)",
      "INSERT INTO ZPARAMTMV (CODCOLIGADA, CODTMV, INCLUIRNOVOSLOTES, CONTROLASTATUS) VALUES (1, '2.2.01', 1, 0)",
      "INSERT INTO TSTATUSLOTEPRD (IDSTATUS, DESCRICAO, BLOQUEADO) VALUES (1, 'Disponível', 0)",
      "INSERT INTO TSTATUSDISPTMV (CODCOLIGADA, CODTMV, IDSTATUS) VALUES (1, '2.2.01', 1)",
      "DELETE FROM zPAR",
      "INSERT INTO zPAR (CODCOLIGADA, NUMDECVALORES, ARREDOUTRUNCA, NUMDECSALDO, NUMDECCUSTO) VALUES (1, 2, 'A', 4, "
      "2)",
      "INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'ZERO', 'ZERO', '0')",
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'C001', 'Pedreira "
      "Norte', 'Pedreira Norte', 3, 1)",
  };
  // Runs in list order, which matters for zPAR: its rows are deleted first, so the one inserted
  // after is the only one.
  for (const char* l : linhas)
    Exec(Db, QString::fromUtf8(l));
  // Gross, subtotal and net all use the formula ZERO, whose text is 0, so the movement totals do
  // not depend on the slabs.
  const QList<QPair<const char*, QVariant>> comuns{{"CODLOC", "01"},           {"QUALTIPOUNID", "E"},
                                                   {"QUALCODIGOIT", "0"},      {"BUSCARPRECOEM", 1},
                                                   {"CADASTRAUNID", 1},        {"EDICAOPRECO", "E"},
                                                   {"FLAGDATAMOV", "0"},       {"CODFRMBRUTO", "ZERO"},
                                                   {"CODFRMSUBTOTAL", "ZERO"}, {"CODFRMLIQUIDO", "ZERO"}};
  // Both lists start as copies of the common columns and then differ only in the lot and balance
  // columns added below.
  auto entrada = comuns, saida = comuns;
  entrada << QPair<const char*, QVariant>{"CONSISTELOTE", 1} << QPair<const char*, QVariant>{"EFEITOSALDOA2", "A"};
  saida << QPair<const char*, QVariant>{"EFEITOSALDOA2", "D"};
  Tipo(Db, QStringLiteral("1.2.01"), entrada);
  Tipo(Db, QStringLiteral("2.2.01"), saida);

  // the slabs on sale: product 12 in stock at location "01", bulk
  const int n = Selecao();
  // One transaction holds three inserts per slab, 6,000 for the default 2,000, instead of a commit
  // for each.
  Db.StartTransaction();
  for (int i = 1; i <= n; ++i) {
    // BM_SelecionaBare works out the same ids again as 900000 + i, so the two must change
    // together.
    const int id = 900000 + i;
    Exec(Db,
         QStringLiteral("INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, IDPRD, NUMLOTE, IDSTATUS) VALUES (1, :1, 12, :2, "
                        "1)"),
         {id, QStringLiteral("V1.%1").arg(i, 4, 10, QChar(u'0'))});
    // The net quantity 5.22 is 2.9 times 1.8, the length and height in the same row.
    Exec(Db,
         QStringLiteral("INSERT INTO ZLOTEPRDCOMPL (CODCOLIGADA, IDLOTE, RGLOTE, IDPRD, QUANTIDADELIQUIDA, "
                        "CODCLASSIFICACAO, PESOLIQUIDO, PESOBRUTO, COMPRIMENTOLIQUIDO, ALTURALIQUIDA, "
                        "ESPESSURALIQUIDA, QTDUND, NUMBLORIGEM, CONFIRMADO) VALUES (1, :1, :2, 12, 5.22, 'A', 100, "
                        "110, 2.9, 1.8, 0.02, 1, 'V1', 1)"),
         {id, QStringLiteral("V1.%1").arg(i, 4, 10, QChar(u'0'))});
    // This balance repeats the 5.22; BM_Seleciona expects the item's quantity to be the sum of it
    // over all slabs.
    Exec(Db,
         QStringLiteral("INSERT INTO TLOTEPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, IDLOTE, SALDOFISICO2) VALUES "
                        "(1, 12, 1, '01', :1, 5.22)"),
         {id});
  }
  Db.Commit();
  // a database in use has its planner statistics of the stock it holds (PostgreSQL's
  // autovacuum keeps them); rows written just now have none yet
  for (const char* t : {"TLOTEPRD", "ZLOTEPRDCOMPL", "TLOTEPRDLOC"})
    if (const QString sql = Db.Backend()->AnalyzeStatement(QLatin1String(t)); !sql.isEmpty())
      Db.Execute(sql, {});
}

// One session over the target: logged in as ANA on company 1, working day, registrations.
void Sessao(TTarget* T)
{
  // Registrations belong to the process, not to the target, so they are made once although this
  // function runs at the start of every form bench.
  static bool registrado = false;
  TQXSApplication* app = QXSApplication();
  CodSistema = QStringLiteral("T");
  PlenorbContext = std::make_shared<TPlenorbContext>();
  // Application, default name and default connection must all name the same target, as the other
  // backend may have been in use just before.
  app->SetDatabase(T->Db.get());
  DefaultDatabaseName = T->Db->DatabaseName;
  SetDefaultConnection(T->Db.get());
  // Stands in for the login window and only sets the user; it has to be in place before Login is
  // called.
  LoginProc = [](bool, TDatabase*) { UsuarioAtual.CodUsuario = QStringLiteral("ANA"); };
  app->Login(false);
  app->SetCodColigada(1);
  app->SetDataBase(QDate(2026, 3, 2));
  // Comes after the change of database, so that nothing kept from the previous session is used in
  // this one.
  LimpaCachesModulo();
  if (!registrado) {
    RegistraArmazenamentoMovimento();
    RegistraEstoque();
    RegistraPedra();
    RegistraFiltros();
    registrado = true;
  }
}

// Dialogs answered in order; any other dialog ends the program.
struct TRoteiro {
  // Declared before Escopo, which takes its address; destruction runs the other way, so the scope
  // ends while the service still exists.
  TScriptedDialogService Servico;
  TDialogServiceScope Escopo{&Servico};
  TRoteiro()
  {
    // A failure reported by the scripted service stops the bench instead of being measured.
    Servico.OnFailure = [](const QString& F) { Fail(F); };
  }
};

// Sets the movement type before opening the movements of that type. Both callers run it with the
// clock paused.
std::unique_ptr<TdmMovimento> Modulo(const QString& CodTmv)
{
  LimpaCachesModulo();
  auto m = std::make_unique<TdmMovimento>();
  m->Servico()->DefineTipoMovimento(CodTmv, 1);
  m->AbreMovimentos(CodTmv, 1);
  return m;
}

TField* Campo(TDataSet* D, const char* Nome) { return D->FieldByName(QLatin1String(Nome)); }

// Leaves a movement still being inserted with one posted item. The header is not posted here: the
// caller either saves the whole or cancels it.
void NovoMovimento(TdmMovimento* M, const QString& Numero, int IdPrd)
{
  // The branch is given to the service before Insert, so it is already known when the new row is
  // started.
  M->Serv()->SetCodFilial(1);
  M->TMov()->Insert();
  Campo(M->TMov(), "NUMEROMOV")->SetAsString(Numero);
  Campo(M->TMov(), "CODCOLCFO")->SetAsInteger(1);
  Campo(M->TMov(), "CODCFO")->SetAsString(QStringLiteral("C001"));
  Campo(M->TMov(), "CODFILIAL")->SetAsInteger(1);
  Campo(M->TMov(), "CODLOC")->SetAsString(QStringLiteral("01"));
  const QDateTime dia(QDate(2026, 3, 2), QTime(0, 0));
  Campo(M->TMov(), "DATAEMISSAO")->SetAsDateTime(dia);
  Campo(M->TMov(), "DATASAIDA")->SetAsDateTime(dia);
  M->TItmMov()->Append();
  Campo(M->TItmMov(), "IDPRD")->SetAsInteger(IdPrd);
  // A starting value only; in the sale, confirming the slabs replaces it with their total.
  Campo(M->TItmMov(), "QUANTIDADE")->SetAsFloat(1);
  Campo(M->TItmMov(), "PRECOUNITARIO")->SetAsFloat(50);
  M->TItmMov()->Post();
}

// Every modal window the steps open goes to Passo; the previous hook comes back at the end.
struct TGancho {
  // Filled by the constructor with the hook that was in force, which SetModalFormHook returns; the
  // destructor puts it back however the block is left.
  TModalFormHook Anterior;
  explicit TGancho(TModalFormHook Passo) : Anterior(SetModalFormHook(std::move(Passo))) {}
  ~TGancho() { SetModalFormHook(Anterior); }
};

// Times one purchase from opening the lot view to storing the movement. Making the movement,
// checking the stock and freeing the module happen with the clock paused.
void BM_Recebe(benchmark::State& State, TTarget* T)
{
  Sessao(T);
  tTFormula motor(T->Db->DatabaseName, QStringLiteral("T"), 1);
  const int n = Chapas();
  // opening the view, "Novo" with "Criar", "Confirmar", storing
  double fases[4] = {};
  for (auto _ : State) {
    State.PauseTiming();
    const int compra = ++T->Compras;
    std::unique_ptr<TdmMovimento> m = Modulo(QStringLiteral("1.2.01"));
    NovoMovimento(m.get(), QStringLiteral("C%1").arg(compra, 5, 10, QChar(u'0')), 11);
    // The item is put back into edit before the lot view opens on it; it is posted again after the
    // lots are confirmed.
    m->TItmMov()->Edit();
    State.ResumeTiming();
    int listados = 0;
    QElapsedTimer relogio;
    relogio.start();
    {
      // The hook is entered again while it is still running: the click on btnnovo opens the
      // creation form, which is handled by the second branch before the click returns. So fases[1]
      // covers the whole creation, and listados is read once the lots exist.
      TGancho gancho([&](TForm* F) {
        if (auto* v = qobject_cast<TfvInsercaoLotes*>(F)) {
          // restart returns the milliseconds since the last start and begins the next phase, so
          // the phases follow each other without a gap.
          fases[0] += relogio.restart();
          QTest::mouseClick(v->btnnovo, Qt::LeftButton);
          listados = v->qLista->RecordCount();
          fases[1] += relogio.restart();
          // The answer is in force only within this block; the script must exist before the click
          // that raises the question.
          TRoteiro r;
          r.Servico.Answer(mrOk, QStringLiteral("Confirma as alterações ?"));
          QTest::mouseClick(v->SpeedButton3, Qt::LeftButton);
          fases[2] += relogio.restart();
        } else if (auto* f = qobject_cast<TfInsereCustom*>(F)) {
          // The block name carries the purchase number (R1, R2), so each purchase creates lots
          // under its own block.
          QTest::keyClicks(f->vbloco, QStringLiteral("R%1").arg(compra));
          // keyClicks adds to the text already in the field, so the old count is cleared first.
          f->vUnidades->clear();
          QTest::keyClicks(f->vUnidades, QString::number(n));
          // Typed with a decimal comma, as a user would. 2.9 by 1.8 gives 5.22 for each slab, or
          // 26,100 for 5,000.
          QTest::keyClicks(f->COMPRIMENTOLIQUIDO, QStringLiteral("2,900"));
          QTest::keyClicks(f->ALTURALIQUIDA, QStringLiteral("1,800"));
          // A click toggles the box, so it is made only when the box is not yet checked.
          if (!f->cbCopia->isChecked())
            QTest::mouseClick(f->cbCopia, Qt::LeftButton);
          TRoteiro r;
          // The text, with its trailing space, is the question the form asks.
          r.Servico.Answer(mrOk, QStringLiteral("Confirma a criação dos lotes ? "));
          QTest::mouseClick(f->btnCriar, Qt::LeftButton);
        }
        // A window that neither branch knows, or that did not close on the steps above, still has
        // no result here; the bench stops rather than wait for a user.
        if (F->ModalResult() == mrNone)
          Fail(QStringLiteral("janela aberta: ") + F->Caption());
      });
      // Opens the lot view and returns after it closes, so the hook has done all its work by the
      // next line.
      RotinaCustomizadaItem(m.get(), nullptr);
    }
    // Also catches a view that never opened, since listados would still be 0.
    if (listados != n)
      Fail(QStringLiteral("lotes listados: %1").arg(listados));
    m->TItmMov()->Post();
    // Restarted after the item's Post, so that Post counts in the total time but in none of the
    // four phases.
    relogio.restart();
    m->Salvar();
    fases[3] += relogio.elapsed();
    const int idMov = m->IdMovGravado();
    State.PauseTiming();
    // Counts the lots tied to this movement that have a positive balance, which shows that the
    // save reached the stock and not only the item.
    const int saldos =
        ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM TLOTEPRDLOC L JOIN TITMLOTEPRD I ON I.CODCOLIGADA = "
                                    "L.CODCOLIGADA AND I.IDLOTE = L.IDLOTE WHERE I.IDMOV = :1 AND L.SALDOFISICO2 > 0"),
                     {idMov}, 0)
            .toInt();
    if (saldos != n)
      Fail(QStringLiteral("lotes em estoque: %1").arg(saldos));
    // Freed while the clock is paused, so closing the module is not counted.
    m.reset();
    // The clock must be running again when the loop comes round or ends.
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations() * n);
  // Same order as the indexes of fases; each counter is the mean time of its phase in milliseconds
  // per purchase.
  const char* const nomes[] = {"abre_ms", "cria_ms", "confirma_ms", "grava_ms"};
  for (int i = 0; i < 4; ++i)
    State.counters[nomes[i]] = fases[i] / State.iterations();
  // A running total rather than a figure per pass, because purchases stay in the database.
  State.counters["m2"] = ExecSQLValor(QStringLiteral("SELECT SALDOFISICO2 FROM TPRDLOC WHERE IDPRD = 11 AND "
                                                     "CODFILIAL = 1 AND CODLOC = '01'"),
                                      {}, 0)
                             .toDouble();
}

// A set of prepared queries on one Qt connection. Comandos is declared after Db, so the queries
// are destroyed before the handle.
struct TBare {
  QSqlDatabase Db;
  // The queries are held by pointer, so the addresses Prepara hands out stay valid when the vector
  // grows.
  std::vector<std::unique_ptr<QSqlQuery>> Comandos;
  QSqlQuery* Prepara(const char* Sql)
  {
    Comandos.push_back(std::make_unique<QSqlQuery>(Db));
    if (!Comandos.back()->prepare(QString::fromLatin1(Sql)))
      Fail(Comandos.back()->lastError().text());
    return Comandos.back().get();
  }
  // Binds by position from 0, so the list must follow the order of the question marks and have as
  // many values.
  static void Executa(QSqlQuery* Q, const QVariantList& V)
  {
    for (int i = 0; i < V.size(); ++i)
      Q->bindValue(i, V.at(i));
    if (!Q->exec())
      Fail(Q->lastError().text());
  }
  void Inicia()
  {
    if (!Db.transaction())
      Fail(Db.lastError().text());
  }
  void Fim()
  {
    if (!Db.commit())
      Fail(Db.lastError().text());
  }
};

// Writes six rows per slab and one balance update per purchase: 30,001 statements for 5,000 slabs.
// Statements are prepared before the loop, so only binding, running and the transaction are timed.
void BM_RecebeBare(benchmark::State& State, TTarget* T)
{
  const int n = Chapas();
  TBare b{QSqlDatabase::database(T->QtConnection, false), {}};
  QSqlQuery* lote = b.Prepara(
      "INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, IDSTATUS, NUMLOTE, DATAENTRADA, DATAFABRICACAO, IDPRD, "
      "NUMLOTEFABRICANTE) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
  // The underscore is needed: compl is a reserved word in C++, another spelling of the ~ operator.
  QSqlQuery* compl_ = b.Prepara("INSERT INTO TLOTEPRDCOMPL (CODCOLIGADA, IDLOTE) VALUES (?, ?)");
  // The fixed values 1, 0, 0 and the final 1 are in the text, so 24 columns take only 20 bound
  // values.
  QSqlQuery* pedra = b.Prepara(
      "INSERT INTO ZLOTEPRDCOMPL (CODCOLIGADA, IDLOTE, RGLOTE, COMPRIMENTOLIQUIDO, ALTURALIQUIDA, ESPESSURALIQUIDA, "
      "QUANTIDADELIQUIDA, IDMOV, NSEQITMMOV, COMPRIMENTOBRUTO, ALTURABRUTA, ESPESSURABRUTA, QUANTIDADEBRUTA, "
      "NUMBLORIGEM, IDLOTEORIGEM, ULTIMOUSUARIO, USERNAME, ULTIMAALTERACAO, QTDUND, RESERVADO, BAIXADO, "
      "IDAPONTAPRODUCAO, IDPRD, CONFIRMADO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 0, 0, ?, "
      "?, 1)");
  QSqlQuery* temp = b.Prepara(
      "INSERT INTO ZTEMPLOTE (CODCOLIGADA, IDLOTE, RGLOTE, COMPRIMENTO, ALTURA, ESPESSURA, TOTAL, IDMOV, "
      "NSEQITMMOV, IDSTATUS, IDPRD, ZIDSEQ, CONFIRMADO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)");
  QSqlQuery* item =
      b.Prepara("INSERT INTO TITMLOTEPRD (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE, QUANTIDADE2) VALUES (?, ?, ?, ?, ?)");
  QSqlQuery* saldo = b.Prepara(
      "INSERT INTO TLOTEPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, IDLOTE, SALDOFISICO2) VALUES (?, ?, ?, ?, ?, "
      "?)");
  // Adds the whole purchase in one step after the slab loop instead of once per slab.
  QSqlQuery* local = b.Prepara(
      "UPDATE TPRDLOC SET SALDOFISICO2 = SALDOFISICO2 + ? WHERE CODCOLIGADA = ? AND IDPRD = ? AND CODFILIAL = ? AND "
      "CODLOC = ?");
  const QDateTime dia(QDate(2026, 3, 2), QTime(0, 0));
  const QString usuario = QStringLiteral("ANA"), loc = QStringLiteral("01");
  for (auto _ : State) {
    const int idMov = ++T->ProximoBare;
    const QString bloco = QStringLiteral("X%1").arg(idMov);
    b.Inicia();
    for (int i = 1; i <= n; ++i) {
      const int id = ++T->ProximoLoteBare;
      // Gives numbers such as X5000001.01. The padding only fills up to two digits, so slab 100
      // keeps all three.
      const QString numero = bloco + u'.' + QString::number(i).rightJustified(2, u'0');
      const double m2 = 5.22;
      b.Executa(lote, {1, id, QVariant(), numero, dia, dia, 11, bloco});
      b.Executa(compl_, {1, id});
      b.Executa(pedra, {1,   id,   numero, 2.9,   1.8, 0.02,    m2,      idMov, 1, 2.9,
                        1.8, 0.02, m2,     bloco, id,  usuario, usuario, dia,   i, 11});
      // The empty QVariant stores a null status, and the last value is the slab's position in the
      // purchase.
      b.Executa(temp, {1, id, numero, 2.9, 1.8, 0.02, m2, idMov, 1, QVariant(), 11, i});
      b.Executa(item, {1, idMov, 1, id, m2});
      b.Executa(saldo, {1, 11, 1, loc, id, m2});
    }
    // The sum of the balances written above: 5.22 for each of the n slabs.
    b.Executa(local, {n * 5.22, 1, 11, 1, loc});
    b.Fim();
  }
  State.SetItemsProcessed(State.iterations() * n);
}

// Only the two steps inside the selection form are timed. The clock is paused at the top of each
// pass, started when the form is ready and paused again once it is confirmed.
void BM_Seleciona(benchmark::State& State, TTarget* T)
{
  Sessao(T);
  tTFormula motor(T->Db->DatabaseName, QStringLiteral("T"), 1);
  const int n = Selecao();
  // moving every slab into "Selecionados", confirming
  double fases[2] = {};
  for (auto _ : State) {
    State.PauseTiming();
    const int venda = ++T->Vendas;
    std::unique_ptr<TdmMovimento> m = Modulo(QStringLiteral("2.2.01"));
    NovoMovimento(m.get(), QStringLiteral("V%1").arg(venda, 5, 10, QChar(u'0')), 12);
    m->TItmMov()->Edit();
    // RunTarget receives just a name, so the movement is handed over through this global, which
    // must be set before the form opens.
    dmMovimentoI = m.get();
    int selecionados = 0;
    {
      TGancho gancho([&](TForm* F) {
        // This filter dialog comes before the selection form and is answered with the clock still
        // paused.
        if (auto* d = qobject_cast<TDlgGFiltros*>(F)) {
          d->btnTodos->click();
        } else if (auto* f = qobject_cast<TfLotesCustom*>(F)) {
          // Checked before timing: a different number of available slabs would make the result
          // incomparable with the bare bench.
          if (f->qDisp->RecordCount() != n)
            Fail(QStringLiteral("lotes disponíveis: %1").arg(f->qDisp->RecordCount()));
          State.ResumeTiming();
          QElapsedTimer relogio;
          relogio.start();
          QTest::mouseClick(f->btnRemoveAll, Qt::LeftButton);
          // Read before confirming, while the form's selected list is still open.
          selecionados = f->qSel->RecordCount();
          fases[0] += relogio.restart();
          TRoteiro r;
          r.Servico.Answer(mrOk, QStringLiteral("Confirma a Seleção ? "));
          QTest::mouseClick(f->btnConf, Qt::LeftButton);
          fases[1] += relogio.elapsed();
          // Pairs with the start above, so whatever the form does while closing is left out.
          State.PauseTiming();
        }
        if (F->ModalResult() == mrNone)
          Fail(QStringLiteral("janela aberta: ") + F->Caption());
      });
      // Opens the form by its registered name, as the menu does, and returns when it has closed.
      TfQXSMDI::RunTarget(QStringLiteral("TfLotesCustom"));
    }
    // Would still be 0 if the selection form had not appeared.
    if (selecionados != n)
      Fail(QStringLiteral("lotes selecionados: %1").arg(selecionados));
    const double quantidade = Campo(m->TItmMov(), "QUANTIDADE")->AsFloat();
    // 5.22 has no exact binary form and a sum of many gathers rounding, hence the tolerance. For
    // 2,000 slabs the expected quantity is 10,440.
    if (qAbs(quantidade - n * 5.22) > 1e-6)
      Fail(QStringLiteral("quantidade do item: %1").arg(quantidade));
    // the sale is left unsaved: its work rows go, the slabs stay on sale
    m->TItmMov()->Cancel();
    m->TMov()->Cancel();
    // There is no condition, so every work row in the table goes and the next pass starts from
    // none.
    Exec(*T->Db, QStringLiteral("DELETE FROM ZTEMPLOTE2"));
    // Cleared before the module is destroyed, so the global never points at a freed object.
    dmMovimentoI = nullptr;
    m.reset();
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations() * n);
  // Each phase total is divided by the number of passes, giving milliseconds per sale.
  State.counters["seleciona_ms"] = fases[0] / State.iterations();
  State.counters["confirma_ms"] = fases[1] / State.iterations();
}

// Two inserts per slab, 4,000 for the default count, in one transaction per pass. The stock
// balance is not touched, so the same slabs serve every pass.
void BM_SelecionaBare(benchmark::State& State, TTarget* T)
{
  const int n = Selecao();
  TBare b{QSqlDatabase::database(T->QtConnection, false), {}};
  QSqlQuery* temp = b.Prepara(
      "INSERT INTO ZTEMPLOTE2 (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD, IDLOTE, TOTAL) VALUES (?, ?, ?, ?, ?, ?)");
  QSqlQuery* item = b.Prepara(
      "INSERT INTO TITMLOTEPRD (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE, QUANTIDADE2, QUANTIDADEARECEBER) VALUES (?, ?, "
      "?, ?, ?, ?)");
  for (auto _ : State) {
    // A new movement id per pass keeps each pair of movement and slab from being written twice.
    const int idMov = ++T->ProximoBare;
    b.Inicia();
    for (int i = 1; i <= n; ++i) {
      // The same ids Prepara gave the slabs on sale.
      const int id = 900000 + i;
      b.Executa(temp, {1, idMov, 1, 12, id, 5.22});
      b.Executa(item, {1, idMov, 1, id, 5.22, 5.22});
    }
    b.Fim();
  }
  State.SetItemsProcessed(State.iterations() * n);
}

}  // namespace

// The receiving benches work on product 11 and the selling ones on product 12, so slabs received
// never enter the count of available slabs that the selection checks.
int main(int argc, char** argv)
{
  return qxbench::RunWidgetBench<TTarget>(argc, argv, QStringLiteral("qxbench_pedra"),
                                          [](TTarget& T) { Prepara(*T.Db); }, 3,
                                          {{"recebe", BM_Recebe},
                                           {"recebe_bare", BM_RecebeBare},
                                           {"seleciona", BM_Seleciona},
                                           {"seleciona_bare", BM_SelecionaBare}});
}
