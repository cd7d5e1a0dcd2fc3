#include "DbFixture.h"
#include "Main.h"
#include "PlenorbQX.h"
#include "QXSAbout.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSCrypto.h"
#include "QXSFirstData.h"
#include "QXSHelp.h"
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
#include "os/OsInfo.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QWheelEvent>
#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <cstdlib>
#include <deque>
#include <gtest/gtest.h>

namespace {

const QString kTitulo = QStringLiteral("Quarrodex EC - Gestão  Rochas Ornamentais | Versão: 12.1.2506.7");

// A new database with its first data, the shell's registrations and a main window on
// it; modal forms are handled in turn by the steps the test queues.
class Shell : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    DbTest::SetUp();
    qxui::App();
    // a dialog no test answers fails the test instead of waiting
    Base = std::make_unique<qxui::Script>();
    ASSERT_TRUE(FRoot.isValid());
    FOldRoot = qgetenv("QX_ROOT");
    qputenv("QX_ROOT", FRoot.path().toUtf8());
    RunSchema(*Db, SchemaFiles());
    ASSERT_TRUE(GravaDadosIniciais(Db));
    FSaved = std::make_unique<qxtest::SessionGlobals>();
    ColigadaAtual = TColigadaAtual();
    UsuarioAtual = TUsuarioAtual();
    RegistraShell();
    FOldHook = SetModalFormHook([this](TForm* F) {
      if (Steps.empty()) {
        ADD_FAILURE() << "janela modal sem passo: " << F->Caption().toStdString();
        // a login loop that never ends must not hang the test program
        if (++FUnexpected > 3)
          std::abort();
        F->SetModalResult(mrCancel);
        return;
      }
      auto step = std::move(Steps.front());
      Steps.pop_front();
      step(F);
      if (F->ModalResult() == mrNone) {
        ADD_FAILURE() << "o passo deixou a janela aberta: " << F->Caption().toStdString();
        F->SetModalResult(mrCancel);
      }
    });
    Frame = CreateForm<TMainform>();
    Application->SetMainForm(Frame);
    Frame->Union->AliasName = AliasName;
    Frame->Union->DatabaseName = QStringLiteral("ZOVIZER");
    InstalaLeitorNiveis(QXSApplication()->Permission);
    InstalaLeitoresDireitos(QXSApplication()->Permission);
    InstalaUserAutz(&Autorizacao);
    ConsultaColigadas()->DatabaseName = QStringLiteral("ZOVIZER");
    QXSApplication()->CompanyQuery = ConsultaColigadas();
  }
  void TearDown() override
  {
    if (QXSApplication()->IsLogged())
      QXSApplication()->Logout();
    ConsultaColigadas()->Close();
    QXSApplication()->CompanyQuery = nullptr;
    Application->SetMainForm(nullptr);
    delete Frame;
    InstalaUserAutz(nullptr);
    SetModalFormHook(FOldHook);
    EXPECT_TRUE(Steps.empty()) << "passos não usados";
    FSaved.reset();
    Base.reset();
    if (FOldRoot.isNull())
      qunsetenv("QX_ROOT");
    else
      qputenv("QX_ROOT", FOldRoot);
    DbTest::TearDown();
  }

  // The login dialog's fields filled and its OK pressed.
  static void Entra(TfQXSLogin* D, const QString& User, const QString& Password, const QString& Confirm = QString())
  {
    if (!User.isNull())
      D->eUsuario->setText(User);
    D->eSenha->setText(Password);
    D->eConfirmacao->setText(Confirm);
    D->ImageOK->click();
  }
  template <class T> void When(std::function<void(T*)> Step)
  {
    Steps.push_back([Step](TForm* F) {
      auto* f = qobject_cast<T*>(F);
      if (!f) {
        ADD_FAILURE() << "esperava outra janela: " << F->Caption().toStdString();
        F->SetModalResult(mrCancel);
        return;
      }
      Step(f);
    });
  }
  QVariant Valor(const QString& Sql) { return ExecSQLValorDB(Db, Sql, {}, QVariant()); }
  void Exec(const QString& Sql) { ExecSQLCommandDB(Db, Sql, {}); }
  void SemTroca() { Exec(QStringLiteral("UPDATE GUSUARIO SET OBRIGAALTERARSENHA = 'F'")); }

  std::unique_ptr<qxui::Script> Base;
  TUserAutz Autorizacao;
  TMainform* Frame = nullptr;
  std::deque<std::function<void(TForm*)>> Steps;

private:
  QTemporaryDir FRoot;
  QByteArray FOldRoot;
  std::unique_ptr<qxtest::SessionGlobals> FSaved;
  TModalFormHook FOldHook;
  int FUnexpected = 0;
};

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
  When<TfQXSLogin>([](TfQXSLogin* D) { Entra(D, QStringLiteral("mestre"), QStringLiteral("mestre")); });
  // two active companies permitted: the selection opens, without cancel at the first one
  When<TfdSelColigada>([](TfdSelColigada* D) {
    ASSERT_EQ(D->Grid->rowCount(), 2);
    EXPECT_EQ(D->Grid->item(0, 0)->text(), QStringLiteral("2"));
    EXPECT_EQ(D->Grid->item(1, 0)->text(), QStringLiteral("3"));
    EXPECT_FALSE(D->btnCancelar->isEnabled());
    D->Grid->selectRow(1);
    D->btnOK->click();
  });
  Frame->ConectaBanco();
  EXPECT_EQ(QXSApplication()->GetCodColigada(), 3);
  {
    qxui::Script script;
    script.Answer(mrOk, QStringLiteral("Usuário não tem permissão para esta Coligada!"));
    // asked directly, the session refuses company 1 and keeps company 3
    RunGuarded([] { QXSApplication()->SetCodColigada(1); });
    EXPECT_EQ(QXSApplication()->GetCodColigada(), 3);
  }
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
    Frame->Item(QStringLiteral("mnuLogoutLogin"))->trigger();
    Frame->Item(QStringLiteral("mnuSelecionarColigada"))->trigger();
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
}

TEST_P(Shell, AFailingModuleDataModuleUndoesTheCompanyChange)
{
  SemTroca();
  Exec(
      QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME, ATIVO) VALUES "
                     "(2, 'Pedreira Sul', '1', 'Pedreira Sul', 'T')"));
  Exec(QStringLiteral(
      "INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR) VALUES (2, 'T', 'mestre', 1)"));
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
  ASSERT_EQ(Frame->ModuleDataModules.size(), 2);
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
  EXPECT_EQ(Frame->ModuleDataModules.size(), 2);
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
  Exec(
      QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME, ATIVO) VALUES "
                     "(2, 'Pedreira Sul', '1', 'Pedreira Sul', 'T')"));
  Exec(QStringLiteral("UPDATE GPERMIS SET SUPERVISOR = 0"));
  Exec(QStringLiteral(
      "INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR) VALUES (2, 'T', 'mestre', 0)"));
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
  const QStringList alvos = {QStringLiteral("TfvColig"), QStringLiteral("TfvTabDinam"), QStringLiteral("TfvDepto"),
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
