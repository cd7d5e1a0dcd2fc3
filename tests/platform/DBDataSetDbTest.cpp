#include "PedidoDb.h"
#include "db/TField.h"
#include "core/Exception.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

namespace {

class DBDataSetDb : public PedidoDb {
protected:
  // A live query over a table, in cached updates or posting at once.
  std::unique_ptr<TQuery> Live(const char* Sql, bool Cached)
  {
    auto q = Query(Sql);
    q->RequestLive = true;
    q->UpdateMode = upWhereAll;
    q->SetCachedUpdates(Cached);
    q->Open();
    return q;
  }
  void Append(TQuery* Q, int Id, const QVariant& Valor = QVariant())
  {
    Q->Append();
    Q->FieldByName(QStringLiteral("ID"))->SetAsInteger(Id);
    if (Valor.isValid())
      Q->FieldByName(QStringLiteral("VALOR"))->SetValue(Valor);
    Q->Post();
  }
  // A trigger that sets NOTA of every row inserted into TNOTA.
  void CreateTrigger()
  {
    if (IsPostgreSQL()) {
      Db->Execute(QStringLiteral("CREATE FUNCTION TNOTA_INS() RETURNS TRIGGER AS $$ BEGIN NEW.NOTA := 'gatilho'; "
                                 "RETURN NEW; END $$ LANGUAGE plpgsql"),
                  {});
      Db->Execute(QStringLiteral(
                      "CREATE TRIGGER TNOTA_INS BEFORE INSERT ON TNOTA FOR EACH ROW EXECUTE FUNCTION TNOTA_INS()"),
                  {});
    } else {
      Db->Execute(QStringLiteral("CREATE TRIGGER TNOTA_INS AFTER INSERT ON TNOTA BEGIN UPDATE TNOTA SET NOTA = "
                                 "'gatilho' WHERE ID = NEW.ID; END"),
                  {});
    }
  }
};

// What the database makes of an inserted row is what the record holds afterwards, so that a
// later change of the record compares what is stored; the table's traits are asked once and
// follow a change of its schema.
TEST_P(DBDataSetDb, AnInsertedRecordHoldsWhatTheTableStored)
{
  Db->Execute(QStringLiteral("CREATE TABLE TNOTA (ID INTEGER NOT NULL PRIMARY KEY, NOTA VARCHAR(20), "
                             "VALOR NUMERIC(15,2))"),
              {});
  for (bool cached : {false, true}) {
    SCOPED_TRACE(cached);
    Exec("DELETE FROM TNOTA");
    {
      // nothing filled in: the record as given, changed afterwards by where-all
      auto q = Live("SELECT * FROM TNOTA", cached);
      Append(q.get(), 1, 2.5);
      if (cached)
        Db->ApplyUpdates({q.get()});
      EXPECT_TRUE(q->FieldByName(QStringLiteral("NOTA"))->IsNull());
      q->Edit();
      q->FieldByName(QStringLiteral("NOTA"))->SetAsString(QStringLiteral("mudada"));
      q->Post();
      if (cached)
        Db->ApplyUpdates({q.get()});
      EXPECT_EQ(Value("SELECT NOTA FROM TNOTA WHERE ID = 1").toString(), QStringLiteral("mudada"));

      // a value the column keeps to two places: the record takes what was stored
      Append(q.get(), 2, 1.2345);
      if (cached)
        Db->ApplyUpdates({q.get()});
      const double stored = Value("SELECT VALOR FROM TNOTA WHERE ID = 2").toDouble();
      EXPECT_DOUBLE_EQ(q->FieldByName(QStringLiteral("VALOR"))->AsFloat(), stored);
      q->Edit();
      q->FieldByName(QStringLiteral("NOTA"))->SetAsString(QStringLiteral("arredondada"));
      q->Post();
      if (cached)
        Db->ApplyUpdates({q.get()});
      EXPECT_EQ(Value("SELECT NOTA FROM TNOTA WHERE ID = 2").toString(), QStringLiteral("arredondada"));
    }
  }

  // a trigger made after the first insert (the table's traits were asked already) fills NOTA
  CreateTrigger();
  for (bool cached : {false, true}) {
    SCOPED_TRACE(cached);
    Exec("DELETE FROM TNOTA");
    auto q = Live("SELECT * FROM TNOTA", cached);
    Append(q.get(), 3, 1.0);
    if (cached)
      Db->ApplyUpdates({q.get()});
    EXPECT_EQ(q->FieldByName(QStringLiteral("NOTA"))->AsString(), QStringLiteral("gatilho"));
    q->Edit();
    q->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(4.0);
    q->Post();
    if (cached)
      Db->ApplyUpdates({q.get()});
    EXPECT_EQ(Value("SELECT VALOR FROM TNOTA WHERE ID = 3").toDouble(), 4.0);
  }

  // the table made again with a default: read back from the next insert on
  Db->Execute(QStringLiteral("DROP TABLE TNOTA"), {});
  Db->Execute(QStringLiteral("CREATE TABLE TNOTA (ID INTEGER NOT NULL PRIMARY KEY, NOTA VARCHAR(20) DEFAULT "
                             "'padrao', VALOR NUMERIC(15,2))"),
              {});
  for (bool cached : {false, true}) {
    SCOPED_TRACE(cached);
    Exec("DELETE FROM TNOTA");
    auto q = Live("SELECT * FROM TNOTA", cached);
    Append(q.get(), 4, 1.0);
    if (cached)
      Db->ApplyUpdates({q.get()});
    EXPECT_EQ(q->FieldByName(QStringLiteral("NOTA"))->AsString(), QStringLiteral("padrao"));
    // given a value, the default does not apply
    Append(q.get(), 5, 1.0);
    q->Edit();
    q->FieldByName(QStringLiteral("NOTA"))->SetAsString(QStringLiteral("dada"));
    q->Post();
    if (cached)
      Db->ApplyUpdates({q.get()});
    EXPECT_EQ(Value("SELECT NOTA FROM TNOTA WHERE ID = 5").toString(), QStringLiteral("dada"));
  }
}

// A failed record inside the caller's transaction undoes itself alone: the rows written before
// it, by the caller and by the records before it, stay and commit with what follows; the
// failed record and those after it stay pending.
TEST_P(DBDataSetDb, AFailedRecordInTheCallersTransactionLeavesTheEarlierRows)
{
  Db->Execute(QStringLiteral("CREATE TABLE TNOTA (ID INTEGER NOT NULL PRIMARY KEY, NOTA VARCHAR(20), "
                             "VALOR NUMERIC(15,2))"),
              {});
  Db->Execute(QStringLiteral("CREATE TABLE TPADRAO (ID INTEGER NOT NULL PRIMARY KEY, NOTA VARCHAR(20) DEFAULT "
                             "'padrao', VALOR NUMERIC(15,2))"),
              {});
  enum Failure { KeyViolation, ChangedByAnother, DeletedByAnother };
  for (const char* table : {"TNOTA", "TPADRAO"})
    for (Failure failure : {KeyViolation, ChangedByAnother, DeletedByAnother}) {
      SCOPED_TRACE(std::string(table) + " " + std::to_string(int(failure)));
      const QString t = QString::fromLatin1(table);
      Db->Execute(QStringLiteral("DELETE FROM %1").arg(t), {});
      Db->Execute(QStringLiteral("INSERT INTO %1 (ID, NOTA, VALOR) VALUES (9, 'lida', 1)").arg(t), {});
      auto q = Live(qPrintable(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(t)), true);
      Append(q.get(), 1, 1.0);
      if (failure == KeyViolation) {
        Append(q.get(), 9, 2.0);
      } else {
        ASSERT_TRUE(q->Locate(QStringLiteral("ID"), 9));
        if (failure == ChangedByAnother) {
          q->Edit();
          q->FieldByName(QStringLiteral("NOTA"))->SetAsString(QStringLiteral("minha"));
          q->Post();
        } else {
          q->Delete();
        }
      }
      Append(q.get(), 3, 3.0);
      Db->StartTransaction();
      Db->Execute(QStringLiteral("INSERT INTO %1 (ID, NOTA, VALOR) VALUES (20, 'antes', 1)").arg(t), {});
      if (failure != KeyViolation)
        Db->Execute(QStringLiteral("UPDATE %1 SET NOTA = 'outro' WHERE ID = 9").arg(t), {});
      EXPECT_THROW(q->ApplyUpdates(), EDatabaseError);
      // the transaction goes on: the caller's next row and its commit
      Db->Execute(QStringLiteral("INSERT INTO %1 (ID, NOTA, VALOR) VALUES (21, 'depois', 1)").arg(t), {});
      Db->Commit();
      EXPECT_EQ(Rows(qPrintable(QStringLiteral("SELECT ID, NOTA FROM %1 ORDER BY ID").arg(t))),
                (QStringList{"1|" + QString(t == u"TPADRAO" ? "padrao" : ""),
                             failure == KeyViolation ? QString("9|lida") : QString("9|outro"), "20|antes",
                             "21|depois"}));
      EXPECT_TRUE(q->UpdatesPending());
    }

  // a record its handler writes with two statements: the second fails, the first is undone
  Exec("DELETE FROM TNOTA");
  auto q = Live("SELECT * FROM TNOTA ORDER BY ID", true);
  q->OnUpdateRecord = [&](TDataSet* D, TUpdateKind, TUpdateAction& A) {
    const int id = D->FieldByName(QStringLiteral("ID"))->AsInteger();
    Exec("INSERT INTO TNOTA (ID, NOTA) VALUES (?, 'primeira')", {id});
    Exec("INSERT INTO TNOTA (ID, NOTA) VALUES (?, 'segunda')", {id == 2 ? 1 : id + 100});
    A = uaApplied;
  };
  Append(q.get(), 1);
  Append(q.get(), 2);
  Db->StartTransaction();
  EXPECT_THROW(q->ApplyUpdates(), EDatabaseError);
  Db->Commit();
  EXPECT_EQ(Rows("SELECT ID, NOTA FROM TNOTA ORDER BY ID"), (QStringList{"1|primeira", "101|segunda"}));

  // records of one statement each, the last refused: the ones before stay, the refused one
  // leaves nothing, and the caller's next statement and its commit go on
  Exec("DELETE FROM TNOTA");
  auto u = Live("SELECT * FROM TNOTA ORDER BY ID", true);
  u->OnUpdateRecord = [&](TDataSet* D, TUpdateKind, TUpdateAction& A) {
    Exec("INSERT INTO TNOTA (ID, NOTA) VALUES (?, 'unica')", {D->FieldByName(QStringLiteral("ID"))->AsInteger() % 3});
    A = uaApplied;
  };
  for (int id : {1, 2, 4})  // 4 goes in as 1 again
    Append(u.get(), id);
  Db->StartTransaction();
  EXPECT_THROW(u->ApplyUpdates(), EDatabaseError);
  Exec("INSERT INTO TNOTA (ID, NOTA) VALUES (7, 'depois')");
  Db->Commit();
  EXPECT_EQ(Rows("SELECT ID, NOTA FROM TNOTA ORDER BY ID"), (QStringList{"1|unica", "2|unica", "7|depois"}));
}

// Records written in the caller's transaction leave the caller's savepoints as they were: one
// taken before the writing undoes them all, one taken after keeps them, and the next writing
// and the commit go on.
TEST_P(DBDataSetDb, TheCallersSavepointsAroundRecordsWrittenInItsTransaction)
{
  Db->Execute(QStringLiteral("CREATE TABLE TNOTA (ID INTEGER NOT NULL PRIMARY KEY, NOTA VARCHAR(20), "
                             "VALOR NUMERIC(15,2))"),
              {});
  Db->StartTransaction();
  Exec("SAVEPOINT ANTES");
  {
    auto q = Live("SELECT * FROM TNOTA ORDER BY ID", true);
    for (int id : {1, 2, 3})
      Append(q.get(), id, 1.0);
    q->ApplyUpdates();
  }
  Exec("SAVEPOINT DEPOIS");
  Exec("INSERT INTO TNOTA (ID) VALUES (4)");
  Exec("ROLLBACK TO SAVEPOINT DEPOIS");
  EXPECT_EQ(Rows("SELECT ID FROM TNOTA ORDER BY ID"), (QStringList{"1", "2", "3"}));
  Exec("ROLLBACK TO SAVEPOINT ANTES");
  EXPECT_TRUE(Rows("SELECT ID FROM TNOTA").isEmpty());
  {
    auto q = Live("SELECT * FROM TNOTA ORDER BY ID", true);
    for (int id : {5, 6, 5})
      Append(q.get(), id, 1.0);
    EXPECT_THROW(q->ApplyUpdates(), EDatabaseError);
  }
  Db->Commit();
  EXPECT_EQ(Rows("SELECT ID FROM TNOTA ORDER BY ID"), (QStringList{"5", "6"}));
}

// Each live insert names the columns its record fills, in the table the dataset writes now.
TEST_P(DBDataSetDb, LiveInsertsNameTheColumnsTheirRecordFills)
{
  for (const char* t : {"TNOTA", "TPADRAO"})
    Db->Execute(QStringLiteral("CREATE TABLE %1 (ID INTEGER NOT NULL PRIMARY KEY, NOTA VARCHAR(20) DEFAULT "
                               "'padrao', VALOR NUMERIC(15,2))")
                    .arg(QString::fromLatin1(t)),
                {});
  auto q = Live("SELECT * FROM TNOTA", false);
  Append(q.get(), 1);
  Append(q.get(), 2, 3.0);
  Append(q.get(), 3);
  q->Append();
  q->FieldByName(QStringLiteral("ID"))->SetAsInteger(4);
  q->FieldByName(QStringLiteral("NOTA"))->SetAsString(QStringLiteral("dada"));
  q->Post();
  EXPECT_EQ(Rows("SELECT ID, NOTA, VALOR FROM TNOTA ORDER BY ID"),
            (QStringList{"1|padrao|", "2|padrao|3", "3|padrao|", "4|dada|"}));
  // the same columns in another table
  q->Close();
  q->SetSQLText(QStringLiteral("SELECT * FROM TPADRAO"));
  q->Open();
  Append(q.get(), 5);
  EXPECT_EQ(Rows("SELECT ID, NOTA, VALOR FROM TPADRAO"), (QStringList{"5|padrao|"}));
  EXPECT_EQ(Value("SELECT COUNT(*) FROM TNOTA").toInt(), 4);
}

// The value lists of the records a dataset inserted serve its next inserts once its rows are
// dropped, emptied: a list a caller still holds keeps its values and is not taken, nor is one
// made for other columns, and the rows a dataset only read lend nothing. Where a record's
// values sit tells which list it took; the blocks freed meanwhile are taken first by lists
// of the same size, so that a new list cannot sit where a dropped one did by chance.
TEST_P(DBDataSetDb, DroppedInsertsLendTheirValueListsToTheNextOnes)
{
  const auto ocupaLivres = [](qsizetype Tamanho) {
    std::vector<QVariantList> listas;
    for (int i = 0; i < 8; ++i)
      listas.push_back(QVariantList(Tamanho));
    return listas;
  };
  auto q = Live("SELECT * FROM TPEDIDO WHERE CODCOLIGADA = 3", false);
  // inserts the order and answers where its record's values sit
  const auto novo = [](TQuery* Q, int Id, const QVariant& Cliente, const QVariant& Valor) {
    Q->Append();
    for (int i = 0; i < Q->FieldCount(); ++i)
      EXPECT_TRUE(Q->Fields(i)->IsNull()) << Id << ' ' << Q->Fields(i)->FieldName.toStdString();
    EXPECT_EQ(Q->ActiveRecordValues()->size(), Q->FieldCount());
    Q->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(3);
    Q->FieldByName(QStringLiteral("ID"))->SetAsInteger(Id);
    if (Cliente.isValid())
      Q->FieldByName(QStringLiteral("CLIENTE"))->SetValue(Cliente);
    if (Valor.isValid())
      Q->FieldByName(QStringLiteral("VALOR"))->SetValue(Valor);
    if (TField* f = Q->FindField(QStringLiteral("DATA")))
      f->SetValue(QDate(2024, 5, Id));
    Q->Post();
    return Q->ActiveRecordValues()->constData();
  };
  const QVariant* um = novo(q.get(), 1, QStringLiteral("Marmoraria Sul"), 10.5);
  novo(q.get(), 2, QStringLiteral("Pedreira Norte"), 20.25);
  const QVariant* tres = novo(q.get(), 3, QStringLiteral("Granitos Leste"), 30.0);
  q->First();
  q->Next();
  const QVariantList segundo = *q->ActiveRecordValues();
  q->DropRows();
  {
    const auto livres = ocupaLivres(q->FieldCount());
    // the next inserts find every value null, and a value left unset is written null
    const QVariant* quatro = novo(q.get(), 4, QVariant(), QVariant());
    const QVariant* cinco = novo(q.get(), 5, QStringLiteral("Serraria Oeste"), QVariant());
    EXPECT_TRUE((quatro == tres && cinco == um) || (quatro == um && cinco == tres));
    EXPECT_NE(novo(q.get(), 6, QVariant(), 60.75), segundo.constData());
  }
  EXPECT_EQ(segundo.at(q->FieldByName(QStringLiteral("CLIENTE"))->ValueSlot()).toString(),
            QStringLiteral("Pedreira Norte"));
  EXPECT_EQ(Rows("SELECT ID, CLIENTE, VALOR, DATA FROM TPEDIDO WHERE CODCOLIGADA = 3 ORDER BY ID"),
            (QStringList{"1|Marmoraria Sul|10,5|01/05/2024", "2|Pedreira Norte|20,25|02/05/2024",
                         "3|Granitos Leste|30|03/05/2024", "4|||04/05/2024", "5|Serraria Oeste||05/05/2024",
                         "6||60,75|06/05/2024"}));
  // reopened on fewer columns, the lists kept over the close are not taken
  q->Close();
  q->SetSQLText(QStringLiteral("SELECT CODCOLIGADA, ID, CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = 3 AND ID > 6"));
  q->Open();
  novo(q.get(), 7, QStringLiteral("Pedra Azul"), QVariant());
  EXPECT_EQ(Rows("SELECT ID, CLIENTE, VALOR FROM TPEDIDO WHERE CODCOLIGADA = 3 AND ID = 7"),
            (QStringList{"7|Pedra Azul|"}));
  // rows only read
  auto lidos = Live("SELECT * FROM TPEDIDO WHERE CODCOLIGADA = 1", false);
  std::vector<const QVariant*> onde;
  for (; !lidos->Eof(); lidos->Next())
    onde.push_back(lidos->ActiveRecordValues()->constData());
  ASSERT_EQ(onde.size(), 3u);
  lidos->DropRows();
  const auto livres = ocupaLivres(lidos->FieldCount());
  lidos->Append();
  EXPECT_EQ(std::find(onde.begin(), onde.end(), lidos->ActiveRecordValues()->constData()), onde.end());
  lidos->Cancel();
}

QX_INSTANTIATE_DB_TEST(DBDataSetDb);

}  // namespace
