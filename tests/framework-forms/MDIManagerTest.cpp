/*
 * Drives the window manager of an MDI main form and the column hint shown over data controls,
 * using real Qt widgets. The first fixture builds a main form, an area and a menu, and its tests
 * ask the manager to list, close, minimize or arrange the windows placed there. The second opens a
 * dataset on a test database, binds edits to it and passes keys and mouse positions to the hint by
 * hand. The last test needs no database and reads source and field straight from widgets.
 */
#include "DbFixture.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSDBControlHint.h"
#include "QXSDateEdit.h"
#include "QXSLookup.h"
#include "QXSMDIManager.h"
#include "QtPrinters.h"
#include "UiScript.h"
#include "db/TField.h"
#include "db/TTable.h"
#include "ui/ComponentTag.h"
#include "ui/Forms.h"
#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A main window with an MDI area, two child forms and a window of another kind placed
// in the area.
class MDIManager : public ::testing::Test {
protected:
  void SetUp() override
  {
    Main = new TForm;
    Main->SetName("fMain");
    Area = new QMdiArea(Main);
    auto* lay = new QVBoxLayout(Main);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(Area);
    Main->SetMdiArea(Area);
    Main->resize(800, 600);
    Application->SetMainForm(Main);
    Main->Show();
    Menu = new QMenu(Main);
    Own = Menu->addAction("Cascata");
    // The callback counts its calls and checks that it is handed the same menu the manager was
    // built with.
    Manager = new TMDIManager(Main, Menu, [this](QMenu* M) {
      ++SavedClicks;
      EXPECT_EQ(M, Menu);
    });
  }

  void TearDown() override
  {
    delete Main;
    Application->SetMainForm(nullptr);
  }

  TForm* Child(const QString& Caption, TCloseAction Action = caFree)
  {
    auto* f = new TForm(Main);
    f->SetCaption(Caption);
    f->SetFormStyle(fsMDIChild);
    // The caption is read when the form closes, so Closed holds the closing order under the names
    // of that moment.
    f->OnClose = [this, Action](TForm* F, TCloseAction& A) {
      A = Action;
      Closed << F->Caption();
    };
    f->resize(200, 150);
    f->Show();
    return f;
  }

  QWidget* Foreign(const QString& Caption)
  {
    // Parented to the viewport without addSubWindow, so QMdiArea does not count it among its
    // subwindows. It also needs its own show, since Qt does not show a child added to a parent
    // that is already visible.
    auto* w = new QWidget(Area->viewport());
    w->setWindowTitle(Caption);
    w->setGeometry(10, 10, 100, 80);
    w->show();
    return w;
  }

  // Takes the entries with a nonzero tag as window entries, which leaves out the menu's own item,
  // and marks a checked one with a star: a checked "Externa" gives "Externa*".
  QStringList Listed() const
  {
    QStringList out;
    for (QAction* a : Menu->actions())
      if (ComponentTag(a) != 0)
        out << a->text() + (a->isChecked() ? "*" : "");
    return out;
  }

  bool FApp = qxui::App() != nullptr;
  TForm* Main = nullptr;
  QMdiArea* Area = nullptr;
  QMenu* Menu = nullptr;
  QAction* Own = nullptr;
  TMDIManager* Manager = nullptr;
  int SavedClicks = 0;
  QStringList Closed;
};

}  // namespace

TEST_F(MDIManager, TheWindowMenuListsTheWindowsOfTheAreaTopmostFirst)
{
  EXPECT_FALSE(Manager->HasWindows());
  // Emitted by hand because no menu is popped up here. With an empty area the list stays empty,
  // yet the callback still runs.
  emit Menu->aboutToShow();
  EXPECT_EQ(Listed(), QStringList());
  EXPECT_EQ(SavedClicks, 1);

  TForm* a = Child("Clientes");
  TForm* b = Child("Pedidos");
  Foreign("Externa");
  EXPECT_TRUE(Manager->HasWindows());
  // Only the two forms are expected, the later one first; the foreign window counts for HasWindows
  // and the menu but is no TForm.
  EXPECT_EQ(Manager->MDIChildren(), (QList<TForm*>{b, a}));

  emit Menu->aboutToShow();
  EXPECT_EQ(Listed(), (QStringList{"Externa*", "Pedidos", "Clientes"}));
  EXPECT_TRUE(Menu->actions().contains(Own));  // the menu's own items stay
  EXPECT_EQ(SavedClicks, 2);

  // Choosing an entry brings its window to the top; the list is built anew each time.
  for (QAction* act : Menu->actions())
    if (act->text() == "Clientes")
      act->trigger();
  EXPECT_EQ(Area->activeSubWindow(), a->MdiSubWindow());
  emit Menu->aboutToShow();
  QStringList listed = Listed();
  EXPECT_EQ(listed.value(0), "Clientes*");
  // Only the first place is certain after the switch, so the rest is compared without regard to
  // order.
  listed.sort();
  EXPECT_EQ(listed, (QStringList{"Clientes*", "Externa", "Pedidos"}));
  // The menu's own item plus three windows. Entries left over from the earlier lists would make it
  // more than four.
  EXPECT_EQ(Menu->actions().size(), 4);

  // A long caption is cut.
  b->SetCaption(QString(300, u'x'));
  emit Menu->aboutToShow();
  for (QAction* act : Menu->actions())
    EXPECT_LE(act->text().size(), 255);
}

TEST_F(MDIManager, CloseAllClosesTheFormsAndTheOtherWindows)
{
  // Guarded pointers, because closing with caFree destroys the forms and a plain pointer could not
  // tell that.
  QPointer<TForm> a = Child("Clientes");
  QPointer<TForm> b = Child("Pedidos");
  QPointer<TForm> kept = Child("Rascunho");
  kept->OnCloseQuery = [](TForm*, bool& CanClose) { CanClose = false; };
  QWidget* ext = Foreign("Externa");

  Manager->CloseAll();
  // No event loop runs in the test, so the deferred deletes have to be delivered here before the
  // pointers are checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(a.isNull());
  EXPECT_TRUE(b.isNull());
  ASSERT_FALSE(kept.isNull());  // its close query said no
  EXPECT_TRUE(kept->Visible());
  // Closing only hides this window, so the plain pointer is still valid after the deletes above.
  EXPECT_FALSE(ext->isVisible());
  // Topmost first the forms are Rascunho, Pedidos, Clientes; taken from the end, Clientes closes
  // before Pedidos. Rascunho is missing because a refused close query keeps OnClose from running.
  EXPECT_EQ(Closed, (QStringList{"Clientes", "Pedidos"}));  // last to first
  EXPECT_EQ(Manager->MDIChildren(), (QList<TForm*>{kept.data()}));
}

TEST_F(MDIManager, MinimizeAllAndTheArrangements)
{
  TForm* a = Child("Clientes");
  TForm* b = Child("Pedidos");
  const QRect r = Area->viewport()->rect();

  Manager->TileHorizontal();
  // The first form gets the upper half although the second is on top. With a height of 577 it is
  // 288 high and the other starts at 288; who gets the odd pixel is left open.
  EXPECT_EQ(a->MdiSubWindow()->geometry(), QRect(0, 0, r.width(), r.height() / 2));
  EXPECT_EQ(b->MdiSubWindow()->geometry().top(), r.height() / 2);
  EXPECT_EQ(b->MdiSubWindow()->width(), r.width());

  Manager->TileVertical();
  EXPECT_EQ(a->MdiSubWindow()->geometry(), QRect(0, 0, r.width() / 2, r.height()));
  EXPECT_EQ(b->MdiSubWindow()->geometry().left(), r.width() / 2);
  EXPECT_EQ(b->MdiSubWindow()->height(), r.height());

  Manager->Cascade();
  // Only the direction of the cascade is checked, not the size of its step.
  EXPECT_LT(a->MdiSubWindow()->x(), b->MdiSubWindow()->x());
  EXPECT_LT(a->MdiSubWindow()->y(), b->MdiSubWindow()->y());

  // Added only now, so that the tilings above share the area between the two forms alone.
  QWidget* ext = Foreign("Externa");
  Manager->MinimizeAll();
  EXPECT_EQ(a->WindowState(), wsMinimized);
  EXPECT_EQ(b->WindowState(), wsMinimized);
  // The window state is a set of flags, so the one bit is tested instead of the whole value.
  EXPECT_TRUE(ext->windowState() & Qt::WindowMinimized);

  Manager->ArrangeIcons();
  EXPECT_EQ(a->MdiSubWindow()->geometry().bottom(), r.bottom());
  EXPECT_EQ(b->MdiSubWindow()->geometry().bottom(), r.bottom());
  // QRect::right is x + width - 1, so the next free column is one further: an icon at 0 with width
  // 160 ends at 159 and its neighbour starts at 160.
  EXPECT_EQ(b->MdiSubWindow()->x(), a->MdiSubWindow()->geometry().right() + 1);
}

// ---------------------------------------------------------------------------
// The column hint

class ControlHint : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    DbTest::SetUp();
    qxui::App();
    ExecSQLCommandDB(Db, "CREATE TABLE TIPO (COD INTEGER NOT NULL PRIMARY KEY, DESCR VARCHAR(20))", {});
    ExecSQLCommandDB(Db, "CREATE TABLE AGENDA (CODIGO INTEGER NOT NULL PRIMARY KEY, DATA DATE, TIPO INTEGER)", {});
    ExecSQLCommandDB(Db, "INSERT INTO TIPO (COD, DESCR) VALUES (1, 'Visita')", {});
    ExecSQLCommandDB(Db, "INSERT INTO AGENDA (CODIGO, DATA, TIPO) VALUES (1, :D, 1)", {QDate(2024, 1, 2)});
    Tipos.DatabaseName = AliasName;
    Tipos.TableName = "TIPO";
    // Opened before Table, whose lookup field takes its values from it.
    Tipos.Open();
    auto* calc = new TIntegerField(&Table);
    calc->FieldName = "DIAS";
    calc->FieldKind = fkCalculated;
    auto* look = new TStringField(&Table);
    look->FieldName = "DESCTIPO";
    look->Size = 20;
    // For the row inserted above, TIPO = 1 is matched with COD = 1, and DESCTIPO becomes "Visita".
    look->FieldKind = fkLookup;
    look->LookupDataSet = &Tipos;
    look->KeyFields = "TIPO";
    look->LookupKeyFields = "COD";
    look->LookupResultField = "DESCR";
    Table.DatabaseName = AliasName;
    Table.TableName = "AGENDA";
    Table.Open();
    Src.SetDataSet(&Table);

    Form.SetName("fdAgenda");
    Form.resize(400, 300);
    auto* lay = new QVBoxLayout(&Form);
    // The tests address these edits by index, so the order must stay. The last one names two
    // columns in a single control.
    for (const char* f : {"DATA", "DIAS", "DESCTIPO", "CODIGO;DATA"}) {
      auto* e = new TQXSDBEdit(&Form);
      e->SetDataSource(&Src);
      e->SetDataField(f);
      lay->addWidget(e);
      Edits << e;
    }
    Date = new TQXSDBEditDate(&Form);
    Date->SetDataSource(&Src);
    Date->SetDataField("DATA");
    lay->addWidget(Date);
    Plain = new QLabel("rótulo", &Form);
    lay->addWidget(Plain);
    Form.Show();
  }

  QPoint Over(QWidget* W) const { return W->mapToGlobal(W->rect().center()); }

  // Members are built in the order declared, and Qt wants an application object before the first
  // widget, so this must stand ahead of Form. On destruction Form and its edits go before the
  // source and tables they are bound to.
  bool FApp = qxui::App() != nullptr;
  TTable Tipos, Table;
  TQXSDataSource Src;
  TForm Form;
  QList<TQXSDBEdit*> Edits;
  TQXSDBEditDate* Date = nullptr;
  QLabel* Plain = nullptr;
};

TEST_P(ControlHint, NamesTheColumnBehindTheControlUnderTheMouse)
{
  const Qt::KeyboardModifiers keys = Qt::ControlModifier | Qt::ShiftModifier;
  struct Case {
    QWidget* control;
    const char* description;
  };
  // A plain column is named with its table, a calculated field gets a fixed text, and a lookup
  // field is named by its key column TIPO, not by DESCTIPO.
  const Case cases[] = {
      {Edits[0], "AGENDA.DATA"}, {Edits[1], "< campo calculado pelo sistema >"},
      {Edits[2], "AGENDA.TIPO"}, {Edits[3], "AGENDA.CODIGO/DATA"},
      {Date, "AGENDA.DATA"},
  };
  TDBControlHint hint;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    hint.Check(&Form, keys, Over(c.control));
    ASSERT_NE(hint.HintWindow(), nullptr);
    EXPECT_EQ(hint.HintWindow()->text(), QString::fromUtf8(c.description));
    EXPECT_TRUE(hint.HintWindow()->isVisible());
    EXPECT_EQ(hint.LastControl(), c.control);
    EXPECT_LE(hint.HintWindow()->width(), 300);
  }
  // A field with an origin is named by it.
  Table.FieldByName("DATA")->Origin = "AG.DATA_AGENDA";
  hint.Check(&Form, keys, Over(Edits[1]));
  hint.Check(&Form, keys, Over(Edits[0]));
  EXPECT_EQ(hint.HintWindow()->text(), "AG.DATA_AGENDA");

  // Without both keys, over a control without field, or without a form: no hint.
  hint.Check(&Form, Qt::ControlModifier, Over(Edits[0]));
  EXPECT_EQ(hint.HintWindow(), nullptr);
  EXPECT_EQ(hint.LastControl(), nullptr);
  // Brings the hint back first, so that its absence after the next call is due to the label.
  hint.Check(&Form, keys, Over(Edits[0]));
  ASSERT_NE(hint.HintWindow(), nullptr);
  hint.Check(&Form, keys, Over(Plain));
  EXPECT_EQ(hint.HintWindow(), nullptr);
  hint.Check(&Form, keys, Over(Edits[0]));
  hint.Check(nullptr, keys, Over(Edits[0]));
  EXPECT_EQ(hint.HintWindow(), nullptr);

  // An unknown field gives no description.
  Edits[3]->SetDataField("NADA");
  hint.Check(&Form, keys, Over(Edits[3]));
  EXPECT_EQ(hint.HintWindow(), nullptr);
}

// gtest applies an instantiation to the whole suite, so the TEST_P of this fixture further down
// runs through it too.
QX_INSTANTIATE_DB_TEST(ControlHint);

namespace {

// A control bound to a calculated field shows its value as soon as the dataset opens, also
// when it is opened again while the form is shown.
TEST_P(ControlHint, ACalculatedFieldIsShownEachTimeTheDataSetOpens)
{
  // SetUp opened the table without a handler, so it is closed to have the calculation in place
  // when the row is read again.
  Table.Close();
  Table.OnCalcFields = [](TDataSet* D) {
    D->FieldByName("DIAS")->SetAsInteger(D->FieldByName("TIPO")->AsInteger() * 10);
  };
  Table.Open();
  EXPECT_EQ(Edits[1]->text(), QStringLiteral("10"));
  Table.Close();
  // Changed by SQL while the table is closed: TIPO 5 must give 50 on reopening, where the old row
  // gave 10.
  ExecSQLCommandDB(Db, "UPDATE AGENDA SET TIPO = 5", {});
  Table.Open();
  EXPECT_EQ(Edits[1]->text(), QStringLiteral("50"));
}

// The field and source of a control: from its data link, from the properties its class
// declares, or from properties set on the widget itself, also on a widget of a class already
// asked about and on one given them after it was first asked.
TEST(ControlHintFields, ComeFromTheLinkTheClassOrTheWidgetItself)
{
  qxui::App();
  TQXSDataSource src, outra;
  QWidget form;
  auto* edit = new TQXSDBEdit(&form);
  edit->SetDataSource(&src);
  edit->SetDataField("DATA");
  auto* busca = new TQXSLookupControl(&form);
  busca->SetDataSource(&outra);
  busca->SetDataField("CODCOLCFO;CODCFO");
  auto* simples = new QLineEdit(&form);
  auto* marcado = new QLineEdit(&form);
  marcado->setProperty("DataSource", QVariant::fromValue<QObject*>(&outra));
  marcado->setProperty("DataField", QStringLiteral("HISTORICO"));
  struct Case {
    QWidget* control;
    TDataSource* source;
    const char* field;
  };
  // The plain QLineEdit is asked before and after the one with properties. Both are of one class,
  // so an answer remembered for the class must not pass from one to the other.
  const Case cases[] = {{simples, nullptr, ""},         {edit, &src, "DATA"},   {busca, &outra, "CODCOLCFO;CODCFO"},
                        {marcado, &outra, "HISTORICO"}, {simples, nullptr, ""}, {nullptr, nullptr, ""}};
  for (int round = 0; round < 2; ++round)
    for (const Case& c : cases) {
      SCOPED_TRACE(c.field);
      EXPECT_EQ(TDBControlHint::DataSourceOf(c.control), c.source);
      EXPECT_EQ(TDBControlHint::DataFieldOf(c.control), QString::fromUtf8(c.field));
    }
  // By now this widget has been asked four times and had nothing to give; the properties must be
  // found all the same.
  simples->setProperty("DataSource", QVariant::fromValue<QObject*>(&src));
  simples->setProperty("DataField", QStringLiteral("NUMEROMOV"));
  EXPECT_EQ(TDBControlHint::DataSourceOf(simples), &src);
  EXPECT_EQ(TDBControlHint::DataFieldOf(simples), QStringLiteral("NUMEROMOV"));
  EXPECT_EQ(TDBControlHint::DataSourceOf(new QLabel(&form)), nullptr);
}

}  // namespace
