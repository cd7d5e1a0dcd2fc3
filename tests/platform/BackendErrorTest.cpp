/*
 * Provokes refusals from the database and checks what reaches the caller: the engine code, the
 * server's own code, the message text and the state the connection is left in. SetUp gives each
 * test a parent and a child table with one row each, and the tests add tables of their own where
 * they need named keys or a blob. Most tests end with a read or write that would show a refused
 * statement leaving data, a transaction or a connection behind. Where the engines differ, the
 * expected values or the way to provoke the error branch on IsPostgreSQL().
 */
#include "DbFixture.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/postgresql/PgBackend.h"
#include <gtest/gtest.h>

class BackendError : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    // The base set-up comes first, since the statements below already run on Db.
    qxtest::DbTest::SetUp();
    // Order matters: FILHO refers to PAI, and its row needs the parent row 1 to exist. That pair
    // is what later makes deleting the parent a foreign key violation.
    for (const char* ddl :
         {"CREATE TABLE PAI (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(10) NOT NULL UNIQUE)",
          "CREATE TABLE FILHO (ID INTEGER NOT NULL PRIMARY KEY, IDPAI INTEGER NOT NULL REFERENCES PAI (ID), "
          "QTD INTEGER CHECK (QTD >= 0))",
          "INSERT INTO PAI (ID, NOME) VALUES (1, 'um')", "INSERT INTO FILHO (ID, IDPAI, QTD) VALUES (1, 1, 5)"})
      Db->Execute(QString::fromUtf8(ddl), {});
  }
};

// Server refusals and the engine codes that error windows and update handlers compare.
TEST_P(BackendError, ClassifiesServerErrors)
{
  struct Case {
    const char* Sql;
    int Code;
    // An extended code holds the primary code in its low byte: 1555 is 6 * 256 + 19 and 2067 is 8
    // * 256 + 19, both constraint failures (19), one for a primary key and one for a unique
    // column.
    int SqliteNative;  // extended result code
    const char* PgState;
  } cases[] = {
      {"INSERT INTO PAI (ID, NOME) VALUES (1, 'outro')", DbiErr::KeyViol, 1555, "23505"},
      {"INSERT INTO PAI (ID, NOME) VALUES (2, 'um')", DbiErr::KeyViol, 2067, "23505"},
      {"INSERT INTO FILHO (ID, IDPAI) VALUES (2, 99)", DbiErr::ForeignKey, 787, "23503"},
      {"DELETE FROM PAI WHERE ID = 1", DbiErr::ForeignKey, 787, "23503"},
      {"INSERT INTO PAI (ID) VALUES (3)", DbiErr::RequiredErr, 1299, "23502"},
      {"UPDATE FILHO SET QTD = -1", DbiErr::CheckViol, 275, "23514"},
      {"SELEC * FROM PAI", DbiErr::GeneralSQL, 1, "42601"},
      {"SELECT * FROM NAO_EXISTE", DbiErr::GeneralSQL, 1, "42P01"},
  };
  // Each statement must fail, so the tables stay as SetUp left them and no case depends on the one
  // before.
  for (const Case& c : cases) {
    const QString sql = QString::fromUtf8(c.Sql);
    try {
      Db->Execute(sql, {});
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "sem erro: " << c.Sql;
    } catch (const EDBEngineError& e) {
      EXPECT_EQ(e.ErrorCode(), c.Code) << c.Sql << "\n" << e.what();
      // An assertion, because the checks below take the first entry as the server's error and the
      // last as the statement, which only holds with exactly two.
      ASSERT_EQ(e.Errors().size(), 2) << c.Sql;
      const TDBError& server = e.Errors().first();
      EXPECT_EQ(server.ErrorCode, c.Code);
      if (IsPostgreSQL()) {
        EXPECT_EQ(server.SqlState, QString::fromLatin1(c.PgState)) << c.Sql;
      } else {
        EXPECT_EQ(server.NativeError, c.SqliteNative) << c.Sql;
      }
      EXPECT_FALSE(server.Message.isEmpty());
      EXPECT_TRUE(e.Message().contains(server.Message)) << e.what();
      // the last entry is the statement, so that a window tells a DELETE from an INSERT
      EXPECT_EQ(e.Errors().last().Message, sql);
    }
  }
  // nothing of the failed statements was written
  auto cur = Db->OpenCursor(QStringLiteral("SELECT COUNT(*) FROM PAI"), {});
  QList<QVariantList> rows;
  cur->Fetch(1, rows);
  // Still the one row of SetUp: an insert that slipped through would give 2, the delete 0.
  EXPECT_EQ(rows[0][0].toInt(), 1);
}

// A refused write names the violated key as the schema names it, on both engines; inside a
// transaction the search leaves the transaction as it was.
TEST_P(BackendError, RefusalNamesTheViolatedConstraint)
{
  // The keys have two columns and explicit names, so the search for the violated one must match
  // whole column sets. The rows ('A', 1) in MAE and 1 in NETA are what the cases collide with.
  for (const char* ddl :
       {"CREATE TABLE MAE (CODIGO VARCHAR(5) NOT NULL, SERIE INTEGER NOT NULL, NOME VARCHAR(10), CONSTRAINT PKMAE "
        "PRIMARY KEY (CODIGO, SERIE))",
        "CREATE UNIQUE INDEX IXMAE_NOME ON MAE (NOME)",
        "CREATE TABLE NETA (ID INTEGER NOT NULL, CODIGO VARCHAR(5), SERIE INTEGER, CONSTRAINT PKNETA PRIMARY KEY "
        "(ID), CONSTRAINT FKNETA_MAE FOREIGN KEY (CODIGO, SERIE) REFERENCES MAE (CODIGO, SERIE))",
        "INSERT INTO MAE (CODIGO, SERIE, NOME) VALUES ('A', 1, 'a')",
        "INSERT INTO NETA (ID, CODIGO, SERIE) VALUES (1, 'A', 1)"})
    Db->Execute(QString::fromUtf8(ddl), {});
  struct Case {
    const char* Sql;
    const char* Constraint;  // nullptr: none named
  } cases[] = {
      {"INSERT INTO MAE (CODIGO, SERIE, NOME) VALUES ('A', 1, 'b')", "PKMAE"},
      {"INSERT INTO MAE (CODIGO, SERIE, NOME) VALUES ('B', 1, 'a')", "IXMAE_NOME"},
      {"INSERT INTO NETA (ID, CODIGO, SERIE) VALUES (2, 'X', 9)", "FKNETA_MAE"},
      {"UPDATE NETA SET SERIE = 7", "FKNETA_MAE"},
      {"DELETE FROM MAE", "FKNETA_MAE"},
      {"INSERT INTO NETA (ID, CODIGO, SERIE) VALUES (1, 'A', 1)", "PKNETA"},
      // keys the schema does not name are not named
      {"INSERT INTO FILHO (ID, IDPAI) VALUES (2, 99)", nullptr},
      {"INSERT INTO PAI (ID, NOME) VALUES (1, 'outro')", nullptr},
  };
  // Gives the error message of a failing statement, or "sem erro" when it succeeds, which fails a
  // check for a constraint name.
  auto falha = [this](const char* Sql) {
    try {
      Db->Execute(QString::fromUtf8(Sql), {});
    } catch (const EDBEngineError& e) {
      return e.Message();
    }
    return QStringLiteral("sem erro");
  };
  // The foreign key is broken from both sides: changing NETA to ('A', 7) points at no parent, and
  // deleting from MAE leaves a child without one. Both must name FKNETA_MAE.
  for (const Case& c : cases) {
    const QString m = falha(c.Sql);
    if (c.Constraint)
      EXPECT_TRUE(m.contains(QStringLiteral("Restrição: ") + QLatin1String(c.Constraint))) << c.Sql << "\n"
                                                                                           << m.toStdString();
    else
      EXPECT_FALSE(m.contains(QStringLiteral("Restrição"))) << m.toStdString();
  }
  // The insert gives the transaction something to lose. After the refused delete it must still be
  // open, and the rollback must take back 'T', so the final count is 1, the row 'A'.
  Db->StartTransaction();
  Db->Execute(QStringLiteral("INSERT INTO MAE (CODIGO, SERIE) VALUES ('T', 5)"), {});
  EXPECT_TRUE(falha("DELETE FROM MAE").contains(QStringLiteral("Restrição: FKNETA_MAE")));
  EXPECT_TRUE(Db->InTransaction());
  Db->Rollback();
  auto cur = Db->OpenCursor(QStringLiteral("SELECT COUNT(*) FROM MAE"), {});
  QList<QVariantList> rows;
  cur->Fetch(1, rows);
  EXPECT_EQ(rows[0][0].toInt(), 1);
}

TEST_P(BackendError, ErrorsOfCursorsAndMissingParameters)
{
  // The error comes from opening the cursor, not from the first fetch.
  EXPECT_THROW(Db->OpenCursor(QStringLiteral("SELECT X FROM NAO_EXISTE"), {}), EDBEngineError);
  try {
    // Two markers but one value: the message counts parameters from 1, so the missing one is
    // number 2.
    Db->Execute(QStringLiteral("UPDATE PAI SET NOME = ? WHERE ID = ?"), {{QStringLiteral("x"), ftString}});
    FAIL();
  } catch (const EDBEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), DbiErr::GeneralSQL);
    EXPECT_TRUE(e.Message().contains(QStringLiteral("O parâmetro 2 do comando não recebeu valor"))) << e.what();
  }
  // the connection stays usable
  EXPECT_EQ(Db->Execute(QStringLiteral("UPDATE PAI SET NOME = ? WHERE ID = ?"),
                        {{QStringLiteral("x"), ftString}, {1, ftInteger}}),
            1);
}

// A NUL character cannot be stored in a text: the value is refused with a message that says
// so, before anything is sent; bytes of a blob may hold it.
TEST_P(BackendError, TextValueWithNulIsRefused)
{
  // PostgreSQL has no BLOB type, so the column becomes BYTEA there; on SQLite the replacement
  // changes nothing.
  Db->Execute(QStringLiteral("CREATE TABLE BIN (ID INTEGER, DADOS BLOB, NOTA VARCHAR(20))")
                  .replace(QStringLiteral("BLOB"), IsPostgreSQL() ? QStringLiteral("BYTEA") : QStringLiteral("BLOB")),
              {});
  const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
  // The position is fixed at 2, so the statements and value lists below must keep the tested value
  // second in the refused cases.
  const QString mensagem = QStringLiteral(
      "O valor do parâmetro 2 contém o caractere NUL (código 0), que o banco de dados não pode gravar "
      "num texto.");
  // The same text is tried under several field types and as UTF-8 bytes declared ftString: the
  // declared type, not the C++ type of the value, decides whether NUL is refused.
  struct Caso {
    const char* Sql;
    TSqlValue Valor;
    bool Recusado;
  } casos[] = {
      {"UPDATE PAI SET NOME = ? WHERE ID = ?", {QStringLiteral("dois"), ftString}, false},
      {"INSERT INTO BIN (ID, NOTA) VALUES (1, ?)", {nul, ftString}, true},
      {"INSERT INTO BIN (ID, NOTA) VALUES (1, ?)", {nul, ftUnknown}, true},
      {"INSERT INTO BIN (ID, NOTA) VALUES (1, ?)", {nul, ftMemo}, true},
      {"INSERT INTO BIN (ID, NOTA) VALUES (1, ?)", {nul.toUtf8(), ftString}, true},
      {"INSERT INTO BIN (ID, DADOS) VALUES (1, ?)", {QByteArray("a\0b", 3), ftBlob}, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Sql);
    QString sql = QString::fromUtf8(c.Sql);
    // Values follow the markers. The inserts get a marker for the ID too, so (1, ?) becomes (?, ?)
    // with 1 first and the tested value second; the UPDATE has NOME before ID and needs the
    // reverse.
    QList<TSqlValue> valores{{1, ftInteger}, c.Valor};
    if (sql.startsWith(QLatin1String("UPDATE")))
      valores = {c.Valor, {1, ftInteger}};
    else
      sql.replace(QStringLiteral("(1, ?)"), QStringLiteral("(?, ?)"));
    // a cursor binds through its own path
    for (int cursor = 0; cursor < (c.Recusado ? 2 : 1); ++cursor) {
      try {
        if (cursor)
          Db->OpenCursor(QStringLiteral("SELECT COUNT(*) FROM PAI WHERE ? = 1 AND NOME <> ?"), valores);
        else
          Db->Execute(sql, valores);
        EXPECT_FALSE(c.Recusado);
      } catch (const EDBEngineError& e) {
        EXPECT_TRUE(c.Recusado) << e.what();
        EXPECT_EQ(e.Message(), mensagem);
      }
    }
  }
  // Only the blob insert may have left a row. The explicit length 3 keeps the bytes after the NUL
  // in the comparison.
  const auto linhas = qxtest::SelectAll(*Db, QStringLiteral("SELECT ID, DADOS FROM BIN"));
  ASSERT_EQ(linhas.size(), 1);
  EXPECT_EQ(linhas[0][1].toByteArray(), QByteArray("a\0b", 3));
}

// A read refused for its values, outside a transaction, keeps no read connection from the reads
// that follow.
TEST_P(BackendError, ReadRefusedForItsValuesKeepsNoReadConnection)
{
  // Null on SQLite, where the count is skipped and only the refusals and the final read are
  // checked.
  auto* pg = dynamic_cast<TPgBackend*>(Db->Backend());
  const int antes = pg ? pg->ReadConnections() : 0;
  const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
  // Repeated so that a connection kept by each refusal would add up in the count.
  for (int i = 0; i < 6; ++i)
    EXPECT_THROW(Db->OpenCursor(QStringLiteral("SELECT COUNT(*) FROM PAI WHERE NOME <> ?"), {{nul, ftString}}),
                 EDBEngineError);
  if (pg) {
    EXPECT_EQ(pg->ReadConnections(), antes);
  }
  EXPECT_EQ(qxtest::SelectAll(*Db, QStringLiteral("SELECT COUNT(*) FROM PAI WHERE ID = ?"), {{1, ftInteger}}),
            (QList<QVariantList>{{1}}));
}

// A statement cut short meets the adapter's syntax message, not a library's text.
TEST_P(BackendError, MalformedStatementGetsTheSyntaxMessage)
{
  try {
    // The command ends right after FROM. The whole message is compared, including the statement on
    // its own line.
    Db->Execute(QStringLiteral("UPDATE PAI SET NOME = 'x' FROM"), {});
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Erro de sintaxe no comando SQL:\nUPDATE PAI SET NOME = 'x' FROM"));
  }
}

QX_INSTANTIATE_DB_TEST(BackendError);

TEST_P(BackendError, LockHeldByAnotherConnection)
{
  auto holder = NewConnection(QStringLiteral("DONO"));
  // Built by hand rather than with NewConnection, so that the short busy timeout is set before the
  // connection is first used.
  auto waiter = std::make_unique<TDatabase>(nullptr, TSession::Default());
  waiter->AliasName = AliasName;
  waiter->Params << QStringLiteral("BUSY TIMEOUT=50");
  holder->StartTransaction();
  holder->Execute(QStringLiteral("UPDATE PAI SET NOME = 'dono' WHERE ID = 1"), {});
  try {
    // PostgreSQL locks the row, so the waiter has to ask for that same row, and NOWAIT makes it
    // fail instead of waiting. SQLite allows one writer per database, and here starting the
    // transaction is itself expected to be refused.
    if (IsPostgreSQL())
      waiter->OpenCursor(QStringLiteral("SELECT NOME FROM PAI WHERE ID = 1 FOR UPDATE NOWAIT"), {});
    else
      waiter->StartTransaction();
    FAIL() << "o bloqueio não foi percebido";
  } catch (const EDBEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), DbiErr::Locked) << e.what();
  }
  // A refused start must not leave the waiter believing it is in a transaction, or the start after
  // the holder's rollback could not follow normally.
  EXPECT_FALSE(waiter->InTransaction());
  holder->Rollback();
  waiter->StartTransaction();
  EXPECT_EQ(waiter->Execute(QStringLiteral("UPDATE PAI SET NOME = 'outro' WHERE ID = 1"), {}), 1);
  waiter->Commit();
}
