/*
 * Tests the general routines: date macros and the SQL built from them, text and property helpers,
 * versions, registry, files, pictures, trees filled from datasets, freeing of attached objects,
 * and control values as INI text. Registry and file tests run on the TempRootTest fixture.
 * Pictures are built byte by byte, sent through JPEG and back, and compared by pixel. The tree
 * routines work through the TTreeFill interface; MemTree implements it in memory and checks the
 * calls it gets, and a real QTreeWidget is then used for the same steps.
 */
#include "QXSGeneral.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "core/StringList.h"
#include "os/OsInfo.h"
#include "TempRoot.h"
#include <gtest/gtest.h>
#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QObject>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTreeWidget>
#include <functional>
#include <utility>

namespace {

// Takes day, month and year in the order the macro texts use.
QDate D(int d, int m, int y) { return QDate(y, m, d); }

using InstallRootTest = qxtest::TempRootTest;

}  // namespace

// ---------------------------------------------------------------------------------------
// Date macros

TEST(DateMacro, RangesRelativeToToday)
{
  // The Sunday and the Wednesday tell the two readings of a week apart; the 31st shows that
  // stepping by months does not trip over shorter ones.
  const QDate sunday = D(10, 3, 2024), wednesday = D(13, 3, 2024), march31 = D(31, 3, 2024);
  // The range includes from and excludes to, so one day is from the 10th to the 11th. Months are
  // counted from the first day: $NoMes-1 on 31 March gives 1 February to 1 March, and $NoMes+10
  // passes the year end to January 2025.
  struct Case {
    const char* text;
    QDate today, from, to;
  } cases[] = {
      {"$Hoje", sunday, D(10, 3, 2024), D(11, 3, 2024)},
      {"$Hoje+1", sunday, D(11, 3, 2024), D(12, 3, 2024)},
      {"$hoje+1", sunday, D(11, 3, 2024), D(12, 3, 2024)},
      {"$Hoje - 2", sunday, D(8, 3, 2024), D(9, 3, 2024)},
      {"$NaSemana", wednesday, D(10, 3, 2024), D(17, 3, 2024)},
      // On a Sunday the week is the one that ended the day before.
      {"$NaSemana", sunday, D(3, 3, 2024), D(10, 3, 2024)},
      {"$NASEMANA+1", wednesday, D(17, 3, 2024), D(24, 3, 2024)},
      {"$NoMes", march31, D(1, 3, 2024), D(1, 4, 2024)},
      {"$NoMes-1", march31, D(1, 2, 2024), D(1, 3, 2024)},
      {"$NoMes+10", march31, D(1, 1, 2025), D(1, 2, 2025)},
      {"$NoAno", march31, D(1, 1, 2024), D(1, 1, 2025)},
      {"$NoAno-1", march31, D(1, 1, 2023), D(1, 1, 2024)},
      {"05/03/2024", sunday, D(5, 3, 2024), D(6, 3, 2024)},
      {" 5/3/2024 ", sunday, D(5, 3, 2024), D(6, 3, 2024)},
      {"29/02/2024", sunday, D(29, 2, 2024), D(1, 3, 2024)},
      {"05/03/24", sunday, D(5, 3, 2024), D(6, 3, 2024)},  // two-digit year: century window
      {"05/03/80", sunday, D(5, 3, 1980), D(6, 3, 1980)},
      {"05/03", sunday, D(5, 3, 2024), D(6, 3, 2024)},  // year left out: this year
      {"31/12/2024+5", sunday, D(31, 12, 2024), D(1, 1, 2025)},  // a date ignores the tail
  };
  for (const auto& c : cases) {
    QDate from, to;
    // Today is passed in, which keeps the results independent of the clock.
    DateMacroRange(QString::fromUtf8(c.text), from, to, c.today);
    EXPECT_EQ(from, c.from) << c.text;
    EXPECT_EQ(to, c.to) << c.text;
  }
}

TEST(DateMacro, MalformedTextRaisesConversionError)
{
  // An offset must be a whole number that fits, and the result must stay in the calendar's range:
  // $NoAno+9000 would be the year 11024. The number after a date has no effect, yet it is still
  // read, so 05/03/2024+abc raises although 31/12/2024+5 passes.
  for (const char* text : {"$Hoje+x", "$Hoje+", "$Hoje+1.5", "$Ontem", "", "31/02/2024", "05/13/2024", "2024",
                           "aa/bb/cccc", "05/03/2024/1", "$Hoje+99999999999", "$NoAno+9000", "05/03/2024+abc"}) {
    QDate from, to;
    EXPECT_THROW(DateMacroRange(QString::fromUtf8(text), from, to, D(10, 3, 2024)), EConvertError) << text;
  }
  QDate from, to;
  // A very long run of digits ends in the same conversion error.
  EXPECT_THROW(DateMacroRange(QString(100000, u'9'), from, to, D(10, 3, 2024)), EConvertError);
}

TEST(DateMacro, SQLConditionsByOperator)
{
  const QDate today = D(10, 3, 2024);
  // The day is the range from the 5th up to but not including the 6th, so a time of day in the
  // column does not matter. Hence > compares with the 6th by >=, and <= becomes < the 6th.
  struct Case {
    const char* op;
    const char* sql;
  } cases[] = {
      {"=", "((DATAEMISSAO >= '2024-03-05') AND (DATAEMISSAO < '2024-03-06'))"},
      {"<>", "((DATAEMISSAO < '2024-03-05') OR (DATAEMISSAO >= '2024-03-06'))"},
      {">", "(DATAEMISSAO >= '2024-03-06')"},
      {"<", "(DATAEMISSAO < '2024-03-05')"},
      {">=", "(DATAEMISSAO >= '2024-03-05')"},
      {"<=", "(DATAEMISSAO < '2024-03-06')"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DateMacroToSQL(QStringLiteral("DATAEMISSAO"), QString::fromUtf8(c.op), QStringLiteral("05/03/2024"),
                             QStringLiteral("yyyy-mm-dd"), today),
              QString::fromUtf8(c.sql))
        << c.op;

  // With = a month macro covers the whole month, from 1 March up to 1 April, and the format
  // decides the order of the parts.
  EXPECT_EQ(DateMacroToSQL(QStringLiteral("D"), QStringLiteral("="), QStringLiteral("$NoMes"),
                           QStringLiteral("mm/dd/yyyy"), today),
            QStringLiteral("((D >= '03/01/2024') AND (D < '04/01/2024'))"));
  // Texts of the format are copied; a quote in them is doubled inside the literal.
  EXPECT_EQ(DateMacroToSQL(QStringLiteral("D"), QStringLiteral("<"), QStringLiteral("$Hoje"),
                           QStringLiteral("yyyy\"'\"mm\"'\"dd hh:nn:ss"), today),
            QStringLiteral("(D < '2024''03''10 00:00:00')"));
}

TEST(DateMacro, SQLRefusesOtherOperatorsAndBadValues)
{
  try {
    DateMacroToSQL(QStringLiteral("DATA"), QStringLiteral("LIKE"), QStringLiteral("$Hoje"),
                   QStringLiteral("yyyy-mm-dd"));
    FAIL() << "no exception";
  } catch (const Exception& e) {
    // The message repeats the field, the operator and the value as they were given.
    EXPECT_EQ(e.Message(), QStringLiteral("Expressão inválida: DATA LIKE $Hoje"));
  }
  // The value is parsed as a date and not copied into the condition, so text that is no date
  // raises.
  EXPECT_THROW(DateMacroToSQL(QStringLiteral("DATA"), QStringLiteral("="), QStringLiteral("'; DROP TABLE X"),
                              QStringLiteral("yyyy-mm-dd")),
               EConvertError);
}

// ---------------------------------------------------------------------------------------
// Dates

TEST(Dates, MonthsBetweenIgnoresDays)
{
  // The result is the first date minus the second in whole calendar months: from November 2023 to
  // March 2025 it is 2 * 12 + 3 - 11 = 16, whatever the days.
  EXPECT_EQ(MonthsBetween(D(1, 2, 2024), D(31, 1, 2024)), 1);
  EXPECT_EQ(MonthsBetween(D(31, 1, 2024), D(1, 2, 2024)), -1);
  EXPECT_EQ(MonthsBetween(D(15, 3, 2025), D(28, 11, 2023)), 16);
  EXPECT_EQ(MonthsBetween(D(1, 3, 2024), D(31, 3, 2024)), 0);
}

TEST(Dates, CurrentMomentHasNoMilliseconds)
{
  EXPECT_EQ(GetCurrentDateTime().time().msec(), 0);
  const QDateTime t(D(5, 3, 2024), QTime(10, 20, 30, 999));
  EXPECT_EQ(StripMilliseconds(t), QDateTime(D(5, 3, 2024), QTime(10, 20, 30)));
  // A moment that is not valid stays so and is not turned into a date.
  EXPECT_FALSE(StripMilliseconds(QDateTime()).isValid());
  QElapsedTimer timer;
  timer.start();
  Delay(30);
  // One millisecond of tolerance is left, since timer and delay may round differently.
  EXPECT_GE(timer.elapsed(), 29);
}

// ---------------------------------------------------------------------------------------
// Text

TEST(Text, StringReplaceAllSearchesAgainFromTheStart)
{
  // For aab with ab replaced by ba, the first pass gives aba and the next baa; a single pass from
  // left to right would stop at aba.
  struct Case {
    const char* s;
    const char* search;
    const char* repl;
    const char* result;
  } cases[] = {
      {"a  b   c", "  ", " ", "a b c"},  // repeated until no double blank is left
      {"aaa", "aa", "a", "a"},          {"xabcbcy", "bc", "", "xay"}, {"abc", "x", "y", "abc"}, {"", "a", "b", ""},
      {"abc", "", "z", "abc"},          {"aab", "ab", "ba", "baa"},  // a replacement forms a new occurrence before it
      {"ABab", "ab", "-", "AB-"},  // letter case counts
  };
  for (const auto& c : cases)
    EXPECT_EQ(StringReplaceAll(QString::fromUtf8(c.s), QString::fromUtf8(c.search), QString::fromUtf8(c.repl)),
              QString::fromUtf8(c.result))
        << c.s << " / " << c.search;
}

TEST(Text, StringReplaceAllEndsWhenTheReplacementHoldsTheSearch)
{
  // Searching again would find the new points for ever, so in this case each occurrence is
  // replaced once.
  EXPECT_EQ(StringReplaceAll(QStringLiteral("a.b.c"), QStringLiteral("."), QStringLiteral("..")),
            QStringLiteral("a..b..c"));
}

TEST(Text, StringReplaceAllOnLongText)
{
  // Each "x  " shrinks to "x ", and the 200000 blanks at the end merge into the last one, which
  // leaves 300000 * 2 characters.
  const QString big = QString(QStringLiteral("x  ")).repeated(300000) + QString(200000, u' ');
  QElapsedTimer timer;
  timer.start();
  const QString r = StringReplaceAll(big, QStringLiteral("  "), QStringLiteral(" "));
  EXPECT_EQ(r.size(), 600000);
  EXPECT_FALSE(r.contains(QStringLiteral("  ")));
  // The time limit catches an implementation that rescans the whole text after each replacement.
  EXPECT_LT(timer.elapsed(), 5000);
}

TEST(Text, SearchAndSplitRoutines)
{
  // Positions count from 1, 0 means not found, and letter case is ignored: in xABxaby the last
  // match starts at the fifth character.
  EXPECT_EQ(LastPosText(QStringLiteral("ab"), QStringLiteral("xABxaby")), 5);
  EXPECT_EQ(LastPosText(QStringLiteral("AB"), QStringLiteral("xabx")), 2);
  EXPECT_EQ(LastPosText(QStringLiteral("q"), QStringLiteral("abc")), 0);
  EXPECT_EQ(LastPosText(QString(), QStringLiteral("abc")), 0);

  QString s = QStringLiteral("NOME=VALOR=X"), head;
  // The cut is at the first sign, so the second one stays in the rest.
  SplitAtChar(s, u'=', head);
  EXPECT_EQ(head, QStringLiteral("NOME"));
  EXPECT_EQ(s, QStringLiteral("VALOR=X"));
  s = QStringLiteral("SEM");
  head = QStringLiteral("old");
  SplitAtChar(s, u'=', head);
  // Without the sign the head is emptied, old content included, and the text stays whole.
  EXPECT_EQ(head, QString());
  EXPECT_EQ(s, QStringLiteral("SEM"));

  EXPECT_TRUE(StartsWithText(QStringLiteral("Select * from X"), QStringLiteral("SELECT")));
  // Case is ignored for accented letters too.
  EXPECT_TRUE(StartsWithText(QStringLiteral("ação"), QStringLiteral("AÇ")));
  // An empty prefix matches; a prefix longer than the text does not.
  EXPECT_TRUE(StartsWithText(QStringLiteral("abc"), QString()));
  EXPECT_FALSE(StartsWithText(QStringLiteral("ab"), QStringLiteral("abc")));
  EXPECT_FALSE(StartsWithText(QString(), QStringLiteral("a")));

  EXPECT_EQ(IIfVariant(true, 1, QStringLiteral("b")), QVariant(1));
  EXPECT_EQ(IIfVariant(false, 1, QStringLiteral("b")), QVariant(QStringLiteral("b")));
}

namespace {
// One property each of object, string and int type, so that asking for the wrong type can be
// tested.
class PropHolder : public QObject {
  Q_OBJECT
  Q_PROPERTY(QObject* Target READ Target CONSTANT)
  Q_PROPERTY(QString Caption READ Caption CONSTANT)
  Q_PROPERTY(int Count READ Count CONSTANT)
public:
  QObject* Target() const { return FTarget; }
  QString Caption() const { return QStringLiteral("Título"); }
  int Count() const { return 7; }
  QObject* FTarget = nullptr;
};
}  // namespace

TEST(Text, PublishedProperties)
{
  PropHolder holder, target;
  holder.FTarget = &target;
  EXPECT_EQ(GetObjectPropValue(&holder, QStringLiteral("Target")), &target);
  // A property of another type gives null, just like a missing one or a null object.
  EXPECT_EQ(GetObjectPropValue(&holder, QStringLiteral("Caption")), nullptr);
  EXPECT_EQ(GetObjectPropValue(&holder, QStringLiteral("Missing")), nullptr);
  EXPECT_EQ(GetObjectPropValue(nullptr, QStringLiteral("Target")), nullptr);

  QString text = QStringLiteral("old");
  EXPECT_TRUE(GetStrPropValue(&holder, QStringLiteral("Caption"), text));
  EXPECT_EQ(text, QStringLiteral("Título"));
  EXPECT_FALSE(GetStrPropValue(&holder, QStringLiteral("Count"), text));
  // On failure the text is emptied, so the caller's old value does not survive.
  EXPECT_EQ(text, QString());
  EXPECT_FALSE(GetStrPropValue(&holder, QStringLiteral("Missing"), text));
}

namespace {
// Declares the names of PropHolder with the types swapped: Caption is an int here and Count a
// string.
class OtherPropHolder : public QObject {
  Q_OBJECT
  Q_PROPERTY(int Caption READ Caption CONSTANT)
  Q_PROPERTY(QString Count READ Count CONSTANT)
public:
  int Caption() const { return 3; }
  QString Count() const { return QStringLiteral("sete"); }
};
}  // namespace

// The same names asked of classes that declare them with other types, or not at all, in turn
// and again: each object answers for its own class.
TEST(Text, PublishedPropertiesOfEachClass)
{
  PropHolder holder;
  OtherPropHolder other;
  QObject plain;
  struct TCase {
    const QObject* Instance;
    const char* Name;
    bool Found;
    QString Text;
  };
  // The last row is a property that exists but is empty: the return value, not the text, tells it
  // from a missing one.
  const TCase cases[] = {{&holder, "Caption", true, QStringLiteral("Título")},
                         {&other, "Caption", false, QString()},
                         {&plain, "Caption", false, QString()},
                         {&holder, "Count", false, QString()},
                         {&other, "Count", true, QStringLiteral("sete")},
                         {&plain, "objectName", true, QString()}};
  // The second round repeats the questions after other classes have been asked, so an answer
  // remembered by name alone would show up as wrong.
  for (int round = 0; round < 2; ++round)
    for (const TCase& c : cases) {
      QString text = QStringLiteral("old");
      EXPECT_EQ(GetStrPropValue(c.Instance, QString::fromLatin1(c.Name), text), c.Found)
          << c.Instance->metaObject()->className() << "." << c.Name << " round " << round;
      EXPECT_EQ(text, c.Text) << c.Instance->metaObject()->className() << "." << c.Name;
    }
}

// ---------------------------------------------------------------------------------------
// Versions

TEST(Versions, SplitTakesTheDigitsOfEachPart)
{
  int a, b, c, d;
  SplitVersion(QStringLiteral("12.1.2506.7"), a, b, c, d);
  EXPECT_EQ((std::vector<int>{a, b, c, d}), (std::vector<int>{12, 1, 2506, 7}));
  SplitVersion(QStringLiteral("v5.03b"), a, b, c, d);
  // Letters are passed over within a part, so 03b is 3, and parts that are missing count as 0.
  EXPECT_EQ((std::vector<int>{a, b, c, d}), (std::vector<int>{5, 3, 0, 0}));
  SplitVersion(QStringLiteral("1.x.2.3.9"), a, b, c, d);
  // A part without digits is 0 but keeps its place; the fifth part is left out.
  EXPECT_EQ((std::vector<int>{a, b, c, d}), (std::vector<int>{1, 0, 2, 3}));
  SplitVersion(QString(200, u'9'), a, b, c, d);
  // A number too large for an int stops at INT_MAX and does not wrap round.
  EXPECT_EQ(a, INT_MAX);
  SplitVersion(QString(), a, b, c, d);
  EXPECT_EQ((std::vector<int>{a, b, c, d}), (std::vector<int>{0, 0, 0, 0}));
}

TEST(Versions, CompareByDepth)
{
  // Depth 0 compares two parts, 1 three and 2 all four. 5.03.00 and 5.3.1 are equal at depth 0,
  // because 03 is 3, and differ from depth 1 on. With 7 the fourth part is not compared either.
  // Missing parts are 0, so 3 equals 3.0.0.0.
  struct Case {
    const char* a;
    const char* b;
    int depth;
    int result;
  } cases[] = {
      {"5.03.00", "5.3.1", 0, 0},   {"5.03.00", "5.3.1", 1, -1},  {"5.03.00", "5.3.1", 2, -1},
      {"10.1", "9.9", 0, 1},        {"2.8.0.5", "2.8.0.4", 1, 0}, {"2.8.0.5", "2.8.0.4", 2, 1},
      {"2.8.0.5", "2.8.0.4", 7, 0}, {"2.6", "2.8", 0, -1},        {"3", "3.0.0.0", 2, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CompareVersions(QString::fromUtf8(c.a), QString::fromUtf8(c.b), c.depth), c.result)
        << c.a << " " << c.b << " " << c.depth;
}

// ---------------------------------------------------------------------------------------
// Registry

using RegistryRoutines = InstallRootTest;

TEST_F(RegistryRoutines, WriteThenReadAndMissingValues)
{
  const QString key = QStringLiteral("\\Software\\TRIVAX\\QX UNION");
  // A value that was never written reads as an empty string and raises nothing.
  EXPECT_EQ(ReadRegistryString(key, QStringLiteral("LastUserName"), HKEY_CURRENT_USER), QString());
  WriteRegistryString(key, QStringLiteral("LastUserName"), QStringLiteral("mestre"), HKEY_CURRENT_USER);
  EXPECT_EQ(ReadRegistryString(key, QStringLiteral("LastUserName"), HKEY_CURRENT_USER), QStringLiteral("mestre"));
  // Key and value names are found in any letter case, and the leading backslash may be left out.
  EXPECT_EQ(ReadRegistryString(QStringLiteral("software\\trivax\\qx union"), QStringLiteral("lastusername"),
                               HKEY_CURRENT_USER),
            QStringLiteral("mestre"));
  // The two roots are separate: what was written for the user does not appear for the machine.
  EXPECT_EQ(ReadRegistryString(key, QStringLiteral("LastUserName"), HKEY_LOCAL_MACHINE), QString());
  EXPECT_EQ(ReadRegistryString(key, QStringLiteral("Other"), HKEY_CURRENT_USER), QString());
}

TEST_F(RegistryRoutines, DataAccessVersion)
{
  // Without an entry the version is all zeros, still a text in four parts.
  EXPECT_EQ(GetMDACVersion(), QStringLiteral("0.0.0.0"));
  const QString key = QStringLiteral("\\SOFTWARE\\Microsoft\\DataAccess");
  WriteRegistryString(key, QStringLiteral("Version"), QStringLiteral("2.81.1117.0"), HKEY_LOCAL_MACHINE);
  EXPECT_EQ(GetMDACVersion(), QStringLiteral("2.81.1117.0"));
  WriteRegistryString(key, QStringLiteral("FullInstallVer"), QStringLiteral("6.1.7601.17514"), HKEY_LOCAL_MACHINE);
  // FullInstallVer goes before Version when both are there.
  EXPECT_EQ(GetMDACVersion(), QStringLiteral("6.1.7601.17514"));
}

// ---------------------------------------------------------------------------------------
// Files and folders

using FileRoutines = InstallRootTest;

TEST_F(FileRoutines, DeleteFilesByMask)
{
  QDir dir(Root());
  // Each temporary QFile creates its file and closes it at once when it goes out of scope.
  for (const char* name : {"a.txt", "b.TXT", "c.log", ".hidden.txt", "noext"})
    QFile(dir.filePath(QString::fromUtf8(name))).open(QIODevice::WriteOnly);
  // A folder whose name fits the mask; the deletion must take files and leave it alone.
  dir.mkdir(QStringLiteral("sub.txt"));
  // The mask ignores letter case and reaches hidden files as well, as the three checks below show.
  DeleteFiles(dir.filePath(QStringLiteral("*.txt")));
  EXPECT_FALSE(PathExists(dir.filePath(QStringLiteral("a.txt"))));
  EXPECT_FALSE(PathExists(dir.filePath(QStringLiteral("b.TXT"))));
  EXPECT_FALSE(PathExists(dir.filePath(QStringLiteral(".hidden.txt"))));
  EXPECT_TRUE(PathExists(dir.filePath(QStringLiteral("c.log"))));
  EXPECT_TRUE(PathExists(dir.filePath(QStringLiteral("sub.txt"))));
  // The mask *.* also takes names without a point, in the Windows manner, so noext goes too.
  DeleteFiles(dir.filePath(QStringLiteral("*.*")));
  EXPECT_FALSE(PathExists(dir.filePath(QStringLiteral("c.log"))));
  EXPECT_FALSE(PathExists(dir.filePath(QStringLiteral("noext"))));
  // An empty mask and a folder that does not exist are passed over without an exception.
  DeleteFiles(QString());
  DeleteFiles(dir.filePath(QStringLiteral("missing/*.*")));
  EXPECT_FALSE(PathExists(QString()));
}

TEST_F(FileRoutines, WorkFolderBesideTheProgram)
{
  QString dir;
  // The path is handed back through the parameter, and the folder already exists on return.
  CreateTempWorkDir(dir);
  EXPECT_TRUE(QFileInfo(dir).isDir());
  EXPECT_TRUE(dir.startsWith(QxProgramDir() + QStringLiteral("_tp"))) << dir.toStdString();
  // The name is _tp, ten digits and the extension .TRV.
  EXPECT_TRUE(QFileInfo(dir).fileName().contains(QRegularExpression(QStringLiteral("^_tp\\d{10}\\.TRV$"))));
  QString second;
  CreateTempWorkDir(second);
  // The first folder is still there, so the second call has to find another name.
  EXPECT_NE(second, dir);

  QFile(dir + QStringLiteral("/x.db")).open(QIODevice::WriteOnly);
  // A hidden file is added because a folder can be removed just when it is empty; leaving this one
  // behind would make the removal fail.
  QFile(dir + QStringLiteral("/.lock")).open(QIODevice::WriteOnly);
  RemoveWorkDir(dir);
  EXPECT_FALSE(PathExists(dir));

  // A folder that keeps a sub-folder cannot go; nor can one that is not there.
  QDir().mkpath(second + QStringLiteral("/inner"));
  // The list has a folder with a sub-folder, the one removed above, an empty path and a blank one.
  // The message repeats the path exactly as given, blanks included.
  for (const QString& bad : {second, dir, QString(), QStringLiteral("  ")}) {
    try {
      RemoveWorkDir(bad);
      ADD_FAILURE() << "no exception for " << bad.toStdString();
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Erro na exclusão do diretório %1").arg(bad));
    }
  }
  // The failed removal left the sub-folder in place.
  EXPECT_TRUE(PathExists(second + QStringLiteral("/inner")));
}

TEST_F(FileRoutines, TemporaryFiles)
{
  EXPECT_TRUE(GetTempDir().endsWith(u'/'));
  EXPECT_TRUE(QFileInfo(GetTempDir()).isDir());
  const QString a = CreateTempFile(QStringLiteral("QXSPREFIX"));
  const QString b = CreateTempFile(QStringLiteral("QXSPREFIX"));
  EXPECT_NE(a, b);
  for (const QString& f : {a, b}) {
    const QFileInfo info(f);
    EXPECT_TRUE(info.isFile());
    EXPECT_EQ(info.size(), 0);
    EXPECT_EQ(info.absolutePath() + u'/', GetTempDir());
    // Three letters of the prefix are used: QXSPREFIX gives names that begin with QXS but not with
    // QXSP.
    EXPECT_TRUE(info.fileName().startsWith(QStringLiteral("QXS"))) << f.toStdString();
    EXPECT_FALSE(info.fileName().startsWith(QStringLiteral("QXSP"))) << f.toStdString();
  }
  const QString named = CreateTempFileName(QStringLiteral("LOG"), Root());
  // The name comes with an empty file already made under it, which keeps a later call from
  // choosing the same one.
  EXPECT_TRUE(QFileInfo(named).isFile());
  EXPECT_TRUE(QFileInfo(named).fileName().startsWith(QStringLiteral("LOG")));
  EXPECT_THROW(CreateTempFileName(QStringLiteral("LOG"), Root() + QStringLiteral("/missing")), Exception);
  // A prefix holding a path does not lead out of the given folder.
  const QString inRoot = CreateTempFile(QStringLiteral("../x"), Root());
  EXPECT_EQ(QFileInfo(inRoot).absolutePath(), QFileInfo(Root()).absoluteFilePath());
  try {
    CreateTempFile(QStringLiteral("abc"), Root() + QStringLiteral("/missing"));
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Erro na criação de arquivo temporário."));
  }
}

// ---------------------------------------------------------------------------------------
// Pictures

namespace {

struct Rgb {
  int r, g, b;
};
const Rgb Red{255, 0, 0}, Blue{0, 0, 255};

// 32 x 32: red in the top-left and bottom-right quarters, blue in the others.
bool IsRed(int x, int y) { return (x < 16) == (y < 16); }

// Writes the value with its lowest byte first, as bitmap headers need it. The four bytes from at
// on must already exist.
void Put32(QByteArray& a, int at, quint32 v)
{
  for (int i = 0; i < 4; ++i)
    a[at + i] = char(v >> (8 * i));
}

// Builds a 32 pixel wide bitmap: 54 bytes of headers, then extra bytes for colour masks, then four
// bytes for each palette entry, then the pixels. Masks and palette are left as zeros, and the
// caller fills them in.
QByteArray Header(int bpp, int height, quint32 compression, int paletteEntries, int extra, QByteArray pixels)
{
  const int hdr = 54 + extra + paletteEntries * 4;
  QByteArray a(hdr, '\0');
  a[0] = 'B';
  a[1] = 'M';
  Put32(a, 2, quint32(hdr + pixels.size()));
  // The offset of the pixels: with two palette entries it is 54 + 8 = 62.
  Put32(a, 10, quint32(hdr));
  Put32(a, 14, 40);
  Put32(a, 18, 32);
  // A negative height marks rows stored from the top. As an unsigned value -32 keeps its two's
  // complement bits, which is what the file format expects.
  Put32(a, 22, quint32(height));
  a[26] = 1;
  a[28] = char(bpp);
  Put32(a, 30, compression);
  Put32(a, 46, quint32(paletteEntries));
  return a + pixels;
}

// The test picture in several of the forms a bitmap file can take.
QByteArray TestBitmap(const std::string& Form)
{
  // The forms all describe the same picture, so one set of expected pixels serves for them. A name
  // that no branch below takes, such as rle8, ends in the RLE part at the end.
  QByteArray px;
  // Turns a row of the file into a row of the picture. Bitmaps normally start at the bottom, so
  // file row 0 is picture row 31.
  auto rowOf = [&](int fileRow, bool topDown) { return topDown ? fileRow : 31 - fileRow; };
  if (Form == "24" || Form == "24 top-down") {
    const bool td = Form != "24";
    for (int fr = 0; fr < 32; ++fr)
      for (int x = 0; x < 32; ++x) {
        const Rgb c = IsRed(x, rowOf(fr, td)) ? Red : Blue;
        // The order within a pixel is blue, green, red. A row has 32 * 3 = 96 bytes, already a
        // multiple of four, so no padding follows.
        px += char(c.b);
        px += char(c.g);
        px += char(c.r);
      }
    return Header(24, td ? -32 : 32, 0, 0, 0, px);
  }
  if (Form == "8 palette" || Form == "1 palette") {
    const int bpp = Form == "8 palette" ? 8 : 1;
    for (int fr = 0; fr < 32; ++fr) {
      // At one bit per pixel 32 pixels take 4 bytes, at eight bits 32 bytes; both meet the
      // four-byte rule for rows.
      QByteArray row(bpp == 8 ? 32 : 4, '\0');
      for (int x = 0; x < 32; ++x) {
        // Index 1 is red and 0 blue. At one bit the leftmost pixel is the highest bit: x = 9 falls
        // in byte 1 as 0x80 >> 1 = 0x40.
        const int idx = IsRed(x, rowOf(fr, false)) ? 1 : 0;
        if (bpp == 8)
          row[x] = char(idx);
        else if (idx)
          row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
      }
      px += row;
    }
    QByteArray a = Header(bpp, 32, 0, 2, 0, px);
    const char palette[8] = {char(255), 0, 0, 0, 0, 0, char(255), 0};  // blue, red (B, G, R, 0)
    // The palette starts right behind the 54 bytes of headers.
    a.replace(54, 8, palette, 8);
    return a;
  }
  if (Form == "32 bitfields") {
    for (int fr = 0; fr < 32; ++fr)
      for (int x = 0; x < 32; ++x) {
        const Rgb c = IsRed(x, rowOf(fr, false)) ? Red : Blue;
        QByteArray p(4, '\0');
        Put32(p, 0, quint32(c.r) << 24 | quint32(c.g) << 16 | quint32(c.b) << 8);  // RGBX
        px += p;
      }
    // Compression 3 announces three colour masks after the header, hence the 12 extra bytes. They
    // say red is the top byte, green the next and blue the third, which matches the shifts used
    // for the pixels.
    QByteArray a = Header(32, 32, 3, 0, 12, px);
    Put32(a, 54, 0xFF000000u);
    Put32(a, 58, 0x00FF0000u);
    Put32(a, 62, 0x0000FF00u);
    return a;
  }
  if (Form == "16 555") {
    for (int fr = 0; fr < 32; ++fr)
      for (int x = 0; x < 32; ++x) {
        // Five bits for each colour: 0x7C00 has the red bits set and 0x001F the blue ones. The low
        // byte is stored first.
        const quint16 v = IsRed(x, rowOf(fr, false)) ? 0x7C00 : 0x001F;
        px += char(v & 0xFF);
        px += char(v >> 8);
      }
    return Header(16, 32, 0, 0, 0, px);
  }
  // RLE8: each row a run of 16 and a run of 16, rows from the bottom.
  for (int fr = 0; fr < 32; ++fr) {
    const int y = rowOf(fr, false);
    const char left = IsRed(0, y) ? 1 : 0, right = IsRed(31, y) ? 1 : 0;
    // Each pair is a count and a palette index: 0x10 stands for 16 pixels, so two pairs fill a row
    // of 32.
    px += QByteArray::fromRawData("\x10", 1) + left + QByteArray::fromRawData("\x10", 1) + right;
    // Two zero bytes end the row.
    px += QByteArray(2, '\0');
  }
  // The pair 0, 1 ends the picture. The length is given because the literal begins with a zero
  // byte.
  px += QByteArray::fromRawData("\x00\x01", 2);
  QByteArray a = Header(8, 32, 1, 2, 0, px);
  const char palette[8] = {char(255), 0, 0, 0, 0, 0, char(255), 0};
  a.replace(54, 8, palette, 8);
  return a;
}

// Pixel of a 24-bit bottom-up bitmap as JPEGToBitmap writes it.
Rgb PixelOf(const QByteArray& Bmp, int X, int Y)
{
  // Each byte goes through uchar first; a plain char may be signed, and a value from 0x80 up would
  // then fill the upper bits with ones.
  auto u32 = [&](int at) {
    return quint32(uchar(Bmp[at])) | quint32(uchar(Bmp[at + 1])) << 8 | quint32(uchar(Bmp[at + 2])) << 16 |
           quint32(uchar(Bmp[at + 3])) << 24;
  };
  const int w = int(u32(18)), h = int(u32(22));
  // Rows are rounded up to four bytes: a width of 3 gives 9 bytes of pixels and a stride of 12.
  const int stride = (w * 3 + 3) / 4 * 4;
  // The picture's last row comes first in the file, so with a height of 32 row 4 is the 28th
  // stored, index 27.
  const int at = int(u32(10)) + (h - 1 - Y) * stride + X * 3;
  return Rgb{uchar(Bmp[at + 2]), uchar(Bmp[at + 1]), uchar(Bmp[at])};
}

// JPEG does not keep colours exactly, so each channel may be off by 40. Red and blue differ by 255
// in two channels and cannot be mistaken for each other.
void ExpectNear(const Rgb& Got, const Rgb& Want, const std::string& Where)
{
  EXPECT_NEAR(Got.r, Want.r, 40) << Where;
  EXPECT_NEAR(Got.g, Want.g, 40) << Where;
  EXPECT_NEAR(Got.b, Want.b, 40) << Where;
}

}  // namespace

TEST(Pictures, BitmapFormsRoundTripThroughJPEG)
{
  for (const std::string form : {"24", "24 top-down", "8 palette", "1 palette", "32 bitfields", "16 555", "rle8"}) {
    const QByteArray jpeg = BitmapToJPEG(TestBitmap(form));
    // FF D8 are the two bytes a JPEG starts with.
    ASSERT_TRUE(jpeg.startsWith("\xFF\xD8")) << form;
    const QByteArray bmp = JPEGToBitmap(jpeg);
    ASSERT_TRUE(bmp.startsWith("BM")) << form;
    // One point in each quarter, well away from the borders at 16 where JPEG lets the colours run
    // together.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{4, 4}, {27, 4}, {4, 27}, {27, 27}})
      ExpectNear(PixelOf(bmp, x, y), IsRed(x, y) ? Red : Blue,
                 form + " at " + std::to_string(x) + "," + std::to_string(y));
  }
}

TEST(Pictures, StreamsAreReplacedAndRewound)
{
  QBuffer stream;
  stream.setData(TestBitmap("24"));
  stream.open(QIODevice::ReadWrite);
  // Starting in the middle shows that the conversion reads the whole stream and not just what
  // follows the position.
  stream.seek(10);
  BitmapStreamToJPEG(stream);
  EXPECT_EQ(stream.pos(), 0);
  EXPECT_TRUE(stream.data().startsWith("\xFF\xD8"));
  JPEGStreamToBitmap(stream);
  EXPECT_EQ(stream.pos(), 0);
  EXPECT_TRUE(stream.data().startsWith("BM"));
  ExpectNear(PixelOf(stream.data(), 27, 4), Blue, "stream");

  QBuffer closed;
  closed.setData(TestBitmap("8 palette"));
  BitmapStreamToJPEG(closed);
  // A stream handed over closed is opened by the routine and stays open, positioned at the start.
  EXPECT_TRUE(closed.isOpen());
  EXPECT_EQ(closed.pos(), 0);
}

TEST(Pictures, MalformedPicturesRaise)
{
  const QByteArray good = TestBitmap("24");
  QByteArray huge = good;
  // Width and height now claim far more pixels than the data holds.
  Put32(huge, 18, 100000);
  Put32(huge, 22, 100000);
  QByteArray zeroWidth = good;
  Put32(zeroWidth, 18, 0);
  QByteArray badDepth = good;
  badDepth[28] = 7;
  QByteArray badOffset = good;
  // The pixels would start far beyond the end of the data.
  Put32(badOffset, 10, 0x7FFFFFF0);
  QByteArray minHeight = good;
  // This is the smallest 32-bit integer; its sign cannot be turned round to get a height, as is
  // done for rows stored from the top.
  Put32(minHeight, 22, 0x80000000u);
  for (const QByteArray& bmp : {QByteArray(), QByteArray("BM"), good.left(100), QByteArray(500, 'x'), huge, zeroWidth,
                                badDepth, badOffset, minHeight})
    EXPECT_THROW(BitmapToJPEG(bmp), EInvalidGraphic);

  const QByteArray jpeg = BitmapToJPEG(good);
  // The last entry is a proper bitmap, which is still not a JPEG.
  for (const QByteArray& bad : {QByteArray(), QByteArray("\xFF\xD8garbage"), QByteArray(1000, '\xFF'), good})
    EXPECT_THROW(JPEGToBitmap(bad), EInvalidGraphic);
  // A cut JPEG may be read with its missing part grey, or refused; it must not crash.
  for (qsizetype n : {qsizetype(2), qsizetype(20), jpeg.size() / 2, jpeg.size() - 2}) {
    try {
      EXPECT_TRUE(JPEGToBitmap(jpeg.left(n)).startsWith("BM"));
    } catch (const EInvalidGraphic&) {
    }
  }
}

namespace {
// Rows kept in memory only.
class PictureDataSet : public TDataSet {
public:
  PictureDataSet()
  {
    FieldDefs()->Add(QStringLiteral("FOTO"), ftGraphic);
    FieldDefs()->Add(QStringLiteral("NOME"), ftString, 20);
  }

protected:
  // Accepts each update without storing it anywhere, so that Post can succeed.
  void ApplyRecordUpdate(TUpdateKind) override {}
};
}  // namespace

TEST(Pictures, FieldRoutines)
{
  PictureDataSet ds;
  ds.Open();
  ds.Append();
  TField* foto = ds.FieldByName(QStringLiteral("FOTO"));
  // The bytes of the picture are set and read through TBlobField, which plain TField access does
  // not offer here.
  auto* blob = qobject_cast<TBlobField*>(foto);
  ASSERT_NE(blob, nullptr);

  // An empty field holds no picture.
  QByteArray bmp = "old";
  LoadJPEGFieldIntoBitmap(foto, bmp);
  // The old content is replaced by nothing, so the caller does not go on showing an earlier
  // picture.
  EXPECT_TRUE(bmp.isEmpty());
  QBuffer stream;
  SaveFieldAsJPEG(foto, stream);
  EXPECT_TRUE(stream.data().isEmpty());
  ConvertFieldToJPEG(foto);
  // Converting an empty field leaves it null.
  EXPECT_TRUE(foto->IsNull());
  ConvertFieldToJPEG(nullptr);

  // A bitmap behind the graphic header of the engine's graphic fields.
  const QByteArray bitmap = TestBitmap("24");
  // Eight bytes stand before the bitmap: four fixed ones and the length of the picture, low byte
  // first. The conversion has to step over them to reach the BM. The length is passed because the
  // literal contains zero bytes.
  QByteArray header("\x01\x00\x00\x01", 4);
  header.append(4, '\0');
  Put32(header, 4, quint32(bitmap.size()));
  blob->SetAsBytes(header + bitmap);
  stream.open(QIODevice::ReadWrite);
  stream.write("XY");
  SaveFieldAsJPEG(foto, stream);
  // The JPEG is written at the stream's position, behind the XY already there; what came before is
  // kept.
  EXPECT_TRUE(stream.data().startsWith("XY\xFF\xD8"));

  ConvertFieldToJPEG(foto);
  const QByteArray jpeg = blob->AsBytes();
  ASSERT_TRUE(jpeg.startsWith("\xFF\xD8"));
  ConvertFieldToJPEG(foto);  // already a JPEG: left as it is
  EXPECT_EQ(blob->AsBytes(), jpeg);
  ds.Post();

  LoadJPEGFieldIntoBitmap(foto, bmp);
  ASSERT_TRUE(bmp.startsWith("BM"));
  ExpectNear(PixelOf(bmp, 4, 27), Blue, "field");
  ExpectNear(PixelOf(bmp, 27, 27), Red, "field");

  // The record was posted above, so it has to be put in edit mode before its fields can change
  // again.
  ds.Edit();
  ds.FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("bloco"));
  // A text field cannot hold a picture and is refused.
  EXPECT_THROW(ConvertFieldToJPEG(ds.FieldByName(QStringLiteral("NOME"))), EInvalidGraphic);
  blob->SetAsBytes(QByteArray("not a picture"));
  EXPECT_THROW(ConvertFieldToJPEG(foto), EInvalidGraphic);
  EXPECT_THROW(LoadJPEGFieldIntoBitmap(foto, bmp), EInvalidGraphic);
}

// ---------------------------------------------------------------------------------------
// Tree views from datasets

namespace {

// Rows handed to the dataset once, in order.
class RowsDataSet : public TDataSet {
public:
  RowsDataSet(const QStringList& Names, QList<QVariantList> Rows) : FRows(std::move(Rows))
  {
    for (const QString& n : Names)
      FieldDefs()->Add(n, ftString, 40);
  }

protected:
  // Hands over rows until Max is reached or none is left, and returns whether more remain.
  bool InternalFetch(int Max, QList<QVariantList>& Rows) override
  {
    while (FNext < FRows.size() && Rows.size() < Max)
      Rows.append(FRows.at(FNext++));
    return FNext < FRows.size();
  }
  void InternalClose() override
  {
    // Going back to the first row lets the dataset be opened again with the same rows.
    FNext = 0;
    TDataSet::InternalClose();
  }

private:
  QList<QVariantList> FRows;
  qsizetype FNext = 0;
};

// An image of -1 means that none was set, which Shape shows as #-1. Children are held by
// unique_ptr, so a Node keeps its address when the vector grows, and the TNode handles given out
// stay valid. Data is not owned.
struct Node {
  QString Text;
  int Image = -1, Selected = -1, Level = 0;
  Node* Parent = nullptr;
  TObject* Data = nullptr;
  std::vector<std::unique_ptr<Node>> Children;
};

// Besides storing nodes it checks the protocol: nodes are added inside an update with sorting off,
// and a node's object is taken away before the node is deleted.
class MemTree : public TTreeFill {
public:
  // Stands for the null parent; it is not a visible node, and its children have level 0.
  Node Top;
  bool IsSorted = true;
  int Updating = 0;
  TNode AddChild(TNode Parent, const QString& Text) override
  {
    Node* p = Parent ? static_cast<Node*>(Parent) : &Top;
    EXPECT_GT(Updating, 0);
    // With sorting on, a real tree could move the new node as it is added.
    EXPECT_FALSE(IsSorted);
    auto n = std::make_unique<Node>();
    n->Text = Text;
    n->Level = Parent ? p->Level + 1 : 0;
    n->Parent = p;
    p->Children.push_back(std::move(n));
    return p->Children.back().get();
  }
  void SetImageIndexes(TNode N, int Image, int Selected) override
  {
    static_cast<Node*>(N)->Image = Image;
    static_cast<Node*>(N)->Selected = Selected;
  }
  int NodeLevel(TNode N) const override { return static_cast<Node*>(N)->Level; }
  bool Sorted() const override { return IsSorted; }
  void SetSorted(bool V) override { IsSorted = V; }
  void BeginUpdate() override { ++Updating; }
  void EndUpdate() override { --Updating; }
  QList<TNode> Children(TNode Parent) const override
  {
    const Node* p = Parent ? static_cast<Node*>(Parent) : &Top;
    QList<TNode> nodes;
    for (const auto& c : p->Children)
      nodes << c.get();
    return nodes;
  }
  TObject* NodeData(TNode N) const override { return static_cast<Node*>(N)->Data; }
  void SetNodeData(TNode N, TObject* Data) override { static_cast<Node*>(N)->Data = Data; }
  void DeleteNode(TNode N) override
  {
    EXPECT_EQ(static_cast<Node*>(N)->Data, nullptr) << "data not freed before the node";
    auto& siblings = static_cast<Node*>(N)->Parent->Children;
    // Erasing the pointer destroys the node and its whole branch. N is then just an address to
    // compare with and must not be read any more.
    std::erase_if(siblings, [&](const auto& c) { return c.get() == N; });
  }
  void Clear() override
  {
    // The state at this moment is kept because the routine undoes it before returning, when the
    // test could no longer see it.
    ClearedBlocked = ChangeBlocked;
    ClearedUpdating = Updating;
    Top.Children.clear();
  }
  // Returns the former value, which lets the routine restore what the caller had set.
  bool SetChangeBlocked(bool Value) override { return std::exchange(ChangeBlocked, Value); }
  bool ChangeBlocked = false;
  bool ClearedBlocked = false;
  int ClearedUpdating = 0;
};

// "text(child,child)" with image indexes after "#".
QString Shape(const Node& N)
{
  // Goes down the branches recursively: a node ES without an image and with one child reads
  // ES#-1(Vitória#-1).
  QStringList parts;
  for (const auto& c : N.Children) {
    QString s = c->Text + u'#' + QString::number(c->Image);
    if (!c->Children.empty())
      s += u'(' + Shape(*c) + u')';
    parts << s;
  }
  return parts.join(u',');
}

// Makes rows of a single column; a null pointer becomes a null value.
QList<QVariantList> Column(std::initializer_list<const char*> Values)
{
  QList<QVariantList> rows;
  for (const char* v : Values)
    rows.append(QVariantList{v ? QVariant(QString::fromUtf8(v)) : QVariant()});
  return rows;
}

}  // namespace

TEST(TreeFromDataSet, CodedLevelsFollowTheirCodes)
{
  // A row goes below the nearest earlier row whose code begins its own: 01.001.002 lands in
  // 01.001, and 02 starts again at the top. With * case is ignored, so ab is below A. Without a
  // sign the rows stay side by side, a repeated value makes no second node, and a null one makes
  // none at all.
  struct Case {
    const char* levels;
    QList<QVariantList> rows;
    const char* shape;
  } cases[] = {
      {"+CODCCUSTO", Column({"01", "01.001", "01.001.002", "02", "02.001"}),
       "01#0(01.001#0(01.001.002#0)),02#0(02.001#0)"},
      // With "+" the parent's code must be followed by "."; with "*" any prefix counts.
      {"+CODCCUSTO", Column({"01", "01.1", "010"}), "01#0(01.1#0),010#0"},
      {"*CODCCUSTO", Column({"01", "010", "01.1"}), "01#0(010#0,01.1#0)"},
      {"*CODCCUSTO", Column({"A", "ab", "AB1", "B"}), "A#0(ab#0(AB1#0)),B#0"},
      {"CODCCUSTO", Column({"01", "01", "01.001", nullptr, "02"}), "01#0,01.001#0,02#0"},
  };
  for (const auto& c : cases) {
    RowsDataSet ds({QStringLiteral("CODCCUSTO")}, c.rows);
    ds.Open();
    MemTree tree;
    FillTreeFromDataSet(tree, nullptr, &ds, QString::fromUtf8(c.levels));
    EXPECT_EQ(Shape(tree.Top), QString::fromUtf8(c.shape)) << c.levels;
    // Sorting, updates and the dataset's controls are back as they were before the call.
    EXPECT_TRUE(tree.IsSorted);
    EXPECT_EQ(tree.Updating, 0);
    EXPECT_FALSE(ds.ControlsDisabled());
  }
}

TEST(TreeFromDataSet, PlainLevelsBelowARootNode)
{
  // Each row is compared with the row before it, not with the nodes already there, so ES after MG
  // opens a second ES. A null value ends its row at that level: Duda adds just MG, where Fábio's
  // row later finds its place, and Eva's row adds nothing.
  RowsDataSet ds({QStringLiteral("UF"), QStringLiteral("CIDADE"), QStringLiteral("NOME")}, {{"ES", "Vitória", "Ana"},
                                                                                            {"ES", "Vitória", "Bia"},
                                                                                            {"ES", "Serra", "Caio"},
                                                                                            {"MG", QVariant(), "Duda"},
                                                                                            {QVariant(), "X", "Eva"},
                                                                                            {"MG", "BH", "Fábio"},
                                                                                            {"ES", "Serra", "Gil"}});
  ds.Open();
  MemTree tree;
  // The root is put in directly, past the checks of AddChild, and keeps its image of -1. The
  // levels below it begin at 1, and so do their images.
  tree.Top.Children.push_back(std::make_unique<Node>());
  Node* root = tree.Top.Children.back().get();
  root->Text = QStringLiteral("Brasil");
  std::vector<QString> seen;
  FillTreeFromDataSet(tree, root, &ds, QStringLiteral("UF;CIDADE;NOME"), [&](TTreeFill::TNode n, TDataSet* d) {
    auto* node = static_cast<Node*>(n);
    // The text is changed while the tree is being filled, yet the following ES rows still join
    // this node: rows are grouped by field values, not by what the nodes show.
    if (node->Level == 1)
      node->Text = QStringLiteral("UF ") + d->FieldByName(QStringLiteral("UF"))->AsString();
    seen.push_back(node->Text);
  });
  EXPECT_EQ(Shape(tree.Top), QStringLiteral("Brasil#-1(UF ES#1(Vitória#2(Ana#3,Bia#3),Serra#2(Caio#3)),"
                                            "UF MG#1(BH#2(Fábio#3)),UF ES#1(Serra#2(Gil#3)))"));
  // The callback ran once for each of the twelve new nodes and not for the root.
  EXPECT_EQ(seen.size(), 12u);
}

TEST(TreeFromDataSet, FailuresLeaveTheTreeUsable)
{
  RowsDataSet ds({QStringLiteral("CODIGO")}, Column({"1", "2"}));
  ds.Open();
  MemTree tree;
  EXPECT_THROW(FillTreeFromDataSet(tree, nullptr, &ds, QStringLiteral("CODIGO;NADA")), Exception);
  // The field names are resolved before the first node is added, so a wrong one leaves the tree
  // empty.
  EXPECT_TRUE(tree.Top.Children.empty());
  EXPECT_THROW(FillTreeFromDataSet(tree, nullptr, &ds, QStringLiteral("CODIGO"),
                                   [](TTreeFill::TNode, TDataSet*) { throw Exception(QStringLiteral("x")); }),
               Exception);
  // The callback's exception went through to the caller, and still sorting, updates and controls
  // were restored.
  EXPECT_TRUE(tree.IsSorted);
  EXPECT_EQ(tree.Updating, 0);
  EXPECT_FALSE(ds.ControlsDisabled());
}

// ---------------------------------------------------------------------------------------
// Freeing the objects of lists and tree nodes

namespace {

// Writes its name into the log when freed.
class Tracked : public TObject {
public:
  // The log is held by reference and written to in the destructor, so it has to outlive the
  // object.
  Tracked(QStringList& Log, const QString& Name) : FLog(Log), FName(Name) {}
  ~Tracked() override { FLog << FName; }

private:
  QStringList& FLog;
  QString FName;
};

}  // namespace

TEST(ObjectLists, ObjectsAreFreedFromTheLastAndOnce)
{
  QStringList log;
  TStringList list;
  auto* shared = new Tracked(log, QStringLiteral("b"));
  list.AddObject(QStringLiteral("a"), new Tracked(log, QStringLiteral("a")));
  list.AddObject(QStringLiteral("b"), shared);
  list.Add(QStringLiteral("sem objeto"));
  // The same object under a second entry; freeing it twice would crash or write b twice.
  list.AddObject(QStringLiteral("b outra vez"), shared);
  list.AddObject(QStringLiteral("c"), new Tracked(log, QStringLiteral("c")));
  FreeStringListObjects(&list);
  // The freeing starts at the end: c, then b at its last entry, then a. The earlier entry of b is
  // passed over.
  EXPECT_EQ(log, (QStringList{"c", "b", "a"}));
  EXPECT_EQ(list.Count(), 0);
  FreeStringListObjects(nullptr);

  log.clear();
  auto* owned = new TStringList;
  owned->AddObject(QStringLiteral("x"), new Tracked(log, QStringLiteral("x")));
  owned->AddObject(QStringLiteral("y"), new Tracked(log, QStringLiteral("y")));
  // The pointer is taken by reference and set to null after the list itself has been freed.
  FreeStringsObjectsAndNil(owned);
  EXPECT_EQ(owned, nullptr);
  EXPECT_EQ(log.size(), 2);
  FreeStringsObjectsAndNil(owned);  // a null list is left alone
}

namespace {

// UF ES > (Vitória, Serra > Centro), UF MG; every node holds an object named after it.
void BuildTree(TTreeFill& Tree, QStringList& Log)
{
  // Adds a node, gives it an object that logs under the same name, and returns the node so that
  // calls can be nested.
  auto add = [&](TTreeFill::TNode Parent, const char* Text) {
    TTreeFill::TNode n = Tree.AddChild(Parent, QString::fromUtf8(Text));
    Tree.SetNodeData(n, new Tracked(Log, QString::fromUtf8(Text)));
    return n;
  };
  // AddChild of MemTree insists on sorting being off and an update being open.
  Tree.SetSorted(false);
  Tree.BeginUpdate();
  TTreeFill::TNode es = add(nullptr, "ES");
  add(es, "Vitória");
  add(add(es, "Serra"), "Centro");
  add(nullptr, "MG");
  Tree.EndUpdate();
}

}  // namespace

TEST(TreeData, FreeingTheTreeFreesEveryNodeObjectThenClearsItDetached)
{
  QStringList log;
  MemTree tree;
  BuildTree(tree, log);
  FreeTreeViewData(tree);
  // Sorted first, because this test asks which objects were freed and not in what order.
  log.sort();
  EXPECT_EQ(log, (QStringList{"Centro", "ES", "MG", "Serra", "Vitória"}));
  EXPECT_TRUE(tree.Top.Children.empty());
  // When the tree was cleared its change handler was blocked and one update was open; the next
  // lines show both undone afterwards.
  EXPECT_TRUE(tree.ClearedBlocked);
  EXPECT_EQ(tree.ClearedUpdating, 1);
  EXPECT_FALSE(tree.ChangeBlocked);
  EXPECT_EQ(tree.Updating, 0);

  // A handler already detached by the caller stays detached.
  BuildTree(tree, log);
  tree.ChangeBlocked = true;
  FreeTreeViewData(tree);
  // The earlier state is put back, not simply unblocked.
  EXPECT_TRUE(tree.ChangeBlocked);
}

TEST(TreeData, DeletingANodeFreesItsBranchDepthFirst)
{
  QStringList log;
  MemTree tree;
  BuildTree(tree, log);
  Node* es = tree.Top.Children[0].get();
  DeleteTreeNode(tree, es->Children[1].get());  // Serra with Centro
  // The node's own object is freed before those of its children.
  EXPECT_EQ(log, (QStringList{"Serra", "Centro"}));
  EXPECT_EQ(Shape(tree.Top), QStringLiteral("ES#-1(Vitória#-1),MG#-1"));
  log.clear();
  DeleteTreeNode(tree, es);
  // Serra and its object went with the first deletion, so two objects are left in this branch.
  EXPECT_EQ(log, (QStringList{"ES", "Vitória"}));
  EXPECT_EQ(Shape(tree.Top), QStringLiteral("MG#-1"));
  // A null node is ignored.
  DeleteTreeNode(tree, nullptr);
  log.clear();
  FreeTreeViewData(tree);
  EXPECT_EQ(log, QStringList{"MG"});
}

namespace {

// The widget tests need an application object; one is made when the program has none.
class WidgetTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // Qt allows one application object per program, so an existing one is used.
    if (!QCoreApplication::instance())
      FApp = std::make_unique<QApplication>(FArgc, FArgv);
  }
  // Frees the application made by this fixture; one that was there before is left alone.
  void TearDown() override { FApp.reset(); }

private:
  // QApplication keeps a reference to the count and uses the argument array while it lives, so
  // both are members declared before FApp and are destroyed after it.
  int FArgc = 1;
  char FName[8] = "test";
  char* FArgv[2] = {FName, nullptr};
  std::unique_ptr<QApplication> FApp;
};

}  // namespace

using TreeWidgetData = WidgetTest;

TEST_F(TreeWidgetData, FillFreeAndDeleteOnATreeWidget)
{
  QTreeWidget widget;
  // Sorting is on beforehand, so the fill has to switch it off and bring it back.
  widget.setSortingEnabled(true);
  RowsDataSet ds({QStringLiteral("UF"), QStringLiteral("CIDADE")}, {{"MG", "BH"}, {"ES", "Vitória"}, {"ES", "Serra"}});
  ds.Open();
  TTreeWidgetFill fill(&widget);
  QStringList log;
  FillTreeFromDataSet(fill, nullptr, &ds, QStringLiteral("UF;CIDADE"), [&](TTreeFill::TNode n, TDataSet*) {
    fill.SetNodeData(n, new Tracked(log, TTreeWidgetFill::Item(n)->text(0)));
  });
  EXPECT_TRUE(widget.isSortingEnabled());
  EXPECT_TRUE(widget.updatesEnabled());
  ASSERT_EQ(widget.topLevelItemCount(), 2);
  // Where ES stands depends on the sorting, so it is found by its text.
  QTreeWidgetItem* es =
      widget.topLevelItem(0)->text(0) == QLatin1String("ES") ? widget.topLevelItem(0) : widget.topLevelItem(1);
  ASSERT_EQ(es->childCount(), 2);
  // Cities are at level 1, and their image index equals that level.
  EXPECT_EQ(es->child(0)->data(0, TTreeWidgetFill::ImageIndexRole).toInt(), 1);
  EXPECT_EQ(fill.NodeLevel(es->child(0)), 1);

  // The current item lies in the branch about to be deleted, the case where the widget has to
  // choose another one.
  widget.setCurrentItem(es->child(0));
  DeleteTreeNode(es);
  // ES and its two cities; MG and BH follow when the tree is freed, which makes five.
  EXPECT_EQ(log.size(), 3);
  EXPECT_TRUE(log.startsWith(QStringLiteral("ES")));
  ASSERT_EQ(widget.topLevelItemCount(), 1);
  FreeTreeViewData(&widget);
  EXPECT_EQ(log.size(), 5);
  EXPECT_EQ(widget.topLevelItemCount(), 0);
  // Blocked signals and switched-off updates must not outlast the call.
  EXPECT_FALSE(widget.signalsBlocked());
  EXPECT_TRUE(widget.updatesEnabled());
}

// ---------------------------------------------------------------------------------------
// Control values as INI text

using ControlValues = WidgetTest;

TEST_F(ControlValues, ReadAndWrittenByClass)
{
  QLineEdit edit, masked;
  masked.setInputMask(QStringLiteral("99/99/9999"));
  QCheckBox check;
  QRadioButton radio;
  QSpinBox spin;
  spin.setRange(-100, 100);
  QComboBox list, editable;
  list.addItems({QStringLiteral("Bloco"), QStringLiteral("Chapa")});
  editable.setEditable(true);
  editable.addItems({QStringLiteral("Bloco")});
  QScrollBar upDown;
  upDown.setRange(0, 50);
  // Names and controls are paired by position, the first name with the first control and so on.
  const QString names = QStringLiteral("Nome;Data;Ativo;Opcao;Qtde;Tipo;Livre;Pos");
  const QList<QWidget*> controls{&edit, &masked, &check, &radio, &spin, &list, &editable, &upDown};

  // Names match in any letter case, and a value runs from the first equals sign, so Granito=Cinza
  // stays together. Blanks round a number are accepted. A name that is not listed and an entry
  // without a sign are ignored.
  SetValuesINI(names, controls,
               QStringLiteral("nome=Granito=Cinza;DATA=05/03/2024;Ativo=t;Opcao=T;Qtde= 12 ;Tipo=Chapa;"
                              "Livre=Mármore;Pos=7;Outro=x;sem sinal"));
  EXPECT_EQ(GetValuesINI(names, controls),
            QStringLiteral("Nome=Granito=Cinza;Data=05/03/2024;Ativo=T;Opcao=T;Qtde=12;Tipo=Chapa;"
                           "Livre=Mármore;Pos=7"));

  // Anything but "T" unchecks; a list item that is not there selects none.
  SetValuesINI(names, controls, QStringLiteral("Ativo=Sim;Opcao=F;Tipo=chapa;Qtde=-3"));
  EXPECT_FALSE(check.isChecked());
  EXPECT_FALSE(radio.isChecked());
  // List items are compared with regard to case: chapa is not Chapa.
  EXPECT_EQ(list.currentIndex(), -1);
  EXPECT_EQ(spin.value(), -3);
  // A list without a selection is written as an empty value.
  EXPECT_EQ(GetValuesINI(QStringLiteral("A;B"), {&check, &list}), QStringLiteral("A=F;B="));
  EXPECT_EQ(GetValuesINI(QString(), {}), QString());
}

TEST_F(ControlValues, RadioButtonOfAGroupIsUnchecked)
{
  QWidget box;
  auto* a = new QRadioButton(&box);
  auto* b = new QRadioButton(&box);
  a->setChecked(true);
  SetValuesINI(QStringLiteral("A;B"), {a, b}, QStringLiteral("A=F"));
  // Qt does not let the checked button of an exclusive group be unchecked by itself, so the
  // routine has to suspend the exclusivity; the next check shows that it is on again.
  EXPECT_FALSE(a->isChecked());
  EXPECT_TRUE(a->autoExclusive());
  SetValuesINI(QStringLiteral("A;B"), {a, b}, QStringLiteral("B=T;A=T"));
  // The pairs are applied in the order of the text: B is checked first, then A, which unchecks B.
  EXPECT_TRUE(a->isChecked());
  EXPECT_FALSE(b->isChecked());
}

TEST_F(ControlValues, Failures)
{
  QLineEdit edit;
  // Serves as the control class that the routines do not support.
  QDoubleSpinBox money;
  QSpinBox spin;
  // Returns the message of the exception that Fn raises, or a fixed text when it raises none, so
  // that a missing exception shows as a plain mismatch.
  auto message = [](const std::function<void()>& Fn) {
    try {
      Fn();
    } catch (const Exception& e) {
      return e.Message();
    }
    return QStringLiteral("no exception");
  };
  EXPECT_EQ(message([&] {
              GetValuesINI(QStringLiteral("A;B"), {&edit, &money});
            }),
            QStringLiteral("GetValuesINI: classe \"QDoubleSpinBox\" não suportada"));
  EXPECT_EQ(message([&] {
              SetValuesINI(QStringLiteral("A;B"), {&edit, &money}, QStringLiteral("B=1"));
            }),
            QStringLiteral("SetValuesINI: classe \"QDoubleSpinBox\" não suportada"));
  // An unsupported control is not touched while no value is meant for it.
  SetValuesINI(QStringLiteral("A;B"), {&edit, &money}, QStringLiteral("A=x"));
  // The supported control got its value although an unsupported one is in the same list.
  EXPECT_EQ(edit.text(), QStringLiteral("x"));
  // Reading needs a name for each control: the second one has none here, and that raises.
  EXPECT_THROW(GetValuesINI(QStringLiteral("A"), {&edit, &spin}), EListError);
  // A spin box takes whole numbers, so 1,5 is a conversion error and is not rounded.
  EXPECT_THROW(SetValuesINI(QStringLiteral("A"), {&spin}, QStringLiteral("A=1,5")), EConvertError);
  // A name without a control is ignored.
  SetValuesINI(QStringLiteral("A;B"), {&edit}, QStringLiteral("B=y"));
  EXPECT_EQ(edit.text(), QStringLiteral("x"));
}

#include "GeneralRoutinesTest.moc"
