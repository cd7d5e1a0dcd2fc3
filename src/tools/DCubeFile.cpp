// The cube file: a header (mark, format version, flags, payload size and its SHA-256)
// and the compressed payload with the settings, the fields with their items and,
// when saved with data, the aggregated cells.
#include "DCube.h"
#include "DCubeStore.h"
#include <QtCore/QCryptographicHash>
#include <QtCore/QDataStream>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <algorithm>

namespace {

// The length is given because the mark ends in a zero byte that a plain C string would drop: seven
// letters and the zero make 8 bytes.
const QByteArray Marca("QXDCUBE\0", 8);
constexpr quint32 ComDados = 1;
constexpr int HashSize = 32;

[[noreturn]] void Corrompido()
{
  throw EDCubeError(QStringLiteral("O arquivo de cubo está incompleto ou corrompido."));
}

template <typename T> void WriteVector(QDataStream& S, const std::vector<T>& V)
{
  S << quint64(V.size());
  for (const T& x : V)
    S << x;
}

// Tests the count against Limit before resizing, so a damaged count raises EDCubeError instead of
// asking for a huge allocation. An element that cannot be read leaves the stream in a failed
// state, which the caller tests after its last vector.
template <typename T> void ReadVector(QDataStream& S, std::vector<T>& V, quint64 Limit)
{
  quint64 n = 0;
  S >> n;
  if (S.status() != QDataStream::Ok || n > Limit)
    Corrompido();
  V.resize(size_t(n));
  for (T& x : V)
    S >> x;
}

}  // namespace

// The payload is built first because the header holds the size and hash of its compressed bytes.
// Fields go out in FFields order, on which Dims, Measures and FRankField depend, being field
// indexes. LoadFromBytes reads the same sequence of types, so a change on one side needs the same
// change on the other.
QByteArray TDCube::SaveToBytes(bool WithData) const
{
  // the file keeps every statistic of the data
  if (WithData && FStore->SumsOnly)
    const_cast<TDCube*>(this)->FetchAllStatistics();
  QByteArray raw;
  {
    QDataStream s(&raw, QIODevice::WriteOnly);
    // The encoding of strings and variants follows the stream version, so writer and reader pin
    // the same one.
    s.setVersion(QDataStream::Qt_6_0);
    s << DCRecordSource << qint32(DCConnectType) << DCConnect << DCDatabaseName << QueryByPass << AutoDataRefresh
      << HeaderCaption << FooterCaption << qint32(GridColor) << Font << FieldFont << HeadingsFont << TotalsFont
      << PrinterFont << PrinterFontHeadings << PrinterFontTotals << PrinterSizeToFit;
    s << quint32(FFields.size());
    for (const auto& f : FFields) {
      s << f->FName << f->FCaption << qint32(f->FOrientation) << qint32(f->FPosition) << f->FWidth << f->FExpanded
        << qint32(f->FSubTotal) << qint32(f->FAggregate) << f->FTotalCaption << qint32(f->FRelative) << f->FNumberFormat
        << qint32(f->FRankOrder) << qint32(f->FRankField) << qint32(f->FDataKind);
      s << quint32(f->FItems.size());
      // A member number refers to the saved cells, so a file without data stores -1 for each item.
      for (const auto& i : f->FItems)
        s << i->FName << i->FText << i->FKey << qint32(WithData ? i->FMember : -1) << i->FVisible;
    }
    // SumsOnly is not written and reads back as false, which is why missing statistics are fetched
    // before anything goes out.
    if (WithData) {
      WriteVector(s, FStore->Dims);
      WriteVector(s, FStore->Measures);
      s << quint64(FStore->Cells);
      WriteVector(s, FStore->Members);
      WriteVector(s, FStore->Acc);
    }
  }
  const QByteArray payload = qCompress(raw, 6);
  QByteArray out;
  QDataStream h(&out, QIODevice::WriteOnly);
  h.writeRawData(Marca.constData(), int(Marca.size()));
  h << DCubeFileVersion << quint32(WithData ? ComDados : 0) << quint64(payload.size());
  const QByteArray hash = QCryptographicHash::hash(payload, QCryptographicHash::Sha256);
  h.writeRawData(hash.constData(), int(hash.size()));
  h.writeRawData(payload.constData(), int(payload.size()));
  return out;
}

// Decodes into locals and a new store, so an error at any check leaves the members untouched. The
// checks go from the outside in: mark, version, size, hash, decompression, then content.
void TDCube::LoadFromBytes(const QByteArray& Bytes)
{
  if (!Bytes.startsWith(Marca))
    throw EDCubeError(QStringLiteral("O arquivo não é um arquivo de cubo."));
  QDataStream h(Bytes);
  h.skipRawData(int(Marca.size()));
  quint32 versao = 0, flags = 0;
  quint64 tamanho = 0;
  h >> versao >> flags >> tamanho;
  if (h.status() != QDataStream::Ok)
    Corrompido();
  // Tested before size and hash, so a file of a newer format gets this message and not the one
  // about damage.
  if (versao > DCubeFileVersion || versao == 0)
    throw EDCubeError(
        QStringLiteral("O arquivo de cubo está no formato %1, que esta versão do programa não lê (formato "
                       "%2 ou anterior). Atualize o programa para abri-lo.")
            .arg(versao)
            .arg(DCubeFileVersion));
  QByteArray hash(HashSize, '\0');
  if (h.readRawData(hash.data(), HashSize) != HashSize)
    Corrompido();
  // 8 + 4 + 4 + 8 + 32 = 56 bytes. The reads above succeeded, so Bytes is at least that long and
  // the subtraction below cannot go negative.
  const qsizetype inicio = Marca.size() + 4 + 4 + 8 + HashSize;
  if (tamanho != quint64(Bytes.size() - inicio))
    Corrompido();
  const QByteArray payload = Bytes.mid(inicio);
  if (QCryptographicHash::hash(payload, QCryptographicHash::Sha256) != hash)
    Corrompido();
  // qUncompress returns an empty array on failure. A real payload has at least the settings, so
  // empty means damage.
  const QByteArray raw = qUncompress(payload);
  if (raw.isEmpty())
    Corrompido();

  QDataStream s(raw);
  s.setVersion(QDataStream::Qt_6_0);
  QString src, conn, dbname, header, footer, font, fieldFont, headFont, totFont, prFont, prHead, prTot;
  qint32 connType = 0, gridColor = 0;
  bool bypass = false, autoRefresh = false, sizeToFit = false;
  s >> src >> connType >> conn >> dbname >> bypass >> autoRefresh >> header >> footer >> gridColor >> font >>
      fieldFont >> headFont >> totFont >> prFont >> prHead >> prTot >> sizeToFit;
  quint32 nf = 0;
  s >> nf;
  if (s.status() != QDataStream::Ok || nf > 100000)
    Corrompido();
  std::vector<std::unique_ptr<TDCubeField>> campos;
  for (quint32 k = 0; k < nf; ++k) {
    auto f = std::make_unique<TDCubeField>();
    f->FCube = this;
    qint32 ori = 0, pos = 0, sub = 0, agg = 0, rel = 0, rank = 0, rankField = 0, kind = 0;
    s >> f->FName >> f->FCaption >> ori >> pos >> f->FWidth >> f->FExpanded >> sub >> agg >> f->FTotalCaption >> rel >>
        f->FNumberFormat >> rank >> rankField >> kind;
    if (ori < DCColumn || ori > DCPage)
      Corrompido();
    f->FOrientation = ori;
    f->FPosition = pos;
    f->FSubTotal = sub;
    f->FAggregate = agg;
    f->FRelative = rel;
    f->FRankOrder = rank;
    f->FRankField = rankField;
    f->FDataKind = kind;
    quint32 ni = 0;
    s >> ni;
    // An item takes more than one byte, so a true count cannot exceed the payload's size.
    if (s.status() != QDataStream::Ok || ni > quint32(raw.size()))
      Corrompido();
    for (quint32 j = 0; j < ni; ++j) {
      auto i = std::make_unique<TDCubeItem>();
      // The field lives on the heap, so this address stays valid when its owner moves into campos
      // and later into FFields.
      i->FField = f.get();
      qint32 membro = -1;
      s >> i->FName >> i->FText >> i->FKey >> membro >> i->FVisible;
      i->FMember = membro;
      f->FItems.push_back(std::move(i));
    }
    campos.push_back(std::move(f));
  }
  auto store = std::make_unique<TDCubeStore>();
  if (flags & ComDados) {
    const quint64 limite = quint64(raw.size());
    ReadVector(s, store->Dims, nf);
    ReadVector(s, store->Measures, nf);
    quint64 cells = 0;
    s >> cells;
    ReadVector(s, store->Members, limite);
    ReadVector(s, store->Acc, limite);
    store->Cells = size_t(cells);
    // With 2 dimensions, 2 measures and 3 cells, Members must hold 6 numbers and Acc 27, as Stride
    // is 2 * 4 + 1 = 9.
    if (s.status() != QDataStream::Ok || store->Members.size() != store->Cells * store->Dims.size() ||
        store->Acc.size() != store->Cells * store->Stride())
      Corrompido();
    for (int d : store->Dims)
      if (d < 0 || quint32(d) >= nf || campos[size_t(d)]->FOrientation == 0)
        Corrompido();
    for (int m : store->Measures)
      if (m < 0 || quint32(m) >= nf)
        Corrompido();
    // Every member number in the cells must belong to an item of its dimension's field. Members is
    // laid out cell by cell: with 3 dimensions, cell 2 has its dimension 1 at 2 * 3 + 1 = 7.
    for (size_t d = 0; d < store->Dims.size(); ++d) {
      const TDCubeField* f = campos[size_t(store->Dims[d])].get();
      for (size_t c = 0; c < store->Cells; ++c) {
        const qint32 m = store->Members[c * store->Dims.size() + d];
        if (m < 0 || std::none_of(f->FItems.begin(), f->FItems.end(), [m](const auto& I) { return I->FMember == m; }))
          Corrompido();
      }
    }
  }
  // Bytes left over count as damage too: the payload must end exactly here.
  if (s.status() != QDataStream::Ok || !s.atEnd())
    Corrompido();

  // Everything read: the cube takes it whole.
  DCRecordSource = src;
  DCConnectType = connType;
  DCConnect = conn;
  DCDatabaseName = dbname;
  QueryByPass = bypass;
  AutoDataRefresh = autoRefresh;
  HeaderCaption = header;
  FooterCaption = footer;
  GridColor = gridColor;
  Font = font;
  FieldFont = fieldFont;
  HeadingsFont = headFont;
  TotalsFont = totFont;
  PrinterFont = prFont;
  PrinterFontHeadings = prHead;
  PrinterFontTotals = prTot;
  PrinterSizeToFit = sizeToFit;
  // This destroys the former fields and items, so pointers to them taken earlier are invalid from
  // here on. The grid replaces its own when Changed arrives.
  FFields = std::move(campos);
  FStore = std::move(store);
  for (int o = DCColumn; o <= DCPage; ++o)
    Renumber(o);
  Invalidate();
  emit LoadCompleted();
  emit Changed();
}

void TDCube::SaveToFile(const QString& FileName, bool WithData) const
{
  // QSaveFile replaces the target only at commit, so an exception from SaveToBytes or a failed
  // write leaves an existing file as it was.
  QSaveFile f(FileName);
  if (!f.open(QIODevice::WriteOnly))
    throw EDCubeError(f.errorString());
  const QByteArray b = SaveToBytes(WithData);
  if (f.write(b) != b.size() || !f.commit())
    throw EDCubeError(f.errorString());
}

void TDCube::LoadFromFile(const QString& FileName)
{
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly))
    throw EDCubeError(f.errorString());
  LoadFromBytes(f.readAll());
}
