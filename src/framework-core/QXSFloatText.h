#pragma once
#include "core/Currency.h"
#include <QtCore/QString>

// Decimal texts of floating values, independent of the C locale.
// A value is Sign 0.Digits x 10^Exponent; Digits is empty for zero.
struct TDecimalDigits {
  QString Digits;
  int Exponent = 0;
  bool Negative = false;
  bool Finite = true;
  QString Special;  // "NAN", "INF" or "-INF" when not finite
};

// The value's digits rounded to Significant digits (nearest), trailing zeros removed.
TDecimalDigits DecimalDigits(long double Value, int Significant);
TDecimalDigits DecimalDigits(Currency Value);  // exact

// Fixed text with Decimals places, rounded half up on the digits; Point as decimal
// point, Thousands (when not null) between groups of three; "-" for a nonzero negative.
QString FixedText(const TDecimalDigits& D, int Decimals, QChar Point, QChar Thousands = QChar());
// General text: Precision significant digits, fixed unless the value is 10^Precision
// or more or below 0.0001; scientific as "1,5E-7" with at least ExpDigits exponent digits.
QString GeneralText(long double Value, int Precision, QChar Point, int ExpDigits = 0);
// Scientific text with Precision digits: "-d.dddE+ddd".
QString ExponentText(const TDecimalDigits& D, int Precision, QChar Point, int ExpDigits = 3);
// Reads a plain decimal or scientific text with Point as decimal point.
bool ReadDecimal(const QString& Text, QChar Point, long double& Out);
bool ReadDecimal(const QString& Text, QChar Point, double& Out);
