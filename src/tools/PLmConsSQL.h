#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>
#include "ui/Forms.h"
#include <memory>

class TDataSet;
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
constexpr int ptInteiro = 0;  // "_N"
constexpr int ptDecimal = 1;  // "_V"
constexpr int ptDataHora = 2;  // "_D"
constexpr int ptTexto = 3;  // "_S"
constexpr int ptNenhum = 4;  // no suffix: inferred from the column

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

// ---------------------------------------------------------------------------
// The data module of the stored SQL sentences (GCONSSQL), shared by the stored-SQL forms.

class TQXSCopyRecord;
class TQXSQuery;
class TQXSUpdateSQL;

class TdmConsSQL : public TDataModule {
  Q_OBJECT
public:
  explicit TdmConsSQL(QObject* Owner = nullptr);
  ~TdmConsSQL() override;

  // The sentences of the current company and the shared ones (company 0) of the current
  // application; cached updates, applied at once after every post and delete.
  TQXSQuery* qConsSQL = nullptr;
  TQXSUpdateSQL* QXSUpdateSQL1 = nullptr;

  // Set after every post or delete that reached the database; the list clears it.
  bool Modified = false;

  // Copies the current row, or every row of qConsSQL, to the company ToColigada; an
  // existing row is overwritten only when asked. A row that fails is shown and the rest go on.
  void CopyConsSQL(int FromColigada, int ToColigada, bool CopyAll, bool Overwrite);
  // Lists where the current sentence is used (its code as stored while it is edited).
  void ProcurarReferencias();

private:
  void qConsSQLBeforeOpen(TDataSet* DataSet);
  void qConsSQLNewRecord(TDataSet* DataSet);
  void qConsSQLBeforePost(TDataSet* DataSet);
  void qConsSQLBeforeDelete(TDataSet* DataSet);
  void qConsSQLAfterUpdate(TDataSet* DataSet);
  void qConsSQLAfterCancel(TDataSet* DataSet);

  // The copy between companies while it runs.
  int FFromColigada = 0;
  int FToColigada = 0;
  bool FOverwrite = false;
  std::unique_ptr<TQXSCopyRecord> FCopyRecord;
};

// CODSENTENCA " - " TITULO of the module's current sentence.
QString GetConsSQLCaption(TdmConsSQL* DataModule);
