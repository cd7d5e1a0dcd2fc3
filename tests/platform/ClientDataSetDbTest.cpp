/*
 * Runs a client dataset against a database table: a query reads TPEDIDO, a provider hands its rows
 * to the client, and the client logs edits in memory until ApplyUpdates sends them back through
 * the provider. The tests then read the table with SQL of their own, so they judge what was stored
 * and not what the client shows. Each test starts from a new client, provider and query. The
 * client finds its provider by name, so the name and the source must be set before it opens.
 */
#include "PedidoDb.h"
#include "db/TClientDataSet.h"
#include "db/TParams.h"
#include <gtest/gtest.h>

namespace {

class ClientDataSetDb : public PedidoDb {
protected:
  void SetUp() override
  {
    PedidoDb::SetUp();
    // The parameter is left without a value here. Opening the client passes its own CODCOLIGADA
    // parameter to the query, which is why only the three orders with CODCOLIGADA 1 are read.
    Source = Query("SELECT * FROM TPEDIDO WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY ID");
    Provider = new TDataSetProvider(&Owner);
    Provider->SetName(QStringLiteral("dspPedido"));
    Provider->SetDataSet(Source.get());
    Cds = new TClientDataSet(&Owner);
    Cds->SetProviderName(QStringLiteral("dspPedido"));
    Cds->Params()->CreateParam(ftSmallint, QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
    Cds->Open();
  }
  void TearDown() override
  {
    // The order matters: the client goes before the provider it uses, the provider before its
    // query, and all three before the base class tears down. Owner lives longer than this method,
    // so leaving them to it would be too late.
    delete Cds;
    delete Provider;
    Source.reset();
    PedidoDb::TearDown();
  }
  TField* F(const char* Name) { return Cds->FieldByName(QString::fromUtf8(Name)); }
  QStringList Pedidos() { return Rows("SELECT ID, CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = 1 ORDER BY ID"); }
  // Order 1 renamed, order 2 deleted, order 8 new.
  void Change()
  {
    // Expects the cursor on order 1, where Open leaves it, and adds three changes to the log.
    // Nothing reaches the table before ApplyUpdates.
    Cds->Edit();
    F("CLIENTE")->SetAsString(QStringLiteral("alterado"));
    Cds->Post();
    Cds->Next();
    Cds->Delete();
    Cds->Append();
    F("CODCOLIGADA")->SetAsInteger(1);
    F("ID")->SetAsInteger(8);
    F("CLIENTE")->SetAsString(QStringLiteral("novo"));
    F("VALOR")->SetAsString(QStringLiteral("1,5"));
    Cds->Post();
  }
  QObject Owner;
  std::unique_ptr<TQuery> Source;
  TDataSetProvider* Provider;
  TClientDataSet* Cds;
};

TEST_P(ClientDataSetDb, ParamsReachTheSourceAndChangesAreWrittenInOneTransaction)
{
  EXPECT_EQ(Cds->RecordCount(), 3);
  Change();
  EXPECT_EQ(Pedidos(), (QStringList{"1|Cliente 1.1", "2|Cliente 1.2", "3|Cliente 1.3"}));
  EXPECT_EQ(Cds->ApplyUpdates(0), 0);
  EXPECT_FALSE(Db->InTransaction());
  EXPECT_EQ(Cds->ChangeCount(), 0);
  EXPECT_EQ(Pedidos(), (QStringList{"1|alterado", "3|Cliente 1.3", "8|novo"}));
  // The text 1,5 uses a decimal comma; Currency counts in ten-thousandths, so 1.5 is raw 15000.
  EXPECT_EQ(Value("SELECT VALOR FROM TPEDIDO WHERE CODCOLIGADA = 1 AND ID = 8").value<Currency>(),
            Currency::FromRaw(15000));
}

TEST_P(ClientDataSetDb, AFailureBeyondMaxErrorsRollsEverythingBackAndKeepsTheLog)
{
  Change();
  Cds->Append();
  F("CODCOLIGADA")->SetAsInteger(1);
  F("ID")->SetAsInteger(3);  // already there
  Cds->Post();
  QStringList messages;
  Cds->OnReconcileError = [&](TClientDataSet*, EReconcileError& E, TUpdateKind Kind, TReconcileAction&) {
    messages << QString::number(int(Kind)) + u':' + QString::number(E.ErrorCode());
  };
  EXPECT_EQ(Cds->ApplyUpdates(0), 1);
  EXPECT_EQ(messages, (QStringList{"1:9729"}));
  EXPECT_FALSE(Db->InTransaction());
  EXPECT_EQ(Pedidos(), (QStringList{"1|Cliente 1.1", "2|Cliente 1.2", "3|Cliente 1.3"}));
  EXPECT_EQ(Cds->ChangeCount(), 4);
  // Allowing errors writes the others and keeps only the failed change.
  EXPECT_EQ(Cds->ApplyUpdates(-1), 1);
  EXPECT_EQ(Pedidos(), (QStringList{"1|alterado", "3|Cliente 1.3", "8|novo"}));
  EXPECT_EQ(Cds->ChangeCount(), 1);
}

TEST_P(ClientDataSetDb, ARecordChangedByAnotherUserIsAnErrorInEveryUpdateMode)
{
  for (TUpdateMode mode : {upWhereAll, upWhereChanged, upWhereKeyOnly}) {
    Provider->UpdateMode = mode;
    Cds->First();
    Cds->Edit();
    F("CLIENTE")->SetAsString(QStringLiteral("meu"));
    Cds->Post();
    Exec("UPDATE TPEDIDO SET CLIENTE = 'outro' WHERE CODCOLIGADA = 1 AND ID = 1");
    EXPECT_EQ(Cds->ApplyUpdates(0), 1);
    EXPECT_EQ(Value("SELECT CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = 1 AND ID = 1").toString(),
              QStringLiteral("outro"));
    // Empties the log, and the next statement restores the row, so the next mode starts with both
    // sides at 'Cliente 1.1'.
    Cds->CancelUpdates();
    Exec("UPDATE TPEDIDO SET CLIENTE = 'Cliente 1.1' WHERE CODCOLIGADA = 1 AND ID = 1");
  }
  // By key only too, read again it is saved.
  Cds->Close();
  Cds->Open();
  Cds->Edit();
  F("CLIENTE")->SetAsString(QStringLiteral("meu"));
  Cds->Post();
  EXPECT_EQ(Cds->ApplyUpdates(0), 0);
  EXPECT_EQ(Value("SELECT CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = 1 AND ID = 1").toString(), QStringLiteral("meu"));
}

TEST_P(ClientDataSetDb, ValuesGoAsParametersNeverAsText)
{
  Cds->Edit();
  F("CLIENTE")->SetAsString(QStringLiteral("O'Brien'); DROP TABLE TITEM;--"));
  Cds->Post();
  EXPECT_EQ(Cds->ApplyUpdates(0), 0);
  EXPECT_EQ(Value("SELECT CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = 1 AND ID = 1").toString(),
            QStringLiteral("O'Brien'); DROP TABLE TITEM;--"));
  EXPECT_EQ(Value("SELECT COUNT(*) FROM TITEM").toInt(), 12);
}

TEST_P(ClientDataSetDb, WhereAllLeavesOutColumnsThatNeedNotReadBackExactly)
{
  // Memos, floats and date-times (microseconds on PostgreSQL, seconds only from
  // SQLite's clock) are not compared; money kept as a double is compared to four places.
  Exec(
      "CREATE TABLE TNOTA (ID INTEGER NOT NULL PRIMARY KEY, OBS TEXT, PESO NUMERIC(15,6), "
      "MOMENTO TIMESTAMP, VALOR NUMERIC(15,4), NOME VARCHAR(10))");
  Exec("INSERT INTO TNOTA VALUES (1, 'obs', 0.1234567, CURRENT_TIMESTAMP, 0.1, 'a')");
  // Arithmetic done by the database can leave digits that do not read back the same: as doubles,
  // 0.1 + 0.2 gives 0.30000000000000004.
  Exec("UPDATE TNOTA SET VALOR = VALOR + 0.2, PESO = PESO / 3");
  auto source = Query("SELECT * FROM TNOTA");
  TDataSetProvider provider(&Owner);
  provider.SetName(QStringLiteral("dspNota"));
  provider.SetDataSet(source.get());
  TClientDataSet notas(&Owner);
  notas.SetProviderName(QStringLiteral("dspNota"));
  notas.Open();
  notas.Edit();
  notas.FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("b"));
  notas.Post();
  // Only NOME changed, yet the other compared columns are in the condition too; one that did not
  // match would find no row and count as an error.
  EXPECT_EQ(notas.ApplyUpdates(0), 0);
  EXPECT_EQ(Value("SELECT NOME FROM TNOTA").toString(), QStringLiteral("b"));

  // A compared column that another user changed still stops the write.
  Exec("UPDATE TNOTA SET NOME = 'c'");
  // The client still has 'b' as the value read for NOME, so an edit of VALOR alone meets a row
  // that no longer matches.
  notas.Edit();
  notas.FieldByName(QStringLiteral("VALOR"))->SetAsString(QStringLiteral("5"));
  notas.Post();
  EXPECT_EQ(notas.ApplyUpdates(-1), 1);
  EXPECT_EQ(Value("SELECT NOME FROM TNOTA").toString(), QStringLiteral("c"));
}

QX_INSTANTIATE_DB_TEST(ClientDataSetDb);

}  // namespace
