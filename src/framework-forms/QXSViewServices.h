#pragma once
#include <QtCore/QString>
#include <functional>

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

// The view tools' grid services (column layout per user, column configuration and
// multiple update dialogs), installed by the view tools; without them nothing happens.
struct TGridToolProcs {
  std::function<void(TQXSDBGrid* Grid)> SaveLayout;       // SalvaConfigGrid
  std::function<void(TQXSDBGrid* Grid)> LoadLayout;       // CarregaConfigGrid
  std::function<void(TQXSDBGrid* Grid)> ConfigureColumns;  // the column configuration dialog
  std::function<void(TQXSDBGrid* Grid, const QStringList& Fields)> MultiUpdate;  // "Atualização de Múltiplos Registros"
};
TGridToolProcs& GridToolProcs();
