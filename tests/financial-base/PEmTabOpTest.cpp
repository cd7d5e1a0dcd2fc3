/*
 * Checks how links between an optional table row and its accounts are loaded, edited and saved
 * against a test database. The fixture opens a registers module, and each test inserts rows by
 * SQL, opens one register table, then calls Configura, which ties a links module to that table.
 * Edits stay pending in the link queries until SalvaContabilizacao writes them. The tests then
 * read the tables back through Valores, so they compare what was stored and not what the datasets
 * still hold.
 */
#include "PEmTabOp.h"
#include "PEmContBx.h"
#include "PEmPcn.h"
#include "QXSBDE.h"
#include "TabelasFinanceirasFixture.h"
#include "UiScript.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "db/TUpdateSQL.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

// The links module of an optional table over the registers module of company 1.
class TabOpLinksDb : public TabelasFinanceiras {
protected:
  void SetUp() override
  {
    TabelasFinanceiras::SetUp();
    qxui::App();
    // The previous name is kept because DefaultDatabaseName is global to the tests; TearDown puts
    // it back. The switch comes before the modules are created.
    FNomeBanco = DefaultDatabaseName;
    DefaultDatabaseName = Main->DatabaseName;
    // the chart of accounts belongs to the accounting module
    Garante("CCONTA",
            "CREATE TABLE CCONTA (CODCOLIGADA SMALLINT NOT NULL, CODCONTA VARCHAR(40) NOT NULL, DESCRICAO "
            "VARCHAR(40), REDUZIDO VARCHAR(10), PRIMARY KEY (CODCOLIGADA, CODCONTA))",
            {});
    Pcn = std::make_unique<TfdmPcn>();
  }
  void TearDown() override
  {
    // Links goes first because Configura gave it a pointer to a table owned by Pcn; the reverse
    // order would leave it pointing at a destroyed dataset.
    Links.reset();
    Pcn.reset();
    DefaultDatabaseName = FNomeBanco;
    TabelasFinanceiras::TearDown();
  }
  void Exec(const char* Sql, const QVariantList& Valores = {})
  {
    ExecSQLCommandDB(Db, QString::fromUtf8(Sql), Valores);
  }
  // Links of table N configured as the edit form does.
  void Configura(int N)
  {
    // Table 2 breaks the naming pattern twice: its identifier is IDTB2PCNCONT, not IDTB2CONT, and
    // its debit/credit column is TIPO, not DEBOUCRED. N counts from 1 while tTabOp counts from 0,
    // so N = 3 gives FTB3CONT, ocTabOpFin1 + 2 and tTabOp[2].
    Links = std::make_unique<TfdmTabOp>();
    const QString id = N == 2 ? QStringLiteral("IDTB2PCNCONT") : QStringLiteral("IDTB%1CONT").arg(N);
    Links->Configura(QStringLiteral("FTB%1CONT").arg(N), QStringLiteral("FTB%1RAT").arg(N),
                     QStringLiteral("CODCOLIGADA"), QStringLiteral("CODTB%1PCN").arg(N), id,
                     N == 2 ? QStringLiteral("TIPO") : QStringLiteral("DEBOUCRED"), ocTabOpFin1 + N - 1,
                     Pcn->tTabOp[N - 1]);
  }
  // Flattens a result into one string, with commas between fields and semicolons between rows: two
  // rows of two fields read "a,b;c,d". No rows give an empty string. Row order is that of the
  // query, so a query returning several rows needs an ORDER BY to compare reliably.
  QString Valores(const char* Sql)
  {
    QStringList l;
    ForEachSQLRecordDB(Db, QString::fromUtf8(Sql), {}, [&](TDataSet* D) {
      QStringList c;
      for (int i = 0; i < D->FieldCount(); ++i)
        c << D->Fields(i)->AsString();
      l << c.join(QLatin1Char(','));
    });
    return l.join(QLatin1Char(';'));
  }
  std::unique_ptr<TfdmPcn> Pcn;
  std::unique_ptr<TfdmTabOp> Links;
  QString FNomeBanco;
};

TEST_P(TabOpLinksDb, TableTwoNamesItsIdentifierAndType)
{
  Exec("INSERT INTO FTB2 (CODCOLIGADA, CODTB2PCN) VALUES (1, 'A')");
  Pcn->tTabOp[1]->Open();
  Configura(2);
  EXPECT_EQ(Links->qTabOpContDeb->SQLText(),
            QStringLiteral("SELECT * FROM FTB2CONT WHERE CODCOLIGADA=:CODCOLIGADA AND CODTB2PCN=:CODTB2PCN AND "
                           "TIPO=:TIPO"));
  // The irregular names must also reach the generated update statements. The delete finds its row
  // by the old identifier, and the insert must carry both the identifier and TIPO.
  EXPECT_TRUE(
      Links->usqlTabOpContCred->DeleteSQL.join(QString()).contains(QStringLiteral("IDTB2PCNCONT = :OLD_IDTB2PCNCONT")));
  EXPECT_TRUE(Links->usqlTabOpRat->InsertSQL.join(QString()).contains(
      QStringLiteral("(CODCOLIGADA, IDTB2PCNCONT, CODTB2PCN, TIPO,")));
}

TEST_P(TabOpLinksDb, NewLinkCompletesTheTotalAndSaveDeletesBeforeInserting)
{
  Exec("INSERT INTO FTB3 (CODCOLIGADA, CODTB3PCN) VALUES (1, 'A')");
  Exec("INSERT INTO FTB3 (CODCOLIGADA, CODTB3PCN) VALUES (1, 'B')");
  Exec(
      "INSERT INTO FTB3CONT (CODCOLIGADA, IDTB3CONT, CODTB3PCN, DEBOUCRED, CODCOLCONTA, CODCONTA, PERCENTUAL) "
      "VALUES (1, 500, 'A', 1, 1, '1.1', 70)");
  Exec(
      "INSERT INTO FTB3RAT (CODCOLIGADA, IDTB3CONT, CODTB3PCN, DEBOUCRED, CODCOLCONTA, CODCONTA, CODCOLCONTAGER, "
      "CODCONTAGER, PERCENTUAL) VALUES (1, 500, 'A', 1, 1, '1.1', 1, 'G1', 100)");
  TQXSQuery* t = Pcn->tTabOp[2];
  t->Open();
  Configura(3);
  TQXSQuery* deb = Links->qTabOpContDeb;
  // The test never opens the link query itself: Configura leaves it active on the current row of
  // the register table, here 'A'.
  ASSERT_TRUE(deb->Active());
  EXPECT_EQ(deb->RecordCount(), 1);

  // the old link goes, with its apportionment first; a new one on the same account comes
  deb->Delete();
  EXPECT_EQ(Links->qTabOpRat->RecordCount(), 0);
  deb->Append();
  // A new link proposes what is missing to 100 %. The deleted 70 no longer counts, so the first
  // proposal is 100; once 70 is posted, the next one is 30.
  EXPECT_EQ(deb->FieldByName(QStringLiteral("PERCENTUAL"))->AsFloat(), 100.0);
  EXPECT_EQ(deb->FieldByName(QStringLiteral("DEBOUCRED"))->AsInteger(), 1);
  EXPECT_EQ(deb->FieldByName(QStringLiteral("CODTB3PCN"))->AsString(), QStringLiteral("A"));
  deb->FieldByName(QStringLiteral("CODCOLCONTA"))->SetAsInteger(1);
  deb->FieldByName(QStringLiteral("CODCONTA"))->SetAsString(QStringLiteral("1.1"));
  deb->FieldByName(QStringLiteral("PERCENTUAL"))->SetAsFloat(70);
  deb->Post();
  deb->Append();
  EXPECT_EQ(deb->FieldByName(QStringLiteral("PERCENTUAL"))->AsFloat(), 30.0);
  // Cancelling drops the 30 % proposal, so the save has a single new link to write.
  deb->Cancel();
  Links->SalvaContabilizacao();
  // The new link reuses account 1.1 under an identifier other than 500, which shows that it is an
  // inserted row and not the old one updated.
  EXPECT_EQ(Valores("SELECT CODTB3PCN, CODCONTA, PERCENTUAL FROM FTB3CONT WHERE IDTB3CONT <> 500"),
            QStringLiteral("A,1.1,70"));
  EXPECT_EQ(Valores("SELECT COUNT(*) FROM FTB3CONT"), QStringLiteral("1"));
  EXPECT_EQ(Valores("SELECT COUNT(*) FROM FTB3RAT"), QStringLiteral("0"));

  // another row shows its own links
  ASSERT_TRUE(t->Locate(QStringLiteral("CODTB3PCN"), QStringLiteral("B")));
  EXPECT_EQ(deb->RecordCount(), 0);
  EXPECT_FALSE(Links->qTabOpRat->Active());
}

TEST_P(TabOpLinksDb, AFailedSaveKeepsTheDeletedLinkAndEveryChangePending)
{
  Exec("INSERT INTO FTB4 (CODCOLIGADA, CODTB4PCN) VALUES (1, 'A')");
  Exec(
      "INSERT INTO FTB4CONT (CODCOLIGADA, IDTB4CONT, CODTB4PCN, DEBOUCRED, CODCOLCONTA, CODCONTA, PERCENTUAL) "
      "VALUES (1, 500, 'A', 1, 1, '1.1', 100)");
  Exec(
      "INSERT INTO FTB4RAT (CODCOLIGADA, IDTB4CONT, CODTB4PCN, DEBOUCRED, CODCOLCONTA, CODCONTA, CODCOLCONTAGER, "
      "CODCONTAGER, PERCENTUAL) VALUES (1, 500, 'A', 1, 1, '1.1', 1, 'G1', 100)");
  Pcn->tTabOp[3]->Open();
  Configura(4);
  TQXSQuery* deb = Links->qTabOpContDeb;
  ASSERT_EQ(deb->RecordCount(), 1);
  deb->Delete();
  // two new debit links on one account: the second insert is refused by the database
  for (int i = 0; i < 2; ++i) {
    deb->Append();
    deb->FieldByName(QStringLiteral("CODCOLCONTA"))->SetAsInteger(1);
    deb->FieldByName(QStringLiteral("CODCONTA"))->SetAsString(QStringLiteral("1.2"));
    deb->FieldByName(QStringLiteral("PERCENTUAL"))->SetAsFloat(50);
    deb->Post();
  }
  {
    // The answer is queued before the save because the message appears during it.
    // SalvaContabilizacao reports the duplicate to the user and then ends with EAbort.
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Existe mais de um débito default com a conta contábil \" 1.2\"."));
    EXPECT_THROW(Links->SalvaContabilizacao(), EAbort);
  }
  // the deletion went back with the insertions
  EXPECT_EQ(Valores("SELECT IDTB4CONT, CODCONTA FROM FTB4CONT"), QStringLiteral("500,1.1"));
  EXPECT_EQ(Valores("SELECT COUNT(*) FROM FTB4RAT"), QStringLiteral("1"));
  EXPECT_FALSE(Db->InTransaction());
  // The pending changes must survive the rollback in both queries. If they were cleared, the retry
  // below would have nothing to send and link 500 would stay in the table.
  EXPECT_TRUE(deb->UpdatesPending());
  EXPECT_TRUE(Links->qTabOpRat->UpdatesPending());

  // the user drops the duplicate and saves again: the same pending changes go through
  deb->Last();
  deb->Delete();
  Links->SalvaContabilizacao();
  EXPECT_EQ(Valores("SELECT CODTB4PCN, DEBOUCRED, CODCONTA FROM FTB4CONT"), QStringLiteral("A,1,1.2"));
  EXPECT_EQ(Valores("SELECT COUNT(*) FROM FTB4RAT"), QStringLiteral("0"));
  EXPECT_FALSE(deb->UpdatesPending());
  EXPECT_FALSE(Links->qTabOpRat->UpdatesPending());
}

QX_INSTANTIATE_DB_TEST(TabOpLinksDb);

}  // namespace
