/*
 * Dates are packed here into one unsigned number, and the tests check its layout, calendar rules,
 * day arithmetic, conversions and texts, then times kept as counts of minutes. Zero stands for the
 * empty date and HoraVazia for the empty time, and much of the checking is about how those two
 * behave next to real values. Moving a date changes the variable passed in and reports success, so
 * the tests look at both. Tests that depend on the global short date format change it through
 * ShortDateFormat, which puts it back when it goes out of scope.
 */
#include "QXSDates.h"
#include "QXSFormatSettings.h"
#include "core/Exception.h"
#include <gtest/gtest.h>

namespace {
QString S(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Sets the short date format for one test and puts the system's back.
struct ShortDateFormat {
  explicit ShortDateFormat(const char* F) : Saved(FormatSettings().ShortDateFormat)
  {
    FormatSettings().ShortDateFormat = S(F);
  }
  // Runs even when a failed assertion leaves the test early, so a changed format does not leak
  // into later tests.
  ~ShortDateFormat() { FormatSettings().ShortDateFormat = Saved; }
  QString Saved;
};
}  // namespace

TEST(DataPacked, CalendarRules)
{
  const TDataPacked d = DataPacked(5, 3, 2024);
  // The year takes the high 16 bits, then a byte each for month and day: 2024 is 0x07E8, followed
  // by 03 and 05. Dates packed this way sort as plain numbers.
  EXPECT_EQ(d, 0x07E80305u);
  EXPECT_EQ(DiaDe(d), 5);
  EXPECT_EQ(MesDe(d), 3);
  EXPECT_EQ(AnoDe(d), 2024);
  EXPECT_TRUE(DataPackedVazia(0));
  EXPECT_FALSE(DataPackedVazia(d));

  struct Month {
    int month, year, days;
  } months[] = {
      {2, 2000, 29}, {2, 2024, 29},  {2, 1900, 28}, {2, 2023, 28},
      {4, 2024, 30}, {12, 2024, 31}, {13, 2024, 0}, {0, 2024, 0},
  };
  for (const auto& c : months)
    EXPECT_EQ(DiasDoMes(c.month, c.year), c.days) << c.month << "/" << c.year;

  struct Valid {
    TDataPacked date;
    bool valid;
  } valids[] = {
      {0, true},
      {DataPacked(31, 4, 2024), false},
      {DataPacked(30, 4, 2024), true},
      {DataPacked(29, 2, 2023), false},
      {DataPacked(29, 2, 2024), true},
      {DataPacked(0, 1, 2024), false},
      {DataPacked(1, 13, 2024), false},
  };
  for (const auto& c : valids)
    EXPECT_EQ(DataPackedValida(c.date), c.valid) << FormataDataPacked(c.date).toStdString();

  EXPECT_EQ(ComparaDataPacked(DataPacked(1, 2, 2024), DataPacked(31, 1, 2024)), 1);
  EXPECT_EQ(ComparaDataPacked(DataPacked(31, 12, 2023), DataPacked(1, 1, 2024)), -1);
  EXPECT_EQ(ComparaDataPacked(d, d), 0);
  // The empty date sorts before the earliest real one.
  EXPECT_EQ(ComparaDataPacked(0, DataPacked(1, 1, 1)), -1);
}

TEST(DataPacked, DayCountsAndDifferences)
{
  EXPECT_EQ(DataPackedDias(0), 0);
  // Counting starts at a year 0 of 366 days, so the first day of year 1 is 366 and a count of 0 is
  // left for the empty date.
  EXPECT_EQ(DataPackedDias(DataPacked(1, 1, 1)), 366);
  EXPECT_EQ(DiasEntreDatas(DataPacked(28, 2, 2023), DataPacked(1, 3, 2023)), 1);
  EXPECT_EQ(DiasEntreDatas(DataPacked(28, 2, 2024), DataPacked(1, 3, 2024)), 2);
  // The order of the two dates does not matter, as the difference comes back without a sign. That
  // leaves -1 free to mean that one of them is empty.
  EXPECT_EQ(DiasEntreDatas(DataPacked(1, 3, 2024), DataPacked(28, 2, 2024)), 2);
  EXPECT_EQ(DiasEntreDatas(DataPacked(1, 3, 2024), 0), -1);
  // The counts agree with the calendar over centuries.
  const QDate a(1899, 12, 30), b(2101, 3, 1);
  EXPECT_EQ(DiasEntreDatas(DateToDataPacked(a), DateToDataPacked(b)), a.daysTo(b));
}

TEST(DataPacked, MovingByDays)
{
  struct Case {
    TDataPacked from;
    qint32 n;
    TDataPacked plus;
    TDataPacked minus;
  } cases[] = {
      {DataPacked(30, 1, 2024), 3, DataPacked(2, 2, 2024), DataPacked(27, 1, 2024)},
      {DataPacked(2, 3, 2024), 2, DataPacked(4, 3, 2024), DataPacked(29, 2, 2024)},
      {DataPacked(31, 12, 2024), 1, DataPacked(1, 1, 2025), DataPacked(30, 12, 2024)},
      {DataPacked(1, 1, 2024), 366, DataPacked(1, 1, 2025), DataPacked(31, 12, 2022)},
      {DataPacked(15, 6, 2024), 0, DataPacked(15, 6, 2024), DataPacked(15, 6, 2024)},
      {DataPacked(15, 6, 2024), -10, DataPacked(5, 6, 2024), DataPacked(25, 6, 2024)},
  };
  for (const auto& c : cases) {
    TDataPacked d = c.from;
    EXPECT_TRUE(SomaDias(d, c.n));
    EXPECT_EQ(FormataDataPacked(d), FormataDataPacked(c.plus)) << c.n;
    // SomaDias has changed d in place, so the subtraction must start from the original date again.
    d = c.from;
    EXPECT_TRUE(SubtraiDias(d, c.n));
    EXPECT_EQ(FormataDataPacked(d), FormataDataPacked(c.minus)) << c.n;
  }
  TDataPacked far = DataPacked(1, 1, 2000);
  EXPECT_TRUE(SomaDias(far, 100000));
  EXPECT_EQ(DataPackedToDate(far), QDate(2000, 1, 1).addDays(100000));

  // Not a date to move from: refused, unchanged.
  for (TDataPacked bad : {TDataPacked(0), DataPacked(31, 4, 2024)}) {
    TDataPacked d = bad;
    EXPECT_FALSE(SomaDias(d, 1));
    EXPECT_FALSE(SubtraiDias(d, 1));
    EXPECT_EQ(d, bad);
  }
  // 65535 is the largest year that fits in 16 bits and 1/1/1 is the first real date. A step past
  // either end is refused and the date is left as it was.
  TDataPacked last = DataPacked(31, 12, 65535), first = DataPacked(1, 1, 1);
  EXPECT_FALSE(SomaDias(last, 1));
  EXPECT_FALSE(SubtraiDias(first, 1));
  EXPECT_EQ(last, DataPacked(31, 12, 65535));
  EXPECT_EQ(first, DataPacked(1, 1, 1));
}

TEST(DataPacked, ConversionsAndTexts)
{
  EXPECT_EQ(DataPackedToDate(DataPacked(29, 2, 2024)), QDate(2024, 2, 29));
  // There is no QDate for the empty date, so it raises just as an impossible date does. The other
  // way round, an invalid QDate becomes 0.
  EXPECT_THROW(DataPackedToDate(0), EConvertError);
  EXPECT_THROW(DataPackedToDate(DataPacked(30, 2, 2024)), EConvertError);
  EXPECT_EQ(DateToDataPacked(QDate(2024, 3, 5)), DataPacked(5, 3, 2024));
  EXPECT_EQ(DateToDataPacked(QDateTime(QDate(2024, 3, 5), QTime(23, 59))), DataPacked(5, 3, 2024));
  EXPECT_EQ(DateToDataPacked(QDate()), 0u);
  EXPECT_EQ(AnoDaData(QDate(1999, 12, 31)), 1999);
  // DaysInMonthOf gives the last date of the month, not a number of days; February is tried in a
  // leap year and in a common one.
  for (auto [data, ultimo, primeiro] : {std::tuple{QDate(2024, 2, 10), QDate(2024, 2, 29), QDate(2024, 2, 1)},
                                        std::tuple{QDate(2023, 2, 28), QDate(2023, 2, 28), QDate(2023, 2, 1)},
                                        std::tuple{QDate(2024, 12, 1), QDate(2024, 12, 31), QDate(2024, 12, 1)}}) {
    EXPECT_EQ(DaysInMonthOf(data), ultimo);
    EXPECT_EQ(InicioDoMes(data), primeiro);
    EXPECT_EQ(DiaDoMes(data), data.day());
  }

  EXPECT_EQ(FormataDataPacked(DataPacked(5, 3, 2024)), S("05/03/2024"));
  EXPECT_EQ(FormataDataPacked(0), QString());
  // The date is not checked before it is written, and the year is padded to four digits.
  EXPECT_EQ(FormataDataPacked(DataPacked(31, 2, 24)), S("31/02/0024"));  // as it stands

  EXPECT_EQ(FormataDataCurta(DataPacked(5, 3, 2024)), S("05/03/2024"));
  EXPECT_EQ(FormataDataCurta(0), QString());
  struct Case {
    const char* format;
    const char* expected;
  } cases[] = {
      {"dd/MM/yyyy", "05/03/2024"}, {"d/M/yy", "5/3/24"}, {"yyyy-mm-dd", "2024-03-05"}, {"", ""},
      {"dd.mm.yyyy", "05.03.2024"},
  };
  for (const auto& c : cases) {
    ShortDateFormat f(c.format);
    EXPECT_EQ(FormataDataCurta(DataPacked(5, 3, 2024)), S(c.expected)) << c.format;
  }
}

TEST(DataPacked, ParsingTheShortDateFormat)
{
  struct Case {
    const char* format;
    const char* text;
    // In these cases 1 is a text whose length does not fit the format, 2 a bad day, 3 a bad month,
    // 4 a bad year, 5 a wrong separator, 6 a date the calendar lacks, and 0 success.
    int code;
    TDataPacked date;
  } cases[] = {
      {"dd/MM/yyyy", "05/03/2024", 0, DataPacked(5, 3, 2024)},
      {"dd/MM/yyyy", "", 0, 0},
      {"dd/MM/yyyy", "5/3/2024", 1, 0},
      {"dd/MM/yyyy", "x5/03/2024", 2, 0},
      {"dd/MM/yyyy", "05/0x/2024", 3, 0},
      {"dd/MM/yyyy", "05/03/20x4", 4, 0},
      {"dd/MM/yyyy", "05-03-2024", 5, 0},
      {"dd/MM/yyyy", "31/02/2024", 6, 0},
      {"dd/MM/yyyy", "00/00/0000", 0, 0},  // reads as the empty date
      {"dd/MM/yy", "05/03/24", 0, DataPacked(5, 3, 2024)},
      {"dd/MM/yy", "05/03/99", 0, DataPacked(5, 3, 2099)},  // the century is always 20
      {"dd/mm/yyyy", "٠٥/03/2024", 2, 0},  // only ASCII digits
  };
  for (const auto& c : cases) {
    ShortDateFormat f(c.format);
    // Starts from a value no case expects, so a failed parse must be seen to set the date to empty
    // and not just leave it alone.
    TDataPacked d = 12345;
    EXPECT_EQ(ParseDataShortFormat(S(c.text), d), c.code) << c.format << " " << c.text;
    EXPECT_EQ(d, c.date) << c.text;
  }
  TDataPacked d = 0;
  // No format is set here, so the test relies on the default being day, month and four-digit year.
  EXPECT_EQ(ParseDataShortFormat(S("25/12/2024"), d), 0);  // the system's own format
  EXPECT_EQ(d, DataPacked(25, 12, 2024));
}

TEST(Dates, SqlAndImportTexts)
{
  struct Case {
    const char* text;
    const char* sql;
  } cases[] = {
      {"25/12/2024", "12/25/2024"}, {"25/12/24 10:00", ""}, {"25-12-2024", ""}, {"25/12", ""}, {"", ""},
      {"//2024", "//2024"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DataParaTexto(S(c.text)), S(c.sql)) << c.text;

  struct Ddmmaa {
    const char* text;
    const char* expected;
  } imports[] = {
      {"050324", "05/03/24"},
      {"05032024", "05/03/24"},
      {"5324", "        "},
      {"", "        "},
  };
  for (const auto& c : imports)
    EXPECT_EQ(FormataDDMMAA(S(c.text)), S(c.expected)) << c.text;
}

TEST(Dates, MinuteCounts)
{
  struct Case {
    qint32 minutes;
    const char* text;
    bool hora;
    bool duracao;
  } cases[] = {
      {0, "00:00", true, true},     {1439, "23:59", true, true}, {1440, "24:00", true, true},
      {1441, "00:00", false, true}, {-5, "00:00", false, false}, {HoraVazia, "     ", false, true},
      {754, "12:34", true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HoraParaTexto(c.minutes), S(c.text)) << c.minutes;
    EXPECT_EQ(HoraValida(c.minutes), c.hora) << c.minutes;
    EXPECT_EQ(DuracaoValida(c.minutes), c.duracao) << c.minutes;
  }
  EXPECT_EQ(HorasDe(754), 12);
  EXPECT_EQ(MinutosDe(754), 34);
  EXPECT_EQ(ComparaHora(60, 60), 0);
  EXPECT_EQ(ComparaHora(61, 60), 1);
  EXPECT_EQ(ComparaHora(HoraVazia, 0), -1);  // the empty time is the smaller
  EXPECT_EQ(ComparaHora(0, HoraVazia), 1);
  EXPECT_EQ(ComparaHora(HoraVazia, HoraVazia), 0);
}

TEST(Dates, NameTables)
{
  // The tables have one entry more than there are months or weekdays, so a month from 1 to 12, or
  // a weekday from 1 for Sunday to 7 for Saturday, is used directly as the index.
  ASSERT_EQ(MesesAbreviados().size(), 13);
  ASSERT_EQ(NomesDosMeses().size(), 13);
  ASSERT_EQ(DiasDaSemanaAbreviados().size(), 8);
  EXPECT_EQ(MesesAbreviados()[0], S("###"));
  EXPECT_EQ(MesesAbreviados()[2], S("FEV"));
  EXPECT_EQ(NomesDosMeses()[0], S("MES INVALIDO"));
  EXPECT_EQ(NomesDosMeses()[3], S("Março"));
  EXPECT_EQ(DiasDaSemanaAbreviados()[1], S("DOM"));
  EXPECT_EQ(DiasDaSemanaAbreviados()[7], S("SAB"));
}

// The names the expression engine calls move through February by the year.
TEST(DataPacked, DayArithmeticUnderItsOtherNames)
{
  TDataPacked d = DataPacked(28, 2, 2023);
  EXPECT_TRUE(SomaDiasDataPacked(d, 1));
  EXPECT_EQ(d, DataPacked(1, 3, 2023));
  d = DataPacked(1, 3, 2024);
  EXPECT_TRUE(SubtraiDiasDataPacked(d, 1));
  EXPECT_EQ(d, DataPacked(29, 2, 2024));
  // A date that does not exist is refused under these names too, and is left unchanged.
  TDataPacked ruim = DataPacked(30, 2, 2024);
  EXPECT_FALSE(SomaDiasDataPacked(ruim, 1));
  EXPECT_EQ(ruim, DataPacked(30, 2, 2024));
}
