#pragma once
#include "QXSChild.h"

class QPlainTextEdit;
class QTableWidget;
class TDataSet;

// "Debug Database": every dataset of the session's database with its state, SQL and
// parameter values.
class TfdDebugDB : public TfQXSChild {
  Q_OBJECT
public:
  explicit TfdDebugDB(QWidget* Owner = nullptr);
  ~TfdDebugDB() override;

  QTableWidget* Grid = nullptr;
  QPlainTextEdit* mmSQL = nullptr;
  QPlainTextEdit* mmParams = nullptr;

  // The datasets of the session's database in the forms and data modules, in their
  // order (all datasets when the session has no database).
  static QList<TDataSet*> SessionDataSets();
  // Reads the rows again.
  void Carrega();

protected:
  void FormClose(TCloseAction& Action) override;
};
