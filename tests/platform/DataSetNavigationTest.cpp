/*
 * Checks cursor movement, block-wise reading, bookmarks and searching of TDataSet on rows held in
 * memory. Each test builds its own TMemDataSet, whose counters RowsHandedOut and FetchCalls show
 * how much the base class has asked for. In the numbered rows ID equals the record's position, so
 * Id() tells where the cursor stands until a record is inserted or deleted.
 */
#include "MemDataSet.h"
#include <gtest/gtest.h>

namespace {

int Id(TDataSet& Ds) { return Ds.FieldByName(QStringLiteral("ID"))->AsInteger(); }

TEST(DataSetNavigation, BofEofAndMoves)
{
  TMemDataSet ds(IdNameValue(), NumberedRows(5));
  ds.Open();
  EXPECT_TRUE(ds.Bof());
  EXPECT_FALSE(ds.Eof());
  EXPECT_EQ(ds.RecNo(), 1);
  ds.Prior();  // already at the top
  EXPECT_TRUE(ds.Bof());
  EXPECT_EQ(Id(ds), 1);
  ds.Next();
  EXPECT_FALSE(ds.Bof());
  EXPECT_EQ(ds.MoveBy(2), 2);
  EXPECT_EQ(Id(ds), 4);
  // MoveBy returns the distance really travelled: from record 4 of 5 one step is left, so a
  // request for 10 yields 1.
  EXPECT_EQ(ds.MoveBy(10), 1);  // stops at the last record
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(Id(ds), 5);
  ds.Next();
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(Id(ds), 5);
  ds.Prior();
  EXPECT_FALSE(ds.Eof());
  // Prior() has left the end for record 4, so going back to record 1 is three steps, and the
  // result carries the sign.
  EXPECT_EQ(ds.MoveBy(-10), -3);
  EXPECT_TRUE(ds.Bof());
  ds.Last();
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(ds.RecNo(), 5);
  ds.SetRecNo(2);
  EXPECT_EQ(Id(ds), 2);
  ds.First();
  EXPECT_TRUE(ds.Bof());

  int n = 0;
  for (ds.First(); !ds.Eof(); ds.Next())
    ++n;
  EXPECT_EQ(n, 5);

  // With no records both ends hold at once, the record number is 0 and a field reads as null.
  TMemDataSet empty(IdNameValue());
  empty.Open();
  EXPECT_TRUE(empty.Bof() && empty.Eof() && empty.IsEmpty());
  EXPECT_EQ(empty.RecordCount(), 0);
  EXPECT_EQ(empty.RecNo(), 0);
  empty.Next();
  EXPECT_TRUE(empty.Eof());
  EXPECT_TRUE(empty.FieldByName(QStringLiteral("ID"))->IsNull());
}

TEST(DataSetNavigation, RowsAreReadInBlocksAsNavigationNeedsThem)
{
  TMemDataSet ds(IdNameValue(), NumberedRows(100000));
  ds.Open();
  // Opening may read ahead, but must not load all 100000 rows.
  EXPECT_LT(ds.RowsHandedOut, 1000);
  for (int i = 0; i < 500; ++i)
    ds.Next();
  EXPECT_EQ(Id(ds), 501);
  EXPECT_LT(ds.RowsHandedOut, 2000);
  const int calls = ds.FetchCalls;
  EXPECT_EQ(ds.RecordCount(), 100000);  // the count reads everything
  EXPECT_EQ(ds.RowsHandedOut, 100000);
  EXPECT_GT(ds.FetchCalls, calls);
  EXPECT_LT(ds.FetchCalls, 100);  // in growing blocks, not row by row
  EXPECT_EQ(Id(ds), 501);  // the position stays

  TMemDataSet walk(IdNameValue(), NumberedRows(100000));
  walk.Open();
  qint64 sum = 0;
  for (walk.First(); !walk.Eof(); walk.Next())
    sum += Id(walk);
  // The sum is 5000050000, beyond 32 bits, hence the qint64 and the LL. A row skipped or repeated
  // where two blocks meet would change it.
  EXPECT_EQ(sum, 100000LL * 100001 / 2);
}

TEST(DataSetNavigation, Bookmarks)
{
  TMemDataSet ds(IdNameValue(), NumberedRows(5));
  ds.Open();
  ds.MoveBy(3);
  TBookmark b4 = ds.GetBookmark();
  ds.First();
  TBookmark b1 = ds.GetBookmark();
  EXPECT_EQ(ds.CompareBookmarks(b1, b4), -1);
  EXPECT_EQ(ds.CompareBookmarks(b4, b1), 1);
  EXPECT_EQ(ds.CompareBookmarks(b4, b4), 0);
  ds.GotoBookmark(b4);
  EXPECT_EQ(Id(ds), 4);

  // A bookmark follows its record when records before it come and go.
  ds.First();
  // Insert places ID 0 before the first record, so the record of b4 moves from position 4 to 5. A
  // bookmark holding a mere position would land on ID 3.
  ds.Insert();
  ds.FieldByName(QStringLiteral("ID"))->SetAsInteger(0);
  ds.Post();
  ds.GotoBookmark(b4);
  EXPECT_EQ(Id(ds), 4);
  EXPECT_TRUE(ds.BookmarkValid(b4));
  ds.Delete();
  EXPECT_FALSE(ds.BookmarkValid(b4));
  EXPECT_EQ(Id(ds), 5);  // the record after the deleted one
  // The message is compared as well, so the exception is caught here; ADD_FAILURE reports the case
  // where none is raised.
  try {
    ds.GotoBookmark(b4);
    ADD_FAILURE();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Registro não encontrado"));
  }
  // the bookmark of an empty dataset is empty: going back to it stays put
  TMemDataSet vazio(IdNameValue(), NumberedRows(0));
  vazio.Open();
  const TBookmark nenhum = vazio.GetBookmark();
  EXPECT_TRUE(nenhum.isEmpty());
  vazio.GotoBookmark(nenhum);
  EXPECT_TRUE(vazio.Eof());
  ds.FreeBookmark(b1);
  EXPECT_TRUE(b1.isEmpty());

  // Deleting the last record leaves the cursor on the new last one.
  ds.Last();
  // The IDs are now 0, 1, 2, 3, 5. With 5 deleted the last is 3, as 4 went earlier.
  ds.Delete();
  EXPECT_EQ(Id(ds), 3);
}

TEST(DataSetNavigation, LocateAndLookup)
{
  TMemDataSet ds({{"CODCOLIGADA", ftSmallint}, {"CODIGO", ftString, 10}, {"NOME", ftString, 30}},
                 {{1, "A1", "Granito Preto"}, {1, "A2", "Mármore Branco"}, {2, "A1", "Granito Verde"}});
  ds.Open();
  int scrolls = 0;
  ds.AfterScroll = [&](TDataSet*) { ++scrolls; };
  struct Case {
    const char* fields;
    QVariant values;
    TLocateOptions options;
    const char* found;  // NOME of the record found, nullptr when none
  } cases[] = {
      {"CODCOLIGADA;CODIGO", QVariantList{2, "A1"}, {}, "Granito Verde"},
      {"codcoligada;codigo", QVariantList{"1", "A2"}, {}, "Mármore Branco"},  // key text converted
      {"NOME", "granito", {}, nullptr},
      {"NOME", "granito", loCaseInsensitive | loPartialKey, "Granito Preto"},
      {"NOME", "Granito", loPartialKey, "Granito Preto"},
      {"NOME", "granito preto", loCaseInsensitive, "Granito Preto"},
      {"CODIGO", "A3", {}, nullptr},
  };
  for (const auto& c : cases) {
    // Starting at the last record shows that a match above the cursor is found and that a failed
    // search stays on "Granito Verde". The counter is cleared afterwards, so this move is not
    // counted.
    ds.Last();
    scrolls = 0;
    const bool ok = ds.Locate(QString::fromUtf8(c.fields), c.values, c.options);
    EXPECT_EQ(ok, c.found != nullptr) << c.fields << " " << c.values.toString().toStdString();
    if (c.found) {
      EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME"))->AsString(), QString::fromUtf8(c.found));
      EXPECT_EQ(scrolls, 1);
    } else {
      EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("Granito Verde"));
      EXPECT_EQ(scrolls, 0);
    }
  }
  EXPECT_THROW(ds.Locate(QStringLiteral("NADA"), 1), EDatabaseError);

  ds.First();
  scrolls = 0;
  EXPECT_EQ(ds.Lookup(QStringLiteral("CODCOLIGADA;CODIGO"), QVariantList{2, "A1"}, QStringLiteral("NOME")),
            QVariant(QStringLiteral("Granito Verde")));
  // One result field gives a plain value, several give a list in the order asked for, and no match
  // gives an invalid QVariant.
  const QVariant both = ds.Lookup(QStringLiteral("CODIGO"), "A2", QStringLiteral("CODCOLIGADA;NOME"));
  EXPECT_EQ(both.toList(), (QVariantList{1, QStringLiteral("Mármore Branco")}));
  EXPECT_FALSE(ds.Lookup(QStringLiteral("CODIGO"), "ZZ", QStringLiteral("NOME")).isValid());
  EXPECT_EQ(scrolls, 0);  // no move
  EXPECT_EQ(ds.RecNo(), 1);
}

TEST(DataSetNavigation, LocateReadsRowsUntilItFindsTheRecord)
{
  TMemDataSet ds(IdNameValue(), NumberedRows(20000));
  ds.Open();
  EXPECT_TRUE(ds.Locate(QStringLiteral("ID"), 5000));
  EXPECT_LT(ds.RowsHandedOut, 20000);
  EXPECT_EQ(ds.RecNo(), 5000);
  // No row has this name, so the search runs through all rows and must still come back to record
  // 5000.
  EXPECT_FALSE(ds.Locate(QStringLiteral("NAME"), QStringLiteral("none")));
  EXPECT_EQ(ds.RecNo(), 5000);
}

}  // namespace
