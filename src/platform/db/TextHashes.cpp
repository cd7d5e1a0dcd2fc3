#include "TextHashes.h"

#include <QtCore/QHash>
#include <iterator>

namespace {
thread_local QHash<const QChar*, THashedText> KeptTextHashes;
thread_local int KeptSinceSweep = 0;

// Drops the texts only kept here: no other copy holds their data, so none can be looked up again.
void DropUnheldTexts()
{
  for (auto it = KeptTextHashes.begin(); it != KeptTextHashes.end();)
    it = it->Text.isDetached() ? KeptTextHashes.erase(it) : std::next(it);
}
}  // namespace

size_t QxTextHash(const QString& Text)
{
  // data of its own (not a literal nor raw data, which a copy does not hold)
  const bool owned = Text.data_ptr().isMutable() && !Text.isEmpty();
  if (owned) {
    const auto it = KeptTextHashes.constFind(Text.constData());
    if (it != KeptTextHashes.constEnd() && it->Text.constData() == Text.constData() && it->Text.size() == Text.size())
      return it->Hash;
  }
  const size_t h = qHash(Text, 0);
  if (owned) {
    if (++KeptSinceSweep >= kTextHashesSweep) {
      KeptSinceSweep = 0;
      DropUnheldTexts();
    }
    if (KeptTextHashes.size() >= kMaxTextHashes)
      KeptTextHashes.clear();
    KeptTextHashes.insert(Text.constData(), THashedText{Text, h});
  }
  return h;
}

int QxKeptTextHashes() { return int(KeptTextHashes.size()); }
