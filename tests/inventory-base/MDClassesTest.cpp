#include "MDClasses.h"
#include "core/Exception.h"
#include <gtest/gtest.h>

namespace {

class TContado : public TObject {
public:
  TContado(QStringList& Log, const QString& Name) : FLog(Log), FName(Name) {}
  ~TContado() override { FLog << FName; }

private:
  QStringList& FLog;
  QString FName;
};

// Keys of several values: found whatever the letter case, split back with the empty
// element after the last separator, searched by one of their values; LiberaTodos frees
// last to first.
TEST(ObjectList, KeysOfSeveralValues)
{
  QStringList liberados;
  TObjectList l;
  EXPECT_TRUE(l.Vazia());
  auto* a = new TContado(liberados, QStringLiteral("a"));
  auto* b = new TContado(liberados, QStringLiteral("b"));
  EXPECT_EQ(l.AddObjectChave({QStringLiteral("Bloco"), 7}, a), 0);
  EXPECT_EQ(l.AddObjectChave({QStringLiteral("Chapa"), 7}, b), 1);
  EXPECT_EQ(l.Strings(0), QStringLiteral("Bloco\x01"
                                         "7\x01"));
  EXPECT_EQ(l.IndexOfChave({QStringLiteral("BLOCO"), 7}), 0);
  EXPECT_EQ(l.GetObjectChave({QStringLiteral("chapa"), QStringLiteral("7")}), b);
  EXPECT_THROW(l.GetObjectChave({QStringLiteral("Bloco"), 8}), EListError);
  EXPECT_EQ(l.GetValoresChave(1), QStringList({QStringLiteral("Chapa"), QStringLiteral("7"), QString()}));
  EXPECT_EQ(l.GetValorChave(1, 0), QStringLiteral("Chapa"));
  EXPECT_EQ(l.NumValoresChave(1), 2);
  EXPECT_EQ(l.IndexOfParteChave(QStringLiteral("7"), 1), 1);
  EXPECT_EQ(l.IndexOfParteChave(QStringLiteral("Bloco"), 0), 0);
  EXPECT_EQ(l.IndexOfParteChave(QStringLiteral("8"), 1), -1);
  l.LiberaTodos();
  EXPECT_TRUE(l.Vazia());
  EXPECT_EQ(liberados, QStringList({QStringLiteral("b"), QStringLiteral("a")}));
}

// A text is added once, compared exactly, and each change raises its events.
TEST(SelectionList, AddsOnceAndTellsTheChanges)
{
  TSelectionList l;
  QStringList eventos;
  l.OnAfterAdd = [&](TSelectionList*) { eventos << QStringLiteral("add"); };
  l.OnAfterClear = [&](TSelectionList*) { eventos << QStringLiteral("clear"); };
  l.OnChange = [&](TSelectionList*, int Codigo) { eventos << QString::number(Codigo); };
  TCFO cfo(1, QStringLiteral("C001"));
  l.AddSelecao(QStringLiteral("C001"), &cfo);
  l.AddSelecao(QStringLiteral("C001"));
  int i = -2;
  EXPECT_TRUE(l.Find(QStringLiteral("C001"), i));
  EXPECT_EQ(i, 0);
  EXPECT_FALSE(l.Find(QStringLiteral("c001"), i));
  EXPECT_EQ(i, -1);
  EXPECT_EQ(l.Objects(0), &cfo);
  l.Limpa();
  EXPECT_EQ(l.Count(), 0);
  EXPECT_EQ(eventos,
            QStringList({QStringLiteral("add"), QStringLiteral("10"), QStringLiteral("clear"), QStringLiteral("30")}));
}

// Positions follow the list however it changed, through the selection's own calls or the
// plain list's (a deletion shifts the later texts; an append or a removal between two finds).
TEST(SelectionList, FindFollowsEveryChangeOfTheList)
{
  TSelectionList l;
  for (const char* t : {"10", "20", "30"})
    l.AddSelecao(QString::fromLatin1(t));
  int i = -2;
  ASSERT_TRUE(l.Find(QStringLiteral("30"), i));
  EXPECT_EQ(i, 2);
  l.Delete(0);
  EXPECT_FALSE(l.Existe(QStringLiteral("10")));
  ASSERT_TRUE(l.Find(QStringLiteral("30"), i));
  EXPECT_EQ(i, 1);
  l.AddObject(QStringLiteral("20"), nullptr);  // a repeated text: the first position is found
  l.AddObject(QStringLiteral("40"), nullptr);
  ASSERT_TRUE(l.Find(QStringLiteral("20"), i));
  EXPECT_EQ(i, 0);
  ASSERT_TRUE(l.Find(QStringLiteral("40"), i));
  EXPECT_EQ(i, 3);
  l.AddSelecao(QStringLiteral("40"));
  l.AddSelecao(QStringLiteral("50"));
  EXPECT_EQ(l.Count(), 5);
  ASSERT_TRUE(l.Find(QStringLiteral("50"), i));
  EXPECT_EQ(i, 4);
  l.Clear();
  EXPECT_FALSE(l.Existe(QStringLiteral("20")));
  l.AddSelecao(QStringLiteral("20"));
  ASSERT_TRUE(l.Find(QStringLiteral("20"), i));
  EXPECT_EQ(i, 0);
}

TEST(PrdItemMov, KeepsEachLotSerialAndGridOnce)
{
  TPrdItemMov p(12);
  for (int i = 0; i < 2; ++i) {
    p.AdicionaLote(5);
    p.AdicionaNumSerie(QStringLiteral("SN-1"));
    p.AdicionaGrade(QStringLiteral("G1"), 3);
  }
  EXPECT_EQ(p.Lotes.Count(), 1);
  EXPECT_EQ(p.NumSeries.Count(), 1);
  EXPECT_EQ(p.Grades.Count(), 1);
  EXPECT_TRUE(p.TemLote(5));
  EXPECT_FALSE(p.TemLote(6));
  EXPECT_TRUE(p.TemGrade(QStringLiteral("G1"), 3));
  EXPECT_FALSE(p.TemGrade(QStringLiteral("G1"), 4));
  EXPECT_TRUE(p.TemNumSerie(QStringLiteral("SN-1")));
}

}  // namespace
