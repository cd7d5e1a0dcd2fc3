#pragma once
#include "QXSForm.h"
#include "report/ReportSystem.h"
#include <QtCore/QPointer>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSaveFile;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TQXReportSystem;

// A plain text file of a report, in the Windows code page with CR LF line ends. The
// file takes its place only when Close is called; a writer destroyed before that
// leaves nothing behind. Input/output errors raise exceptions.
class TPrintText {
public:
  explicit TPrintText(const QString& FileName);
  ~TPrintText();
  TPrintText(const TPrintText&) = delete;
  TPrintText& operator=(const TPrintText&) = delete;
  void EscreveLinha(const QString& Text);
  void Escreve(const QString& Text);
  void Close();

private:
  void Write(const QString& Text);
  std::unique_ptr<QSaveFile> FFile;
  QString FFileName;
};

// Print set-up of a report: destination, pages and copies, printing and file options,
// margins; its choices as one option string.
class TQXSRPSetup : public TfQXSForm {
  Q_OBJECT
public:
  explicit TQXSRPSetup(QWidget* Owner = nullptr);
  ~TQXSRPSetup() override;

  TQXReportSystem* ReportSystem = nullptr;
  bool MargensNaoEditaveis = false;

  QLabel* lblImpressora = nullptr;
  QTabWidget* PageControl = nullptr;
  QRadioButton* rbImpressora = nullptr;
  QRadioButton* rbVisualizar = nullptr;
  QRadioButton* rbArquivo = nullptr;
  QLineEdit* edtArquivo = nullptr;
  QPushButton* btnDefinirArquivo = nullptr;
  QSpinBox* edtPagInicial = nullptr;
  QSpinBox* edtPagFinal = nullptr;
  QSpinBox* edtCopias = nullptr;
  QLabel* lblFonte = nullptr;
  QComboBox* cbFonte = nullptr;
  QCheckBox* ckModoTexto = nullptr;
  QCheckBox* ckComprime = nullptr;
  QCheckBox* ckInverte = nullptr;
  QCheckBox* ckCollate = nullptr;
  QCheckBox* ckDuplex = nullptr;
  QRadioButton* rbLivro = nullptr;
  QRadioButton* rbBloco = nullptr;
  QComboBox* cbTipoArquivo = nullptr;
  QCheckBox* ckSaltarPagina = nullptr;
  QSpinBox* edtColunas = nullptr;
  QLineEdit* edtMargemAcima = nullptr;
  QLineEdit* edtMargemEsquerda = nullptr;
  QLineEdit* edtMargemAbaixo = nullptr;
  QLineEdit* edtMargemDireita = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancelar = nullptr;
  QPushButton* btnConfigurar = nullptr;

  // Fills the controls from the report system (the dialog's show).
  void Prepara();
  QString GetOpcoes() const;
  void SetOpcoes(const QString& Opcoes);
  void btnOKClick();
  void btnConfigurarClick();
  void btnDefinirArquivoClick();
  void cbTipoArquivoChange();
  void edtArquivoExit();
  // Enables the controls by the current choices.
  void AtualizaControles();
  void VerificaMargens();

protected:
  void DoClose(TCloseAction& Action) override;

private:
  QList<QWidget*> OptionControls() const;
  void AtualizaPainel();
  void MostraMargens();
  void GuardaMargens();
  bool FPrepared = false;
};

// Status of a running report with its cancel button.
class TQXRPStatus : public TForm {
  Q_OBJECT
public:
  explicit TQXRPStatus(QWidget* Owner = nullptr);
  QLabel* StatusLabel = nullptr;
  QPushButton* CancelButton = nullptr;
  TQXReportSystem* ReportSystem = nullptr;
};

// Preview of the generated pages: navigation, zoom and printing of a page selection.
class TQXSRPPreview : public TForm {
  Q_OBJECT
public:
  explicit TQXSRPPreview(QWidget* Owner = nullptr);
  TQXReportSystem* ReportSystem = nullptr;

  QToolButton* btnPrimeira = nullptr;
  QToolButton* btnAnterior = nullptr;
  QToolButton* btnProxima = nullptr;
  QToolButton* btnUltima = nullptr;
  QToolButton* btnAproximar = nullptr;
  QToolButton* btnDistanciar = nullptr;
  QToolButton* btnRegua = nullptr;
  QToolButton* btnImprimir = nullptr;
  QToolButton* btnFechar = nullptr;
  QSpinBox* edtZoom = nullptr;
  QLineEdit* edtPagina = nullptr;
  QLabel* lblPagina = nullptr;
  QLineEdit* edtSelecao = nullptr;
  QScrollArea* Scroll = nullptr;
  QLabel* PageView = nullptr;

  int Page() const { return FPage; }
  void GoToPage(int Page);
  void SetZoom(int Percent);
  int Zoom() const { return FZoom; }
  void btnImprimirClick();
  // Keys of the window and its edits; true when handled.
  bool HandleKey(int Key, Qt::KeyboardModifiers Modifiers);

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void DoShow() override;

private:
  void Render();
  int FPage = 1;
  int FZoom = 100;
  bool FRulers = false;
};

// The report output of the framework: its own set-up, status and preview windows, a
// text mode for dot-matrix printers, output to a text file or a PDF, and a
// line-oriented printing interface with automatic page breaks.
class TQXReportSystem : public TReportSystem {
public:
  TQXReportSystem();
  ~TQXReportSystem() override;

  std::function<void(TQXReportSystem* Sender)> OnPrintLine;
  // The preview's pages went to the printer.
  std::function<void(TQXReportSystem* Sender)> OnImpressoPreview;
  bool OldMargens = false;

  QString FontName = QStringLiteral("Courier New");
  int FontSize = 8;
  bool ModoTexto = false;
  bool Comprimido = false;
  bool ArquivoTexto = false;
  bool SaltarPagina = false;
  int Colunas = 132;
  QString NomeArquivoTexto;
  bool Negrito = false;
  QString Opcoes;
  bool MargensNaoEditaveis = false;
  QString TituloSetup = QStringLiteral("Configuração do Relatório");
  QString TituloStatus = QStringLiteral("Andamento do Relatório");
  QString TituloPreview = QStringLiteral("Visualização do Relatório");

  // Runs the report; false when cancelled.
  bool Executa();
  void SetFonte(const QString& Name, int Size);
  void Imprime(const QString& Text);
  void ImprimeLinha(const QString& Text);
  void NovaPagina();
  void SetNegrito(bool On);

  // The printer-resident font of a dot-matrix printer among Fonts: "DRAFT", then
  // "ROMAN", then "SANS SERIF" with the pitch "17CPI" or "10CPI", else "Courier New".
  static QString FonteImpressora(const QStringList& Fonts, bool Comprime);
  // Lines per inch of a font size (3 to 16).
  static int LinhasPorPolegada(int Size);

  // Windows of the last run (tests look at them).
  QPointer<TQXSRPSetup> SetupForm;
  QPointer<TQXRPStatus> StatusForm;
  QPointer<TQXSRPPreview> PreviewForm;

protected:
  bool DoSetup() override;
  void DoStatusShow() override;
  void DoStatusUpdate(const QString& Text) override;
  void DoStatusFree() override;
  void DoPreview() override;
  void DoBeforeGenerate() override;
  void DoRunEnd(bool Ok) override;

private:
  void AjustaMargens();
  std::unique_ptr<TPrintText> FPrintText;
  std::function<void(TReportSystem*)> FCallerHeader, FCallerFooter, FCallerAfterPrint;
  bool FInPrintLine = false;
  bool FWrapped = false;
};
