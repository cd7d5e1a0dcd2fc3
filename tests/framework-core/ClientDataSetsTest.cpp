/*
 * Tests the client dataset layer, from the function that expands SQL markers up to full round
 * trips through a provider. The first tests use memory datasets or call a function directly, so
 * they need no database. The fixture then fills a small table and chains query, provider and
 * client, the client knowing its provider only by name. Open pulls rows from the query through the
 * provider, and ApplyUpdates sends the client's logged changes back along the same chain. Filters,
 * context and handlers are set before the call that uses them, and results are checked in the
 * client or by direct SQL on the database.
 */
#include "DbFixture.h"
#include "QXSBDE.h"
#include "QXSADO.h"
#include "QXSMidas.h"
#include "core/Exception.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <gtest/gtest.h>

namespace {

TEST(ClauseMarkers, FirstMarkerOfOneKindIsReplaced)
{
  // One call replaces one marker and leaves any other as an SQL comment, as the second and fourth
  // cases show. Marker case does not matter, the keyword comes out in capitals, and the condition
  // follows it unchanged, without added parentheses even after IN. Text without a marker comes
  // back as it was, so the filter has no effect there.
  struct Case {
    const char* Sql;
    const char* Expected;
  } cases[] = {
      {"SELECT * FROM T /*where*/ ORDER BY ID", "SELECT * FROM T WHERE CODCOLIGADA = 1 ORDER BY ID"},
      {"SELECT * FROM T WHERE A = 1 /*AND*/ /*where*/", "SELECT * FROM T WHERE A = 1 AND CODCOLIGADA = 1 /*where*/"},
      {"SELECT * FROM T WHERE ID /*In*/", "SELECT * FROM T WHERE ID IN CODCOLIGADA = 1"},
      {"SELECT 1 /*and*/ /*and*/", "SELECT 1 AND CODCOLIGADA = 1 /*and*/"},
      {"SELECT * FROM T", "SELECT * FROM T"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExpandClauseMarkers(QString::fromUtf8(c.Sql), QStringLiteral("CODCOLIGADA = 1")),
              QString::fromUtf8(c.Expected));
}

TEST(MidasVersion, DifferentVersionsGiveBothInEightHexDigits)
{
  // Pins the version constant to its number: changing the constant alone makes this line throw.
  EXPECT_NO_THROW(CheckMidasVersion(QXSMidasVersion, 0x23042004));
  try {
    CheckMidasVersion(0x1A, QXSMidasVersion);
    FAIL();
  } catch (const Exception& e) {
    // The first argument is reported as the client's version and the second as the provider's,
    // each padded with zeros, so 0x1A prints as 0000001a. Lines are separated by a bare carriage
    // return.
    EXPECT_EQ(e.Message(), QStringLiteral("TQXSClientDataSet e TQXSDataSetProvider incompatíveis:\r\r"
                                          "TQXSClientDataSet - versão 0000001a\r"
                                          "TQXSDataSetProvider - versão 23042004"));
  }
}

TEST(WorkTable, LinesBecomeRecordsInFieldOrder)
{
  TQXSWorkTable t;
  // The order of the definitions decides which part of a line goes into which field.
  t.FieldDefs()->Add(QStringLiteral("CODIGO"), ftString, 1);
  t.FieldDefs()->Add(QStringLiteral("DESCRICAO"), ftString, 30);
  t.FieldDefs()->Add(QStringLiteral("EXTRA"), ftString, 5);
  int opens = 0;
  t.AfterOpen = [&opens](TDataSet*) { ++opens; };
  // The three lines cover an exact split, a surplus and a shortage: the first has two parts for
  // three fields, the second has four, so "sobra" has no field to go to, and the third has one,
  // which leaves the other two fields null.
  t.SetRecords({QStringLiteral("N;Não Arredonda"), QStringLiteral("D;Dezena;x;sobra"), QStringLiteral("C")});
  t.Open();
  // Open loads the lines without firing AfterOpen, leaves the cursor on the first record and logs
  // no change for the loaded rows.
  EXPECT_EQ(opens, 0);
  EXPECT_EQ(t.RecordCount(), 3);
  EXPECT_EQ(t.RecNo(), 1);
  EXPECT_EQ(t.ChangeCount(), 0);
  EXPECT_EQ(t.FieldByName(QStringLiteral("DESCRICAO"))->AsString(), QStringLiteral("Não Arredonda"));
  EXPECT_TRUE(t.FieldByName(QStringLiteral("EXTRA"))->IsNull());
  t.Next();
  EXPECT_EQ(t.FieldByName(QStringLiteral("EXTRA"))->AsString(), QStringLiteral("x"));
  t.Last();
  EXPECT_TRUE(t.FieldByName(QStringLiteral("DESCRICAO"))->IsNull());
  t.Close();
  // Close also drops the field definitions, so they do not survive for a second Open.
  EXPECT_EQ(t.FieldDefs()->Count(), 0);
}

TEST(QXSClientDataSetMemory, EmptyStringsAreStoredAsNullAndAnApostropheIsFoundAsTyped)
{
  TQXSClientDataSet c;
  c.FieldDefs()->Add(QStringLiteral("ID"), ftInteger);
  c.FieldDefs()->Add(QStringLiteral("NOME"), ftString, 20);
  c.CreateDataSet();
  c.AppendRecord({1, QStringLiteral("D'Ávila")});
  // A null QString goes in through AppendRecord here, while the next record gets an empty but not
  // null string through the field.
  c.AppendRecord({2, QString()});
  c.Append();
  c.FieldByName(QStringLiteral("ID"))->SetAsInteger(3);
  c.FieldByName(QStringLiteral("NOME"))->SetAsString(QString(""));
  // The conversion happens when the field is set, before Post.
  EXPECT_TRUE(c.FieldByName(QStringLiteral("NOME"))->IsNull());
  c.Post();
  // The searched value is compared as data, so its apostrophe needs no doubling.
  EXPECT_TRUE(c.Locate(QStringLiteral("NOME"), QStringLiteral("D'Ávila")));
  EXPECT_EQ(c.FieldByName(QStringLiteral("ID"))->AsInteger(), 1);
  c.Edit();
  c.FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("Ávila"));
  // While the edit is pending, the old value is the one from before Edit, not the one just set.
  EXPECT_EQ(c.OldValues().GetOldValue(QStringLiteral("NOME")).toString(), QStringLiteral("D'Ávila"));
  c.Post();
}

// A text set where no one watches is stored as SetValue stores it, in a plain client dataset and
// in one that keeps an empty text as null: plain, too long for its field, with trailing spaces,
// empty, null, accented, and a number given to a text field; in a text field and in a memo.
TEST(QXSClientDataSetMemory, TextsSetUnwatchedAreStoredAsSetValueStoresThem)
{
  // QString("") is empty but not null, QString() is a null string and QVariant() has no type at
  // all; the three are listed apart because storage could treat them differently.
  const QVariant casos[] = {QStringLiteral("Ana"),
                            QStringLiteral("abcdefgh"),
                            QStringLiteral("ab  "),
                            QString(""),
                            QString(),
                            QVariant(),
                            QStringLiteral("Ávila"),
                            QVariant(42)};
  for (const bool doSistema : {false, true}) {
    std::unique_ptr<TClientDataSet> c(doSistema ? new TQXSClientDataSet() : new TClientDataSet());
    // Five characters make "abcdefgh" too long for this field, while the memo has no such limit.
    c->FieldDefs()->Add(QStringLiteral("NOME"), ftString, 5);
    c->FieldDefs()->Add(QStringLiteral("OBS"), ftMemo);
    c->CreateDataSet();
    for (const char* campo : {"NOME", "OBS"}) {
      TField* f = c->FieldByName(QString::fromLatin1(campo));
      for (const QVariant& valor : casos) {
        SCOPED_TRACE(testing::Message() << doSistema << ' ' << campo << " '" << valor.toString().toStdString() << "'");
        // Two records are added for each value: the first through SetValue serves as the
        // reference, the second takes the unwatched path.
        c->Append();
        f->SetValue(valor);
        // Read before Post and the next Append, because the field shows the current record and
        // would otherwise give the new one's value.
        const QVariant esperado = f->Value();
        c->Post();
        c->Append();
        // The helper is a temporary that ends with this statement, so the checks below run after
        // its destructor.
        TDataSet::TUnwatchedValues(c.get()).Set(f, valor);
        EXPECT_EQ(f->IsNull(), esperado.isNull());
        EXPECT_EQ(f->Value(), esperado);
        EXPECT_EQ(f->Value().typeId(), esperado.typeId());
        EXPECT_TRUE(c->Modified());
        c->Post();
        // The data packet shows what was really stored, past any conversion the field does on
        // reading.
        const QList<TPacketRow> linhas = c->Data().Rows;
        ASSERT_GE(linhas.size(), 2);
        const int coluna = c->FieldDefs()->IndexOf(f->FieldName);
        // The last row is the unwatched one and the row before it the reference.
        EXPECT_EQ(linhas.at(linhas.size() - 1).Values.at(coluna), linhas.at(linhas.size() - 2).Values.at(coluna));
        // QVariant can treat numbers of different types as equal, so the stored types are compared
        // as well.
        EXPECT_EQ(linhas.at(linhas.size() - 1).Values.at(coluna).typeId(),
                  linhas.at(linhas.size() - 2).Values.at(coluna).typeId());
      }
    }
  }
}

TEST(QXSClientDataSetMemory, MasterGivenAsADataSetIsLinkedThroughItsOwnSource)
{
  // The detail is declared second and so destroyed first, while its master still exists.
  TQXSClientDataSet master, detail;
  master.FieldDefs()->Add(QStringLiteral("ID"), ftInteger);
  master.CreateDataSet();
  master.AppendRecord({1});
  master.AppendRecord({2});
  detail.FieldDefs()->Add(QStringLiteral("ID"), ftInteger);
  detail.FieldDefs()->Add(QStringLiteral("N"), ftInteger);
  detail.CreateDataSet();
  detail.AppendRecord({1, 10});
  detail.AppendRecord({2, 20});
  detail.AppendRecord({2, 21});
  detail.SetMasterFields(QStringLiteral("ID"));
  detail.SetMasterDataSet(&master);
  // The link goes through a data source of the detail's own, so MasterSource stays null although
  // GetDataSource returns one.
  EXPECT_EQ(detail.MasterSource(), nullptr);
  ASSERT_NE(detail.GetDataSource(), nullptr);
  EXPECT_EQ(detail.GetDataSource()->DataSet(), &master);
  // Moving the master refilters the detail: ID 1 matches one row, and ID 2 matches the rows with N
  // 20 and 21.
  master.First();
  EXPECT_EQ(detail.RecordCount(), 1);
  master.Last();
  EXPECT_EQ(detail.RecordCount(), 2);
  // Without a master the range is lifted and all three rows show again.
  detail.SetMasterDataSet(nullptr);
  EXPECT_EQ(detail.RecordCount(), 3);
}

TEST(QXSClientDataSetMemory, SortTextWithDescAndAscReadsBackAsSet)
{
  TQXSClientDataSet c;
  c.FieldDefs()->Add(QStringLiteral("A"), ftInteger);
  c.FieldDefs()->Add(QStringLiteral("B"), ftString, 5);
  c.CreateDataSet();
  for (const auto& [a, b] : QList<QPair<int, const char*>>{{1, "x"}, {2, "y"}, {2, "a"}, {3, "b"}})
    c.AppendRecord({a, QString::fromLatin1(b)});
  // Walks the whole set in its current order and joins both fields of each record, such as "2a";
  // the cursor is left at the end.
  auto order = [&c] {
    QStringList out;
    for (c.First(); !c.Eof(); c.Next())
      out << c.FieldByName(QStringLiteral("A"))->AsString() + c.FieldByName(QStringLiteral("B"))->AsString();
    return out.join(u' ');
  };
  // A direction in the text makes the dataset sort through an index named SortIndexName, yet
  // IndexFieldNames still returns the text as given.
  c.SetIndexFieldNames(QStringLiteral("A DESC;B"));
  EXPECT_EQ(c.IndexFieldNames(), QStringLiteral("A DESC;B"));
  EXPECT_EQ(c.IndexName(), TQXSClientDataSet::SortIndexName);
  // A descending gives 3, 2, 2, 1, and B ascending settles the tie between the two records with 2,
  // so "a" comes before "y".
  EXPECT_EQ(order(), QStringLiteral("3b 2a 2y 1x"));
  // Directions are also accepted in lower case, and a new order replaces the one in force.
  c.SetIndexFieldNames(QStringLiteral("A asc;B desc"));
  EXPECT_EQ(order(), QStringLiteral("1x 2y 2a 3b"));
  c.SetIndexFieldNames(QStringLiteral("B"));
  EXPECT_EQ(c.IndexFieldNames(), QStringLiteral("B"));
  // A plain field list needs no named index, so the name left from the previous orders must be
  // gone.
  EXPECT_TRUE(c.IndexName().isEmpty());
  EXPECT_EQ(order(), QStringLiteral("2a 3b 1x 2y"));
}

class ClientDataSets : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    // The base class runs first because the statements below already use Db.
    DbTest::SetUp();
    ExecSQLCommandDB(Db,
                     "CREATE TABLE TPEDIDO (CODCOLIGADA SMALLINT NOT NULL, ID INTEGER NOT NULL, "
                     "CLIENTE VARCHAR(30), PRIMARY KEY (CODCOLIGADA, ID))",
                     {});
    // Gives six rows, from "Cliente 1.1" to "Cliente 2.3"; the counts and lists expected by the
    // tests rest on these values.
    for (int c = 1; c <= 2; ++c)
      for (int id = 1; id <= 3; ++id)
        ExecSQLCommandDB(Db, "INSERT INTO TPEDIDO VALUES (:C, :I, :N)",
                         {c, id, QStringLiteral("Cliente %1.%2").arg(c).arg(id)});
    Query = new TQXSQuery(&Owner);
    Query->setObjectName(QStringLiteral("qryPedido"));
    Query->DatabaseName = Db->DatabaseName;
    // The marker is the place where the client's FilterServer text enters the statement.
    Query->SetSQLText(QStringLiteral("SELECT * FROM TPEDIDO /*where*/ ORDER BY CODCOLIGADA, ID"));
    Provider = new TQXSDataSetProvider(&Owner);
    Provider->SetName(QStringLiteral("dspPedido"));
    Provider->SetDataSet(Query);
    Client = new TQXSClientDataSet(&Owner);
    Client->SetProviderName(QStringLiteral("dspPedido"));
  }
  void TearDown() override
  {
    // Owner outlives TearDown, so the three objects are deleted here, each before the one it
    // depends on and all before the base class finishes with the database.
    delete Client;
    delete Provider;
    delete Query;
    DbTest::TearDown();
  }
  // Lists the client's records as "CODCOLIGADA.ID", for example "2.1", in the order shown; it
  // moves the cursor to the end.
  QStringList Ids()
  {
    QStringList out;
    for (Client->First(); !Client->Eof(); Client->Next())
      out << Client->FieldByName(QStringLiteral("CODCOLIGADA"))->AsString() + u'.' +
                 Client->FieldByName(QStringLiteral("ID"))->AsString();
    return out;
  }
  QObject Owner;
  TQXSQuery* Query;
  TQXSDataSetProvider* Provider;
  TQXSClientDataSet* Client;
};

TEST_P(ClientDataSets, EnvelopeCarriesContextFilterAndOwnerDataBothWays)
{
  QStringList seen;
  Client->SetConnectionContext(QStringLiteral("Global.CodColigada=2"));
  Client->FilterServer = QStringLiteral("CODCOLIGADA = 2");
  // Inside the handlers, Owner is the free value that travels with the request and hides the
  // fixture's member of the same name.
  Client->BeforeGetRecords = [](QObject*, QVariant& Owner) { Owner = QStringLiteral("pedido"); };
  Provider->BeforeGetRecords = [&](QObject*, QVariant& Owner) {
    // When the provider's handler runs, the context and filter have already arrived but the
    // statement is not yet expanded, so the marker is still in it.
    seen << Owner.toString() << Provider->ConnectionContext << Provider->FilterServer << Query->SQLText();
    Owner = QStringLiteral("resposta");
  };
  Client->AfterGetRecords = [&](QObject*, QVariant& Owner) { seen << Owner.toString(); };
  // An empty handler is enough: having one assigned is what the client learns as
  // ProviderHasDefaults when it opens.
  Provider->OnGetDefaults = [](TDataSetProvider*, TClientDataSet*) {};
  Client->Open();
  EXPECT_EQ(seen, (QStringList{"pedido", "Global.CodColigada=2", "CODCOLIGADA = 2",
                               "SELECT * FROM TPEDIDO /*where*/ ORDER BY CODCOLIGADA, ID", "resposta"}));
  EXPECT_EQ(Ids(), (QStringList{"2.1", "2.2", "2.3"}));
  // The expansion lasts only for the fetch, so the next request finds the marker in place again.
  EXPECT_EQ(Query->SQLText(), QStringLiteral("SELECT * FROM TPEDIDO /*where*/ ORDER BY CODCOLIGADA, ID"));
  EXPECT_TRUE(Client->ProviderHasDefaults());
}

TEST_P(ClientDataSets, ParametersNamedAfterContextValuesTakeThemWhenOpening)
{
  Query->SetSQLText(QStringLiteral("SELECT * FROM TPEDIDO WHERE CODCOLIGADA = :CODCOLIGADA /*and*/ ORDER BY ID"));
  // The context holds 2 for this name, and that replaces the 1 set here, matching names without
  // regard to case. The marker then adds AND ID > 1, which leaves 2.2 and 2.3.
  Client->Params()->CreateParam(ftInteger, QStringLiteral("CodColigada"))->SetAsInteger(1);
  Client->Params()->CreateParam(ftString, QStringLiteral("CodUsuario"))->SetAsString(QStringLiteral("mestre"));
  Client->SetConnectionContext(QStringLiteral("Global.CodColigada=2\n"));
  Client->FilterServer = QStringLiteral("ID > 1");
  Client->Open();
  EXPECT_EQ(Ids(), (QStringList{"2.2", "2.3"}));
  // The context has no value of this name, so the parameter keeps its own.
  EXPECT_EQ(Client->Params()->ParamByName(QStringLiteral("CodUsuario"))->AsString(), QStringLiteral("mestre"));
}

TEST_P(ClientDataSets, EmptyFilterLeavesTheMarkersAndAnotherVersionIsRefused)
{
  Client->Open();
  // With no filter the marker stays a plain SQL comment, so all six rows arrive.
  EXPECT_EQ(Ids().size(), 6);
  EXPECT_FALSE(Client->ProviderHasDefaults());
  // Builds the request by hand, since its first item is the client's version and a real client
  // would send the matching one.
  QVariant owner = QVariantList{QVariant::fromValue(quint32(0x22000000)), QVariant(), QString(), QString(), QVariant()};
  bool more = false;
  try {
    Provider->GetRecords(-1, true, more, QString(), nullptr, owner);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().contains(
        QStringLiteral("TQXSClientDataSet - versão 22000000\rTQXSDataSetProvider - versão 23042004")));
  }
}

TEST_P(ClientDataSets, NewRecordsTakeTheProvidersDefaults)
{
  int requests = 0;
  Provider->OnGetDefaults = [&](TDataSetProvider* P, TClientDataSet* D) {
    ++requests;
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
    // The key set on the client has reached the provider by the time its handler runs.
    D->FieldByName(QStringLiteral("CLIENTE"))
        ->SetAsString(QStringLiteral("padrão ") + static_cast<TQXSDataSetProvider*>(P)->DefaultsKey);
  };
  Client->SetDefaultsKey(QStringLiteral("A"));
  Client->Open();
  // A read-only field must still take its default, and the flag must be set again afterwards.
  Client->FieldByName(QStringLiteral("CLIENTE"))->ReadOnly = true;
  // Computes ID from CODCOLIGADA, so the result 1 + 9 = 10 is possible only if the defaults are
  // already in the record.
  Client->OnNewRecord = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("ID"))->SetAsInteger(D->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger() + 9);
  };
  Client->Append();
  EXPECT_EQ(Client->FieldByName(QStringLiteral("CLIENTE"))->AsString(), QStringLiteral("padrão A"));
  EXPECT_EQ(Client->FieldByName(QStringLiteral("ID"))->AsInteger(), 10);  // defaults come first
  EXPECT_TRUE(Client->FieldByName(QStringLiteral("CLIENTE"))->ReadOnly);
  Client->Post();
  Client->Append();
  Client->Cancel();
  EXPECT_EQ(requests, 1);  // cached
  // Cached defaults belong to one key, so the new key causes a second request.
  Client->SetDefaultsKey(QStringLiteral("B"));
  Client->Append();
  EXPECT_EQ(Client->FieldByName(QStringLiteral("CLIENTE"))->AsString(), QStringLiteral("padrão B"));
  Client->Cancel();
  // With the cache off, even an unchanged key is asked for again, which makes the third request.
  Client->CacheDefaults = false;
  Client->Append();
  Client->Cancel();
  EXPECT_EQ(requests, 3);
}

TEST_P(ClientDataSets, ApplyRaisesTheLastReconcileErrorBeyondMaxErrors)
{
  Client->FilterServer = QStringLiteral("CODCOLIGADA = 1");
  Client->Open();
  // The key (1, 2) already exists, so the insert breaks the primary key.
  Client->AppendRecord({1, 2, QStringLiteral("repetido")});
  // Zero tolerates no error, so the first one raises; the rejected change stays in the log and can
  // be applied again.
  EXPECT_THROW(Client->ApplyUpdates(0), EDatabaseError);
  EXPECT_FALSE(Client->LastReconcileError.isEmpty());
  EXPECT_EQ(Client->ChangeCount(), 1);
  // With -1 errors never raise here; their number is returned instead.
  EXPECT_EQ(Client->ApplyUpdates(-1), 1);
  // The rejected record must leave the log first, or the next ApplyUpdates(0) would fail on it
  // again.
  Client->CancelUpdates();
  Client->AppendRecord({1, 4, QStringLiteral("novo")});
  EXPECT_EQ(Client->ApplyUpdates(0), 0);
  EXPECT_EQ(Client->ChangeCount(), 0);
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = 1 AND ID = 4", {}, QString()).toString(),
            QStringLiteral("novo"));
}

TEST_P(ClientDataSets, AFailingUpdateErrorHandlerNeverHidesTheError)
{
  // The handler asks for the error to be ignored and then fails itself, so its answer must not
  // count.
  Provider->OnUpdateError = [](QObject*, TDataSet*, EUpdateError&, TUpdateKind, TResolverResponse& R) {
    R = rrIgnore;
    throw Exception(QStringLiteral("falha no tratamento"));
  };
  Client->Open();
  Client->AppendRecord({1, 2, QStringLiteral("repetido")});
  EXPECT_EQ(Client->ApplyUpdates(-1), 1);  // still counted and reconciled
  EXPECT_EQ(Client->ChangeCount(), 1);
  // With this flag the handler's own exception reaches the caller, in place of being counted.
  Provider->RaiseUpdateErrors = true;
  try {
    Client->ApplyUpdates(-1);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("falha no tratamento"));
  }
  // The exception must not leave the provider's transaction open on the shared connection.
  EXPECT_FALSE(Db->InTransaction());
}

TEST_P(ClientDataSets, ChangesGoThroughTheUpdateObjectOfTheSourceQuery)
{
  TQXSUpdateSQL upd;
  // The added 10 here and 20 in the insert mark which statement wrote a row. Parameters starting
  // with OLD_ take the value from before the edit, so the row is found by its original key.
  upd.ModifySQL << QStringLiteral(
      "UPDATE TPEDIDO SET CLIENTE = :CLIENTE, ID = :ID + 10 "
      "WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND ID = :OLD_ID");
  upd.InsertSQL << QStringLiteral(
      "INSERT INTO TPEDIDO (CODCOLIGADA, ID, CLIENTE) VALUES (:CODCOLIGADA, :ID + 20, :CLIENTE)");
  // no statement for deletions: the provider writes them itself
  Query->SetUpdateObject(&upd);
  Client->FilterServer = QStringLiteral("CODCOLIGADA = 1");
  Client->Open();
  Client->Edit();
  Client->FieldByName(QStringLiteral("CLIENTE"))->SetAsString(QStringLiteral("um"));
  Client->Post();
  Client->Next();
  Client->Delete();
  Client->AppendRecord({1, 5, QStringLiteral("cinco")});
  EXPECT_EQ(Client->ApplyUpdates(0), 0);
  // Reads the table itself, because the client's own rows would not show the added numbers.
  auto rows = [&] {
    QStringList out;
    auto q = OpenSQLQueryDB(Db, "SELECT ID, CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = 1 ORDER BY ID", {});
    for (; !q->Eof(); q->Next())
      out << q->Fields(0)->AsString() + u'|' + q->Fields(1)->AsString();
    return out;
  };
  // The edited row goes from 1 to 11, the new one from 5 to 25, row 2 is deleted by the provider's
  // own statement, and row 3 is untouched.
  EXPECT_EQ(rows(), (QStringList{"3|Cliente 1.3", "11|um", "25|cinco"}));
  EXPECT_EQ(upd.DataSet(), Query);

  // A statement of the update object that finds no row is a change by another user.
  ExecSQLCommandDB(Db, "DELETE FROM TPEDIDO WHERE CODCOLIGADA = 1 AND ID = 3", {});
  // The client still holds the row that was just deleted behind its back.
  ASSERT_TRUE(Client->Locate(QStringLiteral("ID"), 3));
  Client->Edit();
  Client->FieldByName(QStringLiteral("CLIENTE"))->SetAsString(QStringLiteral("tres"));
  Client->Post();
  int code = 0;
  Provider->OnUpdateError = [&](QObject*, TDataSet*, EUpdateError& E, TUpdateKind, TResolverResponse&) {
    code = E.ErrorCode();
  };
  EXPECT_EQ(Client->ApplyUpdates(-1), 1);
  EXPECT_EQ(code, DbiErr::UpdateFailed);
  // Neither a new row nor a changed one may come from the failed update.
  EXPECT_EQ(rows(), (QStringList{"11|um", "25|cinco"}));
  EXPECT_EQ(upd.DataSet(), Query);
  // The update object is local and the query outlives it, so the link is cut before it goes out of
  // scope.
  Query->SetUpdateObject(nullptr);
}

TEST_P(ClientDataSets, PreviewDataLetsTheProviderReworkTheChangesBeforeTheyAreApplied)
{
  // The dataset passed in holds the changes, not the table's rows, and what the handler posts
  // there is what gets written.
  Provider->OnPreviewData = [](TDataSetProvider*, TClientDataSet* D) {
    for (D->First(); !D->Eof(); D->Next())
      if (D->UpdateStatus() == usInserted) {
        D->Edit();
        D->FieldByName(QStringLiteral("CLIENTE"))
            ->SetAsString(D->FieldByName(QStringLiteral("CLIENTE"))->AsString().toUpper());
        D->Post();
      }
  };
  // The client has to ask for the preview; the handler itself sits on the provider.
  Client->PreviewData = true;
  Client->FilterServer = QStringLiteral("CODCOLIGADA = 2");
  Client->Open();
  Client->AppendRecord({2, 7, QStringLiteral("minúsculo")});
  EXPECT_EQ(Client->ApplyUpdates(0), 0);
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = 2 AND ID = 7", {}, QString()).toString(),
            QStringLiteral("MINÚSCULO"));
}

TEST_P(ClientDataSets, ApplyOnAFrameworkDatabaseMakesItTheDefaultAndMarksItsSession)
{
  TQXSDatabase qdb;
  qdb.DatabaseName = QStringLiteral("QXSMIDAS");
  qdb.AliasName = AliasName;
  qdb.Open();
  // Moves the query to the new connection by name, so the provider applies there and not on the
  // fixture's Db.
  Query->DatabaseName = qdb.DatabaseName;
  // Cleared first, so that the check below can pass only if the default was set later.
  SetDefaultConnection(nullptr);
  Client->Open();
  Client->Edit();
  Client->FieldByName(QStringLiteral("CLIENTE"))->SetAsString(QStringLiteral("marcado"));
  Client->Post();
  EXPECT_EQ(Client->ApplyUpdates(0), 0);
  EXPECT_EQ(DefaultConnection(), &qdb);
  // The session's mark is read through a PostgreSQL setting, so this part is limited to that
  // server.
  if (IsPostgreSQL()) {
    EXPECT_EQ(ExecSQLValorDB(&qdb, "SELECT current_setting('application_name')", {}, QString()).toString(),
              QStringLiteral("TQXSDataSetProvider"));
  }
  // The local database is destroyed at the end of this test while client and query live on, so
  // both are closed and the default is cleared.
  Client->Close();
  Query->Close();
  SetDefaultConnection(nullptr);
}

TEST_P(ClientDataSets, UpdateDataSetReadsATablesColumnsAndWritesRowsOnItsConnection)
{
  TQXSADOConnection conn;
  // Opens its own connection to the same database, so the checks through Db see only what was
  // really written.
  conn.ConnectionString = BuildADOConnectionString(Db);
  TUpdateDataSet rows(&conn);
  // Takes the columns from the table but no rows, which gives an empty set ready for inserts.
  rows.OpenEmpty(QStringLiteral("TPEDIDO"));
  EXPECT_EQ(rows.FieldCount(), 3);
  EXPECT_EQ(rows.RecordCount(), 0);
  rows.AppendRecord({1, 9, QStringLiteral("gravado")});
  EXPECT_EQ(rows.ApplyUpdates(0), 0);
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = 1 AND ID = 9", {}, QString()).toString(),
            QStringLiteral("gravado"));
  // The values fill :C and :N in order, and leaving out "Cliente 2.1" keeps 2.2 and 2.3.
  rows.Open(QStringLiteral("SELECT * FROM TPEDIDO WHERE CODCOLIGADA = :C AND CLIENTE <> :N ORDER BY ID"),
            {2, QStringLiteral("Cliente 2.1")});
  EXPECT_EQ(rows.RecordCount(), 2);
  rows.AppendRecord({2, 2, QStringLiteral("repetido")});
  EXPECT_THROW(rows.ApplyUpdates(0), EDatabaseError);
  // The argument must be a table name; text carrying a second statement raises an error.
  EXPECT_THROW(rows.OpenEmpty(QStringLiteral("TPEDIDO; DELETE FROM TPEDIDO")), EDatabaseError);
}

// GoogleTest runs the TEST_P bodies only through an instantiation, so without this line none of
// the database tests would run.
QX_INSTANTIATE_DB_TEST(ClientDataSets);

TEST(DCOMConnection, AMissingServerLibraryIsNamedInTheMessage)
{
  TQXSClientDataSet c;
  // The library name is the part before the dot, here QXServer, with ".dll" added.
  c.ServerName = QStringLiteral("QXServer.Financeiro");
  try {
    c.Open();
    FAIL();
  } catch (const Exception& e) {
    // Only the start is compared, because the text after "Erro: " comes from the failed load
    // itself.
    EXPECT_TRUE(e.Message().startsWith(
        QStringLiteral("Ocorreu um erro ao tentar instanciar QXServer.dll.\n"
                       "Verifique se esta DLL está instalada e devidamente registrada.\n\nErro: ")));
  }
  // A name without a dot gives an empty library part, so only ".dll" is left in the message.
  EXPECT_EQ(DCOMConnectionErrorText(QStringLiteral("SemPonto"), QStringLiteral("x")),
            QStringLiteral("Ocorreu um erro ao tentar instanciar .dll.\nVerifique se esta DLL está instalada e "
                           "devidamente registrada.\n\nErro: x"));
}

}  // namespace
