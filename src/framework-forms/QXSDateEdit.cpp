/*
 * Turns typed or picked text into a checked date for a data-aware edit. TryTextToDate splits date
 * and time and leaves the checks to ParseDate and ParseTime; NormalizeText adds missing
 * separators, applies the date range and rewrites the edit in the standard format. UpdateData
 * normalizes before it touches the field, so a bad date raises while the field still has its old
 * value. DataChange brings field values back, and ShowCalendar writes the picker's result to the
 * field, or to the edit when no field is bound.
 */
#include "QXSDateEdit.h"
#include <QtCore/QScopedValueRollback>
#include "QXSDateLookup.h"
#include "QXSFormatSettings.h"
#include "QXSGeneral.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtGui/QAction>
#include <QtWidgets/QStyle>

// ===========================================================================
// Date texts

namespace {

// Accepts ASCII digits alone; signs, blanks and an empty part fail, so the toInt calls on checked
// parts cannot fail.
bool AllDigits(const QString& S)
{
  if (S.isEmpty())
    return false;
  for (QChar c : S)
    if (c.unicode() < u'0' || c.unicode() > u'9')
      return false;
  return true;
}

// Day and month suffice, and the current year is then used. Out may be given an invalid date, so
// read it only after a true result.
bool ParseDate(const QString& Text, QDate& Out)
{
  const TFormatSettings& fs = FormatSettings();
  const QStringList parts = Text.split(fs.DateSeparator);
  if (parts.size() < 2 || parts.size() > 3)
    return false;
  for (const QString& p : parts)
    if (!AllDigits(p) || p.size() > 4)
      return false;
  const QDate today = GetCurrentDate();
  const int day = parts[0].toInt();
  const int month = parts[1].toInt();
  int year = today.year();
  if (parts.size() == 3) {
    year = parts[2].toInt();
    // One or two digits are placed in the century window. In 2024 with a window of 50, base is
    // 1974: "80" becomes 1980, while "30" becomes 1930, lies before base and moves to 2030. Three
    // digits are taken literally.
    if (parts[2].size() <= 2) {
      const int base = today.year() - fs.TwoDigitYearCenturyWindow;
      year += base / 100 * 100;
      if (fs.TwoDigitYearCenturyWindow > 0 && year < base)
        year += 100;
    }
  }
  if (year < 1)
    return false;
  Out = QDate(year, month, day);
  return Out.isValid();
}

bool ParseTime(const QString& Text, QTime& Out)
{
  const QStringList parts = Text.split(u':');
  if (parts.size() < 2 || parts.size() > 3)
    return false;
  for (const QString& p : parts)
    if (!AllDigits(p) || p.size() > 2)
      return false;
  // Missing seconds count as 0, and QTime refuses values such as 24:00.
  Out = QTime(parts[0].toInt(), parts[1].toInt(), parts.size() == 3 ? parts[2].toInt() : 0);
  return Out.isValid();
}

const QDateTime& MinDate()
{
  static const QDateTime d(QDate(1753, 1, 1), QTime(0, 0));
  return d;
}

const QDateTime& MaxDate()
{
  static const QDateTime d(QDate(9999, 1, 1), QTime(0, 0));
  return d;
}

}  // namespace

// With WithTime, "05/03/2024 10:30" is cut at the first blank; without it, the same text fails
// because the blank stays in the year part. Out is written only on success.
bool TryTextToDate(const QString& Text, bool WithTime, QDateTime& Out)
{
  const QString t = Text.trimmed();
  QString datePart = t, timePart;
  if (WithTime) {
    const qsizetype blank = t.indexOf(u' ');
    if (blank >= 0) {
      datePart = t.left(blank);
      timePart = t.mid(blank + 1).trimmed();
    }
  }
  QDate d;
  QTime tm(0, 0);
  if (!ParseDate(datePart, d))
    return false;
  if (!timePart.isEmpty() && !ParseTime(timePart, tm))
    return false;
  Out = QDateTime(d, tm);
  return true;
}

QString FormatDateShort(const QDate& Date)
{
  return DbConvert::FormatDateTime(FormatSettings().ShortDateFormat, QDateTime(Date, QTime(0, 0)));
}

// ===========================================================================
// TQXSDBEditDate

TQXSDBEditDate::TQXSDBEditDate(QWidget* Parent) : TQXSDBLineEdit(Parent, true, false)
{
  FDataLink.OnFocusControl = [this] { QXSSetFocus(this); };
  FButton = addAction(IconeEstilo(style(), QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
  FButton->setObjectName(QStringLiteral("Button"));
  connect(FButton, &QAction::triggered, this, Guarded([this] { ShowCalendar(); }));
}

bool TQXSDBEditDate::IsBlankMask(const QString& Text) const
{
  QStringList masks;
  if (Field() && !Field()->EditMask.isEmpty())
    masks << Field()->EditMask;
  if (!EditMask.isEmpty())
    masks << EditMask;
  for (const QString& m : masks) {
    const QString blank = DbConvert::FormatMaskText(m, QString());
    if (Text == blank)
      return true;
    // A mask may name its own blank character as a third part: for one ending in ";1;_" the empty
    // text is also compared with its spaces turned into underscores.
    const QStringList parts = m.split(u';');
    if (parts.size() >= 3 && parts.last().size() == 1 && Text == QString(blank).replace(u' ', parts.last().at(0)))
      return true;
  }
  return false;
}

QString TQXSDBEditDate::NormalizeText()
{
  const QString typed = text();
  if (typed.isEmpty())
    return typed;
  try {
    // The range is not used here; a dynamic date stays in the edit as the macro that was typed.
    if (AllowDynamicDates && typed.contains(u'$')) {
      QDate from, to;
      DateMacroRange(typed, from, to);
    } else if (Field() && IsBlankMask(typed)) {
      // an empty date
    } else {
      QString s = typed;
      const QChar sep = FormatSettings().DateSeparator;
      if (!s.contains(sep)) {
        // "01022024" becomes "01/022024" and then "01/02/2024"; position 5 already counts the
        // separator inserted first.
        if (s.size() >= 2)
          s.insert(2, sep);
        if (s.size() >= 5)
          s.insert(5, sep);
      }
      QDateTime value;
      // Both limits are themselves accepted. The text thrown here is replaced below by a message
      // that quotes what was typed.
      if (!TryTextToDate(s, EditTime, value) || value < MinDate() || value > MaxDate())
        throw EConvertError(s);
      const QString result = EditTime ? DbConvert::DateTimeToStr(value) : FormatDateShort(value.date());
      if (result != text()) {
        const QScopedValueRollback setting(FSetting, true);
        setText(result);
      }
    }
  } catch (const Exception&) {
    throw EConvertError(QStringLiteral("%1 não é uma data válida").arg(typed));
  }
  return text();
}

void TQXSDBEditDate::DataChange()
{
  const QScopedValueRollback setting(FSetting, true);
  TField* f = Field();
  if (!f) {
    // With no data source the edit is free-standing and keeps its text.
    if (FDataLink.DataSource())
      setText(QString());
  } else {
    // While the user is in the edit or the record is being edited, the editable text is shown
    // instead of the display format.
    const QString t = hasFocus() || FDataLink.Editing() ? f->Text() : f->DisplayText();
    if (t != text())
      setText(t);
  }
}

void TQXSDBEditDate::UpdateData()
{
  const QString t = NormalizeText();
  TField* f = Field();
  // A blank date clears the field instead of storing mask characters, unless an OnSetText handler
  // exists, which then receives the text itself.
  if (!f->OnSetText && (t.isEmpty() || IsBlankMask(t)))
    f->Clear();
  else
    f->SetText(t);
}

void TQXSDBEditDate::DoExit()
{
  // Without a dataset there is no record to update, so the text is only checked, and a failure
  // selects it and returns the focus.
  if (DataSource() && DataSource()->DataSet())
    return TQXSDBLineEdit::DoExit();
  try {
    NormalizeText();
  } catch (...) {
    selectAll();
    setFocus(Qt::OtherFocusReason);
    throw;
  }
}

// For an edit at (900, 700) with height 20, a 200 by 180 picker and a 1024 by 768 screen, x moves
// from 900 to 824. The bottom would be 900, beyond 728, so the picker goes above at y 520. Edges
// are computed as left plus width because QRect::right() is one less.
QPoint TQXSDBEditDate::PickerPlace(const QRect& EditRect, const QSize& PickerSize, const QRect& ScreenRect)
{
  int x = EditRect.left();
  int y = EditRect.top() + EditRect.height();
  const int screenRight = ScreenRect.left() + ScreenRect.width();
  const int screenBottom = ScreenRect.top() + ScreenRect.height();
  if (x + PickerSize.width() > screenRight)
    x = screenRight - PickerSize.width();
  if (y + PickerSize.height() > screenBottom - 40)
    y = EditRect.top() - PickerSize.height();
  return QPoint(x, y);
}

void TQXSDBEditDate::ShowCalendar()
{
  if (FReadOnly || isReadOnly())
    return;
  if (OnCustomDlg) {
    OnCustomDlg(this);
    return;
  }
  auto picker = std::make_unique<TfdDateLookup>();
  // The panels are shown or hidden before adjustSize, since PickerPlace needs the size the picker
  // will really have.
  picker->pnlDatasDinamicas->setVisible(AllowDynamicDates);
  picker->Separator->setVisible(AllowDynamicDates);
  picker->adjustSize();
  const QRect editRect(mapToGlobal(QPoint(0, 0)), size());
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  const QPoint at = PickerPlace(editRect, picker->size(), screenRect);
  if (picker->ShowDateLookup(at.x(), at.y(), AllowDynamicDates, text()) != mrOk)
    return;
  const QString result = picker->ResultText();
  if (TField* f = Field()) {
    TDataSet* ds = f->DataSet();
    const TDataSetState s = ds->State();
    // In the three states tested the field can take a value already; from another state the
    // dataset must enter edit mode first.
    if (s != dsEdit && s != dsInsert && s != dsSetKey)
      ds->Edit();
    f->SetText(result);
  } else {
    setText(result);
  }
  selectAll();
}
