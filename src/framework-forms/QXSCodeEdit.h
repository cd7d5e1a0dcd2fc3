#pragma once
#include "QXSControls.h"
#include "QXSLookupSearch.h"
#include <QtWidgets/QLineEdit>
#include <QtCore/QPointer>

class tQXTable;

// One key typed into a code under a hierarchical mask. Text, Start (the caret) and End
// (the selection end) come in as they stand and go out as the key finds them: the
// separators the key puts in are already there, and Key, unless Consumed, is then
// typed at Start over the selection up to End (it may have been made upper case).
struct TCodeMaskKey {
  QString Text;
  int Start = 0;
  int End = 0;
  QChar Key;
  bool Consumed = false;
  bool Error = false;
};
// RefuseSeparatorAtFullLength: a separator typed into a code as long as the mask is
// consumed (the edit's rule).
void CodeMaskKeyPress(TCodeMaskKey& K, const QString& Mask, bool RefuseSeparatorAtFullLength);
// The text as leaving completes it: a trailing "." removed and, unless incomplete codes
// are allowed, the last level zero-filled.
QString CompleteCodeText(const QString& Text, const QString& Mask, bool PermiteIncompleto);

// A data-aware edit of a hierarchical code: separators go in by themselves, characters
// that do not fit the mask are refused, and leaving checks the code against the mask
// and, as configured, its parent level and its existence in TabelaAux.
class qxdbEditMask : public TQXSDBEdit {
  Q_OBJECT
public:
  explicit qxdbEditMask(QWidget* Parent = nullptr);
  ~qxdbEditMask() override;

  QString GetMascara() const { return FMascara; }
  void SetMascara(const QString& Value) { FMascara = Value.left(255); }
  bool VerificaNivelSuperior = false;
  bool VerificaExistencia = true;
  bool PermiteIncompleto = false;
  // Off: keys and leaving the control no longer follow the mask (a free-text mask).
  bool TrataMascara = true;
  QString LastValidText() const { return FLastValidText; }
  QPointer<tQXTable> TabelaAux;
  std::function<void(QObject* Sender)> OnError;
  std::function<void(QObject* Sender)> OnErrorNivelSuperior;
  std::function<void(QObject* Sender)> OnErrorExistencia;

  virtual QString GetCodeText() const { return text(); }
  bool ParentExists();
  bool ExistsInAuxTable();
  // The exit checks; true when the code may leave the control.
  bool CheckExit();

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;

private:
  void Fail(const std::function<void(QObject*)>& Event);
  // The text may reach the field: empty, or a code of the mask (complete unless
  // PermiteIncompleto).
  bool FitsMask() const;
  // Key search in TabelaAux for Code, with the company range values of the edited table
  // (or, with OwnRange, of TabelaAux itself when the edited data set is no tQXTable).
  bool FindInAux(const QString& Code, bool OwnRange, int* RecNo);
  QString FMascara;
  QString FLastValidText;
  bool FAutoSeparator = true;
};

// The framework's masked code edit (modified mark and focus rule of the data-aware edit).
class TQXSDBEditMask : public qxdbEditMask {
  Q_OBJECT
public:
  using qxdbEditMask::qxdbEditMask;
};

// The text part of the masked lookup combo: its keys and focus go to the combo.
using TQXSComboMaskEdit = TQXS_LSK_MaskEdit;

// A lookup combo in which the user types a hierarchical code under Mascara. Leaving it
// checks the code against the mask and, as configured, its existence in the lookup
// table and its being a last-level code; a code that passes selects its row, one that
// fails keeps the focus and leaves the record as it was.
class qxdbComboMask : public TQXSDBLookupComboBox {
  Q_OBJECT
public:
  explicit qxdbComboMask(QWidget* Parent = nullptr);
  ~qxdbComboMask() override;

  QString GetMascara() const { return FMascara; }
  void SetMascara(const QString& Value) { FMascara = Value.left(255); }
  bool VerificaExistencia = true;
  bool PermiteEmBranco = false;
  bool PermiteIncompleto = false;
  bool VerificaSeUltimonivel = false;
  QString LastValidText() const { return FLastValidText; }
  // The display list ("FIELD\twidth\ttitle" per line); its first field is the search field.
  QStringList Selected;
  std::function<void(QObject* Sender)> OnError;
  std::function<void(QObject* Sender)> OnErrorExistencia;
  std::function<void(QObject* Sender)> OnErrorUltimoNivel;

  TQXSComboMaskEdit* Edit() const { return FEdit; }
  virtual QString GetCodeText() const;
  virtual bool LookupExists();
  bool IsLastLevel() const;
  void SetLookupFiltered(bool Value);
  void DropDown() override;
  void CloseUp(bool Accept) override;
  // The exit checks; true when the code may leave the control.
  bool CheckExit();

  // Handlers of the inner edit; true when the key was consumed.
  bool EditKeyPress(QKeyEvent* Event);
  void EditKeyRelease(QKeyEvent* Event);
  void EditFocusIn(QFocusEvent* Event);
  void EditFocusOut(QFocusEvent* Event);
  bool InnerKeyPress(QKeyEvent* Event) override;
  void InnerKeyRelease(QKeyEvent* Event) override;
  void InnerFocusIn(QFocusEvent* Event) override;
  void InnerFocusOut(QFocusEvent* Event) override;

protected:
  void KeyValueChanged() override;
  void DataLinkChanged(TField* Field) override;
  void UpdateRecordData() override;
  void resizeEvent(QResizeEvent* Event) override;

private:
  void Fail(const std::function<void(QObject*)>& Event);
  void ShowKeyText();
  // The platform's exit step: the typed code selects its row (or the text goes back).
  void CommitText();
  // Completes the typed code and clears the field for an empty text; true when it passes.
  bool FinishTyping();
  TQXSComboMaskEdit* FEdit;
  QString FMascara;
  QString FLastValidText;
  QString FSearchField;
  bool FAutoSeparator = true;
};

// The framework's masked lookup combo.
class TQXSDBLookupComboMask : public qxdbComboMask {
  Q_OBJECT
public:
  using qxdbComboMask::qxdbComboMask;
};

// The search key whose EditMask is a hierarchical code mask.
class TQXSLookupMaskSearchKey : public TQXSLookupSearchKey {
  Q_OBJECT
public:
  explicit TQXSLookupMaskSearchKey(QWidget* Parent = nullptr);
  bool PermiteIncompleto = true;
  bool PermiteEmBranco = true;
  bool VerificaSeUltimoNivel = false;
  std::function<void(QObject* Sender)> OnError;
  std::function<void(QObject* Sender)> OnErrorUltimoNivel;

  bool IsLastLevel() const;
  void SetMaskActive(bool Value) override;
  void EditEnter(QObject* Sender) override;
  void EditExit(QObject* Sender) override;
  bool EditKeyPress(QChar& Key) override;
  // The exit checks; true when the code may leave the control.
  bool CheckExit();

private:
  void Fail(const std::function<void(QObject*)>& Event);
};

// True when the widget getting the focus is a button whose modal result is Cancel.
bool FocusGoesToCancelButton();
