#pragma once
#include <QtCore/QString>

class TDataSet;
class TQXSDBGrid;
class TfQXSView;

// What the list views ask of the queries and filters subsystem, which installs its
// service at start-up. Without one the stored-SQL command shows nothing and no filter is
// applied; nothing else changes.
class TQueryServices {
public:
  virtual ~TQueryServices() = default;
  // The stored SQL view "Consultas SQL", shown modally for the view's dataset.
  virtual void ShowStoredSQL(TfQXSView* View, TDataSet* DataSet) = 0;
  // The user filter dialog of a table ("TableInSelect") for the company and system;
  // true when the user applied a filter, whose SQL condition (without WHERE; empty for
  // all rows) and name are then given back.
  virtual bool ExecuteFilter(TfQXSView* View, const QString& TableInSelect, int CodColigada,
                             const QString& CodAplicacao, QString& Condition, QString& FilterName) = 0;
  // The condition (without WHERE) that keeps the user to the permitted rows of a table,
  // columns named as the fields of DataSet; empty when the user is not restricted.
  virtual QString RestrictionClause(const QString& Table, TDataSet* DataSet)
  {
    (void)Table, (void)DataSet;
    return QString();
  }
  // Raises when the current record of DataSet lies outside the user's restriction of the
  // table.
  virtual void CheckRestriction(const QString& Table, TDataSet* DataSet) { (void)Table, (void)DataSet; }
};

TQueryServices* QueryServices();
TQueryServices* SetQueryServices(TQueryServices* Services);
