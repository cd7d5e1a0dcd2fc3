#pragma once
#include <QtCore/QList>
#include <QtCore/QMarginsF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QFont>
#include <functional>
#include <memory>

class QPainter;
class QWidget;

enum TReportDest { rdPrinter, rdPreview, rdFile };
enum TPrintUnits { unInch, unMM, unCM, unPoint, unUser };
enum TReportOrientation { poPortrait = 0, poLandScape = 1 };
enum TReportDuplex { dupSimplex, dupVertical, dupHorizontal };  // long edge, short edge

// One text placed on a page: its left edge and the top of its line, in inches from
// the page's top-left corner.
struct TReportItem {
  double X = 0;
  double Y = 0;
  QString Text;
  QFont Font;
};
struct TReportPage {
  QList<TReportItem> Items;
};

// The printer a report goes to: one of the system's printers (Qt print support), or
// none when no printer is installed; then the paper list is the standard one.
class TReportPrinter {
public:
  TReportPrinter();
  static QStringList Printers();

  QString Name() const { return FName; }
  QString Port() const { return FPort; }
  // False when no installed printer has that name (an empty name: no printer).
  bool SelectPrinter(const QString& Name);
  QStringList PaperNames() const;
  QString Paper() const { return FPaper; }
  bool SelectPaper(const QString& Name);
  TReportOrientation Orientation = poPortrait;
  TPrintUnits Units = unInch;
  int Copies = 1;
  bool Collate = false;
  TReportDuplex Duplex = dupSimplex;
  bool CanCollate() const;
  bool CanDuplex() const;
  // Pages to print: empty for all, "R" for all in reverse order.
  QString Selection;
  // The page in inches, with the orientation.
  QSizeF PageSize() const;
  // The edges the printer cannot reach, in inches.
  QMarginsF Unprintable() const;
  // Font families the printer offers, in list order.
  QStringList Fonts() const;
  // The platform's printer set-up; true when confirmed.
  bool ExecuteSetupDialog(QWidget* Parent);

  // Printer units from and to inches.
  double FromInches(double Inches) const;
  double ToInches(double Value) const;

private:
  QString FName;
  QString FPort;
  QString FPaper;
};

// Report output: a report runs its print events on pages of lines (lines per inch,
// margins, automatic header and footer per page) and the pages go to the printer, to a
// preview or to a file (PDF). Descendants supply set-up, status and preview windows.
class TReportSystem {
public:
  TReportSystem();
  virtual ~TReportSystem();
  TReportSystem(const TReportSystem&) = delete;
  TReportSystem& operator=(const TReportSystem&) = delete;

  // What the user may choose.
  bool AllowPrinter = true;
  bool AllowPreview = true;
  bool AllowFile = true;
  bool AllowCopies = true;
  bool AllowCollate = true;
  bool AllowDuplex = true;
  bool AllowPrintFromPreview = true;
  bool ShowSetup = true;
  bool ShowStatus = true;
  bool ModalPreview = true;
  TReportDest DefaultDest = rdPreview;
  TReportDest ReportDest = rdPreview;
  // The file of the destination rdFile; with PdfRenderer it gets a PDF, without it
  // the engine writes nothing of its own (a descendant writes the file).
  QString OutputFileName;
  bool PdfRenderer = false;
  int FirstPage = 1;
  int LastPage = 99999;
  int PreviewZoom = 100;
  TReportPrinter* Printer() { return &FPrinter; }

  // Margins in inches.
  QMarginsF Margins;

  std::function<void(TReportSystem*Sender)> OnBeforePrint, OnPrint, OnPrintHeader, OnPrintFooter, OnAfterPrint;

  // Runs the report; false when the set-up was cancelled or the run aborted.
  bool Execute();
  // Ends a running generation: the next line printed stops it.
  void Abort() { FAborted = true; }
  bool Aborted() const { return FAborted; }
  bool Running() const { return FRunning; }

  // The engine, while the report runs.
  void SetFont(const QString& Name, double Size);
  void SetBold(bool Value);
  QFont Font() const { return FFont; }
  void SetLinesPerInch(double Value) { FLinesPerInch = Value; }
  double LinesPerInch() const { return FLinesPerInch; }
  void Print(const QString& Text);
  void PrintLn(const QString& Text = QString());
  void NewLine();
  void NewPage();
  void Home();
  int LinesLeft() const;
  int CurrentPage() const { return int(FPages.size()); }
  int LineNum() const { return FLineNum; }
  // A page is being closed or opened (footer and header running).
  bool InNewPage() const { return FInNewPage; }

  const QList<TReportPage>& Pages() const { return FPages; }
  // Draws page Index (0-based) on a device of the given resolution.
  void RenderPage(int Index, QPainter* Painter, double DpiX, double DpiY) const;
  // Pages 1 to N chosen by a selection such as "1-4,7,10" ("R," first: reversed);
  // raises "Seleção inválida de paginas!" for anything else.
  static QList<int> ParseSelection(const QString& Text, int PageCount);
  // Writes the pages (1-based) as PDF; nothing is left at FileName when it fails.
  void WritePdf(const QString& FileName, const QList<int>& PageNumbers) const;
  // Sends the pages (1-based) to the printer.
  void PrintPages(const QList<int>& PageNumbers);
  // The pages of FirstPage to LastPage, or of the printer's selection.
  QList<int> PagesToOutput() const;

protected:
  // Set-up window; false when cancelled.
  virtual bool DoSetup() { return true; }
  virtual void DoStatusShow() {}
  virtual void DoStatusUpdate(const QString&) {}
  virtual void DoStatusFree() {}
  virtual void DoPreview() {}
  // Checks the output before the report runs (raises when it cannot be written).
  virtual void DoBeforeGenerate() {}
  // The run is over: generation done and output written (Ok) or not.
  virtual void DoRunEnd(bool Ok) { (void)Ok; }

private:
  void StartPage();
  void EndPage();
  void CheckAbort();
  double LineHeight() const { return 1.0 / FLinesPerInch; }
  double TextWidth(const QString& Text) const;

  TReportPrinter FPrinter;
  QList<TReportPage> FPages;
  QFont FFont;
  double FLinesPerInch = 6;
  double FX = 0;
  double FY = 0;
  int FLineNum = 0;
  bool FInNewPage = false;
  bool FAborted = false;
  bool FRunning = false;
};
