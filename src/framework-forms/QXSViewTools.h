#pragma once
#include "QXSChild.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtWidgets/QFrame>
#include <QtWidgets/QListWidget>
#include <functional>
#include <map>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class TAction;
class TColumn;
class TDataSet;
class TDataSource;
class TField;
class TQXSDBGrid;
class TQXSProgress;
class TStringIni;

// ---------------------------------------------------------------------------
// Column layout of a grid per user (section "Grids" of the user's preferences)

// The key under which the grid's layout is kept.
QString GridLayoutKey(TQXSDBGrid* Grid);
// Setup nil: the logged-in user's preferences.
void SalvaConfigGrid(TQXSDBGrid* Grid, TStringIni* Setup = nullptr);
void CarregaConfigGrid(TQXSDBGrid* Grid, TStringIni* Setup = nullptr);

// ---------------------------------------------------------------------------
// Column configuration dialog

class TfQXSViewConfig;

// A list of columns that takes drops from the other list of the dialog.
class TColumnListBox : public QListWidget {
  Q_OBJECT
public:
  TColumnListBox(TfQXSViewConfig* Dialog, QWidget* Parent);
  TColumn* ColumnOf(int Row) const;

protected:
  void startDrag(Qt::DropActions Actions) override;
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dragMoveEvent(QDragMoveEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;

private:
  TfQXSViewConfig* FDialog;
};

class TfQXSViewConfig : public TfQXSForm {
  Q_OBJECT
public:
  explicit TfQXSViewConfig(QWidget* Owner = nullptr);

  TColumnListBox* eAllColumns;
  TColumnListBox* eColumns;
  QToolButton* btnInsert;
  QToolButton* btnInsertAll;
  QToolButton* btnRemove;
  QToolButton* btnRemoveAll;
  QToolButton* btnMoveUp;
  QToolButton* btnMoveDown;
  QCheckBox* eSalvar;
  QPushButton* btnOK;
  QPushButton* btnCancelar;
  QPushButton* btnAjuda;
  // Where the layout is saved (nil: the user's preferences).
  TStringIni* Setup = nullptr;

  TQXSDBGrid* Grid() const { return FGrid; }
  int Executa(TQXSDBGrid* Grid);
  void SetGrid(TQXSDBGrid* Grid) { FGrid = Grid; }
  void FillLists();
  void MoveItems(QListWidget* Source, QListWidget* Target, int Position);
  void UpdateButtons();
  void ApplyColumnList();

  void btnInsertClick();
  void btnInsertAllClick();
  void btnRemoveClick();
  void btnRemoveAllClick();
  void btnMoveUpClick();
  void btnMoveDownClick();
  void btnOKClick();
  void btnAjudaClick();

private:
  QPointer<TQXSDBGrid> FGrid;
};

// ---------------------------------------------------------------------------
// Update of one field over the selected rows

class TfQXSMultiUpdate : public TfQXSChild {
  Q_OBJECT
public:
  explicit TfQXSMultiUpdate(QWidget* Owner = nullptr);

  QComboBox* eCampo;
  QLineEdit* eValor;
  QPushButton* btnOK;
  QPushButton* btnCancelar;
  QPushButton* btnAjuda;
  TQXSProgress* Progress;

  bool IgnoreAllErrors = false;
  // Asked on each selected record before the field is written there; a record where it
  // says no is an error of that record (nothing written).
  std::function<bool(const QString& FieldName)> CanChange;
  // Stores the edited record in place of the dataset's own post and apply, for datasets
  // whose module saves them.
  std::function<void(TDataSet* DataSet)> SaveRecord;
  TDataSet* DataSet() const { return FDataSet; }
  TQXSDBGrid* Grid() const { return FGrid; }
  void SetGrid(TQXSDBGrid* Grid);
  void AddFields(const QStringList& FieldNames);
  QString ChosenFieldName() const;
  // Rows handled by the last run (updated or failed and passed over).
  int Handled() const { return FHandled; }

  void btnOKClick();
  void btnCancelarClick();
  void ProgressExecute(QObject* Sender);

private:
  QPointer<TQXSDBGrid> FGrid;
  QPointer<TDataSet> FDataSet;
  int FHandled = 0;
};

// CanChange, when given, is asked on each selected record before the field is written there;
// SaveRecord, when given, stores each edited record.
void ShowMultiUpdate(const TFormClass& DialogClass, TQXSDBGrid* Grid, const QStringList& FieldNames,
                     const std::function<bool(const QString& FieldName)>& CanChange = {},
                     const std::function<void(TDataSet* DataSet)>& SaveRecord = {});

// ---------------------------------------------------------------------------
// Copy and paste of field values between records

class TCopyField {
public:
  QStringList FieldNames;
  QString Key;
  bool Checked = false;
  QVariantList Values;
  QPointer<TDataSet> DataSet;
  TField* MainField() const;
};

class TfQXSCopyAndPaste : public TfQXSChild {
  Q_OBJECT
public:
  explicit TfQXSCopyAndPaste(QWidget* Owner = nullptr);
  ~TfQXSCopyAndPaste() override;

  QPushButton* btnMarcarTodos;
  QPushButton* btnDesmarcarTodos;
  QTreeWidget* lvFields;
  QPushButton* btnOK;
  QPushButton* btnCancelar;
  QPushButton* btnAjuda;

  QList<QPointer<TDataSource>> Sources;
  // By key, in the order they were added.
  QStringList CopyFieldKeys;
  std::map<QString, std::unique_ptr<TCopyField>> CopyFields;
  bool HasCopy = false;
  QString SettingsKey;
  // Where the choice of fields is kept (nil: the user's preferences).
  TStringIni* Setup = nullptr;

  void Configure(TForm* EditForm, const QList<TDataSource*>& DataSources, const QList<QWidget*>& Excluded);
  void ScanControls(QWidget* Parent, const QList<QWidget*>& Excluded);
  void AddCopyField(TDataSet* DataSet, const QString& DataField);
  TDataSource* FirstSource() const;
  bool CanCopy() const;
  bool CanPaste() const;
  void CopyValues();
  void PasteValues();
  TCopyField* CopyField(const QString& Key) const;

protected:
  void FormClose(TCloseAction& Action) override;

private:
  void FillList();
  void TakeChecks();
  TStringIni* Store() const;
};

// ---------------------------------------------------------------------------
// Button panel of a grid

class TQXSViewPanel;

class TQXSViewButton {
public:
  explicit TQXSViewButton(QWidget* Parent);
  QToolButton* Button() const { return FButton; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  QString Hint() const;
  void SetHint(const QString& Value);
  int Tag() const;
  void SetTag(int Value);
  void SetOnClick(std::function<void()> Value);
  void SetAction(TAction* Value);

private:
  QToolButton* FButton;
  bool FEnabled = true;
};

class TQXSViewPanel : public QFrame {
  Q_OBJECT
public:
  explicit TQXSViewPanel(QWidget* Parent = nullptr);
  ~TQXSViewPanel() override;

  TQXSDBGrid* DBGrid() const { return FGrid; }
  void SetDBGrid(TQXSDBGrid* Value);
  bool DBGridConfig() const { return FDBGridConfig; }
  void SetDBGridConfig(bool Value);
  TQXSViewButton* ButtonNew;
  TQXSViewButton* ButtonEdit;
  TQXSViewButton* ButtonDelete;
  TQXSViewButton* ButtonConfig;
  bool AutoCommit = true;
  bool OwnLinkedForm = false;
  bool ModalLinkForm = false;
  bool ConfirmUpdate = true;
  TQXSLinkFormEvent OnLinkForm;
  std::function<void(QObject* Sender)> OnDBGridConfig;
  std::function<void(QObject* Sender)> OnDBGridLoad;
  TAction* PanelAction() const { return FAction; }

  void UpdateButtons();
  void SetButtonEnabled(TQXSViewButton* Button, bool Value);
  TForm* LinkedForm();
  void ShowLinkedForm(TForm* Form);
  void NewClick();
  void EditClick();
  void DeleteClick();
  void ConfigClick();

protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void PlaceButtons();
  QPointer<TQXSDBGrid> FGrid;
  bool FDBGridConfig = true;
  bool FFirstPaint = true;
  TAction* FAction;
  TForm* FLinkedForm = nullptr;
};

// ---------------------------------------------------------------------------
// Field preferences of an edit form

class TfQXSFieldPreferences : public TfQXSChild {
  Q_OBJECT
public:
  explicit TfQXSFieldPreferences(QWidget* Owner = nullptr);
  QTreeWidget* lvFieldPref;
  QPushButton* btnOK;
  void Fill(const QList<TDataSet*>& DataSets, const TGetPreferenceEvent& OnGetPreference);
};

// Lists, for every field with a required flag or a default among the data sets, its
// table and column, whether it is required and its default; shown modally.
void ShowFieldPreferences(TfQXSFieldPreferences* Dialog, const QList<TDataSet*>& DataSets,
                          const TGetPreferenceEvent& OnGetPreference);
