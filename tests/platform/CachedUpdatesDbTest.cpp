#include "PedidoDb.h"
#include "db/TParams.h"
#include "db/TUpdateSQL.h"
#include <gtest/gtest.h>

namespace {

class CachedUpdatesDb : public PedidoDb {
protected:
  // Orders of company 1 in cached updates, written by statements with OLD_ parameters.
  void SetUp() override
  {
    PedidoDb::SetUp();
    Orders = Query("SELECT * FROM TPEDIDO WHERE CODCOLIGADA = 1 ORDER BY ID");
    Orders->SetCachedUpdates(true);
    Upd.ModifySQL << QStringLiteral("UPDATE TPEDIDO SET ID = :ID, CLIENTE = :CLIENTE")
                  << QStringLiteral("WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND ID = :OLD_ID");
    Upd.InsertSQL << QStringLiteral("INSERT INTO TPEDIDO (CODCOLIGADA, ID, CLIENTE, VALOR, DATA) "
                                    "VALUES (:CODCOLIGADA, :ID, :CLIENTE, :VALOR, :DATA)");
    Upd.DeleteSQL << QStringLiteral("DELETE FROM TPEDIDO WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND ID = :OLD_ID");
    Orders->SetUpdateObject(&Upd);
    Orders->Open();
  }
  void TearDown() override
  {
    Orders.reset();
    PedidoDb::TearDown();
  }
  TField* F(const char* Name) { return Orders->FieldByName(QString::fromUtf8(Name)); }
  // Key 1 becomes 11, a new order 7, order 2 deleted.
  void ChangeOrders()
  {
    Orders->Edit();
    F("ID")->SetAsInteger(11);
    F("CLIENTE")->SetAsString(QStringLiteral("renumerado"));
    Orders->Post();
    Orders->Append();
    F("CODCOLIGADA")->SetAsInteger(1);
    F("ID")->SetAsInteger(7);
    F("CLIENTE")->SetAsString(QStringLiteral("novo"));
    F("VALOR")->SetAsString(QStringLiteral("9,99"));
    F("DATA")->SetAsString(QStringLiteral("02/03/2024"));
    Orders->Post();
    ASSERT_TRUE(Orders->Locate(QStringLiteral("ID"), 2));
    Orders->Delete();
  }
  std::unique_ptr<TQuery> Orders;
  TUpdateSQL Upd;
};

TEST_P(CachedUpdatesDb, UpdateObjectWritesEveryKindInOneTransaction)
{
  ChangeOrders();
  const QStringList before = Rows("SELECT ID, CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = 1 ORDER BY ID");
  EXPECT_EQ(before, (QStringList{"1|Cliente 1.1", "2|Cliente 1.2", "3|Cliente 1.3"}));  // nothing written yet
  EXPECT_THROW(Orders->Refresh(), EDatabaseError);  // reading again would lose the changes
  Db->ApplyUpdates({Orders.get()});
  EXPECT_FALSE(Orders->UpdatesPending());
  EXPECT_FALSE(Db->InTransaction());
  EXPECT_EQ(Rows("SELECT ID, CLIENTE, VALOR, DATA FROM TPEDIDO WHERE CODCOLIGADA = 1 ORDER BY ID"),
            (QStringList{"3|Cliente 1.3|13,7035|03/01/2024", "7|novo|9,99|02/03/2024", "11|renumerado|11,2345|01/01/2024"}));
  EXPECT_EQ(Upd.Query(ukDelete)->RowsAffected(), 1);
  EXPECT_EQ(Upd.Query(ukModify)->SQLText(), Upd.ModifySQL.join(u'\n'));
}

TEST_P(CachedUpdatesDb, AFailureRollsBackEveryDataSetAndKeepsTheirChanges)
{
  ChangeOrders();
  auto items = Query("SELECT * FROM TITEM WHERE CODCOLIGADA = 1 AND ID = 3 ORDER BY SEQ");
  items->RequestLive = true;
  items->SetCachedUpdates(true);
  items->Open();
  items->Append();
  items->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
  items->FieldByName(QStringLiteral("ID"))->SetAsInteger(3);
  items->FieldByName(QStringLiteral("SEQ"))->SetAsInteger(2);  // already there: key violation
  items->Post();

  try {
    Db->ApplyUpdates({Orders.get(), items.get()});
    ADD_FAILURE();
  } catch (const EDBEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), DbiErr::KeyViol);
  }
  EXPECT_FALSE(Db->InTransaction());
  EXPECT_EQ(Rows("SELECT ID FROM TPEDIDO WHERE CODCOLIGADA = 1 ORDER BY ID"), (QStringList{"1", "2", "3"}));
  EXPECT_TRUE(Orders->UpdatesPending());
  EXPECT_TRUE(items->UpdatesPending());
  Orders->First();
  EXPECT_EQ(F("ID")->AsInteger(), 11);
  EXPECT_EQ(Orders->UpdateStatus(), usModified);
  EXPECT_EQ(F("ID")->OldValue(), QVariant(1));

  // Fixed, the same apply goes through.
  items->Last();
  items->Edit();
  items->FieldByName(QStringLiteral("SEQ"))->SetAsInteger(4);
  items->Post();
  Db->ApplyUpdates({Orders.get(), items.get()});
  EXPECT_FALSE(Orders->UpdatesPending() || items->UpdatesPending());
  EXPECT_EQ(Rows("SELECT ID FROM TPEDIDO WHERE CODCOLIGADA = 1 ORDER BY ID"), (QStringList{"3", "7", "11"}));
  EXPECT_EQ(Rows("SELECT SEQ FROM TITEM WHERE CODCOLIGADA = 1 AND ID = 3 ORDER BY SEQ"),
            (QStringList{"1", "2", "3", "4"}));
}

TEST_P(CachedUpdatesDb, StatementThatFindsNoRowIsChangedByAnotherUser)
{
  Orders->Edit();
  F("CLIENTE")->SetAsString(QStringLiteral("meu"));
  Orders->Post();
  Exec("DELETE FROM TPEDIDO WHERE CODCOLIGADA = 1 AND ID = 1");
  try {
    Db->ApplyUpdates({Orders.get()});
    ADD_FAILURE();
  } catch (const EDBEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), DbiErr::UpdateFailed);
    EXPECT_EQ(e.Message(), QStringLiteral("Update failed"));
  }
  EXPECT_TRUE(Orders->UpdatesPending());

  // The update-error handler may skip it; the record stays pending.
  Orders->Next();
  Orders->Edit();
  F("CLIENTE")->SetAsString(QStringLiteral("segundo"));
  Orders->Post();
  Orders->OnUpdateError = [](TDataSet*, EDatabaseError&, TUpdateKind, TUpdateAction& a) { a = uaSkip; };
  Db->ApplyUpdates({Orders.get()});
  EXPECT_EQ(Value("SELECT CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = 1 AND ID = 2").toString(), QStringLiteral("segundo"));
  EXPECT_TRUE(Orders->UpdatesPending());
  Orders->CancelUpdates();
  EXPECT_FALSE(Orders->UpdatesPending());
}

TEST_P(CachedUpdatesDb, OnUpdateRecordDrivesTheUpdateObject)
{
  QStringList kinds;
  Orders->OnUpdateRecord = [&](TDataSet*, TUpdateKind kind, TUpdateAction& action) {
    kinds << QString::number(int(kind));
    Upd.SetParams(kind);
    if (kind == ukModify)  // a statement of the handler's own for this kind
      Upd.Query(kind)->ParamByName(QStringLiteral("CLIENTE"))->SetAsString(QStringLiteral("pelo evento"));
    Upd.ExecSQL(kind);
    action = uaApplied;
  };
  ChangeOrders();
  Orders->ApplyUpdates();
  Orders->CommitUpdates();
  EXPECT_EQ(kinds, (QStringList{"0", "1", "2"}));
  EXPECT_EQ(Value("SELECT CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = 1 AND ID = 11").toString(),
            QStringLiteral("pelo evento"));
}

TEST_P(CachedUpdatesDb, PostsOfANonCachedDataSetGoThroughTheUpdateObject)
{
  auto q = Query("SELECT CODCOLIGADA, ID, CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = 2 ORDER BY ID");
  TUpdateSQL upd;
  upd.ModifySQL << QStringLiteral("UPDATE TPEDIDO SET CLIENTE = :CLIENTE WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND ID = :OLD_ID");
  q->SetUpdateObject(&upd);
  q->Open();
  EXPECT_TRUE(q->CanModify());
  q->Last();
  q->Edit();
  q->FieldByName(QStringLiteral("CLIENTE"))->SetAsString(QStringLiteral("direto"));
  q->Post();
  EXPECT_EQ(Value("SELECT CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = 2 AND ID = 3").toString(), QStringLiteral("direto"));
  q->Close();
  q->SetUpdateObject(nullptr);
  EXPECT_EQ(upd.DataSet(), nullptr);
}

QX_INSTANTIATE_DB_TEST(CachedUpdatesDb);

}  // namespace
