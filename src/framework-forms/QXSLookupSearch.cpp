/*
 * Implements a lookup box whose inner edit finds a row of a table by key or by typed text.
 * BuildQuery writes one of two statements, by key values or by the text, and RunQuery binds the
 * parameters and opens the query, which also serves as the list dataset for the drop-down. Key
 * presses and focus changes of the edit are passed to the owning control: typing turns the search
 * mode on, and leaving the edit runs the search, then fills the key fields, drops the list down or
 * refuses the text. FSearchMode, FListVisible and FFocusLeaving carry the state between these
 * steps, so their order matters. Boxes on one thread also share the rows they read by key during a
 * single links notification.
 */
#include "QXSLookupSearch.h"
#include "QXSBDE.h"
#include "QXSDictionary.h"
#include "db/LinksNotification.h"
#include "db/TDBDataSet.h"
#include "db/TDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "ui/Dialogs.h"
#include "ui/Forms.h"
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QScopedValueRollback>
#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>

namespace {

// Splits a ";" list into trimmed names and drops the blank ones: " A ;; B" gives "A" and "B".
QStringList SplitList(const QString& Names)
{
  QStringList r;
  for (const QString& n : Names.split(u';'))
    if (!n.trimmed().isEmpty())
      r << n.trimmed();
  return r;
}

// The key read open on a search key's query: the links notification it was made in (0: none)
// and its key values. Every search key alive on this thread has one, for the key reads one
// field group shares.
struct TKeyRead {
  quint64 Notification = 0;
  QVariantList Values;
};

// The map holds plain pointers and owns nothing. The constructor adds the key's entry and the
// destructor removes it, so another key walking the map meets live objects.
QHash<const TQXSLookupSearchKey*, TKeyRead>& KeyReads()
{
  static thread_local QHash<const TQXSLookupSearchKey*, TKeyRead> reads;
  return reads;
}

// Marks the read as unusable but keeps the entry. It must run before the query is closed or
// changed, or another key could copy rows that no longer match the stored values.
void ForgetKeyRead(const TQXSLookupSearchKey* Key)
{
  const auto it = KeyReads().find(Key);
  if (it != KeyReads().end())
    it->Notification = 0;
}

// The query opened: on its first row, its hint shown.
void ShowOpened(TQXSLookupSearchKey* Key)
{
  TQXSQuery* q = Key->Query();
  if (!q->IsEmpty()) {
    q->RecordCount();  // every row at once
    q->First();
  }
  if (!Key->HintField.isEmpty())
    if (TField* f = q->FindField(Key->HintField))
      Key->setToolTip(f->AsString());
}

// The query of a search key: it may open on given columns and rows without a statement.
class TSearchKeyQuery : public TQXSQuery {
public:
  using TQXSQuery::TQXSQuery;

  // Opens the query on a copied row. FGiven diverts the field definitions and the open to the
  // given data while Open runs; FPending lasts until the rows are fetched, which may come later.
  void OpenOnRows(const QList<TFieldDef>& Defs, const QList<QVariantList>& Rows)
  {
    // Closing comes first because InternalClose discards FRows and FPending, which are set just
    // below.
    Close();
    FDefs = Defs;
    FRows = Rows;
    FGiven = true;
    FPending = true;
    try {
      Open();
    } catch (...) {
      // After a failed open the flags must fall back, or the next ordinary open would take the
      // given columns instead of running its statement.
      FGiven = false;
      FPending = false;
      FRows.clear();
      throw;
    }
    FGiven = false;
  }

protected:
  void InternalOpen() override
  {
    if (FGiven)
      TDataSet::InternalOpen();
    else
      TQXSQuery::InternalOpen();
  }
  void InternalInitFieldDefs() override
  {
    if (!FGiven) {
      TQXSQuery::InternalInitFieldDefs();
      return;
    }
    FieldDefs()->Clear();
    for (const TFieldDef& d : FDefs)
      FieldDefs()->Add(d);
  }
  bool InternalFetch(int Max, QList<QVariantList>& Rows) override
  {
    // The given rows are handed over once; after that, fetching goes back to the ordinary query.
    if (!FPending)
      return TQXSQuery::InternalFetch(Max, Rows);
    FPending = false;
    Rows.append(std::move(FRows));
    FRows.clear();
    return false;
  }
  void InternalClose() override
  {
    FPending = false;
    FRows.clear();
    TQXSQuery::InternalClose();
  }

private:
  QList<TFieldDef> FDefs;
  QList<QVariantList> FRows;
  bool FGiven = false;
  bool FPending = false;
};

// Tells for which parameter types RunQuery converts the typed text to an integer instead of
// binding it as a string.
bool IsNumericParam(TFieldType T)
{
  switch (T) {
  case ftSmallint:
  case ftInteger:
  case ftWord:
  case ftBoolean:
  case ftFloat:
  case ftCurrency:
  case ftBCD: return true;
  default: return false;
  }
}

}  // namespace

// One list for the whole program, with lines of the form TABLE=condition. BuildQuery reads it when
// it writes a typed search, so a later change shows at the next build.
QStringList& LookupTableConditions()
{
  static QStringList list;
  return list;
}

// The first "=" parts the name from the condition, so the condition may hold others:
// "CLIENT=ACTIVE = 1" gives "ACTIVE = 1" for "client". The first matching line wins, and an empty
// result means no condition.
QString LookupTableCondition(const QString& TableName)
{
  for (const QString& line : LookupTableConditions()) {
    const qsizetype eq = line.indexOf(u'=');
    if (eq > 0 && line.left(eq).trimmed().compare(TableName.trimmed(), Qt::CaseInsensitive) == 0)
      return line.mid(eq + 1);
  }
  return QString();
}

// ===========================================================================
// TQXS_LSK_MaskEdit

TQXS_LSK_MaskEdit::TQXS_LSK_MaskEdit(TQXSLookupControl* Owner) : QLineEdit(Owner), FOwner(Owner) { setFrame(false); }

// The owner sees the key before the edit does; a key it consumes does not change the text.
void TQXS_LSK_MaskEdit::keyPressEvent(QKeyEvent* Event)
{
  if (FOwner && FOwner->InnerKeyPress(Event))
    Event->accept();
  else
    QLineEdit::keyPressEvent(Event);
}

// Here, as in the focus events, the edit handles the event first, so the owner finds its state
// already updated.
void TQXS_LSK_MaskEdit::keyReleaseEvent(QKeyEvent* Event)
{
  QLineEdit::keyReleaseEvent(Event);
  if (FOwner)
    FOwner->InnerKeyRelease(Event);
}

void TQXS_LSK_MaskEdit::focusInEvent(QFocusEvent* Event)
{
  QLineEdit::focusInEvent(Event);
  if (FOwner)
    FOwner->InnerFocusIn(Event);
}

void TQXS_LSK_MaskEdit::focusOutEvent(QFocusEvent* Event)
{
  QLineEdit::focusOutEvent(Event);
  if (FOwner)
    FOwner->InnerFocusOut(Event);
}

// ===========================================================================
// TQXSLookupSearchKey

TQXSLookupSearchKey::TQXSLookupSearchKey(QWidget* Parent) : TQXSLookupControl(Parent)
{
  FQuery = new TSearchKeyQuery(this);
  KeyReads().insert(this, {});
  // The data dictionary finds the key's field from its inner edit.
  static const bool redirected = [] {
    // Registered once, when the first key is created; controls of other kinds get null.
    AddControlFieldRedirect([](QObject* Control) -> QObject* {
      auto* edit = qobject_cast<TQXS_LSK_MaskEdit*>(Control);
      return edit ? qobject_cast<TQXSLookupSearchKey*>(edit->Owner()) : nullptr;
    });
    return true;
  }();
  Q_UNUSED(redirected);
  FEdit = new TQXS_LSK_MaskEdit(this);
  FEdit->setObjectName(QStringLiteral("x%1").arg(QDateTime::currentMSecsSinceEpoch()));
  setFocusProxy(FEdit);
  setFocusPolicy(Qt::ClickFocus);  // TabStop off: the inner edit takes the tab
  connect(FEdit, &QLineEdit::textChanged, this, Guarded([this] { EditChange(FEdit); }));
  resize(145, QFontMetrics(font()).height() + 8);
  setFixedHeight(QFontMetrics(font()).height() + 8);
  SetListDataSet(FQuery);
}

TQXSLookupSearchKey::~TQXSLookupSearchKey()
{
  // Teardown goes from the outside in: out of the shared map first, then the edit loses its owner,
  // then the list link lets go of the query, and last the query is closed and unprepared.
  KeyReads().remove(this);
  FEdit->DetachOwner();
  ReleaseListDataSet();
  FQuery->Close();
  if (FQuery->Prepared())
    FQuery->UnPrepareQuery();
}

int TQXSLookupSearchKey::ButtonWidth() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this); }

void TQXSLookupSearchKey::resizeEvent(QResizeEvent* Event)
{
  TQXSLookupControl::resizeEvent(Event);
  // One pixel is left around the edit for the frame that paintEvent draws, and the arrow keeps its
  // strip on the right: with a width of 145 and a button of 17 the edit gets 122. qMax keeps a
  // very narrow control from giving a negative width.
  FEdit->setGeometry(1, 1, qMax(0, width() - ButtonWidth() - 4 - 2), height() - 2);
}

void TQXSLookupSearchKey::changeEvent(QEvent* Event)
{
  TQXSLookupControl::changeEvent(Event);
  if (Event->type() == QEvent::EnabledChange)
    FEdit->setEnabled(isEnabled());
}

int TQXSLookupSearchKey::FieldCount() const { return FQuery->FieldCount(); }
QString TQXSLookupSearchKey::Text() const { return FEdit->text(); }
void TQXSLookupSearchKey::SetText(const QString& Value) { FEdit->setText(Value); }
// The same text again keeps the caret and the selection.
void TQXSLookupSearchKey::SetEditText(const QString& Value)
{
  if (FEdit->text() != Value)
    FEdit->setText(Value);
}

QString TQXSLookupSearchKey::SQLText() const { return FQuery->SQLText(); }

void TQXSLookupSearchKey::SetReadOnly(bool Value)
{
  TQXSLookupControl::SetReadOnly(Value);
  FEdit->setReadOnly(Value);
}

void TQXSLookupSearchKey::SetMaxDisplayWidth(int Value)
{
  TQXSLookupControl::SetMaxDisplayWidth(Value);
  if (FDataList)
    FDataList->SetMaxDisplayWidth(Value);
}

// The list is created at its first use, so FDataList may be null until a drop-down; it is a child
// of this control and is freed with it.
TPopupDataList* TQXSLookupSearchKey::DataList()
{
  if (!FDataList) {
    FDataList = new TPopupDataList(this);
    FDataList->hide();
    FDataList->SetMaxDisplayWidth(MaxDisplayWidth());
    FDataList->OnMouseUp = [this](TPopupDataList* S, QMouseEvent* E) { ListMouseUp(S, E); };
  }
  return FDataList;
}

void TQXSLookupSearchKey::SetEditMask(const QString& Value)
{
  FEditMask = Value;
  if (!Value.isEmpty())
    SetMaskActive(true);
}

// EditEnter puts the mask on and EditExit takes it off, so a text shown without focus is not bound
// to the mask's shape. An unchanged mask returns early and leaves the text alone.
void TQXSLookupSearchKey::SetMaskActive(bool Value)
{
  const QString mascara = Value ? FEditMask : QString();
  if (FEdit->inputMask() == mascara)
    return;
  // dropping the mask keeps the code the edit shows
  const QString texto = FEdit->text();
  FEdit->setInputMask(mascara);
  if (!Value)
    FEdit->setText(texto);
}

void TQXSLookupSearchKey::SetListTableName(const QString& Value)
{
  if (Value == FListTableName)
    return;
  FListTableName = Value;
  Reload();
}

void TQXSLookupSearchKey::SetFilter(const QString& Value)
{
  if (Value == FFilter)
    return;
  FFilter = Value;
  Reload();
}

// Text and values are compared together: the same filter with another parameter value must be read
// again. Both are stored before the single Reload, so the new text does not run with the old
// values.
void TQXSLookupSearchKey::SetFilter(const QString& Value, const QVariantMap& Params)
{
  if (Value == FFilter && Params == FFilterParams)
    return;
  FFilter = Value;
  FFilterParams = Params;
  Reload();
}

// Binds by name and passes over names the statement lacks. It has to run before each open, since
// BuildQuery replaces the statement and with it the parameters.
void TQXSLookupSearchKey::BindFilterParams()
{
  for (auto it = FFilterParams.cbegin(); it != FFilterParams.cend(); ++it)
    if (TParam* p = FQuery->Params()->FindParam(it.key()))
      p->SetValue(it.value());
}

void TQXSLookupSearchKey::SetKeyField(const QString& Value)
{
  // the query's columns follow the key and list fields: it is read again with the new ones
  if (Value != KeyFieldName())
    FQuery->Close();
  TQXSLookupControl::SetKeyField(Value);
  Reload();
}

void TQXSLookupSearchKey::SetListField(const QString& Value)
{
  if (Value == ListField())
    return;
  // Taken before the base class stores the new value: the first list field set does not start a
  // read, later changes do.
  const bool reload = !ListField().isEmpty();
  FQuery->Close();
  TQXSLookupControl::SetListField(Value);
  if (reload)
    Reload();
}

void TQXSLookupSearchKey::Loaded()
{
  // The flag must be cleared first, because Reload builds no query while Loading() is true.
  ComponentState &= ~TQXSComponentState(csLoading);
  Reload();
}

// List fields come first, then the key fields not yet among them: list "NAME;CODE" with key
// "CODE;BRANCH" gives "NAME,CODE,BRANCH". The keys must be selected because a chosen row is
// written back through them.
QString TQXSLookupSearchKey::SelectColumns() const
{
  QString cols = ListField();
  cols.replace(u';', u',');
  const QStringList items = cols.split(u',');
  for (const QString& k : SplitList(KeyFieldName()))
    if (!items.contains(k))
      cols += u',' + k;
  return cols;
}

// Writes and prepares the statement but does not open it; callers follow with RunQuery when they
// need rows. The database of the edited dataset goes before AlternateDBName.
void TQXSLookupSearchKey::BuildQuery()
{
  ForgetKeyRead(this);
  FQuery->Close();
  if (FQuery->Prepared())
    FQuery->UnPrepareQuery();
  QString db = AlternateDBName;
  if (auto* edited = qobject_cast<TDBDataSet*>(DataLink()->DataSet()))
    if (!edited->DatabaseName.isEmpty())
      db = edited->DatabaseName;
  FQuery->DatabaseName = db;

  QStringList sql;
  QString select = QStringLiteral("SELECT %1 FROM %2").arg(SelectColumns(), FListTableName);
  if (FQuery->DatabaseKind() == dkMSSQL)
    select += QStringLiteral(" (NOLOCK) ");
  sql << select;
  const QStringList listNames = SplitList(ListField());
  // Both conditions are needed, and RunQuery tests the same pair: it relies on the statement
  // having been built for the same mode, with the text or the key values as the first parameters.
  const bool typed = DataLink()->Editing() && FSearchMode;
  if (typed) {
    // The typed text is the one parameter; the comparison ignores case and accents.
    const QString field = ListFieldIndex() >= 0 && ListFieldIndex() < listNames.size() ? listNames[ListFieldIndex()]
                                                                                       : FirstFieldName(ListField());
    sql << QStringLiteral("WHERE QX_UNACCENT(CAST(%1 AS VARCHAR(255))) LIKE QX_UNACCENT(:TEXTO)").arg(field);
    if (!FFilter.isEmpty())
      sql << QStringLiteral("AND (") + FFilter + u')';
  } else {
    QString where = QStringLiteral("WHERE ");
    for (const QString& k : SplitList(KeyFieldName()))
      where += QStringLiteral("%1 = :%1 AND ").arg(k);
    where.remove(where.size() - 5, 4);
    if (!FFilter.isEmpty())
      where += QStringLiteral("AND (") + FFilter + u')';
    sql << where;
  }
  // The table's condition narrows typed searches and not the read by key, so a record that already
  // holds an excluded key still shows its text.
  if (typed) {
    const QString condition = LookupTableCondition(FListTableName);
    if (!condition.isEmpty())
      sql << QStringLiteral("AND ") + condition;
  }
  QString order = ListField();
  order.replace(u';', u',');
  sql << QStringLiteral("ORDER BY ") + order;
  FQuery->SQL = sql;
  if (!db.isEmpty())
    FQuery->PrepareQuery();
  FQueryBuilt = true;
}

// The length at which a typed text counts as complete, or 0 when no limit is known. Outside lookup
// mode it applies when the last data field and the first list field share a name and the data
// field is a string.
int TQXSLookupSearchKey::MaxTextLength() const
{
  if (LookupMode())
    return LookupField()->Size;
  TDataSet* ds = DataLink()->DataSet();
  if (ds && LastFieldName(DataField()) == FirstFieldName(ListField())) {
    TField* f = ds->FindField(LastFieldName(DataField()));
    if (f && f->DataType == ftString)
      return f->Size;
  }
  return 0;
}

// The text of the current row in the field ListFieldIndex picks; an index out of range falls back
// to the first list field. A closed or empty query and a null field give an empty text.
QString TQXSLookupSearchKey::ListText() const
{
  if (!FQuery->Active() || FQuery->IsEmpty())
    return QString();
  const QStringList names = SplitList(ListField());
  if (names.isEmpty())
    return QString();
  const QString name =
      ListFieldIndex() >= 0 && ListFieldIndex() < names.size() ? names[ListFieldIndex()] : names.first();
  TField* f = FQuery->FindField(name);
  return f && !f->IsNull() ? f->AsString() : QString();
}

// Binds and opens the statement BuildQuery left. In search mode the typed text is the parameter,
// otherwise the record's key values are; with nothing to look for, the query stays closed.
void TQXSLookupSearchKey::RunQuery()
{
  if (!FQueryBuilt)
    return;
  ForgetKeyRead(this);
  FQuery->Close();
  if (DataLink()->Editing() && FSearchMode) {
    if (FQuery->Params()->Count() == 0)
      return;
    TParam* p = FQuery->Params()->Items(0);
    QString bound;
    if (IsNumericParam(p->DataType)) {
      bool ok = false;
      const int n = FEdit->text().trimmed().toInt(&ok);
      // A text that is not a whole number searches for 0: "12" binds 12, "abc" binds 0.
      p->SetAsInteger(ok ? n : 0);
      bound = QString::number(ok ? n : 0);
    } else {
      const int max = MaxTextLength();
      QString text = FEdit->text();
      if (max > 0)
        text = text.left(max);
      // With Like, a text shorter than the limit searches by its beginning: for a limit of 6, "AB"
      // binds "AB%" while "ABCDEF" must match whole.
      if (Like && (max <= 0 || text.size() < max))
        text += u'%';
      p->SetAsString(text);
      bound = text;
    }
    BindFilterParams();
    // A bare "%" comes from an empty edit and would read the whole table, so the query stays
    // closed unless ListAll asked for it.
    if (bound != QLatin1String("%") || FListAll)
      OpenQuery();
    return;
  }
  try {
    const QList<TField*>& keys = KeyReceivingFields();
    bool anyNull = keys.isEmpty();
    QVariantList values;
    for (int i = 0; i < keys.size() && i < FQuery->Params()->Count(); ++i) {
      // Keys are bound by position: the statement names them ahead of the filter, in key field
      // order, so parameter 0 takes the first receiving field. The filter's parameters follow by
      // name.
      FQuery->Params()->Items(i)->AssignField(keys[i]);
      values << keys[i]->Value();
      if (keys[i]->IsNull())
        anyNull = true;
    }
    // One null key field is enough to mean no row: the edit is emptied and the query stays closed.
    if (anyNull) {
      SetEditText(QString());
      return;
    }
    BindFilterParams();
    // Another key of the same field group that read the same row in this notification of
    // the links gives it: its columns in this key's order, no statement run.
    const auto openFromGroup = [&] {
      const quint64 notification = LinksNotification();
      if (notification == 0 || !DataSource())
        return false;
      for (auto it = KeyReads().cbegin(); it != KeyReads().cend(); ++it) {
        const TQXSLookupSearchKey* other = it.key();
        TQXSQuery* read = other->FQuery;
        // Whatever decides which row is read must agree: data source, data fields, key fields,
        // table, filter and its values, database and key values. The list fields may differ, as
        // with one box showing the code and another the name.
        if (other == this || it->Notification != notification || other->DataSource() != DataSource() ||
            !read->Active() || other->DataField().compare(DataField(), Qt::CaseInsensitive) != 0 ||
            other->KeyFieldName() != KeyFieldName() ||
            other->FListTableName.compare(FListTableName, Qt::CaseInsensitive) != 0 || other->FFilter != FFilter ||
            other->FFilterParams != FFilterParams || read->DatabaseName != FQuery->DatabaseName ||
            it->Values != values || read->RecordCount() > 1)
          continue;
        QList<TFieldDef> defs;
        QVariantList row;
        QStringList names;
        for (const QString& name : SelectColumns().split(u',')) {
          const TFieldDef* def = read->FieldDefs()->Find(name);
          TField* field = read->FindField(name);
          // A column the other query lacks, or one named twice, makes its row unusable; the
          // cleared defs send the loop on to the next key.
          if (!def || !field || names.contains(def->Name, Qt::CaseInsensitive)) {
            defs.clear();
            break;
          }
          names << def->Name;
          defs << *def;
          if (!read->IsEmpty())
            row << read->FieldValueRef(field);
        }
        if (defs.isEmpty())
          continue;
        QList<QVariantList> rows;
        // An empty result is shared too: this query then opens with no rows, and the missing key
        // is not searched again.
        if (!read->IsEmpty())
          rows << row;
        static_cast<TSearchKeyQuery*>(FQuery)->OpenOnRows(defs, rows);
        ShowOpened(this);
        return true;
      }
      return false;
    };
    if (!openFromGroup())
      OpenQuery();
    // Recorded once the query is open, so later keys of the group can copy from it. Outside a
    // notification the number is 0, which openFromGroup turns down.
    KeyReads()[this] = {LinksNotification(), values};
    SetEditText(ListText());
  } catch (...) {
  }
}

void TQXSLookupSearchKey::OpenQuery()
{
  FQuery->Open();
  ShowOpened(this);
}

// Rebuilds and runs when the data link is ready. When it is not, a statement built earlier is run
// again, and without one nothing happens.
void TQXSLookupSearchKey::Reload()
{
  if (!Loading() && DataSource() && DataSource()->DataSet() && DataLink()->Active())
    BuildQuery();
  else if (!FQueryBuilt)
    return;
  RunQuery();
}

// A real change rebuilds the statement and so leaves the query closed until RunQuery. Setting the
// same value again, as each typed character does, leaves an open query untouched.
void TQXSLookupSearchKey::SetSearchMode(bool Value)
{
  if (Value == FSearchMode)
    return;
  FSearchMode = Value;
  BuildQuery();
}

// A null Field means the record as a whole. While it is being edited, such a change is followed
// only with the focus here, whereas a change of a single data field reads the row again.
void TQXSLookupSearchKey::DataLinkChanged(TField* Field)
{
  TQXSLookupControl::DataLinkChanged(Field);
  if (!FQueryBuilt || (!Field && !DataLink()->Editing())) {
    Reload();
    return;
  }
  if (!Field) {
    if (hasFocus() || FEdit->hasFocus())
      Reload();
    return;
  }
  if (!DataFields().isEmpty() && Field == DataFields().last()) {
    Reload();
    return;
  }
  // Another field of the group needs new parameter values only; the statement stays as it was
  // built.
  if ((DataField().toUpper() + u';').contains(Field->FieldName.toUpper() + u';'))
    RunQuery();
}

void TQXSLookupSearchKey::EditEnter(QObject*)
{
  SetMaskActive(true);
  FEdit->selectAll();
}

// Runs on textChanged, so texts set by code update FTextBlank as well. With an edit mask a single
// space also counts as blank.
void TQXSLookupSearchKey::EditChange(QObject*)
{
  const QString t = FEdit->text();
  FTextBlank = t.isEmpty() || (t == QLatin1String(" ") && !FEditMask.isEmpty());
  if (OnChange)
    OnChange(this);
}

// Handles the keys that act on the list or the record; false lets the key go on to EditKeyPress
// and the edit.
bool TQXSLookupSearchKey::EditKeyDown(QKeyEvent* Event)
{
  const int key = Event->key();
  if (key == Qt::Key_Delete) {
    if (ReadOnly())
      return true;
    if (DataLink()->Edit() && FEdit->hasSelectedText())
      SetSearchMode(true);
  }
  if (!DataLink()->Editing() || !ListActive())
    return false;
  const bool alt = Event->modifiers() & Qt::AltModifier;
  if ((key == Qt::Key_Up || key == Qt::Key_Down) && alt) {
    if (FListVisible)
      CloseUp(true);
    else
      DropDown();
    return true;
  }
  if (!FListVisible && (key == Qt::Key_Up || key == Qt::Key_Down)) {
    // The arrows step from the row of the current key. With a single row, or a key not found in
    // the list, the first row is taken instead.
    if (FQuery->RecordCount() != 1 && LocateKey())
      FQuery->MoveBy(key == Qt::Key_Up ? -1 : 1);
    else
      FQuery->First();
    // the typed text stays: it still names the matches the arrows walk
    const QVariantList values = FieldValues(KeyFields());
    // The key value has two shapes: a plain value for one key field, a list for several.
    // FillFromMatch does the same.
    SelectKeyValue(values.size() == 1 ? values.first() : QVariant(values));
    return true;
  }
  if (FListVisible && (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
                       key == Qt::Key_Home || key == Qt::Key_End)) {
    QCoreApplication::sendEvent(FDataList, Event);
    return true;
  }
  return false;
}

// True means the key is used up. False lets the edit insert the character itself, after the record
// has entered editing and the search mode is on.
bool TQXSLookupSearchKey::EditKeyPress(QChar& Key)
{
  if (FListVisible) {
    if (Key == QChar(13) || Key == QChar(27)) {
      CloseUp(Key == QChar(13));
      if (Key == QChar(27))
        FEdit->setFocus(Qt::OtherFocusReason);
      Key = QChar();
      return true;
    }
    // The key code is 0, so the list receives the character through the event's text alone.
    QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(Key));
    QCoreApplication::sendEvent(FDataList, &e);
    return true;
  }
  if (Key == QChar(27)) {
    FEdit->setText(ListText());
    FEdit->selectAll();
    Key = QChar();
    return true;
  }
  if (!DataLink()->Edit()) {
    Key = QChar();
    return true;
  }
  SetSearchMode(true);
  ProcessSearchKey(Key);
  return false;
}

// Runs before EditExit and sets FFocusLeaving for it. The search mode normally stays on here,
// because EditExit still has to search for the typed text.
void TQXSLookupSearchKey::EditFocusLost(QFocusEvent*)
{
  FFocusLeaving = QApplication::focusWidget() != FEdit;
  CloseUp(false);
  if (FFocusLeaving && !ComponentState.testFlag(csDesigning) && !Loading() && QApplication::focusWidget() == this)
    SetSearchMode(false);
}

// Completes the typed text, searches for it and acts on the count: none refuses the text, one
// fills the key, several drop the list down.
void TQXSLookupSearchKey::EditExit(QObject*)
{
  if (OnEditExit)
    OnEditExit(FEdit);
  if (FSearchMode && !FEdit->text().isEmpty() && CompletaComZerosEsq) {
    // Pads up to the length of the mask: six mask characters and "42" give "000042". This must
    // come before RunQuery, which binds the edit's text.
    const int zeros = int(FEditMask.size() - FEdit->text().size());
    if (zeros > 0)
      FEdit->setText(QString(zeros, u'0') + FEdit->text());
  }
  // A text erased by the user empties the key in the record too; fields already null are not
  // touched, so they raise no change.
  if (FSearchMode && FTextBlank && NullKeyFields)
    for (TField* f : KeyReceivingFields())
      if (!f->IsNull())
        f->Clear();
  if (!FSearchMode)
    Reload();
  RunQuery();

  // the refusal stays readable on the edit until its next exit check
  const bool recusa = FQuery->Active() && FQuery->IsEmpty() && !FTextBlank;
  FEdit->setProperty("ExitRefused", recusa);
  if (recusa) {
    MessageDlg(NotFoundMessage, mtError, mbOK);
    FEdit->setFocus(Qt::OtherFocusReason);
  }
  if (DataLink()->Editing() && FQuery->Active()) {
    const int rows = FQuery->RecordCount();
    if (rows > 1 && ShowList && ListActive()) {
      if (FEdit->text().isEmpty() && !DataFields().isEmpty())
        DataFields().last()->Clear();
      DropDown();
    } else if (rows == 1 && FSearchMode) {
      FillFromMatch();
    }
  } else if (!FQuery->Active() && DataLink()->Editing() && FFocusLeaving) {
    SetSearchMode(false);
  }
  if (FTextBlank)
    CloseUp(false);
  if (FListVisible) {
    RunQuery();
    if (FQuery->Active() && FQuery->RecordCount() == 1) {
      FillFromMatch();
      CloseUp(false);
    }
  }
  // a refused code keeps its mask: the focus is back for it to be typed again
  if (!recusa && !FEdit->hasFocus())
    SetMaskActive(false);
  FFocusLeaving = false;
}

// Key and text are taken before SelectKeyValue, since writing the key fields comes back through
// DataLinkChanged and may close or reread the query.
void TQXSLookupSearchKey::FillFromMatch()
{
  const QVariantList values = FieldValues(KeyFields());
  const QString text = ListText();
  SelectKeyValue(values.size() == 1 ? values.first() : QVariant(values));
  if (FFocusLeaving) {
    FEdit->setText(text);
    SetSearchMode(false);
  }
}

void TQXSLookupSearchKey::DropDown()
{
  if (FListVisible || !ListActive())
    return;
  // Called before the sizes are read, so a handler may still change DropDownWidth, DropDownRows or
  // the alignment.
  if (OnDropDown)
    OnDropDown(this);
  ShowListDropDown(DataList(), FEdit->palette(), DropDownWidth, DropDownRows, DropDownAlign);
  FListVisible = true;
  update();
}

void TQXSLookupSearchKey::ListAll()
{
  if (FListVisible || !ShowList || ReadOnly() || !DataLink()->Active())
    return;
  // DropDown refuses while the list is inactive, so it is activated first and the former state is
  // put back when no list opens.
  const bool ativa = ListActive();
  SetListActive(true);
  if (!CanModify() || !DataLink()->Edit()) {
    SetListActive(ativa);
    return;
  }
  SetSearchMode(true);
  {
    // Lets RunQuery accept an empty text for this one run; the flag falls back on leaving the
    // block, also after an exception. A text already in the edit still narrows the rows.
    const QScopedValueRollback todos(FListAll, true);
    RunQuery();
  }
  if (FQuery->Active() && !FQuery->IsEmpty())
    DropDown();
  else
    SetListActive(ativa);
}

// Closes the list; only with Accept, and when the key may be modified, is the chosen key written
// to the record.
void TQXSLookupSearchKey::CloseUp(bool Accept)
{
  if (!FListVisible)
    return;
  if (QWidget::mouseGrabber())
    QWidget::mouseGrabber()->releaseMouse();
  // Read while the list is still bound to its source; the unbinding and the key write below can
  // both change what it would return.
  const QVariant value = FDataList->KeyValue();
  // the row chosen shows its text, typed before or not
  const QString text = Accept ? ListText() : QString();
  FDataList->hide();
  FDataList->SetListSource(nullptr);
  FListVisible = false;
  update();
  SetSearchText(QString());
  if (Accept && CanModify()) {
    SelectKeyValue(value);
    FEdit->setText(text);
    FEdit->setFocus(Qt::OtherFocusReason);
    // The flag is set directly because SetSearchMode would rebuild the statement and close the
    // query.
    FSearchMode = false;
    SetListActive(false);
  }
  if (OnCloseUp)
    OnCloseUp(this);
}

// Releasing the left button inside the list accepts its row, outside it closes without a choice.
void TQXSLookupSearchKey::ListMouseUp(TPopupDataList* Sender, QMouseEvent* Event)
{
  if (Event->button() == Qt::LeftButton)
    CloseUp(Sender->rect().contains(Event->position().toPoint()));
}

// Either button closes an open list, or opens one over several rows already found. Otherwise the
// left button alone goes on to ListAll, which runs a search first.
void TQXSLookupSearchKey::mousePressEvent(QMouseEvent* Event)
{
  QX_GUARD({
    if (Event->button() != Qt::LeftButton && Event->button() != Qt::MiddleButton)
      return;
    if (Event->button() == Qt::LeftButton) {
      FEdit->setFocus(Qt::MouseFocusReason);
    }
    if (FListVisible) {
      CloseUp(false);
      return;
    }
    if (DataLink()->Editing() && FQuery->Active() && FQuery->RecordCount() > 1 && ShowList && ListActive()) {
      FPressed = Event->button() == Qt::LeftButton;
      DropDown();
    } else if (Event->button() == Qt::LeftButton) {
      FPressed = true;
      ListAll();
    }
  });
}

void TQXSLookupSearchKey::mouseReleaseEvent(QMouseEvent* Event)
{
  QX_GUARD({
    FPressed = false;
    const QPoint g = Event->globalPosition().toPoint();
    if (FListVisible && FDataList->geometry().contains(g))
      CloseUp(FDataList->rect().contains(FDataList->mapFromGlobal(g)));
    update();
  });
}

void TQXSLookupSearchKey::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  p.fillRect(rect(), FEdit->palette().base());
  QStyleOption arrow;
  arrow.initFrom(this);
  const int bw = ButtonWidth();
  arrow.rect = QRect(width() - bw, 0, bw, height());
  const bool active = ShowList && !ReadOnly() && DataLink()->Active() && CanModify();
  if (!active)
    arrow.state &= ~QStyle::State_Enabled;
  if (FPressed)
    arrow.state |= QStyle::State_Sunken;
  style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &p, this);
  p.setPen(palette().color(QPalette::Mid));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ===========================================================================
// The inner edit's keys and focus

bool TQXSLookupSearchKey::InnerKeyPress(QKeyEvent* Event)
{
  // Each key passes two stages: EditKeyDown for keys with an action, then EditKeyPress for a
  // character, where Enter, Escape and Backspace stand as 13, 27 and 8. Ctrl and Alt combinations
  // yield no character and are left to the edit.
  bool consumed = false;
  QChar typed;
  RunGuarded([&] {
    if (EditKeyDown(Event)) {
      consumed = true;
      return;
    }
    QChar key;
    switch (Event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: key = QChar(13); break;
    case Qt::Key_Escape: key = QChar(27); break;
    case Qt::Key_Backspace: key = QChar(8); break;
    default:
      if (!Event->text().isEmpty() && Event->text().at(0).isPrint() &&
          !(Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        key = Event->text().at(0);
    }
    if (key.isNull())
      return;
    QChar k = key;
    consumed = EditKeyPress(k);
    if (!consumed && k != key) {
      // the key was changed (a letter made upper case): that one goes in
      consumed = true;
      if (!k.isNull())
        typed = k;
    }
  });
  if (!typed.isNull())
    FEdit->insert(QString(typed));
  return consumed;
}

// Another window taking the activation (a message box, a dialog) is no leaving of the
// control: the focus stays in it within its own window, and comes back with the window.
void TQXSLookupSearchKey::InnerFocusIn(QFocusEvent* Event)
{
  if (Event && Event->reason() == Qt::ActiveWindowFocusReason)
    return;
  RunGuarded([&] { EditEnter(FEdit); });
}

void TQXSLookupSearchKey::InnerFocusOut(QFocusEvent* Event)
{
  if (Event && Event->reason() == Qt::ActiveWindowFocusReason)
    return;
  // The order is fixed: EditFocusLost sets FFocusLeaving, and EditExit reads it and resets it at
  // its end.
  RunGuarded([&] { EditFocusLost(Event); });
  RunGuarded([&] { EditExit(FEdit); });
}
