/*
 * Prints a quick list through its real entry point, Imprime, and compares the text file or PDF it
 * leaves on disk with the rows the test inserted. Each printing test fills the table, opens a
 * query, hangs a list on a form and installs a modal hook that answers the set-up dialog. The hook
 * has to be in place before Imprime runs, because the dialog opens inside that call. Line and page
 * counts rest on the 116-column layout and on the five heading lines of a page.
 */
#include "DbFixture.h"
#include "QXReportSystem.h"
#include "QXSBDE.h"
#include "QXSFormat.h"
#include "QXSQuickList.h"
#include "QtPrinters.h"
#include "UiScript.h"
#include "db/TField.h"
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

namespace {

// Holds a modal hook for one block. The destructor puts the previous hook back even when an ASSERT
// returns early or an exception leaves the block, so a hook that refers to a test's locals does
// not outlive them.
class ModalHookScope {
public:
  // SetModalFormHook hands back the hook it replaces, so this one call both installs and saves;
  // nested scopes unwind in reverse order.
  explicit ModalHookScope(TModalFormHook Hook) : FPrevious(SetModalFormHook(std::move(Hook))) {}
  ~ModalHookScope() { SetModalFormHook(FPrevious); }

private:
  TModalFormHook FPrevious;
};

// The set-up dialog answered with a file destination.
TModalFormHook ToFile(const QString& FileName, bool Pdf, bool PageBreaks)
{
  // Captured by copy, because the hook runs after ToFile has returned. A failing ASSERT in it
  // leaves just this lambda, not the test that called Imprime.
  return [=](TForm* F) {
    auto* d = qobject_cast<TQXSRPSetup*>(F);
    ASSERT_NE(d, nullptr) << "esperava o diálogo de impressão";
    d->rbArquivo->setChecked(true);
    d->edtArquivo->setText(FileName);
    d->cbTipoArquivo->setCurrentIndex(Pdf ? 1 : 0);
    d->ckSaltarPagina->setChecked(PageBreaks);
    d->btnOK->click();
  };
}

QString Tool(const char* Name, const QStringList& Args)
{
  // A missing tool counts as a test failure, not a skip; the empty result then fails the callers'
  // text checks too.
  const QString exe = QStandardPaths::findExecutable(QString::fromLatin1(Name));
  if (exe.isEmpty()) {
    ADD_FAILURE() << Name << " não encontrado (poppler-utils)";
    return QString();
  }
  QProcess p;
  p.start(exe, Args);
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

QByteArray ReadAll(const QString& FileName)
{
  QFile f(FileName);
  // A file that cannot be opened reads as an empty one, so a missing output shows up as a failed
  // comparison.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class QuickList : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    DbTest::SetUp();
    qxui::App();
    ExecSQLCommandDB(Db,
                     "CREATE TABLE QLPRODUTO (CODIGO VARCHAR(10) NOT NULL PRIMARY KEY, NOME VARCHAR(40), "
                     "PRECO NUMERIC(15,2), DATA DATE)",
                     {});
  }
  void Insert(int Rows)
  {
    // Row 1 is made too wide for its columns: a long name and the price 1234567.89. Row n after it
    // costs n * 1.5 and is dated n - 1 days after 1 January, so row 3 is P003, 4.50, 3 January.
    // The zero-padded codes make text order equal to insertion order.
    for (int i = 1; i <= Rows; ++i)
      ExecSQLCommandDB(Db, "INSERT INTO QLPRODUTO (CODIGO, NOME, PRECO, DATA) VALUES (:C, :N, :P, :D)",
                       {QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')),
                        i == 1 ? QStringLiteral("Mármore Travertino Romano") : QStringLiteral("Granito %1").arg(i),
                        i == 1 ? 1234567.89 : i * 1.5, QDate(2026, 1, 1).addDays(i - 1)});
  }
  std::unique_ptr<TQXSQuery> Open()
  {
    return OpenSQLQueryDB(Db, "SELECT CODIGO, NOME, PRECO, DATA FROM QLPRODUTO ORDER BY CODIGO", {});
  }
  // A quick list owned by a form titled "Produtos".
  QXSQuickList* NewList(TDataSet* Data)
  {
    // A second call replaces the form and with it the earlier list, so pointers from a previous
    // NewList must not be used afterwards.
    Owner = std::make_unique<TForm>();
    Owner->SetCaption(QStringLiteral("Produtos"));
    auto* l = new QXSQuickList(Owner.get());
    l->DataSet = Data;
    l->NomeEmpresa = QStringLiteral("Pedreira Modelo - 12/12/2026 10:00:00");
    l->NumberFormat = QStringLiteral("#,##0.00");
    // Entries are a field name and a width. The blanks around CODIGO are dropped, the entry
    // without a name gives no column, and DATA without a width takes the ten characters of a date.
    l->FieldsToPrint = {QStringLiteral(" CODIGO;6 "), QStringLiteral("NOME;10"), QStringLiteral("PRECO;8"),
                        QStringLiteral(";5"), QStringLiteral("DATA")};
    return l;
  }
  QString Header(int Page) const
  {
    // The company text is cut at 91 characters and padded to 110; a blank and five places for the
    // page number bring the line to 116, the length of the rules.
    return FormatExt("%-*.*s %5d", {110, 91, QStringLiteral("Pedreira Modelo - 12/12/2026 10:00:00"), Page});
  }
  std::unique_ptr<TForm> Owner;
  QTemporaryDir Dir;
};

TEST_P(QuickList, TextFileHoldsTheHeaderAndOneCutLinePerRecord)
{
  Insert(3);
  auto q = Open();
  QXSQuickList* list = NewList(q.get());
  list->TotalizaValores = true;
  qxui::Script script;
  const QString name = Dir.filePath("produtos.txt");
  {
    ModalHookScope hook(ToFile(name, false, false));
    list->Imprime();
  }
  const QStringList lines = QString::fromLatin1(ReadAll(name)).split(QStringLiteral("\r\n"));  // Windows-1252
  // Values are cut to the column, not rounded or wrapped: 1.234.567,89 in eight places becomes
  // 1.234.56. The total is 1234567.89 + 3.00 + 4.50 = 1234575.39, which is cut to 1.234.57 in the
  // same way. The last, empty entry comes from the line break that ends the file.
  const QStringList expected = {
      Header(1),
      "Listagem - Produtos",
      "",
      "CODIGO NOME       PRECO    DATA       ",
      QString(116, '='),
      "P001   Mármore Tr 1.234.56 01/01/2026 ",
      "P002   Granito 2      3,00 02/01/2026 ",
      "P003   Granito 3      4,50 03/01/2026 ",
      QString(116, '-'),
      "Total  " + QString(11, ' ') + "1.234.57 " + QString(11, ' '),
      "",
  };
  EXPECT_EQ(lines, expected);
  EXPECT_FALSE(QString::fromLatin1(ReadAll(name)).contains('\f'));
  EXPECT_EQ(q->State(), dsBrowse);
}

TEST_P(QuickList, TextFileWithPageBreaksSeparatesPagesWithAFormFeed)
{
  // 90 records and five heading lines make 95 lines, the figure the page capacity is checked
  // against below.
  Insert(90);
  auto q = Open();
  QXSQuickList* list = NewList(q.get());
  qxui::Script script;
  const QString name = Dir.filePath("produtos.txt");
  {
    ModalHookScope hook(ToFile(name, false, true));
    list->Imprime();
  }
  TReportPrinter* printer = list->ReportSystem()->Printer();
  const double printable =
      printer->PageSize().height() - printer->Unprintable().top() - printer->Unprintable().bottom();
  // The small addition keeps a product that should be whole from being truncated to one line less
  // by floating-point error.
  const int perPage = int(printable * TQXReportSystem::LinhasPorPolegada(8) + 1e-6);
  ASSERT_LT(perPage, 95) << "a listagem deve ocupar duas páginas";

  const QString text = QString::fromLatin1(ReadAll(name));
  // The form feed comes right after the last line's text and before its line break, so the first
  // piece ends with a record and not with an empty string.
  const QStringList pages = text.split(QStringLiteral("\f\r\n"));
  ASSERT_EQ(pages.size(), 2);
  const QStringList first = pages[0].split(QStringLiteral("\r\n"));
  const QStringList second = pages[1].split(QStringLiteral("\r\n"));
  EXPECT_EQ(first.size(), perPage);
  EXPECT_EQ(first.first(), Header(1));
  // Record n stands on line n + 5 of the first page. With 80 lines a page, for example, the page
  // ends with P075 and the next one starts with P076.
  EXPECT_TRUE(
      first.last().startsWith(QStringLiteral("P%1   Granito %2").arg(perPage - 5, 3, 10, QChar('0')).arg(perPage - 5)))
      << first.last().toStdString();
  EXPECT_EQ(second.first(), Header(2));
  EXPECT_EQ(second[4], QString(116, '='));
  EXPECT_TRUE(second[5].startsWith(QStringLiteral("P%1").arg(perPage - 4, 3, 10, QChar('0'))));
  EXPECT_TRUE(second[second.size() - 2].startsWith("P090"));
  EXPECT_EQ(second.last(), "");
  // The first page has five lines that are not records; the second has six, counting the empty
  // piece after its final line break. With 80 lines a page that is 75 + 15 = 90.
  EXPECT_EQ(first.size() - 5 + second.size() - 6, 90) << "todos os registros, cada um uma vez";
}

TEST_P(QuickList, PdfHasItsPagesAndTextsAndTheSettingsStayForTheNextPrint)
{
  Insert(90);
  auto q = Open();
  QXSQuickList* list = NewList(q.get());
  qxui::Script script;
  const QString name = Dir.filePath("produtos.pdf");
  {
    ModalHookScope hook(ToFile(name, true, false));
    list->Imprime();
  }
  // The name was given with a lower-case extension, but the file is written with it in upper case;
  // the second print shows that changed name in the dialog.
  const QString pdf = Dir.filePath("produtos.PDF");
  ASSERT_TRUE(QFileInfo::exists(pdf));
  EXPECT_TRUE(ReadAll(pdf).startsWith("%PDF"));
  // Two pages are expected although the page-break box was left off: that choice does not keep a
  // PDF on one page.
  EXPECT_TRUE(Tool("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+2\\n")));
  const QString text = Tool("pdftotext", {"-layout", pdf, "-"});
  EXPECT_TRUE(text.contains("Listagem - Produtos"));
  EXPECT_TRUE(text.contains("P090"));
  EXPECT_TRUE(text.contains(QString::fromUtf8("Mármore Tr")));

  // the second print keeps the report output and its choices
  TQXReportSystem* first = list->ReportSystem();
  // Proves that the hook ran; without it the checks inside would be skipped unnoticed if no dialog
  // opened.
  bool shown = false;
  {
    ModalHookScope hook([&](TForm* F) {
      auto* d = qobject_cast<TQXSRPSetup*>(F);
      ASSERT_NE(d, nullptr);
      shown = true;
      EXPECT_TRUE(d->rbArquivo->isChecked());
      EXPECT_EQ(d->edtArquivo->text(), pdf);
      d->btnCancelar->click();
    });
    list->Imprime();
  }
  EXPECT_TRUE(shown);
  EXPECT_EQ(list->ReportSystem(), first);
}

TEST_P(QuickList, NothingIsPrintedWhileEditingOrWithoutRecords)
{
  qxui::Script script;
  // Any form that opens is a failure, and it is cancelled so that the test does not wait on it.
  // The expected warnings are answered by the script instead.
  ModalHookScope hook([](TForm* F) {
    ADD_FAILURE() << "nenhuma janela deveria abrir: " << F->objectName().toStdString();
    F->SetModalResult(mrCancel);
  });
  // Opened before the insert, so this query has no records.
  auto empty = Open();
  QXSQuickList* list = NewList(empty.get());
  script.Answer(mrOk, "Não há registros para imprimir.");
  list->Imprime();

  Insert(2);
  auto q = OpenSQLQueryDB(Db, "SELECT CODIGO, NOME, PRECO, DATA FROM QLPRODUTO ORDER BY CODIGO", {}, true);
  list->DataSet = q.get();
  q->Edit();
  script.Answer(mrOk, "O Dataset não esta em modo de pesquisa.");
  list->Imprime();
  // Editing has to end here, or the next calls would stop at the edit-mode warning and not reach
  // the field list.
  q->Cancel();

  // A width that is not a number and a field the query does not have both raise an exception.
  list->FieldsToPrint = {QStringLiteral("CODIGO;x")};
  EXPECT_THROW(list->Imprime(), Exception);
  list->FieldsToPrint = {QStringLiteral("NAOEXISTE")};
  EXPECT_THROW(list->Imprime(), Exception);
  // After four refused prints there is still no report system: it is not created until the checks
  // have passed.
  EXPECT_EQ(list->ReportSystem(), nullptr);
}

QX_INSTANTIATE_DB_TEST(QuickList);

}  // namespace
