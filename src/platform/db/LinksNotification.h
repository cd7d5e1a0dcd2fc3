#pragma once
#include <QtCore/QtGlobal>

// The number of the notification of a data source's links under way on this thread (a new one
// for each round of a source over its links, the outer one again after an inner round), 0
// outside any.
quint64 LinksNotification();

// A notification of its own while it lives, outside the sources' rounds: controls linked to a
// source inside it are linked in one notification, as if the source had linked them together.
class TLinksNotificationScope {
public:
  TLinksNotificationScope();
  ~TLinksNotificationScope();
  TLinksNotificationScope(const TLinksNotificationScope&) = delete;
  TLinksNotificationScope& operator=(const TLinksNotificationScope&) = delete;

private:
  quint64 FPrevious;
};
