#pragma once
#include "DbTypes.h"
#include <QtCore/QObject>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <memory>

class TDataSet;
class TField;
class TParams;
struct TSqlValue;

// Writes the records of a dataset (cached updates, or posts of a dataset that is not live).
class TDataSetUpdateObject : public QObject {
  Q_OBJECT
public:
  explicit TDataSetUpdateObject(QObject* Owner = nullptr);
  ~TDataSetUpdateObject() override;
  virtual TDataSet* DataSet() const;
  virtual void SetDataSet(TDataSet* Value);
  // Writes the dataset's active record as UpdateKind.
  virtual void Apply(TUpdateKind UpdateKind) = 0;
  // Whether this object writes records of the kind; a dataset writes the others itself.
  virtual bool Writes(TUpdateKind) const { return true; }
  // Writes the active record of Values (a provider's delta) in place of the dataset's,
  // on the dataset's database; the dataset is given back afterwards. False when this
  // object has nothing to write for the kind.
  virtual bool ApplyTo(TDataSet* Values, TUpdateKind UpdateKind);

protected:
  QPointer<TDataSet> FDataSet;
};

class TQuery;

// Writes a dataset's records with three statements; ":FIELD" takes the field's new value,
// ":OLD_FIELD" its value as read. Each statement runs on a query of the dataset's
// database. The modify statement also compares, as read, every column that it sets from the
// field of its name, and the delete statement every column of its table that the dataset
// holds, so that a row another user changed since it was read is neither overwritten nor
// deleted; a statement that affects no row raises the engine's
// UpdateFailed, "Este registro foi alterado por outro usuário.".
class TUpdateSQL : public TDataSetUpdateObject {
  Q_OBJECT
public:
  explicit TUpdateSQL(QObject* Owner = nullptr);
  ~TUpdateSQL() override;

  QStringList ModifySQL;
  QStringList InsertSQL;
  QStringList DeleteSQL;
  QStringList& SQL(TUpdateKind UpdateKind);
  // Whether an insert of the form "INSERT INTO table (columns) VALUES (:a, :b, ...)" leaves
  // out the columns its record holds null that the table leaves null itself (no default,
  // identity or generated value): the row stored is the same, with fewer values bound. Any
  // other insert, or one into a table the database cannot tell so of, is written as it stands.
  bool InsertLeavesNullsOut = false;

  // The query of one kind, with the kind's statement and the dataset's database.
  TQuery* Query(TUpdateKind UpdateKind);
  // For the next modify or delete applied alone: its row is known to hold the values the
  // record read (nothing wrote it since), so the statement finds it by its own condition,
  // without the comparison of the columns as read.
  void NextRowAsRead() { FRowAsRead = true; }
  // With NextRowAsRead, a modify may be kept by the database to go with the next ones
  // (TDatabase::KeepKeyWrite): its row is found when it goes.
  void NextWriteMayWait() { FMayWait = true; }
  // For the next modify applied alone, inside a transaction that its failure undoes whole: it
  // may go with the connection's next statement (TDatabase::ExecuteWithNext), which then raises
  // its failure, a row not found among them.
  void NextWriteGoesWithNext() { FWithNext = true; }
  // SetParams then ExecSQL.
  void Apply(TUpdateKind UpdateKind) override;
  // False when the kind has no statement.
  bool ApplyTo(TDataSet* Values, TUpdateKind UpdateKind) override;
  bool Writes(TUpdateKind UpdateKind) const override;
  virtual void ExecSQL(TUpdateKind UpdateKind);
  // Binds the statement's parameters from the dataset's fields.
  virtual void SetParams(TUpdateKind UpdateKind);

protected:
  // A new query for one kind (descendants may create their own kind of query).
  virtual TQuery* CreateQuery();
  // The value a blob or memo field gives the statement as its new value.
  using TLobValue = TSqlValue (*)(const TField* Field, TFieldType Type);
  // Writes as Apply does, SetParams and ExecSQL of this class, but with the fields' values
  // handed to the statement by position, the parameters taken from fields left as they are;
  // Lob, when given, makes the value of each blob and memo field.
  void ApplyByPosition(TUpdateKind UpdateKind, TLobValue Lob);

private:
  struct TParsed;
  // The statement of a kind with the comparison of the columns as read.
  QStringList CheckedSQL(TUpdateKind UpdateKind, TQuery* Query);
  // The parse of the statement of a kind, kept while its text stays the same.
  const TParsed& Parsed(TUpdateKind UpdateKind);
  struct TCheck;
  struct TCheckPlan;
  struct TParamPlan;
  // The field of each parameter of the kind's statement, made again when they changed.
  const TParamPlan& ParamPlan(TUpdateKind UpdateKind, TDataSet* DataSet, const TParams* Params);
  TQuery* FQueries[3] = {nullptr, nullptr, nullptr};
  std::unique_ptr<TParsed> FParsed[3];
  std::unique_ptr<TCheckPlan> FPlans[3];
  std::unique_ptr<TParamPlan> FParamPlans[3];
  struct TInsertShapes;
  // For an insert of Sql (the engine's text, Count markers) that may leave columns out
  // (InsertLeavesNullsOut), per marker whether its column may be left out when null, the marks
  // of the columns written set to all; nullptr when none may be.
  const bool* FreeColumns(TQuery* Query, const QString& Sql, qsizetype Count);
  // The statement of the last insert's columns written, Kept of them, by their marks.
  const QString& InsertText(qsizetype Kept);
  std::unique_ptr<TInsertShapes> FInsertShapes;
  // While Apply writes a record, the statement of its kind is made once for it.
  bool FHeld[3] = {false, false, false};
  bool FRowAsRead = false;
  bool FMayWait = false;
  bool FWithNext = false;
  QHash<QString, QStringList> FColumns;  // of the tables deleted from
};
