/*
 * Tests the report engine together with its set-up dialog, preview and status form. A run starts
 * in Executa, which may show the set-up dialog, then calls OnPrint to produce the lines and
 * delivers them to a file or the preview. Tests either skip the dialog by setting the report's
 * fields or operate it from a modal hook while Executa is running. Choices travel between runs in
 * the option string, Opcoes. Expected message boxes are queued in a script before the action that
 * raises them.
 */
#include "QXReportSystem.h"
#include "QtPrinters.h"
#include "UiScript.h"
#include "core/Exception.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

namespace {

// Modal forms answered by Hook for the life of the scope.
class ModalHookScope {
public:
  // Installing a hook returns the one it replaces, which the destructor puts back. Nested scopes
  // therefore unwind correctly, and a hook does not outlive the locals it captures by reference.
  explicit ModalHookScope(TModalFormHook Hook) : FPrevious(SetModalFormHook(std::move(Hook))) {}
  ~ModalHookScope() { SetModalFormHook(FPrevious); }

private:
  TModalFormHook FPrevious;
};

// The handler runs later, during Executa, so it holds copies of the pointer and the count. It is
// stored in the report it points to.
void PrintLines(TQXReportSystem* R, int Count)
{
  R->OnPrint = [R, Count](TReportSystem*) {
    for (int i = 1; i <= Count; ++i)
      R->ImprimeLinha(QStringLiteral("linha %1").arg(i));
  };
}

}  // namespace

TEST(ReportSystem, PageSelectionsAreReadOrRefused)
{
  struct Case {
    const char* Text;
    int Pages;
    QList<int> Expected;  // empty: refused
  };
  // R reverses the order: of 5 pages, R,2-3 gives 3 and 2. A range running past the end is cut, so
  // 11-20 of 12 gives 11 and 12, but a single page past the end is refused. Descending ranges,
  // empty parts and page 0 are refused as well.
  const Case cases[] = {
      {"1-4,7,10", 12, {1, 2, 3, 4, 7, 10}},
      {"R", 3, {3, 2, 1}},
      {"R,2-3", 5, {3, 2}},
      {"11-20", 12, {11, 12}},
      {"4-1", 12, {}},
      {"x", 12, {}},
      {",1", 12, {}},
      {"1,,2", 12, {}},
      {"1--2", 12, {}},
      {"", 12, {}},
      {"20", 12, {}},
      {"0-2", 12, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    if (c.Expected.isEmpty()) {
      // The exception is caught by hand because its message matters too. A wrongly accepted text
      // is reported without ending the test, so the remaining cases still run.
      try {
        TReportSystem::ParseSelection(QString::fromLatin1(c.Text), c.Pages);
        ADD_FAILURE() << "seleção aceita";
      } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "Seleção inválida de paginas!");
      }
    } else {
      EXPECT_EQ(TReportSystem::ParseSelection(QString::fromLatin1(c.Text), c.Pages), c.Expected);
    }
  }
}

TEST(QXReportSystem, LinesPerInchAndPrinterFontOfTextMode)
{
  // Pairs of font size and expected lines per inch. The steps are uneven, and neighbouring sizes
  // can share a value, as 8 and 9 do with 7.
  const int lpi[][2] = {{3, 19}, {4, 15}, {5, 12}, {6, 10}, {7, 8}, {8, 7}, {9, 7}, {10, 6}, {12, 5}, {14, 4}, {16, 4}};
  for (const auto& c : lpi)
    EXPECT_EQ(TQXReportSystem::LinhasPorPolegada(c[0]), c[1]) << c[0];

  // The flag picks 17 CPI when true and 10 CPI when false. Draft wins over Roman and Roman over
  // other fonts, whatever their place in the list. Case is ignored in the comparison, but the name
  // is returned as listed.
  const QStringList all = {"Arial", "Roman 10cpi", "Sans Serif 17cpi", "Draft 17CPI", "Roman 17CPI", "Draft 10CPI"};
  EXPECT_EQ(TQXReportSystem::FonteImpressora(all, true), "Draft 17CPI");
  EXPECT_EQ(TQXReportSystem::FonteImpressora(all, false), "Draft 10CPI");
  const QStringList noDraft = {"Sans Serif 10CPI", "Roman 10cpi", "Roman 17CPI"};
  EXPECT_EQ(TQXReportSystem::FonteImpressora(noDraft, false), "Roman 10cpi");
  EXPECT_EQ(TQXReportSystem::FonteImpressora(noDraft, true), "Roman 17CPI");
  EXPECT_EQ(TQXReportSystem::FonteImpressora({"Sans Serif 17CPI"}, true), "Sans Serif 17CPI");
  // A draft font of another pitch does not count, so the fallback font is returned.
  EXPECT_EQ(TQXReportSystem::FonteImpressora({"Arial", "Draft 12CPI"}, false), "Courier New");

  // text mode prints at 10 points, 6 lines per inch, whatever size was asked
  qxui::App();
  TQXReportSystem rs;
  rs.ShowSetup = false;
  rs.ShowStatus = false;
  rs.DefaultDest = rdFile;
  rs.ModoTexto = true;
  // Both start at zero, so the checks below also fail if the handler is not called.
  double size = 0, lines = 0;
  rs.OnPrint = [&](TReportSystem*) {
    rs.SetFonte(QStringLiteral("Arial"), 14);
    size = rs.Font().pointSizeF();
    lines = rs.LinesPerInch();
  };
  ASSERT_TRUE(rs.Executa());
  EXPECT_EQ(size, 10);
  EXPECT_EQ(lines, 6);
}

TEST(QXReportSystem, TextModeBreaksThePageWithThreeLinesLeft)
{
  qxui::App();
  // Prints exactly as many lines as the first page reports free and returns the page where the run
  // ended. Normal mode fits them all on page 1; text mode breaks while three lines are still left,
  // so the last ones go to page 2.
  auto pageOfLastLine = [](bool TextMode, int& LinesPerPage) {
    TQXReportSystem rs;
    rs.ShowSetup = false;
    rs.ShowStatus = false;
    rs.DefaultDest = rdFile;
    rs.ModoTexto = TextMode;
    rs.OnPrint = [&](TReportSystem*) {
      LinesPerPage = rs.LinesLeft();
      for (int i = 0; i < LinesPerPage; ++i)
        rs.ImprimeLinha(QStringLiteral("ação %1").arg(i));
    };
    rs.Executa();
    return rs.CurrentPage();
  };
  int plain = 0, text = 0;
  EXPECT_EQ(pageOfLastLine(false, plain), 1) << "sem modo texto a página vai até a última linha";
  EXPECT_EQ(pageOfLastLine(true, text), 2) << "em modo texto sobram três linhas";
  // Guards against a page so short that the comparison would prove little.
  EXPECT_GT(plain, 10);
}

TEST(QXReportSystem, OptionStringRoundTripsThroughTheDialog)
{
  qxui::Script script;
  QTemporaryDir dir;
  TQXReportSystem rs;
  // The handler set here serves both runs below; the second is cancelled before reaching it.
  PrintLines(&rs, 3);
  const QString name = dir.filePath(QStringLiteral("lista.txt"));
  {
    ModalHookScope hook([&](TForm* F) {
      auto* d = qobject_cast<TQXSRPSetup*>(F);
      // A failed ASSERT inside the hook leaves only the lambda, not the test, so Executa still
      // goes on and its result is checked outside.
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->PageControl->currentIndex(), 0);
      EXPECT_TRUE(d->rbVisualizar->isChecked()) << "destino padrão: visualizar";
      EXPECT_FALSE(d->edtArquivo->isEnabled());
      d->rbArquivo->setChecked(true);
      EXPECT_TRUE(d->edtArquivo->isEnabled());
      d->edtArquivo->setText(name);
      d->cbTipoArquivo->setCurrentIndex(1);
      // Changing the type replaces the extension typed before, so lista.txt becomes lista.PDF. PDF
      // output also disables the page skip option.
      d->cbTipoArquivoChange();
      EXPECT_EQ(d->edtArquivo->text(), dir.filePath("lista.PDF"));
      EXPECT_FALSE(d->ckSaltarPagina->isEnabled());
      d->ckModoTexto->setChecked(true);
      d->ckComprime->setChecked(true);
      d->edtPagInicial->setValue(1);
      d->edtPagFinal->setValue(7);
      d->edtCopias->setValue(3);
      // Size 12 is kept as the user's choice although text mode prints at 10, so the option string
      // says 12 while FontSize ends at 10.
      d->cbFonte->setCurrentText(QStringLiteral("12"));
      d->edtMargemAcima->setText(QStringLiteral("1,500"));
      d->btnOK->click();
    });
    ASSERT_TRUE(rs.Executa());
  }
  // Printer and paper names depend on the machine, so the expected start is built from the
  // report's own printer.
  const QString prefix =
      QStringLiteral("PRINTER=%1;PAPER=%2;ORIENTATION=0;").arg(rs.Printer()->Name(), rs.Printer()->Paper());
  ASSERT_TRUE(rs.Opcoes.startsWith(prefix)) << rs.Opcoes.toStdString();
  // The comparison stops at the name of the lower margin, whose value is not set by this test. The
  // upper margin keeps its decimal comma.
  EXPECT_TRUE(rs.Opcoes.contains(
      QStringLiteral(
          ";IMPRESSORA=F;VISUALIZAR=F;ARQUIVO=T;NOMEARQUIVO=%1;TIPOTXT=Adobe Acrobat "
          "(PDF);SALTARPAGINA=F;NUMCOLUNAS=132;"
          "NUMCOPIAS=3;MODOTEXTO=T;COMPRIME=T;INVERTEIMPRESSAO=F;COLLATE=F;DUPLEX=F;LIVRO=F;BLOCO=F;PAGINICIAL=1;"
          "PAGFINAL=7;FONTSIZEINDEX=12;MARGEMACIMA=1,500;MARGEMABAIXO=")
          .arg(dir.filePath("lista.PDF"))))
      << rs.Opcoes.toStdString();
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("lista.PDF")));
  EXPECT_EQ(rs.Printer()->Copies, 3);
  EXPECT_TRUE(rs.ModoTexto);
  EXPECT_EQ(rs.FontSize, 10) << "modo texto imprime em 10";

  // the next run shows the same choices
  {
    ModalHookScope hook([&](TForm* F) {
      auto* d = qobject_cast<TQXSRPSetup*>(F);
      ASSERT_NE(d, nullptr);
      EXPECT_TRUE(d->rbArquivo->isChecked());
      EXPECT_EQ(d->edtArquivo->text(), dir.filePath("lista.PDF"));
      EXPECT_EQ(d->cbTipoArquivo->currentIndex(), 1);
      EXPECT_EQ(d->edtPagFinal->value(), 7);
      EXPECT_EQ(d->edtCopias->value(), 3);
      EXPECT_TRUE(d->ckModoTexto->isChecked());
      EXPECT_TRUE(d->ckComprime->isChecked());
      EXPECT_EQ(d->cbFonte->currentText(), "12");
      EXPECT_EQ(d->edtMargemAcima->text(), "1,500");
      // The font size is hidden in text mode, yet its value of 12 has been restored.
      EXPECT_FALSE(d->cbFonte->isVisible());
      // Cancelling makes Executa return false.
      d->SetModalResult(mrCancel);
    });
    EXPECT_FALSE(rs.Executa());
  }
}

TEST(QXReportSystem, OlderFontSizeKeyAndPrinterValuesOfTheOptionString)
{
  qxui::Script script;
  TQXReportSystem rs;
  std::unique_ptr<TQXSRPSetup> d(CreateForm<TQXSRPSetup>(nullptr));
  // The dialog needs its report before Prepara. It is declared after the report, so it is also
  // destroyed before it.
  d->ReportSystem = &rs;
  d->Prepara();
  // The older key still works: 2 becomes 3, 16 becomes 15 and 12 stays 12. When both keys are
  // present the newer one decides, so 4 and 9 give 9.
  const char* cases[][2] = {{"FONTSIZE=2", "3"},
                            {"FONTSIZE=16", "15"},
                            {"FONTSIZE=12", "12"},
                            {"FONTSIZE=4;FONTSIZEINDEX=9", "9"}};
  for (const auto& c : cases) {
    d->SetOpcoes(QString::fromLatin1(c[0]));
    EXPECT_EQ(d->cbFonte->currentText(), QString::fromLatin1(c[1])) << c[0];
  }
  // unknown keys are ignored, missing ones leave their control alone
  d->edtColunas->setValue(80);
  d->SetOpcoes(QStringLiteral("XPTO=1;NUMCOPIAS=4"));
  EXPECT_EQ(d->edtColunas->value(), 80);
  EXPECT_EQ(d->edtCopias->value(), 4);
  // a printer or a paper that is not here stops the set-up
  for (const char* bad : {"PRINTER=Impressora Inexistente;", "PAPER=Papiro;"}) {
    try {
      d->SetOpcoes(QString::fromLatin1(bad));
      ADD_FAILURE() << bad;
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), "Não foi possível setar impressora!");
    }
  }
  // The orientation is applied to the report's printer at once, without waiting for OK.
  d->SetOpcoes(QStringLiteral("ORIENTATION=1"));
  EXPECT_EQ(rs.Printer()->Orientation, poLandScape);
}

TEST(QXReportSystem, DialogKeepsItsChoicesConsistent)
{
  qxui::Script script;
  TQXReportSystem rs;
  std::unique_ptr<TQXSRPSetup> d(CreateForm<TQXSRPSetup>(nullptr));
  d->ReportSystem = &rs;
  d->Prepara();
  d->rbArquivo->setChecked(true);
  d->edtArquivo->setText(QStringLiteral("/tmp/x/lista.pdf"));
  d->cbTipoArquivo->setCurrentIndex(0);
  d->cbTipoArquivoChange();
  // Only the extension is replaced; folder and base name stay.
  EXPECT_EQ(d->edtArquivo->text(), "/tmp/x/lista.TXT");
  EXPECT_EQ(d->edtColunas->value(), 132);
  // Checked while the type is text, so that the switch to PDF has something to clear.
  d->ckSaltarPagina->setChecked(true);
  d->cbTipoArquivo->setCurrentIndex(1);
  d->cbTipoArquivoChange();
  EXPECT_EQ(d->edtArquivo->text(), "/tmp/x/lista.PDF");
  EXPECT_FALSE(d->ckSaltarPagina->isChecked()) << "PDF não salta página";
  d->edtArquivo->setText(QStringLiteral("saida.txt"));
  // The link also works the other way: leaving the name field with a .txt name selects the text
  // type.
  d->edtArquivoExit();
  EXPECT_EQ(d->cbTipoArquivo->currentIndex(), 0);
  d->ckModoTexto->setChecked(true);
  d->ckComprime->setChecked(true);
  // Compression depends on text mode, so turning that off both clears and disables it.
  d->ckModoTexto->setChecked(false);
  EXPECT_FALSE(d->ckComprime->isChecked());
  EXPECT_FALSE(d->ckComprime->isEnabled());
  // margins never go below what the printer reaches
  d->edtMargemAcima->setText(QStringLiteral("0,000"));
  d->VerificaMargens();
  // The unprintable area is in inches and the field in centimetres with three decimals and a
  // comma. A top of 0.1 inch would thus be shown as 0,254.
  EXPECT_EQ(d->edtMargemAcima->text(),
            QString::number(rs.Printer()->Unprintable().top() * 2.54, 'f', 3).replace('.', ','));
  // These checks apply to machines with no printer installed and are skipped elsewhere.
  if (rs.Printer()->Name().isEmpty()) {
    EXPECT_EQ(d->lblImpressora->text(), "Nenhuma impressora instalada neste computador!");
    d->rbImpressora->setChecked(true);
    EXPECT_FALSE(d->btnOK->isEnabled());
    d->rbVisualizar->setChecked(true);
    EXPECT_TRUE(d->btnOK->isEnabled()) << "visualizar não precisa de impressora";
    script.Answer(mrOk, "Nenhuma impressora instalada neste computador!");
    d->btnConfigurar->click();
  }
}

TEST(QXReportSystem, BadChoicesKeepTheDialogOpen)
{
  qxui::Script script;
  QTemporaryDir dir;
  // An ordinary file used below as if it were a folder. Writing beneath it fails whatever rights
  // the user running the test has, which permission bits would not ensure for an administrator.
  QFile plain(dir.filePath("arquivo"));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  TQXReportSystem rs;
  PrintLines(&rs, 1);
  int printed = 0;
  rs.OnPrintLine = [&](TQXReportSystem*) { ++printed; };
  // One answer for each refused OK, in the order of the clicks in the hook.
  script.Answer(mrOk, "O nome do arquivo não foi especificado.");
  script.Answer(mrOk, "Não é possível gravar na pasta");
  script.Answer(mrOk, "A página inicial (4) é maior que a final (1).");
  script.Answer(mrOk, "Tamanho do Fonte inválido.");
  ModalHookScope hook([&](TForm* F) {
    auto* d = qobject_cast<TQXSRPSetup*>(F);
    ASSERT_NE(d, nullptr);
    d->rbArquivo->setChecked(true);
    d->edtArquivo->clear();
    d->btnOK->click();
    EXPECT_EQ(d->ModalResult(), mrNone);
    d->edtArquivo->setText(dir.filePath("arquivo/sub/lista.txt"));
    d->btnOK->click();
    EXPECT_EQ(d->ModalResult(), mrNone);
    // Each step corrects the previous mistake, so the next OK gets past that check and reaches the
    // following one.
    d->edtArquivo->setText(dir.filePath("lista.txt"));
    d->edtPagInicial->setValue(4);
    d->edtPagFinal->setValue(1);
    d->btnOK->click();
    EXPECT_EQ(d->ModalResult(), mrNone);
    // The page range is valid again, which leaves the font size as the only bad choice. The combo
    // is made editable so that a text outside its list can be entered.
    d->edtPagInicial->setValue(1);
    d->cbFonte->setEditable(true);
    d->cbFonte->setEditText(QStringLiteral("grande"));
    d->btnOK->click();
    EXPECT_EQ(d->ModalResult(), mrNone);
    d->btnCancelar->click();
  });
  // After four refusals and a cancel, no line has been printed and no file created.
  EXPECT_FALSE(rs.Executa());
  EXPECT_EQ(printed, 0);
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("lista.txt")));
}

TEST(QXReportSystem, CancelledRunLeavesNoFileBehind)
{
  qxui::Script script;
  // Text and PDF output are each tried with a new report and an empty folder.
  for (bool pdf : {false, true}) {
    SCOPED_TRACE(pdf ? "PDF" : "TXT");
    QTemporaryDir dir;
    const QString name = dir.filePath(pdf ? "lista.PDF" : "lista.txt");
    TQXReportSystem rs;
    rs.ShowSetup = false;
    // The status form stays enabled here, unlike in other tests, because its cancel button is what
    // stops the run.
    rs.DefaultDest = rdFile;
    rs.ArquivoTexto = !pdf;
    rs.PdfRenderer = pdf;
    rs.NomeArquivoTexto = name;
    rs.OutputFileName = name;
    // Declared outside the loop so that it keeps the number of the line at which printing was
    // interrupted.
    int printed = 0;
    rs.OnPrint = [&](TReportSystem*) {
      for (printed = 1; printed <= 500; ++printed) {
        rs.ImprimeLinha(QStringLiteral("linha %1").arg(printed));
        if (printed == 100) {
          ASSERT_TRUE(rs.StatusForm);
          rs.StatusForm->CancelButton->click();
        }
      }
    };
    EXPECT_FALSE(rs.Executa());
    EXPECT_EQ(printed, 101) << "a linha seguinte ao cancelamento pára o relatório";
    EXPECT_FALSE(rs.StatusForm);
    // The whole folder is listed, not just the chosen name, so a leftover temporary file would be
    // noticed too.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << "nada fica gravado";
  }
}

TEST(QXReportSystem, TextFileInAFolderThatCannotBeWrittenIsRefusedBeforePrinting)
{
  qxui::Script script;
  QTemporaryDir dir;
  // A plain file standing where the path needs a folder, so the output cannot be created.
  QFile plain(dir.filePath("arquivo"));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  for (bool pdf : {false, true}) {
    TQXReportSystem rs;
    rs.ShowSetup = false;
    rs.DefaultDest = rdFile;
    rs.ArquivoTexto = !pdf;
    rs.PdfRenderer = pdf;
    rs.NomeArquivoTexto = rs.OutputFileName = dir.filePath("arquivo/lista.txt");
    int printed = 0;
    rs.OnPrint = [&](TReportSystem*) { ++printed; };
    // Without the set-up dialog, the error reaches the caller as an exception, and it comes before
    // OnPrint has been called.
    EXPECT_THROW(rs.Executa(), Exception);
    EXPECT_EQ(printed, 0);
  }
}

TEST(QXReportSystem, PreviewNavigatesZoomsAndChecksThePageSelection)
{
  qxui::Script script;
  TQXReportSystem rs;
  rs.ShowSetup = false;
  rs.ShowStatus = false;
  rs.DefaultDest = rdPreview;
  // Enough lines for at least three pages, so the last page but one differs from the first.
  PrintLines(&rs, 200);
  bool seen = false;
  // One answer for each of the two bad selections typed below.
  script.Answer(mrOk, "Seleção inválida de paginas!");
  script.Answer(mrOk, "Seleção inválida de paginas!");
  ModalHookScope hook([&](TForm* F) {
    auto* p = qobject_cast<TQXSRPPreview*>(F);
    ASSERT_NE(p, nullptr);
    // Shows that the preview was opened; without it, a hook that was not called would let the test
    // pass unnoticed.
    seen = true;
    const int pages = rs.Pages().size();
    ASSERT_GE(pages, 3);
    EXPECT_EQ(p->lblPagina->text(), QStringLiteral("Pag. 1 de %1").arg(pages));
    EXPECT_EQ(p->Zoom(), 110);
    EXPECT_EQ(p->btnProxima->toolTip(), "Próxima página (<CTRL><PG.DOWN>)");
    // Ctrl+End goes to the last page, and the previous button then steps back by one.
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(p, &end);
    EXPECT_EQ(p->Page(), pages);
    p->btnAnterior->click();
    EXPECT_EQ(p->lblPagina->text(), QStringLiteral("Pag. %1 de %2").arg(pages - 1).arg(pages));
    p->btnAproximar->click();
    // One step of the button adds 10 to the initial 110.
    EXPECT_EQ(p->Zoom(), 120);
    // A bad selection is refused with a message and the preview stays open, so the second one can
    // be tried in the same run.
    p->edtSelecao->setText(QStringLiteral(",1"));
    p->btnImprimir->click();
    p->edtSelecao->setText(QStringLiteral("4-1"));
    p->btnImprimir->click();
    p->btnFechar->click();
  });
  // Closing the preview without printing still counts as a completed run.
  EXPECT_TRUE(rs.Executa());
  EXPECT_TRUE(seen);
}
