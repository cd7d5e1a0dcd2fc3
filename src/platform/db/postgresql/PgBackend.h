#pragma once
#include "db/TSqlBackend.h"

typedef struct pg_conn PGconn;
class TPgCursor;

// A PostgreSQL database through one connection, at read committed. A cursor streams its
// rows (libpq single-row mode) while it is the connection's last statement; before the
// connection runs any other statement, every live cursor reads its remaining rows into its
// own buffer, so that no row is lost and the order stays. A statement that fails inside a
// transaction aborts that transaction on the server: the caller must roll it back (a
// Commit of such a transaction raises, and nothing is committed).
class TPgBackend final : public TSqlBackend {
public:
  TPgBackend();
  ~TPgBackend() override;

  QString DriverName() const override { return QStringLiteral("POSTGRESQL"); }
  void Open(const QMap<QString, QString>& Params) override;
  void Close() override;
  bool IsOpen() const override { return FConn != nullptr; }

  QString AdaptStatement(const QString& Sql) const override;
  QString AdaptSchemaStatement(const QString& Ddl) const override;
  QString SchemaTag() const override { return QStringLiteral("postgresql"); }
  QString LockClause() const override { return QStringLiteral(" FOR UPDATE"); }
  QString ExclusiveLockStatement(const QString& Table) const override;

  std::unique_ptr<TSqlCursor> OpenCursor(const QString& Sql, const QList<TSqlValue>& Values,
                                         const QString& Original) override;
  int Execute(const QString& Sql, const QList<TSqlValue>& Values, const QString& Original) override;

  void StartTransaction() override;
  void Commit() override;
  void Rollback() override;
  bool InTransaction() const override { return FInTransaction; }

  PGconn* Handle() const { return FConn; }
  // Cursors of this connection still streaming rows from the server.
  int StreamingCursors() const;

private:
  friend class TPgCursor;
  void DrainCursors();
  void Command(const char* Sql);

  QString FConnection;
  PGconn* FConn = nullptr;
  bool FInTransaction = false;
  QList<TPgCursor*> FCursors;
};
