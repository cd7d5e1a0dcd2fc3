/*
 * Builds the set-up, status and preview windows of the report system and carries their choices
 * into it. The set-up dialog needs its ReportSystem before Prepara fills it; OK checks the input
 * and copies it to the report system and its printer, while GetOpcoes and SetOpcoes turn the same
 * controls into one option string and back. AtualizaControles is the shared place that enables
 * dependent controls after a change. The preview draws one page at a time into an image, and its
 * navigation, zoom and rulers end in Render.
 */
#include "QXReportSystem.h"
#include "QXSGeneral.h"
#include "core/Exception.h"
#include "ui/Dialogs.h"
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString STipoTXT = QStringLiteral("Text File (TXT)");
const QString STipoPDF = QStringLiteral("Adobe Acrobat (PDF)");
// These names pair by position with the controls listed in OptionControls, so an entry added,
// removed or moved here needs the same change there. They are also the keys of the option string;
// a renamed one no longer matches strings already saved.
const QString SNomesOpcoes = QStringLiteral(
    "IMPRESSORA;VISUALIZAR;ARQUIVO;NOMEARQUIVO;TIPOTXT;SALTARPAGINA;NUMCOLUNAS;NUMCOPIAS;MODOTEXTO;COMPRIME;"
    "INVERTEIMPRESSAO;COLLATE;DUPLEX;LIVRO;BLOCO;PAGINICIAL;PAGFINAL;FONTSIZEINDEX;MARGEMACIMA;MARGEMABAIXO;"
    "MARGEMESQUERDA;MARGEMDIREITA");

// Sets the object name and hands the same pointer back, so a widget can be created, named and
// assigned in one expression.
template <class T> T* Named(T* W, const char* Name)
{
  W->setObjectName(QString::fromLatin1(Name));
  return W;
}

QSpinBox* NewSpin(const char* Name, int Min, int Max, int Value)
{
  auto* s = Named(new QSpinBox, Name);
  s->setRange(Min, Max);
  s->setValue(Value);
  return s;
}

// Three decimals with a comma, whatever the system locale: 1.27 becomes "1,270".
QString Centimetres(double Value) { return QString::number(Value, 'f', 3).replace(QLatin1Char('.'), QLatin1Char(',')); }

double ReadCentimetres(const QLineEdit* Edit)
{
  // The reverse of Centimetres; an empty or unreadable text gives 0.
  return Edit->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

// Replaces what follows the last dot: "rel.v2.txt" with ".PDF" gives "rel.v2.PDF". A name without
// a suffix, or one that starts with a dot, keeps its text and gets the extension appended.
QString ChangeFileExt(const QString& Name, const QString& Ext)
{
  const QFileInfo fi(Name);
  const QString suffix = fi.suffix();
  if (suffix.isEmpty() || fi.fileName().startsWith(QLatin1Char('.')))
    return Name + Ext;
  return Name.left(Name.size() - suffix.size() - 1) + Ext;
}

}  // namespace

// ---------------------------------------------------------------------------
// Set-up dialog

TQXSRPSetup::TQXSRPSetup(QWidget* Owner) : TfQXSForm(Owner)
{
  setObjectName(QStringLiteral("QXSRPSetup"));
  SetCaption(QStringLiteral("Configuração de impressão"));
  Position = poScreenCenter;
  SetBorderStyle(bsDialog);
  setMinimumWidth(520);  // the four page tabs side by side
  auto* main = new QVBoxLayout(this);
  lblImpressora = Named(new QLabel(QStringLiteral("Impressora selecionada:")), "lblImpressora");
  lblImpressora->setFrameShape(QFrame::StyledPanel);
  main->addWidget(lblImpressora);
  PageControl = Named(new QTabWidget, "PageControl");
  main->addWidget(PageControl);

  // Destination
  auto* pgDestino = new QWidget;
  auto* ld = new QVBoxLayout(pgDestino);
  auto* gbDestino = Named(new QGroupBox(QStringLiteral("Destino")), "rgDestino");
  auto* lg = new QVBoxLayout(gbDestino);
  rbImpressora = Named(new QRadioButton(QStringLiteral("Impressora")), "rbImpressora");
  rbVisualizar = Named(new QRadioButton(QStringLiteral("Visualizar")), "rbVisualizar");
  rbArquivo = Named(new QRadioButton(QStringLiteral("Arquivo")), "rbArquivo");
  lg->addWidget(rbImpressora);
  lg->addWidget(rbVisualizar);
  lg->addWidget(rbArquivo);
  auto* lf = new QHBoxLayout;
  edtArquivo = Named(new QLineEdit, "edtArquivo");
  btnDefinirArquivo = Named(new QPushButton(QStringLiteral("Definir arquivo")), "btnDefinirArquivo");
  lf->addWidget(edtArquivo, 1);
  lf->addWidget(btnDefinirArquivo);
  lg->addLayout(lf);
  ld->addWidget(gbDestino);
  auto* gbPaginas = Named(new QGroupBox(QStringLiteral("Páginas/Cópias")), "gbPaginas");
  auto* lp = new QFormLayout(gbPaginas);
  edtPagInicial = NewSpin("edtPagInicial", 1, 99999, 1);
  edtPagFinal = NewSpin("edtPagFinal", 1, 99999, 99999);
  edtCopias = NewSpin("edtCopias", 1, 99999, 1);
  lp->addRow(QStringLiteral("Inicial:"), edtPagInicial);
  lp->addRow(QStringLiteral("Final:"), edtPagFinal);
  lp->addRow(QStringLiteral("Qt. Cópias:"), edtCopias);
  ld->addWidget(gbPaginas);
  PageControl->addTab(pgDestino, QStringLiteral("Destino de relatório"));

  // Printing options
  auto* pgImpressao = new QWidget;
  auto* li = new QVBoxLayout(pgImpressao);
  auto* lfonte = new QHBoxLayout;
  lblFonte = Named(new QLabel(QStringLiteral("Tamanho da Fonte:")), "lblFonte");
  cbFonte = Named(new QComboBox, "cbFonte");
  // Sizes run downwards, so the row is 16 minus the size: size 16 is row 0 and size 8 is row 8.
  for (int s = 16; s >= 3; --s)
    cbFonte->addItem(QString::number(s));
  cbFonte->setCurrentText(QStringLiteral("8"));
  lfonte->addWidget(lblFonte);
  lfonte->addWidget(cbFonte);
  lfonte->addStretch(1);
  li->addLayout(lfonte);
  ckModoTexto = Named(new QCheckBox(QStringLiteral("Modo texto")), "ckModoTexto");
  ckComprime = Named(new QCheckBox(QStringLiteral("Comprime")), "ckComprime");
  ckInverte = Named(new QCheckBox(QStringLiteral("Inverte impressão")), "ckInverte");
  ckCollate = Named(new QCheckBox(QStringLiteral("Collate")), "ckCollate");
  ckDuplex = Named(new QCheckBox(QStringLiteral("Duplex")), "ckDuplex");
  rbLivro = Named(new QRadioButton(QStringLiteral("Livro")), "rbLivro");
  rbBloco = Named(new QRadioButton(QStringLiteral("Bloco")), "rbBloco");
  // Automatic exclusion would not let both buttons be cleared, which happens when duplex is
  // switched off. The toggled handlers further down keep at most one of them checked.
  rbLivro->setAutoExclusive(false);
  rbBloco->setAutoExclusive(false);
  for (QWidget* w : {static_cast<QWidget*>(ckModoTexto), static_cast<QWidget*>(ckComprime),
                     static_cast<QWidget*>(ckInverte), static_cast<QWidget*>(ckCollate)})
    li->addWidget(w);
  auto* ldup = new QHBoxLayout;
  ldup->addWidget(ckDuplex);
  ldup->addWidget(rbLivro);
  ldup->addWidget(rbBloco);
  ldup->addStretch(1);
  li->addLayout(ldup);
  li->addStretch(1);
  PageControl->addTab(pgImpressao, QStringLiteral("Opções de impressão"));

  // File options
  auto* pgArquivo = new QWidget;
  auto* la = new QFormLayout(pgArquivo);
  cbTipoArquivo = Named(new QComboBox, "cbTipoArquivo");
  // The order matters: the rest of the dialog tests index 0 for text and index 1 for PDF.
  cbTipoArquivo->addItems({STipoTXT, STipoPDF});
  ckSaltarPagina = Named(new QCheckBox(QStringLiteral("Saltar página")), "ckSaltarPagina");
  edtColunas = NewSpin("edtColunas", 0, 999, 132);
  la->addRow(QStringLiteral("Tipo de arquivo:"), cbTipoArquivo);
  la->addRow(QString(), ckSaltarPagina);
  la->addRow(QStringLiteral("Nº de Colunas:"), edtColunas);
  PageControl->addTab(pgArquivo, QStringLiteral("Opções de arquivo"));

  // Margins
  auto* pgMargens = Named(new QWidget, "tsMargens");
  auto* lm = new QFormLayout(pgMargens);
  // Up to two digits, then optionally a comma with up to three decimals: "12,345" fits, "1.5" does
  // not. Each part may be missing, so an empty edit is accepted and reads as 0.
  auto* mask = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}([,]\\d{0,3})?")), this);
  auto newMargin = [&](const char* Name) {
    auto* e = Named(new QLineEdit, Name);
    e->setValidator(mask);
    return e;
  };
  edtMargemAcima = newMargin("edtMargemAcima");
  edtMargemEsquerda = newMargin("edtMargemEsquerda");
  edtMargemAbaixo = newMargin("edtMargemAbaixo");
  edtMargemDireita = newMargin("edtMargemDireita");
  lm->addRow(QStringLiteral("Acima:"), edtMargemAcima);
  lm->addRow(QStringLiteral("Esquerda:"), edtMargemEsquerda);
  lm->addRow(QStringLiteral("Abaixo:"), edtMargemAbaixo);
  lm->addRow(QStringLiteral("Direita:"), edtMargemDireita);
  PageControl->addTab(pgMargens, QStringLiteral("Margens"));

  auto* lb = new QHBoxLayout;
  btnConfigurar = Named(new QPushButton(QStringLiteral("&Configurar")), "btnConfigurar");
  btnOK = Named(new QPushButton(QStringLiteral("OK")), "btnOK");
  btnCancelar = Named(new QPushButton(QStringLiteral("Cancelar")), "btnCancelar");
  btnOK->setDefault(true);
  lb->addWidget(btnConfigurar);
  lb->addStretch(1);
  lb->addWidget(btnOK);
  lb->addWidget(btnCancelar);
  main->addLayout(lb);

  // btnOKClick raises an exception on bad input before it sets the modal result, so the dialog
  // stays open for a correction.
  connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKClick(); }));
  BindModalResult(btnCancelar, mrCancel);
  connect(btnConfigurar, &QPushButton::clicked, this, Guarded([this] { btnConfigurarClick(); }));
  connect(btnDefinirArquivo, &QPushButton::clicked, this, Guarded([this] { btnDefinirArquivoClick(); }));
  // activated comes only from a choice by the user, so the file name is rewritten then and not
  // when code sets the index. The currentIndexChanged connection below covers both cases but only
  // refreshes the controls.
  connect(cbTipoArquivo, &QComboBox::activated, this, Guarded([this] { cbTipoArquivoChange(); }));
  connect(edtArquivo, &QLineEdit::editingFinished, this, Guarded([this] { edtArquivoExit(); }));
  for (QAbstractButton* b : {static_cast<QAbstractButton*>(rbImpressora), static_cast<QAbstractButton*>(rbVisualizar),
                             static_cast<QAbstractButton*>(rbArquivo), static_cast<QAbstractButton*>(ckModoTexto),
                             static_cast<QAbstractButton*>(ckSaltarPagina)})
    connect(b, &QAbstractButton::toggled, this, Guarded([this] { AtualizaControles(); }));
  connect(cbTipoArquivo, &QComboBox::currentIndexChanged, this, Guarded([this] { AtualizaControles(); }));
  connect(ckDuplex, &QCheckBox::toggled, this, Guarded([this](bool On) {
            if (!On) {
              // Both are cleared so that the next time duplex is checked, AtualizaControles picks
              // the binding from the printer again.
              rbLivro->setChecked(false);
              rbBloco->setChecked(false);
            }
            AtualizaControles();
          }));
  // Each of these two handlers acts only when its button goes on, so clearing the other one does
  // not bounce back.
  connect(rbLivro, &QRadioButton::toggled, this, [this](bool On) {
    if (On)
      rbBloco->setChecked(false);
  });
  connect(rbBloco, &QRadioButton::toggled, this, [this](bool On) {
    if (On)
      rbLivro->setChecked(false);
  });
}

TQXSRPSetup::~TQXSRPSetup() = default;

// The order is that of SNomesOpcoes, not that of the tabs: the margins stand here as top, bottom,
// left, right, while the tab shows top, left, bottom, right.
QList<QWidget*> TQXSRPSetup::OptionControls() const
{
  return {rbImpressora,   rbVisualizar,    rbArquivo,         edtArquivo,      cbTipoArquivo, ckSaltarPagina,
          edtColunas,     edtCopias,       ckModoTexto,       ckComprime,      ckInverte,     ckCollate,
          ckDuplex,       rbLivro,         rbBloco,           edtPagInicial,   edtPagFinal,   cbFonte,
          edtMargemAcima, edtMargemAbaixo, edtMargemEsquerda, edtMargemDireita};
}

void TQXSRPSetup::AtualizaPainel()
{
  TReportPrinter* p = ReportSystem->Printer();
  if (p->Name().isEmpty())
    lblImpressora->setText(QStringLiteral("Nenhuma impressora instalada neste computador!"));
  else if (p->Port().isEmpty())
    lblImpressora->setText(QStringLiteral("Impressora selecionada: %1").arg(p->Name()));
  else
    lblImpressora->setText(QStringLiteral("Impressora selecionada: %1 em %2").arg(p->Name(), p->Port()));
}

void TQXSRPSetup::MostraMargens()
{
  TReportPrinter* p = ReportSystem->Printer();
  const QMarginsF m = ReportSystem->Margins;  // inches
  (void)p;
  // The report system keeps inches and the edits show centimetres: 0.5 inch appears as "1,270".
  edtMargemAcima->setText(Centimetres(m.top() * 2.54));
  edtMargemAbaixo->setText(Centimetres(m.bottom() * 2.54));
  edtMargemEsquerda->setText(Centimetres(m.left() * 2.54));
  edtMargemDireita->setText(Centimetres(m.right() * 2.54));
}

void TQXSRPSetup::GuardaMargens()
{
  // QMarginsF takes left, top, right, bottom, an order that differs from the one on the tab.
  // "1,270" goes back to 0.5 inch.
  ReportSystem->Margins = QMarginsF(ReadCentimetres(edtMargemEsquerda) / 2.54, ReadCentimetres(edtMargemAcima) / 2.54,
                                    ReadCentimetres(edtMargemDireita) / 2.54, ReadCentimetres(edtMargemAbaixo) / 2.54);
}

// Loads the dialog in layers: first the report system's and printer's current values, then the
// saved option string over them, and at the end the enabled states that depend on both.
// ReportSystem must already be set.
void TQXSRPSetup::Prepara()
{
  TQXReportSystem* rs = ReportSystem;
  TReportPrinter* p = rs->Printer();
  PageControl->setCurrentIndex(0);
  // The font controls are hidden but still in use: btnOKClick takes the report's font size from
  // cbFonte.
  lblFonte->hide();
  cbFonte->hide();
  cbFonte->setCurrentText(QString::number(rs->FontSize));
  ckModoTexto->setChecked(rs->ArquivoTexto);
  ckComprime->setChecked(rs->Comprimido);
  rbImpressora->setEnabled(rs->AllowPrinter);
  rbVisualizar->setEnabled(rs->AllowPreview);
  rbArquivo->setEnabled(rs->AllowFile);
  edtCopias->setEnabled(rs->AllowCopies);
  btnConfigurar->setEnabled(rs->AllowPrinter);
  // The spin box starts at 1, so a printer value of 0 is shown as one copy.
  edtCopias->setValue(std::max(1, p->Copies));
  switch (rs->DefaultDest) {
  case rdPreview: rbVisualizar->setChecked(true); break;
  case rdPrinter: rbImpressora->setChecked(true); break;
  case rdFile: rbArquivo->setChecked(true); break;
  }
  // The margin tab works in centimetres and is offered only when the printer's unit is inch,
  // millimetre or centimetre. The result is written back to the report system, so it also holds
  // for its later runs.
  MargensNaoEditaveis = rs->MargensNaoEditaveis || !(p->Units == unInch || p->Units == unMM || p->Units == unCM);
  rs->MargensNaoEditaveis = MargensNaoEditaveis;
  // Tab 3 is the margins page, the fourth one added; a tab inserted before it would shift this
  // index.
  PageControl->setTabVisible(3, !MargensNaoEditaveis);
  if (!MargensNaoEditaveis)
    MostraMargens();
  if (!rs->Opcoes.isEmpty()) {
    // Applied after the defaults above, so the saved choices win over them.
    SetOpcoes(rs->Opcoes);
    // Saved options can leave the combo without a selection; text is then the fallback, because
    // the file type is tested by index.
    if (cbTipoArquivo->currentIndex() < 0)
      cbTipoArquivo->setCurrentIndex(0);
    // Saved margins may come from another printer, so they are raised to what the current one can
    // print.
    if (!MargensNaoEditaveis)
      VerificaMargens();
  }
  AtualizaPainel();
  // Until this is set, DoClose leaves the margins alone; a dialog closed before it was filled
  // would otherwise store empty edits as zero.
  FPrepared = true;
  AtualizaControles();
}

void TQXSRPSetup::AtualizaControles()
{
  // The signals are connected in the constructor, before ReportSystem is assigned, so early
  // changes end here.
  if (!ReportSystem)
    return;
  TReportPrinter* p = ReportSystem->Printer();
  const bool arquivo = rbArquivo->isChecked();
  edtArquivo->setEnabled(arquivo);
  btnDefinirArquivo->setEnabled(arquivo);
  const bool txt = cbTipoArquivo->currentIndex() == 0;
  ckSaltarPagina->setEnabled(txt);
  edtColunas->setEnabled(txt);
  // Unchecking sends toggled and enters this method again, but only on a real change, so the
  // nested call ends by itself.
  if (!txt)
    ckSaltarPagina->setChecked(false);
  // Compression exists only within text mode, so its mark is removed together with that mode.
  ckComprime->setEnabled(ckModoTexto->isChecked());
  if (!ckModoTexto->isChecked())
    ckComprime->setChecked(false);
  // without a printer the report can still be previewed or written to a file
  btnOK->setEnabled(!p->Name().isEmpty() || !rbImpressora->isChecked());
  ckCollate->setEnabled(ReportSystem->AllowCollate && p->CanCollate());
  ckDuplex->setEnabled(ReportSystem->AllowDuplex && p->CanDuplex());
  rbLivro->setVisible(ckDuplex->isChecked());
  rbBloco->setVisible(ckDuplex->isChecked());
  // Duplex needs one of the two bindings. The printer's current setting decides, with the same
  // pairing btnOKClick uses when storing: horizontal is rbBloco, anything else rbLivro.
  if (ckDuplex->isChecked() && !rbLivro->isChecked() && !rbBloco->isChecked()) {
    if (p->Duplex == dupHorizontal)
      rbBloco->setChecked(true);
    else
      rbLivro->setChecked(true);
  }
}

// Keeps the extension in step with the chosen type: "vendas.txt" becomes "vendas.PDF", and going
// back gives "vendas.TXT". On the way to text another extension, such as ".prn", stays; an empty
// name is not touched in either direction.
void TQXSRPSetup::cbTipoArquivoChange()
{
  const QString name = edtArquivo->text();
  if (cbTipoArquivo->currentIndex() == 0) {
    edtColunas->setValue(132);
    if (name.endsWith(QLatin1String(".PDF"), Qt::CaseInsensitive))
      edtArquivo->setText(ChangeFileExt(name, QStringLiteral(".TXT")));
  } else if (!name.isEmpty()) {
    edtArquivo->setText(ChangeFileExt(name, QStringLiteral(".PDF")));
  }
  AtualizaControles();
}

// The opposite direction of cbTipoArquivoChange: a typed extension selects the type, in upper or
// lower case. Other extensions leave the type as it is. Setting the index in code does not send
// activated, so the name is not rewritten in return.
void TQXSRPSetup::edtArquivoExit()
{
  const QString name = edtArquivo->text();
  if (name.endsWith(QLatin1String(".TXT"), Qt::CaseInsensitive))
    cbTipoArquivo->setCurrentIndex(0);
  else if (name.endsWith(QLatin1String(".PDF"), Qt::CaseInsensitive))
    cbTipoArquivo->setCurrentIndex(1);
}

void TQXSRPSetup::btnDefinirArquivoClick()
{
  QFileDialog dlg(this, QString(), edtArquivo->text(), QStringLiteral("Text File (*.txt);;Adobe Acrobat (*.pdf)"));
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setDefaultSuffix(QStringLiteral("txt"));
  dlg.selectNameFilter(cbTipoArquivo->currentIndex() == 1 ? QStringLiteral("Adobe Acrobat (*.pdf)")
                                                          : QStringLiteral("Text File (*.txt)"));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
    return;
  const QString name = dlg.selectedFiles().first();
  edtArquivo->setText(name);
  // The type follows the extension of the chosen name and not the filter picked in the dialog.
  cbTipoArquivo->setCurrentIndex(name.endsWith(QLatin1String(".PDF"), Qt::CaseInsensitive) ? 1 : 0);
}

void TQXSRPSetup::btnConfigurarClick()
{
  TReportPrinter* p = ReportSystem->Printer();
  if (p->Name().isEmpty()) {
    MessageDlg(lblImpressora->text(), mtInformation, mbOK);
    return;
  }
  if (p->ExecuteSetupDialog(this)) {
    AtualizaPainel();
    // A newly selected printer can have wider unprintable edges, so margins that were large enough
    // may have to grow.
    if (!MargensNaoEditaveis)
      VerificaMargens();
  }
}

void TQXSRPSetup::VerificaMargens()
{
  const QMarginsF u = ReportSystem->Printer()->Unprintable();
  auto raise = [](QLineEdit* Edit, double MinInches) {
    const double min = MinInches * 2.54;
    // The tolerance is half of the last decimal shown. A minimum of 0.167 inch is 0.42418 cm and
    // appears as "0,424"; compared exactly, that text would count as too small on each check.
    if (ReadCentimetres(Edit) < min - 0.0005)
      Edit->setText(Centimetres(min));
  };
  raise(edtMargemAcima, u.top());
  raise(edtMargemAbaixo, u.bottom());
  // Left and right use the same formula as AjustaMargens; the two must change together, or the
  // dialog would show other limits than the pages get.
  raise(edtMargemEsquerda, u.left() + u.right() / 2);
  raise(edtMargemDireita, u.right() / 2);
}

// Checks everything first and assigns afterwards, so a raised error leaves the report system and
// the printer unchanged. The modal result is set last, once all choices are stored.
void TQXSRPSetup::btnOKClick()
{
  TQXReportSystem* rs = ReportSystem;
  TReportPrinter* p = rs->Printer();
  const QString name = edtArquivo->text().trimmed();
  if (rbArquivo->isChecked() && name.isEmpty())
    throw Exception(QStringLiteral("O nome do arquivo não foi especificado."));
  // Equal numbers are accepted and select a single page.
  if (edtPagInicial->value() > edtPagFinal->value())
    throw Exception(QStringLiteral("A página inicial (%1) é maior que a final (%2).")
                        .arg(edtPagInicial->value())
                        .arg(edtPagFinal->value()));
  const bool pdf = cbTipoArquivo->currentIndex() == 1;
  QString fileName = pdf ? ChangeFileExt(name, QStringLiteral(".PDF")) : name;
  if (rbArquivo->isChecked()) {
    // A name without a folder is resolved against the current directory. The folder must already
    // exist and be writable; the file itself is not tried here.
    const QFileInfo dir(QFileInfo(fileName).absolutePath());
    if (!dir.isDir() || !dir.isWritable())
      throw Exception(
          QStringLiteral("Não é possível gravar na pasta \"%1\".").arg(QDir::toNativeSeparators(dir.filePath())));
  }
  bool sizeOk = false;
  const int size = cbFonte->currentText().toInt(&sizeOk);
  if (!sizeOk)
    throw Exception(QStringLiteral("Tamanho do Fonte inválido."));

  rs->FirstPage = edtPagInicial->value();
  rs->LastPage = edtPagFinal->value();
  rs->FontSize = size;
  rs->ModoTexto = ckModoTexto->isChecked();
  rs->Comprimido = ckComprime->isChecked();
  // Only a file destination with the text type uses the line writer; a PDF goes through the page
  // engine.
  rs->ArquivoTexto = rbArquivo->isChecked() && !pdf;
  rs->SaltarPagina = ckSaltarPagina->isChecked();
  rs->Colunas = edtColunas->value();
  // Both names are emptied first, so a file name from an earlier run does not stay behind when the
  // destination is now the printer or the preview.
  rs->NomeArquivoTexto.clear();
  rs->OutputFileName.clear();
  if (rbImpressora->isChecked())
    rs->ReportDest = rdPrinter;
  else if (rbVisualizar->isChecked())
    rs->ReportDest = rdPreview;
  else {
    rs->ReportDest = rdFile;
    rs->OutputFileName = fileName;
    if (rs->ArquivoTexto) {
      // The text writer gets the real name and the page engine a neighbour of it, so that the two
      // do not share one file: "/tmp/vendas.txt" gives "/tmp/__vendas.txt" for OutputFileName.
      rs->NomeArquivoTexto = fileName;
      const QFileInfo fi(fileName);
      rs->OutputFileName = fi.absolutePath() + QStringLiteral("/__") + fi.fileName();
    }
  }
  // Copies, collate and duplex are stored only when the report allows them; otherwise the printer
  // keeps its own value.
  if (rs->AllowCopies)
    p->Copies = std::max(1, edtCopias->value());
  if (rs->AllowCollate)
    p->Collate = ckCollate->isChecked();
  // Unchecked is simplex, rbBloco is horizontal, and vertical covers the remaining case.
  if (rs->AllowDuplex)
    p->Duplex = !ckDuplex->isChecked() ? dupSimplex : rbBloco->isChecked() ? dupHorizontal : dupVertical;
  // The preview tests for this "R" to print in reverse and to disable its page selection.
  p->Selection = ckInverte->isChecked() ? QStringLiteral("R") : QString();
  if (rbArquivo->isChecked()) {
    rs->PdfRenderer = false;
    if (pdf) {
      rs->PdfRenderer = true;
      // DoSetup calls GetOpcoes after the dialog has closed, so the name with its final extension
      // must be back in the edit to be saved.
      edtArquivo->setText(fileName);
    }
  }
  SetModalResult(mrOk);
}

void TQXSRPSetup::DoClose(TCloseAction& Action)
{
  if (FPrepared && !MargensNaoEditaveis) {
    // The margins are raised before they are stored, so even an emptied edit ends up with the
    // printer's minimum.
    VerificaMargens();
    GuardaMargens();
  }
  TfQXSForm::DoClose(Action);
}

QString TQXSRPSetup::GetOpcoes() const
{
  TReportPrinter* p = ReportSystem->Printer();
  // The paper name becomes part of the string and SetOpcoes selects by it later, so a paper the
  // printer does not list is refused here.
  if (!p->PaperNames().contains(p->Paper()))
    throw Exception(QStringLiteral("Papel não encontrado!"));
  return QStringLiteral("PRINTER=%1;PAPER=%2;ORIENTATION=%3;").arg(p->Name(), p->Paper()).arg(int(p->Orientation)) +
         GetValuesINI(SNomesOpcoes, OptionControls());
}

// Reads a string of KEY=value pairs separated by semicolons. Printer, paper and orientation are
// applied at once to the printer; the remaining pairs go to the controls. A printer or paper that
// cannot be selected raises an error before any control changes.
void TQXSRPSetup::SetOpcoes(const QString& Opcoes)
{
  QHash<QString, QString> values;
  for (const QString& pair : Opcoes.split(QLatin1Char(';'))) {
    // Only the first equals sign divides, so a value may contain others: "NOMEARQUIVO=a=b" gives
    // "a=b". Pairs without a key are dropped, keys ignore case, and a repeated key keeps its last
    // value.
    const int eq = pair.indexOf(QLatin1Char('='));
    if (eq > 0)
      values.insert(pair.left(eq).trimmed().toUpper(), pair.mid(eq + 1));
  }
  TReportPrinter* p = ReportSystem->Printer();
  const QString upper = Opcoes.toUpper();
  // The printer is touched only when the string mentions one of its three keys; those not given
  // keep their current values.
  if (upper.contains(QLatin1String("PRINTER=")) || upper.contains(QLatin1String("PAPER=")) ||
      upper.contains(QLatin1String("ORIENTATION="))) {
    const QString printer = values.value(QStringLiteral("PRINTER"), p->Name());
    const QString paper = values.value(QStringLiteral("PAPER"), p->Paper());
    bool ok = true;
    const int orientation =
        values.value(QStringLiteral("ORIENTATION"), QString::number(int(p->Orientation))).toInt(&ok);
    if (!p->SelectPrinter(printer) || !p->SelectPaper(paper) || !ok)
      throw Exception(QStringLiteral("Não foi possível setar impressora!"));
    // 1 means landscape; any other number means portrait.
    p->Orientation = orientation == 1 ? poLandScape : poPortrait;
  }
  if (!values.contains(QStringLiteral("FONTSIZEINDEX")) && values.contains(QStringLiteral("FONTSIZE"))) {
    // FONTSIZE counts only when FONTSIZEINDEX is absent. The value is forced into 3 to 15: "20"
    // becomes 15, and a text that is no number reads as 0 and becomes 3.
    const int size = std::clamp(values.value(QStringLiteral("FONTSIZE")).trimmed().toInt(), 3, 15);
    cbFonte->setCurrentText(QString::number(size));
  }
  SetValuesINI(SNomesOpcoes, OptionControls(), Opcoes);
  AtualizaControles();
}

// ---------------------------------------------------------------------------
// Status window

TQXRPStatus::TQXRPStatus(QWidget* Owner) : TForm(Owner)
{
  setObjectName(QStringLiteral("QXRPStatus"));
  SetCaption(QStringLiteral("Report Status"));
  Position = poScreenCenter;
  SetBorderStyle(bsDialog);
  auto* l = new QVBoxLayout(this);
  StatusLabel = Named(new QLabel, "StatusLabel");
  StatusLabel->setAlignment(Qt::AlignCenter);
  StatusLabel->setMinimumWidth(260);
  CancelButton = Named(new QPushButton(QStringLiteral("&Cancelar")), "CancelButton");
  l->addWidget(StatusLabel);
  l->addWidget(CancelButton, 0, Qt::AlignCenter);
  // During a run the button only asks for the abort, which Imprime and ImprimeLinha notice at
  // their next call and answer with EAbort. Without a run it just closes the window.
  connect(CancelButton, &QPushButton::clicked, this, Guarded([this] {
            if (ReportSystem && ReportSystem->Running())
              ReportSystem->Abort();
            else
              Close();
          }));
}

// ---------------------------------------------------------------------------
// Preview window

TQXSRPPreview::TQXSRPPreview(QWidget* Owner) : TForm(Owner)
{
  setObjectName(QStringLiteral("QXSRPPreview"));
  SetCaption(QStringLiteral("Preview"));
  Position = poScreenCenter;
  resize(900, 700);
  auto* main = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  // Each call also appends the button to the bar, so the order of these calls, mixed with the
  // edits and labels, is the order on the screen.
  auto button = [&](const char* Name, const QString& Hint, const QString& Text) {
    auto* b = Named(new QToolButton, Name);
    b->setToolTip(Hint);
    b->setText(Text);
    b->setAutoRaise(true);
    bar->addWidget(b);
    return b;
  };
  btnPrimeira = button("btnPrimeira", QStringLiteral("Primeira página (<CTRL><HOME>)"), QStringLiteral("|<"));
  btnAnterior = button("btnAnterior", QStringLiteral("Página anterior (<CTRL><PG.UP>)"), QStringLiteral("<"));
  btnProxima = button("btnProxima", QStringLiteral("Próxima página (<CTRL><PG.DOWN>)"), QStringLiteral(">"));
  btnUltima = button("btnUltima", QStringLiteral("Última página (<CTRL><END>)"), QStringLiteral(">|"));
  btnAproximar = button("btnAproximar", QStringLiteral("Aproximar"), QStringLiteral("+"));
  btnDistanciar = button("btnDistanciar", QStringLiteral("Distanciar"), QStringLiteral("-"));
  btnRegua = button("btnRegua", QStringLiteral("Régua"), QStringLiteral("Régua"));
  btnRegua->setCheckable(true);
  auto* lz = new QLabel(QStringLiteral("&Zoom %"));
  edtZoom = Named(new QSpinBox, "edtZoom");
  edtZoom->setRange(10, 400);
  edtZoom->setSingleStep(10);
  lz->setBuddy(edtZoom);
  bar->addWidget(lz);
  bar->addWidget(edtZoom);
  auto* lpg = new QLabel(QStringLiteral("&Pag.#"));
  edtPagina = Named(new QLineEdit, "edtPagina");
  edtPagina->setMaximumWidth(60);
  lpg->setBuddy(edtPagina);
  bar->addWidget(lpg);
  bar->addWidget(edtPagina);
  lblPagina = Named(new QLabel, "lblPagina");
  bar->addWidget(lblPagina);
  auto* ls = new QLabel(QStringLiteral("Páginas a imprimir:  Ex:(1-4,7,10)"));
  edtSelecao = Named(new QLineEdit, "edtSelecao");
  // This limits the characters only; whether commas and hyphens stand in sensible places is
  // checked when printing.
  edtSelecao->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,\\-]*")), this));
  bar->addWidget(ls);
  bar->addWidget(edtSelecao);
  btnImprimir = button("btnImprimir", QStringLiteral("Imprimir"), QStringLiteral("Imprimir"));
  btnFechar = button("btnFechar", QStringLiteral("Fechar"), QStringLiteral("Fechar"));
  bar->addStretch(1);
  main->addLayout(bar);
  Scroll = Named(new QScrollArea, "ScrollBox");
  Scroll->setAlignment(Qt::AlignCenter);
  Scroll->setBackgroundRole(QPalette::Dark);
  PageView = Named(new QLabel, "PageView");
  Scroll->setWidget(PageView);
  main->addWidget(Scroll, 1);

  // The navigation buttons pass their target unchecked, because GoToPage and SetZoom bring it into
  // range.
  connect(btnPrimeira, &QToolButton::clicked, this, Guarded([this] { GoToPage(1); }));
  connect(btnAnterior, &QToolButton::clicked, this, Guarded([this] { GoToPage(FPage - 1); }));
  connect(btnProxima, &QToolButton::clicked, this, Guarded([this] { GoToPage(FPage + 1); }));
  connect(btnUltima, &QToolButton::clicked, this, Guarded([this] { GoToPage(ReportSystem->Pages().size()); }));
  connect(btnAproximar, &QToolButton::clicked, this, Guarded([this] { SetZoom(FZoom + 10); }));
  connect(btnDistanciar, &QToolButton::clicked, this, Guarded([this] { SetZoom(FZoom - 10); }));
  connect(btnRegua, &QToolButton::toggled, this, Guarded([this](bool On) {
            FRulers = On;
            Render();
          }));
  connect(btnImprimir, &QToolButton::clicked, this, Guarded([this] { btnImprimirClick(); }));
  connect(btnFechar, &QToolButton::clicked, this, Guarded([this] { Close(); }));
  // The edits and the scroll area are watched as well as the window, so the page keys also work
  // while one of them has the focus.
  for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(edtZoom), static_cast<QWidget*>(edtPagina),
                     static_cast<QWidget*>(edtSelecao), static_cast<QWidget*>(Scroll)})
    w->installEventFilter(this);
}

void TQXSRPPreview::DoShow()
{
  if (ReportSystem) {
    TReportPrinter* p = ReportSystem->Printer();
    // A page selection has no use in text mode, where the whole report runs again, and it is also
    // disabled for reverse printing.
    edtSelecao->setEnabled(p->Selection != QLatin1String("R") && !ReportSystem->ModoTexto);
    btnImprimir->setEnabled(ReportSystem->AllowPrintFromPreview);
  }
  Render();
  TForm::DoShow();
}

void TQXSRPPreview::GoToPage(int Page)
{
  const int count = ReportSystem ? int(ReportSystem->Pages().size()) : 0;
  // With 3 pages, 9 leads to 3 and 0 to 1. With no pages the upper bound is held at 1, since clamp
  // needs a range that is not inverted.
  FPage = std::clamp(Page, 1, std::max(1, count));
  Render();
}

void TQXSRPPreview::SetZoom(int Percent)
{
  // The same limits as the range of edtZoom, so the spin box can show each value that is kept
  // here.
  FZoom = std::clamp(Percent, 10, 400);
  Render();
}

void TQXSRPPreview::Render()
{
  if (!ReportSystem)
    return;
  const int count = int(ReportSystem->Pages().size());
  lblPagina->setText(QStringLiteral("Pag. %1 de %2").arg(count ? FPage : 0).arg(count));
  edtPagina->setText(QString::number(FPage));
  {
    const QSignalBlocker b(edtZoom);
    edtZoom->setValue(FZoom);
  }
  // 100% is 96 dots per inch: a page of 8.5 by 11 inches becomes 816 by 1056 pixels, and at 110%
  // 898 by 1162.
  const double dpi = 96.0 * FZoom / 100.0;
  const QSizeF size = ReportSystem->Printer()->PageSize();
  // At least one pixel each way, because a painter cannot work on an empty image.
  QImage img(qMax(1, qRound(size.width() * dpi)), qMax(1, qRound(size.height() * dpi)), QImage::Format_RGB32);
  // Qt wants dots per metre, and an inch is 0.0254 m: 96 dots per inch give 3780.
  img.setDotsPerMeterX(qRound(dpi / 0.0254));
  img.setDotsPerMeterY(qRound(dpi / 0.0254));
  img.fill(Qt::white);
  QPainter painter(&img);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // FPage counts from 1, RenderPage from 0.
  ReportSystem->RenderPage(FPage - 1, &painter, dpi, dpi);
  if (FRulers) {
    painter.setPen(Qt::gray);
    // One tick per centimetre, 12 pixels long at 0, 5, 10 and so on, otherwise 6. At 100% the tick
    // for 5 cm stands at about pixel 189.
    for (double cm = 0; cm * dpi / 2.54 < img.width(); cm += 1)
      painter.drawLine(QPointF(cm * dpi / 2.54, 0), QPointF(cm * dpi / 2.54, cm == int(cm / 5) * 5 ? 12 : 6));
    for (double cm = 0; cm * dpi / 2.54 < img.height(); cm += 1)
      painter.drawLine(QPointF(0, cm * dpi / 2.54), QPointF(cm == int(cm / 5) * 5 ? 12 : 6, cm * dpi / 2.54));
  }
  // The painter must finish before the image is turned into a pixmap.
  painter.end();
  PageView->setPixmap(QPixmap::fromImage(img));
  // The scroll area does not resize its widget, so the label takes the image's size itself and the
  // scroll bars follow it.
  PageView->resize(img.size());
}

void TQXSRPPreview::btnImprimirClick()
{
  if (!ReportSystem || !ReportSystem->AllowPrintFromPreview)
    return;
  TQXReportSystem* rs = ReportSystem;
  if (!rs->ModoTexto) {
    const QString sel = edtSelecao->text().trimmed();
    static const QRegularExpression twoSeparators(QStringLiteral("[,\\-][,\\-]"));
    // Refuses a leading comma and two separators in a row, as in "1,,3" or "1-,4". What passes is
    // interpreted by ParseSelection.
    if (sel.startsWith(QLatin1Char(',')) || sel.contains(twoSeparators))
      throw Exception(QStringLiteral("Seleção inválida de paginas!"));
    const bool reverse = rs->Printer()->Selection == QLatin1String("R");
    QList<int> pages;
    if (sel.isEmpty()) {
      pages = rs->PagesToOutput();
    } else {
      // A leading "R," asks for reverse order: "1-4,7" becomes "R,1-4,7".
      pages = TReportSystem::ParseSelection(reverse ? QStringLiteral("R,") + sel : sel, rs->Pages().size());
    }
    // The pages already generated are printed; the report does not run again here.
    rs->PrintPages(pages);
    if (rs->OnImpressoPreview)
      rs->OnImpressoPreview(rs);
    return;
  }
  // text mode: the report runs again for the printer
  const TReportDest dest = rs->DefaultDest;
  const bool setup = rs->ShowSetup;
  // Sends the new run straight to the printer without showing the set-up dialog again. Both
  // settings belong to the caller, so they are put back after success as well as after an
  // exception.
  rs->DefaultDest = rdPrinter;
  rs->ShowSetup = false;
  try {
    rs->Execute();
  } catch (...) {
    rs->DefaultDest = dest;
    rs->ShowSetup = setup;
    throw;
  }
  rs->DefaultDest = dest;
  rs->ShowSetup = setup;
  // Reached only when the run raised no exception; the event does not follow a failed print.
  if (rs->OnImpressoPreview)
    rs->OnImpressoPreview(rs);
}

// With Ctrl the paging keys change the page, without it they scroll the current one. A true result
// makes eventFilter swallow the key, so false must be returned for keys that the focused edit
// should still get.
bool TQXSRPPreview::HandleKey(int Key, Qt::KeyboardModifiers Modifiers)
{
  const bool ctrl = Modifiers & Qt::ControlModifier;
  const bool shift = Modifiers & Qt::ShiftModifier;
  QScrollBar* v = Scroll->verticalScrollBar();
  QScrollBar* h = Scroll->horizontalScrollBar();
  const int count = ReportSystem ? int(ReportSystem->Pages().size()) : 0;
  switch (Key) {
  case Qt::Key_PageUp:
    if (ctrl)
      GoToPage(FPage - 1);
    else
      v->setValue(v->value() - Scroll->viewport()->height());
    return true;
  case Qt::Key_PageDown:
    if (ctrl)
      GoToPage(FPage + 1);
    else
      v->setValue(v->value() + Scroll->viewport()->height());
    return true;
  case Qt::Key_Home:
    if (ctrl)
      GoToPage(1);
    else
      v->setValue(v->minimum());
    return true;
  case Qt::Key_End:
    // With no pages count is 0, which GoToPage turns into 1.
    if (ctrl)
      GoToPage(count);
    else
      v->setValue(v->maximum());
    return true;
  case Qt::Key_Up: v->setValue(v->value() - v->singleStep()); return true;
  case Qt::Key_Down: v->setValue(v->value() + v->singleStep()); return true;
  case Qt::Key_Left:
  case Qt::Key_Right: {
    // Plain left and right are passed on so that the cursor can move in the edits. Ctrl scrolls by
    // one step, Ctrl with Shift by the visible width.
    if (!ctrl)
      return false;
    const int step = shift ? Scroll->viewport()->width() : h->singleStep();
    h->setValue(h->value() + (Key == Qt::Key_Left ? -step : step));
    return true;
  }
  default: return false;
  }
}

bool TQXSRPPreview::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(Event);
    // Enter applies the typed zoom or page. A text that is no number changes nothing, and a number
    // out of range is brought to the nearest limit. The key is consumed in each of these cases.
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (Watched == edtZoom || Watched == edtPagina)) {
      RunGuarded([&] {
        bool ok = false;
        if (Watched == edtZoom) {
          const int z = edtZoom->cleanText().toInt(&ok);
          if (ok)
            SetZoom(z);
        } else {
          const int p = edtPagina->text().toInt(&ok);
          if (ok)
            GoToPage(p);
        }
      });
      return true;
    }
    bool handled = false;
    RunGuarded([&] { handled = HandleKey(k->key(), k->modifiers()); });
    if (handled)
      return true;
  }
  return TForm::eventFilter(Watched, Event);
}
