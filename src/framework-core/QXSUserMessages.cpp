#include "QXSUserMessages.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSTerminal.h"
#include <QtCore/QtEndian>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <cstring>

quint16 QXSMessagePort = 5439;

namespace {

constexpr int kSenderAt = 4;
constexpr int kComputerAt = 35;
constexpr int kShortLength = 30;
constexpr int kSentAtAt = 72;
constexpr int kTextAt = 80;

const QDateTime& DelphiEpoch()
{
  static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
  return epoch;
}

void PutShort(QByteArray& Data, int At, const QString& Value)
{
  const QByteArray bytes = Value.left(kShortLength).toLatin1();
  Data[At] = char(bytes.size());
  std::memcpy(Data.data() + At + 1, bytes.constData(), size_t(bytes.size()));
}

QString GetShort(const QByteArray& Data, int At)
{
  const int n = qMin(int(quint8(Data.at(At))), kShortLength);
  return QString::fromLatin1(Data.constData() + At + 1, n);
}

}  // namespace

QByteArray TQXSMessageRecord::Pack() const
{
  QByteArray data(Size, '\0');
  qToLittleEndian<qint32>(Kind, data.data());
  PutShort(data, kSenderAt, Sender);
  PutShort(data, kComputerAt, Computer);
  double sentAt = 0;
  if (SentAt.isValid())
    sentAt = double(DelphiEpoch().msecsTo(QDateTime(SentAt.date(), SentAt.time()))) / 86400000.0;
  qToLittleEndian<double>(sentAt, data.data() + kSentAtAt);
  const QByteArray text = Text.left(MaxText).toLatin1();
  std::memcpy(data.data() + kTextAt, text.constData(), size_t(text.size()));
  return data;
}

bool TQXSMessageRecord::Unpack(const QByteArray& Data, TQXSMessageRecord& Record)
{
  if (Data.size() != Size)
    return false;
  Record.Kind = qFromLittleEndian<qint32>(Data.constData());
  Record.Sender = GetShort(Data, kSenderAt);
  Record.Computer = GetShort(Data, kComputerAt);
  const double sentAt = qFromLittleEndian<double>(Data.constData() + kSentAtAt);
  Record.SentAt = DelphiEpoch().addMSecs(qint64(sentAt * 86400000.0 + (sentAt >= 0 ? 0.5 : -0.5)));
  const char* text = Data.constData() + kTextAt;
  Record.Text = QString::fromLatin1(text, int(qstrnlen(text, MaxText)));
  return true;
}

// ---------------------------------------------------------------------------
// The session's endpoints

QTcpSocket* TQXSApplication::ClientSocket()
{
  if (!FClientSocket) {
    FClientSocket = std::make_unique<QTcpSocket>();
    QTcpSocket* s = FClientSocket.get();
    QObject::connect(s, &QTcpSocket::connected, s, [this, s] { s->write(Message.Pack()); });
    QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
      while (s->bytesAvailable() >= TQXSMessageRecord::Size) {
        TQXSMessageRecord answer;
        if (TQXSMessageRecord::Unpack(s->read(TQXSMessageRecord::Size), answer) &&
            answer.Kind == TQXSMessageRecord::KindConfirmation && PendingHosts.removeOne(FClientHost) &&
            OnMessageConfirmed)
          OnMessageConfirmed(FClientHost);
      }
    });
    QObject::connect(s, &QTcpSocket::errorOccurred, s, [this, s](QAbstractSocket::SocketError Error) {
      if (Error == QAbstractSocket::RemoteHostClosedError)
        return;
      if (OnMessageError)
        OnMessageError(FClientHost, s->errorString());
    });
  }
  return FClientSocket.get();
}

QTcpServer* TQXSApplication::ServerSocket()
{
  if (!FServerSocket) {
    FServerSocket = std::make_unique<QTcpServer>();
    QTcpServer* server = FServerSocket.get();
    QObject::connect(server, &QTcpServer::newConnection, server, [this, server] {
      while (QTcpSocket* peer = server->nextPendingConnection()) {
        QObject::connect(peer, &QTcpSocket::disconnected, peer, &QObject::deleteLater);
        QObject::connect(peer, &QTcpSocket::readyRead, peer, [this, peer] { ReceiveMessage(peer); });
      }
    });
  }
  return FServerSocket.get();
}

bool TQXSApplication::IsMessageServerActive() const { return FServerSocket && FServerSocket->isListening(); }

void TQXSApplication::ReceiveMessage(QTcpSocket* Socket)
{
  while (Socket->bytesAvailable() >= TQXSMessageRecord::Size) {
    TQXSMessageRecord received;
    if (!TQXSMessageRecord::Unpack(Socket->read(TQXSMessageRecord::Size), received))
      continue;
    ReceivedMessages << received;
    if (received.Kind == TQXSMessageRecord::KindConfirm) {
      TQXSMessageRecord confirmation = received;
      confirmation.Kind = TQXSMessageRecord::KindConfirmation;
      Socket->write(confirmation.Pack());
    }
    if (OnMessageReceived)
      OnMessageReceived(received);
  }
}

void TQXSApplication::SendMessage(const QString& Host, const QString& Text, int Kind)
{
  Message.Kind = Kind;
  Message.Computer = GetComputerName().left(kShortLength);
  Message.Sender = GetCodUsuario().left(kShortLength);
  Message.SentAt = GetServerDateTime(FDatabase);
  Message.Text = Text.left(TQXSMessageRecord::MaxText);

  QTcpSocket* s = ClientSocket();
  s->abort();
  FClientHost = Host;
  s->connectToHost(Host, QXSMessagePort);
  if (Kind == TQXSMessageRecord::KindConfirm)
    PendingHosts << Host;
}
