#pragma once
#include "QXSDBChild.h"
#include "QXSViewServices.h"

class QToolButton;
class QXSQuickList;
class TColumn;
class TField;
class TQXSDBGrid;

// Base of the list views: a read-only grid over the main dataset, New, Edit and Delete
// through the paired edit form, refresh, column layout and sort order per user, and the
// record count in the title.
class TfQXSView : public TfQXSDBChild {
  Q_OBJECT
public:
  explicit TfQXSView(QWidget* Owner = nullptr);
  ~TfQXSView() override;

  QToolButton* btnNovo = nullptr;
  QToolButton* btnExcluir = nullptr;
  QToolButton* btnEditar = nullptr;
  QToolButton* btnConfigurar = nullptr;
  QToolButton* btnRefresh = nullptr;
  QToolButton* btnMultiUpdate = nullptr;
  QToolButton* btnExecSQL = nullptr;
  QToolButton* btnReport = nullptr;
  TQXSDBGrid* Grid = nullptr;
  TAction* acnRefresh = nullptr;
  TAction* acnMultiUpdate = nullptr;
  TAction* acnExecSQL = nullptr;
  QXSQuickList* Report = nullptr;

  QString ViewCaption;
  bool HasEditForm = false;
  bool CanInsert = true;
  bool CanDelete = true;
  QStringList MultiUpdateFields;

  bool IsListView() const override { return true; }
  // COUNT statements the titles of all views have run
  static int TitleCountsRun();
  // The number of records a title shows, counted by the database while rows remain unread.
  int TitleCount(TDataSet* DataSet) const;
  void DoDataChange(TField* Field) override;
  void DoStateChange() override;

  void SetMultiUpdateFields(const QStringList& FieldNames);
  // Stores each record the multi-update edits, for lists whose module saves their records.
  std::function<void(TDataSet* DataSet)> MultiUpdateSave;
  void ClearMultiUpdateFields() { MultiUpdateFields.clear(); }
  void FillSearchFields();
  // A saved order that names only existing fields, column numbers and directions.
  bool IsValidOrder(const QString& Order) const;
  void ApplySavedOrder(const QString& Order);

  void btnNovoClick();
  virtual void btnEditarClick();
  void btnExcluirClick();
  void btnConfigurarClick();
  void btnRefreshClick();
  void btnRefreshUpdate(TAction* Sender);
  void btnMultiUpdateClick();
  void btnMultiUpdateUpdate(TAction* Sender);
  void btnExecSQLClick();
  // A list's filter command: the installed filter service's dialog for the table, in the
  // session's company and system; true when the user applied a filter, whose condition
  // (without WHERE; empty for all rows) and name are given back. Without a service
  // nothing is filtered.
  bool ExecuteFilter(const QString& TableInSelect, QString& Condition, QString& FilterName);
  // Prints the visible grid columns as a simplified report.
  void btnReportClick();
  // Width of a grid column in characters of the grid's font.
  int ReportColumnChars(int WidthPixels) const;
  void GridDblClick();
  // Space toggles the current row of the multi-selection; true when the key was taken.
  bool GridKeyDown(int Key);
  // Ctrl+Enter, Ctrl+Ins, Ctrl+Del and F5; true when the key was taken.
  bool FormShortCut(int Key, Qt::KeyboardModifiers Modifiers);

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormClose(TCloseAction& Action) override;
  // The list's edit form is closed first; one that stays open keeps the list open too.
  void FormCloseQuery() override;
  void FormDestroy() override;
  void dsChildDataChange(TDataSource* Sender, TField* Field) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  bool SaveOrders() const;
  void SaveLayout();
  void LoadLayout();
};

// Whether a field's values can stand in a report or a text export (not binary, memo or cursor data).
bool IsReportableField(const TField* F);
