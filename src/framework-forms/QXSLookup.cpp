/*
 * Implements controls that show rows of a list dataset and write the key of the chosen row into
 * fields of another dataset. Two data links carry the notices: the data side goes through
 * UpdateDataFields and DataLinkChanged to SetKeyValue, the list side through ListFieldsChanged and
 * ListDataChanged. A choice by mouse, key or typed search ends in SelectKeyValue, after the list
 * dataset was moved to the row. The combo box lends its list source to a popup list box while that
 * is open and takes the key back in CloseUp. The list dataset's current row is shared state, so a
 * move made for a selection is locked against being located again.
 */
#include "QXSLookup.h"
#include <QtCore/QScopedValueRollback>
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include "db/TTable.h"
#include "ui/Forms.h"
#include <QtCore/QDateTime>
#include <QtCore/QTimer>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QToolTip>

// Answers milliseconds. The search only compares two readings with each other, so another clock
// can be put here as long as it counts in the same unit.
std::function<qint64()> LookupSearchClock = [] { return QDateTime::currentMSecsSinceEpoch(); };

namespace {

// Time of the last character of an incremental search, shared by every lookup control.
qint64 SearchTickCount = 0;
constexpr int MaxSearchText = 32;
// In milliseconds of LookupSearchClock. A gap of exactly 2000 still continues the search, 2001
// starts a new one.
constexpr qint64 SearchPause = 2000;

// Blanks around a name are trimmed and empty parts dropped, so "A; B;" gives A and B.
// ShowListDropDown relies on this, since the names it builds end with a separator.
QStringList SplitNames(const QString& Names)
{
  QStringList r;
  for (const QString& n : Names.split(u';'))
    if (!n.trimmed().isEmpty())
      r << n.trimmed();
  return r;
}

// A key of one field is kept as a plain value, a key of several as an array in field order. An
// empty list stays an array, so IsKeyNull does not take it for null.
QVariant OneOrArray(const QVariantList& Values) { return Values.size() == 1 ? Values.first() : QVariant(Values); }

bool IsArray(const QVariant& V) { return V.typeId() == QMetaType::QVariantList; }

// An array never counts as null, even when its elements are null.
bool IsKeyNull(const QVariant& V)
{
  if (!IsArray(V))
    return !V.isValid() || V.isNull();
  return false;
}

// Columns of the list are drawn with the field's text at its alignment.
void DrawCell(QPainter& P, const QRect& R, const QString& Text, TAlignment Align)
{
  const QFontMetrics fm(P.font());
  // The start is worked out here for the three alignments, so the text itself is drawn
  // left-aligned from x.
  int x = R.left() + 2;
  if (Align == taRightJustify)
    x = R.right() - 3 - fm.horizontalAdvance(Text);
  else if (Align == taCenter)
    x = R.left() + (R.width() - fm.horizontalAdvance(Text)) / 2;
  P.drawText(QRect(x, R.top(), R.right() - x, R.height()), Qt::AlignVCenter | Qt::AlignLeft, Text);
}

}  // namespace

int FieldNameCount(const QString& Names)
{
  if (Names.isEmpty())
    return 0;
  int n = 1;
  // A separator at the very end opens no new name: "A;B;" counts the one at index 1, skips the one
  // at index 3 and gives 2.
  for (qsizetype i = 0; i < Names.size(); ++i)
    if (Names[i] == u';' && i != Names.size() - 1)
      ++n;
  return n;
}

QString FirstFieldName(const QString& Names)
{
  const qsizetype p = Names.indexOf(u';');
  return p < 0 ? Names : Names.left(p);
}

QString LastFieldName(const QString& Names)
{
  const qsizetype p = Names.lastIndexOf(u';');
  return p < 0 ? Names : Names.mid(p + 1);
}

namespace {

// One element of a key array against a value: by value, whatever the numeric type.
bool ElementEqual(const QVariant& A, const QVariant& B)
{
  // Invalid and null are treated alike here, and two nulls match whatever their types. Nested
  // arrays never match.
  const bool nullA = !A.isValid() || A.isNull(), nullB = !B.isValid() || B.isNull();
  if (nullA || nullB)
    return nullA && nullB;
  if (IsArray(A) || IsArray(B))
    return false;
  return A == B;
}

}  // namespace

// The order of the arguments matters. An array on the left matches a plain value on the right by
// its first element, so [5, 7] equals 5, while 5 against [5, 7] is false. Two plain values must
// also have the same type, and an invalid value differs from a typed null, which SetKeyValue then
// treats as a change.
bool KeyValuesEqual(const QVariant& A, const QVariant& B)
{
  try {
    if (IsArray(A) && IsArray(B)) {
      const QVariantList a = A.toList(), b = B.toList();
      if (a.size() != b.size())
        return false;
      for (qsizetype i = 0; i < a.size(); ++i)
        if (!ElementEqual(a[i], b[i]))
          return false;
      return true;
    }
    if (IsArray(A)) {
      const QVariantList a = A.toList();
      return !a.isEmpty() && ElementEqual(a.first(), B);
    }
    if (A.isNull() || B.isNull())
      return A.isNull() && B.isNull() && A.typeId() == B.typeId();
    return A.typeId() == B.typeId() && A == B;
  } catch (...) {
    // Values that cannot be compared count as different.
    return false;
  }
}

QVariantList FieldValues(const QList<TField*>& Fields)
{
  QVariantList r;
  for (TField* f : Fields)
    r << f->Value();
  return r;
}

// ===========================================================================
// Links

class TQXSLookupControl::TDataSourceLink : public TDataLink {
public:
  explicit TDataSourceLink(TQXSLookupControl* Control) : FControl(Control) {}

protected:
  void ActiveChanged() override { FControl->UpdateDataFields(); }
  // fields made anew: found again by name
  void LayoutChanged() override
  {
    // Lookup mode is left first because SetLookupMode returns at once when the mode does not
    // change. Without this the control would keep the pointers to the old lookup field and its key
    // fields.
    if (FControl->FLookupMode)
      FControl->SetLookupMode(false);
    FControl->UpdateDataFields();
  }
  void RecordChanged(TField* Field) override { FControl->DataLinkChanged(Field); }
  void EditingChanged() override { FControl->DataLinkEditingChanged(); }
  void UpdateData() override { FControl->UpdateRecordData(); }
  void FocusControl(TField* Field) override
  {
    // A request for a field that is not this control's lookup field is ignored, and so is one made
    // while the control is hidden or disabled.
    if (Field && Field == FControl->FLookupField && FControl->isEnabled() && FControl->isVisible()) {
      QXSSetFocus(FControl);
    }
  }

private:
  TQXSLookupControl* FControl;
};

class TQXSLookupControl::TListSourceLink : public TDataLink {
public:
  explicit TListSourceLink(TQXSLookupControl* Control) : FControl(Control) {}

protected:
  // Opening or closing the list finds its fields again. The two notices below go to the rows
  // alone.
  void ActiveChanged() override { FControl->ListFieldsChanged(); }
  void DataSetChanged() override { FControl->ListDataChanged(); }
  void LayoutChanged() override { FControl->ListDataChanged(); }

private:
  TQXSLookupControl* FControl;
};

// ===========================================================================
// TQXSLookupControl

TQXSLookupControl::TQXSLookupControl(QWidget* Parent)
    : QWidget(Parent), FInternalListSource(std::make_unique<TDataSource>()),
      FListLink(std::make_unique<TListSourceLink>(this)), FDataLink(std::make_unique<TDataSourceLink>(this))
{
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  // The plain font, which KeyValueChanged underlines a copy of and DataLinkEditingChanged puts
  // back.
  FRememberedFont = font();
}

TQXSLookupControl::~TQXSLookupControl()
{
  // The links are detached while the members still exist, so a notice raised by detaching finds
  // them intact. Virtual calls made from here reach this class's own versions, as the derived
  // parts are already gone.
  FDataLink->SetDataSource(nullptr);
  FListLink->SetDataSource(nullptr);
}

TDataLink* TQXSLookupControl::DataLink() const { return FDataLink.get(); }
TDataLink* TQXSLookupControl::ListLink() const { return FListLink.get(); }
TDataSet* TQXSLookupControl::ListLinkDataSet() const { return FListLink->DataSet(); }
TDataSource* TQXSLookupControl::DataSource() const { return FDataLink->DataSource(); }

void TQXSLookupControl::SetDataSource(TDataSource* Value) { FDataLink->SetDataSource(Value); }

void TQXSLookupControl::SetDataField(const QString& Value)
{
  if (Value == FDataFieldName)
    return;
  FDataFieldName = Value;
  UpdateDataFields();
}

void TQXSLookupControl::SetKeyField(const QString& Value)
{
  // In lookup mode the key comes from the lookup field's LookupKeyFields. The check stands before
  // the comparison, so setting the same name again raises as well.
  if (FLookupMode)
    throw EDatabaseError(QStringLiteral("Property already defined by lookup field"));
  if (Value == FKeyFieldName)
    return;
  FKeyFieldName = Value;
  ListFieldsChanged();
}

void TQXSLookupControl::SetListField(const QString& Value)
{
  if (Value == FListFieldName)
    return;
  FListFieldName = Value;
  ListFieldsChanged();
}

void TQXSLookupControl::SetListFieldIndex(int Value)
{
  if (Value == FListFieldIndex)
    return;
  FListFieldIndex = Value;
  ListFieldsChanged();
}

void TQXSLookupControl::SetListSource(TDataSource* Value)
{
  if (FLookupMode)
    throw EDatabaseError(QStringLiteral("Property already defined by lookup field"));
  // A list source and a list dataset exclude each other: setting one forgets the other, so the
  // link follows a single origin.
  FListSource = Value;
  FListDataSet = nullptr;
  FInternalListSource->SetDataSet(nullptr);
  FListLink->SetDataSource(Value);
}

TDataSet* TQXSLookupControl::ListDataSet() const { return FListDataSet.data(); }

// Lets go of the list in either form. Unlike the setters it does not raise in lookup mode, and the
// key and list field names are kept.
void TQXSLookupControl::ReleaseListDataSet()
{
  FListDataSet = nullptr;
  FListSource = nullptr;
  FListLink->SetDataSource(nullptr);
  FInternalListSource->SetDataSet(nullptr);
}
TDataSource* TQXSLookupControl::ListSource() const { return FLookupMode ? nullptr : FListSource.data(); }

void TQXSLookupControl::SetListDataSet(TDataSet* Value)
{
  if (FLookupMode)
    throw EDatabaseError(QStringLiteral("Property already defined by lookup field"));
  FListDataSet = Value;
  FListSource = nullptr;
  // The link takes a source, not a dataset, so the dataset is put behind the control's internal
  // source.
  FInternalListSource->SetDataSet(Value);
  FListLink->SetDataSource(FInternalListSource.get());
}

bool TQXSLookupControl::ReadOnly() const { return FDataLink->ReadOnly; }

void TQXSLookupControl::SetReadOnly(bool Value) { FDataLink->ReadOnly = Value; }

QVariant TQXSLookupControl::KeyValue() const
{
  // An array of one element is handed out as its element, the same shape OneOrArray gives for a
  // single key field.
  if (IsArray(FKeyValue)) {
    const QVariantList l = FKeyValue.toList();
    if (l.size() == 1)
      return l.first();
  }
  return FKeyValue;
}

void TQXSLookupControl::SetKeyValue(const QVariant& Value)
{
  if (KeyValuesEqual(FKeyValue, Value))
    return;
  // A plain value replaces only the first element of an array key: [3, 7] set to 5 becomes [5, 7].
  // Setting it to 3 never gets here, because KeyValuesEqual already finds the two equal.
  if (IsArray(FKeyValue) && !IsArray(Value)) {
    QVariantList l = FKeyValue.toList();
    if (l.isEmpty())
      l << Value;
    else
      l[0] = Value;
    FKeyValue = l;
  } else {
    FKeyValue = Value;
  }
  KeyValueChanged();
}

void TQXSLookupControl::EnsureNoCircularLink()
{
  // Refuses a list that depends on the data side, or a data side that depends on the list, since
  // each move in one would then set off the other.
  TDataSet* data = FDataLink->DataSet();
  TDataSet* list = FListLink->DataSet();
  if ((data && FListLink->DataSource() && data->IsLinkedTo(FListLink->DataSource())) ||
      (list && FDataLink->DataSource() && list->IsLinkedTo(FDataLink->DataSource())))
    throw EDatabaseError(QStringLiteral("Circular datalinks are not allowed"));
}

void TQXSLookupControl::UpdateDataFields()
{
  // The old pointers are dropped first, so a closed link or an empty name leaves no fields behind.
  FDataFields.clear();
  FKeyReceivingFields.clear();
  if (FDataLink->Active() && !FDataFieldName.isEmpty()) {
    EnsureNoCircularLink();
    FDataLink->DataSet()->GetFieldList(FDataFields, FDataFieldName);
    FKeyReceivingFields = FDataFields;
  }
  // Lookup mode needs exactly one data field, and that a lookup field. With "A;B" the control
  // writes A and B directly, whatever their kind.
  SetLookupMode(FDataFields.size() == 1 && FDataFields.first()->IsLookup());
  // A null field means that any of them may have changed, so the key is read anew.
  DataLinkChanged(nullptr);
}

void TQXSLookupControl::SetLookupMode(bool Value)
{
  if (Value == FLookupMode)
    return;
  if (Value) {
    // In this mode the control shows the lookup field but writes to the fields named in its
    // KeyFields, so the receiving fields differ from the data fields.
    TField* f = FDataLink->DataSet()->FieldByName(FDataFieldName);
    QList<TField*> keys;
    FDataLink->DataSet()->GetFieldList(keys, f->KeyFields);
    FLookupField = f;
    FKeyReceivingFields = keys;
    FDataFields = QList<TField*>{f};
    FKeyFieldName = f->LookupKeyFields;
    FLookupMode = true;
    FListSource = nullptr;
    FInternalListSource->SetDataSet(f->LookupDataSet);
    // The link is attached last. Attaching can call ListFieldsChanged, which reads the key name,
    // the mode and the lookup field set above.
    FListLink->SetDataSource(FInternalListSource.get());
  } else {
    // The list is detached while the lookup field is still set. The combo box answers that notice
    // by reading the lookup field's text for as long as the mode is on.
    FListLink->SetDataSource(nullptr);
    FLookupField = nullptr;
    FLookupMode = false;
    FKeyFieldName.clear();
    FInternalListSource->SetDataSet(nullptr);
    FKeyReceivingFields = FDataFields;
  }
}

void TQXSLookupControl::ListFieldsChanged()
{
  // The list stays inactive until all fields were found. If a name is missing, the exception
  // leaves it inactive, and the code that tests ListActive does not touch half-built field lists.
  FListActive = false;
  FKeyFields.clear();
  FListFields.clear();
  FListField = nullptr;
  if (!FListLink->Active() || FKeyFieldName.isEmpty())
    return;
  EnsureNoCircularLink();
  TDataSet* ds = FListLink->DataSet();
  ds->GetFieldList(FKeyFields, FKeyFieldName);
  for (const QString& n : SplitNames(FListFieldName)) {
    TField* f = ds->FindField(n);
    if (!f)
      throw EDatabaseError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), n));
    FListFields << f;
  }
  if (FLookupMode) {
    // The lookup result field is the one displayed and searched. It goes to the front when the
    // list names lack it: names "A;B" with result field C show C, A, B.
    FListField = ds->FieldByName(FLookupField->LookupResultField);
    if (!FListFields.contains(FListField))
      FListFields.prepend(FListField);
  } else {
    // Without list names the key fields themselves are shown, and an index outside the list falls
    // back to the first field.
    if (FListFields.isEmpty())
      FListFields = FKeyFields;
    FListField = FListFieldIndex >= 0 && FListFieldIndex < FListFields.size() ? FListFields[FListFieldIndex]
                                                                              : FListFields.first();
  }
  FListActive = true;
}

void TQXSLookupControl::DataLinkChanged(TField* Field)
{
  // A change in a field that does not carry the key is ignored. Without receiving fields the key
  // becomes null.
  if (!Field || FKeyReceivingFields.contains(Field)) {
    if (FKeyReceivingFields.isEmpty())
      SetKeyValue(QVariant());
    else
      SetKeyValue(OneOrArray(FieldValues(FKeyReceivingFields)));
  }
}

void TQXSLookupControl::KeyValueChanged()
{
  // The underline marks a key that changed while the record is being edited; an insert does not
  // show it. The font change also reaches changeEvent, where the derived controls work out their
  // height again.
  if (DataSource() && DataSource()->State() == dsEdit) {
    QFont f = FRememberedFont;
    f.setUnderline(true);
    setFont(f);
  }
}

void TQXSLookupControl::DataLinkEditingChanged()
{
  // Leaving dsEdit removes the underline. The hook below runs whatever the state.
  if (!DataSource() || DataSource()->State() != dsEdit)
    setFont(FRememberedFont);
  if (FEditingChangeHook)
    FEditingChangeHook();
}

// Without receiving fields the control holds the key itself. With them the values go to the
// fields, if the data link agrees to edit, and the control's own key follows through the link's
// record notice. Values and fields are paired in order up to the shorter list. OnClick runs even
// when the edit was refused.
void TQXSLookupControl::SelectKeyValue(const QVariant& Value)
{
  if (FKeyReceivingFields.isEmpty()) {
    SetKeyValue(Value);
  } else if (FDataLink->Edit()) {
    const QVariantList values = IsArray(Value) ? Value.toList() : QVariantList{Value};
    for (qsizetype i = 0; i < FKeyReceivingFields.size() && i < values.size(); ++i)
      FKeyReceivingFields[i]->SetValue(values[i]);
  }
  update();
  if (OnClick)
    OnClick(this);
}

// Moves the list dataset to the row of the current key, so callers must expect its current row to
// change. A null key, a missing dataset or an error during the search answers false.
bool TQXSLookupControl::LocateKey()
{
  const QVariant key = KeyValue();
  if (IsKeyNull(key) || !FListLink->DataSet())
    return false;
  try {
    return FListLink->DataSet()->Locate(FKeyFieldName, key, {});
  } catch (...) {
    return false;
  }
}

bool TQXSLookupControl::CanModify() const
{
  if (!FListActive || ReadOnly())
    return false;
  // Without a data source the control is a free picker and needs only an active list. With one it
  // must have receiving fields, and all of them must be modifiable.
  if (!DataSource())
    return true;
  if (FKeyReceivingFields.isEmpty())
    return false;
  for (TField* f : FKeyReceivingFields)
    if (!f->CanModify())
      return false;
  return true;
}

void TQXSLookupControl::ProcessSearchKey(QChar Key)
{
  if (!FListField || !(FListField->FieldKind == fkData || FListField->FieldKind == fkInternalCalc))
    return;
  // Text and small integer fields can be searched. For any other type the key is dropped without a
  // message.
  const TFieldType t = FListField->DataType;
  const bool numeric = t == ftSmallint || t == ftInteger || t == ftWord;
  if (t != ftString && !numeric)
    return;
  // Backspace and Escape drop the whole search text, not just its last character.
  if (Key == QChar(8) || Key == QChar(27)) {
    FSearchText.clear();
    return;
  }
  // Accepts the printable range of one-byte characters, 32 to 255.
  if (Key.unicode() < 32 || Key.unicode() > 255 || !CanModify())
    return;
  const qint64 now = LookupSearchClock();
  if (now - SearchTickCount > SearchPause)
    FSearchText.clear();
  // The time is noted before the length check, so characters typed beyond the limit are ignored
  // but still keep the search from expiring.
  SearchTickCount = now;
  if (FSearchText.size() >= MaxSearchText)
    return;
  const QString candidate = FSearchText + Key;
  try {
    QVariant value = candidate;
    if (numeric) {
      // Text that does not fit an int is searched as 0.
      bool ok = false;
      const int n = candidate.toInt(&ok);
      value = ok ? n : 0;
    }
    // Typed text that matches no row leaves the key as it is.
    if (FListLink->DataSet()->Locate(FListField->FieldName, value, TLocateOptions(loPartialKey | loCaseInsensitive)))
      SelectKeyValue(OneOrArray(FieldValues(FKeyFields)));
  } catch (...) {
  }
  // The character is kept even when no row matched, so the next one extends the same text until a
  // pause, Backspace or Escape clears it.
  FSearchText = candidate;
}

// ===========================================================================
// TQXSLookupListBox

TQXSLookupListBox::TQXSLookupListBox(QWidget* Parent) : TQXSLookupControl(Parent)
{
  resize(121, height());
  // Runs while the mouse is dragged outside the list. mouseMoveEvent starts it with an interval
  // that depends on the distance.
  FTimer = new QTimer(this);
  connect(FTimer, &QTimer::timeout, this, Guarded([this] { TimerScroll(); }));
  SetRowCount(7);
}

TQXSLookupListBox::~TQXSLookupListBox() = default;

int TQXSLookupListBox::RowHeight() const { return QFontMetrics(font()).height(); }

int TQXSLookupListBox::FrameHeight() const { return FBorderStyle == bsSingle ? 4 : 0; }

void TQXSLookupListBox::SetRowCount(int Value)
{
  // The height follows from the rows: 7 rows of 16 pixels with a border give 7 * 16 + 4 = 116. The
  // resize comes back through resizeEvent, which finds the same 7 rows in 116 pixels and changes
  // nothing more.
  FRowCount = qBound(1, Value, 100);
  resize(width(), FRowCount * RowHeight() + FrameHeight());
  ListDataChanged();
}

void TQXSLookupListBox::SetBorderStyle(TBorderStyle Value)
{
  if (Value == FBorderStyle)
    return;
  FBorderStyle = Value;
  SetRowCount(FRowCount);
}

void TQXSLookupListBox::SnapHeight()
{
  const int h = FRowCount * RowHeight() + FrameHeight();
  if (height() != h)
    resize(width(), h);
}

void TQXSLookupListBox::resizeEvent(QResizeEvent* Event)
{
  QWidget::resizeEvent(Event);
  // Rounds down to whole rows and then snaps the height to them. With rows of 16 pixels and a
  // border, 125 becomes (125 - 4) / 16 = 7 rows and so 116 pixels.
  const int rows = qMax(1, (height() - FrameHeight()) / qMax(1, RowHeight()));
  if (rows != FRowCount) {
    FRowCount = qMin(rows, 100);
    ListDataChanged();
  }
  SnapHeight();
}

void TQXSLookupListBox::changeEvent(QEvent* Event)
{
  QWidget::changeEvent(Event);
  // Another font means another row height; the number of rows is kept and the height adapts.
  if (Event->type() == QEvent::FontChange)
    SetRowCount(FRowCount);
}

void TQXSLookupListBox::KeyValueChanged()
{
  TQXSLookupControl::KeyValueChanged();
  // While FLockPosition is set, the dataset already stands on the chosen row and must not be
  // located again. Otherwise a key that is not found sends the list to its first row.
  if (ListActive() && !FLockPosition && !LocateKey())
    ListLinkDataSet()->First();
  FDisplayText = DisplayField() ? DisplayField()->DisplayText() : QString();
  ListDataChanged();
}

void TQXSLookupListBox::ListFieldsChanged()
{
  TQXSLookupControl::ListFieldsChanged();
  // KeyValueChanged finds the key in the new fields and ends in ListDataChanged itself; an
  // inactive list just has its rows cleared.
  if (ListActive())
    KeyValueChanged();
  else
    ListDataChanged();
}

void TQXSLookupListBox::ListDataChanged()
{
  TDataSet* ds = ListLinkDataSet();
  if (ListActive() && ds && ds->Active()) {
    // Loads records until the visible window is filled or the dataset has no more to give.
    while (ds->LoadedRecordCount() < FTop + FRowCount && ds->FetchMoreRecords()) {
    }
    const int cur = qMax(0, ds->CurrentRecordIndex());
    const int loaded = ds->LoadedRecordCount();
    // Shifts the window just enough to hold the current row. With 7 rows and the top at 0, current
    // row 9 moves the top to 9 - 7 + 1 = 3.
    if (cur < FTop)
      FTop = cur;
    else if (cur >= FTop + FRowCount)
      FTop = cur - FRowCount + 1;
    // Avoids blank rows below the last record. With 10 records loaded, 7 rows and the top at 5,
    // the top goes back to 3. FRecordIndex is worked out afterwards because it counts from the
    // final top.
    if (FTop > 0 && loaded - FTop < FRowCount)
      FTop = qMax(0, loaded - FRowCount);
    FRecordCount = qMax(0, qMin(FRowCount, loaded - FTop));
    FRecordIndex = cur - FTop;
    // False when the key is null and the dataset stands at its start, which makes the focus frame
    // go to the first row.
    FKeySelected = !(IsKeyNull(KeyValue()) && ds->Bof());
  } else {
    FTop = FRecordIndex = FRecordCount = 0;
    FKeySelected = false;
  }
  UpdateScrollBar();
  update();
}

void TQXSLookupListBox::UpdateScrollBar()
{
  TDataSet* ds = ListLinkDataSet();
  int pos = 0, max = 0;
  // The position is coarse: 0 at the first row, 4 at the last and 2 anywhere between. Rows that do
  // not fill the window leave the maximum at 0.
  if (FRecordCount == FRowCount && ds && ds->Active()) {
    max = 4;
    if (ds->Bof() || (FTop == 0 && FRecordIndex == 0))
      pos = 0;
    else if (ds->Eof() || (ds->AllRecordsLoaded() && FTop + FRecordIndex == ds->LoadedRecordCount() - 1))
      pos = 4;
    else
      pos = 2;
  }
  FScrollMax = max;
  if (pos != FScrollPos)
    FScrollPos = pos;
}

void TQXSLookupListBox::MoveSelection(int Delta, bool ToFirst, bool ToLast)
{
  if (!CanModify())
    return;
  // A move ends the typed search, so the next character starts a new one.
  SetSearchText(QString());
  TDataSet* ds = ListLinkDataSet();
  if (!ToFirst && !ToLast) {
    // the move starts from the key's row
    if (!LocateKey())
      KeyValueChanged();
  }
  {
    // Keeps KeyValueChanged from moving the dataset again while the new key is written. The lock
    // is released when the block ends, also by an exception, and the rows are refreshed after
    // that.
    const QScopedValueRollback locking(FLockPosition, true);
    if (ToFirst)
      ds->First();
    else if (ToLast)
      ds->Last();
    else
      ds->MoveBy(Delta);
    SelectKeyValue(OneOrArray(FieldValues(KeyFields())));
  }
  ListDataChanged();
}

void TQXSLookupListBox::SelectRowAt(int Y)
{
  TDataSet* ds = ListLinkDataSet();
  if (!ListActive() || !ds || FRecordCount == 0)
    return;
  // The position is held inside the control and the row inside the filled ones, so a press below
  // the last record takes the last record.
  const int row = qBound(0, qBound(0, Y, height() - 1) / qMax(1, RowHeight()), FRecordCount - 1);
  {
    const QScopedValueRollback locking(FLockPosition, true);
    // The move is relative to the current record. With the top at 3, row 3 hit and current record
    // 9, it is 3 + 3 - 9 = -3, which lands on record 6.
    ds->MoveBy(FTop + row - ds->CurrentRecordIndex());
    SelectKeyValue(OneOrArray(FieldValues(KeyFields())));
  }
  ListDataChanged();
}

void TQXSLookupListBox::ScrollCommand(int Command)
{
  TDataSet* ds = ListLinkDataSet();
  if (!ListActive() || !ds || !ds->Active())
    return;
  // Scrolling moves the dataset and leaves the key alone. The target lies just outside the window,
  // so that ListDataChanged shifts it: with the top at 5, 7 full rows and current record 8,
  // command 1 moves by 5 + 7 - 8 = 4 to record 12 and the top becomes 6.
  const int cur = ds->CurrentRecordIndex();
  switch (Command) {
  case 0: ds->MoveBy(FTop - cur - 1); break;
  case 1: ds->MoveBy(FTop + FRecordCount - cur); break;
  case 2: ds->MoveBy(FTop - cur - FRowCount); break;
  case 3: ds->MoveBy(FTop + FRecordCount - 1 - cur + FRowCount); break;
  case 4: ds->First(); break;
  case 5: ds->Last(); break;
  default: break;
  }
  ListDataChanged();
}

void TQXSLookupListBox::keyPressEvent(QKeyEvent* Event)
{
  bool handled = true;
  QX_GUARD({
    const bool move = CanModify();
    switch (Event->key()) {
    // A page is one row less than the window, so one row of the old page stays in view. The key is
    // consumed even when the control cannot be modified.
    case Qt::Key_PageUp:
      if (move)
        MoveSelection(-(FRowCount - 1));
      break;
    case Qt::Key_PageDown:
      if (move)
        MoveSelection(FRowCount - 1);
      break;
    case Qt::Key_End:
      if (move)
        MoveSelection(0, false, true);
      break;
    case Qt::Key_Home:
      if (move)
        MoveSelection(0, true, false);
      break;
    case Qt::Key_Left:
    case Qt::Key_Up:
      if (move)
        MoveSelection(-1);
      break;
    case Qt::Key_Right:
    case Qt::Key_Down:
      if (move)
        MoveSelection(1);
      break;
    case Qt::Key_Backspace: ProcessSearchKey(QChar(8)); break;
    // Clears the search but stays unhandled, so Escape also gets the default handling of QWidget.
    case Qt::Key_Escape:
      ProcessSearchKey(QChar(27));
      handled = false;
      break;
    default:
      if (!Event->text().isEmpty() && Event->text().at(0).isPrint())
        ProcessSearchKey(Event->text().at(0));
      else
        handled = false;
    }
  });
  if (!handled)
    QWidget::keyPressEvent(Event);
}

void TQXSLookupListBox::mousePressEvent(QMouseEvent* Event)
{
  QX_GUARD({
    if (Event->button() != Qt::LeftButton)
      return;
    SetSearchText(QString());
    if (!FPopup) {
      // The focus is taken before the selection. If it does not arrive, the press is dropped and
      // no row is chosen. A popup skips this because it never takes the focus.
      setFocus(Qt::MouseFocusReason);
      if (!hasFocus() && focusPolicy() != Qt::NoFocus && QApplication::focusWidget() != this)
        return;
    }
    if (!CanModify())
      return;
    FTracking = true;
    FMousePos = Event->position().toPoint().y();
    SelectRowAt(FMousePos);
  });
}

void TQXSLookupListBox::mouseDoubleClickEvent(QMouseEvent* Event)
{
  QX_GUARD({
    if (Event->button() != Qt::LeftButton || !CanModify())
      return;
    const int row = qBound(0, Event->position().toPoint().y(), height() - 1) / qMax(1, RowHeight());
    if (row == FRecordIndex && OnDblClick)
      OnDblClick(this);
  });
}

void TQXSLookupListBox::mouseMoveEvent(QMouseEvent* Event)
{
  QX_GUARD({
    if (!FTracking)
      return;
    const int y = Event->position().toPoint().y();
    FMousePos = y;
    int delta = 0, distance = 0;
    if (y < 0) {
      delta = -1;
      distance = -y;
    } else if (y >= height()) {
      delta = 1;
      distance = y - height() + 1;
    }
    if (delta == 0) {
      FTimer->stop();
      SelectRowAt(y);
    } else {
      FTimerDelta = delta;
      // The farther the mouse is outside, the faster the list scrolls: 1 pixel gives 185 ms, 10
      // pixels 50 ms, and from 14 pixels on the interval is 0.
      FTimer->start(qMax(0, 200 - 15 * distance));
    }
  });
}

void TQXSLookupListBox::TimerScroll()
{
  // Stops itself when tracking has ended in the meantime.
  if (!FTracking) {
    FTimer->stop();
    return;
  }
  TDataSet* ds = ListLinkDataSet();
  if (ds && ListActive()) {
    ds->MoveBy(FTimerDelta);
    SelectKeyValue(OneOrArray(FieldValues(KeyFields())));
  }
}

void TQXSLookupListBox::StopTracking()
{
  FTracking = false;
  FTimer->stop();
}

void TQXSLookupListBox::mouseReleaseEvent(QMouseEvent* Event)
{
  QX_GUARD({
    if (FTracking) {
      // Tracking ends first, then the row under the release point is selected, so the last
      // position counts even without a mouse move before it.
      StopTracking();
      SelectRowAt(Event->position().toPoint().y());
    }
  });
}

// One event scrolls one row, however far the wheel turned.
void TQXSLookupListBox::wheelEvent(QWheelEvent* Event) { QX_GUARD(ScrollCommand(Event->angleDelta().y() > 0 ? 0 : 1)); }

void TQXSLookupListBox::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  const QPalette pal = palette();
  p.fillRect(rect(), pal.base());
  const int rh = RowHeight();
  const int cw = QFontMetrics(font()).horizontalAdvance(u'0');
  // The column lines use the button colour unless it equals the background, where they would not
  // be seen.
  const QColor lineColor = pal.color(QPalette::Button) == pal.color(QPalette::Base) ? pal.color(QPalette::Dark)
                                                                                    : pal.color(QPalette::Button);
  TDataSet* ds = ListLinkDataSet();
  const bool drawRows = ListActive() && ds && ds->Active();
  for (int row = 0; row < FRowCount; ++row) {
    const QRect r(0, row * rh, width(), rh);
    if (!drawRows || row >= FRecordCount)
      continue;
    // From here to the call with -1 the fields answer for the row being drawn while the current
    // record stays where it is. The two calls belong together, so nothing may leave the loop body
    // between them.
    ds->SetDisplayRecord(FTop + row);
    const bool selected = KeyValuesEqual(OneOrArray(FieldValues(KeyFields())), KeyValue()) && !IsKeyNull(KeyValue());
    if (selected)
      p.fillRect(r, pal.highlight());
    p.setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
    int x = 0;
    const QList<TField*>& fields = ListFields();
    for (qsizetype i = 0; i < fields.size() && x < width(); ++i) {
      TField* f = fields[i];
      int w = width() - x;
      // The last column takes the rest of the width. The others follow their display width: with
      // digits 7 pixels wide, a width of 10 gives 7 * 11 + 4 = 81 pixels.
      if (i < fields.size() - 1) {
        int dw = f->GetDisplayWidth();
        if (MaxDisplayWidth() > 0 && dw > MaxDisplayWidth())
          dw = MaxDisplayWidth();
        // a character's room more than the digits it holds: capitals are wider ("AM")
        w = cw * (dw + 1) + 4;
      }
      DrawCell(p, QRect(x, r.top(), w, rh), f->DisplayText(), f->Alignment);
      x += w;
      if (i < fields.size() - 1) {
        p.save();
        p.setPen(lineColor);
        p.drawLine(x - 1, r.top(), x - 1, r.bottom());
        p.restore();
      }
    }
    ds->SetDisplayRecord(-1);
  }
  if (hasFocus() || FPopup) {
    const int row = FKeySelected ? FRecordIndex : 0;
    QStyleOptionFocusRect o;
    o.initFrom(this);
    o.rect = QRect(0, row * rh, width(), rh);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
  }
  // The frame is drawn last because the rows fill the full width and would cover it.
  if (FBorderStyle == bsSingle) {
    p.setPen(pal.color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

// ===========================================================================
// TPopupDataList

TPopupDataList::TPopupDataList(QWidget* Parent) : TQXSLookupListBox(Parent)
{
  FPopup = true;
  // The window is shown without activation or focus, so the keyboard stays with the combo box,
  // which forwards the keys.
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  SetBorderStyle(bsNone);
}

void TPopupDataList::mouseReleaseEvent(QMouseEvent* Event)
{
  // The base class selects the row under the mouse first. The handler then closes the list and
  // reads its key, so it must come second.
  TQXSLookupListBox::mouseReleaseEvent(Event);
  if (OnMouseUp)
    QX_GUARD(OnMouseUp(this, Event));
}

// ===========================================================================
// TQXSLookupComboBox

void ShowDropDownList(QWidget* Control, TPopupDataList* List, TDropDownAlign Align)
{
  QPoint at = Control->mapToGlobal(QPoint(0, Control->height()));
  const QScreen* scr = Control->screen();
  // Opens upwards when the list would pass the bottom of the screen. A control at 1000 with height
  // 24 and a list of 120 on a screen ending at 1079 would reach 1144, so the list goes to 880.
  if (scr && at.y() + List->height() > scr->availableGeometry().bottom())
    at.setY(Control->mapToGlobal(QPoint(0, 0)).y() - List->height());
  // The starting point lines up the left edges. A list of 200 under a control of 145 moves 55
  // pixels left for daRight and 27 for daCenter.
  if (Align == daRight)
    at.rx() -= List->width() - Control->width();
  else if (Align == daCenter)
    at.rx() -= (List->width() - Control->width()) / 2;
  List->move(at);
  List->show();
}

TQXSLookupComboBox::TQXSLookupComboBox(QWidget* Parent) : TQXSLookupControl(Parent)
{
  FDataList = new TPopupDataList(this);
  FDataList->hide();
  FDataList->OnMouseUp = [this](TPopupDataList* S, QMouseEvent* E) { ListMouseUp(S, E); };
  resize(145, height());
  ForceHeight();
}

TQXSLookupComboBox::~TQXSLookupComboBox() = default;

int TQXSLookupComboBox::ButtonWidth() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this); }

void TQXSLookupComboBox::ForceHeight()
{
  const int h = QFontMetrics(font()).height() + 4 + 4;
  setFixedHeight(h);
}

void TQXSLookupComboBox::changeEvent(QEvent* Event)
{
  QWidget::changeEvent(Event);
  if (Event->type() == QEvent::FontChange)
    ForceHeight();
}

void TQXSLookupComboBox::SetMaxDisplayWidth(int Value)
{
  TQXSLookupControl::SetMaxDisplayWidth(Value);
  FDataList->SetMaxDisplayWidth(Value);
}

void TQXSLookupComboBox::KeyValueChanged()
{
  TQXSLookupControl::KeyValueChanged();
  // In lookup mode the field itself supplies the text and no search is made. Otherwise the list
  // dataset is moved to the key, and a key that is not found shows as empty.
  if (LookupMode())
    FText = LookupField()->DisplayText();
  else if (ListActive() && LocateKey())
    FText = DisplayField()->DisplayText();
  else
    FText.clear();
  update();
}

void TQXSLookupComboBox::ListFieldsChanged()
{
  TQXSLookupControl::ListFieldsChanged();
  // The text depends on the list's rows as well, so it is read again even though the key stayed
  // the same.
  KeyValueChanged();
}

void TQXSLookupControl::ShowListDropDown(TPopupDataList* List, const QPalette& Palette, int Width, int Rows,
                                         TDropDownAlign Align)
{
  List->setPalette(Palette);
  List->setFont(font());
  List->resize(Width > 0 ? Width : width(), List->height());
  // A control that cannot be modified still opens its list, but no row can be chosen in it.
  List->SetReadOnly(!CanModify());
  List->SetRowCount(Rows);
  // Taken from the link because ListSource is null in lookup mode and when the list was given as a
  // dataset.
  List->SetListSource(ListLink()->DataSource());
  List->SetKeyField(KeyFieldName());
  QString names;
  for (TField* f : ListFields())
    names += f->FieldName + u';';
  List->SetListField(names);
  List->SetListFieldIndex(qMax(0, int(ListFields().indexOf(DisplayField()))));
  // The key comes last, as it is located through the source and fields set above.
  List->SetKeyValue(KeyValue());
  ShowDropDownList(this, List, Align);
}

void TQXSLookupComboBox::DropDown()
{
  if (FListVisible || !ListActive())
    return;
  // Runs before the list is filled, so a handler can still change the list's source or fields.
  if (OnDropDown)
    OnDropDown(this);
  ShowListDropDown(FDataList, palette(), DropDownWidth, DropDownRows, DropDownAlign);
  FListVisible = true;
  FListKeyed = false;
  update();
}

void TQXSLookupComboBox::CloseUp(bool Accept)
{
  // Makes a second call harmless, such as the one from focusOutEvent after the list was already
  // closed.
  if (!FListVisible)
    return;
  if (QWidget::mouseGrabber())
    QWidget::mouseGrabber()->releaseMouse();
  // Read before the list loses its source below. Detaching also keeps the hidden list from
  // following the dataset.
  const QVariant value = FDataList->KeyValue();
  FDataList->hide();
  FDataList->SetListSource(nullptr);
  FListVisible = false;
  FListKeyed = false;
  SetSearchText(QString());
  update();
  // The key is written after the list is closed and its flags are reset, so OnClick and OnCloseUp
  // find a closed combo box.
  if (Accept && CanModify())
    SelectKeyValue(value);
  if (OnCloseUp)
    OnCloseUp(this);
}

// Answers true when the key was used up. The order of the tests matters: Alt with an arrow opens
// or closes before the plain arrows are looked at, and an open list takes the remaining keys
// before the search does.
bool TQXSLookupComboBox::ComboKey(QKeyEvent* Event)
{
  const int key = Event->key();
  const bool alt = Event->modifiers() & Qt::AltModifier;
  if ((key == Qt::Key_Up || key == Qt::Key_Down) && alt) {
    if (FListVisible)
      CloseUp(true);
    else
      DropDown();
    return true;
  }
  if (!FListVisible && (key == Qt::Key_Up || key == Qt::Key_Down)) {
    if (CanModify()) {
      TDataSet* ds = ListLinkDataSet();
      // With the list closed the arrows step through its rows. A key that is not found chooses the
      // first row instead of moving from an unrelated one.
      if (!LocateKey())
        ds->First();
      else
        ds->MoveBy(key == Qt::Key_Up ? -1 : 1);
      SelectKeyValue(OneOrArray(FieldValues(KeyFields())));
    }
    return true;
  }
  if (FListVisible) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
      CloseUp(key != Qt::Key_Escape);
      return true;
    }
    QCoreApplication::sendEvent(FDataList, Event);
    // Marks that the user worked in the list by keyboard, which makes focusOutEvent accept the row
    // instead of dropping it.
    FListKeyed = true;
    return true;
  }
  if (key == Qt::Key_Backspace) {
    ProcessSearchKey(QChar(8));
    return true;
  }
  if (key == Qt::Key_Escape) {
    ProcessSearchKey(QChar(27));
    return false;
  }
  if (!Event->text().isEmpty() && Event->text().at(0).isPrint()) {
    ProcessSearchKey(Event->text().at(0));
    return true;
  }
  return false;
}

void TQXSLookupComboBox::keyPressEvent(QKeyEvent* Event)
{
  bool handled = false;
  QX_GUARD(handled = ComboKey(Event));
  if (!handled)
    QWidget::keyPressEvent(Event);
}

void TQXSLookupComboBox::mousePressEvent(QMouseEvent* Event)
{
  QX_GUARD({
    if (Event->button() != Qt::LeftButton)
      return;
    setFocus(Qt::MouseFocusReason);
    if (!hasFocus() && QApplication::focusWidget() != this && focusPolicy() != Qt::NoFocus && isVisible())
      return;
    if (FListVisible) {
      CloseUp(false);
      return;
    }
    if (ListActive()) {
      FTracking = true;
      // The whole control opens the list; the flag just tells whether the arrow is drawn pressed.
      FPressed = Event->position().x() >= width() - ButtonWidth();
      DropDown();
      update();
    }
  });
}

void TQXSLookupComboBox::mouseMoveEvent(QMouseEvent* Event)
{
  QX_GUARD({
    if (!FTracking)
      return;
    const QPoint g = Event->globalPosition().toPoint();
    if (FListVisible && FDataList->geometry().contains(g)) {
      // A drag that enters the list ends here and is replaced by a press sent to the list, which
      // then starts its own tracking from that point.
      StopTracking();
      const QPoint local = FDataList->mapFromGlobal(g);
      QMouseEvent press(QEvent::MouseButtonPress, local, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(FDataList, &press);
      return;
    }
    const bool over = rect().contains(Event->position().toPoint());
    if (over != FPressed) {
      FPressed = over;
      update();
    }
  });
}

void TQXSLookupComboBox::StopTracking()
{
  FTracking = false;
  if (FPressed) {
    FPressed = false;
    update();
  }
}

void TQXSLookupComboBox::mouseReleaseEvent(QMouseEvent* Event)
{
  // A release over the list accepts the row. Elsewhere the list stays open, so a simple click on
  // the combo box leaves it dropped down.
  QX_GUARD({
    const QPoint g = Event->globalPosition().toPoint();
    StopTracking();
    if (FListVisible && FDataList->geometry().contains(g))
      CloseUp(FDataList->rect().contains(FDataList->mapFromGlobal(g)));
  });
}

void TQXSLookupComboBox::ListMouseUp(TPopupDataList* Sender, QMouseEvent* Event)
{
  // A drag that began in the list and ends outside it closes the list without taking the row.
  if (Event->button() == Qt::LeftButton)
    CloseUp(Sender->rect().contains(Event->position().toPoint()));
}

void TQXSLookupComboBox::focusOutEvent(QFocusEvent* Event)
{
  QWidget::focusOutEvent(Event);
  // a row typed or walked to in the open list is what the user chose (Tab leaves with it);
  // a list only looked at is dropped
  QX_GUARD(CloseUp(FListKeyed));
}

void TQXSLookupComboBox::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  const QPalette pal = palette();
  QStyleOptionFrame frame;
  frame.initFrom(this);
  p.fillRect(rect(), pal.base());
  const int bw = ButtonWidth();
  const QRect textRect(2, 2, width() - bw - 4, height() - 4);
  // While the list is open the highlight belongs to it, so the text is drawn plain.
  const bool focused = hasFocus() && !FListVisible;
  if (focused)
    p.fillRect(textRect, pal.highlight());
  p.setPen(focused ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
  QString text = FText;
  // With a data source whose link is closed, the text is read from the lookup field instead of the
  // stored one.
  if (DataSource() && LookupField() && !DataLink()->Active())
    text = LookupField()->DisplayText();
  DrawCell(p, textRect, text, DisplayField() ? DisplayField()->Alignment : taLeftJustify);
  if (focused) {
    QStyleOptionFocusRect o;
    o.initFrom(this);
    o.rect = textRect;
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
  }
  QStyleOption arrow;
  arrow.initFrom(this);
  arrow.rect = QRect(width() - bw, 0, bw, height());
  if (!ListActive())
    arrow.state &= ~QStyle::State_Enabled;
  if (FPressed)
    arrow.state |= QStyle::State_Sunken;
  style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &p, this);
  p.setPen(pal.color(QPalette::Mid));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ===========================================================================
// Framework lookup controls

void ReopenLookupList(TDataSet* DataSet)
{
  // Datasets that are null, of another type or without a base table are left alone, so callers
  // need no check of their own.
  if (auto* q = qobject_cast<TQXSQuery*>(DataSet))
    if (q->BaseTable())
      ReopenDataSet(q);
}

TQXSDBLookupComboBox::TQXSDBLookupComboBox(QWidget* Parent) : TQXSLookupComboBox(Parent)
{
  FEditingChangeHook = [this] { EditingStateChanged(); };
}

// The hook is cleared before the base destructor detaches the links. A notice raised there would
// otherwise call into a part of the object that is already gone.
TQXSDBLookupComboBox::~TQXSDBLookupComboBox() { FEditingChangeHook = nullptr; }

TDataSet* TQXSDBLookupComboBox::ListDataSet() const
{
  // Follows the order in which the list can be defined: the lookup field's dataset, the list
  // source's, then one set directly.
  if (LookupMode())
    return LookupField() ? LookupField()->LookupDataSet.data() : nullptr;
  if (ListSource())
    return ListSource()->DataSet();
  return TQXSLookupControl::ListDataSet();
}

void TQXSDBLookupComboBox::SetListFiltered(bool Value)
{
  TDataSet* ds = ListDataSet();
  // Datasets outside EditFilteredLookups are never touched, and an unchanged filter is not set
  // again.
  if (!ds || EditFilteredLookups().IndexOf(ds) < 0 || ds->Filtered() == Value)
    return;
  TBookmark bm;
  // The filter change may move the current row, so it is bookmarked and found again. If the filter
  // hides it, the dataset stays where the change left it.
  if (ds->Active())
    bm = ds->GetBookmark();
  ds->SetFiltered(Value);
  try {
    if (!bm.isEmpty() && ds->BookmarkValid(bm))
      ds->GotoBookmark(bm);
  } catch (...) {
  }
}

void TQXSDBLookupComboBox::EditingStateChanged()
{
  const TDataSetState s = DataSource() ? DataSource()->State() : dsInactive;
  // The filter applies while a record is edited or inserted and is lifted in any other state.
  SetListFiltered(s == dsEdit || s == dsInsert);
}

void TQXSDBLookupComboBox::DropDown()
{
  // In browse state the filter is put on before the list opens, so the rows offered are already
  // the filtered ones.
  if (DataSource() && DataSource()->State() == dsBrowse)
    SetListFiltered(true);
  TQXSLookupComboBox::DropDown();
}

void TQXSDBLookupComboBox::CloseUp(bool Accept)
{
  TQXSLookupComboBox::CloseUp(Accept);
  // Tested after the base class has closed the list. An accepted choice may have put the record
  // into edit, and then the filter has to stay on.
  if (DataSource() && DataSource()->State() == dsBrowse)
    SetListFiltered(false);
}

void TQXSDBLookupComboBox::RefreshList()
{
  TDataSet* ds = ListDataSet();
  if (!ds)
    return;
  // Tables are refreshed in place, queries and client datasets with a provider are closed and
  // opened again. Other datasets are left as they are.
  if (qobject_cast<TTable*>(ds)) {
    ds->Refresh();
  } else if (qobject_cast<TQuery*>(ds) ||
             (qobject_cast<TClientDataSet*>(ds) && !static_cast<TClientDataSet*>(ds)->ProviderName().isEmpty())) {
    ds->Close();
    ds->Open();
  }
}

bool TQXSDBLookupComboBox::ComboKey(QKeyEvent* Event)
{
  // A read-only control keeps the base keys, where Backspace clears just the search text.
  if (ReadOnly())
    return TQXSLookupComboBox::ComboKey(Event);
  if (Event->key() == Qt::Key_Backspace) {
    if (DataSource() && DataSource()->DataSet()) {
      TDataSet* ds = DataSource()->DataSet();
      const TDataSetState s = ds->State();
      // The fields are cleared in an editing state, so the record is put into edit unless it
      // already accepts values.
      if (s != dsEdit && s != dsInsert && s != dsSetKey)
        ds->Edit();
      for (TField* f : DataFields()) {
        // A lookup field takes its value from its key fields, so those are cleared instead of the
        // field itself.
        if (f->IsLookup()) {
          QList<TField*> keys;
          ds->GetFieldList(keys, f->KeyFields);
          for (TField* k : keys)
            k->Clear();
        } else {
          f->Clear();
        }
      }
    } else {
      // Without a dataset to write to, the control's own key is emptied.
      SetKeyValue(QVariant());
    }
    return true;
  }
  if (Event->key() == Qt::Key_R && (Event->modifiers() & Qt::ControlModifier)) {
    RefreshList();
    return true;
  }
  return TQXSLookupComboBox::ComboKey(Event);
}

bool TQXSDBLookupComboBox::CanFocus() const
{
  // Asks with the first data field, or with null when the control has none.
  return QXSCanFocus(const_cast<TQXSDBLookupComboBox*>(this), DataFields().isEmpty() ? nullptr : DataFields().first());
}

void TQXSDBLookupComboBox::SetFocus() { QXSSetFocus(this); }

void TQXSDBLookupComboBox::focusInEvent(QFocusEvent* Event)
{
  TQXSLookupComboBox::focusInEvent(Event);
  QX_GUARD({
    if (ListDataSet() && toolTip().isEmpty()) {
      setToolTip(QStringLiteral("Ctrl+R atualiza lista"));
      FOwnHint = true;
    }
    ReopenLookupList(ListDataSet());
  });
}

void TQXSDBLookupComboBox::focusOutEvent(QFocusEvent* Event)
{
  if (FOwnHint) {
    setToolTip(QString());
    FOwnHint = false;
  }
  TQXSLookupComboBox::focusOutEvent(Event);
}

TQXSDBLookupListBox::TQXSDBLookupListBox(QWidget* Parent) : TQXSLookupListBox(Parent) {}

bool TQXSDBLookupListBox::CanFocus() const
{
  return QXSCanFocus(const_cast<TQXSDBLookupListBox*>(this), DataFields().isEmpty() ? nullptr : DataFields().first());
}

void TQXSDBLookupListBox::SetFocus() { QXSSetFocus(this); }

void TQXSDBLookupListBox::focusInEvent(QFocusEvent* Event)
{
  TQXSLookupListBox::focusInEvent(Event);
  // The list is given to ReopenLookupList whenever the control gains the focus.
  QX_GUARD(ReopenLookupList(ListLinkDataSet()));
}
