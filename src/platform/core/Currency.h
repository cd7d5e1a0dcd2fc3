#pragma once
#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <cstdint>

// Exact money with four decimals: a 64-bit count of ten-thousandths. A value that is not a
// finite number, or beyond the range (about ±922 trillion), raises EConvertError; so does
// a sum, difference or product that leaves the range.
class Currency {
public:
  constexpr Currency() = default;
  Currency(int Value) : FRaw(qint64(Value) * 10000) {}
  Currency(qint64 Value) = delete;  // ambiguous: use FromRaw or FromInt
  explicit Currency(double Value);  // rounded to 4 decimals, halves away from zero; raises out of range

  static constexpr Currency FromRaw(qint64 Raw)
  {
    Currency c;
    c.FRaw = Raw;
    return c;
  }
  static Currency FromInt(qint64 Value)
  {
    qint64 r;
    if (__builtin_mul_overflow(Value, qint64(10000), &r))
      Estouro();
    return FromRaw(r);
  }
  // Parses "-1234.5678" or "-1234,5678" (no thousands separators); false when malformed.
  static bool TryParse(const QString& Text, Currency& Out);

  constexpr qint64 Raw() const { return FRaw; }
  double ToDouble() const { return double(FRaw) / 10000.0; }
  // Canonical text with a dot and the decimals that are not zero ("12.5", "-0.0001", "3").
  QString ToString() const;

  Currency operator-() const { return Currency() - *this; }
  Currency operator+(Currency o) const
  {
    qint64 r;
    if (__builtin_add_overflow(FRaw, o.FRaw, &r))
      Estouro();
    return FromRaw(r);
  }
  Currency operator-(Currency o) const
  {
    qint64 r;
    if (__builtin_sub_overflow(FRaw, o.FRaw, &r))
      Estouro();
    return FromRaw(r);
  }
  Currency operator*(Currency o) const;  // rounded to 4 decimals
  Currency operator/(Currency o) const;  // rounded to 4 decimals; raises on zero
  Currency& operator+=(Currency o) { return *this = *this + o; }
  Currency& operator-=(Currency o) { return *this = *this - o; }
  friend constexpr bool operator==(Currency a, Currency b) { return a.FRaw == b.FRaw; }
  friend constexpr auto operator<=>(Currency a, Currency b) { return a.FRaw <=> b.FRaw; }

  // Raises the refusal of a result beyond the range.
  [[noreturn]] static void Estouro();

private:
  qint64 FRaw = 0;
};
Q_DECLARE_METATYPE(Currency)
