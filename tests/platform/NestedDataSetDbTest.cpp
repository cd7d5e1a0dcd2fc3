/*
 * Edits orders with two kinds of nested detail in a client dataset and writes them back to a real
 * database. The order query feeds a provider, and the item and instalment queries follow its
 * record through a data source, so one packet brings an order with its details. The tests change
 * the nested datasets, call ApplyUpdates and then query the tables directly to see what was
 * stored.
 */
#include "PedidoDb.h"
#include "db/TClientDataSet.h"
#include "db/TDataSource.h"
#include "db/TParams.h"
#include <gtest/gtest.h>

namespace {

// Orders of company 1 served with their items and their instalments nested.
class NestedDataSetDb : public PedidoDb {
protected:
  // TPEDIDO and TITEM are used below but not created here, so the base set-up has to run first.
  void SetUp() override
  {
    PedidoDb::SetUp();
    Exec(
        "CREATE TABLE TPARCELA (CODCOLIGADA SMALLINT NOT NULL, ID INTEGER NOT NULL, NUM INTEGER NOT NULL, "
        "VALOR NUMERIC(15,4), PRIMARY KEY (CODCOLIGADA, ID, NUM))");
    // Each of the orders 1 to 3 gets instalments 1 and 2 worth 10 and 20, which the tests expect
    // as "1|10" and "2|20".
    for (int id = 1; id <= 3; ++id)
      for (int n = 1; n <= 2; ++n)
        Exec("INSERT INTO TPARCELA VALUES (1, ?, ?, ?)", {id, n, QVariant::fromValue(Currency::FromInt(10 * n))});
    Master = Query("SELECT * FROM TPEDIDO WHERE CODCOLIGADA = 1 ORDER BY ID");
    // The object name of a detail query becomes the name of its dataset field in the client
    // dataset. Nested() looks it up by that name, so the two must agree.
    Master->setObjectName(QStringLiteral("qPedido"));
    Source.SetDataSet(Master.get());
    // The parameters :CODCOLIGADA and :ID take their values from the master's current record
    // through Source.
    Itens = Query("SELECT * FROM TITEM WHERE CODCOLIGADA = :CODCOLIGADA AND ID = :ID ORDER BY SEQ");
    Itens->setObjectName(QStringLiteral("qItens"));
    Itens->SetDataSource(&Source);
    Parcelas = Query("SELECT * FROM TPARCELA WHERE CODCOLIGADA = :CODCOLIGADA AND ID = :ID ORDER BY NUM");
    Parcelas->setObjectName(QStringLiteral("qParcelas"));
    Parcelas->SetDataSource(&Source);
    Provider.SetName(QStringLiteral("dspPedido"));
    Provider.SetDataSet(Master.get());
    // Rows are found again by their key alone; old values of other columns take no part in the
    // WHERE clause.
    Provider.UpdateMode = upWhereKeyOnly;
    Cds.SetProvider(&Provider);
    Cds.Open();
    // The nested datasets are reached through fields that are there once Cds is open, so this
    // follows Open() and is repeated after a reopening.
    CdsItens = Nested("qItens");
    CdsParcelas = Nested("qParcelas");
  }
  // Undoes the set-up backwards: the client dataset first, then the details, then their master,
  // and the base last.
  void TearDown() override
  {
    Cds.Close();
    Parcelas.reset();
    Itens.reset();
    Master.reset();
    PedidoDb::TearDown();
  }
  // Gives nullptr when the field is absent or is no dataset field, since qobject_cast passes null
  // through.
  TClientDataSet* Nested(const char* Name)
  {
    auto* f = qobject_cast<TDataSetField*>(Cds.FindField(QString::fromLatin1(Name)));
    return f ? f->NestedDataSet() : nullptr;
  }
  // Leaves the dataset at its end, so a caller must position it again before editing.
  static QStringList Texts(TDataSet* Ds, const char* A, const char* B)
  {
    QStringList out;
    for (Ds->First(); !Ds->Eof(); Ds->Next())
      out << Ds->FieldByName(QString::fromLatin1(A))->AsString() + u'|' +
                 Ds->FieldByName(QString::fromLatin1(B))->AsString();
    return out;
  }
  // ASSERT_TRUE leaves just this helper; the calling test goes on with the failure recorded.
  void GoTo(int Id) { ASSERT_TRUE(Cds.Locate(QStringLiteral("ID"), Id)); }
  // Sets no key of the order: CODCOLIGADA and ID come from the master record through the link, so
  // the cursor of Cds decides where the item belongs.
  void AddItem(int Seq, const char* Produto)
  {
    CdsItens->Append();
    CdsItens->FieldByName(QStringLiteral("SEQ"))->SetAsInteger(Seq);
    CdsItens->FieldByName(QStringLiteral("PRODUTO"))->SetAsString(QString::fromLatin1(Produto));
    CdsItens->Post();
  }

  TDataSource Source;
  std::unique_ptr<TQuery> Master, Itens, Parcelas;
  TDataSetProvider Provider;
  TClientDataSet Cds;
  TClientDataSet* CdsItens = nullptr;
  TClientDataSet* CdsParcelas = nullptr;
};

TEST_P(NestedDataSetDb, AMasterWithTwoDetailsIsEditedAppliedAndReadAgain)
{
  ASSERT_TRUE(CdsItens && CdsParcelas);
  const TFieldDef* def = Cds.FieldDefs()->Find(QStringLiteral("qItens"));
  ASSERT_TRUE(def);
  EXPECT_EQ(def->MasterFields.toUpper(), QStringLiteral("CODCOLIGADA;ID"));
  EXPECT_FALSE(Itens->Active());  // the provider closes what it opened
  GoTo(2);
  EXPECT_EQ(Texts(CdsItens, "SEQ", "PRODUTO"), (QStringList{"1|P1", "2|P2"}));
  EXPECT_EQ(Texts(CdsParcelas, "NUM", "VALOR"), (QStringList{"1|10", "2|20"}));

  // Order 2: an item renamed, one deleted, one added; an instalment added.
  CdsItens->First();
  CdsItens->Edit();
  CdsItens->FieldByName(QStringLiteral("PRODUTO"))->SetAsString(QStringLiteral("trocado"));
  CdsItens->Post();
  CdsItens->Last();
  CdsItens->Delete();
  AddItem(5, "P5");
  CdsParcelas->Append();
  CdsParcelas->FieldByName(QStringLiteral("NUM"))->SetAsInteger(3);
  CdsParcelas->FieldByName(QStringLiteral("VALOR"))->SetAsString(QStringLiteral("30"));
  CdsParcelas->Post();
  // Order 3 deleted with its details; order 9 new with one item.
  GoTo(3);
  Cds.Delete();
  Cds.Append();
  Cds.FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
  Cds.FieldByName(QStringLiteral("ID"))->SetAsInteger(9);
  Cds.FieldByName(QStringLiteral("CLIENTE"))->SetAsString(QStringLiteral("novo"));
  // Added while order 9 is still being inserted, so the item travels inside the same change.
  AddItem(1, "P9");
  Cds.Post();
  // One change per order: 2 modified, 3 deleted, 9 inserted. The edits to details count within
  // their order.
  EXPECT_EQ(Cds.ChangeCount(), 3);

  EXPECT_EQ(Cds.ApplyUpdates(0), 0);
  EXPECT_FALSE(Db->InTransaction());
  EXPECT_EQ(Cds.ChangeCount(), 0);
  EXPECT_EQ(Rows("SELECT ID, SEQ, PRODUTO FROM TITEM WHERE CODCOLIGADA = 1 ORDER BY ID, SEQ"),
            (QStringList{"1|1|P1", "2|1|trocado", "2|5|P5", "9|1|P9"}));
  EXPECT_EQ(Rows("SELECT ID, NUM FROM TPARCELA WHERE CODCOLIGADA = 1 ORDER BY ID, NUM"),
            (QStringList{"1|1", "1|2", "2|1", "2|2", "2|3"}));
  EXPECT_EQ(Rows("SELECT ID, CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = 1 ORDER BY ID"),
            (QStringList{"1|Cliente 1.1", "2|Cliente 1.2", "9|novo"}));
  EXPECT_FALSE(PacketHasChanges(Cds.Data()));

  // Read again from the database.
  Cds.Close();
  Cds.Open();
  CdsItens = Nested("qItens");
  CdsParcelas = Nested("qParcelas");
  GoTo(2);
  EXPECT_EQ(Texts(CdsItens, "SEQ", "PRODUTO"), (QStringList{"1|trocado", "5|P5"}));
  EXPECT_EQ(Texts(CdsParcelas, "NUM", "VALOR"), (QStringList{"1|10", "2|20", "3|30"}));
  GoTo(9);
  EXPECT_EQ(Texts(CdsItens, "SEQ", "PRODUTO"), (QStringList{"1|P9"}));
  EXPECT_TRUE(CdsParcelas->IsEmpty());
}

TEST_P(NestedDataSetDb, ADetailAppliesThroughItsTopDataSet)
{
  GoTo(1);
  CdsItens->First();
  CdsItens->Edit();
  CdsItens->FieldByName(QStringLiteral("PRODUTO"))->SetAsString(QStringLiteral("pelo detalhe"));
  CdsItens->Post();
  EXPECT_GT(CdsItens->ChangeCount(), 0);
  // The order is not posted by hand here. Applying from the detail goes up to Cds, whose change
  // count must then be 0.
  EXPECT_EQ(CdsItens->ApplyUpdates(0), 0);
  EXPECT_EQ(Cds.ChangeCount(), 0);
  EXPECT_EQ(Rows("SELECT PRODUTO FROM TITEM WHERE CODCOLIGADA = 1 AND ID = 1 AND SEQ = 1"),
            (QStringList{"pelo detalhe"}));
}

TEST_P(NestedDataSetDb, AFailingDetailRollsBackItsMasterToo)
{
  // Order 1 renamed with an item that already exists: nothing of order 1 is written.
  GoTo(1);
  Cds.Edit();
  Cds.FieldByName(QStringLiteral("CLIENTE"))->SetAsString(QStringLiteral("alterado"));
  // Order 1 already has an item 1, so this insert breaks the key and the new CLIENTE must be
  // undone with it.
  AddItem(1, "repetido");
  Cds.Post();
  EXPECT_EQ(Cds.ApplyUpdates(0), 1);
  EXPECT_FALSE(Db->InTransaction());
  EXPECT_EQ(Value("SELECT CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = 1 AND ID = 1").toString(),
            QStringLiteral("Cliente 1.1"));
  EXPECT_EQ(Value("SELECT COUNT(*) FROM TITEM WHERE CODCOLIGADA = 1 AND ID = 1").toInt(), 1);
  EXPECT_EQ(Cds.ChangeCount(), 1);  // kept for another try

  // With errors allowed, the failing order and its details stay out; another order is written.
  GoTo(2);
  AddItem(7, "P7");
  Cds.Post();
  QStringList reconciled;
  // raSkip keeps the failed change in the log, which is why one change is left afterwards.
  Cds.OnReconcileError = [&](TClientDataSet*, EReconcileError& E, TUpdateKind, TReconcileAction& Action) {
    reconciled << E.Message();
    Action = raSkip;
  };
  // A limit of -1 allows any number of errors, so order 2 is still written although order 1 fails.
  EXPECT_EQ(Cds.ApplyUpdates(-1), 1);
  EXPECT_EQ(reconciled.size(), 1);
  EXPECT_EQ(Value("SELECT CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = 1 AND ID = 1").toString(),
            QStringLiteral("Cliente 1.1"));
  EXPECT_EQ(Rows("SELECT ID, SEQ FROM TITEM WHERE CODCOLIGADA = 1 AND SEQ >= 7"), (QStringList{"2|7"}));
  EXPECT_EQ(Cds.ChangeCount(), 1);
  GoTo(1);
  EXPECT_EQ(CdsItens->RecordCount(), 2);  // the failed item is still there to be mended
}

QX_INSTANTIATE_DB_TEST(NestedDataSetDb);

}  // namespace
