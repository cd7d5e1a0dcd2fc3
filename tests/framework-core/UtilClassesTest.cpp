#include "DbFixture.h"
#include "QXSBDE.h"
#include "QXSUtilClasses.h"
#include "core/Exception.h"
#include "os/VersionResource.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtEndian>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

namespace {

TEST(Chronograph, CountsStartsOnceAndKeepsTheTimeOnASecondStop)
{
  TChronograph c;
  c.Start();
  c.Start();
  EXPECT_EQ(c.Starts, 1);
  EXPECT_LT(c.Elapsed, 0);
  c.Stop();
  const double once = c.Elapsed;
  EXPECT_GE(once, 0);
  c.Stop();
  EXPECT_EQ(c.Elapsed, once);
  c.Reset();
  EXPECT_EQ(c.Elapsed, 0);
  EXPECT_EQ(c.Starts, 0);
}

TEST(QXSCache, LeastRecentlyUsedEntryIsFreed)
{
  QObject* a = new QObject;
  QObject* b = new QObject;
  QObject* c = new QObject;
  bool bFreed = false;
  QObject::connect(b, &QObject::destroyed, [&] { bFreed = true; });
  TQXSCache cache(2);
  cache.Add(QStringLiteral(" a "), a);
  cache.Add(QStringLiteral("B"), b);
  EXPECT_EQ(cache.Get(QStringLiteral("A")), a);  // case and blanks do not matter
  cache.Add(QStringLiteral("c"), c);
  EXPECT_TRUE(bFreed);
  EXPECT_EQ(cache.Entries(), QStringList({"C", "A"}));
  EXPECT_EQ(cache.Get(QStringLiteral("b")), nullptr);
  cache.Remove(QStringLiteral("a"));
  EXPECT_EQ(cache.Count(), 1);
}

TEST(SubstituiTexto, ReplacesUntilNoneIsLeft)
{
  EXPECT_EQ(SubstituiTexto(QStringLiteral("a;b;c"), QStringLiteral(";"), QStringLiteral(",")), QStringLiteral("a,b,c"));
  EXPECT_EQ(SubstituiTexto(QStringLiteral("a   b"), QStringLiteral("  "), QStringLiteral(" ")), QStringLiteral("a b"));
  // a new text holding the old one is replaced once, never forever
  EXPECT_EQ(SubstituiTexto(QStringLiteral("x;y"), QStringLiteral(";"), QStringLiteral(";;")), QStringLiteral("x;;y"));
}

QString ReadAll(const QString& Path)
{
  QFile f(Path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return QString::fromUtf8(f.readAll());
}

TEST(Log, NestedGroupsCountTheWarningOfTheInnerOne)
{
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("proc.log"));
  TLog log;
  int problems = 0;
  log.OnProblem = [&](TLog*) { ++problems; };
  log.Open(path);
  log.BeginGroup(QStringLiteral("Fora"));
  log.BeginGroup(QStringLiteral("Dentro"));
  log.WriteFmt(QStringLiteral("Bloco %d\rserrado"), {12});
  log.Warning(QStringLiteral("Chapa trincada"));
  log.EndGroup();
  log.EndGroup();
  log.Close();
  EXPECT_EQ(problems, 1);
  EXPECT_EQ(log.Warnings, 1);
  const QString text = ReadAll(path);
  const QStringList lines = text.split(QStringLiteral("\r\n"));
  EXPECT_EQ(lines[0], QStringLiteral("<Fora") + QString(75, QLatin1Char('-')));
  EXPECT_EQ(lines[1], QStringLiteral("  <Dentro") + QString(71, QLatin1Char('-')));
  EXPECT_EQ(lines[2], QStringLiteral("    Bloco 12"));
  EXPECT_EQ(lines[3], QStringLiteral("    serrado"));
  EXPECT_EQ(lines[5], QStringLiteral("    *** AVISO ***"));
  EXPECT_EQ(text.count(QStringLiteral("Erros: 0 Avisos: 1 Duração 00:00:00")), 2);
  EXPECT_TRUE(lines.contains(QStringLiteral("  ") + QString(71, QLatin1Char('-')) + QStringLiteral("Dentro>")));
  EXPECT_TRUE(lines.contains(QString(75, QLatin1Char('-')) + QStringLiteral("Fora>")));
}

TEST(Log, WritingWithoutAFileRaises)
{
  TLog log;
  EXPECT_THROW(log.WriteLine(QStringLiteral("x")), Exception);
  EXPECT_THROW(log.Open(QStringLiteral("/nao/existe/proc.log")), Exception);
}

// A version resource as Windows lays it out: nodes of length, value length, type, UTF-16
// key and value, each aligned to four bytes.
class TVerWriter {
public:
  static QByteArray Node(const QString& Key, const QByteArray& Value, int ValueLength, bool Text,
                         const QList<QByteArray>& Children)
  {
    QByteArray d(6, '\0');
    for (QChar c : Key)
      Put16(d, c.unicode());
    Put16(d, 0);
    Pad(d);
    d += Value;
    for (const QByteArray& c : Children) {
      Pad(d);
      d += c;
    }
    qToLittleEndian<quint16>(quint16(d.size()), d.data());
    qToLittleEndian<quint16>(quint16(ValueLength), d.data() + 2);
    qToLittleEndian<quint16>(Text ? 1 : 0, d.data() + 4);
    return d;
  }
  static QByteArray String(const QString& Key, const QString& Value)
  {
    QByteArray v;
    for (QChar c : Value)
      Put16(v, c.unicode());
    Put16(v, 0);
    return Node(Key, v, Value.size() + 1, true, {});
  }
  static void Put16(QByteArray& D, quint16 V) { D.append(char(V & 0xFF)).append(char(V >> 8)); }
  static void Put32(QByteArray& D, quint32 V) { Put16(D, V & 0xFFFF), Put16(D, V >> 16); }
  static void Pad(QByteArray& D)
  {
    while (D.size() % 4)
      D.append('\0');
  }
};

QByteArray SampleResource()
{
  QByteArray fixed;
  TVerWriter::Put32(fixed, 0xFEEF04BD);
  for (int i = 1; i < 13; ++i)
    TVerWriter::Put32(fixed, i == 10 ? (2 | 8) : 0);  // file flags: pre-release, private build
  QByteArray translation;
  TVerWriter::Put16(translation, 0x0416);
  TVerWriter::Put16(translation, 0x04E4);
  return TVerWriter::Node(
      QStringLiteral("VS_VERSION_INFO"), fixed, 52, false,
      {TVerWriter::Node(
           QStringLiteral("StringFileInfo"), {}, 0, true,
           {TVerWriter::Node(QStringLiteral("040904E4"), {}, 0, true,
                             {TVerWriter::String(QStringLiteral("ProductName"), QStringLiteral("Errado"))}),
            TVerWriter::Node(QStringLiteral("041604e4"), {}, 0, true,
                             {TVerWriter::String(QStringLiteral("CompanyName"), QStringLiteral("Pedreira Sul")),
                              TVerWriter::String(QStringLiteral("ProductName"), QStringLiteral("Quarrodex")),
                              TVerWriter::String(QStringLiteral("FileVersion"), QStringLiteral("12.1.2506.7"))})}),
       TVerWriter::Node(QStringLiteral("VarFileInfo"), {}, 0, true,
                        {TVerWriter::Node(QStringLiteral("Translation"), translation, 4, false, {})})});
}

// The smallest PE32 image whose resource section holds Resource as its version resource.
QByteArray PeWith(const QByteArray& Resource)
{
  const quint32 sectionRva = 0x1000, sectionFile = 0x200;
  QByteArray img(sectionFile, '\0');
  img[0] = 'M';
  img[1] = 'Z';
  qToLittleEndian<quint32>(0x40, img.data() + 0x3C);
  img.replace(0x40, 4, QByteArray("PE\0\0", 4));
  const int coff = 0x44, opt = coff + 20, optSize = 224;
  qToLittleEndian<quint16>(1, img.data() + coff + 2);  // one section
  qToLittleEndian<quint16>(optSize, img.data() + coff + 16);
  qToLittleEndian<quint16>(0x10B, img.data() + opt);  // PE32
  qToLittleEndian<quint32>(sectionRva, img.data() + opt + 96 + 16);  // resource directory

  // type 16 -> id 1 -> language 0x0416 -> data entry -> data
  QByteArray rsrc;
  auto dir = [&](quint32 Id, quint32 Target) {
    QByteArray d(16, '\0');
    qToLittleEndian<quint16>(1, d.data() + 14);
    TVerWriter::Put32(d, Id);
    TVerWriter::Put32(d, Target);
    return d;
  };
  rsrc += dir(16, 0x80000000u | 24);
  rsrc += dir(1, 0x80000000u | 48);
  rsrc += dir(0x0416, 72);
  TVerWriter::Put32(rsrc, sectionRva + 88);
  TVerWriter::Put32(rsrc, quint32(Resource.size()));
  TVerWriter::Put32(rsrc, 0);
  TVerWriter::Put32(rsrc, 0);
  rsrc += Resource;

  const int sec = opt + optSize;
  img.replace(sec, 5, QByteArray(".rsrc"));
  qToLittleEndian<quint32>(quint32(rsrc.size()), img.data() + sec + 8);
  qToLittleEndian<quint32>(sectionRva, img.data() + sec + 12);
  qToLittleEndian<quint32>(quint32(rsrc.size()), img.data() + sec + 16);
  qToLittleEndian<quint32>(sectionFile, img.data() + sec + 20);
  return img + rsrc;
}

TEST(VersionInfo, ReadsTheStringsOfTheFirstTranslationFromAnExecutable)
{
  QTemporaryDir dir;
  const QString exe = dir.filePath(QStringLiteral("qx.exe"));
  {
    QFile f(exe);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(PeWith(SampleResource()));
  }
  const TVersionInfo v(exe);
  EXPECT_EQ(v.CompanyName, QStringLiteral("Pedreira Sul"));
  EXPECT_EQ(v.ProductName, QStringLiteral("Quarrodex"));
  EXPECT_EQ(v.FileVersion, QStringLiteral("12.1.2506.7"));
  EXPECT_TRUE(v.Comments.isEmpty());
  EXPECT_TRUE(v.PreRelease);
  EXPECT_TRUE(v.PrivateBuild);
  EXPECT_FALSE(v.Debug);
  EXPECT_FALSE(v.Patched);

  // files without a resource: every field empty
  for (const QString& other : {QCoreApplication::applicationFilePath(), dir.filePath(QStringLiteral("nada"))}) {
    const TVersionInfo none(other);
    EXPECT_TRUE(none.ProductName.isEmpty());
    EXPECT_FALSE(none.PreRelease);
  }
  // a cut image or resource is not read past its end
  QByteArray cut = PeWith(SampleResource());
  cut.chop(40);
  const QString cutExe = dir.filePath(QStringLiteral("cortado.exe"));
  {
    QFile f(cutExe);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(cut);
  }
  EXPECT_TRUE(ReadVersionResource(cutExe).isEmpty());
  EXPECT_TRUE(TVersionInfo::FromResource(ReadVersionResource(exe).left(30)).ProductName.isEmpty());
}

class TabDataSets : public qxtest::DbTest {
protected:
  std::unique_ptr<TQXSQuery> Query(int& Opens)
  {
    auto q = CreateSQLQueryDB(Db, "SELECT 1 AS X", {}, false);
    q->AfterOpen = [&Opens](TDataSet*) { ++Opens; };
    return q;
  }
};

TEST_P(TabDataSets, SheetDataSetsOpenOnceAtTheirFirstShow)
{
  static int argc = 1;
  static char arg0[] = "test";
  static char* argv[] = {arg0, nullptr};
  if (!QCoreApplication::instance())
    new QApplication(argc, argv);
  int opensA = 0, opensB = 0, opensFree = 0, opensOther = 0;
  auto a = Query(opensA), b = Query(opensB), free = Query(opensFree), other = Query(opensOther);
  QTabWidget tabs;
  auto* first = new QWidget;
  auto* second = new QWidget;
  tabs.addTab(first, QStringLiteral("Geral"));
  tabs.addTab(second, QStringLiteral("Chapas"));
  {
    TTabDataSets sets;
    sets.RegisterTab(second, {a.get(), b.get()});
    sets.RegisterTab(nullptr, {free.get()});
    sets.RegisterTab(first, {other.get()});
    tabs.show();  // the first sheet shows
    EXPECT_EQ(opensFree, 1);
    EXPECT_EQ(opensOther, 1);
    EXPECT_EQ(opensA, 0);
    tabs.setCurrentIndex(1);
    tabs.setCurrentIndex(0);
    tabs.setCurrentIndex(1);
    EXPECT_EQ(opensA, 1);
    EXPECT_EQ(opensB, 1);
    EXPECT_TRUE(a->Active() && b->Active());
    sets.DeactivateHidden();  // the first sheet is hidden now
    EXPECT_FALSE(other->Active());
    EXPECT_TRUE(a->Active());
  }
  EXPECT_FALSE(a->Active() || b->Active() || free->Active());
}

QX_INSTANTIATE_DB_TEST(TabDataSets);

}  // namespace
