#pragma once
#include "ui/Forms.h"
#include <QtCore/QStringList>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QTextDocument;
class QToolBar;
class QMenuBar;

// "Bloco de Anotações": a plain-text editor window. Freed when closed.
class TfQXSTextEditor : public TForm {
  Q_OBJECT
public:
  explicit TfQXSTextEditor(QWidget* Owner = nullptr);
  ~TfQXSTextEditor() override;

  QPlainTextEdit* Memo = nullptr;
  QMenuBar* MainMenu = nullptr;
  QToolBar* ToolBar = nullptr;
  QLabel* StatusLinha = nullptr;
  QLabel* StatusColuna = nullptr;
  QLabel* StatusArquivo = nullptr;

  QString FileName() const { return FFileName; }
  bool Modified() const { return FModified; }
  void SetModified(bool Value) { FModified = Value; }
  QStringList Lines() const;
  void SetLines(const QStringList& Lines);
  // Both scroll bars (no wrapping) or the vertical one only.
  void SetBothScrollBars(bool Value);

  void Abrir();
  void Salvar();
  void Novo();
  void Imprimir();
  void Fonte();
  // What Imprimir prints: the caption two points larger and bold, an empty line, then
  // every line indented by four blanks, in the memo's font.
  std::unique_ptr<QTextDocument> PrintDocument() const;
  void UpdateStatus();

  // The file dialogs (filter "Arquivos Texto (*.txt)|*.txt|Todos os arquivos (*.*)|*.*",
  // titles "Abrir" and "Salvar"); an empty answer is a cancel. Tests replace them.
  static std::function<QString(QWidget* Parent, const QString& Proposed)> OpenDialog;
  static std::function<QString(QWidget* Parent, const QString& Proposed)> SaveDialog;

private:
  void SaveTo(const QString& Name);
  void AskSave(const QString& Question);
  QString FFileName;
  bool FModified = false;
};

// Shows Lines in the editor window owned by the main window, marked modified; Modal
// waits and frees it, otherwise the window frees itself when closed.
void EditTextDialog(const QStringList& Lines, bool Modal, const QString& Caption = QString(),
                    bool BothScrollBars = false);
// Shows the text file in a read-only editor window (the process logs' viewer), without
// waiting; false when the file cannot be read.
bool MostraArquivoTexto(const QString& FileName);
