#include "TUpdateSQL.h"
#include "DbValues.h"
#include "RecordSavepoints.h"
#include "StoredForm.h"
#include "TDBDataSet.h"
#include "TDataSet.h"
#include "TDatabase.h"
#include "TField.h"
#include "TParams.h"
#include "TQuery.h"
#include "TSqlBackend.h"
#include "TextHashes.h"
#include "WritesByPosition.h"
#include "core/Currency.h"
#include "core/Exception.h"
#include <QtCore/QRegularExpression>
#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <QtCore/QSet>
#include <cmath>
#include <typeinfo>

TDataSetUpdateObject::TDataSetUpdateObject(QObject* Owner) : QObject(Owner) {}

TDataSetUpdateObject::~TDataSetUpdateObject() = default;

TDataSet* TDataSetUpdateObject::DataSet() const { return FDataSet.data(); }

void TDataSetUpdateObject::SetDataSet(TDataSet* Value) { FDataSet = Value; }

bool TDataSetUpdateObject::ApplyTo(TDataSet* Values, TUpdateKind UpdateKind)
{
  const QPointer<TDataSet> saved = FDataSet;
  FDataSet = Values;
  try {
    Apply(UpdateKind);
  } catch (...) {
    FDataSet = saved;
    throw;
  }
  FDataSet = saved;
  return true;
}

// ---- TUpdateSQL ----

using qxdb::TStoredForm;

// A statement cut at its top-level SET and WHERE (outside quotes and parentheses).
struct TUpdateStatement {
  bool Valid = false;
  bool Update = false;
  QString Table;
  QString Head;  // up to the WHERE clause (all of it without one)
  QString Where;  // the condition, empty without one
  QStringList Sets;  // columns the statement sets from the parameter of the same name
  QString SetHead;  // "UPDATE table SET"
  QStringList Assignments;  // the SET list's items as written
  QStringList AssignedColumns;  // per item, the column it sets from its own parameter, or empty
};

namespace {

// Whether the character at Index belongs to a name (false outside the text).
bool PartOfName(const QString& Text, int Index)
{
  if (Index < 0 || Index >= Text.size())
    return false;
  const QChar c = Text.at(Index);
  return c.isLetterOrNumber() || c == u'_';
}

bool AsciiBlank(char16_t C) { return C == u' ' || (C >= 9 && C <= 13); }

bool NameStart(char16_t C) { return (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z') || C == u'_'; }

bool NamePart(char16_t C) { return NameStart(C) || (C >= u'0' && C <= u'9'); }

// Whether an item of a SET list reads "COLUMN = :PARAMETER", blanks around, giving both names:
// 1 yes, 0 no, -1 for a text beyond ASCII, which the caller reads with an expression.
int ReadAssignment(QStringView Item, QStringView& Column, QStringView& Parameter)
{
  for (const QChar c : Item)
    if (c.unicode() > 127)
      return -1;
  const qsizetype n = Item.size();
  qsizetype i = 0;
  const auto blanks = [&] {
    while (i < n && AsciiBlank(Item[i].unicode()))
      ++i;
  };
  const auto name = [&](QStringView& Out) {
    if (i >= n || !NameStart(Item[i].unicode()))
      return false;
    const qsizetype from = i++;
    while (i < n && NamePart(Item[i].unicode()))
      ++i;
    Out = Item.mid(from, i - from);
    return true;
  };
  blanks();
  if (!name(Column))
    return 0;
  blanks();
  if (i >= n || Item[i] != u'=')
    return 0;
  ++i;
  blanks();
  if (i >= n || Item[i] != u':')
    return 0;
  ++i;
  if (!name(Parameter))
    return 0;
  blanks();
  return i == n ? 1 : 0;
}

// The head "UPDATE <table> SET" (Update) or "DELETE FROM <table>", blanks before and between,
// the words in any case: 1 with the table and the head's end, 0 for another head, -1 where
// a character beyond ASCII comes before the answer, which the caller reads with an expression.
int ReadHead(QStringView Text, bool Update, QStringView& Table, qsizetype& End)
{
  const qsizetype n = Text.size();
  qsizetype i = 0;
  bool wide = false;
  const auto blanks = [&](bool Required) {
    const qsizetype from = i;
    while (i < n && AsciiBlank(Text[i].unicode()))
      ++i;
    wide = i < n && Text[i].unicode() > 127;
    return !Required || i > from;
  };
  const auto word = [&](const char* Word) {
    for (; *Word; ++Word, ++i) {
      if (i >= n)
        return false;
      const char16_t c = Text[i].unicode();
      if (c > 127) {
        wide = true;
        return false;
      }
      if ((c >= u'a' && c <= u'z' ? char16_t(c - 32) : c) != char16_t(*Word))
        return false;
    }
    return true;
  };
  const auto name = [&] {
    if (i >= n || !NameStart(Text[i].unicode())) {
      wide = i < n && Text[i].unicode() > 127;
      return false;
    }
    const qsizetype from = i++;
    while (i < n && (NamePart(Text[i].unicode()) || Text[i] == u'.'))
      ++i;
    wide = i < n && Text[i].unicode() > 127;
    Table = Text.mid(from, i - from);
    return true;
  };
  bool read = false;
  if (Update)
    read = blanks(false) && word("UPDATE") && blanks(true) && name() && blanks(true) && word("SET") &&
           (i >= n || !NamePart(Text[i].unicode()));
  else
    read = blanks(false) && word("DELETE") && blanks(true) && word("FROM") && blanks(true) && name();
  if (read) {
    End = i;
    return 1;
  }
  return wide ? -1 : 0;
}

TUpdateStatement ParseUpdateStatement(const QString& Text)
{
  TUpdateStatement out;
  // the head read by hand; by the expressions where the text is not plain ASCII there
  QStringView table;
  qsizetype headEnd = -1;
  int head = ReadHead(Text, true, table, headEnd);
  out.Update = head > 0;
  if (head == 0)
    head = ReadHead(Text, false, table, headEnd);
  if (head < 0) {
    static const QRegularExpression update(QStringLiteral("^\\s*UPDATE\\s+([A-Za-z_][A-Za-z0-9_.]*)\\s+SET\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression remove(QStringLiteral("^\\s*DELETE\\s+FROM\\s+([A-Za-z_][A-Za-z0-9_.]*)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch m = update.match(Text);
    out.Update = m.hasMatch();
    if (!out.Update)
      m = remove.match(Text);
    if (!m.hasMatch())
      return out;
    table = m.capturedView(1);
    headEnd = m.capturedEnd(0);
  } else if (head == 0)
    return out;
  out.Table = table.toString().toUpper();
  // top-level WHERE, commas of the SET list; a second statement is left as it stands
  int depth = 0;
  QChar quote;
  int where = -1;
  QList<int> commas;
  const int setsFrom = out.Update ? int(headEnd) : -1;
  for (int i = int(headEnd); i < Text.size(); ++i) {
    const QChar c = Text.at(i);
    if (!quote.isNull()) {
      if (c == quote)
        quote = QChar();
      continue;
    }
    if (c == u'\'' || c == u'"')
      quote = c;
    else if (c == u'(')
      ++depth;
    else if (c == u')')
      --depth;
    else if (depth == 0 && c == u';' && !Text.mid(i + 1).trimmed().isEmpty())
      return out;
    else if (depth == 0 && c == u',' && where < 0)
      commas << i;
    else if (depth == 0 && where < 0 && (c == u'W' || c == u'w') &&
             QStringView(Text).mid(i, 5).compare(QLatin1String("WHERE"), Qt::CaseInsensitive) == 0 &&
             !PartOfName(Text, i - 1) && !PartOfName(Text, i + 5))
      where = i;
  }
  QString tail = where < 0 ? QString() : Text.mid(where + 5).trimmed();
  while (tail.endsWith(u';'))
    tail.chop(1);
  out.Head = where < 0 ? Text.trimmed() : Text.left(where).trimmed();
  while (out.Head.endsWith(u';'))
    out.Head.chop(1);
  out.Where = tail.trimmed();
  if (out.Update) {
    static const QRegularExpression set(
        QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*=\\s*:([A-Za-z_][A-Za-z0-9_]*)\\s*$"));
    const int setsTo = where < 0 ? int(Text.size()) : where;
    int from = setsFrom;
    commas << setsTo;
    out.SetHead = Text.left(setsFrom).trimmed();
    out.Assignments.reserve(commas.size());
    out.AssignedColumns.reserve(commas.size());
    for (int comma : commas) {
      // read in place: only the item as written and its column are copied
      const QStringView item = QStringView(Text).mid(from, comma - from);
      from = comma + 1;
      QStringView column, parameter;
      QString ownColumn;
      if (const int read = ReadAssignment(item, column, parameter); read > 0) {
        if (column.compare(parameter, Qt::CaseInsensitive) == 0)
          ownColumn = column.toString().toUpper();
      } else if (read < 0) {
        const QRegularExpressionMatch a = set.match(item);
        if (a.hasMatch() && a.captured(1).compare(a.captured(2), Qt::CaseInsensitive) == 0)
          ownColumn = a.captured(1).toUpper();
      }
      const bool own = !ownColumn.isEmpty();
      if (own)
        out.Sets << ownColumn;
      QStringView written = item.trimmed();
      while (written.endsWith(u';'))
        written.chop(1);
      out.Assignments << written.trimmed().toString();
      out.AssignedColumns << ownColumn;
    }
  }
  out.Valid = true;
  return out;
}

// The names after ":OLD_" in a condition, upper case.
QSet<QString> OldMarkers(const QString& Where)
{
  QSet<QString> out;
  for (qsizetype at = Where.indexOf(QLatin1String(":OLD_"), 0, Qt::CaseInsensitive); at >= 0;
       at = Where.indexOf(QLatin1String(":OLD_"), at + 5, Qt::CaseInsensitive)) {
    qsizetype end = at + 5;
    while (PartOfName(Where, int(end)))
      ++end;
    if (end > at + 5)
      out.insert(Where.mid(at + 5, end - at - 5).toUpper());
  }
  return out;
}

// A statement's parse and the columns its condition finds the row by: a function of the text
// alone, kept by text, as update objects over one table (one per dataset opened) share it.
struct TParsedText {
  TUpdateStatement Statement;
  QSet<QString> FoundBy;
};

const TParsedText& ParsedText(const THashedText& Key)
{
  thread_local QHash<THashedText, TParsedText> made;
  auto it = made.constFind(Key);
  if (it == made.constEnd()) {
    if (made.size() >= 1024)
      made.clear();
    TParsedText p;
    p.Statement = ParseUpdateStatement(Key.Text);
    p.FoundBy = OldMarkers(p.Statement.Where);
    it = made.insert(Key, std::move(p));
  }
  return *it;
}

// The comparison of a column with its ":OLD_" value as read (QxCompareCondition), kept by
// field name, column, type and backend: datasets of one table ask for the same ones again
// and again.
struct TCompareKey {
  QString FieldName, Column;
  int Type;
  bool Pg;
  size_t Hash;  // of the parts above, made once: a growing table hashes its keys again
  bool operator==(const TCompareKey& O) const
  {
    return Hash == O.Hash && Type == O.Type && Pg == O.Pg && FieldName == O.FieldName && Column == O.Column;
  }
};

size_t qHash(const TCompareKey& K, size_t Seed = 0) { return K.Hash ^ Seed; }

// Condition with each "?" given as ":OLD_" + Column.
QString WithOldMarker(const QString& Condition, const QString& Column)
{
  const QStringView c(Condition);
  QString out;
  qsizetype from = 0;
  for (qsizetype at; (at = c.indexOf(u'?', from)) >= 0; from = at + 1) {
    if (from == 0)
      out.reserve(c.size() + Column.size() + 4);
    out.append(c.mid(from, at - from)).append(QLatin1StringView(":OLD_")).append(Column);
  }
  if (from == 0)
    return Condition;
  out.append(c.mid(from));
  return out;
}

const QString& CompareWithOld(const TField* Field, const QString& Column, TDatabase* Database, bool Pg)
{
  thread_local QHash<TCompareKey, QString> made;
  TCompareKey key{Field->FieldName, Column, int(Field->DataType), Pg, 0};
  key.Hash = qHashMulti(0, key.FieldName, key.Column, key.Type, key.Pg);
  auto it = made.constFind(key);
  if (it == made.constEnd()) {
    if (made.size() >= 8192)
      made.clear();
    if (made.capacity() < 256)
      made.reserve(256);
    it = made.insert(key, WithOldMarker(QxCompareCondition(Field, Database), Column));
  }
  return *it;
}

}  // namespace

struct TUpdateSQL::TParsed {
  QStringList Text;
  THashedText Joined;  // the lines joined, as the parse was kept by
  TUpdateStatement Statement;
  QSet<QString> FoundBy;  // the columns whose ":OLD_" value the condition finds the row by
};

struct TUpdateSQL::TCheck {
  int Index;  // the field's position in the dataset's list
  QString Column;
  QString Compare;  // the condition when the column was not read as NULL
};

struct TUpdateSQL::TCheckPlan {
  // what the checks were made for
  const TParsed* Statement = nullptr;
  QStringList Text;
  const TParsed* Modify = nullptr;
  QStringList ModifyText;
  QPointer<TDataSet> DataSet;  // a dataset or database gone is not taken for a new one
  quint64 Fields = 0;
  int FieldCount = 0;
  // the fields in order with their names, kinds and types: a reopening that brings back
  // the same fields keeps the checks
  struct TFieldSeen {
    TField* Field;
    QString Name;
    TFieldKind Kind;
    TFieldType Type;
  };
  QList<TFieldSeen> FieldList;
  QPointer<TDatabase> Database;
  // the columns compared and the items that may be left out, by the fields' positions, with
  // the statement of each shape: the same for every dataset of the same fields, kept per
  // thread by the texts, the backend and the fields, so that the update objects of datasets
  // made alike (one per module made) share them
  struct TShared {
    QList<TCheck> Checks;
    // per item of a modify statement's SET list, the position of the field that it writes
    // back as read when unchanged (-1: the item is always written)
    QList<int> Assigned;
    bool Leaves = false;  // some item may be left out
    // the statement of each shape, by its NULL marks and the items written
    QHash<QByteArray, QStringList> Shapes;
  };
  std::shared_ptr<TShared> Shared;
  // what datasets alike share their checks by: the kind, the backend, the texts and the fields'
  // names, kinds and types in order
  struct TSharedKey {
    int Kind = 0;
    bool Pg = false;
    THashedText Text, ModifyText;
    QList<TFieldSeen> Fields;  // the fields themselves are not compared
    size_t Hash = 0;
    // of the texts' hashes and the fields' kinds, types, lengths and ends of names: cheap to
    // make, the names compared in full by ==
    void MakeHash()
    {
      size_t h = qHashMulti(0, Kind, Pg, Text.Hash, ModifyText.Hash, Fields.size());
      for (const TFieldSeen& f : std::as_const(Fields)) {
        const qsizetype n = f.Name.size();
        const size_t part = size_t(n) | size_t(int(f.Kind)) << 8 | size_t(int(f.Type)) << 16 |
                            (n ? size_t(f.Name.at(0).unicode()) << 24 | size_t(f.Name.at(n - 1).unicode()) << 40 : 0);
        h = (h ^ part) * 0x100000001b3ULL;
      }
      Hash = h;
    }
    bool operator==(const TSharedKey& O) const
    {
      if (Hash != O.Hash || Kind != O.Kind || Pg != O.Pg || !(Text == O.Text) || !(ModifyText == O.ModifyText) ||
          Fields.size() != O.Fields.size())
        return false;
      for (qsizetype i = 0; i < Fields.size(); ++i) {
        const TFieldSeen &a = Fields.at(i), &b = O.Fields.at(i);
        if (a.Kind != b.Kind || a.Type != b.Type || (a.Name.constData() != b.Name.constData() && a.Name != b.Name))
          return false;
      }
      return true;
    }
    friend size_t qHash(const TSharedKey& K, size_t Seed = 0) { return K.Hash ^ Seed; }
  };
  QList<TField*> Checked;  // the field of each check
  QList<TStoredForm> CheckedForms;  // how each checked field gives back a stored value
  QList<TField*> Assigned;  // the field of each item, nullptr when always written
  // the marks of the record being written, and the last shape with its statement
  QByteArray Written, Shape, LastShape;
  QStringList LastText;
};

// The field each parameter of a kind's statement takes its value from, worked out once for the
// statement's parameters and the dataset's fields: each record only reads the values.
struct TUpdateSQL::TParamPlan {
  struct TBind {
    TParam* Param;
    QString Name;  // the parameter's name when the plan was made
    TField* Field;  // nullptr: no field of that name, the parameter is left as it is
    QString FieldName;  // the field's name when the plan was made
    bool Old;
    int FieldIndex;  // the field's position in the list, -1 without one
    TStoredForm Form;  // how the field's conversion gives back a stored value (StoredFormOf)
  };
  QPointer<TDataSet> DataSet;
  // the dataset as one whose inserts may go with the next statement, nullptr for another kind
  const TDBDataSet* Owner = nullptr;
  quint64 Fields = 0;
  int FieldCount = 0;
  quint64 Params = 0;  // the generation of the parameters the binds were checked against
  // the fields in order with their names: a reopening that brings back the same fields
  // finds the same field for each parameter
  QList<QPair<TField*, QString>> FieldList;
  QList<TBind> Binds;
};

// An insert's statement as the engine takes it, read for the columns it may leave out.
struct TUpdateSQL::TInsertShapes {
  QString Sql;
  bool Plain = false;  // "INSERT INTO table (columns) VALUES (?, ...)", one marker per column
  QString Table;  // as written
  QStringList Columns;  // as written, in marker order
  std::shared_ptr<const TInsertTraits> Traits;  // what Free was worked out from
  QList<bool> Free;  // per column: the table leaves it null when the insert leaves it out
  QHash<QByteArray, QString> Texts;  // the statement by the columns written ('1') or not ('0')
  QByteArray LastWritten;  // the shape of the last record, with its statement
  QString LastText;
  QByteArray Written;  // the shape being worked out
};

namespace {

// Whether a field holds the value it was read with, of the same kind: writing it would store
// what the row holds.
bool ReadsAsWritten(const TField* Field)
{
  const QVariant now = Field->Value(), read = Field->OldValue();
  const bool nowNull = qxdb::IsNullV(now), readNull = qxdb::IsNullV(read);
  if (nowNull || readNull)
    return nowNull && readNull;
  if (now.typeId() != read.typeId())
    return false;
  if (now.typeId() == QMetaType::QDateTime) {
    const QDateTime a = now.toDateTime(), b = read.toDateTime();
    if (a.timeSpec() != b.timeSpec() || a != b)
      return false;
    // one instant in local time or in UTC has one offset: the offset is worked out only
    // for the other kinds
    return a.timeSpec() == Qt::LocalTime || a.timeSpec() == Qt::UTC || a.offsetFromUtc() == b.offsetFromUtc();
  }
  return qxdb::SameValue(now, read);
}

// Whether a data field of D holds the value it was read with (see ReadsAsWritten): most
// columns of a row are empty as read, and then an empty field holds it without converting.
bool HoldsAsRead(const TDataSet* D, const TField* Field)
{
  if (qxdb::IsNullV(D->FieldOldValueRef(Field)))
    return Field->IsNull() || ReadsAsWritten(Field);
  return Field->HoldsOldValue() || ReadsAsWritten(Field);
}

// Whether a data field of D was read as NULL (TField::OldIsNull), the stored value looked at
// first and converted only when it is not null.
bool ReadAsNull(const TDataSet* D, const TField* Field)
{
  const QVariant& read = D->FieldOldValueRef(Field);
  if (qxdb::IsNullV(read))
    return true;
  const QVariant converted = Field->ConvertValue(read);
  return !converted.isValid() || converted.isNull();
}

thread_local quint64 tValuesComparedThroughFields = 0;

// Whether a data field's value and its value as read, as they are held, are one value that its
// field reads alike (HoldsAsRead): the same stored value, one amount of money held as a number,
// or one date-time of a date-time or date field, each converting without raising. False tells
// nothing.
bool HeldAlike(const TField* Field, const QVariant& Now, const QVariant& Read)
{
  const bool nullNow = qxdb::IsNullV(Now), nullRead = qxdb::IsNullV(Read);
  if (nullNow || nullRead)
    return nullNow && nullRead;
  const int type = Now.typeId();
  if (type != Read.typeId())
    return false;
  if (type == QMetaType::Double) {
    const double a = *static_cast<const double*>(Now.constData());
    return a == *static_cast<const double*>(Read.constData()) && std::abs(a) < 9e14 &&
           qxdb::StoredFormOf(Field) == TStoredForm::Currency;
  }
  if (type == QMetaType::QDateTime) {
    const QDateTime &a = *static_cast<const QDateTime*>(Now.constData()),
                    &b = *static_cast<const QDateTime*>(Read.constData());
    const std::type_info& t = typeid(*Field);
    return (t == typeid(TDateTimeField) || t == typeid(TDateField)) && a.timeSpec() == b.timeSpec() && a == b &&
           (a.timeSpec() == Qt::LocalTime || a.timeSpec() == Qt::UTC || a.offsetFromUtc() == b.offsetFromUtc());
  }
  return qxdb::SameStoredValue(Now, Read);
}

// Names kept from the same text share it: most comparisons end at the address.
bool SameName(const QString& A, const QString& B) { return A.constData() == B.constData() || A == B; }

}  // namespace

TUpdateSQL::TUpdateSQL(QObject* Owner) : TDataSetUpdateObject(Owner) {}

TUpdateSQL::~TUpdateSQL()
{
  for (TQuery*& q : FQueries) {
    delete q;
    q = nullptr;
  }
}

QStringList& TUpdateSQL::SQL(TUpdateKind UpdateKind)
{
  switch (UpdateKind) {
  case ukInsert: return InsertSQL;
  case ukDelete: return DeleteSQL;
  default: return ModifySQL;
  }
}

TQuery* TUpdateSQL::CreateQuery() { return new TQuery(nullptr); }

TQuery* TUpdateSQL::Query(TUpdateKind UpdateKind)
{
  TQuery*& q = FQueries[int(UpdateKind)];
  if (!q)
    q = CreateQuery();
  if (auto* ds = qobject_cast<TDBDataSet*>(DataSet()))
    q->DatabaseName = ds->DatabaseName;
  if (FHeld[int(UpdateKind)])
    return q;
  const QStringList text = CheckedSQL(UpdateKind, q);
  if (q->SQL != text)
    q->SQL = text;
  return q;
}

const TUpdateSQL::TParsed& TUpdateSQL::Parsed(TUpdateKind UpdateKind)
{
  std::unique_ptr<TParsed>& p = FParsed[int(UpdateKind)];
  const QStringList& text = SQL(UpdateKind);
  if (!p || p->Text != text) {
    auto fresh = std::make_unique<TParsed>();
    fresh->Text = text;
    // a text of one line is its own join: its data stays shared, its hash found by it
    fresh->Joined = QxHashedText(text.size() == 1 ? text.first() : text.join(u'\n'));
    const TParsedText& made = ParsedText(fresh->Joined);
    fresh->Statement = made.Statement;
    fresh->FoundBy = made.FoundBy;
    p = std::move(fresh);
  }
  return *p;
}

QStringList TUpdateSQL::CheckedSQL(TUpdateKind UpdateKind, TQuery* Query)
{
  const QStringList& text = SQL(UpdateKind);
  TDataSet* ds = DataSet();
  if (UpdateKind == ukInsert || !ds)
    return text;
  const TParsed& parsed = Parsed(UpdateKind);
  const TUpdateStatement& statement = parsed.Statement;
  if (!statement.Valid)
    return text;
  TDatabase* db = Query->Database();
  // the columns compared, with their fields and conditions, are worked out once for the
  // statement, the dataset's fields and the database; each record only picks its shape
  const TParsed* modifyParsed = UpdateKind == ukDelete ? &Parsed(ukModify) : nullptr;
  std::unique_ptr<TCheckPlan>& plan = FPlans[int(UpdateKind)];
  const auto sameFields = [ds](TCheckPlan& P) {
    const TFields* fields = ds->Fields();
    if (P.FieldCount != fields->Count())
      return false;
    if (P.Fields == fields->Generation())
      return true;
    bool moved = false;
    for (int i = 0; i < P.FieldCount; ++i) {
      const TCheckPlan::TFieldSeen& seen = P.FieldList.at(i);
      const TField* f = fields->Fields(i);
      if (seen.Name != f->FieldName || seen.Kind != f->FieldKind || seen.Type != f->DataType)
        return false;
      moved = moved || seen.Field != f;
    }
    if (moved) {
      // fields made again with the same names, kinds and types in the same order: the checks
      // and the items follow the field at the same place
      for (int i = 0; i < P.FieldCount; ++i)
        P.FieldList[i].Field = fields->Fields(i);
      for (qsizetype i = 0; i < P.Checked.size(); ++i) {
        P.Checked[i] = fields->Fields(P.Shared->Checks.at(i).Index);
        P.CheckedForms[i] = qxdb::StoredFormOf(P.Checked.at(i));
      }
      for (qsizetype i = 0; i < P.Assigned.size(); ++i)
        if (const int at = P.Shared->Assigned.at(i); at >= 0)
          P.Assigned[i] = fields->Fields(at);
    }
    P.Fields = fields->Generation();
    return true;
  };
  if (!plan || plan->Statement != &parsed || plan->Modify != modifyParsed ||
      (modifyParsed && plan->ModifyText != modifyParsed->Text) || plan->Text != parsed.Text ||
      plan->DataSet.data() != ds || plan->Database.data() != db || !sameFields(*plan)) {
    auto fresh = std::make_unique<TCheckPlan>();
    fresh->Statement = &parsed;
    fresh->Text = parsed.Text;
    fresh->Modify = modifyParsed;
    if (modifyParsed)
      fresh->ModifyText = modifyParsed->Text;
    fresh->DataSet = ds;
    const TFields* fields = ds->Fields();
    fresh->Fields = fields->Generation();
    fresh->FieldCount = fields->Count();
    for (TField* f : *fields)
      fresh->FieldList.append({f, f->FieldName, f->FieldKind, f->DataType});
    fresh->Database = db;
    const bool pg = db && db->EngineDriverName().compare(QLatin1String("POSTGRESQL"), Qt::CaseInsensitive) == 0;
    // the columns the modify statement sets; a delete, those of the modify statement of
    // its table, else every column of the table as this object read them
    const TUpdateStatement modify = modifyParsed ? modifyParsed->Statement : TUpdateStatement();
    const bool ofModify = modify.Valid && modify.Update && modify.Table == statement.Table;
    const bool ofTable = !ofModify && UpdateKind == ukDelete;
    // the key of what datasets of the same fields share: the kind, the texts, the backend and
    // the fields in order (a delete's table columns are this object's own)
    thread_local QHash<TCheckPlan::TSharedKey, std::shared_ptr<TCheckPlan::TShared>> kept;
    TCheckPlan::TSharedKey key;
    if (!ofTable) {
      key.Kind = int(UpdateKind);
      key.Pg = pg;
      key.Text = parsed.Joined;
      if (modifyParsed)
        key.ModifyText = modifyParsed->Joined;
      key.Fields = fresh->FieldList;
      key.MakeHash();
      fresh->Shared = kept.value(key);
    }
    if (!fresh->Shared) {
      auto shared = std::make_shared<TCheckPlan::TShared>();
      // the fields' places, looked up by field (a table's fields are many)
      QHash<const TField*, int> places;
      const auto placeOf = [&](const TField* F) {
        if (places.isEmpty())
          for (int i = fields->Count() - 1; i >= 0; --i)  // the first place of a field
            places.insert(fields->Fields(i), i);
        return places.value(F, -1);
      };
      QStringList columns = statement.Sets;
      if (ofModify)
        columns = modify.Sets;
      else if (ofTable) {
        auto known = FColumns.find(statement.Table);
        if (known == FColumns.end()) {
          QStringList names;
          const std::unique_ptr<TSqlCursor> cursor =
              db->OpenCursor(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(statement.Table), {});
          for (const TColumnInfo& c : cursor->Columns())
            names << c.Name.toUpper();
          known = FColumns.insert(statement.Table, names);
        }
        columns = known.value();
      }
      for (const QString& c : columns) {
        // a column the statement already finds the row by
        if (parsed.FoundBy.contains(c))  // the columns are upper case
          continue;
        TField* f = ds->FindField(c);
        if (!f || f->FieldKind != fkData || !QxComparableField(f))
          continue;
        shared->Checks.append(TCheck{placeOf(f), c, CompareWithOld(f, c, db, pg)});
      }
      if (UpdateKind == ukModify && statement.Update)
        for (const QString& c : statement.AssignedColumns) {
          TField* f = c.isEmpty() ? nullptr : ds->FindField(c);
          if (f && f->FieldKind != fkData)
            f = nullptr;
          shared->Assigned << (f ? placeOf(f) : -1);
          shared->Leaves = shared->Leaves || f;
        }
      fresh->Shared = shared;
      if (!ofTable) {
        if (kept.size() >= 256)
          kept.clear();
        kept.insert(key, std::move(shared));
      }
    }
    fresh->Checked.reserve(fresh->Shared->Checks.size());
    fresh->CheckedForms.reserve(fresh->Shared->Checks.size());
    for (const TCheck& c : std::as_const(fresh->Shared->Checks)) {
      fresh->Checked << fields->Fields(c.Index);
      fresh->CheckedForms << qxdb::StoredFormOf(fresh->Checked.constLast());
    }
    fresh->Assigned.reserve(fresh->Shared->Assigned.size());
    for (const int at : std::as_const(fresh->Shared->Assigned))
      fresh->Assigned << (at >= 0 ? fields->Fields(at) : nullptr);
    plan = std::move(fresh);
  }
  TCheckPlan::TShared& shared = *plan->Shared;
  // the record's values and its values as read, by slot, when all its columns are loaded: a
  // value is looked at where it is held, and through its field only when that cannot tell
  const QVariantList* now = ds->LoadedRecordValues();
  const QVariantList* read = now ? ds->LoadedOldRecordValues() : nullptr;
  const qsizetype loaded = read ? std::min(now->size(), read->size()) : 0;
  // the items of the SET list a record writes: a column whose value is the one read is left
  // out (the condition still compares it), unless the record changed none of them
  const QVariant* nowAt = loaded ? now->constData() : nullptr;
  const QVariant* readAt = loaded ? read->constData() : nullptr;
  // the marks are made in the plan's own buffers, each record's over the last's
  QByteArray& written = plan->Written;
  bool leaves = false;
  if (shared.Leaves) {
    const qsizetype count = plan->Assigned.size();
    written.fill('1', count);
    char* out = written.data();
    TField* const* assigned = plan->Assigned.constData();
    bool any = false, left = false;
    for (qsizetype i = 0; i < count; ++i) {
      const TField* f = assigned[i];
      if (!f) {
        any = true;
        continue;
      }
      const int slot = f->ValueSlot();
      if (slot >= 0 && slot < loaded && HeldAlike(f, nowAt[slot], readAt[slot])) {
        out[i] = '0';
        left = true;
        continue;
      }
      ++tValuesComparedThroughFields;
      if (HoldsAsRead(ds, f)) {
        out[i] = '0';
        left = true;
      } else
        any = true;
    }
    leaves = any && left;
  }
  // a row known as read is found by the statement's own condition: the items written alone
  // make its shape
  const bool asRead = FRowAsRead;
  if ((shared.Checks.isEmpty() || asRead) && !leaves)
    return text;
  // the shape: which columns were read as NULL, and the items written
  const qsizetype checks = asRead ? 0 : plan->Checked.size();
  QByteArray& shape = plan->Shape;
  shape.fill('0', checks);
  char* nulls = shape.data();
  TField* const* checked = plan->Checked.constData();
  const TStoredForm* forms = plan->CheckedForms.constData();
  for (qsizetype i = 0; i < checks; ++i) {
    const TField* f = checked[i];
    if (const int slot = f->ValueSlot(); slot >= 0 && slot < loaded) {
      const QVariant& v = readAt[slot];
      if (qxdb::IsNullV(v)) {
        nulls[i] = '1';
        continue;
      }
      // not null, and converted to a value: its field reads it as not null
      if (forms[i] != TStoredForm::Convert && qxdb::ConvertsNotNull(f, forms[i], v))
        continue;
    }
    ++tValuesComparedThroughFields;
    if (ReadAsNull(ds, f))
      nulls[i] = '1';
  }
  if (asRead)
    shape.append('K');
  if (leaves)
    shape.append('/').append(written);
  // records of one kind mostly come in one shape: the last is tried first
  if (shape == plan->LastShape)
    return plan->LastText;
  const auto made = shared.Shapes.constFind(shape);
  if (made != shared.Shapes.constEnd()) {
    plan->LastShape = QByteArray(shape.constData(), shape.size());
    plan->LastText = *made;
    return *made;
  }
  QString head = statement.Head;
  if (leaves) {
    QStringList items;
    for (qsizetype i = 0; i < written.size(); ++i)
      if (written.at(i) == '1')
        items << statement.Assignments.at(i);
    head = statement.SetHead + u' ' + items.join(QStringLiteral(", "));
  }
  // SQLite prepares one term of many columns read as NULL much faster than a term for each:
  // they are asked together, a hundred to a call (a call takes at most 127 values)
  const bool pg = db && db->EngineDriverName().compare(QLatin1String("POSTGRESQL"), Qt::CaseInsensitive) == 0;
  QStringList conditions;
  QStringList readNull;
  for (qsizetype i = 0; i < checks; ++i) {
    if (shape.at(i) != '1')
      conditions << shared.Checks.at(i).Compare;
    else if (pg)
      conditions << shared.Checks.at(i).Column + QStringLiteral(" IS NULL");
    else
      readNull << shared.Checks.at(i).Column;
  }
  for (qsizetype i = 0; i < readNull.size(); i += 100) {
    const QStringList group = readNull.mid(i, 100);
    conditions << (group.size() == 1 ? group.first()
                                     : QStringLiteral("COALESCE(") + group.join(QStringLiteral(", ")) + u')') +
                      QStringLiteral(" IS NULL");
  }
  QString where = statement.Where;
  if (!conditions.isEmpty())
    where = (where.isEmpty() ? QString() : u'(' + where + QStringLiteral(") AND ")) +
            conditions.join(QStringLiteral(" AND "));
  const QStringList out{where.isEmpty() ? head : head + QStringLiteral(" WHERE ") + where};
  // a dataset of many columns read NULL in many ways keeps only the last shapes
  if (shared.Shapes.size() >= 64)
    shared.Shapes.clear();
  plan->LastShape = QByteArray(shape.constData(), shape.size());
  plan->LastText = out;
  shared.Shapes.insert(plan->LastShape, out);
  return out;
}

const TUpdateSQL::TParamPlan& TUpdateSQL::ParamPlan(TUpdateKind UpdateKind, TDataSet* DataSet, const TParams* Params)
{
  TDataSet* ds = DataSet;
  const TParams* params = Params;
  const TFields* fields = ds->Fields();
  std::unique_ptr<TParamPlan>& plan = FParamPlans[int(UpdateKind)];
  const auto sameFields = [fields](TParamPlan& P) {
    if (P.Fields == fields->Generation())
      return true;
    for (int i = 0; i < P.FieldCount; ++i) {
      const TField* f = fields->Fields(i);
      if (P.FieldList.at(i).first != f || !SameName(P.FieldList.at(i).second, f->FieldName))
        return false;
    }
    P.Fields = fields->Generation();
    return true;
  };
  const auto valid = [&] {
    if (!plan || plan->DataSet.data() != ds || plan->FieldCount != fields->Count() ||
        plan->Binds.size() != params->Count() || !sameFields(*plan))
      return false;
    // the parameters of the generation checked last are the same, with the same names
    if (plan->Params == params->Generation()) {
      for (const TParamPlan::TBind& b : std::as_const(plan->Binds))
        if (b.Field && !SameName(b.FieldName, b.Field->FieldName))
          return false;
      return true;
    }
    qsizetype i = 0;
    for (TParam* p : *params) {
      const TParamPlan::TBind& b = plan->Binds.at(i++);
      if (b.Param != p || !SameName(b.Name, p->Name) || (b.Field && !SameName(b.FieldName, b.Field->FieldName)))
        return false;
    }
    plan->Params = params->Generation();
    return true;
  };
  // the same parameters over fields made again with the same names in the same order (a
  // reopening): each parameter takes the field now at the position its own field had
  const auto sameNamesAgain = [&] {
    if (!plan || plan->DataSet.data() != ds || plan->FieldCount != fields->Count() ||
        plan->Binds.size() != params->Count())
      return false;
    for (int i = 0; i < plan->FieldCount; ++i)
      if (plan->FieldList.at(i).second != fields->Fields(i)->FieldName)
        return false;
    qsizetype i = 0;
    for (TParam* p : *params) {
      const TParamPlan::TBind& b = plan->Binds.at(i++);
      if (b.Param != p || !SameName(b.Name, p->Name) || (b.Field && b.FieldIndex < 0))
        return false;
    }
    return true;
  };
  if (valid())
    return *plan;
  if (sameNamesAgain()) {
    plan->Fields = fields->Generation();
    plan->Params = params->Generation();
    for (int i = 0; i < plan->FieldCount; ++i)
      plan->FieldList[i] = {fields->Fields(i), fields->Fields(i)->FieldName};
    for (TParamPlan::TBind& b : plan->Binds)
      if (b.FieldIndex >= 0) {
        b.Field = fields->Fields(b.FieldIndex);
        b.FieldName = b.Field->FieldName;
        b.Form = qxdb::StoredFormOf(b.Field);
      }
  } else {
    auto fresh = std::make_unique<TParamPlan>();
    fresh->DataSet = ds;
    fresh->Fields = fields->Generation();
    fresh->FieldCount = fields->Count();
    fresh->Params = params->Generation();
    for (TField* f : *fields)
      fresh->FieldList.append({f, f->FieldName});
    for (TParam* p : *params) {
      QString name = p->Name;
      const bool old = name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
      if (old)
        name = name.mid(4);
      TField* f = ds->FindField(name);
      fresh->Binds.append({p, p->Name, f, f ? f->FieldName : QString(), old, f ? fields->IndexOf(f) : -1,
                           f ? qxdb::StoredFormOf(f) : TStoredForm::Convert});
    }
    fresh->Owner = dynamic_cast<const TDBDataSet*>(ds);
    plan = std::move(fresh);
  }
  return *plan;
}

void TUpdateSQL::SetParams(TUpdateKind UpdateKind)
{
  TDataSet* ds = DataSet();
  if (!ds)
    return;
  for (const TParamPlan::TBind& b : ParamPlan(UpdateKind, ds, Query(UpdateKind)->Params()).Binds)
    if (b.Field)
      b.Param->AssignFieldValue(b.Field, b.Old ? b.Field->OldValue() : b.Field->NewValue());
}

namespace {

// A null of this field binds with the field's own type and goes through no large-object hook.
bool NullBindsAsItsType(const TField* F)
{
  return F->DataType != ftBlob && F->DataType != ftMemo && F->DataType != ftUnknown && F->DataType != ftAutoInc;
}

// A field's converted value that its parameter binds as it stands: not null, a number or a
// text of a type the engine takes without converting (what TParam::FieldSqlValue would give).
bool BindsAsConverted(const TField* F, const QVariant& Value, TFieldType& Type)
{
  Type = F->DataType == ftAutoInc ? ftInteger : F->DataType;
  switch (Value.typeId()) {
  case QMetaType::Int:
  case QMetaType::LongLong:
  case QMetaType::Double:
    return Type == ftInteger || Type == ftSmallint || Type == ftWord || Type == ftLargeint || Type == ftFloat;
  case QMetaType::QString: return Type == ftString || Type == ftFixedChar || Type == ftWideString;
  default: return (Type == ftBCD || Type == ftCurrency) && Value.typeId() == qMetaTypeId<Currency>();
  }
}

// An insert "INSERT INTO table (columns) VALUES (?, ...)" of plain names, one marker per
// column, read into its table and columns as written; false for any other text.
bool ReadPlainInsert(const QString& Sql, QString& Table, QStringList& Columns)
{
  static const QRegularExpression form(QStringLiteral(
                                           "^\\s*INSERT\\s+INTO\\s+([A-Za-z_][A-Za-z0-9_.]*)\\s*"
                                           "\\(([A-Za-z0-9_,\\s]*)\\)\\s*VALUES\\s*\\(([?,\\s]*)\\)\\s*;?\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = form.match(Sql);
  if (!m.hasMatch())
    return false;
  const QStringList names = m.captured(2).split(u',');
  const QStringList marks = m.captured(3).split(u',');
  if (names.size() != marks.size())
    return false;
  QStringList columns;
  columns.reserve(names.size());
  for (qsizetype i = 0; i < names.size(); ++i) {
    const QString name = names.at(i).trimmed();
    if (marks.at(i).trimmed() != u"?" || name.isEmpty() || !NameStart(name.at(0).unicode()))
      return false;
    for (const QChar c : name)
      if (!NamePart(c.unicode()))
        return false;
    columns << name;
  }
  Table = m.captured(1);
  Columns = std::move(columns);
  return true;
}

}  // namespace

const bool* TUpdateSQL::FreeColumns(TQuery* Query, const QString& Sql, qsizetype Count)
{
  std::unique_ptr<TInsertShapes>& shapes = FInsertShapes;
  if (!shapes || (shapes->Sql.constData() != Sql.constData() && shapes->Sql != Sql)) {
    shapes = std::make_unique<TInsertShapes>();
    shapes->Sql = Sql;
    shapes->Plain = ReadPlainInsert(Sql, shapes->Table, shapes->Columns);
  }
  if (!shapes->Plain || shapes->Columns.size() != Count)
    return nullptr;
  TDatabase* db = Query->Database();
  TSqlBackend* backend = db ? db->Backend() : nullptr;
  std::shared_ptr<const TInsertTraits> traits = backend ? backend->InsertTraits(shapes->Table) : nullptr;
  if (!traits || !traits->Plain)
    return nullptr;
  if (traits != shapes->Traits) {
    shapes->Free.clear();
    shapes->Free.reserve(Count);
    for (const QString& c : std::as_const(shapes->Columns)) {
      const TInsertTraits::TColumn* column = traits->Find(c.toUpper(), -1);
      shapes->Free << (column && !column->Filled);
    }
    shapes->Traits = std::move(traits);
  }
  shapes->Written.fill('1', Count);
  return shapes->Free.constData();
}

const QString& TUpdateSQL::InsertText(qsizetype Kept)
{
  TInsertShapes& shapes = *FInsertShapes;
  const QByteArray& written = shapes.Written;
  // records of one kind fill the same columns: the last shape is tried first
  if (written != shapes.LastWritten) {
    auto text = shapes.Texts.constFind(written);
    if (text == shapes.Texts.constEnd()) {
      QStringList columns;
      columns.reserve(Kept);
      for (qsizetype i = 0; i < written.size(); ++i)
        if (written.at(i) == '1')
          columns << shapes.Columns.at(i);
      // records null in many ways keep only the last shapes
      if (shapes.Texts.size() >= 64)
        shapes.Texts.clear();
      text = shapes.Texts.insert(written, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                              .arg(shapes.Table, columns.join(QStringLiteral(", ")),
                                                   QStringList(Kept, QStringLiteral("?")).join(QStringLiteral(", "))));
    }
    shapes.LastWritten = written;
    shapes.LastText = *text;
  }
  return shapes.LastText;
}

namespace {
thread_local quint64 tValuesConverted = 0;
}  // namespace

quint64 ValuesConvertedByPosition() { return tValuesConverted; }

quint64 ValuesComparedThroughFields() { return tValuesComparedThroughFields; }

void TUpdateSQL::ApplyByPosition(TUpdateKind UpdateKind, TLobValue Lob)
{
  TDataSet* ds = DataSet();
  // the row as read holds for this write alone, also when it fails
  const bool mayWait = std::exchange(FMayWait, false) && FRowAsRead && UpdateKind == ukModify;
  const bool withNext = std::exchange(FWithNext, false) && UpdateKind == ukModify;
  const auto once = qScopeGuard([this] { FRowAsRead = false; });
  TQuery* q = Query(UpdateKind);
  if (!ds) {
    TUpdateSQL::Apply(UpdateKind);
    return;
  }
  bool& held = FHeld[int(UpdateKind)];
  held = true;
  try {
    const TParamPlan& plan = ParamPlan(UpdateKind, ds, q->Params());
    QString sql;
    const qsizetype count = q->StatementForValues(sql);
    // made at their full length and filled in place: a null takes its type alone
    QList<TSqlValue> values(count);
    TSqlValue* out = values.data();
    // the record's values read in place when all its columns are loaded
    const QVariantList* record = ds->LoadedRecordValues();
    const qsizetype kept = record ? record->size() : 0;
    // an insert's columns that may be left out when null (InsertLeavesNullsOut): the values
    // written are put one after the other, each column's mark telling whether it is written
    const bool* free = UpdateKind == ukInsert && InsertLeavesNullsOut ? FreeColumns(q, sql, count) : nullptr;
    char* written = free ? FInsertShapes->Written.data() : nullptr;
    // the record's values as read, looked up at the first value of a column as read
    const QVariantList* read = nullptr;
    bool readLooked = false;
    qsizetype at = 0;
    for (qsizetype i = 0; i < count; ++i) {
      const TParamPlan::TBind& b = plan.Binds.at(i);
      const TField* f = b.Field;
      TSqlValue& v = out[at++];
      if (!f) {
        v = b.Param->SqlValue();
        continue;
      }
      if (b.Old) {
        // the value as read, where the record keeps it when all its columns are loaded,
        // converted only when its field would not give it back as it is
        if (!readLooked) {
          read = ds->LoadedOldRecordValues();
          readLooked = true;
        }
        const int slot = f->ValueSlot();
        if (!read || f->FieldKind != fkData || f->DataSet() != ds || slot < 0 || slot >= read->size()) {
          v = TParam::FieldSqlValue(f, f->OldValue());
          continue;
        }
        const QVariant& old = read->at(slot);
        if (qxdb::IsNullV(old))
          v = TParam::FieldSqlValue(f, QVariant());
        else if (b.Form != TStoredForm::Convert && qxdb::GivenBackAsStored(f, b.Form, old)) {
          if (TFieldType type; BindsAsConverted(f, old, type)) {
            v.Value = old;
            v.DataType = type;
          } else
            v = TParam::FieldSqlValue(f, old);
        } else
          v = TParam::FieldSqlValue(f, f->ConvertValue(old));
        continue;
      }
      // the value as the record stores it, read once and converted only when it is not null
      const int slot = f->ValueSlot();
      const QVariant& stored = slot >= 0 && slot < kept ? record->at(slot) : ds->FieldValueRef(f);
      const bool null = qxdb::IsNullV(stored);
      if (null && NullBindsAsItsType(f)) {
        if (free && free[i] && (at > 1 || i + 1 < count)) {
          // left out: its place takes the next value (the last column of an insert that
          // wrote none before it stays)
          --at;
          written[i] = '0';
          continue;
        }
        // a null binds as a null of the field's type, as its value would: not converted first
        v.DataType = f->DataType;
        continue;
      }
      if (null)
        v = TParam::FieldSqlValue(f, QVariant());
      else if (b.Form != TStoredForm::Convert && qxdb::GivenBackAsStored(f, b.Form, stored)) {
        // stored in its field's form: bound as it stands
        if (TFieldType type; BindsAsConverted(f, stored, type)) {
          v.Value = stored;
          v.DataType = type;
          continue;
        }
        v = TParam::FieldSqlValue(f, stored);
      } else {
        ++tValuesConverted;
        QVariant converted = f->ConvertValue(stored);
        if (TFieldType type; BindsAsConverted(f, converted, type)) {
          v.Value = std::move(converted);
          v.DataType = type;
          continue;
        }
        v = TParam::FieldSqlValue(f, converted);
      }
      if (Lob && (v.DataType == ftBlob || v.DataType == ftMemo))
        v = Lob(f, v.DataType);
    }
    if (at < count) {
      values.resize(at);
      sql = InsertText(at);
    }
    // an insert of one row's values writes that row or fails: for an owner whose inserts go
    // with the next statement it goes so, without its count
    const TDBDataSet* owner = UpdateKind == ukInsert ? plan.Owner : nullptr;
    TDatabase* db = owner && owner->InsertsWithNext ? q->Database() : nullptr;
    if (db && db->InTransaction() && !RecordSavepoints(db))
      db->ExecuteWithNext(sql, values);
    else if (mayWait && q->Database()->KeepKeyWrite(sql, values)) {
      // kept: its row is found when it goes
    } else if (withNext && q->Database()->InTransaction() && !RecordSavepoints(q->Database())) {
      // its one row is counted when it goes
      q->Database()->ExecuteWithNext(sql, values, 1);
    } else {
      q->ExecSQLValues(sql, values);
      if (q->RowsAffected() != 1)
        throw EDBEngineError(DbiErr::UpdateFailed, QStringLiteral("Este registro foi alterado por outro usuário."));
    }
  } catch (...) {
    held = false;
    throw;
  }
  held = false;
}

void TUpdateSQL::ExecSQL(TUpdateKind UpdateKind)
{
  TQuery* q = Query(UpdateKind);
  q->ExecSQL();
  if (q->RowsAffected() != 1)
    throw EDBEngineError(DbiErr::UpdateFailed, QStringLiteral("Este registro foi alterado por outro usuário."));
}

void TUpdateSQL::Apply(TUpdateKind UpdateKind)
{
  // the record does not change while it is written: its statement is made once
  FMayWait = FWithNext = false;
  const auto once = qScopeGuard([this] { FRowAsRead = false; });
  Query(UpdateKind);
  bool& held = FHeld[int(UpdateKind)];
  held = true;
  try {
    SetParams(UpdateKind);
    ExecSQL(UpdateKind);
  } catch (...) {
    held = false;
    throw;
  }
  held = false;
}

bool TUpdateSQL::Writes(TUpdateKind UpdateKind) const
{
  const QStringList& text = UpdateKind == ukInsert ? InsertSQL : UpdateKind == ukDelete ? DeleteSQL : ModifySQL;
  return !text.join(QString()).trimmed().isEmpty();
}

bool TUpdateSQL::ApplyTo(TDataSet* Values, TUpdateKind UpdateKind)
{
  if (!Writes(UpdateKind))
    return false;
  Query(UpdateKind);  // takes the database of the dataset before Values stands in for it
  return TDataSetUpdateObject::ApplyTo(Values, UpdateKind);
}
