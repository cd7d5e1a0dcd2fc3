#include "PedidoDb.h"
#include "db/KeptWrites.h"
#include "db/RecordSavepoints.h"
#include "db/TClientDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TUpdateSQL.h"
#include "db/WritesByPosition.h"
#include <gtest/gtest.h>
#include <functional>
#include <functional>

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
    Upd.InsertSQL << QStringLiteral(
        "INSERT INTO TPEDIDO (CODCOLIGADA, ID, CLIENTE, VALOR, DATA) "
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
  // The client of order Id in Q changed to Texto and applied.
  void Grava(TQuery* Q, int Id, const QString& Texto)
  {
    ASSERT_TRUE(Q->Locate(QStringLiteral("ID"), Id));
    Q->Edit();
    Q->FieldByName(QStringLiteral("CLIENTE"))->SetAsString(Texto);
    Q->Post();
    Db->ApplyUpdates({Q});
  }
  // Whether that write is refused as another user's change (its change then dropped).
  bool Recusa(TQuery* Q, int Id, const QString& Texto)
  {
    try {
      Grava(Q, Id, Texto);
    } catch (const EDBEngineError& e) {
      Q->CancelUpdates();
      return e.ErrorCode() == DbiErr::UpdateFailed;
    }
    return false;
  }
  // Changes of orders of company 2 through Q that go with the next statement (see below).
  void ConfereMudancasComAProxima(TQuery* Q, const std::function<void(int, const QString&)>& Muda, bool Marcas);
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
            (QStringList{"3|Cliente 1.3|13,7035|03/01/2024", "7|novo|9,99|02/03/2024",
                         "11|renumerado|11,2345|01/01/2024"}));
  EXPECT_EQ(Upd.Query(ukDelete)->RowsAffected(), 1);
  // the kind's statement, also comparing as read the column it sets besides the key
  EXPECT_TRUE(Upd.Query(ukModify)->SQLText().startsWith(
      QStringLiteral("UPDATE TPEDIDO SET ID = :ID, CLIENTE = :CLIENTE WHERE (CODCOLIGADA = :OLD_CODCOLIGADA AND ID = "
                     ":OLD_ID) AND CLIENTE ")))
      << qPrintable(Upd.Query(ukModify)->SQLText());
}

// Each opening makes its fields anew: after a reopening on the same columns every kind of
// write takes the values of the fields that opening made.
TEST_P(CachedUpdatesDb, AReopeningOnTheSameColumnsWritesItsOwnFields)
{
  const auto novo = [&](int Id, const char* Cliente, const char* Valor, const char* Data) {
    Orders->Append();
    F("CODCOLIGADA")->SetAsInteger(1);
    F("ID")->SetAsInteger(Id);
    F("CLIENTE")->SetAsString(QString::fromLatin1(Cliente));
    F("VALOR")->SetAsString(QString::fromLatin1(Valor));
    F("DATA")->SetAsString(QString::fromLatin1(Data));
    Orders->Post();
  };
  const auto cliente = [&](int Id, const char* Cliente) {
    ASSERT_TRUE(Orders->Locate(QStringLiteral("ID"), Id));
    Orders->Edit();
    F("CLIENTE")->SetAsString(QString::fromLatin1(Cliente));
    Orders->Post();
  };
  cliente(1, "primeira");
  novo(8, "oito", "1,5", "05/03/2024");
  Db->ApplyUpdates({Orders.get()});
  Orders->Close();
  Orders->Open();
  cliente(1, "segunda");
  cliente(8, "oito de novo");
  novo(9, "nove", "2,5", "06/03/2024");
  ASSERT_TRUE(Orders->Locate(QStringLiteral("ID"), 2));
  Orders->Delete();
  Db->ApplyUpdates({Orders.get()});
  EXPECT_EQ(Rows("SELECT ID, CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = 1 ORDER BY ID"),
            (QStringList{"1|segunda", "3|Cliente 1.3", "8|oito de novo", "9|nove"}));
  EXPECT_EQ(Rows("SELECT ID, VALOR, DATA FROM TPEDIDO WHERE CODCOLIGADA = 1 AND ID > 7 ORDER BY ID"),
            (QStringList{"8|1,5|05/03/2024", "9|2,5|06/03/2024"}));
}

// Dropping the rows leaves the query open on the same fields, with their events and its update
// object, browsing no row: no close nor open is heard, the controls see the dataset change, and
// a row appended then is posted, cached and written. A query with changes pending or a row being
// edited keeps its rows.
TEST_P(CachedUpdatesDb, DroppedRowsLeaveTheQueryOpenOnItsFields)
{
  QStringList eventos;
  for (auto [evento, nome] : {std::pair{&TDataSet::BeforeClose, "BeforeClose"},
                              {&TDataSet::AfterClose, "AfterClose"},
                              {&TDataSet::BeforeOpen, "BeforeOpen"},
                              {&TDataSet::AfterOpen, "AfterOpen"}})
    Orders.get()->*evento = [&eventos, nome](TDataSet*) { eventos << QString::fromLatin1(nome); };
  TField* cliente = F("CLIENTE");
  QStringList mudancas;
  cliente->OnChange = [&](TField* C) { mudancas << C->AsString(); };
  TDataSource src;
  src.SetDataSet(Orders.get());
  int avisos = 0;
  src.OnDataChange = [&](TDataSource*, TField* C) { avisos += C == nullptr; };
  const int linhas = Orders->RecordCount();
  ASSERT_GT(linhas, 0);
  ChangeOrders();
  EXPECT_THROW(Orders->DropRows(), EDatabaseError);
  Orders->CancelUpdates();
  Orders->First();
  Orders->Edit();
  EXPECT_THROW(Orders->DropRows(), EDatabaseError);
  Orders->Cancel();
  EXPECT_EQ(Orders->RecordCount(), linhas);
  avisos = 0;

  Orders->DropRows();
  EXPECT_TRUE(Orders->Active());
  EXPECT_EQ(Orders->State(), dsBrowse);
  EXPECT_TRUE(Orders->IsEmpty());
  EXPECT_TRUE(Orders->Bof() && Orders->Eof());
  EXPECT_FALSE(Orders->UpdatesPending());
  EXPECT_EQ(F("CLIENTE"), cliente);
  EXPECT_TRUE(eventos.isEmpty()) << eventos.join(u',').toStdString();
  EXPECT_EQ(avisos, 1);

  mudancas.clear();
  Orders->Append();
  F("CODCOLIGADA")->SetAsInteger(1);
  F("ID")->SetAsInteger(7);
  cliente->SetAsString(QStringLiteral("novo"));
  F("VALOR")->SetAsString(QStringLiteral("9,99"));
  F("DATA")->SetAsString(QStringLiteral("02/03/2024"));
  Orders->Post();
  EXPECT_EQ(mudancas, QStringList{"novo"});
  EXPECT_EQ(Orders->RecordCount(), 1);
  EXPECT_TRUE(Orders->UpdatesPending());
  Db->ApplyUpdates({Orders.get()});
  EXPECT_FALSE(Orders->UpdatesPending());
  EXPECT_EQ(Rows("SELECT ID, CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = 1 ORDER BY ID"),
            (QStringList{"1|Cliente 1.1", "2|Cliente 1.2", "3|Cliente 1.3", "7|novo"}));
  EXPECT_TRUE(eventos.isEmpty()) << eventos.join(u',').toStdString();
  Orders->DropRows();
  EXPECT_TRUE(Orders->IsEmpty());
  src.SetDataSet(nullptr);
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
    EXPECT_EQ(e.Message(), QStringLiteral("Este registro foi alterado por outro usuário."));
  }
  EXPECT_TRUE(Orders->UpdatesPending());

  // The update-error handler may skip it; the record stays pending.
  Orders->Next();
  Orders->Edit();
  F("CLIENTE")->SetAsString(QStringLiteral("segundo"));
  Orders->Post();
  Orders->OnUpdateError = [](TDataSet*, EDatabaseError&, TUpdateKind, TUpdateAction& a) { a = uaSkip; };
  Db->ApplyUpdates({Orders.get()});
  EXPECT_EQ(Value("SELECT CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = 1 AND ID = 2").toString(),
            QStringLiteral("segundo"));
  EXPECT_TRUE(Orders->UpdatesPending());
  Orders->CancelUpdates();
  EXPECT_FALSE(Orders->UpdatesPending());
}

// Records of one shape are written by one statement, prepared once for all of them; a
// record with a null value as read, and a statement changed between writes, get their own,
// and the changed statement's columns are the ones compared as read.
TEST_P(CachedUpdatesDb, RecordsOfOneShapeShareTheirWritingStatement)
{
  Exec("UPDATE TPEDIDO SET CLIENTE = NULL WHERE CODCOLIGADA = 1 AND ID = 3");
  Orders->Close();
  Orders->Open();
  auto grava = [&](int Id, const char* Coluna, const QString& Texto) {
    ASSERT_TRUE(Orders->Locate(QStringLiteral("ID"), Id));
    Orders->Edit();
    F(Coluna)->SetAsString(Texto);
    Orders->Post();
    Db->ApplyUpdates({Orders.get()});
  };
  grava(1, "CLIENTE", QStringLiteral("um"));
  const int kept = KeptStatements();
  grava(2, "CLIENTE", QStringLiteral("dois"));
  EXPECT_EQ(KeptStatements(), kept);
  grava(3, "CLIENTE", QStringLiteral("tres"));  // compared as IS NULL
  EXPECT_EQ(KeptStatements(), kept + 1);
  EXPECT_EQ(Rows("SELECT ID, CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = 1 ORDER BY ID"),
            (QStringList{"1|um", "2|dois", "3|tres"}));

  Upd.ModifySQL = QStringList{
      QStringLiteral("UPDATE TPEDIDO SET VALOR = :VALOR WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND ID = :OLD_ID")};
  grava(1, "VALOR", QStringLiteral("5,00"));
  EXPECT_EQ(Value("SELECT VALOR FROM TPEDIDO WHERE CODCOLIGADA = 1 AND ID = 1").toDouble(), 5.0);
  Exec("UPDATE TPEDIDO SET VALOR = 7 WHERE CODCOLIGADA = 1 AND ID = 2");
  try {
    grava(2, "VALOR", QStringLiteral("6,00"));
    ADD_FAILURE();
  } catch (const EDBEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), DbiErr::UpdateFailed);
  }
  EXPECT_EQ(Value("SELECT VALOR FROM TPEDIDO WHERE CODCOLIGADA = 1 AND ID = 2").toDouble(), 7.0);
}

// The writing statement follows the dataset it writes: another dataset of other columns (a
// value read as NULL there), and the same one reopened with its columns in another order,
// compare their own values as read.
TEST_P(CachedUpdatesDb, TheWritingStatementFollowsTheDataSetAndItsFields)
{
  Grava(Orders.get(), 1, QStringLiteral("um"));
  Exec("UPDATE TPEDIDO SET CLIENTE = NULL WHERE CODCOLIGADA = 2 AND ID = 2");
  auto other = Query("SELECT ID, CLIENTE, CODCOLIGADA FROM TPEDIDO WHERE CODCOLIGADA = 2 ORDER BY ID");
  other->SetCachedUpdates(true);
  Orders->SetUpdateObject(nullptr);
  other->SetUpdateObject(&Upd);
  other->Open();
  Grava(other.get(), 2, QStringLiteral("dois"));
  Exec("UPDATE TPEDIDO SET CLIENTE = 'outro' WHERE CODCOLIGADA = 2 AND ID = 3");
  EXPECT_TRUE(Recusa(other.get(), 3, QStringLiteral("tres")));

  other->Close();
  other->SetSQLText(
      QStringLiteral("SELECT CLIENTE, CODCOLIGADA, ID, VALOR FROM TPEDIDO WHERE CODCOLIGADA = 2 ORDER BY ID"));
  other->Open();
  Grava(other.get(), 3, QStringLiteral("tres"));
  Exec("UPDATE TPEDIDO SET CLIENTE = 'mais um' WHERE CODCOLIGADA = 2 AND ID = 1");
  EXPECT_TRUE(Recusa(other.get(), 1, QStringLiteral("um")));
  EXPECT_EQ(Rows("SELECT CODCOLIGADA, ID, CLIENTE FROM TPEDIDO ORDER BY CODCOLIGADA, ID"),
            (QStringList{"1|1|um", "1|2|Cliente 1.2", "1|3|Cliente 1.3", "2|1|mais um", "2|2|dois", "2|3|tres"}));
}

// Fields kept across reopenings keep the writing statement's checks on what each opening
// read: another user's change made after a reopening is refused, a write after reading it
// again goes; the same columns read in another order give checks made anew.
TEST_P(CachedUpdatesDb, KeptFieldsCompareWhatEachOpeningRead)
{
  auto reabre = [&] {
    Orders->Close();
    Orders->Open();
  };
  Orders->KeepDefaultFields = true;
  reabre();
  TField* cliente = F("CLIENTE");
  Grava(Orders.get(), 1, QStringLiteral("um"));
  reabre();
  ASSERT_EQ(F("CLIENTE"), cliente);  // the same fields came back
  Exec("UPDATE TPEDIDO SET CLIENTE = 'outro' WHERE CODCOLIGADA = 1 AND ID = 2");
  EXPECT_TRUE(Recusa(Orders.get(), 2, QStringLiteral("dois")));
  reabre();
  Grava(Orders.get(), 2, QStringLiteral("dois"));
  Orders->Close();
  Orders->SetSQLText(
      QStringLiteral("SELECT DATA, VALOR, CLIENTE, ID, CODCOLIGADA FROM TPEDIDO WHERE CODCOLIGADA = 1 ORDER BY ID"));
  Orders->Open();
  Exec("UPDATE TPEDIDO SET CLIENTE = 'mais um' WHERE CODCOLIGADA = 1 AND ID = 3");
  EXPECT_TRUE(Recusa(Orders.get(), 3, QStringLiteral("tres")));
  reabre();
  Grava(Orders.get(), 3, QStringLiteral("tres"));
  // a new order after each reopening binds the values of its own record
  for (int id : {8, 9}) {
    reabre();
    Orders->Append();
    F("CODCOLIGADA")->SetAsInteger(1);
    F("ID")->SetAsInteger(id);
    F("CLIENTE")->SetAsString(QStringLiteral("novo %1").arg(id));
    Orders->Post();
    Db->ApplyUpdates({Orders.get()});
  }
  EXPECT_EQ(Rows("SELECT ID, CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = 1 ORDER BY ID"),
            (QStringList{"1|um", "2|dois", "3|tres", "8|novo 8", "9|novo 9"}));
}

// Fields made again at each opening, with the same names and types: the writing statement's
// checks compare what the new fields read, so another user's change after a reopening is
// refused and a write after reading it again goes.
TEST_P(CachedUpdatesDb, FieldsMadeAgainCompareWhatTheirOpeningRead)
{
  Orders->KeepDefaultFields = false;
  for (int id : {1, 2, 3}) {
    SCOPED_TRACE(id);
    Orders->Close();
    Orders->Open();
    const QByteArray outro =
        QStringLiteral("UPDATE TPEDIDO SET CLIENTE = 'outro %1' WHERE CODCOLIGADA = 1 AND ID = %1").arg(id).toUtf8();
    Exec(outro.constData());
    EXPECT_TRUE(Recusa(Orders.get(), id, QStringLiteral("novo %1").arg(id)));
    Orders->Close();
    Orders->Open();
    Grava(Orders.get(), id, QStringLiteral("novo %1").arg(id));
  }
  EXPECT_EQ(Rows("SELECT ID, CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = 1 ORDER BY ID"),
            (QStringList{"1|novo 1", "2|novo 2", "3|novo 3"}));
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
  upd.ModifySQL << QStringLiteral(
      "UPDATE TPEDIDO SET CLIENTE = :CLIENTE WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND ID = :OLD_ID");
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

// Writes by position, as the program's update objects do.
class TUpdatePorPosicao : public TUpdateSQL {
public:
  void Apply(TUpdateKind UpdateKind) override { ApplyByPosition(UpdateKind, nullptr); }
};

// An insert of a dataset whose inserts go with the next statement, through an update object that
// writes by position: inside a transaction without record savepoints it is kept (on PostgreSQL,
// once prepared) and reaches the database with what follows, a refusal raised there or by
// SendKeptWrites; outside a transaction, or with record savepoints on, it runs at once and a
// refusal fails its own post.
TEST_P(CachedUpdatesDb, AnInsertOfAnOwnerThatGoesWithTheNextStatement)
{
  auto q = Query("SELECT CODCOLIGADA, ID, CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = 2 ORDER BY ID");
  TUpdatePorPosicao upd;
  upd.InsertSQL << QStringLiteral(
      "INSERT INTO TPEDIDO (CODCOLIGADA, ID, CLIENTE) VALUES (:CODCOLIGADA, :ID, :CLIENTE)");
  q->SetUpdateObject(&upd);
  q->InsertsWithNext = true;
  q->Open();
  auto* pg = dynamic_cast<TPgBackend*>(Db->Backend());
  const auto esperando = [pg] { return pg ? pg->WaitingWrites() : 0; };
  const auto insere = [&](int Id) {
    q->Append();
    q->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(2);
    q->FieldByName(QStringLiteral("ID"))->SetAsInteger(Id);
    q->FieldByName(QStringLiteral("CLIENTE"))->SetAsString(QStringLiteral("novo %1").arg(Id));
    q->Post();
  };
  const auto conta = [&] { return Value("SELECT COUNT(*) FROM TPEDIDO WHERE CODCOLIGADA = 2").toInt(); };
  struct TCaso {
    const char* Nome;
    bool Transacao, Marcas, Guarda;
  };
  const TCaso casos[] = {{"sem marcas", true, false, true},
                         {"com marcas", true, true, false},
                         {"fora de transação", false, false, false}};
  int id = 10;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    const int antes = conta();
    if (c.Transacao)
      Db->StartTransaction();
    {
      const TRecordSavepointsOff semMarcas(Db, !c.Marcas);
      insere(++id);
      insere(++id);
      EXPECT_EQ(esperando(), pg && c.Guarda ? 1 : 0);
      EXPECT_EQ(conta(), antes + 2);  // the read takes it along
      EXPECT_EQ(esperando(), 0);
      insere(++id);
      SendKeptWrites(Db);
      EXPECT_EQ(esperando(), 0);
      // a repeated key
      if (c.Guarda)
        EXPECT_THROW(
            {
              insere(id);
              SendKeptWrites(Db);
            },
            EDBEngineError);
      else
        EXPECT_THROW(insere(id), EDBEngineError);
      q->Cancel();
      EXPECT_EQ(esperando(), 0);
    }
    if (c.Transacao) {
      Db->Rollback();
      EXPECT_EQ(conta(), antes);
    } else
      EXPECT_EQ(conta(), antes + 3);
  }
}

// The changes Muda makes to orders of company 2 through Q, each going with the next statement:
// inside a transaction (record savepoints on or off; with them, kept only when Marcas keeps)
// kept on PostgreSQL once prepared and reaching the database with what follows; a row changed
// by another user since it was read is refused as such by that statement or by SendKeptWrites,
// the transaction left for the caller's rollback. Outside a transaction each runs at once and
// the refusal fails its own post.
void CachedUpdatesDb::ConfereMudancasComAProxima(TQuery* Q, const std::function<void(int, const QString&)>& Muda,
                                                 bool Marcas)
{
  auto* pg = dynamic_cast<TPgBackend*>(Db->Backend());
  const auto esperando = [pg] { return pg ? pg->WaitingWrites() : 0; };
  const auto cliente = [&](int Id) {
    return Value(QStringLiteral("SELECT CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = 2 AND ID = %1")
                     .arg(Id)
                     .toUtf8()
                     .constData())
        .toString();
  };
  struct TCaso {
    const char* Nome;
    bool Transacao, Marcas, Guarda;
  };
  const TCaso casos[] = {{"sem marcas", true, false, true},
                         {"com marcas", true, true, Marcas},
                         {"fora de transação", false, false, false}};
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    Q->Close();
    Q->Open();
    if (c.Transacao)
      Db->StartTransaction();
    {
      const TRecordSavepointsOff semMarcas(Db, !c.Marcas);
      const QString nome = QString::fromUtf8(c.Nome);
      Muda(1, nome);
      Muda(2, nome);
      EXPECT_EQ(esperando() > 0, pg && c.Guarda);
      EXPECT_EQ(cliente(2), nome);  // the read takes it along
      EXPECT_EQ(esperando(), 0);
      EXPECT_EQ(cliente(1), nome);
      // the row changed by another user since it was read
      ASSERT_EQ(Exec("UPDATE TPEDIDO SET CLIENTE = 'outro' WHERE CODCOLIGADA = 2 AND ID = 3"), 1);
      try {
        Muda(3, nome);
        EXPECT_TRUE(c.Guarda && pg);
        EXPECT_EQ(esperando(), 1);
        SendKeptWrites(Db);
        ADD_FAILURE() << "a change of no row went unnoticed";
      } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.ErrorCode(), DbiErr::UpdateFailed) << e.what();
        if (Q->State() == dsEdit)
          Q->Cancel();
      }
      EXPECT_EQ(esperando(), 0);
      EXPECT_EQ(cliente(3), QStringLiteral("outro"));
    }
    if (c.Transacao) {
      Db->Rollback();
      EXPECT_EQ(cliente(1), QStringLiteral("Cliente 2.1"));
    } else
      EXPECT_EQ(cliente(1), QString::fromUtf8(c.Nome));
    Exec("UPDATE TPEDIDO SET CLIENTE = 'Cliente 2.' || CAST(ID AS VARCHAR(5)) WHERE CODCOLIGADA = 2");
  }
}

// A live change of a dataset whose changes go with the next statement, record savepoints on
// or off.
TEST_P(CachedUpdatesDb, AChangeOfAnOwnerThatGoesWithTheNextStatement)
{
  auto q = Query("SELECT CODCOLIGADA, ID, CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = 2 ORDER BY ID");
  q->RequestLive = true;
  q->UpdateMode = upWhereChanged;
  q->UpdatesWithNext = true;
  const auto muda = [&](int Id, const QString& Cliente) {
    ASSERT_TRUE(q->Locate(QStringLiteral("ID"), Id));
    q->Edit();
    q->FieldByName(QStringLiteral("CLIENTE"))->SetAsString(Cliente);
    q->Post();
  };
  ConfereMudancasComAProxima(q.get(), muda, true);
}

// A modify through an update object that writes by position, asked to go with the next
// statement (the ask holds for one write): without record savepoints only; a modify not asked
// runs at once.
TEST_P(CachedUpdatesDb, AModifyAskedToGoWithTheNextStatement)
{
  auto q = Query("SELECT CODCOLIGADA, ID, CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = 2 ORDER BY ID");
  TUpdatePorPosicao upd;
  upd.ModifySQL << QStringLiteral(
      "UPDATE TPEDIDO SET CLIENTE = :CLIENTE WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND ID = :OLD_ID AND CLIENTE = "
      ":OLD_CLIENTE");
  q->SetUpdateObject(&upd);
  bool pede = true;
  const auto muda = [&](int Id, const QString& Cliente) {
    ASSERT_TRUE(q->Locate(QStringLiteral("ID"), Id));
    q->Edit();
    q->FieldByName(QStringLiteral("CLIENTE"))->SetAsString(Cliente);
    if (pede)
      upd.NextWriteGoesWithNext();
    q->Post();
  };
  ConfereMudancasComAProxima(q.get(), muda, false);
  auto* pg = dynamic_cast<TPgBackend*>(Db->Backend());
  q->Close();
  q->Open();
  Db->StartTransaction();
  pede = true;
  muda(1, QStringLiteral("pedido"));
  pede = false;
  muda(2, QStringLiteral("sem pedido"));
  EXPECT_EQ(pg ? pg->WaitingWrites() : 0, 0);
  Db->Rollback();
}

TEST_P(CachedUpdatesDb, AKeyViolationInTheMiddleIsSkippedRetriedOrAborted)
{
  struct Case {
    TUpdateAction Action;
    QStringList Written;
    int Pending;
  };
  const QStringList before{"1|Cliente 1.1", "2|Cliente 1.2", "3|Cliente 1.3"};
  const Case cases[] = {
      {uaSkip, {"1|primeiro", "2|Cliente 1.2", "3|Cliente 1.3", "8|oitavo"}, 1},
      {uaRetry, {"1|primeiro", "2|Cliente 1.2", "3|Cliente 1.3", "8|oitavo", "9|repetido"}, 0},
      {uaAbort, before, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.Action));
    // Order 1 renamed, order 3 inserted again (a key violation), then order 8 new.
    Orders->Edit();
    F("CLIENTE")->SetAsString(QStringLiteral("primeiro"));
    Orders->Post();
    for (int id : {3, 8}) {
      Orders->Append();
      F("CODCOLIGADA")->SetAsInteger(1);
      F("ID")->SetAsInteger(id);
      F("CLIENTE")->SetAsString(id == 3 ? QStringLiteral("repetido") : QStringLiteral("oitavo"));
      Orders->Post();
    }
    QList<int> codes, seen;
    Orders->OnUpdateError = [&](TDataSet* ds, EDatabaseError& E, TUpdateKind, TUpdateAction& a) {
      codes << (dynamic_cast<EDBEngineError*>(&E) ? static_cast<EDBEngineError&>(E).ErrorCode() : 0);
      // the transaction still works: the handler reads through it and mends the record
      seen << Value("SELECT COUNT(*) FROM TPEDIDO WHERE CODCOLIGADA = 1 AND CLIENTE = 'primeiro'").toInt();
      if (c.Action == uaRetry)
        ds->FieldByName(QStringLiteral("ID"))->SetNewValue(9);
      a = c.Action;
    };
    if (c.Action == uaAbort)
      EXPECT_THROW(Db->ApplyUpdates({Orders.get()}), EAbort);
    else
      Db->ApplyUpdates({Orders.get()});
    EXPECT_EQ(codes, QList<int>{DbiErr::KeyViol});
    EXPECT_EQ(seen, QList<int>{1});
    EXPECT_FALSE(Db->InTransaction());
    EXPECT_EQ(Rows("SELECT ID, CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = 1 ORDER BY ID"), c.Written);
    int pending = 0;
    Orders->SetUpdateRecordTypes(TUpdateRecordTypes(rtModified | rtInserted | rtDeleted));
    for (Orders->First(); !Orders->Eof(); Orders->Next())
      ++pending;
    Orders->SetUpdateRecordTypes(TUpdateRecordTypes(rtModified | rtInserted | rtUnmodified));
    EXPECT_EQ(pending, c.Pending);

    Orders->OnUpdateError = nullptr;
    Orders->CancelUpdates();
    Orders->Close();
    Exec("DELETE FROM TPEDIDO WHERE CODCOLIGADA = 1 AND ID > 3");
    Exec("UPDATE TPEDIDO SET CLIENTE = 'Cliente 1.1' WHERE CODCOLIGADA = 1 AND ID = 1");
    Orders->Open();
  }
}

// Update objects of the same statements over datasets made alike each compare their own
// dataset's fields as its records read them: a second object, the first and its dataset gone,
// writes its own row (one read with a NULL) and refuses another user's change to a column it
// does not change, on a write and on a deletion alike.
TEST_P(CachedUpdatesDb, UpdateObjectsOverDataSetsMadeAlikeCompareTheirOwnRecords)
{
  Exec("UPDATE TPEDIDO SET DATA = NULL WHERE CODCOLIGADA = 1 AND ID = 2");
  auto other = NewConnection(QStringLiteral("OUTRO"));
  const struct {
    int Id;
    const char* Outro;
  } vezes[] = {{1, "UPDATE TPEDIDO SET DATA = NULL WHERE CODCOLIGADA = 1 AND ID = 3"},
               {2, "UPDATE TPEDIDO SET CLIENTE = 'outro' WHERE CODCOLIGADA = 1 AND ID = 3"}};
  for (const auto& v : vezes) {
    TUpdateSQL upd;
    upd.ModifySQL << QStringLiteral(
        "UPDATE TPEDIDO SET CLIENTE = :CLIENTE, DATA = :DATA WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND ID = :OLD_ID");
    upd.DeleteSQL << QStringLiteral("DELETE FROM TPEDIDO WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND ID = :OLD_ID");
    auto q = Query("SELECT * FROM TPEDIDO WHERE CODCOLIGADA = 1 ORDER BY ID");
    q->SetCachedUpdates(true);
    q->SetUpdateObject(&upd);
    q->Open();
    Grava(q.get(), v.Id, QStringLiteral("gravado %1").arg(v.Id));
    other->Execute(QString::fromLatin1(v.Outro), {});
    EXPECT_TRUE(Recusa(q.get(), 3, QStringLiteral("meu"))) << v.Id;
    ASSERT_TRUE(q->Locate(QStringLiteral("ID"), 3));
    q->Delete();
    EXPECT_THROW(Db->ApplyUpdates({q.get()}), EDBEngineError) << v.Id;
    q->CancelUpdates();
  }
  EXPECT_EQ(Rows("SELECT ID, CLIENTE, DATA FROM TPEDIDO WHERE CODCOLIGADA = 1 ORDER BY ID"),
            (QStringList{"1|gravado 1|01/01/2024", "2|gravado 2|", "3|outro|"}));
}

TEST_P(CachedUpdatesDb, ARecordAnotherUserChangedSinceItWasReadIsNotOverwritten)
{
  auto q = Query("SELECT * FROM TPEDIDO WHERE CODCOLIGADA = 2 ORDER BY ID");
  q->RequestLive = true;
  EXPECT_EQ(q->UpdateMode, upWhereAll);
  q->Open();
  auto other = NewConnection(QStringLiteral("OUTRO"));
  other->Execute(QStringLiteral("UPDATE TPEDIDO SET VALOR = 99 WHERE CODCOLIGADA = 2 AND ID = 1"), {});
  const QStringList after{"1|Cliente 2.1|99", "2|Cliente 2.2|22,469", "3|Cliente 2.3|23,7035"};

  // A change of another column, and a deletion, both find the row changed.
  q->Edit();
  q->FieldByName(QStringLiteral("CLIENTE"))->SetAsString(QStringLiteral("meu"));
  for (int step = 0; step < 2; ++step) {
    try {
      step == 0 ? q->Post() : q->Delete();
      ADD_FAILURE() << step;
    } catch (const EDBEngineError& e) {
      EXPECT_EQ(e.ErrorCode(), DbiErr::UpdateFailed) << step;
    }
    if (step == 0)
      q->Cancel();
    EXPECT_EQ(Rows("SELECT ID, CLIENTE, VALOR FROM TPEDIDO WHERE CODCOLIGADA = 2 ORDER BY ID"), after);
  }

  // Read again, the record is saved; the same in cached updates.
  q->Refresh();
  q->Edit();
  q->FieldByName(QStringLiteral("CLIENTE"))->SetAsString(QStringLiteral("meu"));
  q->Post();
  EXPECT_EQ(Value("SELECT CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = 2 AND ID = 1").toString(), QStringLiteral("meu"));
  q->SetCachedUpdates(true);
  q->Next();
  q->Edit();
  q->FieldByName(QStringLiteral("CLIENTE"))->SetAsString(QStringLiteral("meu"));
  q->Post();
  other->Execute(QStringLiteral("UPDATE TPEDIDO SET DATA = NULL WHERE CODCOLIGADA = 2 AND ID = 2"), {});
  try {
    Db->ApplyUpdates({q.get()});
    ADD_FAILURE();
  } catch (const EDBEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), DbiErr::UpdateFailed);
  }
  EXPECT_EQ(Value("SELECT CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = 2 AND ID = 2").toString(),
            QStringLiteral("Cliente 2.2"));
  EXPECT_TRUE(q->UpdatesPending());
}

TEST_P(CachedUpdatesDb, WhereAllLeavesOutColumnsThatNeedNotReadBackExactly)
{
  // Memos, floats and date-times that do not read back exactly (more places, microseconds)
  // still match the row as read; money kept as a double is compared to its four places.
  Exec(
      "CREATE TABLE TNOTA (ID INTEGER NOT NULL PRIMARY KEY, OBS TEXT, PESO NUMERIC(15,6), "
      "MOMENTO TIMESTAMP, VALOR NUMERIC(15,4), NOME VARCHAR(10))");
  Exec("INSERT INTO TNOTA VALUES (1, 'obs', 0.1234567, CURRENT_TIMESTAMP, 0.1, 'a')");
  Exec("UPDATE TNOTA SET VALOR = VALOR + 0.2, PESO = PESO / 3");
  auto q = Query("SELECT * FROM TNOTA");
  q->RequestLive = true;
  q->Open();
  q->Edit();
  q->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("b"));
  q->Post();
  q->Delete();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM TNOTA").toInt(), 0);
}

// A record writes back only the columns it changed: the others keep what the row holds to
// the last place (microseconds, a sixth decimal the field does not read), and are still
// compared as read, so that another user's change to one of them is refused. Records that
// change the same columns share one statement; a value changed and put back is no change;
// a record that changes none writes the statement whole.
TEST_P(CachedUpdatesDb, AModifyWritesTheColumnsTheRecordChangedAndComparesAllItSets)
{
  Exec(
      "CREATE TABLE TNOTA (ID INTEGER NOT NULL PRIMARY KEY, OBS TEXT, PESO NUMERIC(15,6), "
      "MOMENTO TIMESTAMP, VALOR NUMERIC(15,4), NOME VARCHAR(10))");
  for (int id = 1; id <= 4; ++id)
    Db->Execute(QStringLiteral("INSERT INTO TNOTA VALUES (%1, 'obs', 0.1234567, CURRENT_TIMESTAMP, 0.1, 'a')").arg(id),
                {});
  Exec("UPDATE TNOTA SET PESO = PESO / 3");
  const char* exato = "SELECT CAST(PESO AS TEXT) || '|' || CAST(MOMENTO AS TEXT) FROM TNOTA WHERE ID = 1";
  const QString antes = Value(exato).toString();
  TUpdateSQL upd;
  upd.ModifySQL << QStringLiteral("UPDATE TNOTA SET OBS = :OBS, PESO = :PESO, MOMENTO = :MOMENTO, VALOR = :VALOR, ")
                << QStringLiteral("NOME = :NOME WHERE ID = :OLD_ID");
  auto q = Query("SELECT * FROM TNOTA ORDER BY ID");
  q->SetCachedUpdates(true);
  q->SetUpdateObject(&upd);
  q->Open();
  auto grava = [&](int Id, const char* Coluna, const QString& Texto) {
    ASSERT_TRUE(q->Locate(QStringLiteral("ID"), Id));
    q->Edit();
    q->FieldByName(QString::fromUtf8(Coluna))->SetAsString(Texto);
    q->Post();
    Db->ApplyUpdates({q.get()});
  };
  grava(1, "NOME", QStringLiteral("b"));
  EXPECT_EQ(Value(exato).toString(), antes);
  const int kept = KeptStatements();
  grava(2, "NOME", QStringLiteral("c"));
  EXPECT_EQ(KeptStatements(), kept);
  grava(3, "VALOR", QStringLiteral("7,5"));
  EXPECT_EQ(KeptStatements(), kept + 1);

  // put back as read: no change, and nothing changed at all writes every column
  ASSERT_TRUE(q->Locate(QStringLiteral("ID"), 4));
  q->Edit();
  q->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("z"));
  q->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("a"));
  q->Post();
  Db->ApplyUpdates({q.get()});
  EXPECT_EQ(KeptStatements(), kept + 2);
  EXPECT_EQ(Rows("SELECT ID, OBS, VALOR, NOME FROM TNOTA ORDER BY ID"),
            (QStringList{"1|obs|0,1|b", "2|obs|0,1|c", "3|obs|7,5|a", "4|obs|0,1|a"}));

  // another user changed a column this record does not change: refused, nothing written
  auto other = NewConnection(QStringLiteral("OUTRO"));
  other->Execute(QStringLiteral("UPDATE TNOTA SET VALOR = 9 WHERE ID = 2"), {});
  try {
    grava(2, "NOME", QStringLiteral("d"));
    ADD_FAILURE();
  } catch (const EDBEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), DbiErr::UpdateFailed);
  }
  q->CancelUpdates();
  EXPECT_EQ(Value("SELECT NOME FROM TNOTA WHERE ID = 2").toString(), QStringLiteral("c"));
}

// A record whose row its caller knows as read is written by the statement's own condition
// alone, its changed columns only: a change another user made to another column stays, where
// the comparison as read would refuse. It holds for the next write only, also when that fails.
TEST_P(CachedUpdatesDb, ARowKnownAsReadIsFoundByItsKeyForOneWrite)
{
  Exec("CREATE TABLE TNOTA (ID INTEGER NOT NULL PRIMARY KEY, VALOR NUMERIC(15,4), NOME VARCHAR(10))");
  for (int id = 1; id <= 3; ++id)
    Db->Execute(QStringLiteral("INSERT INTO TNOTA VALUES (%1, 0.1, 'a')").arg(id), {});
  TUpdateSQL upd;
  upd.ModifySQL << QStringLiteral("UPDATE TNOTA SET VALOR = :VALOR, NOME = :NOME WHERE ID = :OLD_ID");
  auto q = Query("SELECT * FROM TNOTA ORDER BY ID");
  q->SetCachedUpdates(true);
  q->SetUpdateObject(&upd);
  q->Open();
  auto other = NewConnection(QStringLiteral("OUTRO"));
  other->Execute(QStringLiteral("UPDATE TNOTA SET VALOR = 9"), {});
  other->Execute(QStringLiteral("DELETE FROM TNOTA WHERE ID = 3"), {});
  const auto grava = [&](int Id, bool ComoLida) {
    EXPECT_TRUE(q->Locate(QStringLiteral("ID"), Id));
    q->Edit();
    q->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("b"));
    q->Post();
    if (ComoLida)
      upd.NextRowAsRead();
    try {
      Db->ApplyUpdates({q.get()});
      return QString();
    } catch (const EDBEngineError& e) {
      q->CancelUpdates();
      return e.Message();
    }
  };
  const QString recusa = QStringLiteral("Este registro foi alterado por outro usuário.");
  EXPECT_EQ(grava(1, true), QString());
  EXPECT_EQ(Rows("SELECT ID, VALOR, NOME FROM TNOTA WHERE ID = 1"), QStringList{"1|9|b"});
  EXPECT_EQ(grava(2, false), recusa);
  // a row gone is not found by its key either; the next write compares again
  EXPECT_EQ(grava(3, true), recusa);
  EXPECT_EQ(grava(2, false), recusa);
  EXPECT_EQ(Rows("SELECT ID, VALOR, NOME FROM TNOTA ORDER BY ID"), (QStringList{"1|9|b", "2|9|a"}));
}

// An item of the SET list that sets its column from the parameter of its name, in any case and
// spacing, compares the column as read; one of another parameter or an expression does not,
// and another user's change to its column is written over.
TEST_P(CachedUpdatesDb, OnlyItemsSetFromTheirOwnParameterCompareTheirColumn)
{
  const struct {
    const char* Item;
    bool Compara;
  } casos[] = {
      {"VALOR = :VALOR", true},
      {"  valor=:Valor ", true},
      {"VALOR\t =\t:VALOR", true},
      {"VALOR = :OLD_VALOR", false},
      {"VALOR = COALESCE(:VALOR, 0)", false},
  };
  auto other = NewConnection(QStringLiteral("OUTRO"));
  int n = 0;
  for (const auto& c : casos) {
    TUpdateSQL upd;
    upd.ModifySQL << QStringLiteral("UPDATE TPEDIDO SET CLIENTE = :CLIENTE, %1").arg(QString::fromUtf8(c.Item))
                  << QStringLiteral("WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND ID = :OLD_ID");
    auto q = Query("SELECT * FROM TPEDIDO WHERE CODCOLIGADA = 1 ORDER BY ID");
    q->SetCachedUpdates(true);
    q->SetUpdateObject(&upd);
    q->Open();
    other->Execute(QStringLiteral("UPDATE TPEDIDO SET VALOR = VALOR + 1 WHERE CODCOLIGADA = 1 AND ID = 1"), {});
    const QString cliente = QStringLiteral("caso %1").arg(++n);
    EXPECT_EQ(Recusa(q.get(), 1, cliente), c.Compara) << c.Item;
    EXPECT_EQ(Value("SELECT CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = 1 AND ID = 1").toString() == cliente, !c.Compara)
        << c.Item;
  }
}

// Another user's change to a column of any kind since the row was read: the where-all
// write finds the row changed and writes nothing. The row holds values that do not read
// back exactly (a third, microseconds on PostgreSQL), which alone are no change. Text is
// compared byte-wise although its columns compare without regard to case and accents, so
// that a change of case or accent alone is not overwritten either.
TEST_P(CachedUpdatesDb, WhereAllFindsAnotherUsersChangeToAColumnOfAnyKind)
{
  Exec(
      "CREATE TABLE TCASO (ID INTEGER NOT NULL PRIMARY KEY, OBS TEXT, PESO DOUBLE PRECISION, PRECO NUMERIC(18,6), "
      "MOMENTO TIMESTAMP, HORA TIME, NOME VARCHAR(10), APELIDO VARCHAR(10))");
  const char* hora = IsPostgreSQL() ? "'10:11:12.345678'" : "'10:11:12'";
  auto reset = [&] {
    Exec("DELETE FROM TCASO");
    Db->Execute(QStringLiteral("INSERT INTO TCASO VALUES (1, 'obs', 1.0 / 3, 2.5, CURRENT_TIMESTAMP, %1, 'a', 'zé')")
                    .arg(QLatin1String(hora)),
                {});
    Exec("UPDATE TCASO SET PRECO = PRECO / 7");
  };
  auto open = [&] {
    auto q = Query("SELECT ID, OBS, PESO, PRECO, MOMENTO, HORA, NOME, APELIDO FROM TCASO");
    auto field = [&](TField* F, const char* Name) { F->FieldName = QString::fromUtf8(Name); };
    field(new TIntegerField(q.get()), "ID");
    field(new TMemoField(q.get()), "OBS");
    field(new TFloatField(q.get()), "PESO");
    field(new TCurrencyField(q.get()), "PRECO");
    field(new TDateTimeField(q.get()), "MOMENTO");
    field(new TTimeField(q.get()), "HORA");
    TField* nome = new TStringField(q.get());
    field(nome, "NOME");
    nome->Size = 10;
    TField* apelido = new TStringField(q.get());
    field(apelido, "APELIDO");
    apelido->Size = 10;
    q->RequestLive = true;
    q->Open();
    return q;
  };
  auto other = NewConnection(QStringLiteral("OUTRO"));

  // nobody else changed it: saved
  reset();
  auto q = open();
  q->Edit();
  q->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("só"));
  q->Post();
  EXPECT_EQ(Value("SELECT NOME FROM TCASO").toString(), QStringLiteral("só"));
  q->Delete();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM TCASO").toInt(), 0);

  struct Case {
    const char* Column;
    std::function<TSqlValue(TField*)> Changed;  // the other user's value, from the one read
  };
  const Case cases[] = {
      {"OBS",
       [](TField*) {
         return TSqlValue{QStringLiteral("deles"), ftMemo};
       }},
      {"OBS",
       [](TField*) {
         return TSqlValue{QStringLiteral("OBS"), ftMemo};
       }},
      {"APELIDO",
       [](TField*) {
         return TSqlValue{QStringLiteral("Ze"), ftString};
       }},
      {"PESO",
       [](TField* F) {
         return TSqlValue{F->AsFloat() * (1 + 1e-9), ftFloat};
       }},
      {"PRECO",
       [](TField* F) {
         return TSqlValue{F->AsFloat() + 0.0001, ftFloat};
       }},
      {"MOMENTO",
       [](TField* F) {
         return TSqlValue{F->AsDateTime().addMSecs(1), ftDateTime};
       }},
      {"HORA",
       [](TField* F) {
         return TSqlValue{F->AsDateTime().time().addMSecs(1), ftTime};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Column);
    reset();
    q = open();
    const QString column = QString::fromUtf8(c.Column);
    const TSqlValue deles = c.Changed(q->FieldByName(column));
    ASSERT_EQ(other->Execute(QStringLiteral("UPDATE TCASO SET %1 = ?").arg(column), {deles}), 1);
    const QVariant gravado =
        Value((QStringLiteral("SELECT ") + column + QStringLiteral(" FROM TCASO")).toUtf8().constData());
    q->Edit();
    q->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("meu"));
    try {
      q->Post();
      ADD_FAILURE() << "a alteração do outro usuário foi sobrescrita";
    } catch (const EDBEngineError& e) {
      EXPECT_EQ(e.ErrorCode(), DbiErr::UpdateFailed);
    }
    q->Cancel();
    EXPECT_EQ(Value("SELECT NOME FROM TCASO").toString(), QStringLiteral("a"));
    EXPECT_EQ(Value((QStringLiteral("SELECT ") + column + QStringLiteral(" FROM TCASO")).toUtf8().constData()),
              gravado);
  }
}

// Another user changed the row since it was read, in a column of any kind (text, memo,
// integer, float, money, date, date-time, blob, a null given a value, a value made null):
// each way of writing refuses to save over it or to delete it with the system's message and
// writes nothing, although it finds the row by its key alone: the live write by key only,
// an update object whose statements name the key alone, and a provider by key only. Read
// again, the row is saved.
TEST_P(CachedUpdatesDb, EveryWriterByKeyRefusesAnotherUsersChangeOfAnyColumnKind)
{
  Db->Execute(QStringLiteral("CREATE TABLE TTIPOS (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20), OBS TEXT, "
                             "QTD INTEGER, PESO DOUBLE PRECISION, PRECO NUMERIC(15,4), DIA DATE, MOMENTO TIMESTAMP, "
                             "FOTO BLOB, VAZIO VARCHAR(10), LIVRE VARCHAR(20))")
                  .replace(QStringLiteral("BLOB"), IsPostgreSQL() ? QStringLiteral("BYTEA") : QStringLiteral("BLOB")),
              {});
  auto reset = [&] {
    Exec("DELETE FROM TTIPOS");
    Db->Execute(QStringLiteral("INSERT INTO TTIPOS VALUES (1, 'nome', 'obs', 7, ?, 2.5, ?, ?, ?, NULL, 'livre')"),
                {{1.0 / 3, ftFloat},
                 {QDate(2024, 5, 6), ftDate},
                 {QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 123)), ftDateTime},
                 {QByteArray("\x01\x00\x02", 3), ftBlob}});
  };
  auto other = NewConnection(QStringLiteral("OUTRO"));
  const QString mensagem = QStringLiteral("Este registro foi alterado por outro usuário.");
  struct Change {
    const char* Column;
    TSqlValue Value;
  };
  const Change changes[] = {
      {"NOME", {QStringLiteral("Nome"), ftString}},
      {"OBS", {QStringLiteral("obs deles"), ftMemo}},
      {"QTD", {8, ftInteger}},
      {"PESO", {1.0 / 3 + 1e-6, ftFloat}},
      {"PRECO", {2.5001, ftFloat}},
      {"DIA", {QDate(2024, 5, 7), ftDate}},
      {"MOMENTO", {QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 124)), ftDateTime}},
      {"FOTO", {QByteArray("\x01\x00\x03", 3), ftBlob}},
      {"VAZIO", {QStringLiteral("agora"), ftString}},
      {"NOME", {QVariant(), ftString}},
  };
  enum Writer { LiveByKey, UpdateObjectByKey, ProviderByKey };
  for (Writer writer : {LiveByKey, UpdateObjectByKey, ProviderByKey})
    for (bool excluir : {false, true})
      for (const Change& c : changes) {
        SCOPED_TRACE(std::to_string(writer) + (excluir ? " excluir " : " alterar ") + c.Column);
        reset();
        auto q = Query("SELECT * FROM TTIPOS");
        q->UpdateMode = upWhereKeyOnly;
        TUpdateSQL upd;
        upd.ModifySQL << QStringLiteral("UPDATE TTIPOS SET NOME = :NOME, OBS = :OBS, QTD = :QTD, PESO = :PESO,")
                      << QStringLiteral(
                             "PRECO = :PRECO, DIA = :DIA, MOMENTO = :MOMENTO, FOTO = :FOTO, VAZIO = :VAZIO, ")
                      << QStringLiteral("LIVRE = :LIVRE WHERE ID = :OLD_ID");
        upd.DeleteSQL << QStringLiteral("DELETE FROM TTIPOS WHERE ID = :OLD_ID");
        TDataSetProvider provider;
        provider.SetDataSet(q.get());
        provider.UpdateMode = upWhereKeyOnly;
        TClientDataSet cds;
        TDataSet* d = q.get();
        if (writer == LiveByKey) {
          q->RequestLive = true;
          q->Open();
        } else if (writer == UpdateObjectByKey) {
          q->SetCachedUpdates(true);
          q->SetUpdateObject(&upd);
          q->Open();
        } else {
          cds.SetProvider(&provider);
          cds.Open();
          d = &cds;
        }
        const QString coluna = QString::fromUtf8(c.Column);
        ASSERT_EQ(other->Execute(QStringLiteral("UPDATE TTIPOS SET %1 = ?").arg(coluna), {c.Value}), 1);
        const QList<QVariantList> deles = qxtest::SelectAll(*Db, QStringLiteral("SELECT * FROM TTIPOS"));
        QString erro;
        try {
          if (excluir) {
            d->Delete();
          } else {
            d->Edit();
            d->FieldByName(QStringLiteral("LIVRE"))->SetAsString(QStringLiteral("meu"));
            d->Post();
          }
          if (writer == UpdateObjectByKey) {
            Db->ApplyUpdates({q.get()});
          } else if (writer == ProviderByKey) {
            cds.OnReconcileError = [&erro](TClientDataSet*, EReconcileError& E, TUpdateKind, TReconcileAction&) {
              erro = E.Message();
            };
            EXPECT_EQ(cds.ApplyUpdates(0), 1);
          }
        } catch (const EDBEngineError& e) {
          EXPECT_EQ(e.ErrorCode(), DbiErr::UpdateFailed);
          erro = e.Message();
        }
        EXPECT_EQ(erro, mensagem);
        EXPECT_EQ(qxtest::SelectAll(*Db, QStringLiteral("SELECT * FROM TTIPOS")), deles);
      }

  // a row inserted here holds what the database filled in (a default): changed and deleted
  // by key without a refusal
  {
    Exec("DELETE FROM TTIPOS");
    Db->Execute(QStringLiteral("CREATE TABLE TPADRAO (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20), "
                               "ATIVO VARCHAR(1) DEFAULT 'T')"),
                {});
    auto q = Query("SELECT * FROM TPADRAO");
    q->UpdateMode = upWhereKeyOnly;
    q->RequestLive = true;
    q->Open();
    q->Append();
    q->FieldByName(QStringLiteral("ID"))->SetAsInteger(1);
    q->Post();
    EXPECT_EQ(q->FieldByName(QStringLiteral("ATIVO"))->AsString(), QStringLiteral("T"));
    q->Edit();
    q->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("meu"));
    q->Post();
    EXPECT_EQ(Value("SELECT NOME FROM TPADRAO").toString(), QStringLiteral("meu"));
    q->Delete();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM TPADRAO").toInt(), 0);
  }

  // nobody else changed it: saved and deleted by every writer, nulls and blob included
  for (Writer writer : {LiveByKey, UpdateObjectByKey}) {
    reset();
    Exec("UPDATE TTIPOS SET NOME = NULL");
    auto q = Query("SELECT * FROM TTIPOS");
    q->UpdateMode = upWhereKeyOnly;
    TUpdateSQL upd;
    upd.ModifySQL << QStringLiteral(
        "UPDATE TTIPOS SET NOME = :NOME, OBS = :OBS, FOTO = :FOTO, LIVRE = :LIVRE "
        "WHERE ID = :OLD_ID");
    upd.DeleteSQL << QStringLiteral("DELETE FROM TTIPOS WHERE ID = :OLD_ID");
    q->RequestLive = writer == LiveByKey;
    if (writer == UpdateObjectByKey) {
      q->SetCachedUpdates(true);
      q->SetUpdateObject(&upd);
    }
    q->Open();
    q->Edit();
    q->FieldByName(QStringLiteral("LIVRE"))->SetAsString(QStringLiteral("meu"));
    q->Post();
    if (writer == UpdateObjectByKey)
      Db->ApplyUpdates({q.get()});
    EXPECT_EQ(Value("SELECT LIVRE FROM TTIPOS").toString(), QStringLiteral("meu"));
    q->Delete();
    if (writer == UpdateObjectByKey)
      Db->ApplyUpdates({q.get()});
    EXPECT_EQ(Value("SELECT COUNT(*) FROM TTIPOS").toInt(), 0);
  }
}

// A row read with more columns NULL than one call of the database takes: another user's value
// in any of them (the first, the last, on either side of a hundred) refuses the update
// object's write and its deletion; with none changed both go.
TEST_P(CachedUpdatesDb, ManyColumnsReadAsNullEachRefuseAnotherUsersValue)
{
  QStringList colunas, sets;
  for (int i = 1; i <= 130; ++i) {
    colunas << QStringLiteral("C%1 INTEGER").arg(i);
    sets << QStringLiteral("C%1 = :C%1").arg(i);
  }
  Db->Execute(QStringLiteral("CREATE TABLE TLARGA (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(10), %1)")
                  .arg(colunas.join(u',')),
              {});
  auto other = NewConnection(QStringLiteral("OUTRO"));
  for (const bool excluir : {false, true})
    for (const int mudada : {0, 1, 2, 100, 101, 130}) {
      SCOPED_TRACE(std::to_string(mudada) + (excluir ? " excluir" : " alterar"));
      Exec("DELETE FROM TLARGA");
      Exec("INSERT INTO TLARGA (ID, NOME) VALUES (1, 'um')");
      auto q = Query("SELECT * FROM TLARGA");
      q->SetCachedUpdates(true);
      TUpdateSQL upd;
      upd.ModifySQL << QStringLiteral("UPDATE TLARGA SET NOME = :NOME, %1 WHERE ID = :OLD_ID").arg(sets.join(u','));
      upd.DeleteSQL << QStringLiteral("DELETE FROM TLARGA WHERE ID = :OLD_ID");
      q->SetUpdateObject(&upd);
      q->Open();
      if (mudada > 0) {
        ASSERT_EQ(other->Execute(QStringLiteral("UPDATE TLARGA SET C%1 = 7").arg(mudada), {}), 1);
      }
      bool recusada = false;
      try {
        if (excluir) {
          q->Delete();
        } else {
          q->Edit();
          q->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("meu"));
          q->Post();
        }
        Db->ApplyUpdates({q.get()});
      } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.ErrorCode(), DbiErr::UpdateFailed);
        recusada = true;
        q->CancelUpdates();
      }
      EXPECT_EQ(recusada, mudada > 0);
      EXPECT_EQ(Rows("SELECT NOME FROM TLARGA"),
                mudada > 0 ? QStringList{"um"} : (excluir ? QStringList{} : QStringList{"meu"}));
    }
}

// An update object whose inserts leave out the null columns stores each record as one that
// binds them all: a null column that the table would fill (a default) is still written as
// null, records null in different columns each write their own columns, an insert of any
// other form is written as it stands, and a table made again with a default where it had
// none is seen.
TEST_P(CachedUpdatesDb, AnInsertLeavingNullsOutStoresTheRowThatBindingThemWould)
{
  const auto cria = [&](const char* Padrao) {
    Db->Execute(QStringLiteral("CREATE TABLE TNULOS (ID INTEGER NOT NULL PRIMARY KEY, A VARCHAR(10), "
                               "B INTEGER%1, C NUMERIC(15,4), D VARCHAR(10) DEFAULT 'padrao')")
                    .arg(QString::fromUtf8(Padrao)),
                {});
  };
  cria("");
  auto q = Query("SELECT ID, A, B, C, D FROM TNULOS");
  TUpdatePorPosicao simples, expressao;
  simples.InsertSQL << QStringLiteral("INSERT INTO TNULOS (ID, A, B, C, D) VALUES (:ID, :A, :B, :C, :D)");
  expressao.InsertSQL << QStringLiteral(
      "INSERT INTO TNULOS (ID, A, B, C, D) VALUES (:ID, :A, :B, :C, COALESCE(:D, 'outro'))");
  for (TUpdatePorPosicao* u : {&simples, &expressao})
    u->InsertLeavesNullsOut = true;
  q->SetUpdateObject(&simples);
  q->Open();
  struct TCaso {
    const char *A, *D;
    int B;  // 0: null
    bool C;
    const char* Lido;
  };
  const TCaso casos[] = {
      {"a", "d", 7, true, "a|7|2.5|d"},    {nullptr, "d", 0, false, "-|-|-|d"},
      {"a", nullptr, 7, false, "a|7|-|-"}, {nullptr, nullptr, 0, false, "-|-|-|-"},
      {"b", "e", 8, true, "b|8|2.5|e"},    {nullptr, nullptr, 9, true, "-|9|2.5|-"},
  };
  const auto lido = [&](int Id) {
    return Rows(QStringLiteral("SELECT CASE WHEN A IS NULL THEN '-' ELSE A END, CASE WHEN B IS NULL THEN '-' ELSE "
                               "CAST(B AS VARCHAR(10)) END, CASE WHEN C IS NULL THEN '-' WHEN C = 2.5 THEN '2.5' "
                               "ELSE 'outro' END, CASE WHEN D IS NULL THEN '-' ELSE D END FROM TNULOS WHERE ID = %1")
                    .arg(Id)
                    .toUtf8()
                    .constData())
        .join(u'/');
  };
  const auto insere = [&](int Id, const TCaso& C) {
    q->Append();
    q->FieldByName(QStringLiteral("ID"))->SetAsInteger(Id);
    if (C.A)
      q->FieldByName(QStringLiteral("A"))->SetAsString(QString::fromUtf8(C.A));
    if (C.B)
      q->FieldByName(QStringLiteral("B"))->SetAsInteger(C.B);
    if (C.C)
      q->FieldByName(QStringLiteral("C"))->SetValue(QVariant::fromValue(Currency::FromRaw(25000)));
    if (C.D)
      q->FieldByName(QStringLiteral("D"))->SetAsString(QString::fromUtf8(C.D));
    q->Post();
  };
  int id = 0;
  // alone, and in a transaction without record savepoints where the inserts go with the next
  // statement
  for (const bool transacao : {false, true}) {
    if (transacao)
      Db->StartTransaction();
    q->InsertsWithNext = transacao;
    const TRecordSavepointsOff semMarcas(Db, transacao);
    for (const TCaso& c : casos) {
      SCOPED_TRACE(QStringLiteral("%1 %2").arg(transacao).arg(QString::fromUtf8(c.Lido)).toStdString());
      insere(++id, c);
      EXPECT_EQ(lido(id), QString::fromUtf8(c.Lido));
    }
    if (transacao) {
      SendKeptWrites(Db);
      Db->Commit();
    }
  }
  q->InsertsWithNext = false;
  // another form: its null goes through its expression
  q->SetUpdateObject(&expressao);
  insere(++id, casos[3]);
  EXPECT_EQ(lido(id), QStringLiteral("-|-|-|outro"));
  // the table made again, now with a default for B: a null B is written as null
  q->SetUpdateObject(&simples);
  q->Close();
  Db->Execute(QStringLiteral("DROP TABLE TNULOS"), {});
  cria(" DEFAULT 5");
  q->Open();
  insere(++id, casos[1]);
  EXPECT_EQ(lido(id), QStringLiteral("-|-|-|d"));
  EXPECT_EQ(Value("SELECT COUNT(*) FROM TNULOS").toInt(), 1);
}

// A text field of a class of its own, counting its conversions.
class TCampoContado : public TStringField {
public:
  using TStringField::TStringField;
  QVariant ConvertValue(const QVariant& Value) const override
  {
    ++Conversoes;
    return TStringField::ConvertValue(Value);
  }
  mutable int Conversoes = 0;
};

// A write by position binds a value its record holds in its field's form as it stands, and
// converts any other through its field as before: a text longer than its field's size set
// since is cut to it, a number outside a range given since is refused with the field's
// message and nothing written, a number within it is written, and a field of a class of its
// own converts by its own conversion.
TEST_P(CachedUpdatesDb, AWriteByPositionConvertsOnlyValuesOutOfTheirFieldsForm)
{
  struct TCaso {
    const char* Nome;
    bool Proprio;  // the client field of a class of its own
    int Tamanho;  // the client field's size set after the value, 0: as it is
    int Minimo, Maximo;  // the number's range set after the value
    int Convertidos;
    const char* Gravado;  // nullptr: refused
  };
  const TCaso casos[] = {
      {"na forma dos campos", false, 0, 0, 0, 0, "novo cliente"},
      {"texto maior que o campo", false, 5, 0, 0, 1, "novo "},
      {"número fora da faixa", false, 0, 1, 5, 0, nullptr},
      {"número na faixa", false, 0, 1, 500, 1, "novo cliente"},
      {"campo de classe própria", true, 0, 0, 0, 1, "novo cliente"},
  };
  int id = 100;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    ++id;
    auto q = Query("SELECT CODCOLIGADA, ID, CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = 2 ORDER BY ID");
    auto* coligada = new TSmallintField(q.get());
    coligada->FieldName = QStringLiteral("CODCOLIGADA");
    auto* numero = new TIntegerField(q.get());
    numero->FieldName = QStringLiteral("ID");
    TCampoContado* contado = c.Proprio ? new TCampoContado(q.get()) : nullptr;
    TStringField* cliente = contado ? contado : new TStringField(q.get());
    cliente->FieldName = QStringLiteral("CLIENTE");
    cliente->Size = 30;
    TUpdatePorPosicao upd;
    upd.InsertSQL << QStringLiteral(
        "INSERT INTO TPEDIDO (CODCOLIGADA, ID, CLIENTE) VALUES (:CODCOLIGADA, :ID, :CLIENTE)");
    q->SetUpdateObject(&upd);
    q->Open();
    q->Append();
    coligada->SetAsInteger(2);
    numero->SetAsInteger(id);
    cliente->SetAsString(QStringLiteral("novo cliente"));
    if (c.Tamanho)
      cliente->Size = c.Tamanho;
    numero->MinValue = c.Minimo;
    numero->MaxValue = c.Maximo;
    const int proprias = contado ? contado->Conversoes : 0;
    const quint64 antes = ValuesConvertedByPosition();
    if (!c.Gravado) {
      try {
        q->Post();
        ADD_FAILURE() << "gravou";
      } catch (const EConvertError& e) {
        EXPECT_EQ(
            e.Message(),
            QStringLiteral("%1 não é um valor válido para o campo 'ID'. O intervalo permitido é de 1 a 5").arg(id));
      }
      q->Cancel();
      EXPECT_EQ(
          Value(QStringLiteral("SELECT COUNT(*) FROM TPEDIDO WHERE ID = %1").arg(id).toUtf8().constData()).toInt(), 0);
      continue;
    }
    q->Post();
    EXPECT_EQ(ValuesConvertedByPosition() - antes, quint64(c.Convertidos));
    if (contado) {
      EXPECT_EQ(contado->Conversoes - proprias, 1);
    }
    EXPECT_EQ(
        Value(
            QStringLiteral("SELECT CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = 2 AND ID = %1").arg(id).toUtf8().constData())
            .toString(),
        QString::fromUtf8(c.Gravado));
  }
}

// The modify and delete statements compare each column as read, telling from the record's
// values where they are held whether it was read NULL and whether the record changed it; only a
// value that cannot be told so (a changed one, one of a field of a class of its own or out of its
// field's form) is looked at through its field. The statements are the same: another user's
// change is refused with the system's message, a column read NULL is compared as NULL.
TEST_P(CachedUpdatesDb, TheComparisonAsReadLooksThroughFieldsOnlyWhereTheValueCannotTell)
{
  struct TCaso {
    const char* Nome;
    bool Cache;  // cached updates, else a post written at once
    bool Proprio;  // the client field of a class of its own
    bool Real;  // the value field a float field, not money
    bool Nulos;  // client and value read NULL
    bool Outro;  // another user changed the value since it was read
    int NaAlteracao, NaExclusao;  // values looked at through their fields
  };
  const TCaso casos[] = {
      {"na forma dos campos", true, false, false, false, false, 1, 0},
      {"gravado de uma vez", false, false, false, false, false, 1, 0},
      {"lidos nulos", true, false, false, true, false, 1, 0},
      {"campo de classe própria", true, true, false, false, false, 2, 1},
      {"valor em campo real", true, false, true, false, false, 3, 1},
      {"alterado por outro usuário", true, false, false, false, true, 1, 0},
      {"alterado por outro, gravado de uma vez", false, false, false, false, true, 1, 0},
  };
  auto other = NewConnection(QStringLiteral("OUTRO"));
  int id = 200;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    ++id;
    Exec("INSERT INTO TPEDIDO VALUES (2, ?, ?, ?, NULL)",
         {id, c.Nulos ? QVariant() : QVariant(QStringLiteral("lido %1").arg(id)),
          c.Nulos ? QVariant() : QVariant::fromValue(Currency::FromRaw(12345))});
    auto q =
        Query(QStringLiteral("SELECT CODCOLIGADA, ID, CLIENTE, VALOR FROM TPEDIDO WHERE CODCOLIGADA = 2 AND ID = %1")
                  .arg(id)
                  .toUtf8()
                  .constData());
    (new TSmallintField(q.get()))->FieldName = QStringLiteral("CODCOLIGADA");
    (new TIntegerField(q.get()))->FieldName = QStringLiteral("ID");
    TStringField* cliente = c.Proprio ? new TCampoContado(q.get()) : new TStringField(q.get());
    cliente->FieldName = QStringLiteral("CLIENTE");
    cliente->Size = 30;
    TField* valor = c.Real ? static_cast<TField*>(new TFloatField(q.get())) : new TBCDField(q.get());
    valor->FieldName = QStringLiteral("VALOR");
    TUpdateSQL upd;
    upd.ModifySQL << QStringLiteral(
        "UPDATE TPEDIDO SET CLIENTE = :CLIENTE, VALOR = :VALOR WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND ID = :OLD_ID");
    upd.DeleteSQL << QStringLiteral("DELETE FROM TPEDIDO WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND ID = :OLD_ID");
    q->SetCachedUpdates(c.Cache);
    q->SetUpdateObject(&upd);
    q->Open();
    if (c.Outro) {
      ASSERT_EQ(
          other->Execute(QStringLiteral("UPDATE TPEDIDO SET VALOR = 99 WHERE CODCOLIGADA = 2 AND ID = %1").arg(id), {}),
          1);
    }
    const QString lido = Rows("SELECT CLIENTE, VALOR FROM TPEDIDO WHERE CODCOLIGADA = 2 ORDER BY ID").join(u';');
    const auto escreve = [&](const std::function<void()>& Muda) {
      const quint64 antes = ValuesComparedThroughFields();
      try {
        Muda();
        if (c.Cache)
          Db->ApplyUpdates({q.get()});
        EXPECT_FALSE(c.Outro) << "gravou sobre a alteração do outro usuário";
      } catch (const EDBEngineError& e) {
        EXPECT_TRUE(c.Outro) << e.Message().toStdString();
        EXPECT_EQ(e.ErrorCode(), DbiErr::UpdateFailed);
        EXPECT_EQ(e.Message(), QStringLiteral("Este registro foi alterado por outro usuário."));
        c.Cache ? q->CancelUpdates() : q->Cancel();
      }
      return ValuesComparedThroughFields() - antes;
    };
    EXPECT_EQ(escreve([&] {
                q->Edit();
                cliente->SetAsString(QStringLiteral("novo %1").arg(id));
                q->Post();
              }),
              quint64(c.NaAlteracao));
    if (c.Outro) {
      EXPECT_EQ(Rows("SELECT CLIENTE, VALOR FROM TPEDIDO WHERE CODCOLIGADA = 2 ORDER BY ID").join(u';'), lido);
      EXPECT_EQ(escreve([&] { q->Delete(); }), quint64(c.NaExclusao));
      EXPECT_EQ(Rows("SELECT CLIENTE, VALOR FROM TPEDIDO WHERE CODCOLIGADA = 2 ORDER BY ID").join(u';'), lido);
      continue;
    }
    EXPECT_EQ(
        Value(
            QStringLiteral("SELECT CLIENTE FROM TPEDIDO WHERE CODCOLIGADA = 2 AND ID = %1").arg(id).toUtf8().constData())
            .toString(),
        QStringLiteral("novo %1").arg(id));
    EXPECT_EQ(escreve([&] { q->Delete(); }), quint64(c.NaExclusao));
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM TPEDIDO WHERE ID = %1").arg(id).toUtf8().constData()).toInt(),
              0);
  }
}

QX_INSTANTIATE_DB_TEST(CachedUpdatesDb);

}  // namespace
