/*
 * Checks on TMemDataSet how filter texts, filter options and the filter event decide which records
 * are visible, how calculated and lookup fields get their values, and how another record can be
 * read without moving. Most filter tests load the small table built by Columns and Rows, change
 * the filter, then compare the codes that Codes gathers by walking the dataset. A test builds its
 * own datasets, but its steps depend on each other: filters, edits and cursor position carry over
 * from one check to the next.
 */
#include "MemDataSet.h"
#include <gtest/gtest.h>

namespace {

// The order matters: Rows gives its values by position, so a column moved or inserted here needs
// the same change in each row there.
QList<TMemDataSet::Column> Columns()
{
  return {{"CODIGO", ftInteger}, {"NOME", ftString, 30}, {"ATIVO", ftString, 1},
          {"VALOR", ftBCD},      {"DATA", ftDate},       {"OBS", ftString, 20}};
}

// The rows differ where the filters need it: "Granito" and "granito" tell case-sensitive matching
// from insensitive, OBS is null in 1 and 3, and DATA is null in 4, which keeps that record out of
// both date comparisons.
QList<QVariantList> Rows()
{
  return {
      {1, "Granito Preto", "T", "10.50", QDate(2024, 1, 10), QVariant()},
      {2, "granito verde", "F", "0", QDate(2024, 2, 1), "x"},
      {3, "Mármore", "T", "99.99", QDate(2023, 12, 31), QVariant()},
      {4, "Quartzito", "T", "5", QVariant(), "y"},
  };
}

// Walks the records visible under the current filter and leaves the cursor at the end, so a caller
// that goes on to edit must first move to a record.
QList<int> Codes(TDataSet& Ds)
{
  QList<int> out;
  for (Ds.First(); !Ds.Eof(); Ds.Next())
    out << Ds.FieldByName(QStringLiteral("CODIGO"))->AsInteger();
  return out;
}

TEST(DataSetFilter, FilterTexts)
{
  TMemDataSet ds(Columns(), Rows());
  ds.Open();
  // Expected codes follow from Rows: VALOR > 6 with ATIVO='T' keeps 10.50 and 99.99 but drops 5,
  // giving 1 and 3. A constant beyond 32 bits, 3000000000, matches nothing instead of failing, and
  // = NULL selects the same records as IS NULL.
  struct Case {
    const char* filter;
    TFilterOptions options;
    QList<int> codes;
  } cases[] = {
      {"ATIVO = 'T'", {}, {1, 3, 4}},
      {"ATIVO='T' AND VALOR > 6", {}, {1, 3}},
      {"ATIVO = 'F' OR CODIGO >= 4", {}, {2, 4}},
      {"NOT (ATIVO = 'T')", {}, {2}},
      {"NOME = 'Granito*'", {}, {1}},
      {"NOME = 'granito*'", foCaseInsensitive, {1, 2}},
      {"NOME = 'Granito*'", foNoPartialCompare, {}},
      {"OBS IS NULL", {}, {1, 3}},
      {"OBS IS NOT NULL AND CODIGO <> 2", {}, {4}},
      {"OBS = NULL", {}, {1, 3}},
      {"DATA < '01/01/2024'", {}, {3}},
      {"DATA >= '2024-01-10'", {}, {1, 2}},
      {"VALOR = 10.5", {}, {1}},
      {"UPPER(NOME) LIKE 'GRANITO%'", {}, {1, 2}},
      {"CODIGO IN (1, 4)", {}, {1, 4}},
      {"CODIGO NOT IN (1, 4)", {}, {2, 3}},
      {"CODIGO * 2 = 6", {}, {3}},
      {"CODIGO < 3 OR CODIGO > 3", {}, {1, 2, 4}},
      {"CODIGO <= 2 OR CODIGO >= 4", {}, {1, 2, 4}},
      {"3 = CODIGO", {}, {3}},
      {"3 < CODIGO", {}, {4}},
      {"CODIGO = 3000000000", {}, {}},
      {"[NOME] <> 'Mármore'", {}, {1, 2, 4}},
      {"", {}, {1, 2, 3, 4}},
  };
  ds.SetFiltered(true);
  for (const auto& c : cases) {
    // Set for each case, empty options included, so that foCaseInsensitive or foNoPartialCompare
    // does not leak into the next text.
    ds.SetFilterOptions(c.options);
    ds.SetFilter(QString::fromUtf8(c.filter));
    EXPECT_EQ(Codes(ds), c.codes) << c.filter;
    EXPECT_EQ(ds.RecordCount(), c.codes.size()) << c.filter;
  }
  // An incomplete expression and an unknown field are both reported by SetFilter itself, before
  // any record is walked.
  EXPECT_THROW(ds.SetFilter(QStringLiteral("CODIGO = ")), EDatabaseError);
  EXPECT_THROW(ds.SetFilter(QStringLiteral("NADA = 1")), EDatabaseError);
  ds.SetFilter(QStringLiteral("ATIVO = 'T'"));
  // Switching filtering off shows all four records although the text is still set.
  ds.SetFiltered(false);
  EXPECT_EQ(Codes(ds), (QList<int>{1, 2, 3, 4}));
}

TEST(DataSetFilter, FilterRecordEventAndLiveFiltering)
{
  TMemDataSet ds(Columns(), Rows());
  // Accepts odd codes. The text alone passes 1, 3 and 4, so with the event only 1 and 3 remain.
  ds.OnFilterRecord = [](TDataSet* d, bool& accept) {
    accept = d->FieldByName(QStringLiteral("CODIGO"))->AsInteger() % 2 == 1;
  };
  ds.SetFilter(QStringLiteral("ATIVO = 'T'"));
  ds.SetFiltered(true);
  ds.Open();  // both apply
  EXPECT_EQ(Codes(ds), (QList<int>{1, 3}));

  // A posted record that leaves the filter disappears; a new one that passes stays.
  ds.First();
  ds.Edit();
  ds.FieldByName(QStringLiteral("ATIVO"))->SetAsString(QStringLiteral("F"));
  ds.Post();
  // Posting hid record 1, and the cursor landed on the next visible one. Record 4 has ATIVO 'T'
  // but an even code, so the count is 1.
  EXPECT_EQ(ds.FieldByName(QStringLiteral("CODIGO"))->AsInteger(), 3);
  EXPECT_EQ(ds.RecordCount(), 1);
  ds.Append();
  ds.FieldByName(QStringLiteral("CODIGO"))->SetAsInteger(7);
  ds.FieldByName(QStringLiteral("ATIVO"))->SetAsString(QStringLiteral("T"));
  ds.Post();
  EXPECT_EQ(Codes(ds), (QList<int>{3, 7}));
  EXPECT_TRUE(ds.Locate(QStringLiteral("CODIGO"), 7));
  EXPECT_FALSE(ds.Locate(QStringLiteral("CODIGO"), 1));  // hidden records are not found
  ds.SetFiltered(false);
  // Record 1 is back, since the filter had only hidden it.
  EXPECT_EQ(Codes(ds), (QList<int>{1, 2, 3, 4, 7}));

  // Filtering again re-applies the filter to what the event answers now.
  int parity = 1;
  // Captures parity by reference, so the answers can change later without assigning a new handler.
  ds.OnFilterRecord = [&](TDataSet* d, bool& accept) {
    accept = d->FieldByName(QStringLiteral("CODIGO"))->AsInteger() % 2 == parity;
  };
  // With the text cleared the event decides alone; otherwise 1 and 2, whose ATIVO is now 'F',
  // would stay hidden.
  ds.SetFilter(QString());
  ds.SetFiltered(true);
  EXPECT_EQ(Codes(ds), (QList<int>{1, 3, 7}));
  parity = 0;
  // Filtering is already on, yet the call must still ask the event again: parity 0 turns 1, 3, 7
  // into 2, 4.
  ds.SetFiltered(true);
  EXPECT_EQ(Codes(ds), (QList<int>{2, 4}));
}

TEST(DataSetFilter, FilteringAgainWithTheSameText)
{
  TMemDataSet ds(Columns(), Rows());
  ds.SetFilter(QStringLiteral("NOME = 'granito*'"));
  ds.SetFiltered(true);
  ds.Open();
  EXPECT_EQ(Codes(ds), (QList<int>{2}));
  // the same text under other options is another filter
  ds.SetFilterOptions(foCaseInsensitive);
  // Changing the options is enough to filter again; "Granito Preto" now matches although the text
  // was not set anew.
  EXPECT_EQ(Codes(ds), (QList<int>{1, 2}));

  // records changed since the last filtering are judged anew: one edited out (left in
  // edit until filtering posts it), one edited in, one appended
  ds.First();
  ds.Edit();
  ds.FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("Basalto"));
  ds.SetFiltered(true);
  EXPECT_EQ(Codes(ds), (QList<int>{2}));
  // Record 4 is hidden by the filter and Locate skips hidden records, so filtering goes off before
  // it is looked up.
  ds.SetFiltered(false);
  ASSERT_TRUE(ds.Locate(QStringLiteral("CODIGO"), 4));
  ds.Edit();
  ds.FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("Granito Branco"));
  ds.Post();
  ds.AppendRecord({9, QStringLiteral("GRANITO ROSA")});
  ds.SetFiltered(true);
  EXPECT_EQ(Codes(ds), (QList<int>{2, 4, 9}));
  // A repeat with nothing changed in between must give the same records.
  ds.SetFiltered(true);
  EXPECT_EQ(Codes(ds), (QList<int>{2, 4, 9}));

  // reopened over other columns, the same text finds its field where it is now
  ds.Close();
  ds.FieldDefs()->Clear();
  // NOME and CODIGO swap places compared with Columns. A filter still reading the old position
  // would compare the pattern with the code.
  ds.FieldDefs()->Add(QStringLiteral("NOME"), ftString, 30);
  ds.FieldDefs()->Add(QStringLiteral("CODIGO"), ftInteger);
  ds.Source = {{QStringLiteral("Granito Azul"), 5}, {QStringLiteral("Ardósia"), 6}};
  ds.Open();
  EXPECT_EQ(Codes(ds), (QList<int>{5}));
  ds.SetFiltered(true);
  EXPECT_EQ(Codes(ds), (QList<int>{5}));
}

// Filter texts that differ from the one before only in whole numbers (or otherwise) give
// the records a filter of that text alone gives.
TEST(DataSetFilter, FilteringAgainWithOtherNumbers)
{
  TMemDataSet ds(Columns(), Rows());
  ds.Open();
  ds.SetFiltered(true);
  // The order of the cases is part of the test: neighbours often share a shape and differ in a
  // constant, so a value kept from the previous text would show. CODIGO = 2.5 compares as 3 and
  // the next text must go back to 2, while VALOR = 0.5 keeps its fraction and matches nothing.
  // 'Quartzito2' differs by a digit inside a quoted string, which is not a number.
  const struct {
    const char* filter;
    QList<int> codes;
  } cases[] = {
      {"CODIGO = 1", {1}},
      {"CODIGO = 3", {3}},
      {"CODIGO = 03", {3}},
      {"CODIGO = 12", {}},
      {"CODIGO = 2.5", {3}},  // the constant takes the field's type
      {"CODIGO = 2", {2}},
      {"CODIGO >= 2 AND CODIGO <= 3", {2, 3}},
      {"CODIGO >= 3 AND CODIGO <= 4", {3, 4}},
      {"CODIGO >= 3 AND CODIGO < 4", {3}},
      {"CODIGO IN (1, 4)", {1, 4}},
      {"CODIGO IN (2, 3)", {2, 3}},
      {"VALOR = 5", {4}},
      {"VALOR = 0", {2}},
      {"VALOR = 0.5", {}},
      {"CODIGO = 4 AND NOME = 'Quartzito'", {4}},
      {"CODIGO = 4 AND NOME = 'Quartzito2'", {}},
      {"CODIGO = 1 AND NOME = 'Granito*'", {1}},
      {"CODIGO = 2 AND NOME = 'Granito*'", {}},
      {"-CODIGO = -3", {3}},
      {"-CODIGO = -1", {1}},
  };
  for (const auto& c : cases) {
    ds.SetFilter(QString::fromUtf8(c.filter));
    EXPECT_EQ(Codes(ds), c.codes) << c.filter;
  }
  // a number too big for a whole number fails as it does alone, keeping the filter before
  EXPECT_THROW(ds.SetFilter(QStringLiteral("-CODIGO = -99999999999999999999")), EDatabaseError);
  EXPECT_EQ(ds.Filter(), QStringLiteral("-CODIGO = -1"));
  EXPECT_EQ(Codes(ds), (QList<int>{1}));
  // After the failed text the dataset still accepts a new one of the same shape.
  ds.SetFilter(QStringLiteral("-CODIGO = -4"));
  EXPECT_EQ(Codes(ds), (QList<int>{4}));
}

TEST(DataSetFilter, FilteringAHugeSourceStillStreams)
{
  TMemDataSet ds(IdNameValue(), NumberedRows(50000));
  ds.SetFilter(QStringLiteral("ID > 49990"));
  ds.SetFiltered(true);
  ds.Open();
  // Open must pass over 49990 rejected rows to stand on the first match; 49991 to 50000 make the
  // 10 records.
  EXPECT_EQ(ds.FieldByName(QStringLiteral("ID"))->AsInteger(), 49991);
  EXPECT_EQ(ds.RecordCount(), 10);
}

TEST(DataSetCalcFields, CalculatedAndLookupFields)
{
  TMemDataSet units({{"COD", ftString, 3}, {"DESCR", ftString, 20}},
                    {{"M2", "Metro quadrado"}, {"M3", "Metro cúbico"}});
  // Opened before items, whose lookup field reads its descriptions from here.
  units.Open();

  TMemDataSet items({{"ID", ftInteger}, {"QTD", ftFloat}, {"PRECO", ftFloat}, {"UN", ftString, 3}},
                    {{1, 2.0, 10.0, "M2"}, {2, 3.0, 5.0, "M3"}, {3, 1.0, 1.0, "XX"}});
  // Persistent data fields plus a calculated and a lookup field.
  for (const char* n : {"ID", "QTD", "PRECO", "UN"}) {
    // Creates UN as a string, ID as an integer and QTD and PRECO as floats, matching the column
    // types of items.
    TField* f = CreateFieldOfType(QString::fromLatin1(n) == QLatin1String("UN")   ? ftString
                                  : QString::fromLatin1(n) == QLatin1String("ID") ? ftInteger
                                                                                  : ftFloat,
                                  &items);
    f->FieldName = QString::fromLatin1(n);
  }
  auto* total = new TFloatField(&items);
  total->FieldName = QStringLiteral("TOTAL");
  total->FieldKind = fkCalculated;
  auto* unit = new TStringField(&items);
  unit->FieldName = QStringLiteral("DESCUN");
  unit->FieldKind = fkLookup;
  unit->LookupDataSet = &units;
  // KeyFields names the field in items, LookupKeyFields its match in units, and LookupResultField
  // the units field whose value is shown: "M2" finds COD "M2" and yields "Metro quadrado".
  unit->KeyFields = QStringLiteral("UN");
  unit->LookupKeyFields = QStringLiteral("COD");
  unit->LookupResultField = QStringLiteral("DESCR");
  int calcs = 0;
  items.OnCalcFields = [&](TDataSet* d) {
    ++calcs;
    // The handler runs in its own state, in which TOTAL can be assigned.
    EXPECT_EQ(d->State(), dsCalcFields);
    d->FieldByName(QStringLiteral("TOTAL"))
        ->SetAsFloat(d->FieldByName(QStringLiteral("QTD"))->AsFloat() *
                     d->FieldByName(QStringLiteral("PRECO"))->AsFloat());
  };
  items.Open();
  // Four data fields plus TOTAL and DESCUN.
  EXPECT_EQ(items.FieldCount(), 6);
  EXPECT_DOUBLE_EQ(total->AsFloat(), 20.0);
  EXPECT_EQ(unit->AsString(), QStringLiteral("Metro quadrado"));
  items.Next();
  EXPECT_DOUBLE_EQ(total->AsFloat(), 15.0);
  EXPECT_EQ(unit->AsString(), QStringLiteral("Metro cúbico"));
  items.Next();
  // "XX" has no row in units, so the lookup gives null and no error.
  EXPECT_TRUE(unit->IsNull());

  // Recalculated as the record is edited; writing a calculated field outside the
  // calculation is refused for data fields only.
  items.Edit();
  // Reset after Edit so that the count covers only the QTD change, which must recalculate once: 4
  // * 1.0 = 4.
  calcs = 0;
  items.FieldByName(QStringLiteral("QTD"))->SetAsFloat(4);
  EXPECT_EQ(calcs, 1);
  EXPECT_DOUBLE_EQ(total->AsFloat(), 4.0);
  items.FieldByName(QStringLiteral("UN"))->SetAsString(QStringLiteral("M2"));
  EXPECT_EQ(unit->AsString(), QStringLiteral("Metro quadrado"));
  items.Post();
  EXPECT_DOUBLE_EQ(total->AsFloat(), 4.0);

  // Locate, Lookup and filters see calculated values.
  EXPECT_TRUE(items.Locate(QStringLiteral("TOTAL"), 15.0));
  EXPECT_EQ(items.FieldByName(QStringLiteral("ID"))->AsInteger(), 2);
  // Reads the total of record 1, 2.0 * 10.0, while items stands on record 2.
  EXPECT_EQ(items.Lookup(QStringLiteral("ID"), 1, QStringLiteral("TOTAL")), QVariant(20.0));
  EXPECT_EQ(units.RecNo(), 1);  // the lookup dataset did not move
}

TEST(DataSetDisplay, ReadingOtherRecordsWithoutMoving)
{
  TMemDataSet ds(IdNameValue(), NumberedRows(300));
  ds.Open();
  int scrolls = 0;
  ds.AfterScroll = [&](TDataSet*) { ++scrolls; };
  // The index counts from zero, so 250 shows ID 251 and needs at least 251 records loaded.
  ds.SetDisplayRecord(250);  // reads as far as needed
  EXPECT_EQ(ds.FieldByName(QStringLiteral("ID"))->AsInteger(), 251);
  // A negative index ends the display of another record, and fields read the current one again,
  // still ID 1.
  ds.SetDisplayRecord(-1);
  EXPECT_EQ(ds.FieldByName(QStringLiteral("ID"))->AsInteger(), 1);
  EXPECT_EQ(scrolls, 0);
  EXPECT_GE(ds.LoadedRecordCount(), 251);
  // Fetches until nothing is left; the loop relies on FetchMoreRecords returning false at the end
  // of the source.
  while (ds.FetchMoreRecords()) {
  }
  EXPECT_TRUE(ds.AllRecordsLoaded());
  EXPECT_EQ(ds.LoadedRecordCount(), 300);
}

}  // namespace
