/*
 * Shows a movement's history by sending the whole text of the caller's memo through the clipboard
 * into a read-only memo in a modal window.
 */
#include "MDdHistMov.h"
#include <QtCore/QScopeGuard>
#include <QtGui/QTextCursor>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QVBoxLayout>

TfdHistoricoMov::TfdHistoricoMov(QWidget* Owner) : TfQXSChild(Owner)
{
  SetName(QStringLiteral("fdHistoricoMov"));
  SetCaption(QStringLiteral("Histórico do Movimento"));
  auto* v = new QVBoxLayout(this);
  mmHistorico = new QPlainTextEdit(this);
  mmHistorico->setObjectName(QStringLiteral("mmHistorico"));
  mmHistorico->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  v->addWidget(mmHistorico);
  setMinimumSize(480, 320);
  resize(640, 440);
}

TfdHistoricoMov::~TfdHistoricoMov() = default;

void TfdHistoricoMov::MostraTexto()
{
  // QPlainTextEdit ignores paste while read-only, so the lock comes off until the text is in.
  mmHistorico->setReadOnly(false);
  mmHistorico->clear();
  mmHistorico->paste();
  mmHistorico->setReadOnly(true);
  mmHistorico->moveCursor(QTextCursor::Start);
}

void MostraHistoricoMovimento(QPlainTextEdit* Memo)
{
  Memo->selectAll();
  Memo->copy();
  auto* f = new TfdHistoricoMov(nullptr);
  const auto libera = qScopeGuard([f, Memo] {
    // This also runs when ShowModal throws; moving the caret then drops the selection selectAll
    // left.
    f->Release();
    Memo->moveCursor(QTextCursor::Start);
  });
  f->MostraTexto();
  f->ShowModal();
}
