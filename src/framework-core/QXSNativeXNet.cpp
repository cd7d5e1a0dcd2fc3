/*
 * Turns a client dataset into DataSet XML and loads a DiffGram back into one. Writing builds the
 * schema from the fields, then walks the rows once; packets of nested columns are gathered on the
 * way and written as flat tables after their masters. Reading builds a tree of nodes that follows
 * the nested datasets, each node with one cursor into the current rows and one into the before
 * rows. A merge by row order replays the rows, with LogChanges switched row by row to decide what
 * enters the change log. ValueText and SetFromText are the two directions of the value format.
 */
#include "QXSNativeXNet.h"
#include "core/Currency.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include <QtCore/QLocale>
#include <QtCore/QTimeZone>
#include <QtXml/QDomDocument>
#include <climits>
#include <memory>
#include <vector>

namespace {

const QString kXs = QStringLiteral("http://www.w3.org/2001/XMLSchema");
const QString kMsdata = QStringLiteral("urn:schemas-microsoft-com:xml-msdata");

// A type outside the list gives a null string. Nested columns don't come here, since they are
// split off from the plain ones before the schema is written.
QString SchemaType(TFieldType Type)
{
  switch (Type) {
  case ftString:
  case ftMemo:
  case ftFmtMemo:
  case ftFixedChar:
  case ftWideString: return QStringLiteral("xs:string");
  case ftSmallint: return QStringLiteral("xs:short");
  // A word goes up to 65535, past the 32767 of xs:short, so it shares xs:int with the integers.
  case ftInteger:
  case ftWord:
  case ftAutoInc: return QStringLiteral("xs:int");
  case ftLargeint: return QStringLiteral("xs:long");
  case ftBoolean: return QStringLiteral("xs:boolean");
  // Double precision: a single-precision column would lose digits of measures.
  case ftFloat: return QStringLiteral("xs:double");
  case ftBCD:
  case ftCurrency: return QStringLiteral("xs:decimal");
  case ftDate: return QStringLiteral("xs:date");
  case ftTime: return QStringLiteral("xs:time");
  case ftDateTime: return QStringLiteral("xs:dateTime");
  case ftBlob:
  case ftGraphic:
  case ftBytes:
  case ftVarBytes:
  case ftTypedBinary: return QStringLiteral("xs:base64Binary");
  default: return QString();
  }
}

// Works on an integer count of ten-thousandths, so no floating-point noise reaches the text. Raw
// -12500 splits into 1 and "2500", loses its trailing zeros and gives "-1.25"; raw 20000 leaves no
// fraction and gives "2" without a point.
QString DecimalText(const QVariant& V)
{
  // A Currency hands over its exact raw value; another type goes through double and is rounded to
  // four places, so 1.23456 becomes 12346 and is written as 1.2346.
  qint64 raw =
      V.typeId() == qMetaTypeId<Currency>() ? V.value<Currency>().Raw() : qint64(qRound64(V.toDouble() * 10000));
  const bool negative = raw < 0;
  if (negative)
    raw = -raw;
  QString text = QString::number(raw / 10000);
  // The padding to four digits keeps the zeros after the point: raw 500 gives "0500", then "05",
  // hence 0.05 and not 0.5.
  QString frac = QStringLiteral("%1").arg(raw % 10000, 4, 10, QLatin1Char('0'));
  while (frac.endsWith(u'0'))
    frac.chop(1);
  if (!frac.isEmpty())
    text += u'.' + frac;
  return negative ? u'-' + text : text;
}

// Writes the local time followed by its offset from UTC, so a reader in another zone can find the
// same instant. An offset of -180 minutes ends in "-03:00", 330 in "+05:30", and zero in "Z".
QString DateTimeText(const QDateTime& Local)
{
  const QString text = Local.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
  const int offset = Local.offsetFromUtc() / 60;
  if (offset == 0)
    return text + u'Z';
  // The sign is set aside first because / and % on a negative offset would give negative parts:
  // -210 must become 3 and 30 for "-03:30".
  const int a = offset < 0 ? -offset : offset;
  return QStringLiteral("%1%2%3:%4")
      .arg(text, offset < 0 ? QStringLiteral("-") : QStringLiteral("+"))
      .arg(a / 60, 2, 10, QLatin1Char('0'))
      .arg(a % 60, 2, 10, QLatin1Char('0'));
}

// Breaks the base64 text after 76 characters, with a CR LF only between lines: 60 bytes encode to
// 80 characters, so one full line and one of 4. SetFromText takes the breaks out again.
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

// Expects a value that is not null; the callers test for null first, because here a null number
// would come out as "0" and look like data.
QString ValueText(TFieldType Type, const QVariant& V)
{
  switch (Type) {
  case ftBlob:
  case ftGraphic:
  case ftBytes:
  case ftVarBytes:
  case ftTypedBinary: return Base64Lines(V.toByteArray());
  case ftDate: {
    // A plain QDate becomes local midnight, so the text carries the offset that holds on that very
    // day.
    const QDateTime dt = V.typeId() == QMetaType::QDate ? QDateTime(V.toDate(), QTime(0, 0)) : V.toDateTime();
    return DateTimeText(dt.toLocalTime());
  }
  case ftDateTime: return DateTimeText(V.toDateTime().toLocalTime());
  case ftTime: return V.toTime().toString(QStringLiteral("HH:mm:ss"));
  case ftBoolean: return V.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  // The C locale keeps the decimal point on a workstation set to a comma. Fifteen digits hide
  // binary noise: 0.1 + 0.2 is written as 0.3.
  case ftFloat: return QLocale::c().toString(V.toDouble(), 'g', 15);
  case ftBCD:
  case ftCurrency: return DecimalText(V);
  case ftSmallint:
  case ftInteger:
  case ftWord:
  case ftAutoInc:
  case ftLargeint: return QString::number(V.toLongLong());
  default: return V.toString();
  }
}

bool IsNullValue(const QVariant& V) { return !V.isValid() || V.isNull(); }

// Being noreturn, it lets SetFromText carry on after a failed check as if the value were valid.
[[noreturn]] void BadValue(TField* F, const QString& Text)
{
  throw EConvertError(QStringLiteral("'%1' não é um valor válido para o campo '%2'").arg(Text, F->FieldName));
}

// Reads a date with time, with or without milliseconds, or a bare date of ten characters, which
// stands for local midnight. An invalid result is handed back as it is, so each caller decides
// whether that is an error or just no match.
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
  // Text with an offset is moved to the workstation's zone, so that date() gives the local day:
  // "2024-05-10T06:00:00Z" read at -03:00 is 03:00 on the 10th.
  return dt.isValid() ? dt.toLocalTime() : dt;
}

// Stores the text in the field by its type; the dataset must be in insert or edit state, as it is
// in Fill. Text that can't be read as a date, time or number raises an error naming the field, and
// that includes empty text, which doesn't count as null. Plain strings are stored untrimmed, since
// their blanks are data.
void SetFromText(TField* F, const QString& Text)
{
  switch (F->DataType) {
  case ftBlob:
  case ftGraphic:
  case ftBytes:
  case ftVarBytes:
  case ftTypedBinary: {
    QString compact = Text;
    // Takes out the line breaks that Base64Lines puts in, and blanks from indentation, before
    // decoding.
    compact.remove(u'\r').remove(u'\n').remove(u' ');
    F->SetValue(QByteArray::fromBase64(compact.toLatin1()));
    return;
  }
  case ftDate:
  case ftDateTime: {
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
  case ftBoolean: F->SetAsString(Text); return;
  case ftFloat:
  case ftBCD:
  case ftCurrency: {
    bool ok = false;
    // Read with the decimal point whatever the workstation's settings. For the decimal types
    // "12.345" becomes raw 123450, the same scale DecimalText writes from.
    const double d = QLocale::c().toDouble(Text.trimmed(), &ok);
    if (!ok)
      BadValue(F, Text);
    if (F->DataType == ftFloat)
      F->SetValue(d);
    else
      F->SetValue(QVariant::fromValue(Currency::FromRaw(qRound64(d * 10000))));
    return;
  }
  case ftSmallint:
  case ftInteger:
  case ftWord:
  case ftAutoInc:
  case ftLargeint: {
    bool ok = false;
    const qint64 n = Text.trimmed().toLongLong(&ok);
    if (!ok)
      BadValue(F, Text);
    F->SetValue(n);
    return;
  }
  default: F->SetValue(Text);
  }
}

// The DiffGram is parsed without namespace processing, so a tag name still has its prefix:
// "x:Item" gives "Item", and a name with no colon is returned unchanged.
QString LocalName(const QDomElement& E)
{
  const QString n = E.tagName();
  const int colon = int(n.indexOf(u':'));
  return colon < 0 ? n : n.mid(colon + 1);
}

// The object name of the provider's dataset is the element name of the top rows, both when they
// are written and when they are looked up in a DiffGram. Without a dataset it is a null string.
QString TableName(TDataSetProvider* Provider)
{
  TDataSet* ds = Provider->DataSet();
  return ds ? ds->objectName() : QString();
}

}  // namespace

namespace {

// A table of the DataSet: the provider's dataset or a nested one, with its columns.
struct TTableShape {
  QString Name;
  QList<TFieldDef> Columns;  // without nested columns
  QList<TFieldDef> Nested;  // nested columns, in field order
};

// Splits the columns but keeps the field order in both lists. Callers rely on that order, because
// an index into Nested also picks the matching list of packets.
TTableShape ShapeOf(const QString& Name, const QList<TFieldDef>& Defs)
{
  TTableShape t;
  t.Name = Name;
  for (const TFieldDef& d : Defs)
    (d.DataType == ftDataSet ? t.Nested : t.Columns).append(d);
  return t;
}

// Splits a semicolon list of field names and trims each: "ID; SEQ;" gives "ID" and "SEQ".
QStringList LinkNames(const QString& Text)
{
  QStringList out;
  for (const QString& n : Text.split(u';', Qt::SkipEmptyParts))
    out << n.trimmed();
  return out;
}

// Root, Choice and DataSetElement must be set before the other methods run, since these append to
// them. A QDomElement is a handle to a node of Doc, so appending through these copies changes the
// document itself.
class TXmlWriter {
public:
  QDomDocument Doc;
  QDomElement Root;
  QDomElement Choice;
  QDomElement DataSetElement;

  QDomElement Xs(const char* Tag) { return Doc.createElementNS(kXs, QStringLiteral("xs:") + QLatin1String(Tag)); }

  // Declares the table and then, by recursion, its nested tables. They all go side by side under
  // Choice, so a nested table is a sibling of its master and is tied to it only by Constraints.
  void TableSchema(const TTableShape& Table)
  {
    QDomElement element = Xs("element");
    element.setAttribute(QStringLiteral("name"), Table.Name);
    Choice.appendChild(element);
    QDomElement type = Xs("complexType");
    element.appendChild(type);
    QDomElement sequence = Xs("sequence");
    type.appendChild(sequence);
    for (const TFieldDef& d : Table.Columns) {
      QDomElement column = Xs("element");
      column.setAttribute(QStringLiteral("name"), d.Name);
      column.setAttribute(QStringLiteral("type"), SchemaType(d.DataType));
      // A null value is written as no element at all, so each column has to be optional.
      column.setAttribute(QStringLiteral("minOccurs"), QStringLiteral("0"));
      sequence.appendChild(column);
    }
    for (const TFieldDef& n : Table.Nested)
      TableSchema(ShapeOf(n.Name, n.ChildDefs));
  }

  // Ties nested tables to their master by key. For table T with nested N, master field ID and
  // detail field IDT, it adds a unique "PK_T" over ID and a keyref "T_N" over IDT that refers to
  // it. A table without nested ones gets no key, which also ends the recursion.
  void Constraints(const TTableShape& Table)
  {
    if (Table.Nested.isEmpty())
      return;
    const QString key = QStringLiteral("PK_%1").arg(Table.Name);
    QDomElement unique = Xs("unique");
    unique.setAttribute(QStringLiteral("name"), key);
    QDomElement selector = Xs("selector");
    selector.setAttribute(QStringLiteral("xpath"), Table.Name);
    unique.appendChild(selector);
    // One key serves all nested tables of this master; its columns are the master fields of the
    // first.
    for (const QString& f : LinkNames(Table.Nested.first().MasterFields)) {
      QDomElement field = Xs("field");
      field.setAttribute(QStringLiteral("xpath"), f);
      unique.appendChild(field);
    }
    DataSetElement.appendChild(unique);
    for (const TFieldDef& n : Table.Nested) {
      QDomElement keyref = Xs("keyref");
      keyref.setAttribute(QStringLiteral("name"), QStringLiteral("%1_%2").arg(Table.Name, n.Name));
      keyref.setAttribute(QStringLiteral("refer"), key);
      QDomElement sel = Xs("selector");
      sel.setAttribute(QStringLiteral("xpath"), n.Name);
      keyref.appendChild(sel);
      for (const QString& f : LinkNames(n.DetailFields)) {
        QDomElement field = Xs("field");
        field.setAttribute(QStringLiteral("xpath"), f);
        keyref.appendChild(field);
      }
      DataSetElement.appendChild(keyref);
    }
    for (const TFieldDef& n : Table.Nested)
      Constraints(ShapeOf(n.Name, n.ChildDefs));
  }

  // Rows of a nested table (of all master records), then their own nested tables.
  void NestedRows(const TFieldDef& Def, const QList<TDataPacket>& Packets)
  {
    const TTableShape shape = ShapeOf(Def.Name, Def.ChildDefs);
    // One list of packets for each nested table, in the order of shape.Nested, filled from the
    // rows of all masters.
    QList<QList<TDataPacket>> children(shape.Nested.size());
    for (const TDataPacket& p : Packets)
      for (const TPacketRow& r : p.Rows) {
        // A deleted row can still be in the packet with its status, but it is not part of the
        // current data.
        if (r.Status == usDeleted)
          continue;
        QDomElement row = Doc.createElement(Def.Name);
        // A row may hold fewer values than there are columns; the missing ones are left out as
        // nulls are.
        for (int c = 0; c < p.FieldDefs.size() && c < r.Values.size(); ++c) {
          const TFieldDef& d = p.FieldDefs.at(c);
          const QVariant& v = r.Values.at(c);
          if (d.DataType == ftDataSet) {
            // Matched by name, because the columns come from the packet's own definitions and not
            // from shape.
            for (int n = 0; n < shape.Nested.size(); ++n)
              if (shape.Nested.at(n).Name == d.Name)
                children[n].append(VariantToPacket(v));
            continue;
          }
          if (IsNullValue(v))
            continue;
          QDomElement value = Doc.createElement(d.Name);
          value.appendChild(Doc.createTextNode(ValueText(d.DataType, v)));
          row.appendChild(value);
        }
        Root.appendChild(row);
      }
    // Going down only after all rows are written keeps the rows of each nested table together in
    // one run.
    for (int n = 0; n < shape.Nested.size(); ++n)
      NestedRows(shape.Nested.at(n), children.at(n));
  }
};

}  // namespace

// An inactive dataset still gives the full schema, just without rows. With an active one the
// cursor is moved through all records and then put back.
QString TNativeXNet::WriteDataSetXML(TDataSetProvider* Provider, TClientDataSet* DataSet)
{
  const QString p = Provider->Name();
  const QString t = TableName(Provider);
  TXmlWriter w;
  QDomDocument& doc = w.Doc;
  // The result is a QString, so the declared encoding holds only if the caller turns the text into
  // ISO-8859-1 bytes.
  doc.appendChild(
      doc.createProcessingInstruction(QStringLiteral("xml"),
                                      QStringLiteral("version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"")));
  w.Root = doc.createElement(p);
  doc.appendChild(w.Root);

  QDomElement schema = w.Xs("schema");
  schema.setAttribute(QStringLiteral("id"), p);
  schema.setAttribute(QStringLiteral("xmlns"), QString());
  schema.setAttribute(QStringLiteral("xmlns:msdata"), kMsdata);
  w.Root.appendChild(schema);
  w.DataSetElement = w.Xs("element");
  w.DataSetElement.setAttribute(QStringLiteral("name"), p);
  w.DataSetElement.setAttributeNS(kMsdata, QStringLiteral("msdata:IsDataSet"), QStringLiteral("true"));
  w.DataSetElement.setAttributeNS(kMsdata, QStringLiteral("msdata:Locale"), QStringLiteral("pt-BR"));
  schema.appendChild(w.DataSetElement);
  QDomElement complex = w.Xs("complexType");
  w.DataSetElement.appendChild(complex);
  w.Choice = w.Xs("choice");
  // An unbounded choice allows any number of rows of all the tables, in any order.
  w.Choice.setAttribute(QStringLiteral("maxOccurs"), QStringLiteral("unbounded"));
  complex.appendChild(w.Choice);

  // The top table's columns follow the dataset's fields.
  QList<TField*> fields;
  QList<TField*> nestedFields;
  TTableShape top;
  top.Name = t;
  for (TField* f : *DataSet->Fields()) {
    // Only fields that hold stored data are exported; calculated and lookup fields stay out of
    // schema and rows.
    if (f->FieldKind != fkData)
      continue;
    // The definition supplies the link names and the child columns, which the field lacks; name
    // and type are then taken from the field. A field without a definition starts from an empty
    // one.
    const TFieldDef* def = DataSet->FieldDefs()->Find(f->FieldName);
    TFieldDef d = def ? *def : TFieldDef();
    d.Name = f->FieldName;
    d.DataType = f->DataType;
    if (f->DataType == ftDataSet) {
      // nestedFields and top.Nested grow together, so index n means the same nested table in both
      // when the packets are gathered and written below.
      nestedFields.append(f);
      top.Nested.append(d);
    } else {
      fields.append(f);
      top.Columns.append(d);
    }
  }
  w.TableSchema(top);
  w.Constraints(top);

  if (DataSet->Active()) {
    QList<QList<TDataPacket>> nested(nestedFields.size());
    // Taken before the loop moves the cursor, to return to the same record afterwards.
    const TBookmark here = DataSet->GetBookmark();
    // Keeps bound controls from following the loop. EnableControls has to be called on both ways
    // out, or they would stay frozen after an exception.
    DataSet->DisableControls();
    try {
      for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) {
        QDomElement row = doc.createElement(t);
        for (TField* f : fields) {
          if (f->IsNull())
            continue;
          QDomElement value = doc.createElement(f->FieldName);
          value.appendChild(doc.createTextNode(ValueText(f->DataType, f->Value())));
          row.appendChild(value);
        }
        w.Root.appendChild(row);
        // Each master record adds one packet, so the nested rows keep the order of their masters.
        for (int n = 0; n < nestedFields.size(); ++n)
          nested[n].append(VariantToPacket(nestedFields.at(n)->Value()));
      }
      if (!here.isEmpty() && DataSet->BookmarkValid(here))
        DataSet->GotoBookmark(here);
    } catch (...) {
      DataSet->EnableControls();
      throw;
    }
    DataSet->EnableControls();
    // Waits until the loop is over, when the packets of all master records are there.
    for (int n = 0; n < nestedFields.size(); ++n)
      w.NestedRows(top.Nested.at(n), nested.at(n));
  }
  return doc.toString(2);
}

namespace {

// One table while a DiffGram is read.
struct TTreeNode {
  QString Name;
  TClientDataSet* DataSet = nullptr;
  TTreeNode* Parent = nullptr;
  QStringList MasterFields, DetailFields;
  QDomElement CurrentRow;
  QDomElement BeforeRow;
  std::vector<std::unique_ptr<TTreeNode>> Children;
};

// Finds where the run of a table's rows starts. A missing part or a table without rows gives a
// null element, which the merge treats as finished.
QDomElement FirstRow(const QDomElement& Part, const QString& Name)
{
  if (Part.isNull())
    return QDomElement();
  for (QDomElement e = Part.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
    if (LocalName(e).compare(Name, Qt::CaseInsensitive) == 0)
      return e;
  return QDomElement();
}

// Sets both cursors of the node and adds a child for each nested dataset. Children search the same
// two parts as their parent, because the rows of all tables lie there side by side.
void BuildTree(TTreeNode* Node, const QDomElement& CurrentPart, const QDomElement& BeforePart)
{
  Node->CurrentRow = FirstRow(CurrentPart, Node->Name);
  Node->BeforeRow = FirstRow(BeforePart, Node->Name);
  for (TField* f : *Node->DataSet->Fields()) {
    auto* nested = qobject_cast<TDataSetField*>(f);
    if (!nested || f->FieldKind != fkData || !nested->NestedDataSet())
      continue;
    auto child = std::make_unique<TTreeNode>();
    child->Name = f->FieldName;
    child->DataSet = nested->NestedDataSet();
    child->Parent = Node;
    // Without a definition the link lists stay empty, and Order then takes any row of the table as
    // belonging to the current master.
    if (const TFieldDef* def = Node->DataSet->FieldDefs()->Find(f->FieldName)) {
      child->MasterFields = LinkNames(def->MasterFields);
      child->DetailFields = LinkNames(def->DetailFields);
    }
    BuildTree(child.get(), CurrentPart, BeforePart);
    Node->Children.push_back(std::move(child));
  }
}

// Texts that differ can still be the same number, as "10" and "10.00" are; both must read as
// numbers for that.
bool SameLinkText(const QString& A, const QString& B)
{
  if (A == B)
    return true;
  bool okA = false, okB = false;
  const double a = QLocale::c().toDouble(A, &okA);
  const double b = QLocale::c().toDouble(B, &okB);
  return okA && okB && a == b;
}

// Link values are compared as values: a date written without milliseconds or in
// another offset, and a text with its own blanks, still match.
bool SameLinkValue(TField* Master, const QString& DetailText)
{
  // A null master value matches only a detail whose link element is missing or blank.
  if (!Master || Master->IsNull())
    return DetailText.trimmed().isEmpty();
  switch (Master->DataType) {
  case ftDate:
  case ftDateTime: {
    const QDateTime detail = ParseDateTime(DetailText.trimmed());
    if (!detail.isValid())
      return false;
    const QVariant v = Master->Value();
    // For a pure date only the local day counts, not the time written with it.
    if (Master->DataType == ftDate)
      return detail.date() == (v.typeId() == QMetaType::QDate ? v.toDate() : v.toDateTime().toLocalTime().date());
    // Compares instants, so 12:00 at -03:00 equals 15:00Z.
    return detail == v.toDateTime();
  }
  case ftString:
  case ftMemo:
  case ftFmtMemo:
  case ftFixedChar:
  // Strings must match exactly, with case and blanks, unlike the other types, whose text is
  // trimmed first.
  case ftWideString: return Master->Value().toString() == DetailText;
  default: return SameLinkText(ValueText(Master->DataType, Master->Value()), DetailText.trimmed());
  }
}

// Merge must run first from the top node; AppendRemaining then takes the rows it left. Both move
// the cursors kept in the nodes, so a tree serves for one load.
class TDiffGramReader {
public:
  // Gives the row's position in its table, or INT_MAX when the cursor has no row for this node
  // now: it is at the end, at another table, or at a row of another master. The master values are
  // read from the parent's current record, so the parent must stand on the right one. A row that
  // belongs here but has no readable rowOrder raises.
  int Order(const TTreeNode* Node, const QDomElement& Row) const
  {
    if (Row.isNull() || LocalName(Row).compare(Node->Name, Qt::CaseInsensitive) != 0)
      return INT_MAX;
    if (Node->Parent)
      for (int i = 0; i < Node->MasterFields.size() && i < Node->DetailFields.size(); ++i) {
        TField* m = Node->Parent->DataSet->FindField(Node->MasterFields.at(i));
        const QString detailText = Row.firstChildElement(Node->DetailFields.at(i)).text();
        if (!SameLinkValue(m, detailText))
          return INT_MAX;
      }
    const QString text = Row.attribute(QStringLiteral("msdata:rowOrder"));
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok)
      throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(text));
    return n;
  }

  // Writes into the record being inserted or edited. Elements that name no field are passed over,
  // as are nested fields, whose rows come through their own nodes.
  static void Fill(TClientDataSet* DataSet, const QDomElement& Row)
  {
    for (QDomElement e = Row.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
      if (TField* f = DataSet->FindField(LocalName(e)))
        if (f->DataType != ftDataSet)
          SetFromText(f, e.text());
  }

  static void Append(TClientDataSet* DataSet, const QDomElement& Row)
  {
    // Only a row marked as inserted is logged; an unmarked one, including the old version of a
    // deleted row, goes in silently as existing data. LogChanges stays as set here, so later steps
    // must set it for themselves.
    DataSet->LogChanges = Row.attribute(QStringLiteral("diffgr:hasChanges")) == QStringLiteral("inserted");
    DataSet->Append();
    Fill(DataSet, Row);
    DataSet->Post();
  }

  // The record whose detail rows were just loaded is posted with them: logged as a
  // change when only its details changed, silently otherwise.
  static void PostWithDetails(TTreeNode* Node, bool Deleting)
  {
    TClientDataSet* ds = Node->DataSet;
    // The record was posted before its details were loaded; in neither of these states there is
    // nothing pending to post.
    if (ds->State() != dsEdit && ds->State() != dsInsert)
      return;
    bool detailsChanged = false;
    for (const auto& c : Node->Children)
      if (c->DataSet->ChangeCount() > 0)
        detailsChanged = true;
    // A record already logged keeps its one entry; its values take the details anyway.
    ds->LogChanges = !Deleting && detailsChanged && ds->UpdateStatus() == usUnmodified;
    ds->Post();
  }

  // Call it while the dataset still stands on the record just loaded: the children pick their rows
  // by that record's link values.
  void MergeChildren(TTreeNode* Node, bool Deleting)
  {
    for (const auto& c : Node->Children)
      Merge(c.get());
    PostWithDetails(Node, Deleting);
  }

  // Walks both cursors like a sorted merge, where INT_MAX makes a finished side lose. With current
  // rows 0 and 2 and before rows 1 and 2, row 0 is appended, row 1 exists only before and is
  // deleted, row 2 is on both sides and becomes an update; then both give INT_MAX and the loop
  // ends.
  void Merge(TTreeNode* Node)
  {
    TClientDataSet* ds = Node->DataSet;
    for (;;) {
      const int a = Order(Node, Node->CurrentRow);
      const int b = Order(Node, Node->BeforeRow);
      if (a == INT_MAX && b == INT_MAX)
        break;
      if (b > a) {
        Append(ds, Node->CurrentRow);
        MergeChildren(Node, false);
        Node->CurrentRow = Node->CurrentRow.nextSiblingElement();
      } else if (b == a) {
        // The old values go in unlogged as the original record; the edit that follows is logged,
        // so the change log holds an update with old and new values.
        ds->LogChanges = false;
        ds->Append();
        Fill(ds, Node->BeforeRow);
        ds->Post();
        ds->LogChanges = true;
        ds->Edit();
        Fill(ds, Node->CurrentRow);
        ds->Post();
        MergeChildren(Node, false);
        Node->CurrentRow = Node->CurrentRow.nextSiblingElement();
        Node->BeforeRow = Node->BeforeRow.nextSiblingElement();
      } else {
        // A record has to exist to be deleted, so the old row is loaded first, with its details.
        Append(ds, Node->BeforeRow);
        MergeChildren(Node, true);
        // Append may have left logging off, and the delete must reach the change log.
        ds->LogChanges = true;
        ds->Delete();
        Node->BeforeRow = Node->BeforeRow.nextSiblingElement();
      }
    }
  }

  // Takes the current rows that Merge did not use because their links matched no master when their
  // turn came. It checks only the table name, not the link or rowOrder, and then does the same for
  // the children.
  void AppendRemaining(TTreeNode* Node)
  {
    TClientDataSet* ds = Node->DataSet;
    while (!Node->CurrentRow.isNull() && LocalName(Node->CurrentRow).compare(Node->Name, Qt::CaseInsensitive) == 0) {
      Append(ds, Node->CurrentRow);
      Node->CurrentRow = Node->CurrentRow.nextSiblingElement();
    }
    for (const auto& c : Node->Children)
      AppendRemaining(c.get());
    PostWithDetails(Node, false);
  }
};

// Loading leaves LogChanges at whatever the last row of each dataset needed, so it is switched on
// again in the whole tree for the user's own edits.
void RestoreLogging(TTreeNode* Node)
{
  Node->DataSet->LogChanges = true;
  for (const auto& c : Node->Children)
    RestoreLogging(c.get());
}

}  // namespace

void TNativeXNet::ReadDiffGram(TDataSetProvider* Provider, TClientDataSet* DataSet, const QString& Text)
{
  QDomDocument doc;
  QString error;
  int line = 0, column = 0;
  // The false turns namespace processing off; that is why attributes are read by their full name,
  // such as msdata:rowOrder, and tags go through LocalName.
  if (!doc.setContent(Text, false, &error, &line, &column))
    throw Exception(QStringLiteral("XML inválido: %1 (linha %2, coluna %3)").arg(error).arg(line).arg(column));
  const QDomElement root = doc.documentElement();
  // The two parts are found by position, not by name: first the current rows, then the old ones.
  // With no second part each row is appended as inserted or unchanged.
  const QDomElement currentPart = root.firstChildElement();
  const QDomElement beforePart = currentPart.nextSiblingElement();

  // What the dataset held before: put back when the DiffGram cannot be read whole.
  const TDataPacket saved = DataSet->Data();
  auto tree = std::make_unique<TTreeNode>();
  tree->Name = TableName(Provider);
  tree->DataSet = DataSet;
  TDiffGramReader reader;
  try {
    BuildTree(tree.get(), currentPart, beforePart);
    reader.Merge(tree.get());
    reader.AppendRemaining(tree.get());
  } catch (...) {
    // Logging is restored while the tree still exists. The tree is then dropped before the data is
    // put back, as its nodes hold plain pointers to the nested datasets, and a half-filled record
    // is cancelled before SetData.
    RestoreLogging(tree.get());
    tree.reset();
    if (DataSet->State() == dsEdit || DataSet->State() == dsInsert)
      DataSet->Cancel();
    if (!saved.IsEmpty())
      DataSet->SetData(saved);
    throw;
  }
  RestoreLogging(tree.get());
}
