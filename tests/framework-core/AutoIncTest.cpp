/*
 * Checks that numbers drawn from the counters in GAUTOINC follow on without repeats or gaps, and
 * that the stored row agrees after each kind of draw. A counter is identified by company, system
 * and code, and its row holds the last value issued. The tests draw through the default connection
 * or a service with its own connection, and use the fixture's Db to change and read rows from
 * outside. They cover single draws, blocks, overflow, NULL and missing rows, and rollbacks, then
 * contention between connections, threads and processes. The last test is the program that the
 * process test starts as its children.
 */
#include "DbFixture.h"
#include "PlenorbQX.h"
#include "QXSADO.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "SchemaFiles.h"
#include "core/Exception.h"
#include "db/SchemaRunner.h"
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <climits>
#include <thread>
#include <tuple>

namespace {

// Runs only the core schema file, picked by name. Exactly one match is required, so a renamed file
// is reported here and not later as a missing table.
void ApplyFrameworkSchema(TDatabase& Db)
{
  QList<QPair<QString, QByteArray>> files;
  for (const auto& f : SchemaFiles())
    if (f.first == QLatin1String("01-framework-core.sql"))
      files << f;
  ASSERT_EQ(files.size(), 1);
  RunSchema(Db, files);
}

// Works with two connections to one database: Main, which the shared service draws through, and
// the base fixture's Db, which plays the outsider. What a test reads through Db is what Main has
// committed, not what it still holds in an open transaction.
class AutoInc : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    DbTest::SetUp();
    ApplyFrameworkSchema(*Db);
    Main = std::make_unique<TQXSDatabase>();
    Main->DatabaseName = QStringLiteral("QXSMAIN");
    Main->AliasName = AliasName;
    Main->Open();
    // The tests give the shared service no database, so Main must be the default connection for
    // the draws to go through it.
    ASSERT_EQ(DefaultConnection(), Main.get());
    // Company and system are global to the program. They are kept here and put back in TearDown,
    // so that later tests do not draw with the values set below.
    FColigada = PlenorbQX()->CodColigada;
    FSistema = PlenorbQX()->CodSistema;
    // Draws that name no company or system use these two: NextValue("IDMOV") works on the row of
    // company 1, system "T", code "IDMOV".
    PlenorbQX()->CodColigada = 1;
    PlenorbQX()->CodSistema = QStringLiteral("T");
  }
  void TearDown() override
  {
    PlenorbQX()->CodColigada = FColigada;
    PlenorbQX()->CodSistema = FSistema;
    Main.reset();
    DbTest::TearDown();
  }
  // The value is a variant so that a null one can store NULL in the counter.
  void Row(int Coligada, const char* Sistema, const char* Codigo, const QVariant& Valor)
  {
    ExecSQLCommandDB(Db,
                     "INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (:1, :2, :3, :4)",
                     {Coligada, QString::fromLatin1(Sistema), QString::fromLatin1(Codigo), Valor});
  }
  // Returns a variant and not an int, so that "sem linha" can stand for a counter without a row;
  // tests that expect that text compare as strings.
  QVariant Stored(int Coligada, const char* Sistema, const char* Codigo)
  {
    return ExecSQLValorDB(Db,
                          "SELECT VALAUTOINC FROM GAUTOINC WHERE CODCOLIGADA = :1 AND CODSISTEMA = :2 AND "
                          "CODAUTOINC = :3",
                          {Coligada, QString::fromLatin1(Sistema), QString::fromLatin1(Codigo)},
                          QStringLiteral("sem linha"));
  }
  int Rows() { return ExecSQLValorDB(Db, "SELECT COUNT(*) FROM GAUTOINC", {}, 0).toInt(); }
  // Wraps the database's ADO connection text in a context, from which a service can make a
  // connection of its own, including in another thread.
  QString ContextText()
  {
    TPlenorbContext c;
    c.SetConnectionString(BuildADOConnectionString(Db));
    return c.GetText();
  }

  std::unique_ptr<TQXSDatabase> Main;
  TQXSAutoInc& Svc = *QXSAutoInc();

private:
  int FColigada = 0;
  QString FSistema;
};

TEST_P(AutoInc, DrawsStoreTheValueIssued)
{
  // The counter has no row yet; the first draw creates it and issues 1.
  EXPECT_EQ(Svc.NextValue(QStringLiteral("IDMOV")), 1);
  EXPECT_EQ(Stored(1, "T", "IDMOV").toInt(), 1);
  EXPECT_EQ(Svc.NextValue(QStringLiteral("idmov")), 2);  // the same counter in lower case
  // The system code ignores case as well, so "t" draws from the row of "T" and gives the third
  // value.
  EXPECT_EQ(Svc.NextValueSistema(QStringLiteral("IDMOV"), QStringLiteral("t")), 3);

  Row(1, "T", "IDLOTEPRD", 41);
  // CurrentValue gives what the next draw would issue, 42 for a stored 41, and leaves the row
  // untouched.
  EXPECT_EQ(Svc.CurrentValue(QStringLiteral("IDLOTEPRD")), 42);
  EXPECT_EQ(Stored(1, "T", "IDLOTEPRD").toInt(), 41);
  EXPECT_EQ(Svc.NextValue(QStringLiteral("IDLOTEPRD")), 42);
  EXPECT_EQ(Stored(1, "T", "IDLOTEPRD").toInt(), 42);

  // company 0 and company 1 counters of the same code are apart
  EXPECT_EQ(Svc.NextGlobalValue(QStringLiteral("IDMOV")), 1);
  EXPECT_EQ(Svc.NextValueColigada(2, QStringLiteral("IDMOV"), QStringLiteral("T")), 1);
  EXPECT_EQ(Stored(1, "T", "IDMOV").toInt(), 3);
  // Unlike CurrentValue, CurrentValueEx gives the stored value itself: 1 after one draw, and 0
  // when there is no row.
  EXPECT_EQ(Svc.CurrentValueEx(0, QStringLiteral("T"), QStringLiteral("IDMOV")), 1);
  EXPECT_EQ(Svc.CurrentValueEx(5, QStringLiteral("T"), QStringLiteral("NADA")), 0);

  // Images are numbered under company 0 and system "QX", whatever company and system are current.
  EXPECT_EQ(NextImageId(), 1);
  EXPECT_EQ(NextImageId(), 2);
  EXPECT_EQ(Stored(0, "QX", "GIMAGEM").toInt(), 2);
  EXPECT_FALSE(Main->InTransaction());
}

TEST_P(AutoInc, SetValueMakesTheNextDraw)
{
  // SetValue takes the value the next draw should issue and stores one less, 499 for 500, in the
  // row of company 0.
  Svc.SetValue(QStringLiteral("CODCFO"), QStringLiteral("F"), 500);
  EXPECT_EQ(Stored(0, "F", "CODCFO").toInt(), 499);
  EXPECT_EQ(Svc.PeekNextValue(QStringLiteral("CODCFO"), QStringLiteral("F")), 500);
  EXPECT_EQ(Svc.NextGlobalValueSistema(QStringLiteral("CODCFO"), QStringLiteral("F")), 500);
  // A counter may also be moved back: 10 is accepted after 500 was issued.
  Svc.SetValue(QStringLiteral("CODCFO"), QStringLiteral("F"), 10);
  EXPECT_EQ(Stored(0, "F", "CODCFO").toInt(), 9);
  // One less than INT_MIN does not fit an int, so the call throws and the row keeps its 9.
  EXPECT_THROW(Svc.SetValue(QStringLiteral("CODCFO"), QStringLiteral("F"), INT_MIN), EIntOverflow);
  EXPECT_EQ(Stored(0, "F", "CODCFO").toInt(), 9);
}

TEST_P(AutoInc, NullRowsOverflowAndBadCodes)
{
  // a NULL value does not kill the counter: it issues 1
  Row(1, "T", "NULO", QVariant());
  EXPECT_EQ(Svc.CurrentValue(QStringLiteral("NULO")), 1);
  EXPECT_EQ(Svc.NextValue(QStringLiteral("NULO")), 1);
  EXPECT_EQ(Svc.NextValue(QStringLiteral("NULO")), 2);

  // INT_MAX can be stored but nothing can follow it. Both the draw and the look ahead throw, the
  // row keeps its value and no transaction is left open.
  Row(1, "T", "CHEIO", INT_MAX);
  EXPECT_THROW(Svc.NextValue(QStringLiteral("CHEIO")), EIntOverflow);
  EXPECT_THROW(Svc.CurrentValue(QStringLiteral("CHEIO")), EIntOverflow);
  EXPECT_EQ(Stored(1, "T", "CHEIO").toInt(), INT_MAX);
  EXPECT_FALSE(Main->InTransaction());

  // An empty code, a blank system and a code of 61 characters are refused; the count taken here
  // shows that none of them leaves a row behind.
  const int rows = Rows();
  EXPECT_THROW(Svc.NextValue(QString()), Exception);
  EXPECT_THROW(Svc.NextValueSistema(QStringLiteral("IDMOV"), QStringLiteral("  ")), Exception);
  EXPECT_THROW(Svc.NextValue(QString(61, u'X')), Exception);
  EXPECT_EQ(Rows(), rows);
}

TEST_P(AutoInc, ExternalTransactionIsLeftToTheCaller)
{
  TQXSAutoInc own;
  // With true, the instance works in a transaction that the caller starts and ends; its draws
  // neither commit nor roll back.
  own.SetDatabase(Main.get(), true);
  Row(1, "T", "CHEIO", INT_MAX);
  Main->StartTransaction();
  EXPECT_EQ(own.NextValue(QStringLiteral("IDMOV")), 1);
  EXPECT_EQ(own.NextValue(QStringLiteral("IDMOV")), 2);
  EXPECT_THROW(own.NextValue(QStringLiteral("CHEIO")), EIntOverflow);
  ASSERT_TRUE(Main->InTransaction());
  EXPECT_EQ(own.NextValue(QStringLiteral("IDFAT")), 1);  // the transaction is still usable
  Main->Rollback();
  // The row was created inside the transaction, so the rollback removes it, and the next draw
  // issues 1 again.
  EXPECT_EQ(Stored(1, "T", "IDMOV").toString(), QStringLiteral("sem linha"));

  Main->StartTransaction();
  EXPECT_EQ(own.NextValue(QStringLiteral("IDMOV")), 1);
  Main->Commit();
  EXPECT_EQ(Stored(1, "T", "IDMOV").toInt(), 1);
}

// A block of values follows on from the stored one and stores its last, as that many draws
// would; a counter without a row (or with NULL) starts it at 1; a block that would pass the
// largest value changes nothing; inside the caller's transaction it goes with a rollback.
TEST_P(AutoInc, BlocksOfValuesFollowOn)
{
  Row(1, "T", "LOTE", 41);
  Row(1, "T", "NULO", QVariant());
  // The upper limit is inclusive: from INT_MAX - 3, a block of 3 starts at INT_MAX - 2 and ends
  // exactly at INT_MAX. PERTO, stored one higher, has no room for the same block and throws.
  Row(1, "T", "QUASE", INT_MAX - 3);
  const struct {
    const char* Codigo;
    int Count, First, Stored;
  } cases[] = {
      {"LOTE", 5, 42, 46},
      {"LOTE", 1, 47, 47},
      {"NOVO", 3, 1, 3},
      {"NULO", 4, 1, 4},
      {"QUASE", 3, INT_MAX - 2, INT_MAX},
  };
  // The cases run in order on shared rows: the second LOTE case gives 47 because the first one
  // stored 46.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Codigo);
    EXPECT_EQ(Svc.NextValuesFor(1, QStringLiteral("T"), QString::fromLatin1(c.Codigo), c.Count), c.First);
    EXPECT_EQ(Stored(1, "T", c.Codigo).toInt(), c.Stored);
  }
  Row(1, "T", "PERTO", INT_MAX - 2);
  EXPECT_THROW(Svc.NextValuesFor(1, QStringLiteral("T"), QStringLiteral("PERTO"), 3), EIntOverflow);
  EXPECT_EQ(Stored(1, "T", "PERTO").toInt(), INT_MAX - 2);
  EXPECT_FALSE(Main->InTransaction());

  Main->StartTransaction();
  // LOTE was left at 47 by the cases above, so this block starts at 48. The rollback returns it to
  // 47 and removes the row created for OUTRO.
  EXPECT_EQ(Svc.NextValuesFor(1, QStringLiteral("T"), QStringLiteral("LOTE"), 10), 48);
  EXPECT_EQ(Svc.NextValuesFor(1, QStringLiteral("T"), QStringLiteral("OUTRO"), 10), 1);
  Main->Rollback();
  EXPECT_EQ(Stored(1, "T", "LOTE").toInt(), 47);
  EXPECT_EQ(Stored(1, "T", "OUTRO").toString(), QStringLiteral("sem linha"));
}

// Blocks of several counters drawn together give each what its own block would give: an
// existing counter, a NULL one, one without a row and a block of one; the next draws follow on,
// after another connection moved a row too; a counter named twice, or blocks outside a
// transaction, are drawn one by one.
TEST_P(AutoInc, BlocksOfSeveralCountersAtOnce)
{
  Row(1, "T", "LOTE", 41);
  Row(0, "T", "LOTE", 7);
  Row(1, "T", "NULO", QVariant());
  const auto blocos = [](std::initializer_list<std::tuple<int, const char*, int>> B) {
    QList<TQXSAutoInc::TBlock> r;
    for (const auto& [coligada, codigo, quantos] : B)
      r << TQXSAutoInc::TBlock{coligada, QString::fromLatin1(codigo), quantos};
    return r;
  };
  Main->StartTransaction();
  // The results are the first value of each block, in the order asked. Company 1's LOTE goes from
  // 41 to 46 and gives 42, while company 0's goes from 7 to 10 and gives 8; NULL and missing rows
  // start at 1.
  EXPECT_EQ(Svc.NextValuesForEach(QStringLiteral("t"),
                                  blocos(
                                      {{1, "lote", 5}, {0, "LOTE", 3}, {1, "NULO", 2}, {1, "NOVO", 4}, {0, "UM", 1}})),
            (QList<int>{42, 8, 1, 1, 1}));
  Main->Commit();
  const struct {
    int Coligada;
    const char* Codigo;
    int Guardado;
  } guardados[] = {{1, "LOTE", 46}, {0, "LOTE", 10}, {1, "NULO", 2}, {1, "NOVO", 4}, {0, "UM", 1}};
  for (const auto& g : guardados)
    EXPECT_EQ(Stored(g.Coligada, "T", g.Codigo).toInt(), g.Guardado) << g.Codigo << g.Coligada;
  EXPECT_EQ(Svc.NextValueFor(1, QStringLiteral("T"), QStringLiteral("LOTE")), 47);
  EXPECT_EQ(Svc.NextValueFor(0, QStringLiteral("T"), QStringLiteral("LOTE")), 11);

  // Changed through Db after the service drew 47, so the next block has to start at 101 from the
  // row and not at 48 from memory.
  ExecSQLCommandDB(Db, "UPDATE GAUTOINC SET VALAUTOINC = 100 WHERE CODCOLIGADA = 1 AND CODAUTOINC = 'LOTE'", {});
  Main->StartTransaction();
  EXPECT_EQ(Svc.NextValuesForEach(QStringLiteral("T"), blocos({{1, "LOTE", 2}, {1, "NULO", 3}})), (QList<int>{101, 3}));
  EXPECT_EQ(Svc.NextValueFor(1, QStringLiteral("T"), QStringLiteral("LOTE")), 103);
  // The same counter twice, differing only in case: the first block takes 104 and 105, so the
  // second must start at 106. Working out both from one reading of the row would make them
  // overlap.
  EXPECT_EQ(Svc.NextValuesForEach(QStringLiteral("T"), blocos({{1, "LOTE", 2}, {1, "lote", 3}})),
            (QList<int>{104, 106}));
  Main->Rollback();
  EXPECT_EQ(Stored(1, "T", "LOTE").toInt(), 100);
  // The rollback put back 100 and 2, so the same starts, 101 and 3, come out again, this time with
  // no transaction opened by the caller.
  EXPECT_EQ(Svc.NextValuesForEach(QStringLiteral("T"), blocos({{1, "LOTE", 2}, {1, "NULO", 2}})), (QList<int>{101, 3}));
  EXPECT_EQ(Stored(1, "T", "LOTE").toInt(), 102);
  EXPECT_EQ(Stored(1, "T", "NULO").toInt(), 4);
  EXPECT_FALSE(Main->InTransaction());
}

// Blocks marked as of existing counters, drawn with others inside a transaction and outside
// one: each row that exists advances by its block (a NULL one from 0); a block without a row
// (none made) or whose step would pass the largest value gives NoValue and is left as it was,
// while the others are drawn as ever.
TEST_P(AutoInc, BlocksOfExistingCountersOnly)
{
  const auto blocos = [](std::initializer_list<std::tuple<int, const char*, int, bool>> B) {
    QList<TQXSAutoInc::TBlock> r;
    for (const auto& [coligada, codigo, quantos, existente] : B)
      r << TQXSAutoInc::TBlock{coligada, QString::fromLatin1(codigo), quantos, existente};
    return r;
  };
  const int nenhum = TQXSAutoInc::NoValue;
  // Both passes start from an emptied table and the same rows, so the results may not depend on
  // who opens the transaction.
  for (const bool transacao : {true, false}) {
    SCOPED_TRACE(transacao ? "in a transaction" : "alone");
    ExecSQLCommandDB(Db, "DELETE FROM GAUTOINC", {});
    Row(1, "T", "SEQ", 9);
    Row(1, "T", "SERIE", 41);
    Row(1, "T", "NULO", QVariant());
    // A block of 2 from here would end at INT_MAX + 1, so it gives NoValue and the row stays as it
    // is.
    Row(1, "T", "MAIOR", INT_MAX - 1);
    if (transacao)
      Main->StartTransaction();
    // AUSENTE and NOVO both lack a row and differ only in the last flag: the first, marked as
    // existing, gives NoValue and creates nothing, while the second is created and gives 1. A
    // refused block does not stop those after it.
    EXPECT_EQ(Svc.NextValuesForEach(QStringLiteral("T"), blocos({{1, "SEQ", 1, false},
                                                                 {1, "SERIE", 1, true},
                                                                 {1, "NULO", 2, true},
                                                                 {1, "AUSENTE", 1, true},
                                                                 {1, "MAIOR", 2, true},
                                                                 {1, "NOVO", 1, false}})),
              (QList<int>{10, 42, 1, nenhum, nenhum, 1}));
    if (transacao)
      Main->Commit();
    const struct {
      const char* Codigo;
      QVariant Guardado;
    } guardados[] = {
        {"SEQ", 10}, {"SERIE", 42}, {"NULO", 2}, {"AUSENTE", QStringLiteral("sem linha")}, {"MAIOR", INT_MAX - 1},
        {"NOVO", 1}};
    for (const auto& g : guardados)
      EXPECT_EQ(Stored(1, "T", g.Codigo).toString(), g.Guardado.toString()) << g.Codigo;
  }
}

// A draw of an existing counter only: advanced by one where the row is; no row (none
// made) or a row at the largest value is told and left as it was.
TEST_P(AutoInc, DrawOfAnExistingCounterOnly)
{
  Row(1, "T", "ANDA", 7);
  Row(1, "T", "NULO", QVariant());
  Row(1, "T", "CHEIO", INT_MAX);
  // Codigo is the code asked for and Linha the one stored, so "anda " in lower case with a
  // trailing blank must reach the row ANDA. The cases share that row, which gives 8 and then 9.
  const struct {
    const char* Codigo;
    const char* Linha;
    bool Existe;
    int Valor;
    const char* Guardado;
  } cases[] = {
      {"ANDA", "ANDA", true, 8, "8"},
      {"anda ", "ANDA", true, 9, "9"},
      {"NULO", "NULO", true, 1, "1"},
      {"NADA", "NADA", false, 0, "sem linha"},
      {"CHEIO", "CHEIO", false, 0, "2147483647"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Codigo);
    int valor = 0;
    // The number comes back through the last argument, and the result tells whether one was drawn.
    // A full counter gives false here, where NextValue throws EIntOverflow.
    EXPECT_EQ(Svc.NextExistingValue(1, QStringLiteral("t"), QString::fromLatin1(c.Codigo), valor), c.Existe);
    // The argument is checked only after a successful draw; nothing is expected of it otherwise.
    if (c.Existe) {
      EXPECT_EQ(valor, c.Valor);
    }
    EXPECT_EQ(Stored(1, "T", c.Linha).toString(), QString::fromLatin1(c.Guardado));
  }
  EXPECT_FALSE(Main->InTransaction());
  // inside the caller's transaction it goes with a rollback
  Main->StartTransaction();
  int valor = 0;
  EXPECT_TRUE(Svc.NextExistingValue(1, QStringLiteral("T"), QStringLiteral("ANDA"), valor));
  EXPECT_EQ(valor, 10);
  Main->Rollback();
  EXPECT_EQ(Stored(1, "T", "ANDA").toInt(), 9);
}

// Between two draws the row is changed by another connection, by an undone transaction or a
// savepoint, or removed: the next draw follows on from what the row holds then.
TEST_P(AutoInc, DrawsFollowTheStoredRowWhateverChangedIt)
{
  // Draws go through Main and the outside changes through Db, so a value remembered from the last
  // draw would show up as a wrong number.
  const auto draw = [this] { return Svc.NextValueFor(1, QStringLiteral("T"), QStringLiteral("SEGUE")); };
  const auto other = [this](const char* Sql) { ExecSQLCommandDB(Db, QString::fromLatin1(Sql), {}); };
  // Each change is made when the row holds 2, and Proximo is the value the following draw must
  // issue. A row set to 40 gives 41, one lowered to 5 gives 6, and one that is NULL or removed
  // starts again at 1.
  const struct {
    const char* Caso;
    std::function<void()> Muda;
    int Proximo;
  } cases[] = {
      {"nada", [] {}, 3},
      {"outra conexão sobe", [&] { other("UPDATE GAUTOINC SET VALAUTOINC = 40 WHERE CODAUTOINC = 'SEGUE'"); }, 41},
      {"outra conexão desce", [&] { other("UPDATE GAUTOINC SET VALAUTOINC = 5 WHERE CODAUTOINC = 'SEGUE'"); }, 6},
      {"outra conexão anula", [&] { other("UPDATE GAUTOINC SET VALAUTOINC = NULL WHERE CODAUTOINC = 'SEGUE'"); }, 1},
      {"transação desfeita",
       [&] {
         // The draws of 3 and 4 are undone together, which returns the row to 2, so 3 is issued
         // again.
         Main->StartTransaction();
         EXPECT_EQ(draw(), 3);
         EXPECT_EQ(draw(), 4);
         Main->Rollback();
       },
       3},
      {"ponto de salvamento desfeito",
       [&] {
         Main->StartTransaction();
         EXPECT_EQ(draw(), 3);
         // Only the draw after the savepoint is undone: the row goes back from 4 to 3, the next
         // draw gives 4 again, and after the commit comes 5.
         ExecSQLCommandDB(Main.get(), QStringLiteral("SAVEPOINT P1"), {});
         EXPECT_EQ(draw(), 4);
         ExecSQLCommandDB(Main.get(), QStringLiteral("ROLLBACK TO SAVEPOINT P1"), {});
         EXPECT_EQ(draw(), 4);
         Main->Commit();
       },
       5},
      {"outra conexão apaga", [&] { other("DELETE FROM GAUTOINC WHERE CODAUTOINC = 'SEGUE'"); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Caso);
    // Removing the row first keeps the cases independent of one another, whatever the last one
    // left stored.
    other("DELETE FROM GAUTOINC WHERE CODAUTOINC = 'SEGUE'");
    EXPECT_EQ(draw(), 1);
    EXPECT_EQ(draw(), 2);
    c.Muda();
    EXPECT_EQ(draw(), c.Proximo);
    EXPECT_EQ(Stored(1, "T", "SEGUE").toInt(), c.Proximo);
  }
  EXPECT_FALSE(Main->InTransaction());
}

TEST_P(AutoInc, ServiceOnAContextConnection)
{
  TSrvAutoInc srv(ContextText());
  EXPECT_EQ(srv.ClassName(), QStringLiteral("TSrvAutoInc"));
  // Looking for a counter does not create it; the row comes with the first draw below, which still
  // issues 1.
  EXPECT_FALSE(srv.CounterExists(QStringLiteral("QX"), 0, QStringLiteral("GMAILSEND")));
  EXPECT_EQ(srv.NextValue(QStringLiteral("QX"), 0, QStringLiteral("gmailsend")), 1);
  // ReadValue gives the last value issued, not the next one.
  EXPECT_EQ(srv.ReadValue(QStringLiteral("QX"), 0, QStringLiteral("GMAILSEND")), 1);
  // WriteValue stores the number as given, so 7 is followed by 8, whereas SetValue stores one less
  // than its argument.
  srv.WriteValue(QStringLiteral("QX"), 0, 7, QStringLiteral("GMAILSEND"));
  EXPECT_EQ(srv.NextValue(QStringLiteral("QX"), 0, QStringLiteral("GMAILSEND")), 8);
  Row(0, "QX", "NULO", QVariant());
  // A NULL counter reads as 0 and its first draw issues 1.
  EXPECT_EQ(srv.ReadValue(QStringLiteral("QX"), 0, QStringLiteral("NULO")), 0);
  EXPECT_EQ(srv.NextValue(QStringLiteral("QX"), 0, QStringLiteral("NULO")), 1);
  // Writing to a counter without a row creates the row.
  srv.WriteValue(QStringLiteral("QX"), 0, 3, QStringLiteral("NOVO"));
  EXPECT_EQ(Stored(0, "QX", "NOVO").toInt(), 3);
  Row(0, "QX", "CHEIO", INT_MAX);
  EXPECT_THROW(srv.NextValue(QStringLiteral("QX"), 0, QStringLiteral("CHEIO")), EIntOverflow);
}

// A draw holding the new row in an open transaction makes a second connection wait,
// which then issues the next value instead of a second 1.
TEST_P(AutoInc, SecondConnectionWaitsForTheRowCreatedByTheFirst)
{
  const QString context = ContextText();
  TQXSAutoInc own;
  // The draw must stay in the transaction opened below: if it committed by itself, the second
  // connection would have nothing to wait for.
  own.SetDatabase(Main.get(), true);
  Main->StartTransaction();
  ASSERT_EQ(own.NextValueFor(1, QStringLiteral("T"), QStringLiteral("IDMOV")), 1);
  // Atomic because it is read while the thread is still running: 0 means that no number has come
  // back yet, and -1 that the draw failed.
  std::atomic<int> other{0};
  QString failure;
  std::thread t([&] {
    try {
      TSrvAutoInc srv(context);
      other = srv.NextValue(QStringLiteral("T"), 1, QStringLiteral("IDMOV"));
    } catch (const Exception& e) {
      failure = e.Message();
      other = -1;
    }
  });
  // Gives the thread time to connect and reach its draw, which should then be held up by the
  // uncommitted row.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_EQ(other.load(), 0);  // still waiting
  Main->Commit();
  t.join();
  // Read only after join, so this plain string needs no locking.
  EXPECT_EQ(failure, QString());
  EXPECT_EQ(other.load(), 2);
  EXPECT_EQ(Stored(1, "T", "IDMOV").toInt(), 2);
}

TEST_P(AutoInc, ConcurrentThreadsNeverShareANumber)
{
  const QString context = ContextText();
  constexpr int kThreads = 6, kDraws = 40;
  std::vector<std::vector<int>> got(kThreads);
  std::vector<QString> failures(kThreads);
  std::vector<std::thread> threads;
  // The index is captured by value because the loop goes on changing it while threads start. Each
  // thread writes only to its own element of vectors sized beforehand, so no lock is needed around
  // the results.
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&, i] {
      try {
        // Created inside the thread, so each one draws through its own service and the contention
        // takes place in the database.
        TSrvAutoInc srv(context);
        for (int k = 0; k < kDraws; ++k)
          got[i].push_back(srv.NextValue(QStringLiteral("T"), 1, QStringLiteral("IDMOV")));
      } catch (const Exception& e) {
        failures[i] = e.Message();
      }
    });
  for (auto& t : threads)
    t.join();
  std::vector<int> all;
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(failures[i], QString());
    all.insert(all.end(), got[i].begin(), got[i].end());
  }
  // Once sorted, 6 threads with 40 draws each must give exactly 1 to 240: a number issued twice or
  // skipped breaks the match at its position.
  std::sort(all.begin(), all.end());
  ASSERT_EQ(all.size(), size_t(kThreads * kDraws));
  for (size_t k = 0; k < all.size(); ++k)
    ASSERT_EQ(all[k], int(k) + 1);
  EXPECT_EQ(Stored(1, "T", "IDMOV").toInt(), kThreads * kDraws);
}

// Several processes, each drawing through the program's numbering service on its own
// default connection.
TEST_P(AutoInc, ConcurrentProcessesNeverShareANumber)
{
  QTemporaryDir out;
  constexpr int kProcs = 4, kDraws = 40;
  // On Linux this link leads to the running test program, so the children are the same executable
  // started with a filter for the disabled test.
  const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
  std::vector<std::unique_ptr<QProcess>> procs;
  for (int i = 0; i < kProcs; ++i) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The settings travel in the environment: the child's output file, the alias file and alias
    // for reaching the same database, and the number of draws. The first one also tells the child
    // test that it was started from here.
    env.insert(QStringLiteral("QX_AUTOINC_CHILD"), out.filePath(QString::number(i)));
    env.insert(QStringLiteral("QX_AUTOINC_ALIASES"), TSession::Default()->ConfigFile());
    env.insert(QStringLiteral("QX_AUTOINC_ALIAS"), AliasName);
    env.insert(QStringLiteral("QX_AUTOINC_DRAWS"), QString::number(kDraws));
    p->setProcessEnvironment(env);
    p->start(exe, {QStringLiteral("--gtest_filter=AutoIncChild.DISABLED_Draw"),
                   QStringLiteral("--gtest_also_run_disabled_tests")});
    // All the children are started before any is waited for, so that their draws can overlap.
    ASSERT_TRUE(p->waitForStarted());
    procs.push_back(std::move(p));
  }
  std::vector<int> all;
  for (int i = 0; i < kProcs; ++i) {
    ASSERT_TRUE(procs[i]->waitForFinished(120000));
    // The exit code is not zero when a check fails in the child; its output is then added to the
    // message.
    EXPECT_EQ(procs[i]->exitCode(), 0) << procs[i]->readAll().toStdString();
    QFile f(out.filePath(QString::number(i)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    for (const QByteArray& l : f.readAll().split('\n'))
      if (!l.isEmpty())
        all.push_back(l.toInt());
  }
  // The same check as with threads: 4 processes with 40 draws each must give exactly 1 to 160.
  std::sort(all.begin(), all.end());
  ASSERT_EQ(all.size(), size_t(kProcs * kDraws));
  for (size_t k = 0; k < all.size(); ++k)
    ASSERT_EQ(all[k], int(k) + 1);
}

QX_INSTANTIATE_DB_TEST(AutoInc);

// The child of the test above; does nothing when run on its own.
TEST(AutoIncChild, DISABLED_Draw)
{
  const QString target = qEnvironmentVariable("QX_AUTOINC_CHILD");
  if (target.isEmpty())
    GTEST_SKIP();
  // Set before the database is opened, because the alias is looked up in the parent's
  // configuration file.
  TSession::Default()->SetConfigFile(qEnvironmentVariable("QX_AUTOINC_ALIASES"));
  TQXSDatabase db;
  db.DatabaseName = QStringLiteral("QXSCHILD");
  db.AliasName = qEnvironmentVariable("QX_AUTOINC_ALIAS");
  db.Open();
  // The parent reads one number from each line. The file is flushed and closed when `f` goes out
  // of scope, before the process ends and the parent opens it.
  QFile f(target);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  const int n = qEnvironmentVariableIntValue("QX_AUTOINC_DRAWS");
  for (int i = 0; i < n; ++i)
    f.write(QByteArray::number(QXSAutoInc()->NextValueFor(1, QStringLiteral("T"), QStringLiteral("IDMOV"))) + '\n');
}

}  // namespace
