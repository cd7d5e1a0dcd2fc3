/*
 * Drives the text editor form by calling its methods directly, without a user. The file dialogs
 * are static hooks that a test replaces with a path of its choice, and questions are answered by a
 * script filled in before the call that asks. The first test is one chain: the text that a bad
 * path refuses is saved by New, read back by Open, then changed and given up. The others read what
 * the form shows, prints or loads.
 */
#include "QXSTextEditor.h"
#include "QXSTreeTimer.h"
#include "UiScript.h"
#include "core/Exception.h"
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtWidgets/QLabel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

// The file dialogs answered by the test, put back afterwards.
class Dialogs {
public:
  // Must be made before a hook is replaced, as it keeps the hooks found at that moment; they are
  // static and would otherwise go on answering in later tests.
  Dialogs() : FOpen(TfQXSTextEditor::OpenDialog), FSave(TfQXSTextEditor::SaveDialog) {}
  ~Dialogs()
  {
    TfQXSTextEditor::OpenDialog = FOpen;
    TfQXSTextEditor::SaveDialog = FSave;
  }
  void Open(const QString& Name)
  {
    TfQXSTextEditor::OpenDialog = [Name](QWidget*, const QString&) { return Name; };
  }
  void Save(const QString& Name)
  {
    TfQXSTextEditor::SaveDialog = [Name](QWidget*, const QString&) { return Name; };
  }

private:
  decltype(TfQXSTextEditor::OpenDialog) FOpen, FSave;
};

// A file that cannot be opened gives a text of its own, so a missing file does not pass for an
// empty one.
QByteArray Read(const QString& Name)
{
  QFile f(Name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
}

TEST(TextEditor, SaveOpenAndNewAskBeforeLosingChanges)
{
  qxui::Script script;
  Dialogs dialogs;
  QTemporaryDir dir;
  std::unique_ptr<TfQXSTextEditor> e(new TfQXSTextEditor);
  // The unique_ptr owns the form, so a close must not delete it as well.
  e->setAttribute(Qt::WA_DeleteOnClose, false);

  // a new text whose chosen file cannot be written names that file
  const QString bad = dir.filePath("nao/existe/log.txt");
  dialogs.Save(bad);
  e->SetLines({"Bloco 1", "Bloco 2"});
  try {
    e->Salvar();
    ADD_FAILURE() << "sem falha";
  } catch (const Exception& x) {
    EXPECT_EQ(x.Message(), "Não foi possível salvar o arquivo \"" + bad + "\"!");
  }
  // The failed save must leave the text unnamed: the next question then carries no file name and
  // the save dialog is asked for a path.
  EXPECT_TRUE(e->FileName().isEmpty());

  // New on an unnamed text asks, and saves on Yes
  const QString first = dir.filePath("blocos.txt");
  dialogs.Save(first);
  script.Answer(mrYes, "Salvar alterações?");
  e->Novo();
  EXPECT_EQ(Read(first), QByteArray("Bloco 1\nBloco 2\n"));
  EXPECT_TRUE(e->Lines().isEmpty());
  EXPECT_FALSE(e->Modified());

  // Open loads it; a change then asks before New, and No keeps the file as it was
  dialogs.Open(first);
  e->Abrir();
  EXPECT_EQ(e->FileName(), first);
  EXPECT_EQ(e->Lines(), (QStringList{"Bloco 1", "Bloco 2"}));
  EXPECT_FALSE(e->Modified());
  EXPECT_EQ(e->StatusLinha->text(), "Linha: 1");
  EXPECT_EQ(e->StatusArquivo->text(), first);
  e->Memo->moveCursor(QTextCursor::End);
  EXPECT_EQ(e->StatusLinha->text(), "Linha: 2");
  EXPECT_EQ(e->StatusColuna->text(), "Coluna: 8");
  e->Memo->insertPlainText("0");
  script.Answer(mrNo, "Salvar alterações em \"" + first + "\"?");
  e->Novo();
  EXPECT_EQ(Read(first), QByteArray("Bloco 1\nBloco 2\n"));
  EXPECT_TRUE(e->FileName().isEmpty());

  // a file that cannot be read
  const QString locked = dir.filePath("travado.txt");
  QFile(locked).open(QIODevice::WriteOnly);
  QFile::setPermissions(locked, QFileDevice::Permissions());
  dialogs.Open(locked);
  if (!QFile(locked).open(QIODevice::ReadOnly)) {  // root reads anything
    try {
      e->Abrir();
      ADD_FAILURE() << "sem falha";
    } catch (const Exception& x) {
      EXPECT_EQ(x.Message(), "Não foi possível abrir o arquivo \"" + locked + "\"!");
    }
  }
}

TEST(TextEditor, PrintsTheCaptionThenTheIndentedLines)
{
  qxui::App();
  std::unique_ptr<TfQXSTextEditor> e(new TfQXSTextEditor);
  e->SetCaption("Log de importação");
  e->SetLines({"linha A", "", "linha C"});
  auto doc = e->PrintDocument();
  QStringList blocks;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
    blocks << b.text();
  // Four spaces go in front of each line, the empty one too, after the caption and one empty
  // block.
  EXPECT_EQ(blocks, (QStringList{"Log de importação", "", "    linha A", "    ", "    linha C"}));
  const QTextCharFormat title = doc->begin().begin().fragment().charFormat();
  EXPECT_TRUE(title.font().bold());
  EXPECT_DOUBLE_EQ(title.font().pointSizeF(), e->Memo->font().pointSizeF() + 2);
}

TEST(TextEditor, EditTextDialogShowsTheLinesModified)
{
  qxui::App();
  QString caption;
  QStringList lines;
  // Both start as the opposite of what is expected, so a hook that is not called fails the test.
  bool modified = false, wraps = true;
  const TModalFormHook previous = SetModalFormHook([&](TForm* F) {
    auto* e = qobject_cast<TfQXSTextEditor*>(F);
    ASSERT_NE(e, nullptr);
    caption = e->Caption();
    lines = e->Lines();
    modified = e->Modified();
    wraps = e->Memo->lineWrapMode() != QPlainTextEdit::NoWrap;
    e->SetModalResult(mrOk);
  });
  EditTextDialog({"um", "dois"}, true, "Log de e-mails enviados ", true);
  SetModalFormHook(previous);
  EXPECT_EQ(caption, "Log de e-mails enviados ");
  EXPECT_EQ(lines, (QStringList{"um", "dois"}));
  EXPECT_TRUE(modified);
  EXPECT_FALSE(wraps);
}

TEST(TextEditor, LogFilesOpenInAReadOnlyWindow)
{
  qxui::App();
  QTemporaryDir dir;
  const QString nome = dir.filePath("Log_Copia.txt");
  {
    // The inner block closes the file, so its bytes are written out before the window reads them.
    QFile f(nome);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("Hora de início\r\nlinha 2\r\n").toUtf8());
  }
  struct Restaura {
    // Takes the hook in force when restaura is made, which is why that comes before the assignment
    // below.
    std::function<bool(const QString&)> anterior = OpenTextFileProc;
    ~Restaura() { OpenTextFileProc = anterior; }
  } restaura;
  OpenTextFileProc = MostraArquivoTexto;
  WriteLogLine(nome, false);
  std::unique_ptr<TfQXSTextEditor> janela;
  // The call returns no window, so it is found by its caption, the file name without the
  // directory; janela then owns and frees it.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* e = qobject_cast<TfQXSTextEditor*>(w); e && e->Caption() == "Log_Copia.txt")
      janela.reset(e);
  ASSERT_TRUE(janela);
  EXPECT_TRUE(janela->Memo->isReadOnly());
  EXPECT_FALSE(janela->Modified());
  EXPECT_EQ(janela->Lines(), (QStringList{"Hora de início", "linha 2"}));

  // a file that cannot be read opens nothing and the user is told
  qxui::Script script;
  script.Answer(mrOk, "Erro ao tentar abrir o NOTEPAD.EXE");
  WriteLogLine(dir.filePath("nao/existe.txt"), false);
}

}  // namespace
