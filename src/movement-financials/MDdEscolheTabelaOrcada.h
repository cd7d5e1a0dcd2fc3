#pragma once
#include "QXSForm.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

// "Controle Orçamentário": the budgeted table, the base table and the period to consult.
class TfdEscolheTabelaOrcada : public TfQXSForm {
  Q_OBJECT
public:
  explicit TfdEscolheTabelaOrcada(QWidget* Owner = nullptr);
  ~TfdEscolheTabelaOrcada() override;

  QTabWidget* PageCtrl = nullptr;
  QWidget* tsParametros = nullptr;
  QComboBox* cbTabelaOrcada = nullptr;
  QComboBox* cbTabBaseOrcamento = nullptr;
  QLabel* lblPeriodo = nullptr;
  QComboBox* cbPeriodo = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancelar = nullptr;

  // Kept for the caller after OK.
  QString TabelaOrcada;
  QString TabelaBase;
  int Periodo = 0;
  QString DescPeriodo;

  void btnOKClick();

private:
  bool FPeriodo = false;
};
