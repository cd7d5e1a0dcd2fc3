/*
 * Checks that an attached object stays with its string when an earlier entry is deleted, that
 * lookup ignores case, and that an index out of bounds raises EListError.
 */
#include "core/Exception.h"
#include "core/StringList.h"
#include <gtest/gtest.h>

TEST(StringList, EntriesObjectsAndIndexes)
{
  struct Obj : TObject {};
  Obj a, b;
  TStringList list;
  EXPECT_EQ(list.Add(QStringLiteral("Bloco")), 0);
  EXPECT_EQ(list.AddObject(QStringLiteral("Chapa"), &a), 1);
  list.PutObject(0, &b);
  EXPECT_EQ(list.Objects(0), &b);
  EXPECT_EQ(list.IndexOf(QStringLiteral("CHAPA")), 1);
  EXPECT_EQ(list.IndexOf(QStringLiteral("Ladrilho")), -1);
  list.Delete(0);
  EXPECT_EQ(list.Strings(0), QStringLiteral("Chapa"));
  EXPECT_EQ(list.Objects(0), &a);
  // One entry is left after the deletion, so -1 and 1 are the nearest invalid indexes on either
  // side.
  for (int bad : {-1, 1}) {
    try {
      list.Strings(bad);
      FAIL() << bad;
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Índice da lista fora dos limites (%1)").arg(bad));
    }
  }
  EXPECT_THROW(list.PutObject(1, &a), EListError);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}
