#pragma once
#include "QXSDBChild.h"
#include <QtGui/QColor>
#include <memory>

class QMenu;
class QPushButton;
class QTabWidget;
class TQXSDBGrid;
class TTabDataSets;
class TfQXSCopyAndPaste;

// A control bound to a key field, enabled or disabled with the record's state.
class TKeyFieldItem {
public:
  QWidget* Control = nullptr;
  TField* Field = nullptr;
  TDataSet* DataSet = nullptr;
};

// The field of a data-aware control (nullptr when none).
TField* ControlField(QObject* Control);
// A field is part of the key of its table (the dynamic property "InKey" of the field,
// set by the dataset's owner).
bool IsKeyField(const TField* Field);
void SetKeyField(TField* Field, bool Value);

// Base of the registry edit forms: one record of the main dataset on the pages of
// PageCtrl, with New, Save, Undo, OK, Cancel and Delete.
class TfQXSEdit : public TfQXSDBChild {
  Q_OBJECT
public:
  explicit TfQXSEdit(QWidget* Owner = nullptr);
  ~TfQXSEdit() override;

  QTabWidget* PageCtrl = nullptr;
  QWidget* pnlButtons = nullptr;
  QPushButton* btnNovo = nullptr;
  QPushButton* btnSalvar = nullptr;
  QPushButton* btnDesfazer = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancelar = nullptr;
  QPushButton* btnExcluir = nullptr;
  QPushButton* btnAjuda = nullptr;
  QToolButton* btnView = nullptr;
  QToolButton* btnCopiarRegistros = nullptr;
  QToolButton* btnCopy = nullptr;
  QToolButton* btnPaste = nullptr;
  TAction* acnCopy = nullptr;
  TAction* acnPaste = nullptr;
  QMenu* popFieldProp = nullptr;
  QAction* mnuPreferencias = nullptr;
  QAction* mnuRequired = nullptr;
  QMenu* mnuDefaultValue = nullptr;
  QAction* mnuUseAsDefault = nullptr;
  QAction* mnuClearDefault = nullptr;
  QAction* mnuSeparador2 = nullptr;
  QAction* mnuActualDefault = nullptr;
  QAction* mnuAllPreferences = nullptr;

  bool AlwaysConfirmOK = false;
  bool CanInsert = true;
  bool CanDelete = true;
  bool CanEdit = true;
  QList<TDataSet*> PreferenceDataSets;
  // Copy and paste of field values between records (a dialog of its own, no owner).
  std::unique_ptr<TfQXSCopyAndPaste> CopyPaste;
  QMap<QString, QColor> RequiredColors;  // control name = its colour before painting
  QList<TKeyFieldItem> KeyFields;
  // Datasets of the detail pages: they open with their page and close on a move while
  // their page is hidden.
  std::unique_ptr<TTabDataSets> DetailTabs;

  void Commit() override;
  void DoDataChange(TField* Field) override;
  void DoStateChange() override;

  void UpdateToolbar();
  void AplicaPreferenciasCampos();
  void AplicaPreferenciasCampos(const QList<QWidget*>& Controles);
  // The fields of the form's controls whose columns the database requires are marked
  // required: an empty one is named before the record is posted.
  void MarcaCamposObrigatorios();
  void MarcaCamposObrigatorios(const QList<QWidget*>& Controles);
  void ApplyKeyFieldState();
  void CollectKeyFields();
  // The data sources whose fields are copied and pasted, and the controls left out.
  void SetCopyPasteSources(const QList<TDataSource*>& Sources, const QList<QWidget*>& Excluded);
  bool CopyPasteActive() const;

  void btnNovoClick();
  // The focus on the first control of the first page that takes it.
  void FocaPrimeiroCampo();
  void btnSalvarClick();
  void btnDesfazerClick();
  void btnOKClick();
  void btnCancelarClick();
  void btnExcluirClick();
  void btnAjudaClick();
  void btnViewClick();
  void btnCopiarRegistrosClick();
  void btnCopyClick();
  void btnPasteClick();
  void acnCopyPasteUpdate();
  // The column configuration and the saved layout of a grid of a button panel.
  void DBGridConfig(QObject* Sender);
  void DBGridLoad(QObject* Sender);

  // "Usar %s como Default" and "Default: %s" shorten their values with it.
  static QString ShortenDisplayText(const TField* Field, const QString& Text, int Maximum);

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
  void btnScrollClick(TAction* Sender) override;
  virtual void PageCtrlChange() {}
  void ActionsUpdate();
  void popFieldPropPopup(QWidget* Control);
  void mnupopFieldPropClick(QAction* Item);
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  // Enter as Tab; true when the key was taken.
  bool FormKeyPress(QWidget* Receiver, int Key);

private:
  void AddControlSearchFields(QWidget* Parent, const QList<QWidget*>& Controles);
  bool Modifiable() const;
  QList<QWidget*> DataControls() const;
  QPointer<QWidget> FPopupControl;
  void ConfigureCopyPaste();
  QList<QPointer<TDataSource>> FCopyPasteSources;
  QList<QPointer<QWidget>> FCopyPasteExcluded;
  bool FCopyPasteConfigured = false;
  bool FKeyFilter = false;
  class QTimer* FActionTimer = nullptr;
};
