#pragma once
#include <QtWidgets/QLineEdit>

enum TValueType { vtInteger, vtFloat };

// A numeric edit: digits, one decimal comma and, when allowed, a minus sign; keeps the
// number in Value and shows it right-aligned while it has no focus.
class TeditValue : public QLineEdit {
  Q_OBJECT
public:
  explicit TeditValue(QWidget* Parent = nullptr);

  TValueType ValueType() const { return FValueType; }
  void SetValueType(TValueType Value) { FValueType = Value; }
  bool AllowNegative() const { return FAllowNegative; }
  void SetAllowNegative(bool Value) { FAllowNegative = Value; }
  double Value() const { return FValue; }
  void SetValue(double Value);
  int DecimalPlaces() const { return FDecimalPlaces; }
  void SetDecimalPlaces(int Value) { FDecimalPlaces = Value; }
  bool AllowNull() const { return FAllowNull; }
  void SetAllowNull(bool Value) { FAllowNull = Value; }

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;

private:
  void TextChanged(const QString& Text);
  void Exit();
  // The whole text as a number of the control's kind; false when it does not convert.
  bool Converte(const QString& Text, double& Numero) const;
  QString Fixo(double Numero) const;

  TValueType FValueType = vtFloat;
  bool FAllowNegative = false;
  double FValue = 0;
  int FDecimalPlaces = 2;
  bool FAllowNull = false;
  bool FGravando = false;
};
