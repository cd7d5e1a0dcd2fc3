#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>

class TDatabase;
class TQuery;

// Analysis of stored SQL sentences: clauses, tables, parameter types and the checks
// made before a sentence is saved.

// Clause indexes of GetSQLClause.
constexpr int scSelect = 0;
constexpr int scFrom = 1;
constexpr int scWhere = 2;
constexpr int scGroupBy = 3;
constexpr int scOrderBy = 4;

// Parameter kinds by name suffix.
constexpr int ptInteiro = 0;   // "_N"
constexpr int ptDecimal = 1;   // "_V"
constexpr int ptDataHora = 2;  // "_D"
constexpr int ptTexto = 3;     // "_S"
constexpr int ptNenhum = 4;    // no suffix: inferred from the column

// The clause after the first occurrence of the keyword of Index, trimmed; empty when
// the keyword does not occur.
QString GetSQLClause(const QString& Text, int Index);
// Appends every word of the FROM clauses that opens as a table, each once.
void CollectFromTables(const QString& Text, QStringList& List);
// The same on a given database (nullptr: the default one).
void CollectFromTablesDB(TDatabase* Database, const QString& Text, QStringList& List);
QChar GetParamTypeSuffix(const QString& Name);
bool HasParamTypeSuffix(const QString& Name);
int ParamTypeFromSuffix(const QString& Name);
// Gives every parameter of the query its data type: by suffix, else that of the
// column it is compared with.
void SetQueryParamTypes(TQuery* Query);

// Save-time checks of a sentence text. CheckFormulaParams raises; the other two return
// the failure's message (empty: valid).
void CheckFormulaParams(const QString& Text);
QString ValidateSQLSentence(const QString& Text);
QString TestSQLSentence(const QString& Text);
// Runs of blanks, tabs and line breaks outside apostrophes become one blank; the text
// upper-cased and trimmed.
QString CompactUpperSQL(const QString& Text);
