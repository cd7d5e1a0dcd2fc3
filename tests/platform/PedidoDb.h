/*
 * Gives database tests a fixture with two small related tables, filled anew before each test, and
 * short helpers to run SQL against them. Exec writes straight through the connection Db, while
 * Value, Query and Rows read through a TQuery bound to the same database by AliasName.
 */
#pragma once
#include "DbFixture.h"
#include "MemDataSet.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "db/postgresql/PgBackend.h"
#include "db/sqlite/SqliteBackend.h"
#include "core/Currency.h"
#include <memory>

// Orders (TPEDIDO) and their items (TITEM) of two companies.
class PedidoDb : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    qxtest::DbTest::SetUp();
    Db->Execute(QStringLiteral("CREATE TABLE TPEDIDO (CODCOLIGADA SMALLINT NOT NULL, ID INTEGER NOT NULL, "
                               "CLIENTE VARCHAR(30), VALOR NUMERIC(15,4), DATA DATE, PRIMARY KEY (CODCOLIGADA, ID))"),
                {});
    Db->Execute(QStringLiteral("CREATE TABLE TITEM (CODCOLIGADA SMALLINT NOT NULL, ID INTEGER NOT NULL, "
                               "SEQ INTEGER NOT NULL, PRODUTO VARCHAR(20), QTD NUMERIC(15,4), "
                               "PRIMARY KEY (CODCOLIGADA, ID, SEQ))"),
                {});
    // All the rows are committed before the test body starts, so a test's own Rollback brings back
    // these values.
    Db->StartTransaction();
    for (int c = 1; c <= 2; ++c)
      for (int id = 1; id <= 3; ++id) {
        // Values can be worked out from the keys: company 2, order 3 gets raw 2 * 100000 + 3 *
        // 12345 = 237035, which is 23.7035, dated 2024-02-03.
        Exec("INSERT INTO TPEDIDO VALUES (?, ?, ?, ?, ?)",
             {c, id, QStringLiteral("Cliente %1.%2").arg(c).arg(id),
              QVariant::fromValue(Currency::FromRaw(c * 100000 + id * 12345)), QDate(2024, c, id)});
        // An order has as many items as its ID, so a row count tells which order was read.
        for (int s = 1; s <= id; ++s)
          Exec("INSERT INTO TITEM VALUES (?, ?, ?, ?, ?)", {c, id, s, QStringLiteral("P%1").arg(s), s * 1.5});
      }
    Db->Commit();
  }

  int Exec(const char* Sql, const QVariantList& Values = {})
  {
    QList<TSqlValue> v;
    for (const QVariant& x : Values) {
      TSqlValue s;
      s.Value = x;
      // Only money is given a type here; other values go as ftUnknown.
      s.DataType = x.typeId() == qMetaTypeId<Currency>() ? ftBCD : ftUnknown;
      v << s;
    }
    return Db->Execute(QString::fromUtf8(Sql), v);
  }

  QVariant Value(const char* Sql)
  {
    TQuery q;
    q.DatabaseName = AliasName;
    q.SetSQLText(QString::fromUtf8(Sql));
    q.Open();
    // No rows gives an invalid QVariant, which toInt() turns into 0.
    return q.IsEmpty() ? QVariant() : q.Fields(0)->Value();
  }

  // Returned unopened, so the caller can first set parameters, RequestLive or events.
  std::unique_ptr<TQuery> Query(const char* Sql)
  {
    auto q = std::make_unique<TQuery>();
    q->DatabaseName = AliasName;
    q->SetSQLText(QString::fromUtf8(Sql));
    return q;
  }

  // Prepared statements the connection keeps.
  int KeptStatements()
  {
    if (auto* pg = dynamic_cast<TPgBackend*>(Db->Backend()))
      return pg->PreparedStatements();
    if (auto* lite = dynamic_cast<TSqliteBackend*>(Db->Backend()))
      return lite->PreparedStatements();
    return -1;
  }

  // Rows of a query as "a|b|c" texts.
  QStringList Rows(const char* Sql)
  {
    auto q = Query(Sql);
    q->Open();
    QStringList out;
    for (; !q->Eof(); q->Next()) {
      QStringList cols;
      for (int i = 0; i < q->FieldCount(); ++i)
        cols << q->Fields(i)->AsString();
      out << cols.join(u'|');
    }
    return out;
  }
};
