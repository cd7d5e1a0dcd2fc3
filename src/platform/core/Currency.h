#pragma once
#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <cstdint>

// Exact money with four decimals: a 64-bit count of ten-thousandths.
class Currency {
public:
  constexpr Currency() = default;
  Currency(int Value) : FRaw(qint64(Value) * 10000) {}
  Currency(qint64 Value) = delete;  // ambiguous: use FromRaw or FromInt
  explicit Currency(double Value);  // rounded to 4 decimals, halves away from zero

  static constexpr Currency FromRaw(qint64 Raw)
  {
    Currency c;
    c.FRaw = Raw;
    return c;
  }
  static Currency FromInt(qint64 Value) { return FromRaw(Value * 10000); }
  // Parses "-1234.5678" or "-1234,5678" (no thousands separators); false when malformed.
  static bool TryParse(const QString& Text, Currency& Out);

  constexpr qint64 Raw() const { return FRaw; }
  double ToDouble() const { return double(FRaw) / 10000.0; }
  // Canonical text with a dot and the decimals that are not zero ("12.5", "-0.0001", "3").
  QString ToString() const;

  Currency operator-() const { return FromRaw(-FRaw); }
  Currency operator+(Currency o) const { return FromRaw(FRaw + o.FRaw); }
  Currency operator-(Currency o) const { return FromRaw(FRaw - o.FRaw); }
  Currency operator*(Currency o) const;  // rounded to 4 decimals
  Currency operator/(Currency o) const;  // rounded to 4 decimals; raises on zero
  Currency& operator+=(Currency o)
  {
    FRaw += o.FRaw;
    return *this;
  }
  Currency& operator-=(Currency o)
  {
    FRaw -= o.FRaw;
    return *this;
  }
  friend constexpr bool operator==(Currency a, Currency b) { return a.FRaw == b.FRaw; }
  friend constexpr auto operator<=>(Currency a, Currency b) { return a.FRaw <=> b.FRaw; }

private:
  qint64 FRaw = 0;
};
Q_DECLARE_METATYPE(Currency)
