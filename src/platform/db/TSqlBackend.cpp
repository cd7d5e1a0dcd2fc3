/*
 * Holds what the database engines share: choosing the backend, caching adapted statements and
 * table facts, and small checks on values, names and row counts. The caches hang on one
 * process-wide schema generation: SchemaChanged raises it, and FollowSchema, run ahead of the
 * cache lookups, empties a connection's caches when the number differs from the one it last saw. A
 * change made on one connection thus reaches the others at their next question. Failed reads are
 * not cached, while a table found missing is.
 */
#include "TSqlBackend.h"
#include "SqlSupport.h"
#include "core/Currency.h"
#include "core/Exception.h"
#include "postgresql/PgBackend.h"
#include "sqlite/SqliteBackend.h"
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

TSqlBackend::~TSqlBackend() = default;

// Case and outer spaces do not matter: " sqlite " gives the SQLite backend. An unknown name gives
// null, which the caller has to test. IsKnownDriver repeats the list, so a new driver goes into
// both.
std::unique_ptr<TSqlBackend> TSqlBackend::Create(const QString& DriverName)
{
  const QString d = DriverName.trimmed().toUpper();
  if (d == u"SQLITE")
    return std::make_unique<TSqliteBackend>();
  if (d == u"POSTGRESQL")
    return std::make_unique<TPgBackend>();
  return nullptr;
}

bool TSqlBackend::IsKnownDriver(const QString& DriverName)
{
  const QString d = DriverName.trimmed().toUpper();
  return d == u"SQLITE" || d == u"POSTGRESQL";
}

// Throws even for an empty list, so it is to be called only once repeats have been found.
void TSqlBackend::RefuseRepeatedKeys(const QList<TRepeatedKey>& Keys)
{
  QStringList lines;
  for (const TRepeatedKey& k : Keys)
    lines << QStringLiteral("Tabela %1, chave %2: %3").arg(k.Table, k.Key, k.Values.join(QStringLiteral("; ")));
  throw EDatabaseError(QStringLiteral("Os textos do banco de dados passam a ser comparados sem distinção de "
                                      "maiúsculas, minúsculas e acentos, e estes registros ficariam repetidos "
                                      "em uma chave única:\n%1\nAltere ou exclua os repetidos e abra o banco de "
                                      "dados novamente.")
                           .arg(lines.join(u'\n')));
}

QList<QVariantList> TSqlBackend::SelectRows(const QString& Sql)
{
  auto c = OpenCursor(Sql, {}, Sql);
  QList<QVariantList> rows;
  while (c->Fetch(256, rows)) {
  }
  return rows;
}

QString TSqlBackend::NewConnectionName()
{
  // Atomic, so connections made on different threads still get different names: qx_db_1, qx_db_2
  // and so on.
  static std::atomic<int> counter{0};
  return QStringLiteral("qx_db_%1").arg(++counter);
}

namespace {
// Schema changes seen by any connection of the process.
std::atomic<quint64> gSchemaGeneration{1};
}  // namespace

// Starts at 1, so the 0 a new TQuery holds matches no generation.
quint64 TSqlBackend::SchemaGeneration() { return gSchemaGeneration.load(std::memory_order_acquire); }

// Empties the caches whichever database the change was in, as the number is common to the process.
// Pointers handed out earlier by EmptyColumns or KeptPrimaryKey are no longer valid after that.
void TSqlBackend::FollowSchema() const
{
  // Loaded once and recorded below: a change that arrives during the clearing is noticed at the
  // next call instead of being marked as seen.
  const quint64 generation = gSchemaGeneration.load(std::memory_order_acquire);
  if (generation != FSchemaSeen) {
    FAdapted.clear();
    FTableColumns.clear();
    FInsertTraits.clear();
    FPrimaryKeys.clear();
    FEmptyColumns.clear();
    FSchemaSeen = generation;
  }
}

const QList<TColumnInfo>* TSqlBackend::EmptyColumns(const QString& Sql, const QList<int>& Kinds) const
{
  FollowSchema();
  const auto it = FEmptyColumns.constFind(QxHashedText(Sql));
  // The text alone is not enough, since the kinds of the values must match too. The pointer leads
  // into the cache and holds only until that cache next changes.
  return it != FEmptyColumns.constEnd() && it->Kinds == Kinds ? &it->Columns : nullptr;
}

void TSqlBackend::KeepEmptyColumns(const QString& Sql, const QList<int>& Kinds, const QList<TColumnInfo>& Columns,
                                   quint64 Schema) const
{
  FollowSchema();
  // Columns read under generation 7 are discarded when 8 is current, as they may describe a table
  // that has changed.
  if (Schema != FSchemaSeen)
    return;
  // A full cache is emptied whole, which bounds its size without tracking use; the entries are
  // made again on demand.
  if (FEmptyColumns.size() >= kMaxAdapted)
    FEmptyColumns.clear();
  FEmptyColumns.insert(QxHashedText(Sql), TEmptyColumns{Kinds, Columns});
}

QList<int> TSqlBackend::ValueKinds(const QList<TSqlValue>& Values)
{
  QList<int> kinds;
  kinds.reserve(Values.size());
  // Packs both types in one number, the data type above bit 20 and the Qt type id below: data type
  // 3 with a QString (id 10) gives 3 * 1048576 + 10 = 3145738.
  for (const TSqlValue& v : Values)
    kinds << (int(v.DataType) << 20 | v.Value.metaType().id());
  return kinds;
}

QString TSqlBackend::AdaptStatement(const QString& Sql) const
{
  FollowSchema();
  // repeated statements skip the adaptation
  const THashedText key = QxHashedText(Sql);
  if (const auto it = FAdapted.constFind(key); it != FAdapted.constEnd())
    return *it;
  // Columns may raise this flag while Adapt runs; it is cleared first so that an earlier failure
  // does not count against this statement.
  FColumnsFailed = false;
  const QString adapted = Adapt(Sql, IsOpen() ? this : nullptr);
  if (FColumnsFailed)
    return adapted;  // made without a column's type: not kept
  if (FAdapted.size() >= kMaxAdapted)
    FAdapted.clear();
  FAdapted.insert(key, adapted);
  return adapted;
}

// Finds the markers and adapts the statement in one scan. On false Parsed and Names are untouched,
// and the statement has to be parsed the ordinary way.
bool TSqlBackend::AdaptNamedStatement(const QString& Sql, QString& Parsed, QStringList& Names) const
{
  const qxsql::TDialectRules* rules = PlainRules(Sql);
  if (!rules)
    return false;
  FollowSchema();
  qxsql::TNamedMarkers named;
  QString adapted;
  if (!qxsql::AdaptPlainStatement(Sql, *rules, adapted, nullptr, &named))
    return false;
  ++FNamedScans;
  // the one scan reads no column: its form is kept as AdaptStatement keeps it
  const THashedText key = QxHashedText(named.Parsed);
  if (!FAdapted.contains(key)) {
    if (FAdapted.size() >= kMaxAdapted)
      FAdapted.clear();
    FAdapted.insert(key, adapted);
  }
  Parsed = std::move(named.Parsed);
  Names = std::move(named.Names);
  return true;
}

// Null means either a missing table or a failed read; FColumnsFailed tells them apart. Only the
// first is cached, so a failed read is tried again. The generation is not checked here:
// AdaptStatement and HasTable do it before they get this far.
std::shared_ptr<const qxsql::TTableColumns> TSqlBackend::Columns(const QString& Table) const
{
  const auto it = FTableColumns.constFind(Table);
  if (it != FTableColumns.constEnd())
    return *it;
  auto columns = std::make_shared<qxsql::TTableColumns>();
  bool found = false;
  ++FColumnQuestions;
  // an error raised here (a failure that a drained cursor met) is the statement's own
  if (!const_cast<TSqlBackend*>(this)->ReadColumns(Table, *columns, found)) {
    FColumnsFailed = true;
    return nullptr;
  }
  std::shared_ptr<const qxsql::TTableColumns> kept;
  if (found)
    kept = columns;
  FTableColumns.insert(Table, kept);
  return kept;
}

// The result says whether the question could be answered, and Exists carries the answer; on false
// Exists is not set.
bool TSqlBackend::HasTable(const QString& Table, bool& Exists) const
{
  if (!IsOpen())
    return false;
  FollowSchema();
  if (const auto kept = FTableColumns.constFind(Table); kept != FTableColumns.constEnd()) {
    Exists = *kept != nullptr;
    return true;
  }
  // a plain name the database knows as a table; any other is asked by its columns
  if (!Table.isEmpty() &&
      std::all_of(Table.cbegin(), Table.cend(),
                  [](QChar c) {
                    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
                           c == u'_';
                  }) &&
      KnowsTable(Table)) {
    Exists = true;
    return true;
  }
  FColumnsFailed = false;
  const std::shared_ptr<const qxsql::TTableColumns> columns = Columns(Table);
  if (FColumnsFailed)
    return false;
  Exists = columns != nullptr;
  return true;
}

const QStringList* TSqlBackend::KeptPrimaryKey(const QString& Table) const
{
  FollowSchema();
  const auto it = FPrimaryKeys.constFind(Table);
  // Null means not asked yet, whereas an empty list is a kept answer.
  return it == FPrimaryKeys.constEnd() ? nullptr : &*it;
}

void TSqlBackend::KeepPrimaryKey(const QString& Table, const QStringList& Columns) const
{
  FollowSchema();
  if (FPrimaryKeys.size() >= kMaxAdapted)
    FPrimaryKeys.clear();
  FPrimaryKeys.insert(Table, Columns);
}

std::shared_ptr<const TInsertTraits> TSqlBackend::InsertTraits(const QString& Table)
{
  FollowSchema();
  const auto it = FInsertTraits.constFind(Table);
  if (it != FInsertTraits.constEnd())
    return *it;
  if (!IsOpen())
    return nullptr;
  auto traits = std::make_shared<TInsertTraits>();
  // The traits are shared, so a caller can go on using them after the cache has been emptied.
  if (!ReadInsertTraits(Table, *traits))
    return nullptr;  // asked again next time
  if (FInsertTraits.size() >= kMaxAdapted)
    FInsertTraits.clear();
  FInsertTraits.insert(Table, traits);
  return traits;
}

void TInsertTraits::Add(const TColumn& Column)
{
  Index.insert(Column.Name, int(Columns.size()));
  Columns.append(Column);
}

const TInsertTraits::TColumn* TInsertTraits::Find(const QString& Name, int Position) const
{
  // Position is only a hint that saves the lookup when columns come in table order; a wrong or
  // negative one falls through to the index.
  if (Position >= 0 && Position < Columns.size() && Columns.at(Position).Name == Name)
    return &Columns.at(Position);
  auto it = Index.constFind(Name);
  // The exact spelling goes first, then upper case, so "id" finds a column "ID".
  if (it == Index.constEnd())
    it = Index.constFind(Name.toUpper());
  return it == Index.constEnd() ? nullptr : &Columns.at(*it);
}

// Tells whether the column can hold the value without altering it, judged by the value's type and,
// for some kinds, by its scale or length. Doubtful cases answer false.
bool TInsertTraits::TColumn::KeepsValue(const QVariant& Value) const
{
  const int type = Value.typeId();
  const bool integer = type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt ||
                       type == QMetaType::ULongLong || type == QMetaType::Short || type == QMetaType::UShort;
  const bool currency = type == qMetaTypeId<Currency>();
  const bool number = integer || currency || type == QMetaType::Double || type == QMetaType::Bool;
  const bool temporal = type == QMetaType::QDate || type == QMetaType::QDateTime || type == QMetaType::QTime;
  switch (Keeps) {
  case kNumbers: return number || temporal || type == QMetaType::QByteArray;
  case kTexts: return type == QMetaType::QString || temporal || type == QMetaType::QByteArray;
  case kInteger: return integer;
  case kFloat: return integer || type == QMetaType::Double;
  case kNumeric:
    // An integer fits any scale, and a negative Scale sets no limit on decimals.
    if (integer || Scale < 0)
      return integer || currency || type == QMetaType::Double;
    if (currency) {
      // Raw counts ten-thousandths. With Scale 2 unit becomes 100: 12.34 is 123400 and passes,
      // 12.345 is 123450, leaves 50 and fails. From Scale 4 on, unit stays 1 and any amount
      // passes.
      qint64 unit = 1;
      for (int i = Scale; i < 4; ++i)
        unit *= 10;
      return Value.value<Currency>().Raw() % unit == 0;
    }
    if (type == QMetaType::Double) {
      const double d = Value.toDouble();
      const double p = std::pow(10.0, Scale);
      // With Scale 2, 0.25 comes back equal after rounding, while 0.125 becomes 0.13 and is
      // refused. Infinities, NaN and magnitudes from 1e15 up are refused as well.
      return std::isfinite(d) && std::abs(d) < 1e15 && std::round(d * p) / p == d;
    }
    return false;
  case kText: return type == QMetaType::QString && (Length < 0 || Value.toString().size() <= Length);
  case kDate: return type == QMetaType::QDate;
  case kDateTime: return type == QMetaType::QDateTime;
  case kTime: return type == QMetaType::QTime;
  case kBoolean: return type == QMetaType::Bool;
  case kBytes: return type == QMetaType::QByteArray;
  default: return false;
  }
}

void TSqlBackend::SchemaChanged()
{
  gSchemaGeneration.fetch_add(1, std::memory_order_acq_rel);
  // Inside a transaction the number is raised twice. If the change makes it 6, another connection
  // may still read the old columns under 6; the 7 set at the end makes it drop them.
  if (InTransaction())
    FSchemaInTransaction = true;
}

void TSqlBackend::TransactionEnded()
{
  // other connections may have read the columns before this transaction's changes were
  // committed, or a rollback has undone them
  if (FSchemaInTransaction)
    gSchemaGeneration.fetch_add(1, std::memory_order_acq_rel);
  FSchemaInTransaction = false;
}

// Clears this connection's caches without raising the generation, so other connections keep
// theirs.
void TSqlBackend::ForgetAdapted()
{
  FAdapted.clear();
  FTableColumns.clear();
  FInsertTraits.clear();
  FPrimaryKeys.clear();
  FEmptyColumns.clear();
  FSchemaInTransaction = false;
}

bool TSqlBackend::ChangesSchema(const QByteArray& Text)
{
  auto isName = [](char c) { return isalnum(uchar(c)) || c == '_'; };
  static const auto words = {"CREATE", "ALTER", "DROP"};
  // the first word; in a text of several statements, any word
  qsizetype i = 0;
  // An opening parenthesis is skipped along with spaces, so the first real word is the one
  // compared.
  while (i < Text.size() && (isspace(uchar(Text[i])) || Text[i] == '('))
    ++i;
  qsizetype j = i;
  while (j < Text.size() && isName(Text[j]))
    ++j;
  const QByteArray first = Text.mid(i, j - i).toUpper();
  for (const char* w : words)
    if (first == w)
      return true;
  const qsizetype semi = Text.indexOf(';');
  // "SELECT 1;" has nothing after the semicolon and counts as one statement, while "SELECT 1; DROP
  // TABLE T" goes on to the search of the whole text.
  if (semi < 0 || Text.mid(semi + 1).trimmed().isEmpty())
    return false;
  return QxSqlHasWord(Text.toUpper(), words);
}

void TSqlBackend::SplitTableName(const QString& Table, QString& Schema, QString& Name, bool& Quoted)
{
  // the last "." outside quotes
  qsizetype dot = -1;
  bool quote = false;
  for (qsizetype i = 0; i < Table.size(); ++i) {
    // A doubled quote inside a name flips the flag twice and so leaves it as it was.
    if (Table[i] == u'"')
      quote = !quote;
    else if (Table[i] == u'.' && !quote)
      dot = i;
  }
  auto unquote = [](const QString& s, bool* q) {
    const bool quoted = s.size() >= 2 && s.startsWith(u'"') && s.endsWith(u'"');
    if (q)
      *q = quoted;
    return quoted ? s.mid(1, s.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\"")) : s;
  };
  Schema = dot < 0 ? QString() : unquote(Table.left(dot), nullptr);
  // Without a dot the whole text is the name and Schema is null. "my.db"."T""x" gives the schema
  // my.db and the name T"x; Quoted speaks of the name only.
  Name = unquote(Table.mid(dot + 1), &Quoted);
}

void TSqlBackend::ExecuteWithNext(const QString& Sql, const QList<TSqlValue>& Values, const QString& CallerSql,
                                  int Rows)
{
  // The count is checked after the statement has run, so when this throws, its changes stand until
  // the transaction is rolled back.
  CheckRowsChanged(Execute(Sql, Values, CallerSql), Rows);
}

EDBEngineError ChangedByAnotherUser()
{
  return EDBEngineError(DbiErr::UpdateFailed, QStringLiteral("Este registro foi alterado por outro usuário."));
}

void CheckRowsChanged(int Changed, int Rows)
{
  // A negative Rows turns the check off. Otherwise the count must match exactly: 0 or 2 rows where
  // 1 was expected both raise the error.
  if (Rows >= 0 && Changed != Rows)
    throw ChangedByAnotherUser();
}
