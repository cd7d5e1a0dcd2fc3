#include "MDdIRRF.h"
#include "QXSControls.h"
#include <QtWidgets/QApplication>

TfdIRRF* fdIRRF = nullptr;

TfdIRRF::TfdIRRF(QWidget* Owner) : TfPEdIRRF(Owner) { SetName(QStringLiteral("fdIRRF")); }

TfdIRRF::~TfdIRRF()
{
  BeforeDestruction();
  if (fdIRRF == this)
    fdIRRF = nullptr;
}

void TfdIRRF::FormClose(TCloseAction& Action)
{
  TfPEdIRRF::FormClose(Action);
  // a choice of the radio group still holding the focus is taken
  QWidget* w = QApplication::focusWidget();
  if (w && (w == rgPESSOAFISOUJUR || rgPESSOAFISOUJUR->isAncestorOf(w)))
    focusNextChild();
}
