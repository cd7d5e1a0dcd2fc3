#pragma once
#include "core/Currency.h"

// Rounding of money and floating values to a number of decimal places.
//
// Money (four decimals, exact):
//   ArredondaPara  rounds halves away from zero;
//   TruncaPara     cuts toward zero;
//   ArredondaValor is their worker (Truncate selects the cut).
// Places of 0 or less give whole units; 4 or more return the value unchanged.
Currency ArredondaValor(Currency Value, int Places, bool Truncate);
Currency ArredondaPara(Currency Value, int Places);
Currency TruncaPara(Currency Value, int Places);

// Floating values rounded through the pattern "0.00..": the magnitude is taken to
// 18 significant digits and then rounded half up at the last place kept.
long double ArredondaFormat(long double Value, int Places);
long double ArredondaExtended(long double Value, int Places);
double ArredondaDouble(double Value, int Places);

// Floating values cut toward zero on their 15-digit decimal text. A value whose
// text is in scientific notation or has no decimals comes back unchanged.
long double ArredondaStr(long double Value, int Places);
long double ArredondaStrWrap(long double Value, int Places);
double TruncaDouble(double Value, int Places);

// Halves away from zero judged on the binary value; Places from 0 to 10
// (outside that range the nearest of the two is used).
long double ArredondaCasas(long double Value, int Places);

// The value comes first and the places second: a call with the two swapped
// would convert silently, so it does not compile.
long double ArredondaFormat(int, long double) = delete;
long double ArredondaExtended(int, long double) = delete;
double ArredondaDouble(int, double) = delete;
long double ArredondaStr(int, long double) = delete;
long double ArredondaStrWrap(int, long double) = delete;
double TruncaDouble(int, double) = delete;
long double ArredondaCasas(int, long double) = delete;
