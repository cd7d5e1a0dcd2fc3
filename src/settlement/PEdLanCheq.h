#pragma once
#include "ui/Forms.h"

class QTableWidget;

// "Lançamentos do Cheque": the entries paid by one statement line.
class TfdLanCheq : public TForm {
  Q_OBJECT
public:
  explicit TfdLanCheq(QWidget* Owner = nullptr);
  QTableWidget* grdLan;
  void Mostra(int Coligada, int IdXCx);
};
