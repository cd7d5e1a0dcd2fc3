#include "ShellFixture.h"
#include "PLGeraTags.h"
#include "PLmPlenorb.h"
#include "Coligada.h"
#include "QXSAbout.h"
#include "QXSControls.h"
#include "QXSError.h"
#include "QXSMDI.h"
#include "QXSUserSetup.h"
#include "QXSView.h"
#include "QXSControls.h"
#include "TempRoot.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtNetwork/QTcpServer>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace {

// The application's exception display put back when the test ends.
struct TTratamentoSalvo {
  std::function<void(const Exception&)> Anterior = Application->OnException;
  ~TTratamentoSalvo() { Application->OnException = Anterior; }
};

// Dialogs answered by script that come to the front as windows do: the window the user
// was in loses its activation while the dialog is up.
class TDialogoEmJanela : public qxui::Script {
public:
  TDialogAnswer Execute(const TDialogRequest& Request) override
  {
    QWidget* antes = QApplication::activeWindow();
    QWidget janela;
    janela.show();
    QApplication::setActiveWindow(&janela);
    const TDialogAnswer a = qxui::Script::Execute(Request);
    janela.hide();
    if (antes)
      QApplication::setActiveWindow(antes);
    return a;
  }
};

// Every dialog answered as a user who backs out.
class TDesiste : public TDialogService {
public:
  TDesiste() : FScope(this) {}
  TDialogAnswer Execute(const TDialogRequest& Request) override
  {
    TDialogAnswer a;
    a.ModalResult = Request.Buttons & mbNo ? mrNo : Request.Buttons & mbCancel ? mrCancel : mrOk;
    return a;
  }

private:
  TDialogServiceScope FScope;
};

template <class T> T* Visivel()
{
  for (TForm* f : Screen->Forms())
    if (auto* t = qobject_cast<T*>(f); t && t->isVisible())
      return t;
  return nullptr;
}

class Programa : public Shell {
protected:
  // Logs mestre in to company 1 with the program's registrations and global objects; the
  // supervisor receives the profile "Geral", as at the first start.
  void EntraNoPrograma()
  {
    PreparaPrograma();
    EntraEmpresa1();
  }
  void EntraEmpresa1()
  {
    SemTroca();
    When<TfQXSLogin>([](TfQXSLogin* D) { Entra(D, QStringLiteral("mestre"), QStringLiteral("mestre")); });
    Frame->ConectaBanco();
    ASSERT_EQ(QXSApplication()->GetCodColigada(), 1);
    Frame->Show();
  }
  // Runs the event loop as the program does, with Step queued in it; the loop's exit code,
  // or -1 when it did not end in 5 seconds.
  static int Executa(std::function<void()> Step)
  {
    QTimer::singleShot(0, qApp, [Step] { QX_GUARD(Step()); });
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, qApp, [] { QCoreApplication::exit(-1); });
    limite.start(5000);
    return QCoreApplication::exec();
  }
};

// Sair asks first: "Não" keeps the program, "Sim" ends the event loop (the program
// returns from it and ends). Closing the main window does the same.
TEST_P(Programa, SairEndsTheEventLoop)
{
  EntraEmpresa1();
  Base->Answer(mrNo, QStringLiteral("Deseja realmente sair"));
  Frame->Item(QStringLiteral("mnuSair"))->trigger();
  EXPECT_TRUE(Frame->isVisible());
  EXPECT_TRUE(QXSApplication()->IsLogged());

  Base->Answer(mrYes, QStringLiteral("Deseja realmente sair"));
  EXPECT_EQ(Executa([this] { Frame->Item(QStringLiteral("mnuSair"))->trigger(); }), 0);
  EXPECT_FALSE(Frame->isVisible());
  EXPECT_FALSE(QXSApplication()->IsLogged());
}

TEST_P(Programa, ClosingTheMainWindowEndsTheEventLoop)
{
  EntraEmpresa1();
  Base->Answer(mrYes, QStringLiteral("Deseja realmente sair"));
  EXPECT_EQ(Executa([this] { Frame->close(); }), 0);
  EXPECT_FALSE(Frame->isVisible());
}

// Giving up at the login window and answering "Sim" ends the program at once: the main
// window does not ask again.
TEST_P(Programa, GivingUpTheLoginEndsTheEventLoop)
{
  SemTroca();
  When<TfQXSLogin>([](TfQXSLogin* D) { QTest::keyClick(D, Qt::Key_Escape); });
  Base->Answer(mrYes, QStringLiteral("Deseja sair do sistema?"));
  const qsizetype antes = Base->Shown().size();
  // shown, the main window asks for the login, as at the program's start
  EXPECT_EQ(Executa([this] { Frame->Show(); }), 0);
  EXPECT_EQ(Base->Shown().size() - antes, 1);
  EXPECT_FALSE(QXSApplication()->IsLogged());
}

// An error that reaches the event loop is shown once, in the framework's error window; a
// key violation there speaks of the duplicate record, not in the engine's words.
TEST_P(Programa, KeyViolationIsShownInTheErrorWindow)
{
  TTratamentoSalvo salvo;
  InstalaTratamentoErros();
  QString mensagem, motivos;
  When<TfQXSError>([&](TfQXSError* F) {
    mensagem = F->vMessage->text();
    motivos = F->vMotivos->toPlainText();
    F->btnOK->click();
  });
  RunGuarded([this] {
    Exec(
        QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME, ATIVO) "
                       "VALUES (1, 'Outra', '1', 'Outra', 'T')"));
  });
  EXPECT_EQ(mensagem, DBErrorMessageText(DbiErr::KeyViol));
  EXPECT_TRUE(motivos.contains(QStringLiteral("chave primária duplicada"))) << motivos.toStdString();
  EXPECT_TRUE(Base->Shown().isEmpty());
}

// The about box closes with its button and with Esc.
TEST_P(Programa, AboutBoxClosesWithItsButtonAndEsc)
{
  EntraEmpresa1();
  for (const bool tecla : {false, true}) {
    bool visto = false;
    When<TfQXSAbout>([&](TfQXSAbout* F) {
      visto = true;
      ASSERT_NE(F->findChild<QPushButton*>(QStringLiteral("btnOK")), nullptr);
      if (tecla) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(F->btnParamDB, &esc);
      } else
        F->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    Frame->Item(QStringLiteral("mnuSobre"))->trigger();
    EXPECT_TRUE(visto);
  }
}

// A value the field refuses is told once, also when the message box takes the focus
// away from the window.
TEST_P(Programa, EachRefusalIsShownOnce)
{
  EntraNoPrograma();
  ASSERT_TRUE(Frame->Item(QStringLiteral("mnuColigadas"))->isEnabled());
  Frame->Item(QStringLiteral("mnuColigadas"))->trigger();
  QCoreApplication::processEvents();
  auto* lista = Visivel<TfvColig>();
  ASSERT_NE(lista, nullptr);
  lista->btnNovo->click();
  QCoreApplication::processEvents();
  auto* f = Visivel<TfdColig>();
  ASSERT_NE(f, nullptr);
  QApplication::setActiveWindow(Frame);
  f->cCGC->setFocus(Qt::MouseFocusReason);
  ASSERT_TRUE(f->cCGC->hasFocus());
  // a whole number with a wrong check digit, typed from the mask's first place
  QKeyEvent inicio(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
  QCoreApplication::sendEvent(f->cCGC, &inicio);
  for (const QChar c : QStringLiteral("11222333000182")) {
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_0 + (c.unicode() - u'0'), Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(f->cCGC, &tecla);
  }
  {
    TDialogoEmJanela dialogo;
    dialogo.Answer(mrOk);
    f->cNOME->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogo.Shown().size(), 1);
  }
  TDesiste desiste;
  f->cCGC->setText(QString());
  f->btnCancelar->click();
  lista->Close();
  QCoreApplication::processEvents();
}

// A list view's columns are its own, the same after a new session as in the one that
// closed it, whatever other list views were open.
TEST_P(Programa, ListColumnsAreKeptAcrossSessions)
{
  EntraNoPrograma();
  auto colunas = [this](const char* Comando) {
    Frame->Item(QString::fromLatin1(Comando))->trigger();
    QCoreApplication::processEvents();
    auto* lista = qobject_cast<TfQXSView*>(
        Frame->MdiClient->activeSubWindow() ? Frame->MdiClient->activeSubWindow()->widget() : nullptr);
    QStringList out;
    if (!lista)
      return QStringList({QStringLiteral("sem lista")});
    for (int i = 0; i < lista->Grid->ColumnCount(); ++i)
      if (!lista->Grid->isColumnHidden(i))
        out << lista->Grid->Columns(i)->FieldName;
    lista->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return out;
  };
  const QStringList coligadas = colunas("mnuColigadas");
  ASSERT_GT(coligadas.size(), 3);
  const QStringList filiais = colunas("mnuFiliais");
  ASSERT_GT(filiais.size(), 3);
  EXPECT_EQ(colunas("mnuColigadas"), coligadas);
  // a new session reads the preferences again, as after a restart
  QXSUserSetup()->Clear();
  EXPECT_EQ(colunas("mnuColigadas"), coligadas);
  EXPECT_EQ(colunas("mnuFiliais"), filiais);
}

QX_INSTANTIATE_DB_TEST(Programa);

#ifdef QX_PROGRAM
// The program started as a user starts it, in a process of its own on a virtual display
// (an offscreen program takes no input from outside): its windows are found by their
// titles and take keys from the display's keyboard.
class Processo : public Shell {
protected:
  void SetUp() override
  {
    Shell::SetUp();
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
      GTEST_SKIP() << "Xvfb e xdotool são necessários (scripts/setup os instala)";
    // the display picks a free number and says which
    FTela.start(QStringLiteral("Xvfb"),
                {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                 QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ASSERT_TRUE(FTela.waitForStarted(5000));
    QElapsedTimer t;
    t.start();
    while (!FTela.canReadLine() && t.elapsed() < 10000)
      FTela.waitForReadyRead(200);
    const QString numero = QString::fromLatin1(FTela.readLine()).trimmed();
    ASSERT_FALSE(numero.isEmpty());
    FDisplay = u':' + numero;
    // the program's alias is this test's database
    TSession* sessao = TSession::Default();
    QString texto = QStringLiteral("[QUARRODEX]\nDRIVER=%1\n").arg(sessao->GetAliasDriverName(AliasName));
    for (const QString& linha : sessao->GetAliasParams(AliasName))
      if (!linha.startsWith(QLatin1String("DRIVER=")))
        texto += linha + u'\n';
    FRaiz = qEnvironmentVariable("QX_ROOT");
    QFile aliases(FRaiz + QStringLiteral("/aliases.ini"));
    ASSERT_TRUE(aliases.open(QIODevice::WriteOnly));
    aliases.write(texto.toUtf8());
  }
  void TearDown() override
  {
    for (QProcess* p : {&FPrograma, &FTela})
      if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(5000);
      }
    Shell::TearDown();
  }
  void Inicia(const QStringList& Argumentos)
  {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QX_ROOT"), FRaiz);
    env.remove(QStringLiteral("QX_ALIASES"));
    env.insert(QStringLiteral("DISPLAY"), FDisplay);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    FPrograma.setProcessEnvironment(env);
    FPrograma.start(QStringLiteral(QX_PROGRAM), Argumentos);
    ASSERT_TRUE(FPrograma.waitForStarted(5000));
  }
  // xdotool on the display; its output.
  QString Xdo(const QStringList& Argumentos)
  {
    QProcess x;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), FDisplay);
    x.setProcessEnvironment(env);
    x.start(QStringLiteral("xdotool"), Argumentos);
    x.waitForFinished(10000);
    return QString::fromUtf8(x.readAllStandardOutput()).trimmed();
  }
  // The window whose title matches Titulo, waited for up to 15 seconds; empty when none.
  QString Janela(const QString& Titulo)
  {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 15000 && FPrograma.state() == QProcess::Running) {
      const QString w =
          Xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), Titulo})
              .section(u'\n', 0, 0);
      if (!w.isEmpty())
        return w;
      QThread::msleep(200);
    }
    return QString();
  }
  // Keys typed into the window, as on the keyboard.
  void Teclas(const QString& Janela, const QStringList& Teclas)
  {
    Xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), Janela});
    for (const QString& k : Teclas) {
      Xdo({QStringLiteral("key"), k});
      QThread::msleep(300);
    }
  }

  QProcess FTela, FPrograma;
  QString FDisplay, FRaiz;
};

// Logged in by the command line, the program ends with exit code 0 when its main window
// is left by Sistema > Sair answered "Sim"; a second start then opens its login window.
TEST_P(Processo, LeavingTheMainWindowEndsTheProgram)
{
  SemTroca();
  Inicia({QStringLiteral("USER=mestre"), QStringLiteral("PASSWORD=mestre")});
  const QString principal = Janela(QStringLiteral("Empresa Modelo \\(1\\)"));
  ASSERT_FALSE(principal.isEmpty()) << FPrograma.readAll().toStdString();
  Teclas(principal, {QStringLiteral("alt+s"), QStringLiteral("r")});
  const QString pergunta = Janela(QStringLiteral("^Confirmação$"));
  ASSERT_FALSE(pergunta.isEmpty());
  Teclas(pergunta, {QStringLiteral("Return")});
  EXPECT_TRUE(FPrograma.waitForFinished(10000));
  EXPECT_EQ(FPrograma.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(FPrograma.exitCode(), 0);

  Inicia({});
  const QString login = Janela(QStringLiteral("Login$"));
  const QString saida = QString::fromUtf8(FPrograma.readAllStandardOutput());
  EXPECT_FALSE(login.isEmpty()) << saida.toStdString();
  EXPECT_FALSE(saida.contains(QStringLiteral("já está em execução")));
  // given up at the login window, and the question answered "Sim", it ends too
  Teclas(login, {QStringLiteral("Escape")});
  const QString sair = Janela(QStringLiteral("^Confirmação$"));
  ASSERT_FALSE(sair.isEmpty());
  Teclas(sair, {QStringLiteral("Return")});
  EXPECT_TRUE(FPrograma.waitForFinished(10000));
  EXPECT_EQ(FPrograma.exitCode(), 0);
}

QX_INSTANTIATE_DB_TEST(Processo);
#endif

class Inicio : public qxtest::TempRootTest {};

// A database server that does not answer at start: its message is shown in a window (no
// window of the program is open yet) and the start-up ends with false.
TEST_F(Inicio, UnreachableServerIsShownInAWindow)
{
  QTcpServer livre;
  ASSERT_TRUE(livre.listen(QHostAddress::LocalHost));
  const quint16 porta = livre.serverPort();
  livre.close();
  TSession* sessao = TSession::Default();
  const QString alias = QStringLiteral("QUARRODEX");
  const bool tinha = sessao->IsAlias(alias);
  const QStringList antes = tinha ? sessao->GetAliasParams(alias) : QStringList();
  const QString driver = tinha ? sessao->GetAliasDriverName(alias) : QString();
  if (tinha)
    sessao->DeleteAlias(alias);
  sessao->AddAlias(alias, QStringLiteral("POSTGRESQL"),
                   {QStringLiteral("SERVER NAME=127.0.0.1"), QStringLiteral("PORT=%1").arg(porta),
                    QStringLiteral("DATABASE NAME=quarrodex"), QStringLiteral("USER NAME=quarrodex"),
                    QStringLiteral("PASSWORD=x")});
  qxui::Script s;
  s.Answer(mrOk, QStringLiteral("Não foi possível conectar ao servidor de banco de dados"));
  EXPECT_FALSE(PreparaInicio());
  EXPECT_EQ(s.Shown().size(), 1);
  sessao->DeleteAlias(alias);
  if (tinha)
    sessao->AddAlias(alias, driver, antes);
}

}  // namespace
