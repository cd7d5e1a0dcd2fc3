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
};

TQueryServices* QueryServices();
TQueryServices* SetQueryServices(TQueryServices* Services);
