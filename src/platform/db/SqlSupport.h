#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <initializer_list>

class QDate;
class QDateTime;
class QTime;
class QVariant;
class EDBEngineError;

// Whether the upper-case statement text holds one of Words as a word of its own.
bool QxSqlHasWord(const QByteArray& Upper, std::initializer_list<const char*> Words);

// Text forms in which dates travel to and from the backends; they sort as they compare.
QString QxSqlDate(const QDate& D);  // "yyyy-MM-dd"
QString QxSqlDateTime(const QDateTime& D);  // "yyyy-MM-dd hh:mm:ss.zzz"
QString QxSqlTime(const QTime& T);  // "hh:mm:ss.zzz"
// Reads "yyyy-MM-dd", "yyyy-MM-dd hh:mm[:ss[.f…]]" (or with "T"), with an optional
// "+hh[:mm]"/"Z" offset; false when the text is none of these.
bool QxParseSqlDateTime(QStringView Text, QDateTime& Out);
bool QxParseSqlDate(QStringView Text, QDate& Out);
bool QxParseSqlTime(QStringView Text, QTime& Out);
// The same on bytes as a server sends them (no QString made).
bool QxParseSqlDateTime(QLatin1String Text, QDateTime& Out);
bool QxParseSqlDate(QLatin1String Text, QDate& Out);
bool QxParseSqlTime(QLatin1String Text, QTime& Out);

// Where a comment that starts at From ends (exclusive): "--" runs to the next line feed or
// carriage return, "/*" past the next "*/" (or the end of the text). From itself when no
// comment starts there. One rule for every scanner of statements.
qsizetype QxCommentEnd(QStringView Sql, qsizetype From);

// Portuguese headline of an engine error code.
QString QxEngineErrorText(int ErrorCode);
// The engine error of a statement the server refused: one entry with the server's
// code and message, a last one with the statement text.
EDBEngineError QxStatementError(int ErrorCode, int NativeError, const QString& SqlState, const QString& ServerMessage,
                                const QString& Statement);
// The number that BDE-style callers compare for a SQLSTATE ("23505" → 23505, else 0).
int QxSqlStateNumber(const QString& SqlState);

// "NUMERIC(15, 4)" → "NUMERIC" and {15, 4}; "DOUBLE PRECISION" → "DOUBLE PRECISION".
void QxSplitTypeName(const QString& Type, QString& Base, QList<int>& Args);
// The part of DATEPART in one name: "YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND",
// "WEEKDAY"; "" for any other ("YY", "MM", "DD", "HH", "MI", "SS", "DW" … are accepted).
QString QxDatePartName(const QString& Part);

// DATEADD/DATEDIFF parts as well: "QUARTER" (QQ, Q), "WEEK" (WK, WW), "DAYOFYEAR" (DY, Y),
// "MILLISECOND" (MS); "" for any other.
QString QxDateAddPartName(const QString& Part);
// The picture of a date style of SQL Server's CONVERT (103 "dd/mm/yyyy" ...) as Qt's
// QDateTime::toString pattern and as PostgreSQL's TO_CHAR pattern; false for a style
// that is not a date style the system uses.
bool QxConvertDateStyle(int Style, QString* QtPattern, QString* PgPattern);

// Whether a text column (upper-case name) compares byte-wise: hierarchical codes
// ("01.02.003"), whose ranges and trees follow the bytes, and stored passwords and hashes.
// Every other text column compares as SQL Server's default collation does, without regard
// to case, and to accents as the searches expect.
bool QxByteWiseTextColumn(const QString& UpperName);
// A text as those other columns compare it: lower case, without accents.
QString QxFoldedText(const QString& Text);

// A column or table name as a backend gives it (UTF-8), in capitals as QString::toUpper makes
// them. A plain ASCII name is made in one pass (QxAsciiUpperName; false for any other name or
// an empty one, leaving Out as it was); any other goes through the full conversion.
bool QxAsciiUpperName(const char* Utf8, qsizetype Size, QString& Out);
QString QxUpperName(const char* Utf8);
// The same for a name already in text: plain ASCII in one pass, a name already in capitals as
// it stands (shared, not copied).
QString QxUpperName(QStringView Name);
QString QxUpperName(const QString& Name);

// Whether a name is a key word that SQLite or PostgreSQL keeps from being a column name
// (CAST, SELECT, USER ...): a column of that name is not usable on one of them.
bool QxReservedWord(const QString& Name);

// Whether a value binds as NULL: no value, or a date, time or date-time that is unset
// (an invalid QDate/QTime/QDateTime, or an empty text for a parameter of one of those types).
bool QxIsNullBindValue(const QVariant& Value, int FieldType);

// Blob, graphic and other byte types, bound as bytes.
bool QxIsBinaryFieldType(int FieldType);
// Raises for a text value (FieldType ftUnknown: its natural type) that holds a NUL
// character, which neither database stores in a text; Index is the parameter's 1-based
// position.
void QxCheckTextValue(const QVariant& Value, int FieldType, int Index, const QString& Statement);

// The field type a value binds as when its TSqlValue has none.
int QxNaturalFieldType(const QVariant& Value);
bool QxIsCurrency(const QVariant& Value);
// Readings of a bound value; Ok false when the value is not of that kind.
double QxVariantDouble(const QVariant& Value, bool& Ok);
// The number a parameter binds; raises EConvertError for one that is not finite ("inf",
// "nan"): no column holds those.
double QxBindDouble(const QVariant& Value, bool& Ok);
qint64 QxVariantInt(const QVariant& Value, bool& Ok);
QDate QxVariantDate(const QVariant& Value);
QDateTime QxVariantDateTime(const QVariant& Value);
QTime QxVariantTime(const QVariant& Value);
// An exact decimal text of a number ("12.5", "-0.0001"); Currency keeps its four places.
QString QxVariantDecimal(const QVariant& Value);
