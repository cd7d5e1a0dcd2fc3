#include "DbFixture.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSMidas.h"
#include "QtPrinters.h"
#include "UiScript.h"
#include "db/TField.h"
#include "db/TTable.h"
#include <QtGui/QKeyEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

namespace {

// A dataset that hands out its rows in the blocks it is asked for.
class TBlockDataSet : public TDataSet {
public:
  explicit TBlockDataSet(int Rows) : FTotal(Rows)
  {
    FieldDefs()->Add("ID", ftInteger);
    FieldDefs()->Add("NOME", ftString, 20);
  }
  int Handed = 0;

protected:
  bool InternalFetch(int Max, QList<QVariantList>& Rows) override
  {
    while (Handed < FTotal && Rows.size() < Max) {
      ++Handed;
      Rows.append({Handed, QStringLiteral("N%1").arg(Handed)});
    }
    return Handed < FTotal;
  }
  void InternalClose() override
  {
    Handed = 0;
    TDataSet::InternalClose();
  }

private:
  int FTotal;
};

QString Cell(TQXSDBGrid& G, int Row, int Col) { return G.model()->data(G.model()->index(Row, Col)).toString(); }

// Rows of ID and NOME, or of NOME, CODIGO and ID when opened reordered.
class TReorderedDataSet : public TDataSet {
public:
  bool Reordered = false;

protected:
  void InternalInitFieldDefs() override
  {
    FieldDefs()->Clear();
    if (Reordered) {
      FieldDefs()->Add("NOME", ftString, 20);
      FieldDefs()->Add("CODIGO", ftInteger);
    }
    FieldDefs()->Add("ID", ftInteger);
    if (!Reordered)
      FieldDefs()->Add("NOME", ftString, 20);
  }
  bool InternalFetch(int, QList<QVariantList>& Rows) override
  {
    for (int i = 1; i <= 3; ++i)
      Rows.append(Reordered ? QVariantList{QStringLiteral("R%1").arg(i), i * 10, i}
                            : QVariantList{i, QStringLiteral("N%1").arg(i)});
    return false;
  }
};

QString Title(TQXSDBGrid& G, int Col) { return G.model()->headerData(Col, Qt::Horizontal).toString(); }

// A grid over an open block data set of the given rows.
struct TGradeEmBlocos {
  TBlockDataSet ds;
  TQXSDataSource src;
  TQXSDBGrid grid;
  explicit TGradeEmBlocos(int Rows) : ds(Rows)
  {
    ds.Open();
    src.SetDataSet(&ds);
    grid.SetDataSource(&src);
  }
};

TEST(Grid, ShowsRowsAsTheyAreFetchedAndFollowsTheDataSet)
{
  qxui::App();
  TGradeEmBlocos g(5000);
  TBlockDataSet& ds = g.ds;
  TQXSDBGrid& grid = g.grid;
  const int first = grid.model()->rowCount();
  EXPECT_GT(first, 0);
  EXPECT_LT(first, 5000);
  EXPECT_EQ(ds.Handed, first);
  EXPECT_EQ(Title(grid, 1), "NOME");
  EXPECT_EQ(Cell(grid, 0, 1), "N1");

  ASSERT_TRUE(grid.model()->canFetchMore(QModelIndex()));
  grid.model()->fetchMore(QModelIndex());
  EXPECT_GT(grid.model()->rowCount(), first);
  EXPECT_EQ(grid.model()->rowCount(), ds.LoadedRecordCount());

  // The dataset moves the grid, and the grid moves the dataset.
  ds.MoveBy(3);
  EXPECT_EQ(grid.currentIndex().row(), 3);
  grid.setCurrentIndex(grid.model()->index(7, 0));
  EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 8);
  ds.Last();
  EXPECT_EQ(grid.model()->rowCount(), 5000);
  EXPECT_EQ(Cell(grid, 4999, 0), "5000");

  // A changed value shows at once.
  ds.Edit();
  ds.FieldByName("NOME")->SetAsString("Último");
  EXPECT_EQ(Cell(grid, 4999, 1), "Último");
  ds.Cancel();
  ds.Close();
  EXPECT_EQ(grid.model()->rowCount(), 0);
}

// A column's cells follow its field by name when the data set is opened again with other
// fields, in another order, and when it changes data set.
TEST(Grid, ColumnCellsFollowTheirFieldThroughReopensAndDataSets)
{
  qxui::App();
  TReorderedDataSet ds;
  TQXSDataSource src;
  src.SetDataSet(&ds);
  TQXSDBGrid grid;
  grid.SetDataSource(&src);
  grid.AddColumn(QStringLiteral("NOME"));
  grid.AddColumn(QStringLiteral("ID"));
  ds.Open();
  EXPECT_EQ(Cell(grid, 0, 0), "N1");
  EXPECT_EQ(Cell(grid, 2, 1), "3");
  ds.Close();
  EXPECT_EQ(Cell(grid, 0, 0), QString());
  ds.Reordered = true;
  ds.Open();
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(Cell(grid, r, 0), QStringLiteral("R%1").arg(r + 1));
    EXPECT_EQ(Cell(grid, r, 1), QString::number(r + 1));
  }
  TBlockDataSet outro(2);
  outro.Open();
  src.SetDataSet(&outro);
  EXPECT_EQ(Cell(grid, 1, 0), "N2");
  EXPECT_EQ(Cell(grid, 1, 1), "2");
  src.SetDataSet(&ds);
  EXPECT_EQ(Cell(grid, 1, 0), "R2");
}

TEST(Grid, CtrlEndGoesToTheLastRecordOfRowsNotReadYet)
{
  qxui::App();
  TGradeEmBlocos g(500);
  TBlockDataSet& ds = g.ds;
  TQXSDBGrid& grid = g.grid;
  grid.resize(300, 200);
  grid.show();
  ASSERT_LT(ds.LoadedRecordCount(), 500);
  QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 500);
  EXPECT_EQ(grid.currentIndex().row(), 499);
  QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 1);
}

// A screen with room below its last row reads more rows, also when the first column is
// hidden; a full screen reads no more.
TEST(Grid, AScreenWithRoomAsksForMoreRowsWhicheverColumnsAreHidden)
{
  qxui::App();
  TGradeEmBlocos g(5000);
  TBlockDataSet& ds = g.ds;
  TQXSDBGrid& grid = g.grid;
  grid.Columns(0)->SetVisible(false);
  grid.verticalHeader()->setMinimumSectionSize(1);
  grid.verticalHeader()->setDefaultSectionSize(4);
  const int first = ds.LoadedRecordCount();
  grid.resize(300, 600);
  grid.show();
  const int rooms = grid.viewport()->height() / 4;
  ASSERT_GT(rooms, first);
  for (int i = 0; i < 10 && ds.LoadedRecordCount() < rooms; ++i)
    QCoreApplication::processEvents();
  EXPECT_GE(ds.LoadedRecordCount(), rooms);
  EXPECT_EQ(grid.model()->rowCount(), ds.LoadedRecordCount());
  EXPECT_EQ(Cell(grid, ds.LoadedRecordCount() - 1, 1), QStringLiteral("N%1").arg(ds.LoadedRecordCount()));
  const int read = ds.LoadedRecordCount();
  for (int i = 0; i < 5; ++i)
    QCoreApplication::processEvents();
  EXPECT_EQ(ds.LoadedRecordCount(), read);
  EXPECT_LT(read, 5000);
}

// A grid filled and given new titles on a page not shown lays out its titles, row titles
// and scroll range when its page shows, as a grid filled in view does.
TEST(Grid, AGridFilledOnAHiddenPageIsLaidOutWhenItShows)
{
  qxui::App();
  QTabWidget abas;
  auto* primeira = new QWidget;
  auto* segunda = new QWidget;
  abas.addTab(primeira, QStringLiteral("Um"));
  abas.addTab(segunda, QStringLiteral("Dois"));
  auto* emVista = new TQXSDBGrid(primeira);
  auto* oculta = new TQXSDBGrid(segunda);
  abas.resize(400, 300);
  abas.show();
  TBlockDataSet dsVista(500), dsOculta(500);
  TQXSDataSource srcVista, srcOculta;
  srcVista.SetDataSet(&dsVista);
  srcOculta.SetDataSet(&dsOculta);
  for (TQXSDBGrid* g : {emVista, oculta}) {
    g->AddColumns({{"ID", QStringLiteral("Código\nInterno")}, {"NOME", QStringLiteral("Nome")}});
    g->resize(380, 250);
  }
  emVista->SetDataSource(&srcVista);
  oculta->SetDataSource(&srcOculta);
  dsVista.Open();
  dsOculta.Open();
  QCoreApplication::processEvents();
  ASSERT_FALSE(oculta->isVisible());
  const auto disposicao = [](TQXSDBGrid* G) {
    return std::tuple{G->viewport()->geometry(), G->horizontalHeader()->height(), G->verticalHeader()->width(),
                      G->verticalScrollBar()->maximum(), G->model()->rowCount()};
  };
  const auto vista = disposicao(emVista);
  abas.setCurrentIndex(1);
  for (int i = 0; i < 5; ++i)
    QCoreApplication::processEvents();
  ASSERT_TRUE(oculta->isVisible());
  EXPECT_EQ(disposicao(oculta), vista);
  EXPECT_GT(oculta->horizontalHeader()->height(), 0);
  EXPECT_EQ(oculta->viewport()->geometry().top(), oculta->horizontalHeader()->height() + oculta->frameWidth());
  EXPECT_GT(oculta->verticalScrollBar()->maximum(), 0);
}

// The row titles ask for the size a plain header measures over the same rows (the first and
// the last hundred), wherever the current record is.
TEST(Grid, RowTitlesAskForTheSizeOfTheRowsTheyShow)
{
  qxui::App();
  TBlockDataSet ds(300);
  ds.Open();
  ds.Last();
  TQXSDataSource src;
  src.SetDataSet(&ds);
  TQXSDBGrid grid;
  grid.SetDataSource(&src);
  const auto medida = [&grid] {
    QHeaderView simples(Qt::Vertical);
    simples.setModel(grid.model());
    return simples.sizeHint();
  };
  ASSERT_EQ(grid.model()->rowCount(), 300);
  for (int linha : {1, 150, 250, 300}) {
    ds.SetRecNo(linha);
    EXPECT_EQ(grid.verticalHeader()->sizeHint(), medida()) << linha;
  }
  ds.SetRecNo(1);
  const QSize marcada = grid.verticalHeader()->sizeHint();
  ds.SetRecNo(150);
  EXPECT_NE(grid.verticalHeader()->sizeHint(), marcada);
}

// Counts the row titles a style measures.
class TMedidasDeLinhas : public QProxyStyle {
public:
  mutable int Medidas = 0;
  QSize sizeFromContents(ContentsType Tipo, const QStyleOption* Opcao, const QSize& Tamanho,
                         const QWidget* W) const override
  {
    if (const auto* h = qstyleoption_cast<const QStyleOptionHeader*>(Opcao);
        Tipo == CT_HeaderSection && h && h->orientation == Qt::Vertical)
      ++Medidas;
    return QProxyStyle::sizeFromContents(Tipo, Opcao, Tamanho, W);
  }
};

// The row titles, a mark or nothing, are measured once for their text, font and style, in a
// grid and in another made after it, however often the view asks; a new font or another
// style measures them again, and the sizes are those a plain header measures.
TEST(Grid, RowTitlesAreMeasuredOncePerTextFontAndStyle)
{
  qxui::App();
  TBlockDataSet ds(300);
  ds.Open();
  ds.Last();
  TQXSDataSource src;
  src.SetDataSet(&ds);
  TMedidasDeLinhas estilo, outro;
  const auto simples = [](TQXSDBGrid& G) {
    QHeaderView h(Qt::Vertical);
    h.setStyle(G.verticalHeader()->style());
    h.setFont(G.verticalHeader()->font());
    h.setModel(G.model());
    return h.sizeHint();
  };
  const struct {
    const char* Caso;
    TMedidasDeLinhas* Estilo;
    double Escala;  // of the header's font, a size no other grid here measures with
    int Medidas;  // the titles the style measures for this grid
  } casos[] = {{"primeira grade", &estilo, 1.3, 2},
               {"outra grade", &estilo, 1.3, 0},
               {"fonte maior", &estilo, 2.6, 2},
               {"fonte maior outra vez", &estilo, 2.6, 0},
               {"outro estilo", &outro, 1.3, 2}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    TQXSDBGrid grid;
    grid.verticalHeader()->setStyle(c.Estilo);
    QFont fonte = grid.verticalHeader()->font();
    fonte.setPointSizeF(fonte.pointSizeF() * c.Escala);
    grid.verticalHeader()->setFont(fonte);
    grid.SetDataSource(&src);
    ASSERT_EQ(grid.model()->rowCount(), 300);
    const int antes = c.Estilo->Medidas;
    QSize marcada, outra;
    for (int vez = 0; vez < 3; ++vez) {
      ds.SetRecNo(1);
      marcada = grid.verticalHeader()->sizeHint();
      ds.SetRecNo(150);
      outra = grid.verticalHeader()->sizeHint();
    }
    EXPECT_EQ(c.Estilo->Medidas - antes, c.Medidas);
    EXPECT_EQ(outra, simples(grid));
    ds.SetRecNo(1);
    EXPECT_EQ(marcada, simples(grid));
  }
}

TEST(Grid, SortListArithmetic)
{
  struct Case {
    const char* item;
    const char* list;
    int pos;
    const char* toggled;
  };
  const Case cases[] = {
      {"NOME", "NOME", 1, "NOME DESC"},
      {"NOME", "NOME DESC", 1, "NOME ASC"},
      {"NOME", "NOME ASC", 1, "NOME DESC"},
      {"NOME", "CODIGO;NOME", 8, "CODIGO;NOME DESC"},
      {"NOME", "CODIGO;NOME DESC;ID", 8, "CODIGO;ID"},
      {"NOME", "NOME DESC;ID", 1, "ID"},
      {"NOME", "CODIGO;NOMES", 0, "CODIGO;NOMES"},
      {"3", "3", 1, "3 DESC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    EXPECT_EQ(TQXSDBGrid::FindSortItem(c.item, c.list), c.pos);
    EXPECT_EQ(TQXSDBGrid::ToggleSortDirection(c.item, c.list), c.toggled);
  }
}

TEST(Grid, MemoColumnsDoNotSortAndACtrlClickAddsAColumn)
{
  qxui::App();
  TQXSClientDataSet ds;
  ds.FieldDefs()->Add("CODIGO", ftInteger);
  ds.FieldDefs()->Add("NOME", ftString, 20);
  ds.FieldDefs()->Add("OBS", ftMemo);
  ds.CreateDataSet();
  ds.AppendRecord({2, "Bia", "x"});
  ds.AppendRecord({1, "Ana", "y"});
  ds.AppendRecord({3, "Ana", "z"});
  ds.SetIndexFieldNames("NOME");
  TQXSDataSource src;
  src.SetDataSet(&ds);
  TQXSDBGrid grid;
  grid.SetDataSource(&src);
  grid.AddColumn("CODIGO", "Código");
  grid.AddColumn("NOME", "Nome");
  grid.AddColumn("OBS", "Obs");
  int clicks = 0;
  grid.OnTitleClick = [&](TColumn*) { ++clicks; };
  grid.SetSortColumns(true);
  EXPECT_EQ(Title(grid, 1), "Nome (1) ");
  EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));

  grid.TitleClick(2, false);
  EXPECT_EQ(grid.GetSortText(), "NOME");
  EXPECT_EQ(clicks, 0);

  grid.TitleClick(0, true);
  EXPECT_EQ(grid.GetSortText(), "NOME;CODIGO");
  EXPECT_EQ(Title(grid, 0), "Código (2) ");
  EXPECT_EQ(Title(grid, 1), "Nome (1) ");
  EXPECT_EQ(Cell(grid, 0, 0), "1");
  EXPECT_EQ(Cell(grid, 1, 0), "3");
  EXPECT_EQ(clicks, 1);

  grid.TitleClick(0, false);
  EXPECT_EQ(grid.GetSortText(), "CODIGO");
  EXPECT_EQ(Title(grid, 0), "Código (1) ");
  EXPECT_EQ(Title(grid, 1), "Nome");
  EXPECT_FALSE(grid.model()->headerData(1, Qt::Horizontal, Qt::ForegroundRole).isValid());
}

// Titles wider than the default column show whole, in the plain header and in the bold one
// of the lists, also once the sort marks lengthen them or the header's sort arrows take room
// after the columns were laid out; a width the code or the user gave is kept.
TEST(Grid, ColumnsWithoutAWidthOfTheirOwnShowTheirWholeTitle)
{
  qxui::App();
  for (const auto& [bold, arrows] : {std::pair{false, false}, {true, false}, {false, true}}) {
    SCOPED_TRACE(bold ? "bold" : arrows ? "arrows" : "plain");
    TQXSClientDataSet ds;
    ds.FieldDefs()->Add("DESCDEFAULTCONTA", ftString, 20);
    ds.FieldDefs()->Add("DESCORIGEMCONTA", ftString, 20);
    ds.FieldDefs()->Add("OBS", ftString, 20);
    ds.CreateDataSet();
    ds.AppendRecord({"Filial", "Informada", "x"});
    ds.SetIndexFieldNames("DESCORIGEMCONTA");
    TQXSDataSource src;
    src.SetDataSet(&ds);
    TQXSDBGrid grid;
    QFont font = grid.horizontalHeader()->font();
    font.setBold(bold);
    grid.horizontalHeader()->setFont(font);
    grid.AddColumn("DESCDEFAULTCONTA", "Buscar Default em");
    grid.AddColumn("DESCORIGEMCONTA", "Origem da Conta Contábil");
    grid.AddColumn("OBS", "Observações do Item Gerencial")->SetWidth(40);
    grid.setSortingEnabled(arrows);
    grid.SetDataSource(&src);
    grid.SetSortColumns(true);
    ASSERT_EQ(Title(grid, 1), "Origem da Conta Contábil (1) ");
    grid.resize(300, 150);
    grid.show();
    QCoreApplication::processEvents();
    for (int c = 0; c < 2; ++c)
      EXPECT_GE(grid.columnWidth(c), grid.horizontalHeader()->sectionSizeHint(c)) << c;
    // the section is drawn in bold when its row is selected: measured so
    QFont drawn = font;
    drawn.setBold(true);
    const int margins = 2 * grid.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid.horizontalHeader());
    for (int c = 0; c < 2; ++c)
      EXPECT_GE(grid.columnWidth(c), QFontMetrics(drawn).horizontalAdvance(Title(grid, c)) + margins) << c;
    EXPECT_EQ(grid.columnWidth(2), 40);
    EXPECT_EQ(grid.Columns(0)->Width, 0);  // fitted, not a width of its own
  }
}

// Columns added together replace the default columns and come out as when added one by one:
// the same fields, titles (the field's own when none is given) and fitted widths; a later
// group goes after them.
TEST(Grid, ColumnsAddedTogetherMatchColumnsAddedOneByOne)
{
  qxui::App();
  TQXSClientDataSet ds;
  for (const char* c : {"CODIGO", "NOME", "OBSERVACAO", "VALOR"})
    ds.FieldDefs()->Add(QString::fromLatin1(c), ftString, 20);
  ds.CreateDataSet();
  ds.AppendRecord({"1", "Ana", "x", "10"});
  ds.FieldByName("OBSERVACAO")->DisplayLabel = QStringLiteral("Observação do item");
  TQXSDataSource src;
  src.SetDataSet(&ds);
  const QList<std::pair<QString, QString>> colunas{{"NOME", "Nome do cliente ou fornecedor"},
                                                   {"OBSERVACAO", QString()},
                                                   {"CODIGO", "Cód."}};
  TQXSDBGrid juntas, umaAUma;
  for (TQXSDBGrid* g : {&juntas, &umaAUma}) {
    g->SetDataSource(&src);
    ASSERT_EQ(g->ColumnCount(), 4);  // the defaults
  }
  juntas.AddColumns(colunas);
  for (const auto& [campo, titulo] : colunas)
    umaAUma.AddColumn(campo, titulo);
  juntas.AddColumns({{"VALOR", "Valor"}});
  umaAUma.AddColumn("VALOR", "Valor");
  for (TQXSDBGrid* g : {&juntas, &umaAUma}) {
    g->resize(600, 150);
    g->show();
  }
  QCoreApplication::processEvents();
  ASSERT_EQ(juntas.ColumnCount(), 4);
  ASSERT_EQ(juntas.model()->columnCount(), 4);
  for (int c = 0; c < 4; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(juntas.Columns(c)->FieldName, umaAUma.Columns(c)->FieldName);
    EXPECT_EQ(Title(juntas, c), Title(umaAUma, c));
    EXPECT_EQ(juntas.columnWidth(c), umaAUma.columnWidth(c));
    EXPECT_GE(juntas.columnWidth(c), juntas.horizontalHeader()->sectionSizeHint(c));
  }
  EXPECT_EQ(Title(juntas, 1), "Observação do item");
  EXPECT_EQ(juntas.Columns(3)->FieldName, "VALOR");
  EXPECT_EQ(Cell(juntas, 0, 0), "Ana");
}

// A list of many columns added one by one over an open dataset: the dataset's default columns
// give way to them, and each column keeps its visibility, its own width or its title's width
// when the grid is linked again, the dataset changes, columns move and titles lengthen.
// A fitted title is measured again when its caption or the header's font changes.
TEST(Grid, AFittedTitleIsMeasuredAgainForANewCaptionOrFont)
{
  qxui::App();
  TQXSClientDataSet ds;
  ds.FieldDefs()->Add("NOME", ftString, 20);
  ds.CreateDataSet();
  ds.AppendRecord({"x"});
  TQXSDataSource src;
  src.SetDataSet(&ds);
  TQXSDBGrid grid;
  grid.AddColumn("NOME", "Nome do cliente");
  grid.SetDataSource(&src);
  const auto religa = [&] {
    src.SetDataSet(nullptr);
    src.SetDataSet(&ds);
  };
  QFont grande = grid.horizontalHeader()->font();
  grande.setPointSizeF(grande.pointSizeF() * 4);
  grid.horizontalHeader()->setFont(grande);
  religa();
  ASSERT_GT(grid.horizontalHeader()->sectionSizeHint(0), grid.horizontalHeader()->defaultSectionSize());
  EXPECT_GE(grid.columnWidth(0), grid.horizontalHeader()->sectionSizeHint(0));
  const int fonte = grid.columnWidth(0);
  grid.Columns(0)->Title.Caption = QStringLiteral("Nome do cliente ou do fornecedor");
  religa();
  EXPECT_GT(grid.columnWidth(0), fonte);
  EXPECT_GE(grid.columnWidth(0), grid.horizontalHeader()->sectionSizeHint(0));
}

// The titles' sizes are those a plain header measures over the same titles, in a grid and in
// another made after it with the same titles, with a larger header font, a title font of its
// own and the sort marks shown.
TEST(Grid, TitleSizesAreThoseAPlainHeaderMeasures)
{
  qxui::App();
  TQXSClientDataSet ds;
  ds.FieldDefs()->Add("NOME", ftString, 20);
  ds.FieldDefs()->Add("CIDADE", ftString, 20);
  ds.CreateDataSet();
  ds.AppendRecord({"x", "y"});
  TQXSDataSource src;
  src.SetDataSet(&ds);
  const struct {
    const char* Caso;
    double Escala;
    bool FonteDoTitulo, Ordem;
  } casos[] = {{"fonte do cabeçalho", 1, false, false},
               {"fonte maior", 3, false, false},
               {"fonte do título", 1, true, false},
               {"marcas de ordem", 1, false, true},
               {"fonte maior com marcas", 2, false, true}};
  for (int vez = 0; vez < 2; ++vez)
    for (const auto& c : casos) {
      SCOPED_TRACE(std::string(c.Caso) + (vez ? " (outra vez)" : ""));
      TQXSDBGrid grid;
      grid.AddColumns({{"NOME", "Nome do cliente"}, {"CIDADE", "Cidade"}});
      QFont fonte = grid.horizontalHeader()->font();
      fonte.setPointSizeF(fonte.pointSizeF() * c.Escala);
      grid.horizontalHeader()->setFont(fonte);
      if (c.FonteDoTitulo) {
        QFont propria = fonte;
        propria.setPointSizeF(fonte.pointSizeF() * 2.5);
        propria.setItalic(true);
        grid.Columns(1)->Title.Font = propria;
      }
      grid.horizontalHeader()->setSortIndicatorShown(c.Ordem);
      grid.SetDataSource(&src);
      QHeaderView simples(Qt::Horizontal);
      simples.setModel(grid.model());
      simples.setFont(fonte);
      simples.setSortIndicatorShown(c.Ordem);
      for (int i = 0; i < 2; ++i)
        EXPECT_EQ(grid.horizontalHeader()->sectionSizeHint(i), simples.sectionSizeHint(i)) << i;
      EXPECT_EQ(grid.horizontalHeader()->sizeHint().height(), simples.sizeHint().height());
    }
}

// The titles' height is that of the tallest title shown: it follows a title's font and lines
// and a hidden column, however often the view asks for it.
TEST(Grid, TitlesHeightFollowsWhatTheTitlesShow)
{
  qxui::App();
  TQXSDBGrid grid;
  grid.AddColumns({{"ID", "Código"}, {"NOME", "Nome"}, {"CIDADE", "Cidade"}});
  auto* modelo = qobject_cast<TQXSDataSetModel*>(grid.model());
  ASSERT_TRUE(modelo);
  QHeaderView* titulos = grid.horizontalHeader();
  const auto altura = [&] {
    titulos->sizeHint();  // asked twice, as the view does, the second answer the same
    return titulos->sizeHint().height();
  };
  const int base = altura();
  ASSERT_GT(base, 0);
  QFont grande = grid.TitleFont();
  grande.setPointSizeF(grande.pointSizeF() * 3);
  grid.Columns(1)->Title.Font = grande;
  modelo->TitlesChanged();
  const int comGrande = altura();
  EXPECT_GT(comGrande, base);
  grid.setColumnHidden(1, true);
  EXPECT_EQ(altura(), base);
  grid.setColumnHidden(1, false);
  EXPECT_EQ(altura(), comGrande);
  grid.Columns(1)->Title.Font = grid.TitleFont();
  modelo->TitlesChanged();
  EXPECT_EQ(altura(), base);
  grid.Columns(2)->Title.Caption = QStringLiteral("Cidade\nEstado");
  modelo->TitlesChanged();
  EXPECT_GT(altura(), base);
  grid.Columns(2)->Title.Caption = QStringLiteral("Cidade");
  modelo->TitlesChanged();
  EXPECT_EQ(altura(), base);
}

TEST(Grid, ManyColumnsKeepTheirLayoutThroughChangesAndMoves)
{
  qxui::App();
  constexpr int kColunas = 60;
  TQXSClientDataSet ds;
  for (int i = 0; i < kColunas; ++i)
    ds.FieldDefs()->Add(QStringLiteral("C%1").arg(i), ftString, 10);
  ds.CreateDataSet();
  QVariantList linha;
  for (int i = 0; i < kColunas; ++i)
    linha << QStringLiteral("v%1").arg(i);
  ds.AppendRecord(linha);
  TQXSDataSource src;
  src.SetDataSet(&ds);
  TQXSDBGrid grid;
  grid.SetDataSource(&src);
  ASSERT_EQ(grid.ColumnCount(), kColunas);  // the defaults, until columns are added
  // every third hidden, every fifth 33 wide, the others titled longer than the default width
  const auto oculta = [](int I) { return I % 3 == 1; };
  const auto larga = [](int I) { return I % 5 == 0; };
  for (int i = kColunas - 1; i >= 0; --i) {
    TColumn* c =
        grid.AddColumn(QStringLiteral("C%1").arg(i), QStringLiteral("Título bem comprido da coluna número %1").arg(i));
    c->SetVisible(!oculta(i));
    if (larga(i))
      c->SetWidth(33);
  }
  grid.resize(600, 200);
  grid.show();
  QCoreApplication::processEvents();
  const auto confere = [&](const char* Quando) {
    SCOPED_TRACE(Quando);
    ASSERT_EQ(grid.ColumnCount(), kColunas);
    ASSERT_EQ(grid.model()->columnCount(), kColunas);
    for (int c = 0; c < kColunas; ++c) {
      const int i = grid.Columns(c)->FieldName.mid(1).toInt();
      EXPECT_EQ(grid.isColumnHidden(c), oculta(i)) << c;
      EXPECT_EQ(Cell(grid, 0, c), QStringLiteral("v%1").arg(i)) << c;
      if (oculta(i))
        continue;
      if (larga(i))
        EXPECT_EQ(grid.columnWidth(c), 33) << c;
      else
        EXPECT_GE(grid.columnWidth(c), grid.horizontalHeader()->sectionSizeHint(c)) << c;
    }
  };
  confere("aberta");
  src.SetDataSet(nullptr);
  src.SetDataSet(&ds);
  ds.DisableControls();
  ds.EnableControls();
  QCoreApplication::processEvents();
  confere("religada");
  grid.Columns(2)->SetIndex(40);
  grid.MoveColumn(50, 0);
  confere("movidas");

  // a longer title widens its column; a shown column fits its title
  TColumn* c = grid.Columns(3);
  ASSERT_FALSE(oculta(c->FieldName.mid(1).toInt()) || larga(c->FieldName.mid(1).toInt()));
  const int antes = grid.columnWidth(3);
  c->Title.Caption += QStringLiteral(" e mais um bocado de título para alargar");
  grid.model()->headerDataChanged(Qt::Horizontal, 3, 3);
  EXPECT_GT(grid.columnWidth(3), antes);
  for (int i = 0; i < kColunas; ++i)
    if (grid.isColumnHidden(i) && grid.Columns(i)->Width == 0) {
      grid.Columns(i)->SetVisible(true);
      EXPECT_GE(grid.columnWidth(i), grid.horizontalHeader()->sectionSizeHint(i));
      break;
    }
}

class GridSort : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    DbTest::SetUp();
    qxui::App();
    ExecSQLCommandDB(Db, "CREATE TABLE CLI (CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40), OBS TEXT)", {});
    const char* names[] = {"Carla", "Ana", "Bia", "Ana"};
    for (int i = 0; i < 4; ++i)
      ExecSQLCommandDB(Db, "INSERT INTO CLI (CODIGO, NOME) VALUES (:C, :N)", {i + 1, QString::fromUtf8(names[i])});
    Src.SetDataSet(nullptr);
    Grid.SetDataSource(&Src);
  }

  QStringList Column(int Col)
  {
    QStringList out;
    for (int r = 0; r < Grid.model()->rowCount(); ++r)
      out << Cell(Grid, r, Col);
    return out;
  }

  bool FApp = qxui::App() != nullptr;  // before any widget
  TQXSDataSource Src;
  TQXSDBGrid Grid;
};

TEST_P(GridSort, TitleClicksOnAQueryToggleTheDirection)
{
  auto q = CreateSQLQueryDB(Db, "SELECT CODIGO, NOME FROM CLI ORDER BY NOME", {});
  q->Open();
  Src.SetDataSet(q.get());
  Grid.SetSortColumns(true);
  EXPECT_EQ(Title(Grid, 1), "NOME (1) ");
  int before = 0, after = 0;
  Grid.BeforeSort = [&](QObject*) { ++before; };
  Grid.AfterSort = [&](QObject*) { ++after; };

  struct Step {
    bool ctrl;
    int col;
    const char* sort;
    const char* title1;
    const char* title0;
  };
  const Step steps[] = {
      {false, 1, "NOME DESC", "NOME (1-)", "CODIGO"},
      {false, 1, "NOME ASC", "NOME (1) ", "CODIGO"},
      {false, 1, "NOME DESC", "NOME (1-)", "CODIGO"},
      {true, 0, "NOME DESC;CODIGO", "NOME (1-)", "CODIGO (2) "},
      {true, 0, "NOME DESC;CODIGO DESC", "NOME (1-)", "CODIGO (2-)"},
      {false, 0, "CODIGO", "NOME", "CODIGO (1) "},
  };
  for (const Step& s : steps) {
    Grid.TitleClick(s.col, s.ctrl);
    EXPECT_EQ(Grid.GetSortText(), s.sort);
    EXPECT_EQ(Title(Grid, 1), s.title1);
    EXPECT_EQ(Title(Grid, 0), s.title0);
  }
  EXPECT_EQ(before, 6);
  EXPECT_EQ(after, 6);
  EXPECT_EQ(Column(0), (QStringList{"1", "2", "3", "4"}));
  Grid.TitleClick(1, false);
  EXPECT_EQ(Column(1), (QStringList{"Ana", "Ana", "Bia", "Carla"}));
  Grid.TitleClick(1, false);
  EXPECT_EQ(Column(1), (QStringList{"Carla", "Bia", "Ana", "Ana"}));

  // A failing sort still shows the marks again.
  Grid.BeforeSort = [](QObject*) { throw Exception("falhou"); };
  EXPECT_THROW(Grid.TitleClick(0, false), Exception);
  EXPECT_TRUE(Grid.MarksShown());
  EXPECT_EQ(Title(Grid, 1), "NOME (1-)");
}

TEST_P(GridSort, ADescendingOrderWithATablePrefixIsMarkedWhateverTheCase)
{
  for (const char* order : {"C.NOME DESC", "c.nome desc"}) {
    SCOPED_TRACE(order);
    auto q = CreateSQLQueryDB(Db, QStringLiteral("SELECT C.CODIGO, C.NOME FROM CLI C ORDER BY %1").arg(order), {});
    q->Open();
    Src.SetDataSet(q.get());
    Grid.SetSortColumns(true);
    EXPECT_EQ(Title(Grid, 1).toUpper(), "NOME (1-)");
    Src.SetDataSet(nullptr);
  }
}

TEST_P(GridSort, AQueryWithoutOrderSortsByColumnNumber)
{
  auto q = CreateSQLQueryDB(Db, "SELECT CODIGO, NOME, OBS FROM CLI", {});
  q->Open();
  Src.SetDataSet(q.get());
  Grid.SetSortColumns(true);
  Grid.TitleClick(1, false);
  EXPECT_EQ(Grid.GetSortText(), "2");
  EXPECT_EQ(Title(Grid, 1), "NOME (1) ");
  Grid.TitleClick(1, false);
  EXPECT_EQ(Grid.GetSortText(), "2 DESC");
  EXPECT_EQ(Title(Grid, 1), "NOME (1-)");
  EXPECT_EQ(Cell(Grid, 0, 1), "Carla");
  Grid.TitleClick(2, false);  // a memo column
  EXPECT_EQ(Grid.GetSortText(), "2 DESC");
}

TEST_P(GridSort, TitleClicksOnATableReplaceOrRemoveColumns)
{
  TTable t;
  t.DatabaseName = AliasName;
  t.TableName = "CLI";
  t.SetIndexFieldNames("NOME;CODIGO");
  t.Open();
  Src.SetDataSet(&t);
  Grid.SetSortColumns(true);
  EXPECT_EQ(Title(Grid, 0), "CODIGO (2) ");
  Grid.TitleClick(0, true);
  EXPECT_EQ(Grid.GetSortText(), "NOME");
  EXPECT_EQ(Title(Grid, 0), "CODIGO");
  Grid.TitleClick(0, true);
  EXPECT_EQ(Grid.GetSortText(), "NOME;CODIGO");
  Grid.TitleClick(1, true);
  EXPECT_EQ(Grid.GetSortText(), "CODIGO");
  Grid.TitleClick(1, false);
  EXPECT_EQ(Grid.GetSortText(), "NOME");
  Grid.TitleClick(1, false);  // a table is not reversible
  EXPECT_EQ(Grid.GetSortText(), "NOME");
  EXPECT_EQ(Cell(Grid, 0, 0), "2");
}

QX_INSTANTIATE_DB_TEST(GridSort);

}  // namespace

namespace {

void Click(QWidget* W, QPoint At, Qt::KeyboardModifiers Mods = Qt::NoModifier)
{
  QMouseEvent press(QEvent::MouseButtonPress, At, W->mapToGlobal(At), Qt::LeftButton, Qt::LeftButton, Mods);
  QCoreApplication::sendEvent(W, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, At, W->mapToGlobal(At), Qt::LeftButton, Qt::NoButton, Mods);
  QCoreApplication::sendEvent(W, &release);
}

TEST(Grid, NewMultiSelectChangesTheSelectionOnlyOnPurpose)
{
  qxui::App();
  TQXSClientDataSet ds;
  ds.FieldDefs()->Add("CODIGO", ftInteger);
  ds.FieldDefs()->Add("NOME", ftString, 20);
  ds.CreateDataSet();
  for (int i = 1; i <= 5; ++i)
    ds.AppendRecord({i, QStringLiteral("N%1").arg(i)});
  ds.First();
  TQXSDataSource src;
  src.SetDataSet(&ds);
  TQXSDBGrid grid;
  grid.MultiSelect = true;
  grid.NewMultiSelect = true;
  grid.SetDataSource(&src);
  grid.resize(400, 300);
  grid.show();
  auto cell = [&](int Row) { return grid.visualRect(grid.model()->index(Row, 0)).center(); };
  QWidget* vp = grid.viewport();

  Click(vp, cell(2));
  EXPECT_EQ(ds.FieldByName("CODIGO")->AsInteger(), 3);
  EXPECT_TRUE(grid.SelectedRows().isEmpty());
  Click(vp, cell(1), Qt::ControlModifier);
  Click(vp, cell(3), Qt::ControlModifier);
  EXPECT_EQ(grid.SelectedRows(), (QList<int>{1, 3}));
  Click(vp, cell(4));
  EXPECT_EQ(ds.FieldByName("CODIGO")->AsInteger(), 5);
  EXPECT_EQ(grid.SelectedRows(), (QList<int>{1, 3}));
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
  QCoreApplication::sendEvent(&grid, &space);
  EXPECT_EQ(grid.SelectedRows(), (QList<int>{1, 3, 4}));
  Click(vp, cell(1), Qt::ControlModifier);
  EXPECT_EQ(grid.SelectedRows(), (QList<int>{3, 4}));

  // a double click on a row is told once, on that row, and leaves the marks alone
  QSignalSpy duplos(&grid, &QAbstractItemView::doubleClicked);
  QTest::mouseDClick(vp, Qt::LeftButton, Qt::NoModifier, cell(2));
  ASSERT_EQ(duplos.size(), 1);
  EXPECT_EQ(duplos.at(0).at(0).value<QModelIndex>().row(), 2);
  EXPECT_EQ(ds.FieldByName("CODIGO")->AsInteger(), 3);
  EXPECT_EQ(grid.SelectedRows(), (QList<int>{3, 4}));

  grid.SetSortColumns(true);
  grid.TitleClick(1, false);
  EXPECT_TRUE(grid.SelectedRows().isEmpty());
}

// A click on another row while the record cannot be posted leaves the grid on the
// record the data set is still on.
TEST(Grid, ARefusedMoveKeepsTheCurrentRowOnTheRecord)
{
  qxui::App();
  TQXSClientDataSet ds;
  ds.FieldDefs()->Add("CODIGO", ftInteger);
  ds.FieldDefs()->Add("NOME", ftString, 20, true);
  ds.CreateDataSet();
  for (int i = 1; i <= 3; ++i)
    ds.AppendRecord({i, QStringLiteral("N%1").arg(i)});
  ds.First();
  TQXSDataSource src;
  src.SetDataSet(&ds);
  TQXSDBGrid grid;
  grid.SetDataSource(&src);
  grid.resize(400, 300);
  grid.show();
  ds.Edit();
  ds.FieldByName("NOME")->Clear();
  {
    qxui::Script script;
    script.Answer(mrOk, QString::fromUtf8("deve ter um valor"));
    Click(grid.viewport(), grid.visualRect(grid.model()->index(2, 0)).center());
  }
  EXPECT_EQ(ds.State(), dsEdit);
  EXPECT_EQ(ds.FieldByName("CODIGO")->AsInteger(), 1);
  EXPECT_EQ(grid.currentIndex().row(), ds.CurrentRecordIndex());
  ds.Cancel();
}

}  // namespace

namespace {

TEST(Grid, MouseOverACellReportsItsFieldOnItsRecordOnce)
{
  qxui::App();
  TQXSClientDataSet ds;
  ds.FieldDefs()->Add("CODIGO", ftInteger);
  ds.FieldDefs()->Add("NOME", ftString, 20);
  ds.CreateDataSet();
  for (int i = 1; i <= 3; ++i)
    ds.AppendRecord({i, QStringLiteral("N%1").arg(i)});
  ds.First();
  TQXSDataSource src;
  src.SetDataSet(&ds);
  TQXSDBGrid grid;
  grid.SetDataSource(&src);
  grid.resize(400, 300);
  grid.show();
  QStringList seen;
  grid.OnMouseOverCell = [&](QObject*, TField* F) { seen << (F ? F->FieldName + u'=' + F->AsString() : QString("-")); };
  auto move = [&](QPoint At) {
    QMouseEvent e(QEvent::MouseMove, At, grid.viewport()->mapToGlobal(At), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid.viewport(), &e);
  };
  const QPoint c21 = grid.visualRect(grid.model()->index(2, 1)).center();
  move(c21);
  move(c21 + QPoint(1, 0));
  move(QPoint(390, 290));
  EXPECT_EQ(seen, (QStringList{"NOME=N3", "-"}));
  EXPECT_EQ(ds.FieldByName("CODIGO")->AsInteger(), 1);
}

}  // namespace
