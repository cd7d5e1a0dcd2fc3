#pragma once
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <vector>

// A small SQL scanner: the statement as a tree of tokens, parenthesised groups nested,
// so that rewrites never look inside quoted literals, quoted names or comments.
namespace qxsql {

enum class TTok { Space, Comment, Literal, Name, Word, Number, Marker, Group, Close, Comma, Semicolon, Op, Raw };

struct TNode {
  TTok Kind = TTok::Raw;
  QString Text;  // token text; a Group renders "(" Items ")"
  std::vector<TNode> Items;  // contents of a Group
  bool TextColumn = false;  // a column that the tables of its query show to hold text
};
using TSeq = std::vector<TNode>;

TSeq Parse(const QString& Sql);
QString Render(const TSeq& Seq);
QString Render(const TNode& Node);
// Index of the next node at or after From that is not blank or comment; Seq.size() when none.
size_t NextSig(const TSeq& Seq, size_t From);
bool IsWord(const TNode& Node, const char* UpperText);
// The comma-separated parts of a group's contents.
std::vector<TSeq> SplitArgs(const TSeq& Items);

// What a backend decides while a statement is adapted.
struct TDialectRules {
  // "?" markers become Prefix + their 1-based position ("?1", "$1").
  QChar MarkerPrefix = QLatin1Char('?');
  // Rewrites the call Name(Args) (Name upper case, Args already adapted and trimmed);
  // false keeps the call as written.
  std::function<bool(const QString& Name, const QStringList& Args, QString& Out)> Call;
  // Whether Call may rewrite a call of this name (ASCII, in any case); not given: any call may be.
  std::function<bool(QStringView Name)> Rewrites;
  // The expression for CAST(Expr AS Type) and CONVERT(Type, Expr).
  std::function<QString(const QString& Expr, const QString& Type)> Cast;
  // CONVERT(Type, Expr, Style) for a date style (raises RefuseForm for a style it cannot give).
  std::function<QString(const QString& Expr, const QString& Type, int Style)> ConvertStyle;
  // A date or date-time literal in the backend's stored form, quotes included.
  std::function<QString(const QDateTime& Value)> DateLiteral;
  // The column that names a row of a table ("rowid", "ctid").
  QString RowId;
  // What @@IDENTITY becomes.
  QString Identity;
  // A function of two values that adds numbers and joins texts, for "+" between operands
  // whose types the statement does not show; empty keeps such a "+" as written.
  QString AddFunction;
  // An expression ("%1" the operand) applied to both sides of LIKE, then without an escape
  // character as SQL Server's LIKE has none; empty keeps LIKE as written.
  QString LikeFold;
};

// The columns of a table as the adapter needs them: upper-case names in table order, and
// whether each holds text; and those that must be given a value.
struct TTableColumns {
  QStringList Names;
  QHash<QString, bool> Text;  // by upper-case name
  // Upper-case names of the columns that take no null and have no default of their own.
  QStringList Required;
};

// Where the adapter learns the columns of a table named in a statement (as written there).
class TColumnSource {
public:
  virtual ~TColumnSource() = default;
  // nullptr for a table the database does not know.
  virtual std::shared_ptr<const TTableColumns> Columns(const QString& Table) const = 0;
};

// Raises the error for a SQL Server form that this database cannot be given safely.
[[noreturn]] void RefuseForm(const QString& Form);

// Turns the SQL Server idioms of a statement into the backend's; MarkerCount receives
// the number of "?" markers. A literal that reads as a date becomes the backend's date
// form, as SQL Server converts it, except where Columns shows that it meets a text column
// (a comparison, BETWEEN, IN, SET or an INSERT's value): there it stays as written.
QString AdaptStatement(const QString& Sql, const TDialectRules& Rules, int* MarkerCount = nullptr,
                       const TColumnSource* Columns = nullptr);

// A character of a marker's name after its ":" (":CODCOLIGADA", ":1").
inline bool IsMarkerNameChar(QChar C) { return C.isLetterOrNumber() || C == u'_'; }

// A statement's ":NAME" markers, as TParams::ParseSQL finds them.
struct TNamedMarkers {
  QString Parsed;  // the text with "?" in their place (the text itself where it has none)
  QStringList Names;  // in text order
};

// The adaptation of a statement in which the adapter rewrites nothing but its "?" markers and
// table hints, found by one scan of the text; false (Out and MarkerCount untouched) where it holds anything
// else to rewrite. Out is Sql itself where there is no marker either. With Named, the same scan
// also takes ":NAME" markers as "?" ones: Out is then the adaptation of Named->Parsed; false
// also where a PostgreSQL body holds text the markers' rule would look into.
bool AdaptPlainStatement(const QString& Sql, const TDialectRules& Rules, QString& Out, int* MarkerCount = nullptr,
                         TNamedMarkers* Named = nullptr);

// The adaptation through the statement's tree, whatever it holds (AdaptStatement takes it
// where AdaptPlainStatement declines).
QString AdaptStatementTree(const QString& Sql, const TDialectRules& Rules, int* MarkerCount = nullptr,
                           const TColumnSource* Columns = nullptr);

// Whether a statement begins (after blanks) with "CREATE " or "ALTER ", in any case.
bool IsCreateOrAlter(QStringView Sql);

// Replaces type names that follow a column name (or AS in a cast) in DDL. Collate, when given,
// gives the collation clause of a text column by its upper-case name ("" for none); it is
// written after the column's type unless the column names a collation of its own.
QString MapDdlTypes(const QString& Ddl, const std::function<QString(const QString& UpperType)>& Map,
                    const std::function<QString(const QString& UpperColumn)>& Collate = {});

}  // namespace qxsql
