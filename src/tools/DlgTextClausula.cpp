/*
 * Shows a text in a modal window with a print and a close button; ShowText fills the editor first,
 * since ShowModal returns only once the window is closed.
 */
#include "DlgTextClausula.h"
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QVBoxLayout>

TDlgTextClausula::TDlgTextClausula(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("DlgTextClausula"));
  Position = poScreenCenter;
  resize(560, 360);
  auto* layout = new QVBoxLayout(this);
  REVerClausula = new QTextEdit(this);
  REVerClausula->setObjectName(QStringLiteral("REVerClausula"));
  REVerClausula->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  layout->addWidget(REVerClausula);
  auto* panel = new QHBoxLayout;
  panel->addStretch();
  btnImprimir = AddButton(this, panel, "btnImprimir", QStringLiteral("&Imprimir"));
  btnFechar = AddButton(this, panel, "btnFechar", QStringLiteral("&Fechar"));
  layout->addLayout(panel);
  connect(btnFechar, &QPushButton::clicked, this, Guarded([this] { btnFecharClick(); }));
  connect(btnImprimir, &QPushButton::clicked, this, Guarded([this] { btnImprimirClick(); }));
}

void TDlgTextClausula::ShowText(const QString& Caption, const QString& Text)
{
  REVerClausula->setPlainText(Text);
  SetCaption(Caption);
  ShowModal();
}

// Reads the editor, which is left editable, so it returns the text with whatever the user changed
// in it.
QString TDlgTextClausula::Text() const { return REVerClausula->toPlainText(); }

// The window has no accepting button, so closing it gives mrCancel.
void TDlgTextClausula::btnFecharClick() { SetModalResult(mrCancel); }

// Names the print job after the whole text; a print dialog that isn't accepted ends the method
// before anything is printed.
void TDlgTextClausula::btnImprimirClick()
{
  QPrinter printer;
  printer.setDocName(Text());
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted)
    return;
  REVerClausula->print(&printer);
}
