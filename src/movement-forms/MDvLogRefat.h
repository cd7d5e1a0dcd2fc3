#pragma once
#include "QXSView.h"

class QToolButton;

// "Log de Refaturamento": the re-billing runs of the company; one run's invoices are
// deleted with "Excluir Refaturamento".
class TfvLogRefat : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvLogRefat(QWidget* Owner = nullptr);
  ~TfvLogRefat() override;

  QToolButton* btnExcluirRefat = nullptr;

  void ExcluiRefaturamento();

protected:
  void FormCreate() override;
  void FormClose(TCloseAction& Action) override;
};

extern TfvLogRefat* fvLogRefat;

class TfvMovimento;
// The list's command: the log shown modally, the list refreshed afterwards.
void MostraLogRefaturamento(TfvMovimento* Visao);
