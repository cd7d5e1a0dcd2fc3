/*
 * Finds the version block by walking the PE file's own tables: DOS header, PE header, data
 * directory, section table, then the resource tree. The whole file is read into a TImage, and
 * offsets are tested with Has before they are read. A failed test ends the search with an empty
 * result.
 */
#include "VersionResource.h"
#include <QtCore/QFile>
#include <QtCore/QtEndian>

namespace {

constexpr quint32 kRtVersion = 16;

// U16 and U32 read without a range test, so Has must come first. Offsets are 64-bit so that sums
// of 32-bit file fields don't wrap.
struct TImage {
  QByteArray Data;
  bool Has(qint64 At, qint64 Size) const { return At >= 0 && Size >= 0 && At + Size <= Data.size(); }
  quint16 U16(qint64 At) const { return qFromLittleEndian<quint16>(Data.constData() + At); }
  quint32 U32(qint64 At) const { return qFromLittleEndian<quint32>(Data.constData() + At); }
};

// The first entry of a resource directory whose id is Id (any id when Id is 0): the
// offset, inside the resource section, that the entry points at; -1 when none.
qint64 FindEntry(const TImage& Img, qint64 Section, qint64 Dir, quint32 Id, bool& IsDirectory)
{
  if (!Img.Has(Section + Dir, 16))
    return -1;
  // Named entries come first and id entries follow in the same array, so both counts are added.
  const int count = Img.U16(Section + Dir + 12) + Img.U16(Section + Dir + 14);
  for (int i = 0; i < count; ++i) {
    const qint64 e = Section + Dir + 16 + qint64(i) * 8;
    if (!Img.Has(e, 8))
      return -1;
    const quint32 name = Img.U32(e);
    const quint32 target = Img.U32(e + 4);
    // The high bit marks an entry that has a name instead of an id; it can't match a wanted id.
    if (Id != 0 && ((name & 0x80000000u) || name != Id))
      continue;
    IsDirectory = (target & 0x80000000u) != 0;
    return target & 0x7FFFFFFFu;
  }
  return -1;
}

}  // namespace

QByteArray ReadVersionResource(const QString& FileName)
{
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly))
    return {};
  TImage img{f.readAll()};
  if (!img.Has(0, 64) || img.Data.left(2) != "MZ")
    return {};
  const qint64 pe = img.U32(0x3C);
  if (!img.Has(pe, 24) || img.Data.mid(pe, 4) != QByteArray("PE\0\0", 4))
    return {};
  const int sections = img.U16(pe + 6);
  const int optionalSize = img.U16(pe + 20);
  const qint64 opt = pe + 24;
  if (!img.Has(opt, 2))
    return {};
  const quint16 magic = img.U16(opt);
  const qint64 dirs = opt + (magic == 0x20B ? 112 : 96);  // PE32+ or PE32
  // The resource table is the third data directory, each being 8 bytes.
  const qint64 resDir = dirs + 2 * 8;
  if (resDir + 8 > opt + optionalSize || !img.Has(resDir, 8))
    return {};
  const quint32 resRva = img.U32(resDir);
  if (resRva == 0)
    return {};

  // The section that holds the resources, and the file offset of a virtual address.
  qint64 sectionFile = -1;
  quint32 sectionRva = 0, sectionSize = 0;
  for (int i = 0; i < sections; ++i) {
    const qint64 s = opt + optionalSize + qint64(i) * 40;
    if (!img.Has(s, 40))
      return {};
    const quint32 va = img.U32(s + 12), raw = img.U32(s + 16), ptr = img.U32(s + 20);
    if (resRva >= va && resRva < va + raw) {
      // With va 0x4000, raw 0x600, ptr 0x2000 and resRva 0x4100, the resources start at file
      // offset 0x2100 with 0x500 bytes left. sectionRva is thus the start of the resources, not of
      // the section.
      sectionFile = ptr + (resRva - va);
      sectionRva = resRva;
      sectionSize = raw - (resRva - va);
      break;
    }
  }
  if (sectionFile < 0)
    return {};

  bool isDir = false;
  qint64 at = FindEntry(img, sectionFile, 0, kRtVersion, isDir);
  // Below the type come the name and language levels; the first entry of each is taken.
  for (int level = 0; at >= 0 && isDir && level < 2; ++level)
    at = FindEntry(img, sectionFile, at, 0, isDir);
  if (at < 0 || isDir || !img.Has(sectionFile + at, 16))
    return {};
  // Unlike the directory offsets, this is a virtual address, so sectionRva is subtracted to reach
  // the file offset.
  const quint32 dataRva = img.U32(sectionFile + at);
  const quint32 dataSize = img.U32(sectionFile + at + 4);
  if (dataRva < sectionRva || dataRva - sectionRva + quint64(dataSize) > sectionSize)
    return {};
  const qint64 dataFile = sectionFile + (dataRva - sectionRva);
  if (!img.Has(dataFile, dataSize))
    return {};
  return img.Data.mid(dataFile, dataSize);
}
