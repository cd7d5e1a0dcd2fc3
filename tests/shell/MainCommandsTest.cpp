/*
 * Checks the main window's commands after a login, and the Portuguese texts of Qt's own widgets.
 * The command test goes through the fixture: the windows are registered, the login is scripted,
 * then each action is compared with a table and some are triggered to see which form opens. The
 * translation tests need no session; each loads the translator itself and holds it until its end.
 */
#include "ShellFixture.h"
#include "PLSeguranca.h"
#include "PLdPerfil.h"
#include "PLdPermisUsr.h"
#include "PLvConsSQL.h"
#include "PLvFormulas.h"
#include "QXSViewServices.h"
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QFileIconProvider>
#include <QtCore/QRegularExpression>
#include <QtGui/QAction>
#include <QtCore/QTranslator>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QToolButton>
#include <QtCore/QTemporaryDir>
#include <QtGui/QFileSystemModel>
#include <QtTest/QTest>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeView>

namespace {

const QString kVersaoTeste = QStringLiteral("Disponível apenas nas versões de teste do programa.");

// The private-build flag of the session, put back at the end.
struct TVersaoDeTeste {
  // The initializer runs before the constructor's body, so the old flag is kept before it is
  // overwritten.
  bool Antes = QXSApplication()->PrivateBuild;
  explicit TVersaoDeTeste(bool Privada) { QXSApplication()->PrivateBuild = Privada; }
  // Also runs when a failed ASSERT returns early, so the flag does not leak into the next test.
  ~TVersaoDeTeste() { QXSApplication()->PrivateBuild = Antes; }
};

// SetUp only registers the windows; a test logs in itself by calling EntraEmpresa1 before it looks
// at the commands.
class MainMenus : public Shell {
protected:
  void SetUp() override
  {
    Shell::SetUp();
    RegistraSeguranca();
    RegistraConsultasFormulas();
  }
  void EntraEmpresa1()
  {
    SemTroca();
    // The answer to the login window is queued before ConectaBanco, which is the call that brings
    // the window up.
    When<TfQXSLogin>([](TfQXSLogin* D) { Entra(D, QStringLiteral("mestre"), QStringLiteral("mestre")); });
    Frame->ConectaBanco();
    ASSERT_EQ(QXSApplication()->GetCodColigada(), 1);
  }
  // Uses EXPECT because a fatal assertion cannot stand in a function that returns a value. The
  // result is therefore null for an unknown name, and the caller has to check it or pass a name
  // that exists.
  QAction* Acao(const QString& Nome)
  {
    QAction* a = Frame->Item(Nome);
    EXPECT_NE(a, nullptr) << Nome.toStdString();
    return a;
  }
  // The class of the form the command opened as a window of the frame.
  QString Abre(const QString& Nome)
  {
    Acao(Nome)->trigger();
    QMdiSubWindow* sub = Frame->MdiClient->activeSubWindow();
    // There may be no active window although one was opened. The list comes in creation order, so
    // its last entry is the newest.
    if (!sub && !Frame->MdiClient->subWindowList().isEmpty())
      sub = Frame->MdiClient->subWindowList().constLast();
    // The meta-object gives the class of the actual form, and an empty text comes back when no
    // window opened, so the comparison fails instead of the test crashing.
    return sub && sub->widget() ? QString::fromLatin1(sub->widget()->metaObject()->className()) : QString();
  }
};

// After the supervisor of a new database logs in, each command either runs or is disabled
// with its reason, in Portuguese and without class names; the built windows open.
TEST_P(MainMenus, EachCommandRunsOrSaysWhyNot)
{
  EntraEmpresa1();
  const QString mensagens =
      QStringLiteral("Indisponível: o serviço de mensagens entre usuários não está ativo nesta estação.");
  // An enabled command has an empty reason, which means its status tip must be empty too.
  const struct {
    const char* Item;
    bool Habilitado;
    QString Motivo;
  } casos[] = {
      {"mnuUsuarios", true, QString()},
      {"btnUsuarios", true, QString()},
      {"mnuPerfil", true, QString()},
      {"btnPerfil", true, QString()},
      {"Frmulas1", true, QString()},
      {"ConsultasSQL1", true, QString()},
      {"mnuPermisseoesAcesso", true, QString()},
      {"mnuEnviodeMensagens", false, mensagens},
      {"mnuLeiturademensagensrecebidas", false, mensagens},
      {"mnuDebugDB", false, kVersaoTeste},
      {"mnuGerarTags", false, kVersaoTeste},
      {"Testador1", false, kVersaoTeste},
      {"mnuLiberacoes", false, MsgComandoSemFuncao},
      {"ControledeVerso1", false, MsgComandoSemFuncao},
      {"mnuConversaoMunicipios", false, MsgComandoSemFuncao},
      {"mnuIntCambio", false, MsgComandoSemFuncao},
      {"ipodeDados1", false, MsgComandoSemFuncao},
      {"mnuCfo", false, MenuTargetMissingHint()},
  };
  for (const auto& c : casos) {
    QAction* a = Acao(QString::fromLatin1(c.Item));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->isEnabled(), c.Habilitado) << c.Item;
    EXPECT_EQ(a->statusTip(), c.Motivo) << c.Item;
    if (!c.Habilitado) {
      // Compared only for disabled commands: an action without a tooltip of its own returns its
      // text, so an enabled one is never empty here.
      EXPECT_EQ(a->toolTip(), c.Motivo) << c.Item;
    }
  }
  // the developer commands are not offered; the access permissions are
  EXPECT_FALSE(Acao(QStringLiteral("Testador1"))->isVisible());
  // Visibility is a separate matter from the table above: Testador1 is disabled with a reason and
  // hidden as well.
  EXPECT_FALSE(Acao(QStringLiteral("mnuDebug"))->isVisible());
  EXPECT_TRUE(Acao(QStringLiteral("mnuPermisseoesAcesso"))->isVisible());

  // no hint names a class, an action or a table
  static const QRegularExpression nome(QStringLiteral("\\b(T[fdv][A-Z]\\w*|\\w+Action\\w*|[A-Z]{6,})\\b"));
  // The pattern refuses words such as TfvFormulas, QAction or GFILIAL; a run of capitals needs six
  // letters, so SQL passes. Since toolTip falls back on the action's text, captions are checked as
  // well.
  for (QAction* a : Frame->findChildren<QAction*>())
    for (const QString& dica : {a->statusTip(), a->toolTip()})
      EXPECT_FALSE(nome.match(dica).hasMatch()) << a->objectName().toStdString() << ": " << dica.toStdString();

  // the commands enabled here open their windows
  EXPECT_EQ(Abre(QStringLiteral("Frmulas1")), QStringLiteral("TfvFormulas"));
  EXPECT_EQ(Abre(QStringLiteral("ConsultasSQL1")), QStringLiteral("TfvConsSQL"));
  Frame->MdiClient->closeAllSubWindows();
  // Windows marked for deletion on closing go only when this event is delivered. Without it a
  // closed window could still be in the list that Abre falls back on.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Abre(QStringLiteral("mnuPermisseoesAcesso")), QStringLiteral("TfdPermisUsr"));
  Frame->MdiClient->closeAllSubWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // the users and profiles of the inventory module
  EXPECT_EQ(Abre(QStringLiteral("mnuUsuarios")), QStringLiteral("TfvUserMD"));
  Frame->MdiClient->closeAllSubWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Users are opened from the mnu item and profiles from the btn item; the other one of each pair
  // is checked only in the table.
  EXPECT_EQ(Abre(QStringLiteral("btnPerfil")), QStringLiteral("TfvPerfilMD"));
  Frame->MdiClient->closeAllSubWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The start-up routine makes Qt's own dialogs and buttons speak Portuguese.
TEST(QtTranslations, StartUpLoadsQtsPortugueseTexts)
{
  // Comes first because instance() is null until an application object exists.
  qxui::App();
  // Destroying a QTranslator removes it from the application, so the Portuguese texts end with the
  // test.
  std::unique_ptr<QTranslator> traducoes(CarregaTraducoesQt(QCoreApplication::instance()));
  ASSERT_TRUE(traducoes) << "qt6-translations-l10n";
  QDialogButtonBox botoes(QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
  EXPECT_EQ(botoes.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
  // The button's text can carry the mnemonic mark, which is dropped so that only the word is
  // compared.
  EXPECT_EQ(botoes.button(QDialogButtonBox::Yes)->text().remove(u'&'), QStringLiteral("Sim"));
  // the file dialog's kinds of entries
  QFileIconProvider icones;
  EXPECT_EQ(icones.type(QFileInfo(QDir::tempPath())), QStringLiteral("Pasta"));
}

// The file dialog's columns show a file's date and size as Portuguese writes them, whatever
// the machine's own language.
TEST(QtTranslations, FileDialogShowsDatesAndSizesInPortuguese)
{
  qxui::App();
  std::unique_ptr<QTranslator> traducoes(CarregaTraducoesQt(QCoreApplication::instance()));
  ASSERT_TRUE(traducoes);
  QTemporaryDir pasta;
  QFile arquivo(pasta.filePath(QStringLiteral("blocos.txt")));
  ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
  arquivo.write(QByteArray(1536, 'x'));
  // Empties the buffer before the time is set; bytes written later, on close, would replace it
  // with the current time.
  arquivo.flush();
  // Day 14 cannot be read as a month, so a month-first format would show up in the comparison.
  const QDateTime quando(QDate(2026, 12, 14), QTime(9, 30));
  ASSERT_TRUE(arquivo.setFileTime(quando, QFileDevice::FileModificationTime));
  arquivo.close();

  QFileDialog dialogo(nullptr, QStringLiteral("Abrir"), pasta.path());
  dialogo.setViewMode(QFileDialog::Detail);
  dialogo.show();
  auto* lista = dialogo.findChild<QTreeView*>(QStringLiteral("treeView"));
  ASSERT_NE(lista, nullptr);
  QModelIndex nome;
  // The dialog's model reads the folder in the background, so the row is polled for: up to 100
  // waits of 20 ms, about two seconds. The root is fetched anew on each pass because it can change
  // while the folder loads.
  for (int i = 0; i < 100 && !nome.isValid(); ++i) {
    QTest::qWait(20);
    const QModelIndex raiz = lista->rootIndex();
    for (int r = 0; r < lista->model()->rowCount(raiz); ++r)
      if (lista->model()->index(r, 0, raiz).data().toString() == u"blocos.txt")
        nome = lista->model()->index(r, 0, raiz);
  }
  ASSERT_TRUE(nome.isValid());
  // Reads the cells without returning to the event loop, so the index found above still points at
  // the file's row.
  const auto coluna = [&](int C) { return nome.siblingAtColumn(C).data().toString(); };
  EXPECT_EQ(coluna(3), QStringLiteral("14/12/2026 09:30"));
  // 1536 bytes are 1.5 times 1024, written with two decimals and a decimal comma.
  EXPECT_EQ(coluna(1), QStringLiteral("1,50 KiB"));
  QStringList titulos;
  for (int c = 0; c < 4; ++c)
    titulos << lista->model()->headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(titulos.join(u'|'), QStringLiteral("Nome|Tamanho|Tipo|Data de modificação"));
}

}  // namespace

// A TEST_P body runs only through an instantiation; the QtTranslations tests are plain TESTs and
// do not depend on it.
QX_INSTANTIATE_DB_TEST(MainMenus);
