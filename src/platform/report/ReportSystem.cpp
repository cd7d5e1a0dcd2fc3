/*
 * Turns a report's print events into pages of positioned text and sends those pages to a printer,
 * a PDF file or a preview. Execute drives a run: set-up, output checks, the print events, then
 * output once the last page has its footer. While the events run, Print and NewLine move a cursor
 * in inches and append items to the last page, and NewPage closes that page and opens the next.
 * RenderPage later replays the items at the device's resolution, so the printer and the PDF share
 * one layout. Paper size and unreachable edges come from the printer object, which falls back to
 * standard papers when no printer is selected.
 */
#include "ReportSystem.h"
#include "core/Exception.h"
#include <QtCore/QSaveFile>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtPrintSupport/QPageSetupDialog>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>
#include <algorithm>
#include <cmath>

namespace {

// Unreachable edge of a page when no printer says otherwise.
constexpr double SDefaultUnprintable = 0.25;

QList<QPageSize> StandardPapers()
{
  return {QPageSize(QPageSize::A4), QPageSize(QPageSize::Letter), QPageSize(QPageSize::Legal),
          QPageSize(QPageSize::A3), QPageSize(QPageSize::A5),     QPageSize(QPageSize::Executive),
          QPageSize(QPageSize::B5)};
}

// With no printer, or one that reports no sizes, the standard list stands in, so callers get at
// least one paper.
QList<QPageSize> PapersOf(const QString& Printer)
{
  if (Printer.isEmpty())
    return StandardPapers();
  QList<QPageSize> l = QPrinterInfo::printerInfo(Printer).supportedPageSizes();
  return l.isEmpty() ? StandardPapers() : l;
}

// Gives an invalid QPageSize when the printer has no paper of that name; callers test isValid()
// before they use it.
QPageSize PaperByName(const QString& Printer, const QString& Name)
{
  for (const QPageSize& p : PapersOf(Printer))
    if (p.name() == Name)
      return p;
  return QPageSize();
}

}  // namespace

// ---------------------------------------------------------------------------
// Printer

TReportPrinter::TReportPrinter()
{
  QPrinterInfo def = QPrinterInfo::defaultPrinter();
  QStringList all = Printers();
  // With no default printer the first installed one is taken; with none installed value(0) is an
  // empty name, which SelectPrinter accepts as "no printer".
  SelectPrinter(!def.isNull() ? def.printerName() : all.value(0));
}

QStringList TReportPrinter::Printers() { return QPrinterInfo::availablePrinterNames(); }

bool TReportPrinter::SelectPrinter(const QString& Name)
{
  if (Name.isEmpty()) {
    // An empty name is accepted only when the system has no printers; otherwise the current choice
    // stays.
    if (!Printers().isEmpty())
      return false;
    FName.clear();
    FPort.clear();
  } else {
    QPrinterInfo info = QPrinterInfo::printerInfo(Name);
    if (info.isNull())
      return false;
    FName = Name;
    FPort = info.location();
  }
  // The chosen paper survives a change of printer when the new one also offers it. Otherwise the
  // printer's default paper replaces it, or the first in the list when there is no valid default.
  if (!PaperNames().contains(FPaper)) {
    QPageSize def = FName.isEmpty() ? QPageSize(QPageSize::A4) : QPrinterInfo::printerInfo(FName).defaultPageSize();
    FPaper = def.isValid() ? def.name() : PaperNames().value(0);
  }
  return true;
}

QStringList TReportPrinter::PaperNames() const
{
  QStringList r;
  for (const QPageSize& p : PapersOf(FName))
    r << p.name();
  return r;
}

bool TReportPrinter::SelectPaper(const QString& Name)
{
  if (!PaperNames().contains(Name))
    return false;
  FPaper = Name;
  return true;
}

bool TReportPrinter::CanCollate() const { return !FName.isEmpty(); }

bool TReportPrinter::CanDuplex() const
{
  // One supported mode means there is nothing to choose, so duplex counts as available from two
  // modes up.
  return !FName.isEmpty() && QPrinterInfo::printerInfo(FName).supportedDuplexModes().size() > 1;
}

QSizeF TReportPrinter::PageSize() const
{
  QPageSize p = PaperByName(FName, FPaper);
  if (!p.isValid())
    p = QPageSize(QPageSize::A4);
  QSizeF s = p.size(QPageSize::Inch);
  // Paper sizes are upright, so landscape swaps the sides: Letter, 8.5 by 11 inches, becomes 11 by
  // 8.5.
  return Orientation == poLandScape ? s.transposed() : s;
}

QMarginsF TReportPrinter::Unprintable() const
{
  if (FName.isEmpty())
    return QMarginsF(SDefaultUnprintable, SDefaultUnprintable, SDefaultUnprintable, SDefaultUnprintable);
  QPrinter pr(QPrinterInfo::printerInfo(FName));
  QPageSize p = PaperByName(FName, FPaper);
  // The paper is set before the margins are read, since the minimum margins can depend on it.
  if (p.isValid())
    pr.setPageSize(p);
  QMarginsF m = pr.pageLayout().minimumMargins();
  QPageLayout::Unit u = pr.pageLayout().units();
  // The layout states its margins in its own unit, so f converts one such unit to inches: a margin
  // of 18 points becomes 18 / 72 = 0.25.
  double f = 1;
  switch (u) {
  case QPageLayout::Millimeter: f = 1 / 25.4; break;
  case QPageLayout::Point: f = 1 / 72.0; break;
  case QPageLayout::Inch: f = 1; break;
  case QPageLayout::Pica: f = 1 / 6.0; break;
  case QPageLayout::Didot: f = 0.375 / 25.4; break;
  case QPageLayout::Cicero: f = 4.5 / 25.4; break;
  }
  m = QMarginsF(m.left() * f, m.top() * f, m.right() * f, m.bottom() * f);
  // The margins were read for the upright sheet. Turned to landscape, its top becomes the left
  // edge, its right the top, its bottom the right and its left the bottom.
  if (Orientation == poLandScape)
    m = QMarginsF(m.top(), m.right(), m.bottom(), m.left());
  return m;
}

QStringList TReportPrinter::Fonts() const { return QFontDatabase::families(); }

bool TReportPrinter::ExecuteSetupDialog(QWidget* Parent)
{
  if (FName.isEmpty())
    return false;
  QPrinter pr(QPrinterInfo::printerInfo(FName));
  QPageSize p = PaperByName(FName, FPaper);
  if (p.isValid())
    pr.setPageSize(p);
  pr.setPageOrientation(Orientation == poLandScape ? QPageLayout::Landscape : QPageLayout::Portrait);
  QPageSetupDialog dlg(&pr, Parent);
  if (dlg.exec() != QDialog::Accepted)
    return false;
  // Only orientation and paper are taken back from the dialog. A paper whose name is not in
  // PaperNames() leaves the previous one selected.
  Orientation = pr.pageLayout().orientation() == QPageLayout::Landscape ? poLandScape : poPortrait;
  SelectPaper(pr.pageLayout().pageSize().name());
  return true;
}

double TReportPrinter::FromInches(double Inches) const
{
  // unInch and unUser both fall to the default and pass unchanged; ToInches mirrors this, so the
  // two stay inverse.
  switch (Units) {
  case unMM: return Inches * 25.4;
  case unCM: return Inches * 2.54;
  case unPoint: return Inches * 72;
  default: return Inches;
  }
}

double TReportPrinter::ToInches(double Value) const
{
  switch (Units) {
  case unMM: return Value / 25.4;
  case unCM: return Value / 2.54;
  case unPoint: return Value / 72;
  default: return Value;
  }
}

// ---------------------------------------------------------------------------
// Report system

TReportSystem::TReportSystem() : FFont(QStringLiteral("Courier New"), 10)
{
  // The margins start at the edges the initial printer cannot reach. SelectPrinter does not touch
  // them, so a later change of printer or orientation leaves them as they are.
  const QMarginsF u = FPrinter.Unprintable();
  Margins = u;
}

TReportSystem::~TReportSystem() = default;

bool TReportSystem::Execute()
{
  FAborted = false;
  // Reset before the set-up window, which may choose another destination; the checks below must
  // therefore come after it.
  ReportDest = DefaultDest;
  if (ShowSetup && !DoSetup())
    return false;
  if (ReportDest == rdPrinter && FPrinter.Name().isEmpty())
    throw Exception(QStringLiteral("Nenhuma impressora instalada neste computador!"));
  // The probe opens a temporary file beside the target and drops it, so an existing file keeps its
  // content until WritePdf commits.
  if (ReportDest == rdFile && PdfRenderer) {
    // the file must be writable before anything is generated
    QSaveFile probe(OutputFileName);
    if (OutputFileName.isEmpty() || !probe.open(QIODevice::WriteOnly))
      throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(OutputFileName));
    probe.cancelWriting();
  }
  DoBeforeGenerate();
  bool ok = false;
  FRunning = true;
  FPages.clear();
  FLineNum = 0;
  bool statusShown = false;
  try {
    if (ShowStatus) {
      DoStatusShow();
      statusShown = true;
    }
    if (OnBeforePrint)
      OnBeforePrint(this);
    // Pages exist only from here on, so text printed in OnBeforePrint is dropped by Print.
    StartPage();
    if (OnPrint)
      OnPrint(this);
    // Catches an Abort() made after the last printed line, before the final footer runs and
    // anything is output.
    CheckAbort();
    FInNewPage = true;
    EndPage();
    FInNewPage = false;
    if (OnAfterPrint)
      OnAfterPrint(this);
    // Generation ends here: the status window closes before output starts, and statusShown is
    // cleared so the code after the try block does not close it again.
    FRunning = false;
    if (statusShown)
      DoStatusFree();
    statusShown = false;
    switch (ReportDest) {
    // A bad page selection surfaces only now, because it is checked against the number of pages
    // generated.
    case rdPrinter: PrintPages(PagesToOutput()); break;
    case rdFile:
      if (PdfRenderer)
        WritePdf(OutputFileName, PagesToOutput());
      break;
    case rdPreview: DoPreview(); break;
    }
    ok = true;
  } catch (const EAbort&) {
    ok = false;
  } catch (...) {
    FRunning = false;
    FInNewPage = false;
    if (statusShown)
      DoStatusFree();
    DoRunEnd(false);
    throw;
  }
  FRunning = false;
  FInNewPage = false;
  if (statusShown)
    DoStatusFree();
  DoRunEnd(ok);
  return ok;
}

void TReportSystem::CheckAbort()
{
  if (FAborted)
    throw EAbort();
}

void TReportSystem::StartPage()
{
  FPages.append(TReportPage());
  // The line count and cursor are reset before the header runs, so header lines count as lines of
  // the new page.
  FLineNum = 0;
  Home();
  DoStatusUpdate(QStringLiteral("Gerando página %1").arg(FPages.size()));
  // The earlier flag is restored rather than cleared, because NewPage calls this with the flag
  // already set and keeps it set until it returns.
  const bool was = FInNewPage;
  FInNewPage = true;
  if (OnPrintHeader)
    OnPrintHeader(this);
  FInNewPage = was;
}

void TReportSystem::EndPage()
{
  if (OnPrintFooter)
    OnPrintFooter(this);
}

void TReportSystem::NewPage()
{
  CheckAbort();
  const bool was = FInNewPage;
  FInNewPage = true;
  EndPage();
  StartPage();
  FInNewPage = was;
}

void TReportSystem::Home()
{
  FX = Margins.left();
  FY = Margins.top();
}

void TReportSystem::SetFont(const QString& Name, double Size)
{
  // A new QFont starts without bold, so the current weight is carried over by hand.
  const bool bold = FFont.bold();
  FFont = QFont(Name);
  FFont.setPointSizeF(Size);
  FFont.setBold(bold);
  FFont.setStyleHint(QFont::TypeWriter);
}

void TReportSystem::SetBold(bool Value) { FFont.setBold(Value); }

double TReportSystem::TextWidth(const QString& Text) const
{
  // Text is measured on a one-pixel image of 1200 dots per inch, so positions do not depend on the
  // screen or the output device. An advance of 600 dots gives 0.5 inch.
  static QImage ref = [] {
    QImage img(1, 1, QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(1200 / 0.0254));
    img.setDotsPerMeterY(qRound(1200 / 0.0254));
    return img;
  }();
  return QFontMetricsF(FFont, &ref).horizontalAdvance(Text) / 1200.0;
}

int TReportSystem::LinesLeft() const
{
  const double room = FPrinter.PageSize().height() - Margins.bottom() - FY;
  // The small addend stops rounding from losing a line. With 10.5 inches of room at 6 lines per
  // inch the quotient should be 63, and a result just below it would otherwise give 62. A cursor
  // below the bottom margin gives 0.
  return std::max(0, int(std::floor(room / LineHeight() + 1e-6)));
}

void TReportSystem::Print(const QString& Text)
{
  CheckAbort();
  if (FPages.isEmpty())
    return;
  // An item stores its own copy of the font, so later SetFont or SetBold calls do not alter text
  // already placed.
  if (!Text.isEmpty())
    FPages.last().Items.append({FX, FY, Text, FFont});
  FX += TextWidth(Text);
}

void TReportSystem::NewLine()
{
  FX = Margins.left();
  FY += LineHeight();
  ++FLineNum;
}

void TReportSystem::PrintLn(const QString& Text)
{
  Print(Text);
  NewLine();
}

void TReportSystem::RenderPage(int Index, QPainter* Painter, double DpiX, double DpiY) const
{
  if (Index < 0 || Index >= FPages.size())
    return;
  for (const TReportItem& it : FPages.at(Index).Items) {
    Painter->setFont(it.Font);
    const QFontMetricsF fm(it.Font, Painter->device());
    // Y is the top of the line but drawText expects the baseline, so the ascent on this device is
    // added. At 600 dpi, Y = 0.25 gives 150 plus the ascent.
    Painter->drawText(QPointF(it.X * DpiX, it.Y * DpiY + fm.ascent()), it.Text);
  }
}

// Pages come out in the order written and repeats are kept: "2,2" yields page 2 twice. "R,1-4,7"
// yields 7, 4, 3, 2, 1.
QList<int> TReportSystem::ParseSelection(const QString& Text, int PageCount)
{
  const QString invalid = QStringLiteral("Seleção inválida de paginas!");
  QString s = Text.trimmed().toUpper();
  bool reverse = false;
  if (s == QLatin1String("R") || s.startsWith(QLatin1String("R,"))) {
    reverse = true;
    // Both "R" and "R," leave an empty rest, which then means all pages.
    s = s.mid(2);
  }
  QList<int> pages;
  if (s.isEmpty()) {
    if (!reverse)
      throw Exception(invalid);
    for (int i = 1; i <= PageCount; ++i)
      pages << i;
  } else {
    for (const QString& part : s.split(QLatin1Char(','))) {
      const QStringList ends = part.split(QLatin1Char('-'));
      bool ok1 = false, ok2 = false;
      int a = ends.value(0).toInt(&ok1);
      int b = ends.size() == 2 ? ends.value(1).toInt(&ok2) : a;
      if (ends.size() == 1)
        ok2 = ok1;
      // Rejects empty parts, text that is not a number, pages below 1 and falling ranges. "-3"
      // fails too, as its first half is empty.
      if (ends.size() > 2 || !ok1 || !ok2 || a < 1 || b < a)
        throw Exception(invalid);
      // Ranges are cut at the last page: with 8 pages "1-4,7,10" gives 1, 2, 3, 4, 7. A selection
      // that lies wholly past the end fails below.
      for (int i = a; i <= std::min(b, PageCount); ++i)
        pages << i;
    }
  }
  if (pages.isEmpty())
    throw Exception(invalid);
  if (reverse)
    std::reverse(pages.begin(), pages.end());
  return pages;
}

QList<int> TReportSystem::PagesToOutput() const
{
  // A printer selection takes precedence over FirstPage and LastPage, for PDF output as well.
  if (!FPrinter.Selection.isEmpty())
    return ParseSelection(FPrinter.Selection, FPages.size());
  QList<int> r;
  for (int i = std::max(1, FirstPage); i <= std::min(LastPage, int(FPages.size())); ++i)
    r << i;
  if (r.isEmpty())
    throw Exception(QStringLiteral("Não há páginas a imprimir entre as páginas %1 e %2.").arg(FirstPage).arg(LastPage));
  return r;
}

void TReportSystem::WritePdf(const QString& FileName, const QList<int>& PageNumbers) const
{
  QSaveFile file(FileName);
  if (!file.open(QIODevice::WriteOnly))
    throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(FileName));
  {
    // The writer and painter live in an inner block so the PDF is finished before commit() puts
    // the file in place. An exception on the way leaves the target unchanged.
    QPdfWriter pdf(&file);
    const int dpi = 600;
    pdf.setResolution(dpi);
    pdf.setCreator(QStringLiteral("Quarrodex EC"));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    // PageSize() already has its sides swapped for landscape, so no orientation is set on the
    // writer.
    pdf.setPageSize(QPageSize(FPrinter.PageSize(), QPageSize::Inch));
    QPainter p;
    if (!p.begin(&pdf))
      throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(FileName));
    bool first = true;
    for (int n : PageNumbers) {
      if (!first)
        pdf.newPage();
      first = false;
      RenderPage(n - 1, &p, dpi, dpi);
    }
    p.end();
  }
  if (!file.commit())
    throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(FileName));
}

void TReportSystem::PrintPages(const QList<int>& PageNumbers)
{
  if (FPrinter.Name().isEmpty())
    throw Exception(QStringLiteral("Nenhuma impressora instalada neste computador!"));
  QPrinter pr(QPrinterInfo::printerInfo(FPrinter.Name()), QPrinter::HighResolution);
  // Full-page mode puts the origin at the paper's corner, which is where item positions are
  // measured from.
  pr.setFullPage(true);
  pr.setPageSize(QPageSize(FPrinter.PageSize(), QPageSize::Inch));
  // Copies below 1 are raised to 1.
  pr.setCopyCount(std::max(1, FPrinter.Copies));
  pr.setCollateCopies(FPrinter.Collate);
  pr.setDuplex(FPrinter.Duplex == dupVertical     ? QPrinter::DuplexLongSide
               : FPrinter.Duplex == dupHorizontal ? QPrinter::DuplexShortSide
                                                  : QPrinter::DuplexNone);
  QPainter p;
  if (!p.begin(&pr))
    throw Exception(QStringLiteral("Não foi possível imprimir em \"%1\".").arg(FPrinter.Name()));
  bool first = true;
  for (int n : PageNumbers) {
    if (!first)
      pr.newPage();
    first = false;
    RenderPage(n - 1, &p, pr.resolution(), pr.resolution());
  }
  p.end();
}
