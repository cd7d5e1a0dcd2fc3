#pragma once
#include <QtCore/QString>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;
class EDBEngineError;

// PostgreSQL's SQLSTATEs as engine errors: 23505 key, 23503 foreign key, 23502 not null,
// 23514 check, 55P03 lock, 40001/40P01 serialization and deadlock, class 08 and a lost
// connection network; everything else a general SQL error.
class TPgErrors {
public:
  static int EngineCode(const QString& SqlState);
  // The error of a result (Result may be null: the connection's last error).
  static EDBEngineError Error(PGconn* Conn, const PGresult* Result, const QString& Statement);
};
