/*
 * Runs a report and sends its text either to the page engine or to a plain text file. Executa
 * starts the run; DoBeforeGenerate opens the text writer and wraps the caller's header, footer and
 * after-print events, and DoRunEnd puts them back. Report code prints through Imprime and
 * ImprimeLinha, which break pages and raise EAbort once the run is aborted. The set-up, status and
 * preview windows sit in QPointers, which turn null when a window is deleted elsewhere.
 */
#include "QXReportSystem.h"
#include "QXSFormat.h"
#include "core/Ansi.h"
#include "core/Exception.h"
#include "ui/Forms.h"
#include <QtCore/QSaveFile>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#if defined(__i386__) || defined(__x86_64__)
#include <fpu_control.h>
#endif

namespace {

// The floating-point control word of a report run (all exceptions masked, 64-bit
// precision); the previous one comes back however the run ends.
class TFpuGuard {
public:
  // The caller's control word is read before the new one is loaded. On processors other than x86
  // the guard does nothing.
  TFpuGuard()
  {
#if defined(__i386__) || defined(__x86_64__)
    _FPU_GETCW(FOld);
    fpu_control_t cw = 0x133F;
    _FPU_SETCW(cw);
#endif
  }
  ~TFpuGuard()
  {
#if defined(__i386__) || defined(__x86_64__)
    _FPU_SETCW(FOld);
#endif
  }

private:
#if defined(__i386__) || defined(__x86_64__)
  fpu_control_t FOld = 0;
#endif
};

QString IOErrorText(const QString& FileName, const QString& Reason)
{
  return QStringLiteral("Erro ao gravar o arquivo \"%1\": %2").arg(FileName, Reason);
}

}  // namespace

// ---------------------------------------------------------------------------
// TPrintText

TPrintText::TPrintText(const QString& FileName) : FFile(std::make_unique<QSaveFile>(FileName)), FFileName(FileName)
{
  if (FileName.isEmpty() || !FFile->open(QIODevice::WriteOnly))
    throw Exception(IOErrorText(FileName, FileName.isEmpty() ? QStringLiteral("nome vazio") : FFile->errorString()));
}

TPrintText::~TPrintText()
{
  if (FFile && FFile->isOpen())
    FFile->cancelWriting();
}

void TPrintText::Write(const QString& Text)
{
  if (!FFile || !FFile->isOpen())
    throw Exception(IOErrorText(FFileName, QStringLiteral("arquivo fechado")));
  const QByteArray bytes = ToWindows1252(Text);
  if (FFile->write(bytes) != bytes.size())
    throw Exception(IOErrorText(FFileName, FFile->errorString()));
}

void TPrintText::EscreveLinha(const QString& Text) { Write(Text + QStringLiteral("\r\n")); }

void TPrintText::Escreve(const QString& Text)
{
  Write(Text);
  // The flush only reaches QSaveFile's temporary file; the target is replaced at commit.
  FFile->flush();
}

void TPrintText::Close()
{
  if (!FFile || !FFile->isOpen())
    return;
  // A commit also closes the file, so a second Close returns above and a later Write raises an
  // error.
  if (!FFile->commit())
    throw Exception(IOErrorText(FFileName, FFile->errorString()));
}

// ---------------------------------------------------------------------------
// TQXReportSystem

TQXReportSystem::TQXReportSystem()
{
  PdfRenderer = false;
  SetLinesPerInch(LinhasPorPolegada(FontSize));
}

TQXReportSystem::~TQXReportSystem()
{
  delete SetupForm.data();
  delete StatusForm.data();
  delete PreviewForm.data();
}

int TQXReportSystem::LinhasPorPolegada(int Size)
{
  // Entry 0 belongs to size 3 and entry 13 to size 16; size 8 reads entry 5, 7 lines per inch.
  // Sizes outside the range take the nearest end.
  static const int lpi[] = {19, 15, 12, 10, 8, 7, 7, 6, 6, 5, 5, 4, 4, 4};
  if (Size < 3)
    return lpi[0];
  if (Size > 16)
    return lpi[13];
  return lpi[Size - 3];
}

QString TQXReportSystem::FonteImpressora(const QStringList& Fonts, bool Comprime)
{
  const QString pitch = Comprime ? QStringLiteral("17CPI") : QStringLiteral("10CPI");
  // The kind is the outer loop, so a DRAFT font wins even when a ROMAN one stands earlier in the
  // list.
  for (const char* kind : {"DRAFT", "ROMAN", "SANS SERIF"})
    for (const QString& f : Fonts) {
      const QString u = f.toUpper();
      if (u.contains(QLatin1String(kind)) && u.contains(pitch))
        return f;
    }
  return QStringLiteral("Courier New");
}

// Both local guards undo their work when Execute throws too: first the cursor is reset, then the
// floating-point control word comes back.
bool TQXReportSystem::Executa()
{
  PreviewZoom = 110;
  TFpuGuard fpu;
  struct TCursorReset {
    ~TCursorReset() { Screen->SetCursor(crDefault); }
  } cursor;
  return Execute();
}

void TQXReportSystem::SetFonte(const QString& Name, int Size)
{
  if (ArquivoTexto && !SaltarPagina)
    return;
  // FontName keeps the requested name even when a printer-resident font is set below, so the page
  // header can call SetFonte again with the same arguments.
  FontName = Name;
  FontSize = ModoTexto ? 10 : Size;
  if (ModoTexto && ReportDest == rdPrinter)
    SetFont(FonteImpressora(Printer()->Fonts(), Comprimido), 10);
  else
    SetFont(FontName, FontSize);
  SetLinesPerInch(LinhasPorPolegada(FontSize));
}

void TQXReportSystem::Imprime(const QString& Text)
{
  if (Aborted())
    throw EAbort();
  if (ArquivoTexto) {
    if (FPrintText)
      FPrintText->Escreve(Text);
  } else {
    const QString t = ModoTexto ? RemoveAcentos(Text) : Text;
    // Text mode keeps three lines free at the foot: with 3 left, the text goes to a new page. The
    // InNewPage test avoids breaking a page that has just begun.
    const int reserve = ModoTexto ? 3 : 0;
    if (LinesLeft() <= reserve && !InNewPage())
      NewPage();
    Print(t);
  }
  if (OnPrintLine && !FInPrintLine) {
    // The handler may itself call Imprime; the flag stops it from being raised inside itself. It
    // must be cleared on an exception too, or the event would stay silent from then on.
    FInPrintLine = true;
    try {
      OnPrintLine(this);
    } catch (...) {
      FInPrintLine = false;
      throw;
    }
    FInPrintLine = false;
  }
}

void TQXReportSystem::ImprimeLinha(const QString& Text)
{
  if (!ArquivoTexto) {
    Imprime(Text);
    NewLine();
    return;
  }
  if (Aborted())
    throw EAbort();
  if (!FPrintText)
    return;
  if (!SaltarPagina) {
    FPrintText->EscreveLinha(Text);
    return;
  }
  if (LinesLeft() == 0 && InNewPage())
    FPrintText->EscreveLinha(QString());
  FPrintText->Escreve(Text);
  NewLine();
  // The last line of a page gets no line end here, because the footer event writes a form feed
  // with CR LF after it. Other lines get theirs below.
  if (LinesLeft() == 0 && !InNewPage())
    NewPage();
  else if (LinesLeft() > 0)
    FPrintText->EscreveLinha(QString());
}

void TQXReportSystem::NovaPagina()
{
  if (ArquivoTexto && !SaltarPagina)
    return;
  NewPage();
}

void TQXReportSystem::SetNegrito(bool On)
{
  Negrito = On;
  if (ArquivoTexto)
    return;
  if (ModoTexto && ReportDest == rdPrinter)
    return;
  SetBold(On);
}

void TQXReportSystem::AjustaMargens()
{
  const QMarginsF u = Printer()->Unprintable();
  // Half of the right edge is moved to the left: edges of 0.25 and 0.20 give minimums of 0.35 left
  // and 0.10 right. OldMargens takes these minimums as they are; otherwise they only raise smaller
  // margins.
  const QMarginsF min(u.left() + u.right() / 2, u.top(), u.right() / 2, u.bottom());
  if (OldMargens)
    Margins = min;
  else
    Margins = QMarginsF(std::max(Margins.left(), min.left()), std::max(Margins.top(), min.top()),
                        std::max(Margins.right(), min.right()), std::max(Margins.bottom(), min.bottom()));
  Home();
}

void TQXReportSystem::DoBeforeGenerate()
{
  FPrintText.reset();
  if (ArquivoTexto)
    FPrintText = std::make_unique<TPrintText>(NomeArquivoTexto);
  // a run started from the preview keeps the caller's events already kept
  if (!FWrapped) {
    // Saving a second time would store the wrapper as the caller's event, and it would then call
    // itself without end.
    FCallerHeader = OnPrintHeader;
    FCallerFooter = OnPrintFooter;
    FCallerAfterPrint = OnAfterPrint;
    FWrapped = true;
  }
  OnPrintHeader = [this](TReportSystem* S) {
    SetFonte(FontName, FontSize);
    AjustaMargens();
    if (FCallerHeader)
      FCallerHeader(S);
  };
  if (ArquivoTexto) {
    OnPrintFooter = [this](TReportSystem* S) {
      if (FCallerFooter)
        FCallerFooter(S);
      if (SaltarPagina && LinesLeft() == 0 && FPrintText)
        FPrintText->EscreveLinha(QStringLiteral("\f"));
    };
    OnAfterPrint = [this](TReportSystem* S) {
      if (FCallerAfterPrint)
        FCallerAfterPrint(S);
      // Closing comes after the caller's event, so that event can still print. Only this Close
      // makes the file permanent.
      if (FPrintText)
        FPrintText->Close();
      FPrintText.reset();
    };
  }
}

void TQXReportSystem::DoRunEnd(bool Ok)
{
  (void)Ok;
  // an unfinished text file is dropped with its writer
  FPrintText.reset();
  if (!FWrapped)
    return;
  OnPrintHeader = FCallerHeader;
  OnPrintFooter = FCallerFooter;
  OnAfterPrint = FCallerAfterPrint;
  FWrapped = false;
}

bool TQXReportSystem::DoSetup()
{
  delete SetupForm.data();
  SetupForm = CreateForm<TQXSRPSetup>(nullptr);
  SetupForm->SetCaption(TituloSetup);
  SetupForm->ReportSystem = this;
  SetupForm->Prepara();
  const bool ok = SetupForm->ShowModal() == mrOk;
  // The options are read while the dialog still exists; a cancel leaves Opcoes as it was.
  if (ok)
    Opcoes = SetupForm->GetOpcoes();
  delete SetupForm.data();
  return ok;
}

void TQXReportSystem::DoStatusShow()
{
  delete StatusForm.data();
  StatusForm = new TQXRPStatus(nullptr);
  StatusForm->setWindowTitle(TituloStatus);
  StatusForm->ReportSystem = this;
  StatusForm->Show();
}

void TQXReportSystem::DoStatusUpdate(const QString& Text)
{
  if (!StatusForm)
    return;
  StatusForm->StatusLabel->setText(Text);
  // Handling events here lets a click on the cancel button arrive while the report is running.
  QApplication::processEvents();
}

void TQXReportSystem::DoStatusFree() { delete StatusForm.data(); }

void TQXReportSystem::DoPreview()
{
  delete PreviewForm.data();
  PreviewForm = new TQXSRPPreview(nullptr);
  PreviewForm->setWindowTitle(TituloPreview);
  PreviewForm->ReportSystem = this;
  const TReportOrientation orientation = Printer()->Orientation;
  // ReportSystem must be set before these two calls, since Render draws nothing without it.
  PreviewForm->SetZoom(PreviewZoom);
  PreviewForm->GoToPage(1);
  if (ModalPreview) {
    PreviewForm->ShowModal();
    delete PreviewForm.data();
  } else {
    // A modeless preview outlives this call; it deletes itself when closed and PreviewForm becomes
    // null.
    PreviewForm->setAttribute(Qt::WA_DeleteOnClose);
    PreviewForm->Show();
  }
  Printer()->Orientation = orientation;
}
