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

namespace {

const QString kVersaoTeste = QStringLiteral("Disponível apenas nas versões de teste do programa.");

// The private-build flag of the session, put back at the end.
struct TVersaoDeTeste {
  bool Antes = QXSApplication()->PrivateBuild;
  explicit TVersaoDeTeste(bool Privada) { QXSApplication()->PrivateBuild = Privada; }
  ~TVersaoDeTeste() { QXSApplication()->PrivateBuild = Antes; }
};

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
    When<TfQXSLogin>([](TfQXSLogin* D) { Entra(D, QStringLiteral("mestre"), QStringLiteral("mestre")); });
    Frame->ConectaBanco();
    ASSERT_EQ(QXSApplication()->GetCodColigada(), 1);
  }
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
    if (!sub && !Frame->MdiClient->subWindowList().isEmpty())
      sub = Frame->MdiClient->subWindowList().constLast();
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
      EXPECT_EQ(a->toolTip(), c.Motivo) << c.Item;
    }
  }
  // the developer commands are not offered; the access permissions are
  EXPECT_FALSE(Acao(QStringLiteral("Testador1"))->isVisible());
  EXPECT_FALSE(Acao(QStringLiteral("mnuDebug"))->isVisible());
  EXPECT_TRUE(Acao(QStringLiteral("mnuPermisseoesAcesso"))->isVisible());

  // no hint names a class, an action or a table
  static const QRegularExpression nome(QStringLiteral("\\b(T[fdv][A-Z]\\w*|\\w+Action\\w*|[A-Z]{6,})\\b"));
  for (QAction* a : Frame->findChildren<QAction*>())
    for (const QString& dica : {a->statusTip(), a->toolTip()})
      EXPECT_FALSE(nome.match(dica).hasMatch()) << a->objectName().toStdString() << ": " << dica.toStdString();

  // the commands enabled here open their windows
  EXPECT_EQ(Abre(QStringLiteral("Frmulas1")), QStringLiteral("TfvFormulas"));
  EXPECT_EQ(Abre(QStringLiteral("ConsultasSQL1")), QStringLiteral("TfvConsSQL"));
  Frame->MdiClient->closeAllSubWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Abre(QStringLiteral("mnuPermisseoesAcesso")), QStringLiteral("TfdPermisUsr"));
  Frame->MdiClient->closeAllSubWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // the users and profiles of the inventory module
  EXPECT_EQ(Abre(QStringLiteral("mnuUsuarios")), QStringLiteral("TfvUserMD"));
  Frame->MdiClient->closeAllSubWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Abre(QStringLiteral("btnPerfil")), QStringLiteral("TfvPerfilMD"));
  Frame->MdiClient->closeAllSubWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The start-up routine makes Qt's own dialogs and buttons speak Portuguese.
TEST(QtTranslations, StartUpLoadsQtsPortugueseTexts)
{
  qxui::App();
  std::unique_ptr<QTranslator> traducoes(CarregaTraducoesQt(QCoreApplication::instance()));
  ASSERT_TRUE(traducoes) << "qt6-translations-l10n";
  QDialogButtonBox botoes(QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
  EXPECT_EQ(botoes.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
  EXPECT_EQ(botoes.button(QDialogButtonBox::Yes)->text().remove(u'&'), QStringLiteral("Sim"));
  // the file dialog's kinds of entries
  QFileIconProvider icones;
  EXPECT_EQ(icones.type(QFileInfo(QDir::tempPath())), QStringLiteral("Pasta"));
}

}  // namespace

QX_INSTANTIATE_DB_TEST(MainMenus);
