/*
 * Shows a field's count of minutes as hours and minutes, and writes the typed time back as
 * minutes. DataChange carries the field to the screen through FormatHora; UpdateData takes the
 * opposite way through ParseHora and raises EAbort when the time is refused. FTipo selects the
 * mask, the number of hour digits, the accepted range and the messages. FSetting is true while the
 * code itself changes the mask or the text.
 */
#include "EditHora.h"
#include <QtCore/QScopedValueRollback>
#include "QXSDates.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include "ui/Forms.h"
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

namespace {

// Has to agree with the hour digits in MaskOf and EmptyTextOf, because ParseHora cuts the text by
// position.
int HourDigits(TTipoHora Tipo)
{
  switch (Tipo) {
  case ctnumhoras: return 3;
  case ctnumhorasM: return 4;
  default: return 2;
  }
}

// The edit mask of the toolkit ("00:00;0;0") as a line edit's input mask.
QString QtInputMask(const QString& EditMask)
{
  // In a Qt mask 9 is a required digit and 0 an optional one, hence the swap: "00:00;0;0" becomes
  // "99:99;_", with _ as the blank.
  QString m = EditMask.section(u';', 0, 0);
  m.replace(u'0', u'9');
  return m.isEmpty() ? QString() : m + QStringLiteral(";_");
}

Qt::Alignment AlignmentOf(TAlignment A)
{
  switch (A) {
  case taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
  case taCenter: return Qt::AlignCenter;
  default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

}  // namespace

TDBEditHora::TDBEditHora(QWidget* Parent) : TQXSDBLineEdit(Parent, false, true)
{
  FDataLink.OnActiveChange = [this] { EditingChange(); };
  FDataLink.OnFocusControl = [this] { setFocus(Qt::OtherFocusReason); };
  FocusOnRefusal = false;
  // Locked until EditingChange finds an active link with a field that can be modified.
  QLineEdit::setReadOnly(true);
  resize(40, height());
  SetEditMask(QStringLiteral("00:00;0;0"));
  setToolTip(HintOf(FTipo));
  DataChange();
}

QString TDBEditHora::MaskOf(TTipoHora Tipo)
{
  switch (Tipo) {
  case ctnumhoras: return QStringLiteral("000:00;0;0");
  case ctnumhorasM: return QStringLiteral("0000:00;0;0");
  default: return QStringLiteral("00:00;0;0");
  }
}

QString TDBEditHora::EmptyTextOf(TTipoHora Tipo)
{
  switch (Tipo) {
  case ctnumhoras: return QStringLiteral("000:00");
  case ctnumhorasM: return QStringLiteral("0000:00");
  default: return QStringLiteral("00:00");
  }
}

QString TDBEditHora::HintOf(TTipoHora Tipo)
{
  switch (Tipo) {
  case cthoradia: return QStringLiteral("Entre com uma hora entre 00:00 e 23:59!");
  case ctnumhorasdia: return QStringLiteral("Entre com uma hora entre 00:00 e 24:00!");
  default: return QStringLiteral("Entre com a quantidade de horas!");
  }
}

void TDBEditHora::SetTipodaHora(TTipoHora Value)
{
  FTipo = Value;
  setToolTip(HintOf(Value));
  // Rebuilds mask and text from the field: 90 minutes go from 01:30 to 001:30 under ctnumhoras. A
  // typed time not yet stored is replaced.
  DataChange();
}

void TDBEditHora::SetEditMask(const QString& Value)
{
  if (FEditMask == Value)
    return;
  FEditMask = Value;
  // The rollback restores the previous value, so a call from within DataChange leaves FSetting
  // true for the caller.
  const QScopedValueRollback setting(FSetting, true);
  setInputMask(QtInputMask(Value));
}

QString TDBEditHora::FormatHora(TTipoHora Tipo, int Minutes)
{
  return QStringLiteral("%1:%2")
      .arg(Minutes / 60, HourDigits(Tipo), 10, QChar(u'0'))
      .arg(Minutes % 60, 2, 10, QChar(u'0'));
}

bool TDBEditHora::ParseHora(TTipoHora Tipo, const QString& Text, int& Minutes)
{
  const int n = HourDigits(Tipo);
  bool okH = false, okM = false;
  // For ctnumhoras, 025:30 is cut into 025 and 30, giving 25 * 60 + 30 = 1530 minutes.
  const int hours = Text.left(n).trimmed().toInt(&okH);
  const int minutes = Text.mid(n + 1, 2).trimmed().toInt(&okM);
  // QLineEdit drops mask blanks from text(), so an hour with one digit missing arrives as 1:30;
  // the colon is then not at position n and the time is refused.
  if (!okH || !okM || Text.mid(n, 1) != QStringLiteral(":") || hours < 0 || minutes < 0 || minutes > 59)
    return false;
  if (Tipo == cthoradia && hours > 23)
    return false;
  if (Tipo == ctnumhorasdia && hours > 24)
    return false;
  // Written before the last range check, so Minutes counts only when the result is true.
  Minutes = hours * 60 + minutes;
  if (Tipo == cthoradia || Tipo == ctnumhorasdia)
    return HoraValida(Minutes);
  return DuracaoValida(Minutes);
}

void TDBEditHora::DataChange()
{
  const QScopedValueRollback setting(FSetting, true);
  TField* f = Field();
  // The mask goes first, since setText fits the text to the mask in force.
  SetEditMask(MaskOf(FTipo));
  if (!f) {
    setText(EmptyTextOf(FTipo));
  } else {
    // FAlignment starts at -1, so the first field's alignment is applied.
    if (int(f->Alignment) != FAlignment) {
      setText(EmptyTextOf(FTipo));
      FAlignment = int(f->Alignment);
      setAlignment(AlignmentOf(f->Alignment));
    }
    bool ok = false;
    int m = f->Text().trimmed().toInt(&ok);
    // An empty or non-numeric field text is shown as zero hours.
    if (!ok)
      m = 0;
    const QString t = FormatHora(FTipo, m);
    // Setting an equal text would still move the cursor and drop the selection.
    if (t != text())
      setText(t);
  }
}

void TDBEditHora::EditingChange()
{
  QLineEdit::setReadOnly(FReadOnly || !FDataLink.Active() || !Field() || !FDataLink.CanModify());
}

std::function<bool(QChar)> TDBEditHora::CharFilter()
{
  // The colon comes from the mask, so digits are enough.
  return [](QChar C) { return C.isDigit(); };
}

// A time that is refused leaves the field as it was and stops whatever asked for the
// update (leaving the control or posting the record): the record is never saved with
// a value other than the one on screen.
void TDBEditHora::UpdateData()
{
  TField* f = Field();
  if (!f)
    return;
  int total = 0;
  if (!ParseHora(FTipo, text(), total)) {
    QString msg;
    switch (FTipo) {
    case cthoradia: msg = QStringLiteral("Hora inválida. Deve estar entre 00:00 e 23:59!"); break;
    case ctnumhorasdia: msg = QStringLiteral("Hora inválida. Deve estar entre 00:00 e 24:00!"); break;
    default: msg = QStringLiteral("Número de horas inválido!"); break;
    }
    MessageDlg(msg, mtWarning, mbOK);
    setFocus(Qt::OtherFocusReason);
    throw EAbort();
  }
  try {
    f->SetAsString(QString::number(total));
  } catch (const EAbort&) {
    // Passed on ahead of the general handler, so that an abort does not bring up the limit
    // message.
    throw;
  } catch (const Exception&) {
    // 546:07 is 546 * 60 + 7 = 32767 minutes, the highest signed 16-bit number.
    MessageDlg(QStringLiteral("Quantidade inválida!\rA quantidade máxima de horas permitida para este campo é de "
                              "546:07 hs!"),
               mtWarning, mbOK);
    selectAll();
    throw EAbort();
  }
}
