/*
 * Checks the cube's totals, pivoting, filters, ranking, stored form and number formats against
 * small tables worked out by hand. The PivotCube tests fill a cube over FATO, either with
 * FetchData or by handing LoadData an open query, then change field settings and compare headings
 * and values, often as the text made by Grade. The expected figures follow from the six rows
 * inserted by CubeDbTest::SetUp, so a change to those rows means recomputing them here. The
 * CubeFile and CubeNumberFormat tests need no database.
 */
#include "CubeFixture.h"
#include "DCube.h"
#include "DCubeGrid.h"
#include "UiScript.h"
#include "QXSADO.h"
#include <QtCore/QDataStream>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QTableView>
#include <gtest/gtest.h>

namespace {

using qxtest::Grade;

QString S(const char* Utf8) { return QString::fromUtf8(Utf8); }
QStringList L(std::initializer_list<const char*> Items)
{
  QStringList r;
  for (const char* i : Items)
    r << S(i);
  return r;
}

// Gives the parameterised tests a suite name of their own; QX_INSTANTIATE_DB_TEST at the end
// supplies their parameters, and the plain TEST cases do not depend on it.
class PivotCube : public qxtest::CubeDbTest {};

TEST_P(PivotCube, TotalsOfRowsColumnsAndGrandTotalWithAPageFilter)
{
  TDCube cube;
  // Each product heads two columns, one per data field, in the order the data fields were added.
  // SUL/GRANITO shows 130 for VALOR (100 + 30) and 5 for QTD (2 + 3).
  Monta(cube, {"REGIAO"}, {"PRODUTO"}, {"VALOR", "QTD"}, {"ANO"});
  EXPECT_EQ(Grade(cube),
            L({"GRANITO/VALOR GRANITO/QTD MARMORE/VALOR MARMORE/QTD Total/VALOR Total/QTD", "LESTE: - - 7 1 7 1",
               "NORTE: 400 4 -10 5 390 9", "SUL: 130 5 50 1 180 6", "Total: 530 9 47 7 577 16"}));
  // Rows 0 to 2 are the regions and row 3 the grand total. Columns 4 and 5 are both totals, one
  // for each data field.
  EXPECT_TRUE(cube.IsTotalRow(3));
  EXPECT_FALSE(cube.IsTotalRow(2));
  EXPECT_TRUE(cube.IsTotalCol(5));

  // The year in the query area, 2005 unticked: only 2004 is summed.
  TDCubeField* ano = cube.FindField("ANO");
  ASSERT_EQ(ano->ItemCount(), 2);
  EXPECT_EQ(ano->Item(0)->Name(), "2004");
  ASSERT_TRUE(ano->FindItem("2005")->SetVisible(false));
  cube.Refresh();
  // LESTE disappears altogether, since its single row is of 2005, and NORTE/MARMORE turns into an
  // empty cell rather than 0.
  EXPECT_EQ(Grade(cube), L({"GRANITO/VALOR GRANITO/QTD MARMORE/VALOR MARMORE/QTD Total/VALOR Total/QTD",
                            "NORTE: 400 4 - - 400 4", "SUL: 100 2 50 1 150 3", "Total: 500 6 50 1 550 7"}));

  // Pivoting: the region to the columns, the product to the rows, one data field.
  cube.FindField("QTD")->SetOrientation(DCPage);
  // The filter on 2004 stays in force while the fields change places, so the grand total is still
  // 550 and LESTE gets no column.
  cube.FindField("REGIAO")->SetOrientation(DCColumn);
  cube.FindField("PRODUTO")->SetOrientation(DCRow);
  EXPECT_EQ(Grade(cube), L({"NORTE SUL Total", "GRANITO: 400 100 500", "MARMORE: - 50 50", "Total: 400 150 550"}));
}

TEST_P(PivotCube, ExpandCollapseAndSubtotals)
{
  TDCube cube;
  Monta(cube, {"REGIAO", "PRODUTO"}, {"ANO"}, {"VALOR"});
  // With two row fields, each region closes with a subtotal line: NORTE has 400 and -10, which
  // give 390. The grand total adds the rows once, without counting the subtotals again.
  const QStringList aberto =
      L({"2004 2005 Total", "LESTE/MARMORE: - 7 7", "LESTE Total: - 7 7", "NORTE/GRANITO: 400 - 400",
         "NORTE/MARMORE: - -10 -10", "NORTE Total: 400 -10 390", "SUL/GRANITO: 100 30 130", "SUL/MARMORE: 50 - 50",
         "SUL Total: 150 30 180", "Total: 550 27 577"});
  EXPECT_EQ(Grade(cube), aberto);

  TDCubeField* regiao = cube.FindField("REGIAO");
  // Collapsing the outer field leaves one line per region carrying the former subtotal, headed by
  // the region alone. Expanding must bring back exactly the earlier grid.
  regiao->SetExpanded(false);
  EXPECT_EQ(Grade(cube),
            L({"2004 2005 Total", "LESTE: - 7 7", "NORTE: 400 -10 390", "SUL: 150 30 180", "Total: 550 27 577"}));
  regiao->SetExpanded(true);
  EXPECT_EQ(Grade(cube), aberto);

  // Subtotals that count the rows read, and none at all.
  regiao->SetSubTotalFunction(DCSubCount);
  regiao->SetTotalCaption(S("Quantidade"));
  const QStringList g = Grade(cube);
  // Grade puts the column headings at index 0, so 2, 5 and 8 are the subtotal lines. SUL has two
  // rows in 2004 and one in 2005, hence 2 1 3; a year without rows stays empty instead of showing
  // 0.
  EXPECT_EQ(g[2], S("LESTE Quantidade: - 1 1"));
  EXPECT_EQ(g[5], S("NORTE Quantidade: 1 1 2"));
  EXPECT_EQ(g[8], S("SUL Quantidade: 2 1 3"));
  regiao->SetSubTotalFunction(DCSubNone);
  // Five pairs of region and product plus the grand total remain once the three subtotal lines are
  // gone.
  EXPECT_EQ(cube.DataRows(), 6);
}

TEST_P(PivotCube, AggregatesAndRelativeValues)
{
  TDCube cube;
  Monta(cube, {"REGIAO"}, {}, {"VALOR"});
  TDCubeField* valor = cube.FindField("VALOR");
  struct Caso {
    int Agregado;
    const char* Linhas;
  } casos[] = {
      {DCAggSum, "7 390 180 577"}, {DCAggCount, "1 2 3 6"},     {DCAggAverage, "7 195 60 96.1667"},
      {DCAggMin, "7 -10 30 -10"},  {DCAggMax, "7 400 100 400"},
  };
  // The values run LESTE, NORTE, SUL, Total. The total is aggregated from the rows themselves, not
  // from the lines above it: the average is 577 / 6 = 96.1667, whereas averaging 7, 195 and 60
  // would give 87.3333.
  for (const Caso& c : casos) {
    valor->SetAggregateFunction(c.Agregado);
    QStringList v;
    for (int r = 0; r < cube.DataRows(); ++r)
      v << QString::number(cube.DataValue(r, 0).toDouble());
    EXPECT_EQ(v.join(u' '), S(c.Linhas)) << c.Agregado;
  }
  EXPECT_EQ(cube.ColumnHeadingLevels(0), 0);  // no column field: the data field's caption heads it

  valor->SetAggregateFunction(DCAggSum);
  valor->SetRelativeValue(DCRelGrand);
  // Row 1 is NORTE, whose share of the grand total is 390 / 577, about 0.6759. The total's share
  // of itself is 1, and the percent format below multiplies by 100 to show 67,59%.
  EXPECT_DOUBLE_EQ(cube.DataValue(1, 0).toDouble(), 390.0 / 577.0);
  EXPECT_DOUBLE_EQ(cube.DataValue(3, 0).toDouble(), 1.0);
  valor->SetNumberFormat(S("#,##0.00%;(#,##0.00%)"));
  EXPECT_EQ(cube.FormattedValue(1, 0), S("67,59%"));
}

TEST_P(PivotCube, RankingByADataFieldOrByName)
{
  TDCube cube;
  Monta(cube, {"REGIAO"}, {}, {"VALOR"});
  TDCubeField* regiao = cube.FindField("REGIAO");
  auto ordem = [&] {
    QStringList r;
    for (int i = 0; i < cube.DataRows(); ++i)
      r << cube.RowHeading(i, 1);
    return r.join(u' ');
  };
  EXPECT_EQ(ordem(), S("LESTE NORTE SUL Total"));
  // The ranking field is given by its index in the cube, not by name. By VALOR the regions stand
  // at 390, 180 and 7, and the total keeps the last line in either direction.
  regiao->SetRankField(cube.IndexOfField(cube.FindField("VALOR")));
  regiao->SetRankOrder(DCRankDescending);
  EXPECT_EQ(ordem(), S("NORTE SUL LESTE Total"));
  regiao->SetRankOrder(DCRankAscending);
  EXPECT_EQ(ordem(), S("LESTE SUL NORTE Total"));
  // An index of -1 goes back to ranking by the item's name, and the order set next then applies to
  // names.
  regiao->SetRankField(-1);
  regiao->SetRankOrder(DCRankDescending);
  EXPECT_EQ(ordem(), S("SUL NORTE LESTE Total"));
}

TEST_P(PivotCube, FiltersOnDimensionValues)
{
  TDCube cube;
  Monta(cube, {"REGIAO"}, {"ANO"}, {"VALOR"});
  QList<int> erros;
  int vazio = 0;
  // The two signals are recorded separately: Error for a change that is refused, InvalidFilter for
  // a filter that is accepted but matches nothing.
  QObject::connect(&cube, &TDCube::Error, [&](int Code) { erros << Code; });
  QObject::connect(&cube, &TDCube::InvalidFilter, [&] { ++vazio; });
  TDCubeField* regiao = cube.FindField("REGIAO");
  ASSERT_TRUE(regiao->FindItem("LESTE")->SetVisible(false));
  ASSERT_TRUE(regiao->FindItem("NORTE")->SetVisible(false));
  // The last visible item of a dimension cannot be unticked.
  EXPECT_FALSE(regiao->FindItem("SUL")->SetVisible(false));
  // The refusal is reported once and changes nothing: SUL stays visible and the totals cover it
  // alone.
  EXPECT_EQ(erros, QList<int>{DCErrAllItemsHidden});
  EXPECT_TRUE(regiao->FindItem("SUL")->Visible());
  EXPECT_EQ(Grade(cube), L({"2004 2005 Total", "SUL: 150 30 180", "Total: 150 30 180"}));

  // A filter that leaves no row is reported.
  regiao->FindItem("LESTE")->SetVisible(true);
  // Each dimension still has a visible item, LESTE and 2004, so neither change is refused.
  // Together they match no row, because LESTE sold only in 2005.
  regiao->FindItem("SUL")->SetVisible(false);
  cube.FindField("ANO")->FindItem("2005")->SetVisible(false);
  cube.Refresh();
  // An empty result has no total line either, and the signal is expected once for the whole
  // sequence.
  EXPECT_EQ(cube.DataRows(), 0);
  EXPECT_EQ(vazio, 1);

  // A new fetch keeps what was unticked.
  cube.FetchData();
  // The pointer taken before the fetch is used again, so this also relies on FetchData keeping the
  // field objects.
  EXPECT_FALSE(regiao->FindItem("SUL")->Visible());
  EXPECT_FALSE(cube.FindField("ANO")->FindItem("2005")->Visible());

  // Removing an item removes its data.
  cube.FindField("ANO")->FindItem("2005")->SetVisible(true);
  regiao->FindItem("SUL")->SetVisible(true);
  regiao->FindItem("NORTE")->SetVisible(true);
  // Items stand in name order, so index 2 is SUL. Its 150 and 30 leave the totals: 550 - 150 = 400
  // for 2004 and 27 - 30 = -3 for 2005.
  regiao->RemoveItem(2);
  EXPECT_EQ(Grade(cube), L({"2004 2005 Total", "LESTE: - 7 7", "NORTE: 400 -10 390", "Total: 400 -3 397"}));
}

TEST_P(PivotCube, FileRoundTripWithAndWithoutData)
{
  TDCube cube;
  Monta(cube, {"REGIAO", "PRODUTO"}, {"ANO"}, {"VALOR", "QTD"});
  cube.HeaderCaption = S("Vendas por região");
  TDCubeField* valor = cube.FindField("VALOR");
  valor->SetNumberFormat(S("      #,##0.00;      (#,##0.00)"));
  valor->SetAggregateFunction(DCAggAverage);
  valor->SetWidth(88);
  cube.FindField("REGIAO")->SetCaption(S("Região"));
  // Index 0 is VALOR, since Monta adds the data fields first. The regions are therefore ranked by
  // its average, with 2004 left out.
  cube.FindField("REGIAO")->SetRankField(0);
  cube.FindField("REGIAO")->SetRankOrder(DCRankDescending);
  cube.FindField("PRODUTO")->SetExpanded(false);
  cube.FindField("PRODUTO")->FindItem("MARMORE")->SetText(S("Mármore"));
  cube.FindField("ANO")->FindItem("2004")->SetVisible(false);
  const QStringList antes = Grade(cube);
  // Guards the comparisons below, which would prove little if the settings had left an almost
  // empty grid.
  ASSERT_GT(cube.DataRows(), 2);

  QTemporaryDir dir;
  const QString com = dir.filePath("com.cub"), sem = dir.filePath("sem.cub");
  cube.SaveToFile(com, true);
  cube.SaveToFile(sem, false);

  // Compares everything but the figures. An ASSERT inside a lambda leaves only the lambda; the
  // counts are asserted because the loops after them index both cubes by the same positions.
  auto mesmaEstrutura = [&](const TDCube& Lido) {
    EXPECT_EQ(Lido.DCRecordSource, cube.DCRecordSource);
    EXPECT_EQ(Lido.HeaderCaption, cube.HeaderCaption);
    ASSERT_EQ(Lido.FieldCount(), cube.FieldCount());
    for (int i = 0; i < cube.FieldCount(); ++i) {
      const TDCubeField* a = cube.Field(i);
      const TDCubeField* b = Lido.Field(i);
      EXPECT_EQ(b->Name(), a->Name());
      EXPECT_EQ(b->Caption(), a->Caption());
      EXPECT_EQ(b->Orientation(), a->Orientation());
      EXPECT_EQ(b->Position(), a->Position());
      EXPECT_EQ(b->Width(), a->Width());
      EXPECT_EQ(b->Expanded(), a->Expanded());
      EXPECT_EQ(b->AggregateFunction(), a->AggregateFunction());
      EXPECT_EQ(b->NumberFormat(), a->NumberFormat());
      EXPECT_EQ(b->RankOrder(), a->RankOrder());
      EXPECT_EQ(b->RankField(), a->RankField());
      ASSERT_EQ(b->ItemCount(), a->ItemCount());
      for (int j = 0; j < a->ItemCount(); ++j) {
        EXPECT_EQ(b->Item(j)->Name(), a->Item(j)->Name());
        EXPECT_EQ(b->Item(j)->Text(), a->Item(j)->Text());
        EXPECT_EQ(b->Item(j)->Visible(), a->Item(j)->Visible());
      }
    }
  };

  TDCube comDados;
  comDados.LoadFromFile(com);
  mesmaEstrutura(comDados);
  EXPECT_EQ(Grade(comDados), antes);

  TDCube soEstrutura;
  soEstrutura.LoadFromFile(sem);
  // The file saved without data still carries the items with their texts and visibility, as the
  // same comparison is made on both.
  mesmaEstrutura(soEstrutura);
  EXPECT_FALSE(soEstrutura.HasData());
  EXPECT_EQ(soEstrutura.DataRows(), 0);
  EXPECT_LT(QFileInfo(sem).size(), QFileInfo(com).size());
  // The record source came from the file, but the connection has to be supplied before fetching.
  // The same grid afterwards shows that the fetch respects the loaded settings, the hidden 2004
  // among them.
  soEstrutura.Connection = Ado.get();
  soEstrutura.FetchData();
  EXPECT_EQ(Grade(soEstrutura), antes);
}

TEST_P(PivotCube, SumsByTheDatabaseAsByReadingEveryRow)
{
  // NULL measures and dimensions, a text measure (counted only), every aggregate.
  Exec(QStringLiteral("INSERT INTO FATO (REGIAO, PRODUTO, ANO, QTD, VALOR) VALUES ('SUL', NULL, 2004, NULL, 5)"));
  Exec(QStringLiteral("INSERT INTO FATO (REGIAO, PRODUTO, ANO, QTD, VALOR) VALUES (NULL, 'GRANITO', 2005, 3, NULL)"));
  // The same definition is filled twice for each aggregate, by FetchData and by LoadData from a
  // plain query, and the grids have to match. No expected figures are written down; the rows read
  // one by one serve as the reference.
  for (int agregado : {DCAggSum, DCAggCount, DCAggAverage, DCAggMin, DCAggMax}) {
    TDCube banco, linhas;
    for (TDCube* c : {&banco, &linhas}) {
      c->DCRecordSource = QStringLiteral("SELECT REGIAO, PRODUTO, ANO, QTD, VALOR FROM FATO");
      c->Connection = Ado.get();
      c->AddField(QStringLiteral("VALOR"), QStringLiteral("VALOR"), DCData)->SetAggregateFunction(agregado);
      c->AddField(QStringLiteral("QTD"), QStringLiteral("QTD"), DCData)->SetAggregateFunction(agregado);
      c->AddField(QStringLiteral("PRODUTO"), QStringLiteral("PRODUTO"), DCData)->SetAggregateFunction(DCAggCount);
      c->AddField(QStringLiteral("REGIAO"), QStringLiteral("REGIAO"), DCRow);
      c->AddField(QStringLiteral("ANO"), QStringLiteral("ANO"), DCColumn);
    }
    banco.FetchData();
    auto q = OpenSQLQueryADO(linhas.DCRecordSource, {}, Ado.get());
    linhas.LoadData(q.get());
    EXPECT_EQ(Grade(banco), Grade(linhas)) << agregado;
    // LESTE, NORTE, SUL and the region that is NULL make four items.
    EXPECT_EQ(banco.FindField(QStringLiteral("REGIAO"))->ItemCount(), 4) << agregado;  // NULL is a member
  }
}

// A measure is summed whatever kind the database gives its column: a constant, an
// expression (of no declared type in SQLite), a cast, a column NULL on the first rows,
// an aggregate of an inner sentence; summed by the database and read row by row alike.
TEST_P(PivotCube, MeasuresOfEveryKindAreSummed)
{
  // The measure's expression takes the place of %1, and the alias M lets one cube definition serve
  // all the cases.
  const QString base = S("SELECT REGIAO, %1 AS M FROM FATO");
  struct Caso {
    QString Sql;
    const char* Somas;  // LESTE, NORTE, SUL, Total
  } casos[] = {
      {base.arg(S("1")), "1 2 3 6"},
      {base.arg(S("2.5")), "2.5 5 7.5 15"},
      {base.arg(S("QTD * 2")), "2 18 12 32"},
      {base.arg(S("CAST(QTD AS INTEGER)")), "1 9 6 16"},
      {base.arg(S("CASE WHEN ANO = 2005 THEN 1 END")), "1 1 1 3"},
      {base.arg(S("VALOR * 0.5")), "3.5 195 90 288.5"},
      {base.arg(S("QTD")), "1 9 6 16"},
      {S("SELECT REGIAO, COUNT(*) AS M FROM FATO GROUP BY REGIAO"), "1 2 3 6"},
  };
  // Each sentence is fetched both ways against the same sums. The CASE yields NULL outside 2005
  // and those rows add nothing, so NORTE gives 1 although it has two rows; QTD * 2 gives SUL (2 +
  // 1 + 3) * 2 = 12.
  for (const Caso& c : casos) {
    for (bool porLinhas : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.Sql.toStdString() << (porLinhas ? " (linhas)" : " (banco)"));
      TDCube cube;
      cube.DCRecordSource = c.Sql;
      cube.Connection = Ado.get();
      cube.AddField(S("M"), S("Quantidade"), DCData);
      cube.AddField(S("REGIAO"), S("REGIAO"), DCRow);
      if (porLinhas) {
        auto q = OpenSQLQueryADO(c.Sql, {}, Ado.get());
        cube.LoadData(q.get());
      } else {
        cube.FetchData();
      }
      QStringList v;
      for (int r = 0; r < cube.DataRows(); ++r)
        v << QString::number(cube.DataValue(r, 0).toDouble());
      EXPECT_EQ(v.join(u' '), S(c.Somas));
    }
  }
}

// With no column field the grid heads the data column by the data field's caption.
TEST_P(PivotCube, TheGridHeadsADataColumnByItsCaption)
{
  qxui::App();
  TDCubeGrid grade;
  Monta(*grade.Cube(), {"REGIAO"}, {}, {"QTD"});
  // The caption is changed after the fetch, so the grid has to be refreshed before its model is
  // read.
  grade.Cube()->FindField(S("QTD"))->SetCaption(S("Quantidade"));
  grade.RefreshDisplay();
  QAbstractItemModel* m = grade.findChild<QTableView*>(S("Grid"))->model();
  // Column 0 holds the row headings and column 1 the data. Row 0 is the heading line, so the three
  // regions take rows 1 to 3 and row 4 is the total, 16.
  ASSERT_EQ(m->columnCount(), 2);
  EXPECT_EQ(m->index(0, 0).data().toString(), S("REGIAO"));
  EXPECT_EQ(m->index(0, 1).data().toString(), S("Quantidade"));
  EXPECT_EQ(m->index(4, 1).data().toString(), S("16"));
}

TEST_P(PivotCube, SumsFetchedAloneServeEveryLaterAggregate)
{
  // Fetched showing sums; then another aggregate or subtotal, after an item was removed:
  // as a cube read row by row with the same removal.
  const auto monta = [this](TDCube& C, bool PorLinhas) {
    if (!PorLinhas) {
      Monta(C, {"REGIAO", "PRODUTO"}, {"ANO"}, {"VALOR", "QTD"});
      return;
    }
    // Repeats what Monta does, in the same field order, but fills the cube from an open query.
    C.DCRecordSource = QStringLiteral("SELECT REGIAO, PRODUTO, ANO, QTD, VALOR FROM FATO");
    for (const char* f : {"VALOR", "QTD"})
      C.AddField(S(f), S(f), DCData);
    C.AddField(S("REGIAO"), S("REGIAO"), DCRow);
    C.AddField(S("PRODUTO"), S("PRODUTO"), DCRow);
    C.AddField(S("ANO"), S("ANO"), DCColumn);
    auto q = OpenSQLQueryADO(C.DCRecordSource, {}, Ado.get());
    C.LoadData(q.get());
  };
  struct Caso {
    int Agregado;
    int Subtotal;
  } casos[] = {
      {DCAggCount, DCSubTotal}, {DCAggAverage, DCSubTotal}, {DCAggMin, DCSubTotal},
      {DCAggMax, DCSubTotal},   {DCAggSum, DCSubAverage},   {DCAggSum, DCSubCount},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.Agregado << "/" << c.Subtotal);
    // While banco and linhas are changed in memory, salvo goes straight from fetch and removal to
    // a file, without any other aggregate having been asked of it.
    TDCube banco, linhas, salvo;
    monta(linhas, true);
    monta(banco, false);
    monta(salvo, false);
    for (TDCube* cubo : {&banco, &linhas, &salvo}) {
      TDCubeField* ano = cubo->FindField("ANO");
      // The item is looked up by name, and ItemCount is read again on each pass, so the index
      // stays in range after the removal.
      for (int i = 0; i < ano->ItemCount(); ++i)
        if (ano->Item(i)->Name() == S("2005"))
          ano->RemoveItem(i);
    }
    const QStringList somas = Grade(banco);
    EXPECT_EQ(somas, Grade(linhas));
    // Saved while the fields still show sums, so every other statistic must come out of these
    // bytes.
    const QByteArray arquivo = salvo.SaveToBytes(true);
    for (TDCube* cubo : {&banco, &linhas}) {
      cubo->FindField("VALOR")->SetAggregateFunction(c.Agregado);
      cubo->FindField("QTD")->SetAggregateFunction(c.Agregado);
      cubo->FindField("REGIAO")->SetSubTotalFunction(c.Subtotal);
    }
    const QStringList esperado = Grade(linhas);
    // Without this check the case would pass even if setting the aggregate had no effect. With
    // counts, for example, NORTE/GRANITO goes from 400 to 1.
    EXPECT_NE(esperado, somas);
    EXPECT_EQ(Grade(banco), esperado);
    // the file of the data fetched with the sums alone has every statistic
    TDCube lido;
    lido.LoadFromBytes(arquivo);
    lido.FindField("VALOR")->SetAggregateFunction(c.Agregado);
    lido.FindField("QTD")->SetAggregateFunction(c.Agregado);
    lido.FindField("REGIAO")->SetSubTotalFunction(c.Subtotal);
    EXPECT_EQ(Grade(lido), esperado);
  }
}

TEST(CubeFile, CutCorruptOrNewerFileIsRefusedAndTheCubeKept)
{
  TDCube origem;
  origem.DCRecordSource = S("SELECT 1");
  origem.AddField("A", "A", DCRow);
  const QByteArray bom = origem.SaveToBytes(true);

  QByteArray novo = bom;
  {
    // Opened for reading and writing, the stream keeps the existing bytes. It passes over the
    // first eight and overwrites only the four of the format number, here one above what the
    // program reads.
    QDataStream s(&novo, QIODevice::ReadWrite);
    s.skipRawData(8);
    s << quint32(DCubeFileVersion + 1);
  }
  QByteArray virado = bom;
  // XOR with a nonzero mask is certain to change the byte while the length stays the same, so the
  // damage has to be noticed from the content.
  virado[virado.size() - 3] = char(virado[virado.size() - 3] ^ 0x5A);
  const QString corrompido = S("O arquivo de cubo está incompleto ou corrompido.");
  struct Caso {
    const char* Nome;
    QByteArray Bytes;
    QString Mensagem;
  } casos[] = {
      {"cortado", bom.left(bom.size() - 7), corrompido},
      {"só o cabeçalho", bom.left(20), corrompido},
      {"byte trocado", virado, corrompido},
      {"mais novo", novo,
       S("O arquivo de cubo está no formato 2, que esta versão do programa não lê (formato 1 ou anterior). "
         "Atualize o programa para abri-lo.")},
      {"outro arquivo", QByteArray("PK\x03\x04 planilha"), S("O arquivo não é um arquivo de cubo.")},
  };
  for (const Caso& c : casos) {
    // The cube starts with a source and a field of its own, so the checks after the catch can tell
    // whether a refused load altered either.
    TDCube cube;
    cube.DCRecordSource = S("SELECT ANTES");
    cube.AddField("B", "B", DCData);
    try {
      cube.LoadFromBytes(c.Bytes);
      ADD_FAILURE() << c.Nome << ": was read";
    } catch (const EDCubeError& E) {
      EXPECT_EQ(E.Message(), c.Mensagem) << c.Nome;
    }
    EXPECT_EQ(cube.DCRecordSource, S("SELECT ANTES")) << c.Nome;
    ASSERT_EQ(cube.FieldCount(), 1) << c.Nome;
    EXPECT_EQ(cube.Field(0)->Name(), S("B")) << c.Nome;
  }
  TDCube lido;
  // The untouched bytes do load, which ties the refusals above to the alterations.
  lido.LoadFromBytes(bom);
  EXPECT_EQ(lido.DCRecordSource, S("SELECT 1"));
}

TEST(CubeNumberFormat, SectionsThousandsDecimalsAndPercent)
{
  struct Caso {
    const char* Formato;
    double Valor;
    const char* Texto;
  } casos[] = {
      {"      #,##0;      (#,##0)", 1234567.4, "      1.234.567"},
      {"      #,##0;      (#,##0)", -1234567.6, "      (1.234.568)"},
      {"#,##0.00", 0.5, "0,50"},
      {"#,##0.00", -12.346, "-12,35"},
      {"#,##0.000", 3.14159, "3,142"},
      {"#,##0.00%", 0.256, "25,60%"},
      {"#,##0.##", 10, "10"},
      {"#,##0.##", 10.5, "10,5"},
  };
  // The part after the semicolon formats negatives, whose parentheses replace the minus sign; with
  // one section the minus is written. Leading spaces are kept. Percent multiplies by 100, so 0.256
  // gives 25,60%, and # decimals are dropped when not needed, so 10 loses its comma as well.
  for (const Caso& c : casos)
    EXPECT_EQ(FormatCubeNumber(S(c.Formato), c.Valor), S(c.Texto)) << c.Formato << " " << c.Valor;
}

QX_INSTANTIATE_DB_TEST(PivotCube);

}  // namespace
