#include "MemDataSet.h"
#include "db/TUpdateSQL.h"
#include <gtest/gtest.h>

namespace {

class CachedFixture : public ::testing::Test {
protected:
  void SetUp() override
  {
    Ds.SetCachedUpdates(true);
    Ds.Open();
  }
  TField* Name() { return Ds.FieldByName(QStringLiteral("NAME")); }
  TField* Id() { return Ds.FieldByName(QStringLiteral("ID")); }
  void EditName(int RecNo, const QString& Value)
  {
    Ds.SetRecNo(RecNo);
    Ds.Edit();
    Name()->SetAsString(Value);
    Ds.Post();
  }
  QStringList Names()
  {
    QStringList out;
    for (Ds.First(); !Ds.Eof(); Ds.Next())
      out << Name()->AsString();
    return out;
  }
  // Change set used by several tests: N2 modified twice, a new record, N3 deleted.
  void MakeChanges()
  {
    EditName(2, QStringLiteral("B"));
    EditName(2, QStringLiteral("BB"));
    Ds.Append();
    Id()->SetAsInteger(9);
    Name()->SetAsString(QStringLiteral("novo"));
    Ds.Post();
    Ds.SetRecNo(3);
    Ds.Delete();
  }
  TMemDataSet Ds{IdNameValue(), NumberedRows(4)};
};

TEST_F(CachedFixture, FieldComparedWithItsValueAsRead)
{
  TField* value = Ds.FieldByName(QStringLiteral("VALUE"));
  Ds.SetRecNo(2);
  Ds.Edit();
  Name()->SetAsString(QStringLiteral("N2"));  // the same text again
  EXPECT_TRUE(Name()->HoldsOldValue());
  EXPECT_TRUE(Id()->HoldsOldValue());
  EXPECT_FALSE(value->HoldsOldValue());  // a double is left to the caller
  Id()->SetAsInteger(7);
  Name()->Clear();
  EXPECT_FALSE(Id()->HoldsOldValue());
  EXPECT_FALSE(Name()->HoldsOldValue());
  EXPECT_TRUE(Name()->IsNull());
  EXPECT_FALSE(Name()->OldIsNull());
  Ds.Post();
  EXPECT_FALSE(Name()->OldIsNull());  // as read, after the post
  EXPECT_EQ(Name()->OldValue(), QVariant(QStringLiteral("N2")));
  Ds.Append();
  Name()->SetAsString(QStringLiteral("novo"));
  EXPECT_TRUE(Name()->OldIsNull());  // a new record was read with nothing
  EXPECT_FALSE(Name()->HoldsOldValue());
  Ds.Cancel();
}

TEST_F(CachedFixture, StatusesAndValuesBeforeApply)
{
  MakeChanges();
  EXPECT_TRUE(Ds.Writes.isEmpty());  // nothing reaches the store
  EXPECT_TRUE(Ds.UpdatesPending());
  EXPECT_EQ(Names(), (QStringList{"N1", "BB", "N4", "novo"}));
  Ds.First();
  EXPECT_EQ(Ds.UpdateStatus(), usUnmodified);
  Ds.Next();
  EXPECT_EQ(Ds.UpdateStatus(), usModified);
  EXPECT_EQ(Name()->OldValue(), QVariant(QStringLiteral("N2")));  // as read, across both edits
  EXPECT_EQ(Name()->NewValue(), QVariant(QStringLiteral("BB")));
  Ds.Edit();
  EXPECT_EQ(Name()->OldValue(), QVariant(QStringLiteral("N2")));
  Ds.Cancel();
  Ds.Last();
  EXPECT_EQ(Ds.UpdateStatus(), usInserted);
  EXPECT_FALSE(Name()->OldValue().isValid());

  // Deleted records show when asked for.
  Ds.SetUpdateRecordTypes(TUpdateRecordTypes(rtDeleted));
  EXPECT_EQ(Names(), (QStringList{"N3"}));
  Ds.First();
  EXPECT_EQ(Ds.UpdateStatus(), usDeleted);
  Ds.SetUpdateRecordTypes(rtModified | rtInserted);
  EXPECT_EQ(Names(), (QStringList{"BB", "novo"}));
  Ds.SetUpdateRecordTypes(rtModified | rtInserted | rtUnmodified);
  EXPECT_EQ(Ds.RecordCount(), 4);
}

TEST_F(CachedFixture, ApplyWritesInOrderAndCommitClears)
{
  MakeChanges();
  QStringList seen;
  Ds.OnUpdateRecord = [&](TDataSet* d, TUpdateKind kind, TUpdateAction& action) {
    const TField* n = d->FieldByName(QStringLiteral("NAME"));
    seen << QStringLiteral("%1:%2>%3").arg(int(kind)).arg(n->OldValue().toString(), n->NewValue().toString());
    action = uaApplied;
  };
  Ds.ApplyUpdates();
  EXPECT_EQ(seen, (QStringList{"0:N2>BB", "1:>novo", "2:N3>N3"}));
  EXPECT_TRUE(Ds.UpdatesPending());  // until committed
  Ds.CommitUpdates();
  EXPECT_FALSE(Ds.UpdatesPending());
  EXPECT_EQ(Names(), (QStringList{"N1", "BB", "N4", "novo"}));
  Ds.SetRecNo(2);
  EXPECT_EQ(Ds.UpdateStatus(), usUnmodified);
  EXPECT_EQ(Name()->OldValue(), QVariant(QStringLiteral("BB")));
  Ds.SetUpdateRecordTypes(TUpdateRecordTypes(rtDeleted));
  EXPECT_TRUE(Ds.IsEmpty());  // the deletion is gone from the cache
}

// Edits and insertions leave no deletion pending, nor does a new record deleted again; a
// deletion stays pending until it is committed or cancelled.
TEST_F(CachedFixture, DeletionsPendingFollowTheCache)
{
  EditName(2, QStringLiteral("B"));
  Ds.Append();
  Id()->SetAsInteger(9);
  Ds.Post();
  EXPECT_FALSE(Ds.DeletionsPending());
  Ds.Delete();
  EXPECT_FALSE(Ds.DeletionsPending());
  Ds.SetRecNo(3);
  Ds.Delete();
  EXPECT_TRUE(Ds.DeletionsPending());
  Ds.CancelUpdates();
  EXPECT_FALSE(Ds.DeletionsPending());
  Ds.SetRecNo(1);
  Ds.Delete();
  Ds.ApplyUpdates();
  EXPECT_TRUE(Ds.DeletionsPending());
  Ds.CommitUpdates();
  EXPECT_FALSE(Ds.DeletionsPending());
}

TEST_F(CachedFixture, WithoutAHandlerTheStoreWritesEachChange)
{
  MakeChanges();
  Ds.ApplyUpdates();
  EXPECT_EQ(Ds.Writes, (QStringList{"M:2,BB,3", "I:9,novo,", "D:3,N3,4,5"}));
}

TEST_F(CachedFixture, CancelAndRevertRestoreWhatWasRead)
{
  MakeChanges();
  Ds.SetRecNo(2);
  Ds.RevertRecord();
  EXPECT_EQ(Name()->AsString(), QStringLiteral("N2"));
  EXPECT_EQ(Ds.UpdateStatus(), usUnmodified);
  EXPECT_EQ(Names(), (QStringList{"N1", "N2", "N4", "novo"}));
  EXPECT_TRUE(Ds.UpdatesPending());
  Ds.CancelUpdates();
  EXPECT_FALSE(Ds.UpdatesPending());
  EXPECT_EQ(Names(), (QStringList{"N1", "N2", "N3", "N4"}));  // the deleted record back in place
  Ds.ApplyUpdates();
  EXPECT_TRUE(Ds.Writes.isEmpty());

  // Reverting a deleted record shown through UpdateRecordTypes.
  Ds.SetRecNo(1);
  Ds.Delete();
  Ds.SetUpdateRecordTypes(TUpdateRecordTypes(rtDeleted));
  Ds.RevertRecord();
  Ds.SetUpdateRecordTypes(rtModified | rtInserted | rtUnmodified);
  EXPECT_EQ(Names(), (QStringList{"N1", "N2", "N3", "N4"}));

  // A record inserted and deleted before apply leaves nothing to write.
  Ds.Append();
  Id()->SetAsInteger(50);
  Ds.Post();
  Ds.Delete();
  EXPECT_FALSE(Ds.UpdatesPending());
}

TEST_F(CachedFixture, UpdateErrorAnswers)
{
  EditName(1, QStringLiteral("A"));
  EditName(2, QStringLiteral("B"));
  int failures = 0;
  Ds.OnWrite = [&](TUpdateKind) {
    if (Ds.FieldByName(QStringLiteral("ID"))->AsInteger() == 1 && failures++ < 2)
      throw EDBEngineError(DbiErr::UpdateFailed, QStringLiteral("Update failed"));
  };
  struct Case {
    TUpdateAction answer;
    bool throws;
    int writes;
  } cases[] = {
      {uaFail, true, 0},  // the error reaches the caller, nothing after it is written
      {uaSkip, false, 1},  // the failing record is left in the cache, the next is written
  };
  for (const auto& c : cases) {
    failures = 0;
    Ds.Writes.clear();
    Ds.OnUpdateError = [&](TDataSet*, EDatabaseError& e, TUpdateKind kind, TUpdateAction& a) {
      EXPECT_EQ(kind, ukModify);
      EXPECT_EQ(static_cast<EDBEngineError&>(e).ErrorCode(), DbiErr::UpdateFailed);
      a = c.answer;
    };
    if (c.throws)
      EXPECT_THROW(Ds.ApplyUpdates(), EDBEngineError);
    else
      Ds.ApplyUpdates();
    EXPECT_EQ(Ds.Writes.size(), c.writes) << int(c.answer);
  }
  // The skipped record stays pending after the commit.
  Ds.CommitUpdates();
  EXPECT_TRUE(Ds.UpdatesPending());
  Ds.First();
  EXPECT_EQ(Ds.UpdateStatus(), usModified);

  // uaRetry tries again; uaAbort ends silently.
  failures = 0;
  Ds.Writes.clear();
  Ds.OnUpdateError = [](TDataSet*, EDatabaseError&, TUpdateKind, TUpdateAction& a) { a = uaRetry; };
  Ds.ApplyUpdates();
  EXPECT_EQ(failures, 3);
  EXPECT_EQ(Ds.Writes.size(), 1);
  Ds.CommitUpdates();
  EXPECT_FALSE(Ds.UpdatesPending());

  EditName(1, QStringLiteral("C"));
  failures = 0;
  Ds.OnUpdateError = [](TDataSet*, EDatabaseError&, TUpdateKind, TUpdateAction& a) { a = uaAbort; };
  EXPECT_THROW(Ds.ApplyUpdates(), EAbort);
  EXPECT_TRUE(Ds.UpdatesPending());

  // An OnUpdateRecord that applies nothing is an error too.
  Ds.OnWrite = nullptr;
  Ds.OnUpdateError = nullptr;
  Ds.OnUpdateRecord = [](TDataSet*, TUpdateKind, TUpdateAction&) {};
  EXPECT_THROW(Ds.ApplyUpdates(), EDatabaseError);
}

TEST_F(CachedFixture, PendingEditIsPostedByApplyAndCacheNeedsCachedMode)
{
  Ds.Edit();
  Name()->SetAsString(QStringLiteral("pendente"));
  Ds.ApplyUpdates();
  EXPECT_EQ(Ds.State(), dsBrowse);
  EXPECT_EQ(Ds.Writes, (QStringList{"M:1,pendente,1,5"}));

  TMemDataSet plain(IdNameValue(), NumberedRows(1));
  plain.Open();
  EXPECT_THROW(plain.ApplyUpdates(), EDatabaseError);
  EXPECT_EQ(plain.UpdateStatus(), usUnmodified);
}

// An update object receives the dataset positioned on each pending record.
class TRecordingUpdate : public TDataSetUpdateObject {
public:
  QStringList Log;
  void Apply(TUpdateKind Kind) override
  {
    Log << QStringLiteral("%1:%2").arg(int(Kind)).arg(DataSet()->FieldByName(QStringLiteral("NAME"))->AsString());
  }
};

TEST_F(CachedFixture, UpdateObjectWritesWhenThereIsNoHandler)
{
  TRecordingUpdate upd;
  Ds.SetUpdateObject(&upd);
  EXPECT_EQ(upd.DataSet(), &Ds);
  EditName(3, QStringLiteral("C"));
  Ds.ApplyUpdates();
  EXPECT_EQ(upd.Log, (QStringList{"0:C"}));
}

}  // namespace
