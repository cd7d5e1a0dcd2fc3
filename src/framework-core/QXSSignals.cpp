/*
 * Passes named signals between client objects through one shared server. Clients own the server
 * jointly: the first creates it, later ones join it, and GServer merely observes it. Subscriptions
 * sit in one list sorted by name without regard to case, and a broadcast calls the other
 * subscribers' handlers directly, before SendSignal returns.
 */
#include "QXSSignals.h"
#include <algorithm>

namespace {
// The server lives while a client does; a broadcast in progress keeps its own
// reference, so a handler may destroy the last client safely.
std::weak_ptr<TpcsSignalServer> GServer;
int GClientCount = 0;

bool SameName(const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) == 0; }
}  // namespace

// Null while no client lives. The temporary reference ends here, so the pointer holds just as long
// as something else keeps the server.
TpcsSignalServer* TpcsSignalServer::Instance() { return GServer.lock().get(); }

void TpcsSignalServer::AddClient(TpcsSignalClient* Client, const QString& Name)
{
  const auto at = std::lower_bound(FList.begin(), FList.end(), Name, [](const TSubscription& S, const QString& N) {
    return S.Name.compare(N, Qt::CaseInsensitive) < 0;
  });
  // Duplicates are kept: a client subscribed twice to a name is called twice per signal.
  FList.insert(at, TSubscription{Name, Client});
}

void TpcsSignalServer::RemoveClient(TpcsSignalClient* Client, const QString& Name)
{
  const bool all = Name == QStringLiteral("*");
  // Running backwards keeps an erase from shifting entries not yet visited.
  for (auto i = FList.size(); i-- > 0;)
    if (FList[i].Client == Client && (all || SameName(FList[i].Name, Name)))
      FList.erase(FList.begin() + qsizetype(i));
}

void TpcsSignalServer::Broadcast(TpcsSignalClient* Sender, const QString& Name, const QString& UserInfo,
                                 qint32 IntUserInfo, QObject* Obj)
{
  // The receivers are taken first: a handler may subscribe, unsubscribe or destroy
  // clients. A client gone by its turn is skipped.
  std::vector<TpcsSignalClient*> receivers;
  for (const TSubscription& s : FList)
    if (SameName(s.Name, Name) && s.Client != Sender)
      receivers.push_back(s.Client);
  for (TpcsSignalClient* c : receivers) {
    const bool alive = std::any_of(FList.begin(), FList.end(),
                                   [&](const TSubscription& s) { return s.Client == c && SameName(s.Name, Name); });
    if (alive && c->OnSignalChange) {
      // The copy keeps the callable alive if the handler replaces OnSignalChange or destroys its
      // client while running.
      const TSignalChange handler = c->OnSignalChange;
      handler(c, Name, UserInfo, IntUserInfo, Obj);
    }
  }
}

TpcsSignalClient::TpcsSignalClient(QObject* Owner) : QObject(Owner)
{
  FServer = GServer.lock();
  if (!FServer) {
    FServer = std::make_shared<TpcsSignalServer>();
    GServer = FServer;
  }
  ++GClientCount;
}

TpcsSignalClient::~TpcsSignalClient()
{
  // The list holds bare pointers, so the client must leave it before its memory goes; Broadcast
  // relies on this to notice a destroyed receiver.
  FServer->RemoveClient(this, QStringLiteral("*"));
  --GClientCount;
}

void TpcsSignalClient::Subscribe(const QString& Name) { FServer->AddClient(this, Name); }

void TpcsSignalClient::SendSignal(const QString& Name, const QString& UserInfo, qint32 IntUserInfo, QObject* Obj)
{
  const std::shared_ptr<TpcsSignalServer> server = FServer;
  server->Broadcast(this, Name, UserInfo, IntUserInfo, Obj);
}

int TpcsSignalClient::ClientCount() { return GClientCount; }
