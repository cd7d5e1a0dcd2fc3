/*
 * Reads and writes ZIP packages in memory, with zlib doing the raw deflate work. Unpacking starts
 * from the end record, follows the central directory and fetches each entry's data through its
 * local header; a malformed structure, a size over the limits or a wrong checksum raises an
 * exception, so no partial list is returned. Packing builds the local part and the central
 * directory side by side and joins them at the end. The file functions only add disk access around
 * these two.
 */
#include "ZipFile.h"
#include "core/Exception.h"
#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <zlib.h>

namespace {

// Reads a little-endian number and raises the "invalid" exception when it would pass the end of
// the data. ZipU32 is built on it, so header fields need no range test of their own. The quint8
// casts stop bytes above 0x7F from being sign-extended.
quint32 ZipU16(const QByteArray& Z, qsizetype At)
{
  if (At < 0 || At + 2 > Z.size())
    throw Exception(QStringLiteral("Arquivo compactado inválido."));
  return quint32(quint8(Z[At])) | quint32(quint8(Z[At + 1])) << 8;
}

quint32 ZipU32(const QByteArray& Z, qsizetype At) { return ZipU16(Z, At) | ZipU16(Z, At + 2) << 16; }

void ZipPut16(QByteArray& Out, quint32 V)
{
  Out.append(char(V & 0xFF));
  Out.append(char((V >> 8) & 0xFF));
}

void ZipPut32(QByteArray& Out, quint32 V)
{
  ZipPut16(Out, V & 0xFFFF);
  ZipPut16(Out, V >> 16);
}

quint32 ZipCrc(const QByteArray& Data)
{
  return quint32(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(Data.constData()), uInt(Data.size())));
}

QByteArray ZipDeflate(const QByteArray& Data)
{
  // Negative window bits select raw deflate without the zlib header and checksum, which is the
  // form ZIP entries hold; ZipInflate uses the same setting.
  z_stream s{};
  if (deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw Exception(QStringLiteral("Não foi possível compactar os dados."));
  // deflateBound gives the worst-case size, so a single deflate call with Z_FINISH can complete
  // the stream; the buffer is cut to the real size afterwards.
  QByteArray out(qsizetype(deflateBound(&s, uLong(Data.size()))), Qt::Uninitialized);
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data.constData()));
  s.avail_in = uInt(Data.size());
  s.next_out = reinterpret_cast<Bytef*>(out.data());
  s.avail_out = uInt(out.size());
  const int rc = deflate(&s, Z_FINISH);
  const qsizetype size = qsizetype(s.total_out);
  deflateEnd(&s);
  if (rc != Z_STREAM_END)
    throw Exception(QStringLiteral("Não foi possível compactar os dados."));
  out.resize(size);
  return out;
}

// What one entry and a whole package may unpack to: far above any document the system
// reads, far below what would exhaust the memory.
constexpr qint64 kZipMaxEntry = qint64(64) << 20;
constexpr qint64 kZipMaxTotal = qint64(128) << 20;

[[noreturn]] void ZipTooLarge(bool Entry)
{
  throw Exception(Entry ? QStringLiteral("O arquivo compactado tem uma parte que passa de %1 MB descompactada e não "
                                         "pode ser lido.")
                              .arg(kZipMaxEntry >> 20)
                        : QStringLiteral("O arquivo compactado passa de %1 MB descompactado e não pode ser lido.")
                              .arg(kZipMaxTotal >> 20));
}

// Inflates exactly the declared Size bytes (Room: what the package may still take); the
// buffer grows with what is actually inflated.
QByteArray ZipInflate(const char* Data, quint32 Packed, quint32 Size, qint64 Room)
{
  // Both limits are tested on the declared size before any memory is taken. The loop below doesn't
  // produce more than Size, so a small stream can't grow past them.
  if (Size > kZipMaxEntry)
    ZipTooLarge(true);
  if (Size > Room)
    ZipTooLarge(false);
  QByteArray out;
  z_stream s{};
  if (inflateInit2(&s, -MAX_WBITS) != Z_OK)
    throw Exception(QStringLiteral("Arquivo compactado inválido."));
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data));
  s.avail_in = Packed;
  int rc = Z_OK;
  do {
    const qsizetype done = out.size();
    // Starts with 64 KB and then at most doubles, without passing Size: for 200000 bytes the steps
    // are 65536, 65536 and 68928.
    const qsizetype grow = qMin(qsizetype(Size) - done, qMax(done, qsizetype(1) << 16));
    if (grow <= 0)
      break;  // the declared size is reached: the stream must end here
    out.resize(done + grow);
    s.next_out = reinterpret_cast<Bytef*>(out.data() + done);
    s.avail_out = uInt(grow);
    rc = inflate(&s, Z_NO_FLUSH);
    // Cuts off the part of the buffer that inflate left unfilled, so the next round continues
    // right after the real data. The loop also ends when the input runs out with output room to
    // spare, which is a truncated stream.
    out.resize(qsizetype(s.total_out));
  } while (rc == Z_OK && !(s.avail_in == 0 && s.avail_out > 0));
  // The output can be full before inflate has seen the end mark. One spare byte lets it finish: a
  // stream with more data fills that byte, total_out passes Size and the entry is refused. A
  // declared size of 0 comes straight here.
  if (rc == Z_OK && s.total_out == Size) {
    // nothing more may come out of the stream
    Bytef extra = 0;
    s.next_out = &extra;
    s.avail_out = 1;
    rc = inflate(&s, Z_FINISH);
  }
  const bool ok = rc == Z_STREAM_END && s.total_out == Size;
  inflateEnd(&s);
  if (!ok)
    throw Exception(QStringLiteral("Arquivo compactado inválido."));
  return out;
}

}  // namespace

QList<TZipEntry> UnpackZip(const QByteArray& Z)
{
  const QString invalido = QStringLiteral("Arquivo compactado inválido.");
  // Searched from the back because the end record closes the package, after all entry data. Its
  // fixed part takes 22 bytes.
  const qsizetype eocd = Z.lastIndexOf(QByteArray("PK\x05\x06", 4));
  if (eocd < 0 || eocd + 22 > Z.size())
    throw Exception(invalido);
  QList<TZipEntry> entries;
  qint64 total = 0;
  qsizetype at = ZipU32(Z, eocd + 16);
  for (quint32 n = ZipU16(Z, eocd + 10); n > 0; --n) {
    if (ZipU32(Z, at) != 0x02014b50)
      throw Exception(invalido);
    const quint32 flags = ZipU16(Z, at + 8), method = ZipU16(Z, at + 10), crc = ZipU32(Z, at + 16);
    const quint32 packed = ZipU32(Z, at + 20), size = ZipU32(Z, at + 24);
    const quint32 nameLen = ZipU16(Z, at + 28), extraLen = ZipU16(Z, at + 30), commentLen = ZipU16(Z, at + 32);
    const qsizetype local = ZipU32(Z, at + 42);
    // Bit 0 of the flags marks an encrypted entry, which is refused.
    if (ZipU32(Z, local) != 0x04034b50 || (flags & 1) != 0)
      throw Exception(invalido);
    // The name and extra lengths come from the local header, since its extra field may differ in
    // length from the central one. Packed and full sizes come from the central directory, because
    // a local header may leave them at zero.
    const qsizetype data = local + 30 + ZipU16(Z, local + 26) + ZipU16(Z, local + 28);
    // ZipInflate gets a bare pointer, so the packed range must be proved to lie inside the package
    // here.
    if (data + qsizetype(packed) > Z.size() || at + 46 + qsizetype(nameLen) > Z.size())
      throw Exception(invalido);
    TZipEntry e;
    e.Name = QString::fromUtf8(Z.mid(at + 46, nameLen));
    if (method == 0)
      e.Data = Z.mid(data, packed);
    else if (method == 8)
      e.Data = ZipInflate(Z.constData() + data, packed, size, kZipMaxTotal - total);
    else
      throw Exception(invalido);
    // Inflated entries were already held to both limits; the tests that follow matter for stored
    // ones, whose data is copied without looking at the declared size.
    total += e.Data.size();
    if (e.Data.size() > kZipMaxEntry)
      ZipTooLarge(true);
    if (total > kZipMaxTotal)
      ZipTooLarge(false);
    if (ZipCrc(e.Data) != crc)
      throw Exception(invalido);
    entries << e;
    // Central records have 46 fixed bytes and three variable fields: a 10-byte name with no extra
    // field or comment moves on by 56.
    at += 46 + nameLen + extraLen + commentLen;
  }
  return entries;
}

QList<TZipEntry> ReadZipFile(const QString& FileName)
{
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly))
    throw Exception(QStringLiteral("Não foi possível abrir o arquivo \"%1\"!").arg(FileName));
  return UnpackZip(f.readAll());
}

QByteArray PackZip(const QList<TZipEntry>& Entries)
{
  QByteArray out, central;
  for (const TZipEntry& e : Entries) {
    const QByteArray name = e.Name.toUtf8();
    const QByteArray packed = ZipDeflate(e.Data);
    const quint32 crc = ZipCrc(e.Data);
    // Taken before the local header is written, as the central record must point at its first
    // byte. After a first entry with a 5-byte name and 20 packed bytes, the second gets 30 + 5 +
    // 20 = 55.
    const quint32 offset = quint32(out.size());
    // local header: version 2.0, UTF-8 names, deflate, no date
    ZipPut32(out, 0x04034b50);
    ZipPut16(out, 20);
    ZipPut16(out, 0x0800);
    ZipPut16(out, 8);
    ZipPut16(out, 0);
    // The date field reads as 1 January 1980, the earliest a ZIP can hold, since day and month
    // can't be zero. The clock is not consulted.
    ZipPut16(out, 0x21);
    ZipPut32(out, crc);
    ZipPut32(out, quint32(packed.size()));
    ZipPut32(out, quint32(e.Data.size()));
    ZipPut16(out, quint32(name.size()));
    ZipPut16(out, 0);
    out += name;
    out += packed;
    ZipPut32(central, 0x02014b50);
    ZipPut16(central, 20);
    ZipPut16(central, 20);
    ZipPut16(central, 0x0800);
    ZipPut16(central, 8);
    ZipPut16(central, 0);
    ZipPut16(central, 0x21);
    ZipPut32(central, crc);
    ZipPut32(central, quint32(packed.size()));
    ZipPut32(central, quint32(e.Data.size()));
    ZipPut16(central, quint32(name.size()));
    ZipPut16(central, 0);
    ZipPut16(central, 0);
    ZipPut16(central, 0);
    ZipPut16(central, 0);
    ZipPut32(central, 0);
    ZipPut32(central, offset);
    central += name;
  }
  // Must be read before the central directory is appended, because the end record stores where it
  // begins.
  const quint32 start = quint32(out.size());
  out += central;
  ZipPut32(out, 0x06054b50);
  ZipPut16(out, 0);
  ZipPut16(out, 0);
  // The count is written twice, for this disk and for the whole package, which here are the same.
  ZipPut16(out, quint32(Entries.size()));
  ZipPut16(out, quint32(Entries.size()));
  ZipPut32(out, quint32(central.size()));
  ZipPut32(out, start);
  ZipPut16(out, 0);
  return out;
}

void WriteZipFile(const QString& FileName, const QList<TZipEntry>& Entries)
{
  const QByteArray zip = PackZip(Entries);
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
  // leaves an existing package as it was.
  QSaveFile f(FileName);
  if (!f.open(QIODevice::WriteOnly) || f.write(zip) != zip.size() || !f.commit())
    throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\"!").arg(FileName));
}

// Names compare exactly, including case, and the first of several equal names wins. A missing
// entry and an empty one both give an empty result.
QByteArray ZipEntryData(const QList<TZipEntry>& Entries, const QString& Name)
{
  for (const TZipEntry& e : Entries)
    if (e.Name == Name)
      return e.Data;
  return QByteArray();
}
