#include "TSqlBackend.h"
#include "SqlSupport.h"
#include "core/Exception.h"
#include "postgresql/PgBackend.h"
#include "sqlite/SqliteBackend.h"
#include <atomic>
#include <cstring>

TSqlBackend::~TSqlBackend() = default;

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
  static std::atomic<int> counter{0};
  return QStringLiteral("qx_db_%1").arg(++counter);
}

namespace {
// Schema changes seen by any connection of the process.
std::atomic<quint64> gSchemaGeneration{1};
}  // namespace

quint64 TSqlBackend::SchemaGeneration() { return gSchemaGeneration.load(std::memory_order_acquire); }

QString TSqlBackend::AdaptStatement(const QString& Sql) const
{
  const quint64 generation = gSchemaGeneration.load(std::memory_order_acquire);
  if (generation != FSchemaSeen) {
    FAdapted.clear();
    FTableColumns.clear();
    FSchemaSeen = generation;
  }
  // repeated statements skip the adaptation
  const auto it = FAdapted.constFind(Sql);
  if (it != FAdapted.constEnd())
    return *it;
  FColumnsFailed = false;
  const QString adapted = Adapt(Sql, IsOpen() ? this : nullptr);
  if (FColumnsFailed)
    return adapted;  // made without a column's type: not kept
  if (FAdapted.size() >= kMaxAdapted)
    FAdapted.clear();
  FAdapted.insert(Sql, adapted);
  return adapted;
}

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

void TSqlBackend::SchemaChanged()
{
  gSchemaGeneration.fetch_add(1, std::memory_order_acq_rel);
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

void TSqlBackend::ForgetAdapted()
{
  FAdapted.clear();
  FTableColumns.clear();
  FSchemaInTransaction = false;
}

bool TSqlBackend::ChangesSchema(const QByteArray& Text)
{
  auto isName = [](char c) { return isalnum(uchar(c)) || c == '_'; };
  static const auto words = {"CREATE", "ALTER", "DROP"};
  // the first word; in a text of several statements, any word
  qsizetype i = 0;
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
  Name = unquote(Table.mid(dot + 1), &Quoted);
}
