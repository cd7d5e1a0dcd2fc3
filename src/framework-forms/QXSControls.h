#pragma once
#include "db/TDataSource.h"
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QAbstractTableModel>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtGui/QImage>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTableView>
#include <QtWidgets/QWidget>
#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QFocusEvent;
class QKeyEvent;
class QToolButton;
class TDataSet;
class TField;
class TQXSDBGrid;

// Component states that matter to the controls (the form designer's).
enum TQXSComponentStateFlag { csDesigning = 1, csAncestor = 2, csUpdating = 4, csLoading = 8 };
Q_DECLARE_FLAGS(TQXSComponentState, TQXSComponentStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TQXSComponentState)

// ---------------------------------------------------------------------------
// Data source

class TQXSDataSource : public TDataSource {
  Q_OBJECT
public:
  explicit TQXSDataSource(QObject* Owner = nullptr);
  ~TQXSDataSource() override;

  TQXSComponentState ComponentState;

  // The linked dataset as it is (nullptr when none).
  TDataSet* GetDataSet() const { return TDataSource::DataSet(); }
  // A nil value is ignored only while the source is updated as part of an inherited form.
  void SetDataSet(TDataSet* Value);
  bool DataSetActive() const;
  void SetDataSetActive(bool Value);

  TQXSDataSource* MasterSource() const { return FMasterSource; }
  // Raises "Circular datalinks are not allowed" for a cycle.
  void SetMasterSource(TQXSDataSource* Value);
  const QList<TQXSDataSource*>& DetailSources() const { return FDetailSources; }

private:
  TQXSDataSource* FMasterSource = nullptr;
  QList<TQXSDataSource*> FDetailSources;
};

// ---------------------------------------------------------------------------
// Field data link: one control bound to one field of a data source.

class TFieldDataLink : public TDataLink {
public:
  explicit TFieldDataLink(QWidget* Control = nullptr) : FControl(Control) {}
  QWidget* Control() const { return FControl; }
  QString FieldName() const { return FFieldName; }
  void SetFieldName(const QString& Value);
  TField* Field() const { return FField; }
  bool CanModify() const;
  bool Modified() const { return FModified; }
  void Modified_() { FModified = true; }
  // Shows the field's value again; the pending change is dropped.
  void Reset();
  // Writes the pending change (if any) into the field.
  void UpdateRecordNow();
  // Drops the control's handlers and leaves the data source (the control is going away).
  void Detach();

  std::function<void()> OnDataChange;
  std::function<void()> OnEditingChange;
  std::function<void()> OnUpdateData;
  std::function<void()> OnActiveChange;
  // Asked by FocusControl; the control focuses itself (true when it did).
  std::function<void()> OnFocusControl;

protected:
  void ActiveChanged() override;
  void EditingChanged() override;
  void LayoutChanged() override;
  void RecordChanged(TField* Field) override;
  void UpdateData() override;
  void FocusControl(TField* Field) override;

private:
  void UpdateField();
  QWidget* FControl;
  QString FFieldName;
  TField* FField = nullptr;
  bool FModified = false;
};

// A control that is bound to a field through a TFieldDataLink.
class IQXSDataAware {
public:
  virtual ~IQXSDataAware() = default;
  virtual TFieldDataLink* GetDataLink() = 0;
  // The binding every data-aware control publishes, through its field link (a control
  // without one, such as the grid, binds in its own way).
  TDataSource* DataSource() const { return Link() ? Link()->DataSource() : nullptr; }
  void SetDataSource(TDataSource* Value)
  {
    if (Link())
      Link()->SetDataSource(Value);
  }
  QString DataField() const { return Link() ? Link()->FieldName() : QString(); }
  void SetDataField(const QString& Value)
  {
    if (Link())
      Link()->SetFieldName(Value);
  }
  TField* Field() const { return Link() ? Link()->Field() : nullptr; }

private:
  TFieldDataLink* Link() const { return const_cast<IQXSDataAware*>(this)->GetDataLink(); }
};

// The modified mark of one control: underlined text while the record is in edit state
// and the user changed the control's value.
class TQXSDataLink {
public:
  // Link nil: the control's own link (the control must be IQXSDataAware).
  TQXSDataLink(QWidget* Control, TFieldDataLink* Link = nullptr);
  ~TQXSDataLink();
  TQXSDataLink(const TQXSDataLink&) = delete;
  TQXSDataLink& operator=(const TQXSDataLink&) = delete;
  void MarkModified();
  bool Marked() const;

private:
  void EditingChange();
  void SetUnderline(bool Value);
  QWidget* FControl;
  bool FUnderline;  // the font's underline at creation
  TFieldDataLink* FLink;
  std::function<void()> FPreviousEditingChange;
};

// ---------------------------------------------------------------------------
// Focus rule

// True while the dataset is inside its own Post (framework query, table, client dataset).
bool DataSetIsPosting(TDataSet* DataSet);
// The control and its parents are enabled and showing; a tab page counts as showing
// when its tab is visible.
bool ParentChainShowing(QWidget* Control);
// Makes every tab page among the parents the active page of its tab widget.
void ShowParentTabSheets(QWidget* Control);
// The platform's answer, or during a post the parent-chain answer.
bool QXSCanFocus(QWidget* Control, TField* Field);
// Focuses the control, bringing its tab pages forward when needed.
void QXSSetFocus(QWidget* Control);
// A key that changes an edit's text: a printable character, Backspace, Delete, paste, cut.
bool QXSIsEditKey(const QKeyEvent* Event);
// The control is left: focus went to another control. Another window coming to the front
// (a message box, a popup) leaves the focus where it is within the form.
bool QXSLeavesControl(const QFocusEvent* Event);
// The keys of a data-aware line edit: Esc takes back the field's value (with
// EscapeNeedsChange, only when there is a pending change); a key that edits a bound edit
// puts the record into edit, and is refused (a beep) when Accept refuses its character or
// the record cannot be edited. True when the key was dealt with here.
bool QXSLineEditKey(QLineEdit* Edit, TFieldDataLink& Link, QKeyEvent* Event, bool Bound, bool EscapeNeedsChange,
                    const std::function<bool(QChar)>& Accept = {});
// Text that came into a data-aware line edit without a key (paste, insert) puts the record
// into edit first, keeping the text and cursor; false (the field's text back) when it cannot.
bool QXSLineEditToEditState(QLineEdit* Edit, TFieldDataLink& Link, bool& Setting);
// A field's edit mask ("99.999.999/9999-99;1; ") as a line edit's input mask, the free
// positions shown as "_" (empty for no mask).
QString InputMaskOf(const QString& EditMask);
// The style's standard icon, read once per style: a style's icons are files it decodes at
// every request. A style that goes takes its icons with it.
QIcon IconeEstilo(QStyle* Estilo, QStyle::StandardPixmap Icone);
// The program's style over Base (which it takes): Base's looks, with the title-bar icons each
// new window asks for decoded once, and over Fusion each plain line of text shaped once for
// its font and resolution, item view cells' texts among them, group box frames, title bars
// and line edit panels laid from kept pictures, pixel for pixel as Fusion paints them, and the
// files of its arrow-down and detailed-view icons read as their sizes are first needed.
QStyle* NovoEstiloPrograma(QStyle* Base);
// The size the font metrics give a plain line of Texto in W's font at the origin, measured on the
// line the program's style keeps to draw it, shaped once for both; invalid where the style
// would not draw it from such a line.
QSize TamanhoLinhaDoEstilo(const QWidget* W, const QString& Texto);
// Lines of text the program's styles have shaped and kept, and lines they drew from what they
// kept (tests).
int TextosFormadosPeloEstilo();
int TextosDesenhadosPeloEstilo();
// Item view cells the program's styles drew with their text from a kept line (tests).
int CelulasDesenhadasPeloEstilo();
// Group box frames the program's styles drew from a kept picture, and pictures they made (tests).
int QuadrosDesenhadosPeloEstilo();
int QuadrosFeitosPeloEstilo();
// Window frames the program's styles filled, title bars and line edit panels they drew from a
// kept picture, and pictures they made (tests).
int MoldurasPreenchidasPeloEstilo();
int TitulosDesenhadosPeloEstilo();
int TitulosFeitosPeloEstilo();
int PaineisDesenhadosPeloEstilo();
int PaineisFeitosPeloEstilo();
// Tab widget panes the program's styles filled as the base paints them (tests).
int PaineisDeAbasPreenchidosPeloEstilo();
// Styled panel frames the program's styles filled as the base strokes them (tests).
int ContornosPreenchidosPeloEstilo();
// Columns the program's styles wrote on the pixels of a picture in memory (tests).
int ColunasEscritasPeloEstilo();
// Push buttons, header sections and combo boxes the program's styles drew from a kept picture,
// and pictures they made (tests).
int ControlesDesenhadosPeloEstilo();
int ControlesFeitosPeloEstilo();
// Item view cells, tabs and line edit panels' corners the program's styles laid from pictures
// kept over the pixels under them, and pictures they made (tests).
int SobreFundoDesenhadosPeloEstilo();
int SobreFundoFeitosPeloEstilo();
// Narrow panels the program's styles painted for wide push buttons and header sections (tests).
int EstreitosFeitosPeloEstilo();
// Grid paintings whose lines were filled (tests).
int GradesDeLinhasPreenchidas();
// Files of standard icons the program's styles read as a size first needed them (tests).
int ArquivosDeIconesLidos();
// The application's style made the program's, over the style it runs; nothing without widgets,
// when it is the program's already, or when the style it runs cannot be made again by name.
void InstalaEstiloPrograma();

// ---------------------------------------------------------------------------
// Controls

// Labels of plain text on one line take their sizes from those kept for every label of the
// program with the same text, font, style, resolution, alignment, margins, frame and least
// size: each form makes its labels again, and QLabel measures each one's text three times.
// Rich, wrapped, selectable or mnemonic text, pictures and style sheets are measured each time.
QSize TamanhoRotulo(const QLabel* Rotulo, bool Minimo);
// Label sizes measured so far by QLabel for TamanhoRotulo (tests).
int RotulosMedidos();

class TQXSLabel : public QLabel {
  Q_OBJECT
public:
  enum TQXSLabelAlign { caLeft, caTop };
  explicit TQXSLabel(QWidget* Parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  QWidget* FocusControl() const { return FFocusControl; }
  void SetFocusControl(QWidget* Value);
  TQXSLabelAlign FocusControlAlign() const { return FAlign; }
  void SetFocusControlAlign(TQXSLabelAlign Value);
  bool FocusControlAligned() const;
  void SetFocusControlAligned(bool Value);
  int AlignedLeft() const;
  int AlignedTop() const;

private:
  QPointer<QWidget> FFocusControl;
  TQXSLabelAlign FAlign = caTop;
};

class TQXSDBText : public QLabel, public IQXSDataAware {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
  Q_PROPERTY(TDataSource* DataSource READ DataSource WRITE SetDataSource)
public:
  explicit TQXSDBText(QWidget* Parent = nullptr);
  TFieldDataLink* GetDataLink() override { return &FDataLink; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

private:
  TFieldDataLink FDataLink;
};

// The base of the data-bound line edits: the field link, the modified mark, read-only,
// the guard while the control itself sets its text, the keys and what leaving does.
class TQXSDBLineEdit : public QLineEdit, public IQXSDataAware {
  Q_OBJECT
public:
  ~TQXSDBLineEdit() override;
  TFieldDataLink* GetDataLink() override { return &FDataLink; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  bool CanFocus() const { return QXSCanFocus(const_cast<TQXSDBLineEdit*>(this), Field()); }
  void SetFocus() { QXSSetFocus(this); }
  // What leaving the control does: the typed text goes to the field; on a refusal the
  // text is selected (and focused again, with FocusOnRefusal) and the error raised.
  virtual void DoExit();

protected:
  // Marked: the modified mark underlines a changed text. EditedOnly: only the user's
  // edits (not text set by code) count as changes.
  TQXSDBLineEdit(QWidget* Parent, bool Marked, bool EditedOnly);
  void keyPressEvent(QKeyEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;

  virtual void DataChange() = 0;
  virtual void UpdateData() = 0;
  // Read-only while the bound record cannot be edited (while a form is made, set when it is
  // made or when the edit shows).
  virtual void EditingChange();
  void showEvent(QShowEvent* Event) override;
  // Keys and changes go through the link only when bound.
  virtual bool Bound() const { return DataSource() != nullptr; }
  virtual bool EscapeNeedsChange() const { return true; }
  // The typed characters refused with a beep (empty: every one is accepted).
  virtual std::function<bool(QChar)> CharFilter() { return {}; }
  void Change();

  TFieldDataLink FDataLink;
  std::unique_ptr<TQXSDataLink> FMark;
  bool FReadOnly = false;
  bool FSetting = false;
  bool FocusOnRefusal = true;

private:
  friend class TFormEmMontagem;
  void ApplyReadOnly();
  bool FReadOnlyPending = false;
};

// Without a data source the edit is a plain one.
class TQXSDBEdit : public TQXSDBLineEdit {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
  Q_PROPERTY(TDataSource* DataSource READ DataSource WRITE SetDataSource)
public:
  explicit TQXSDBEdit(QWidget* Parent = nullptr);
  int MaxLength = 0;  // longest text typed (0: the field's size)
  // The control's own edit mask, shown in place of the field's (empty: the field's); the
  // text reaches the field as typed, without the mask's blanks.
  QString EditMask;
  // The field's edit mask check; a date-time field whose text is the blank mask passes.
  void ValidateEdit();

protected:
  void DataChange() override;
  void UpdateData() override;
  std::function<bool(QChar)> CharFilter() override;
  void focusInEvent(QFocusEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

private:
  // The field's edit mask, shown by the edit (set again when the field's mask changed).
  void ApplyMask();
  // The first free position of the mask (-1 when every one is typed).
  int FirstFreePosition() const;
  // The text as the mask forms it, free positions blank; empty when nothing was typed.
  QString MaskedText(bool& Typed) const;
};

class TQXSDBMemo : public QPlainTextEdit, public IQXSDataAware {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
  Q_PROPERTY(TDataSource* DataSource READ DataSource WRITE SetDataSource)
public:
  explicit TQXSDBMemo(QWidget* Parent = nullptr);
  ~TQXSDBMemo() override;
  TFieldDataLink* GetDataLink() override { return &FDataLink; }
  bool WantReturns = true;
  int MaxLength = 0;  // longest text typed (0: no limit)
  bool CanFocus() const { return QXSCanFocus(const_cast<TQXSDBMemo*>(this), Field()); }
  void SetFocus() { QXSSetFocus(this); }
  void DoExit();

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;

private:
  void DataChange();
  void Change();
  TFieldDataLink FDataLink;
  std::unique_ptr<TQXSDataLink> FMark;
  bool FSetting = false;
};

class TQXSDBCheckBox : public QCheckBox, public IQXSDataAware {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
  Q_PROPERTY(TDataSource* DataSource READ DataSource WRITE SetDataSource)
public:
  explicit TQXSDBCheckBox(QWidget* Parent = nullptr);
  ~TQXSDBCheckBox() override;
  TFieldDataLink* GetDataLink() override { return &FDataLink; }
  // Texts stored for checked and unchecked in a non-boolean field ("S", "N" ...).
  QString ValueChecked = QStringLiteral("True");
  QString ValueUnchecked = QStringLiteral("False");
  QString Caption() const { return text(); }
  void SetCaption(const QString& Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  bool Loading = false;  // while the form is being built
  void Loaded();
  void AdjustWidth();
  bool CanFocus() const { return QXSCanFocus(const_cast<TQXSDBCheckBox*>(this), Field()); }
  void SetFocus() { QXSSetFocus(this); }

protected:
  bool hitButton(const QPoint& Pos) const override;

private:
  void DataChange();
  void UpdateData();
  void Click();
  TFieldDataLink FDataLink;
  std::unique_ptr<TQXSDataLink> FMark;
  bool FWordWrap = false;
  bool FSetting = false;
};

class TQXSDBComboBox : public QComboBox, public IQXSDataAware {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
  Q_PROPERTY(TDataSource* DataSource READ DataSource WRITE SetDataSource)
public:
  enum TComboBoxStyle { csDropDown, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
  explicit TQXSDBComboBox(QWidget* Parent = nullptr);
  ~TQXSDBComboBox() override;
  TFieldDataLink* GetDataLink() override { return &FDataLink; }
  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle Value);
  void SetItems(const QStringList& Items);
  bool ReadOnly = false;
  bool CanFocus() const { return QXSCanFocus(const_cast<TQXSDBComboBox*>(this), Field()); }
  void SetFocus() { QXSSetFocus(this); }
  void DoExit();

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;

private:
  void DataChange();
  void UpdateData();
  void Change();
  TFieldDataLink FDataLink;
  std::unique_ptr<TQXSDataLink> FMark;
  TComboBoxStyle FStyle = csDropDown;
  bool FSetting = false;
};

class TQXSDBImage : public QLabel, public IQXSDataAware {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
  Q_PROPERTY(TDataSource* DataSource READ DataSource WRITE SetDataSource)
public:
  explicit TQXSDBImage(QWidget* Parent = nullptr);
  ~TQXSDBImage() override;
  TFieldDataLink* GetDataLink() override { return &FDataLink; }
  bool AutoDisplay = true;
  bool JPEGImage() const { return FJPEGImage; }
  void SetJPEGImage(bool Value);
  const QImage& Picture() const { return FPicture; }
  // Reads the blob field as a JPEG picture (raises for a non-blob field or bad data).
  void LoadPicture();
  bool CanFocus() const { return QXSCanFocus(const_cast<TQXSDBImage*>(this), Field()); }
  void SetFocus() { QXSSetFocus(this); }

private:
  void PlatformDataChange();
  TFieldDataLink FDataLink;
  bool FJPEGImage = false;
  QImage FPicture;
};

class TQXSDBRadioGroup : public QGroupBox, public IQXSDataAware {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
  Q_PROPERTY(TDataSource* DataSource READ DataSource WRITE SetDataSource)
public:
  explicit TQXSDBRadioGroup(QWidget* Parent = nullptr);
  ~TQXSDBRadioGroup() override;
  TFieldDataLink* GetDataLink() override { return &FDataLink; }
  // Captions of the buttons, and the values stored for them (empty: the captions).
  void SetItems(const QStringList& Items);
  QStringList Values;
  int ItemIndex() const;
  void SetItemIndex(int Value);
  QAbstractButton* Button(int Index) const;
  bool CanFocus() const { return QXSCanFocus(const_cast<TQXSDBRadioGroup*>(this), Field()); }
  void SetFocus() { QXSSetFocus(this); }

private:
  void DataChange();
  void Click(int Index);
  QString ValueOf(int Index) const;
  TFieldDataLink FDataLink;
  std::unique_ptr<TQXSDataLink> FMark;
  QList<QAbstractButton*> FButtons;
  QStringList FItems;
  bool FSetting = false;
};

class TQXSDBNavigator : public QWidget {
  Q_OBJECT
public:
  enum TNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };
  explicit TQXSDBNavigator(QWidget* Parent = nullptr);
  ~TQXSDBNavigator() override;
  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);
  QStringList Hints() const;
  QToolButton* Button(TNavigateBtn Button) const { return FButtons[Button]; }
  // Delete asks "Excluir registro ?" when set.
  bool ConfirmDelete = true;
  void BtnClick(TNavigateBtn Button);
  void UpdateButtons();

private:
  class TNavLink;
  std::unique_ptr<TNavLink> FLink;
  QToolButton* FButtons[10];
};

// ---------------------------------------------------------------------------
// Grid

class TColumnTitle {
public:
  QString Caption;
  QFont Font;
  QColor Color;  // invalid: the grid's
};

// What a column's cell editor offers beside typing (the platform's button style): with
// cbsAuto a pick list or a lookup field's rows drop down, cbsEllipsis adds a "..." button
// (the grid's OnEditButtonClick), cbsNone neither.
enum TColumnButtonStyle { cbsAuto, cbsEllipsis, cbsNone };

class TColumn {
public:
  QString FieldName;
  TColumnTitle Title;
  int Width = 0;
  // A flag stored as 1/0, T/F or S/N, shown as "Sim" or "Não".
  bool SimNao = false;
  // Cell editing: a read-only column refuses typing; the pick list's texts drop down.
  bool ReadOnly = false;
  QStringList PickList;
  TColumnButtonStyle ButtonStyle = cbsAuto;
  TField* Field() const;
  TQXSDBGrid* Grid() const { return FGrid; }
  // Shown in the grid; a hidden column keeps its place among the columns.
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  // Position among the grid's columns; setting it moves the column there.
  int Index() const;
  void SetIndex(int Value);
  void SetWidth(int Value);

private:
  friend class TQXSDBGrid;
  TQXSDBGrid* FGrid = nullptr;
  bool FVisible = true;
  bool FTitleFromField = false;  // added without a title: the field's label, once it exists
  // the field Field() found last and its place among the data set's fields
  mutable TField* FFieldFound = nullptr;
  mutable int FFieldAt = -1;
  // the title, its font, the header's font and sort marks FFitWidth was measured for
  bool FFitMeasured = false;
  QString FFitCaption;
  QFont FFitTitleFont, FFitHeaderFont;
  bool FFitSortShown = false;
  int FFitWidth = 0;
};

// The rows of a dataset as a table model: rows appear as the dataset fetches them.
class TQXSDataSetModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit TQXSDataSetModel(TQXSDBGrid* Grid);
  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& Index) const override;
  bool canFetchMore(const QModelIndex& Parent) const override;
  void fetchMore(const QModelIndex& Parent) override;
  void Reset();
  void RowsChanged();
  void TitlesChanged();
  // The row whose title shows the current record's mark; -1 without one.
  int LinhaMarcada() const;
  // Count columns added at the end of the grid's columns by Add, announced to the views at once.
  void AppendColumns(int Count, const std::function<void()>& Add);

private:
  TQXSDBGrid* FGrid;
  int FRows = 0;
};

class TQXSDBGrid : public QTableView, public IQXSDataAware {
  Q_OBJECT
  friend class TQXSGridDelegate;

public:
  explicit TQXSDBGrid(QWidget* Parent = nullptr);
  ~TQXSDBGrid() override;
  TFieldDataLink* GetDataLink() override { return nullptr; }
  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);
  TDataSet* DataSet() const;

  // Columns: the ones added, else one per visible field.
  TColumn* AddColumn(const QString& FieldName, const QString& Caption = QString());
  // Several columns (field, caption) at the end in one step: the titles are laid out once,
  // not again for every column added.
  void AddColumns(const QList<std::pair<QString, QString>>& Columns);
  int ColumnCount() const { return int(FColumns.size()); }
  TColumn* Columns(int Index) const { return FColumns.at(Index).get(); }
  // Moves a column to another position; shows the columns' visibility and widths. The
  // user drags titles to move columns and their borders to size them: both reach the
  // columns, so the layout saved per user is what the screen shows.
  void MoveColumn(int From, int To);
  void ApplyColumnLayout();
  QFont TitleFont() const { return FTitleFont; }

  TQXSComponentState ComponentState;
  bool MultiSelect = false;  // the platform's multi-selection option
  bool RowSelect = false;  // the platform's row-select option: Left and Right scroll columns
  bool NewMultiSelect = false;
  // The platform's editing option: typing into a cell edits its field. The forms whose
  // grids edit turn it on; a read-only grid never edits.
  bool Editing = false;
  bool ReadOnly = false;
  // The cell of the column can be typed into now: editing on, the column and its field
  // writable, the record in edit or its data source free to start editing.
  bool CanEditCell(int Column) const;
  // The current column; setting it leaves the current one as the user does (OnColExit).
  int SelectedIndex() const;
  void SetSelectedIndex(int Value);
  TField* SelectedField() const;
  // A cell editor is open.
  bool EditorMode() const { return CellEditor() != nullptr; }
  // Opens the current cell's editor (when the cell can be edited).
  void ShowEditor();
  // Writes the editor's text into its field and closes the editor; false when the field
  // refused the text: its message was shown and the editor keeps the text.
  bool PostEditor();
  QWidget* CellEditor() const;
  std::function<void(QObject* Sender)> OnColEnter;
  std::function<void(QObject* Sender)> OnColExit;
  // Keys reach it first, from the grid and from its cell editor; a Key set to 0 is consumed.
  std::function<void(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)> OnKeyDown;
  std::function<void(QObject* Sender)> OnEditButtonClick;
  bool SortColumns() const { return FSortColumns; }
  void SetSortColumns(bool Value);
  void Loaded();
  bool MarksShown() const { return FMarksShown; }
  const QList<TColumn*>& SortedColumns() const { return FSortedColumns; }

  std::function<void(QObject* Sender, TField* Field)> OnMouseOverCell;
  std::function<void(QObject* Sender, QString& ID)> OnComponentID;
  std::function<void(QObject* Sender)> BeforeSort;
  std::function<void(QObject* Sender)> AfterSort;
  std::function<void(TColumn* Column)> OnTitleClick;

  bool CanSort() const;
  QString GetSortText() const;
  void SetSortText(const QString& Value);
  QString SortItemName(TField* Field) const;
  static int FindSortItem(const QString& Item, const QString& List);
  static QString ToggleSortDirection(const QString& Item, const QString& List);
  void MostraOrdenacao(bool Show);
  TColumn* FindSortColumn(const QString& Item) const;
  bool IsDescending(TColumn* Column) const;
  // A title click (Ctrl: add to or remove from the sort).
  void TitleClick(int Column, bool Ctrl);
  // The identity under which the grid's layout is stored.
  QString ComponentID();
  // The rows selected (record indexes) with multi-selection.
  QList<int> SelectedRows() const;
  // The first column shown at the left, and a scroll of the shown columns by one to the
  // right (Distance 1) or to the left (-1) while there is more to show on that side.
  int LeftCol() const;
  void ScrollColumns(int Distance);
  // Rows that fit in the grid's view.
  int VisibleRowCount() const;

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  // A grid that edits its cells takes typed keys for the cell, not for a search.
  void keyboardSearch(const QString& Search) override;
  using QTableView::edit;
  bool edit(const QModelIndex& Index, EditTrigger Trigger, QEvent* Event) override;
  void commitData(QWidget* Editor) override;
  // A screen with room below its last row asks for more rows, whichever columns are hidden.
  // A grid not shown lays out its headers and scroll bars when it shows.
  void updateGeometries() override;
  void showEvent(QShowEvent* Event) override;
  // Solid lines between the cells are filled where the view would stroke them a pixel at a time.
  void paintEvent(QPaintEvent* Event) override;

private:
  friend class TQXSDataSetModel;
  // Whether the lines between the cells are filled: solid lines of an opaque colour, left to
  // right, cells drawn by the grid's own delegate, no drag, on a painter in memory at whole
  // pixels without smoothing.
  bool FillsGridLines(QColor& Color);
  // The lines of the cells in Region filled in Color where the view strokes them.
  void FillGridLines(const QRegion& Region, const QColor& Color);
  QAbstractItemDelegate* FDelegate = nullptr;
  void FetchForScreen();
  bool FFetchPosted = false;
  bool FGeometriesPending = false;
  friend class TColumn;
  void ColumnEnter(int Column);
  // Cell editing
  QWidget* CreateCellEditor(QWidget* Parent, int Column);
  bool CellEditorEvent(QWidget* Editor, QEvent* Event);
  bool CommitEditor();
  void CloseCellEditor();
  // The first change typed into an editor puts the record in edit.
  void CellEditorChanged();
  // Leaves the current cell as the user does: the editor's text written, OnColExit run
  // when the column changes; false when refused or when OnColExit moved the grid itself.
  bool LeaveCell(const QModelIndex& Target);
  bool MoveToColumn(int Column);
  void SetCurrentColumn(int Column);
  // The visible column after (Step 1) or before (-1) the current one, -1 when none.
  int NextVisibleColumn(int From, int Step) const;
  bool RunKeyDown(int& Key, Qt::KeyboardModifiers Shift);
  void EditingChanged();
  TDataLink* GridLink() const;
  QPersistentModelIndex FEditorIndex;
  QString FEditorText;  // the editor's text when it opened or was last written
  bool FInColExit = false;
  QPoint FLastCell{-2, -2};
  class TGridLink;
  void LinkActive();
  void DataSetChanged();
  void DataSetScrolled();
  void BuildDefaultColumns();
  void TitlesFromFields();
  void ParseSortColumns(const QString& List);
  void CurrentRowChanged(const QModelIndex& Current);
  std::unique_ptr<TGridLink> FLink;
  TQXSDataSetModel* FModel;
  std::vector<std::unique_ptr<TColumn>> FColumns;
  bool FDefaultColumns = true;
  QList<TColumn*> FSortedColumns;
  bool FSortColumns = false;
  bool FMarksShown = false;
  bool FSyncing = false;
  bool FLayingOut = false;  // the grid itself sizes, hides or moves sections
  QFont FTitleFont;
  void SectionResized(int Section, int NewSize);
  void SectionMoved(int OldVisual, int NewVisual);
  // Widens the columns of no width of their own to show their whole titles.
  void FitTitles();
  // One column's visibility, width and title width.
  void LayColumn(int Index);
  // The width the column's title needs, measured once per title and font.
  int TitleWidth(int Index);
  void TitleFromField(TColumn* Column);
};

// The first column whose FieldName equals Name (any case), else nullptr.
TColumn* GetColumnByFieldName(TQXSDBGrid* Grid, const QString& Name);

// ---------------------------------------------------------------------------
// Lookup datasets whose filter applies only while a record is edited.

class TDataSetList {
public:
  void Add(TDataSet* DataSet);
  void Remove(TDataSet* DataSet);
  int IndexOf(TDataSet* DataSet) const;
  int Count() const;
  TDataSet* Items(int Index) const;

private:
  void Purge() const;
  mutable QList<QPointer<TDataSet>> FList;
};

TDataSetList& EditFilteredLookups();
// The same list under the name the registry forms use.
TDataSetList& LookupsFiltradosNaEdicao();
