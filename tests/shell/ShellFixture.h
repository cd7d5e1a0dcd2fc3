#pragma once
// The shell's test fixture: a new database, the shell's registrations and a main window.
#include "DbFixture.h"
#include "MDRegistro.h"
#include "Main.h"
#include "ModuloShell.h"
#include "PLGeraTags.h"
#include "PLmSecurity.h"
#include "PLmPlenorb.h"
#include "Programa.h"
#include "QXSMDI.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSData.h"
#include "QXSFirstData.h"
#include "QXSLogin.h"
#include "QXSLoginDlg.h"
#include "QuarrodexEC.h"
#include "SchemaFiles.h"
#include "SelColigada.h"
#include "SessionFixture.h"
#include "SessionGlobals.h"
#include "UiScript.h"
#include "UserAutz.h"
#include "core/Exception.h"
#include "db/SchemaRunner.h"
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <cstdlib>
#include <deque>
#include <gtest/gtest.h>

namespace {

const QString kTitulo = QStringLiteral("Quarrodex EC - Gestão  Rochas Ornamentais | Versão: 12.1.2506.7");

// A test program of its own (as CTest runs each case) gets the screen a user has at least,
// 1366x768, described in a file of Pasta; called before the application exists.
inline void TelaDeUsuario(const QTemporaryDir& Pasta)
{
  if (QCoreApplication::instance() || !Pasta.isValid())
    return;
  QFile f(Pasta.filePath(QStringLiteral("tela.json")));
  if (f.open(QIODevice::WriteOnly))
    f.write(R"({"screens": [{"name": "T", "x": 0, "y": 0, "width": 1366, "height": 768,
               "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  f.close();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + f.fileName().toUtf8());
}

// A new database with its first data, the shell's registrations and a main window on
// it; modal forms are handled in turn by the steps the test queues.
class Shell : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    SetUpFromTemplate(qxtest::SchemaKey(), qxtest::BuildSchema);
    ASSERT_FALSE(HasFatalFailure());
    qxui::App();
    // a dialog no test answers fails the test instead of waiting
    Base = std::make_unique<qxui::Script>();
    ASSERT_TRUE(FRoot.isValid());
    FOldRoot = qgetenv("QX_ROOT");
    qputenv("QX_ROOT", FRoot.path().toUtf8());
    ASSERT_TRUE(GravaDadosIniciais(Db));
    FSaved = std::make_unique<qxtest::SessionGlobals>();
    ColigadaAtual = TColigadaAtual();
    UsuarioAtual = TUsuarioAtual();
    FHaviaSeguranca = dmSecurity != nullptr;
    RegistraShell();
    // the menus follow the module parameters, as in the program
    FOldModulo = InstalaModuloShell(nullptr);
    RegistraModuloBase();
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
    // the frame made the global data module, as no other exists yet
    FrameDm = dmQXSData;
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
    for (const QPointer<QObject>& o : FGlobais)
      delete o.data();
    FGlobais.clear();
    if (QXSApplication()->IsLogged())
      QXSApplication()->Logout();
    ConsultaColigadas()->Close();
    QXSApplication()->CompanyQuery = nullptr;
    Application->SetMainForm(nullptr);
    delete Frame;
    delete FrameDm.data();
    // the security data module that a users or profiles window made goes with the test
    if (dmSecurity && !FHaviaSeguranca)
      delete dmSecurity;
    InstalaUserAutz(nullptr);
    SetModalFormHook(FOldHook);
    InstalaModuloShell(FOldModulo);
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
  // The program's registrations and global objects, as at start; the supervisor receives
  // the profile "Geral", as at the first login.
  void PreparaPrograma()
  {
    RegistraVersaoAcessoDados();
    RegistraPrograma();
    // the frame makes the security data module before any module's, as at start
    EnsureGlobalObject(QStringLiteral("TdmSecurity"), QCoreApplication::instance());
    for (const QString& name : GlobalObjectNames())
      if (name != QLatin1String("TMainform") && name != QLatin1String("TdmQXSData"))
        if (QObject* o = EnsureGlobalObject(name, Frame))
          if (!qobject_cast<TForm*>(o))
            FGlobais << o;
    ConcedePerfilGeral(Db, QStringLiteral("T"));
  }
  QVariant Valor(const QString& Sql) { return ExecSQLValorDB(Db, Sql, {}, QVariant()); }
  void Exec(const QString& Sql) { ExecSQLCommandDB(Db, Sql, {}); }
  void SemTroca() { Exec(QStringLiteral("UPDATE GUSUARIO SET OBRIGAALTERARSENHA = 'F'")); }
  // Company 2 for mestre; without Supervisor mestre is supervisor of no company.
  void SegundaColigada(bool Supervisor)
  {
    Exec(
        QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME, ATIVO) VALUES "
                       "(2, 'Pedreira Sul', '1', 'Pedreira Sul', 'T')"));
    if (!Supervisor)
      Exec(QStringLiteral("UPDATE GPERMIS SET SUPERVISOR = 0"));
    Exec(QStringLiteral("INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR) "
                        "VALUES (2, 'T', 'mestre', %1)")
             .arg(Supervisor ? 1 : 0));
  }

  std::unique_ptr<qxui::Script> Base;
  TUserAutz Autorizacao;
  TMainform* Frame = nullptr;
  QPointer<TdmQXSData> FrameDm;
  std::deque<std::function<void(TForm*)>> Steps;
  // the global objects PreparaPrograma made, freed at the end
  QList<QPointer<QObject>> FGlobais;

private:
  QTemporaryDir FRoot;
  QByteArray FOldRoot;
  std::unique_ptr<qxtest::SessionGlobals> FSaved;
  TModalFormHook FOldHook;
  std::shared_ptr<IModuloShell> FOldModulo;
  bool FHaviaSeguranca = false;
  int FUnexpected = 0;
};

}  // namespace
