#pragma once
#include "TDBDataSet.h"
#include <QtCore/QStringList>
#include <memory>

class TParam;
class TParams;
class TQueryDataLink;

// An SQL statement with ":NAME" parameters. Open reads its rows as they are needed;
// ExecSQL runs a statement that returns none. With a DataSource, parameters that were
// not given a value take the master's fields of the same names, and the query reopens
// as the master moves. With RequestLive, a SELECT of a single table writes its posts
// and deletes back to that table by its primary key.
class TQuery : public TDBDataSet {
  Q_OBJECT
public:
  explicit TQuery(QObject* Owner = nullptr);
  ~TQuery() override;

  QStringList SQL;
  QString SQLText() const { return SQL.join(u'\n'); }
  void SetSQLText(const QString& Text);
  bool RequestLive = false;
  bool ParamCheck = true;  // parameters follow the SQL text

  // One parameter per marker of the SQL text, in text order.
  TParams* Params();
  TParam* ParamByName(const QString& Name);
  int ParamCount();

  void Prepare();
  void UnPrepare();
  bool Prepared() const { return FPrepared; }
  void SetPrepared(bool Value);
  void ExecSQL();
  // The engine's text of the statement ExecSQL runs, with the number of values it takes: the
  // parameters', in their order.
  qsizetype StatementForValues(QString& Sql);
  // Runs Sql, given by StatementForValues, with Values in place of the parameters' values.
  void ExecSQLValues(const QString& Sql, const QList<TSqlValue>& Values);
  // Opens with no rows and the columns of its last opening, running no statement; a query
  // not opened since its statement text changed, or since a table changed, takes the columns
  // the same statement gave on this connection when it last read no rows, or else runs it.
  // For a statement that reads no rows with the values given.
  void OpenEmpty();
  // OpenEmpty running, when it must run a statement, Like's (a query of the same columns on
  // another condition, reading no rows with its values) instead of its own, so that one
  // statement is prepared for both.
  void OpenEmptyLike(TQuery* Like);
  // Close then OpenEmpty, the default fields kept bound as they are between when the
  // statement's columns are those of the last opening.
  void ReopenEmpty();
  // The columns and rows of this query's statement as the engine gives them, without opening.
  void ReadRows(QStringList& Columns, QList<QVariantList>& Rows);
  // Opens on Rows (read by ReadRows of a statement of the same columns) as if its own statement
  // had read them, running none: only when it holds the columns of its last opening, of the
  // same statement and schema, and Columns are theirs; otherwise its statement is run.
  void OpenWithRows(const QStringList& Columns, QList<QVariantList> Rows);
  int RowsAffected() const { return FRowsAffected; }
  // The statement last handed to the engine (before its markers became "?").
  QString Text() const { return FText; }

  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);
  TDataSource* GetDataSource() const override { return DataSource(); }
  // Master and detail fields named as the parameters.
  void GetDetailLinkFields(QList<TField*>& MasterFields, QList<TField*>& DetailFields) override;
  // The single table a live query writes to (empty when the statement is not one).
  QString BaseTableName() const;

protected:
  // The statement handed to the engine; descendants rewrite the SQL text here.
  virtual QString GetStatementText();
  void InternalOpen() override;
  void ReopenCursor() override;
  bool InternalFetch(int Max, QList<QVariantList>& Rows) override;
  void InternalClose() override;
  QString UpdateTableName() const override;

private:
  friend class TQueryDataLink;
  void SyncParams();
  void SetParamsFromMaster();
  void BuildStatement(QString& Sql, QList<TSqlValue>& Values);
  // The engine's form of a statement text, its marker names in FBuiltNames.
  const QString& EngineText(const QString& Text);
  void RefreshParams();
  std::unique_ptr<TParams> FParams;
  std::unique_ptr<TQueryDataLink> FDataLink;
  QString FParsedText;
  QStringList FParsedSQL;  // the SQL lines FParsedText was joined from
  bool FParsed = false;
  QString FText;
  // The engine's form of a statement text (markers made "?") and its marker names.
  QString FBuiltText;
  QString FBuiltSql;
  QStringList FBuiltNames;
  bool FPrepared = false;
  bool FEmpty = false;
  TQuery* FLike = nullptr;  // the query whose statement an empty opening runs (OpenEmptyLike)
  // The rows OpenWithRows gives, with their columns, till the opening fetches them.
  bool FGiven = false;
  QStringList FGivenColumns;
  QList<QVariantList> FGivenRows;
  QString FColumnsSql;  // the statement whose columns the field defs hold
  quint64 FColumnsSchema = 0;  // the schema generation they were read under
  // the opening ran its statement: its columns are kept on the connection if it reads no rows
  bool FFirstFetch = false;
  QList<int> FValueKinds;
  int FRowsAffected = -1;
  mutable QString FTableText;
  mutable QString FTableName;
};
