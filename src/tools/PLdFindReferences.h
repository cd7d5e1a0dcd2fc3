#pragma once
#include "QXSForm.h"
#include <QtCore/QStringList>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QPrinter;

// Where a formula (kind 0) or a stored SQL sentence (kind 1) is referenced: other
// formulas, sentences, report definitions, stored filters and report-generator filters.
class TObjReference {
public:
  TObjReference(int Kind, const QString& Code, const QString& Application, int Company);

  int Kind = 0;
  QString Code;
  QString Title;
  QString Application;
  int Company = 0;
  QStringList Listing;
  QStringList Formulas;
  QStringList Sentences;
  QStringList Reports;
  QStringList Filters;
  QStringList ReportFilters;
  // A company object: a global one of the same code exists. A global object: the
  // current company has one of the same code.
  bool Shadowed = false;

  // "Fórmula" or "Consulta SQL".
  QString KindName() const;
  void CopyToClipboard() const;
  // Raises when the file cannot be written.
  void SaveToFile(const QString& FileName) const;
  // Plain lines in Courier New, 10 points.
  void PrintListing(QPrinter* Printer) const;

private:
  void ReadTitle();
  void FindFormulas();
  void FindReports();
  void FindSentences();
  void FindFilters();
  void FindReportFilters();
  void BuildListing();
};

// "Referências encontradas:" — the listing of one object, to read, copy, save or print.
class TfdFindReference : public TfQXSForm {
  Q_OBJECT
public:
  explicit TfdFindReference(QWidget* Owner = nullptr);
  ~TfdFindReference() override;

  QLabel* lblCodigo = nullptr;
  QPlainTextEdit* Memo = nullptr;
  QPushButton* btnClose = nullptr;
  QPushButton* btnSave = nullptr;
  QPushButton* btnClipboard = nullptr;
  QPushButton* btnPrint = nullptr;

  // Owned while the dialog is shown.
  TObjReference* Reference = nullptr;
  // Puts the object's caption, label and listing on the form.
  void SetReference(TObjReference* Value);

  void btnCloseClick();
  void btnClipboardClick();
  void btnSaveClick();
  void btnPrintClick();

  // The save dialog (proposed name; empty answer: cancel) and the print dialog (false:
  // cancel). Tests replace them.
  static std::function<QString(QWidget* Parent, const QString& Proposed)> SaveDialog;
  static std::function<bool(QWidget* Parent, QPrinter* Printer)> PrintDialog;

protected:
  void FormCreate() override;
};

// Finds the references of the object and shows them in the dialog (modal).
void ShowReferences(int Kind, int CodColigada, const QString& Aplicacao, const QString& Codigo);
