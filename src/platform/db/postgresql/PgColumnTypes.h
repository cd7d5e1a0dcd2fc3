#pragma once
#include "db/TDatabase.h"
#include <QtCore/QByteArray>
#include <QtCore/QList>

typedef struct pg_result PGresult;

// The description of the results of one prepared statement, kept with it: the count, types and
// tables of its columns, which the server keeps while the statement is prepared.
struct TPgDescription {
  bool Made = false;
  QList<TColumnInfo> Columns;
  QList<unsigned> Types;
  QList<unsigned> Tables;
};

// Column types and values on PostgreSQL (results in text format), and the parameters
// of a statement.
class TPgColumnTypes {
public:
  static TColumnInfo Describe(const PGresult* Result, int Column);
  // Every column of a result with its type; results of one shape (names, types, modifiers
  // and table columns) share the description made for the first of them.
  static void DescribeAll(const PGresult* Result, QList<TColumnInfo>& Columns, QList<unsigned>& Types);
  // As DescribeAll, from Kept when it describes a result of the same count, types and tables of
  // columns; else described anew and kept there.
  static void DescribeKept(const PGresult* Result, TPgDescription& Kept, QList<TColumnInfo>& Columns,
                           QList<unsigned>& Types);
  // NULL gives an invalid QVariant.
  static QVariant Value(const PGresult* Result, int Row, int Column, unsigned TypeOid);

  // One parameter as libpq takes it: text with the type left to the server, except binary
  // data (bytea), numbers of floating or decimal point and dates, which are typed. Its bytes
  // are appended to Data; false for NULL, which appends nothing.
  struct TParam {
    unsigned Type = 0;
    int Format = 0;  // 0 text, 1 binary
  };
  static bool AppendParam(const TSqlValue& Value, QByteArray& Data, TParam& Out);
};
