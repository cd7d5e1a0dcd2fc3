/*
 * Keeps INI text as a plain list of lines and scans it on each access, so there is no index to
 * keep in step when Lines is changed directly. WriteValue and ReadValue convert between variants
 * and text and go through WriteString and ReadString. Both call BeforeRead first when the list is
 * empty, and WriteValue ends with AfterWrite.
 */
#include "QXSStringIni.h"
#include "core/Exception.h"
#include <limits>

namespace {

qint32 ToInt32(const QVariant& Value)
{
  bool ok = false;
  // Converted through 64 bits so that a value out of range is noticed instead of cut: 3000000000
  // raises EConvertError.
  const qlonglong v = Value.toLongLong(&ok);
  if (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
    throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(Value.toString()));
  return qint32(v);
}

qint32 IniStrToInt(const QString& Text)
{
  bool ok = false;
  // Surrounding blanks are accepted, so " 42 " gives 42; an empty text or "4x" raises.
  const int v = Text.trimmed().toInt(&ok);
  if (!ok)
    throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(Text));
  return v;
}

bool IsHeader(const QString& Line) { return Line.startsWith(u'['); }

}  // namespace

bool IsIniIntegerValue(const QVariant& Value)
{
  // Other numeric types, such as ULongLong or Double, are not stored by WriteValue and make
  // ReadValue return an empty variant.
  switch (Value.typeId()) {
  case QMetaType::Short:
  case QMetaType::Int:
  case QMetaType::SChar:
  case QMetaType::Char:
  case QMetaType::UChar:
  case QMetaType::UShort:
  case QMetaType::UInt:
  case QMetaType::LongLong: return true;
  default: return false;
  }
}

TStringIni::TStringIni() = default;
TStringIni::~TStringIni() = default;

QString LinesToText(const QStringList& Lines)
{
  QString text;
  for (const QString& line : Lines)
    text += line + QStringLiteral("\r\n");
  return text;
}

QStringList TextToLines(const QString& Value)
{
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < Value.size(); ++i) {
    const QChar c = Value.at(i);
    if (c != u'\r' && c != u'\n')
      continue;
    lines << Value.mid(start, i - start);
    // CR LF counts as one break: "a\r\nb" gives two lines, while "a\n\nb" gives three, the middle
    // one empty.
    if (c == u'\r' && i + 1 < Value.size() && Value.at(i + 1) == u'\n')
      ++i;
    start = i + 1;
  }
  // A break at the end adds no empty line, so text made by LinesToText splits back into the same
  // number of lines.
  if (start < Value.size())
    lines << Value.mid(start);
  return lines;
}

int TStringIni::FindSection(const QString& Section) const
{
  // The whole line must equal the header; a blank after the bracket makes the section unfindable.
  const QString header = u'[' + Section.toUpper() + u']';
  for (int i = 0; i < Lines.size(); ++i)
    if (Lines.at(i).compare(header, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

int TStringIni::FindKey(int Header, const QString& Key) const
{
  // The search ends at the next header, so an equal key of a later section is not taken. Of
  // duplicates within the section, the first wins.
  for (int i = Header + 1; i < Lines.size() && !IsHeader(Lines.at(i)); ++i) {
    const QString& line = Lines.at(i);
    const qsizetype eq = line.indexOf(u'=');
    if (eq >= 0 && line.left(eq).compare(Key, Qt::CaseInsensitive) == 0)
      return i;
  }
  return -1;
}

void TStringIni::WriteString(const QString& Section, const QString& Key, const QString& Value)
{
  const QString line = Key + u'=' + Value;
  const int header = FindSection(Section);
  if (header < 0) {
    Lines << u'[' + Section.toUpper() + u']' << line << QString();
    return;
  }
  const int at = FindKey(header, Key);
  // The replaced line takes the key's spelling from this call. A new key goes directly below the
  // header, so the newest comes first.
  if (at >= 0)
    Lines[at] = line;
  else
    Lines.insert(header + 1, line);
}

QString TStringIni::ReadString(const QString& Section, const QString& Key, const QString& Default) const
{
  const int header = FindSection(Section);
  if (header < 0)
    return Default;
  const int at = FindKey(header, Key);
  if (at < 0)
    return Default;
  const QString& line = Lines.at(at);
  // Only the first "=" separates: "k=a=b" reads as "a=b".
  return line.mid(line.indexOf(u'=') + 1);
}

void TStringIni::WriteValue(const QString& Section, const QString& Key, const QVariant& Value)
{
  // Without loading first, AfterWrite would be handed only the new entry and could store it over
  // existing content.
  if (Lines.isEmpty())
    BeforeRead(Lines);
  if (IsIniIntegerValue(Value))
    WriteString(Section, Key, QString::number(ToInt32(Value)));
  else if (Value.typeId() == QMetaType::Bool)
    WriteString(Section, Key, Value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
  else if (Value.typeId() == QMetaType::QString)
    WriteString(Section, Key, Value.toString());
  AfterWrite(Lines);
}

QVariant TStringIni::ReadValue(const QString& Section, const QString& Key, const QVariant& Default)
{
  if (Lines.isEmpty())
    BeforeRead(Lines);
  // The default is range-checked even when the key exists, because it is converted before the
  // lookup.
  if (IsIniIntegerValue(Default))
    return IniStrToInt(ReadString(Section, Key, QString::number(ToInt32(Default))));
  // The comparison is exact: a stored "true" or "1" reads as false.
  if (Default.typeId() == QMetaType::Bool)
    return ReadString(Section, Key, Default.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE")) ==
           QLatin1String("TRUE");
  if (Default.typeId() == QMetaType::QString)
    return ReadString(Section, Key, Default.toString());
  return QVariant();
}

void TStringIni::BeforeRead(QStringList&) {}
void TStringIni::AfterWrite(QStringList&) {}
