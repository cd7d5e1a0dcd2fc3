#pragma once
#include "core/Currency.h"
#include <cmath>
#include <vector>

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

// Adds the remainder of a spreading to its shares, in the order given, so that their sum
// stays the total and no share crosses zero against the total's sign: a remainder that
// takes shares toward zero takes each at most to zero, then goes on to the next; one
// that takes them away from zero goes whole to the first.
void DistribuiResto(const std::vector<Currency*>& Ordem, Currency Resto, Currency Total);

// Floating values rounded through the pattern "0.00..": the magnitude is taken to
// 18 significant digits and then rounded half up at the last place kept.
long double ArredondaFormat(long double Value, int Places);
long double ArredondaExtended(long double Value, int Places);
inline double ArredondaDouble(double Value, int Places);
// The same through the text alone (ArredondaDouble's way near a half).
double ArredondaDoubleTexto(double Value, int Places);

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

inline double ArredondaDouble(double Value, int Places)
{
  // Without the text when the value is clearly off a half at the last place kept: the
  // 18 digits cannot move it across, and the whole count over the power of ten, both
  // exact, divides into the double that the text would read.
  static constexpr double Potencias[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const int casas = Places > 0 ? Places : 0;
  if (casas <= 15) {
    const double escala = Potencias[casas];
    const double y = std::fabs(Value) * escala;
    if (y < 4503599627370496.0) {  // 2^52: whole counts and halves exact (false for NaN)
      // the nearest whole count: past 2^52 a double keeps no fraction
      const double inteiro = (y + 4503599627370496.0) - 4503599627370496.0;
      const double resto = y - inteiro;  // -0.5 to 0.5, exact
      if (0.5 - std::fabs(resto) > y * 1e-15 + 1e-300) {
        const double r = inteiro / escala;
        return std::signbit(Value) ? -r : r;
      }
    }
  }
  return ArredondaDoubleTexto(Value, Places);
}
