#include "PedidoDb.h"
#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TParams.h"
#include "db/ReadAhead.h"
#include "db/StoredForm.h"
#include "db/TQuery.h"
#include "db/postgresql/PgBackend.h"
#include "core/Currency.h"
#include "core/Exception.h"
#include <QtCore/QPointer>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

class QueryDb : public PedidoDb {
protected:
  // Closes the orders' query Pedidos and the items' query Itens, gives them company C and order
  // Id, and reads them ahead together.
  static void AdiantePedidosEItens(TQuery* Pedidos, TQuery* Itens, int C, int Id)
  {
    Pedidos->Close();
    Itens->Close();
    Pedidos->ParamByName(QStringLiteral("C"))->SetAsInteger(C);
    Itens->ParamByName(QStringLiteral("C"))->SetAsInteger(C);
    Itens->ParamByName(QStringLiteral("ID"))->SetAsInteger(Id);
    ReadAhead({Pedidos, Itens});
  }
  // The last column of Q's rows, joined by commas.
  static QString UltimaColuna(TQuery* Q)
  {
    QStringList l;
    for (Q->First(); !Q->Eof(); Q->Next())
      l << Q->Fields(Q->FieldCount() - 1)->AsString();
    return l.join(u',');
  }
};

TEST_P(QueryDb, OpensWithParamsAndTypedFields)
{
  auto q = Query("SELECT * FROM TPEDIDO\nWHERE CODCOLIGADA = :CODCOLIGADA AND ID >= :ID ORDER BY ID");
  ASSERT_EQ(q->ParamCount(), 2);
  q->ParamByName(QStringLiteral("codcoligada"))->SetAsInteger(2);
  q->Params()->Items(1)->SetAsInteger(2);
  q->Open();
  EXPECT_EQ(q->RecordCount(), 2);
  EXPECT_NE(dynamic_cast<TSmallintField*>(q->FieldByName(QStringLiteral("CODCOLIGADA"))), nullptr);
  EXPECT_NE(dynamic_cast<TStringField*>(q->FieldByName(QStringLiteral("CLIENTE"))), nullptr);
  EXPECT_EQ(q->FieldByName(QStringLiteral("CLIENTE"))->Size, 30);
  EXPECT_NE(dynamic_cast<TBCDField*>(q->FieldByName(QStringLiteral("VALOR"))), nullptr);
  EXPECT_NE(dynamic_cast<TDateField*>(q->FieldByName(QStringLiteral("DATA"))), nullptr);
  EXPECT_EQ(q->FieldByName(QStringLiteral("ID"))->AsInteger(), 2);
  EXPECT_EQ(q->FieldByName(QStringLiteral("CLIENTE"))->AsString(), QStringLiteral("Cliente 2.2"));
  EXPECT_EQ(q->FieldByName(QStringLiteral("VALOR"))->AsCurrency(), Currency::FromRaw(224690));
  EXPECT_EQ(q->FieldByName(QStringLiteral("DATA"))->Value(), QVariant(QDate(2024, 2, 2)));
  EXPECT_FALSE(q->CanModify());  // not live
  EXPECT_THROW(q->Edit(), EDatabaseError);

  // Reopening with new values; parameters keep their values when the text is kept.
  q->Close();
  q->ParamByName(QStringLiteral("ID"))->SetAsInteger(3);
  q->Open();
  EXPECT_EQ(q->RecordCount(), 1);
  EXPECT_EQ(q->Text(), q->SQLText());
  q->Close();
  q->SQL.append(QStringLiteral(""));
  EXPECT_EQ(q->ParamByName(QStringLiteral("ID"))->AsInteger(), 3);
}

// Money read from either backend comes as a double and reads straight as money, rounded as
// the money rounds it.
TEST_P(QueryDb, MoneyReadAsADoubleIsTakenStraightAsMoney)
{
  Exec("INSERT INTO TPEDIDO (CODCOLIGADA, ID, VALOR) VALUES (3, 1, ?)", {1.23456});
  Exec("INSERT INTO TPEDIDO (CODCOLIGADA, ID, VALOR) VALUES (3, 2, ?)", {-2.5});
  auto q = Query("SELECT ID, VALOR FROM TPEDIDO WHERE CODCOLIGADA = 3 ORDER BY ID");
  q->Open();
  TField* valor = q->FieldByName(QStringLiteral("VALOR"));
  ASSERT_NE(dynamic_cast<TBCDField*>(valor), nullptr);
  const qint64 esperados[] = {12346, -25000};
  for (const qint64 bruto : esperados) {
    const quint64 antes = qxdb::DoublesTakenAsMoney();
    const QVariant v = valor->Value();
    EXPECT_EQ(qxdb::DoublesTakenAsMoney() - antes, 1u);
    EXPECT_EQ(v.typeId(), qMetaTypeId<Currency>());
    EXPECT_EQ(v.value<Currency>(), Currency::FromRaw(bruto));
    q->Next();
  }
}

TEST_P(QueryDb, MarkersBindByPositionEvenWhenANameRepeats)
{
  auto q = Query(
      "SELECT COUNT(*) AS N FROM TITEM WHERE (CODCOLIGADA = :C AND ID = :ID) OR "
      "(CODCOLIGADA = :C AND ID = :ID2) OR PRODUTO = ':NAO' ");
  ASSERT_EQ(q->ParamCount(), 4);
  EXPECT_EQ(q->Params()->Items(2)->Name, QStringLiteral("C"));
  q->Params()->Items(0)->SetAsInteger(1);
  q->Params()->Items(1)->SetAsInteger(2);
  q->Params()->Items(2)->SetAsInteger(2);
  q->Params()->Items(3)->SetAsInteger(3);
  q->Open();
  EXPECT_EQ(q->Fields(0)->AsInteger(), 2 + 3);
  EXPECT_EQ(q->ParamByName(QStringLiteral("C"))->AsInteger(), 1);  // the first of that name
  EXPECT_THROW(q->ParamByName(QStringLiteral("X")), EDatabaseError);
}

// A text with ":NAME" markers that the adaptation's one scan takes is parsed by that scan, once
// per text, with its names as written; one holding a form it leaves to the full adaptation is
// parsed by the markers' rule and adapted in full. Either way the rows are the same.
TEST_P(QueryDb, NamedMarkersFoundByTheAdaptationScan)
{
  const TSqlBackend* backend = Db->Backend();
  auto q = Query("SELECT COUNT(*) AS N FROM TPEDIDO");
  q->Open();
  struct TCaso {
    const char* Sql;
    int Scans;  // by the adaptation's scan
    int Rows;
  } casos[] = {
      {"SELECT COUNT(*) AS N FROM TITEM WHERE CODCOLIGADA = :Cc AND ID = :id AND PRODUTO <> ':Cc'", 1, 2},
      {"SELECT COUNT(*) AS N FROM TITEM WHERE CODCOLIGADA = :Cc AND ID = :id AND PRODUTO <> ':Cc'", 0, 2},
      {"SELECT COUNT(*) AS N FROM TITEM (NOLOCK) WHERE CODCOLIGADA = :Cc AND ID >= :id", 1, 5},
      {"SELECT COUNT(*) AS N FROM TITEM WHERE CODCOLIGADA = :Cc AND ISNULL(ID, 0) = :id", 0, 2},
      {"SELECT COUNT(*) AS N FROM TITEM WHERE CODCOLIGADA = :Cc AND ID = :id AND PRODUTO LIKE 'p%'", -1, 2},
  };
  for (const TCaso& c : casos) {
    const int antes = backend->NamedStatementScans();
    q->Close();
    // a text of each backend's own: the parse of a text is kept for every connection
    q->SetSQLText(QString::fromUtf8(c.Sql).replace(QStringLiteral("AS N"), IsPostgreSQL() ? "AS NPG" : "AS NSQ"));
    ASSERT_EQ(q->ParamCount(), 2) << c.Sql;
    EXPECT_EQ(q->Params()->Items(0)->Name, QStringLiteral("Cc")) << c.Sql;
    EXPECT_EQ(q->Params()->Items(1)->Name, QStringLiteral("id")) << c.Sql;
    q->Params()->Items(0)->SetAsInteger(2);
    q->Params()->Items(1)->SetAsInteger(2);
    q->Open();
    EXPECT_EQ(q->Fields(0)->AsInteger(), c.Rows) << c.Sql;
    // LIKE is the scan's on SQLite, the full adaptation's on PostgreSQL
    const int scans = c.Scans >= 0 ? c.Scans : IsPostgreSQL() ? 0 : 1;
    EXPECT_EQ(backend->NamedStatementScans() - antes, scans) << c.Sql;
  }
}

TEST_P(QueryDb, ExecSQLReportsRowsAffected)
{
  auto q = Query("UPDATE TITEM SET QTD = :QTD WHERE CODCOLIGADA = :1 AND ID = :2");
  q->ParamByName(QStringLiteral("QTD"))->SetAsBCD(Currency::FromRaw(70000));
  q->ParamByName(QStringLiteral("1"))->SetAsInteger(1);
  q->ParamByName(QStringLiteral("2"))->SetAsInteger(3);
  q->ExecSQL();
  EXPECT_EQ(q->RowsAffected(), 3);
  q->ParamByName(QStringLiteral("2"))->SetAsInteger(99);
  q->ExecSQL();
  EXPECT_EQ(q->RowsAffected(), 0);
  EXPECT_EQ(Value("SELECT SUM(QTD) FROM TITEM WHERE ID = 3 AND CODCOLIGADA = 1").toDouble(), 21.0);

  // NULL values bind as NULL.
  auto n = Query("UPDATE TPEDIDO SET CLIENTE = :C WHERE ID = 1");
  n->ParamByName(QStringLiteral("C"))->Clear();
  n->ExecSQL();
  EXPECT_EQ(n->RowsAffected(), 2);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM TPEDIDO WHERE CLIENTE IS NULL").toInt(), 2);
}

// A number that is not finite ("inf", "nan" read as numbers) never reaches a column: its
// statement is refused with a message and writes nothing.
TEST_P(QueryDb, NumbersThatAreNotFiniteAreRefused)
{
  const double antes = Value("SELECT SUM(QTD) FROM TITEM").toDouble();
  for (const QVariant& v : {QVariant(std::nan("")), QVariant(HUGE_VAL), QVariant(-HUGE_VAL),
                            QVariant(QStringLiteral("inf")), QVariant(QStringLiteral("nan"))}) {
    SCOPED_TRACE(v.toString().toStdString());
    auto q = Query("UPDATE TITEM SET QTD = :QTD WHERE CODCOLIGADA = 1");
    q->ParamByName(QStringLiteral("QTD"))->SetValue(v);
    if (v.typeId() == QMetaType::QString)
      q->ParamByName(QStringLiteral("QTD"))->DataType = ftFloat;
    try {
      q->ExecSQL();
      ADD_FAILURE() << "aceito";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Valor numérico inválido: o valor não é um número finito."));
    }
  }
  EXPECT_EQ(Value("SELECT SUM(QTD) FROM TITEM").toDouble(), antes);
}

// An unset date reaches the column as NULL, however it is bound; a set one round-trips.
TEST_P(QueryDb, UnsetDatesBindAsNull)
{
  struct Case {
    const char* name;
    std::function<void(TParam*)> set;
  } cases[] = {
      {"SetValue(QDate())", [](TParam* p) { p->SetValue(QDate()); }},
      {"SetValue(QDateTime())", [](TParam* p) { p->SetValue(QDateTime()); }},
      {"ftDate param, QDate()",
       [](TParam* p) {
         p->DataType = ftDate;
         p->SetValue(QDate());
       }},
      {"ftDateTime param, empty text",
       [](TParam* p) {
         p->DataType = ftDateTime;
         p->SetValue(QString());
       }},
      {"SetAsDateTime(QDateTime())", [](TParam* p) { p->SetAsDateTime(QDateTime()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Exec("UPDATE TPEDIDO SET DATA = ? WHERE ID = 1", {QDate(2024, 7, 8)});
    auto q = Query("UPDATE TPEDIDO SET DATA = :DATA WHERE CODCOLIGADA = 1 AND ID = 1");
    c.set(q->ParamByName(QStringLiteral("DATA")));
    EXPECT_TRUE(q->ParamByName(QStringLiteral("DATA"))->IsNull());
    ASSERT_NO_THROW(q->ExecSQL());
    EXPECT_EQ(q->RowsAffected(), 1);
    auto r = Query("SELECT DATA FROM TPEDIDO WHERE CODCOLIGADA = 1 AND ID = 1");
    r->Open();
    EXPECT_TRUE(r->Fields(0)->IsNull());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM TPEDIDO WHERE DATA IS NULL").toInt(), 1);
  }

  // Straight to the connection, typed or not.
  for (TFieldType t : {ftUnknown, ftDate, ftDateTime}) {
    SCOPED_TRACE(int(t));
    for (const QVariant& v : {QVariant(QDate()), QVariant(QDateTime())}) {
      Exec("UPDATE TPEDIDO SET DATA = ? WHERE ID = 2", {QDate(2024, 7, 8)});
      ASSERT_NO_THROW(Db->Execute(QStringLiteral("UPDATE TPEDIDO SET DATA = ? WHERE ID = 2"), {TSqlValue{v, t}}));
      EXPECT_EQ(Value("SELECT COUNT(*) FROM TPEDIDO WHERE ID = 2 AND DATA IS NULL").toInt(), 2);
    }
  }

  // A set date is kept as it was given.
  auto q = Query("UPDATE TPEDIDO SET DATA = :DATA WHERE CODCOLIGADA = 2 AND ID = 3");
  q->ParamByName(QStringLiteral("DATA"))->SetAsDate(QDate(2025, 12, 31));
  q->ExecSQL();
  auto r = Query("SELECT DATA FROM TPEDIDO WHERE CODCOLIGADA = 2 AND ID = 3");
  r->Open();
  EXPECT_EQ(r->Fields(0)->AsDateTime(), QDateTime(QDate(2025, 12, 31), QTime(0, 0)));
}

TEST_P(QueryDb, BigResultStreamsWhileTheConnectionRunsOtherStatements)
{
  Exec("CREATE TABLE TNUM (N INTEGER NOT NULL PRIMARY KEY, TXT VARCHAR(20))");
  Db->StartTransaction();
  auto ins = Query("INSERT INTO TNUM VALUES (:N, :T)");
  for (int i = 1; i <= 5000; ++i) {
    ins->Params()->Items(0)->SetAsInteger(i);
    ins->Params()->Items(1)->SetAsString(QStringLiteral("n%1").arg(i));
    ins->ExecSQL();
  }
  Db->Commit();
  auto q = Query("SELECT N, TXT FROM TNUM ORDER BY N");
  q->Open();
  qint64 sum = 0;
  int rows = 0;
  for (; !q->Eof(); q->Next()) {
    sum += q->Fields(0)->AsInteger();
    if (++rows == 10)
      Exec("UPDATE TPEDIDO SET CLIENTE = 'x' WHERE ID = 1");  // same connection, mid-stream
  }
  EXPECT_EQ(rows, 5000);
  EXPECT_EQ(sum, 5000LL * 5001 / 2);
  EXPECT_EQ(q->RecordCount(), 5000);
}

QString ExecValue(TQuery* Q)
{
  Q->Close();
  Q->Open();
  return Q->Fields(0)->AsString();
}

// A list over a big table holds the rows read and few more, while the same connection
// starts and ends transactions and runs lookups and writes.
TEST_P(QueryDb, BigResultHoldsFewRowsWhileOtherStatementsRun)
{
  const int total = 200000;
  Exec("CREATE TABLE TNUM (N INTEGER NOT NULL PRIMARY KEY, TXT VARCHAR(20))");
  Exec(
      "INSERT INTO TNUM (N, TXT) WITH RECURSIVE S(N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM S WHERE N < ?) "
      "SELECT N, 'linha' FROM S",
      {total});
  auto held = [&](TQuery* Q) {
    auto* pg = dynamic_cast<TPgBackend*>(Db->Backend());
    return Q->LoadedRecordCount() + (pg ? TPgBackend::BufferedRows() : 0);
  };
  auto list = Query("SELECT N, TXT FROM TNUM ORDER BY N");
  list->Open();
  list->MoveBy(99);
  EXPECT_EQ(list->Fields(0)->AsInteger(), 100);

  Db->StartTransaction();
  Exec("UPDATE TPEDIDO SET CLIENTE = 'x' WHERE ID = 1");
  auto lookup = Query("SELECT TXT FROM TNUM WHERE N = :N");
  lookup->ParamByName(QStringLiteral("N"))->SetAsInteger(total);
  lookup->Open();
  EXPECT_EQ(lookup->Fields(0)->AsString(), QStringLiteral("linha"));
  Db->Commit();
  lookup->Close();
  lookup->Open();
  Exec("UPDATE TNUM SET TXT = 'mudou' WHERE N = ?", {total});
  EXPECT_LT(held(list.get()), 2000);

  int rows = 100;
  qint64 sum = 100LL * 101 / 2;
  for (list->Next(); !list->Eof(); list->Next()) {
    sum += list->Fields(0)->AsInteger();
    ++rows;
  }
  EXPECT_EQ(rows, total);
  EXPECT_EQ(sum, qint64(total) * (total + 1) / 2);

  // inside a transaction, where the list reads on the transaction's own connection
  Db->StartTransaction();
  list->Close();
  list->Open();
  list->MoveBy(99);
  Exec("UPDATE TNUM SET TXT = 'de novo' WHERE N = 1");
  EXPECT_EQ(ExecValue(lookup.get()), QStringLiteral("mudou"));
  EXPECT_LT(held(list.get()), 2000);
  rows = 100;
  for (list->Next(); !list->Eof(); list->Next())
    ASSERT_EQ(list->Fields(0)->AsInteger(), ++rows);
  EXPECT_EQ(rows, total);
  EXPECT_EQ(list->Fields(1)->AsString(), QStringLiteral("mudou"));
  Db->Commit();
}

TEST_P(QueryDb, DetailFollowsItsMaster)
{
  auto master = Query("SELECT * FROM TPEDIDO WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY ID");
  master->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
  TDataSource src;
  src.SetDataSet(master.get());
  auto detail = Query("SELECT * FROM TITEM WHERE CODCOLIGADA = :CODCOLIGADA AND ID = :ID ORDER BY SEQ");
  detail->SetDataSource(&src);
  master->Open();
  detail->Open();
  int opens = 0;
  detail->AfterOpen = [&](TDataSet*) { ++opens; };
  EXPECT_EQ(detail->RecordCount(), 1);
  master->Next();
  EXPECT_EQ(detail->RecordCount(), 2);
  master->Last();
  EXPECT_EQ(detail->RecordCount(), 3);
  EXPECT_EQ(opens, 2);

  // Controls disabled on the master hold the detail until they are enabled again.
  master->DisableControls();
  master->First();
  EXPECT_EQ(detail->RecordCount(), 3);
  master->EnableControls();
  EXPECT_EQ(detail->RecordCount(), 1);

  // A parameter given by the caller is not taken from the master.
  detail->ParamByName(QStringLiteral("ID"))->SetAsInteger(3);
  master->Next();
  EXPECT_EQ(detail->RecordCount(), 3);

  QList<TField*> m, d;
  detail->GetDetailLinkFields(m, d);
  ASSERT_EQ(m.size(), 2);
  EXPECT_EQ(m.at(1), master->FieldByName(QStringLiteral("ID")));
  EXPECT_EQ(d.at(1), detail->FieldByName(QStringLiteral("ID")));
  EXPECT_THROW(master->SetDataSource(&src), EDatabaseError);  // circular
}

TEST_P(QueryDb, LiveQueryWritesBackByPrimaryKey)
{
  auto q = Query("SELECT * FROM TPEDIDO WHERE CODCOLIGADA = 1 ORDER BY ID");
  q->RequestLive = true;
  q->Open();
  ASSERT_TRUE(q->CanModify());
  EXPECT_EQ(q->BaseTableName(), QStringLiteral("TPEDIDO"));
  q->Edit();
  q->FieldByName(QStringLiteral("CLIENTE"))->SetAsString(QStringLiteral("Marmoraria Sul"));
  q->FieldByName(QStringLiteral("VALOR"))->SetAsString(QStringLiteral("1.234,5"));
  q->Post();
  q->Append();
  q->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
  q->FieldByName(QStringLiteral("ID"))->SetAsInteger(10);
  q->FieldByName(QStringLiteral("DATA"))->SetAsString(QStringLiteral("15/03/2024"));
  q->Post();
  q->SetRecNo(2);
  q->Delete();

  auto other = NewConnection(QStringLiteral("OUTRA"));
  auto check = std::make_unique<TQuery>();
  check->DatabaseName = QStringLiteral("OUTRA");
  check->SetSQLText(QStringLiteral("SELECT ID, CLIENTE, VALOR, DATA FROM TPEDIDO WHERE CODCOLIGADA = 1 ORDER BY ID"));
  check->Open();
  QStringList rows;
  for (; !check->Eof(); check->Next())
    rows << QStringLiteral("%1|%2|%3|%4")
                .arg(check->Fields(0)->AsString(), check->Fields(1)->AsString(), check->Fields(2)->AsString(),
                     check->Fields(3)->AsString());
  EXPECT_EQ(rows,
            (QStringList{"1|Marmoraria Sul|1234,5|01/01/2024", "3|Cliente 1.3|13,7035|03/01/2024", "10|||15/03/2024"}));
  check->Close();

  // Another user deletes the row: the next write of it fails as changed by another user.
  q->First();
  TQuery del;
  del.DatabaseName = QStringLiteral("OUTRA");
  del.SetSQLText(QStringLiteral("DELETE FROM TPEDIDO WHERE CODCOLIGADA = 1 AND ID = 1"));
  del.ExecSQL();
  q->Edit();
  q->FieldByName(QStringLiteral("CLIENTE"))->SetAsString(QStringLiteral("perdido"));
  try {
    q->Post();
    ADD_FAILURE();
  } catch (const EDBEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), DbiErr::UpdateFailed);
  }
  EXPECT_EQ(q->State(), dsEdit);
  q->Cancel();
}

TEST_P(QueryDb, QueriesThatAreNotOneTableStayReadOnly)
{
  for (const char* sql :
       {"SELECT P.ID, I.SEQ FROM TPEDIDO P JOIN TITEM I ON I.ID = P.ID", "SELECT DISTINCT CLIENTE FROM TPEDIDO",
        "SELECT TPEDIDO.ID FROM TPEDIDO, TITEM", "SELECT CODCOLIGADA, COUNT(*) FROM TITEM GROUP BY CODCOLIGADA"}) {
    auto q = Query(sql);
    q->RequestLive = true;
    q->Open();
    EXPECT_FALSE(q->CanModify()) << sql;
  }
  auto q = Query("SELECT * FROM TPEDIDO P (NOLOCK) WHERE P.ID = 1");
  EXPECT_EQ(q->BaseTableName(), QStringLiteral("TPEDIDO"));
}

// A query that rewrites its statement before the engine sees it.
class TRewritingQuery : public TQuery {
protected:
  QString GetStatementText() override
  {
    QString s = TQuery::GetStatementText();
    return s.replace(QStringLiteral("{T}"), QStringLiteral("TITEM"))
        .replace(QStringLiteral("{COND}"), QStringLiteral("SEQ <= :MAXSEQ"));
  }
};

TEST_P(QueryDb, StatementTextHookAndRefresh)
{
  TRewritingQuery q;
  q.DatabaseName = AliasName;
  q.SetSQLText(QStringLiteral("SELECT * FROM {T} WHERE CODCOLIGADA = :C AND {COND} ORDER BY ID"));
  ASSERT_EQ(q.ParamCount(), 1);
  q.ParamByName(QStringLiteral("C"))->SetAsInteger(2);
  EXPECT_THROW(q.Open(), EDatabaseError);  // the hook added a marker without a parameter
  EXPECT_FALSE(q.Active());
  q.Params()->CreateParam(ftInteger, QStringLiteral("MAXSEQ"))->SetAsInteger(1);
  q.Open();
  EXPECT_EQ(q.RecordCount(), 3);
  EXPECT_TRUE(q.Text().contains(QStringLiteral("TITEM")));

  // Refresh reads the rows again and stays on the same record.
  q.Last();
  const int id = q.FieldByName(QStringLiteral("ID"))->AsInteger();
  Exec("DELETE FROM TITEM WHERE CODCOLIGADA = 2 AND ID = 1");
  q.Refresh();
  EXPECT_EQ(q.RecordCount(), 2);
  EXPECT_EQ(q.FieldByName(QStringLiteral("ID"))->AsInteger(), id);
}

TEST_P(QueryDb, CalculatedFieldsBesideTheColumnsAndCloseWithTheDatabase)
{
  auto q = Query("SELECT * FROM TPEDIDO WHERE CODCOLIGADA = 1 ORDER BY ID");
  auto* twice = new TBCDField(q.get());
  twice->FieldName = QStringLiteral("DOBRO");
  twice->FieldKind = fkCalculated;
  q->OnCalcFields = [](TDataSet* d) {
    const Currency v = d->FieldByName(QStringLiteral("VALOR"))->AsCurrency();
    d->FieldByName(QStringLiteral("DOBRO"))->SetAsCurrency(v + v);
  };
  q->Open();
  EXPECT_EQ(q->FieldCount(), 6);  // the columns come too when only calculated fields were declared
  EXPECT_EQ(q->Fields(5), twice);
  EXPECT_EQ(twice->AsCurrency(), Currency::FromRaw(224690));

  int closes = 0;
  q->AfterClose = [&](TDataSet*) { ++closes; };
  Db->Close();
  EXPECT_FALSE(q->Active());
  EXPECT_EQ(closes, 1);
  q->Open();  // connects again
  EXPECT_EQ(q->RecordCount(), 3);
}

// Opened again and again with new values, a query reads each time's rows through the
// statement it made once; a line changed in place is a new statement, the values kept by
// name, and a query that stops parsing its markers hands its text on as it stands.
TEST_P(QueryDb, ReopeningTheSameTextFollowsNewValuesAndAChangedLine)
{
  auto q = Query("SELECT CLIENTE FROM TPEDIDO\nWHERE CODCOLIGADA = :C AND ID = :ID");
  const struct {
    int C, Id;
    const char* Cliente;
  } abre[] = {{1, 1, "Cliente 1.1"}, {2, 3, "Cliente 2.3"}, {1, 9, nullptr}, {2, 1, "Cliente 2.1"}};
  for (const auto& a : abre) {
    q->Close();
    q->ParamByName(QStringLiteral("C"))->SetAsInteger(a.C);
    q->ParamByName(QStringLiteral("ID"))->SetAsInteger(a.Id);
    q->Open();
    EXPECT_EQ(q->IsEmpty() ? QString() : q->Fields(0)->AsString(), QString::fromLatin1(a.Cliente)) << a.Id;
  }
  q->Close();
  q->SQL[1] = QStringLiteral("WHERE ID = :ID + 1 AND CODCOLIGADA = :C");
  q->Open();
  EXPECT_EQ(q->Text(), q->SQLText());
  EXPECT_EQ(q->Fields(0)->AsString(), QStringLiteral("Cliente 2.2"));
  q->Close();
  q->SQL[1] = QStringLiteral("WHERE ID = ? AND CODCOLIGADA = ?");
  q->ParamCheck = false;
  q->Params()->Items(0)->SetAsInteger(3);
  q->Params()->Items(1)->SetAsInteger(1);
  q->Open();
  EXPECT_EQ(q->Fields(0)->AsString(), QStringLiteral("Cliente 1.3"));
  q->Close();
  q->SQL[1] = QStringLiteral("WHERE ID = :ID + 1 AND CODCOLIGADA = :C");
  q->ParamCheck = true;
  q->ParamByName(QStringLiteral("ID"))->SetAsInteger(0);
  q->Open();
  EXPECT_EQ(q->Fields(0)->AsString(), QStringLiteral("Cliente 1.1"));
}

// Opened empty, a query shows the columns of its last opening with no row and runs no
// statement (the row its parameters name is not read); a query never opened, or whose
// text changed, runs its statement.
TEST_P(QueryDb, OpenEmptyKeepsTheColumnsWithoutAStatement)
{
  auto q = Query("SELECT ID, CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = :C AND ID = :ID");
  q->ParamByName(QStringLiteral("C"))->SetAsInteger(1);
  q->ParamByName(QStringLiteral("ID"))->SetAsInteger(1);
  q->OpenEmpty();
  EXPECT_EQ(q->Fields(1)->AsString(), QStringLiteral("Cliente 1.1"));
  q->Close();
  q->ParamByName(QStringLiteral("ID"))->SetAsInteger(2);
  q->OpenEmpty();
  EXPECT_TRUE(q->IsEmpty());
  ASSERT_EQ(q->FieldCount(), 2);
  EXPECT_NE(dynamic_cast<TStringField*>(q->FieldByName(QStringLiteral("CLIENTE"))), nullptr);
  EXPECT_EQ(q->FieldByName(QStringLiteral("CLIENTE"))->Size, 30);
  q->Close();
  q->Open();
  EXPECT_EQ(q->Fields(1)->AsString(), QStringLiteral("Cliente 1.2"));
  q->Close();
  q->SQL = QStringList{QStringLiteral("SELECT CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = :C AND ID = :ID")};
  q->OpenEmpty();
  ASSERT_EQ(q->FieldCount(), 1);
  EXPECT_EQ(q->Fields(0)->AsString(), QStringLiteral("Cliente 1.2"));
}

// A query never opened, opened empty, takes the columns the same statement gave on the
// connection when it last read no rows: no statement runs (the row its parameters name is not
// read), and fields, types, sizes, state and events are those of an opening that read none. A
// statement that read rows keeps nothing; once a table changed the statement runs again and
// sees a column added meanwhile.
TEST_P(QueryDb, OpenEmptyTakesTheColumnsTheSameStatementGaveWithoutRows)
{
  const char* const texto =
      "SELECT P.*, P.ID + 1 AS PROXIMO, (SELECT COUNT(*) FROM TITEM I WHERE I.CODCOLIGADA = P.CODCOLIGADA AND "
      "I.ID = P.ID) AS ITENS FROM TPEDIDO P WHERE P.CODCOLIGADA = :C AND P.ID = :ID";
  const auto defs = [](TQuery* Q) {
    QStringList l;
    for (int i = 0; i < Q->FieldDefs()->Count(); ++i) {
      const TFieldDef& d = Q->FieldDefs()->Items(i);
      l << QStringLiteral("%1 %2 %3 %4 %5.%6")
               .arg(d.Name)
               .arg(int(d.DataType))
               .arg(d.Size)
               .arg(d.Precision)
               .arg(d.Origin.Table, d.Origin.Column);
    }
    for (int i = 0; i < Q->FieldCount(); ++i)
      l << QStringLiteral("%1 %2 %3")
               .arg(Q->Fields(i)->FieldName, Q->Fields(i)->metaObject()->className())
               .arg(Q->Fields(i)->Size);
    return l;
  };
  const auto abre = [&](int Id, bool Vazia, QStringList* Eventos = nullptr) {
    auto q = Query(texto);
    if (Eventos) {
      q->BeforeOpen = [Eventos](TDataSet* D) { *Eventos << QStringLiteral("antes %1").arg(int(D->State())); };
      q->AfterOpen = [Eventos](TDataSet* D) {
        *Eventos << QStringLiteral("aberto %1 %2").arg(int(D->State())).arg(D->RecordCount());
      };
    }
    q->ParamByName(QStringLiteral("C"))->SetAsInteger(1);
    q->ParamByName(QStringLiteral("ID"))->SetAsInteger(Id);
    if (Vazia)
      q->OpenEmpty();
    else
      q->Open();
    return q;
  };
  // read without rows by its statement
  QStringList eventosLidos;
  const auto lida = abre(9, true, &eventosLidos);
  ASSERT_TRUE(lida->IsEmpty());
  const QStringList colunas = defs(lida.get());
  ASSERT_EQ(lida->FieldCount(), 7);

  // the same text, another query, a row named: nothing read, the same columns and events
  QStringList eventos;
  const auto vazia = abre(2, true, &eventos);
  EXPECT_TRUE(vazia->IsEmpty());
  EXPECT_EQ(vazia->State(), dsBrowse);
  EXPECT_TRUE(vazia->Eof());
  EXPECT_EQ(defs(vazia.get()), colunas);
  EXPECT_EQ(eventos, eventosLidos);
  EXPECT_EQ(vazia->FieldByName(QStringLiteral("CLIENTE"))->Size, 30);
  EXPECT_NE(dynamic_cast<TBCDField*>(vazia->FieldByName(QStringLiteral("VALOR"))), nullptr);
  // opened again by its statement it reads the row, typed as a fresh opening types it
  vazia->Close();
  vazia->Open();
  ASSERT_EQ(vazia->RecordCount(), 1);
  EXPECT_EQ(vazia->FieldByName(QStringLiteral("CLIENTE"))->AsString(), QStringLiteral("Cliente 1.2"));
  EXPECT_EQ(vazia->FieldByName(QStringLiteral("ITENS"))->AsInteger(), 2);
  EXPECT_EQ(defs(vazia.get()), defs(abre(2, false).get()));
  // with pending changes, a new row takes values on those fields
  auto nova = Query(texto);
  nova->SetCachedUpdates(true);
  nova->ParamByName(QStringLiteral("C"))->SetAsInteger(1);
  nova->ParamByName(QStringLiteral("ID"))->SetAsInteger(3);
  nova->OpenEmpty();
  EXPECT_TRUE(nova->IsEmpty());
  EXPECT_EQ(defs(nova.get()), colunas);
  nova->Append();
  nova->FieldByName(QStringLiteral("CLIENTE"))->SetAsString(QStringLiteral("Novo"));
  nova->Post();
  EXPECT_EQ(nova->FieldByName(QStringLiteral("CLIENTE"))->AsString(), QStringLiteral("Novo"));
  nova->CancelUpdates();

  // a statement that read rows when opened empty keeps nothing for the next
  const char* const lidos = "SELECT ID, CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = :C ORDER BY ID";
  for (int vez = 0; vez < 2; ++vez) {
    auto q = Query(lidos);
    q->ParamByName(QStringLiteral("C"))->SetAsInteger(2);
    q->OpenEmpty();
    EXPECT_EQ(q->RecordCount(), 3) << vez;
  }

  // a column added: the statement runs, with the new column
  Exec("ALTER TABLE TPEDIDO ADD COLUMN OBS VARCHAR(10)");
  const auto depois = abre(1, true);
  EXPECT_EQ(depois->RecordCount(), 1);
  EXPECT_EQ(depois->FieldCount(), 8);
  EXPECT_NE(depois->FindField(QStringLiteral("OBS")), nullptr);
}

// Opened empty like another query of the same columns, a query holds the fields its own empty
// opening gives, with no row, reads its own statement when opened, and opens empty again on
// those columns; the other query's values, reading a row, are not taken for a row.
TEST_P(QueryDb, OpenEmptyLikeTakesTheOtherStatementsColumns)
{
  const auto defs = [](TQuery* Q) {
    QStringList l;
    for (int i = 0; i < Q->FieldDefs()->Count(); ++i) {
      const TFieldDef& d = Q->FieldDefs()->Items(i);
      l << QStringLiteral("%1 %2 %3 %4.%5")
               .arg(d.Name)
               .arg(int(d.DataType))
               .arg(d.Size)
               .arg(d.Origin.Table, d.Origin.Column);
    }
    return l;
  };
  const char* const propria = "SELECT ID, CLIENTE, VALOR FROM TPEDIDO WHERE CODCOLIGADA = :C AND ID = :ID";
  auto sozinha = Query(propria);
  sozinha->ParamByName(QStringLiteral("C"))->SetAsInteger(1);
  sozinha->ParamByName(QStringLiteral("ID"))->SetAsInteger(-1);
  sozinha->OpenEmpty();
  ASSERT_TRUE(sozinha->IsEmpty());

  auto lista = Query("SELECT ID, CLIENTE, VALOR FROM TPEDIDO WHERE CODCOLIGADA = :C AND ID IN (:A, :B)");
  lista->ParamByName(QStringLiteral("C"))->SetAsInteger(1);
  lista->ParamByName(QStringLiteral("A"))->SetAsInteger(-1);
  lista->ParamByName(QStringLiteral("B"))->SetAsInteger(-2);
  auto q = Query(propria);
  q->ParamByName(QStringLiteral("C"))->SetAsInteger(1);
  q->ParamByName(QStringLiteral("ID"))->SetAsInteger(-1);
  q->OpenEmptyLike(lista.get());
  EXPECT_TRUE(q->IsEmpty());
  EXPECT_EQ(q->State(), dsBrowse);
  EXPECT_EQ(defs(q.get()), defs(sozinha.get()));
  EXPECT_FALSE(lista->Active());
  // its own statement when opened, empty again on the same columns
  q->Close();
  q->ParamByName(QStringLiteral("ID"))->SetAsInteger(2);
  q->Open();
  ASSERT_EQ(q->RecordCount(), 1);
  EXPECT_EQ(q->FieldByName(QStringLiteral("CLIENTE"))->AsString(), QStringLiteral("Cliente 1.2"));
  q->Close();
  q->OpenEmpty();
  EXPECT_TRUE(q->IsEmpty());
  EXPECT_EQ(defs(q.get()), defs(sozinha.get()));
}

// Closed queries read together ahead of their openings: each opening, in the order given, gets
// the rows its statement gives at that point. A write between the reading and an opening, an
// opening in another order or with other values, and the transaction's end let what was read go,
// and the openings read for themselves. On PostgreSQL, inside a transaction, reads kept prepared
// go in one round trip and their rows wait for their openings; outside one nothing is read ahead.
TEST_P(QueryDb, ReadsRunAheadGiveEachOpeningItsRows)
{
  auto pedidos = Query("SELECT ID, CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = :C ORDER BY ID");
  auto itens = Query("SELECT SEQ, PRODUTO FROM TITEM WHERE CODCOLIGADA = :C AND ID = :ID ORDER BY SEQ");
  auto* pg = dynamic_cast<TPgBackend*>(Db->Backend());
  const auto adiante = [pg] { return pg ? pg->ReadsAhead() : 0; };
  const auto prepara = [&](int C, int Id) { AdiantePedidosEItens(pedidos.get(), itens.get(), C, Id); };
  const auto linhas = &UltimaColuna;
  prepara(1, 2);
  EXPECT_EQ(adiante(), 0);
  pedidos->Open();
  itens->Open();
  EXPECT_EQ(linhas(itens.get()), QStringLiteral("P1,P2"));

  Db->StartTransaction();
  // kept prepared from their second run
  prepara(2, 1);
  pedidos->Open();
  itens->Open();
  prepara(1, 2);
  EXPECT_EQ(adiante(), pg ? 2 : 0);
  pedidos->Open();
  EXPECT_EQ(adiante(), pg ? 1 : 0);
  itens->Open();
  EXPECT_EQ(adiante(), 0);
  EXPECT_EQ(linhas(pedidos.get()), QStringLiteral("Cliente 1.1,Cliente 1.2,Cliente 1.3"));
  EXPECT_EQ(linhas(itens.get()), QStringLiteral("P1,P2"));

  // a write, run at once or kept for the next statement, between the reading and the openings
  prepara(2, 3);
  Exec("UPDATE TPEDIDO SET CLIENTE = 'Novo' WHERE CODCOLIGADA = 2 AND ID = 1");
  EXPECT_EQ(adiante(), 0);
  pedidos->Open();
  EXPECT_EQ(linhas(pedidos.get()), QStringLiteral("Novo,Cliente 2.2,Cliente 2.3"));
  prepara(2, 3);
  pedidos->Open();
  Db->ExecuteWithNext(QStringLiteral("UPDATE TITEM SET PRODUTO = ? WHERE CODCOLIGADA = 2 AND ID = 3 AND SEQ = 3"),
                      {{QStringLiteral("Q3"), ftString}});
  EXPECT_EQ(adiante(), 0);
  itens->Open();
  EXPECT_EQ(linhas(itens.get()), QStringLiteral("P1,P2,Q3"));

  // an opening with other values, or out of order
  prepara(1, 1);
  pedidos->Open();
  itens->ParamByName(QStringLiteral("ID"))->SetAsInteger(3);
  itens->Open();
  EXPECT_EQ(adiante(), 0);
  EXPECT_EQ(linhas(itens.get()), QStringLiteral("P1,P2,P3"));
  prepara(2, 2);
  itens->Open();
  pedidos->Open();
  EXPECT_EQ(adiante(), 0);
  EXPECT_EQ(linhas(itens.get()), QStringLiteral("P1,P2"));
  EXPECT_EQ(linhas(pedidos.get()), QStringLiteral("Novo,Cliente 2.2,Cliente 2.3"));

  // the transaction's end
  prepara(2, 3);
  Db->Rollback();
  EXPECT_EQ(adiante(), 0);
  pedidos->Open();
  itens->Open();
  EXPECT_EQ(linhas(pedidos.get()), QStringLiteral("Cliente 2.1,Cliente 2.2,Cliente 2.3"));
  EXPECT_EQ(linhas(itens.get()), QStringLiteral("P1,P2,P3"));
}

// A read that locks its rows goes ahead with the reads after it. On PostgreSQL, inside a
// transaction, it runs there first and takes its locks: another connection cannot lock those rows
// before the openings, and after them until the transaction ends; the reads after it see what it
// locked, and each opening gets its own rows.
TEST_P(QueryDb, LockingReadRunsAheadWithTheReadsAfterIt)
{
  const QString trava = Db->Backend()->LockClause();
  auto travados = Query("");
  travados->SetSQLText(QStringLiteral("SELECT ID FROM TPEDIDO WHERE CODCOLIGADA = :C ORDER BY ID") + trava);
  auto itens = Query("SELECT SEQ, PRODUTO FROM TITEM WHERE CODCOLIGADA = :C AND ID = :ID ORDER BY SEQ");
  auto* pg = dynamic_cast<TPgBackend*>(Db->Backend());
  const auto prepara = [&](int C, int Id) { AdiantePedidosEItens(travados.get(), itens.get(), C, Id); };
  const auto linhas = &UltimaColuna;
  auto outra = NewConnection(QStringLiteral("OUTRA"));
  // whether the other connection can lock company C's first order now (its lock let go at once);
  // SQLite locks no rows
  const auto outraTrava = [&](int C) {
    if (!pg)
      return true;
    outra->StartTransaction();
    try {
      outra->OpenCursor(QStringLiteral("SELECT ID FROM TPEDIDO WHERE CODCOLIGADA = ? AND ID = 1 FOR UPDATE NOWAIT"),
                        {{C, ftInteger}});
    } catch (const EDBEngineError& e) {
      EXPECT_EQ(e.ErrorCode(), DbiErr::Locked) << e.what();
      outra->Rollback();
      return false;
    }
    outra->Rollback();
    return true;
  };

  Db->StartTransaction();
  // kept prepared from their second run
  for (int vez = 0; vez < 2; ++vez) {
    prepara(2, vez + 1);
    travados->Open();
    itens->Open();
  }
  Db->Rollback();
  Db->StartTransaction();
  prepara(1, 2);
  if (pg) {
    EXPECT_EQ(pg->ReadsAhead(), 2);
  }
  EXPECT_EQ(outraTrava(1), !pg);
  EXPECT_TRUE(outraTrava(2));
  travados->Open();
  itens->Open();
  if (pg) {
    EXPECT_EQ(pg->ReadsAhead(), 0);
  }
  EXPECT_EQ(linhas(travados.get()), QStringLiteral("1,2,3"));
  EXPECT_EQ(linhas(itens.get()), QStringLiteral("P1,P2"));
  EXPECT_EQ(outraTrava(1), !pg);
  Db->Rollback();
  EXPECT_TRUE(outraTrava(1));
}

// Rows read by ReadRows of a statement of the same columns open a query as its own statement
// would have read them, without running it, while it holds the columns of its last opening;
// other columns, a query never opened or one whose text changed run the statement.
TEST_P(QueryDb, OpenWithRowsTakesRowsReadTogether)
{
  auto q = Query("SELECT ID, CLIENTE, VALOR, DATA FROM TPEDIDO WHERE CODCOLIGADA = :C AND ID = :ID");
  auto juntos =
      Query("SELECT ID, CLIENTE, VALOR, DATA FROM TPEDIDO WHERE CODCOLIGADA = :C AND ID IN (2, 3) ORDER BY ID");
  juntos->ParamByName(QStringLiteral("C"))->SetAsInteger(1);
  QStringList colunas;
  QList<QVariantList> linhas;
  juntos->ReadRows(colunas, linhas);
  EXPECT_FALSE(juntos->Active());
  ASSERT_EQ(linhas.size(), 2);
  EXPECT_EQ(colunas.size(), 4);
  q->ParamByName(QStringLiteral("C"))->SetAsInteger(1);
  q->ParamByName(QStringLiteral("ID"))->SetAsInteger(1);
  // never opened: its own row
  q->OpenWithRows(colunas, {linhas.at(0)});
  EXPECT_EQ(q->FieldByName(QStringLiteral("CLIENTE"))->AsString(), QStringLiteral("Cliente 1.1"));
  Exec("UPDATE TPEDIDO SET CLIENTE = 'Outro' WHERE CODCOLIGADA = 1 AND ID IN (2, 3)");
  struct Passo {
    QStringList Colunas;
    int Linha;
    const char* Cliente;
    int Id;
  };
  for (const Passo& p : {Passo{colunas, 0, "Cliente 1.2", 2}, Passo{colunas, 1, "Cliente 1.3", 3},
                         Passo{colunas.mid(0, 3), 1, "Outro", 3}}) {
    SCOPED_TRACE(p.Cliente);
    q->Close();
    q->ParamByName(QStringLiteral("ID"))->SetAsInteger(p.Id);
    q->OpenWithRows(p.Colunas, {linhas.at(p.Linha)});
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName(QStringLiteral("ID"))->AsInteger(), p.Id);
    EXPECT_EQ(q->FieldByName(QStringLiteral("CLIENTE"))->AsString(), QString::fromLatin1(p.Cliente));
    EXPECT_NE(dynamic_cast<TBCDField*>(q->FieldByName(QStringLiteral("VALOR"))), nullptr);
    EXPECT_EQ(q->FieldByName(QStringLiteral("DATA"))->Value().typeId(), QMetaType::QDate);
  }
  // opened again as usual, the row as it is now
  q->Close();
  q->ParamByName(QStringLiteral("ID"))->SetAsInteger(2);
  q->Open();
  EXPECT_EQ(q->FieldByName(QStringLiteral("CLIENTE"))->AsString(), QStringLiteral("Outro"));
  q->Close();
  q->SQL =
      QStringList{QStringLiteral("SELECT ID, CLIENTE, VALOR, DATA FROM TPEDIDO WHERE ID = :ID AND CODCOLIGADA = :C")};
  q->ParamByName(QStringLiteral("C"))->SetAsInteger(1);
  q->ParamByName(QStringLiteral("ID"))->SetAsInteger(3);
  q->OpenWithRows(colunas, {linhas.at(1)});
  EXPECT_EQ(q->FieldByName(QStringLiteral("CLIENTE"))->AsString(), QStringLiteral("Outro"));
}

// A dataset that keeps its default fields gets the same field objects back while the
// statement's columns are the same, reading the new rows; a changed column list (names or
// kinds) or a field declared while closed makes them anew, as every opening does otherwise.
TEST_P(QueryDb, KeptDefaultFieldsServeAgainWhileTheColumnsAreTheSame)
{
  auto kept = Query("SELECT * FROM TPEDIDO");
  TQuery& q = *kept;
  q.KeepDefaultFields = true;
  auto* twice = new TBCDField(&q);
  twice->FieldName = QStringLiteral("DOBRO");
  twice->FieldKind = fkCalculated;
  q.OnCalcFields = [](TDataSet* d) {
    const Currency v = d->FieldByName(QStringLiteral("VALOR"))->AsCurrency();
    d->FieldByName(QStringLiteral("DOBRO"))->SetAsCurrency(v + v);
  };
  auto open = [&](const char* Sql) {
    q.Close();
    q.SetSQLText(QString::fromLatin1(Sql));
    q.Open();
  };
  open("SELECT * FROM TPEDIDO WHERE CODCOLIGADA = 1 ORDER BY ID");
  // null once the field is freed
  const QPointer<TField> valor = q.FieldByName(QStringLiteral("VALOR"));
  const QPointer<TField> cliente = q.FieldByName(QStringLiteral("CLIENTE"));
  q.Close();
  EXPECT_EQ(q.FindField(QStringLiteral("VALOR")), nullptr);  // closed: the calculated field alone
  EXPECT_EQ(q.FieldCount(), 1);

  struct Passo {
    const char* Sql;
    bool Mesmos;  // the same field objects as the first opening
    const char* Cliente;  // the first row's CLIENTE
    qint64 Valor;  // the first row's VALOR, raw
  };
  const Passo passos[] = {
      {"SELECT * FROM TPEDIDO WHERE CODCOLIGADA = 2 ORDER BY ID", true, "Cliente 2.1", 212345},
      {"SELECT * FROM TPEDIDO WHERE CODCOLIGADA = 1 AND ID = 3", true, "Cliente 1.3", 137035},
      // other columns, then other kinds under the same names
      {"SELECT VALOR, CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = 2 ORDER BY ID", false, "Cliente 2.1", 212345},
      {"SELECT CODCOLIGADA, ID, CLIENTE, VALOR, ID AS DATA FROM TPEDIDO WHERE CODCOLIGADA = 1 ORDER BY ID", false,
       "Cliente 1.1", 112345},
  };
  for (const Passo& p : passos) {
    open(p.Sql);
    EXPECT_EQ(valor && q.FieldByName(QStringLiteral("VALOR")) == valor.data(), p.Mesmos) << p.Sql;
    EXPECT_EQ(cliente && q.FieldByName(QStringLiteral("CLIENTE")) == cliente.data(), p.Mesmos) << p.Sql;
    EXPECT_EQ(q.FieldByName(QStringLiteral("CLIENTE"))->AsString(), QString::fromLatin1(p.Cliente)) << p.Sql;
    EXPECT_EQ(q.FieldByName(QStringLiteral("VALOR"))->AsCurrency(), Currency::FromRaw(p.Valor)) << p.Sql;
    EXPECT_EQ(twice->AsCurrency(), Currency::FromRaw(2 * p.Valor)) << p.Sql;
    EXPECT_EQ(q.Fields(q.FieldCount() - 1), twice) << p.Sql;
    EXPECT_EQ(q.FieldByName(QStringLiteral("VALOR"))->DataSet(), &q) << p.Sql;
  }
  EXPECT_NE(dynamic_cast<TIntegerField*>(q.FieldByName(QStringLiteral("DATA"))), nullptr);

  // a data field declared while closed: the declared fields alone, as always
  q.Close();
  auto* id = new TIntegerField(&q);
  id->FieldName = QStringLiteral("ID");
  id->SetDataSet(&q);
  auto* v = new TBCDField(&q);
  v->FieldName = QStringLiteral("VALOR");
  v->SetDataSet(&q);
  open("SELECT * FROM TPEDIDO WHERE CODCOLIGADA = 2 ORDER BY ID");
  EXPECT_EQ(q.FieldCount(), 3);
  EXPECT_EQ(q.FindField(QStringLiteral("CLIENTE")), nullptr);
  EXPECT_EQ(q.FieldByName(QStringLiteral("VALOR")), v);
  EXPECT_EQ(twice->AsCurrency(), Currency::FromRaw(2 * 212345));
}

// Each opening's field defs are those its columns make: kept as they are while the columns are
// the same, made again when code replaced them while closed or the table gained a column.
TEST_P(QueryDb, FieldDefsFollowTheColumnsOfEachOpening)
{
  auto kept = Query("SELECT * FROM TPEDIDO WHERE CODCOLIGADA = :C ORDER BY ID");
  TQuery& q = *kept;
  q.KeepDefaultFields = true;
  const auto defs = [&q] {
    QStringList l;
    for (int i = 0; i < q.FieldDefs()->Count(); ++i) {
      const TFieldDef& d = q.FieldDefs()->Items(i);
      l << QStringLiteral("%1 %2 %3 %4 %5 %6 %7.%8")
               .arg(d.Name)
               .arg(int(d.DataType))
               .arg(d.Size)
               .arg(d.Precision)
               .arg(d.Required)
               .arg(d.FieldNo)
               .arg(d.Origin.Table, d.Origin.Column);
    }
    return l;
  };
  const auto abre = [&q](int C) {
    q.Close();
    q.ParamByName(QStringLiteral("C"))->SetAsInteger(C);
    q.Open();
  };
  abre(1);
  const QStringList primeiros = defs();
  ASSERT_EQ(primeiros.size(), 5);
  const QPointer<TField> cliente = q.FieldByName(QStringLiteral("CLIENTE"));
  abre(2);
  EXPECT_EQ(defs(), primeiros);
  EXPECT_EQ(q.FieldByName(QStringLiteral("CLIENTE")), cliente.data());
  EXPECT_EQ(q.FieldByName(QStringLiteral("CLIENTE"))->AsString(), QStringLiteral("Cliente 2.1"));

  // defs code put in their place while closed: the columns' defs again, and their fields
  q.Close();
  q.FieldDefs()->Clear();
  q.FieldDefs()->Add(QStringLiteral("CLIENTE"), ftString, 30, true);
  abre(1);
  EXPECT_EQ(defs(), primeiros);
  EXPECT_EQ(q.FieldByName(QStringLiteral("VALOR"))->AsCurrency(), Currency::FromRaw(112345));

  // a column added to the table: the same text reads it, its def and field after the others
  q.Close();
  Exec("ALTER TABLE TPEDIDO ADD COLUMN OBS VARCHAR(10)");
  Exec("UPDATE TPEDIDO SET OBS = 'nova' WHERE CODCOLIGADA = 2 AND ID = 1");
  abre(2);
  const QStringList depois = defs();
  ASSERT_EQ(depois.size(), 6);
  EXPECT_EQ(depois.mid(0, 5), primeiros);
  EXPECT_TRUE(depois.at(5).startsWith(QStringLiteral("OBS "))) << depois.at(5).toStdString();
  EXPECT_EQ(q.FieldByName(QStringLiteral("OBS"))->AsString(), QStringLiteral("nova"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("CLIENTE"))->AsString(), QStringLiteral("Cliente 2.1"));

  // the table made again with a wider column, the same count of columns: its def takes the size
  q.Close();
  Exec("DROP TABLE TPEDIDO");
  Exec(
      "CREATE TABLE TPEDIDO (CODCOLIGADA SMALLINT NOT NULL, ID INTEGER NOT NULL, CLIENTE VARCHAR(40), VALOR "
      "NUMERIC(15,4), DATA DATE, OBS VARCHAR(10), PRIMARY KEY (CODCOLIGADA, ID))");
  Exec("INSERT INTO TPEDIDO (CODCOLIGADA, ID, CLIENTE) VALUES (2, 1, 'Outro cliente')");
  abre(2);
  ASSERT_EQ(q.FieldDefs()->Count(), 6);
  EXPECT_EQ(q.FieldDefs()->Items(2).Name, QStringLiteral("CLIENTE"));
  EXPECT_EQ(q.FieldDefs()->Items(2).Size, 40);
  EXPECT_EQ(q.FieldByName(QStringLiteral("CLIENTE"))->AsString(), QStringLiteral("Outro cliente"));
}

// Opened empty again, a query that keeps its default fields runs the events of a close and
// of an opening and drops its rows and pending changes, its fields staying the same objects,
// still bound (a new row takes values, its calculated field follows); a changed text runs the
// statement, as OpenEmpty does.
TEST_P(QueryDb, ReopenEmptyKeepsTheFieldsBoundAcrossTheCloseAndTheOpening)
{
  auto kept = Query("SELECT * FROM TPEDIDO WHERE CODCOLIGADA = :C ORDER BY ID");
  TQuery& q = *kept;
  q.KeepDefaultFields = true;
  q.SetCachedUpdates(true);
  auto* twice = new TBCDField(&q);
  twice->FieldName = QStringLiteral("DOBRO");
  twice->FieldKind = fkCalculated;
  q.OnCalcFields = [](TDataSet* d) {
    const Currency v = d->FieldByName(QStringLiteral("VALOR"))->AsCurrency();
    d->FieldByName(QStringLiteral("DOBRO"))->SetAsCurrency(v + v);
  };
  QStringList eventos;
  int coligada = 1;
  q.BeforeClose = [&](TDataSet* d) { eventos << QStringLiteral("antes de fechar %1").arg(d->RecordCount()); };
  q.AfterClose = [&](TDataSet* d) { eventos << QStringLiteral("fechado %1").arg(d->Active()); };
  q.BeforeOpen = [&](TDataSet*) {
    eventos << QStringLiteral("antes de abrir");
    q.ParamByName(QStringLiteral("C"))->SetAsInteger(coligada);
  };
  q.AfterOpen = [&](TDataSet* d) { eventos << QStringLiteral("aberto %1").arg(d->RecordCount()); };
  q.Open();
  ASSERT_EQ(q.RecordCount(), 3);
  const QPointer<TField> cliente = q.FieldByName(QStringLiteral("CLIENTE"));
  const QPointer<TField> valor = q.FieldByName(QStringLiteral("VALOR"));
  const QList<TField*> campos = [&] {
    QList<TField*> l;
    for (int i = 0; i < q.FieldCount(); ++i)
      l << q.Fields(i);
    return l;
  }();

  // a pending new row goes as a close would drop it
  q.Append();
  cliente->SetAsString(QStringLiteral("Pendente"));
  q.Post();
  ASSERT_TRUE(q.UpdatesPending());
  q.CancelUpdates();
  eventos.clear();
  coligada = 2;
  q.ReopenEmpty();
  EXPECT_EQ(eventos, (QStringList{QStringLiteral("antes de fechar 3"), QStringLiteral("fechado 0"),
                                  QStringLiteral("antes de abrir"), QStringLiteral("aberto 0")}));
  EXPECT_TRUE(q.Active());
  EXPECT_EQ(q.State(), dsBrowse);
  EXPECT_TRUE(q.IsEmpty());
  EXPECT_TRUE(q.Eof());
  EXPECT_FALSE(q.UpdatesPending());
  EXPECT_EQ(q.Params()->Items(0)->AsInteger(), 2);
  ASSERT_EQ(q.FieldCount(), campos.size());
  for (int i = 0; i < q.FieldCount(); ++i)
    EXPECT_EQ(q.Fields(i), campos.at(i)) << i;
  q.Append();
  cliente->SetAsString(QStringLiteral("Novo"));
  valor->SetAsCurrency(Currency::FromRaw(15000));
  q.Post();
  EXPECT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.FieldByName(QStringLiteral("CLIENTE"))->AsString(), QStringLiteral("Novo"));
  // nothing of the rows dropped stays in the new one: what it was not given is null, as read
  // and as new, and it is written as an insert
  for (const char* c : {"ID", "CODCOLIGADA", "DATA"}) {
    EXPECT_TRUE(q.FieldByName(QString::fromLatin1(c))->IsNull()) << c;
    EXPECT_TRUE(q.FieldByName(QString::fromLatin1(c))->OldValue().isNull()) << c;
  }
  EXPECT_TRUE(valor->OldValue().isNull());
  EXPECT_EQ(q.UpdateStatus(), usInserted);
  EXPECT_EQ(twice->AsCurrency(), Currency::FromRaw(30000));
  EXPECT_TRUE(q.UpdatesPending());

  // with a pending change it is closed and opened as before: the change goes
  q.ReopenEmpty();
  EXPECT_TRUE(q.IsEmpty());
  EXPECT_FALSE(q.UpdatesPending());
  EXPECT_EQ(q.FieldByName(QStringLiteral("VALOR")), valor.data());

  // another text: its statement runs and gives its row
  q.SQL = QStringList{QStringLiteral("SELECT * FROM TPEDIDO WHERE CODCOLIGADA = :C AND ID = 2")};
  q.ReopenEmpty();
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.FieldByName(QStringLiteral("CLIENTE"))->AsString(), QStringLiteral("Cliente 2.2"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("CLIENTE")), cliente.data());
  EXPECT_EQ(twice->AsCurrency(), Currency::FromRaw(2 * 224690));
  // closed, it opens
  q.Close();
  q.ReopenEmpty();
  EXPECT_TRUE(q.Active());
  EXPECT_TRUE(q.IsEmpty());
}

// Rows read after a closing take nothing of the rows the closing dropped: not their values
// as read, nor their changed, deleted or new state.
TEST_P(QueryDb, RowsReadAfterAClosingTakeNothingOfTheRowsDropped)
{
  auto kept = Query("SELECT * FROM TPEDIDO WHERE CODCOLIGADA = :C ORDER BY ID");
  TQuery& q = *kept;
  q.SetCachedUpdates(true);
  q.ParamByName(QStringLiteral("C"))->SetAsInteger(1);
  q.Open();
  ASSERT_EQ(q.RecordCount(), 3);
  TField* cliente = q.FieldByName(QStringLiteral("CLIENTE"));
  // the first row changed, the second deleted, the third changed, a new one appended: pending
  q.First();
  q.Edit();
  cliente->SetAsString(QStringLiteral("Alterado 1"));
  q.Post();
  q.Next();
  q.Delete();
  q.Last();
  q.Edit();
  cliente->SetAsString(QStringLiteral("Alterado 3"));
  q.Post();
  q.Append();
  q.FieldByName(QStringLiteral("ID"))->SetAsInteger(9);
  cliente->SetAsString(QStringLiteral("Novo"));
  q.Post();
  ASSERT_TRUE(q.UpdatesPending());
  q.Close();
  q.ParamByName(QStringLiteral("C"))->SetAsInteger(2);
  q.Open();
  cliente = q.FieldByName(QStringLiteral("CLIENTE"));
  EXPECT_FALSE(q.UpdatesPending());
  ASSERT_EQ(q.RecordCount(), 3);
  int linha = 0;
  for (q.First(); !q.Eof(); q.Next()) {
    ++linha;
    const QString esperado = QStringLiteral("Cliente 2.%1").arg(linha);
    EXPECT_EQ(q.FieldByName(QStringLiteral("ID"))->AsInteger(), linha);
    EXPECT_EQ(cliente->AsString(), esperado) << linha;
    EXPECT_EQ(cliente->OldValue().toString(), esperado) << linha;
    EXPECT_EQ(q.UpdateStatus(), usUnmodified) << linha;
  }
  EXPECT_EQ(linha, 3);
}

QX_INSTANTIATE_DB_TEST(QueryDb);

TEST(Params, MarkersOfAnSqlText)
{
  struct Case {
    const char* sql;
    const char* text;
    QStringList names;
  } cases[] = {
      {"SELECT * FROM T WHERE A = :A AND B = :B", "SELECT * FROM T WHERE A = ? AND B = ?", {"A", "B"}},
      {"WHERE X=:1 AND Y=:2 OR X=:1", "WHERE X=? AND Y=? OR X=?", {"1", "2", "1"}},
      {"SELECT ':A', \":B\" FROM T WHERE C = :C", "SELECT ':A', \":B\" FROM T WHERE C = ?", {"C"}},
      {"SELECT CAST(X AS INT)::TEXT, Y::int FROM T WHERE Z = :Z_1",
       "SELECT CAST(X AS INT)::TEXT, Y::int FROM T WHERE Z = ?",
       {"Z_1"}},
      {"SELECT '10:30' FROM T WHERE A = : B", "SELECT '10:30' FROM T WHERE A = : B", {}},
      {":A = X -- :B\nAND /* :C */ Y = :D", "? = X -- :B\nAND /* :C */ Y = ?", {"A", "D"}},
      {"SELECT 1 FROM T", "SELECT 1 FROM T", {}},
      {"WHERE A = :A AND B = 'x:B", "WHERE A = ? AND B = 'x:B", {"A"}},
      {"WHERE NOME = 'São' AND A=:Ação", "WHERE NOME = 'São' AND A=?", {"Ação"}},
      {"WHERE A = :A AND B = \"x:B", "WHERE A = ? AND B = \"x:B", {"A"}},
      {"WHERE A = :A:", "WHERE A = ?:", {"A"}},
      {"SELECT 'it''s :A', \"x\"\":B\", :C FROM T", "SELECT 'it''s :A', \"x\"\":B\", ? FROM T", {"C"}},
      {"WHERE A=:A||:B AND C<>:C AND D>=:D+1 AND E=(:E)*:F-:G/:H%:I",
       "WHERE A=?||? AND C<>? AND D>=?+1 AND E=(?)*?-?/?%?",
       {"A", "B", "C", "D", "E", "F", "G", "H", "I"}},
      {"WHERE A=:A--:B\r AND B=:A/*:C*/AND C=:C-- :D", "WHERE A=?--:B\r AND B=?/*:C*/AND C=?-- :D", {"A", "A", "C"}},
      {"WHERE A = :A /* :B", "WHERE A = ? /* :B", {"A"}},
      {"WHERE A = :A - -1 AND B = :B / 2", "WHERE A = ? - -1 AND B = ? / 2", {"A", "B"}},
      {"SELECT X::TEXT, Y:::Z, :W::INT, V:: :U FROM T", "SELECT X::TEXT, Y::?, ?::INT, V:: ? FROM T", {"Z", "W", "U"}},
      {":Ñome_1 = :ÁREA2 AND :número<:A§B AND :Ω\u00a0:ç",
       "? = ? AND ?<?§B AND ?\u00a0?",
       {"Ñome_1", "ÁREA2", "número", "A", "Ω", "ç"}},
      {":A :A :a,:A", "? ? ?,?", {"A", "A", "a", "A"}},
      {"::A :", "::A :", {}},
  };
  for (const auto& c : cases) {
    QStringList names;
    EXPECT_EQ(TParams::ParseSQL(QString::fromUtf8(c.sql), names), QString::fromUtf8(c.text)) << c.sql;
    EXPECT_EQ(names, c.names) << c.sql;
  }
  // markers, quotes and comments at every place of a long text
  for (int k = 0; k < 20; ++k) {
    const QString pad(k, u'x');
    QStringList names;
    EXPECT_EQ(TParams::ParseSQL(pad + QStringLiteral("=:A AND '") + pad + QStringLiteral(":B' -- :C\n") + pad +
                                    QStringLiteral("/:D/* :E */") + pad + QStringLiteral("::F:G"),
                                names),
              pad + QStringLiteral("=? AND '") + pad + QStringLiteral(":B' -- :C\n") + pad +
                  QStringLiteral("/?/* :E */") + pad + QStringLiteral("::F?"))
        << k;
    EXPECT_EQ(names, (QStringList{QStringLiteral("A"), QStringLiteral("D"), QStringLiteral("G")})) << k;
  }
  // a marker the replacement gives no text for stays as written, the others give theirs
  const QString trocado =
      TParams::ReplaceMarkers(QStringLiteral("A = :A AND B = :B AND C = :Cc::TEXT"), [](const QString& Nome) {
        return Nome == u"B" ? QString() : QStringLiteral("<%1>").arg(Nome);
      });
  EXPECT_EQ(trocado, QStringLiteral("A = <A> AND B = :B AND C = <Cc>::TEXT"));
  const QString depois = TParams::ReplaceMarkers(QStringLiteral("B = :B AND A = :A"), [](const QString& Nome) {
    return Nome == u"B" ? QString() : QStringLiteral("<%1>").arg(Nome);
  });
  EXPECT_EQ(depois, QStringLiteral("B = :B AND A = <A>"));
}

// Texts made as the program runs (each one let go before the next is made), made twice, or
// changed in place after a parse, give their own markers.
TEST(Params, TextsMadeAsTheProgramGoesGiveTheirOwnMarkers)
{
  const auto texto = [](int N) { return QStringLiteral("SELECT * FROM T WHERE A = :P%1 AND B = :Q").arg(N); };
  for (int vez = 0; vez < 2; ++vez)
    for (int n = 1; n <= 30; ++n) {
      QStringList names;
      EXPECT_EQ(TParams::ParseSQL(texto(n), names), QStringLiteral("SELECT * FROM T WHERE A = ? AND B = ?"));
      EXPECT_EQ(names, (QStringList{QStringLiteral("P%1").arg(n), QStringLiteral("Q")})) << n;
    }
  QString mudado = texto(1);
  QStringList names;
  TParams::ParseSQL(mudado, names);
  mudado[mudado.size() - 1] = u'R';
  EXPECT_EQ(TParams::ParseSQL(mudado, names), QStringLiteral("SELECT * FROM T WHERE A = ? AND B = ?"));
  EXPECT_EQ(names, (QStringList{QStringLiteral("P1"), QStringLiteral("R")}));
}

TEST(Params, ValuesTypesAndAssignment)
{
  TParams p;
  p.ParseSQL(QStringLiteral("X = :A AND Y = :B AND Z = :C AND W = :A"), true);
  ASSERT_EQ(p.Count(), 4);
  p.ParamByName(QStringLiteral("a"))->SetAsMemo(QStringLiteral("longo"));
  EXPECT_EQ(p[0]->DataType, ftMemo);
  EXPECT_EQ(p[3]->DataType, ftUnknown);  // the second A is a parameter of its own
  p[1]->SetAsBlob(QByteArray("\x00\x01", 2));
  EXPECT_EQ(p[1]->DataType, ftBlob);
  p[2]->SetValue(2.5);
  EXPECT_EQ(p[2]->DataType, ftFloat);
  p[2]->SetValue(QStringLiteral("3,5"));  // a typed parameter keeps its type
  EXPECT_EQ(p[2]->DataType, ftFloat);
  EXPECT_DOUBLE_EQ(p[2]->AsFloat(), 3.5);
  p[3]->SetAsBCD(Currency::FromRaw(15000));
  EXPECT_EQ(p[3]->SqlValue().Value.value<Currency>(), Currency::FromRaw(15000));
  p[3]->Clear();
  EXPECT_TRUE(p[3]->IsNull());
  EXPECT_EQ(p[3]->DataType, ftBCD);
  p[0]->SetAsDate(QDate(2024, 5, 6));
  EXPECT_EQ(p[0]->AsDateTime(), QDateTime(QDate(2024, 5, 6), QTime(0, 0)));
  p[0]->SetAsBoolean(true);
  EXPECT_EQ(p[0]->AsString(), QStringLiteral("True"));

  TParams q;
  q.ParseSQL(QStringLiteral(":B :A"), true);
  q.AssignValues(p);  // by name
  EXPECT_EQ(q[0]->DataType, ftBlob);
  EXPECT_TRUE(q[1]->AsBoolean());
  TParams copy;
  copy.Assign(p);
  EXPECT_EQ(copy.Count(), 4);
  EXPECT_EQ(copy[2]->AsString(), QStringLiteral("3,5"));
  try {
    p.ParamByName(QStringLiteral("NADA"));
    ADD_FAILURE();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Parâmetro 'NADA' não encontrado"));
  }
}

// Names are found in any case, the first of a repeated name, in a short list and in a long
// one (the insert of a whole table), also after the list changed.
TEST(Params, NamesFoundInShortAndLongListsAfterChanges)
{
  for (int colunas : {4, 40}) {
    SCOPED_TRACE(colunas);
    TParams p;
    for (int i = 0; i < colunas; ++i)
      p.CreateParam(ftInteger, QStringLiteral("COL%1").arg(i));
    p.CreateParam(ftString, QStringLiteral("Col1"));  // a repeated name: the first stays found
    EXPECT_EQ(p.FindParam(QStringLiteral("col1")), p[1]);
    EXPECT_EQ(p.FindParam(QStringLiteral("COL%1").arg(colunas - 1)), p[colunas - 1]);
    EXPECT_EQ(p.FindParam(QStringLiteral("COL")), nullptr);
    EXPECT_EQ(p.FindParam(QStringLiteral("Ção")), nullptr);
    p.CreateParam(ftString, QStringLiteral("Descrição"));
    EXPECT_EQ(p.FindParam(QStringLiteral("DESCRIÇÃO")), p[colunas + 1]);
    // one text asked again, before and after the changes: its answer follows them
    const QString col0 = QStringLiteral("COL0"), col1 = QStringLiteral("COL1");
    EXPECT_EQ(p.FindParam(col0), p[0]);
    EXPECT_EQ(p.FindParam(col1), p[1]);
    p.RemoveParam(p[1]);  // the repeated name's second now comes first
    EXPECT_EQ(p.FindParam(QStringLiteral("COL1"))->DataType, ftString);
    EXPECT_EQ(p.FindParam(col1)->DataType, ftString);
    TParam outro(nullptr, QStringLiteral("NOVO"), ftDate);
    p[0]->Assign(outro);  // renamed
    EXPECT_EQ(p.FindParam(QStringLiteral("novo")), p[0]);
    EXPECT_EQ(p.FindParam(QStringLiteral("COL0")), nullptr);
    EXPECT_EQ(p.FindParam(col0), nullptr);
    TParams copia;
    copia.Assign(p);
    EXPECT_EQ(copia.FindParam(QStringLiteral("Novo")), copia[0]);
    p.Clear();
    EXPECT_EQ(p.FindParam(QStringLiteral("NOVO")), nullptr);
  }
}

}  // namespace
