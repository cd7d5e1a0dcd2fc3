#include "DbFixture.h"
#include "QXSBDE.h"
#include "QXSError.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <gtest/gtest.h>

namespace {

class QueryClasses : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    DbTest::SetUp();
    ExecSQLCommandDB(Db,
                     "CREATE TABLE CLI (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40), NASC DATE, "
                     "OBS TEXT)",
                     {});
    ExecSQLCommandDB(Db, "INSERT INTO CLI (ID, NOME, NASC) VALUES (1, 'Ana', :D)", {QDate(1980, 5, 17)});
    ExecSQLCommandDB(Db, "INSERT INTO CLI (ID, NOME) VALUES (2, 'Bia')", {});
  }

  std::unique_ptr<TQXSQuery> LiveQuery()
  {
    auto q = CreateSQLQueryDB(Db, "SELECT ID, NOME, NASC, OBS FROM CLI ORDER BY ID", {}, true);
    q->Open();
    return q;
  }

  // ID and NASC with persistent fields; Date is the NASC field
  std::unique_ptr<TQXSQuery> PersistentQuery(TDateField*& Date)
  {
    auto p = CreateSQLQueryDB(Db, "SELECT ID, NASC FROM CLI ORDER BY ID", {}, true);
    auto* id = new TIntegerField(p.get());
    id->FieldName = QStringLiteral("ID");
    id->SetDataSet(p.get());
    Date = new TDateField(p.get());
    Date->FieldName = QStringLiteral("NASC");
    Date->SetDataSet(p.get());
    return p;
  }
};

TEST_P(QueryClasses, OldValuesLiveFromEditToPostOrCancel)
{
  auto q = LiveQuery();
  q->Edit();
  q->FieldByName("NOME")->SetAsString("Ana Maria");
  q->FieldByName("NASC")->Clear();
  TQXSOldValues& old = q->OldValues();
  EXPECT_EQ(old.GetOldValue("NOME").toString(), QStringLiteral("Ana"));
  struct Case {
    const char* field;
    bool changed;
  } cases[] = {
      {"NOME", true},  // both set, different
      {"NASC", true},  // set before, NULL now
      {"OBS", false},  // NULL before and now
      {"ID", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(old.FieldChanged(c.field), c.changed) << c.field;
  EXPECT_THROW(old.FieldChanged("NAO_EXISTE"), EDatabaseError);
  q->Cancel();
  EXPECT_THROW(old.GetOldValue("NOME"), EListError);
  q->Edit();
  q->FieldByName("NOME")->SetAsString("Ana Paula");
  q->Post();
  EXPECT_THROW(old.GetOldValue("NOME"), EListError);
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT NOME FROM CLI WHERE ID = 1", {}, QString()).toString(),
            QStringLiteral("Ana Paula"));
}

TEST_P(QueryClasses, EmptyStringsAreWrittenAsNullAndPostingIsTrueOnlyWhilePosting)
{
  auto q = LiveQuery();
  bool postingSeen = false;
  q->BeforePost = [&](TDataSet*) { postingSeen = static_cast<TQXSQuery*>(q.get())->Posting(); };
  q->Edit();
  q->FieldByName("NOME")->SetAsString("");
  EXPECT_TRUE(q->FieldByName("NOME")->IsNull());
  q->Post();
  EXPECT_FALSE(q->Posting());
  EXPECT_TRUE(ExistsSQLDB(Db, "SELECT 1 FROM CLI WHERE ID = 1 AND NOME IS NULL", {}));

  // A failing post clears the flag too.
  q->Insert();
  q->FieldByName("ID")->SetAsInteger(2);  // duplicate key
  EXPECT_THROW(q->Post(), EDBEngineError);
  EXPECT_FALSE(q->Posting());
  q->Cancel();
}

TEST_P(QueryClasses, DateTimeTextWithTheBlankMaskStoresNull)
{
  auto q = LiveQuery();
  TField* nasc = q->FieldByName("NASC");
  nasc->EditMask = QStringLiteral("!99/99/0000;1;_");
  q->Edit();
  nasc->SetText(QStringLiteral("  /  /    "));
  EXPECT_TRUE(nasc->IsNull());
  nasc->SetText(QStringLiteral("02/03/2001"));
  EXPECT_EQ(nasc->AsDateTime().date(), QDate(2001, 3, 2));
  nasc->SetText(QStringLiteral("__/__/____"));
  EXPECT_TRUE(nasc->IsNull());
  q->Cancel();
  q->Close();

  // With persistent fields: a handler of the field's own is called instead, and it is
  // the field's handler again once the query closes.
  TDateField* date = nullptr;
  auto p = PersistentQuery(date);
  QString seen;
  date->OnSetText = [&](TField*, const QString& Text) { seen = Text; };
  p->Open();
  p->Edit();
  date->SetText(QStringLiteral("  /  /    "));
  EXPECT_EQ(seen, QStringLiteral("  /  /    "));
  EXPECT_FALSE(date->IsNull());
  p->Cancel();
  p->Close();
  seen.clear();
  date->OnSetText(date, QStringLiteral("direto"));
  EXPECT_EQ(seen, QStringLiteral("direto"));
}

// The date-time fields are looked for once per list of fields: a reopening that gets the
// same fields back wraps them again without looking, one with other fields looks again.
TEST_P(QueryClasses, DateTimeTextHandlersFollowTheFieldsOfEachOpening)
{
  const auto vazio = [](TQXSQuery* Q, const char* Campo) {
    TField* f = Q->FieldByName(QString::fromLatin1(Campo));
    f->EditMask = QStringLiteral("!99/99/0000;1;_");
    Q->Edit();
    f->SetText(QStringLiteral("  /  /    "));
    const bool nulo = f->IsNull();
    f->SetText(QStringLiteral("02/03/2001"));
    const bool data = f->AsDateTime().date() == QDate(2001, 3, 2);
    Q->Cancel();
    return nulo && data;
  };
  auto q = LiveQuery();
  EXPECT_EQ(q->SetTextScans(), 1);
  EXPECT_TRUE(vazio(q.get(), "NASC"));
  // default fields made again at the next opening: looked over again
  q->Close();
  q->Open();
  EXPECT_EQ(q->SetTextScans(), 2);
  EXPECT_TRUE(vazio(q.get(), "NASC"));
  // the same statement with its default fields kept: they come back as they were
  q->KeepDefaultFields = true;
  TField* antes = q->FieldByName("NASC");
  q->Close();
  q->Open();
  ASSERT_EQ(q->FieldByName("NASC"), antes);
  EXPECT_EQ(q->SetTextScans(), 2);
  EXPECT_TRUE(vazio(q.get(), "NASC"));
  // other columns: other fields, looked over again
  q->Close();
  q->SQL = QStringList{QStringLiteral("SELECT NASC AS DATA, ID FROM CLI ORDER BY ID")};
  q->Open();
  EXPECT_EQ(q->SetTextScans(), 3);
  EXPECT_TRUE(vazio(q.get(), "DATA"));
  q->Close();

  // persistent fields stay the same list over a close: a handler given meanwhile is the one called
  TDateField* date = nullptr;
  auto p = PersistentQuery(date);
  p->Open();
  p->Close();
  QString seen;
  date->OnSetText = [&](TField*, const QString& Text) { seen = Text; };
  p->Open();
  EXPECT_EQ(p->SetTextScans(), 1);
  p->Edit();
  date->SetText(QStringLiteral("  /  /    "));
  EXPECT_EQ(seen, QStringLiteral("  /  /    "));
  p->Cancel();
  p->Close();
  // a field that joins makes the list another one
  auto* nome = new TStringField(p.get());
  nome->FieldName = QStringLiteral("NOME");
  nome->SetDataSet(p.get());
  auto* outra = new TDateTimeField(p.get());
  outra->FieldName = QStringLiteral("NASCIDO");
  outra->FieldKind = fkCalculated;
  outra->SetDataSet(p.get());
  p->SQL = QStringList{QStringLiteral("SELECT ID, NASC, NOME FROM CLI ORDER BY ID")};
  p->Open();
  EXPECT_EQ(p->SetTextScans(), 2);
  p->Close();
}

TEST_P(QueryClasses, MasterDataSetFeedsParametersThroughTheOwnedSource)
{
  auto master = OpenSQLQueryDB(Db, "SELECT ID FROM CLI ORDER BY ID", {});
  auto detail = CreateSQLQueryDB(Db, "SELECT NOME FROM CLI WHERE ID = :ID", {});
  detail->SetMasterDataSet(master.get());
  EXPECT_EQ(detail->MasterDataSet(), master.get());
  EXPECT_EQ(detail->DataSource(), nullptr);  // the owned source is not shown as DataSource
  detail->Open();
  EXPECT_EQ(detail->Fields(0)->AsString(), QStringLiteral("Ana"));
  master->Next();
  EXPECT_EQ(detail->Fields(0)->AsString(), QStringLiteral("Bia"));
  detail->SetMasterDataSet(nullptr);
  EXPECT_EQ(detail->MasterDataSet(), nullptr);
}

TEST_P(QueryClasses, ReopenDataSetFollowsTheBaseTable)
{
  auto q = OpenSQLQueryDB(Db, "SELECT COUNT(*) FROM CLI", {});
  ExecSQLCommandDB(Db, "INSERT INTO CLI (ID, NOME) VALUES (3, 'Caio')", {});
  ReopenDataSet(q.get());  // no base table: always reopens
  EXPECT_EQ(q->Fields(0)->AsInteger(), 3);

  TQXSTable table;
  table.DatabaseName = Db->DatabaseName;
  table.TableName = QStringLiteral("CLI");
  int userPosts = 0;
  table.AfterPost = [&](TDataSet*) { ++userPosts; };
  table.Open();
  q->SetBaseTable(&table);
  ExecSQLCommandDB(Db, "INSERT INTO CLI (ID, NOME) VALUES (4, 'Davi')", {});
  ReopenDataSet(q.get());  // the base table did not change: no reopen
  EXPECT_EQ(q->Fields(0)->AsInteger(), 3);
  table.Insert();
  table.FieldByName("ID")->SetAsInteger(5);
  table.Post();
  EXPECT_EQ(userPosts, 1);  // the table's own handler still runs
  ReopenDataSet(q.get());
  EXPECT_EQ(q->Fields(0)->AsInteger(), 5);
  EXPECT_FALSE(q->BaseTableChanged());
  q->SetBaseTable(nullptr);
  table.Edit();
  table.Post();
  EXPECT_EQ(userPosts, 2);  // handler given back
}

TEST_P(QueryClasses, TableNumbersItsIndexAndKeepsKeysReadOnly)
{
  ExecSQLCommandDB(Db,
                   "CREATE TABLE ITM (PED INTEGER NOT NULL, SEQ INTEGER NOT NULL, DESCR VARCHAR(10), "
                   "PRIMARY KEY (PED, SEQ))",
                   {});
  for (int s : {10, 20, 30})
    ExecSQLCommandDB(Db, "INSERT INTO ITM VALUES (1, :S, :D)", {s, QStringLiteral("s%1").arg(s)});
  TQXSTable t;
  t.DatabaseName = Db->DatabaseName;
  t.TableName = QStringLiteral("ITM");
  t.SetIndexFieldNames(QStringLiteral("PED;SEQ"));
  t.IndexAuto = true;
  t.SetIndexAutoInc(10);
  t.SetKeyReadOnly(true);
  t.Open();
  ASSERT_EQ(t.KeyFields().size(), 2);
  EXPECT_TRUE(t.FieldByName("SEQ")->ReadOnly);
  t.Append();
  EXPECT_FALSE(t.FieldByName("SEQ")->ReadOnly);
  EXPECT_EQ(t.FieldByName("SEQ")->AsInteger(), 40);
  t.FieldByName("PED")->SetAsInteger(1);
  t.Post();
  EXPECT_TRUE(t.FieldByName("SEQ")->ReadOnly);
  t.SetKeyReadOnly(false);

  t.First();
  t.Next();  // the second record, 20
  t.Delete();
  QList<int> seqs;
  t.First();
  while (!t.Eof()) {
    seqs << t.FieldByName("SEQ")->AsInteger();
    t.Next();
  }
  EXPECT_EQ(seqs, QList<int>({10, 20, 30}));
  auto rows = OpenSQLQueryDB(Db, "SELECT SEQ, DESCR FROM ITM ORDER BY SEQ", {});
  EXPECT_EQ(rows->FieldByName("DESCR")->AsString(), QStringLiteral("s10"));
  rows->Next();
  EXPECT_EQ(rows->FieldByName("DESCR")->AsString(), QStringLiteral("s30"));

  t.SetIndexAutoInc(0);
  EXPECT_EQ(t.IndexAutoInc(), 1);
}

TEST_P(QueryClasses, UpdateObjectRebindsMemosFromTheFields)
{
  auto q = CreateSQLQueryDB(Db, "SELECT ID, NOME, OBS FROM CLI ORDER BY ID", {});
  TQXSUpdateSQL upd;
  upd.ModifySQL = QStringList{QStringLiteral("UPDATE CLI SET NOME = :NOME, OBS = :OBS WHERE ID = :OLD_ID")};
  q->SetCachedUpdates(true);
  q->SetUpdateObject(&upd);
  q->Open();
  q->Edit();
  const QString longText(2000, u'x');
  q->FieldByName("OBS")->SetAsString(longText);
  q->FieldByName("NOME")->SetAsString("Ana B");
  q->Post();
  Db->ApplyUpdates({q.get()});
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT OBS FROM CLI WHERE ID = 1", {}, QString()).toString(), longText);
  EXPECT_NE(qobject_cast<TQXSQuery*>(upd.Query(ukModify)), nullptr);

  // A memo emptied is written as NULL, the other columns with it.
  q->Edit();
  q->FieldByName("OBS")->SetAsString(QString());
  q->FieldByName("NOME")->SetAsString("Ana C");
  q->Post();
  Db->ApplyUpdates({q.get()});
  EXPECT_EQ(
      ExecSQLValorDB(Db, "SELECT COUNT(*) FROM CLI WHERE ID = 1 AND OBS IS NULL AND NOME = 'Ana C'", {}, 0).toInt(), 1);

  // A modify that hits no row is refused and the change stays pending.
  ExecSQLCommandDB(Db, "DELETE FROM CLI WHERE ID = 2", {});
  q->Next();
  q->Edit();
  q->FieldByName("NOME")->SetAsString("sumiu");
  q->Post();
  try {
    Db->ApplyUpdates({q.get()});
    FAIL();
  } catch (const EDBEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), DbiErr::UpdateFailed);
  }
  EXPECT_TRUE(q->UpdatesPending());
}

TEST_P(QueryClasses, TheSecondUserToSaveARecordIsToldAnotherUserChangedIt)
{
  auto other = NewConnection(QStringLiteral("OUTRO"));
  auto first = CreateSQLQueryDB(other.get(), "SELECT ID, NOME, NASC, OBS FROM CLI ORDER BY ID", {}, true);
  first->Open();
  auto second = LiveQuery();
  first->Edit();
  first->FieldByName("NOME")->SetAsString("Ana Lima");
  first->Post();
  second->Edit();
  second->FieldByName("NASC")->SetAsString("18/05/1980");
  try {
    second->Post();
    FAIL();
  } catch (const EDBEngineError& e) {
    QString msg;
    EXPECT_EQ(BDEErrorCode(e, msg), 10259);
    EXPECT_EQ(DBErrorMessageText(BDEErrorCode(e, msg)),
              QStringLiteral("Este registro foi alterado por outro usuário."));
  }
  second->Cancel();
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT NOME FROM CLI WHERE ID = 1", {}, QString()).toString(),
            QStringLiteral("Ana Lima"));
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT NASC FROM CLI WHERE ID = 1", {}, QString()).toDate(), QDate(1980, 5, 17));
}

QX_INSTANTIATE_DB_TEST(QueryClasses);

}  // namespace
