#pragma once
#include "QXSChild.h"
#include "QXSChildCtrl.h"
#include "QXSGeneralForms.h"
#include "db/TDataSet.h"
#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;
class TAction;
class TActionList;
class TDataSource;
class TField;
class TQXSDataSource;
class TQXSDBEditMask;

// The confirmation texts of the data forms.
extern const QString SConfirmCancel;  // "Confirma o cancelamento ?"
extern const QString SConfirmDelete;  // "Confirma a exclusão ?"
extern const QString SConfirmDeleteSelected;  // "Confirma a exclusão do(s) registro(s) selecionado(s) ?"
extern const QString SConfirmInsert;  // "Confirma a inclusão ?"
extern const QString SConfirmEdit;  // "Confirma a alteração ?"
extern const QString SConfirmRollback;  // "Abandona as alterações ?"

// A row of tool buttons that wraps onto more rows when the form is narrower than the
// row, so that no button is cut off and the bar never makes its form wider than the
// screen. Stretches share the free width of their row.
class TWrapBarLayout : public QHBoxLayout {
public:
  using QHBoxLayout::QHBoxLayout;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int Width) const override { return Arrange(QRect(0, 0, Width, 0), false); }
  int minimumHeightForWidth(int Width) const override { return heightForWidth(Width); }
  QSize minimumSize() const override;
  void setGeometry(const QRect& Rect) override;

private:
  // Places the items in rows inside Rect (when Apply) and returns the height they take.
  int Arrange(const QRect& Rect, bool Apply) const;
  // The width an item may be narrowed to: its minimum width when it has one and may shrink.
  static int LeastWidth(QLayoutItem* Item);
};

// Base of the forms that show and edit the rows of one main dataset: its paired form,
// shared data module and dataset, confirmations, cached updates, the record text in the
// title and the search bar. Set-up, show, close query, close and destroy run in the
// order FormCreate, FormShow, FormCloseQuery, FormClose, FormDestroy; forms are freed
// through Close/Release (FormDestroy runs before the object goes).
class TfQXSDBChild : public TfQXSChild {
  Q_OBJECT
public:
  explicit TfQXSDBChild(QWidget* Owner = nullptr);
  ~TfQXSDBChild() override;

  // Components.
  QWidget* ToolbarAction = nullptr;
  QWidget* ToolbarLocate = nullptr;
  QToolButton* btnProcurar = nullptr;
  QToolButton* btnFirst = nullptr;
  QToolButton* btnPrior = nullptr;
  QToolButton* btnNext = nullptr;
  QToolButton* btnLast = nullptr;
  QComboBox* eProcurarPor = nullptr;
  TQXSDBEditMask* eProcurar = nullptr;  // unbound; takes the code mask of the search field
  TQXSDataSource* dsChild = nullptr;
  TQXSChildCtrl* ChildCtrl = nullptr;
  TActionList* Actions = nullptr;
  TAction* acnFirst = nullptr;
  TAction* acnPrior = nullptr;
  TAction* acnNext = nullptr;
  TAction* acnLast = nullptr;
  // The area below the toolbars where descendants put their controls.
  QWidget* ClientArea = nullptr;

  // Fields.
  TDataSource* InternalSource = nullptr;
  bool CommitOnPost = true;
  bool ControlUpdates = true;
  bool ApplyFieldRights = true;
  // Showing opens the main dataset as a shared user of it (closed with its last user); a
  // form over datasets that another form opened and owns switches this off.
  bool ShareMainDataSet = true;
  QString BaseCaption;
  QList<QPointer<QWidget>> SecurityControls;
  QMap<QString, QString> SearchMasks;  // field name = code mask

  // Virtual operations.
  virtual bool IsModified();
  virtual void Commit();
  virtual void Rollback();
  virtual void DoDataChange(TField* Field);
  virtual void DoStateChange();
  virtual void DoUpdateData();
  virtual void NewRecord(bool Modal);
  virtual void ShowRecord(bool Modal);
  // A list view (its paired form is an edit form).
  virtual bool IsListView() const { return false; }
  // Whether this form lets the user change the field on the current record of its dataset:
  // not when the field is read-only; a form whose rules keep others read-only for some users
  // or records answers by them.
  virtual bool CanChangeField(const QString& FieldName);

  TDataSource* GetDataSource() const { return FMainDataSource; }
  TDataSet* GetDataSet() const;
  void SetMainDataSource(TDataSource* Value);
  bool IsClientDataSet() const;
  bool IsEditing() const;
  bool HasPendingUpdates();
  void UpdateRecordIfEditing();

  template <class T> T* AcquireDataModule(T*& Reference) { return GetDataModuleRef(Reference); }
  void ReleaseDataModule(TDataModule* Module) { ReleaseDataModuleRef(Module); }

  void FindLinkForm(TFormReference& Reference, TFormClass& FormClass);
  bool HasLinkForm();
  TfQXSDBChild* GetLinkForm();

  void ConfirmPost();
  void ConfirmCancel();
  void ConfirmRollback();
  void ConfirmDelete();
  void ConfirmDeleteSelected();
  bool Confirm(const QString& Text);

  void PostRecord();
  void InsertRecord();
  void DeleteRecord();
  void DeleteSelected(const QList<TBookmark>& Bookmarks);
  void CancelRecord();
  void ApplyPendingUpdates();
  void CancelPendingUpdates();
  void MoveFirst();
  void MovePrior();
  void MoveNext();
  void MoveLast();

  // Search bar.
  void AddSearchField(TField* Field, const QString& Label = QString());
  void RefreshSearchBar();
  void ApplySearchField();
  TField* GetSearchField() const;
  TField* GetOrderField() const;
  void btnProcurarClick();

  void RegisterSecurityControls(const QList<QWidget*>& Controls);
  void FlatToolbarButtons(QWidget* Panel);
  void EnablePages(class QTabWidget* PageControl, bool Disable);
  void RefreshRecordCaption();

  bool CloseQuery() override;

  // The order of a dataset: index field names of tables and client datasets, ORDER BY
  // columns of framework queries (";" separated).
  static QString DataSetOrder(TDataSet* DataSet);
  static void SetDataSetOrder(TDataSet* DataSet, const QString& Order);
  // The field named by the last element of an order text.
  static TField* LastOrderField(TDataSet* DataSet, const QString& Order);

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormClose(TCloseAction& Action) override;
  virtual void FormCloseQuery();
  virtual void FormDestroy();
  virtual void FormActivate() {}
  virtual void FormDeactivate() {}
  virtual void dsChildDataChange(TDataSource* Sender, TField* Field);
  virtual void dsChildStateChange(TDataSource* Sender);
  virtual void dsChildUpdateData(TDataSource* Sender);
  virtual void btnScrollClick(TAction* Sender);
  virtual void btnScrollUpdate(TAction* Sender);
  void eProcurarChange();
  void eProcurarEnter();
  void eProcurarPorChange();
  bool event(QEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  // Runs FormDestroy once (before deletion).
  void BeforeDestruction();
  QVBoxLayout* FormLayout = nullptr;

private:
  TDataSource* FMainDataSource = nullptr;
  QPointer<TDataSet> FSharedDataSet;
  bool FDestroyed = false;
  TDataSetState FLastState = dsInactive;
  TDataSetState FLastChildState = dsInactive;
  int FFirstSearchField = 0;  // the field first added to the search list (its number)
};
