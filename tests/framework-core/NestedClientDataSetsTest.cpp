/*
 * Builds a small order schema and checks that changes to an order and its nested items and
 * instalments reach the database together or not at all. The detail queries hang off the master
 * query through a data source, the provider serves the master, and the nested client datasets are
 * bound to fields of the parent client. Two tests edit through the client side and one posts
 * diffgram XML straight to the provider; the results are read back from the datasets and with
 * plain SQL. The nested datasets follow the parent's current order, so moving the parent changes
 * which detail rows an edit touches.
 */
#include "DbFixture.h"
#include "QXSBDE.h"
#include "QXSMidas.h"
#include "core/Exception.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include <gtest/gtest.h>

namespace {

// Orders served by "dspPedido" with their items ("qryItem") and instalments
// ("qryParcela") as nested datasets of the framework's client dataset.
class NestedClientDataSets : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    DbTest::SetUp();
    ExecSQLCommandDB(Db,
                     "CREATE TABLE TPEDIDO (CODCOLIGADA SMALLINT NOT NULL, ID INTEGER NOT NULL, "
                     "CLIENTE VARCHAR(30), PRIMARY KEY (CODCOLIGADA, ID))",
                     {});
    ExecSQLCommandDB(Db,
                     "CREATE TABLE TITEM (CODCOLIGADA SMALLINT NOT NULL, ID INTEGER NOT NULL, SEQ INTEGER NOT NULL, "
                     "PRODUTO VARCHAR(20), PRIMARY KEY (CODCOLIGADA, ID, SEQ))",
                     {});
    ExecSQLCommandDB(Db,
                     "CREATE TABLE TPARCELA (CODCOLIGADA SMALLINT NOT NULL, ID INTEGER NOT NULL, NUM INTEGER NOT NULL, "
                     "VALOR NUMERIC(15,4), PRIMARY KEY (CODCOLIGADA, ID, NUM))",
                     {});
    // Each order gets two items and two instalments, so order 2 has items "P2.1" and "P2.2" and
    // instalments of 100 and 200. The counts expected later start from four rows in each detail
    // table.
    for (int id = 1; id <= 2; ++id) {
      ExecSQLCommandDB(Db, "INSERT INTO TPEDIDO VALUES (1, :I, :N)", {id, QStringLiteral("Cliente %1").arg(id)});
      for (int n = 1; n <= 2; ++n) {
        ExecSQLCommandDB(Db, "INSERT INTO TITEM VALUES (1, :I, :S, :P)",
                         {id, n, QStringLiteral("P%1.%2").arg(id).arg(n)});
        ExecSQLCommandDB(Db, "INSERT INTO TPARCELA VALUES (1, :I, :N, :V)", {id, n, 100 * n});
      }
    }
    Master = Query("qryPedido", "SELECT * FROM TPEDIDO /*where*/ ORDER BY ID");
    Source.SetDataSet(Master);
    // The parameters carry the names of the master's key columns, which is how the data source can
    // fill them from the current order.
    Query("qryItem", "SELECT * FROM TITEM WHERE CODCOLIGADA = :CODCOLIGADA AND ID = :ID ORDER BY SEQ")
        ->SetDataSource(&Source);
    Query("qryParcela", "SELECT * FROM TPARCELA WHERE CODCOLIGADA = :CODCOLIGADA AND ID = :ID ORDER BY NUM")
        ->SetDataSource(&Source);
    Provider = new TQXSDataSetProvider(&Owner);
    Provider->SetName(QStringLiteral("dspPedido"));
    Provider->SetDataSet(Master);
    // With upWhereKeyOnly an update finds its row by key columns alone, so a change made elsewhere
    // to another column does not block it.
    Provider->UpdateMode = upWhereKeyOnly;
    Client = new TQXSClientDataSet(&Owner);
    // The client refers to the provider by name, so this text must match the one given to SetName
    // above.
    Client->SetProviderName(QStringLiteral("dspPedido"));
    Itens = new TQXSClientDataSet(&Owner);
    // The nested field is called after the detail query's object name; renaming that query breaks
    // this binding.
    Itens->SetDataSetField(Client, QStringLiteral("qryItem"));
    Parcelas = new TQXSClientDataSet(&Owner);
    Parcelas->SetDataSetField(Client, QStringLiteral("qryParcela"));
  }
  void TearDown() override
  {
    // Objects go in the reverse order of their creation: the nested datasets before the parent
    // they are bound to, and the provider last.
    delete Parcelas;
    delete Itens;
    delete Client;
    delete Provider;
    DbTest::TearDown();
  }
  TQXSQuery* Query(const char* Name, const char* Sql)
  {
    auto* q = new TQXSQuery(&Owner);
    q->setObjectName(QString::fromLatin1(Name));
    q->DatabaseName = Db->DatabaseName;
    q->SetSQLText(QString::fromLatin1(Sql));
    return q;
  }
  QString Text(const char* Sql) { return ExecSQLValorDB(Db, QString::fromLatin1(Sql), {}, QString()).toString(); }
  // Walks the nested rows of the parent's current order and gives texts such as "1|P1.1". The walk
  // leaves the cursor at the end, so a caller that wants to edit a given row must position it
  // again.
  QStringList Items()
  {
    QStringList out;
    for (Itens->First(); !Itens->Eof(); Itens->Next())
      out << Itens->FieldByName(QStringLiteral("SEQ"))->AsString() + u'|' +
                 Itens->FieldByName(QStringLiteral("PRODUTO"))->AsString();
    return out;
  }
  // Sets just the item's own columns. CODCOLIGADA and ID are filled in from the parent order, as
  // the later lookup of "P1.3" under ID = 1 confirms.
  void AddItem(int Seq, const char* Produto)
  {
    Itens->Append();
    Itens->FieldByName(QStringLiteral("SEQ"))->SetAsInteger(Seq);
    Itens->FieldByName(QStringLiteral("PRODUTO"))->SetAsString(QString::fromLatin1(Produto));
    Itens->Post();
  }
  QObject Owner;
  TDataSource Source;
  TQXSQuery* Master;
  TQXSDataSetProvider* Provider;
  TQXSClientDataSet* Client;
  TQXSClientDataSet* Itens;
  TQXSClientDataSet* Parcelas;
};

TEST_P(NestedClientDataSets, NestedChangesAreAppliedInOneTransactionAndAFailureRaisesAndWritesNothing)
{
  Client->Open();
  // Opening the parent is enough: the nested datasets become active without an Open of their own.
  ASSERT_TRUE(Itens->Active() && Parcelas->Active());
  EXPECT_EQ(Items(), (QStringList{"1|P1.1", "2|P1.2"}));
  // Order 1: an item changed and one added, an instalment deleted; order 2 deleted.
  Itens->First();
  Itens->Edit();
  Itens->FieldByName(QStringLiteral("PRODUTO"))->SetAsString(QStringLiteral("trocado"));
  Itens->Post();
  AddItem(3, "P1.3");
  Parcelas->Last();
  Parcelas->Delete();
  // The nested changes of order 1 stay pending while the parent moves on to order 2.
  Client->Next();
  Client->Delete();
  // The argument is the number of errors tolerated and the result the number that occurred.
  EXPECT_EQ(Client->ApplyUpdates(0), 0);
  EXPECT_FALSE(Db->InTransaction());
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT COUNT(*) FROM TITEM WHERE ID = 2", {}, -1).toInt(), 0);
  // Four instalments, less the one deleted by hand and the two of order 2, leave one. The details
  // of order 2 went with it although the test did not delete them itself.
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT COUNT(*) FROM TPARCELA", {}, -1).toInt(), 1);
  EXPECT_EQ(Text("SELECT PRODUTO FROM TITEM WHERE ID = 1 AND SEQ = 1"), QStringLiteral("trocado"));
  EXPECT_EQ(Text("SELECT PRODUTO FROM TITEM WHERE ID = 1 AND SEQ = 3"), QStringLiteral("P1.3"));

  // Read again, then a change whose detail fails: raised, and nothing of it is written.
  Client->Close();
  Client->Open();
  EXPECT_EQ(Items(), (QStringList{"1|trocado", "2|P1.2", "3|P1.3"}));
  Client->Edit();
  Client->FieldByName(QStringLiteral("CLIENTE"))->SetAsString(QStringLiteral("alterado"));
  // SEQ 2 exists already in order 1. The client accepts the row locally; the primary key of TITEM
  // rejects it when the updates are applied.
  AddItem(2, "repetido");
  EXPECT_THROW(Client->ApplyUpdates(0), EDatabaseError);
  EXPECT_FALSE(Client->LastReconcileError.isEmpty());
  EXPECT_FALSE(Db->InTransaction());
  // The order's own update was valid, so its old name here shows that the failing item took the
  // master change back with it.
  EXPECT_EQ(Text("SELECT CLIENTE FROM TPEDIDO WHERE ID = 1"), QStringLiteral("Cliente 1"));
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT COUNT(*) FROM TITEM", {}, -1).toInt(), 3);
  // The edited order and its new item count as one pending change, and it survives the failure so
  // that it can be applied again.
  EXPECT_EQ(Client->ChangeCount(), 1);

  // An update-error handler that fails does not hide the detail's failure either.
  Provider->OnUpdateError = [](QObject*, TDataSet*, EUpdateError&, TUpdateKind, TResolverResponse& R) {
    R = rrIgnore;
    throw Exception(QStringLiteral("falha no tratamento"));
  };
  // With -1 there is no error limit, so the failure comes back as a count instead of an exception.
  // Neither the rrIgnore set by the handler nor its own exception turns the result into a success.
  EXPECT_EQ(Client->ApplyUpdates(-1), 1);
  EXPECT_EQ(Text("SELECT CLIENTE FROM TPEDIDO WHERE ID = 1"), QStringLiteral("Cliente 1"));
  EXPECT_EQ(Client->ChangeCount(), 1);
}

TEST_P(NestedClientDataSets, CancelClimbsToTheHighestParentWithoutChangesAndNewDetailsTakeTheirDefaults)
{
  // Fills a template record, including one row in its nested item dataset, from which new orders
  // and new items take their values.
  Provider->OnGetDefaults = [](TDataSetProvider*, TClientDataSet* D) {
    D->FieldByName(QStringLiteral("CLIENTE"))->SetAsString(QStringLiteral("padrão"));
    TClientDataSet* items = qobject_cast<TDataSetField*>(D->FieldByName(QStringLiteral("qryItem")))->NestedDataSet();
    items->Append();
    items->FieldByName(QStringLiteral("PRODUTO"))->SetAsString(QStringLiteral("produto padrão"));
    items->Post();
  };
  Client->Open();
  // Editing a detail row puts the parent order into edit state as well.
  Itens->Edit();
  EXPECT_EQ(Client->State(), dsEdit);
  Itens->Cancel();  // the order held nothing of its own: it is cancelled too
  EXPECT_EQ(Client->State(), dsBrowse);
  EXPECT_EQ(Itens->State(), dsBrowse);

  Client->Edit();
  Client->FieldByName(QStringLiteral("CLIENTE"))->SetAsString(QStringLiteral("alterado"));
  Itens->Edit();
  Itens->Cancel();  // the order has a change: only the item is cancelled
  EXPECT_EQ(Itens->State(), dsBrowse);
  EXPECT_EQ(Client->State(), dsEdit);
  // Returns the order to browse state, so that the part on defaults starts without a pending edit.
  Client->Cancel();

  Client->Append();
  EXPECT_EQ(Client->FieldByName(QStringLiteral("CLIENTE"))->AsString(), QStringLiteral("padrão"));
  EXPECT_TRUE(Itens->IsEmpty());  // detail rows of the defaults are not copied into the record
  Itens->Append();
  // The template's item row is not added to the order, yet its values serve as the defaults of
  // each item appended by hand.
  EXPECT_EQ(Itens->FieldByName(QStringLiteral("PRODUTO"))->AsString(), QStringLiteral("produto padrão"));
  Itens->Cancel();  // nothing typed in the new order either: it goes too
  EXPECT_EQ(Client->State(), dsBrowse);
  EXPECT_EQ(Client->ChangeCount(), 0);
}

TEST_P(NestedClientDataSets, NetSaveWritesANestedDiffGramWholeOrNotAtAll)
{
  // Wraps the current rows, and the original ones if there are any, in a diffgram. The request is
  // the command name, the character 255 as separator, then the XML. The saves below pass no
  // originals because inserted rows have none.
  auto save = [this](const QString& Current, const QString& Before) {
    QString xml = QStringLiteral(
                      "<diffgr:diffgram xmlns:msdata=\"urn:schemas-microsoft-com:xml-msdata\" "
                      "xmlns:diffgr=\"urn:schemas-microsoft-com:xml-diffgram-v1\"><dspPedido>") +
                  Current + QStringLiteral("</dspPedido>");
    if (!Before.isEmpty())
      xml += QStringLiteral("<diffgr:before>") + Before + QStringLiteral("</diffgr:before>");
    xml += QStringLiteral("</diffgr:diffgram>");
    return Provider->DataRequest(QStringLiteral(".NETSave") + QChar(255) + xml);
  };
  const QString read = Provider->DataRequest(QStringLiteral(".NETRead")).toString();
  EXPECT_TRUE(read.contains(QStringLiteral("<qryItem>")));
  EXPECT_TRUE(read.contains(QStringLiteral("name=\"PK_qryPedido\"")));

  const QString order = QStringLiteral(
      "<qryPedido msdata:rowOrder=\"0\"><CODCOLIGADA>1</CODCOLIGADA><ID>1</ID>"
      "<CLIENTE>Cliente 1</CLIENTE></qryPedido>");
  // The last arg call replaces %3 and %4 in one pass, so item(0, 3, "novo", "inserted") gives SEQ
  // 3 marked as inserted, and a product text holding a percent sign would not be expanded again.
  auto item = [](int Order, int Seq, const char* Produto, const char* Changes) {
    return QStringLiteral(
               "<qryItem msdata:rowOrder=\"%1\" diffgr:hasChanges=\"%4\"><CODCOLIGADA>1</CODCOLIGADA>"
               "<ID>1</ID><SEQ>%2</SEQ><PRODUTO>%3</PRODUTO></qryItem>")
        .arg(Order)
        .arg(Seq)
        .arg(QString::fromLatin1(Produto), QString::fromLatin1(Changes));
  };
  // The order element has no hasChanges mark: it is there as the parent of the item, not as
  // something to write.
  save(order + item(0, 3, "novo", "inserted"), QString());
  EXPECT_EQ(Text("SELECT PRODUTO FROM TITEM WHERE ID = 1 AND SEQ = 3"), QStringLiteral("novo"));
  // Two new items, the second one a repeated key: neither is written.
  EXPECT_THROW(save(order + item(0, 4, "quatro", "inserted") + item(1, 1, "repetido", "inserted"), QString()),
               EDatabaseError);
  // Two seeded items plus "novo" make three; a fourth would mean that SEQ 4 had stayed after SEQ 1
  // failed.
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT COUNT(*) FROM TITEM WHERE ID = 1", {}, -1).toInt(), 3);
}

QX_INSTANTIATE_DB_TEST(NestedClientDataSets);

}  // namespace
