/*
 * Evaluates arithmetic as it is typed, with one stack of values and one of pending operators, in a
 * window that can hand its result to the control focused before it opened. Buttons and keyboard
 * both end in Key, which serves a waiting memory command first, then tries Command and at last
 * NumberEntry. FValue is the current number, whether typed, recalled or calculated, and
 * RefreshVisor has to follow a change of it because TransferText reads the display. Showing the
 * window clears the calculation but keeps FValue, so a starting value can be set beforehand.
 */
#include "Calculadora.h"
#include "EditHora.h"
#include "QXSControls.h"
#include "QXSFormat.h"
#include "QXSFormatSettings.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <cmath>
#include <memory>

namespace {

bool IsBinary(QChar K) { return K == u'*' || K == u'/' || K == u'+' || K == u'-'; }

// Only the order of the numbers matters: an opening parenthesis is pushed with 2 and the bottom
// entry has 0, so both stay below the binary operators and stop ApplyWhile.
int PrecedenceOf(QChar K) { return K == u'*' || K == u'/' ? 9 : 8; }

QChar Separator() { return FormatSettings().DecimalSeparator; }

// Expects digits without a sign. For "1234567" the remaining counts 6 and 3 are multiples of
// three, which gives 1, 234 and 567; the test for i > 0 keeps "123" from starting with a
// separator.
QString Group(const QString& Digits)
{
  QString out;
  const QChar sep = FormatSettings().ThousandSeparator;
  for (qsizetype i = 0; i < Digits.size(); ++i) {
    if (i > 0 && (Digits.size() - i) % 3 == 0)
      out += sep;
    out += Digits.at(i);
  }
  return out;
}

// The value with 15 significant digits written out without an exponent.
QString PlainDecimal(double Value)
{
  // Works from the digits and the exponent. 1234.5 gives 15 digits and exponent 3, so the point
  // goes after the fourth digit; 0.00012 has exponent -4 and gets three zeros after "0.". The
  // result uses a point whatever the format settings say, and callers replace it.
  const QString e = QString::number(std::fabs(Value), 'e', 14);  // d.dddddddddddddde+XX
  const qsizetype ep = e.indexOf(u'e');
  const QString digits = e.left(ep).remove(u'.');
  const int exp = e.mid(ep + 1).toInt();
  QString out;
  if (exp >= 0) {
    if (digits.size() <= exp + 1)
      out = digits + QString(exp + 1 - digits.size(), u'0');
    else
      out = digits.left(exp + 1) + u'.' + digits.mid(exp + 1);
  } else {
    out = QStringLiteral("0.") + QString(-exp - 1, u'0') + digits;
  }
  // Zeros are trimmed only behind a point; without this test 1500 would shrink to 15.
  if (out.contains(u'.')) {
    while (out.endsWith(u'0'))
      out.chop(1);
    if (out.endsWith(u'.'))
      out.chop(1);
  }
  return Value < 0 ? u'-' + out : out;
}

}  // namespace

Tfrmcalc::Tfrmcalc(QWidget* Owner) : TForm(Owner)
{
  setObjectName(QStringLiteral("frmcalc"));
  SetCaption(QStringLiteral("Calculadora"));
  SetBorderStyle(bsDialog);
  HelpContext = 30143;

  // The target is the control that was active, unless a calculator was.
  if (TForm* active = Screen->ActiveForm(); active && !qobject_cast<Tfrmcalc*>(active))
    FTarget = active->focusWidget();

  auto* lay = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  edtstatus = new QLineEdit(this);
  edtstatus->setObjectName(QStringLiteral("edtstatus"));
  edtparent = new QLineEdit(this);
  edtparent->setObjectName(QStringLiteral("edtparent"));
  edtvisor = new QLineEdit(this);
  edtvisor->setObjectName(QStringLiteral("edtvisor"));
  edtvisor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont mono = edtvisor->font();
  mono.setFamily(QStringLiteral("Monospace"));
  mono.setStyleHint(QFont::TypeWriter);
  edtvisor->setFont(mono);
  for (QLineEdit* e : {edtstatus, edtparent, edtvisor}) {
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
  }
  edtstatus->setMaximumWidth(40);
  edtparent->setMaximumWidth(60);
  top->addWidget(edtstatus);
  top->addWidget(edtparent);
  top->addWidget(edtvisor, 1);
  lay->addLayout(top);

  auto* grid = new QGridLayout;
  // Each button sends the same character as the keyboard would, so both share one path. Buttons
  // take no focus, which leaves key presses with the form's keyPressEvent.
  auto button = [this, grid](const char* Name, const QString& Caption, QChar K, int Row, int Col) {
    auto* b = new QPushButton(Caption, this);
    b->setObjectName(QString::fromLatin1(Name));
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, Guarded([this, K] { Key(K); }));
    grid->addWidget(b, Row, Col);
    return b;
  };
  btnclear_new = button("btnclear_new", QStringLiteral("C"), u'C', 0, 0);
  btnsto_on = button("btnsto_on", QStringLiteral("STO"), u'S', 0, 1);
  btnrcl_off = button("btnrcl_off", QStringLiteral("RCL"), u'L', 0, 2);
  btnsqroot_print = button("btnsqroot_print", QStringLiteral("√"), u'R', 0, 3);
  btntape = button("btntape", QStringLiteral("Fita"), u'F', 0, 4);
  btnleftpar = button("btnleftpar", QStringLiteral("("), u'(', 1, 0);
  btnrigthpar = button("btnrigthpar", QStringLiteral(")"), u')', 1, 1);
  btnpercent = button("btnpercent", QStringLiteral("%"), u'%', 1, 2);
  btndivide = button("btndivide", QStringLiteral("÷"), u'/', 1, 3);
  BSBut = button("BSBut", QStringLiteral("Bs"), KeyBackspace, 1, 4);
  const char* const digitNames[10] = {"btn0", "btn1", "btn2", "btn3", "btn4", "btn5", "btn6", "btn7", "btn8", "bnt9"};
  const int rows[10] = {5, 4, 4, 4, 3, 3, 3, 2, 2, 2};
  const int cols[10] = {0, 0, 1, 2, 0, 1, 2, 0, 1, 2};
  for (int d = 0; d < 10; ++d)
    btnDigits[d] = button(digitNames[d], QString::number(d), QChar(u'0' + d), rows[d], cols[d]);
  btntimes = button("btntimes", QStringLiteral("×"), u'*', 2, 3);
  btnminus = button("btnminus", QStringLiteral("-"), u'-', 3, 3);
  btnplus = button("btnplus", QStringLiteral("+"), u'+', 4, 3);
  btnpoint = button("btnpoint", QString(Separator()), Separator(), 5, 1);
  btnchgsign = button("btnchgsign", QStringLiteral("+/-"), u'T', 5, 2);
  btnequal = button("btnequal", QStringLiteral("="), u'=', 5, 3);
  NcBut = button("NcBut", QStringLiteral("Nc"), u'N', 2, 4);
  TransfBut = button("TransfBut", QStringLiteral("&Transf."), u'X', 3, 4);
  SpeedButton1 = new QPushButton(QStringLiteral("H"), this);
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  SpeedButton1->setCheckable(true);
  SpeedButton1->setFocusPolicy(Qt::NoFocus);
  connect(SpeedButton1, &QPushButton::clicked, this, Guarded([this](bool On) { SetHoursMode(On); }));
  grid->addWidget(SpeedButton1, 4, 4);
  lay->addLayout(grid);

  PanelFita = new QWidget(this);
  PanelFita->setObjectName(QStringLiteral("PanelFita"));
  auto* tapeLay = new QVBoxLayout(PanelFita);
  tapeLay->setContentsMargins(0, 0, 0, 0);
  mmtape = new QPlainTextEdit(PanelFita);
  mmtape->setObjectName(QStringLiteral("mmtape"));
  mmtape->setReadOnly(true);
  mmtape->setFocusPolicy(Qt::NoFocus);
  mmtape->setFont(mono);
  mmtape->setFixedHeight(120);
  tapeLay->addWidget(mmtape);
  PopupFita = new QMenu(this);
  PopupFita->setObjectName(QStringLiteral("PopupFita"));
  PopupFita->addAction(QStringLiteral("&Limpar"), this, Guarded([this] { LimparFita(); }));
  PopupFita->addAction(QStringLiteral("&Imprimir"), this, Guarded([this] { ImprimirFita(); }));
  mmtape->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(mmtape, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& P) { PopupFita->popup(mmtape->mapToGlobal(P)); });
  lay->addWidget(PanelFita);
  PanelFita->setVisible(false);
  // The window follows its layout's size, so it grows and shrinks with the tape panel.
  lay->setSizeConstraint(QLayout::SetFixedSize);

  Clear();
  RefreshVisor();
}

void Tfrmcalc::Clear()
{
  // The bottom entry has no key and precedence 0 and is not removed by the evaluation loops, so a
  // size above 1 means that an operator or parenthesis is pending. The memory registers, the hours
  // mode and the tape outlive a clear.
  FOperators = {TOperator{QChar(), 0, 0}};
  FValues.clear();
  FParenDepth = 0;
  edtparent->clear();
  FEntry.clear();
  FEntryNegative = false;
  FEntrySeparator = false;
  FEntering = false;
  FMemoryMode = mmNone;
  edtstatus->clear();
  FValue = 0;
  FResultShown = true;
}

void Tfrmcalc::SetCurrentValue(double Value)
{
  // Pending operators are kept, so a value set in the middle of a calculation, such as a nested
  // result, becomes the next operand.
  FValue = Value;
  FEntering = false;
  FResultShown = true;
  RefreshVisor();
}

void Tfrmcalc::SetHoursMode(bool Value)
{
  FHoursMode = Value;
  SpeedButton1->setChecked(Value);
  UpdateHoursButtons();
}

void Tfrmcalc::UpdateHoursButtons()
{
  // Hours can only be added and subtracted. Command refuses the same keys, since the keyboard does
  // not pass through these buttons.
  for (QPushButton* b : {btnleftpar, btnrigthpar, btnpercent, btndivide, btntimes, btnsqroot_print})
    b->setEnabled(!FHoursMode);
  btnpoint->setText(FHoursMode ? QStringLiteral(":") : QString(Separator()));
}

void Tfrmcalc::SetTapeVisible(bool Value)
{
  if (Value == FTapeVisible)
    return;
  FTapeVisible = Value;
  PanelFita->setVisible(Value);
  adjustSize();
}

QString Tfrmcalc::VisorText() const { return edtvisor->text(); }

QStringList Tfrmcalc::TapeLines() const
{
  const QString t = mmtape->toPlainText();
  // Splitting an empty text would give one empty line, not an empty list.
  return t.isEmpty() ? QStringList() : t.split(u'\n');
}

// Returns a text padded on the left to VisorWidth, with an explicit sign and a decimal separator
// even for whole numbers: with a comma as decimal and a point as thousands separator, 1234 reads
// "+1.234,". Overflow tells TransferText that the display does not hold the plain number; infinity
// and NaN also set it and show asterisks.
QString Tfrmcalc::FormatVisor(double Value, bool* Overflow)
{
  if (Overflow)
    *Overflow = false;
  const QString stars(VisorWidth, u'*');
  if (!std::isfinite(Value)) {
    if (Overflow)
      *Overflow = true;
    return stars;
  }
  const QChar sep = Separator();
  const QChar sign = Value < 0 ? u'-' : u'+';
  QString g = FormatExt(QStringLiteral("%g"), {Value});
  if (g.startsWith(u'-'))
    g.remove(0, 1);
  if (!g.contains(u'E')) {
    const qsizetype p = g.indexOf(sep);
    const QString whole = p < 0 ? g : g.left(p);
    const QString decimals = p < 0 ? QString() : g.mid(p + 1);
    const QString s = sign + Group(whole) + sep + decimals;
    if (s.size() <= VisorWidth)
      return s.rightJustified(VisorWidth);
  }
  // Too long for the display: exponent form, never a different number's digits.
  if (Overflow)
    *Overflow = true;
  // One decimal is dropped at a time until the text fits, which keeps as many digits as the
  // display can hold.
  for (int p = 14; p >= 0; --p) {
    QString e = QString::number(std::fabs(Value), 'E', p);
    e.replace(u'.', sep);
    const QString s = sign + e;
    if (s.size() <= VisorWidth)
      return s.rightJustified(VisorWidth);
  }
  return stars;
}

// Shows the entry as typed, not as a number, so "1.50" keeps its last zero and "1." its separator.
// FEntry holds a point internally; in hours mode "1.30" appears as "+1:30".
QString Tfrmcalc::EntryVisor() const
{
  const qsizetype p = FEntry.indexOf(u'.');
  const QString whole = p < 0 ? FEntry : FEntry.left(p);
  QString s = QString(FEntryNegative ? u'-' : u'+') + Group(whole.isEmpty() ? QStringLiteral("0") : whole);
  if (FEntrySeparator)
    s += (FHoursMode ? QChar(u':') : Separator()) + FEntry.mid(p + 1);
  return s;
}

void Tfrmcalc::RefreshVisor()
{
  QString s;
  // Reset on each refresh, so that FOverflow describes the text now on display.
  FOverflow = false;
  if (FEntering) {
    s = EntryVisor();
    if (s.size() > 15)
      s = FormatVisor(FValue, &FOverflow);
  } else {
    s = FormatVisor(FValue, &FOverflow);
  }
  edtvisor->setText(s.rightJustified(VisorWidth));
}

void Tfrmcalc::AddTape(const QString& Line)
{
  // Nothing is recorded while the tape is hidden, but hiding it does not erase the lines it
  // already has.
  if (FTapeVisible)
    mmtape->appendPlainText(Line);
}

void Tfrmcalc::ReplaceLastTape(const QString& Line)
{
  if (!FTapeVisible)
    return;
  QStringList lines = TapeLines();
  if (!lines.isEmpty())
    lines.removeLast();
  lines << Line;
  mmtape->setPlainText(lines.join(u'\n'));
}

void Tfrmcalc::LimparFita() { mmtape->clear(); }

QStringList Tfrmcalc::TapePrintLines() const
{
  return QStringList{QStringLiteral("Impressao de fita da calculadora")} + TapeLines();
}

void Tfrmcalc::ImprimirFita()
{
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted)
    return;
  QPainter painter(&printer);
  QFont f = mmtape->font();
  painter.setFont(f);
  const int lineHeight = painter.fontMetrics().height();
  const int pageHeight = painter.viewport().height();
  // drawText takes the baseline of the text, so the first line starts one line height down;
  // starting at 0 would push it off the top of the page.
  int y = lineHeight;
  for (const QString& line : TapePrintLines()) {
    if (y > pageHeight) {
      printer.newPage();
      y = lineHeight;
    }
    painter.drawText(0, y, line);
    y += lineHeight;
  }
}

void Tfrmcalc::ShowMessageBox(const QString& Text, const QString& Caption)
{
  Application->MessageBox(Text, Caption, MB_OK);
}

bool Tfrmcalc::PushValue(double Value)
{
  if (FValues.size() >= MaxStack) {
    QApplication::beep();
    return false;
  }
  FValues << Value;
  return true;
}

bool Tfrmcalc::PopValue(double& Value)
{
  if (FValues.isEmpty()) {
    QApplication::beep();
    return false;
  }
  Value = FValues.takeLast();
  return true;
}

bool Tfrmcalc::PushOperator(QChar Key, int Precedence)
{
  // The bottom entry counts towards MaxStack too. A full stack beeps and stays as it was.
  if (FOperators.size() >= MaxStack) {
    QApplication::beep();
    return false;
  }
  FOperators << TOperator{Key, Precedence, FValue};
  return true;
}

// In hours mode a number means hours, with the minutes as its two decimals. 1.30 becomes 130
// hundredths, then 1 * 60 + 30 = 90 minutes. Rounding comes first because 1.30 has no exact binary
// form and truncation could lose a minute.
qint64 Tfrmcalc::HoursToMinutes(double Value)
{
  const qint64 hundredths = std::llround(std::fabs(Value) * 100);
  const qint64 minutes = hundredths / 100 * 60 + hundredths % 100;
  return Value < 0 ? -minutes : minutes;
}

double Tfrmcalc::MinutesToHours(qint64 Minutes)
{
  // The sign is set aside so that quotient and remainder are taken from a positive count: -90
  // gives 1 and 30, then -1.30.
  const qint64 a = Minutes < 0 ? -Minutes : Minutes;
  const double h = double(a / 60) + double(a % 60) / 100.0;
  return Minutes < 0 ? -h : h;
}

// Applies the operator on top to the two values on top. False when the evaluation
// must stop: too few values (the stacks stay as they are), or a division by zero,
// which drops the pending calculation and leaves the dividend as the current value.
bool Tfrmcalc::Apply()
{
  if (FOperators.size() <= 1 || FValues.size() < 2) {
    QApplication::beep();
    return false;
  }
  const QChar op = FOperators.last().Key;
  // The right operand was pushed last, so it lies on top; the order matters for subtraction and
  // division.
  const double right = FValues.at(FValues.size() - 1);
  const double left = FValues.at(FValues.size() - 2);
  double r = 0;
  switch (op.unicode()) {
  case u'*': r = left * right; break;
  case u'/':
    if (right == 0) {
      ShowMessageBox(QStringLiteral("divisao por zero"), Caption());
      Clear();
      FValue = left;
      RefreshVisor();
      return false;
    }
    r = left / right;
    break;
  case u'+':
  case u'-':
    if (FHoursMode) {
      // Adding in minutes carries at 60: 1.30 + 0.45 is 90 + 45 = 135 minutes, shown as 2.15,
      // where plain addition would give 1.75.
      const qint64 a = HoursToMinutes(left), b = HoursToMinutes(right);
      r = MinutesToHours(op == u'+' ? a + b : a - b);
    } else {
      r = op == u'+' ? left + right : left - right;
    }
    break;
  default:
    FOperators.removeLast();  // not an operator that takes values
    return true;
  }
  FOperators.removeLast();
  FValues.removeLast();
  FValues.removeLast();
  FValues << r;
  // The result goes both on the stack, as an operand for the next pending operator, and into
  // FValue, for the display.
  FValue = r;
  RefreshVisor();
  return true;
}

bool Tfrmcalc::ApplyWhile(int Precedence)
{
  // Equal precedence is applied too, which makes operators group from the left. For 2 + 3 * 4
  // followed by "-", the product gives 12 and the sum 14 before the minus is pushed; a "*" after 2
  // + 3 would leave the sum waiting.
  while (FOperators.size() > 1 && FOperators.last().Precedence >= Precedence)
    if (!Apply())
      return false;
  return true;
}

bool Tfrmcalc::BinaryOperator(QChar Key, int Precedence)
{
  // An operator typed right after another one replaces it.
  if (IsBinary(FLastOperator) && FOperators.size() > 1 && IsBinary(FOperators.last().Key)) {
    FOperators.removeLast();
    PushOperator(Key, Precedence);
    FLastOperator = Key;
    ReplaceLastTape(edtvisor->text() + u' ' + Key);
    edtstatus->setText(QStringLiteral(" ") + Key);
    // The operand was pushed with the first operator, so none is pushed here. False keeps Key from
    // adding a second tape line, as the last one has been rewritten.
    return false;
  }
  // A closing parenthesis leaves its result on the value stack; pushing FValue again would count
  // that operand twice.
  if (!FAfterParen && !PushValue(FValue))
    return false;
  FEntering = false;
  FResultShown = true;
  // A stopped evaluation drops the new operator. After 8 / 0 followed by "+", the display shows 8
  // and nothing is pending.
  if (!ApplyWhile(Precedence))
    return true;
  if (PushOperator(Key, Precedence))
    FLastOperator = Key;
  return true;
}

// Finishes the calculation: the last operand is pushed unless ")" left it on the stack, then the
// pending operators are applied from the top. Parentheses still open are simply removed, so
// "(2+3=" gives 5. The result is taken off the stack and lives in FValue alone, ready to be the
// left operand of the next operator. Both stacks are then reset, whatever the evaluation left
// behind.
bool Tfrmcalc::Equal()
{
  if (!FAfterParen)
    PushValue(FValue);
  FEntering = false;
  FResultShown = true;
  while (FOperators.size() > 1) {
    if (FOperators.last().Key == u'(')
      FOperators.removeLast();
    else if (!Apply())
      break;
  }
  if (!FValues.isEmpty())
    FValue = FValues.takeLast();
  if (!FValues.isEmpty())
    ShowMessageBox(QStringLiteral("???"), QStringLiteral("Solver"));
  FValues.clear();
  FOperators = {TOperator{QChar(), 0, 0}};
  FParenDepth = 0;
  edtparent->clear();
  return true;
}

// Runs a command key; Handled false when Key is not a command. True when the
// display changed and goes to the tape.
bool Tfrmcalc::Command(QChar Key, bool& Handled)
{
  Handled = true;
  const bool hoursOff = FHoursMode;
  switch (Key.unicode()) {
  case u'*':
  case u'/':
    if (hoursOff) {
      QApplication::beep();
      return false;
    }
    return BinaryOperator(Key, PrecedenceOf(Key));
  case u'+':
  case u'-': return BinaryOperator(Key, PrecedenceOf(Key));
  case u'%':
    if (hoursOff) {
      QApplication::beep();
      return false;
    }
    RefreshVisor();
    // Percent is a plain division by 100 and does not look at the pending operand: 200 + 10 % =
    // gives 200.1, not 220.
    FValue /= 100;
    FEntering = false;
    FResultShown = true;
    return true;
  case u'(':
    // PushOperator stands last so that it runs only when the other tests allow a parenthesis; the
    // depth then grows only after a successful push.
    if (hoursOff || FParenDepth >= MaxParens || !PushOperator(u'(', 2)) {
      QApplication::beep();
      return false;
    }
    ++FParenDepth;
    edtparent->setText(edtparent->text() + u'(');
    FEntering = false;
    FResultShown = true;
    return false;
  case u')':
    if (hoursOff || FParenDepth == 0) {
      QApplication::beep();
      return false;
    }
    if (!FAfterParen && !PushValue(FValue))
      return false;
    FEntering = false;
    FResultShown = true;
    // Evaluates back to the matching "(" and no further, so operators outside wait. In 2 * (3 + 4)
    // the sum 7 replaces 3 and 4 on the stack while "*" remains pending.
    while (FOperators.size() > 1 && FOperators.last().Key != u'(')
      if (!Apply())
        return true;
    if (FOperators.size() > 1) {
      FOperators.removeLast();
      --FParenDepth;
      edtparent->setText(edtparent->text().left(FParenDepth));
    }
    // The value is read, not removed: it stays on the stack as an operand, and FAfterParen tells
    // the next operator or "=" not to push it again.
    if (!FValues.isEmpty())
      FValue = FValues.last();
    return true;
  case u'=': return Equal();
  case u'C': {
    Clear();
    RefreshVisor();
    return false;
  }
  case u'S':
    // Only the mode is set here; Key takes the following key as the number of the register.
    FMemoryMode = mmStore;
    edtstatus->setText(QStringLiteral("STO"));
    return false;
  case u'L':
    FMemoryMode = mmRecall;
    edtstatus->setText(QStringLiteral("RCL"));
    return false;
  case u'R':
    if (hoursOff) {
      QApplication::beep();
      return false;
    }
    if (FValue < 0) {
      ShowMessageBox(QStringLiteral("Raiz num. negativo"), Caption());
      return false;
    }
    RefreshVisor();
    FValue = std::sqrt(FValue);
    FEntering = false;
    FResultShown = true;
    return true;
  case u'T':
    FValue = -FValue;
    // The sign of the entry has to follow, because NumberEntry rebuilds FValue from FEntry and
    // this flag; otherwise the next digit would undo the change of sign.
    if (FEntering)
      FEntryNegative = !FEntryNegative;
    RefreshVisor();
    return false;
  case u'F': SetTapeVisible(!FTapeVisible); return false;
  case u'N': NestedCalculator(); return false;
  case u'X': Transfer(); return false;
  default:
    if (Key == KeyEscape) {
      FResult = FValue;
      if (Modal())
        SetModalResult(mrCancel);
      else
        Close();
      return false;
    }
    Handled = false;
    return false;
  }
}

bool Tfrmcalc::EntryValid(QChar Key) const
{
  // Outside an entry the key is judged as the first of a new one, since NumberEntry will discard
  // the old text.
  const QString entry = FEntering ? FEntry : QString();
  const bool separator = FEntering && FEntrySeparator;
  const qsizetype p = entry.indexOf(u'.');
  const int wholeDigits = int(p < 0 ? entry.size() : p);
  const int decimals = p < 0 ? 0 : int(entry.size() - p - 1);
  if (Key == u',' || Key == u'.')
    return !separator;
  // isDigit() also accepts the digits of other scripts, which lie above "9" and are refused here.
  if (!Key.isDigit() || Key.unicode() > u'9')
    return false;
  // At most 15 digits before the separator and 17 in all are accepted.
  if (!separator && wholeDigits >= 15)
    return false;
  if (wholeDigits + decimals >= 17)
    return false;
  // Minutes have two digits and the first is at most 5, which limits them to 00 to 59: after "1:"
  // a 7 is refused.
  if (FHoursMode && separator) {
    if (decimals >= 2)
      return false;
    if (decimals == 0 && Key > u'5')
      return false;
  }
  return true;
}

bool Tfrmcalc::NumberEntry(QChar Key)
{
  if (Key == KeyBackspace) {
    if (FEntering && !FEntry.isEmpty()) {
      if (FEntry.endsWith(u'.'))
        FEntrySeparator = false;
      FEntry.chop(1);
      FValue = (FEntryNegative ? -1 : 1) * FEntry.toDouble();
      RefreshVisor();
    }
    return true;
  }
  if (!EntryValid(Key))
    return false;
  if (!FEntering) {  // the first digit after an operator or a result
    FEntering = true;
    FResultShown = false;
    FEntry.clear();
    FEntryNegative = false;
    FEntrySeparator = false;
    FValue = 0;
  }
  if (Key == u',' || Key == u'.') {
    FEntry += FEntry.isEmpty() ? QStringLiteral("0.") : QStringLiteral(".");
    FEntrySeparator = true;
  } else {
    FEntry += Key;
  }
  FValue = (FEntryNegative ? -1 : 1) * FEntry.toDouble();
  RefreshVisor();
  return true;
}

void Tfrmcalc::Key(QChar K)
{
  // Letters work in either case, so a typed "x" means Transfer, not multiplication, and "c"
  // clears.
  K = K.toUpper();
  // While STO or RCL waits, the next key is consumed here whatever it is. A digit picks the
  // register; anything else beeps and cancels the command without being carried out.
  if (FMemoryMode != mmNone) {
    if (K.isDigit() && K.unicode() <= u'9') {
      const int d = K.unicode() - u'0';
      if (FMemoryMode == mmStore) {
        FRegisters[d] = FValue;
      } else {
        FValue = FRegisters[d];
        FEntering = false;
        FResultShown = true;
        RefreshVisor();
      }
    } else {
      QApplication::beep();
    }
    FMemoryMode = mmNone;
    edtstatus->clear();
    return;
  }
  // Has to be worked out before FLastKey is overwritten, as it describes the key before this one.
  FAfterParen = FLastKey == u')';
  FLastKey = K;
  bool handled = false;
  const bool changed = Command(K, handled);
  if (handled) {
    if (!IsBinary(K) && K != u'S' && K != u'L')
      FLastOperator = QChar();
    if (changed) {
      // The display is brought up to date first, because the tape line copies its text.
      RefreshVisor();
      AddTape(edtvisor->text() + u' ' + K);
      edtstatus->setText(QStringLiteral(" ") + K);
    }
    return;
  }
  // Typing a number ends the state in which another operator would replace the last one; the next
  // operator evaluates instead.
  if (NumberEntry(K))
    FLastOperator = QChar();
  else
    QApplication::beep();
}

void Tfrmcalc::Keys(const QString& Keys)
{
  for (QChar k : Keys)
    Key(k);
}

// Turns the display into text that an edit can take: "+1.234," becomes "1234" with a comma as
// decimal and a point as thousands separator. A minus sign stays. Infinity and NaN give an empty
// text, which Transfer does not write to the target.
QString Tfrmcalc::TransferText() const
{
  if (!std::isfinite(FValue))
    return QString();
  QString t;
  if (FOverflow)  // the display shows an exponent form: the whole value goes
    return PlainDecimal(FValue).replace(u'.', Separator());
  t = edtvisor->text().trimmed();
  t.remove(u'+');
  t.remove(FormatSettings().ThousandSeparator);
  if (t.endsWith(Separator()))
    t.chop(1);
  return t;
}

// Passes the value on in three ways: FResult for the caller, the clipboard, and the target edit if
// it still exists and may be changed. An edit bound to a data source is written only when its
// dataset is active and the field exists and is not read-only. The window closes even when the
// target could not be written.
void Tfrmcalc::Transfer()
{
  FTransferred = true;
  FResult = FValue;
  const QString text = TransferText();
  if (QClipboard* c = QGuiApplication::clipboard())
    c->setText(text);
  auto* edit = qobject_cast<QLineEdit*>(FTarget.data());
  if (edit && !text.isEmpty()) {
    bool readOnly = edit->isReadOnly();
    if (auto* db = qobject_cast<TQXSDBEdit*>(edit))
      readOnly = db->ReadOnly();
    else if (auto* hora = qobject_cast<TDBEditHora*>(edit))
      readOnly = hora->ReadOnly();
    auto* aware = dynamic_cast<IQXSDataAware*>(edit);
    TFieldDataLink* link = aware ? aware->GetDataLink() : nullptr;
    if (!readOnly) {
      if (link && link->DataSource()) {
        TDataSet* ds = link->DataSource()->DataSet();
        TField* f = ds && ds->Active() ? ds->FindField(link->FieldName()) : nullptr;
        if (f && !f->ReadOnly) {
          // The dataset is put into edit mode before the text is set, so the change falls on a
          // record already being edited, and the link is then told of it. A dataset already
          // editing or inserting is left in its state.
          if (ds->State() != dsEdit && ds->State() != dsInsert)
            ds->Edit();
          edit->setText(text);
          link->Modified_();
        }
      } else {
        edit->setText(text);
      }
    }
  }
  if (Modal())
    SetModalResult(mrOk);
  else
    Close();
}

void Tfrmcalc::NestedCalculator()
{
  auto nested = std::make_unique<Tfrmcalc>();
  // Without a target, the inner calculator cannot write into a field of the form behind; its value
  // comes back only through Result, and only after a transfer.
  nested->FTarget = nullptr;
  nested->SetTapeVisible(FTapeVisible);
  nested->move(pos() + QPoint(20, 20));
  nested->ShowModal();
  if (nested->Transferred())
    SetCurrentValue(nested->Result());
}

void Tfrmcalc::keyPressEvent(QKeyEvent* Event)
{
  QChar k;
  switch (Event->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter: k = u'='; break;
  case Qt::Key_Escape: k = KeyEscape; break;
  case Qt::Key_Backspace: k = KeyBackspace; break;
  default:
    // Keys without printable text, such as arrows, Tab and Ctrl combinations, leave k null and go
    // on to the form.
    if (!Event->text().isEmpty() && Event->text().at(0).isPrint())
      k = Event->text().at(0);
  }
  if (k.isNull()) {
    TForm::keyPressEvent(Event);
    return;
  }
  Event->accept();
  QX_GUARD(Key(k));
}

void Tfrmcalc::showEvent(QShowEvent* Event)
{
  TForm::showEvent(Event);
  // Each opening keeps the value and clears the rest of the calculation.
  FTransferred = false;
  // Clear sets FValue to 0, so it is saved around the call. This is what lets ExecutaCalculadora
  // set the value before the window is shown.
  const double v = FValue;
  Clear();
  FValue = v;
  UpdateHoursButtons();
  RefreshVisor();
}

void Tfrmcalc::DoClose(TCloseAction& Action)
{
  // Closing by any route records the current value, but FTransferred stays as it was, so callers
  // can tell closing from a transfer.
  FResult = FValue;
  TForm::DoClose(Action);
}

bool Tfrmcalc::event(QEvent* Event)
{
  // Leaving the window records the value as well, which keeps FResult current while a calculator
  // that is not modal stays open.
  if (Event->type() == QEvent::WindowDeactivate)
    FResult = FValue;
  return TForm::event(Event);
}

// Runs a modal calculator that starts with Calc->Value. Calc must not be null; its value is
// replaced only after a transfer, so closing or Escape leaves it unchanged and returns false.
bool ExecutaCalculadora(TCalc* Calc, bool ShowTape)
{
  auto form = std::make_unique<Tfrmcalc>();
  form->SetTapeVisible(ShowTape);
  form->SetCurrentValue(Calc->Value);
  form->ShowModal();
  const bool transferred = form->Transferred();
  if (transferred)
    Calc->Value = form->Result();
  return transferred;
}
