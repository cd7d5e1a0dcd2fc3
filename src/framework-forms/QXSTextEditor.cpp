#include "QXSTextEditor.h"
#include "core/Exception.h"
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTextStream>
#include <QtGui/QAction>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFontDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace {
const QString kFilter = QStringLiteral("Arquivos Texto (*.txt);;Todos os arquivos (*.*)");
}

std::function<QString(QWidget*, const QString&)> TfQXSTextEditor::OpenDialog = [](QWidget* Parent, const QString&) {
  return QFileDialog::getOpenFileName(Parent, QStringLiteral("Abrir"), QString(), kFilter);
};

std::function<QString(QWidget*, const QString&)> TfQXSTextEditor::SaveDialog = [](QWidget* Parent,
                                                                                  const QString& Proposed) {
  return QFileDialog::getSaveFileName(Parent, QStringLiteral("Salvar"), Proposed, kFilter);
};

TfQXSTextEditor::TfQXSTextEditor(QWidget* Owner) : TForm(Owner)
{
  setObjectName(QStringLiteral("fQXSTextEditor"));
  setAttribute(Qt::WA_DeleteOnClose);
  SetCaption(QStringLiteral("Bloco de Anotações"));
  resize(640, 480);
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  MainMenu = new QMenuBar(this);
  MainMenu->setObjectName(QStringLiteral("MainMenu"));
  lay->setMenuBar(MainMenu);
  QMenu* arquivo = MainMenu->addMenu(QStringLiteral("&Arquivo"));
  QAction* abrir = arquivo->addAction(QStringLiteral("&Abrir..."));
  abrir->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
  QAction* salvar = arquivo->addAction(QStringLiteral("&Salvar..."));
  salvar->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
  QAction* sair = arquivo->addAction(QStringLiteral("Sai&r"));
  ToolBar = new QToolBar(this);
  ToolBar->setObjectName(QStringLiteral("ToolBar"));
  auto tool = [this](const QString& Hint, const QString& Text, std::function<void()> Run) {
    QAction* a = ToolBar->addAction(Text);
    a->setToolTip(Hint);
    connect(a, &QAction::triggered, this, Guarded(std::move(Run)));
    return a;
  };
  tool(QStringLiteral("Novo arquivo texto"), QStringLiteral("Novo"), [this] { Novo(); });
  tool(QStringLiteral("Salvar arquivo texto"), QStringLiteral("Salvar"), [this] { Salvar(); });
  tool(QStringLiteral("Imprimir arquivo texto"), QStringLiteral("Imprimir"), [this] { Imprimir(); });
  tool(QStringLiteral("Abrir arquivo texto"), QStringLiteral("Abrir"), [this] { Abrir(); });
  tool(QStringLiteral("Formatar fonte"), QStringLiteral("Fonte"), [this] { Fonte(); });
  lay->addWidget(ToolBar);
  Memo = new QPlainTextEdit(this);
  Memo->setObjectName(QStringLiteral("Memo"));
  lay->addWidget(Memo, 1);
  auto* status = new QStatusBar(this);
  status->setObjectName(QStringLiteral("StatusBar"));
  StatusLinha = new QLabel(status);
  StatusColuna = new QLabel(status);
  StatusArquivo = new QLabel(status);
  status->addWidget(StatusLinha);
  status->addWidget(StatusColuna);
  status->addWidget(StatusArquivo, 1);
  lay->addWidget(status);
  connect(abrir, &QAction::triggered, this, Guarded([this] { Abrir(); }));
  connect(salvar, &QAction::triggered, this, Guarded([this] { Salvar(); }));
  connect(sair, &QAction::triggered, this, [this] { Close(); });
  connect(Memo, &QPlainTextEdit::textChanged, this, [this] { FModified = true; });
  connect(Memo, &QPlainTextEdit::cursorPositionChanged, this, [this] { UpdateStatus(); });
  SetBothScrollBars(false);
  UpdateStatus();
}

TfQXSTextEditor::~TfQXSTextEditor() = default;

QStringList TfQXSTextEditor::Lines() const
{
  const QString t = Memo->toPlainText();
  return t.isEmpty() ? QStringList() : t.split(u'\n');
}

void TfQXSTextEditor::SetLines(const QStringList& Lines) { Memo->setPlainText(Lines.join(u'\n')); }

void TfQXSTextEditor::SetBothScrollBars(bool Value)
{
  Memo->setLineWrapMode(Value ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
  Memo->setHorizontalScrollBarPolicy(Value ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TfQXSTextEditor::UpdateStatus()
{
  QTextCursor c = Memo->textCursor();
  const int pos = c.selectionStart();
  const QTextBlock block = Memo->document()->findBlock(pos);
  StatusLinha->setText(QStringLiteral("Linha: %1").arg(block.blockNumber() + 1));
  StatusColuna->setText(QStringLiteral("Coluna: %1").arg(pos - block.position() + 1));
  StatusArquivo->setText(FFileName);
}

void TfQXSTextEditor::SaveTo(const QString& Name)
{
  QFile f(Name);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
    throw Exception(QStringLiteral("Não foi possível salvar o arquivo \"%1\"!").arg(Name));
  QByteArray data = Lines().join(u'\n').toUtf8();
  if (!data.isEmpty())
    data += '\n';
  if (f.write(data) != data.size() || !f.flush())
    throw Exception(QStringLiteral("Não foi possível salvar o arquivo \"%1\"!").arg(Name));
}

void TfQXSTextEditor::Salvar()
{
  if (!FFileName.isEmpty()) {
    SaveTo(FFileName);
  } else {
    const QString name = SaveDialog(this, QString());
    if (name.isEmpty())
      return;
    SaveTo(name);
    FFileName = name;
  }
  FModified = false;
  UpdateStatus();
}

void TfQXSTextEditor::AskSave(const QString& Question)
{
  if (MessageDlg(Question, mtConfirmation, mbYes | mbNo) == mrYes)
    Salvar();
}

void TfQXSTextEditor::Abrir()
{
  if (!FFileName.isEmpty() && FModified)
    AskSave(QStringLiteral("Salvar alterações em \"%1 \"?").arg(FFileName));
  const QString name = OpenDialog(this, QString());
  if (name.isEmpty() || !QFileInfo(name).isFile())
    return;
  QFile f(name);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
    throw Exception(QStringLiteral("Não foi possível abrir o arquivo \"%1\"!").arg(name));
  QString text = QString::fromUtf8(f.readAll());
  if (text.endsWith(u'\n'))  // the last line break ends the last line
    text.chop(1);
  Memo->setPlainText(text);
  FFileName = name;
  FModified = false;
  UpdateStatus();
}

void TfQXSTextEditor::Novo()
{
  if (!FFileName.isEmpty() && FModified)
    AskSave(QStringLiteral("Salvar alterações em \"%1\"?").arg(FFileName));
  else if (FFileName.isEmpty() && !Memo->toPlainText().isEmpty())
    AskSave(QStringLiteral("Salvar alterações?"));
  FFileName.clear();
  Memo->clear();
  FModified = false;
  UpdateStatus();
}

std::unique_ptr<QTextDocument> TfQXSTextEditor::PrintDocument() const
{
  auto doc = std::make_unique<QTextDocument>();
  doc->setDefaultFont(Memo->font());
  QTextCursor c(doc.get());
  QTextCharFormat title;
  QFont tf = Memo->font();
  tf.setPointSizeF(tf.pointSizeF() + 2);
  tf.setBold(true);
  title.setFont(tf);
  c.insertText(windowTitle(), title);
  QTextCharFormat body;
  body.setFont(Memo->font());
  c.insertBlock();
  c.setCharFormat(body);
  for (const QString& l : Lines()) {
    c.insertBlock();
    c.insertText(QStringLiteral("    ") + l, body);
  }
  return doc;
}

void TfQXSTextEditor::Imprimir()
{
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted)
    return;
  PrintDocument()->print(&printer);
}

void TfQXSTextEditor::Fonte()
{
  bool ok = false;
  const QFont f = QFontDialog::getFont(&ok, Memo->font(), this);
  if (ok)
    Memo->setFont(f);
}

void EditTextDialog(const QStringList& Lines, bool Modal, const QString& Caption, bool BothScrollBars)
{
  auto* editor = new TfQXSTextEditor(Application->MainForm());
  try {
    if (!Caption.isEmpty())
      editor->SetCaption(Caption);
    editor->SetLines(Lines);
    editor->SetModified(true);
    editor->SetBothScrollBars(BothScrollBars);
  } catch (...) {
    delete editor;
    throw;
  }
  if (Modal) {
    editor->setAttribute(Qt::WA_DeleteOnClose, false);
    std::unique_ptr<TfQXSTextEditor> owner(editor);
    editor->ShowModal();
  } else {
    editor->Show();
  }
}

bool MostraArquivoTexto(const QString& FileName)
{
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly))
    return false;
  QString texto = QString::fromUtf8(f.readAll());
  texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (texto.endsWith(u'\n'))
    texto.chop(1);
  auto* editor = new TfQXSTextEditor(Application ? Application->MainForm() : nullptr);
  editor->SetCaption(QFileInfo(FileName).fileName());
  editor->SetLines(texto.split(u'\n'));
  editor->SetModified(false);
  editor->Memo->setReadOnly(true);
  editor->Show();
  return true;
}
