#include "db/TClientDataSet.h"
#include "db/TField.h"
#include <gtest/gtest.h>

namespace {

// Orders with their items nested in the ITENS column; items have tags nested in TAGS.
class NestedDataSetTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    TFieldDef tags;
    tags.Name = QStringLiteral("TAGS");
    tags.DataType = ftDataSet;
    tags.ChildDefs = {Def("TAG", ftString, 10)};
    TFieldDef itens;
    itens.Name = QStringLiteral("ITENS");
    itens.DataType = ftDataSet;
    itens.ChildDefs = {Def("PEDIDO", ftInteger), Def("SEQ", ftInteger), Def("PRODUTO", ftString, 20), tags};
    itens.MasterFields = QStringLiteral("ID");
    itens.DetailFields = QStringLiteral("PEDIDO");
    Master.FieldDefs()->Add(QStringLiteral("ID"), ftInteger);
    Master.FieldDefs()->Add(QStringLiteral("CLIENTE"), ftString, 20);
    Master.FieldDefs()->Add(itens);
    ItensDs.SetDataSetField(&Master, QStringLiteral("ITENS"));
    Master.CreateDataSet();
    Itens = qobject_cast<TDataSetField*>(Master.FieldByName(QStringLiteral("ITENS")))->NestedDataSet();
    ASSERT_EQ(Itens, &ItensDs);
    for (int id = 1; id <= 2; ++id) {
      Master.AppendRecord({id, QStringLiteral("C%1").arg(id)});
      for (int s = 1; s <= id; ++s)
        Itens->AppendRecord({id, s, QStringLiteral("P%1.%2").arg(id).arg(s)});
      Master.Post();
    }
    Master.MergeChangeLog();
    Master.First();
  }
  static TFieldDef Def(const char* Name, TFieldType Type, int Size = 0)
  {
    TFieldDef d;
    d.Name = QString::fromLatin1(Name);
    d.DataType = Type;
    d.Size = Size;
    return d;
  }
  QStringList Products()
  {
    QStringList out;
    for (Itens->First(); !Itens->Eof(); Itens->Next())
      out << Itens->FieldByName(QStringLiteral("PRODUTO"))->AsString();
    return out;
  }
  TClientDataSet Master;
  TClientDataSet ItensDs;
  TClientDataSet* Itens = nullptr;
};

TEST_F(NestedDataSetTest, TheNestedDataSetFollowsTheMastersRecordAndItsChangesGoBackIntoIt)
{
  EXPECT_EQ(Products(), (QStringList{"P1.1"}));
  Master.Next();
  EXPECT_EQ(Products(), (QStringList{"P2.1", "P2.2"}));
  EXPECT_EQ(Master.ChangeCount(), 0);

  // Editing a detail puts the master into edit state; the master's post logs one change.
  Itens->First();
  Itens->Edit();
  EXPECT_EQ(Master.State(), dsEdit);
  Itens->FieldByName(QStringLiteral("PRODUTO"))->SetAsString(QStringLiteral("novo"));
  Itens->Post();
  Itens->Append();
  EXPECT_EQ(Itens->FieldByName(QStringLiteral("PEDIDO"))->AsInteger(), 2);  // link taken from the master
  Itens->FieldByName(QStringLiteral("SEQ"))->SetAsInteger(3);
  Itens->FieldByName(QStringLiteral("PRODUTO"))->SetAsString(QStringLiteral("P2.3"));
  Master.First();  // posts the detail and the master
  EXPECT_EQ(Master.State(), dsBrowse);
  EXPECT_EQ(Master.ChangeCount(), 1);
  EXPECT_EQ(Products(), (QStringList{"P1.1"}));
  Master.Next();
  EXPECT_EQ(Products(), (QStringList{"novo", "P2.2", "P2.3"}));

  const TDataPacket delta = Master.Delta();
  ASSERT_EQ(delta.Rows.size(), 1);
  const TDataPacket nested = VariantToPacket(delta.Rows.at(0).Values.value(2));
  QStringList statuses;
  for (const TPacketRow& r : nested.Rows)
    statuses << QString::number(int(r.Status)) + u':' + r.Values.value(2).toString();
  EXPECT_EQ(statuses, (QStringList{"1:novo", "0:P2.2", "2:P2.3"}));
  EXPECT_TRUE(PacketHasChanges(Master.Data()));

  // Undoing the master's change brings the details back as they were.
  EXPECT_TRUE(Master.UndoLastChange(true));
  EXPECT_EQ(Products(), (QStringList{"P2.1", "P2.2"}));
  EXPECT_FALSE(PacketHasChanges(Master.Data()));

  // A detail deleted and the master merged: the delete is gone from the data for good.
  Itens->Last();
  Itens->Delete();
  Master.Post();
  Master.MergeChangeLog();
  EXPECT_FALSE(PacketHasChanges(Master.Data()));
  EXPECT_EQ(Products(), (QStringList{"P2.1"}));
}

TEST_F(NestedDataSetTest, CancellingTheMasterDropsItsDetailsEditsAtEveryLevel)
{
  Master.Next();
  TClientDataSet* tags = qobject_cast<TDataSetField*>(Itens->FieldByName(QStringLiteral("TAGS")))->NestedDataSet();
  ASSERT_TRUE(tags->Active());
  tags->Append();
  EXPECT_EQ(Itens->State(), dsEdit);
  EXPECT_EQ(Master.State(), dsEdit);
  tags->FieldByName(QStringLiteral("TAG"))->SetAsString(QStringLiteral("urgente"));
  tags->Post();
  Itens->Post();
  EXPECT_EQ(Master.State(), dsEdit);
  EXPECT_TRUE(Master.Modified());
  Master.Cancel();
  EXPECT_EQ(Master.ChangeCount(), 0);
  EXPECT_TRUE(tags->IsEmpty());
  EXPECT_FALSE(PacketHasChanges(Master.Data()));

  // Posted at both levels, the grandchild row travels in the master's data.
  Itens->First();
  tags->Append();
  tags->FieldByName(QStringLiteral("TAG"))->SetAsString(QStringLiteral("urgente"));
  Master.Post();
  EXPECT_EQ(Itens->State(), dsBrowse);
  EXPECT_EQ(tags->RecordCount(), 1);
  Master.First();
  Master.Next();
  Itens->First();
  EXPECT_EQ(tags->FieldByName(QStringLiteral("TAG"))->AsString(), QStringLiteral("urgente"));

  // Closing the master closes its nested datasets; opening it again reopens them.
  const TDataPacket data = Master.Data();
  Master.Close();
  EXPECT_FALSE(Itens->Active());
  Master.SetData(data);
  EXPECT_TRUE(Itens->Active());
  EXPECT_EQ(Products(), (QStringList{"P1.1"}));
}

}  // namespace
