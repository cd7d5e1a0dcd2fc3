#pragma once
#include "core/Exception.h"
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

class TDatabase;

// One statement of a schema file.
struct TSchemaStatement {
  QString Sql;
  bool Native = false;  // from a block for this backend only: runs as written
  int Line = 0;  // where it starts in its file
};

// The statements of a schema file for a backend tag ("sqlite", "postgresql"): statements
// end with ";" at the end of a line; "--" comments; lines between "-- @<tag>" and "-- @end"
// belong to that backend only.
QList<TSchemaStatement> SchemaStatements(const QByteArray& Text, const QString& BackendTag);

// Applies the schema steps (file name, text) in name order. Each step runs once: the table
// QXSCHEMAVERSION records the steps applied (FILENAME, CHECKSUM of its statements, APPLIED; lines
// holding only a comment do not count). A step
// not yet applied runs whole in one transaction, so that a failure leaves the database as it
// was and raises the error with the file name and line. A step is never edited after it has
// landed: one already applied whose statements differ raises ESchemaStepChanged before anything
// runs. Steps recorded by the database that the list does not hold are left alone. A statement
// "EXEC name" of a step runs the program's routine of that name; QX_COLLATETEXTCOLUMNS gives
// the text columns the collation of the DDL translation (TSqlBackend::CollateTextColumns).
void RunSchema(TDatabase& Database, const QList<QPair<QString, QByteArray>>& Files);

// An applied schema step whose text has changed since.
class ESchemaStepChanged : public EDatabaseError {
public:
  explicit ESchemaStepChanged(const QString& File);
  QString File;
};
