#include "MemDataSet.h"
#include "db/TDataSource.h"
#include <gtest/gtest.h>

namespace {

// A control bound to one field: shows its text, writes its edit back on UpdateData.
class TTestLink : public TDataLink {
public:
  QStringList Log;
  QString Shown;
  QString Typed;  // what the user typed, written back at UpdateData
  QString FieldName = QStringLiteral("NAME");

protected:
  void ActiveChanged() override
  {
    Log << QStringLiteral("active:%1").arg(Active());
    Show();
  }
  void EditingChanged() override { Log << QStringLiteral("editing:%1").arg(Editing()); }
  void DataSetChanged() override
  {
    Log << QStringLiteral("changed");
    Show();
  }
  void DataSetScrolled(int Distance) override
  {
    Log << QStringLiteral("scrolled:%1").arg(Distance);
    Show();
  }
  void RecordChanged(TField* Field) override
  {
    Log << QStringLiteral("record:") + (Field ? Field->FieldName : QStringLiteral("-"));
    Show();
  }
  void UpdateData() override
  {
    Log << QStringLiteral("update");
    if (!Typed.isEmpty())
      DataSet()->FieldByName(FieldName)->SetAsString(Typed);
    Typed.clear();
  }
  void CheckBrowseMode() override { Log << QStringLiteral("check"); }
  void FocusControl(TField* Field) override { Log << QStringLiteral("focus:") + Field->FieldName; }

private:
  void Show() { Shown = Active() ? DataSet()->FieldByName(FieldName)->DisplayText() : QString(); }
};

TEST(DataLinks, NotificationsFollowTheDataSet)
{
  TMemDataSet ds(IdNameValue(), NumberedRows(3));
  TDataSource src;
  QStringList srcLog;
  src.OnStateChange = [&](TDataSource* s) { srcLog << QStringLiteral("state:%1").arg(int(s->State())); };
  src.OnDataChange = [&](TDataSource*, TField* f) { srcLog << QStringLiteral("data:") + (f ? f->FieldName : "-"); };
  src.OnUpdateData = [&](TDataSource*) { srcLog << QStringLiteral("updatedata"); };
  src.SetDataSet(&ds);
  TTestLink link;
  link.SetDataSource(&src);
  EXPECT_FALSE(link.Active());

  ds.Open();
  EXPECT_EQ(link.Log, (QStringList{"active:1"}));
  EXPECT_EQ(link.Shown, QStringLiteral("N1"));
  EXPECT_EQ(srcLog, (QStringList{QStringLiteral("state:%1").arg(int(dsBrowse))}));
  link.Log.clear();
  srcLog.clear();

  ds.Next();
  EXPECT_EQ(link.Log, (QStringList{"check", "scrolled:1"}));
  EXPECT_EQ(link.Shown, QStringLiteral("N2"));
  EXPECT_EQ(srcLog, (QStringList{"data:-"}));
  link.Log.clear();

  // A control puts the record in edit through its link; its typed text is written at post.
  EXPECT_TRUE(link.Edit());
  EXPECT_EQ(link.Log, (QStringList{"check", "editing:1", "record:-"}));
  link.Log.clear();
  srcLog.clear();
  link.Typed = QStringLiteral("digitado");
  ds.Post();
  EXPECT_EQ(link.Log, (QStringList{"update", "check", "editing:0", "changed"}));
  EXPECT_EQ(link.Shown, QStringLiteral("digitado"));
  EXPECT_EQ(srcLog, (QStringList{"data:NAME", "updatedata", QStringLiteral("state:%1").arg(int(dsBrowse)), "data:-"}));
  link.Log.clear();

  // A field change reaches the links (not the one writing it back).
  ds.Edit();
  link.Log.clear();
  ds.FieldByName(QStringLiteral("ID"))->SetAsInteger(99);
  EXPECT_EQ(link.Log, (QStringList{"record:ID"}));
  ds.Cancel();
  link.Log.clear();

  // A required field that is missing focuses its control first.
  ds.FieldByName(QStringLiteral("NAME"))->Required = true;
  ds.Insert();
  link.Log.clear();
  EXPECT_THROW(ds.Post(), EDatabaseError);
  EXPECT_TRUE(link.Log.contains(QStringLiteral("focus:NAME")));
  ds.Cancel();

  // AutoEdit off: the link cannot start an edit.
  src.AutoEdit = false;
  EXPECT_FALSE(link.Edit());
  EXPECT_EQ(ds.State(), dsBrowse);

  link.Log.clear();
  ds.Close();
  EXPECT_EQ(link.Log, (QStringList{"active:0"}));
  EXPECT_EQ(link.Shown, QString());
}

TEST(DataLinks, DisableControlsHoldsNotificationsUntilEnabled)
{
  TMemDataSet ds(IdNameValue(), NumberedRows(5));
  TDataSource src;
  src.SetDataSet(&ds);
  TTestLink link;
  link.SetDataSource(&src);
  ds.Open();
  link.Log.clear();

  ds.DisableControls();
  ds.DisableControls();
  EXPECT_TRUE(ds.ControlsDisabled());
  while (!ds.Eof()) {
    ds.Edit();
    ds.FieldByName(QStringLiteral("VALUE"))->SetAsFloat(0);
    ds.Post();
    ds.Next();
  }
  ds.First();
  EXPECT_TRUE(link.Log.isEmpty());
  ds.EnableControls();
  EXPECT_TRUE(link.Log.isEmpty());  // still disabled once
  ds.EnableControls();
  EXPECT_FALSE(ds.ControlsDisabled());
  EXPECT_EQ(link.Log, (QStringList{"changed"}));

  // A state change while disabled is reported at the end.
  link.Log.clear();
  ds.DisableControls();
  ds.Edit();
  ds.EnableControls();
  EXPECT_EQ(link.Log, (QStringList{"editing:1", "changed"}));
  ds.Cancel();

  // Closed and opened again while disabled, the dataset made its fields anew: the links hear
  // of a new layout, so that none keeps a field that is gone.
  class TLayoutLink : public TDataLink {
  public:
    QStringList Log;

  protected:
    void DataSetChanged() override { Log << QStringLiteral("changed"); }
    void LayoutChanged() override { Log << QStringLiteral("layout"); }
  } layout;
  layout.SetDataSource(&src);
  ds.DisableControls();
  ds.Close();
  ds.Open();
  ds.EnableControls();
  EXPECT_EQ(layout.Log, (QStringList{"layout"}));
  layout.Log.clear();
  ds.DisableControls();
  ds.Next();
  ds.EnableControls();
  EXPECT_EQ(layout.Log, (QStringList{"changed"}));
}

TEST(DataLinks, SourcesAndLinksOutliveEachOther)
{
  auto ds = std::make_unique<TMemDataSet>(IdNameValue(), NumberedRows(2));
  auto src = std::make_unique<TDataSource>();
  TTestLink link;
  link.SetDataSource(src.get());
  src->SetDataSet(ds.get());
  ds->Open();
  EXPECT_TRUE(link.Active());
  ds.reset();  // the source forgets its dataset
  EXPECT_EQ(src->DataSet(), nullptr);
  EXPECT_FALSE(link.Active());
  src.reset();  // the link forgets its source
  EXPECT_EQ(link.DataSource(), nullptr);

  TMemDataSet master(IdNameValue());
  TDataSource s1;
  s1.SetDataSet(&master);
  EXPECT_TRUE(s1.IsLinkedTo(&master));
  EXPECT_TRUE(master.IsLinkedTo(&s1));
  s1.SetEnabled(false);
  EXPECT_EQ(s1.State(), dsInactive);

  // a link moved from one open source to another shows the new dataset
  TMemDataSet a(IdNameValue(), NumberedRows(1)), b(IdNameValue(), NumberedRows(2));
  a.Open();
  b.Open();
  b.Last();
  TDataSource sa, sb;
  sa.SetDataSet(&a);
  sb.SetDataSet(&b);
  TTestLink moved;
  moved.SetDataSource(&sa);
  const QString first = moved.Shown;
  moved.Log.clear();
  moved.SetDataSource(&sb);
  EXPECT_EQ(moved.Log, (QStringList{"active:0", "active:1"}));
  EXPECT_EQ(moved.Shown, b.FieldByName(QStringLiteral("NAME"))->DisplayText());
  EXPECT_NE(moved.Shown, first);
}

}  // namespace

// Values set where no one watches go straight into the record, as SetValue would store them;
// a control, a source's handler or a field's OnChange still sees every value it follows.
TEST(DataLinks, UnwatchedValuesStoreAsSetValueAndWatchersStillSeeThem)
{
  TMemDataSet ds(IdNameValue(), NumberedRows(1));
  TDataSource src;
  src.SetDataSet(&ds);
  ds.Open();
  const std::pair<const char*, QVariant> casos[] = {
      {"ID", 7}, {"ID", QVariant()}, {"VALUE", 2}, {"VALUE", 2.5}, {"NAME", QStringLiteral("Ana")}};
  for (const auto& [campo, valor] : casos) {
    TField* f = ds.FieldByName(QString::fromLatin1(campo));
    ds.Append();
    f->SetValue(valor);
    const QVariant esperado = f->Value();
    ds.Cancel();
    ds.Append();
    ds.SetUnwatchedValue(f, valor);
    EXPECT_EQ(f->Value(), esperado) << campo;
    EXPECT_EQ(f->Value().typeId(), esperado.typeId()) << campo;
    EXPECT_TRUE(ds.Modified()) << campo;
    ds.Cancel();
  }

  QStringList vistos;
  ds.Append();
  TDataSet::TUnwatchedValues valores(&ds);
  ds.FieldByName("ID")->OnChange = [&](TField* F) { vistos << QStringLiteral("change:") + F->FieldName; };
  valores.Set(ds.FieldByName("ID"), 8);
  ds.FieldByName("ID")->OnChange = nullptr;
  src.OnDataChange = [&](TDataSource*, TField* F) { vistos << QStringLiteral("data:") + F->FieldName; };
  ds.SetUnwatchedValue(ds.FieldByName("ID"), 9);
  src.OnDataChange = nullptr;
  TTestLink link;
  link.SetDataSource(&src);
  link.Log.clear();
  ds.SetUnwatchedValue(ds.FieldByName("VALUE"), 3);
  EXPECT_EQ(vistos, (QStringList{"change:ID", "data:ID"}));
  EXPECT_EQ(link.Log, (QStringList{"record:VALUE"}));
  EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 9);
  ds.Post();
  EXPECT_EQ(ds.Writes.last(), QStringLiteral("I:9,,3"));
}

// A record's values given at once where no one watches are stored as they were and written as
// the values set one by one; where a control, a source's handler or a field's events follow the
// values, or a field is read-only, or no record is being edited, nothing is stored.
TEST(DataLinks, RecordValuesStoreAtOnceOnlyWhereNoOneWatches)
{
  TMemDataSet ds(IdNameValue(), NumberedRows(1));
  TDataSource src;
  src.SetDataSet(&ds);
  ds.Open();
  const QList<TField*> campos{ds.FieldByName("ID"), ds.FieldByName("NAME"), ds.FieldByName("VALUE")};
  ds.Append();
  campos.at(0)->SetValue(7);
  campos.at(1)->SetValue(QStringLiteral("Ana"));
  campos.at(2)->SetValue(2.5);
  const QVariantList valores{campos.at(0)->Value(), campos.at(1)->Value(), campos.at(2)->Value()};
  ds.Post();
  const QString escrito = ds.Writes.last();
  ds.Append();
  ASSERT_TRUE(ds.StoreUnwatchedValues(campos, valores));
  for (int i = 0; i < campos.size(); ++i) {
    EXPECT_EQ(campos.at(i)->Value(), valores.at(i)) << i;
    EXPECT_EQ(campos.at(i)->Value().typeId(), valores.at(i).typeId()) << i;
  }
  EXPECT_TRUE(ds.Modified());
  ds.Post();
  EXPECT_EQ(ds.Writes.last(), escrito);

  TTestLink link;
  const std::pair<const char*, std::function<void(bool)>> recusas[] = {
      {"OnChange", [&](bool L) { campos.at(1)->OnChange = L ? [](TField*) {} : std::function<void(TField*)>(); }},
      {"OnValidate", [&](bool L) { campos.at(2)->OnValidate = L ? [](TField*) {} : std::function<void(TField*)>(); }},
      {"OnDataChange",
       [&](bool L) {
         src.OnDataChange = L ? [](TDataSource*, TField*) {} : std::function<void(TDataSource*, TField*)>();
       }},
      {"controle", [&](bool L) { link.SetDataSource(L ? &src : nullptr); }},
      {"somente leitura", [&](bool L) { campos.at(0)->ReadOnly = L; }},
  };
  for (const auto& [nome, liga] : recusas) {
    ds.Append();
    liga(true);
    EXPECT_FALSE(ds.StoreUnwatchedValues(campos, valores)) << nome;
    liga(false);
    for (TField* f : campos)
      EXPECT_TRUE(f->IsNull()) << nome << ' ' << f->FieldName.toStdString();
    ds.Cancel();
  }
  EXPECT_FALSE(ds.StoreUnwatchedValues(campos, valores));
  EXPECT_EQ(ds.RecordCount(), 3);
}
