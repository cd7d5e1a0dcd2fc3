/*
 * Runs the debug form against a test database and checks which datasets it lists. The fixture
 * fills a table, opens a second database object on the same alias and makes it the application's
 * current one, so that datasets naming it belong to the session. The test then builds a data
 * module with three datasets and compares the grid cell by cell.
 */
#include "DbFixture.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSDebugDB.h"
#include "UiScript.h"
#include "db/TParams.h"
#include "db/TTable.h"
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTableWidget>
#include <gtest/gtest.h>

namespace {

class DebugDB : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    qxui::App();
    DbTest::SetUp();
    ExecSQLCommandDB(Db, "CREATE TABLE BLOCO (CODIGO INTEGER, NOME VARCHAR(20))", {});
    ExecSQLCommandDB(Db, "INSERT INTO BLOCO VALUES (1, 'Granito'), (2, 'Mármore')", {});
    Main.DatabaseName = "QXSDBG";
    Main.AliasName = AliasName;
    Main.Open();
    FSaved = QXSApplication()->Database();
    QXSApplication()->SetDatabase(&Main);
  }
  void TearDown() override
  {
    // The application stops pointing at Main before Main is closed, and gets back the database it
    // had before the test.
    QXSApplication()->SetDatabase(FSaved);
    Main.Close();
    DbTest::TearDown();
  }
  TQXSDatabase Main;

private:
  TQXSDatabase* FSaved = nullptr;
};

TEST_P(DebugDB, ListsTheDatasetsOfTheSessionDatabase)
{
  TDataModule module;
  module.SetName("dmBlocos");
  auto* q = new TQXSQuery(&module);
  q->setObjectName("qBloco");
  q->DatabaseName = "QXSDBG";
  q->SetSQLText("SELECT * FROM BLOCO WHERE CODIGO >= :CODIGO");
  q->Params()->ParamByName("CODIGO")->SetAsInteger(1);
  q->SetFilter("CODIGO = 2");
  q->SetFiltered(true);
  q->Open();
  auto* t = new TTable(&module);
  t->setObjectName("tBloco");
  t->DatabaseName = "QXSDBG";
  t->TableName = "BLOCO";
  auto* other = new TQXSQuery(&module);
  other->setObjectName("qOutro");
  other->DatabaseName = "OUTRA";

  std::unique_ptr<TfdDebugDB> f(CreateForm<TfdDebugDB>(nullptr));
  QTableWidget* g = f->Grid;
  // qOutro names the database OUTRA, so three datasets give only two rows.
  ASSERT_EQ(g->rowCount(), 2);
  auto row = [&](int R) {
    QStringList out;
    for (int c = 0; c < g->columnCount(); ++c)
      out << g->item(R, c)->text();
    return out;
  };
  // Both records satisfy the SQL and the filter leaves CODIGO 2 alone; the fifth cell reads 1
  // here, and Closed for the table that was never opened.
  EXPECT_EQ(row(0), (QStringList{"1", "dmBlocos", "qBloco", "TQXSQuery", "1", "", "CODIGO = 2",
                                 "SELECT * FROM BLOCO WHERE CODIGO >= :CODIGO", "CODIGO: \"1\""}));
  EXPECT_EQ(row(1), (QStringList{"2", "dmBlocos", "tBloco", "TTable", "Closed", "BLOCO", "", "", ""}));
  EXPECT_EQ(f->mmParams->toPlainText(), "CODIGO: \"1\"");
  g->sortItems(0, Qt::DescendingOrder);
  EXPECT_EQ(g->item(0, 2)->text(), "tBloco");
}

QX_INSTANTIATE_DB_TEST(DebugDB);

}  // namespace
