#pragma once
#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <cstdint>
#include <memory>
#include "db/TClientDataSet.h"

class TDatabase;

// Server kind as the database services see it (our own engines after the four).
enum TServerKind : std::uint8_t {
  skOther = 0,
  skOracle = 1,
  skSQLServer = 2,
  skInterBase = 3,
  skSQLite = 4,
  skPostgreSQL = 5
};

// Runs SQL, transactions and server questions over one connection, whatever its engine.
class TDBServices {
public:
  TDBServices(QObject* Connection, bool OwnsConnection);
  virtual ~TDBServices();

  virtual std::unique_ptr<TDataSet> CreateQuery(const QString& SQL, bool RequestLive) = 0;
  virtual void SetParams(TDataSet* DataSet, const QVariantList& Values) = 0;
  virtual int ExecSQL(TDataSet* DataSet) = 0;
  virtual void Prepare(TDataSet* DataSet, bool Prepare) = 0;
  virtual TServerKind GetServerKind() = 0;
  virtual void InternalStartTransaction() = 0;
  virtual void InternalCommit() = 0;
  virtual void InternalRollback() = 0;
  virtual void GetConnectionText(QString& Text) = 0;

  std::unique_ptr<TDataSet> CreateQueryParams(const QString& SQL, const QVariantList& Values, bool RequestLive);
  std::unique_ptr<TDataSet> OpenQuery(const QString& SQL, const QVariantList& Values);
  int ExecSQLCommand(const QString& SQL, const QVariantList& Values);
  bool ExistsSQL(const QString& SQL, const QVariantList& Values);
  QVariant ExecSQLValor(const QString& SQL, const QVariantList& Values, const QVariant& Default);
  void ReopenQuery(TDataSet* DataSet, const QVariantList& Values);

  bool IsOracle() { return GetServerKind() == skOracle; }
  bool IsSQLServer() { return GetServerKind() == skSQLServer; }
  QDateTime GetServerNow();
  QDateTime GetServerDateTime();
  QDate GetServerDate();
  void GetServerVersionText(QString& Text);

  virtual void StartTransaction();
  virtual void Commit();
  virtual void Rollback();

  QObject* Connection() const { return FConnection; }

protected:
  // Opens the connection when it is not connected.
  virtual void EnsureConnected() = 0;

private:
  QObject* FConnection;
  bool FOwnsConnection;
};

// A read-only copy of a whole result, kept in memory and ordered by IndexFieldNames.
class TCacheDataSet : public TClientDataSet {
  Q_OBJECT
public:
  explicit TCacheDataSet(QObject* Owner = nullptr);
  ~TCacheDataSet() override;

  // Copies the columns and every row of Source (from its first record) and opens.
  void LoadFrom(TDataSet* Source);
};
