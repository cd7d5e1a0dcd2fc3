/*
 * Runs the real main window offscreen, logs in through its own dialog and drives it with synthetic
 * keys and clicks. RodaBenchPrograma hands the two targets to RunBenchProgram, which opens and
 * prepares them before any benchmark runs; Entra then gives the program logged in over one target,
 * keeping a single TPrograma alive at a time. Modal windows are answered from the queue Passos, so
 * a step must be queued before the action that opens its window. Much of the state is global to
 * the process, which is why TPrograma's destructor undoes what its constructor installed.
 */
#pragma once
// The whole program over one benchmark database: its registrations, main window and mestre
// logged in on company 1; modal windows go to the steps queued, in order. For benchmarks that
// drive windows as a user does.
#include "MDRegistro.h"
#include "MDdFiltroMovimento.h"
#include "MDvMovimento.h"
#include "Main.h"
#include "ModuloShell.h"
#include "PLGeraTags.h"
#include "PLmPlenorb.h"
#include "PLmSecurity.h"
#include "Programa.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSFirstData.h"
#include "SchemaFiles.h"
#include "db/SchemaRunner.h"
#include "QXSControls.h"
#include "QXSData.h"
#include "QXSLoginDlg.h"
#include "QXSLookup.h"
#include "QXSMDI.h"
#include "QuarrodexEC.h"
#include "SelColigada.h"
#include "UserAutz.h"
#include "db/TDatabase.h"
#include "ui/ScriptedDialogs.h"
#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtCore/QTemporaryDir>
#include "BenchMain.h"
#include "BenchPg.h"
#include <deque>
#include <functional>
#include <memory>
#include <unistd.h>

namespace qxbench {

// Only one may exist at a time: it replaces the modal hook, the main form, the current user and
// the current company of the process.
struct TPrograma {
  TScriptedDialogService Dialogos;
  // Points to Dialogos and is declared after it, so it is destroyed first.
  std::unique_ptr<TDialogServiceScope> Escopo;
  TUserAutz Autorizacao;
  TMainform* Frame = nullptr;
  // The data module found in dmQXSData once the main form is made; it is deleted separately, after
  // Frame.
  QPointer<TdmQXSData> FrameDm;
  // Objects other than forms made by the constructor. An entry turns null if its object is deleted
  // elsewhere, and deleting it is then harmless.
  QList<QPointer<QObject>> Globais;
  // One step per modal window, the front one next.
  std::deque<std::function<void(TForm*)>> Passos;
  TModalFormHook Anterior;

  explicit TPrograma(const QString& Alias, TDatabase* Db)
  {
    Dialogos.OnFailure = [](const QString& F) { Fail(F); };
    Escopo = std::make_unique<TDialogServiceScope>(&Dialogos);
    // A second target must not start with the company and user left by the first.
    ColigadaAtual = TColigadaAtual();
    UsuarioAtual = TUsuarioAtual();
    // Registrations are made once per process, while a TPrograma is made for each change of
    // target. The flag is set only after the second group, further down.
    static bool registrado = false;
    if (!registrado) {
      RegistraShell();
      RegistraModuloBase();
    }
    // The hook captures this, so the destructor has to put the former one back.
    Anterior = SetModalFormHook([this](TForm* F) {
      if (Passos.empty())
        Fail(QStringLiteral("janela modal sem passo: ") + F->Caption());
      // Taken off the queue before it runs, so a modal window opened by the step itself finds the
      // following step at the front.
      auto passo = std::move(Passos.front());
      Passos.pop_front();
      passo(F);
      // A step has to close its window with a result; otherwise the program ends here instead of
      // waiting for a user.
      if (F->ModalResult() == mrNone)
        Fail(QStringLiteral("o passo deixou a janela aberta: ") + F->Caption());
    });
    // the style the program's start installs
    InstalaEstiloPrograma();
    Frame = CreateForm<TMainform>();
    FrameDm = dmQXSData;
    Application->SetMainForm(Frame);
    // The alias changes with the target while the database name stays fixed, so what refers to
    // that name reaches whichever target is current.
    Frame->Union->AliasName = Alias;
    Frame->Union->DatabaseName = QStringLiteral("ZOVIZER");
    InstalaLeitorNiveis(QXSApplication()->Permission);
    InstalaLeitoresDireitos(QXSApplication()->Permission);
    InstalaUserAutz(&Autorizacao);
    ConsultaColigadas()->DatabaseName = QStringLiteral("ZOVIZER");
    QXSApplication()->CompanyQuery = ConsultaColigadas();
    if (!registrado) {
      RegistraVersaoAcessoDados();
      RegistraPrograma();
      registrado = true;
    }
    // Made ahead of the loop and given the application, not the frame; the destructor deletes it
    // through dmSecurity.
    EnsureGlobalObject(QStringLiteral("TdmSecurity"), QCoreApplication::instance());
    // The two names skipped belong to the main form and its data module, already in hand. Forms
    // are made too but not kept in Globais.
    for (const QString& name : GlobalObjectNames())
      if (name != QLatin1String("TMainform") && name != QLatin1String("TdmQXSData"))
        if (QObject* o = EnsureGlobalObject(name, Frame))
          if (!qobject_cast<TForm*>(o))
            Globais << o;
    ConcedePerfilGeral(Db, QStringLiteral("T"));
    // Queued before ConectaBanco, since the login opens within that call and an empty queue ends
    // the program.
    Passos.push_back([](TForm* F) {
      auto* d = qobject_cast<TfQXSLogin*>(F);
      if (!d)
        Fail(QStringLiteral("esperava o login: ") + F->Caption());
      d->eUsuario->setText(QStringLiteral("mestre"));
      d->eSenha->setText(QStringLiteral("mestre"));
      d->eConfirmacao->setText(QString());
      d->ImageOK->click();
    });
    Frame->ConectaBanco();
    // The prepared rows belong to company 1, so a login that lands elsewhere must not go on to be
    // measured.
    if (QXSApplication()->GetCodColigada() != 1)
      Fail(QStringLiteral("coligada"));
    Frame->Show();
    QCoreApplication::processEvents();
  }
  ~TPrograma()
  {
    // Windows close first, while the user is still logged in and the main window exists.
    FechaJanelas();
    for (const QPointer<QObject>& o : Globais)
      delete o.data();
    if (QXSApplication()->IsLogged())
      QXSApplication()->Logout();
    ConsultaColigadas()->Close();
    QXSApplication()->CompanyQuery = nullptr;
    Application->SetMainForm(nullptr);
    delete Frame;
    delete FrameDm.data();
    if (dmSecurity)
      delete dmSecurity;
    InstalaUserAutz(nullptr);
    SetModalFormHook(Anterior);
  }

  void FechaJanelas()
  {
    for (QMdiSubWindow* s : Frame->MdiClient->subWindowList())
      if (auto* f = qobject_cast<TForm*>(s->widget())) {
        // Without its handler a window cannot refuse to close, nor ask a question for which no
        // step is queued.
        f->OnCloseQuery = nullptr;
        f->Close();
      }
    // Qt does not promise to run deferred deletes in processEvents, so they are sent explicitly
    // and the closed windows are really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }

  // The first movement list among the open windows, or null when there is none.
  TfvMovimento* Visao() const
  {
    for (QMdiSubWindow* s : Frame->MdiClient->subWindowList())
      if (auto* v = qobject_cast<TfvMovimento*>(s->widget()))
        return v;
    return nullptr;
  }

  static void Digita(QWidget* Controle, const QString& Texto)
  {
    // The window is made active and the control focused as by a click, so the keys arrive as a
    // user's would.
    QApplication::setActiveWindow(Controle->window());
    Controle->setFocus(Qt::MouseFocusReason);
    if (auto* e = qobject_cast<QLineEdit*>(Controle))
      e->selectAll();
    QTest::keyClicks(Controle, Texto);
    // Tab moves the focus on, so whatever the control does when it is left happens too.
    QTest::keyClick(Controle, Qt::Key_Tab);
  }

  // The list the command opens with the type at branch 1, shown.
  TfvMovimento* Abre(const char* Comando, const QString& Tipo)
  {
    // The filter opens inside trigger below, so its step has to be waiting by then.
    Passos.push_back([Tipo](TForm* F) {
      auto* d = qobject_cast<TfdFiltroMovimento*>(F);
      if (!d)
        Fail(QStringLiteral("esperava o filtro: ") + F->Caption());
      Digita(d->cbTipoMov, Tipo);
      Digita(d->cbCodFilial, QStringLiteral("1"));
      d->btnOk->click();
    });
    QAction* a = Frame->Item(QString::fromLatin1(Comando));
    if (!a || !a->isEnabled())
      Fail(QStringLiteral("comando ") + QLatin1String(Comando));
    a->trigger();
    QCoreApplication::processEvents();
    TfvMovimento* v = Visao();
    if (!v)
      Fail(QStringLiteral("a lista não abriu"));
    return v;
  }
};

// The program's schema and first data, mestre's password left as it is, branch 1 and a fiscal
// year over every date.
inline void PreparaEmpresa(TDatabase& Db)
{
  RunSchema(Db, SchemaFiles());
  // Comes before the UPDATE below, which changes only users that already exist.
  if (!GravaDadosIniciais(&Db))
    Fail(QStringLiteral("dados iniciais"));
  const auto exec = [&Db](const QString& Sql, const QVariantList& Valores = {}) {
    ExecSQLCommandDB(&Db, Sql, Valores);
  };
  // A password change demanded at login would open a modal window with no step queued for it.
  exec(QStringLiteral("UPDATE GUSUARIO SET OBRIGAALTERARSENHA = 'F'"));
  exec(
      QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA) VALUES (1, 1, 'Matriz', "
                     "'Matriz Pedras')"));
  // The branch is bound as a null of type integer, and the dates run from 2000 to 2099.
  exec(QStringLiteral("INSERT INTO DEXERCICIONATUREZA (CODCOLIGADA, ID_EXERCICIO, CODFILIAL, DATAINICIAL, DATAFINAL, "
                      "DESCRICAO, MASCARATABELANAT) VALUES (1, 1, :1, :2, :3, 'Exercício', '#.###.##')"),
       {QVariant(QMetaType(QMetaType::Int)), QDateTime(QDate(2000, 1, 1), QTime(0, 0)),
        QDateTime(QDate(2099, 12, 31), QTime(0, 0))});
}

// The company with a purchase type 1.2.01 of that name, its location 01.001, a supplier C001
// and the unit M2; the item's product code is typed in the code mode given.
inline void PreparaCompra(TDatabase& Db, const char* Nome, const char* QualCodigoIt)
{
  PreparaEmpresa(Db);
  const QString tipo = QStringLiteral("1.2.01");
  for (const char* tabela : {"TTMV", "TITMTMV", "TTMVEXT"})
    ExecSQLCommandDB(&Db,
                     QStringLiteral("INSERT INTO %1 (CODCOLIGADA, CODTMV) VALUES (1, :1)").arg(QLatin1String(tabela)),
                     {tipo});
  // The gross, subtotal and net formulas all name ZERO, inserted further down with the text 0, so
  // they cost next to nothing to evaluate.
  ExecSQLCommandDB(&Db,
                   QStringLiteral(
                       "UPDATE TTMV SET NOME = :1, CODLOC = '01.001', CODFRMBRUTO = 'ZERO', CODFRMSUBTOTAL = "
                       "'ZERO', CODFRMLIQUIDO = 'ZERO' WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'"),
                   {QString::fromUtf8(Nome)});
  ExecSQLCommandDB(&Db,
                   QStringLiteral("UPDATE TITMTMV SET EDICAOPRECO = 'E', QUALTIPOUNID = 'B', QUALCODIGOIT = :1, "
                                  "BUSCARPRECOEM = 1 WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'"),
                   {QString::fromLatin1(QualCodigoIt)});
  // Among these are mestre's rights on the type, and M2 as its own base unit with factor 1.
  for (const char* sql : {
           "INSERT INTO TUSRTMV (CODCOLIGADA, CODTMV, CODUSUARIO, CONSULTAR, INCLUIR, ALTERAR, EXCLUIR) VALUES (1, "
           "'1.2.01', 'mestre', 1, 1, 1, 1)",
           "INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'ZERO', 'ZERO', '0')",
           "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'C001', 'Pedreira "
           "Norte', 'Pedreira Norte', 2, 1)",
           "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01.001', 'Pátio')",
           "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('M2', 'Metro Quadrado', 'M2', 1)",
       })
    ExecSQLCommandDB(&Db, QString::fromUtf8(sql), {});
}

// A database of such a benchmark: the program's alias and a bare Qt connection to the same
// database, both open before it is prepared.
struct TAlvoPrograma {
  QString Name;
  QString Alias;
  // Owned here; Entra makes it the default connection while this target is current.
  std::unique_ptr<TQXSDatabase> Db;
  // Only the name is kept: Qt's registry holds the connection until ReleaseWithQt removes it.
  QString QtConnection;
  bool Pg = false;
};
using TPreparaAlvo = std::function<void(TAlvoPrograma&)>;

inline std::unique_ptr<TAlvoPrograma> AlvoSqlite(QTemporaryDir& Dir, const TPreparaAlvo& Prepara)
{
  auto t = std::make_unique<TAlvoPrograma>();
  t->Name = QStringLiteral("SQLite");
  t->Alias = QStringLiteral("QXBENCH_SQLITE");
  const QString file = Dir.filePath(QStringLiteral("bench.db"));
  t->Db = OpenAlias(t->Alias, QStringLiteral("SQLITE"), {QStringLiteral("DATABASE NAME=") + file});
  t->QtConnection = QStringLiteral("bench_qt_sqlite");
  OpenQtSqlite(file, t->QtConnection);
  Prepara(*t);
  return t;
}

// Database names the run's own PostgreSQL database (the process id is added).
inline std::unique_ptr<TAlvoPrograma> AlvoPg(const QString& Database, const TPreparaAlvo& Prepara)
{
  // With qxbench and process id 4321 the name is qxbench_4321, so runs side by side on one server
  // do not share a database.
  const TPgServer& s = PgOwnDatabase(QStringLiteral("%1_%2").arg(Database).arg(getpid()));
  auto t = std::make_unique<TAlvoPrograma>();
  t->Name = QStringLiteral("PostgreSQL");
  t->Alias = QStringLiteral("QXBENCH_PG");
  t->Pg = true;
  t->Db = OpenAlias(t->Alias, QStringLiteral("POSTGRESQL"), s.AliasParams());
  t->QtConnection = QStringLiteral("bench_qt_pg");
  QSqlDatabase db = AddQtPg(s, t->QtConnection);
  // AddQtPg only sets the connection up, so it is opened here.
  if (!db.open())
    Fail(db.lastError().text());
  Prepara(*t);
  return t;
}

// The program logged in over the target, made again when the target changes.
inline std::unique_ptr<TPrograma>& ProgramaAtual()
{
  // One instance for the whole process, returned by reference so that Entra and the teardown can
  // reset it.
  static std::unique_ptr<TPrograma> p;
  return p;
}
inline TPrograma& Entra(TAlvoPrograma* T)
{
  static TAlvoPrograma* atual = nullptr;
  if (!ProgramaAtual() || atual != T) {
    // The old program must be gone before the new one is built. A plain assignment would build
    // first, and the old destructor would then remove the new one's main form and hook.
    ProgramaAtual().reset();
    // The constructor connects and logs in, so the target's connection has to be the default by
    // then.
    SetDefaultConnection(T->Db.get());
    ProgramaAtual() = std::make_unique<TPrograma>(T->Alias, T->Db.get());
    atual = T;
  }
  return *ProgramaAtual();
}

// The main of such a benchmark: offscreen, the program's folders in a temporary root, the
// two targets, the benchmarks Register adds for each, and the teardown.
inline int RodaBenchPrograma(int argc, char** argv, const TPreparaAlvo& Prepara, const QString& BancoPg,
                             const std::function<void(TAlvoPrograma&, const std::string&)>& Register)
{
  // The lambdas below capture nothing and reach the arguments through these statics.
  static QTemporaryDir* raiz = nullptr;
  static TPreparaAlvo prepara;
  static QString bancoPg;
  prepara = Prepara;
  bancoPg = BancoPg;
  TBenchProgram<TAlvoPrograma> p;
  // Start runs before the QApplication is made, which is when Qt chooses its platform.
  p.Start = [] { qputenv("QT_QPA_PLATFORM", "offscreen"); };
  p.Prepare = [](QTemporaryDir& Dir) {
    // Made inside the run's folder and held by pointer, so Finish decides when it is removed.
    raiz = new QTemporaryDir(Dir.filePath(QStringLiteral("raiz-XXXXXX")));
    qputenv("QX_ROOT", raiz->path().toUtf8());
  };
  p.Sqlite = [](QTemporaryDir& Dir) { return AlvoSqlite(Dir, prepara); };
  p.Pg = [] { return AlvoPg(bancoPg, prepara); };
  p.Register = Register;
  p.AfterRun = [] {
    // The program's destructor still closes queries and logs out, so it must run before the
    // connections are released.
    ProgramaAtual().reset();
    // Drops the application's reference to the database before ReleaseWithQt destroys it.
    QXSApplication()->SetDatabase(nullptr);
  };
  p.Release = [](TAlvoPrograma& T) { ReleaseWithQt(T); };
  p.Finish = [] {
    delete raiz;
    raiz = nullptr;
  };
  return RunBenchProgram<QApplication>(argc, argv, p);
}

}  // namespace qxbench
