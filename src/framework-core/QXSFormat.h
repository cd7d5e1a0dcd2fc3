#pragma once
#include "core/Currency.h"
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <concepts>

// One argument of FormatExt: a tagged value.
struct TFormatArg {
  enum TKind { fkInteger, fkInt64, fkChar, fkString, fkFloat, fkCurrency, fkVariant };
  TKind Kind = fkInteger;
  qint64 Int = 0;
  long double Float = 0;
  Currency Money;
  QString Text;  // fkString; fkChar holds its one character here
  QVariant Var;

  TFormatArg(char C) : Kind(fkChar), Text(QChar::fromLatin1(C)) {}
  TFormatArg(QChar C) : Kind(fkChar), Text(C) {}
  TFormatArg(const QString& S) : Kind(fkString), Text(S) {}
  TFormatArg(const char* S) : Kind(fkString), Text(QString::fromUtf8(S)) {}
  template <std::integral T>
  requires(!std::same_as<T, char>) TFormatArg(T V) : Kind(sizeof(T) <= 4 ? fkInteger : fkInt64), Int(qint64(V)) {}
  template <std::floating_point T> TFormatArg(T V) : Kind(fkFloat), Float(V) {}
  TFormatArg(Currency V) : Kind(fkCurrency), Money(V) {}
  TFormatArg(const QVariant& V) : Kind(fkVariant), Var(V) {}
};

// The framework's format routine. Conversions: "%" [flag "-" or "0"] [width or "*"]
// ["." precision or "*"] ["l"] letter, with d u o x X b c s e f g m n p as usual and
//   %k   the character argument repeated width times (at least once);
//   %h   minutes printed as hours "hh:mm" (%H: "hhh:mm").
// Decimal output uses the system's decimal separator.
QString FormatExt(const QString& Format, const QList<TFormatArg>& Args);

// Pictures: "#" digit or blank, "@" digit or zero, "," and "." separators (the last
// one is the decimal point), "-" sign column, anything else a literal.
QString FormatPicture(const QString& Picture, long double Value);
// Amount with "." thousands, "," and Decimals places and a sign column, right-aligned
// in at least Width + 1 characters (at most 80).
QString FormatValueMask(int Width, int Decimals, long double Value);
// Integer in a picture of "@" and blanks (from the first "@" on, blanks become
// zeros), or plain when the picture begins with "E". At most 15 characters.
QString FormatNumberMask(const QString& Picture, qint32 Value);
// The integer zero-filled to Width digits (at most 15 characters).
QString FormatZeroPad(int Width, qint32 Value);
// General text of the value with its first "," turned into ".".
QString FloatToStrPonto(double Value);
// The text with its first "." turned into the system's decimal separator.
QString PontoParaDecimal(const QString& Text);
int BoolToInt(bool Value);

// Padding and cutting: a text longer than Width comes back cut to its first Width
// characters. Widths are 0 to 255.
QString FormatInteger(int Width, const QString& Text);  // blanks after
QString FormatIntegerRight(int Width, QChar Fill, const QString& Text);  // fill before
QString PadLeftChar(int Width, QChar Fill, const QString& Text);
QString PadRightChar(int Width, QChar Fill, const QString& Text);
QString CenterStr(int Width, QChar Fill, const QString& Text);
QString PadCharLeft(int Count, QChar C);  // Count copies of C (0 to 255)
QString PadShortString(int Count, QChar C);  // same as PadCharLeft

// Cleaning. "Blank" is the space character only.
QString TrimRightStr(const QString& Text);
QString TrimLeftStr(const QString& Text);
QString TrimBoth(const QString& Text);
QString RemoveBlanks(const QString& Text);
QString RemoveChars(const QString& Chars, const QString& Text);  // Chars: the set to remove
// The digits of the text; with Count > 0, zero-filled on the left to Count and then
// its first Count kept.
QString ExtractDigits(const QString& Text, int Count);
QString TrimShortString(const QString& Text);  // the digits among the first 30 characters
int StrToIntNoBlanks(const QString& Text);  // 0 when not an integer
QString UpperStr(const QString& Text);  // "a".."z" only
bool IsDigit(QChar C);
QString RemoveAcentos(const QString& Text);
// Removes and returns the leading token of Text up to the first delimiter; then drops
// one leading delimiter, or all of them with SkipAll.
QString ExtractToken(QString& Text, const QString& Delimiters, bool SkipAll);
QString ReplaceAll(const QString& Search, const QString& Replacement, const QString& Text);
