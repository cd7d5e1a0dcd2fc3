#pragma once
#include "TDataSet.h"
#include <QtCore/QPointer>
#include <memory>

class TDatabase;
class TSqlCursor;
struct TSqlValue;
struct TColumnInfo;

// A dataset over a database of the session: reads a cursor in blocks and writes its
// records back by key when it is live.
class TDBDataSet : public TDataSet {
  Q_OBJECT
public:
  explicit TDBDataSet(QObject* Owner = nullptr);
  ~TDBDataSet() override;

  QString DatabaseName;
  TUpdateMode UpdateMode = upWhereAll;
  // A record inserted in a transaction undone whole (record savepoints off) goes to the server
  // with the next statement (TDatabase::ExecuteWithNext): for an owner that reports any
  // failure of the transaction alike, whichever statement raises it.
  bool InsertsWithNext = false;
  // A live record changed inside a transaction goes so too, record savepoints on or off, as
  // the one row it must change: for the same kind of owner. Another count raises UpdateFailed
  // from the statement it went with (or the commit).
  bool UpdatesWithNext = false;

  // The database named DatabaseName, through TSession::Default()->OpenDatabase.
  TDatabase* Database();
  // The database Database() gave, while DatabaseName still names it and it is connected;
  // nullptr otherwise (nothing is opened).
  TDatabase* HeldDatabase() const;
  // Through the update object when there is one.
  bool ProviderUpdateRecord(TUpdateKind UpdateKind, TDataSet* Delta) override;

protected:
  // Opens the cursor of a statement ("?" markers); its columns become the field defs.
  void OpenCursor(const QString& Sql, const QList<TSqlValue>& Values);
  void CloseCursor();
  // The cursor open now (nullptr when none is).
  const TSqlCursor* Cursor() const { return FCursor.get(); }
  // The field defs a cursor of these columns gives.
  void DefsFromColumns(const QList<TColumnInfo>& Columns);
  // Reads the source again: ReopenCursor, then back to the record with the same key.
  void InternalRefresh() override;
  // Opens the cursor again for a refresh or a new master record (default: nothing).
  virtual void ReopenCursor() {}
  // Reopens the cursor and goes to the first record (scroll events, no open events).
  void Requery();

  bool InternalFetch(int Max, QList<QVariantList>& Rows) override;
  void InternalInitFieldDefs() override;
  void InternalClose() override;
  void InternalDropRows() override { CloseCursor(); }
  void ApplyRecordUpdate(TUpdateKind UpdateKind) override;
  // Inside a transaction each record is written behind a savepoint: a failure undoes
  // that record alone and the transaction stays usable (PostgreSQL aborts it otherwise).
  void ApplyUpdateAttempt(const std::function<void()>& Attempt) override;
  bool GetCanModify() const override;

  // Live writing: the table written back (empty: not live) and its key columns.
  virtual QString UpdateTableName() const { return QString(); }
  virtual QStringList UpdateKeyFields();
  // Writes the active record to UpdateTableName by its key (old values).
  void WriteLiveRecord(TUpdateKind UpdateKind);
  // After a live insert: the record takes the values the database stored for its key.
  void ReadBackInserted(const QList<TField*>& Data);

private:
  void DatabaseClosing();
  void ReleaseDatabase();
  std::unique_ptr<TSqlCursor> FCursor;
  QPointer<TDatabase> FDatabase;
  QString FKeyTable;
  QStringList FKeyFields;
  // the last live insert's text and the table and columns it names
  QString FInsertTable, FInsertSql;
  QStringList FInsertColumns;
};

class TField;

// Whether a where-all or where-changed write compares a column that is not part of the
// key with its value as read: every one but nested data sets.
bool QxComparableField(const TField* Field);
// The comparison of such a column with one "?" marker, exact on both backends for what the
// field reads: BCD and money to their four places, floats to 12 significant digits, date-times
// and times to the millisecond (PostgreSQL keeps microseconds, SQLite may hold the text
// without them), memos, blobs and the rest as they are.
QString QxCompareCondition(const TField* Field, TDatabase* Database);
