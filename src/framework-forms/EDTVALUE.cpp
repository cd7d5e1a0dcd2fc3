/*
 * Filters keystrokes, keeps FValue in step with the text while the user types, and rewrites the
 * text with fixed decimals when focus leaves. TextChanged reads the text loosely after each
 * change; Exit reads it again strictly through Converte. FGravando mutes TextChanged while the
 * code itself sets the text.
 */
#include "EDTVALUE.h"
#include "db/TField.h"
#include <QtCore/QRegularExpression>
#include <QtGui/QKeyEvent>

TeditValue::TeditValue(QWidget* Parent) : QLineEdit(Parent)
{
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  connect(this, &QLineEdit::textChanged, this, &TeditValue::TextChanged);
}

void TeditValue::keyPressEvent(QKeyEvent* Event)
{
  const QString t = Event->text();
  // Digits, control characters and keys without a single character go to the base class; the rest
  // is decided below.
  if (t.size() != 1 || t.at(0).unicode() < 32 || t.at(0).isDigit()) {
    QLineEdit::keyPressEvent(Event);
    return;
  }
  QChar c = t.at(0);
  if (c == u'.')
    c = u',';
  bool aceita = false;
  if (c == u',')
    aceita = FValueType == vtFloat && !text().contains(u',');
  else if (c == u'-')
    aceita = FAllowNegative;
  if (aceita)
    insert(QString(c));
  Event->accept();
  update();
}

void TeditValue::TextChanged(const QString& Text)
{
  if (FGravando)
    return;
  if (FValueType == vtInteger) {
    bool ok = false;
    const int n = Text.trimmed().toInt(&ok);
    FValue = ok ? n : 0;
    return;
  }
  // Grouping points are dropped, so 1.234,5 is read as 1234,5.
  QString digitos;
  for (QChar c : Text)
    if (c.isDigit() || c == u',')
      digitos += c;
  double n = 0;
  FValue = DbConvert::TryStrToFloat(digitos, n) ? n : 0;
}

bool TeditValue::Converte(const QString& Text, double& Numero) const
{
  const QString t = Text.trimmed();
  if (FValueType == vtInteger) {
    bool ok = false;
    Numero = t.toInt(&ok);
    return ok;
  }
  // the whole text: digits, one comma and a leading minus
  static const QRegularExpression kNumero(QStringLiteral("^-?(\\d+(,\\d*)?|,\\d+)$"));
  if (!kNumero.match(t).hasMatch())
    return false;
  return DbConvert::TryStrToFloat(t, Numero);
}

QString TeditValue::Fixo(double Numero) const
{
  QString s = QString::number(Numero, 'f', FDecimalPlaces);
  s.replace(u'.', u',');
  return s;
}

void TeditValue::SetValue(double Value)
{
  if (Value == FValue)
    return;
  FValue = Value;
  QString formato = QStringLiteral("#,##0");
  if (FDecimalPlaces > 0)
    formato += u'.' + QString(FDecimalPlaces, u'0');
  // the text shown is the number itself: it is not read back while it is written
  FGravando = true;
  setText(DbConvert::FormatFloat(formato, Value));
  FGravando = false;
  update();
}

void TeditValue::Exit()
{
  double n = 0;
  bool ok = true;
  if (FAllowNull && text().trimmed().isEmpty())
    n = 0;
  else
    ok = Converte(text(), n);
  // A text that Converte refuses, such as 5-, leaves FValue unchanged, and that number is shown
  // again.
  if (ok)
    FValue = n;
  // With two places 1,239 is shown as 1,24; the guard keeps 1.239 in FValue.
  FGravando = true;
  setText(Fixo(FValue));
  FGravando = false;
  update();
}

void TeditValue::focusInEvent(QFocusEvent* Event)
{
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QLineEdit::focusInEvent(Event);
}

void TeditValue::focusOutEvent(QFocusEvent* Event)
{
  // Comes before the base class, which emits editingFinished, so that listeners find the settled
  // value.
  Exit();
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QLineEdit::focusOutEvent(Event);
}
