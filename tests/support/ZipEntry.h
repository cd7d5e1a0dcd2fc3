#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <zlib.h>

namespace qxtest {

// One entry of a zip file, found through its central directory. (QuaZip is not used
// here: its copy of minizip takes the place of the one libxlsxwriter writes with.)
inline QByteArray ZipEntry(const QString& Zip, const QString& Entry)
{
  QFile f(Zip);
  if (!f.open(QIODevice::ReadOnly))
    return QByteArray();
  const QByteArray z = f.readAll();
  auto u16 = [&z](qsizetype At) { return quint32(quint8(z[At])) | quint32(quint8(z[At + 1])) << 8; };
  auto u32 = [&](qsizetype At) { return u16(At) | u16(At + 2) << 16; };
  const qsizetype eocd = z.lastIndexOf(QByteArray("PK\x05\x06", 4));
  if (eocd < 0)
    return QByteArray();
  qsizetype at = u32(eocd + 16);
  for (quint32 n = u16(eocd + 10); n > 0; --n) {
    const quint32 method = u16(at + 10), packed = u32(at + 20), size = u32(at + 24);
    const quint32 nameLen = u16(at + 28), extraLen = u16(at + 30), commentLen = u16(at + 32), local = u32(at + 42);
    if (z.mid(at + 46, nameLen) == Entry.toUtf8()) {
      const qsizetype data = local + 30 + u16(local + 26) + u16(local + 28);
      if (method == 0)
        return z.mid(data, size);
      QByteArray out(size, Qt::Uninitialized);
      z_stream s{};
      inflateInit2(&s, -MAX_WBITS);
      s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(z.constData() + data));
      s.avail_in = packed;
      s.next_out = reinterpret_cast<Bytef*>(out.data());
      s.avail_out = size;
      const int rc = inflate(&s, Z_FINISH);
      inflateEnd(&s);
      return rc == Z_STREAM_END ? out : QByteArray();
    }
    at += 46 + nameLen + extraLen + commentLen;
  }
  return QByteArray();
}

}  // namespace qxtest
