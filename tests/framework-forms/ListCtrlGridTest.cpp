/*
 * Sends synthetic key, mouse and focus events to a list box, a control grid and a data grid, then
 * compares the widget's state with the current record and, for the database tests, with the stored
 * row. Widgets and data set meet in a TQXSDataSource, so a move made on either side has to show on
 * the other. The tests are sequences: a step starts from the record, edit state and scroll
 * position the previous one left, so reordering steps changes the expected values.
 */
#include "DbFixture.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSDBCtrlGrid.h"
#include "QXSDBListBox.h"
#include "QXSMidas.h"
#include "QtPrinters.h"
#include "UiScript.h"
#include "db/TField.h"
#include "db/TTable.h"
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// sendEvent delivers synchronously, so the handlers have finished on return and the
// stack-allocated event may go. The widget needs no keyboard focus, and no release follows the
// press.
void Key(QWidget* W, int Key, Qt::KeyboardModifiers Mods = Qt::NoModifier, const QString& Text = QString())
{
  QKeyEvent press(QEvent::KeyPress, Key, Mods, Text);
  QCoreApplication::sendEvent(W, &press);
}

// Delivers the focus-out event without moving the real focus, so the widget need not have had it.
void Leave(QWidget* W)
{
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(W, &out);
}

// At is in W's own coordinates; the global position is derived from it.
void Click(QWidget* W, const QPoint& At)
{
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(At), W->mapToGlobal(QPointF(At)), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(W, &press);
}

class ListAndCtrlGrid : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    DbTest::SetUp();
    qxui::App();
    ExecSQLCommandDB(Db,
                     "CREATE TABLE CONTATO (CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20), "
                     "UF VARCHAR(2))",
                     {});
    const char* rows[][2] = {{"Ana", "SP"}, {"Bia", "RJ"}, {"Caio", "MG"}, {"Davi", "ES"}, {"Eva", "SP"}};
    for (int i = 0; i < 5; ++i)
      ExecSQLCommandDB(Db, "INSERT INTO CONTATO (CODIGO, NOME, UF) VALUES (:C, :N, :U)",
                       {i + 1, QString::fromLatin1(rows[i][0]), QString::fromLatin1(rows[i][1])});
    Table.DatabaseName = AliasName;
    Table.TableName = "CONTATO";
    // Fixes the record order at Ana, Bia, Caio, Davi, Eva, which the Next calls and panel
    // positions in the tests count on.
    Table.SetIndexFieldNames("CODIGO");
    Table.Open();
    Src.SetDataSet(&Table);
  }

  // Reads with its own SQL instead of through Table, so it shows what reached the database and not
  // a value still in the record buffer.
  QString StoredUF(int Codigo)
  {
    return ExecSQLValorDB(Db, "SELECT UF FROM CONTATO WHERE CODIGO = :C", {Codigo}, QVariant()).toString();
  }

  // Members are initialised in declaration order, so this call creates the application before
  // Table and Src exist. The value itself is not used.
  bool FApp = qxui::App() != nullptr;
  TTable Table;
  TQXSDataSource Src;
};

}  // namespace

TEST_P(ListAndCtrlGrid, AListBoxShowsTheFieldAndWritesTheChosenItem)
{
  TQXSDBListBox list;
  list.SetItems({"ES", "MG", "RJ", "SP"});
  list.SetDataSource(&Src);
  list.SetDataField("UF");
  list.resize(100, 120);
  // Ana's "SP" is item 3 counting from zero; Bia's "RJ" is item 2.
  EXPECT_EQ(list.ItemIndex(), 3);
  Table.Next();
  EXPECT_EQ(list.ItemIndex(), 2);

  // A click edits the record; the value reaches the field on leaving and survives post.
  list.Click(1);
  EXPECT_EQ(Table.State(), dsEdit);
  EXPECT_EQ(Table.FieldByName("UF")->AsString(), "RJ");
  Leave(&list);
  EXPECT_EQ(Table.FieldByName("UF")->AsString(), "MG");
  Table.Post();
  EXPECT_EQ(StoredUF(2), "MG");

  // Keys move the choice too; the post writes it.
  Key(&list, Qt::Key_Up);
  EXPECT_EQ(list.ItemIndex(), 0);
  Table.Post();
  EXPECT_EQ(StoredUF(2), "ES");

  // A value that is not among the items selects nothing; a read-only list does not edit.
  ExecSQLCommandDB(Db, "UPDATE CONTATO SET UF = 'XX' WHERE CODIGO = 3", {});
  // The UPDATE went around Table, so without a refresh the next record would still show "MG".
  Table.Refresh();
  Table.Next();
  EXPECT_EQ(list.ItemIndex(), -1);
  list.SetReadOnly(true);
  list.Click(0);
  Key(&list, Qt::Key_Down);
  EXPECT_EQ(Table.State(), dsBrowse);
  EXPECT_EQ(list.ItemIndex(), -1);

  // Made read-only while the record is already in edit: nothing reaches the field.
  list.SetReadOnly(false);
  Table.Edit();
  // The record is already in dsEdit, so the list cannot rely on failing to enter edit; it has to
  // turn down the click and the key itself.
  list.SetReadOnly(true);
  list.Click(0);
  Key(&list, Qt::Key_Down);
  Leave(&list);
  EXPECT_EQ(list.ItemIndex(), -1);
  EXPECT_EQ(Table.FieldByName("UF")->AsString(), "XX");
  Table.Cancel();
}

TEST_P(ListAndCtrlGrid, AControlGridShowsOneRecordPerPanelAndFollowsTheDataSet)
{
  TQXSDBCtrlGrid grid;
  grid.SetPanelSize(220, 40);
  grid.SetRowCount(3);
  // The edits are children of the grid's one real panel, which travels to the current record. Qt
  // deletes them with their parent.
  auto* nome = new TQXSDBEdit(grid.Panel());
  nome->setGeometry(4, 8, 120, 24);
  nome->SetDataSource(&Src);
  nome->SetDataField("NOME");
  auto* uf = new TQXSDBEdit(grid.Panel());
  uf->setGeometry(130, 8, 40, 24);
  uf->SetDataSource(&Src);
  uf->SetDataField("UF");
  grid.SetDataSource(&Src);
  grid.show();

  EXPECT_EQ(grid.PanelIndex(), 0);
  EXPECT_EQ(grid.Panel()->pos(), grid.PanelRect(0).topLeft());
  EXPECT_EQ(grid.PanelTexts(0), (QStringList{"Ana", "SP"}));
  EXPECT_EQ(grid.PanelTexts(1), (QStringList{"Bia", "RJ"}));
  EXPECT_EQ(grid.PanelTexts(2), (QStringList{"Caio", "MG"}));
  EXPECT_EQ(nome->text(), "Ana");

  // A click on a panel goes to its record; the controls move there.
  Click(&grid, grid.PanelRect(2).center());
  EXPECT_EQ(Table.FieldByName("NOME")->AsString(), "Caio");
  EXPECT_EQ(grid.PanelIndex(), 2);
  EXPECT_EQ(grid.Panel()->pos(), grid.PanelRect(2).topLeft());
  EXPECT_EQ(nome->text(), "Caio");

  // Moving past the last panel scrolls the records up.
  Key(&grid, Qt::Key_Down);
  EXPECT_EQ(Table.FieldByName("NOME")->AsString(), "Davi");
  // Davi is record 3 counting from zero and sits in panel 2, so the top record is 3 - 2 = 1 and
  // panel 0 shows Bia.
  EXPECT_EQ(grid.TopRecord(), 1);
  EXPECT_EQ(grid.PanelIndex(), 2);
  EXPECT_EQ(grid.PanelTexts(0), (QStringList{"Bia", "RJ"}));
  Key(&grid, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(grid.PanelTexts(2), (QStringList{"Eva", "SP"}));
  Key(&grid, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(grid.TopRecord(), 0);
  EXPECT_EQ(grid.PanelIndex(), 0);

  // An edit in the current panel shows in the other panels' copies after the post.
  Table.Next();
  Table.Edit();
  Table.FieldByName("UF")->SetAsString("AM");
  Table.Post();
  // Makes Ana current again, so Bia's panel 1 is a copy and not the one holding the live edits.
  Table.First();
  EXPECT_EQ(grid.PanelTexts(1), (QStringList{"Bia", "AM"}));
  EXPECT_EQ(StoredUF(2), "AM");

  // A panel without record shows nothing.
  ExecSQLCommandDB(Db, "DELETE FROM CONTATO WHERE CODIGO > 1", {});
  Table.Close();
  Table.Open();
  EXPECT_EQ(grid.PanelTexts(0), (QStringList{"Ana", "SP"}));
  // The list has no entries at all, as opposed to two empty strings.
  EXPECT_TRUE(grid.PanelTexts(1).isEmpty());
}

QX_INSTANTIATE_DB_TEST(ListAndCtrlGrid);

// A scroll or panel click the data set refuses (its record cannot be posted) leaves the
// scroll bar and the edited panel on that record.
TEST(CtrlGrid, ARefusedMoveLeavesTheScrollBarOnTheRecord)
{
  qxui::App();
  TQXSClientDataSet ds;
  ds.FieldDefs()->Add("CODIGO", ftInteger);
  // The last argument makes NOME required; clearing it below is what makes the record impossible
  // to post.
  ds.FieldDefs()->Add("NOME", ftString, 20, true);
  ds.CreateDataSet();
  for (int i = 1; i <= 4; ++i)
    ds.AppendRecord({i, QStringLiteral("N%1").arg(i)});
  // Appending leaves the last record current; the checks below expect record 1 and scroll position
  // 0.
  ds.First();
  TQXSDataSource src;
  src.SetDataSet(&ds);
  TQXSDBCtrlGrid grid;
  grid.SetDataSource(&src);
  grid.show();
  auto* bar = grid.findChild<QScrollBar*>();
  ASSERT_NE(bar, nullptr);
  ds.Edit();
  ds.FieldByName("NOME")->Clear();
  // A refused move leaves the record in edit with NOME still null, so the second action starts
  // from the same state as the first.
  for (auto action : {QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderPageStepAdd}) {
    qxui::Script script;
    // Queued before the action because the error message appears while triggerAction is still
    // running.
    script.Answer(mrOk, QString::fromUtf8("deve ter um valor"));
    bar->triggerAction(action);
    EXPECT_EQ(ds.FieldByName("CODIGO")->AsInteger(), 1);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(grid.PanelIndex(), 0);
  }
  ds.Cancel();
}

// ---------------------------------------------------------------------------
// Grid keys

namespace {

class GridKeys : public ::testing::Test {
protected:
  void SetUp() override
  {
    Ds.FieldDefs()->Add("ID", ftInteger);
    // With ID this makes nine columns, too wide together for the 300 pixel grid, so there is
    // something to scroll sideways.
    for (int c = 0; c < 8; ++c)
      Ds.FieldDefs()->Add(QStringLiteral("COLUNA%1").arg(c), ftString, 30);
    Ds.CreateDataSet();
    for (int i = 1; i <= 40; ++i)
      Ds.AppendRecord({i, "a", "b", "c", "d", "e", "f", "g", "h"});
    Ds.First();
    Src.SetDataSet(&Ds);
    Grid.resize(300, 200);
    Grid.SetDataSource(&Src);
    Grid.show();
  }

  // Grid is a widget and needs the application to exist when it is constructed, so this member
  // must stay ahead of it.
  bool FApp = qxui::App() != nullptr;
  TQXSClientDataSet Ds;
  TQXSDataSource Src;
  TQXSDBGrid Grid;
};

}  // namespace

TEST_F(GridKeys, WithRowSelectLeftAndRightScrollTheColumns)
{
  Grid.RowSelect = true;
  EXPECT_EQ(Grid.LeftCol(), 0);
  Key(&Grid, Qt::Key_Left);
  EXPECT_EQ(Grid.LeftCol(), 0);  // nothing before the first column
  Key(&Grid, Qt::Key_Right);
  EXPECT_EQ(Grid.LeftCol(), 1);
  EXPECT_EQ(Ds.FieldByName("ID")->AsInteger(), 1);  // the record stays
  // More presses than there are columns, so scrolling reaches its stop whatever the column widths
  // are.
  for (int i = 0; i < 20; ++i)
    Key(&Grid, Qt::Key_Right);
  const int last = Grid.ColumnCount() - 1;
  EXPECT_LT(Grid.LeftCol(), last);
  EXPECT_LE(Grid.columnViewportPosition(last) + Grid.columnWidth(last), Grid.viewport()->width());
  const int right = Grid.LeftCol();
  Key(&Grid, Qt::Key_Right);
  EXPECT_EQ(Grid.LeftCol(), right);  // the last column is shown: no more scrolling
  Key(&Grid, Qt::Key_Left);
  // One Left moves back at once: the presses made at the stop were not counted up.
  EXPECT_EQ(Grid.LeftCol(), right - 1);
}

TEST_F(GridKeys, WithNewMultiSelectMovesLeaveTheSelectionAsItIs)
{
  Grid.MultiSelect = true;
  Grid.NewMultiSelect = true;
  // Depends on font and style, so the expected IDs are computed from it.
  const int page = Grid.VisibleRowCount();
  ASSERT_GT(page, 2);
  Grid.clearSelection();
  Key(&Grid, Qt::Key_Space, Qt::NoModifier, " ");
  EXPECT_EQ(Grid.SelectedRows(), (QList<int>{0}));

  struct Step {
    int key;
    Qt::KeyboardModifiers mods;
    int id;
  };
  // Each id is where the key lands from the previous step. With 10 visible rows the IDs run 2, 12,
  // 11, 2, 11, 1, 40, 1: PageDown and PageUp cover 10 rows, Ctrl+Up and Ctrl+Down 9.
  const Step steps[] = {
      {Qt::Key_Down, Qt::NoModifier, 2},
      {Qt::Key_PageDown, Qt::NoModifier, 2 + page},
      {Qt::Key_Up, Qt::NoModifier, 1 + page},
      {Qt::Key_Up, Qt::ControlModifier, 2},
      {Qt::Key_Down, Qt::ControlModifier, 1 + page},
      {Qt::Key_PageUp, Qt::NoModifier, 1},
      {Qt::Key_End, Qt::NoModifier, 40},
      {Qt::Key_Home, Qt::NoModifier, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.key);
    Key(&Grid, s.key, s.mods);
    EXPECT_EQ(Ds.FieldByName("ID")->AsInteger(), s.id);
    EXPECT_EQ(Grid.SelectedRows(), (QList<int>{0}));
  }
  // Selected rows count from zero while IDs count from one, so ID 40 joins the selection as row
  // 39.
  Key(&Grid, Qt::Key_End);
  Key(&Grid, Qt::Key_Space, Qt::NoModifier, " ");
  EXPECT_EQ(Grid.SelectedRows(), (QList<int>{0, 39}));
}
