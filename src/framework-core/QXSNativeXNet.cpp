#include "QXSNativeXNet.h"
#include "core/Currency.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include <QtCore/QLocale>
#include <QtCore/QTimeZone>
#include <QtXml/QDomDocument>
#include <climits>

namespace {

const QString kXs = QStringLiteral("http://www.w3.org/2001/XMLSchema");
const QString kMsdata = QStringLiteral("urn:schemas-microsoft-com:xml-msdata");

QString SchemaType(TFieldType Type)
{
  switch (Type) {
  case ftString: case ftMemo: case ftFmtMemo: case ftFixedChar: case ftWideString: return QStringLiteral("xs:string");
  case ftSmallint: return QStringLiteral("xs:short");
  case ftInteger: case ftWord: case ftAutoInc: return QStringLiteral("xs:int");
  case ftLargeint: return QStringLiteral("xs:long");
  case ftBoolean: return QStringLiteral("xs:boolean");
  // Double precision: a single-precision column would lose digits of measures.
  case ftFloat: return QStringLiteral("xs:double");
  case ftBCD: case ftCurrency: return QStringLiteral("xs:decimal");
  case ftDate: return QStringLiteral("xs:date");
  case ftTime: return QStringLiteral("xs:time");
  case ftDateTime: return QStringLiteral("xs:dateTime");
  case ftBlob: case ftGraphic: case ftBytes: case ftVarBytes: case ftTypedBinary: return QStringLiteral("xs:base64Binary");
  default: return QString();
  }
}

QString DecimalText(const QVariant& V)
{
  qint64 raw = V.typeId() == qMetaTypeId<Currency>() ? V.value<Currency>().Raw() : qint64(qRound64(V.toDouble() * 10000));
  const bool negative = raw < 0;
  if (negative)
    raw = -raw;
  QString text = QString::number(raw / 10000);
  QString frac = QStringLiteral("%1").arg(raw % 10000, 4, 10, QLatin1Char('0'));
  while (frac.endsWith(u'0'))
    frac.chop(1);
  if (!frac.isEmpty())
    text += u'.' + frac;
  return negative ? u'-' + text : text;
}

QString DateTimeText(const QDateTime& Local)
{
  const QString text = Local.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
  const int offset = Local.offsetFromUtc() / 60;
  if (offset == 0)
    return text + u'Z';
  const int a = offset < 0 ? -offset : offset;
  return QStringLiteral("%1%2%3:%4")
      .arg(text, offset < 0 ? QStringLiteral("-") : QStringLiteral("+"))
      .arg(a / 60, 2, 10, QLatin1Char('0'))
      .arg(a % 60, 2, 10, QLatin1Char('0'));
}

QString Base64Lines(const QByteArray& Data)
{
  const QByteArray b64 = Data.toBase64();
  QString out;
  for (int i = 0; i < b64.size(); i += 76) {
    if (i > 0)
      out += QStringLiteral("\r\n");
    out += QString::fromLatin1(b64.mid(i, 76));
  }
  return out;
}

QString ValueText(TField* F)
{
  const QVariant v = F->Value();
  switch (F->DataType) {
  case ftBlob: case ftGraphic: case ftBytes: case ftVarBytes: case ftTypedBinary:
    return Base64Lines(v.toByteArray());
  case ftDate: {
    const QDateTime dt = v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
    return DateTimeText(dt.toLocalTime());
  }
  case ftDateTime:
    return DateTimeText(v.toDateTime().toLocalTime());
  case ftTime:
    return v.toTime().toString(QStringLiteral("HH:mm:ss"));
  case ftBoolean:
    return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  case ftFloat:
    return QLocale::c().toString(v.toDouble(), 'g', 15);
  case ftBCD: case ftCurrency:
    return DecimalText(v);
  case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint:
    return QString::number(v.toLongLong());
  default:
    return v.toString();
  }
}

[[noreturn]] void BadValue(TField* F, const QString& Text)
{
  throw EConvertError(QStringLiteral("'%1' não é um valor válido para o campo '%2'").arg(Text, F->FieldName));
}

QDateTime ParseDateTime(const QString& Text)
{
  QDateTime dt = QDateTime::fromString(Text, Qt::ISODateWithMs);
  if (!dt.isValid())
    dt = QDateTime::fromString(Text, Qt::ISODate);
  if (!dt.isValid()) {
    const QDate d = QDate::fromString(Text.left(10), Qt::ISODate);
    if (d.isValid() && Text.size() == 10)
      dt = QDateTime(d, QTime(0, 0));
  }
  return dt.isValid() ? dt.toLocalTime() : dt;
}

void SetFromText(TField* F, const QString& Text)
{
  switch (F->DataType) {
  case ftBlob: case ftGraphic: case ftBytes: case ftVarBytes: case ftTypedBinary: {
    QString compact = Text;
    compact.remove(u'\r').remove(u'\n').remove(u' ');
    F->SetValue(QByteArray::fromBase64(compact.toLatin1()));
    return;
  }
  case ftDate: case ftDateTime: {
    const QDateTime dt = ParseDateTime(Text.trimmed());
    if (!dt.isValid())
      BadValue(F, Text);
    F->SetValue(F->DataType == ftDate ? QVariant(dt.date()) : QVariant(dt));
    return;
  }
  case ftTime: {
    const QTime t = QTime::fromString(Text.trimmed(), Qt::ISODate);
    if (!t.isValid())
      BadValue(F, Text);
    F->SetValue(t);
    return;
  }
  case ftBoolean:
    F->SetAsString(Text);
    return;
  case ftFloat: case ftBCD: case ftCurrency: {
    bool ok = false;
    const double d = QLocale::c().toDouble(Text.trimmed(), &ok);
    if (!ok)
      BadValue(F, Text);
    if (F->DataType == ftFloat)
      F->SetValue(d);
    else
      F->SetValue(QVariant::fromValue(Currency::FromRaw(qRound64(d * 10000))));
    return;
  }
  case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint: {
    bool ok = false;
    const qint64 n = Text.trimmed().toLongLong(&ok);
    if (!ok)
      BadValue(F, Text);
    F->SetValue(n);
    return;
  }
  default:
    F->SetValue(Text);
  }
}

QString LocalName(const QDomElement& E)
{
  const QString n = E.tagName();
  const int colon = int(n.indexOf(u':'));
  return colon < 0 ? n : n.mid(colon + 1);
}

QString TableName(TDataSetProvider* Provider)
{
  TDataSet* ds = Provider->DataSet();
  return ds ? ds->objectName() : QString();
}

}  // namespace

QString TNativeXNet::WriteDataSetXML(TDataSetProvider* Provider, TClientDataSet* DataSet)
{
  const QString p = Provider->Name();
  const QString t = TableName(Provider);
  QDomDocument doc;
  doc.appendChild(doc.createProcessingInstruction(
      QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"")));
  QDomElement root = doc.createElement(p);
  doc.appendChild(root);

  QDomElement schema = doc.createElementNS(kXs, QStringLiteral("xs:schema"));
  schema.setAttribute(QStringLiteral("id"), p);
  schema.setAttribute(QStringLiteral("xmlns"), QString());
  schema.setAttribute(QStringLiteral("xmlns:msdata"), kMsdata);
  root.appendChild(schema);
  QDomElement dsElement = doc.createElementNS(kXs, QStringLiteral("xs:element"));
  dsElement.setAttribute(QStringLiteral("name"), p);
  dsElement.setAttributeNS(kMsdata, QStringLiteral("msdata:IsDataSet"), QStringLiteral("true"));
  dsElement.setAttributeNS(kMsdata, QStringLiteral("msdata:Locale"), QStringLiteral("pt-BR"));
  schema.appendChild(dsElement);
  QDomElement complex = doc.createElementNS(kXs, QStringLiteral("xs:complexType"));
  dsElement.appendChild(complex);
  QDomElement choice = doc.createElementNS(kXs, QStringLiteral("xs:choice"));
  choice.setAttribute(QStringLiteral("maxOccurs"), QStringLiteral("unbounded"));
  complex.appendChild(choice);

  QList<TField*> fields;
  for (TField* f : *DataSet->Fields())
    if (f->FieldKind == fkData)
      fields.append(f);
  QDomElement table = doc.createElementNS(kXs, QStringLiteral("xs:element"));
  table.setAttribute(QStringLiteral("name"), t);
  choice.appendChild(table);
  QDomElement tableType = doc.createElementNS(kXs, QStringLiteral("xs:complexType"));
  table.appendChild(tableType);
  QDomElement sequence = doc.createElementNS(kXs, QStringLiteral("xs:sequence"));
  tableType.appendChild(sequence);
  for (TField* f : fields) {
    QDomElement column = doc.createElementNS(kXs, QStringLiteral("xs:element"));
    column.setAttribute(QStringLiteral("name"), f->FieldName);
    column.setAttribute(QStringLiteral("type"), SchemaType(f->DataType));
    column.setAttribute(QStringLiteral("minOccurs"), QStringLiteral("0"));
    sequence.appendChild(column);
  }

  if (DataSet->Active()) {
    const TBookmark here = DataSet->GetBookmark();
    DataSet->DisableControls();
    try {
      for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) {
        QDomElement row = doc.createElement(t);
        for (TField* f : fields) {
          if (f->IsNull())
            continue;
          QDomElement value = doc.createElement(f->FieldName);
          value.appendChild(doc.createTextNode(ValueText(f)));
          row.appendChild(value);
        }
        root.appendChild(row);
      }
      if (!here.isEmpty() && DataSet->BookmarkValid(here))
        DataSet->GotoBookmark(here);
    } catch (...) {
      DataSet->EnableControls();
      throw;
    }
    DataSet->EnableControls();
  }
  return doc.toString(2);
}

void TNativeXNet::ReadDiffGram(TDataSetProvider* Provider, TClientDataSet* DataSet, const QString& Text)
{
  QDomDocument doc;
  QString error;
  int line = 0, column = 0;
  if (!doc.setContent(Text, false, &error, &line, &column))
    throw Exception(QStringLiteral("XML inválido: %1 (linha %2, coluna %3)").arg(error).arg(line).arg(column));
  const QDomElement root = doc.documentElement();
  const QDomElement currentPart = root.firstChildElement();
  const QDomElement beforePart = currentPart.nextSiblingElement();
  const QString t = TableName(Provider);

  auto firstRow = [&t](const QDomElement& Part) {
    for (QDomElement e = Part.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
      if (LocalName(e).compare(t, Qt::CaseInsensitive) == 0)
        return e;
    return QDomElement();
  };
  auto order = [&t](const QDomElement& Row) {
    if (Row.isNull() || LocalName(Row).compare(t, Qt::CaseInsensitive) != 0)
      return INT_MAX;
    const QString text = Row.attribute(QStringLiteral("msdata:rowOrder"));
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok)
      throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(text));
    return n;
  };
  auto fill = [DataSet](const QDomElement& Row) {
    for (QDomElement e = Row.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
      if (TField* f = DataSet->FindField(LocalName(e)))
        SetFromText(f, e.text());
  };
  auto append = [&](const QDomElement& Row) {
    DataSet->LogChanges = Row.attribute(QStringLiteral("diffgr:hasChanges")) == QStringLiteral("inserted");
    DataSet->Append();
    fill(Row);
    DataSet->Post();
  };

  QDomElement current = firstRow(currentPart);
  QDomElement before = beforePart.isNull() ? QDomElement() : firstRow(beforePart);
  try {
    for (;;) {
      const int a = order(current);
      const int b = order(before);
      if (a == INT_MAX && b == INT_MAX)
        break;
      if (b > a) {
        append(current);
        current = current.nextSiblingElement();
      } else if (b == a) {
        DataSet->LogChanges = false;
        DataSet->Append();
        fill(before);
        DataSet->Post();
        DataSet->LogChanges = true;
        DataSet->Edit();
        fill(current);
        DataSet->Post();
        current = current.nextSiblingElement();
        before = before.nextSiblingElement();
      } else {
        append(before);
        DataSet->LogChanges = true;
        DataSet->Delete();
        before = before.nextSiblingElement();
      }
    }
  } catch (...) {
    if (DataSet->State() == dsEdit || DataSet->State() == dsInsert)
      DataSet->Cancel();
    DataSet->LogChanges = true;
    throw;
  }
  DataSet->LogChanges = true;
}
