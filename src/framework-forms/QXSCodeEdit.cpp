/*
 * Applies a hierarchical code mask to a data-aware edit, a lookup combo and a search key. A typed
 * character goes into a TCodeMaskKey together with the text and caret, CodeMaskKeyPress rules on
 * it, and the control writes the adjusted text and caret back before the character itself is
 * typed. Leaving a control completes the text with CompleteCodeText and then runs CheckExit, which
 * can bring the focus back unless a Cancel button is receiving it. The edit and the combo also
 * check the mask before typed text reaches the record, and both keep FLastValidText so that Esc
 * can take back the last key.
 */
#include "QXSCodeEdit.h"
#include "QXSMask.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "QXTable.h"
#include "ui/Dialogs.h"
#include "ui/Forms.h"
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>

namespace {

// Gives a null QChar outside the string, so callers may look one place past the end of a text or
// mask without a range check.
QChar MaskAt(const QString& Mask, int Index) { return Index >= 0 && Index < Mask.size() ? Mask[Index] : QChar(); }

// The caret and selection end of an edit.
void CaretOf(const QLineEdit* E, int& Start, int& End)
{
  // QLineEdit reports -1 as the selection start when nothing is selected, so the cursor position
  // then stands for both ends.
  if (E->hasSelectedText()) {
    Start = E->selectionStart();
    End = E->selectionEnd();
  } else {
    Start = End = E->cursorPosition();
  }
}

void ApplyCaret(QLineEdit* E, const TCodeMaskKey& K)
{
  // The text goes in before the caret because setText moves the cursor to the end. Unchanged text
  // is not set again, as that would clear the undo history.
  if (E->text() != K.Text)
    E->setText(K.Text);
  if (K.End > K.Start)
    E->setSelection(K.Start, K.End - K.Start);
  else
    E->setCursorPosition(K.Start);
}

}  // namespace

// Decides on one key without touching a widget. Error comes together with Consumed and tells the
// caller to leave its text alone. Without Error the caller must apply Text, Start and End even
// when the key is consumed, since separators or zeros may have been put in.
void CodeMaskKeyPress(TCodeMaskKey& K, const QString& Mask, bool RefuseSeparatorAtFullLength)
{
  bool ok = true;
  // Taken before any separator is inserted, so the tests below keep looking at the level in which
  // the key was pressed.
  const int level = NivelDaPosicao(K.Text, K.Start);
  if (EhSeparadorMascara(K.Key)) {
    const bool sepAfter = K.Start < K.Text.size() && EhSeparadorMascara(K.Text[K.Start]);
    const bool sepBefore = K.Start > 0 && EhSeparadorMascara(K.Text[K.Start - 1]);
    // A separator is not doubled. Right after an existing one it is an error; right before one the
    // caret just steps over it, so in 1.02 with the caret at 1 it moves to 2.
    if (sepAfter || sepBefore) {
      K.Consumed = true;
      if (sepBefore) {
        ok = false;
      } else {
        ++K.Start;
        K.End = qMax(K.End, K.Start);
      }
    } else {
      // Only the part left of the caret is fitted to the mask, and an empty result means that it
      // cannot be fitted.
      const QString fitted = AplicaMascara(K.Text.left(K.Start), Mask);
      if (fitted.isEmpty()) {
        K.Consumed = true;
        ok = false;
      } else {
        // Start and End move by as much as the text grew: if 1.2 with the caret at 3 is fitted to
        // 1.02, both become 4 and the separator is then typed there.
        const int before = int(K.Text.size());
        K.Text = fitted + K.Text.mid(K.Start);
        K.Start += int(K.Text.size()) - before;
        K.End = qMax(K.End + int(K.Text.size()) - before, K.Start);
      }
    }
  } else if (K.Key.isPrint()) {
    // When the level is full and the mask has a separator at the caret, that separator goes in
    // first. With mask 9.99, text 1 and caret 1, typing 2 first makes the text "1." with the caret
    // at 2, and the 2 is then tested against the mask character at index 2.
    const QChar m = MaskAt(Mask, K.Start);
    if (TextoDoNivel(K.Text, level).size() >= TextoDoNivel(Mask, level).size() && !m.isNull() &&
        EhSeparadorMascara(m) && MaskAt(K.Text, K.Start) != m) {
      K.Text.insert(K.Start, m);
      ++K.Start;
      K.End = qMax(K.End, K.Start);
    }
    // With End at the end of the text nothing follows the insertion, so appending or replacing the
    // tail skips this test. Otherwise the key is refused when both this level and the next one are
    // full.
    if (K.End != K.Text.size() && TextoDoNivel(K.Text, level).size() >= TextoDoNivel(Mask, level).size() &&
        TextoDoNivel(K.Text, level + 1).size() >= TextoDoNivel(Mask, level + 1).size()) {
      // a full code does not grow in the middle
      K.Consumed = true;
      K.Error = true;
      return;
    }
    // The length test comes first because it also keeps the index into Mask within range when the
    // caret stands past its end.
    if (Mask.size() < K.Start + 1 || !CaracterValidoMascara(K.Key, Mask[K.Start]))
      ok = false;
  } else {
    return;
  }
  if (!ok) {
    K.Consumed = true;
    K.Error = true;
    return;
  }
  // The key is dropped without Error, so the caller still takes over the text fitted above.
  if (RefuseSeparatorAtFullLength && K.Text.size() >= Mask.size() && EhSeparadorMascara(K.Key))
    K.Consumed = true;
}

QString CompleteCodeText(const QString& Text, const QString& Mask, bool PermiteIncompleto)
{
  QString t = Text;
  if (t.isEmpty())
    return t;
  // One trailing dot is removed, so "1.02." becomes "1.02"; a text of just a dot ends up empty and
  // skips the completion.
  if (t.endsWith(u'.'))
    t.chop(1);
  // Completion is done by pressing a dot at the end of the text and keeping what the key rule
  // makes of the text before it. The dot itself is not added, and after an error the text stays as
  // it was.
  if (!PermiteIncompleto && !t.isEmpty() && !CodigoCompativelMascara(t, Mask, false)) {
    TCodeMaskKey k;
    k.Text = t;
    k.Start = k.End = int(t.size());
    k.Key = u'.';
    CodeMaskKeyPress(k, Mask, false);
    if (!k.Error)
      t = k.Text;
  }
  return t;
}

bool FocusGoesToCancelButton()
{
  // Works inside a focus-out handler because Qt has by then already made the receiving widget the
  // focusWidget(). A button without a ModalResult property yields 0.
  auto* b = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
  return b && b->property("ModalResult").toInt() == mrCancel;
}

// ===========================================================================
// qxdbEditMask

qxdbEditMask::qxdbEditMask(QWidget* Parent) : TQXSDBEdit(Parent)
{
  // A typed code reaches the record only when it fits the mask, also through a post.
  TFieldDataLink* link = GetDataLink();
  // The handler already on the link is captured before it is replaced. It runs after the mask
  // check, so a throw here keeps the text from being written by it.
  auto previous = link->OnUpdateData;
  link->OnUpdateData = [this, previous] {
    if (!FitsMask())
      throw Exception(QStringLiteral("Os valores digitados não obedecem à máscara %1!").arg(FMascara));
    if (previous)
      previous();
  };
  // Esc takes back only a key typed into the code the record shows.
  auto shown = link->OnDataChange;
  // The earlier handler must run first, because it may change the text that is then remembered as
  // valid.
  link->OnDataChange = [this, shown] {
    if (shown)
      shown();
    FLastValidText = text();
  };
}

bool qxdbEditMask::FitsMask() const
{
  const QString t = text().trimmed();
  return FMascara.isEmpty() || !TrataMascara || t.isEmpty() || PermiteIncompleto ||
         CodigoCompativelMascara(t, FMascara, false);
}

qxdbEditMask::~qxdbEditMask() = default;

void qxdbEditMask::Fail(const std::function<void(QObject*)>& Event)
{
  if (Event)
    Event(this);
  else
    QApplication::beep();
}

void qxdbEditMask::keyPressEvent(QKeyEvent* Event)
{
  if (FMascara.isEmpty() || !TrataMascara) {
    TQXSDBEdit::keyPressEvent(Event);
    return;
  }
  // The press is accepted with nothing done, so it does not travel on to the parent widget;
  // keyReleaseEvent puts the text back.
  if (Event->key() == Qt::Key_Escape) {
    Event->accept();
    return;
  }
  const QString t = Event->text();
  if (t.isEmpty() || !t.at(0).isPrint() || (Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) ||
      isReadOnly()) {
    TQXSDBEdit::keyPressEvent(Event);
    return;
  }
  bool consumed = false;
  QChar key = t.at(0);
  // Separators put in here are no modification of the user's.
  const bool wasModified = isModified();
  QX_GUARD({
    TCodeMaskKey k;
    k.Text = text();
    CaretOf(this, k.Start, k.End);
    k.Key = key;
    CodeMaskKeyPress(k, FMascara, FAutoSeparator);
    if (k.Error) {
      consumed = true;
      Fail(OnError);
      return;
    }
    ApplyCaret(this, k);
    FLastValidText = k.Text;
    consumed = k.Consumed;
    key = k.Key;
  });
  // setText clears the modified flag, so the state from before the mask step is put back. The
  // character typed below then marks the edit by itself.
  setModified(wasModified);
  if (consumed) {
    Event->accept();
    return;
  }
  // A new event is built because the mask step may have changed the character; the base class
  // types it over the selection just applied.
  QKeyEvent typed(QEvent::KeyPress, Event->key(), Event->modifiers(), QString(key));
  TQXSDBEdit::keyPressEvent(&typed);
}

void qxdbEditMask::keyReleaseEvent(QKeyEvent* Event)
{
  TQXSDBEdit::keyReleaseEvent(Event);
  if (Event->key() == Qt::Key_Escape && !FMascara.isEmpty()) {
    // FLastValidText was stored before the last accepted character was typed: after typing 2
    // behind "1.0" it still holds "1.0", and Esc returns to that.
    setText(FLastValidText);
    setCursorPosition(int(text().size()));
  }
}

// TabelaAux must not be null here; both callers test it first. The table is opened when needed,
// and a successful search leaves it on the row found.
bool qxdbEditMask::FindInAux(const QString& Code, bool OwnRange, int* RecNo)
{
  tQXTable* t = TabelaAux;
  TDataSet* edited = DataSource() ? DataSource()->DataSet() : nullptr;
  const tQXTable* range = qobject_cast<tQXTable*>(edited);
  if (!range && OwnRange)
    range = t;
  if (!t->Active())
    t->Open();
  t->SetKey();
  if (range) {
    // A range field takes part in the key only when it has both a name and a non-zero value.
    const std::pair<const QString&, int> values[] = {{range->CampoCodColigada, range->CodColigada},
                                                     {range->Campo2Range, range->ConteudoCampo2},
                                                     {range->Campo3Range, range->ConteudoCampo3}};
    for (const auto& [name, value] : values)
      if (value != 0 && !name.isEmpty())
        t->FieldByName(name)->SetAsInteger(value);
  }
  t->FieldByName(DataField())->SetAsString(Code);
  const bool found = t->GotoKey();
  if (RecNo)
    *RecNo = found ? t->RecNo() : 0;
  return found;
}

bool qxdbEditMask::ParentExists()
{
  if (!TabelaAux)
    return true;
  // A code for which CodigoPai gives nothing has no parent to look for and passes.
  const QString parent = CodigoPai(GetCodeText().trimmed());
  if (parent.isEmpty())
    return true;
  return FindInAux(parent, true, nullptr);
}

bool qxdbEditMask::ExistsInAuxTable()
{
  TDataSet* ds = DataSource() ? DataSource()->DataSet() : nullptr;
  const QString code = GetCodeText().trimmed();
  if (!ds || (ds->State() != dsEdit && ds->State() != dsInsert) || !TabelaAux || code.isEmpty())
    return false;
  // A match at the record number of the edited data set does not count, so a record is not taken
  // as a match for itself.
  int recNo = 0;
  return FindInAux(code, false, &recNo) && recNo != ds->RecNo();
}

// The checks run from the mask to the parent level to the existence, and the first failure fires
// its own event and ends the run. An empty mask or an empty text passes before any of them.
bool qxdbEditMask::CheckExit()
{
  if (FMascara.isEmpty())
    return true;
  const QString t = text().trimmed();
  if (t.isEmpty())
    return true;
  if (!PermiteIncompleto && TrataMascara && !CodigoCompativelMascara(t, FMascara, false)) {
    Fail(OnError);
    return false;
  }
  if (VerificaNivelSuperior && !ParentExists()) {
    Fail(OnErrorNivelSuperior);
    return false;
  }
  if (VerificaExistencia && !ExistsInAuxTable()) {
    Fail(OnErrorExistencia);
    return false;
  }
  return true;
}

void qxdbEditMask::focusOutEvent(QFocusEvent* Event)
{
  // The QLineEdit handler is called directly, past TQXSDBEdit, and DoExit is called further down
  // once the code has been judged.
  QLineEdit::focusOutEvent(Event);
  if (!QXSLeavesControl(Event))
    return;
  QX_GUARD({
    if (!FMascara.isEmpty() && !text().isEmpty()) {
      // Completion comes before CheckExit so that a short last level is judged in its filled form.
      const QString completed = CompleteCodeText(text(), FMascara, PermiteIncompleto);
      if (completed != text())
        setText(completed);
      setCursorPosition(int(text().size()));
    }
    const bool passes = CheckExit();
    if (passes || FocusGoesToCancelButton()) {
      // towards Cancel a code outside the mask is left unwritten, without an error
      if (passes || FitsMask())
        DoExit();
      return;
    }
    if (CanFocus()) {
      // The focus is taken back before the throw, since nothing behind the throw would run.
      SetFocus();
      throw Exception(QStringLiteral("Os valores digitados não obedecem à máscara %1!").arg(FMascara));
    }
  });
}

// ===========================================================================
// qxdbComboMask

bool qxdbComboMask::InnerKeyPress(QKeyEvent* Event)
{
  bool consumed = false;
  QX_GUARD(consumed = EditKeyPress(Event));
  return consumed;
}

void qxdbComboMask::InnerKeyRelease(QKeyEvent* Event) { QX_GUARD(EditKeyRelease(Event)); }

void qxdbComboMask::InnerFocusIn(QFocusEvent* Event) { EditFocusIn(Event); }

void qxdbComboMask::InnerFocusOut(QFocusEvent* Event) { EditFocusOut(Event); }

qxdbComboMask::qxdbComboMask(QWidget* Parent) : TQXSDBLookupComboBox(Parent)
{
  // The edit covers the combo except for the button and a margin of 2 pixels on each side: a width
  // of 100 with a button of 17 leaves 79. As focus proxy it receives the focus given to the combo.
  FEdit = new TQXSComboMaskEdit(this);
  setFocusProxy(FEdit);
  FEdit->setGeometry(2, 2, qMax(0, width() - ButtonWidth() - 4), qMax(0, height() - 4));
}

// The edit is a child widget and is deleted later, in the QWidget destructor, when this class's
// part is already gone; it must be detached while the combo is still whole.
qxdbComboMask::~qxdbComboMask() { FEdit->DetachOwner(); }

void qxdbComboMask::resizeEvent(QResizeEvent* Event)
{
  TQXSDBLookupComboBox::resizeEvent(Event);
  FEdit->setGeometry(2, 2, qMax(0, width() - ButtonWidth() - 4), qMax(0, height() - 4));
}

QString qxdbComboMask::GetCodeText() const { return FEdit->text(); }

void qxdbComboMask::ShowKeyText()
{
  // The comparison avoids a needless setText, which would move the caret to the end and clear the
  // undo history.
  if (FEdit->text() != Text())
    FEdit->setText(Text());
  // Esc takes back only a key typed into the code shown.
  FLastValidText = FEdit->text();
}

void qxdbComboMask::KeyValueChanged()
{
  TQXSDBLookupComboBox::KeyValueChanged();
  ShowKeyText();
}

void qxdbComboMask::DataLinkChanged(TField* Field)
{
  TQXSDBLookupComboBox::DataLinkChanged(Field);
  // A record put back (cancel) leaves the key as it was but not the typed text.
  ShowKeyText();
}

void qxdbComboMask::Fail(const std::function<void(QObject*)>& Event)
{
  if (Event)
    Event(this);
  else
    QApplication::beep();
}

void qxdbComboMask::SetLookupFiltered(bool Value) { SetListFiltered(Value); }

void qxdbComboMask::DropDown()
{
  // With a data source the list is filtered before it opens, and CloseUp lifts the filter once the
  // list has closed.
  if (DataSource())
    SetLookupFiltered(true);
  TQXSLookupComboBox::DropDown();
}

void qxdbComboMask::CloseUp(bool Accept)
{
  TQXSLookupComboBox::CloseUp(Accept);
  if (DataSource())
    SetLookupFiltered(false);
}

bool qxdbComboMask::EditKeyPress(QKeyEvent* Event)
{
  const int key = Event->key();
  const Qt::KeyboardModifiers mods = Event->modifiers();
  // Ctrl+R reads the list again by closing and reopening its data set. The key is consumed even
  // when there is no active list.
  if (key == Qt::Key_R && (mods & Qt::ControlModifier)) {
    if (TDataSet* ds = ListDataSet(); ds && ds->Active()) {
      ds->Close();
      ds->Open();
    }
    return true;
  }
  // The list's own keys: dropping down, moving through the rows, choosing.
  if (ListVisible() || key == Qt::Key_Up || key == Qt::Key_Down)
    return ComboKey(Event);
  // Esc is let go before the call to Edit() below, so it does not put the record into edit mode.
  if (key == Qt::Key_Escape)
    return false;
  const QString t = Event->text();
  const bool printable = !t.isEmpty() && t.at(0).isPrint() && !(mods & (Qt::ControlModifier | Qt::AltModifier));
  const bool editing = printable || key == Qt::Key_Backspace || key == Qt::Key_Delete;
  if (!editing)
    return false;
  // Edit() stands last so that a read-only or unmodifiable field never asks the record to enter
  // edit mode. If any of the three refuses, the key is swallowed and the text stays.
  if (ReadOnly() || !CanModify() || !DataLink()->Edit())
    return true;
  if (!printable || FMascara.isEmpty())
    return false;
  TCodeMaskKey k;
  k.Text = FEdit->text();
  CaretOf(FEdit, k.Start, k.End);
  k.Key = t.at(0);
  CodeMaskKeyPress(k, FMascara, false);
  if (k.Error) {
    Fail(OnError);
    return true;
  }
  ApplyCaret(FEdit, k);
  FLastValidText = k.Text;
  if (k.Consumed)
    return true;
  // Returning false would let the inner edit type the original character, so a changed one is
  // inserted here and the key reported as consumed.
  if (k.Key != t.at(0)) {
    FEdit->insert(QString(k.Key));
    return true;
  }
  return false;
}

void qxdbComboMask::EditKeyRelease(QKeyEvent* Event)
{
  if (Event->key() == Qt::Key_Escape && !FMascara.isEmpty()) {
    FEdit->setText(FLastValidText);
    FEdit->setCursorPosition(int(FEdit->text().size()));
  }
}

void qxdbComboMask::EditFocusIn(QFocusEvent* Event) { QX_GUARD(TQXSDBLookupComboBox::focusInEvent(Event)); }

bool qxdbComboMask::LookupExists()
{
  const QString t = GetCodeText().trimmed();
  if (t.isEmpty())
    return false;
  try {
    // The search field is worked out once and kept, so Selected has to be set before the first
    // check. An entry "CODE\t10\tTitle" gives CODE.
    if (FSearchField.isEmpty()) {
      if (!Selected.isEmpty())
        FSearchField = Selected.first().section(u'\t', 0, 0);
      else if (DisplayField())
        FSearchField = DisplayField()->FieldName;
    }
    // While the record is being edited or inserted, the search covers the same filtered rows as
    // the drop-down list.
    if (DataSource() && (DataSource()->State() == dsEdit || DataSource()->State() == dsInsert))
      SetLookupFiltered(true);
    TDataSet* ds = ListDataSet();
    return ds && ds->Locate(FSearchField, t, {});
  } catch (...) {
    return false;
  }
}

bool qxdbComboMask::IsLastLevel() const
{
  const QString t = GetCodeText().trimmed();
  // Only the number of levels is compared, not their length.
  return !t.isEmpty() && ContaNiveisMascara(t) == ContaNiveisMascara(FMascara);
}

bool qxdbComboMask::CheckExit()
{
  if (FMascara.isEmpty())
    return true;
  const QString t = GetCodeText().trimmed();
  // An empty text is judged by PermiteEmBranco alone, and the mask is compared only for a text
  // that is there.
  if (t.isEmpty() ? !PermiteEmBranco : (!PermiteIncompleto && !CodigoCompativelMascara(t, FMascara, false))) {
    Fail(OnError);
    return false;
  }
  if (!t.isEmpty() && VerificaExistencia && !LookupExists()) {
    Fail(OnErrorExistencia);
    return false;
  }
  if (VerificaSeUltimonivel && !t.isEmpty() && !IsLastLevel()) {
    Fail(OnErrorUltimoNivel);
    return false;
  }
  return true;
}

void qxdbComboMask::CommitText()
{
  const QString t = GetCodeText().trimmed();
  if (t.isEmpty() || t == Text() || !ListActive()) {
    ShowKeyText();
    return;
  }
  TDataSet* ds = ListLinkDataSet();
  // FSearchField is still empty when LookupExists has not run, for instance with
  // VerificaExistencia off, so the display field serves instead.
  const QString field = FSearchField.isEmpty() && DisplayField() ? DisplayField()->FieldName : FSearchField;
  bool found = false;
  try {
    found = ds && ds->Locate(field, t, {});
  } catch (...) {
  }
  // A code without a row leaves the record as it was.
  if (found && CanModify()) {
    // The key values are read from the row Locate has just reached. A single key field is passed
    // as a plain value, several as a list.
    const QVariantList keys = FieldValues(KeyFields());
    SelectKeyValue(keys.size() == 1 ? keys.first() : QVariant(keys));
  }
  ShowKeyText();
}

bool qxdbComboMask::FinishTyping()
{
  if (!FMascara.isEmpty() && !FEdit->text().isEmpty()) {
    const QString completed = CompleteCodeText(FEdit->text(), FMascara, PermiteIncompleto);
    if (completed != FEdit->text())
      FEdit->setText(completed);
    FEdit->setCursorPosition(int(FEdit->text().size()));
  }
  // An emptied text clears the field here, because CommitText does nothing to the record for an
  // empty text.
  if (FEdit->text().isEmpty() && DataSource() && DataSource()->DataSet()) {
    const TDataSetState s = DataSource()->State();
    if (s == dsEdit || s == dsInsert || s == dsSetKey)
      if (TField* f = DataSource()->DataSet()->FindField(DataField()))
        f->Clear();
  }
  return CheckExit();
}

void qxdbComboMask::EditFocusOut(QFocusEvent* Event)
{
  // A refused code brings the focus back without an exception, while UpdateRecordData throws for
  // the same refusal to stop the post.
  QX_GUARD({
    TQXSDBLookupComboBox::focusOutEvent(Event);
    if (FinishTyping() || FocusGoesToCancelButton()) {
      CommitText();
      return;
    }
    if (CanFocus())
      SetFocus();
  });
}

void qxdbComboMask::UpdateRecordData()
{
  // A post while the code is still being typed: it must pass the same checks as leaving.
  if (!FEdit->hasFocus())
    return;
  if (!FinishTyping())
    throw Exception(QStringLiteral("Os valores digitados não obedecem à máscara %1!").arg(FMascara));
  CommitText();
}

// ===========================================================================
// TQXSLookupMaskSearchKey

TQXSLookupMaskSearchKey::TQXSLookupMaskSearchKey(QWidget* Parent) : TQXSLookupSearchKey(Parent) {}

// Does nothing on purpose of the override: EditMask is applied through CodeMaskKeyPress and
// CheckExit instead.
void TQXSLookupMaskSearchKey::SetMaskActive(bool) {}

// With the whole code selected, the first key typed replaces it.
void TQXSLookupMaskSearchKey::EditEnter(QObject*) { Edit()->selectAll(); }

void TQXSLookupMaskSearchKey::Fail(const std::function<void(QObject*)>& Event)
{
  if (Event)
    Event(this);
  else
    QApplication::beep();
}

bool TQXSLookupMaskSearchKey::EditKeyPress(QChar& Key)
{
  // The base class goes first, and a null Key means that it has already used the key. This method
  // signals the same way, by clearing Key and returning true.
  if (TQXSLookupSearchKey::EditKeyPress(Key) || Key.isNull())
    return true;
  if (ListVisible() || Key == QChar(27) || !DataLink()->Edit() || EditMask().isEmpty() || !Key.isPrint())
    return false;
  TCodeMaskKey k;
  k.Text = Edit()->text();
  CaretOf(Edit(), k.Start, k.End);
  k.Key = Key;
  CodeMaskKeyPress(k, EditMask(), false);
  if (k.Error) {
    Fail(OnError);
    Key = QChar();
    return true;
  }
  ApplyCaret(Edit(), k);
  if (k.Consumed) {
    Key = QChar();
    return true;
  }
  Key = k.Key;
  return false;
}

bool TQXSLookupMaskSearchKey::IsLastLevel() const
{
  const QString t = Text().trimmed();
  // The length must match as well as the level count: with mask 9.99 the text 1.2 has both levels
  // but 3 characters instead of 4, so it is not last-level here.
  return !t.isEmpty() && ContaNiveisMascara(t) == ContaNiveisMascara(EditMask()) && t.size() == EditMask().size();
}

bool TQXSLookupMaskSearchKey::CheckExit()
{
  // With the defaults of the class, blank and incomplete codes allowed and the last-level check
  // off, every text passes.
  const QString t = Text().trimmed();
  if (t.isEmpty() ? !PermiteEmBranco : (!PermiteIncompleto && !CodigoCompativelMascara(t, EditMask(), false))) {
    Fail(OnError);
    return false;
  }
  if (VerificaSeUltimoNivel && !t.isEmpty() && !IsLastLevel()) {
    Fail(OnErrorUltimoNivel);
    return false;
  }
  return true;
}

void TQXSLookupMaskSearchKey::EditExit(QObject* Sender)
{
  TQXSLookupSearchKey::EditExit(Sender);
  if (EditMask().isEmpty())
    return;
  if (!Text().isEmpty()) {
    // With incomplete codes allowed, as by default, completion only removes a trailing dot.
    const QString completed = CompleteCodeText(Text(), EditMask(), PermiteIncompleto);
    if (completed != Text())
      SetText(completed);
    Edit()->setCursorPosition(int(Text().size()));
  }
  if (!CheckExit() && !FocusGoesToCancelButton()) {
    // the matches of a refused code are not offered: the keys typed next go to the code
    CloseUp(false);
    Edit()->setFocus(Qt::OtherFocusReason);
  }
}
