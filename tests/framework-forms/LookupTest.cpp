#include "DbFixture.h"
#include "QXSBDE.h"
#include "QXSLookup.h"
#include "QXSMidas.h"
#include "UiScript.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <QtGui/QKeyEvent>
#include <gtest/gtest.h>

namespace {

void Key(QWidget* W, int K, Qt::KeyboardModifiers Mods = Qt::NoModifier, const QString& Text = QString())
{
  QKeyEvent press(QEvent::KeyPress, K, Mods, Text);
  QCoreApplication::sendEvent(W, &press);
}

void Type(QWidget* W, const QString& Text)
{
  for (QChar c : Text)
    Key(W, 0, Qt::NoModifier, QString(c));
}

TEST(LookupNames, FieldListsAndKeyValues)
{
  struct Names { const char* text; int count; const char* first; const char* last; };
  const Names names[] = {{"", 0, "", ""}, {"CODCFO", 1, "CODCFO", "CODCFO"}, {"A;B", 2, "A", "B"},
                         {"A;B;", 2, "A", ""}, {"A;B;C", 3, "A", "C"}};
  for (const Names& n : names) {
    SCOPED_TRACE(n.text);
    EXPECT_EQ(FieldNameCount(n.text), n.count);
    EXPECT_EQ(FirstFieldName(n.text), n.first);
    EXPECT_EQ(LastFieldName(n.text), n.last);
  }

  struct Keys { QVariant a, b; bool equal; };
  const Keys keys[] = {
      {QVariantList{1, "001"}, QVariantList{1, "001"}, true},
      {QVariantList{1, "001"}, QVariantList{2, "001"}, false},
      {QVariantList{1, "001"}, QVariantList{1}, false},
      {QVariantList{7, "x"}, 7, true},
      {7, QVariantList{7}, false},
      {QVariant::fromValue<short>(5), 5, false},   // a small integer is not an integer
      {5, 5, true},
      {QVariant(), QVariant(), true},
      {QVariant(), 0, false},
  };
  for (const Keys& k : keys)
    EXPECT_EQ(KeyValuesEqual(k.a, k.b), k.equal) << k.a.toString().toStdString() << " / " << k.b.toString().toStdString();
}

// Customers and suppliers of two companies; the edited record holds a company and a
// customer code that point into them.
class LookupCombo : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    DbTest::SetUp();
    qxui::App();
    ExecSQLCommandDB(Db, "CREATE TABLE FCFO (CODCOLIGADA SMALLINT NOT NULL, CODCFO VARCHAR(25) NOT NULL, "
                         "NOME VARCHAR(60), PRIMARY KEY (CODCOLIGADA, CODCFO))", {});
    const struct { int col; const char* cfo; const char* nome; } rows[] = {
        {1, "001", "Mármores do Sul"}, {2, "001", "Granitos Serra"}, {2, "002", "Ardósias Minas"}};
    for (const auto& r : rows)
      ExecSQLCommandDB(Db, "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME) VALUES (:A, :B, :C)",
                       {r.col, r.cfo, QString::fromUtf8(r.nome)});
    List = CreateSQLQueryDB(Db, "SELECT CODCOLIGADA, CODCFO, NOME FROM FCFO ORDER BY NOME", {});
    List->Open();
    Rec.FieldDefs()->Add("ID", ftInteger);
    Rec.FieldDefs()->Add("CODCOLCFO", ftSmallint);
    Rec.FieldDefs()->Add("CODCFO", ftString, 25);
    Rec.CreateDataSet();
    Rec.AppendRecord({1, 2, "001"});
    Rec.First();
    Src.SetDataSet(&Rec);
    Combo.SetListDataSet(List.get());
    Combo.SetKeyField("CODCOLIGADA;CODCFO");
    Combo.SetListField("NOME");
    Combo.SetDataSource(&Src);
    Combo.SetDataField("CODCOLCFO;CODCFO");
    LookupSearchClock = [this] { return Now; };
  }
  void TearDown() override
  {
    LookupSearchClock = [] { return QDateTime::currentMSecsSinceEpoch(); };
    Combo.SetDataSource(nullptr);
    Combo.SetListDataSet(nullptr);
    List.reset();
    DbTest::TearDown();
  }
  QString RecKey() const { return Rec.FieldByName("CODCOLCFO")->AsString() + "/" + Rec.FieldByName("CODCFO")->AsString(); }

  bool FApp = qxui::App() != nullptr;
  std::unique_ptr<TQXSQuery> List;
  TQXSClientDataSet Rec;
  TQXSDataSource Src;
  TQXSDBLookupComboBox Combo;
  qint64 Now = 100000;
};

TEST_P(LookupCombo, ShowsAndPicksTheRowOfTheWholeKey)
{
  // the same customer code in another company is another row
  EXPECT_EQ(Combo.Text(), "Granitos Serra");
  EXPECT_EQ(Combo.KeyValue(), QVariant(QVariantList{2, "001"}));
  Rec.Edit();
  Rec.FieldByName("CODCOLCFO")->SetAsInteger(1);
  EXPECT_EQ(Combo.Text(), QString::fromUtf8("Mármores do Sul"));
  Rec.Cancel();
  EXPECT_EQ(Combo.Text(), "Granitos Serra");

  // drop down, one row down (by name), Enter: both key fields of that row
  Key(&Combo, Qt::Key_Down, Qt::AltModifier);
  ASSERT_TRUE(Combo.ListVisible());
  EXPECT_TRUE(Combo.DataList()->isVisible());
  EXPECT_EQ(Combo.DataList()->KeyValue(), QVariant(QVariantList{2, "001"}));
  Key(&Combo, Qt::Key_Down);
  Key(&Combo, Qt::Key_Return);
  EXPECT_FALSE(Combo.ListVisible());
  EXPECT_EQ(Rec.State(), dsEdit);
  EXPECT_EQ(RecKey(), "1/001");
  EXPECT_EQ(Combo.Text(), QString::fromUtf8("Mármores do Sul"));

  // Esc closes without taking the row
  Combo.DropDown();
  Key(&Combo, Qt::Key_Up);
  Key(&Combo, Qt::Key_Escape);
  EXPECT_EQ(RecKey(), "1/001");

  // Up without the list: the previous row by name
  Key(&Combo, Qt::Key_Up);
  EXPECT_EQ(RecKey(), "2/001");
  Rec.Post();
  EXPECT_EQ(RecKey(), "2/001");
}

TEST_P(LookupCombo, IncrementalSearchFindsByTheDisplayedText)
{
  Type(&Combo, "ar");
  EXPECT_EQ(RecKey(), "2/002");
  EXPECT_EQ(Combo.SearchText(), "ar");
  // text that matches no row keeps the record's key
  Type(&Combo, "x");
  EXPECT_EQ(RecKey(), "2/002");
  EXPECT_EQ(Combo.SearchText(), "arx");
  // a pause starts a new search
  Now += 2001;
  Type(&Combo, "m");
  EXPECT_EQ(RecKey(), "1/001");
  EXPECT_EQ(Combo.SearchText(), "m");
  Key(&Combo, Qt::Key_Backspace);
  EXPECT_EQ(Rec.FieldByName("CODCFO")->IsNull(), true);   // Backspace clears the key
  EXPECT_EQ(Combo.SearchText(), "m");

  // with no key the list stays on the row found last: a miss must not pick that row
  Rec.Cancel();
  Now += 5000;
  Type(&Combo, "ar");
  Rec.FieldByName("CODCOLCFO")->Clear();
  Rec.FieldByName("CODCFO")->Clear();
  Now += 5000;
  Type(&Combo, "z");
  EXPECT_TRUE(Rec.FieldByName("CODCFO")->IsNull());
  EXPECT_TRUE(Rec.FieldByName("CODCOLCFO")->IsNull());

  // at most 32 characters are searched
  Rec.Cancel();
  Now += 5000;
  Type(&Combo, QString(32, u'g'));
  EXPECT_EQ(Combo.SearchText().size(), 32);
  Type(&Combo, "g");
  EXPECT_EQ(Combo.SearchText().size(), 32);
}

TEST_P(LookupCombo, ReadOnlyAndCircularLinksAreRefused)
{
  Combo.SetReadOnly(true);
  Type(&Combo, "ar");
  Key(&Combo, Qt::Key_Up);
  EXPECT_EQ(RecKey(), "2/001");
  EXPECT_EQ(Rec.State(), dsBrowse);
  Combo.SetReadOnly(false);

  TQXSLookupComboBox other;
  other.SetListDataSet(&Rec);
  other.SetKeyField("ID");
  TQXSDataSource recSrc;
  recSrc.SetDataSet(&Rec);
  other.SetDataSource(&recSrc);
  EXPECT_THROW(other.SetDataField("ID"), EDatabaseError);
  other.SetDataSource(nullptr);
  EXPECT_THROW(Combo.SetListField("NOME;NADA"), EDatabaseError);
}

TEST_P(LookupCombo, ListBoxMovesAndSelectsRows)
{
  TQXSDBLookupListBox box;
  box.SetRowCount(2);
  box.SetListDataSet(List.get());
  box.SetKeyField("CODCOLIGADA;CODCFO");
  box.SetListField("CODCFO;NOME");
  box.SetListFieldIndex(1);
  box.SetDataSource(&Src);
  box.SetDataField("CODCOLCFO;CODCFO");
  EXPECT_EQ(box.DisplayText(), "Granitos Serra");
  EXPECT_EQ(box.RecordCount(), 2);
  Key(&box, Qt::Key_End);
  EXPECT_EQ(RecKey(), "1/001");
  EXPECT_EQ(box.ScrollPosition(), 4);
  Key(&box, Qt::Key_Home);
  EXPECT_EQ(RecKey(), "2/002");
  EXPECT_EQ(box.ScrollPosition(), 0);
  box.SelectRowAt(box.RowHeight() + 1);
  EXPECT_EQ(RecKey(), "2/001");
  Type(&box, "m");
  EXPECT_EQ(RecKey(), "1/001");
  box.SetDataSource(nullptr);
}

QX_INSTANTIATE_DB_TEST(LookupCombo);

}  // namespace
