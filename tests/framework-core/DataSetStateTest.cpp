/*
 * These tests check that a dataset's handlers, filter, controls, position and field flags can be
 * set aside during an operation and then put back, and that a record can be compared with its
 * stored row. The first tests run on an in-memory client dataset built by Memory: they save into a
 * state object, act on the dataset, restore from the same object and look at the effect.
 * DataSetStateDb repeats the idea against a real table, TMOV, with the global database settings
 * pointed at the fixture's connection while a test runs. Save must come before restore, since
 * restore takes what it needs from the state object.
 */
#include "DbFixture.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSDataSetState.h"
#include "UiScript.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include <gtest/gtest.h>

namespace {

// Builds an open client dataset with an integer ID and a 20-character NOME, positioned on the
// first of the given rows. The caller owns it.
std::unique_ptr<TClientDataSet> Memory(const QList<QVariantList>& Rows)
{
  auto ds = std::make_unique<TClientDataSet>();
  ds->SetName(QStringLiteral("cdsItens"));
  ds->FieldDefs()->Add(QStringLiteral("ID"), ftInteger);
  ds->FieldDefs()->Add(QStringLiteral("NOME"), ftString, 20);
  ds->CreateDataSet();
  for (const QVariantList& r : Rows)
    ds->AppendRecord(r);
  // Appended rows count as changes until they are merged into the base data. Without this,
  // HasPendingUpdates would be true before a test had changed anything, and discarding updates
  // would take the starting rows away too.
  ds->MergeChangeLog();
  ds->First();
  return ds;
}

TEST(DataSetState, HandlersAreHeldOffAndGivenBackBeforePostOnlyWhenAsked)
{
  // With false, BeforePost keeps firing while the state is saved; with true it is held off with
  // the rest. The restore call gets the same flag as the save.
  for (bool includeBeforePost : {false, true}) {
    auto ds = Memory({{1, "a"}, {2, "b"}});
    QStringList calls;
    auto log = [&](const char* Name) { return [&calls, Name](TDataSet*) { calls << QString::fromLatin1(Name); }; };
    ds->AfterInsert = log("AfterInsert");
    ds->AfterEdit = log("AfterEdit");
    ds->AfterPost = log("AfterPost");
    ds->AfterScroll = log("AfterScroll");
    ds->BeforeEdit = log("BeforeEdit");
    ds->BeforeScroll = log("BeforeScroll");
    ds->BeforePost = log("BeforePost");
    ds->AfterCancel = log("AfterCancel");  // never held off

    TItensDataSetProps state;
    SaveDataSetState(state, ds.get(), true, false, includeBeforePost);
    // Six handlers are held off by default and BeforePost makes the seventh. The filter is saved
    // here too but adds nothing to the count.
    EXPECT_EQ(state.Count(), includeBeforePost ? 7 : 6);
    // A handler is stored under the dataset's name followed by the event name in capitals, so
    // cdsItens and AfterInsert give cdsItensAFTERINSERT.
    EXPECT_TRUE(state.Find(QStringLiteral("cdsItensAFTERINSERT")));
    // These steps scroll, edit twice, post once and cancel once. With everything else held off,
    // that leaves one BeforePost from the single Post, if it was not asked for, and one
    // AfterCancel.
    ds->Next();
    ds->Edit();
    ds->Post();
    ds->Edit();
    ds->Cancel();
    const QStringList during =
        includeBeforePost ? QStringList{"AfterCancel"} : QStringList{"BeforePost", "AfterCancel"};
    EXPECT_EQ(calls, during) << includeBeforePost;

    calls.clear();
    // After the restore the same kinds of steps must fire in their usual order, and BeforePost
    // must be back whether or not it was held off.
    RestoreDataSetState(state, ds.get(), true, includeBeforePost);
    ds->Prior();
    ds->Edit();
    ds->Post();
    EXPECT_EQ(calls, (QStringList{"BeforeScroll", "AfterScroll", "BeforeEdit", "AfterEdit", "BeforePost", "AfterPost"}))
        << includeBeforePost;
  }
}

// Restoring finds each handler under the name it was saved with without comparing names
// regardless of case; a dataset or field renamed in another case still gets its own back, and
// a name saved again in another case keeps the first.
TEST(DataSetState, HandlersFoundByTheirNameAndWithoutRegardToCase)
{
  // The first pass restores under unchanged names, the second after renaming both the dataset and
  // the field in another case.
  for (bool renomeia : {false, true}) {
    auto ds = Memory({{1, "a"}, {2, "b"}});
    TField* nome = ds->FieldByName("NOME");
    int posts = 0, mudancas = 0;
    ds->AfterPost = [&](TDataSet*) { ++posts; };
    nome->OnChange = [&](TField*) { ++mudancas; };
    TItensDataSetProps state;
    SaveDataSetState(state, ds.get(), false, false, true);
    SaveFieldOnChange(state, nome);
    // This name differs from the saved cdsItensAFTERPOST in case alone, so the add must be
    // ignored. The dataset gives seven entries and the field one, hence a count of 8 rather than
    // 9, and Value1 is still not the 1 passed here.
    state.Add(QStringLiteral("CDSITENSafterpost"), std::make_unique<TClasseDefEventos>(1, 2));
    EXPECT_EQ(state.Count(), 8);
    EXPECT_FALSE(state.Find(QStringLiteral("CDSITENSAFTERPOST"))->Value1);
    if (renomeia) {
      ds->SetName(QStringLiteral("CDSITENS"));
      nome->FieldName = QStringLiteral("Nome");
    }
    // The counter is shared by all state objects and the lookups above may have raised it, so it
    // is read just before the restore and compared as a difference.
    const quint64 antes = TItensDataSetProps::ComparacoesSemCaixa();
    RestoreDataSetState(state, ds.get(), false, true);
    RestoreFieldOnChange(state, nome);
    // Unchanged names must be found without a single case-insensitive comparison; renamed ones
    // must have needed at least one.
    EXPECT_EQ(TItensDataSetProps::ComparacoesSemCaixa() > antes, renomeia);
    ds->Edit();
    nome->SetAsString(QStringLiteral("c"));
    ds->Post();
    EXPECT_EQ(posts, 1) << renomeia;
    EXPECT_EQ(mudancas, 1) << renomeia;
    // A field's handler is stored under the field's name, not the dataset's, so nothing answers to
    // this one. The next line shows that two spellings lead to the same entry.
    EXPECT_EQ(state.Find(QStringLiteral("cdsitensonchange")), nullptr);
    EXPECT_EQ(state.Find(QStringLiteral("nomeonchange")), state.Find(QStringLiteral("NOMEONCHANGE")));
  }
}

TEST(DataSetState, FilterControlsAndPosition)
{
  // The first four flags are the setup and what is asked of save and restore; the last three are
  // what must hold between the two calls and after them.
  struct Case {
    bool filtered, saveFilter, restoreFilter, controlsOff;
    bool filteredDuring, filteredAfter, controlsOffAfter;
  } cases[] = {
      {true, true, true, false, false, true, false},
      {true, true, false, false, false, false, false},  // switched off and left off
      {true, false, true, false, true, true, false},  // not asked: the filter stays
      {false, true, true, false, false, false, false},  // nothing to switch on again
      {false, true, true, true, false, false, true},  // disabled before: stays disabled
  };
  for (const auto& c : cases) {
    auto ds = Memory({{1, "a"}, {2, "b"}, {3, "c"}});
    // The filter leaves IDs 2 and 3, so Last stops on ID 3 whether the filter is on or off.
    ds->SetFilter(QStringLiteral("ID > 1"));
    ds->SetFiltered(c.filtered);
    if (c.controlsOff)
      ds->DisableControls();
    ds->Last();
    TItensDataSetProps state;
    SaveDataSetState(state, ds.get(), c.saveFilter, true, false);
    EXPECT_EQ(ds->Filtered(), c.filteredDuring);
    EXPECT_TRUE(ds->ControlsDisabled());
    // Moves off ID 3 so that the position check after the restore means something. With the filter
    // switched off this lands on ID 1, a row the filter hides again once it is back on.
    ds->First();
    RestoreDataSetState(state, ds.get(), c.restoreFilter, false);
    EXPECT_EQ(ds->Filtered(), c.filteredAfter);
    EXPECT_EQ(ds->ControlsDisabled(), c.controlsOffAfter);
    EXPECT_EQ(ds->FieldByName("ID")->AsInteger(), 3);
    // Saving may switch the filter off but must leave its text alone, even when the filter is not
    // switched on again.
    EXPECT_EQ(ds->Filter(), QStringLiteral("ID > 1"));
  }
}

TEST(DataSetState, FieldFlagsAndChangeHandler)
{
  auto ds = Memory({{1, "a"}});
  TField* id = ds->FieldByName("ID");
  TField* nome = ds->FieldByName("NOME");
  id->ReadOnly = true;
  nome->Required = true;
  TStatusReadOnly readOnly, required;
  SaveFieldsReadOnly(ds.get(), readOnly);
  SaveFieldsRequired(ds.get(), required);
  // The saved list holds one flag per field in field order, here ID and then NOME. Saving also
  // clears the flag on the fields, which the next checks confirm.
  EXPECT_EQ(readOnly, TStatusReadOnly({true, false}));
  EXPECT_EQ(required, TStatusReadOnly({false, true}));
  EXPECT_FALSE(id->ReadOnly);
  EXPECT_FALSE(nome->Required);
  // Forces Required on both fields, so the restore has to clear it on ID as well as keep it on
  // NOME.
  SetFieldsRequired(ds.get(), true);
  EXPECT_TRUE(id->Required);
  RestoreFieldsReadOnly(ds.get(), readOnly);
  RestoreFieldsRequired(ds.get(), required);
  EXPECT_TRUE(id->ReadOnly);
  EXPECT_FALSE(id->Required);
  EXPECT_TRUE(nome->Required);

  int changes = 0;
  nome->OnChange = [&](TField*) { ++changes; };
  TItensDataSetProps state;
  SaveFieldOnChange(state, nome);
  EXPECT_TRUE(state.Find(QStringLiteral("NOMEONCHANGE")));
  // The dataset stays in edit from here to the end: the first assignment must not reach the
  // handler, and the second, after the restore, must reach it once.
  ds->Edit();
  nome->SetAsString(QStringLiteral("b"));
  EXPECT_EQ(changes, 0);
  RestoreFieldOnChange(state, nome);
  nome->SetAsString(QStringLiteral("c"));
  EXPECT_EQ(changes, 1);
}

TEST(DataSetState, CountAndDiscardOnAClientDataSet)
{
  auto ds = Memory({{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}});
  ds->SetFilter(QStringLiteral("ID <> 2"));
  ds->SetFiltered(true);
  ds->Last();
  // The filter leaves IDs 1, 3 and 4, so one step back from the last is ID 3. Counting must give
  // 3, return to that row and leave the controls enabled.
  ds->Prior();  // ID 3
  EXPECT_EQ(CountDataSetRecords(ds.get()), 3);
  EXPECT_EQ(ds->FieldByName("ID")->AsInteger(), 3);
  EXPECT_FALSE(ds->ControlsDisabled());

  EXPECT_TRUE(IsCachedDataSet(ds.get()));
  EXPECT_FALSE(HasPendingUpdates(ds.get()));
  int posts = 0;
  ds->AfterPost = [&](TDataSet*) { ++posts; };
  // Makes one change of each kind, an edit of ID 3 and a new ID 9, so that discarding has to undo
  // both.
  ds->Edit();
  ds->FieldByName("NOME")->SetAsString(QStringLiteral("mudado"));
  ds->Post();
  ds->Append();
  ds->FieldByName("ID")->SetAsInteger(9);
  ds->Post();
  EXPECT_TRUE(HasPendingUpdates(ds.get()));
  DiscardUpdates(ds.get());
  EXPECT_FALSE(HasPendingUpdates(ds.get()));
  EXPECT_TRUE(ds->Filtered());
  EXPECT_EQ(CountDataSetRecords(ds.get()), 3);
  ASSERT_TRUE(ds->Locate(QStringLiteral("ID"), 3));
  EXPECT_EQ(ds->FieldByName("NOME")->AsString(), QStringLiteral("c"));
  // The two posts above account for both calls: discarding must not fire AfterPost, nor lose the
  // handler.
  EXPECT_EQ(posts, 2);
  EXPECT_TRUE(ds->AfterPost);

  // A closed dataset counts as neither cached nor pending, and discarding on it must do nothing
  // rather than raise.
  ds->Close();
  EXPECT_FALSE(IsCachedDataSet(ds.get()));
  EXPECT_FALSE(HasPendingUpdates(ds.get()));
  EXPECT_NO_THROW(DiscardUpdates(ds.get()));
}

// Gives the database tests a TMOV table with two rows and makes the fixture's connection the
// default for helpers that take no database argument.
class DataSetStateDb : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    DbTest::SetUp();
    PlenorbQX()->Database = Db;
    // The old name has to be kept before the next line overwrites it, because TearDown puts it
    // back for tests that run later in the same process.
    FSavedName = DefaultDatabaseName;
    DefaultDatabaseName = Db->DatabaseName;
    Exec(
        "CREATE TABLE TMOV (CODCOLIGADA SMALLINT NOT NULL, IDMOV INTEGER NOT NULL, NUMEROMOV VARCHAR(35), "
        "DATAEMISSAO TIMESTAMP, VALOR NUMERIC(15,2), HISTORICO TEXT, PRIMARY KEY (CODCOLIGADA, IDMOV))");
    Exec("INSERT INTO TMOV VALUES (1, 10, '000010', '2024-03-05 10:00:00', 150.25, 'texto')");
    Exec("INSERT INTO TMOV VALUES (1, 11, 'O''Brien', '2024-03-06 00:00:00', 1, NULL)");
  }
  void TearDown() override
  {
    // The globals are reset before the base class tears down, so they do not go on naming this
    // test's database.
    DefaultDatabaseName = FSavedName;
    PlenorbQX()->Database = nullptr;
    DbTest::TearDown();
  }
  void Exec(const char* Sql) { ExecSQLCommandDB(Db, QString::fromUtf8(Sql), {}); }
  // Opens the movement with the given IDMOV in company 1. Cached updates are chosen before Open;
  // with them on, a post stays in the query and the table keeps its old row.
  std::unique_ptr<TQXSQuery> Movement(int Id, bool Cached = false)
  {
    auto q = CreateSQLQueryDB(Db, "SELECT * FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = :ID", {Id});
    q->SetCachedUpdates(Cached);
    q->Open();
    return q;
  }
  // The table's primary key, by which the comparisons find the stored row.
  const QStringList Keys{QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV")};

private:
  QString FSavedName;
};

TEST_P(DataSetStateDb, TheRecordOnScreenAgainstItsStoredRow)
{
  auto mov = Movement(10, true);
  EXPECT_TRUE(CompareDataSetRecords(mov.get(), "TMOV", Keys));

  // Within a millionth of a day the time is the same; a memo difference does not count.
  mov->Edit();
  // A millionth of a day is 86.4 ms, so 43 ms still counts as equal while the 200 ms used further
  // down does not.
  mov->FieldByName("DATAEMISSAO")->SetAsDateTime(QDateTime(QDate(2024, 3, 5), QTime(10, 0)).addMSecs(43));
  mov->FieldByName("HISTORICO")->SetAsString(QStringLiteral("outro texto"));
  mov->Post();
  EXPECT_TRUE(CompareDataSetRecords(mov.get(), "TMOV", Keys));
  mov->Edit();
  mov->FieldByName("DATAEMISSAO")->SetAsDateTime(QDateTime(QDate(2024, 3, 5), QTime(10, 0)).addMSecs(200));
  mov->Post();
  EXPECT_FALSE(CompareDataSetRecords(mov.get(), "TMOV", Keys));
  // Drops the cached edits so that the next comparison differs by the other user's change alone.
  mov->CancelUpdates();

  // Someone else changed the row meanwhile.
  Exec("UPDATE TMOV SET VALOR = 150.26 WHERE IDMOV = 10");
  EXPECT_FALSE(CompareDataSetRecords(mov.get(), "TMOV", Keys));
  // VALOR differs by now but is not in the list, and NAOEXISTE, which the dataset itself lacks, is
  // passed over. Naming VALOR on the next line makes the comparison fail.
  EXPECT_TRUE(CompareDataSetFields(mov.get(), "TMOV", Keys, {"NUMEROMOV", "NAOEXISTE", "DATAEMISSAO"}));
  EXPECT_FALSE(CompareDataSetFields(mov.get(), "TMOV", Keys, {"NUMEROMOV", "VALOR"}));

  // A quote in a string key is a value, not SQL.
  auto quoted = CreateSQLQueryDB(Db, "SELECT * FROM TMOV WHERE NUMEROMOV = 'O''Brien'", {});
  quoted->Open();
  EXPECT_TRUE(CompareDataSetRecords(quoted.get(), "TMOV", {"CODCOLIGADA", "NUMEROMOV"}));
}

// A field that reads another column under the name of one of the table's columns (the first
// of a name wins) is not compared with that column; the others still are.
TEST_P(DataSetStateDb, AFieldReadFromAnotherColumnIsNotCompared)
{
  auto mov = CreateSQLQueryDB(Db, "SELECT M.HISTORICO AS NUMEROMOV, M.* FROM TMOV M WHERE M.IDMOV = 10", {});
  mov->Open();
  // Makes sure NUMEROMOV really reads the text of HISTORICO. Compared with the stored '000010' it
  // would differ, so the check below can pass just because the field is left out.
  ASSERT_EQ(mov->FieldByName("NUMEROMOV")->AsString(), QStringLiteral("texto"));
  EXPECT_TRUE(CompareDataSetRecords(mov.get(), "TMOV", Keys));
  Exec("UPDATE TMOV SET VALOR = 150.26 WHERE IDMOV = 10");
  EXPECT_FALSE(CompareDataSetRecords(mov.get(), "TMOV", Keys));
}

TEST_P(DataSetStateDb, NoStoredRowAndFailures)
{
  auto mov = Movement(10, true);
  mov->Edit();
  mov->FieldByName("IDMOV")->SetAsInteger(99);
  mov->Post();
  EXPECT_TRUE(CompareDataSetRecords(mov.get(), "TMOV", Keys));  // new key not yet applied
  // Opened without cached updates and before the delete, so it still shows a row the table has
  // lost. Here a missing row means false, unlike the pending key change above.
  auto plain = Movement(10);
  Exec("DELETE FROM TMOV WHERE IDMOV = 10");
  EXPECT_FALSE(CompareDataSetRecords(plain.get(), "TMOV", Keys));

  // A field the stored row lacks: the message, and false.
  auto joined = CreateSQLQueryDB(Db, "SELECT M.*, 'x' AS EXTRA FROM TMOV M WHERE IDMOV = 11", {});
  joined->Open();
  qxui::Script script;
  // Prepares the answer to the message box before the call that shows it. EXTRA is a field of the
  // dataset with no column in the table, which is reported, while a name the dataset lacks is
  // passed over.
  script.Answer(mrOk, QStringLiteral("Impossível comparar registros. Campo EXTRA não encontrado."));
  EXPECT_FALSE(CompareDataSetFields(joined.get(), "TMOV", Keys, {"NUMEROMOV", "EXTRA"}));
  // An unknown table is not turned into a false result: the database error reaches the caller.
  EXPECT_THROW(CompareDataSetRecords(joined.get(), "TMOVX", Keys), EDatabaseError);
}

TEST_P(DataSetStateDb, KeySelectBindsTheKeysAndDatasetsTakeTheDatabase)
{
  auto mov = Movement(11);
  QVariantList values;
  // The values come back in the order of the key names and stay out of the SQL text, so the quote
  // in O'Brien needs no escaping.
  EXPECT_EQ(BuildKeySelect(mov.get(), "TMOV", {"CODCOLIGADA", "NUMEROMOV"}, values),
            QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA = :CODCOLIGADA AND NUMEROMOV = :NUMEROMOV "));
  ASSERT_EQ(values.size(), 2);
  EXPECT_EQ(values.at(1), QVariant(QStringLiteral("O'Brien")));
  EXPECT_EQ(GetColumnDataType("TMOV", "NUMEROMOV"), 1);
  EXPECT_EQ(GetColumnDataType("TMOV", "HISTORICO"), 16);

  // The query and the table are owned by this object and are destroyed with it at the end of the
  // test.
  QObject module;
  auto* a = new TQXSQuery(&module);
  auto* b = new TQXSTable(&module);
  SetDataModuleDatabase(&module);
  EXPECT_EQ(a->DatabaseName, Db->DatabaseName);
  EXPECT_EQ(b->DatabaseName, Db->DatabaseName);

  auto cached = Movement(11, true);
  auto other = Movement(11);
  EXPECT_TRUE(IsCachedDataSet(cached.get()));
  EXPECT_FALSE(IsCachedDataSet(other.get()));
  EXPECT_FALSE(HasPendingUpdates(cached.get()));
  cached->Edit();
  // VALOR is stored as 1, so reading 1 again after the discard shows that the old value came back.
  cached->FieldByName("VALOR")->SetAsInteger(2);
  cached->Post();
  EXPECT_TRUE(HasPendingUpdates(cached.get()));
  DiscardUpdates(cached.get());
  EXPECT_FALSE(HasPendingUpdates(cached.get()));
  EXPECT_EQ(cached->FieldByName("VALOR")->AsInteger(), 1);

  TField* hist = cached->FieldByName("HISTORICO");
  // The last argument chooses the column the field is tied to: 1 gives HISTORICOLONGO and 2 gives
  // HISTORICOCURTO.
  SetHistoricoOrigin(hist, "TMOV", 1);
  EXPECT_EQ(hist->Origin, QStringLiteral("TMOV.HISTORICOLONGO"));
  SetHistoricoOrigin(hist, "TMOV", 2);
  EXPECT_EQ(hist->Origin, QStringLiteral("TMOV.HISTORICOCURTO"));

  // A null entry in the list must be skipped, and the open query must still be open afterwards.
  RefreshOpenDataSets({other.get(), nullptr});
  EXPECT_TRUE(other->Active());
}

QX_INSTANTIATE_DB_TEST(DataSetStateDb);

}  // namespace
