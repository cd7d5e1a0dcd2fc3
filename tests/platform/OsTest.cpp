/*
 * Exercises the system helpers: a registry kept in files below the install root, the program and
 * temporary folders, the names of machine and user, the tick counter and the check of state
 * registration numbers. Registry tests often write through one object and read through another or
 * through the free functions, so values must outlive or leave the object that wrote them. Most
 * tests use the TempRootTest fixture; the registration check needs none.
 */
#include "os/DLLInscE32.h"
#include "os/OsInfo.h"
#include "os/Paths.h"
#include "os/Registry.h"
#include "TempRoot.h"
#include <gtest/gtest.h>
#include <QtCore/QFileInfo>
#include <thread>

namespace {

using OsTest = qxtest::TempRootTest;

}  // namespace

TEST_F(OsTest, RegistryKeysAndValuesPersist)
{
  {
    // The inner scope destroys this object before the next one reads, so the value must have been
    // stored outside it.
    TRegistry reg(HKEY_CURRENT_USER);
    // With false as second argument a missing key is reported and not created. With true the whole
    // path is made, including its parents.
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("\\Software\\TRIVAX"), false));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\TRIVAX\\QX UNION"), true));
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Software\\TRIVAX\\QX UNION"));
    reg.WriteString(QStringLiteral("LastUserName"), QStringLiteral("mestre"));
    // A relative path goes below the open key.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Sub"), true));
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Software\\TRIVAX\\QX UNION\\Sub"));
  }
  // No root is named, yet the object finds what was written under HKEY_CURRENT_USER.
  TRegistry reg;  // a second object reads what the first wrote
  EXPECT_TRUE(reg.KeyExists(QStringLiteral("\\SOFTWARE\\trivax\\qx union\\SUB")));
  ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("software\\Trivax\\QX Union")));
  EXPECT_EQ(reg.ReadString(QStringLiteral("lastusername")), QStringLiteral("mestre"));
  EXPECT_TRUE(reg.ValueExists(QStringLiteral("LASTUSERNAME")));
  // A missing value reads as an empty string without an exception, so ValueExists is needed to
  // tell it from a stored empty one.
  EXPECT_EQ(reg.ReadString(QStringLiteral("Missing")), QString());
  EXPECT_EQ(reg.GetKeyNames(), QStringList{QStringLiteral("Sub")});
  EXPECT_EQ(reg.GetValueNames(), QStringList{QStringLiteral("LastUserName")});

  // A key opened read-only refuses writes.
  try {
    reg.WriteString(QStringLiteral("LastUserName"), QStringLiteral("x"));
    FAIL() << "no exception";
  } catch (const ERegistryException& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Failed to set data for 'LastUserName'"));
  }
  // Writing through another letter case changes the one value.
  ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\TRIVAX\\QX UNION"), false));
  reg.WriteString(QStringLiteral("LASTUSERNAME"), QStringLiteral("outro"));
  // The name keeps the spelling of its first write, while the text is the new one.
  EXPECT_EQ(reg.GetValueNames(), QStringList{QStringLiteral("LastUserName")});
  EXPECT_EQ(reg.ReadString(QStringLiteral("LastUserName")), QStringLiteral("outro"));
}

TEST_F(OsTest, RegistryNamesWithSeparatorsAndEmptyKeys)
{
  TRegistry reg(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\A/B%20\\@C"), true));
  // These names hold characters that could clash with a storage format: the empty name, both
  // slashes, percent and at signs, and accented letters. Each must come back unchanged and apart
  // from the others.
  const QStringList names{QString(),           QStringLiteral("x/y\\z"), QStringLiteral("100%"),
                          QStringLiteral("@"), QStringLiteral("@@v"),    QStringLiteral("ação ç")};
  for (const QString& n : names)
    reg.WriteString(n, QStringLiteral("value of ") + n);
  TRegistry other(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(other.OpenKey(QStringLiteral("\\a/b%20\\@c"), false));
  for (const QString& n : names)
    EXPECT_EQ(other.ReadString(n), QStringLiteral("value of ") + n) << n.toStdString();
  // Both lists are sorted because the order of the names is not part of what is checked.
  QStringList got = other.GetValueNames(), want = names;
  got.sort();
  want.sort();
  EXPECT_EQ(got, want);

  // A key without values stays; deleting a key removes what is below it.
  EXPECT_TRUE(reg.CreateKey(QStringLiteral("\\Empty\\Deeper")));
  // A fresh object sees the key while reg is still alive, so creation does not wait for the
  // destructor.
  EXPECT_TRUE(TRegistry(HKEY_LOCAL_MACHINE).KeyExists(QStringLiteral("\\Empty\\Deeper")));
  EXPECT_TRUE(reg.DeleteKey(QStringLiteral("\\EMPTY")));
  EXPECT_FALSE(reg.KeyExists(QStringLiteral("\\Empty\\Deeper")));
  // Deleting a key that is already gone returns false and raises nothing.
  EXPECT_FALSE(reg.DeleteKey(QStringLiteral("\\Empty")));
  EXPECT_TRUE(reg.DeleteValue(QStringLiteral("100%")));
  EXPECT_FALSE(reg.ValueExists(QStringLiteral("100%")));
}

TEST_F(OsTest, RegistryRootsAreApartAndNamedRoutines)
{
  EXPECT_EQ(RootKeyFromName(QStringLiteral("HKEY_LOCAL_MACHINE")), HKEY_LOCAL_MACHINE);
  EXPECT_EQ(RootKeyFromName(QStringLiteral("hkcu")), HKEY_CURRENT_USER);
  // An unknown root name gives 0, which the named routines below treat differently: reading
  // returns an empty string, writing raises.
  EXPECT_EQ(RootKeyFromName(QStringLiteral("nothing")), 0u);
  EXPECT_NE(TRegistry::FileName(HKEY_CURRENT_USER), TRegistry::FileName(HKEY_LOCAL_MACHINE));
  EXPECT_TRUE(TRegistry::FileName(HKEY_LOCAL_MACHINE).startsWith(QxInstallRoot()));

  const QString key = QStringLiteral("SOFTWARE\\Microsoft\\MSSQLServer\\Client\\DB-Lib");
  EXPECT_FALSE(RegistryKeyExists(QStringLiteral("HKEY_LOCAL_MACHINE"), key));
  RegistryWriteString(QStringLiteral("HKEY_LOCAL_MACHINE"), key, QStringLiteral("AutoAnsiToOem"),
                      QStringLiteral("off"));
  EXPECT_TRUE(RegistryKeyExists(QStringLiteral("HKEY_LOCAL_MACHINE"), key));
  EXPECT_FALSE(RegistryKeyExists(QStringLiteral("HKEY_CURRENT_USER"), key));
  EXPECT_EQ(RegistryReadString(QStringLiteral("HKEY_LOCAL_MACHINE"), key, QStringLiteral("autoansitooem")),
            QStringLiteral("off"));
  EXPECT_EQ(RegistryReadString(QStringLiteral("bad root"), key, QStringLiteral("AutoAnsiToOem")), QString());
  EXPECT_THROW(RegistryWriteString(QStringLiteral("bad root"), key, QStringLiteral("X"), QStringLiteral("1")),
               ERegistryException);

  const QString opts = QStringLiteral("System\\CurrentControlSet\\Control\\ProductOptions");
  TRegistry reg(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.OpenKey(opts, true));
  // The entry "a, b" shows that a comma and a space inside an entry do not split it.
  reg.WriteMultiString(QStringLiteral("ProductSuite"), {QStringLiteral("Terminal Server"), QStringLiteral("a, b")});
  EXPECT_EQ(RegistryReadMultiString(QStringLiteral("HKEY_LOCAL_MACHINE"), opts, QStringLiteral("ProductSuite")),
            (QStringList{QStringLiteral("Terminal Server"), QStringLiteral("a, b")}));
  EXPECT_EQ(RegistryReadMultiString(QStringLiteral("HKEY_LOCAL_MACHINE"), opts, QStringLiteral("Missing")),
            QStringList());
}

TEST_F(OsTest, FoldersAndMachineIdentity)
{
  // Both paths end in a slash, so a file name can be appended directly.
  for (const QString& dir : {QxProgramDir(), QxTempDir()}) {
    EXPECT_TRUE(dir.startsWith(QxInstallRoot() + u'/')) << dir.toStdString();
    EXPECT_TRUE(dir.endsWith(u'/'));
    EXPECT_TRUE(QFileInfo(dir).isDir());
  }
  EXPECT_NE(QxProgramDir(), QxTempDir());

  const QString computer = QxComputerName();
  // Fits the limits of a NetBIOS name: at most 15 characters, upper case and no domain part.
  EXPECT_LE(computer.size(), 15);
  EXPECT_EQ(computer, computer.toUpper());
  EXPECT_FALSE(computer.contains(u'.'));
  EXPECT_FALSE(QxUserName().isEmpty());

  const std::uint32_t t0 = QxTickCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The unsigned difference stays right when the counter wraps: from 0xFFFFFFF0 to 4 it gives 20.
  // The bound of 19 leaves one millisecond for rounding.
  EXPECT_GE(std::uint32_t(QxTickCount() - t0), 19u);
}

TEST(StateRegistrationLibrary, StandInAnswers)
{
  // A result of 0 means accepted and 1 refused. The state must be a known two-letter code in
  // either letter case. The number is digits, neither as short as 1 nor as long as 15, or the word
  // ISENTO in either case. A leading P passes for SP alone among the cases: "P011004243002" gives
  // 0 there and 1 for RJ.
  struct Case {
    const char* insc;
    const char* uf;
    int result;
  } cases[] = {
      {"110042490114", "SP", 0},
      {"P011004243002", "SP", 0},
      {"P011004243002", "RJ", 1},
      {"0623079040081", "mg", 0},
      {"ISENTO", "ES", 0},
      {"isento", "BA", 0},
      {"12", "AC", 0},
      {"1", "AC", 1},
      {"123456789012345", "AC", 1},
      {"12A45", "ES", 1},
      {"", "ES", 1},
      {"123456", "XX", 1},
      {"123456", "S", 1},
      {"123456", "SPX", 1},
      {"123456", "", 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DLLInscE32::ConsisteInscricaoEstadual(c.insc, c.uf), c.result) << c.insc << " " << c.uf;
  // A null number or state is refused with the same 1 as an empty one.
  EXPECT_EQ(DLLInscE32::ConsisteInscricaoEstadual(nullptr, "SP"), 1);
  EXPECT_EQ(DLLInscE32::ConsisteInscricaoEstadual("123", nullptr), 1);
}
