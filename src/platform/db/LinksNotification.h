#pragma once
#include <QtCore/QtGlobal>

// The number of the notification of a data source's links under way on this thread (a new one
// for each round of a source over its links, the outer one again after an inner round), 0
// outside any.
quint64 LinksNotification();
