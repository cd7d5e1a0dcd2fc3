/*
 * Turns lists of control descriptions into live Qt widgets inside a group box and checks how
 * values travel between the two. The tests fill in the items first and then call CreateControls;
 * after that GetValue and SetValue go through the widget. A value set earlier waits in the item
 * until its widget exists. One test fills its combo from a SQL statement and so needs a database
 * session. The tests that build widgets call qxui::App first, because Qt needs its application
 * object before any widget.
 */
#include "DlgFiltroItems.h"
#include "SessionFixture.h"
#include "UiScript.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

namespace {

QString S(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Adds the description alone. Control() has a QComboBox to give after the caller has run
// CreateControls.
TControlItem* Combo(TSaveGroupBox& Box, const QStringList& Items, const QStringList& Values)
{
  TControlItem* item = Box.ControlItems().Add();
  item->ControlType = ctComboBox;
  item->Description = S("Ativo");
  item->Items = Items;
  item->Values = Values;
  item->ControlPosition = {8, 16, 120, 22};
  return item;
}

TEST(FilterControlItems, PlainComboMapsValuesByPosition)
{
  qxui::App();
  TSaveGroupBox box;
  TControlItem* item = Combo(box, {S("Sim"), S("Não")}, {S("1"), S("0")});
  box.CreateControls();
  auto* combo = qobject_cast<QComboBox*>(item->Control());
  ASSERT_NE(combo, nullptr);
  // An untouched combo starts at -1, not on its first entry, so it reads as empty and not as "1".
  EXPECT_EQ(combo->currentIndex(), -1);
  EXPECT_EQ(item->GetValue().toString(), QString());  // nothing selected
  // The number is a value, not an index: 0 is found at position 1 of Values {1, 0}, so the entry
  // shown is Items[1], "Não".
  item->SetValue(0);
  EXPECT_EQ(combo->currentText(), S("Não"));
  combo->setCurrentIndex(0);
  EXPECT_EQ(item->GetValue().toString(), S("1"));
  // Without Values the shown text is the value, and a text is selected by itself.
  TSaveGroupBox other;
  TControlItem* plain = Combo(other, {S("Norte"), S("Sul")}, {});
  plain->SetValue(S("Sul"));  // kept before the control exists, shown once it does
  other.CreateControls();
  EXPECT_EQ(qobject_cast<QComboBox*>(plain->Control())->currentText(), S("Sul"));
  EXPECT_EQ(plain->GetValue().toString(), S("Sul"));
}

TEST(FilterControlItems, ControlsOfEachKindAndCopiesBack)
{
  qxui::App();
  TSaveGroupBox box;
  // Its ControlType keeps the default, which yields neither widget nor label, yet it still takes
  // position 0, so the edit is item 1 and the checkbox item 2.
  TControlItem* none = box.ControlItems().Add();
  TControlItem* edit = box.ControlItems().Add();
  edit->ControlType = ctEdit;
  edit->Description = S("Lote");
  edit->ControlPosition = {8, 20, 100, 22};
  TControlItem* check = box.ControlItems().Add();
  check->ControlType = ctCheckbox;
  check->Description = S("Só ativos");
  check->SetValue(true);
  box.CreateControls();

  EXPECT_EQ(none->Control(), nullptr);
  EXPECT_EQ(none->Label(), nullptr);
  EXPECT_EQ(box.findChildren<QLabel*>().size(), 1);  // the edit's label only
  ASSERT_NE(edit->Label(), nullptr);
  EXPECT_EQ(edit->Label()->text(), S("Lote"));
  // ControlPosition gives the top of the label; the edit is pushed down by the label's height.
  EXPECT_EQ(edit->Control()->y(), 20 + edit->Label()->height());
  EXPECT_TRUE(qobject_cast<QCheckBox*>(check->Control())->isChecked());
  qobject_cast<QLineEdit*>(edit->Control())->setText(S("L-12"));
  qobject_cast<QCheckBox*>(check->Control())->setChecked(false);

  // The component's copy takes the values shown and keeps no control once refs are cleared.
  TControlItems component;
  // Copied while the widgets are still reachable, because "L-12" and the unchecked state were
  // entered in the widgets alone.
  component.Assign(box.ControlItems());
  box.ClearControlRefs();
  for (int i = 0; i < component.Count(); ++i)
    component.GetItem(i)->ClearControlRef();
  EXPECT_EQ(component.GetItem(1)->GetValue().toString(), S("L-12"));
  EXPECT_EQ(component.GetItem(2)->GetValue().toBool(), false);
  EXPECT_EQ(component.GetItem(1)->Control(), nullptr);

  int loaded = -1, saved = 0;
  box.OnLoad = [&](QObject*, int Id) { loaded = Id; };
  box.OnSave = [&](QObject* Sender) { saved += Sender == &box; };
  box.DoLoad(7);
  box.DoSave();
  EXPECT_EQ(loaded, 7);
  EXPECT_EQ(saved, 1);
}

TEST(FilterControlItems, BoxGrowsToHoldItsLowestControl)
{
  qxui::App();
  // laid out as the filter window lays it: a minimum of 60 px in a column
  QWidget janela;
  auto* layout = new QVBoxLayout(&janela);
  auto* box = new TSaveGroupBox(&janela);
  box->setMinimumHeight(60);
  layout->addWidget(box);
  layout->addStretch();
  TControlItem* ultimo = nullptr;
  // Tops are 40 px apart, so the ninth starts at 16 + 40 * 8 = 336 and ends no higher than 357,
  // far beyond the 60 px minimum and the 200 px window.
  for (int i = 0; i < 9; ++i) {
    ultimo = box->ControlItems().Add();
    ultimo->ControlType = ctEdit;
    ultimo->Description = S("Campo %1").arg(i + 1);
    ultimo->ControlPosition = {8, 16 + 40 * i, 120, 21};
  }
  box->CreateControls();
  janela.resize(300, 200);
  janela.show();
  QApplication::processEvents();
  ASSERT_NE(ultimo->Control(), nullptr);
  EXPECT_LT(ultimo->Control()->geometry().bottom(), box->height());
  EXPECT_GE(box->height(), 16 + 40 * 8 + 21);
}

TEST(FilterControlItems, GroupAndLookupItems)
{
  TGroupItems groups;
  TGroupItem* a = groups.Add();
  a->Description = S("Cliente");
  a->TableName = S("FCFO");
  a->FieldName = S("NOME");
  groups.Add()->Description = S("Cliente");
  // With equal descriptions the first item added wins, and the match is case-sensitive.
  EXPECT_EQ(groups.FindGroupItem(S("Cliente")), a);
  EXPECT_EQ(groups.FindGroupItem(S("cliente")), nullptr);
  EXPECT_EQ(a->QualifiedName(), S("FCFO.NOME"));

  TFilterLookups lookups;
  TFilterLookupItem* l = lookups.Add();
  // The name falls back in steps: the table name if set, else the field name, else the class name.
  EXPECT_EQ(l->DisplayName(), S("TFilterLookupItem"));
  l->FieldName = S("CODCFO");
  EXPECT_EQ(l->DisplayName(), S("CODCFO"));
  l->LookupTableName = S("FCFO");
  EXPECT_EQ(l->DisplayName(), S("FCFO"));
}

class FilterControlItemsDb : public qxtest::SessionDbTest {};

TEST_P(FilterControlItemsDb, DataBoundComboStoresTheKey)
{
  qxui::App();
  Exec(S("INSERT INTO GLINKSREL (MASTERTABLE, MASTERFIELD, CHILDTABLE, CHILDFIELD) VALUES ('A', 'K1', 'B', 'X')"));
  Exec(S("INSERT INTO GLINKSREL (MASTERTABLE, MASTERFIELD, CHILDTABLE, CHILDFIELD) VALUES ('C', 'K2', 'D', 'Y')"));
  TSaveGroupBox box;
  TControlItem* item = box.ControlItems().Add();
  item->ControlType = ctComboBox;
  item->KeyField = S("MASTERFIELD");
  item->ListField = S("MASTERTABLE");
  // With KeyField and ListField set, Items holds the lines of one query. Its ORDER BY puts A/K1 at
  // index 0 and C/K2 at index 1, which the checks below rely on.
  item->Items = {S("SELECT MASTERFIELD, MASTERTABLE"), S("FROM GLINKSREL ORDER BY MASTERTABLE")};
  item->SetValue(S("K2"));
  box.CreateControls();
  auto* combo = qobject_cast<QComboBox*>(item->Control());
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->currentText(), S("C"));
  combo->setCurrentIndex(0);
  EXPECT_EQ(item->GetValue().toString(), S("K1"));
}

QX_INSTANTIATE_DB_TEST(FilterControlItemsDb);

}  // namespace
