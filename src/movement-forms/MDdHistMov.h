#pragma once
#include "QXSChild.h"

class QPlainTextEdit;

// "Histórico do Movimento": the movement's history text, read-only.
class TfdHistoricoMov : public TfQXSChild {
  Q_OBJECT
public:
  explicit TfdHistoricoMov(QWidget* Owner = nullptr);
  ~TfdHistoricoMov() override;

  QPlainTextEdit* mmHistorico = nullptr;

  // The memo cleared, filled from the clipboard and made read-only.
  void MostraTexto();
};

// The history memo's whole text through the clipboard into the dialog, shown modally; the
// memo's caret goes back to its start.
void MostraHistoricoMovimento(QPlainTextEdit* Memo);
