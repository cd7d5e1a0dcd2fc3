#pragma once
#include <QtCore/QHashFunctions>
#include <QtCore/QString>

// A text with its hash (seed 0), for hash tables keyed by long statement texts: the table
// asks for the hash kept here, and two keys of the same data compare without reading it.
struct THashedText {
  QString Text;
  size_t Hash = 0;
  friend bool operator==(const THashedText& A, const THashedText& B)
  {
    return A.Hash == B.Hash &&
           ((A.Text.constData() == B.Text.constData() && A.Text.size() == B.Text.size()) || A.Text == B.Text);
  }
  friend size_t qHash(const THashedText& K, size_t) noexcept { return K.Hash; }
};

// The hash of Text (seed 0). A text that owns its data is hashed once while its data is kept
// here, found again by that data: the copy kept holds it, so it cannot change nor be freed and
// reused while kept. At most kMaxTextHashes texts are kept per thread; every kTextHashesSweep
// texts kept, those no other copy holds any more are dropped.
inline constexpr int kMaxTextHashes = 2048;
inline constexpr int kTextHashesSweep = 256;
size_t QxTextHash(const QString& Text);
// The texts kept now on this thread (tests).
int QxKeptTextHashes();
inline THashedText QxHashedText(const QString& Text) { return {Text, QxTextHash(Text)}; }
