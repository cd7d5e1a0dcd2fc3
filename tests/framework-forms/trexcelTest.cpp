/*
 * Exports grids to xlsx workbooks and reads the zipped XML back to check titles, cell types,
 * number formats and column widths. A replaceable opener stands in for the program that would show
 * the finished file, so the tests can record the path or make the opening fail. The export tests
 * run against a database table through parameterised tests; the last test covers an absent
 * spreadsheet library. Environment variables changed to force a failure are put back afterwards.
 */
#include "DbFixture.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QtPrinters.h"
#include "UiScript.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "trexcel.h"
#include "ZipEntry.h"
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMap>
#include <QtCore/QTemporaryDir>
#include <QtXml/QDomDocument>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

using qxtest::ZipEntry;

// One cell of a worksheet read back: "s" text or "n" number, its value and number format.
struct TCell {
  QString Type;
  QString Value;
  QString Format;
};

// The cells of the first worksheet by reference ("A1") and the column widths set.
struct TSheet {
  QMap<QString, TCell> Cells;
  // Keyed by column number from 1, as in the sheet XML; a column without a set width has no entry.
  QMap<int, double> Widths;
  QString Name;
};

// Resolves the indirections of the format, so that a cell carries its real text and format code
// instead of indexes into other parts.
TSheet ReadWorkbook(const QString& File)
{
  TSheet r;
  QStringList strings;
  QDomDocument shared;
  shared.setContent(ZipEntry(File, "xl/sharedStrings.xml"));
  const QDomNodeList si = shared.elementsByTagName("si");
  // Text cells hold only a position in this list, so its order must be kept.
  for (int i = 0; i < si.size(); ++i)
    strings << si.at(i).toElement().text();

  QDomDocument styles;
  styles.setContent(ZipEntry(File, "xl/styles.xml"));
  // Built-in formats are known by number alone and need no entry in styles.xml, so the ones of
  // interest are listed here; the file's own formats are added below.
  QMap<int, QString> formats = {{0, "General"}, {1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"}, {14, "m/d/yyyy"}};
  const QDomNodeList numFmts = styles.elementsByTagName("numFmt");
  for (int i = 0; i < numFmts.size(); ++i) {
    const QDomElement e = numFmts.at(i).toElement();
    formats[e.attribute("numFmtId").toInt()] = e.attribute("formatCode");
  }
  QList<int> xfs;
  // Only the xf elements inside cellXfs count, as a cell's style number is an index into that list
  // and other parts of the styles hold xf elements too.
  const QDomNodeList cellXfs = styles.elementsByTagName("cellXfs");
  if (!cellXfs.isEmpty()) {
    const QDomNodeList xf = cellXfs.at(0).toElement().elementsByTagName("xf");
    for (int i = 0; i < xf.size(); ++i)
      xfs << xf.at(i).toElement().attribute("numFmtId").toInt();
  }

  QDomDocument book;
  book.setContent(ZipEntry(File, "xl/workbook.xml"));
  r.Name = book.elementsByTagName("sheet").at(0).toElement().attribute("name");

  QDomDocument sheet;
  sheet.setContent(ZipEntry(File, "xl/worksheets/sheet1.xml"));
  const QDomNodeList cells = sheet.elementsByTagName("c");
  for (int i = 0; i < cells.size(); ++i) {
    const QDomElement c = cells.at(i).toElement();
    TCell cell;
    // A cell without a type attribute is a number.
    cell.Type = c.attribute("t", "n");
    const QString v = c.firstChildElement("v").text();
    cell.Value = cell.Type == "s" ? strings.value(v.toInt()) : v;
    // Goes from the cell's style index to a format number and then to its code. A missing style
    // means index 0, and an index beyond the list gives format 0, General.
    cell.Format = formats.value(xfs.value(c.attribute("s", "0").toInt()));
    r.Cells[c.attribute("r")] = cell;
  }
  const QDomNodeList cols = sheet.elementsByTagName("col");
  for (int i = 0; i < cols.size(); ++i) {
    const QDomElement e = cols.at(i).toElement();
    // One col element may cover a range: min 2 and max 4 set the width of columns 2, 3 and 4.
    for (int n = e.attribute("min").toInt(); n <= e.attribute("max").toInt(); ++n)
      r.Widths[n] = e.attribute("width").toDouble();
  }
  return r;
}

class OpenerScope {
public:
  // Setting an opener returns the previous one, which the destructor restores, so scopes can be
  // nested and unwind in reverse order.
  explicit OpenerScope(TAbrePlanilha Opener) : FPrevious(SetAbrePlanilha(std::move(Opener))) {}
  ~OpenerScope() { SetAbrePlanilha(FPrevious); }

private:
  TAbrePlanilha FPrevious;
};

class ExcelExport : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    DbTest::SetUp();
    // The tests create a grid, and a widget needs the application object first.
    qxui::App();
    ExecSQLCommandDB(Db,
                     "CREATE TABLE XLPEDRA (CODIGO VARCHAR(10) NOT NULL PRIMARY KEY, NOME VARCHAR(40), "
                     "PRECO NUMERIC(15,2), PESO FLOAT, QTD INTEGER, DATA DATE, OBS VARCHAR(20))",
                     {});
  }
  std::unique_ptr<TQXSQuery> Open()
  {
    return OpenSQLQueryDB(Db, "SELECT CODIGO, NOME, PRECO, PESO, QTD, DATA, OBS FROM XLPEDRA ORDER BY CODIGO", {});
  }
};

TEST_P(ExcelExport, WorkbookHoldsTitlesAndTypedCellsOfTheVisibleColumns)
{
  // The code has leading zeros, which would be lost if the cell were written as a number.
  ExecSQLCommandDB(Db, "INSERT INTO XLPEDRA VALUES ('00123', 'Granito São Gabriel', 1234.5, 2.75, 3, :D, 'oculto')",
                   {QDate(2026, 3, 4)});
  ExecSQLCommandDB(Db, "INSERT INTO XLPEDRA (CODIGO, NOME) VALUES ('00124', NULL)", {});
  auto q = Open();
  TQXSDataSource src;
  src.SetDataSet(q.get());
  TQXSDBGrid grid;
  grid.SetDataSource(&src);
  ASSERT_EQ(grid.ColumnCount(), 7);
  grid.Columns(6)->SetVisible(false);
  // Starts away from the first row, so the test shows that the export covers all rows and ends on
  // record 1.
  q->Last();

  QString opened;
  OpenerScope opener([&](const QString& F) { opened = F; });
  const QString file = ExportaGridExcel(&grid, "Pedras", "Quarrodex");
  ASSERT_FALSE(file.isEmpty());
  EXPECT_EQ(opened, file);
  EXPECT_EQ(q->RecNo(), 1) << "volta ao primeiro registro";
  EXPECT_FALSE(q->ControlsDisabled());

  const TSheet s = ReadWorkbook(file);
  // Removed before the checks, so a failed one does not leave the file behind.
  QFile::remove(file);
  EXPECT_EQ(s.Name, "TRIVAX");
  EXPECT_TRUE(s.Cells["A1"].Value.startsWith("Quarrodex - ")) << s.Cells["A1"].Value.toStdString();
  EXPECT_EQ(s.Cells["A2"].Value, "Listagem - Pedras");
  // Pairs of cell and expected title, hence the loop in steps of two.
  const char* titles[] = {"A4", "CODIGO", "B4", "NOME", "C4", "PRECO", "D4", "PESO", "E4", "QTD", "F4", "DATA"};
  for (int i = 0; i < 12; i += 2)
    EXPECT_EQ(s.Cells[titles[i]].Value, titles[i + 1]);
  EXPECT_FALSE(s.Cells.contains("G4")) << "coluna oculta não vai para a planilha";

  struct Case {
    const char* Ref;
    const char* Type;
    QString Value;
    const char* Format;
  };
  // Titles are on row 4 and data starts on row 6. Dates are stored as days counted from 30
  // December 1899, so 4 March 2026 is the number 46085 and only the format makes it a date.
  const Case cases[] = {
      {"A6", "s", "00123", "General"},
      {"B6", "s", QString::fromUtf8("Granito São Gabriel"), "General"},
      {"C6", "n", "1234.5", "#,##0.00"},
      {"D6", "n", "2.75", "General"},
      {"E6", "n", "3", "0"},
      {"F6", "n", QString::number(QDate(1899, 12, 30).daysTo(QDate(2026, 3, 4))), "dd/mm/yyyy"},
      {"A7", "s", "00124", "General"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Ref);
    ASSERT_TRUE(s.Cells.contains(c.Ref));
    EXPECT_EQ(s.Cells[c.Ref].Type, c.Type);
    EXPECT_EQ(s.Cells[c.Ref].Value, c.Value);
    EXPECT_EQ(s.Cells[c.Ref].Format, c.Format);
  }
  EXPECT_FALSE(s.Cells.contains("B7")) << "nulo fica vazio";
  EXPECT_FALSE(s.Cells.contains("G6"));
  EXPECT_FALSE(s.Widths.contains(1)) << "a primeira coluna guarda sua largura";
  for (int col = 2; col <= 6; ++col)
    EXPECT_TRUE(s.Widths.contains(col)) << col;
  // "Granito São Gabriel" has 19 characters, so the column must be at least that wide.
  EXPECT_GE(s.Widths.value(2), 19) << "largura do texto mais longo";
}

TEST_P(ExcelExport, EmptyGridWritesNothingAndAFailureSaysWhy)
{
  auto q = Open();
  TQXSDataSource src;
  src.SetDataSet(q.get());
  TQXSDBGrid grid;
  grid.SetDataSource(&src);
  bool opened = false;
  OpenerScope opener([&](const QString&) { opened = true; });
  // Without rows there is no file: the result is an empty string and the opener is not called.
  EXPECT_EQ(ExportaGridExcel(&grid, "Pedras", "Quarrodex"), "");
  EXPECT_FALSE(opened);

  ExecSQLCommandDB(Db, "INSERT INTO XLPEDRA (CODIGO, NOME) VALUES ('1', 'A')", {});
  q = Open();
  src.SetDataSet(q.get());
  // the temporary folder is a plain file: nothing can be written there
  QTemporaryDir dir;
  QFile plain(dir.filePath("arquivo"));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  // A null result means that the variable was not set, which differs from empty; it decides below
  // between unsetting and restoring.
  const QByteArray old = qgetenv("TMPDIR");
  qputenv("TMPDIR", dir.filePath("arquivo").toUtf8());
  try {
    ExportaGridExcel(&grid, "Pedras", "Quarrodex");
    ADD_FAILURE() << "exportou";
  } catch (const Exception& E) {
    EXPECT_TRUE(E.Message().startsWith("Não foi possível realizar a exportação!\rMensagem de Erro : "));
    EXPECT_TRUE(E.Message().contains("Mensagem de Erro : Não é possível gravar na pasta")) << E.Message().toStdString();
  }
  if (old.isNull())
    qunsetenv("TMPDIR");
  else
    qputenv("TMPDIR", old);
  EXPECT_FALSE(opened);
  // The controls must be enabled again even when the export ends in an exception.
  EXPECT_FALSE(q->ControlsDisabled());

  // written, but no program of the computer opens it: the message says where it is
  OpenerScope semPrograma([](const QString& F) { throw Exception("Não foi possível abrir a planilha " + F); });
  try {
    ExportaGridExcel(&grid, "Pedras", "Quarrodex");
    ADD_FAILURE() << "abriu";
  } catch (const Exception& E) {
    const QString prefixo = "A planilha foi gravada em \"";
    ASSERT_TRUE(E.Message().startsWith(prefixo)) << E.Message().toStdString();
    // Takes the text between the prefix, which ends in a quote, and the next quote; that is the
    // path of the written file.
    const QString gravada = E.Message().mid(prefixo.size()).section('"', 0, 0);
    EXPECT_TRUE(QFileInfo::exists(gravada));
    // The export keeps the file when opening fails, so the test has to delete it.
    QFile::remove(gravada);
    EXPECT_TRUE(E.Message().endsWith("\", mas nenhum programa deste computador a abriu."));
  }
  EXPECT_FALSE(q->ControlsDisabled());
}

// Parameterised tests run only once they are instantiated.
QX_INSTANTIATE_DB_TEST(ExcelExport);

TEST(SpreadsheetLibrary, AbsentLibraryLeavesTheCompanyCallsQuietAndSaysSoWhenOpened)
{
  QTemporaryDir root;
  const QByteArray old = qgetenv("QX_ROOT");
  // An empty folder as root means that the library cannot be found.
  qputenv("QX_ROOT", root.path().toUtf8());
  EXPECT_FALSE(PlanilhaCarregada());
  // Start and finish do nothing visible without the library; only the call to open it reports the
  // absence.
  EXPECT_NO_THROW(IniciaPlanilha(nullptr, nullptr, "T", "mestre", 1));
  EXPECT_NO_THROW(FinalizaPlanilha());
  try {
    ExecutaPlanilha();
    ADD_FAILURE() << "abriu";
  } catch (const Exception& E) {
    EXPECT_TRUE(E.Message().startsWith("A biblioteca de planilhas não foi encontrada")) << E.Message().toStdString();
  }
  if (old.isNull())
    qunsetenv("QX_ROOT");
  else
    qputenv("QX_ROOT", old);
}

}  // namespace
