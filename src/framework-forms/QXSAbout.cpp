/*
 * Builds the about box and keeps a second copy of the program from running alongside the first.
 * The box's labels start as fixed prefixes; FormCreate appends what the alias parameters and the
 * server report, and Exibe adds the program's name, version and file date before showing the box
 * modally. The guard works over a local socket: Acquire first tries to reach a running instance
 * under the guard's name and, if none answers, listens on that name itself. Both sides need the
 * same name, which SingleInstanceName derives from title, installation and user.
 */
#include "QXSAbout.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSGeneral.h"
#include "QXSTerminal.h"
#include "db/TDatabase.h"
#include "os/Paths.h"
#include "os/OsInfo.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDateTime>
#include <QtCore/QFileInfo>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Returns the value of the first "name=value" line whose name matches, ignoring case and spaces
// around the name. Only the first '=' splits, so "PATH=a=b" yields "a=b", and the value is not
// trimmed. Found tells a parameter that is present but empty from one that is missing, since both
// return an empty string.
QString AliasParam(const QStringList& Params, const QString& Name, bool* Found = nullptr)
{
  for (const QString& line : Params) {
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq > 0 && line.left(eq).trimmed().compare(Name, Qt::CaseInsensitive) == 0) {
      if (Found)
        *Found = true;
      return line.mid(eq + 1);
    }
  }
  if (Found)
    *Found = false;
  return QString();
}

const QByteArray kActivate = QByteArrayLiteral("ACTIVATE\n");

}  // namespace

TfQXSAbout::TfQXSAbout(QWidget* Owner) : TfQXSChild(Owner)
{
  SetName(QStringLiteral("fQXSAbout"));
  SetBorderStyle(bsDialog);
  Tag = 100056;
  auto* layout = new QVBoxLayout(this);
  auto label = [this, layout](const char* Name, const QString& Text) {
    auto* l = new QLabel(Text, this);
    l->setObjectName(QString::fromUtf8(Name));
    // a long server version or path wraps rather than widen the box past the screen
    l->setWordWrap(true);
    layout->addWidget(l);
    return l;
  };
  lApplication = label("lApplication", QString());
  QFont f = lApplication->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + 2);
  lApplication->setFont(f);
  lVersaoSistema = label("lVersaoSistema", QStringLiteral("Versão: 1.0.0.0 - 00/00/0000 00:00"));
  lBancoDados = label("lBancoDados", QStringLiteral("Banco de dados: "));
  lServer = label("lServer", QStringLiteral("Servidor: "));
  lAlias = label("lAlias", QStringLiteral("Nome do Alias: "));
  lDBName = label("lDBName", QStringLiteral("Nome do Banco de Dados: "));
  lMDACVersion = label("lMDACVersion", QStringLiteral("Versão do cliente do banco de dados: "));
  btnParamDB = new QPushButton(QStringLiteral("Parâmetros de Conexão"), this);
  btnParamDB->setObjectName(QStringLiteral("btnParamDB"));
  btnParamDB->setToolTip(QStringLiteral("Parâmetros do database"));
  layout->addWidget(btnParamDB);
  connect(btnParamDB, &QPushButton::clicked, this, Guarded([this] { btnParamDBClick(); }));
  btnOK = new QPushButton(QStringLiteral("OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  layout->addWidget(btnOK, 0, Qt::AlignRight);
  BindModalResult(btnOK, mrOk);
}

TfQXSAbout::~TfQXSAbout() = default;

void TfQXSAbout::FormCreate()
{
  TfQXSChild::FormCreate();
  TDatabase* db = QXSApplication()->Database();
  if (!db)
    return;
  const QStringList params = TSession::Default()->GetAliasParams(db->AliasName);
  lAlias->setText(lAlias->text() + db->AliasName);
  QString version;
  // A failed version query must not keep the box from opening; the label then shows only its
  // prefix.
  try {
    if (db->Connected())
      GetServerVersionText(db, version);
  } catch (...) {
  }
  lBancoDados->setText(lBancoDados->text() + version);
  bool found = false;
  // The order is the priority: the first name present wins, even with an empty value. With none
  // present, found stays false and the server label is hidden below.
  for (const char* n : {"SERVER NAME", "ODBC DSN", "PATH"}) {
    const QString v = AliasParam(params, QString::fromUtf8(n), &found);
    if (found) {
      lServer->setText(lServer->text() + v);
      break;
    }
  }
  lServer->setVisible(found);
  const QString dbName = AliasParam(params, QStringLiteral("DATABASE NAME"), &found);
  lDBName->setText(lDBName->text() + dbName);
  lDBName->setVisible(found);
}

int TfQXSAbout::Exibe(const QString& ApplicationName, const QString& Version)
{
  SetCaption(QStringLiteral("Sobre o %1").arg(ApplicationName));
  lApplication->setText(ApplicationName);
  // The date shown is the executable's last modification time, so it changes if the file is
  // rewritten.
  const QDateTime built = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
  lVersaoSistema->setText(
      QStringLiteral("Versão %1 - %2").arg(Version, built.toString(QStringLiteral("dd/MM/yyyy hh:mm"))));
  lMDACVersion->setText(lMDACVersion->text() + GetMDACVersion());
  return ShowModal();
}

void TfQXSAbout::btnParamDBClick()
{
  TDatabase* db = QXSApplication()->Database();
  if (!db)
    return;
  QStringList lines;
  for (const QString& line : TSession::Default()->GetAliasParams(db->AliasName)) {
    // the database password is not shown to whoever opens the box
    if (line.startsWith(QLatin1String("PASSWORD="), Qt::CaseInsensitive))
      lines << QStringLiteral("PASSWORD=*****");
    else
      lines << line;
  }
  MessageDlg(QStringLiteral("Alias Name: ") + db->AliasName + QStringLiteral("\r") + QStringLiteral("Driver: ") +
                 TSession::Default()->GetAliasDriverName(db->AliasName) + QStringLiteral("\r") +
                 lines.join(QLatin1Char('\r')),
             mtInformation, mbOK);
}

// ---------------------------------------------------------------------------

QString SingleInstanceName(const QString& Title)
{
  // Twelve hex digits of the hash keep the name short and free of path characters, while another
  // user or install root gets a different name and so its own instance.
  const QByteArray where =
      QCryptographicHash::hash((QxInstallRoot() + QLatin1Char('|') + QxUserName()).toUtf8(), QCryptographicHash::Sha1)
          .toHex()
          .left(12);
  return Title.toUpper() + QLatin1Char('-') + QString::fromLatin1(where);
}

TSingleInstanceGuard::TSingleInstanceGuard(const QString& Name) : FName(Name)
{
  OnActivate = [] {
    QWidget* w = QApplication::activeWindow();
    if (!w)
      w = Application->MainForm();
    if (!w)
      return;
    // Only a minimized window is restored, because showNormal would also shrink a maximized one.
    if (w->isMinimized())
      w->showNormal();
    w->raise();
    w->activateWindow();
  };
}

TSingleInstanceGuard::~TSingleInstanceGuard()
{
  // FServer stays null when Acquire returned before creating it. Deleting it also drops the
  // connection whose lambda captures this.
  if (FServer) {
    FServer->close();
    delete FServer;
  }
}

bool TSingleInstanceGuard::Acquire()
{
  // terminal-server and terminal-client sessions run side by side
  if (IsTerminalServer() || IsRemoteSession())
    return true;
  {
    QLocalSocket peer;
    peer.connectToServer(FName);
    // A start with no peer waits at most 500 ms here.
    if (peer.waitForConnected(500)) {
      peer.write(kActivate);
      peer.waitForBytesWritten(1000);
      peer.disconnectFromServer();
      return false;
    }
  }
  // nobody answers: a socket left by an instance that ended badly is stale
  QLocalServer::removeServer(FName);
  FServer = new QLocalServer;
  // The access option takes effect only if set before listen.
  FServer->setSocketOptions(QLocalServer::UserAccessOption);
  if (!FServer->listen(FName))
    return true;  // the guard is a convenience: the program runs without it
  QObject::connect(FServer, &QLocalServer::newConnection, FServer, [this] {
    // One signal may stand for several waiting connections, so the queue is drained.
    while (QLocalSocket* s = FServer->nextPendingConnection()) {
      QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
      QObject::connect(s, &QLocalSocket::readyRead, s, [this, s] {
        // OnActivate is read when the message arrives, so a handler assigned after Acquire is
        // still used and an empty one is skipped.
        if (s->readAll().contains(kActivate.trimmed()) && OnActivate)
          RunGuarded([this] { OnActivate(); });
      });
    }
  });
  return true;
}
