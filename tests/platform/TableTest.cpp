/*
 * Runs tables and a stored procedure against the database of the PedidoDb fixture. The helpers
 * bind a closed table to the fixture's alias and turn a walk over a dataset into strings such as
 * "1|2", so one comparison covers both row order and content. The tests lean on the rows the
 * fixture supplies, six in TPEDIDO and twelve in TITEM, and on their key order, so a change to
 * those rows changes the expected values here.
 */
#include "PedidoDb.h"
#include "db/StoredProcRegistry.h"
#include "db/TDataSource.h"
#include "db/TParams.h"
#include "db/TStoredProc.h"
#include "db/TTable.h"
#include <gtest/gtest.h>

namespace {

class TableDb : public PedidoDb {
protected:
  // The table is returned closed, so a test can still set its range, master or ReadOnly before
  // Open.
  std::unique_ptr<TTable> Table(const char* Name)
  {
    auto t = std::make_unique<TTable>();
    t->DatabaseName = AliasName;
    t->TableName = QString::fromUtf8(Name);
    return t;
  }
  // Leaves the cursor at Eof, so a test that needs a certain record must position the dataset
  // again afterwards.
  QStringList Walk(TDataSet& Ds, const char* Fields)
  {
    QStringList out;
    QList<TField*> fields;
    Ds.GetFieldList(fields, QString::fromUtf8(Fields));
    for (Ds.First(); !Ds.Eof(); Ds.Next()) {
      QStringList cols;
      for (TField* f : fields)
        cols << f->AsString();
      out << cols.join(u'|');
    }
    return out;
  }
};

TEST_P(TableDb, ReadsInIndexOrderAndWritesByPrimaryKey)
{
  auto t = Table("TPEDIDO");
  t->Open();
  EXPECT_EQ(t->RecordCount(), 6);
  ASSERT_EQ(t->IndexDefs()->Count(), 1);
  EXPECT_EQ(t->IndexDefs()->Items(0).Fields, QStringLiteral("CODCOLIGADA;ID"));
  EXPECT_TRUE(t->IndexDefs()->Items(0).Options & ixPrimary);
  EXPECT_EQ(t->IndexFieldCount(), 2);
  EXPECT_EQ(t->IndexFields(1)->FieldName, QStringLiteral("ID"));
  EXPECT_EQ(Walk(*t, "CODCOLIGADA;ID").mid(0, 4), (QStringList{"1|1", "1|2", "1|3", "2|1"}));

  // The strings still show CODCOLIGADA first, but ID now leads the sort, which puts 2|1 ahead of
  // 1|2.
  t->SetIndexFieldNames(QStringLiteral("ID;CODCOLIGADA"));
  EXPECT_EQ(Walk(*t, "CODCOLIGADA;ID").mid(0, 3), (QStringList{"1|1", "2|1", "1|2"}));

  // Live writes, and a filter applied on top.
  t->SetIndexFieldNames(QString());
  // Key values follow the fields of the current index. With the index names cleared the primary
  // key order is back, so this means CODCOLIGADA 2, ID 1; under the order used above it would mean
  // ID 2, CODCOLIGADA 1.
  ASSERT_TRUE(t->FindKey({2, 1}));
  t->Edit();
  t->FieldByName(QStringLiteral("CLIENTE"))->SetAsString(QStringLiteral("Pedreira Norte"));
  t->Post();
  t->Append();
  t->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(2);
  t->FieldByName(QStringLiteral("ID"))->SetAsInteger(4);
  t->Post();
  ASSERT_TRUE(t->FindKey({1, 3}));
  t->Delete();
  // Read back through a separate query to show that the writes reached the database: 1|3 is gone,
  // and 2|4 ends in an empty string because CLIENTE was not assigned.
  EXPECT_EQ(Rows("SELECT CODCOLIGADA, ID, CLIENTE FROM TPEDIDO WHERE ID IN (1, 3, 4) ORDER BY CODCOLIGADA, ID"),
            (QStringList{"1|1|Cliente 1.1", "2|1|Pedreira Norte", "2|3|Cliente 2.3", "2|4|"}));
  // The asterisk stands for any ending, so only the row renamed above passes.
  t->SetFilter(QStringLiteral("CLIENTE = 'Pedreira*'"));
  t->SetFiltered(true);
  EXPECT_EQ(t->RecordCount(), 1);

  auto ro = Table("TPEDIDO");
  ro->ReadOnly = true;
  ro->Open();
  EXPECT_FALSE(ro->CanModify());
  EXPECT_THROW(ro->Edit(), EDatabaseError);
}

TEST_P(TableDb, KeysFindExactAndNearestRecords)
{
  auto t = Table("TITEM");
  t->Open();
  EXPECT_TRUE(t->FindKey({2, 3, 2}));
  EXPECT_EQ(t->FieldByName(QStringLiteral("PRODUTO"))->AsString(), QStringLiteral("P2"));
  EXPECT_FALSE(t->FindKey({2, 9, 1}));
  EXPECT_EQ(t->FieldByName(QStringLiteral("ID"))->AsInteger(), 3);  // no move

  // From here until GotoKey the field assignments fill the search key and do not edit the current
  // record.
  t->SetKey();
  EXPECT_EQ(t->State(), dsSetKey);
  t->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
  t->FieldByName(QStringLiteral("ID"))->SetAsInteger(2);
  EXPECT_TRUE(t->GotoKey());  // a partial key: the first record of it
  EXPECT_EQ(t->FieldByName(QStringLiteral("SEQ"))->AsInteger(), 1);
  EXPECT_EQ(t->State(), dsBrowse);

  // No item 1|2|9 exists, so the search stops at the next higher key, 1|3|1.
  t->FindNearest({1, 2, 9});
  EXPECT_EQ(t->FieldByName(QStringLiteral("ID"))->AsInteger(), 3);
  t->FindNearest({9});
  EXPECT_TRUE(t->Eof());

  t->SetKey();
  t->FieldByName(QStringLiteral("ID"))->SetAsInteger(1);
  t->Cancel();  // leaving the key state changes nothing
  EXPECT_EQ(t->State(), dsBrowse);
  EXPECT_EQ(t->RecordCount(), 12);
}

TEST_P(TableDb, RangeRestrictsTheRowsToAKeyInterval)
{
  auto t = Table("TITEM");
  t->SetRange({1}, {1});  // set before opening
  t->Open();
  // CODCOLIGADA 1 has one item for ID 1, two for ID 2 and three for ID 3: 6 of the 12 rows.
  EXPECT_EQ(t->RecordCount(), 6);

  struct Case {
    QVariantList start, end;
    QStringList rows;
  };
  // Both bounds are inclusive and compared from the first field on. Between 1|2|2 and 2|1|1 the
  // row 1|3|1 is in, although its SEQ is below 2, because ID 3 already exceeds ID 2. A bound with
  // fewer values than the index takes in the rows that share them.
  const Case cases[] = {
      {{1, 2}, {1, 2}, {"1|2|1", "1|2|2"}},
      {{1, 2, 2}, {2, 1, 1}, {"1|2|2", "1|3|1", "1|3|2", "1|3|3", "2|1|1"}},  // one key, not field by field
      {{2, 3}, {}, {"2|3|1", "2|3|2", "2|3|3"}},  // no end
      {{}, {1, 1}, {"1|1|1"}},  // no start
  };
  for (const Case& c : cases) {
    t->SetRange(c.start, c.end);
    EXPECT_EQ(Walk(*t, "CODCOLIGADA;ID;SEQ"), c.rows);
  }

  // key searches see only the range; cancelling or closing lifts it
  t->SetRange({1, 2}, {1, 2});
  EXPECT_FALSE(t->FindKey({1, 3, 1}));
  EXPECT_TRUE(t->FindKey({1, 2, 2}));
  t->CancelRange();
  EXPECT_EQ(t->RecordCount(), 12);
  t->SetRange({2}, {2});
  t->Close();
  t->Open();
  EXPECT_FALSE(t->RangeActive());
  EXPECT_EQ(t->RecordCount(), 12);
  // TITEM is keyed by three fields, so a fourth value has nothing to match and is refused.
  EXPECT_THROW(t->SetRange({1, 1, 1, 1}, {1, 1, 1, 1}), EDatabaseError);
}

TEST_P(TableDb, DetailTableFollowsItsMasterAndFillsNewRecords)
{
  auto master = Table("TPEDIDO");
  // Declared between the two tables, so that at the end of the test the detail is destroyed first,
  // then the source, then the master.
  TDataSource src;
  src.SetDataSet(master.get());
  auto detail = Table("TITEM");
  detail->SetMasterSource(&src);
  detail->SetMasterFields(QStringLiteral("CODCOLIGADA;ID"));
  master->Open();
  detail->Open();
  EXPECT_EQ(detail->RecordCount(), 1);
  // Two steps on from 1|1 stands 1|3; the detail follows without being reopened.
  master->MoveBy(2);
  EXPECT_EQ(Walk(*detail, "ID;SEQ"), (QStringList{"3|1", "3|2", "3|3"}));
  detail->Append();
  // The link fields of the new record come from the master's current row, which leaves only SEQ to
  // be filled in.
  EXPECT_EQ(detail->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(), 1);
  EXPECT_EQ(detail->FieldByName(QStringLiteral("ID"))->AsInteger(), 3);
  detail->FieldByName(QStringLiteral("SEQ"))->SetAsInteger(4);
  detail->Post();
  // Next reaches 2|1 with its single item; going back to 1|3 finds its three items plus the one
  // just posted.
  master->Next();
  EXPECT_EQ(detail->RecordCount(), 1);
  master->Prior();
  EXPECT_EQ(detail->RecordCount(), 4);

  QList<TField*> m, d;
  // The two lists match by position: m.at(0) is the master's field for d.at(0).
  detail->GetDetailLinkFields(m, d);
  ASSERT_EQ(d.size(), 2);
  EXPECT_EQ(d.at(1)->FieldName, QStringLiteral("ID"));
  EXPECT_EQ(m.at(0)->DataSet(), master.get());
}

// A table whose name reaches the engine through the hook.
class TAliasedTable : public TTable {
protected:
  // The test sets "tpedido" and "codcoligada = 2" in lower case; the engine receives both in upper
  // case, while the properties keep what was set.
  QString EngineTableName() const override { return TableName.toUpper(); }
  QString EngineFilterText() const override { return Filter().toUpper(); }
};

TEST_P(TableDb, EngineHooksForTableNameAndFilter)
{
  TAliasedTable t;
  t.DatabaseName = AliasName;
  t.TableName = QStringLiteral("tpedido");
  t.SetFilter(QStringLiteral("codcoligada = 2"));
  t.SetFiltered(true);
  t.Open();
  EXPECT_EQ(t.RecordCount(), 3);
  EXPECT_EQ(t.IndexDefs()->Count(), 1);
}

TEST_P(TableDb, StoredProcedureRunsItsRoutineOnTheDatabase)
{
  // The routine gets its parameters by position, and what it writes to p[1] comes back in @TOTAL:
  // 6 items counted plus the 100 passed in make 106. The call below finds it despite the "dbo."
  // prefix and the lower case.
  RegisterStoredProc(QStringLiteral("SP_TOTALITENS"), [](TDatabase& db, const QString&, QList<TSqlValue>& p) {
    TQuery q;
    q.DatabaseName = db.DatabaseName;
    q.SetSQLText(QStringLiteral("SELECT COUNT(*) FROM TITEM WHERE CODCOLIGADA = :C"));
    q.Params()->Items(0)->SetValue(p[0].Value);
    q.Open();
    p[1].Value = q.Fields(0)->AsInteger() + p[1].Value.toInt();
  });
  TStoredProc sp;
  sp.DatabaseName = AliasName;
  sp.StoredProcName = QStringLiteral("dbo.sp_totalitens");
  sp.Params()->CreateParam(ftInteger, QStringLiteral("@CODCOLIGADA"), ptInput)->SetAsInteger(2);
  sp.Params()->CreateParam(ftInteger, QStringLiteral("@TOTAL"), ptInputOutput)->SetAsInteger(100);
  sp.ExecProc();
  EXPECT_EQ(sp.ParamByName(QStringLiteral("@TOTAL"))->AsInteger(), 106);
  EXPECT_EQ(sp.ParamByName(QStringLiteral("@TOTAL"))->DataType, ftInteger);
  EXPECT_EQ(sp.ParamByName(QStringLiteral("@CODCOLIGADA"))->AsInteger(), 2);
  // Registering a null routine withdraws the name, after which both ExecProc and Open raise an
  // error.
  RegisterStoredProc(QStringLiteral("SP_TOTALITENS"), nullptr);
  EXPECT_THROW(sp.ExecProc(), EDatabaseError);
  EXPECT_THROW(sp.Open(), EDatabaseError);
}

QX_INSTANTIATE_DB_TEST(TableDb);

}  // namespace
