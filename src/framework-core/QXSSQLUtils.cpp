/*
 * Resolves field origins, moves values between fields and variants, and builds SQL for several
 * database servers. The lookup of a column value checks names before joining them to the text and
 * binds key values as parameters, typed by first asking for the column's type. The row counter
 * reads a statement word by word to choose between a direct count and a derived table. The number,
 * mask and date helpers stand alone.
 */
#include "QXSSQLUtils.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "db/TTable.h"
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <cmath>

QString GetFieldOriginName(TField* Field)
{
  const QString origin = Field->Origin;
  if (origin.isEmpty())
    return Field->FieldName;
  if (origin.count(u'.') >= 2)
    return origin.mid(origin.indexOf(u'.') + 1);
  return origin;
}

void SplitFieldOrigin(TField* Field, QString& TableName, QString& FieldName)
{
  const QString origin = Field->Origin.trimmed();
  if (!origin.isEmpty()) {
    const qsizetype dot = origin.indexOf(u'.');
    TableName = dot < 0 ? QString() : origin.left(dot);
    FieldName = dot < 0 ? origin : origin.mid(dot + 1);
    // With three parts the first cut leaves "OWNER" and "TABLE.FIELD"; this second cut puts the
    // table in its place and drops the owner.
    const qsizetype second = FieldName.indexOf(u'.');
    if (second >= 0) {
      TableName = FieldName.left(second);
      FieldName = FieldName.mid(second + 1);
    }
  } else {
    FieldName = Field->FieldName;
    TableName.clear();
    if (auto* table = qobject_cast<TTable*>(Field->DataSet())) {
      TableName = table->TableName;
      // A file path is reduced to the file's name without folder or last extension, so
      // "C:\dados\cli.db" ends as CLI. Backslashes are turned first because QFileInfo takes them
      // as separators only on Windows. A name with no slash keeps its extension.
      if (TableName.contains(u'\\') || TableName.contains(u'/'))
        TableName = QFileInfo(QString(TableName).replace(u'\\', u'/')).completeBaseName();
    }
  }
  TableName = TableName.toUpper();
  FieldName = FieldName.toUpper();
}

QString GetDetailLinkFieldNames(TDataSet* DataSet)
{
  QList<TField*> master, detail;
  DataSet->GetDetailLinkFields(master, detail);
  QStringList names;
  for (qsizetype i = 0; i < master.size(); ++i) {
    // The loop runs over the master list but the names come from the detail list, so a shorter
    // detail list raises an error instead of giving a partial link.
    if (i >= detail.size())
      throw EListError(QStringLiteral("Índice da lista fora dos limites (%1)").arg(i));
    const QString name = GetFieldOriginName(detail.at(i));
    if (!names.contains(name))
      names.append(name);
  }
  return names.join(u';');
}

QVariant FieldValueToVariant(TField* Field)
{
  if (!Field->IsBlob())
    return Field->Value();
  // A memo with Size above 1 is returned as plain text; other memos go into the blob marker as
  // UTF-8 bytes.
  if (Field->DataType == ftMemo && Field->Size > 1)
    return Field->AsString();
  const QByteArray data = Field->DataType == ftMemo ? Field->AsString().toUtf8() : Field->Value().toByteArray();
  return MakeBlobVariant(data, Field->DataType);
}

void SetFieldValues(TDataSet* DataSet, const QString& FieldNames, const QVariantList& Values)
{
  const QStringList names = FieldNames.split(u';');
  for (qsizetype i = 0; i < names.size() && i < Values.size(); ++i)
    DataSet->FieldByName(names.at(i).trimmed())->SetValue(Values.at(i));
}

void SQLNoLockHint(QString& Text) { Text = IsSQLServerDatabase() ? QStringLiteral(" (NOLOCK) ") : QString(); }

namespace {
// Table and column names go into the text: only plain identifiers are accepted.
const QString& CheckIdentifier(const QString& Name)
{
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$#]*(\\.[A-Za-z_][A-Za-z0-9_$#]*)?$"));
  if (!re.match(Name).hasMatch())
    throw EDatabaseError(QStringLiteral("Nome de tabela ou coluna inválido: '%1'").arg(Name));
  return Name;
}

int MapCode(const QString& Code, std::initializer_list<std::pair<const char*, int>> Table)
{
  for (const auto& [text, type] : Table)
    if (Code == QLatin1String(text))
      return type;
  return 0;
}
}  // namespace

// Oracle, InterBase and SQL Server are asked through their catalogs, with both names bound as
// values, and MapCode translates the answer, giving 0 for a type it does not list. Names are
// compared as the catalog stores them: Oracle keeps unquoted names in upper case, so a lower-case
// argument does not find them.
int GetColumnFieldType(const QString& TableName, const QString& ColumnName)
{
  CheckIdentifier(TableName);
  CheckIdentifier(ColumnName);
  TDatabase* db = PlenorbQX()->Database;
  if (IsOracleDatabase()) {
    const QVariant v = ExecSQLValorDB(
        db, QStringLiteral("SELECT DATA_TYPE FROM SYS.ALL_TAB_COLUMNS WHERE TABLE_NAME = :T AND COLUMN_NAME = :C"),
        {TableName, ColumnName}, QVariant());
    return MapCode(v.toString(),
                   {{"NUMBER", 3}, {"VARCHAR2", 1}, {"LONG", 16}, {"LONG RAW", 15}, {"DATE", 9}, {"FLOAT", 6}});
  }
  if (IsInterBaseDatabase()) {
    const QVariant v =
        ExecSQLValorDB(db,
                       QStringLiteral("select f.rdb$field_type\nfrom rdb$relation_fields rf, rdb$fields f\n"
                                      "where rf.rdb$relation_name = :T\nand rf.rdb$field_source = f.rdb$field_name\n"
                                      "and rf.rdb$field_name= :C"),
                       {TableName, ColumnName}, QVariant());
    return MapCode(v.toString(), {{"7", 2}, {"8", 3}, {"10", 6}, {"14", 1}, {"37", 1}, {"35", 9}, {"261", 15}});
  }
  if (IsSQLServerDatabase()) {
    const QVariant v =
        ExecSQLValorDB(db, QStringLiteral("select type from syscolumns where id=object_id(:T) and name = :C"),
                       {TableName, ColumnName}, QVariant());
    return MapCode(
        v.toString(),
        {{"34", 15}, {"35", 16}, {"39", 1}, {"47", 1}, {"52", 2}, {"56", 3}, {"58", 9}, {"61", 9}, {"62", 6}});
  }
  // Any other server: the type of the column as the engine reads it (no row is needed).
  auto q = OpenSQLQueryDB(db,
                          QStringLiteral("select ") + ColumnName + QStringLiteral(" from ") + TableName +
                              QStringLiteral(" where 1 = 0"),
                          {});
  switch (q->Fields(0)->DataType) {
  case ftString:
  case ftFixedChar:
  case ftWideString: return 1;
  case ftSmallint: return 2;
  case ftInteger:
  case ftWord:
  case ftAutoInc:
  case ftLargeint: return 3;
  case ftFloat:
  case ftCurrency:
  case ftBCD: return 6;
  case ftBlob: return 15;
  case ftMemo: return 16;
  case ftDate:
  case ftTime:
  case ftDateTime: return 9;
  default: return 0;
  }
}

namespace {
QVariant KeyValue(const QString& Table, const QString& Field, const QString& Value)
{
  // Every code but 1, even the 0 of an unlisted type, demands a whole number: " 12 " is bound as
  // 12, while "A1" raises EConvertError. Each call costs one more query for the column's type.
  if (GetColumnFieldType(Table, Field) == 1)
    return Value;
  bool ok = false;
  const qlonglong n = Value.trimmed().toLongLong(&ok);
  if (!ok)
    throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(Value));
  return n;
}
}  // namespace

void SelectColumnValue(const QString& TableName, const QString& KeyField1, const QString& KeyValue1,
                       const QString& KeyField2, const QString& KeyValue2, const QString& ResultField, bool UseCompany,
                       QString& Result)
{
  Result.clear();
  // Without any key value the search is skipped and Result stays empty. If just KeyValue1 is
  // empty, its condition is still written, and for a column that is not text the conversion
  // raises.
  if (KeyValue1.isEmpty() && KeyValue2.isEmpty())
    return;
  QString hint;
  SQLNoLockHint(hint);
  QString sql =
      QStringLiteral("SELECT %1 FROM %2 %3 WHERE ").arg(CheckIdentifier(ResultField), CheckIdentifier(TableName), hint);
  // The list carries no names, so values must be added in the order their markers enter the text:
  // company, first key, second key.
  QVariantList values;
  if (UseCompany) {
    sql += QStringLiteral("CODCOLIGADA = :CODCOLIGADA AND ");
    values << PlenorbQX()->CodColigada;
  }
  sql += CheckIdentifier(KeyField1) + QStringLiteral(" = :KEY1 ");
  values << KeyValue(TableName, KeyField1, KeyValue1);
  if (!KeyField2.isEmpty() && !KeyValue2.isEmpty()) {
    sql += QStringLiteral(" AND ") + CheckIdentifier(KeyField2) + QStringLiteral(" = :KEY2 ");
    values << KeyValue(TableName, KeyField2, KeyValue2);
  }
  auto q = OpenSQLQueryDB(PlenorbQX()->Database, sql, values);
  if (!q->IsEmpty())
    Result = q->FieldByName(ResultField)->AsString();
}

void ArredondaCasasRef(double& Value, int Decimals)
{
  static const double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
  const double p = kPowers[qBound(0, Decimals, 10)];
  // Half a unit is added away from zero and the fraction is then cut off. The binary value
  // decides: 1.005 is stored slightly low, so at 2 decimals it scales to just under 100.5 and
  // gives 1.00.
  const double scaled = Value >= 0 ? Value * p + 0.5 : Value * p - 0.5;
  Value = std::trunc(scaled) / p;
}

QString DecimalMask(int Decimals)
{
  return Decimals <= 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(Decimals, u'0');
}

QString FormatColumnMask(int Decimals)
{
  return Decimals <= 0 ? QStringLiteral("#,##0.") : QStringLiteral("#,##") + DecimalMask(Decimals);
}

void AdjustMonthOverflow(int& Year, int& Month, int& Day)
{
  if (Month > 12) {
    // A multiple of 12 must stay in December: month 24 adds one year and gives month 12, where the
    // plain remainder would give month 0.
    if (Month % 12 != 0) {
      Year += Month / 12;
      Month = Month % 12;
    } else {
      Year += Month / 12 - 1;
      Month = 12;
    }
  }
  if (Day == 31 && (Month == 4 || Month == 6 || Month == 9 || Month == 11))
    Day = 30;
  // This comes after the month carry because the leap test needs the final year: 2023, month 14,
  // day 31 ends as 29 February 2024.
  if (Month == 2 && Day >= 29) {
    const bool leap = Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0);
    Day = leap ? 29 : 28;
  }
}

QString PadAmountInWords(const QString& Text)
{
  QString out = Text;
  // The limit counts steps, not characters: each tenth step adds three characters, so a text of
  // 380 gets 20 steps and ends at 404. From 400 characters on the text is returned unchanged.
  for (qsizetype i = 1; i <= 400 - Text.size(); ++i)
    out += i % 10 == 0 ? QStringLiteral(" x ") : QStringLiteral("-");
  return out;
}

// ---------------------------------------------------------------------------
// Counting a statement's rows

namespace {

bool IsSQLWordChar(QChar C) { return C.isLetterOrNumber() || C == u'_' || C == u'$' || C == u'#' || C == u'@'; }

}  // namespace

// Walks the text once, jumping over quoted parts and comments and recording words at parenthesis
// depth 0. "SELECT A, (SELECT B FROM T) FROM U" gives SELECT, A, FROM and U, each with its offset
// in SQL. Words is appended to, not cleared, and may hold a partial list when the result is false.
bool SQLTopLevelWords(const QString& SQL, std::vector<TSQLWord>& Words)
{
  const qsizetype n = SQL.size();
  int depth = 0;
  for (qsizetype i = 0; i < n;) {
    const QChar c = SQL.at(i);
    const QChar next = i + 1 < n ? SQL.at(i + 1) : QChar();
    if (c == u'\'' || c == u'"' || c == u'[') {
      const QChar close = c == u'[' ? QChar(u']') : c;
      const qsizetype end = SQL.indexOf(close, i + 1);
      if (end < 0)
        return false;
      i = end + 1;  // a doubled quote reads as two literals side by side
    } else if (c == u'-' && next == u'-') {
      const qsizetype end = SQL.indexOf(u'\n', i);
      i = end < 0 ? n : end + 1;
    } else if (c == u'/' && next == u'*') {
      const qsizetype end = SQL.indexOf(QLatin1String("*/"), i + 2);
      if (end < 0)
        return false;
      i = end + 2;
    } else if (c == u'(') {
      ++depth;
      ++i;
    } else if (c == u')') {
      if (--depth < 0)
        return false;
      ++i;
    } else if (IsSQLWordChar(c)) {
      qsizetype end = i;
      while (end < n && IsSQLWordChar(SQL.at(end)))
        ++end;
      if (depth == 0)
        Words.push_back({i, SQL.mid(i, end - i).toUpper()});
      i = end;
    } else {
      ++i;
    }
  }
  return depth == 0;
}

QString SQLForCount(const QString& SQL)
{
  const QString body = SQLWithoutOrderBy(SQL);
  // The line break before the parenthesis keeps a closing "--" comment in the body from swallowing
  // it.
  const QString wrapped = QStringLiteral("SELECT COUNT(*) FROM (") + body + QStringLiteral("\n) QXCONTAGEM");
  std::vector<TSQLWord> words;
  // Three words are the least for a direct count, as in SELECT * FROM T, since the star is no
  // word. A statement that opens with WITH takes the derived table.
  if (!SQLTopLevelWords(body, words) || words.size() < 3 || words[0].Text != QLatin1String("SELECT"))
    return wrapped;
  // shapes whose rows are not one per row of the FROM and WHERE
  static const QSet<QString> kShapes{QStringLiteral("DISTINCT"), QStringLiteral("TOP"),    QStringLiteral("GROUP"),
                                     QStringLiteral("HAVING"),   QStringLiteral("UNION"),  QStringLiteral("INTERSECT"),
                                     QStringLiteral("EXCEPT"),   QStringLiteral("MINUS"),  QStringLiteral("LIMIT"),
                                     QStringLiteral("OFFSET"),   QStringLiteral("FETCH"),  QStringLiteral("FOR"),
                                     QStringLiteral("INTO"),     QStringLiteral("WINDOW"), QStringLiteral("OVER"),
                                     QStringLiteral("CONNECT"),  QStringLiteral("START"),  QStringLiteral("ORDER")};
  // aggregates in the column list make one row of many
  static const QSet<QString> kAggregates{
      QStringLiteral("COUNT"),        QStringLiteral("COUNT_BIG"),  QStringLiteral("SUM"),
      QStringLiteral("AVG"),          QStringLiteral("MIN"),        QStringLiteral("MAX"),
      QStringLiteral("STDEV"),        QStringLiteral("STDEVP"),     QStringLiteral("STDDEV"),
      QStringLiteral("VAR"),          QStringLiteral("VARP"),       QStringLiteral("VARIANCE"),
      QStringLiteral("GROUP_CONCAT"), QStringLiteral("STRING_AGG"), QStringLiteral("LISTAGG"),
      QStringLiteral("ARRAY_AGG"),    QStringLiteral("TOTAL"),      QStringLiteral("EVERY"),
      QStringLiteral("BOOL_AND"),     QStringLiteral("BOOL_OR"),    QStringLiteral("CHECKSUM_AGG")};
  // Index of the first top-level FROM. Shape words are looked for on both sides of it, aggregate
  // names just before it; a column that merely bears such a name, as TOTAL, also leads to the
  // derived table.
  qsizetype from = -1;
  for (std::size_t w = 1; w < words.size(); ++w) {
    if (kShapes.contains(words[w].Text))
      return wrapped;
    if (from < 0 && words[w].Text == QLatin1String("FROM"))
      from = qsizetype(w);
    else if (from < 0 && kAggregates.contains(words[w].Text))
      return wrapped;
  }
  if (from < 0)
    return wrapped;
  // parameters of the column list would shift the others
  const QString columns = body.mid(words[0].At + 6, words[std::size_t(from)].At - words[0].At - 6);
  if (columns.contains(u':') || columns.contains(u'?'))
    return wrapped;
  // SELECT A, B FROM T WHERE C = :P becomes SELECT COUNT(*) FROM T WHERE C = :P, with the same
  // parameters to bind.
  return QStringLiteral("SELECT COUNT(*) ") + body.mid(words[std::size_t(from)].At);
}
