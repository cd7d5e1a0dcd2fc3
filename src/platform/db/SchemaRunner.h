#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

class TDatabase;

// One statement of a schema file.
struct TSchemaStatement {
  QString Sql;
  bool Native = false;  // from a block for this backend only: runs as written
  int Line = 0;         // where it starts in its file
};

// The statements of a schema file for a backend tag ("sqlite", "postgresql"): statements
// end with ";" at the end of a line; "--" comments; lines between "-- @<tag>" and "-- @end"
// belong to that backend only.
QList<TSchemaStatement> SchemaStatements(const QByteArray& Text, const QString& BackendTag);

// Applies the schema files (name, text) in order. The table QXSCHEMAVERSION records each
// file applied (FILENAME, CHECKSUM, APPLIED); a file not yet applied runs whole in one
// transaction, so that a failure leaves the database as it was and raises the error with
// the file name and line. A file already applied is not run again.
void RunSchema(TDatabase& Database, const QList<QPair<QString, QByteArray>>& Files);
