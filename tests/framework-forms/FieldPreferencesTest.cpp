/*
 * Checks the lines the field preferences dialog builds from GPREFCAMPOS rows, and that showing the
 * dialog frees it. The fixture creates TDDMOV in the test database, opens a second connection,
 * Main, on the same alias, and switches the program to company 1, system "T", the pair the rows
 * are inserted under. The test inserts rows, links data set fields to table columns through
 * Origin, and compares the list's text.
 */
#include "DbFixture.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "QXSDictionary.h"
#include "QXSMidas.h"
#include "QXSViewTools.h"
#include "SchemaFiles.h"
#include "UiScript.h"
#include "db/SchemaRunner.h"
#include "db/TField.h"
#include <QtWidgets/QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Field preferences of a small table of company 1, system "T".
class FieldPreferences : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    DbTest::SetUp();
    qxui::App();
    RunSchema(*Db, SchemaFiles());
    ExecSQLCommandDB(Db,
                     "CREATE TABLE TDDMOV (CODCOLIGADA SMALLINT NOT NULL, IDMOV INTEGER NOT NULL, SERIE VARCHAR(5), "
                     "QTD INTEGER, OBS VARCHAR(20), PRIMARY KEY (CODCOLIGADA, IDMOV))",
                     {});
    Main = std::make_unique<TQXSDatabase>();
    Main->DatabaseName = QStringLiteral("QXSMAIN");
    Main->AliasName = AliasName;
    Main->Open();
    // Company and system are program-wide, so the old values are kept here and put back in
    // TearDown for later tests.
    FColigada = PlenorbQX()->CodColigada;
    FSistema = PlenorbQX()->CodSistema;
    PlenorbQX()->CodColigada = 1;
    PlenorbQX()->CodSistema = QStringLiteral("T");
    DataDictionary()->Clear();
  }
  void TearDown() override
  {
    DataDictionary()->Clear();
    PlenorbQX()->CodColigada = FColigada;
    PlenorbQX()->CodSistema = FSistema;
    // Main goes before the base class tears down the database it is connected to.
    Main.reset();
    DbTest::TearDown();
  }
  std::unique_ptr<TQXSDatabase> Main;
  int FColigada = 0;
  QString FSistema;
};

TEST_P(FieldPreferences, ListsRequiredFieldsAndDefaults)
{
  auto pref = [&](const char* Col, const char* Req, const char* Def) {
    ExecSQLCommandDB(Db, "INSERT INTO GPREFCAMPOS VALUES(:1,:2,:3,:4,:5,:6)",
                     {1, QStringLiteral("T"), QStringLiteral("TDDMOV"), QString::fromLatin1(Col),
                      QString::fromLatin1(Req), QString::fromLatin1(Def)});
  };
  pref("SERIE", "T", "");
  pref("QTD", "F", "1");
  TQXSClientDataSet ds;
  for (const char* n : {"IDMOV", "SERIE", "QTD", "OBS"})
    ds.FieldDefs()->Add(n, ftString, 20);
  ds.CreateDataSet();
  for (const char* n : {"IDMOV", "SERIE", "QTD", "OBS"})
    ds.FieldByName(n)->Origin = QStringLiteral("TDDMOV.") + n;
  ds.FieldByName("OBS")->Required = true;  // required by the field only: no preference line

  auto* dlg = new TfQXSFieldPreferences;
  SetModalFormHook([](TForm* F) { F->SetModalResult(mrOk); });
  QPointer<TfQXSFieldPreferences> alive(dlg);
  QStringList lines;
  // Filled by hand first, because ShowFieldPreferences frees the dialog and its list could not be
  // read afterwards.
  dlg->Fill({&ds}, nullptr);
  for (int i = 0; i < dlg->lvFieldPref->topLevelItemCount(); ++i) {
    QTreeWidgetItem* it = dlg->lvFieldPref->topLevelItem(i);
    lines << it->text(0) + "|" + it->text(1) + "|" + it->text(2);
  }
  ShowFieldPreferences(dlg, {&ds}, nullptr);
  SetModalFormHook(nullptr);
  EXPECT_FALSE(alive);  // freed after showing
  // "T" shows as Sim and "F" as Não. IDMOV has no line although its column is NOT NULL, since it
  // has no row.
  EXPECT_EQ(lines, (QStringList{"TDDMOV.SERIE|Sim|", "TDDMOV.QTD|Não|1"}));
}

QX_INSTANTIATE_DB_TEST(FieldPreferences);

}  // namespace
