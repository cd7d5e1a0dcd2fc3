/*
 * Converts raw column values to what the column's field would give, or refuses them so the caller
 * can fall back to the fields. A reader first checks the column's kind, then handles null, then
 * demands the exact stored type before it reads the variant's memory directly. Valor dispatches on
 * the kind and leans on Texto, Inteiro and Moeda for their checks. After a false answer the output
 * must not be used.
 */
#include "MDLinhaDireta.h"
#include "db/DbValues.h"
#include "db/TDatabase.h"
#include <algorithm>

namespace LinhaDireta {

bool NomeAscii(const QString& Nome)
{
  // An empty name passes, as there is no character to refuse.
  return std::all_of(Nome.cbegin(), Nome.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

bool ColunaTexto(TFieldType T) { return T == ftString || T == ftFixedChar || T == ftWideString; }
bool ColunaInteira(TFieldType T) { return T == ftSmallint || T == ftInteger || T == ftWord; }
bool ColunaMoeda(TFieldType T) { return T == ftCurrency || T == ftBCD; }

// The values the engine gives for a column's kind (a text within its size, an int, a double
// or money) and nulls.
bool Texto(const TColumnInfo& C, const QVariant& V, QString& Out)
{
  if (!ColunaTexto(C.DataType) && C.DataType != ftMemo)
    return false;
  if (qxdb::IsNullV(V)) {
    Out.clear();
    return true;
  }
  if (V.typeId() != QMetaType::QString)
    return false;
  const QString& s = *static_cast<const QString*>(V.constData());
  // A size of 0 sets no limit, and memos are not measured. With size 3, "abc" passes and "abcd" is
  // refused.
  if (C.DataType != ftMemo && C.Size > 0 && s.size() > C.Size)
    return false;
  Out = s;
  return true;
}

bool Inteiro(const TColumnInfo& C, const QVariant& V, int& Out)
{
  if (!ColunaInteira(C.DataType))
    return false;
  if (qxdb::IsNullV(V)) {
    Out = 0;
    return true;
  }
  // The exact type is demanded because the cast below reads the stored bytes without converting; a
  // 64-bit integer is therefore refused.
  if (V.typeId() != QMetaType::Int)
    return false;
  Out = *static_cast<const int*>(V.constData());
  return true;
}

bool Moeda(const TColumnInfo& C, const QVariant& V, Currency& Out)
{
  if (!ColunaMoeda(C.DataType))
    return false;
  if (qxdb::IsNullV(V))
    Out = Currency();
  else if (V.typeId() == QMetaType::Double)
    Out = Currency(*static_cast<const double*>(V.constData()));
  else if (V.typeId() == QMetaType::Int)
    Out = Currency::FromInt(*static_cast<const int*>(V.constData()));
  else if (V.typeId() == qMetaTypeId<Currency>())
    Out = *static_cast<const Currency*>(V.constData());
  else
    return false;
  return true;
}

bool Valor(const TColumnInfo& C, const QVariant& V, QVariant& Out)
{
  const bool nulo = qxdb::IsNullV(V);
  if (ColunaTexto(C.DataType) || C.DataType == ftMemo) {
    QString s;
    if (!Texto(C, V, s))
      return false;
    // A null goes out as an untyped variant, whatever type the incoming null had.
    Out = nulo ? QVariant() : V;
    return true;
  }
  if (ColunaInteira(C.DataType)) {
    int i;
    if (!Inteiro(C, V, i))
      return false;
    // a small field refuses what is past its range
    if (!nulo &&
        ((C.DataType == ftSmallint && (i < -32768 || i > 32767)) || (C.DataType == ftWord && (i < 0 || i > 65535))))
      return false;
    Out = nulo ? QVariant() : V;
    return true;
  }
  if (ColunaMoeda(C.DataType)) {
    Currency m;
    if (!Moeda(C, V, m))
      return false;
    // Money goes out as Currency even when it arrived as a double or an int.
    Out = nulo ? QVariant() : QVariant::fromValue(m);
    return true;
  }
  if (C.DataType == ftFloat) {
    if (!nulo && V.typeId() != QMetaType::Double)
      return false;
    Out = nulo ? QVariant() : V;
    return true;
  }
  if (C.DataType == ftDateTime) {
    if (nulo) {
      Out = QVariant();
      return true;
    }
    if (V.typeId() != QMetaType::QDateTime)
      return false;
    const QDateTime& d = *static_cast<const QDateTime*>(V.constData());
    // Only valid local times pass; a UTC value is left to the field.
    if (!d.isValid() || d.timeSpec() != Qt::LocalTime)
      return false;
    Out = V;
    return true;
  }
  return false;
}

}  // namespace LinhaDireta
