#pragma once
#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <gtest/gtest.h>

namespace qxtest {

// A real SMTP server (python3-aiosmtpd) on a free loopback port for the life of the
// object; every message it accepts is read back with Messages().
class SmtpServer {
public:
  struct Options {
    QString User, Password;  // a login is then required
    QString Refuse;  // recipients holding this text are refused
  };
  explicit SmtpServer(const Options& O = {})
  {
    // the free port found can be taken by another program before the server binds it: a
    // server that could not bind exits, and another port is tried
    for (int tentativa = 0; tentativa < 5 && !FReady; ++tentativa)
      FReady = Inicia(O);
    EXPECT_TRUE(FReady) << "servidor SMTP de teste não iniciou";
  }
  ~SmtpServer()
  {
    FProcess.terminate();
    if (!FProcess.waitForFinished(3000))
      FProcess.kill();
    FProcess.waitForFinished(3000);
  }
  bool Ready() const { return FReady; }
  quint16 Port() const { return FPort; }
  QString Host() const { return QStringLiteral("127.0.0.1:%1").arg(FPort); }
  // The digests of the messages received so far, in arrival order.
  QList<QJsonObject> Messages() const
  {
    QList<QJsonObject> out;
    const QStringList files = QDir(FDir.path()).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString& f : files) {
      QFile file(FDir.filePath(f));
      if (file.open(QIODevice::ReadOnly))
        out << QJsonDocument::fromJson(file.readAll()).object();
    }
    return out;
  }
  // Waits until Count messages arrived (the server writes them a moment after the
  // client finished).
  QList<QJsonObject> WaitFor(int Count, int Ms = 5000) const
  {
    QDeadlineTimer deadline(Ms);
    while (Messages().size() < Count && !deadline.hasExpired())
      QThread::msleep(20);
    return Messages();
  }
  static QByteArray PartData(const QJsonObject& Part)
  {
    return QByteArray::fromBase64(Part.value(QStringLiteral("data")).toString().toLatin1());
  }

private:
  bool Inicia(const Options& O)
  {
    QTcpServer probe;
    if (probe.listen(QHostAddress::LocalHost, 0))
      FPort = probe.serverPort();
    probe.close();
    QStringList args{QStringLiteral(QX_TEST_SUPPORT_DIR "/smtp_server.py"), QString::number(FPort), FDir.path()};
    if (!O.User.isEmpty())
      args << QStringLiteral("--user") << O.User << QStringLiteral("--password") << O.Password;
    if (!O.Refuse.isEmpty())
      args << QStringLiteral("--refuse") << O.Refuse;
    const QString py = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                         : QStringLiteral("python3");
    FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    FProcess.start(py, args);
    QDeadlineTimer deadline(15000);
    while (!FProcess.canReadLine() && !deadline.hasExpired() && FProcess.state() != QProcess::NotRunning)
      FProcess.waitForReadyRead(100);
    if (FProcess.readLine().trimmed() == "READY")
      return true;
    FProcess.kill();
    FProcess.waitForFinished(3000);
    return false;
  }

  QTemporaryDir FDir;
  QProcess FProcess;
  quint16 FPort = 0;
  bool FReady = false;
};

}  // namespace qxtest
