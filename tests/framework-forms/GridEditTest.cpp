// Typing into the cells of the data grid: the editor, the field's text and validation,
// the moves that write and post, Esc, the refusals and the drop-down columns.
#include "QXSControls.h"
#include "QXSMidas.h"
#include "UiScript.h"
#include "db/TField.h"
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

namespace {

// Three people with a name, a value that refuses negatives and a category looked up.
class GridEdit : public ::testing::Test {
public:
  void SetUp() override
  {
    qxui::App();
    Cats.FieldDefs()->Add("CODCAT", ftInteger);
    Cats.FieldDefs()->Add("DESCRICAO", ftString, 20);
    Cats.CreateDataSet();
    Cats.AppendRecord({1, "Ouro"});
    Cats.AppendRecord({2, "Prata"});
    Cats.First();
    const struct {
      const char* Name;
      TFieldType Type;
      int Size;
    } fields[] = {{"CODIGO", ftInteger, 0}, {"NOME", ftString, 20}, {"VALOR", ftFloat, 0}, {"CODCAT", ftInteger, 0}};
    for (const auto& f : fields) {
      TField* field = CreateFieldOfType(f.Type, &Ds);
      field->FieldName = QString::fromLatin1(f.Name);
      field->Size = f.Size;
      field->SetDataSet(&Ds);
    }
    auto* cat = new TStringField(&Ds);
    cat->FieldName = "DESCCAT";
    cat->FieldKind = fkLookup;
    cat->LookupDataSet = &Cats;
    cat->KeyFields = "CODCAT";
    cat->LookupKeyFields = "CODCAT";
    cat->LookupResultField = "DESCRICAO";
    cat->Size = 20;
    cat->SetDataSet(&Ds);
    Ds.CreateDataSet();
    Ds.FieldByName("VALOR")->OnValidate = [](TField* F) {
      if (F->AsFloat() < 0)
        throw Exception("Valor negativo não é aceito");
    };
    for (int i = 1; i <= 3; ++i)
      Ds.AppendRecord({i, QStringLiteral("N%1").arg(i), i * 10.0, 1});
    Ds.First();
    Src.SetDataSet(&Ds);
    for (const char* f : {"CODIGO", "NOME", "VALOR", "DESCCAT"})
      Grid.AddColumn(QString::fromLatin1(f));
    Grid.Editing = true;
    Grid.SetDataSource(&Src);
    Grid.resize(500, 300);
    Grid.show();
    QApplication::setActiveWindow(&Grid);
    Grid.setFocus();
  }
  void TearDown() override
  {
    if (Ds.State() != dsBrowse)
      Ds.Cancel();
  }

  // Keys as a user presses them: into the cell editor when one is open, else the grid.
  QWidget* Target() { return Grid.CellEditor() ? Grid.CellEditor() : static_cast<QWidget*>(&Grid); }
  void Type(const QString& Text)
  {
    for (QChar c : Text)
      QTest::keyClicks(Target(), QString(c));
  }
  void Key(Qt::Key K, Qt::KeyboardModifiers M = Qt::NoModifier) { QTest::keyClick(Target(), K, M); }
  void Column(int C) { Grid.SetSelectedIndex(C); }
  QString Value(const char* Field) { return Ds.FieldByName(QString::fromLatin1(Field))->AsString(); }

  QApplication* App = qxui::App();  // before the grid
  TQXSClientDataSet Cats;
  TQXSClientDataSet Ds;
  TQXSDataSource Src;
  TQXSDBGrid Grid;
};

// Typing opens the cell with the typed text; Enter writes it, the record stays in edit;
// Down posts and moves; Tab writes and edits the next column, and past the last one
// posts and goes on to the next row.
TEST_F(GridEdit, TypingWritesTheFieldAndMovesPost)
{
  Column(1);
  Type("Ana");
  ASSERT_NE(Grid.CellEditor(), nullptr);
  EXPECT_EQ(Ds.State(), dsEdit);
  EXPECT_EQ(Value("NOME"), "N1");
  Key(Qt::Key_Return);
  EXPECT_EQ(Grid.CellEditor(), nullptr);
  EXPECT_EQ(Value("NOME"), "Ana");
  EXPECT_EQ(Ds.State(), dsEdit);
  Key(Qt::Key_Down);
  EXPECT_EQ(Ds.State(), dsBrowse);
  EXPECT_EQ(Value("CODIGO"), "2");
  EXPECT_EQ(Grid.currentIndex().row(), 1);
  EXPECT_TRUE(Ds.Locate("CODIGO", 1));
  EXPECT_EQ(Value("NOME"), "Ana");

  // Tab: name, then value, then past the last column to the next row
  Column(1);
  Type("Bia");
  Key(Qt::Key_Tab);
  EXPECT_EQ(Value("NOME"), "Bia");
  ASSERT_NE(Grid.CellEditor(), nullptr);
  EXPECT_EQ(Grid.SelectedIndex(), 2);
  Type("7,5");
  Key(Qt::Key_Tab);
  EXPECT_EQ(Grid.SelectedIndex(), 3);
  Key(Qt::Key_Tab);
  EXPECT_EQ(Ds.State(), dsBrowse);
  EXPECT_EQ(Value("CODIGO"), "2");
  EXPECT_EQ(Grid.SelectedIndex(), 0);
  EXPECT_TRUE(Ds.Locate("CODIGO", 1));
  EXPECT_DOUBLE_EQ(Ds.FieldByName("VALOR")->AsFloat(), 7.5);
  EXPECT_EQ(Value("NOME"), "Bia");

  // a click on another row writes the cell and posts
  Column(1);
  Type("Cid");
  const QModelIndex other = Grid.model()->index(2, 0);
  QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, Grid.visualRect(other).center());
  EXPECT_EQ(Ds.State(), dsBrowse);
  EXPECT_EQ(Value("CODIGO"), "3");
  EXPECT_TRUE(Ds.Locate("CODIGO", 1));
  EXPECT_EQ(Value("NOME"), "Cid");
}

// A text the field refuses shows the field's message and keeps the text and the row;
// Esc takes back the cell, and a second Esc the record.
TEST_F(GridEdit, RefusedTextKeepsTheRowAndEscTakesBack)
{
  Column(2);
  const struct {
    const char* Text;
    const char* Message;
  } refused[] = {{"abc", "'abc' não é um valor de ponto flutuante válido"}, {"-1", "Valor negativo não é aceito"}};
  for (const auto& r : refused) {
    SCOPED_TRACE(r.Text);
    Type(QString::fromLatin1(r.Text));
    {
      qxui::Script s;
      s.Answer(mrOk, QString::fromUtf8(r.Message));
      Key(Qt::Key_Down);
    }
    auto* e = qobject_cast<QLineEdit*>(Grid.CellEditor());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->text(), QString::fromLatin1(r.Text));
    EXPECT_EQ(e->selectedText(), QString::fromLatin1(r.Text));
    EXPECT_EQ(Ds.State(), dsEdit);
    EXPECT_EQ(Value("CODIGO"), "1");
    EXPECT_DOUBLE_EQ(Ds.FieldByName("VALOR")->AsFloat(), 10);
  }
  Type("12,5");
  Key(Qt::Key_Return);
  EXPECT_DOUBLE_EQ(Ds.FieldByName("VALOR")->AsFloat(), 12.5);

  Column(1);
  Type("Zu");
  Key(Qt::Key_Escape);
  EXPECT_EQ(Grid.CellEditor(), nullptr);
  EXPECT_EQ(Value("NOME"), "N1");
  EXPECT_EQ(Ds.State(), dsEdit);
  Key(Qt::Key_Escape);
  EXPECT_EQ(Ds.State(), dsBrowse);
  EXPECT_DOUBLE_EQ(Ds.FieldByName("VALOR")->AsFloat(), 10);
}

// No editor and no edit state where the grid, the column, the field or the data source
// refuses; nothing is written.
TEST_F(GridEdit, ReadOnlyCellsRefuseTyping)
{
  const struct {
    const char* Case;
    std::function<void(GridEdit*)> Set, Reset;
  } cases[] = {
      {"grade sem edição", [](GridEdit* T) { T->Grid.Editing = false; }, [](GridEdit* T) { T->Grid.Editing = true; }},
      {"grade só leitura", [](GridEdit* T) { T->Grid.ReadOnly = true; }, [](GridEdit* T) { T->Grid.ReadOnly = false; }},
      {"coluna só leitura", [](GridEdit* T) { T->Grid.Columns(1)->ReadOnly = true; },
       [](GridEdit* T) { T->Grid.Columns(1)->ReadOnly = false; }},
      {"campo só leitura", [](GridEdit* T) { T->Ds.FieldByName("NOME")->ReadOnly = true; },
       [](GridEdit* T) { T->Ds.FieldByName("NOME")->ReadOnly = false; }},
      {"fonte sem AutoEdit", [](GridEdit* T) { T->Src.AutoEdit = false; }, [](GridEdit* T) { T->Src.AutoEdit = true; }},
      {"chave do lookup só leitura",
       [](GridEdit* T) {
         T->Ds.FieldByName("CODCAT")->ReadOnly = true;
         T->Grid.SetSelectedIndex(3);
       },
       [](GridEdit* T) { T->Ds.FieldByName("CODCAT")->ReadOnly = false; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    Column(1);
    c.Set(this);
    Key(Qt::Key_F2);
    Type("X");
    EXPECT_EQ(Grid.CellEditor(), nullptr);
    EXPECT_EQ(Ds.State(), dsBrowse);
    EXPECT_EQ(Value("NOME"), "N1");
    c.Reset(this);
  }
  // the same cell edits once nothing refuses
  Column(1);
  Key(Qt::Key_F2);
  EXPECT_NE(Grid.CellEditor(), nullptr);
}

// A pick list and a lookup field drop down their values; the lookup writes its key.
// Leaving a column runs OnColExit, whose error keeps the column.
TEST_F(GridEdit, DropDownColumnsAndColumnExit)
{
  Grid.Columns(1)->PickList = QStringList{"Alfa", "Beta"};
  Column(1);
  Key(Qt::Key_F2);
  auto* pick = qobject_cast<QComboBox*>(Grid.CellEditor());
  ASSERT_NE(pick, nullptr);
  EXPECT_TRUE(pick->isEditable());
  pick->setCurrentIndex(1);
  Key(Qt::Key_Return);
  EXPECT_EQ(Value("NOME"), "Beta");

  Column(3);
  Key(Qt::Key_F2);
  auto* list = qobject_cast<QComboBox*>(Grid.CellEditor());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count(), 2);
  EXPECT_EQ(list->currentText(), "Ouro");
  QTest::keyClick(list, Qt::Key_Down);
  Key(Qt::Key_Return);
  EXPECT_EQ(Value("CODCAT"), "2");
  EXPECT_EQ(Value("DESCCAT"), "Prata");
  EXPECT_EQ(Cats.RecNo(), 1);
  Ds.Post();

  // an ellipsis column calls the grid's handler
  Grid.Columns(1)->PickList.clear();
  Grid.Columns(1)->ButtonStyle = cbsEllipsis;
  int clicks = 0;
  Grid.OnEditButtonClick = [&](QObject*) { ++clicks; };
  Column(1);
  Key(Qt::Key_F2);
  ASSERT_NE(Grid.CellEditor(), nullptr);
  auto* button = Grid.CellEditor()->findChild<QToolButton*>("EditButton");
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  Key(Qt::Key_Escape);
  Key(Qt::Key_Escape);

  QStringList left;
  bool refuse = true;
  Grid.OnColExit = [&](QObject*) {
    left << Grid.SelectedField()->FieldName;
    if (refuse)
      throw Exception("Coluna presa");
  };
  Column(1);
  left.clear();
  {
    qxui::Script s;
    s.Answer(mrOk, "Coluna presa");
    Key(Qt::Key_Right);
  }
  EXPECT_EQ(Grid.SelectedIndex(), 1);
  refuse = false;
  Key(Qt::Key_Right);
  EXPECT_EQ(Grid.SelectedIndex(), 2);
  EXPECT_EQ(left, (QStringList{"NOME", "NOME"}));
}

// Posting re-reads the rows: a column exit that posts, Ctrl+Enter and a move to the first
// row leave the cursor in its column, so typing goes on where the user is.
TEST_F(GridEdit, PostingKeepsTheColumn)
{
  Grid.OnColExit = [this](QObject*) {
    if (Ds.State() == dsEdit)
      Ds.Post();
  };
  Column(1);
  Type("Ana");
  Key(Qt::Key_Tab);
  EXPECT_EQ(Ds.State(), dsBrowse);
  EXPECT_EQ(Value("NOME"), "Ana");
  EXPECT_EQ(Grid.SelectedIndex(), 2);
  ASSERT_NE(Grid.CellEditor(), nullptr);
  Type("7,5");
  Key(Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(Ds.State(), dsBrowse);
  EXPECT_DOUBLE_EQ(Ds.FieldByName("VALOR")->AsFloat(), 7.5);
  EXPECT_EQ(Grid.SelectedIndex(), 2);

  Key(Qt::Key_Down);
  EXPECT_EQ(Grid.currentIndex().row(), 1);
  Ds.First();
  EXPECT_EQ(Grid.currentIndex().row(), 0);
  EXPECT_EQ(Grid.SelectedIndex(), 2);
  Type("8");
  Key(Qt::Key_Right);
  EXPECT_EQ(Grid.SelectedIndex(), 3);
  EXPECT_EQ(Ds.State(), dsBrowse);
  EXPECT_DOUBLE_EQ(Ds.FieldByName("VALOR")->AsFloat(), 8);
}

}  // namespace
