#include "Ansi.h"
#include <iconv.h>

namespace {

// One conversion through iconv; false when a character cannot be converted.
bool Convert(const char* To, const char* From, const QByteArray& In, QByteArray& Out)
{
  iconv_t cd = iconv_open(To, From);
  if (cd == iconv_t(-1))
    return false;
  Out.resize(In.size() * 4 + 4);
  char* src = const_cast<char*>(In.constData());
  size_t srcLeft = size_t(In.size());
  char* dst = Out.data();
  size_t dstLeft = size_t(Out.size());
  const bool ok = iconv(cd, &src, &srcLeft, &dst, &dstLeft) != size_t(-1);
  iconv_close(cd);
  Out.resize(Out.size() - qsizetype(dstLeft));
  return ok;
}

}  // namespace

QByteArray ToWindows1252(const QString& Text)
{
  QByteArray out;
  if (Convert("WINDOWS-1252", "UTF-8", Text.toUtf8(), out))
    return out;
  // some character is missing from the code page: convert one by one
  out.clear();
  for (const QChar c : Text) {
    QByteArray one;
    if (c.isSurrogate() || !Convert("WINDOWS-1252", "UTF-8", QString(c).toUtf8(), one) || one.size() != 1)
      out.append('?');
    else
      out.append(one);
  }
  return out;
}

QString FromWindows1252(const QByteArray& Bytes)
{
  QByteArray out;
  if (Convert("UTF-8", "WINDOWS-1252", Bytes, out))
    return QString::fromUtf8(out);
  return QString::fromLatin1(Bytes);
}
