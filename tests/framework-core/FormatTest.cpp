/*
 * Checks the text formatting routines: printf-like conversions, digit pictures, padding and
 * cutting, cleaning, replacement and decimal points. Most tests run a table of inputs and expected
 * texts through one loop and name the failing input. The expected numbers rely on the shared
 * FormatSettings() having a decimal comma and a thousands point; the last test changes both and
 * must put them back for the tests that follow.
 */
#include "QXSFormat.h"
#include "QXSFormatSettings.h"
#include <gtest/gtest.h>

namespace {
// Reads the literal as UTF-8, which the accented texts further down need.
QString S(const char* Utf8) { return QString::fromUtf8(Utf8); }
}  // namespace

TEST(FormatExt, IntegerCharacterAndTextConversions)
{
  // Width is a minimum: %09ld leaves the eleven digits of 12345678901 whole. A * takes the width
  // from the arguments, so {0, '-', "x"} prints no dash at all. %h reads minutes, 125 being 2
  // hours and 5 minutes, and an unknown letter such as %q is copied without its percent sign.
  // Currency::FromRaw counts ten-thousandths, so 25000 is 2,5.
  struct Case {
    const char* format;
    QList<TFormatArg> args;
    const char* expected;
  } cases[] = {
      {"%5d", {-5}, "-   5"},  // the sign goes before the fill
      {"%05d", {-5}, "-0005"},
      {"%-5d|", {-5}, "-5   |"},
      {"%02d:%02d", {7, 5}, "07:05"},
      {"%0*d", {6, 42}, "000042"},
      {"%d", {100000}, "100000"},
      {"%06ld", {qint64(1234)}, "001234"},
      {"%09ld", {qint64(12345678901)}, "12345678901"},
      {"%u|%o|%x|%X|%b", {42, 8, 255, 255, 5}, "42|10|ff|FF|101"},
      {"%3c|%-3c|%c", {'A', QChar(u'B'), QString()}, "  A|B  | "},
      {"%c", {"xyz"}, "x"},
      {"%05s", {"12"}, "00012"},
      {"%-40.40s|", {"abc"}, "abc                                     |"},
      {"%.3s", {"abcdef"}, "abc"},
      {"%3k", {'*'}, "***"},
      {"%*k%s", {0, '-', "x"}, "-x"},
      {"%h %H %5h", {125, 125, 61}, "02:05 002:05 01:01"},
      {"%h", {-90}, "-01:30"},
      {"100%% %q", {}, "100% q"},
      {"%d|%s|%c", {}, "0|| "},  // missing arguments read as empty
      {"%s %s %s", {7, QVariant(QStringLiteral("v")), Currency::FromRaw(25000)}, "7 v 2,5"},
      {"abc%", {}, "abc"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatExt(S(c.format), c.args), S(c.expected)) << c.format;
  EXPECT_EQ(FormatExt(QStringLiteral("%40k"), {'='}), QString(40, u'='));
  // A text without a precision is cut at 511 characters.
  EXPECT_EQ(FormatExt(QStringLiteral("%s"), {QString(600, u'x')}), QString(511, u'x'));
  EXPECT_EQ(FormatExt(QStringLiteral("%-40.40s"), {QString(50, u'y')}), QString(40, u'y'));
}

TEST(FormatExt, FloatingConversionsUseTheSystemSeparators)
{
  // Halves are rounded away from zero: 2.5 gives 3 and -1234.5 gives -1.235. With %m a value that
  // rounds to zero loses its minus sign. The precision of %e counts all significant digits, so
  // %.3e shows 1,23 and not 1,234.
  struct Case {
    const char* format;
    QList<TFormatArg> args;
    const char* expected;
  } cases[] = {
      {"%f", {1234.567}, "1234,57"},
      {"%.3f", {-0.0005}, "-0,001"},
      {"%.0f", {2.5}, "3"},
      {"%8.2f|", {3.14159}, "    3,14|"},
      {"%08.2f", {3.14159}, "00003,14"},
      {"%-8.2f|", {3.14159}, "3,14    |"},
      {"%n", {1234567.891}, "1.234.567,89"},
      {"%.0n", {-1234.5}, "-1.235"},
      {"%m", {1234.5}, "1.234,50"},
      {"%m", {-0.001}, "0,00"},
      {"%f", {Currency::FromRaw(10050)}, "1,01"},  // money is exact: 1.005
      {"%f", {1.005}, "1,00"},  // the double is just below
      {"%e", {1234.5}, "1,23450000000000E+003"},
      {"%.3e", {-0.00012345}, "-1,23E-004"},
      {"%g", {0.5}, "0,5"},
      {"%g", {1e20}, "1E020"},
      {"%.4f", {QVariant(2.5)}, "2,5000"},
      {"%f", {7}, "7,00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatExt(S(c.format), c.args), S(c.expected)) << c.format;
}

TEST(FormatPicture, FillsPlaceholdersFromTheRight)
{
  // The digits after the picture's last separator are its decimals. For 1234.5 in ###.###,## the
  // value becomes 123450, and its digits are laid in from the right: 50, the comma, 234, the
  // point, 1, then blanks. A closing minus prints as a blank for values that are not negative. An
  // @ prints a zero where # leaves a blank.
  struct Case {
    const char* picture;
    long double value;
    const char* expected;
  } cases[] = {
      {"###.###,##-", 1234.5L, "  1.234,50 "},
      {"###.###,##-", -1234.5L, "  1.234,50-"},
      {"###.###,##", 12.0L, "     12,00"},
      {"###.###,##", 1234567.891L, "234.567,89"},  // the leading digit does not fit
      {"###.###", 12.0L, " 12.000"},  // the last separator is the decimal point
      {"@@@@@", 42.0L, "00042"},
      {"(##) ####", 123456.0L, "(12) 3456"},
      {"##,##", 0.005L, " 0,01"},
      {"###,", 12.6L, " 13,"},
      {"", 5.0L, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatPicture(S(c.picture), c.value), S(c.expected)) << c.picture << " " << double(c.value);
  // A value that is not a number is printed as zero.
  EXPECT_EQ(FormatPicture(QStringLiteral("##,##"), NAN), QStringLiteral(" 0,00"));
}

TEST(FormatPicture, ValueMaskAndNumberMask)
{
  // The result has 18 characters: the width of 17 and one more place for the sign.
  EXPECT_EQ(FormatValueMask(17, 2, 1234.5L), QString(9, u' ') + QStringLiteral("1.234,50 "));
  EXPECT_EQ(FormatValueMask(17, 2, -1234.5L), QString(9, u' ') + QStringLiteral("1.234,50-"));
  // A width of 0 does not cut the number; 0.0625 is rounded up to 0,063.
  EXPECT_EQ(FormatValueMask(0, 3, 0.0625L), QStringLiteral("0,063 "));
  EXPECT_EQ(FormatValueMask(3, 0, 1234.5L), QStringLiteral("1.235,"));
  EXPECT_EQ(FormatValueMask(2, 2, 1e40L).size(), 32 + 3);  // only the picture's digits
  // The requested width of 500 is not honoured; the result stays within 81 characters.
  EXPECT_LE(FormatValueMask(500, 2, 1.0L).size(), 81);

  // A number longer than its picture is written whole, as 12345 for @@. A picture beginning with E
  // is not filled in; the plain number comes back.
  struct Case {
    const char* picture;
    qint32 value;
    const char* expected;
  } cases[] = {
      {"@@", 5, "05"},        {"@@@@@@@@@@", 123, "0000000123"},
      {"   @@", 7, "   07"},  {"     ", 7, "    7"},
      {"@@", 12345, "12345"}, {"E@@@", 42, "42"},
      {"", 42, "42"},         {"@@@@@@@@@@@@@@@@@@@@", 1, "000000000000001"},  // pictures are at most 15 long
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatNumberMask(S(c.picture), c.value), S(c.expected)) << c.picture;
  EXPECT_EQ(FormatZeroPad(7, 42), QStringLiteral("0000042"));
  EXPECT_EQ(FormatZeroPad(0, 42), QStringLiteral("42"));
  // The width is limited to 15, giving thirteen zeros before 42.
  EXPECT_EQ(FormatZeroPad(40, 42), QStringLiteral("000000000000042"));
}

TEST(FormatText, PaddingCuttingAndCentring)
{
  // Seven places are spare; the odd one goes to the right, so three blanks stand before the text
  // and four after it.
  EXPECT_EQ(CenterStr(10, u' ', QStringLiteral("ABC")), QStringLiteral("   ABC    "));
  EXPECT_EQ(CenterStr(10, u'*', QStringLiteral("0123456789")), QStringLiteral("0123456789"));
  EXPECT_EQ(CenterStr(10, u' ', QStringLiteral("0123456789AB")), QStringLiteral("0123456789"));
  // A text that is too long keeps its left part, even though the fill goes on the left.
  EXPECT_EQ(FormatIntegerRight(3, u'0', QStringLiteral("12345")), QStringLiteral("123"));
  EXPECT_EQ(FormatIntegerRight(5, u'0', QStringLiteral("12")), QStringLiteral("00012"));
  EXPECT_EQ(FormatInteger(5, QStringLiteral("ab")), QStringLiteral("ab   "));
  EXPECT_EQ(FormatInteger(1, QStringLiteral("ab")), QStringLiteral("a"));
  EXPECT_EQ(PadLeftChar(4, u'x', QStringLiteral("ab")), QStringLiteral("xxab"));
  EXPECT_EQ(PadRightChar(4, u'x', QStringLiteral("ab")), QStringLiteral("abxx"));
  // Padded results stop at 255 characters.
  EXPECT_EQ(PadLeftChar(300, u' ', QString()).size(), 255);
  // A negative width counts as zero, so the text itself is cut away too.
  EXPECT_EQ(PadRightChar(-3, u' ', QStringLiteral("ab")), QString());
  EXPECT_EQ(PadCharLeft(3, u'-'), QStringLiteral("---"));
  EXPECT_EQ(PadShortString(999, u'-').size(), 255);
  EXPECT_EQ(PadCharLeft(-1, u'-'), QString());
}

TEST(FormatText, Cleaning)
{
  // Blanks alone are trimmed: the tab stops the trimming and stays.
  EXPECT_EQ(TrimRightStr(QStringLiteral(" a \t ")), QStringLiteral(" a \t"));
  EXPECT_EQ(TrimLeftStr(QStringLiteral("  a ")), QStringLiteral("a "));
  EXPECT_EQ(TrimBoth(QStringLiteral("   ")), QString());
  EXPECT_EQ(RemoveBlanks(QStringLiteral(" a b ")), QStringLiteral("ab"));
  EXPECT_EQ(RemoveBlanks(QString(300, u'x')).size(), 255);
  EXPECT_EQ(RemoveChars(QStringLiteral(".-/"), QStringLiteral("12.345.678/0001-90")), QStringLiteral("12345678000190"));

  // n is the wanted length: 8 puts zeros before 123456, 3 keeps its first three digits, and 0
  // takes the digits as they are.
  struct Digits {
    const char* text;
    int n;
    const char* expected;
  } digits[] = {
      {"12.345-6", 8, "00123456"}, {"12.345-6", 3, "123"}, {"12.345-6", 0, "123456"}, {"", 2, "00"}, {"abc", 0, ""},
  };
  for (const auto& c : digits)
    EXPECT_EQ(ExtractDigits(S(c.text), c.n), S(c.expected)) << c.text << " " << c.n;
  EXPECT_EQ(TrimShortString(QString(29, u'a') + QStringLiteral("1234")), QStringLiteral("1"));

  // Blanks are dropped even between digits, so " 1 2 " is 12. Text that is not a whole number, or
  // does not fit an int, gives 0 and raises nothing.
  struct Ints {
    const char* text;
    int expected;
  } ints[] = {
      {" 1 2 ", 12}, {"1a", 0}, {"", 0}, {"-5", -5}, {"+7", 7}, {"-", 0}, {"99999999999", 0}, {"1.5", 0},
  };
  for (const auto& c : ints)
    EXPECT_EQ(StrToIntNoBlanks(S(c.text)), c.expected) << c.text;

  // Letters outside ASCII keep their case: ç and ã stay small while the rest is raised.
  EXPECT_EQ(UpperStr(S("ação-z")), S("AçãO-Z"));
  EXPECT_TRUE(IsDigit(u'7'));
  EXPECT_FALSE(IsDigit(u'a'));
  EXPECT_EQ(RemoveAcentos(S("Ação São José")), S("Acao Sao Jose"));
  // A character without a plain counterpart becomes an underscore, here º and ü.
  EXPECT_EQ(RemoveAcentos(S("Nº 1 ÇÑü")), S("N_ 1 CN_"));
  EXPECT_EQ(BoolToInt(true), 1);
  EXPECT_EQ(BoolToInt(false), 0);
}

TEST(FormatText, TokensAndReplacement)
{
  // The token is returned and t is left with the rest. With false one separator goes, leaving
  // ";B"; with true the whole run goes, leaving "B".
  QString t = QStringLiteral("A;;B");
  EXPECT_EQ(ExtractToken(t, QStringLiteral(";"), false), QStringLiteral("A"));
  EXPECT_EQ(t, QStringLiteral(";B"));
  t = QStringLiteral("A;;B");
  EXPECT_EQ(ExtractToken(t, QStringLiteral(";"), true), QStringLiteral("A"));
  EXPECT_EQ(t, QStringLiteral("B"));
  t = QStringLiteral("whole");
  EXPECT_EQ(ExtractToken(t, QStringLiteral(";,"), true), QStringLiteral("whole"));
  // Without a separator the whole text is the token and nothing remains.
  EXPECT_EQ(t, QString());
  t = QString();
  EXPECT_EQ(ExtractToken(t, QStringLiteral(";"), false), QString());

  // Each replacement can form a new match: aaaa becomes aaa, then aa, then a.
  struct Case {
    const char* search;
    const char* repl;
    const char* text;
    const char* expected;
  } cases[] = {
      {"aa", "a", "aaaa", "a"},  // searched again from the start
      {"ab", "b", "aab", "b"},     {"  ", " ", "a     b", "a b"},
      {"a", "aa", "aba", "aabaa"},  // a replacement holding the searched text ends
      {"", "x", "abc", "abc"},     {"x", "", "xaxbx", "ab"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReplaceAll(S(c.search), S(c.repl), S(c.text)), S(c.expected)) << c.search << "→" << c.repl;
  // Replacements that keep making new matches stop instead of running forever.
  EXPECT_FALSE(ReplaceAll(QStringLiteral("ab"), QStringLiteral("bbaa"), QStringLiteral("aab")).isEmpty());
}

TEST(FormatText, DecimalPointConversions)
{
  EXPECT_EQ(PontoParaDecimal(QStringLiteral("12.5")), QStringLiteral("12,5"));
  // The first point alone is changed.
  EXPECT_EQ(PontoParaDecimal(QStringLiteral("1.2.3")), QStringLiteral("1,2.3"));
  // Up to 15 significant digits are written. 123456789012345 is still plain while 1e15 takes an
  // exponent, and on the small side 0.0001 is plain while 0.00001 becomes 1E-5.
  struct Case {
    double value;
    const char* expected;
  } cases[] = {
      {12.5, "12.5"},
      {-0.25, "-0.25"},
      {3, "3"},
      {1e20, "1E20"},
      {0.00001, "1E-5"},
      {0.0001, "0.0001"},
      {1.0 / 3, "0.333333333333333"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {0, "0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FloatToStrPonto(c.value), S(c.expected)) << c.value;
  TFormatSettings& fs = FormatSettings();
  // This has to be a copy: fs refers to the shared settings and changes with them. A failing
  // EXPECT does not leave the test, so the line that restores them is still reached.
  const TFormatSettings saved = fs;
  fs.DecimalSeparator = u'.';
  fs.ThousandSeparator = u',';
  EXPECT_EQ(FloatToStrPonto(12.5), QStringLiteral("12.5"));
  // With a point as decimal separator there is nothing to convert.
  EXPECT_EQ(PontoParaDecimal(QStringLiteral("12.5")), QStringLiteral("12.5"));
  fs = saved;
}
