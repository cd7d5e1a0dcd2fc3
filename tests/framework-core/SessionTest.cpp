/*
 * Drives login, company selection and logout of the application object against a test database,
 * and checks what is left when a step fails. The fixture stores one user with rights in several
 * companies, replaces the login dialog, and connects a recording permission service and the
 * application's events to one shared log. Tests can therefore compare the exact order of
 * notifications as well as the resulting state. The failure tests force an error at a chosen step
 * and expect the earlier session back in the application object, the connection context, the
 * context values and the stored user row. The last two tests need no database.
 */
#include "SessionFixture.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "QXSPermission.h"
#include "QXSUserSetup.h"
#include "SchemaFiles.h"
#include "core/Exception.h"
#include "db/SchemaRunner.h"
#include "db/TField.h"
#include "ui/ScriptedDialogs.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QStatusBar>
#include <gtest/gtest.h>

namespace {

using Log = QStringList;

// The permission service: records what it is told, with what the connection context and
// the context values held at that moment; refuses when asked to.
class TRecordingPermission : public IPermission {
public:
  // Keeps a reference to the caller's list, so that list must live as long as calls are made.
  explicit TRecordingPermission(Log& L) : FLog(L) {}
  // Refuses each call until it is cleared again, unlike FailOnCall.
  bool Fail = false;
  int FailOnCall = 0;  // refuses only this call (counted from 1)
  // Runs on until a test resets it, and does not advance while Fail is set.
  int Calls = 0;
  void NivelGrupoRelatorio(int, int& Nivel1, int& Nivel2) override { Nivel1 = Nivel2 = 0; }
  void NotifySession(const QString& CodUsuario, const QString& CodSistema, int CodColigada) override
  {
    // A context value that was never set is logged as empty text, so "valores )" differs from
    // "valores 0", where company 0 has been selected.
    FLog << QStringLiteral("permissao %1 %2 %3 (ctx %4, valores %5)")
                .arg(CodUsuario, CodSistema)
                .arg(CodColigada)
                .arg(PlenorbQX()->CodColigada)
                .arg(PlenorbContext->GetValue(QStringLiteral("Global.CodColigada")).toString());
    // The entry is logged before the refusal, so refused calls appear in the log too. With
    // FailOnCall at 2, the first call raises the count to 1 and passes, and the second raises it
    // to 2 and throws. At 0 it never matches, since the count is at least 1 here.
    if (Fail || ++Calls == FailOnCall)
      throw Exception(QStringLiteral("Serviço de permissão recusou"));
  }

private:
  Log& FLog;
};

class Session : public qxtest::SessionDbTest {
protected:
  void SetUp() override
  {
    // The base class must run first, as the lines below already use Db, Main and App.
    SessionDbTest::SetUp();
    // ANA may use companies 1 and 2 in system T, but company 3 only in system F. SUPERVISOR is 2
    // for company 1 and 1 for company 2, and only company 2 has masks; the tests rely on these
    // differences.
    const char* rows[] = {
        "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (1, 'Pedra Azul', '1', 'Pedra Azul SA')",
        "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (2, 'Mármore Sul', '2', 'Mármore Sul SA')",
        "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (3, 'Granito Norte', '3', 'Granito SA')",
        "INSERT INTO GSISTEMA (CODSISTEMA, NOMESISTEMA) VALUES ('T', 'Rochas')",
        "INSERT INTO GSISTEMA (CODSISTEMA, NOMESISTEMA) VALUES ('F', 'Financeiro')",
        "INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR) VALUES (1, 'T', 'ANA', 2)",
        "INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR) VALUES (2, 'T', 'ANA', 1)",
        "INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR) VALUES (3, 'F', 'ANA', 1)",
        "INSERT INTO GDEPPAR (CODCOLIGADA, MASCARADEP) VALUES (2, '##.##')",
        "INSERT INTO GCCUPAR (CODCOLIGADA, MASCARACC) VALUES (2, '#.###.##')",
        "INSERT INTO GPARAMS (UPCASELOGIN, PAIS) VALUES ('t', 'BRA')",
    };
    // The user is inserted before the GPERMIS rows that name it. Its last company is 2, so the
    // login test can tell whether that value is used or overwritten.
    ExecSQLCommandDB(Db,
                     "INSERT INTO GUSUARIO (CODUSUARIO, NOME, STATUS, DATAINICIO, CONFIRMABTNOK, ULTIMACOLIGADA) "
                     "VALUES ('ANA', 'Ana Lima', 1, :1, 1, 2)",
                     {QDateTime(QDate(2024, 3, 1), QTime(8, 0))});
    for (const char* sql : rows)
      ExecSQLCommandDB(Db, sql, {});

    Permission = std::make_shared<TRecordingPermission>(Events);

    Companies.DatabaseName = Main->DatabaseName;
    // NOLOCK is an SQL Server hint, so these tests also depend on the query class coping with it
    // on the databases they run on.
    Companies.SQL << QStringLiteral(
        "SELECT   C.* FROM   GPERMIS P(NOLOCK),   GCOLIGADA C(NOLOCK) WHERE   P.CODSISTEMA = "
        ":CODSISTEMA AND   P.CODUSUARIO IN ( :CODUSUARIO) AND   P.CODCOLIGADA = C.CODCOLIGADA");
    App.Permission = Permission;
    // The application gets the address of the fixture's own query, so both work on the same
    // dataset and Companies must stay alive while App uses it.
    App.CompanyQuery = &Companies;
    App.OnAfterConnect = [this](QObject*) { Events << QStringLiteral("conectou"); };
    App.OnAfterLogin = [this](QObject*) { Events << QStringLiteral("login"); };
    App.OnChangeColigada = [this](QObject*) { Events << QStringLiteral("coligada %1").arg(App.GetCodColigada()); };
    App.OnAfterLogout = [this](QObject*) { Events << QStringLiteral("logout"); };
    // Stands in for the login dialog and fills in just the user code; name, status and the other
    // user data must then be loaded by Login.
    LoginProc = [this](bool First, TDatabase*) {
      Events << QStringLiteral("dialogo %1").arg(First);
      UsuarioAtual.CodUsuario = QStringLiteral("ANA");
    };
  }
  void TearDown() override
  {
    // The query is closed before the base class takes down the database it reads from.
    Companies.Close();
    SessionDbTest::TearDown();
  }
  // Reads the stored row, not the application's memory, so a test can check what was really
  // written.
  QVariant UserColumn(const char* Column)
  {
    return ExecSQLValorDB(Db,
                          QStringLiteral("SELECT %1 FROM GUSUARIO WHERE CODUSUARIO = 'ANA'").arg(QLatin1String(Column)),
                          {}, QVariant());
  }

  // Shared by the permission service and the application events, so the entries show the order
  // across both.
  Log Events;
  std::shared_ptr<TRecordingPermission> Permission;
  TQXSQuery Companies;
};

TEST_P(Session, LoginLeavesNoCompanySelected)
{
  QXSUserSetup()->Lines = QStringList{"[USUARIO]", "Barra=TRUE"};  // the previous user's text
  App.Login(true);
  // The service is told twice. The first call announces the user, before any company value is set;
  // the second comes from selecting company 0 after OnAfterLogin, and by then the value reads 0.
  EXPECT_EQ(Events, Log({"dialogo 1", "conectou", "permissao ANA T 0 (ctx 0, valores )", "login",
                         "permissao ANA T 0 (ctx 0, valores 0)", "coligada 0"}));
  EXPECT_TRUE(App.IsLogged());
  EXPECT_EQ(App.GetCodColigada(), 0);  // even with a last company stored
  EXPECT_FALSE(App.IsSupervisor());
  EXPECT_EQ(UsuarioAtual.Nome, QStringLiteral("Ana Lima"));
  EXPECT_EQ(UsuarioAtual.Status, 1);
  EXPECT_EQ(UsuarioAtual.DataInicio, QDate(2024, 3, 1));
  EXPECT_TRUE(UsuarioAtual.ConfirmaBtnOk);
  EXPECT_TRUE(QXSUserSetup()->Lines.isEmpty());
  EXPECT_EQ(PlenorbQX()->CodUsuario, QStringLiteral("ANA"));
  EXPECT_EQ(PlenorbQX()->CodSistema, QStringLiteral("T"));
  EXPECT_EQ(PlenorbContext->GetCodUsuario(), QStringLiteral("ANA"));
  EXPECT_FALSE(PlenorbContext->GetConnectionString().isEmpty());
  EXPECT_EQ(App.GetDataBase(), GetServerDate(Main.get()));
  EXPECT_EQ(PlenorbQX()->GetContextDate(), App.GetDataBase());
  // the last access is stamped with the server's date; no SQL Server settings ran here
  EXPECT_EQ(UserColumn("DATAULTIMOACESSO").toDateTime().date(), GetServerDate(Main.get()));
  // The flag is stored as a lower-case 't', which has to count as true.
  EXPECT_TRUE(App.IsUpcaseLogin());
  // Ending the login with no company must not overwrite the last company stored for the user.
  EXPECT_EQ(UserColumn("ULTIMACOLIGADA").toInt(), 2);
}

TEST_P(Session, CompanySelectionChecksPermissionsAndNotifiesInOrder)
{
  App.Login(false);
  Events.clear();
  struct Case {
    int Code;
    bool Allowed;
    bool Supervisor;
  };
  // The refused companies come between two accepted ones, so a refusal has to preserve company 1
  // and not merely the empty state after login.
  const Case cases[] = {
      {1, true, false},  // SUPERVISOR 2 is no supervisor
      {3, false, false},  // a company of another system only
      {9, false, false},  // no row at all
      {2, true, true},
  };
  // The last company accepted, which is what must still be selected after a refusal.
  int current = 0;
  for (const Case& c : cases) {
    if (!c.Allowed) {
      Events.clear();
      // A plain try block is used so that the message can be compared as well as the type.
      try {
        App.SetCodColigada(c.Code);
        ADD_FAILURE() << c.Code;
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Usuário não tem permissão para esta Coligada!"));
      }
      // The right is checked before anyone is notified, so a refused company leaves no trace in
      // the log.
      EXPECT_TRUE(Events.isEmpty()) << c.Code;
      EXPECT_EQ(App.GetCodColigada(), current);
      continue;
    }
    App.SetCodColigada(c.Code);
    current = c.Code;
    EXPECT_EQ(App.GetCodColigada(), c.Code);
    EXPECT_EQ(CurrentCodColigada(), c.Code);
    EXPECT_EQ(App.IsSupervisor(), c.Supervisor) << c.Code;
    EXPECT_EQ(UserColumn("ULTIMACOLIGADA").toInt(), c.Code);
  }
  EXPECT_EQ(App.GetNomeFantasia(), QStringLiteral("Mármore Sul"));
  EXPECT_EQ(App.QueryColigada()->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("Mármore Sul SA"));
  // When the service is called, the context and the values already show company 2; the
  // application's event follows last.
  EXPECT_EQ(Events.mid(Events.size() - 2),
            Log({"permissao ANA T 2 (ctx 2, valores 2)", "coligada 2"}));  // context, values, service, event

  Events.clear();
  App.SetCodColigada(0);  // still notifies everyone
  EXPECT_EQ(Events, Log({"permissao ANA T 0 (ctx 0, valores 0)", "coligada 0"}));
  EXPECT_FALSE(App.IsSupervisor());
  EXPECT_TRUE(App.GetNomeFantasia().isEmpty());
}

TEST_P(Session, RefusedPermissionServiceLeavesTheSessionAsItWas)
{
  App.Login(false);
  App.SetCodColigada(2);
  // Set by hand, since the masks are not loaded here, to show that a refused change restores this
  // field too.
  ColigadaAtual.MascaraDep = QStringLiteral("##.##");
  Events.clear();
  // Fail stays on for the whole loop, so calls made while the old state is being put back are
  // refused as well, and the restoring must still succeed.
  Permission->Fail = true;
  // Both moving to another company and leaving the company are tried, as either one notifies the
  // service.
  for (int code : {1, 0}) {
    EXPECT_THROW(App.SetCodColigada(code), Exception);
    EXPECT_EQ(App.GetCodColigada(), 2);
    EXPECT_TRUE(App.IsSupervisor());
    EXPECT_EQ(ColigadaAtual.MascaraDep, QStringLiteral("##.##"));
    EXPECT_EQ(PlenorbQX()->CodColigada, 2);
    EXPECT_EQ(PlenorbContext->GetCodColigada(), 2);
    EXPECT_EQ(UserColumn("ULTIMACOLIGADA").toInt(), 2);
    EXPECT_EQ(App.GetNomeFantasia(), QStringLiteral("Mármore Sul"));
    EXPECT_EQ(App.QueryColigada()->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(), 2);
  }
  EXPECT_FALSE(Events.contains(QStringLiteral("coligada 1")));
  EXPECT_FALSE(Events.contains(QStringLiteral("coligada 0")));
}

TEST_P(Session, RefusedLoginLeavesTheSessionAsItWas)
{
  // A date well in the past, so that a work date left at the server's date by the failed login
  // would be noticed.
  const QDate workDate(2020, 5, 4);
  // The cases stop the login at different depths: at the service's first call, at its second call
  // for company 0, inside the dialog, and while parameters are read. The last one drops a table
  // that is not put back, so it has to stay last.
  const struct {
    const char* Name;
    std::function<void()> Arrange;
  } cases[] = {
      {"servico recusa o usuario", [this] { Permission->FailOnCall = 1; }},
      {"servico recusa a coligada 0", [this] { Permission->FailOnCall = 2; }},
      {"dialogo encerra",
       [this] {
         // The user code is already set when the dialog aborts, so the login has to undo a
         // half-filled user.
         LoginProc = [](bool, TDatabase*) {
           UsuarioAtual.CodUsuario = QStringLiteral("ANA");
           Abort();
         };
       }},
      {"usuario sem tabela de parametros", [this] { ExecSQLCommandDB(Db, "DROP TABLE GPARAMS", {}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // One case replaces the dialog, so the usual one is kept here and put back at the end of the
    // round.
    const TLoginProc dialog = LoginProc;
    // FailOnCall is compared with a running count, so the count must start at 0 in each case.
    Permission->Calls = 0;
    App.SetDataBase(workDate);
    c.Arrange();
    EXPECT_ANY_THROW(App.Login(true));
    EXPECT_FALSE(App.IsLogged());
    // These checks cover each place where the login may have left something: the user record,
    // company, dates, context, connection string and the connection itself.
    EXPECT_TRUE(UsuarioAtual.Nome.isEmpty());
    EXPECT_EQ(App.GetCodColigada(), 0);
    EXPECT_EQ(App.GetDataBase(), workDate);
    EXPECT_EQ(PlenorbQX()->GetContextDate(), workDate);
    EXPECT_TRUE(PlenorbQX()->CodUsuario.isEmpty());
    EXPECT_TRUE(PlenorbContext->GetCodUsuario().isEmpty());
    EXPECT_TRUE(PlenorbContext->GetConnectionString().isEmpty());
    EXPECT_FALSE(Main->Connected());
    Permission->FailOnCall = 0;
    LoginProc = dialog;
  }
}

TEST_P(Session, FailedCompanyChangeLeavesTheSessionAsItWas)
{
  App.Login(false);
  App.SetCodColigada(2);
  const QStringList companiesSQL = Companies.SQL;
  // Each case breaks one step and repairs it again. The two steps lie at different points of the
  // change, so different amounts of work have to be undone.
  const struct {
    const char* Name;
    std::function<void()> Arrange, Undo;
    bool CompaniesReopen;  // the company query can be put back on the old company
  } cases[] = {
      {"consulta das coligadas falha",
       [this] {
         Companies.Close();
         Companies.SQL.clear();
         // Both parameters of the real query are kept, so that the failure comes from the missing
         // table and not from filling in parameters.
         Companies.SQL << QStringLiteral(
             "SELECT * FROM GCOLIGADA_INEXISTENTE WHERE CODSISTEMA = :CODSISTEMA "
             "AND CODUSUARIO = :CODUSUARIO");
       },
       [&] {
         Companies.Close();
         Companies.SQL = companiesSQL;
       },
       false},
      {"gravacao da ultima coligada falha",
       [this] { ExecSQLCommandDB(Db, "ALTER TABLE GUSUARIO RENAME TO GUSUARIO_FORA", {}); },
       [this] { ExecSQLCommandDB(Db, "ALTER TABLE GUSUARIO_FORA RENAME TO GUSUARIO", {}); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Events.clear();
    c.Arrange();
    EXPECT_ANY_THROW(App.SetCodColigada(1));
    // Repaired before the checks, because UserColumn reads GUSUARIO.
    c.Undo();
    EXPECT_EQ(App.GetCodColigada(), 2);
    EXPECT_TRUE(App.IsSupervisor());
    EXPECT_EQ(PlenorbQX()->CodColigada, 2);
    EXPECT_EQ(PlenorbContext->GetCodColigada(), 2);
    EXPECT_EQ(UserColumn("ULTIMACOLIGADA").toInt(), 2);
    EXPECT_FALSE(Events.contains(QStringLiteral("coligada 1")));
    ASSERT_FALSE(Events.isEmpty());
    // The service must hear about company 2 again so that it does not stay on the company that
    // failed. Only the start of the entry is compared.
    EXPECT_TRUE(Events.last().startsWith(QStringLiteral("permissao ANA T 2 ")))
        << Events.last().toStdString();  // told again
    EXPECT_EQ(App.QueryColigada()->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(), 2);
    // While its SQL was broken, the company query could not be reopened on company 2, so the name
    // is checked only in the other case.
    if (c.CompaniesReopen) {
      EXPECT_EQ(App.GetNomeFantasia(), QStringLiteral("Mármore Sul"));
    }
  }
  // A normal change must still work after both failures.
  App.SetCodColigada(1);  // the session goes on
  EXPECT_EQ(App.GetNomeFantasia(), QStringLiteral("Pedra Azul"));
}

TEST_P(Session, LogoutEndsTheSession)
{
  App.Login(false);
  App.SetCodColigada(2);
  Events.clear();
  App.Logout();
  // Logout first goes back to company 0 while the user is still known, so the service receives ANA
  // with company 0 before the logout event.
  EXPECT_EQ(Events, Log({"permissao ANA T 0 (ctx 0, valores 0)", "coligada 0", "logout"}));
  EXPECT_FALSE(App.IsLogged());
  EXPECT_TRUE(PlenorbQX()->CodUsuario.isEmpty());
  EXPECT_FALSE(Main->Connected());
  Events.clear();
  App.Logout();  // nobody logged in: nothing happens
  EXPECT_TRUE(Events.isEmpty());

  // a logout the permission service refuses leaves the user in the company
  App.Login(false);
  App.SetCodColigada(2);
  Events.clear();
  Permission->Fail = true;
  EXPECT_THROW(App.Logout(), Exception);
  // Cleared so that the second logout below can succeed and end the session that the refused one
  // left open.
  Permission->Fail = false;
  EXPECT_TRUE(App.IsLogged());
  EXPECT_EQ(App.GetCodColigada(), 2);
  EXPECT_EQ(App.GetNomeFantasia(), QStringLiteral("Mármore Sul"));
  EXPECT_FALSE(Events.contains(QStringLiteral("logout")));
  App.Logout();
  EXPECT_FALSE(App.IsLogged());
  EXPECT_FALSE(Companies.Active());
}

TEST_P(Session, MasksOfTheContextsCompany)
{
  App.Login(false);
  App.SetCodColigada(2);
  LoadMascaras();
  EXPECT_EQ(ColigadaAtual.MascaraDep, QStringLiteral("##.##"));
  EXPECT_EQ(ColigadaAtual.MascaraCC, QStringLiteral("#.###.##"));
  App.SetCodColigada(1);
  // Changing the company need not touch the masks: the old value and an empty one are both
  // accepted until LoadMascaras runs.
  EXPECT_TRUE(ColigadaAtual.MascaraDep.isEmpty() || ColigadaAtual.MascaraDep == QStringLiteral("##.##"));
  LoadMascaras();
  // Company 1 has no mask rows, so loading must empty the fields and not leave those of company 2.
  EXPECT_TRUE(ColigadaAtual.MascaraDep.isEmpty());
  EXPECT_TRUE(ColigadaAtual.MascaraCC.isEmpty());
}

QX_INSTANTIATE_DB_TEST(Session);

TEST(SessionState, WithoutDatabaseAndSystemsWithHolidays)
{
  TQXSApplication app;
  try {
    app.GetDatabaseName();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Database ainda não definido"));
  }
  // CodSistema is a global that other tests share, so its value is saved and restored around the
  // loop.
  const QString saved = CodSistema;
  for (const auto& [code, uses] : {std::pair{"T", false}, {"E", true}, {"L", true}, {"U", true}, {"", false}}) {
    CodSistema = QString::fromLatin1(code);
    EXPECT_EQ(SistemaUsaFeriado(), uses) << code;
    EXPECT_EQ(EhSistemaELU(), uses) << code;
  }
  CodSistema = saved;
  // a fatal error shows its message and stops silently
  TScriptedDialogService dialogs;
  // While this scope lives, message boxes go to the scripted service, so the test neither opens a
  // window nor waits for a user.
  TDialogServiceScope scope(&dialogs);
  dialogs.Answer(mrOk, QStringLiteral("Alias não encontrado"));
  EXPECT_THROW(app.FatalError(QStringLiteral("Alias não encontrado"), 30007), EAbort);
  EXPECT_THROW(app.FatalError(QString()), EAbort);
  // FatalError ran twice but showed one dialog: with an empty message it only aborts.
  ASSERT_EQ(dialogs.Shown().size(), 1);
  EXPECT_EQ(dialogs.Shown().first().Type, mtError);
  EXPECT_EQ(dialogs.Shown().first().Buttons, TMsgDlgButtons(mbOK | mbHelp));
  EXPECT_EQ(dialogs.Shown().first().HelpCtx, 30007);

  // the schema cache is emptied, its folder kept
  QTemporaryDir root;
  // For an unset variable qgetenv returns a null array, not just an empty one. The restore below
  // uses this to choose between unsetting the variable and writing the old value back.
  const QByteArray savedRoot = qgetenv("QX_ROOT");
  qputenv("QX_ROOT", root.path().toUtf8());
  QDir().mkpath(root.path() + QStringLiteral("/PlenorbQX/Schema"));
  // One name has an extension and one has none, so the cache must be cleared whatever its files
  // are called.
  for (const char* name : {"GUSUARIO.sch", "TMOV"}) {
    QFile f(root.path() + QStringLiteral("/PlenorbQX/Schema/") + QLatin1String(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  app.ClearSchemaCache();
  EXPECT_TRUE(QDir(root.path() + QStringLiteral("/PlenorbQX/Schema")).isEmpty());
  if (savedRoot.isNull())
    qunsetenv("QX_ROOT");
  else
    qputenv("QX_ROOT", savedRoot);

  // The user record is global as well, so a copy is kept and written back at the end.
  const TUsuarioAtual user = UsuarioAtual;
  UsuarioAtual.CodUsuario = QStringLiteral("suporteqx");
  EXPECT_TRUE(app.IsUsuarioEspecial());
  UsuarioAtual.CodUsuario = QStringLiteral("ANA");
  EXPECT_FALSE(app.IsUsuarioEspecial());
  UsuarioAtual = user;
}

TEST(SessionState, ProgressAndStatusOfTheMainWindow)
{
  // QApplication keeps references to these arguments, so they are static and outlive it.
  static int argc = 1;
  static char arg0[] = "test";
  static char* argv[] = {arg0, nullptr};
  std::unique_ptr<QApplication> own;  // only for this test, when the program has none
  // A process may have only one application object, so an existing one is reused. Since own is
  // declared before the widgets, they are destroyed before it, as Qt requires.
  if (!QCoreApplication::instance())
    own = std::make_unique<QApplication>(argc, argv);
  TQXSApplication app;
  app.StepProgress();  // no bar: nothing to do
  app.SetStatusText(QStringLiteral("x"));
  QProgressBar bar;
  QStatusBar status;
  // addWidget hands the labels to the status bar, which deletes them; they must not be deleted
  // here.
  auto* first = new QLabel;
  auto* second = new QLabel;
  status.addWidget(first);
  status.addWidget(second);
  app.ProgressBar = &bar;
  app.StatusBar = &status;
  app.SetProgressMax(10);
  EXPECT_EQ(app.GetProgressPosition(), 0);
  app.StepProgress();
  // A widget that was never shown counts as hidden, so this proves that the first step made the
  // bar appear.
  EXPECT_FALSE(bar.isHidden());
  EXPECT_EQ(app.GetProgressPosition(), 1);
  // Position 0 means no work in progress and hides the bar; any later non-zero position, such as
  // 7, shows it again.
  app.SetProgressPosition(0);
  EXPECT_TRUE(bar.isHidden());
  app.SetProgressPosition(7);
  EXPECT_FALSE(bar.isHidden());
  EXPECT_EQ(bar.value(), 7);
  app.SetStatusText(QStringLiteral("Coligada: 2"));
  // Status text goes to the second label, and the first must stay untouched.
  EXPECT_EQ(second->text(), QStringLiteral("Coligada: 2"));
  EXPECT_TRUE(first->text().isEmpty());
}

}  // namespace
