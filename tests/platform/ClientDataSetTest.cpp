/*
 * Exercises the client dataset without a database: reading packets, logging and undoing changes,
 * storing posted rows, sorting, linking a detail to a master and sending changes back. Tests that
 * need a source read five numbered rows from a memory dataset through a provider; the others build
 * a dataset from FieldDefs or load a packet with SetData. Stored rows are examined through Data
 * and pending ones through Delta, because reading through a field would convert the value and hide
 * how it is kept. A change stays in the log until it is merged, undone, cancelled or applied, and
 * many checks count on the exact number of entries.
 */
#include "MemDataSet.h"
#include "core/Currency.h"
#include "db/TClientDataSet.h"
#include "db/TDataSource.h"
#include <gtest/gtest.h>

namespace {

// Rows of the dataset as "ID|NAME" in the order shown.
QStringList Shown(TDataSet* Ds)
{
  QStringList out;
  // The walk below moves the cursor, and tests look at the current record after calling this, so
  // the place is remembered first.
  const TBookmark b = Ds->GetBookmark();
  Ds->First();
  while (!Ds->Eof()) {
    out << Ds->FieldByName(QStringLiteral("ID"))->AsString() + u'|' +
               Ds->FieldByName(QStringLiteral("NAME"))->AsString();
    Ds->Next();
  }
  // Without a usable bookmark the cursor stays at the end, where the walk left it.
  if (!b.isEmpty() && Ds->BookmarkValid(b))
    Ds->GotoBookmark(b);
  return out;
}

// Writes each packet row as its kind, its first two values and, after '<', the second value as
// read: record 1 renamed from N1 to B gives M:1,B<N1. The values are taken by position, so the
// meaning follows the columns of the dataset. An inserted row has no Orig and therefore no '<'
// part.
QStringList DeltaText(const TDataPacket& P)
{
  QStringList out;
  for (const TPacketRow& r : P.Rows) {
    // A status other than inserted or deleted comes out as M, so an unmodified row would look
    // modified here.
    const char* k = r.Status == usInserted ? "I" : (r.Status == usDeleted ? "D" : "M");
    out << QString::fromLatin1(k) + u':' + r.Values.value(0).toString() + u',' + r.Values.value(1).toString() +
               (r.Orig.isEmpty() ? QString() : u'<' + r.Orig.value(1).toString());
  }
  return out;
}

// Leaves the client set up but closed, so that a test can still choose PacketRecords, ReadOnly or
// the provider's handlers before Open. Client and provider are given the same Owner, since the
// provider is looked up by name among its components.
class ClientDataSetTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    Source = new TMemDataSet(IdNameValue(), NumberedRows(5), &Owner);
    Provider = new TDataSetProvider(&Owner);
    Provider->SetName(QStringLiteral("dspItens"));
    Provider->SetDataSet(Source);
    Cds = new TClientDataSet(&Owner);
    Cds->SetProviderName(QStringLiteral("dspItens"));
  }
  // Renames the current record. Each call adds an entry to the log, even when the same record was
  // changed before.
  void Edit(const QString& Name)
  {
    Cds->Edit();
    Cds->FieldByName(QStringLiteral("NAME"))->SetAsString(Name);
    Cds->Post();
  }
  QObject Owner;
  TMemDataSet* Source;
  TDataSetProvider* Provider;
  TClientDataSet* Cds;
};

TEST_F(ClientDataSetTest, ReadsTheProviderFoundByNameAmongTheOwnersComponents)
{
  Cds->Open();
  EXPECT_EQ(Cds->RecordCount(), 5);
  EXPECT_EQ(Cds->FieldByName(QStringLiteral("NAME"))->AsString(), QStringLiteral("N1"));
  EXPECT_FALSE(Source->Active());  // read whole: the provider closed what it opened
  EXPECT_EQ(Cds->ChangeCount(), 0);
}

TEST_F(ClientDataSetTest, PacketsAreReadOnDemandOrOneByOne)
{
  // Five rows in packets of two make three packets of 2, 2 and 1. Last has to fetch all of them
  // before it can stand on record 5.
  Cds->PacketRecords = 2;
  Cds->Open();
  Cds->Last();
  EXPECT_EQ(Cds->FieldByName(QStringLiteral("ID"))->AsInteger(), 5);
  EXPECT_FALSE(Source->Active());
  Cds->Close();
  // With this off, Open loads the first packet and the rest waits for GetNextPacket. It is set
  // while the client is closed, so the next Open starts from it.
  Cds->FetchOnDemand = false;
  Cds->Open();
  EXPECT_EQ(Cds->RecordCount(), 2);
  EXPECT_TRUE(Source->Active());  // kept open for the next packet
  Cds->Next();
  EXPECT_TRUE(Cds->GetNextPacket());
  EXPECT_EQ(Cds->FieldByName(QStringLiteral("ID"))->AsInteger(), 2);  // the cursor stays
  EXPECT_EQ(Cds->RecordCount(), 4);
  // This packet brings the fifth row alone; the call after it finds nothing, returns false and
  // leaves the count at 5.
  EXPECT_TRUE(Cds->GetNextPacket());
  EXPECT_FALSE(Cds->GetNextPacket());
  EXPECT_EQ(Cds->RecordCount(), 5);
  EXPECT_FALSE(Source->Active());
}

TEST_F(ClientDataSetTest, ChangeLogKeepsEveryChangeUntilMergedAndDeltaHoldsOneRowPerRecord)
{
  Cds->Open();
  Edit(QStringLiteral("A"));  // record 1 twice
  Edit(QStringLiteral("B"));
  Cds->Next();
  Cds->Delete();  // record 2
  Cds->Append();
  Cds->FieldByName(QStringLiteral("ID"))->SetAsInteger(9);
  Cds->FieldByName(QStringLiteral("NAME"))->SetAsString(QStringLiteral("novo"));
  Cds->Post();
  Cds->Append();  // inserted, then deleted: never reaches the delta
  Cds->FieldByName(QStringLiteral("ID"))->SetAsInteger(10);
  Cds->Post();
  Cds->Delete();
  // Two edits, a deletion, an insertion, and the insertion and deletion of record 10 make six
  // entries. The delta folds them by record: both edits of record 1 become a single row from N1 to
  // B, and record 10 cancels itself out.
  EXPECT_EQ(Cds->ChangeCount(), 6);
  EXPECT_EQ(DeltaText(Cds->Delta()), (QStringList{"M:1,B<N1", "D:2,N2<N2", "I:9,novo"}));
  EXPECT_EQ(Shown(Cds), (QStringList{"1|B", "3|N3", "4|N4", "5|N5", "9|novo"}));
  // Merging makes the current rows the new starting point: what is shown stays the same, but there
  // is nothing left to send or undo.
  Cds->MergeChangeLog();
  EXPECT_EQ(Cds->ChangeCount(), 0);
  EXPECT_TRUE(Cds->Delta().Rows.isEmpty());
  EXPECT_EQ(Shown(Cds), (QStringList{"1|B", "3|N3", "4|N4", "5|N5", "9|novo"}));
}

TEST_F(ClientDataSetTest, UndoLastChangeStepsBackOneChangeAtATime)
{
  Cds->Open();
  Edit(QStringLiteral("A"));
  Edit(QStringLiteral("B"));
  Cds->Next();
  Cds->Delete();  // record 2; cursor on 3
  EXPECT_TRUE(Cds->UndoLastChange(true));  // record 2 back, cursor follows
  EXPECT_EQ(Cds->FieldByName(QStringLiteral("ID"))->AsInteger(), 2);
  EXPECT_EQ(Shown(Cds), (QStringList{"1|B", "2|N2", "3|N3", "4|N4", "5|N5"}));
  EXPECT_TRUE(Cds->UndoLastChange(false));  // second edit of 1; cursor stays on 2
  EXPECT_EQ(Cds->FieldByName(QStringLiteral("ID"))->AsInteger(), 2);
  EXPECT_EQ(Shown(Cds).first(), QStringLiteral("1|A"));
  Cds->First();
  // The first edit of record 1 is still in the log, so the record counts as modified until the
  // third undo takes that out as well. A fourth call finds an empty log and returns false.
  EXPECT_EQ(Cds->UpdateStatus(), usModified);
  EXPECT_TRUE(Cds->UndoLastChange(true));
  EXPECT_EQ(Cds->UpdateStatus(), usUnmodified);
  EXPECT_EQ(Shown(Cds).first(), QStringLiteral("1|N1"));
  EXPECT_FALSE(Cds->UndoLastChange(true));
  EXPECT_EQ(Cds->ChangeCount(), 0);
}

TEST_F(ClientDataSetTest, UndoOfTheCurrentRecordLeavesOtherRecordsChangesAlone)
{
  Cds->Open();
  Edit(QStringLiteral("A"));  // record 1
  Cds->Last();
  Edit(QStringLiteral("E"));  // record 5: the last change of the log
  Cds->First();
  // The newest entry belongs to record 5, so the search has to go by the current record and not
  // simply take the end of the log.
  EXPECT_TRUE(Cds->UndoCurrentRecordChange());
  EXPECT_EQ(Cds->FieldByName(QStringLiteral("ID"))->AsInteger(), 1);
  EXPECT_EQ(Shown(Cds), (QStringList{"1|N1", "2|N2", "3|N3", "4|N4", "5|E"}));
  EXPECT_EQ(Cds->ChangeCount(), 1);
  EXPECT_FALSE(Cds->UndoCurrentRecordChange());  // record 1 has no change left
}

TEST_F(ClientDataSetTest, RevertRecordAndCancelUpdates)
{
  Cds->Open();
  Edit(QStringLiteral("A"));
  Edit(QStringLiteral("B"));
  Cds->Next();
  Edit(QStringLiteral("C"));
  Cds->First();
  // Drops both edits of record 1 at once, where UndoLastChange would take back one. The single
  // entry left is the edit of record 2.
  Cds->RevertRecord();
  EXPECT_EQ(Shown(Cds).mid(0, 2), (QStringList{"1|N1", "2|C"}));
  EXPECT_EQ(Cds->ChangeCount(), 1);
  // The new row goes in at the front and the deleted one comes off the end, so cancelling has to
  // remove the first and put record 5 back in its old place.
  Cds->Insert();
  Cds->FieldByName(QStringLiteral("ID"))->SetAsInteger(0);
  Cds->Post();
  Cds->Last();
  Cds->Delete();
  Cds->CancelUpdates();
  EXPECT_EQ(Cds->ChangeCount(), 0);
  EXPECT_EQ(Shown(Cds), (QStringList{"1|N1", "2|N2", "3|N3", "4|N4", "5|N5"}));
}

// ID and NAME holding 1 "um" and 2 "dois"
void UmDois(TClientDataSet& mem)
{
  // The definitions are added to whatever the list already holds, so a dataset used before must be
  // closed and its FieldDefs cleared before it is passed here. The two appended rows remain in the
  // log as insertions until the caller merges them.
  mem.FieldDefs()->Add(QStringLiteral("ID"), ftInteger);
  mem.FieldDefs()->Add(QStringLiteral("NAME"), ftString, 10);
  mem.CreateDataSet();
  mem.AppendRecord({1, QStringLiteral("um")});
  mem.AppendRecord({2, QStringLiteral("dois")});
}

TEST_F(ClientDataSetTest, CreateDataSetAndDataRoundTripWithPendingChanges)
{
  TClientDataSet mem;
  UmDois(mem);
  // Makes the two rows the starting point. As pending insertions they would be removed by
  // CancelUpdates on the copy, and 'um' could not come back.
  mem.MergeChangeLog();
  mem.First();
  mem.Edit();
  mem.FieldByName(QStringLiteral("NAME"))->SetAsString(QStringLiteral("UM"));
  mem.Post();
  TClientDataSet copy;
  // The packet carries pending changes along with the rows, so the copy can cancel an edit that
  // was made in another dataset.
  copy.SetData(mem.Data());
  EXPECT_EQ(Shown(&copy), (QStringList{"1|UM", "2|dois"}));
  EXPECT_EQ(copy.ChangeCount(), 1);
  EXPECT_EQ(copy.UpdateStatus(), usModified);
  copy.CancelUpdates();
  EXPECT_EQ(Shown(&copy), (QStringList{"1|um", "2|dois"}));
}

TEST_F(ClientDataSetTest, RowsPostedAfterTheColumnsChangeTakeEachValueIntoItsColumn)
{
  TClientDataSet mem;
  UmDois(mem);
  EXPECT_EQ(Shown(&mem), (QStringList{"1|um", "2|dois"}));
  // the same names in the other order, and one more column
  mem.Close();
  // ID moves from the first column to the third and NAME from the second to the first. Positions
  // found for the old layout would store each value in the wrong column.
  mem.FieldDefs()->Clear();
  mem.FieldDefs()->Add(QStringLiteral("NAME"), ftString, 10);
  mem.FieldDefs()->Add(QStringLiteral("EXTRA"), ftInteger);
  mem.FieldDefs()->Add(QStringLiteral("ID"), ftInteger);
  mem.CreateDataSet();
  for (int id : {3, 4}) {
    mem.Append();
    mem.FieldByName(QStringLiteral("ID"))->SetAsInteger(id);
    mem.FieldByName(QStringLiteral("NAME"))->SetAsString(QStringLiteral("n%1").arg(id));
    mem.FieldByName(QStringLiteral("EXTRA"))->SetAsInteger(id * 10);
    mem.Post();
  }
  EXPECT_EQ(Shown(&mem), (QStringList{"3|n3", "4|n4"}));
  mem.Last();
  EXPECT_EQ(mem.FieldByName(QStringLiteral("EXTRA"))->AsInteger(), 40);
  mem.Edit();
  mem.FieldByName(QStringLiteral("NAME"))->SetAsString(QStringLiteral("quatro"));
  mem.Post();
  EXPECT_EQ(Shown(&mem), (QStringList{"3|n3", "4|quatro"}));
}

// A posted row takes each column from the field of its name, found once and kept from post to
// post while the fields, the columns and the found fields' names stay as they were, and found
// again when one of them changed: two fields given each other's names and back, a column
// added to the open dataset's list. While kept, a field given a
// column's exact name (not the one found for it) does not take the column over.
TEST_F(ClientDataSetTest, APostedRowTakesEachColumnFromTheFieldFoundForItUntilFieldsColumnsOrNamesChange)
{
  enum class Caso { Mantido, Renomeado, Colunas };
  for (const Caso caso : {Caso::Mantido, Caso::Renomeado, Caso::Colunas}) {
    SCOPED_TRACE(int(caso));
    TClientDataSet mem;
    // fields of its own: ID spelt in another case than its column, and a calculated one
    const auto campo = [](TField* F, const char* Nome) {
      // Column ID has to be matched with the field spelt Id, so the match ignores case.
      F->FieldName = QString::fromLatin1(Nome);
      F->Size = F->DataType == ftString ? 10 : 0;
      return F;
    };
    TField* id = campo(new TIntegerField(&mem), "Id");
    TField* nome = campo(new TStringField(&mem), "NAME");
    TField* obs = campo(new TStringField(&mem), "OBS");
    TField* calc = campo(new TIntegerField(&mem), "CALC");
    calc->FieldKind = fkCalculated;
    mem.OnCalcFields = [calc](TDataSet*) { calc->SetAsInteger(99); };
    for (const char* c : {"ID", "NAME", "OBS"})
      mem.FieldDefs()->Add(QString::fromLatin1(c), QLatin1String(c) == u"ID" ? ftInteger : ftString, 10);
    mem.CreateDataSet();
    // Writes through the field pointers and not by name, so after a renaming each object still
    // receives the same text and only the column it lands in can change.
    const auto posta = [&mem, id, nome, obs](int Id) {
      mem.Append();
      id->SetAsInteger(Id);
      nome->SetAsString(QStringLiteral("n%1").arg(Id));
      obs->SetAsString(QStringLiteral("o%1").arg(Id));
      mem.Post();
    };
    // Shows a row as stored, with '-' for a column without a value so that it cannot be mistaken
    // for empty text. An index past the end gives an empty string, which fails the comparison
    // without reading out of bounds.
    const auto linha = [&mem](int Indice) {
      QStringList out;
      for (const QVariant& v : mem.Data().Rows.value(Indice).Values)
        out << (v.isValid() ? v.toString() : QStringLiteral("-"));
      return out.join(u'|');
    };
    posta(1);
    EXPECT_EQ(linha(0), QStringLiteral("1|n1|o1"));
    switch (caso) {
    case Caso::Mantido:
      // The calculated field now bears the column's exact name. If the column were taken from it,
      // the row would start with 99 and not 2.
      calc->FieldName = QStringLiteral("ID");
      posta(2);
      EXPECT_EQ(linha(1), QStringLiteral("2|n2|o2"));
      break;
    case Caso::Renomeado:
      // two fields given each other's names, and back
      nome->FieldName = QStringLiteral("OBS");
      obs->FieldName = QStringLiteral("NAME");
      // The field nome still receives n2 but is now called OBS, so n2 goes to the third column and
      // o2 to the second.
      posta(2);
      EXPECT_EQ(linha(1), QStringLiteral("2|o2|n2"));
      nome->FieldName = QStringLiteral("NAME");
      obs->FieldName = QStringLiteral("OBS");
      posta(3);
      EXPECT_EQ(linha(2), QStringLiteral("3|n3|o3"));
      break;
    case Caso::Colunas:
      // a column added to the open dataset's list, which no field has
      mem.FieldDefs()->Add(QStringLiteral("EXTRA"), ftInteger);
      // The row grows to four columns, and the new one stays null because no field supplies it.
      posta(2);
      EXPECT_EQ(linha(1), QStringLiteral("2|n2|o2|-"));
      break;
    }
  }
}

// A row read as other types than its fields keep is stored, when posted, as the fields read
// it: the columns the edit left alone as well as the one it set.
TEST_F(ClientDataSetTest, PostedRowsHoldEachValueAsItsFieldReadsIt)
{
  TDataPacket p;
  const auto coluna = [](const char* Nome, TFieldType Tipo, int Tamanho = 0) {
    TFieldDef d;
    d.Name = QString::fromLatin1(Nome);
    d.DataType = Tipo;
    d.Size = Tamanho;
    return d;
  };
  p.FieldDefs = {coluna("ID", ftInteger), coluna("NAME", ftString, 4), coluna("VALOR", ftCurrency),
                 coluna("OBS", ftString, 10), coluna("NADA", ftInteger)};
  // The row departs from its own definitions on purpose: a 64-bit integer for ftInteger, eight
  // characters where four fit, and a double for money. It has no Orig and is unmodified, so it
  // starts outside the log.
  p.Rows = {{{QVariant(qint64(7)), QStringLiteral("abcdefgh"), 2.5, QVariant(), QVariant()}, {}, usUnmodified}};
  TClientDataSet mem;
  mem.SetData(p);
  // The edit must come first: it works on the packet's only row, at index 0, and the insertion
  // then adds the row read at index 1.
  for (const bool inserindo : {false, true}) {
    SCOPED_TRACE(inserindo);
    if (inserindo) {
      mem.Append();
      mem.FieldByName(QStringLiteral("ID"))->SetValue(QVariant(qint64(8)));
      mem.FieldByName(QStringLiteral("NAME"))->SetValue(QStringLiteral("ijklmn"));
      mem.FieldByName(QStringLiteral("VALOR"))->SetValue(2.5);
    } else {
      mem.First();
      mem.Edit();
    }
    // In the edit pass this is the only field assigned, so any conversion of ID, NAME and VALOR
    // must come from reading and posting the row.
    mem.FieldByName(QStringLiteral("OBS"))->SetAsString(QStringLiteral("x"));
    mem.Post();
    const QVariantList v = mem.Data().Rows.value(inserindo ? 1 : 0).Values;
    ASSERT_EQ(v.size(), 5);
    // Comparing the type as well as the number matters, because a 64-bit 7 would also give 7 from
    // toInt.
    EXPECT_EQ(v.at(0).typeId(), QMetaType::Int);
    EXPECT_EQ(v.at(0).toInt(), inserindo ? 8 : 7);
    // Text is cut to the field's size of 4: abcdefgh becomes abcd and ijklmn becomes ijkl.
    EXPECT_EQ(v.at(1), QVariant(inserindo ? QStringLiteral("ijkl") : QStringLiteral("abcd")));
    EXPECT_EQ(v.at(2), QVariant::fromValue(Currency(2.5)));
    EXPECT_EQ(v.at(3), QVariant(QStringLiteral("x")));
    EXPECT_FALSE(v.at(4).isValid());
  }
}

// A row posted holds each value as its field converts it, though the record held it otherwise (a
// null of a type, a number of another width), and keeps what was posted while the record is
// changed again and the change is cancelled.
TEST_F(ClientDataSetTest, APostedRowHoldsNullsAndNumbersAsTheFieldsKeepThem)
{
  TDataPacket p;
  for (const char* nome : {"ID", "QTD", "NOTA"}) {
    TFieldDef d;
    d.Name = QString::fromLatin1(nome);
    d.DataType = ftInteger;
    p.FieldDefs << d;
  }
  // A null int is still a valid QVariant, unlike one without a type. That is how the check further
  // down can tell whether posting replaced it.
  const QVariant nuloDeTipo{QMetaType::fromType<int>()};
  p.Rows = {{{QVariant(qint64(7)), nuloDeTipo, 3}, {}, usUnmodified}};
  TClientDataSet mem;
  mem.SetData(p);
  mem.First();
  mem.Edit();
  mem.FieldByName(QStringLiteral("NOTA"))->SetAsInteger(4);
  mem.Post();
  // Reads the stored row afresh on each call. A failed ASSERT_EQ leaves only this lambda, and the
  // test itself goes on.
  const auto confere = [&mem](int Nota) {
    const QVariantList v = mem.Data().Rows.value(0).Values;
    ASSERT_EQ(v.size(), 3);
    EXPECT_EQ(v.at(0).typeId(), QMetaType::Int);
    EXPECT_EQ(v.at(0).toInt(), 7);
    EXPECT_FALSE(v.at(1).isValid());
    EXPECT_EQ(v.at(2), QVariant(Nota));
  };
  confere(4);
  // The row posted with 4 must not share its values with the record being edited. If it did, the 5
  // and the 1 set here would show in it even after Cancel.
  mem.Edit();
  mem.FieldByName(QStringLiteral("NOTA"))->SetAsInteger(5);
  mem.FieldByName(QStringLiteral("QTD"))->SetAsInteger(1);
  mem.Cancel();
  confere(4);
  EXPECT_EQ(mem.FieldByName(QStringLiteral("NOTA"))->AsInteger(), 4);
  EXPECT_TRUE(mem.FieldByName(QStringLiteral("QTD"))->IsNull());
  mem.Edit();
  mem.FieldByName(QStringLiteral("NOTA"))->SetAsInteger(6);
  mem.Post();
  confere(6);
  // Orig still has the 3 that came in the packet, not the 4 of the first post: the value as read
  // outlives repeated edits.
  EXPECT_EQ(mem.Data().Rows.value(0).Orig.value(2), QVariant(3));
}

// A new row holds each column as its field converts it, and stays as posted when the record
// is changed afterwards: with the fields in the columns' order, with a calculated field besides,
// with fields of its own in another order, with a default, with a field that checks what it is
// given, and with a column of a repeated name, which takes the value of the field of the name.
TEST_F(ClientDataSetTest, ANewRowHoldsItsColumnsAsTheFieldsConvertThemAndKeepsThem)
{
  enum class Caso { Simples, Calculado, CampoProprio, Padrao, Validado, Repetida };
  for (const Caso caso :
       {Caso::Simples, Caso::Calculado, Caso::CampoProprio, Caso::Padrao, Caso::Validado, Caso::Repetida}) {
    SCOPED_TRACE(int(caso));
    TClientDataSet mem;
    mem.FieldDefs()->Add(QStringLiteral("ID"), ftInteger);
    mem.FieldDefs()->Add(QStringLiteral("NAME"), ftString, 4);
    mem.FieldDefs()->Add(QStringLiteral("VALOR"), ftCurrency);
    mem.FieldDefs()->Add(QStringLiteral("OBS"), ftString, 10);
    // The repeated name gives the row a fifth column. Assigning the field ID once must fill both
    // columns with 8.
    if (caso == Caso::Repetida)
      mem.FieldDefs()->Add(QStringLiteral("ID"), ftInteger);
    const int colunas = caso == Caso::Repetida ? 5 : 4;
    // The calculated field has no column, so the row keeps four values. The assignments further
    // down still need fields for the four columns, so adding this one by hand must not stop the
    // dataset from making them.
    if (caso == Caso::Calculado) {
      auto* dobro = new TFloatField(&mem);
      dobro->FieldName = QStringLiteral("DOBRO");
      dobro->FieldKind = fkCalculated;
      mem.OnCalcFields = [](TDataSet* D) {
        D->FieldByName(QStringLiteral("DOBRO"))->SetValue(D->FieldByName(QStringLiteral("VALOR"))->AsFloat() * 2);
      };
    }
    if (caso == Caso::CampoProprio) {
      // fields of its own, made in another order than the columns'
      auto* obs = new TStringField(&mem);
      obs->FieldName = QStringLiteral("OBS");
      obs->Size = 10;
      auto* valor = new TCurrencyField(&mem);
      valor->FieldName = QStringLiteral("VALOR");
      auto* nome = new TStringField(&mem);
      nome->FieldName = QStringLiteral("NAME");
      nome->Size = 4;
      auto* id = new TIntegerField(&mem);
      id->FieldName = QStringLiteral("ID");
    }
    mem.CreateDataSet();
    int validados = 0;
    // The handler and the default are set after CreateDataSet, since the fields found by name here
    // are made by it, and before Append so that the new record can use them.
    if (caso == Caso::Validado)
      mem.FieldByName(QStringLiteral("NAME"))->OnValidate = [&validados](TField*) { ++validados; };
    if (caso == Caso::Padrao)
      mem.FieldByName(QStringLiteral("VALOR"))->DefaultExpression = QStringLiteral("2.5");
    mem.Append();
    // Each value arrives in a form its column does not keep: a 64-bit 8, six characters for a size
    // of 4, a double for money and an untyped null. The row should hold int 8, ijkl, Currency 2.5
    // and no value.
    mem.FieldByName(QStringLiteral("ID"))->SetValue(QVariant(qint64(8)));
    mem.FieldByName(QStringLiteral("NAME"))->SetValue(QStringLiteral("ijklmn"));
    if (caso != Caso::Padrao)
      mem.FieldByName(QStringLiteral("VALOR"))->SetValue(2.5);
    mem.FieldByName(QStringLiteral("OBS"))->SetValue(QVariant());
    mem.Post();
    const auto confere = [&](const QVariantList& V) {
      ASSERT_EQ(V.size(), colunas);
      if (colunas == 5) {
        EXPECT_EQ(V.at(4).typeId(), QMetaType::Int);
        EXPECT_EQ(V.at(4).toInt(), 8);
      }
      EXPECT_EQ(V.at(0).typeId(), QMetaType::Int);
      EXPECT_EQ(V.at(0).toInt(), 8);
      EXPECT_EQ(V.at(1), QVariant(QStringLiteral("ijkl")));
      EXPECT_EQ(V.at(2), QVariant::fromValue(Currency(2.5)));
      EXPECT_FALSE(V.at(3).isValid());
    };
    confere(mem.Data().Rows.value(0).Values);
    if (caso == Caso::Calculado) {
      EXPECT_DOUBLE_EQ(mem.FieldByName(QStringLiteral("DOBRO"))->AsFloat(), 5.0);
    }
    if (caso == Caso::Validado) {
      // Assigning NAME validates it once; storing the row on Post must not validate it again.
      EXPECT_EQ(validados, 1);
    }
    // a second row begun and left, then the first changed and the change undone
    mem.Append();
    // Neither a row begun and dropped nor an edit that is cancelled may reach the row already
    // stored, so the same check is repeated after both.
    mem.FieldByName(QStringLiteral("NAME"))->SetAsString(QStringLiteral("zz"));
    mem.Cancel();
    mem.First();
    mem.Edit();
    mem.FieldByName(QStringLiteral("OBS"))->SetAsString(QStringLiteral("x"));
    mem.FieldByName(QStringLiteral("ID"))->SetAsInteger(9);
    mem.Cancel();
    ASSERT_EQ(mem.RecordCount(), 1);
    confere(mem.Data().Rows.value(0).Values);
    mem.Edit();
    mem.FieldByName(QStringLiteral("OBS"))->SetAsString(QStringLiteral("x"));
    mem.Post();
    const QVariantList v = mem.Data().Rows.value(0).Values;
    EXPECT_EQ(v.value(3), QVariant(QStringLiteral("x")));
    // Posting a change to OBS alone must carry the converted NAME along, not the ijklmn first
    // assigned.
    EXPECT_EQ(v.value(1), QVariant(QStringLiteral("ijkl")));
  }
}

// What is found in one field list by its generation is never taken for another list's: two
// datasets of the same columns, and one dataset made again, each hold a generation of their own.
TEST_F(ClientDataSetTest, FieldListsOfTheSameColumnsHoldGenerationsOfTheirOwn)
{
  // Both datasets get identical names, types and sizes, so a generation worked out from the
  // columns would be the same for the two.
  TClientDataSet a, b;
  UmDois(a);
  UmDois(b);
  EXPECT_NE(a.Fields()->Generation(), b.Fields()->Generation());
  // Clearing and rebuilding gives the same object the same columns but other fields. Keeping the
  // old number would make fields found earlier look current.
  const quint64 antes = a.Fields()->Generation();
  a.Close();
  a.FieldDefs()->Clear();
  UmDois(a);
  EXPECT_NE(a.Fields()->Generation(), antes);
  EXPECT_NE(a.Fields()->Generation(), b.Fields()->Generation());
}

TEST_F(ClientDataSetTest, IndexesSortAscendingAndDescendingAndKeepPostedRecordsInOrder)
{
  TClientDataSet mem;
  mem.FieldDefs()->Add(QStringLiteral("ID"), ftInteger);
  mem.FieldDefs()->Add(QStringLiteral("NAME"), ftString, 10);
  mem.CreateDataSet();
  // Records 1 and 3 share the name b, so the cases can show how a tie is settled.
  for (const auto& [id, name] : QList<QPair<int, const char*>>{{1, "b"}, {2, "a"}, {3, "b"}, {4, "c"}})
    mem.AppendRecord({id, QString::fromLatin1(name)});
  struct Case {
    const char* Fields;
    const char* Desc;
    QStringList Expected;
  };
  // With NAME alone the tied records keep their order, 1 before 3. Descending applies per field:
  // in the second case ID still rises within b, and in the third it falls too, which puts 3 before
  // 1.
  const QList<Case> cases = {
      {"NAME", "", {"2|a", "1|b", "3|b", "4|c"}},
      {"NAME;ID", "NAME", {"4|c", "1|b", "3|b", "2|a"}},
      {"NAME;ID", "NAME;ID", {"4|c", "3|b", "1|b", "2|a"}},
  };
  for (const Case& c : cases) {
    // The same index name is used in every pass, so adding it again has to replace the earlier
    // definition.
    mem.AddIndex(QStringLiteral("IX"), QString::fromLatin1(c.Fields), {}, QString::fromLatin1(c.Desc));
    mem.SetIndexName(QStringLiteral("IX"));
    EXPECT_EQ(Shown(&mem), c.Expected) << c.Fields << " desc " << c.Desc;
  }
  mem.SetIndexFieldNames(QStringLiteral("NAME;ID"));
  // a0 sorts after a and before b, so the record appended last belongs in second place. The cursor
  // goes there with it.
  mem.AppendRecord({5, QStringLiteral("a0")});
  EXPECT_EQ(mem.FieldByName(QStringLiteral("ID"))->AsInteger(), 5);
  EXPECT_EQ(Shown(&mem), (QStringList{"2|a", "5|a0", "1|b", "3|b", "4|c"}));
}

// A dataset emptied keeps its fields, index, filter and events, and is a new empty dataset of the
// same set-up in all it shows: emptied with rows, with a row being inserted or edited, filtered,
// with its changes merged, and with a row deleted.
TEST_F(ClientDataSetTest, AnEmptiedDataSetIsANewEmptyOneOfTheSameSetUp)
{
  enum class Antes { Linhas, Inserindo, Editando, Filtrado, Mesclado, Apagado };
  for (const Antes antes :
       {Antes::Linhas, Antes::Inserindo, Antes::Editando, Antes::Filtrado, Antes::Mesclado, Antes::Apagado}) {
    SCOPED_TRACE(int(antes));
    const bool filtrado = antes == Antes::Filtrado;
    int novos = 0;
    // Gives the emptied dataset and the new one the same set-up, so a difference between them can
    // only come from the rows and states that went before.
    const auto monta = [&](TClientDataSet& M) {
      M.FieldDefs()->Add(QStringLiteral("ID"), ftInteger);
      M.FieldDefs()->Add(QStringLiteral("NAME"), ftString, 10);
      M.CreateDataSet();
      M.SetIndexFieldNames(QStringLiteral("NAME;ID"));
      M.OnNewRecord = [&novos](TDataSet*) { ++novos; };
      if (filtrado) {
        M.SetFilter(QStringLiteral("ID > 1"));
        M.SetFiltered(true);
      }
    };
    TClientDataSet esvaziado;
    monta(esvaziado);
    for (const auto& [id, nome] : QList<QPair<int, const char*>>{{5, "e"}, {6, "d"}, {7, "f"}})
      esvaziado.AppendRecord({id, QString::fromLatin1(nome)});
    // Each case leaves something that emptying has to clear: an unposted insertion or edit, merged
    // rows with an empty log, or a pending deletion of a merged row. The other two go on with
    // three logged insertions, one of them under the filter.
    switch (antes) {
    case Antes::Inserindo:
      esvaziado.Append();
      esvaziado.FieldByName(QStringLiteral("ID"))->SetAsInteger(8);
      break;
    case Antes::Editando:
      esvaziado.First();
      esvaziado.Edit();
      esvaziado.FieldByName(QStringLiteral("NAME"))->SetAsString(QStringLiteral("z"));
      break;
    case Antes::Mesclado: esvaziado.MergeChangeLog(); break;
    case Antes::Apagado:
      esvaziado.MergeChangeLog();
      esvaziado.Last();
      esvaziado.Delete();
      break;
    default: break;
    }
    // Attached once the rows are in, so that only notifications from here on are counted. Calls
    // that name a field are passed over.
    TDataSource fonte;
    fonte.SetDataSet(&esvaziado);
    int mudancas = 0;
    fonte.OnDataChange = [&mudancas](TDataSource*, TField* F) {
      if (!F)
        ++mudancas;
    };
    esvaziado.EmptyDataSet();
    EXPECT_GT(mudancas, 0);
    TClientDataSet novo;
    monta(novo);
    // The rows appended while preparing are not to be counted. From here, four appends on each of
    // two datasets give the 8 expected at the end, which also shows that the emptied one kept its
    // handler.
    novos = 0;
    // State is part of the comparison, so a dataset emptied in the middle of an insertion or an
    // edit has to be out of it, as the new one is.
    const auto estado = [](TClientDataSet& M) {
      return QStringList{QString::number(int(M.State())),
                         QString::number(M.RecordCount()),
                         QString::number(M.RecNo()),
                         QString::number(M.Bof()),
                         QString::number(M.Eof()),
                         QString::number(M.IsEmpty()),
                         QString::number(M.ChangeCount()),
                         QString::number(M.Data().Rows.size()),
                         QString::number(M.Delta().Rows.size()),
                         M.IndexFieldNames(),
                         QString::number(M.FieldCount()),
                         QString::number(M.Filtered())};
    };
    EXPECT_EQ(estado(esvaziado), estado(novo));
    EXPECT_EQ(Shown(&esvaziado), QStringList());
    for (TClientDataSet* m : {&esvaziado, &novo}) {
      SCOPED_TRACE(m == &novo ? "novo" : "esvaziado");
      for (const auto& [id, nome] : QList<QPair<int, const char*>>{{3, "c"}, {1, "b"}, {2, "a"}, {4, "a"}}) {
        m->Append();
        m->FieldByName(QStringLiteral("ID"))->SetAsInteger(id);
        m->FieldByName(QStringLiteral("NAME"))->SetAsString(QString::fromLatin1(nome));
        m->Post();
      }
      EXPECT_EQ(Shown(m), filtrado ? QStringList({"2|a", "4|a", "3|c"}) : QStringList({"2|a", "4|a", "1|b", "3|c"}));
      // The filter ID > 1 hides record 1 from the count, but it was posted all the same: the log
      // and the delta still hold four rows.
      EXPECT_EQ(m->RecordCount(), filtrado ? 3 : 4);
      EXPECT_EQ(m->ChangeCount(), 4);
      EXPECT_EQ(m->Delta().Rows.size(), 4);
      EXPECT_TRUE(m->Locate(QStringLiteral("NAME"), QStringLiteral("c")));
      EXPECT_EQ(m->FieldByName(QStringLiteral("ID"))->AsInteger(), 3);
      // ID 5 belonged to a row from before the emptying, so finding it would mean that something
      // of the old rows survived.
      EXPECT_FALSE(m->Locate(QStringLiteral("ID"), 5));
      // Takes the place of ID > 1 where that was set, so switching the filter off afterwards
      // brings back all four rows in both set-ups.
      m->SetFilter(QStringLiteral("NAME = 'a'"));
      m->SetFiltered(true);
      EXPECT_EQ(Shown(m), (QStringList{"2|a", "4|a"}));
      m->SetFiltered(false);
      EXPECT_EQ(m->RecordCount(), 4);
      m->Last();
      EXPECT_EQ(m->RecNo(), 4);
    }
    EXPECT_EQ(novos, 8);
  }
}

TEST_F(ClientDataSetTest, ReadOnlyRefusesChanges)
{
  Cds->ReadOnly = true;
  Cds->Open();
  EXPECT_THROW(Cds->Edit(), EDatabaseError);
}

TEST_F(ClientDataSetTest, ApplyUpdatesThroughBeforeUpdateRecordMergesWhatWasWrittenAndReconcilesTheRest)
{
  QStringList written;
  // Setting Applied tells the provider that the handler has dealt with the record, so nothing is
  // written to the source. Throwing makes that one change count as failed, and its message reaches
  // the client's reconcile handler.
  Provider->BeforeUpdateRecord = [&](QObject*, TDataSet* Src, TDataSet* Delta, TUpdateKind Kind, bool& Applied) {
    EXPECT_EQ(Src, Source);
    const QString name = Delta->FieldByName(QStringLiteral("NAME"))->AsString();
    if (name == QStringLiteral("falha"))
      throw EDatabaseError(QStringLiteral("recusado"));
    written << QString::number(int(Kind)) + u':' + Delta->FieldByName(QStringLiteral("NAME"))->OldValue().toString() +
                   u'>' + name;
    Applied = true;
  };
  Cds->Open();
  Edit(QStringLiteral("A"));
  Cds->Next();
  Edit(QStringLiteral("falha"));
  QStringList reconciled;
  Cds->OnReconcileError = [&](TClientDataSet*, EReconcileError& E, TUpdateKind Kind, TReconcileAction& Action) {
    reconciled << E.Message() + u':' + QString::number(int(Kind));
    Action = raSkip;
  };
  // With -1 there is no limit on errors, so the change to A is merged although the other one
  // failed.
  EXPECT_EQ(Cds->ApplyUpdates(-1), 1);
  EXPECT_EQ(written, (QStringList{"0:N1>A"}));
  EXPECT_EQ(reconciled, (QStringList{"recusado:0"}));
  EXPECT_EQ(Cds->ChangeCount(), 1);  // the failed change stays
  EXPECT_EQ(Cds->UpdateStatus(), usModified);
  Cds->First();
  EXPECT_EQ(Cds->UpdateStatus(), usUnmodified);

  written.clear();
  EXPECT_EQ(Cds->ApplyUpdates(0), 1);  // over the maximum: nothing is merged
  EXPECT_EQ(Cds->ChangeCount(), 1);
  // raCancel gives the change up: the error is still counted in the result, but the log is emptied
  // and record 2 shows N2 again.
  Cds->OnReconcileError = [](TClientDataSet*, EReconcileError&, TUpdateKind, TReconcileAction& Action) {
    Action = raCancel;
  };
  EXPECT_EQ(Cds->ApplyUpdates(0), 1);
  EXPECT_EQ(Cds->ChangeCount(), 0);
  EXPECT_EQ(Shown(Cds).mid(0, 2), (QStringList{"1|A", "2|N2"}));
}

TEST_F(ClientDataSetTest, UpdateErrorHandlerAnswersTheFailure)
{
  Provider->BeforeUpdateRecord = [](QObject*, TDataSet*, TDataSet*, TUpdateKind, bool&) {
    throw EDatabaseError(QStringLiteral("recusado"));
  };
  QStringList seen;
  // The handler reads this by reference, so the assignment further down changes its answer without
  // installing another handler.
  TResolverResponse answer = rrIgnore;
  Provider->OnUpdateError = [&](QObject*, TDataSet*, EUpdateError& E, TUpdateKind, TResolverResponse& R) {
    seen << E.Message();
    R = answer;
  };
  Cds->Open();
  Edit(QStringLiteral("A"));
  // rrIgnore is not counted as an error and lets the change leave the log, even though it was
  // refused. rrSkip, tried next, counts it and keeps it pending.
  EXPECT_EQ(Cds->ApplyUpdates(0), 0);  // ignored on purpose: merged
  EXPECT_EQ(seen, (QStringList{"recusado"}));
  EXPECT_EQ(Cds->ChangeCount(), 0);
  answer = rrSkip;
  Edit(QStringLiteral("B"));
  EXPECT_EQ(Cds->ApplyUpdates(-1), 1);
  EXPECT_EQ(Cds->ChangeCount(), 1);
}

TEST_F(ClientDataSetTest, ADetailShowsTheRecordsOfTheMastersCurrentRecord)
{
  TClientDataSet items;
  items.FieldDefs()->Add(QStringLiteral("PEDIDO"), ftInteger);
  items.FieldDefs()->Add(QStringLiteral("ID"), ftInteger);
  items.FieldDefs()->Add(QStringLiteral("NAME"), ftString, 10);
  items.CreateDataSet();
  // Pairs of order and item: order 2 has items 1 and 3, order 1 has item 2, order 3 has item 4,
  // and orders 4 and 5 have none.
  for (const auto& [order, id] : QList<QPair<int, int>>{{2, 1}, {1, 2}, {2, 3}, {3, 4}})
    items.AppendRecord({order, id, QStringLiteral("i%1").arg(id)});
  // Without merging, these four insertions would appear in the delta examined below.
  items.MergeChangeLog();
  // The link pairs the master's ID with the first field of this index, PEDIDO. The second field
  // only sorts the items within an order.
  items.SetIndexFieldNames(QStringLiteral("PEDIDO;ID"));
  TDataSource orders;
  orders.SetDataSet(Cds);
  items.SetMasterFields(QStringLiteral("ID"));
  items.SetMasterSource(&orders);
  EXPECT_TRUE(items.IsEmpty());  // master closed
  Cds->Open();
  EXPECT_EQ(Shown(&items), (QStringList{"2|i2"}));
  Cds->Next();
  EXPECT_EQ(Shown(&items), (QStringList{"1|i1", "3|i3"}));
  items.Append();
  // PEDIDO is not assigned here: the new item takes 2 from the master's current record. NAME is
  // left null, which is why it later shows as 5 with nothing after the bar.
  items.FieldByName(QStringLiteral("ID"))->SetAsInteger(5);
  items.Post();
  EXPECT_EQ(items.FieldByName(QStringLiteral("PEDIDO"))->AsInteger(), 2);
  items.First();
  items.Delete();
  EXPECT_EQ(Shown(&items), (QStringList{"3|i3", "5|"}));
  // Moves the master to record 4, which has no items.
  Cds->Next();
  Cds->Next();
  EXPECT_TRUE(items.IsEmpty());
  // The delta does not depend on which items are shown. Its first two columns here are PEDIDO and
  // ID, so I:2,5 is item 5 of order 2.
  EXPECT_EQ(DeltaText(items.Delta()).join(u' '), QStringLiteral("I:2,5 D:2,1<1"));
  // Cancels while the detail shows no rows, so it has to act on the whole log and not just on the
  // visible items.
  items.CancelUpdates();
  Cds->Prior();
  Cds->Prior();
  EXPECT_EQ(Shown(&items), (QStringList{"1|i1", "3|i3"}));
  QList<TField*> masterFields, detailFields;
  items.GetDetailLinkFields(masterFields, detailFields);
  ASSERT_EQ(detailFields.size(), 1);
  EXPECT_EQ(detailFields.first()->FieldName, QStringLiteral("PEDIDO"));
  // Without a master all four items show, item 1 included, since its deletion was cancelled.
  items.SetMasterSource(nullptr);
  EXPECT_EQ(items.RecordCount(), 4);
}

TEST_F(ClientDataSetTest, WithoutProviderOrDataOpeningFails)
{
  // It has no provider name, no field definitions and no packet, so there is nothing to take
  // columns or rows from.
  TClientDataSet lone;
  EXPECT_THROW(lone.Open(), EDatabaseError);
}

}  // namespace
