#include "DbFixture.h"
#include "ShellFixture.h"
#include "Main.h"
#include "PLPluginMan.h"
#include "PlenorbQX.h"
#include "PLvFormulas.h"
#include "QXSADO.h"
#include "QXSAbout.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSDataLkp.h"
#include "QXSCrypto.h"
#include "QXSFirstData.h"
#include "QXSGeneralForms.h"
#include "QXSGerador.h"
#include "QXSHelp.h"
#include "QXSInterop.h"
#include "QXSLogin.h"
#include "QXSLoginControl.h"
#include "QXSLoginDlg.h"
#include "QXSPermission.h"
#include "QuarrodexEC.h"
#include "SchemaFiles.h"
#include "SelColigada.h"
#include "UserAutz.h"
#include "Senha.h"
#include "SessionGlobals.h"
#include "UiScript.h"
#include "core/Exception.h"
#include "db/SchemaRunner.h"
#include "db/TClientDataSet.h"
#include "db/TDatabase.h"
#include "interop/HostedObjects.h"
#include "report/ReportSystem.h"
#include "trexcel.h"
#include "os/OsInfo.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QWheelEvent>
#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>
#include <cstdlib>
#include <deque>
#include <gtest/gtest.h>

namespace {

TEST_P(Shell, FirstAccessChangesThePasswordAndEntersCompany1)
{
  qxui::Script script;
  script.Answer(mrOk, QStringLiteral("A senha deve ser trocada"));
  script.Answer(mrOk, QStringLiteral("A senha deve ter no mínimo 6 caracteres."));
  script.Answer(mrOk, QStringLiteral("Nova senha deve ser diferente da senha atual"));
  When<TfQXSLogin>([](TfQXSLogin* D) {
    EXPECT_EQ(D->Caption(), QStringLiteral("TRIVAX | Login"));
    Entra(D, QStringLiteral("mestre"), QStringLiteral("mestre"));
    // accepted, but the password must change first: the dialog stays, in change mode
    EXPECT_EQ(D->ModalResult(), mrNone);
    EXPECT_TRUE(D->ChangePasswordMode());
    EXPECT_FALSE(D->eUsuario->isEnabled());
    EXPECT_FALSE(D->eConfirmacao->isHidden());
    EXPECT_TRUE(D->eAlias->isHidden());
    Entra(D, QString(), QStringLiteral("curta"), QStringLiteral("curta"));
    EXPECT_EQ(D->ModalResult(), mrNone);
    Entra(D, QString(), QStringLiteral("mestre"), QStringLiteral("mestre"));
    EXPECT_EQ(D->ModalResult(), mrNone);
    Entra(D, QString(), QStringLiteral("granito9"), QStringLiteral("granito9"));
    EXPECT_EQ(D->ModalResult(), mrOk);
  });
  Frame->ConectaBanco();
  // one permitted company: entered without a dialog
  EXPECT_EQ(QXSApplication()->GetCodUsuario(), QStringLiteral("mestre"));
  EXPECT_EQ(QXSApplication()->GetCodColigada(), 1);
  EXPECT_EQ(Frame->Caption(), kTitulo + QStringLiteral(" | Empresa Modelo (1)"));
  EXPECT_EQ(Frame->StatusPanels[1]->text(), QStringLiteral("Usuário: MESTRE"));
  EXPECT_EQ(Frame->StatusPanels[2]->text(), QStringLiteral("BD: ") + AliasName.toUpper());
  EXPECT_EQ(Frame->VersaoFormatada(), QStringLiteral("12.1.2506 (7)"));
  EXPECT_EQ(Frame->CodColigadaModulos(), 1);
  // the new password is stored as the strong hash only, and need not change again
  EXPECT_TRUE(Valor(QStringLiteral("SELECT SENHA FROM GUSUARIO")).isNull());
  EXPECT_TRUE(
      ConfereHashSenha(Valor(QStringLiteral("SELECT SENHAHASH FROM GUSUARIO")).toString(), QStringLiteral("granito9")));
  EXPECT_EQ(Valor(QStringLiteral("SELECT OBRIGAALTERARSENHA FROM GUSUARIO")).toString(), QStringLiteral("F"));
  EXPECT_EQ(LeUltimoUsuario(), QStringLiteral("mestre"));
  // the open login is listed for the messages window until the logout
  const QString logins = QStringLiteral(
      "SELECT COUNT(*) FROM GLOGIN WHERE COMPUTERNAME = :1 AND USERNAME = :2 AND "
      "CODSISTEMA = :3 AND CLIENTTYPE = 'EXE' AND LOGINTIME IS NOT NULL");
  const QVariantList key{QxComputerName(), QStringLiteral("mestre"), QXSApplication()->GetCodSistema()};
  EXPECT_EQ(ExecSQLValorDB(Db, logins, key, QVariant()).toInt(), 1);
  Frame->Logout();
  EXPECT_EQ(ExecSQLValorDB(Db, logins, key, QVariant()).toInt(), 0);
}

TEST_P(Shell, WrongPasswordsAreRefusedCountedAndBlock)
{
  SemTroca();
  qxui::Script script;
  for (int i = 0; i < 5; ++i)
    script.Answer(mrOk, QStringLiteral("Usuário ou senha inválidos."));
  script.Answer(mrOk, QStringLiteral("Usuário ou senha inválidos."));
  script.Answer(mrOk, QStringLiteral("Usuário bloqueado"));
  script.Answer(mrYes, QStringLiteral("Deseja sair do sistema?"));
  When<TfQXSLogin>([this](TfQXSLogin* D) {
    // an unknown name gets the same answer and counts for nobody
    Entra(D, QStringLiteral("ninguem"), QStringLiteral("mestre"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT NUMLOGININVALIDO FROM GUSUARIO")).toInt(), 0);
    for (int i = 1; i <= 4; ++i) {
      Entra(D, QStringLiteral("mestre"), QStringLiteral("errada"));
      EXPECT_TRUE(D->eSenha->text().isEmpty());
      EXPECT_EQ(Valor(QStringLiteral("SELECT NUMLOGININVALIDO FROM GUSUARIO")).toInt(), i);
    }
    // a new database blocks after 5 wrong passwords
    Entra(D, QStringLiteral("mestre"), QStringLiteral("errada2"));
    Entra(D, QStringLiteral("mestre"), QStringLiteral("mestre"));
    EXPECT_EQ(D->ModalResult(), mrNone);
    D->SetModalResult(mrCancel);
  });
  EXPECT_THROW(Frame->ConectaBanco(), EAbort);
  EXPECT_FALSE(QXSApplication()->IsLogged());
}

// The user name typed in another case is the same user: its wrong tries count on its row
// and its password lets it in.
TEST_P(Shell, TheUserNameIsFoundInAnyCase)
{
  SemTroca();
  qxui::Script script;
  script.Answer(mrOk, QStringLiteral("Usuário ou senha inválidos."));
  When<TfQXSLogin>([this](TfQXSLogin* D) {
    Entra(D, QStringLiteral("MESTRE"), QStringLiteral("errada"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT NUMLOGININVALIDO FROM GUSUARIO")).toInt(), 1);
    Entra(D, QStringLiteral("Mestre"), QStringLiteral("mestre"));
    EXPECT_EQ(D->ModalResult(), mrOk);
  });
  Frame->ConectaBanco();
  EXPECT_TRUE(QXSApplication()->IsLogged());
  EXPECT_EQ(QXSApplication()->GetCodColigada(), 1);
}

// When only the test login of a private build is told to change its password, the
// dialog changes that user's password, never the one of the stored login that failed.
TEST_P(Shell, APendingPasswordChangeBelongsToTheUserThatWasToldSo)
{
  Exec(QStringLiteral("UPDATE GPARAMS SET NUMTENTLOGIN = 0"));
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO GUSUARIO (CODUSUARIO, NOME, STATUS, DATAINICIO, SENHA) "
                                  "VALUES ('outro', 'Outro', 1, :1, :2)"),
                   {QDateTime(QDate(2020, 1, 1), QTime(0, 0)), GeraChecksum(QStringLiteral("segredo"))});
  TQXSApplication* session = QXSApplication();
  struct Restore {
    TQXSApplication* S;
    bool Private;
    QString User, Password;
    ~Restore()
    {
      S->PrivateBuild = Private;
      S->TestUserName = User;
      S->TestPassword = Password;
    }
  } restore{session, session->PrivateBuild, session->TestUserName, session->TestPassword};
  session->PrivateBuild = true;
  session->TestUserName = QStringLiteral("mestre");
  session->TestPassword = QStringLiteral("mestre");
  Frame->LoginControl()->SetStoredLogin(QStringLiteral("outro"), QStringLiteral("errada"));
  When<TfQXSLogin>([](TfQXSLogin* D) {
    EXPECT_TRUE(D->ChangePasswordMode());
    EXPECT_EQ(D->eUsuario->text(), QStringLiteral("mestre"));
    Entra(D, QString(), QStringLiteral("granito9"), QStringLiteral("granito9"));
    EXPECT_EQ(D->ModalResult(), mrOk);
  });
  Frame->ConectaBanco();
  EXPECT_EQ(session->GetCodUsuario(), QStringLiteral("mestre"));
  // the stored login's user keeps its password
  EXPECT_TRUE(ConfereSenhaUsuario(Db, QStringLiteral("outro"), QStringLiteral("segredo")));
  EXPECT_TRUE(ConfereSenhaUsuario(Db, QStringLiteral("mestre"), QStringLiteral("granito9")));
}

TEST_P(Shell, ACompanyWithoutPermissionCannotBePicked)
{
  SemTroca();
  Exec(
      QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME, ATIVO) VALUES "
                     "(2, 'Pedreira Sul', '1', 'Pedreira Sul', 'T')"));
  Exec(
      QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME, ATIVO) VALUES "
                     "(3, 'Serraria', '2', 'Serraria', 'T')"));
  Exec(
      QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME, ATIVO) VALUES "
                     "(4, 'Inativa', '3', 'Inativa', 'F')"));
  Exec(QStringLiteral("DELETE FROM GPERMIS"));
  for (int c : {2, 3, 4})
    Exec(QStringLiteral("INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR) VALUES (%1, 'T', "
                        "'mestre', 0)")
             .arg(c));
  // the rows of the list: code, trade name and CNPJ of each
  auto linhas = [](TfdSelColigada* D) {
    QStringList out;
    QAbstractItemModel* m = D->Grid->model();
    for (int r = 0; r < m->rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < 3; ++c)
        cells << m->index(r, c).data().toString();
      out << cells.join(QLatin1Char('|'));
    }
    return out;
  };
  When<TfQXSLogin>([](TfQXSLogin* D) { Entra(D, QStringLiteral("mestre"), QStringLiteral("mestre")); });
  // two active companies permitted: the selection opens, without cancel at the first one;
  // the inactive company and the one not permitted are not offered
  When<TfdSelColigada>([&](TfdSelColigada* D) {
    EXPECT_EQ(linhas(D), (QStringList{"2|Pedreira Sul|1", "3|Serraria|2"}));
    EXPECT_EQ(D->Grid->Columns(3)->FieldName, QStringLiteral("CODEXTERNO"));
    EXPECT_FALSE(D->Grid->Columns(3)->Visible());
    // a list to choose from: the list view's own tools and its locate bar are hidden
    const QList<QWidget*> escondidos{D->btnNovo,    D->btnExcluir,     D->btnEditar,  D->btnConfigurar,
                                     D->btnRefresh, D->btnMultiUpdate, D->btnExecSQL, D->ToolbarLocate,
                                     D->btnReport,  D->ToolbarAction,  D->btnAjuda};
    for (QWidget* w : escondidos)
      EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_FALSE(D->btnCancelar->isEnabled());
    {
      // closing without a company asks; No keeps the list open
      qxui::Script script;
      script.Answer(mrNo, QStringLiteral(
                              "Para utilizar o sistema é necessário selecionar uma coligada.\rDeseja realmente sair?"));
      EXPECT_FALSE(D->CloseQuery());
    }
    D->Grid->selectRow(1);
    // Enter in the list selects the company of the current row
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(D->Grid, &enter);
  });
  Frame->ConectaBanco();
  EXPECT_EQ(QXSApplication()->GetCodColigada(), 3);
  EXPECT_EQ(Frame->Caption(), kTitulo + QStringLiteral(" | Serraria (3)"));
  {
    qxui::Script script;
    script.Answer(mrOk, QStringLiteral("Usuário não tem permissão para esta Coligada!"));
    // asked directly, the session refuses company 1 and keeps company 3
    RunGuarded([] { QXSApplication()->SetCodColigada(1); });
    EXPECT_EQ(QXSApplication()->GetCodColigada(), 3);
  }
  // later the list opens on the current company with cancel, and cancelling keeps it
  When<TfdSelColigada>([&](TfdSelColigada* D) {
    EXPECT_TRUE(D->btnCancelar->isEnabled());
    EXPECT_EQ(D->CodColigadaAtual(), 3);
    D->Grid->selectRow(0);
    EXPECT_EQ(D->CodColigadaAtual(), 2);
    D->btnCancelar->click();
  });
  Frame->mnuSelecionarColigadaClick();
  EXPECT_EQ(QXSApplication()->GetCodColigada(), 3);
  EXPECT_EQ(QXSApplication()->GetNomeFantasia(), QStringLiteral("Serraria"));
  // a double click picks the other one
  When<TfdSelColigada>([&](TfdSelColigada* D) {
    D->Grid->selectRow(0);
    emit D->Grid->doubleClicked(D->Grid->model()->index(0, 1));
  });
  Frame->mnuSelecionarColigadaClick();
  EXPECT_EQ(QXSApplication()->GetCodColigada(), 2);
  EXPECT_EQ(QXSApplication()->GetNomeFantasia(), QStringLiteral("Pedreira Sul"));
}

// A database that requires a newer program stops this one after the login, with the
// versions in the message; the version it requires itself lets it in.
TEST_P(Shell, OlderProgramThanTheRequiredVersionStopsAtStartUp)
{
  SemTroca();
  const QString sistema = QXSApplication()->GetCodSistema();
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE GSISTEMA SET VERSAOEXIGIDA = '12.1.2507.0' WHERE CODSISTEMA = :1"),
                   {sistema});
  When<TfQXSLogin>([](TfQXSLogin* D) { Entra(D, QStringLiteral("mestre"), QStringLiteral("mestre")); });
  {
    qxui::Script script;
    script.Answer(mrOk, QStringLiteral("Esta estação usa a versão 12.1.2506.7 do sistema, mas a base de dados exige "
                                       "a versão 12.1.2507.0 ou posterior.\rAtualize o programa para acessar a base "
                                       "de dados."));
    EXPECT_THROW(Frame->ConectaBanco(), EAbort);
  }
  QXSApplication()->Logout();
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE GSISTEMA SET VERSAOEXIGIDA = '12.1.2506.7' WHERE CODSISTEMA = :1"),
                   {sistema});
  When<TfQXSLogin>([](TfQXSLogin* D) { Entra(D, QStringLiteral("mestre"), QStringLiteral("mestre")); });
  Frame->ConectaBanco();
  EXPECT_EQ(QXSApplication()->GetCodColigada(), 1);
}

// The formula forms copy through the global data module the shell installs.
TEST_P(Shell, FormulaCopyGoesThroughTheGlobalDataModule)
{
  ASSERT_TRUE(CopiaFormulasProc());
  TdmQXSData* dm = dmQXSData;
  dmQXSData = nullptr;
  try {
    CopiaFormulasProc()(1, 2, true, false);
    ADD_FAILURE() << "copiou sem o módulo de dados";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), QStringLiteral("Data-module não criado!!!"));
  }
  dmQXSData = dm;
}

TEST_P(Shell, LogoutWithOpenWindowsIsRefused)
{
  SemTroca();
  When<TfQXSLogin>([](TfQXSLogin* D) { Entra(D, QStringLiteral("mestre"), QStringLiteral("mestre")); });
  Frame->ConectaBanco();
  auto* child = new TForm(Frame);
  child->SetCaption(QStringLiteral("Filha"));
  child->SetFormStyle(fsMDIChild);
  child->Show();
  {
    qxui::Script script;
    script.Answer(mrOk, QStringLiteral("Feche todas as janelas para continuar... "));
    script.Answer(mrOk, QStringLiteral("Feche todas as janelas para continuar... "));
    script.Answer(mrOk, QStringLiteral("Feche todas as janelas para continuar... "));
    Frame->Item(QStringLiteral("mnuLogoutLogin"))->trigger();
    Frame->Item(QStringLiteral("mnuSelecionarColigada"))->trigger();
    // the toolbar's company button is the same command
    RunGuarded([this] { Frame->imgcoligadaClick(); });
    EXPECT_EQ(script.Shown().value(0).Text, QStringLiteral("Feche todas as janelas para continuar... "));
  }
  EXPECT_TRUE(QXSApplication()->IsLogged());
  EXPECT_EQ(QXSApplication()->GetCodColigada(), 1);
  delete child;
  // the windows closed, logout and login run: the second login does not start up again
  int startups = 0, logins = 0;
  Frame->MDICtrl->OnStartup = [&](QObject*) { ++startups; };
  Frame->MDICtrl->AfterLogin = [&](QObject*) { ++logins; };
  When<TfQXSLogin>([](TfQXSLogin* D) {
    EXPECT_EQ(D->eUsuario->text(), QStringLiteral("mestre"));  // the last login name
    Entra(D, QString(), QStringLiteral("mestre"));
  });
  Frame->Item(QStringLiteral("mnuLogoutLogin"))->trigger();
  EXPECT_EQ(startups, 0);
  EXPECT_EQ(logins, 1);
  EXPECT_TRUE(QXSApplication()->IsLogged());
  // logged out, the System menu no longer offers the company selection; leaving stays on
  Frame->Logout();
  emit Frame->Menu(QStringLiteral("mnuSistema"))->aboutToShow();
  EXPECT_FALSE(Frame->Item(QStringLiteral("mnuSelecionarColigada"))->isEnabled());
  EXPECT_TRUE(Frame->Item(QStringLiteral("mnuSair"))->isEnabled());
}

TEST_P(Shell, AFailingModuleDataModuleUndoesTheCompanyChange)
{
  SemTroca();
  SegundaColigada(true);
  // the program's own module data modules come with the two of the test
  const int programa = int(ModuleCreators().size());
  int made = 0;
  RegisterModuleCreator(QStringLiteral("TdmBom"), [&](QObject* Owner) {
    ++made;
    return new QObject(Owner);
  });
  RegisterModuleCreator(QStringLiteral("TdmRuim"), [](QObject* Owner) -> QObject* {
    if (CurrentCodColigada() == 2)
      throw Exception(QStringLiteral("sem parâmetros para a empresa"));
    return new QObject(Owner);
  });
  struct Unregister {
    ~Unregister()
    {
      UnregisterModuleCreator(QStringLiteral("TdmBom"));
      UnregisterModuleCreator(QStringLiteral("TdmRuim"));
    }
  } unregister;
  When<TfQXSLogin>([](TfQXSLogin* D) { Entra(D, QStringLiteral("mestre"), QStringLiteral("mestre")); });
  When<TfdSelColigada>([](TfdSelColigada* D) { D->btnOK->click(); });  // company 1
  Frame->ConectaBanco();
  ASSERT_EQ(QXSApplication()->GetCodColigada(), 1);
  ASSERT_EQ(Frame->ModuleDataModules.size(), programa + 2);
  const QPointer<QObject> first = Frame->ModuleDataModules.at(0);
  qxui::Script script;
  script.Answer(mrOk, QStringLiteral("sem parâmetros para a empresa"));
  When<TfdSelColigada>([](TfdSelColigada* D) {
    EXPECT_TRUE(D->btnCancelar->isEnabled());
    D->Grid->selectRow(1);
    D->btnOK->click();
    // refused and undone: the dialog stays open
    EXPECT_EQ(D->ModalResult(), mrNone);
    D->btnCancelar->click();
  });
  Frame->Item(QStringLiteral("mnuSelecionarColigada"))->trigger();
  EXPECT_EQ(QXSApplication()->GetCodColigada(), 1);
  EXPECT_EQ(PlenorbQX()->CodColigada, 1);
  EXPECT_EQ(Frame->CodColigadaModulos(), 1);
  EXPECT_EQ(Frame->ModuleDataModules.size(), programa + 2);
  EXPECT_EQ(Frame->ModuleDataModules.at(0), first);  // the old modules are kept
  EXPECT_EQ(Frame->Caption(), kTitulo + QStringLiteral(" | Empresa Modelo (1)"));
}

TEST_P(Shell, ReportGroupLevelsComeFromTheProfiles)
{
  SemTroca();
  Exec(QStringLiteral("INSERT INTO GPERFIL (CODSISTEMA, CODPERFIL, NOME, STATUS) VALUES ('T', 'VENDAS', 'Vendas', 1)"));
  Exec(QStringLiteral("INSERT INTO GPERFIL (CODSISTEMA, CODPERFIL, NOME, STATUS) VALUES ('T', 'FISCAL', 'Fiscal', 1)"));
  Exec(QStringLiteral("INSERT INTO GPERFIL (CODSISTEMA, CODPERFIL, NOME, STATUS) VALUES ('T', 'VELHO', 'Velho', 0)"));
  for (const char* p : {"VENDAS", "FISCAL", "VELHO"})
    Exec(QStringLiteral("INSERT INTO GUSRPERFIL (CODCOLIGADA, CODUSUARIO, CODSISTEMA, CODPERFIL, INDICE) "
                        "VALUES (1, 'mestre', 'T', '%1', 1)")
             .arg(QLatin1String(p)));
  Exec(
      QStringLiteral("INSERT INTO RPERMIS (CODSISTEMA, CODPERFIL, GRUPORELAT, NIVELEMISSAO, NIVELALTERACAO) "
                     "VALUES ('T', 'VENDAS', 7, 3, 1)"));
  Exec(
      QStringLiteral("INSERT INTO RPERMIS (CODSISTEMA, CODPERFIL, GRUPORELAT, NIVELEMISSAO, NIVELALTERACAO) "
                     "VALUES ('T', 'FISCAL', 7, 2, 4)"));
  Exec(
      QStringLiteral("INSERT INTO RPERMIS (CODSISTEMA, CODPERFIL, GRUPORELAT, NIVELEMISSAO, NIVELALTERACAO) "
                     "VALUES ('T', 'VELHO', 7, 9, 9)"));
  When<TfQXSLogin>([](TfQXSLogin* D) { Entra(D, QStringLiteral("mestre"), QStringLiteral("mestre")); });
  Frame->ConectaBanco();
  // case: group → the two levels (an inactive profile gives nothing)
  struct Case {
    int grupo, n1, n2;
  } cases[] = {{7, 3, 4}, {8, 0, 0}};
  for (const Case& c : cases) {
    int n1 = -1, n2 = -1;
    QXSApplication()->Permission->NivelGrupoRelatorio(c.grupo, n1, n2);
    EXPECT_EQ(n1, c.n1) << c.grupo;
    EXPECT_EQ(n2, c.n2) << c.grupo;
  }
}

TEST_P(Shell, PasswordServiceUsesTheStoredTransformAndTheStrongHash)
{
  TSrvLogin srv(Db);
  Exec(QStringLiteral("UPDATE GPARAMS SET UPCASELOGIN = 'T'"));
  srv.SetSenha(QStringLiteral("mestre"), QStringLiteral("Granito9"));
  EXPECT_TRUE(Valor(QStringLiteral("SELECT SENHA FROM GUSUARIO")).isNull());
  EXPECT_TRUE(
      ConfereHashSenha(Valor(QStringLiteral("SELECT SENHAHASH FROM GUSUARIO")).toString(), QStringLiteral("GRANITO9")));
  // a right password in any case is accepted under upper-case logins, a wrong one never
  EXPECT_TRUE(srv.ConfereSenha(QStringLiteral("mestre"), QStringLiteral("granito9")));
  EXPECT_FALSE(srv.ConfereSenha(QStringLiteral("mestre"), QStringLiteral("granito8")));
  EXPECT_FALSE(srv.ConfereSenha(QStringLiteral("ninguem"), QStringLiteral("granito9")));
  // a row that still holds only the old transform is checked by it
  Exec(QStringLiteral("UPDATE GUSUARIO SET SENHAHASH = NULL, SENHA = '") + GeraChecksum(QStringLiteral("ANTIGA1")) +
       QStringLiteral("'"));
  EXPECT_TRUE(srv.ConfereSenha(QStringLiteral("mestre"), QStringLiteral("antiga1")));
  EXPECT_FALSE(srv.ConfereSenha(QStringLiteral("mestre"), QStringLiteral("antiga2")));
}

// The password change and the report password count wrong tries toward the login's
// block, and a blocked user is refused there with the login's message.
TEST_P(Shell, PasswordDialogsCountTowardTheLoginBlock)
{
  SemTroca();
  Exec(QStringLiteral("UPDATE GPARAMS SET NUMTENTLOGIN = 5, TEMPOUSRBLOQ = 15"));
  When<TfQXSLogin>([](TfQXSLogin* D) { Entra(D, QStringLiteral("mestre"), QStringLiteral("mestre")); });
  Frame->ConectaBanco();
  ASSERT_TRUE(QXSApplication()->IsLogged());
  const QString errada = QStringLiteral(
      "Senha incorreta!\r\rPor favor redigite a sua senha.\rVerifique se a tecla CAPS LOCK não está "
      "pressionada acidentalmente.");
  const QString bloqueado = MsgUsuarioBloqueado.arg(15);
  const auto contagem = [this] { return Valor(QStringLiteral("SELECT NUMLOGININVALIDO FROM GUSUARIO")).toInt(); };
  const auto mensagem = [](const std::function<void()>& Passo) {
    try {
      Passo();
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  };
  std::unique_ptr<TfdSenha> troca(CreateForm<TfdSenha>());
  const auto tenta = [&](const QString& Atual) {
    troca->cUsuario->setText(QStringLiteral("mestre"));
    troca->cSenhaAtual->setText(Atual);
    troca->cNovaSenha->setText(QStringLiteral("granito9"));
    troca->cConfirmacao->setText(QStringLiteral("granito9"));
    return mensagem([&] { troca->bOkClick(); });
  };
  std::unique_ptr<TfDlgSenha> relatorio(CreateForm<TfDlgSenha>());
  const auto confirma = [&](const QString& Senha) {
    ModoSenha = QStringLiteral("Senha");
    relatorio->Edit1->setText(Senha);
    return mensagem([&] { relatorio->Button1Click(); });
  };
  // wrong tries of both dialogs add up; a right password clears them
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(tenta(QStringLiteral("errada")), errada);
    EXPECT_EQ(confirma(QStringLiteral("errada")), QStringLiteral("Senha incorreta !"));
    EXPECT_EQ(contagem(), 2 * i);
  }
  EXPECT_EQ(confirma(QStringLiteral("mestre")), QString());
  EXPECT_EQ(relatorio->ModalResult(), mrOk);
  EXPECT_EQ(contagem(), 0);
  // five wrong ones block: the right password is refused in both, and at login
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(i % 2 ? confirma(QStringLiteral("x")) : tenta(QStringLiteral("x")),
              i % 2 ? QStringLiteral("Senha incorreta !") : errada);
  EXPECT_EQ(tenta(QStringLiteral("mestre")), bloqueado);
  EXPECT_NE(troca->ModalResult(), mrOk);
  EXPECT_EQ(confirma(QStringLiteral("mestre")), bloqueado);
  EXPECT_NE(relatorio->ModalResult(), mrOk);
  QString motivo, params;
  EXPECT_EQ(LoginConexao(Db, QStringLiteral("mestre"), QStringLiteral("mestre"), QXSApplication()->GetCodSistema(),
                         motivo, params),
            LoginBloqueado);
  EXPECT_EQ(motivo, bloqueado);
  EXPECT_EQ(contagem(), 5);
}

TEST_P(Shell, MenuCommandsWithoutTheirWindowStayDisabledWithTheReason)
{
  QAction* colig = Frame->Item(QStringLiteral("mnuColigadas"));
  ASSERT_NE(colig, nullptr);
  EXPECT_FALSE(colig->isEnabled());
  EXPECT_TRUE(colig->isVisible());
  EXPECT_EQ(colig->statusTip(), MenuTargetMissingHint(QStringLiteral("TfvColig")));
  int opened = 0;
  RegisterMenuTarget(QStringLiteral("TfvColig"), [&] { ++opened; });
  EXPECT_TRUE(colig->isEnabled());
  colig->trigger();
  EXPECT_EQ(opened, 1);
  UnregisterMenuTarget(QStringLiteral("TfvColig"));
  EXPECT_FALSE(colig->isEnabled());
  // the about box names the program, its version and the alias
  When<TfQXSAbout>([this](TfQXSAbout* A) {
    EXPECT_EQ(A->Caption(), QStringLiteral("Sobre o ") + kTitulo);
    EXPECT_TRUE(A->lVersaoSistema->text().startsWith(QStringLiteral("Versão 12.1.2506.7 - ")));
    EXPECT_EQ(A->lAlias->text(), QStringLiteral("Nome do Alias: ") + AliasName);
    A->SetModalResult(mrOk);
  });
  Frame->Item(QStringLiteral("mnuSobre"))->trigger();
  // the frame's own commands and the shell's dialogs are there
  for (const char* n : {"mnuSelecionarColigada", "mnuLogoutLogin", "mnuTrocaSenha", "mnuSair", "mnuSobre"})
    EXPECT_TRUE(Frame->Item(QString::fromUtf8(n))->isEnabled()) << n;
}

// The about box and the password change carry no English text.
TEST_P(Shell, DialogsSpeakPortuguese)
{
  const auto textos = [](QWidget* W) {
    QStringList t;
    for (QLabel* l : W->findChildren<QLabel*>())
      t << l->text();
    for (QAbstractButton* b : W->findChildren<QAbstractButton*>())
      t << b->text().remove(u'&');
    return t;
  };
  QStringList vistos;
  When<TfQXSAbout>([&](TfQXSAbout* A) {
    vistos << textos(A);
    A->SetModalResult(mrOk);
  });
  Frame->Item(QStringLiteral("mnuSobre"))->trigger();
  When<TfdSenha>([&](TfdSenha* S) {
    vistos << textos(S);
    S->SetModalResult(mrCancel);
  });
  Frame->Item(QStringLiteral("mnuTrocaSenha"))->trigger();
  EXPECT_TRUE(vistos.contains(QStringLiteral("Cancelar"))) << vistos.join(u'|').toStdString();
  for (const QString& v : vistos)
    for (const char* ingles : {"Cancel", "Database", "Server", "Name"})
      EXPECT_FALSE(v == QLatin1String(ingles) || v.startsWith(QLatin1String(ingles) + u' ')) << v.toStdString();
}

// Keys and the wheel are seen by the main window before any other window.
TEST_P(Shell, ApplicationKeysAndWheel)
{
  auto key = [](QWidget* W, int Key, Qt::KeyboardModifiers Mods, const QString& Text = QString()) {
    QKeyEvent ev(QEvent::KeyPress, Key, Mods, Text);
    QCoreApplication::sendEvent(W, &ev);
  };
  QWidget host;
  auto* edit = new QLineEdit(&host);
  key(edit, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
  key(edit, Qt::Key_Period, Qt::KeypadModifier, QStringLiteral("."));
  key(edit, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
  EXPECT_EQ(edit->text(), QStringLiteral("1,5"));
  // the period of the main keyboard stays a period
  key(edit, Qt::Key_Period, Qt::NoModifier, QStringLiteral("."));
  EXPECT_EQ(edit->text(), QStringLiteral("1,5."));

  {
    qxui::Script script;
    script.Answer(mrOk, QStringLiteral("Ajuda OnLine !"));
    key(edit, Qt::Key_F1, Qt::NoModifier);
  }

  // Ctrl+Tab moves the page control holding the focus, skipping hidden pages, round the end
  auto* tabs = new QTabWidget(&host);
  auto* first = new QLineEdit;
  tabs->addTab(first, QStringLiteral("A"));
  tabs->addTab(new QWidget, QStringLiteral("B"));
  tabs->addTab(new QWidget, QStringLiteral("C"));
  tabs->setTabVisible(1, false);
  key(first, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(tabs->currentIndex(), 2);
  key(first, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(tabs->currentIndex(), 0);
  key(first, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(tabs->currentIndex(), 2);

  // the wheel over a focused grid moves its data set instead of scrolling
  TClientDataSet ds;
  ds.FieldDefs()->Add("ID", ftInteger);
  ds.CreateDataSet();
  for (int i = 1; i <= 3; ++i)
    ds.AppendRecord({i});
  ds.First();
  TDataSource src;
  src.SetDataSet(&ds);
  auto* grid = new TQXSDBGrid(&host);
  grid->SetDataSource(&src);
  host.show();
  QApplication::setActiveWindow(&host);
  grid->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), grid);
  auto wheel = [grid](int Delta) {
    QWheelEvent ev(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, Delta), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(grid->viewport(), &ev);
  };
  wheel(-120);
  wheel(-120);
  EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 3);
  wheel(120);
  EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 2);
}

TEST_P(Shell, HelpContextsAndHelpFile)
{
  EXPECT_EQ(ComponentHelpContext(Frame->Item(QStringLiteral("mnuSobre"))), 30286);
  EXPECT_EQ(ComponentHelpContext(Frame->Item(QStringLiteral("mnuSistema"))), 30228);
  // the help file beside the program folder wins over the one under it
  const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + QStringLiteral(".CHM");
  EXPECT_EQ(Frame->GetHelpFile(), QxProgramDir() + QStringLiteral("Help/") + name);
  ASSERT_TRUE(QDir().mkpath(QxProgramDir() + QStringLiteral("../Help")));
  QFile up(QxProgramDir() + QStringLiteral("../Help/") + name);
  ASSERT_TRUE(up.open(QIODevice::WriteOnly));
  up.close();
  EXPECT_EQ(Frame->GetHelpFile(), up.fileName());
  // a request with no context anywhere has no help
  qxui::Script script;
  script.Answer(mrOk, QStringLiteral("Não há ajuda disponível"));
  EXPECT_TRUE(Frame->ApplicationEventsHelp(HELP_CONTEXT, 0));
}

// A user who is no supervisor sees enabled exactly the menus that the profiles of the
// current company grant, after the login and again after a company change.
TEST_P(Shell, MenusFollowTheProfilesOfTheCompany)
{
  SemTroca();
  SegundaColigada(false);
  for (const char* p : {"VENDAS", "FISCAL"})
    Exec(QStringLiteral("INSERT INTO GPERFIL (CODSISTEMA, CODPERFIL, NOME, STATUS) VALUES ('T', '%1', '%1', 1)")
             .arg(QLatin1String(p)));
  // VENDAS in company 1: company selection, companies (local code) and dynamic tables;
  // FISCAL in company 2: departments (local code) and municipalities
  const struct {
    const char* Perfil;
    int Tag;
    const char* Permissoes;
  } menus[] = {{"VENDAS", 100001, "*"},  {"VENDAS", 800000010, "*"}, {"VENDAS", 100120, "*"},
               {"VENDAS", 100074, " *"}, {"FISCAL", 800000002, "*"}, {"FISCAL", 100074, "*"}};
  for (const auto& m : menus)
    Exec(QStringLiteral(
             "INSERT INTO GAUTZMENU (CODSISTEMA, CODPERFIL, TAGMENU, PERMISSOES) VALUES ('T', '%1', %2, '%3')")
             .arg(QLatin1String(m.Perfil))
             .arg(m.Tag)
             .arg(QLatin1String(m.Permissoes)));
  Exec(
      QStringLiteral("INSERT INTO GUSRPERFIL (CODCOLIGADA, CODUSUARIO, CODSISTEMA, CODPERFIL, INDICE) "
                     "VALUES (1, 'mestre', 'T', 'VENDAS', 1)"));
  Exec(
      QStringLiteral("INSERT INTO GUSRPERFIL (CODCOLIGADA, CODUSUARIO, CODSISTEMA, CODPERFIL, INDICE) "
                     "VALUES (2, 'mestre', 'T', 'FISCAL', 2)"));
  const QStringList itens = {QStringLiteral("mnuColigadas"), QStringLiteral("mnuTabelasDinam"),
                             QStringLiteral("mnuDepartamentos"), QStringLiteral("mnuMunicipios"),
                             QStringLiteral("mnuPais")};
  const QStringList alvos = {QStringLiteral("TfvColig"), QStringLiteral("TfvTabDinam"), QStringLiteral("TfvDeptoMD"),
                             QStringLiteral("TfvMunicipioGlobal"), QStringLiteral("TfvPais")};
  for (const QString& a : alvos)
    RegisterMenuTarget(a, [] {});
  struct Unregister {
    QStringList Alvos;
    ~Unregister()
    {
      for (const QString& a : Alvos)
        UnregisterMenuTarget(a);
    }
  } unregister{alvos};
  auto habilitados = [&] {
    QStringList out;
    for (const QString& i : itens)
      if (Frame->Item(i)->isEnabled())
        out << i;
    return out;
  };
  When<TfQXSLogin>([](TfQXSLogin* D) { Entra(D, QStringLiteral("mestre"), QStringLiteral("mestre")); });
  When<TfdSelColigada>([](TfdSelColigada* D) { D->btnOK->click(); });  // company 1
  Frame->ConectaBanco();
  ASSERT_EQ(QXSApplication()->GetCodColigada(), 1);
  EXPECT_EQ(habilitados(), QStringList({itens[0], itens[1]}));
  EXPECT_TRUE(Frame->Item(QStringLiteral("mnuCadastros"))->isEnabled());
  When<TfdSelColigada>([](TfdSelColigada* D) {
    D->Grid->selectRow(1);
    D->btnOK->click();
  });
  Frame->Item(QStringLiteral("mnuSelecionarColigada"))->trigger();
  ASSERT_EQ(QXSApplication()->GetCodColigada(), 2);
  EXPECT_EQ(habilitados(), QStringList({itens[2], itens[3]}));
  EXPECT_FALSE(Frame->Item(QStringLiteral("mnuSelecionarColigada"))->isEnabled());
}

// The report generator as the frame sees it: each call written down.
class GeradorGravador : public IGerador {
public:
  explicit GeradorGravador(QStringList& Log) : FLog(Log) {}
  long QueryInterface(const void*, void**) override { return -1; }
  unsigned long AddRef() override { return 1; }
  unsigned long Release() override { return 1; }
  void Reservado3() override {}
  void RegistraFiltroRestricao(TGeradorFiltroRestricao) override {}
  void DefineContexto(TPlenorbEXE* C) override
  {
    if (!Falha.isEmpty())
      throw Exception(Falha);
    FLog << QStringLiteral("gerador contexto %1 %2 smtp=%3")
                .arg(C->CurrentCompany->CodColigada)
                .arg(C->Database ? C->Database->objectName() : QStringLiteral("-"), MailServidorSMTP);
  }
  void Finaliza() override { FLog << QStringLiteral("gerador fim"); }
  void Reservado7() override {}
  void AbreDesigner(const QString& A, const QString& B) override
  {
    FLog << QStringLiteral("gerador designer [%1] [%2]").arg(A, B);
  }
  void Inicializa(QString& S) override { S = QStringLiteral("gravador"); }
  void Imprimir(const QString&, const QString&, const QStringList&, QString&, int, quint8, const TGeradorCallback&,
                const QVariant&, const QVariant&, const QVariant&, const QVariant&, const QVariant&, const QVariant&,
                const QVariant&, const QVariant&) override
  {}
  void Processar(const QString&, const QString&, const QStringList&, QString&, int, quint8, const TGeradorCallback&,
                 const QVariant&, const QVariant&, const QVariant&, const QVariant&, const QVariant&, const QVariant&,
                 const QVariant&, const QVariant&, const QVariant&, const QVariant&, int) override
  {}
  void Gravar(const QString&, const QString&, const QStringList&, QString&, int, QStringList&, quint8) override {}
  void Executar(const QString&, const QString&, const QStringList&, QString&, int, QString&, quint8, quint8) override {}
  void Reservado14() override {}
  void Reservado15() override {}
  void Reservado16() override {}
  void RegistraTipoRelatorio(TGeradorTipoRelatorio) override {}
  QString Falha;

private:
  QStringList& FLog;
};

// The services a company change and a logout call, standing in for the libraries and
// written down in the order of the calls; everything put back at the end.
class Servicos {
public:
  explicit Servicos(TfQXSMDI* Frame) : Gerador_(Log), FFrame(Frame)
  {
    FOldGerador = Gerador;
    Gerador = &Gerador_;
    FOldPlanilha = SetPlanilhaChamadas(
        {[this](TDatabase* Db, QObject* Ado, const QString& Sistema, const QString& Usuario, int Coligada) {
           Log << QStringLiteral("planilha inicio %1 %2 %3 %4 ado=%5 smtp=%6")
                      .arg(Db ? Db->objectName() : QStringLiteral("-"), Sistema, Usuario)
                      .arg(Coligada)
                      .arg(Ado == &Ado_ ? QStringLiteral("sim") : QStringLiteral("não"), MailServidorSMTP);
         },
         [this] { Log << QStringLiteral("planilha fim"); }});
    FOldAdo = DefaultADOConnection();
    SetDefaultADOConnection(&Ado_);
    FOldChange = Frame->MDICtrl->OnChangeColigada;
    Frame->MDICtrl->OnChangeColigada = [this](QObject* Sender) {
      Log << QStringLiteral("OnChangeColigada");
      if (FOldChange)
        FOldChange(Sender);
    };
    FOldMail = {MailServidorSMTP, MailUsuario, MailSenha};
    FOldAuth = MailAutenticacao;
  }
  ~Servicos()
  {
    if (FFrame)
      FFrame->MDICtrl->OnChangeColigada = FOldChange;
    Gerador = FOldGerador;
    SetPlanilhaChamadas(FOldPlanilha);
    SetDefaultADOConnection(FOldAdo);
    Ado_.Close();
    MailServidorSMTP = FOldMail.value(0);
    MailUsuario = FOldMail.value(1);
    MailSenha = FOldMail.value(2);
    MailAutenticacao = FOldAuth;
  }
  QStringList Log;
  GeradorGravador Gerador_;
  TQXSADOConnection Ado_;

private:
  QPointer<TfQXSMDI> FFrame;
  IGerador* FOldGerador = nullptr;
  TPlanilhaChamadas FOldPlanilha;
  TQXSADOConnection* FOldAdo = nullptr;
  TNotifyEvent FOldChange;
  QStringList FOldMail;
  bool FOldAuth = false;
};

// A company change hands the generator a fresh context, loads the company's mail
// settings, restarts the spreadsheet library and then tells the main window; a logout
// ends the spreadsheet library and unloads the plug-ins; the frame's end ends the
// generator.
TEST_P(Shell, CompanyChangeAndLogoutCallTheServicesInOrder)
{
  SemTroca();
  SegundaColigada(true);
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO GMAILPARAMS (CODCOLIGADA, SERVIDORSMTP, AUTENTICACAO, USUARIO, SENHA) "
                                  "VALUES (:1, :2, :3, :4, :5)"),
                   {2, QStringLiteral("smtp.pedreira.com.br"), QStringLiteral("T"), QStringLiteral("envio"),
                    EncriptaTextoPadrao(QStringLiteral("segredo"))});
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO GMAILPARAMS (CODCOLIGADA, SERVIDORSMTP, AUTENTICACAO, USUARIO, SENHA) "
                                  "VALUES (0, 'smtp.geral.com.br', 'F', 'geral', NULL)"),
                   {});
  Servicos servicos(Frame);
  QStringList& log = servicos.Log;
  When<TfQXSLogin>([](TfQXSLogin* D) { Entra(D, QStringLiteral("mestre"), QStringLiteral("mestre")); });
  When<TfdSelColigada>([](TfdSelColigada* D) { D->btnOK->click(); });  // company 1
  Frame->ConectaBanco();
  ASSERT_EQ(QXSApplication()->GetCodColigada(), 1);
  // the login's change without a company calls nothing; company 1 takes the shared mail settings
  const QString db = Frame->Union->objectName();
  EXPECT_EQ(log, (QStringList{QStringLiteral("gerador contexto 1 %1 smtp=").arg(db), QStringLiteral("planilha fim"),
                              QStringLiteral("planilha inicio %1 T mestre 1 ado=sim smtp=smtp.geral.com.br").arg(db),
                              QStringLiteral("OnChangeColigada")}));
  EXPECT_FALSE(MailAutenticacao);
  EXPECT_EQ(MailUsuario, QStringLiteral("geral"));
  log.clear();
  QXSApplication()->SetCodColigada(2);
  EXPECT_EQ(log, (QStringList{QStringLiteral("gerador contexto 2 %1 smtp=smtp.geral.com.br").arg(db),
                              QStringLiteral("planilha fim"),
                              QStringLiteral("planilha inicio %1 T mestre 2 ado=sim smtp=smtp.pedreira.com.br").arg(db),
                              QStringLiteral("OnChangeColigada")}));
  EXPECT_EQ(MailUsuario, QStringLiteral("envio"));
  EXPECT_EQ(MailSenha, QStringLiteral("segredo"));
  EXPECT_TRUE(MailAutenticacao);

  // a generator that fails stops the change with its message, before the main window hears of it
  log.clear();
  servicos.Gerador_.Falha = QStringLiteral("contexto recusado");
  {
    qxui::Script script;
    script.Answer(mrOk, QStringLiteral("contexto recusado"));
    RunGuarded([] { QXSApplication()->SetCodColigada(1); });
  }
  EXPECT_FALSE(log.contains(QStringLiteral("OnChangeColigada")));
  servicos.Gerador_.Falha.clear();

  // logout: the spreadsheet library ends and the plug-ins go
  QXSPlugin()->LoadPlugins();
  ASSERT_TRUE(QXSPlugin()->Loaded());
  log.clear();
  Frame->Logout();
  EXPECT_EQ(log, QStringList{QStringLiteral("planilha fim")});
  EXPECT_FALSE(QXSApplication()->IsLogged());
  EXPECT_FALSE(QXSPlugin()->Loaded());

  // the frame's end tells the generator to finish and lets the interop host go
  log.clear();
  EXPECT_NE(QXSInterop, nullptr);
  Application->SetMainForm(nullptr);
  delete Frame;
  Frame = nullptr;
  EXPECT_EQ(log, QStringList{QStringLiteral("gerador fim")});
  EXPECT_EQ(Gerador, nullptr);
  EXPECT_EQ(QXSInterop, nullptr);
}

// The frame runs the named actions of the hosted layer through its interop host; a menu
// item whose target is such an action is on once the action is there.
TEST_P(Shell, NamedActionsRunThroughTheInteropHost)
{
  ASSERT_NE(QXSInterop, nullptr);
  QList<THostedCall> calls;
  for (const char* name : {"TesteAction", "GlbCalendAction"})
    RegisterHostedHandler(QStringLiteral("QX.Lib.Interop"), QString::fromUtf8(name), [&](const THostedCall& C) {
      calls << C;
      return QVariant();
    });
  struct Unregister {
    ~Unregister()
    {
      for (const char* name : {"TesteAction", "GlbCalendAction"})
        UnregisterHostedHandler(QStringLiteral("QX.Lib.Interop"), QString::fromUtf8(name));
    }
  } unregister;
  Frame->ExecutaAction(QStringLiteral("TesteAction"), QStringLiteral("1;C0001"));
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls.first().Method, QStringLiteral("MigratedExecute"));
  EXPECT_EQ(calls.first().Name, QStringLiteral("TesteAction"));
  EXPECT_EQ(calls.first().Params, QStringLiteral("1;C0001"));
  EXPECT_FALSE(calls.first().Flag);

  // hidden items keep their state: shown, their targets decide
  QAction* calendarios = Frame->Item(QStringLiteral("mnuCalendario"));
  calendarios->setVisible(true);
  Frame->Item(QStringLiteral("mnuClassificaCC"))->setVisible(true);
  Frame->AtualizaAlvos();
  EXPECT_TRUE(calendarios->isEnabled());
  EXPECT_FALSE(Frame->Item(QStringLiteral("mnuClassificaCC"))->isEnabled()) << "no handler for CtbClassificaCCAction";
  calendarios->trigger();
  ASSERT_EQ(calls.size(), 2);
  EXPECT_EQ(calls.last().Name, QStringLiteral("GlbCalendAction"));
  EXPECT_TRUE(calls.last().Params.isEmpty());
}

// The report designer opens through the generator, after a warning when there is no printer.
TEST_P(Shell, TheReportDesignerOpensThroughTheGenerator)
{
  {
    Servicos servicos(Frame);
    qxui::Script script;
    if (TReportPrinter::Printers().isEmpty())
      script.Answer(mrOk, QStringLiteral("Não existe nenhuma impressora instalada neste computador!"));
    Frame->mnuGeradorRelatoriosClick();
    EXPECT_EQ(servicos.Log, QStringList{QStringLiteral("gerador designer [] []")});
  }
  // without the generator the command says so
  ASSERT_EQ(Gerador, nullptr);
  qxui::Script script;
  if (TReportPrinter::Printers().isEmpty())
    script.Answer(mrOk, QStringLiteral("Não existe nenhuma impressora instalada neste computador!"));
  script.Answer(mrOk, QStringLiteral("O Gerador de Relatórios não foi carregado."));
  RunGuarded([this] { Frame->mnuGeradorRelatoriosClick(); });
}

// A generator library that is there but cannot be loaded ends the start-up with the
// frame's message; without the library the program runs (the other tests).
TEST_P(Shell, ABrokenGeneratorLibraryEndsTheStartUp)
{
  QDir().mkpath(QxProgramDir());
  QFile broken(GeradorLibraryFile());
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("isto não é uma biblioteca");
  broken.close();
  {
    qxui::Script script;
    script.Answer(mrOk, QStringLiteral("Não foi possível carregar o Gerador de Relatórios .\r\rVerifique se a DLL"));
    EXPECT_THROW(CreateForm<TMainform>(), EAbort);
  }
  EXPECT_EQ(Gerador, nullptr);
  EXPECT_FALSE(IsMenuTargetRegistered(QStringLiteral("GeradorRelatorios")));
  QFile::remove(GeradorLibraryFile());
  // the fatal error asks the application to end: not this one
  QCoreApplication::removePostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
}

// The frame's start-up makes the cost-centre and department lookups filter only while a
// record is edited.
TEST_P(Shell, TheFrameMarksTheEditFilteredLookups)
{
  TdmQXSDataLkp lookups;
  std::unique_ptr<TMainform> frame(CreateForm<TMainform>());
  EXPECT_GE(EditFilteredLookups().IndexOf(lookups.LookGCCusto), 0);
  EXPECT_GE(EditFilteredLookups().IndexOf(lookups.LookGDepto), 0);
  const int count = EditFilteredLookups().Count();
  std::unique_ptr<TMainform> again(CreateForm<TMainform>());
  EXPECT_EQ(EditFilteredLookups().Count(), count) << "listed once";
}

// The frame makes the global data module when the program has not, never a second one;
// start-up's creation finds the same one.
TEST_P(Shell, TheFrameMakesTheGlobalDataModuleOnlyWhenNoneExists)
{
  ASSERT_NE(dmQXSData, nullptr);
  EXPECT_EQ(FrameDm.data(), dmQXSData);
  EXPECT_EQ(dmQXSData->parent(), QCoreApplication::instance());
  const auto modulos = [] { return QCoreApplication::instance()->findChildren<TdmQXSData*>().size(); };
  EXPECT_EQ(modulos(), 1);
  {
    std::unique_ptr<TMainform> again(CreateForm<TMainform>());
    EXPECT_EQ(modulos(), 1);
  }
  EXPECT_EQ(EnsureGlobalObject(QStringLiteral("TdmQXSData"), QCoreApplication::instance()), FrameDm.data());
  // one made by someone else counts as well
  delete FrameDm.data();
  TdmQXSData proprio;
  EXPECT_EQ(EnsureGlobalObject(QStringLiteral("TdmQXSData"), QCoreApplication::instance()), &proprio);
  EXPECT_EQ(modulos(), 0);
  // a name nobody registered makes nothing
  EXPECT_EQ(EnsureGlobalObject(QStringLiteral("TdmNenhum"), QCoreApplication::instance()), nullptr);
  QXSApplication()->CompanyQuery = ConsultaColigadas();
}

// The frame's database services: over Union, over the system database and over its own
// ADO connection, which follows Union's database and never becomes the thread's.
TEST_P(Shell, TheFrameServicesWorkOnTheConnectedDatabase)
{
  ASSERT_NE(Frame->ADOConnection, nullptr);
  EXPECT_NE(DefaultADOConnection(), Frame->ADOConnection);
  ASSERT_NE(Frame->UnionServices(), nullptr);
  ASSERT_NE(Frame->SysServices(), nullptr);
  ASSERT_NE(Frame->ADOServices(), nullptr);
  EXPECT_EQ(Frame->UnionServices()->Database(), Frame->Union);
  EXPECT_EQ(Frame->SysServices()->Database(), Frame->SysDatabase);
  EXPECT_EQ(Frame->ADOServices()->ADOConnection(), Frame->ADOConnection);
  EXPECT_EQ(Frame->ThreadADOServices() != nullptr, DefaultADOConnection() != nullptr);
  SemTroca();
  When<TfQXSLogin>([](TfQXSLogin* D) { Entra(D, QStringLiteral("mestre"), QStringLiteral("mestre")); });
  Frame->ConectaBanco();
  const QString sql = QStringLiteral("SELECT COUNT(*) FROM GUSUARIO WHERE CODUSUARIO = :1");
  for (TDBServices* s :
       std::initializer_list<TDBServices*>{Frame->UnionServices(), Frame->SysServices(), Frame->ADOServices()})
    EXPECT_EQ(s->ExecSQLValor(sql, {QStringLiteral("mestre")}, 0).toInt(), 1);
  EXPECT_TRUE(Frame->ADOConnection->Connected());
  Frame->Logout();
  Frame->Union->Close();
  EXPECT_FALSE(Frame->ADOConnection->Connected());
  EXPECT_FALSE(Frame->SysDatabase->Connected());
}

QX_INSTANTIATE_DB_TEST(Shell);

TEST(SingleInstance, ASecondStartHandsOverToTheFirst)
{
  qxui::App();
  const QString name = QStringLiteral("QXTEST-") + QString::number(QCoreApplication::applicationPid());
  int activated = 0;
  TSingleInstanceGuard first(name);
  first.OnActivate = [&] { ++activated; };
  ASSERT_TRUE(first.Acquire());
  TSingleInstanceGuard second(name);
  EXPECT_FALSE(second.Acquire());
  QElapsedTimer t;
  t.start();
  while (activated == 0 && t.elapsed() < 3000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(activated, 1);
}

TEST(LoginAliases, FilterAndChosenAlias)
{
  const QStringList aliases = {QStringLiteral("QUARRODEX"), QStringLiteral("QUARRODEX_TESTE"), QStringLiteral("OUTRO")};
  const QString p = QStringLiteral("QUARRODEX");
  struct Case {
    QStringList args;
    QStringList expected;
  } cases[] = {
      {{}, {"QUARRODEX", "QUARRODEX_TESTE"}},
      {{"aliasfilter=teste"}, {"QUARRODEX_TESTE"}},
      {{"ALIAS=outro", "ALIAS=quarrodex_teste"}, {"QUARRODEX_TESTE"}},  // the last one wins
      {{"ALIASFILTER=nada"}, {"QUARRODEX"}},  // nothing kept: the program's alias alone
      {{"ALIAS=inexistente"}, {"QUARRODEX", "QUARRODEX_TESTE"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AliasesDoLogin(aliases, c.args, p), c.expected) << c.args.join(' ').toStdString();
}

}  // namespace
