#pragma once
#include <QtCore/QObject>
#include <QtCore/QString>
#include <functional>
#include <memory>
#include <vector>

class TpcsSignalClient;

// Sender is the receiving client; the sender's identity is not passed.
using TSignalChange = std::function<void(TpcsSignalClient* Sender, const QString& strKeyParm,
                                         const QString& strUserInfoParm, qint32 intUserInfoParm, QObject* objectParm)>;

// The one registry of subscriptions of the process; it exists while a client exists.
class TpcsSignalServer {
public:
  // Inserted before the existing subscriptions of the same name (names compared
  // without regard to case).
  void AddClient(TpcsSignalClient* Client, const QString& Name);
  // Removes the client's subscriptions of that name; "*" removes all of them.
  void RemoveClient(TpcsSignalClient* Client, const QString& Name);
  // Calls every other client subscribed to Name, synchronously, in list order.
  void Broadcast(TpcsSignalClient* Sender, const QString& Name, const QString& UserInfo, qint32 IntUserInfo,
                 QObject* Obj);
  int Count() const { return int(FList.size()); }

  // The current server, or null when no client lives.
  static TpcsSignalServer* Instance();

private:
  struct TSubscription {
    QString Name;
    TpcsSignalClient* Client;
  };
  std::vector<TSubscription> FList;
  friend class TpcsSignalClient;
};

// A non-visual component of a form that sends and receives named signals.
class TpcsSignalClient : public QObject {
public:
  explicit TpcsSignalClient(QObject* Owner = nullptr);
  ~TpcsSignalClient() override;

  void Subscribe(const QString& Name);
  void SendSignal(const QString& Name, const QString& UserInfo = QString(), qint32 IntUserInfo = 0,
                  QObject* Obj = nullptr);

  TSignalChange OnSignalChange;

  static int ClientCount();

private:
  std::shared_ptr<TpcsSignalServer> FServer;
};
