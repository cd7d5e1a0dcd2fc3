#include "MemDataSet.h"
#include "db/TDataSource.h"
#include <gtest/gtest.h>
#include <algorithm>

namespace {

// Records the events of a dataset in order.
class EventsFixture : public ::testing::Test {
protected:
  void SetUp() override
  {
    auto log = [this](const char* name) { return [this, name](TDataSet*) { Log << QString::fromLatin1(name); }; };
    Ds.BeforeOpen = log("BeforeOpen");
    Ds.AfterOpen = log("AfterOpen");
    Ds.BeforeClose = log("BeforeClose");
    Ds.AfterClose = log("AfterClose");
    Ds.BeforeInsert = log("BeforeInsert");
    Ds.AfterInsert = log("AfterInsert");
    Ds.BeforeEdit = log("BeforeEdit");
    Ds.AfterEdit = log("AfterEdit");
    Ds.BeforePost = log("BeforePost");
    Ds.AfterPost = log("AfterPost");
    Ds.BeforeCancel = log("BeforeCancel");
    Ds.AfterCancel = log("AfterCancel");
    Ds.BeforeDelete = log("BeforeDelete");
    Ds.AfterDelete = log("AfterDelete");
    Ds.BeforeScroll = log("BeforeScroll");
    Ds.AfterScroll = log("AfterScroll");
    Ds.OnNewRecord = log("OnNewRecord");
    Ds.OnWrite = [this](TUpdateKind) { Log << QStringLiteral("write"); };
  }
  QStringList Take()
  {
    QStringList l = Log;
    Log.clear();
    return l;
  }
  TField* Name() { return Ds.FieldByName(QStringLiteral("NAME")); }
  TMemDataSet Ds{IdNameValue(), NumberedRows(3)};
  QStringList Log;
};

TEST_F(EventsFixture, ClassicEventOrder)
{
  Ds.Open();
  EXPECT_EQ(Take(), (QStringList{"BeforeOpen", "AfterOpen", "AfterScroll"}));
  Ds.Next();
  EXPECT_EQ(Take(), (QStringList{"BeforeScroll", "AfterScroll"}));

  Ds.Insert();
  EXPECT_EQ(Take(), (QStringList{"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"}));
  EXPECT_EQ(Ds.State(), dsInsert);
  Ds.FieldByName(QStringLiteral("ID"))->SetAsInteger(10);
  Ds.Post();
  EXPECT_EQ(Take(), (QStringList{"BeforePost", "write", "AfterPost"}));
  EXPECT_EQ(Ds.State(), dsBrowse);

  Ds.Edit();
  EXPECT_EQ(Take(), (QStringList{"BeforeEdit", "AfterEdit"}));
  Ds.Cancel();
  EXPECT_EQ(Take(), (QStringList{"BeforeCancel", "AfterCancel"}));

  Ds.Delete();
  EXPECT_EQ(Take(), (QStringList{"BeforeDelete", "BeforeScroll", "write", "AfterDelete", "AfterScroll"}));

  Ds.Close();
  EXPECT_EQ(Take(), (QStringList{"BeforeClose", "AfterClose"}));
  EXPECT_EQ(Ds.State(), dsInactive);
}

TEST_F(EventsFixture, ScrollingPostsAModifiedRecordAndCancelsAnUntouchedInsert)
{
  Ds.Open();
  Ds.Edit();
  Name()->SetAsString(QStringLiteral("X"));
  Take();
  Ds.Next();  // posts first
  EXPECT_EQ(Take(), (QStringList{"BeforePost", "write", "AfterPost", "BeforeScroll", "AfterScroll"}));
  Ds.Insert();
  Take();
  Ds.Next();  // nothing typed: the insert is dropped
  EXPECT_EQ(Take(), (QStringList{"BeforeCancel", "AfterCancel", "BeforeScroll", "AfterScroll"}));
  EXPECT_EQ(Ds.RecordCount(), 3);
}

TEST_F(EventsFixture, FailuresLeaveTheDataSetConsistent)
{
  Ds.Open();
  // A failing BeforePost keeps the record in edit with its values.
  Ds.Edit();
  Name()->SetAsString(QStringLiteral("novo"));
  Ds.BeforePost = [](TDataSet*) { throw EDatabaseError(QStringLiteral("recusado")); };
  EXPECT_THROW(Ds.Post(), EDatabaseError);
  EXPECT_EQ(Ds.State(), dsEdit);
  EXPECT_EQ(Name()->AsString(), QStringLiteral("novo"));
  Ds.BeforePost = nullptr;

  // A failing write keeps the edit too; OnPostError may retry it.
  int attempts = 0;
  Ds.OnWrite = [&](TUpdateKind) {
    if (++attempts < 3)
      throw EDBEngineError(DbiErr::KeyViol, QStringLiteral("Chave duplicada"));
  };
  EXPECT_THROW(Ds.Post(), EDBEngineError);
  EXPECT_EQ(Ds.State(), dsEdit);
  EXPECT_EQ(Name()->AsString(), QStringLiteral("novo"));
  Ds.OnPostError = [](TDataSet*, EDatabaseError&, TDataAction& a) { a = daRetry; };
  Ds.Post();
  EXPECT_EQ(attempts, 3);
  EXPECT_EQ(Ds.State(), dsBrowse);
  EXPECT_EQ(Name()->AsString(), QStringLiteral("novo"));

  // daAbort turns the failure into a silent abort.
  Ds.OnWrite = [](TUpdateKind) { throw EDatabaseError(QStringLiteral("falhou")); };
  Ds.OnPostError = [](TDataSet*, EDatabaseError&, TDataAction& a) { a = daAbort; };
  Ds.Edit();
  Name()->SetAsString(QStringLiteral("outro"));
  EXPECT_THROW(Ds.Post(), EAbort);
  EXPECT_EQ(Ds.State(), dsEdit);
  Ds.Cancel();
  EXPECT_EQ(Name()->AsString(), QStringLiteral("novo"));

  // A failing delete keeps the record.
  EXPECT_THROW(Ds.Delete(), EDatabaseError);
  EXPECT_EQ(Ds.State(), dsBrowse);
  Ds.OnWrite = nullptr;
  EXPECT_EQ(Ds.RecordCount(), 3);

  // A failing OnNewRecord drops the new record and returns to the previous one.
  Ds.Last();
  Ds.OnNewRecord = [](TDataSet*) { throw EDatabaseError(QStringLiteral("sem número")); };
  EXPECT_THROW(Ds.Insert(), EDatabaseError);
  EXPECT_EQ(Ds.State(), dsBrowse);
  EXPECT_EQ(Ds.RecordCount(), 3);
  EXPECT_EQ(Ds.FieldByName(QStringLiteral("ID"))->AsInteger(), 3);
}

TEST_F(EventsFixture, CancelOfAnInsertReturnsToThePreviousRecord)
{
  Ds.Open();
  Ds.Next();
  Ds.Insert();
  EXPECT_EQ(Ds.RecNo(), 2);
  EXPECT_EQ(Ds.RecordCount(), 4);
  Ds.Cancel();
  EXPECT_EQ(Ds.FieldByName(QStringLiteral("ID"))->AsInteger(), 2);
  Ds.Append();
  EXPECT_TRUE(Ds.Eof());
  Ds.Cancel();
  EXPECT_EQ(Ds.FieldByName(QStringLiteral("ID"))->AsInteger(), 2);
  EXPECT_EQ(Ds.RecordCount(), 3);

  // Insert places the record before the current one; Append at the end.
  Ds.Insert();
  Ds.FieldByName(QStringLiteral("ID"))->SetAsInteger(20);
  Ds.Post();
  Ds.Append();
  Ds.FieldByName(QStringLiteral("ID"))->SetAsInteger(30);
  Ds.Post();
  QList<int> ids;
  for (Ds.First(); !Ds.Eof(); Ds.Next())
    ids << Ds.FieldByName(QStringLiteral("ID"))->AsInteger();
  EXPECT_EQ(ids, (QList<int>{1, 20, 2, 3, 30}));
}

TEST_F(EventsFixture, FieldWritesNeedEditStateAndRunValidateThenChange)
{
  Ds.Open();
  try {
    Name()->SetAsString(QStringLiteral("x"));
    ADD_FAILURE();
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("não está em modo de edição"))) << e.Message().toStdString();
  }
  EXPECT_THROW(Ds.Post(), EDatabaseError);

  Name()->OnValidate = [this](TField* f) {
    Log << QStringLiteral("validate:") + f->AsString();  // the new value, not stored yet
    if (f->AsString() == QLatin1String("bad"))
      throw EDatabaseError(QStringLiteral("inválido"));
  };
  Name()->OnChange = [this](TField* f) { Log << QStringLiteral("change:") + f->AsString(); };
  Ds.Edit();
  Take();
  Name()->SetAsString(QStringLiteral("ok"));
  EXPECT_EQ(Take(), (QStringList{"validate:ok", "change:ok"}));
  EXPECT_THROW(Name()->SetAsString(QStringLiteral("bad")), EDatabaseError);
  EXPECT_EQ(Take(), (QStringList{"validate:bad"}));
  EXPECT_EQ(Name()->AsString(), QStringLiteral("ok"));
  EXPECT_TRUE(Ds.Modified());

  Name()->ReadOnly = true;
  EXPECT_THROW(Name()->SetAsString(QStringLiteral("z")), EDatabaseError);
}

TEST_F(EventsFixture, RequiredFieldsAreCheckedAfterBeforePost)
{
  Ds.Open();
  Name()->Required = true;
  Name()->DisplayLabel = QStringLiteral("Nome do cliente");
  Ds.Insert();
  Ds.FieldByName(QStringLiteral("ID"))->SetAsInteger(9);
  Take();
  try {
    Ds.Post();
    ADD_FAILURE();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("O campo 'Nome do cliente' deve ter um valor"));
  }
  EXPECT_EQ(Take(), (QStringList{"BeforePost"}));  // nothing written
  EXPECT_EQ(Ds.State(), dsInsert);
  Name()->SetAsString(QStringLiteral("Ana"));
  Ds.Post();
  EXPECT_EQ(Ds.Writes.last(), QStringLiteral("I:9,Ana,"));
}

TEST_F(EventsFixture, OldValueHoldsTheValueBeforeTheEdit)
{
  Ds.Open();
  Ds.Edit();
  Name()->SetAsString(QStringLiteral("alterado"));
  EXPECT_EQ(Name()->OldValue(), QVariant(QStringLiteral("N1")));
  EXPECT_EQ(Name()->NewValue(), QVariant(QStringLiteral("alterado")));
  EXPECT_EQ(Name()->CurValue(), QVariant(QStringLiteral("N1")));
  Ds.Post();
  EXPECT_EQ(Name()->OldValue(), QVariant(QStringLiteral("alterado")));
  Ds.Insert();
  EXPECT_FALSE(Name()->OldValue().isValid());
  Ds.Cancel();
}

TEST_F(EventsFixture, DefaultExpressionsAndEditOfAnEmptyDataSet)
{
  TMemDataSet empty(IdNameValue());
  empty.Open();
  empty.FieldByName(QStringLiteral("NAME"))->DefaultExpression = QStringLiteral("'padrão'");
  empty.FieldByName(QStringLiteral("VALUE"))->DefaultExpression = QStringLiteral("2.5");
  EXPECT_TRUE(empty.IsEmpty());
  empty.Edit();  // nothing to edit: appends
  EXPECT_EQ(empty.State(), dsInsert);
  EXPECT_EQ(empty.FieldByName(QStringLiteral("NAME"))->AsString(), QStringLiteral("padrão"));
  EXPECT_DOUBLE_EQ(empty.FieldByName(QStringLiteral("VALUE"))->AsFloat(), 2.5);
  EXPECT_FALSE(empty.Modified());
  empty.Delete();  // deleting a new record cancels it
  EXPECT_EQ(empty.State(), dsBrowse);
  EXPECT_TRUE(empty.IsEmpty());
  try {
    empty.Delete();
    ADD_FAILURE();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Operação não pode ser executada em um conjunto de dados vazio"));
  }
}

// A descendant that stores empty strings as NULL through the store hook.
class TNullingDataSet : public TMemDataSet {
public:
  using TMemDataSet::TMemDataSet;
  void SetFieldData(TField* Field, const QVariant& Value) override
  {
    TMemDataSet::SetFieldData(Field, Value);
    if (Field->DataType == ftString && !Field->IsNull() && Field->AsString().isEmpty())
      Field->Clear();
  }
};

TEST(DataSetStore, DescendantsChangeWhatIsStored)
{
  TNullingDataSet ds(IdNameValue(), NumberedRows(1));
  ds.Open();
  ds.Edit();
  ds.FieldByName(QStringLiteral("NAME"))->SetAsString(QString(""));
  EXPECT_TRUE(ds.FieldByName(QStringLiteral("NAME"))->IsNull());
}

// A dataset that shows the stored values of its current record and fills a slot of every
// record, as a column read on demand does.
class TStoredValuesDataSet : public TMemDataSet {
public:
  using TDataSet::CurrentRecordValues;
  using TDataSet::FillColumn;
  using TMemDataSet::TMemDataSet;
  QVariantList Stored() const { return *CurrentRecordValues(); }
};

bool AllNull(const QVariantList& Values)
{
  return std::all_of(Values.begin(), Values.end(), [](const QVariant& V) { return V.isNull(); });
}

// A record being inserted holds, until it is posted, the dataset's one list of nulls as its
// stored values: each new record shares it, a value written into the record goes to a copy of
// its own, and columns added since get a list of the new width. The post stores the edited
// values whichever list the record held.
TEST(DataSetStore, ARecordBeingInsertedSharesTheDataSetsNullsUntilPosted)
{
  TStoredValuesDataSet ds(IdNameValue(), NumberedRows(2));
  ds.Open();
  const auto insere = [&ds](int Id, const QString& Nome) {
    ds.Append();
    const QVariantList stored = ds.Stored();
    ds.FieldByName(QStringLiteral("ID"))->SetAsInteger(Id);
    ds.FieldByName(QStringLiteral("NAME"))->SetAsString(Nome);
    ds.Post();
    return stored;
  };
  const QVariantList first = insere(10, QStringLiteral("Dez"));
  EXPECT_EQ(first.size(), 3);
  EXPECT_TRUE(AllNull(first));
  EXPECT_EQ(ds.Writes.last(), QStringLiteral("I:10,Dez,"));
  EXPECT_EQ(ds.Stored(), (QVariantList{10, QStringLiteral("Dez"), QVariant()}));

  // the next new record shares the same nulls
  EXPECT_TRUE(insere(11, QStringLiteral("Onze")).isSharedWith(first));
  EXPECT_TRUE(AllNull(first));

  // a slot filled in every record while one is inserted: the new record's copy takes the value,
  // the shared nulls stay null
  ds.Append();
  ds.FillColumn(1, [](const QVariantList& V) {
    return V.value(0).isNull() ? QVariant(QStringLiteral("novo")) : V.value(1);
  });
  EXPECT_EQ(ds.Stored(), (QVariantList{QVariant(), QStringLiteral("novo"), QVariant()}));
  EXPECT_FALSE(ds.Stored().isSharedWith(first));
  ds.Cancel();
  EXPECT_TRUE(AllNull(first));
  ds.Append();
  EXPECT_TRUE(ds.Stored().isSharedWith(first));
  ds.Cancel();
  EXPECT_EQ(ds.RecordCount(), 4);

  // a column added: new records hold nulls of the new width
  ds.Close();
  ds.FieldDefs()->Add(QStringLiteral("OBS"), ftString, 10);
  ds.Open();
  ds.Append();
  const QVariantList wider = ds.Stored();
  EXPECT_EQ(wider.size(), 4);
  EXPECT_TRUE(AllNull(wider));
  ds.FieldByName(QStringLiteral("ID"))->SetAsInteger(12);
  ds.FieldByName(QStringLiteral("OBS"))->SetAsString(QStringLiteral("obs"));
  ds.Post();
  EXPECT_EQ(ds.Writes.last(), QStringLiteral("I:12,,,obs"));
  EXPECT_EQ(ds.Stored(), (QVariantList{12, QVariant(), QVariant(), QStringLiteral("obs")}));
}

}  // namespace
