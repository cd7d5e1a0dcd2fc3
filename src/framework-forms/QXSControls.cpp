#include "QXSControls.h"
#include <QtCore/QScopedValueRollback>
#include <QtCore/QSignalBlocker>
#include <algorithm>
#include "QXSBDE.h"
#include "QXSMidas.h"
#include "QXSSQLUtils.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include "db/TTable.h"
#include "ui/Dialogs.h"
#include "ui/Forms.h"
#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <limits>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

// ===========================================================================
// TQXSDataSource

TQXSDataSource::TQXSDataSource(QObject* Owner) : TDataSource(Owner) {}

TQXSDataSource::~TQXSDataSource()
{
  for (TQXSDataSource* d : FDetailSources)
    d->FMasterSource = nullptr;
  FDetailSources.clear();
  if (FMasterSource)
    FMasterSource->FDetailSources.removeOne(this);
  FMasterSource = nullptr;
}

void TQXSDataSource::SetDataSet(TDataSet* Value)
{
  const TQXSComponentState inherited = csDesigning | csAncestor | csUpdating;
  if (!Value && (ComponentState & inherited) == inherited)
    return;
  TDataSource::SetDataSet(Value);
}

bool TQXSDataSource::DataSetActive() const
{
  return GetDataSet() && GetDataSet()->Active();
}

void TQXSDataSource::SetDataSetActive(bool Value)
{
  if (GetDataSet())
    GetDataSet()->SetActive(Value);
}

void TQXSDataSource::SetMasterSource(TQXSDataSource* Value)
{
  if (Value == FMasterSource)
    return;
  for (TQXSDataSource* s = Value; s; s = s->FMasterSource)
    if (s == this)
      throw EDatabaseError(QStringLiteral("Circular datalinks are not allowed"));
  if (FMasterSource)
    FMasterSource->FDetailSources.removeOne(this);
  FMasterSource = Value;
  if (FMasterSource)
    FMasterSource->FDetailSources.append(this);
}

// ===========================================================================
// TFieldDataLink

void TFieldDataLink::SetFieldName(const QString& Value)
{
  if (Value == FFieldName)
    return;
  FFieldName = Value;
  UpdateField();
}

bool TFieldDataLink::CanModify() const
{
  return !ReadOnly && FField && FField->CanModify();
}

void TFieldDataLink::Reset()
{
  if (OnDataChange)
    OnDataChange();
  FModified = false;
}

void TFieldDataLink::UpdateRecordNow()
{
  if (Active() && FModified)
    UpdateRecord();
}

void TFieldDataLink::Detach()
{
  OnDataChange = nullptr;
  OnEditingChange = nullptr;
  OnUpdateData = nullptr;
  OnActiveChange = nullptr;
  OnFocusControl = nullptr;
  SetDataSource(nullptr);
}

void TFieldDataLink::UpdateField()
{
  TField* f = nullptr;
  if (Active() && !FFieldName.isEmpty() && DataSet())
    f = DataSet()->FindField(FFieldName);
  FField = f;
  if (OnEditingChange)
    OnEditingChange();
  Reset();
}

void TFieldDataLink::ActiveChanged()
{
  UpdateField();
  if (OnActiveChange)
    OnActiveChange();
}

void TFieldDataLink::EditingChanged()
{
  if (OnEditingChange)
    OnEditingChange();
}

void TFieldDataLink::LayoutChanged()
{
  UpdateField();
}

void TFieldDataLink::RecordChanged(TField* Field)
{
  if (!Field || Field == FField)
    Reset();
}

void TFieldDataLink::UpdateData()
{
  if (FModified) {
    if (FField && OnUpdateData)
      OnUpdateData();
    FModified = false;
  }
}

void TFieldDataLink::FocusControl(TField* Field)
{
  if (Field && Field == FField && OnFocusControl)
    OnFocusControl();
}

// ===========================================================================
// TQXSDataLink

TQXSDataLink::TQXSDataLink(QWidget* Control, TFieldDataLink* Link) : FControl(Control), FLink(Link)
{
  if (!FLink)
    if (auto* aware = dynamic_cast<IQXSDataAware*>(Control))
      FLink = aware->GetDataLink();
  FUnderline = Control->font().underline();
  if (FLink) {
    FPreviousEditingChange = FLink->OnEditingChange;
    FLink->OnEditingChange = [this] { EditingChange(); };
  }
}

TQXSDataLink::~TQXSDataLink()
{
  if (FLink)
    FLink->OnEditingChange = FPreviousEditingChange;
}

void TQXSDataLink::SetUnderline(bool Value)
{
  QFont f = FControl->font();
  if (f.underline() == Value)
    return;
  f.setUnderline(Value);
  FControl->setFont(f);
}

void TQXSDataLink::MarkModified()
{
  if (FLink && FLink->DataSource() && FLink->DataSource()->State() == dsEdit)
    SetUnderline(true);
}

bool TQXSDataLink::Marked() const
{
  return FControl->font().underline() && !FUnderline;
}

void TQXSDataLink::EditingChange()
{
  if (!FLink->DataSource() || FLink->DataSource()->State() != dsEdit)
    SetUnderline(FUnderline);
  if (FPreviousEditingChange)
    FPreviousEditingChange();
}

// ===========================================================================
// Focus rule

bool DataSetIsPosting(TDataSet* DataSet)
{
  if (auto* q = qobject_cast<TQXSQuery*>(DataSet))
    return q->Posting();
  if (auto* t = qobject_cast<TQXSTable*>(DataSet))
    return t->Posting();
  if (auto* c = qobject_cast<TQXSClientDataSet*>(DataSet))
    return c->Posting();
  return false;
}

namespace {

// The tab widget and index of a page, or nullptr when the widget is no tab page.
QTabWidget* TabSheetOf(QWidget* W, int& Index)
{
  auto* stack = qobject_cast<QStackedWidget*>(W->parentWidget());
  if (!stack)
    return nullptr;
  auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
  if (!tabs)
    return nullptr;
  Index = tabs->indexOf(W);
  return Index >= 0 ? tabs : nullptr;
}

bool PlatformCanFocus(QWidget* Control)
{
  return Control->isEnabled() && Control->isVisible() && Control->focusPolicy() != Qt::NoFocus;
}

}  // namespace

bool ParentChainShowing(QWidget* Control)
{
  if (!Control->isEnabled() || Control->isHidden())
    return false;
  for (QWidget* p = Control->parentWidget(); p; p = p->parentWidget()) {
    if (!p->isEnabled())
      return false;
    int index = -1;
    if (QTabWidget* tabs = TabSheetOf(p, index)) {
      if (!tabs->isTabVisible(index))
        return false;
    } else if (p->isHidden()) {
      // A tab widget's own page stack shows whatever its current page is.
      const bool tabStack = qobject_cast<QStackedWidget*>(p) && qobject_cast<QTabWidget*>(p->parentWidget());
      if (!tabStack)
        return false;
    }
  }
  return true;
}

void ShowParentTabSheets(QWidget* Control)
{
  for (QWidget* p = Control->parentWidget(); p; p = p->parentWidget()) {
    int index = -1;
    if (QTabWidget* tabs = TabSheetOf(p, index))
      if (tabs->isTabVisible(index))
        tabs->setCurrentIndex(index);
  }
}

bool QXSCanFocus(QWidget* Control, TField* Field)
{
  if (!Field || !Field->DataSet() || !DataSetIsPosting(Field->DataSet()))
    return PlatformCanFocus(Control);
  return ParentChainShowing(Control);
}

bool QXSLineEditToEditState(QLineEdit* Edit, TFieldDataLink& Link, bool& Setting)
{
  if (Link.Editing())
    return true;
  const QString typed = Edit->text();
  const int cursor = Edit->cursorPosition();
  if (!Link.Edit()) {
    Link.Reset();
    return false;
  }
  Setting = true;
  Edit->setText(typed);
  Edit->setCursorPosition(cursor);
  Setting = false;
  return true;
}

bool QXSLineEditKey(QLineEdit* Edit, TFieldDataLink& Link, QKeyEvent* Event, bool Bound, bool EscapeNeedsChange,
                    const std::function<bool(QChar)>& Accept)
{
  if (Event->key() == Qt::Key_Escape && (!EscapeNeedsChange || Link.Modified())) {
    Link.Reset();
    Edit->selectAll();
    return true;
  }
  if (!QXSIsEditKey(Event) || Edit->isReadOnly() || !Bound)
    return false;
  const QString t = Event->text();
  if (Accept && !t.isEmpty() && t.at(0).isPrint() && !Accept(t.at(0))) {
    QApplication::beep();
    return true;
  }
  return !Link.Edit();
}

bool QXSIsEditKey(const QKeyEvent* Event)
{
  const QString t = Event->text();
  return (!t.isEmpty() && t.at(0).isPrint()) || Event->key() == Qt::Key_Backspace || Event->key() == Qt::Key_Delete ||
         Event->matches(QKeySequence::Paste) || Event->matches(QKeySequence::Cut);
}

void QXSSetFocus(QWidget* Control)
{
  if (!PlatformCanFocus(Control))
    ShowParentTabSheets(Control);
  Control->setFocus(Qt::OtherFocusReason);
}

namespace {

// Focuses a control whose field asks for it (validation errors while posting).
void FocusFromField(QWidget* Control, TField* Field)
{
  if (QXSCanFocus(Control, Field))
    QXSSetFocus(Control);
}

// The characters a field accepts from the keyboard.
bool IsValidChar(TField* Field, QChar C)
{
  switch (Field->DataType) {
  case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint:
    return C.isDigit() || C == u'+' || C == u'-';
  case ftFloat: case ftCurrency: case ftBCD:
    return C.isDigit() || C == u'+' || C == u'-' || C == u',' || C == u'.' || C == u'E' || C == u'e';
  default:
    return true;
  }
}

// Whether a text fills the positions of an edit mask: literals in place, required
// positions filled, every character of its class.
bool MaskTextValid(const QString& EditMask, const QString& Text)
{
  QString mask = EditMask;
  const QStringList parts = EditMask.split(u';');
  if (parts.size() >= 3)
    mask = parts.mid(0, parts.size() - 2).join(u';');
  else if (parts.size() == 2)
    mask = parts.at(0);
  int t = 0;
  for (int i = 0; i < mask.size(); ++i) {
    QChar m = mask.at(i);
    if (m == u'!' || m == u'>' || m == u'<')
      continue;
    bool literal = !QStringLiteral("09#LlAaCc&").contains(m);
    if (m == u'\\' && i + 1 < mask.size()) {
      m = mask.at(++i);
      literal = true;
    }
    if (t >= Text.size())
      return false;
    const QChar c = Text.at(t++);
    if (literal) {
      if (c != m)
        return false;
      continue;
    }
    const bool blank = c == u' ';
    const bool required = m == u'0' || m == u'L' || m == u'A' || m == u'C' || m == u'&';
    if (blank) {
      if (required)
        return false;
      continue;
    }
    switch (m.unicode()) {
    case u'0': case u'9': if (!c.isDigit()) return false; break;
    case u'#': if (!c.isDigit() && c != u'+' && c != u'-') return false; break;
    case u'L': case u'l': if (!c.isLetter()) return false; break;
    case u'A': case u'a': if (!c.isLetterOrNumber()) return false; break;
    default: break;
    }
  }
  return t == Text.size();
}

// The blank form of an edit mask (the mask formatted with an empty text).
QString BlankMaskText(const QString& EditMask)
{
  return DbConvert::FormatMaskText(EditMask, QString());
}

}  // namespace

// ===========================================================================
// TQXSLabel

TQXSLabel::TQXSLabel(QWidget* Parent) : QLabel(Parent) {}

void TQXSLabel::SetFocusControl(QWidget* Value)
{
  FFocusControl = Value;
  setBuddy(Value);
}

void TQXSLabel::SetFocusControlAlign(TQXSLabelAlign Value)
{
  FAlign = Value;
  SetFocusControlAligned(true);
}

int TQXSLabel::AlignedLeft() const
{
  QWidget* c = FFocusControl;
  return FAlign == caTop ? c->x() : c->x() - width() - 4;
}

int TQXSLabel::AlignedTop() const
{
  QWidget* c = FFocusControl;
  return FAlign == caTop ? c->y() - height() - 2 : c->y() + (c->height() - height()) / 2;
}

bool TQXSLabel::FocusControlAligned() const
{
  return FFocusControl && x() == AlignedLeft() && y() == AlignedTop();
}

void TQXSLabel::SetFocusControlAligned(bool)
{
  if (FFocusControl)
    move(AlignedLeft(), AlignedTop());
}

// ===========================================================================
// TQXSDBText

TQXSDBText::TQXSDBText(QWidget* Parent) : QLabel(Parent), FDataLink(this)
{
  FDataLink.OnDataChange = [this] { setText(Field() ? Field()->DisplayText() : QString()); };
}

// ===========================================================================
// TQXSDBEdit

TQXSDBEdit::TQXSDBEdit(QWidget* Parent) : QLineEdit(Parent), FDataLink(this)
{
  FDataLink.OnDataChange = [this] { DataChange(); };
  FDataLink.OnEditingChange = [this] { EditingChange(); };
  FDataLink.OnUpdateData = [this] { UpdateData(); };
  FDataLink.OnFocusControl = [this] { FocusFromField(this, Field()); };
  FMark = std::make_unique<TQXSDataLink>(this);
  connect(this, &QLineEdit::textChanged, this, Guarded([this] { Change(); }));
}

TQXSDBEdit::~TQXSDBEdit()
{
  FMark.reset();
  FDataLink.Detach();
}

void TQXSDBEdit::SetReadOnly(bool Value)
{
  FReadOnly = Value;
  FDataLink.ReadOnly = Value;
  EditingChange();
}

void TQXSDBEdit::DataChange()
{
  if (!DataSource())
    return;   // an unbound edit keeps what was typed
  FSetting = true;
  TField* f = Field();
  if (!f) {
    setText(QString());
  } else {
    const int max = f->DataType == ftString && f->Size > 0 ? f->Size : 32767;
    if (max != maxLength())   // setting it drops the selection
      setMaxLength(max);
    const QString t = hasFocus() || FDataLink.Editing() ? f->Text() : f->DisplayText();
    if (t != text())   // the same text keeps the selection
      setText(t);
  }
  FSetting = false;
}

void TQXSDBEdit::EditingChange()
{
  QLineEdit::setReadOnly(FReadOnly || (DataSource() && (!FDataLink.Active() || !Field() || !FDataLink.CanModify())));
}

void TQXSDBEdit::Change()
{
  if (FSetting || !DataSource() || !QXSLineEditToEditState(this, FDataLink, FSetting))
    return;
  FDataLink.Modified_();
  FMark->MarkModified();
}

void TQXSDBEdit::ValidateEdit()
{
  TField* f = Field();
  if (!f || f->EditMask.isEmpty())
    return;
  if (dynamic_cast<TDateTimeField*>(f) && text() == BlankMaskText(f->EditMask))
    return;
  if (!MaskTextValid(f->EditMask, text()))
    throw Exception(QStringLiteral("Valor de entrada inválido. Use a tecla Esc para abandonar as alterações"));
}

void TQXSDBEdit::UpdateData()
{
  ValidateEdit();
  TField* f = Field();
  const QString t = text();
  if (dynamic_cast<TDateTimeField*>(f) && !f->EditMask.isEmpty() && t == BlankMaskText(f->EditMask) &&
      !f->OnSetText)
    f->Clear();
  else
    f->SetText(t);
}

void TQXSDBEdit::DoExit()
{
  try {
    FDataLink.UpdateRecordNow();
  } catch (...) {
    selectAll();
    setFocus(Qt::OtherFocusReason);
    throw;
  }
  DataChange();
}

void TQXSDBEdit::keyPressEvent(QKeyEvent* Event)
{
  bool handled = false;
  QX_GUARD(handled = QXSLineEditKey(this, FDataLink, Event, DataSource() != nullptr, true, [this](QChar C) {
             TField* f = Field();
             return !f || IsValidChar(f, C);
           }));
  if (handled)
    Event->accept();
  else
    QLineEdit::keyPressEvent(Event);
}

void TQXSDBEdit::focusOutEvent(QFocusEvent* Event)
{
  QLineEdit::focusOutEvent(Event);
  QX_GUARD(DoExit());
}

// ===========================================================================
// TQXSDBMemo

TQXSDBMemo::TQXSDBMemo(QWidget* Parent) : QPlainTextEdit(Parent), FDataLink(this)
{
  FDataLink.OnDataChange = [this] { DataChange(); };
  FDataLink.OnUpdateData = [this] { Field()->SetAsString(toPlainText()); };
  FDataLink.OnFocusControl = [this] { FocusFromField(this, Field()); };
  FDataLink.OnEditingChange = [this] { setReadOnly(!FDataLink.Active() || !FDataLink.CanModify()); };
  FMark = std::make_unique<TQXSDataLink>(this);
  connect(this, &QPlainTextEdit::textChanged, this, Guarded([this] { Change(); }));
}

TQXSDBMemo::~TQXSDBMemo()
{
  FMark.reset();
  FDataLink.Detach();
}

void TQXSDBMemo::DataChange()
{
  FSetting = true;
  const QString t = Field() ? Field()->AsString() : QString();
  if (t != toPlainText())
    setPlainText(t);
  FSetting = false;
}

void TQXSDBMemo::Change()
{
  if (FSetting)
    return;
  if (!FDataLink.Editing()) {
    const QString typed = toPlainText();
    if (!FDataLink.Edit()) {
      FDataLink.Reset();
      return;
    }
    FSetting = true;
    setPlainText(typed);
    FSetting = false;
  }
  FDataLink.Modified_();
  FMark->MarkModified();
}

void TQXSDBMemo::DoExit()
{
  try {
    FDataLink.UpdateRecordNow();
  } catch (...) {
    setFocus(Qt::OtherFocusReason);
    throw;
  }
}

void TQXSDBMemo::keyPressEvent(QKeyEvent* Event)
{
  bool handled = false;
  QX_GUARD({
    if (Event->key() == Qt::Key_Escape && FDataLink.Modified()) {
      FDataLink.Reset();
      handled = true;
      return;
    }
    if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) && !WantReturns) {
      handled = true;
      return;
    }
    if (QXSIsEditKey(Event) && !isReadOnly() && !FDataLink.Edit())
      handled = true;
  });
  if (handled)
    Event->accept();
  else
    QPlainTextEdit::keyPressEvent(Event);
}

void TQXSDBMemo::focusOutEvent(QFocusEvent* Event)
{
  QPlainTextEdit::focusOutEvent(Event);
  QX_GUARD(DoExit());
}

// ===========================================================================
// TQXSDBCheckBox

TQXSDBCheckBox::TQXSDBCheckBox(QWidget* Parent) : QCheckBox(Parent), FDataLink(this)
{
  FDataLink.OnDataChange = [this] { DataChange(); };
  FDataLink.OnUpdateData = [this] { UpdateData(); };
  FDataLink.OnFocusControl = [this] { FocusFromField(this, Field()); };
  FMark = std::make_unique<TQXSDataLink>(this);
  connect(this, &QCheckBox::clicked, this, Guarded([this] { Click(); }));
}

TQXSDBCheckBox::~TQXSDBCheckBox()
{
  FMark.reset();
  FDataLink.Detach();
}

void TQXSDBCheckBox::DataChange()
{
  FSetting = true;
  TField* f = Field();
  bool on = false;
  if (f && !f->IsNull()) {
    if (f->DataType == ftBoolean)
      on = f->AsBoolean();
    else
      on = ValueChecked.split(u';').contains(f->Text(), Qt::CaseInsensitive);
  }
  setChecked(on);
  FSetting = false;
}

void TQXSDBCheckBox::UpdateData()
{
  TField* f = Field();
  if (f->DataType == ftBoolean)
    f->SetAsBoolean(isChecked());
  else
    f->SetText((isChecked() ? ValueChecked : ValueUnchecked).section(u';', 0, 0));
}

void TQXSDBCheckBox::Click()
{
  if (FSetting)
    return;
  if (!FDataLink.Edit()) {
    DataChange();
    return;
  }
  FDataLink.Modified_();
  FDataLink.UpdateRecordNow();
  FMark->MarkModified();
}

void TQXSDBCheckBox::SetCaption(const QString& Value)
{
  setText(Value);
  if (!Loading && !FWordWrap)
    AdjustWidth();
}

void TQXSDBCheckBox::SetWordWrap(bool Value)
{
  FWordWrap = Value;
  if (!Value)
    AdjustWidth();
}

void TQXSDBCheckBox::Loaded()
{
  Loading = false;
  if (!FWordWrap)
    AdjustWidth();
}

void TQXSDBCheckBox::AdjustWidth()
{
  resize(QFontMetrics(font()).horizontalAdvance(text()) + 21, height());
}

// ===========================================================================
// TQXSDBComboBox

TQXSDBComboBox::TQXSDBComboBox(QWidget* Parent) : QComboBox(Parent), FDataLink(this)
{
  setEditable(true);
  FDataLink.OnDataChange = [this] { DataChange(); };
  FDataLink.OnUpdateData = [this] { UpdateData(); };
  FDataLink.OnFocusControl = [this] { FocusFromField(this, Field()); };
  FMark = std::make_unique<TQXSDataLink>(this);
  connect(this, &QComboBox::currentTextChanged, this, Guarded([this] { Change(); }));
}

TQXSDBComboBox::~TQXSDBComboBox()
{
  FMark.reset();
  FDataLink.Detach();
}

void TQXSDBComboBox::SetStyle(TComboBoxStyle Value)
{
  FStyle = Value;
  FSetting = true;
  setEditable(Value == csDropDown);
  FSetting = false;
  DataChange();
}

void TQXSDBComboBox::SetItems(const QStringList& Items)
{
  FSetting = true;
  clear();
  addItems(Items);
  FSetting = false;
  DataChange();
}

void TQXSDBComboBox::DataChange()
{
  FSetting = true;
  const QString t = Field() ? Field()->Text() : QString();
  if (isEditable())
    setEditText(t);
  else
    setCurrentIndex(findText(t));
  FSetting = false;
}

void TQXSDBComboBox::UpdateData()
{
  const QString t = isEditable() || currentIndex() >= 0 ? currentText() : QString();
  Field()->SetText(t);
}

void TQXSDBComboBox::Change()
{
  if (FSetting)
    return;
  if (ReadOnly || !FDataLink.Edit()) {
    DataChange();
    return;
  }
  FDataLink.Modified_();
  FMark->MarkModified();
}

void TQXSDBComboBox::DoExit()
{
  try {
    FDataLink.UpdateRecordNow();
  } catch (...) {
    setFocus(Qt::OtherFocusReason);
    throw;
  }
}

void TQXSDBComboBox::keyPressEvent(QKeyEvent* Event)
{
  bool handled = false;
  QX_GUARD({
    if (FStyle != csDropDown && !ReadOnly && Event->key() == Qt::Key_Backspace && Field()) {
      TDataSet* ds = Field()->DataSet();
      const TDataSetState s = ds->State();
      if (s != dsEdit && s != dsInsert && s != dsSetKey)
        ds->Edit();
      Field()->Clear();
      handled = true;
    }
  });
  if (handled)
    Event->accept();
  else
    QComboBox::keyPressEvent(Event);
}

void TQXSDBComboBox::focusOutEvent(QFocusEvent* Event)
{
  QComboBox::focusOutEvent(Event);
  QX_GUARD(DoExit());
}

// ===========================================================================
// TQXSDBNavigator

class TQXSDBNavigator::TNavLink : public TDataLink {
public:
  explicit TNavLink(TQXSDBNavigator* Nav) : FNav(Nav) {}
protected:
  void ActiveChanged() override { FNav->UpdateButtons(); }
  void EditingChanged() override { FNav->UpdateButtons(); }
  void DataSetChanged() override { FNav->UpdateButtons(); }
private:
  TQXSDBNavigator* FNav;
};

TQXSDBNavigator::TQXSDBNavigator(QWidget* Parent) : QWidget(Parent), FLink(std::make_unique<TNavLink>(this))
{
  static const char* const hints[] = {"Primeiro", "Anterior", "Próximo", "Último", "Incluir",
                                      "Excluir", "Editar", "Gravar", "Cancelar", "Atualizar"};
  static const char* const glyphs[] = {"|<", "<", ">", ">|", "+", "-", "^", "✓", "x", "↻"};
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (int i = 0; i < 10; ++i) {
    auto* b = new QToolButton(this);
    b->setText(QString::fromUtf8(glyphs[i]));
    b->setToolTip(QString::fromUtf8(hints[i]));
    layout->addWidget(b);
    FButtons[i] = b;
    connect(b, &QToolButton::clicked, this, Guarded([this, i] { BtnClick(TNavigateBtn(i)); }));
  }
  UpdateButtons();
}

TQXSDBNavigator::~TQXSDBNavigator() = default;

TDataSource* TQXSDBNavigator::DataSource() const { return FLink->DataSource(); }

void TQXSDBNavigator::SetDataSource(TDataSource* Value)
{
  FLink->SetDataSource(Value);
  UpdateButtons();
}

QStringList TQXSDBNavigator::Hints() const
{
  QStringList out;
  for (QToolButton* b : FButtons)
    out << b->toolTip();
  return out;
}

void TQXSDBNavigator::UpdateButtons()
{
  TDataSet* ds = FLink->DataSet();
  const bool active = FLink->Active() && ds;
  const bool editing = FLink->Editing();
  const bool canModify = active && ds->CanModify();
  const bool upEnable = active && !ds->Bof();
  const bool downEnable = active && !ds->Eof();
  FButtons[nbFirst]->setEnabled(upEnable);
  FButtons[nbPrior]->setEnabled(upEnable);
  FButtons[nbNext]->setEnabled(downEnable);
  FButtons[nbLast]->setEnabled(downEnable);
  FButtons[nbInsert]->setEnabled(canModify);
  FButtons[nbDelete]->setEnabled(canModify && active && !(ds->Bof() && ds->Eof()));
  FButtons[nbEdit]->setEnabled(canModify && !editing);
  FButtons[nbPost]->setEnabled(canModify && editing);
  FButtons[nbCancel]->setEnabled(canModify && editing);
  FButtons[nbRefresh]->setEnabled(active);
}

void TQXSDBNavigator::BtnClick(TNavigateBtn Button)
{
  TDataSet* ds = FLink->DataSet();
  if (!ds || !FLink->Active())
    return;
  switch (Button) {
  case nbFirst: ds->First(); break;
  case nbPrior: ds->Prior(); break;
  case nbNext: ds->Next(); break;
  case nbLast: ds->Last(); break;
  case nbInsert: ds->Insert(); break;
  case nbDelete:
    if (!ConfirmDelete || MessageDlg(QStringLiteral("Excluir registro?"), mtConfirmation, mbOK | mbCancel) != mrCancel)
      ds->Delete();
    break;
  case nbEdit: ds->Edit(); break;
  case nbPost: ds->Post(); break;
  case nbCancel: ds->Cancel(); break;
  case nbRefresh: ds->Refresh(); break;
  }
  UpdateButtons();
}

// ===========================================================================
// EditFilteredLookups

void TDataSetList::Purge() const
{
  FList.removeIf([](const QPointer<TDataSet>& P) { return P.isNull(); });
}

void TDataSetList::Add(TDataSet* DataSet)
{
  Purge();
  FList.append(QPointer<TDataSet>(DataSet));
}

void TDataSetList::Remove(TDataSet* DataSet)
{
  const int i = IndexOf(DataSet);
  if (i >= 0)
    FList.removeAt(i);
}

int TDataSetList::IndexOf(TDataSet* DataSet) const
{
  Purge();
  for (int i = 0; i < FList.size(); ++i)
    if (FList.at(i).data() == DataSet)
      return i;
  return -1;
}

int TDataSetList::Count() const
{
  Purge();
  return FList.size();
}

TDataSet* TDataSetList::Items(int Index) const
{
  Purge();
  return FList.at(Index).data();
}

TDataSetList& EditFilteredLookups()
{
  static TDataSetList list;
  return list;
}

// ===========================================================================
// Grid

class TQXSDBGrid::TGridLink : public TDataLink {
public:
  explicit TGridLink(TQXSDBGrid* Grid) : FGrid(Grid) {}
protected:
  void ActiveChanged() override { FGrid->LinkActive(); }
  void DataSetChanged() override { FGrid->DataSetChanged(); }
  void DataSetScrolled(int) override { FGrid->DataSetScrolled(); }
  void LayoutChanged() override { FGrid->LinkActive(); }
  void RecordChanged(TField*) override { FGrid->DataSetScrolled(); }
  void EditingChanged() override { FGrid->DataSetChanged(); }
private:
  TQXSDBGrid* FGrid;
};

TField* TColumn::Field() const
{
  TDataSet* ds = FGrid ? FGrid->DataSet() : nullptr;
  return ds && ds->Active() && !FieldName.isEmpty() ? ds->FindField(FieldName) : nullptr;
}

void TColumn::SetVisible(bool Value)
{
  FVisible = Value;
  if (FGrid)
    FGrid->ApplyColumnLayout();
}

int TColumn::Index() const
{
  if (FGrid)
    for (int i = 0; i < FGrid->ColumnCount(); ++i)
      if (FGrid->Columns(i) == this)
        return i;
  return -1;
}

void TColumn::SetIndex(int Value)
{
  if (FGrid)
    FGrid->MoveColumn(Index(), Value);
}

void TColumn::SetWidth(int Value)
{
  Width = Value;
  if (FGrid)
    FGrid->ApplyColumnLayout();
}

TQXSDataSetModel::TQXSDataSetModel(TQXSDBGrid* Grid) : QAbstractTableModel(Grid), FGrid(Grid) {}

int TQXSDataSetModel::rowCount(const QModelIndex& Parent) const
{
  return Parent.isValid() ? 0 : FRows;
}

int TQXSDataSetModel::columnCount(const QModelIndex& Parent) const
{
  return Parent.isValid() ? 0 : FGrid->ColumnCount();
}

QVariant TQXSDataSetModel::data(const QModelIndex& Index, int Role) const
{
  if (Role != Qt::DisplayRole && Role != Qt::TextAlignmentRole)
    return QVariant();
  TDataSet* ds = FGrid->DataSet();
  if (!ds || !ds->Active() || Index.row() >= ds->LoadedRecordCount())
    return QVariant();
  TField* f = FGrid->Columns(Index.column())->Field();
  if (!f)
    return QVariant();
  if (Role == Qt::TextAlignmentRole) {
    const int h = f->Alignment == taRightJustify ? Qt::AlignRight : f->Alignment == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    return int(h | Qt::AlignVCenter);
  }
  QString text;
  QX_GUARD({
    ds->SetDisplayRecord(Index.row());
    try {
      text = f->DisplayText();
    } catch (...) {
      ds->SetDisplayRecord(-1);
      throw;
    }
    ds->SetDisplayRecord(-1);
  });
  return text;
}

QVariant TQXSDataSetModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
  if (Orientation == Qt::Vertical) {
    TDataSet* ds = FGrid->DataSet();
    if (Role == Qt::DisplayRole && ds && ds->Active() && ds->CurrentRecordIndex() == Section)
      return QStringLiteral("▶");
    return Role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
  }
  if (Section < 0 || Section >= FGrid->ColumnCount())
    return QVariant();
  const TColumnTitle& t = FGrid->Columns(Section)->Title;
  switch (Role) {
  case Qt::DisplayRole: return t.Caption;
  case Qt::FontRole: return t.Font;
  case Qt::ForegroundRole: return t.Color.isValid() ? QVariant(t.Color) : QVariant();
  default: return QVariant();
  }
}

bool TQXSDataSetModel::canFetchMore(const QModelIndex& Parent) const
{
  TDataSet* ds = FGrid->DataSet();
  if (Parent.isValid() || !ds || !ds->Active())
    return false;
  return ds->LoadedRecordCount() > FRows || !ds->AllRecordsLoaded();
}

void TQXSDataSetModel::fetchMore(const QModelIndex& Parent)
{
  if (Parent.isValid())
    return;
  TDataSet* ds = FGrid->DataSet();
  if (!ds || !ds->Active())
    return;
  QX_GUARD({
    if (ds->LoadedRecordCount() <= FRows)
      ds->FetchMoreRecords();
  });
  RowsChanged();
}

void TQXSDataSetModel::Reset()
{
  beginResetModel();
  TDataSet* ds = FGrid->DataSet();
  FRows = ds && ds->Active() ? ds->LoadedRecordCount() : 0;
  endResetModel();
}

void TQXSDataSetModel::RowsChanged()
{
  TDataSet* ds = FGrid->DataSet();
  const int n = ds && ds->Active() ? ds->LoadedRecordCount() : 0;
  if (n > FRows) {
    beginInsertRows(QModelIndex(), FRows, n - 1);
    FRows = n;
    endInsertRows();
  } else if (n < FRows) {
    Reset();
    return;
  }
  if (FRows > 0)
    emit dataChanged(index(0, 0), index(FRows - 1, std::max(0, columnCount() - 1)));
  emit headerDataChanged(Qt::Vertical, 0, std::max(0, FRows - 1));
}

void TQXSDataSetModel::TitlesChanged()
{
  if (columnCount() > 0)
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

TQXSDBGrid::TQXSDBGrid(QWidget* Parent)
    : QTableView(Parent), FLink(std::make_unique<TGridLink>(this)), FModel(new TQXSDataSetModel(this))
{
  FTitleFont = horizontalHeader()->font();
  setModel(FModel);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSortingEnabled(false);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setSectionsMovable(true);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this,
          Guarded([this](int Section, int, int NewSize) { SectionResized(Section, NewSize); }));
  connect(horizontalHeader(), &QHeaderView::sectionMoved, this,
          Guarded([this](int, int OldVisual, int NewVisual) { SectionMoved(OldVisual, NewVisual); }));
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, Guarded([this](int Section) {
            TitleClick(Section, QApplication::keyboardModifiers() & Qt::ControlModifier);
          }));
  setMouseTracking(true);
  connect(selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
          Guarded([this](const QModelIndex& Current, const QModelIndex&) { ColumnEnter(Current.column()); }));
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          Guarded([this](const QModelIndex& Current, const QModelIndex&) { CurrentRowChanged(Current); }));
}

TQXSDBGrid::~TQXSDBGrid()
{
  FLink->SetDataSource(nullptr);
}

TDataSource* TQXSDBGrid::DataSource() const { return FLink->DataSource(); }

void TQXSDBGrid::SetDataSource(TDataSource* Value)
{
  FLink->SetDataSource(Value);
  LinkActive();
}

TDataSet* TQXSDBGrid::DataSet() const { return FLink->DataSet(); }

TColumn* TQXSDBGrid::AddColumn(const QString& FieldName, const QString& Caption)
{
  if (FDefaultColumns) {
    FColumns.clear();
    FDefaultColumns = false;
  }
  auto c = std::make_unique<TColumn>();
  c->FGrid = this;
  c->FieldName = FieldName;
  c->Title.Caption = Caption.isEmpty() ? FieldName : Caption;
  c->Title.Font = FTitleFont;
  TColumn* out = c.get();
  FColumns.push_back(std::move(c));
  FModel->Reset();
  ApplyColumnLayout();
  return out;
}

void TQXSDBGrid::MoveColumn(int From, int To)
{
  const int n = ColumnCount();
  if (From < 0 || From >= n)
    return;
  To = std::clamp(To, 0, n - 1);
  if (From == To)
    return;
  auto c = std::move(FColumns[From]);
  FColumns.erase(FColumns.begin() + From);
  FColumns.insert(FColumns.begin() + To, std::move(c));
  const QScopedValueRollback laying(FLayingOut, true);
  FModel->Reset();
  ApplyColumnLayout();
}

void TQXSDBGrid::ApplyColumnLayout()
{
  const QScopedValueRollback laying(FLayingOut, true);
  for (int i = 0; i < ColumnCount(); ++i) {
    setColumnHidden(i, !FColumns[i]->Visible());
    if (FColumns[i]->Width > 0)
      setColumnWidth(i, FColumns[i]->Width);
  }
}

void TQXSDBGrid::SectionResized(int Section, int NewSize)
{
  if (FLayingOut || NewSize <= 0 || Section < 0 || Section >= ColumnCount() || isColumnHidden(Section))
    return;
  FColumns[Section]->Width = NewSize;
}

// A title dragged to another place: the header's order goes back to the columns' order and
// the column itself moves, so column N is always section N.
void TQXSDBGrid::SectionMoved(int OldVisual, int NewVisual)
{
  if (FLayingOut)
    return;
  {
    const QScopedValueRollback laying(FLayingOut, true);
    const QSignalBlocker block(horizontalHeader());
    horizontalHeader()->moveSection(NewVisual, OldVisual);
  }
  MoveColumn(OldVisual, NewVisual);
}

void TQXSDBGrid::BuildDefaultColumns()
{
  FColumns.clear();
  FSortedColumns.clear();
  TDataSet* ds = DataSet();
  if (!ds || !ds->Active())
    return;
  for (int i = 0; i < ds->FieldCount(); ++i) {
    TField* f = ds->Fields(i);
    if (!f->Visible)
      continue;
    auto c = std::make_unique<TColumn>();
    c->FGrid = this;
    c->FieldName = f->FieldName;
    c->Title.Caption = f->DisplayName();
    c->Title.Font = FTitleFont;
    FColumns.push_back(std::move(c));
  }
  ApplyColumnLayout();
}

void TQXSDBGrid::LinkActive()
{
  if (FDefaultColumns) {
    FMarksShown = false;
    BuildDefaultColumns();
  }
  FModel->Reset();
  ApplyColumnLayout();
  if (FSortColumns && !FMarksShown)
    MostraOrdenacao(true);
  DataSetScrolled();
}

void TQXSDBGrid::DataSetChanged()
{
  FModel->Reset();
  ApplyColumnLayout();
  DataSetScrolled();
}

void TQXSDBGrid::DataSetScrolled()
{
  FModel->RowsChanged();
  TDataSet* ds = DataSet();
  if (!ds || !ds->Active())
    return;
  const int row = ds->CurrentRecordIndex();
  if (row < 0 || row >= FModel->rowCount() || currentIndex().row() == row)
    return;
  FSyncing = true;
  const int col = std::max(0, currentIndex().column());
  selectionModel()->setCurrentIndex(FModel->index(row, col), MultiSelect && NewMultiSelect
                                                                  ? QItemSelectionModel::NoUpdate
                                                                  : QItemSelectionModel::ClearAndSelect |
                                                                        QItemSelectionModel::Rows);
  FSyncing = false;
}

void TQXSDBGrid::CurrentRowChanged(const QModelIndex& Current)
{
  TDataSet* ds = DataSet();
  if (FSyncing || !Current.isValid() || !ds || !ds->Active())
    return;
  const int distance = Current.row() - ds->CurrentRecordIndex();
  if (distance == 0)
    return;
  try {
    ds->MoveBy(distance);
  } catch (...) {
    // The move was refused: the current row goes back to the data set's record.
    DataSetScrolled();
    throw;
  }
}

QList<int> TQXSDBGrid::SelectedRows() const
{
  QList<int> out;
  for (const QModelIndex& i : selectionModel()->selectedRows())
    out << i.row();
  std::sort(out.begin(), out.end());
  return out;
}

void TQXSDBGrid::SetSortColumns(bool Value)
{
  FSortColumns = Value;
  if (Value && !FMarksShown)
    MostraOrdenacao(true);
}

void TQXSDBGrid::Loaded()
{
  ComponentState &= ~TQXSComponentState(csLoading);
  if (FSortColumns && !FMarksShown)
    MostraOrdenacao(true);
}

QString TQXSDBGrid::ComponentID()
{
  QString id;
  if (OnComponentID)
    OnComponentID(this, id);
  else
    id = (window() ? window()->objectName() : QString()) + u'.' + objectName();
  return id;
}

bool TQXSDBGrid::CanSort() const
{
  if ((ComponentState & csDesigning) || !FSortColumns)
    return false;
  TDataSet* ds = DataSet();
  if (!ds || !ds->Active())
    return false;
  return qobject_cast<TTable*>(ds) || qobject_cast<TQXSQuery*>(ds) || qobject_cast<TQXSClientDataSet*>(ds);
}

QString TQXSDBGrid::GetSortText() const
{
  TDataSet* ds = DataSet();
  QString s;
  if (auto* t = qobject_cast<TTable*>(ds))
    s = t->IndexFieldNames();
  else if (qobject_cast<TQXSQuery*>(ds))
    GetSQLOrderBy(ds, s);
  else if (auto* c = qobject_cast<TQXSClientDataSet*>(ds))
    s = c->IndexFieldNames();
  while (s.contains(QLatin1String(" ;")) || s.contains(QLatin1String("; "))) {
    s.replace(QLatin1String(" ;"), QLatin1String(";"));
    s.replace(QLatin1String("; "), QLatin1String(";"));
  }
  return s.trimmed().toUpper();
}

void TQXSDBGrid::SetSortText(const QString& Value)
{
  TDataSet* ds = DataSet();
  if (auto* t = qobject_cast<TTable*>(ds))
    t->SetIndexFieldNames(Value);
  else if (qobject_cast<TQXSQuery*>(ds))
    SetSQLOrderBy(ds, Value);
  else if (auto* c = qobject_cast<TQXSClientDataSet*>(ds))
    c->SetIndexFieldNames(Value);
  if (ds && ds->Filtered())
    ds->SetFiltered(true);
}

namespace {
QString AfterFirstDot(const QString& S)
{
  return S.mid(S.indexOf(u'.') + 1);
}
}  // namespace

QString TQXSDBGrid::SortItemName(TField* Field) const
{
  TDataSet* ds = DataSet();
  TField* f = Field;
  if (f->Calculated()) {
    QString origin = f->Origin;
    if (origin.count(u'.') == 2)
      origin = AfterFirstDot(origin);
    f = origin.isEmpty() ? nullptr : ds->FindField(AfterFirstDot(origin));
    if (!f)
      return QString();
  }
  QString item;
  if (auto* q = qobject_cast<TQuery*>(ds)) {
    const QString list = GetSortText();
    if (!q->RequestLive && (list.isEmpty() || list.at(0).isDigit()))
      item = QString::number(f->FieldNo());
    else
      item = f->Origin;
  }
  if (item.isEmpty())
    item = f->FullName();
  if (item.count(u'.') >= 2)
    item = AfterFirstDot(item);
  return item.toUpper();
}

int TQXSDBGrid::FindSortItem(const QString& Item, const QString& List)
{
  const QString l = u';' + List + u';';
  qsizetype p = l.indexOf(u';' + Item + u';');
  if (p < 0)
    p = l.indexOf(u';' + Item + QLatin1String(" ASC;"));
  if (p < 0)
    p = l.indexOf(u';' + Item + QLatin1String(" DESC;"));
  return p < 0 ? 0 : int(p) + 1;
}

QString TQXSDBGrid::ToggleSortDirection(const QString& Item, const QString& List)
{
  QString list = List;
  const int start = FindSortItem(Item, list) - 1;
  if (start < 0)
    return list;
  qsizetype end = list.indexOf(u';', start);
  if (end < 0)
    end = list.size();
  const QString seg = list.mid(start, end - start);
  if (!seg.contains(QLatin1String(" DESC")) && !seg.contains(QLatin1String(" ASC"))) {
    list.insert(start + Item.size(), QLatin1String(" DESC"));
  } else if (seg.contains(QLatin1String(" ASC"))) {
    const qsizetype i = list.indexOf(Item + QLatin1String(" ASC"));
    list.replace(i, Item.size() + 4, Item + QLatin1String(" DESC"));
  } else {
    list.remove(start, seg.size() + 1);
    if (list.startsWith(u';'))
      list.remove(0, 1);
    if (list.endsWith(u';'))
      list.chop(1);
    if (list.trimmed().isEmpty())
      list = Item + QLatin1String(" ASC");
  }
  return list;
}

TColumn* GetColumnByFieldName(TQXSDBGrid* Grid, const QString& Name)
{
  for (int i = 0; i < Grid->ColumnCount(); ++i)
    if (Grid->Columns(i)->FieldName.compare(Name, Qt::CaseInsensitive) == 0)
      return Grid->Columns(i);
  return nullptr;
}

TColumn* TQXSDBGrid::FindSortColumn(const QString& Item) const
{
  TColumn* found = nullptr;
  if (!Item.isEmpty() && Item.at(0).isDigit()) {
    const int n = Item.section(u' ', 0, 0).toInt();
    for (const auto& c : FColumns)
      if (TField* f = c->Field(); f && f->FieldNo() == n) {
        found = c.get();
        break;
      }
  } else {
    QString name = Item;
    if (qobject_cast<TQuery*>(DataSet()))
      name = AfterFirstDot(name);
    found = GetColumnByFieldName(const_cast<TQXSDBGrid*>(this), name);
  }
  if (!found)
    for (const auto& c : FColumns)
      if (TField* f = c->Field(); f && f->Calculated() && AfterFirstDot(f->Origin) == Item)
        found = c.get();
  return found;
}

void TQXSDBGrid::ParseSortColumns(const QString& List)
{
  FSortedColumns.clear();
  if (List.isEmpty())
    return;
  for (const QString& item : List.split(u';'))
    FSortedColumns.append(FindSortColumn(item.section(u' ', 0, 0)));
}

bool TQXSDBGrid::IsDescending(TColumn* Column) const
{
  const QString list = GetSortText();
  QString name = Column->FieldName;
  if (!list.isEmpty() && list.at(0).isDigit())
    if (TField* f = Column->Field())
      name = QString::number(f->FieldNo());
  return (u';' + list).toUpper().contains(u';' + name.toUpper() + QLatin1String(" DESC")) ||
         list.contains(u'.' + name + QLatin1String(" DESC"));
}

void TQXSDBGrid::MostraOrdenacao(bool Show)
{
  if (!CanSort())
    return;
  if (Show) {
    ParseSortColumns(GetSortText());
    int n = 0;
    for (TColumn* c : FSortedColumns) {
      if (!c)
        continue;
      ++n;
      c->Title.Color = QColor(Qt::red);
      c->Title.Caption = IsDescending(c) ? QStringLiteral("%1 (%2-)").arg(c->Title.Caption).arg(n)
                                         : QStringLiteral("%1 (%2) ").arg(c->Title.Caption).arg(n);
    }
  } else {
    for (TColumn* c : FSortedColumns) {
      if (!c)
        continue;
      c->Title.Font = FTitleFont;
      c->Title.Color = QColor();
      const qsizetype p = c->Title.Caption.indexOf(u'(');
      if (p >= 0)
        c->Title.Caption = c->Title.Caption.left(std::max<qsizetype>(p - 1, 0));
    }
  }
  FMarksShown = Show;
  FModel->TitlesChanged();
}

void TQXSDBGrid::TitleClick(int ColumnIndex, bool Ctrl)
{
  if (ColumnIndex < 0 || ColumnIndex >= ColumnCount())
    return;
  TColumn* column = FColumns.at(ColumnIndex).get();
  TField* field = column->Field();
  if (!CanSort() || !field || field->FieldKind == fkLookup || field->FieldKind == fkInternalCalc ||
      field->FieldKind == fkAggregate) {
    if (OnTitleClick)
      OnTitleClick(column);
    return;
  }
  TDataSet* ds = DataSet();
  QString list = GetSortText();
  const QString link = qobject_cast<TQuery*>(ds) ? QString() : GetDetailLinkFieldNames(ds);
  const QString item = SortItemName(field);
  if (item.isEmpty())
    return;
  const int type = int(field->DataType);
  if ((type >= ftBytes && type <= ftFixedChar) || (type >= 26 && type <= 29))
    return;
  if (!link.isEmpty() && link.contains(item))
    return;
  const bool reversible =
      qobject_cast<TQXSQuery*>(ds) || (qobject_cast<TQXSClientDataSet*>(ds) && field->Origin.isEmpty());
  const int position = FindSortItem(item, list);
  if (!Ctrl) {
    if (position > 0 && !list.contains(u';') && reversible)
      list = ToggleSortDirection(item, list);
    else
      list = link.isEmpty() ? item : link + u';' + item;
  } else if (position > 0 && reversible) {
    list = ToggleSortDirection(item, list);
  } else if (position > 0) {
    list.remove(position - 1, item.size());
    if (position - 1 >= list.size())
      list.chop(1);
    else
      list.remove(position - 1, 1);
  } else {
    list = list.isEmpty() ? item : list + u';' + item;
  }
  if (MultiSelect && NewMultiSelect)
    selectionModel()->clearSelection();
  MostraOrdenacao(false);
  try {
    if (BeforeSort)
      BeforeSort(this);
    SetSortText(list);
    if (AfterSort)
      AfterSort(this);
  } catch (...) {
    if (!FMarksShown)
      MostraOrdenacao(true);
    throw;
  }
  if (!FMarksShown)   // a reopened dataset may have shown them already
    MostraOrdenacao(true);
  if (OnTitleClick)
    OnTitleClick(column);
}

void TQXSDBGrid::keyPressEvent(QKeyEvent* Event)
{
  bool handled = false;
  QX_GUARD({
    TDataSet* ds = DataSet();
    const bool ctrl = Event->modifiers() & Qt::ControlModifier;
    if (ctrl && (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter)) {
      handled = true;
      if (ds && FLink->Active()) {
        const TDataSetState s = ds->State();
        if (s == dsEdit || s == dsInsert || s == dsSetKey)
          ds->Post();
      }
      return;
    }
    if (RowSelect && (Event->key() == Qt::Key_Left || Event->key() == Qt::Key_Right)) {
      handled = true;
      ScrollColumns(Event->key() == Qt::Key_Right ? 1 : -1);
      return;
    }
    if (MultiSelect && NewMultiSelect && ds && ds->Active()) {
      // Moves that leave the selection as it is.
      const int page = VisibleRowCount();
      handled = true;
      switch (Event->key()) {
      case Qt::Key_Space:
        selectionModel()->select(FModel->index(ds->CurrentRecordIndex(), 0),
                                 QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
        break;
      case Qt::Key_PageUp: ds->MoveBy(-page); break;
      case Qt::Key_PageDown: ds->MoveBy(page); break;
      // Scrolls rather than First/Last: a data set change rebuilds the rows and drops the selection.
      case Qt::Key_Home: ds->MoveBy(-std::max(0, ds->CurrentRecordIndex())); break;
      case Qt::Key_End: ds->MoveBy(std::numeric_limits<int>::max() - std::max(0, ds->CurrentRecordIndex())); break;
      case Qt::Key_Up: ds->MoveBy(ctrl ? -std::max(1, page - 1) : -1); break;
      case Qt::Key_Down: ds->MoveBy(ctrl ? std::max(1, page - 1) : 1); break;
      default: handled = false; break;
      }
    }
  });
  if (handled) {
    Event->accept();
    return;
  }
  TDataSet* ds = DataSet();
  const bool inserting = ds && ds->State() == dsInsert;
  QTableView::keyPressEvent(Event);
  if (ds && !inserting && ds->State() == dsInsert && ColumnCount() > 0)
    selectionModel()->setCurrentIndex(FModel->index(ds->CurrentRecordIndex(), 0), QItemSelectionModel::NoUpdate);
}

int TQXSDBGrid::LeftCol() const
{
  const int c = columnAt(0);
  return c < 0 ? 0 : c;
}

int TQXSDBGrid::VisibleRowCount() const
{
  const int h = rowHeight(0) > 0 ? rowHeight(0) : verticalHeader()->defaultSectionSize();
  return std::max(1, viewport()->height() / std::max(1, h));
}

void TQXSDBGrid::ScrollColumns(int Distance)
{
  const int count = ColumnCount();
  if (count == 0)
    return;
  const int left = LeftCol();
  int target = left;
  if (Distance > 0) {
    const int last = count - 1;
    const bool lastShown = columnViewportPosition(last) + columnWidth(last) <= viewport()->width();
    if (left < last && !lastShown)
      target = left + 1;
  } else if (left > 0) {
    target = left - 1;
  }
  if (target == left)
    return;
  if (horizontalScrollMode() == QAbstractItemView::ScrollPerItem)
    horizontalScrollBar()->setValue(target);
  else
    horizontalScrollBar()->setValue(horizontalHeader()->sectionPosition(target));
}

// ===========================================================================
// TQXSDBImage

TQXSDBImage::TQXSDBImage(QWidget* Parent) : QLabel(Parent), FDataLink(this)
{
  setAlignment(Qt::AlignCenter);
  FDataLink.OnDataChange = [this] { PlatformDataChange(); };
  FDataLink.OnFocusControl = [this] { FocusFromField(this, Field()); };
}

TQXSDBImage::~TQXSDBImage()
{
  FDataLink.Detach();
}

void TQXSDBImage::SetJPEGImage(bool Value)
{
  FJPEGImage = Value;
  if (Value)
    FDataLink.OnDataChange = [this] { LoadPicture(); };
  else
    FDataLink.OnDataChange = [this] { PlatformDataChange(); };
}

void TQXSDBImage::PlatformDataChange()
{
  FPicture = QImage();
  if (AutoDisplay)
    if (auto* b = dynamic_cast<TBlobField*>(Field()))
      FPicture = QImage::fromData(b->AsBytes());
  setPixmap(QPixmap::fromImage(FPicture));
}

void TQXSDBImage::LoadPicture()
{
  FPicture = QImage();
  setPixmap(QPixmap());
  if (!AutoDisplay)
    return;
  TField* f = Field();
  if (!f)
    return;
  auto* blob = dynamic_cast<TBlobField*>(f);
  if (!blob)
    throw EInvalidCast();
  const QByteArray bytes = blob->AsBytes();
  if (f->IsNull() || bytes.isEmpty())
    return;
  QImage image;
  if (!image.loadFromData(bytes, "JPEG"))
    throw Exception(QStringLiteral("Imagem JPEG inválida"));
  FPicture = image;
  setPixmap(QPixmap::fromImage(FPicture));
}

// ===========================================================================
// TQXSDBRadioGroup

TQXSDBRadioGroup::TQXSDBRadioGroup(QWidget* Parent) : QGroupBox(Parent), FDataLink(this)
{
  new QVBoxLayout(this);
  FDataLink.OnDataChange = [this] { DataChange(); };
  FDataLink.OnUpdateData = [this] { Field()->SetText(ItemIndex() >= 0 ? ValueOf(ItemIndex()) : QString()); };
  FDataLink.OnFocusControl = [this] { FocusFromField(this, Field()); };
  FMark = std::make_unique<TQXSDataLink>(this);
}

TQXSDBRadioGroup::~TQXSDBRadioGroup()
{
  FMark.reset();
  FDataLink.Detach();
}

void TQXSDBRadioGroup::SetItems(const QStringList& Items)
{
  qDeleteAll(FButtons);
  FButtons.clear();
  FItems = Items;
  for (int i = 0; i < Items.size(); ++i) {
    auto* b = new QRadioButton(Items.at(i), this);
    layout()->addWidget(b);
    FButtons << b;
    connect(b, &QRadioButton::clicked, this, Guarded([this, i] { Click(i); }));
  }
  DataChange();
}

QString TQXSDBRadioGroup::ValueOf(int Index) const
{
  return Index < Values.size() ? Values.at(Index) : FItems.value(Index);
}

QAbstractButton* TQXSDBRadioGroup::Button(int Index) const { return FButtons.value(Index); }

int TQXSDBRadioGroup::ItemIndex() const
{
  for (int i = 0; i < FButtons.size(); ++i)
    if (FButtons.at(i)->isChecked())
      return i;
  return -1;
}

void TQXSDBRadioGroup::SetItemIndex(int Value)
{
  for (int i = 0; i < FButtons.size(); ++i) {
    FButtons.at(i)->setAutoExclusive(false);
    FButtons.at(i)->setChecked(i == Value);
    FButtons.at(i)->setAutoExclusive(true);
  }
}

void TQXSDBRadioGroup::DataChange()
{
  FSetting = true;
  int index = -1;
  if (TField* f = Field())
    for (int i = 0; i < FItems.size(); ++i)
      if (ValueOf(i) == f->Text())
        index = i;
  SetItemIndex(index);
  FSetting = false;
}

void TQXSDBRadioGroup::Click(int Index)
{
  (void)Index;
  if (FSetting)
    return;
  const int chosen = ItemIndex();
  if (!FDataLink.Edit()) {
    DataChange();
    return;
  }
  SetItemIndex(chosen);
  FDataLink.Modified_();
  FDataLink.UpdateRecordNow();
  FMark->MarkModified();
}

// ===========================================================================
// Grid mouse

void TQXSDBGrid::mousePressEvent(QMouseEvent* Event)
{
  setSelectionMode(MultiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  const bool ctrl = Event->modifiers() & Qt::ControlModifier;
  if (MultiSelect && NewMultiSelect && !ctrl && Event->type() != QEvent::MouseButtonDblClick) {
    const QModelIndex i = indexAt(Event->position().toPoint());
    if (!i.isValid())
      return;   // outside every cell
    // A plain click moves to the row and leaves every selection as it was.
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    return;
  }
  if (MultiSelect && NewMultiSelect && ctrl) {
    const QModelIndex i = indexAt(Event->position().toPoint());
    if (i.isValid())
      selectionModel()->setCurrentIndex(i, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
    return;
  }
  QTableView::mousePressEvent(Event);
}

void TQXSDBGrid::mouseReleaseEvent(QMouseEvent* Event)
{
  if (Event->position().y() >= 0)
    QTableView::mouseReleaseEvent(Event);
}

void TQXSDBGrid::mouseMoveEvent(QMouseEvent* Event)
{
  QTableView::mouseMoveEvent(Event);
  if (!OnMouseOverCell)
    return;
  const QModelIndex i = indexAt(Event->position().toPoint());
  const QPoint cell = i.isValid() ? QPoint(i.column(), i.row()) : QPoint(-1, -1);
  if (cell == FLastCell)
    return;
  FLastCell = cell;
  QX_GUARD({
    if (!i.isValid()) {
      OnMouseOverCell(this, nullptr);
      return;
    }
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active())
      return;
    ds->SetDisplayRecord(i.row());
    try {
      OnMouseOverCell(this, Columns(i.column())->Field());
    } catch (...) {
      ds->SetDisplayRecord(-1);
      throw;
    }
    ds->SetDisplayRecord(-1);
  });
}

void TQXSDBGrid::ColumnEnter(int Column)
{
  if (Column < 0 || Column >= ColumnCount())
    return;
  TField* f = Columns(Column)->Field();
  if (f && f->FieldKind == fkLookup)
    if (auto* q = qobject_cast<TQXSQuery*>(f->LookupDataSet.data()); q && q->BaseTable())
      ReopenDataSet(q);
}
