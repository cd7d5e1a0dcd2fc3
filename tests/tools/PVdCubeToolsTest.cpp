/*
 * Drives the cube viewer window and its chart, filter, sort, print and export tools through their
 * widgets, then compares the visible result with fixed texts. The fixture builds a small cube of
 * regions by year and hands it to the tests through the window. Chart tests write a cell range
 * into the cube and BuildCubeChart reads it from there, so the selection has to be set before a
 * build. Filter and sort tests change the cube through a dialog and call Refresh before reading
 * the grid. File and font dialogs are replaced by static hooks, and expected message boxes are
 * answered by a script.
 */
#include "CubeFixture.h"
#include "DCubeGrid.h"
#include "PVdCubeAlone.h"
#include "PVdCubeTools.h"
#include "UiScript.h"
#include "ZipEntry.h"
#include <QtCharts/QAbstractBarSeries>
#include <QtWidgets/QTableView>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QPieSeries>
#include <QtCharts/QStackedBarSeries>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

namespace {

QString S(const char* Utf8) { return QString::fromUtf8(Utf8); }

// The viewer over a fetched cube of FATO: regions by year, the value summed, products in
// the query area.
class CubeTools : public qxtest::CubeDbTest {
protected:
  // The application object comes first because widgets cannot exist without it. The file dialog
  // stub captures the fixture and reads Arquivo when it is called, so a test may choose the path
  // long after the window is built.
  void SetUp() override
  {
    qxui::App();
    CubeDbTest::SetUp();
    FDialog = TfdCubeAlone::FileDialog;
    TfdCubeAlone::FileDialog = [this](QWidget*, const QString&, const QString&, bool) { return Arquivo; };
    Janela = std::make_unique<TfdCubeAlone>();
    Monta(*Janela->CubeData(), {"REGIAO"}, {"ANO"}, {"VALOR"}, {"PRODUTO"});
    Janela->CubeData()->Refresh();
    // as after opening a cube with rows
    for (QToolButton* b : Janela->findChildren<QToolButton*>())
      b->setEnabled(true);
    Janela->PageCtrl->setTabEnabled(1, true);
  }
  // Undoes SetUp in reverse: the window goes first, while the hook and the base fixture it was
  // built on are still in place. The old hook must come back because it is static and the stub
  // points at this fixture.
  void TearDown() override
  {
    Janela.reset();
    TfdCubeAlone::FileDialog = FDialog;
    CubeDbTest::TearDown();
  }
  TDCube* Cubo() { return Janela->CubeData(); }
  // Writes the range straight into the cube, bypassing the grid widget. Positions are zero-based,
  // both corners are included, and they are stored as given, so a test can pass a range from
  // bottom to top.
  void Seleciona(int R0, int C0, int R1, int C1)
  {
    Cubo()->SelStartRow = R0;
    Cubo()->SelStartCol = C0;
    Cubo()->SelEndRow = R1;
    Cubo()->SelEndCol = C1;
  }
  // Series as "title: label=value ...".
  static QStringList Series(QChart* C)
  {
    QStringList r;
    for (QAbstractSeries* s : C->series()) {
      QStringList p;
      // A bar series gives one string however many sets it holds, with the sets parted by a bar
      // sign, while a pie gives one string of its own. Line series add nothing here, so the tests
      // check those by counting chart.series().
      if (auto* b = qobject_cast<QAbstractBarSeries*>(s)) {
        for (QBarSet* set : b->barSets()) {
          QStringList v;
          for (int i = 0; i < set->count(); ++i)
            v << QString::number(set->at(i));
          p << set->label() + S(": ") + v.join(u' ');
        }
        r << p.join(S(" | "));
      } else if (auto* pie = qobject_cast<QPieSeries*>(s)) {
        for (QPieSlice* sl : pie->slices())
          p << sl->label() + u'=' + QString::number(sl->value());
        r << pie->name() + S(": ") + p.join(u' ');
      }
    }
    return r;
  }

  QTemporaryDir Dir;
  // Path the stubbed file dialog returns. A test sets it before clicking a button that saves.
  QString Arquivo;
  std::unique_ptr<TfdCubeAlone> Janela;

private:
  // Hook found in SetUp, kept so that TearDown can put it back.
  decltype(TfdCubeAlone::FileDialog) FDialog;
};

// The chart of the grid as opened (nothing selected) has every row; cells the user selects
// in the grid make the chart of those cells.
TEST_P(CubeTools, ChartTakesEveryRowUntilCellsAreSelected)
{
  auto* grade = Janela->Cube->findChild<QTableView*>(S("Grid"));
  ASSERT_NE(grade, nullptr);
  // Changing the page is what brings the chart up to date; no build is called here. The test
  // therefore leaves the chart page and returns to it after selecting cells.
  Janela->PageCtrl->setCurrentWidget(Janela->PageChart);
  EXPECT_EQ(Series(Janela->Chart->chart()),
            QStringList({S("LESTE: 0 7 7 | NORTE: 400 -10 390 | SUL: 150 30 180 | Total: 550 27 577")}));
  Janela->PageCtrl->setCurrentWidget(Janela->PageCube);
  QAbstractItemModel* m = grade->model();
  // Cells are found by their displayed text, which works because 400 and 150 each occur once in
  // the grid. The ok flag ends both loops at the first match, and the Select flag adds to the
  // selection, so the first cell stays selected when the second is found.
  for (const char* valor : {"400", "150"}) {
    bool ok = false;
    for (int r = 0; r < m->rowCount() && !ok; ++r)
      for (int c = 0; c < m->columnCount() && !ok; ++c)
        if (m->index(r, c).data().toString() == S(valor)) {
          grade->selectionModel()->select(m->index(r, c), QItemSelectionModel::Select);
          ok = true;
        }
    ASSERT_TRUE(ok) << valor;
  }
  Janela->PageCtrl->setCurrentWidget(Janela->PageChart);
  // Both cells lie in the 2004 column, so they become one series with a point for NORTE and one
  // for SUL, not a series per row.
  EXPECT_EQ(Series(Janela->Chart->chart()), QStringList({S("2004: 400 150")}));
}

TEST_P(CubeTools, ChartsTheSelectedCells)
{
  // Declared before the settings window further down, so it is destroyed after the window that
  // holds a pointer to it.
  QChart chart;
  // Rows: LESTE, NORTE, SUL, Total; columns: 2004, 2005, Total.
  Seleciona(0, 2, 2, 2);
  BuildCubeChart(&chart, Cubo(), ctPizza, false);
  // With a single column the column title names the series and the rows name the slices. Column 2
  // is the row total: 0 + 7 = 7, 400 - 10 = 390 and 150 + 30 = 180.
  EXPECT_EQ(Series(&chart), QStringList({S("Total: LESTE=7 NORTE=390 SUL=180")}));
  Seleciona(2, 2, 0, 2);  // bottom to top: the same chart
  BuildCubeChart(&chart, Cubo(), ctPizza, false);
  EXPECT_EQ(Series(&chart), QStringList({S("Total: LESTE=7 NORTE=390 SUL=180")}));
  Seleciona(1, 1, 1, 1);  // one cell: one series of one point
  BuildCubeChart(&chart, Cubo(), ctBarras, false);
  EXPECT_EQ(Series(&chart), QStringList({S("2005: -10")}));
  Seleciona(1, 0, 2, 1);  // several columns: one series per row
  BuildCubeChart(&chart, Cubo(), ctBarrasEmpilhadas, false);
  ASSERT_EQ(chart.series().size(), 1);
  EXPECT_NE(qobject_cast<QStackedBarSeries*>(chart.series().first()), nullptr);
  EXPECT_EQ(Series(&chart), QStringList({S("NORTE: 400 -10 | SUL: 150 30")}));

  // The settings window: "Pizza" clears and disables the orthogonal view; marks shown on
  // some series only leave the marks box mixed.
  TfdChartConfig cfg;
  // Counts the rebuilds. Attaching the chart and switching to the pie must together cause exactly
  // one, so a signal that fires twice, or a build inside SetChart, shows up here.
  int montagens = 0;
  cfg.SetChart(&chart, [&] {
    ++montagens;
    BuildCubeChart(&chart, Cubo(), cfg.cbChartType->currentIndex(), cfg.chkCompleteNames->isChecked());
  });
  cfg.cbChartType->setCurrentIndex(ctPizza);
  EXPECT_EQ(montagens, 1);
  EXPECT_FALSE(cfg.chkOrthogonal->isChecked());
  EXPECT_FALSE(cfg.chkOrthogonal->isEnabled());
  // The selection is still two rows by two columns, and a pie holds one series, so NORTE and SUL
  // get a pie each. Showing labels on the first alone is what makes the marks box partially
  // checked after SyncFromChart.
  ASSERT_EQ(chart.series().size(), 2);
  qobject_cast<QPieSeries*>(chart.series()[0])->setLabelsVisible(true);
  cfg.SyncFromChart();
  EXPECT_EQ(cfg.chkMarks->checkState(), Qt::PartiallyChecked);
  cfg.cbChartType->setCurrentIndex(ctBarras);
  EXPECT_TRUE(cfg.chkOrthogonal->isEnabled());

  // The chart page follows the window's selection; with nothing built, nothing is saved.
  {
    // The builds so far went into the local chart, not the window's own, so the window still has
    // nothing to save and answers with the message.
    qxui::Script s;
    s.Answer(mrOk, S("Não existem dados carregados no gráfico!"));
    Janela->btnSaveChart->click();
  }
  Seleciona(0, 0, 2, 0);
  Janela->PageCtrl->setCurrentWidget(Janela->PageChart);
  EXPECT_TRUE(Janela->ChartLoaded);
  // LESTE has no value in 2004, and the chart plots that empty cell as 0 so that the points stay
  // aligned with their rows.
  EXPECT_EQ(Series(Janela->Chart->chart()), QStringList({S("2004: 0 400 150")}));
  Janela->Chart->resize(300, 200);
  Arquivo = Dir.filePath(S("grafico.png"));
  Janela->btnSaveChart->click();
  EXPECT_TRUE(QFile::exists(Arquivo));
}

TEST_P(CubeTools, ChartSettingsPagesRotationMarksAndLegend)
{
  QChart chart;
  TfdChartConfig cfg;
  cfg.SetChart(&chart, [&] {
    BuildCubeChart(&chart, Cubo(), cfg.cbChartType->currentIndex(), cfg.chkCompleteNames->isChecked());
  });
  QStringList paginas;
  for (int i = 0; i < cfg.PageCtrl->count(); ++i)
    paginas << cfg.PageCtrl->tabText(i);
  EXPECT_EQ(paginas, QStringList({S("Apresentação"), S("3D"), S("Legenda")}));
  EXPECT_EQ(cfg.cbZoom->currentText(), S("100"));
  EXPECT_EQ(cfg.cbLegendText->currentText(), S("Texto e Valor"));
  EXPECT_EQ(cfg.lblHorizRot->text(), S("90 graus"));
  // Orthogonal at first: no rotation; without it the bars turn; without 3D the whole panel goes.
  EXPECT_FALSE(cfg.sbHorizRot->isEnabled());
  cfg.chkOrthogonal->setChecked(false);
  EXPECT_TRUE(cfg.sbVertRot->isEnabled());
  // The label shows the position of the bar, 30, while the chart property holds another number for
  // the same setting, 300. The two are not interchangeable.
  cfg.sbHorizRot->setValue(30);
  EXPECT_EQ(cfg.lblHorizRot->text(), S("30 graus"));
  EXPECT_EQ(chart.property("qxRotation").toInt(), 300);
  cfg.chkChart3D->setChecked(false);
  EXPECT_FALSE(cfg.pnlRotation->isEnabled());
  EXPECT_FALSE(cfg.chkOrthogonal->isEnabled());
  // Turning 3D back on restores the rotation controls at once, because the orthogonal box was left
  // unchecked while it was disabled.
  cfg.chkChart3D->setChecked(true);
  EXPECT_TRUE(cfg.chkOrthogonal->isEnabled());
  EXPECT_TRUE(cfg.sbHorizRot->isEnabled());

  // One column selected, as a pie: one series; the legend text style is offered and the
  // marks follow their style; the rotation stops.
  Seleciona(0, 0, 2, 0);
  // The type change runs the rebuild callback, which reads the cube's selection at that moment.
  // This is why Seleciona comes before the index change here and in the bar and line cases below.
  cfg.cbChartType->setCurrentIndex(ctPizza);
  EXPECT_FALSE(cfg.sbHorizRot->isEnabled());
  EXPECT_EQ(chart.property("qxRotation").toInt(), 360);
  ASSERT_EQ(chart.series().size(), 1);
  EXPECT_TRUE(cfg.cbLegendText->isEnabled());
  EXPECT_FALSE(cfg.cbMarksType->isEnabled());
  cfg.chkMarks->click();
  EXPECT_TRUE(cfg.cbMarksType->isEnabled());
  auto* pizza = qobject_cast<QPieSeries*>(chart.series().first());
  ASSERT_NE(pizza, nullptr);
  // Style 1 writes the row name and the value on the slice, style 0 the value alone. The slice at
  // index 1 is NORTE, with 400 in 2004.
  cfg.cbMarksType->setCurrentIndex(1);
  EXPECT_EQ(pizza->slices()[1]->label(), S("NORTE 400"));
  cfg.cbMarksType->setCurrentIndex(0);
  EXPECT_EQ(pizza->slices()[1]->label(), S("400"));
  // Legend text and slice label are independent: the marker now reads NORTE while the slice still
  // reads 400.
  cfg.cbLegendText->setCurrentIndex(0);
  EXPECT_EQ(chart.legend()->markers(pizza).value(1)->label(), S("NORTE"));
  cfg.chkViewLegend->setChecked(false);
  EXPECT_FALSE(cfg.cbLegendText->isEnabled());
  EXPECT_FALSE(chart.legend()->isVisible());
  cfg.chkViewLegend->setChecked(true);

  // Two rows by two columns as bars: two series; the legend text goes back to plain and is
  // not offered.
  cfg.cbLegendText->setCurrentIndex(2);
  Seleciona(1, 0, 2, 1);
  cfg.cbChartType->setCurrentIndex(ctBarras);
  EXPECT_EQ(chart.series().size(), 1);  // one bar series of one set per row
  Seleciona(1, 0, 2, 1);
  cfg.cbChartType->setCurrentIndex(ctLinhas);
  // Unlike bars, which put both rows as sets into one series, lines need a series per row, and
  // with more than one the legend style is no longer offered.
  ASSERT_EQ(chart.series().size(), 2);
  EXPECT_EQ(cfg.cbLegendText->currentIndex(), 0);
  EXPECT_FALSE(cfg.cbLegendText->isEnabled());
}

TEST_P(CubeTools, FiltersTheItemsOfADimension)
{
  TfdCubeFilter f(Cubo());
  ASSERT_EQ(f.Frames.size(), 3);  // the dimensions; data fields have no frame
  TfdCubeFilterField* regiao = nullptr;
  for (TfdCubeFilterField* fr : f.Frames)
    if (fr->Field->Name() == S("REGIAO"))
      regiao = fr;
  ASSERT_NE(regiao, nullptr);
  EXPECT_EQ(regiao->lblCount->text(), S("0 valor(es) filtrado(s)"));
  EXPECT_TRUE(regiao->lblCount->styleSheet().isEmpty());
  QListWidget* l = regiao->lstItems;
  ASSERT_EQ(l->count(), 3);  // LESTE, NORTE, SUL
  // Imitates a click with modifier keys. The blocker keeps the check state change from reaching
  // the list's own handlers, and its inner scope ends before ItemClicked, so the click is handled
  // once, with the given Shift and Ctrl.
  auto marca = [&](int I, bool V, bool Shift, bool Ctrl) {
    {
      const QSignalBlocker b(l);
      l->item(I)->setCheckState(V ? Qt::Checked : Qt::Unchecked);
    }
    regiao->ItemClicked(I, Shift, Ctrl);
  };
  marca(0, false, false, false);
  EXPECT_EQ(regiao->lblCount->text(), S("1 valor(es) filtrado(s)"));
  EXPECT_FALSE(regiao->lblCount->styleSheet().isEmpty());
  Cubo()->Refresh();
  // Hiding LESTE takes its 7 out of 2005 and of the grand total: 27 - 7 = 20 and 577 - 7 = 570.
  // The 550 of 2004 stays, as LESTE has nothing there.
  EXPECT_EQ(qxtest::Grade(*Cubo()).last(), S("Total: 550 20 570"));
  // Shift: from the last click to this one, the state the last click left.
  {
    // the range takes "hidden"; the cube keeps its last visible item and says so
    qxui::Script s;
    s.Answer(mrOk, S("Não é permitido desmarcar todos os registros de uma dimensão."));
    // The last click left item 0 unchecked, so items 0 to 2 should all be hidden even though item
    // 2 itself arrives checked. That would empty the dimension, so item 1 stays visible and the
    // count stops at 2.
    marca(2, true, true, false);
  }
  EXPECT_EQ(regiao->FilteredCount(), 2);
  EXPECT_EQ(l->item(1)->checkState(), Qt::Checked);
  // Ctrl: every item takes the clicked item's state.
  marca(1, true, false, true);
  EXPECT_EQ(regiao->FilteredCount(), 0);
  // Hides one item again, so that removing the filters has something to clear.
  marca(1, false, false, false);
  f.btnRemoveFiltersClick();
  EXPECT_EQ(regiao->FilteredCount(), 0);
  Cubo()->Refresh();
  EXPECT_EQ(qxtest::Grade(*Cubo()).last(), S("Total: 550 27 577"));
}

TEST_P(CubeTools, SortsDimensionsByADataField)
{
  TfdCubeSort d(Cubo());
  ASSERT_EQ(d.Fields.size(), 3);
  int regiao = -1;
  for (int i = 0; i < d.Fields.size(); ++i)
    if (d.Fields[i].FieldName == S("REGIAO"))
      regiao = i;
  ASSERT_GE(regiao, 0);
  // A data field without an order sorts ascending; no data field, no order.
  d.SetRow(regiao, S("VALOR"), 0);
  // Order codes in these rows: 0 is none, 1 descending, 2 ascending. Here 0 passed with a field is
  // raised to 2, and below 1 passed without a field drops to 0.
  EXPECT_EQ(d.Fields[regiao].OrderType, 2);
  d.SetRow(regiao, QString(), 1);
  EXPECT_EQ(d.Fields[regiao].OrderType, 0);
  {
    qxui::Script s;
    s.Answer(mrOk, S("Selecione o campo em que a ordenação será baseada!"));
    // No base field has been chosen in the combo box yet, so applying is refused with a message.
    d.btnApply->click();
  }
  d.cbAllFields->setCurrentIndex(1);
  d.rbDesc->setChecked(true);
  d.btnApply->click();
  for (const TCubeSortRow& r : d.Fields)
    EXPECT_EQ(r.OrderType, 1) << r.FieldName.toStdString();
  // Until this call the choices are checked in the dialog's own rows; WriteBack carries them to
  // the cube fields, and Refresh then rebuilds the grid in the new order.
  d.WriteBack();
  Cubo()->Refresh();
  TDCubeField* f = Cubo()->FindField(S("REGIAO"));
  EXPECT_EQ(f->RankOrder(), DCRankDescending);
  // The rank field is kept as an index into the cube's fields, not as a name, so it is compared
  // with the index of VALOR.
  EXPECT_EQ(f->RankField(), Cubo()->IndexOfField(Cubo()->FindField(S("VALOR"))));
  const QStringList g = qxtest::Grade(*Cubo());
  // Entry 0 is the heading row. NORTE comes first in descending order because its 390 is above 180
  // for SUL and 7 for LESTE; by name LESTE would lead.
  EXPECT_TRUE(g[1].startsWith(S("NORTE"))) << g.join(u'\n').toStdString();
}

TEST_P(CubeTools, PrintSettingsGoToThePrinterFonts)
{
  auto fonte = TfdCubeConfigPrint::FontDialog;
  TfdCubeConfigPrint::FontDialog = [](QWidget*, QString& Name, int& Size, int& Style) {
    Name = S("Courier New");
    Size = 10;
    Style = fsBold | fsItalic;
    return true;
  };
  Cubo()->HeaderCaption = S("Vendas");
  Cubo()->PrinterFont = S("Arial,8");
  // The hook works the dialog while it is open, inside the click on btnConfigPrint below, and ends
  // it with btnOK. SetModalFormHook returns the hook it replaced, which is put back afterwards
  // along with the static FontDialog.
  auto gancho = SetModalFormHook([](TForm* F) {
    auto* d = qobject_cast<TfdCubeConfigPrint*>(F);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->edHeader->text(), S("Vendas"));
    EXPECT_EQ(d->lblFontStyle->text(), S("Normal"));
    d->edHeader->setText(S("Vendas por região"));
    d->btnFont->click();
    EXPECT_EQ(d->lblFontStyle->text(), S("Negrito Itálico"));
    d->btnOK->click();
  });
  Janela->btnConfigPrint->click();
  SetModalFormHook(gancho);
  TfdCubeConfigPrint::FontDialog = fonte;
  EXPECT_EQ(Cubo()->HeaderCaption, S("Vendas por região"));
  // One choice in the dialog goes to all three printer fonts, stored as text: name, size, then the
  // style words, which are left out for a plain font such as "Arial,8".
  for (const QString& f : {Cubo()->PrinterFont, Cubo()->PrinterFontTotals, Cubo()->PrinterFontHeadings})
    EXPECT_EQ(f, S("Courier New,10,bold,italic"));
  struct Caso {
    int Estilo;
    const char* Texto;
  } casos[] = {{0, "Normal"}, {fsBold, "Negrito"}, {fsItalic, "Itálico"}, {fsBold | fsItalic, "Negrito Itálico"}};
  for (const Caso& c : casos)
    EXPECT_EQ(FontStyleText(c.Estilo), S(c.Texto));
}

TEST_P(CubeTools, ExportsTheGridToASpreadsheet)
{
  Arquivo = Dir.filePath(S("vendas.xls"));
  {
    qxui::Script s;
    s.Answer(mrOk, S("Cubo exportado com sucesso!"));
    Janela->btnExportToExcel->click();
  }
  // The path chosen ended in .xls, but the file is written with the .xlsx extension, a zip package
  // whose parts are read below.
  const QString f = Dir.filePath(S("vendas.xlsx"));
  ASSERT_TRUE(QFile::exists(f));
  EXPECT_TRUE(QString::fromUtf8(qxtest::ZipEntry(f, S("xl/workbook.xml"))).contains(S("name=\"Cubo\"")));
  // Texts are kept in the shared strings part and numbers directly in the sheet, so headings and
  // values are looked for in different entries.
  const QString textos = QString::fromUtf8(qxtest::ZipEntry(f, S("xl/sharedStrings.xml")));
  for (const char* t : {"REGIAO", "2004", "Total", "NORTE", "LESTE"})
    EXPECT_TRUE(textos.contains(S(t))) << t;
  const QString planilha = QString::fromUtf8(qxtest::ZipEntry(f, S("xl/worksheets/sheet1.xml")));
  EXPECT_TRUE(planilha.contains(S("<v>390</v>")));
  EXPECT_TRUE(planilha.contains(S("<v>-10</v>")));
  EXPECT_FALSE(planilha.contains(S("r=\"B2\"")));  // LESTE had nothing in 2004: the cell is empty
}

// TEST_P bodies run only through an instantiation of their suite, so this line is needed for the
// tests above to execute.
QX_INSTANTIATE_DB_TEST(CubeTools);

}  // namespace
