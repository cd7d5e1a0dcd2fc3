/*
 * Turns a query's SQL lines and named parameters into an engine statement with ordered values,
 * then executes it, opens a cursor on it, or opens without running anything. BuildStatement first
 * fills unbound parameters from the master, then pairs markers with values; InternalOpen takes the
 * result and chooses between handed-in rows, columns already held, columns kept by the backend and
 * a real cursor. OpenEmpty, OpenEmptyLike and OpenWithRows steer that choice through flags set for
 * one Open call and taken back even when it throws. Parsed texts are cached by text, held columns
 * by text and schema generation.
 */
#include "TQuery.h"
#include "DbWrites.h"
#include "ReadAhead.h"
#include "TDataSource.h"
#include "TDatabase.h"
#include "TField.h"
#include "TParams.h"
#include "TSqlBackend.h"
#include "core/Exception.h"

// Follows the master of a detail query: reopens it as the master moves.
class TQueryDataLink : public TDataLink {
public:
  explicit TQueryDataLink(TQuery* Query) : FQuery(Query) {}
  TDataSet* DetailDataSet() const override { return FQuery; }
  bool FollowsFieldChanges() const override { return false; }

protected:
  void ActiveChanged() override
  {
    if (FQuery->Active())
      FQuery->RefreshParams();
  }
  void RecordChanged(TField* Field) override
  {
    // A null Field stands for the whole record; a change to one field does not reopen the detail.
    if (!Field && FQuery->Active())
      FQuery->RefreshParams();
  }
  void CheckBrowseMode() override
  {
    if (FQuery->Active())
      FQuery->CheckBrowseMode();
  }

private:
  TQuery* FQuery;
};

namespace {

// Words of a statement outside literals and parentheses ("(...)" stands as one word).
QStringList TopLevelWords(const QString& Sql)
{
  QStringList out;
  QString cur;
  auto flush = [&] {
    if (!cur.isEmpty())
      out << cur;
    cur.clear();
  };
  const int n = Sql.size();
  for (int i = 0; i < n; ++i) {
    const QChar c = Sql.at(i);
    if (c == u'\'') {
      flush();
      const int end = Sql.indexOf(u'\'', i + 1);
      i = end < 0 ? n : end;
      // A whole literal becomes one "'" word, so a keyword inside it is not seen. A doubled quote,
      // as in 'it''s', simply gives two such words.
      out << QStringLiteral("'");
    } else if (c == u'(') {
      flush();
      int depth = 1;
      int j = i + 1;
      for (; j < n && depth > 0; ++j) {
        if (Sql.at(j) == u'(')
          ++depth;
        else if (Sql.at(j) == u')')
          --depth;
        else if (Sql.at(j) == u'\'') {
          const int end = Sql.indexOf(u'\'', j + 1);
          j = end < 0 ? n - 1 : end;
        }
      }
      // j is one past the closing parenthesis, so j - i - 2 leaves out both: for "(NOLOCK)" at i =
      // 0, j is 8 and six characters are taken.
      out << QStringLiteral("(") + Sql.mid(i + 1, j - i - 2).trimmed().toUpper() + QStringLiteral(")");
      i = j - 1;
    } else if (c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'"' || c == u'$' || c == u'#') {
      cur += c;
    } else {
      flush();
      // Punctuation is kept as a word of its own; the comma in "FROM A, B" is what later tells
      // SingleTableOf that there is a second table.
      if (!c.isSpace())
        out << QString(c);
    }
  }
  flush();
  return out;
}

// Gives the table name of a plain one-table SELECT, or a null string for anything else. SELECT *
// FROM "Orders" O WHERE ID = 1 gives Orders: the name follows FROM, O is passed over as the alias,
// WHERE ends the clause and the quotes are dropped. A subquery in parentheses is a single word, so
// a JOIN inside it does not disqualify the statement.
QString SingleTableOf(const QString& Sql)
{
  const QStringList w = TopLevelWords(Sql);
  auto is = [&](int i, const char* word) {
    return i < w.size() && w.at(i).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
  };
  if (!is(0, "SELECT"))
    return QString();
  int from = -1;
  for (int i = 0; i < w.size(); ++i) {
    for (const char* bad : {"DISTINCT", "UNION", "GROUP", "HAVING", "JOIN", "INTO", "INTERSECT", "EXCEPT"})
      if (is(i, bad))
        return QString();
    if (from < 0 && is(i, "FROM"))
      from = i;
  }
  if (from < 0 || from + 1 >= w.size())
    return QString();
  const QString table = w.at(from + 1);
  if (!(table.at(0).isLetter() || table.at(0) == u'"' || table.at(0) == u'_'))
    return QString();
  int j = from + 2;
  auto isEnd = [&](int i) {
    return i >= w.size() || is(i, "WHERE") || is(i, "ORDER") || is(i, "FOR") || is(i, "LIMIT");
  };
  if (!isEnd(j) && !is(j, "WITH") && !w.at(j).startsWith(u'(') && w.at(j).at(0).isLetter()) {
    if (is(j, "AS"))
      ++j;
    ++j;  // alias
  }
  if (is(j, "WITH"))
    ++j;
  if (j < w.size() && w.at(j).startsWith(u'('))
    ++j;  // table hint
  if (!isEnd(j))
    return QString();
  QString t = table;
  t.remove(u'"');
  return t;
}

}  // namespace

TQuery::TQuery(QObject* Owner)
    : TDBDataSet(Owner), FParams(std::make_unique<TParams>()), FDataLink(std::make_unique<TQueryDataLink>(this))
{}

// The link holds a bare pointer to this query, so it goes first, while the members it could reach
// are still alive.
TQuery::~TQuery() { FDataLink.reset(); }

void TQuery::SetSQLText(const QString& Text)
{
  SQL = Text.split(u'\n');
  // Splitting an empty text gives one empty line, not zero lines.
  if (Text.isEmpty())
    SQL.clear();
}

namespace {

// The text of the lines; one line is its own text, shared: a statement text is hashed once
// while its line stays as it is.
QString TextOfLines(const QStringList& Lines) { return Lines.size() == 1 ? Lines.first() : Lines.join(u'\n'); }

}  // namespace

// Brings the parameters in line with the SQL text, at most one parse per text. The lines are
// compared first, then the joined text: replacing the lines "A", "B" by the single line "A\nB"
// changes the first but not the second, so the parameters stay. With ParamCheck off the list is
// left to the caller.
void TQuery::SyncParams()
{
  if (!ParamCheck)
    return;
  // the lines as they were last parsed (shared, so that the test is cheap); equal lines made
  // apart are shared from then on
  if (FParsed && SQL == FParsedSQL) {
    FParsedSQL = SQL;
    return;
  }
  const QString text = TextOfLines(SQL);
  if (!FParsed || text != FParsedText) {
    // a text that goes to the database as it stands: its scan finds the markers as it adapts it
    const TDatabase* db = HeldDatabase();
    QStringList names;
    QxParseStatement(text, names, db && GetStatementText() == text ? db->Backend() : nullptr);
    if (FParams->Count() == 0) {
      // no values to carry over: the markers are made in place
      FParams->Clear();
      for (const QString& name : std::as_const(names))
        FParams->CreateParam(ftUnknown, name, ptInput);
    } else {
      // Built aside because the old parameters must still exist to hand over their values.
      TParams fresh;
      for (const QString& name : std::as_const(names))
        fresh.CreateParam(ftUnknown, name, ptInput);
      fresh.AssignValues(*FParams);
      FParams->Assign(fresh);
    }
    FParsedText = text;
    FParsed = true;
  }
  FParsedSQL = SQL;
}

TParams* TQuery::Params()
{
  SyncParams();
  return FParams.get();
}

TParam* TQuery::ParamByName(const QString& Name) { return Params()->ParamByName(Name); }

int TQuery::ParamCount() { return Params()->Count(); }

void TQuery::Prepare()
{
  SyncParams();
  FPrepared = true;
}

void TQuery::UnPrepare() { FPrepared = false; }

void TQuery::SetPrepared(bool Value)
{
  if (Value)
    Prepare();
  else
    UnPrepare();
}

TDataSource* TQuery::DataSource() const { return FDataLink->DataSource(); }

void TQuery::SetDataSource(TDataSource* Value)
{
  // Checked before the link changes, so a refused source leaves the old one in place. Null skips
  // the check and detaches the query.
  if (Value && IsLinkedTo(Value))
    throw EDatabaseError(QStringLiteral("Circular datalinks are not allowed"));
  FDataLink->SetDataSource(Value);
}

QString TQuery::GetStatementText() { return TextOfLines(SQL); }

void TQuery::SetParamsFromMaster()
{
  TDataSource* src = FDataLink->DataSource();
  TDataSet* master = src ? src->DataSet() : nullptr;
  // Without an open master the parameters keep what they hold.
  if (!master || !master->Active())
    return;
  for (TParam* p : *Params()) {
    // A value given by the program wins over the master's field of the same name.
    if (p->Bound)
      continue;
    if (TField* f = master->FindField(p->Name)) {
      p->AssignField(f);
      p->Bound = false;  // taken from the master again at the next reopen
    }
  }
}

// Values are paired with markers by position, not by name: a descendant that rewrites the text in
// GetStatementText must keep the markers in the order of the SQL lines. The master's values are
// taken first, as SqlValue is read further down. With ParamCheck off the text goes unparsed, with
// the value of each parameter in the list.
void TQuery::BuildStatement(QString& Sql, QList<TSqlValue>& Values)
{
  SetParamsFromMaster();
  const QString text = GetStatementText();
  TParams* params = Params();
  Values.clear();
  if (!ParamCheck) {
    Sql = text;
    for (TParam* p : *params)
      Values << p->SqlValue();
  } else {
    Sql = EngineText(text);
    const QStringList& names = FBuiltNames;
    Values.reserve(names.size());
    for (int i = 0; i < names.size(); ++i) {
      if (i >= params->Count())
        throw EDatabaseError(QStringLiteral("Parâmetro '%1' não encontrado").arg(names.at(i)));
      Values << params->Items(i)->SqlValue();
    }
  }
  FText = text;
}

// Leaves FBuiltNames matching the returned text. The result refers to a member that the next call
// with another text overwrites, so callers copy it. Sizes and then buffer addresses are compared
// first, which spares the full comparison when the string is shared.
const QString& TQuery::EngineText(const QString& Text)
{
  // the same text as the last statement: its markers are known
  const bool same = !FBuiltSql.isNull() && Text.size() == FBuiltText.size() &&
                    (Text.constData() == FBuiltText.constData() || Text == FBuiltText);
  if (!same) {
    const TDatabase* db = HeldDatabase();
    FBuiltSql = QxParseStatement(Text, FBuiltNames, db ? db->Backend() : nullptr);
    FBuiltText = Text;
  }
  return FBuiltSql;
}

// Does the work of BuildStatement without collecting values, and must accept and refuse the same
// statements.
qsizetype TQuery::StatementForValues(QString& Sql)
{
  SetParamsFromMaster();
  const QString text = GetStatementText();
  const TParams* params = Params();
  qsizetype count = params->Count();
  if (!ParamCheck)
    Sql = text;
  else {
    Sql = EngineText(text);
    // With three markers and two parameters, count is 2 and the name at index 2 is the first
    // marker left without a value.
    if (FBuiltNames.size() > count)
      throw EDatabaseError(QStringLiteral("Parâmetro '%1' não encontrado").arg(FBuiltNames.at(count)));
    count = FBuiltNames.size();
  }
  FText = text;
  return count;
}

void TQuery::ExecSQLValues(const QString& Sql, const QList<TSqlValue>& Values)
{
  FRowsAffected = Database()->Execute(Sql, Values);
}

namespace {

// The closed queries' reads after First (when given), run together ahead on Db.
void ReadAheadOn(TDatabase* db, const TSqlBackend::TReadAhead* First, const QList<TQuery*>& Queries)
{
  // Reading ahead is optional: on each early return nothing has been sent, and the queries are
  // left to read for themselves when opened.
  if (!db->Connected())
    return;
  TSqlBackend* backend = db->Backend();
  if (!backend->CanReadAhead())
    return;
  QList<TSqlBackend::TReadAhead> reads;
  reads.reserve(Queries.size() + 1);
  if (First)
    reads.append(*First);
  for (TQuery* q : Queries) {
    // each a closed query's read, on one database
    QString sql;
    // One unsuitable query gives up the whole batch, including the reads already collected.
    if (q->Active() || q->Database() != db)
      return;
    // Also refreshes the parameters from the master, so it has to come before the values are read
    // below.
    const qsizetype count = q->StatementForValues(sql);
    if (!StatementReadsOnly(sql))
      return;
    QList<TSqlValue> values;
    values.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
      values << q->Params()->Items(int(i))->SqlValue();
    reads.append({backend->AdaptStatement(sql), values, sql});
  }
  backend->ReadAhead(reads);
}

}  // namespace

void ReadAhead(const QList<TQuery*>& Queries)
{
  // Two queries at least, as one alone has nothing to be run together with; this also guards
  // first() against an empty list.
  if (Queries.size() >= 2)
    ReadAheadOn(Queries.first()->Database(), nullptr, Queries);
}

void ReadAheadAfter(TDatabase* Db, const QString& Sql, const QList<TSqlValue>& Values, const QList<TQuery*>& Queries)
{
  if (Queries.isEmpty() || !Db->Connected())
    return;
  const TSqlBackend::TReadAhead first{Db->Backend()->AdaptStatement(Sql), Values, Sql};
  ReadAheadOn(Db, &first, Queries);
}

// Settles where columns and rows come from, then lets the base class open. Given rows or an empty
// opening on held columns need no cursor; an empty opening may also take columns the backend kept
// for this text and these value kinds; otherwise a statement is run.
void TQuery::InternalOpen()
{
  QString sql;
  QList<TSqlValue> values;
  BuildStatement(sql, values);
  // without a cursor the field defs stay those of the last opening and no row is read, while
  // no table changed since (complementary fields are columns added while the program runs)
  const quint64 schema = TSqlBackend::SchemaGeneration();
  const bool kept = !FColumnsSql.isNull() && sql == FColumnsSql && schema == FColumnsSchema && FieldDefs()->Count() > 0;
  if (FGiven) {
    // the given rows stand for the statement's only while they carry the columns held
    bool same = kept && FGivenColumns.size() == FieldDefs()->Count();
    // Names must agree in order and each row must be as wide as the column list; otherwise the
    // rows are dropped and the statement runs as in a normal opening.
    for (qsizetype i = 0; same && i < FGivenColumns.size(); ++i)
      same = FGivenColumns.at(i) == FieldDefs()->Items(int(i)).Name;
    for (qsizetype i = 0; same && i < FGivenRows.size(); ++i)
      same = FGivenRows.at(i).size() == FGivenColumns.size();
    if (!same) {
      FGiven = false;
      FGivenRows.clear();
    }
  }
  FFirstFetch = false;
  if (!(FGiven || (FEmpty && kept))) {
    // an empty opening takes the columns the statement gave when it last read nothing here
    const QList<TColumnInfo>* known = nullptr;
    QList<int> kinds;
    if (FEmpty) {
      kinds = TSqlBackend::ValueKinds(values);
      if (TDatabase* db = Database(); db->Connected())
        known = db->Backend()->EmptyColumns(sql, kinds);
    }
    // known points into the backend's cache, so it is used at once, before another call there can
    // empty it.
    if (known)
      DefsFromColumns(*known);
    else {
      if (FEmpty && FLike) {
        QString likeSql;
        QList<TSqlValue> likeValues;
        FLike->BuildStatement(likeSql, likeValues);
        OpenCursor(likeSql, likeValues);
      } else
        OpenCursor(sql, values);
      // Only an empty opening that ran a statement is worth watching: if its first fetch finds no
      // row, InternalFetch hands the columns to the backend for the next time.
      FFirstFetch = FEmpty;
      FValueKinds = std::move(kinds);
    }
    // Reached only when the columns were obtained, so a failed opening does not claim them. The
    // text is this query's own even when FLike's statement ran. The generation was read before the
    // cursor opened, so a schema change in between makes the next opening read the columns again.
    FColumnsSql = sql;
    FColumnsSchema = schema;
  }
  TDBDataSet::InternalOpen();
}

bool TQuery::InternalFetch(int Max, QList<QVariantList>& Rows)
{
  if (!FGiven) {
    if (!FFirstFetch)
      return TDBDataSet::InternalFetch(Max, Rows);
    FFirstFetch = false;
    const TSqlCursor* cursor = Cursor();
    // Copied before the fetch; afterwards the cursor pointer is only tested, not followed.
    const QList<TColumnInfo> columns = cursor ? cursor->Columns() : QList<TColumnInfo>();
    const qsizetype before = Rows.size();
    const bool more = TDBDataSet::InternalFetch(Max, Rows);
    if (cursor && !more && Rows.size() == before)
      if (TDatabase* db = HeldDatabase())
        db->Backend()->KeepEmptyColumns(FColumnsSql, FValueKinds, columns, FColumnsSchema);
    return more;
  }
  FGiven = false;
  // Given rows are delivered in one go whatever Max says, and false tells that none remain.
  Rows.append(std::move(FGivenRows));
  FGivenRows.clear();
  return false;
}

// Drops what was pending for this opening. FColumnsSql and FColumnsSchema stay, which is what lets
// the next opening reuse the field defs.
void TQuery::InternalClose()
{
  FFirstFetch = false;
  FGiven = false;
  FGivenRows.clear();
  TDBDataSet::InternalClose();
}

void TQuery::ReadRows(QStringList& Columns, QList<QVariantList>& Rows)
{
  QString sql;
  QList<TSqlValue> values;
  BuildStatement(sql, values);
  // A separate cursor, freed on return, so the dataset's own is not disturbed.
  const std::unique_ptr<TSqlCursor> cursor = Database()->OpenCursor(sql, values);
  Columns.clear();
  for (const TColumnInfo& c : cursor->Columns())
    Columns << c.Name;
  Rows.clear();
  // Fetch adds up to 256 rows a turn to Rows and returns false once there are no more, hence the
  // empty body.
  while (cursor->Fetch(256, Rows)) {
  }
}

void TQuery::OpenWithRows(const QStringList& Columns, QList<QVariantList> Rows)
{
  // Must come before FGiven is set, because InternalClose clears it along with the rows.
  if (Active())
    Close();
  FGiven = true;
  FGivenColumns = Columns;
  FGivenRows = std::move(Rows);
  try {
    Open();
  } catch (...) {
    FGiven = false;
    FGivenRows.clear();
    throw;
  }
  // Rows that Open did not take are dropped, so that a later Open runs the statement.
  FGiven = false;
  FGivenRows.clear();
}

void TQuery::OpenEmpty()
{
  FEmpty = true;
  try {
    Open();
  } catch (...) {
    FEmpty = false;
    throw;
  }
  FEmpty = false;
}

void TQuery::OpenEmptyLike(TQuery* Like)
{
  // Borrowed for this call only: Like must outlive it, and the pointer is cleared on both ways
  // out.
  FLike = Like;
  try {
    OpenEmpty();
  } catch (...) {
    FLike = nullptr;
    throw;
  }
  FLike = nullptr;
}

void TQuery::ReopenEmpty()
{
  FEmpty = true;
  try {
    ReopenKeepingFields([this] { CloseCursor(); },
                        [this] {
                          // the text alone: an empty opening reads no rows, its values are not needed
                          QString sql;
                          StatementForValues(sql);
                          // The same test as kept in InternalOpen. The two must stay alike, or
                          // fields would be kept bound to columns that InternalOpen then reads
                          // afresh.
                          return !FColumnsSql.isNull() && sql == FColumnsSql &&
                                 TSqlBackend::SchemaGeneration() == FColumnsSchema && FieldDefs()->Count() > 0;
                        });
  } catch (...) {
    FEmpty = false;
    throw;
  }
  FEmpty = false;
}

void TQuery::ReopenCursor()
{
  QString sql;
  QList<TSqlValue> values;
  BuildStatement(sql, values);
  OpenCursor(sql, values);
}

void TQuery::ExecSQL()
{
  QString sql;
  QList<TSqlValue> values;
  BuildStatement(sql, values);
  FRowsAffected = Database()->Execute(sql, values);
}

void TQuery::RefreshParams()
{
  DisableControls();
  try {
    TDataSource* src = FDataLink->DataSource();
    TDataSet* master = src ? src->DataSet() : nullptr;
    // While the master is in dsSetKey its fields hold search values, not a record. With a closed
    // master the detail stays as it is.
    if (master && master->Active() && master->State() != dsSetKey) {
      // Open takes the master's new values, since SetParamsFromMaster left those parameters
      // unbound. Controls are disabled around the pair so that they do not show the closed state
      // in between.
      Close();
      Open();
    }
  } catch (...) {
    EnableControls();
    throw;
  }
  EnableControls();
}

QString TQuery::BaseTableName() const
{
  const QString text = SQLText();
  // The table name is worked out once per text, and a null answer is kept as well.
  if (text != FTableText) {
    FTableText = text;
    FTableName = SingleTableOf(text);
  }
  return FTableName;
}

QString TQuery::UpdateTableName() const { return RequestLive ? BaseTableName() : QString(); }

void TQuery::GetDetailLinkFields(QList<TField*>& MasterFields, QList<TField*>& DetailFields)
{
  MasterFields.clear();
  DetailFields.clear();
  TDataSource* src = DataSource();
  TDataSet* master = src ? src->DataSet() : nullptr;
  if (!master)
    return;
  for (const TParam* p : *Params()) {
    TField* m = master->FindField(p->Name);
    TField* d = FindField(p->Name);
    // The lists run in parallel, one pair per index. A name used by several parameters is listed
    // once, and one missing on either side is left out.
    if (m && d && !MasterFields.contains(m)) {
      MasterFields << m;
      DetailFields << d;
    }
  }
}
