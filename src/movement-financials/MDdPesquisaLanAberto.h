#pragma once
#include "QXSChild.h"

class QGroupBox;
class QPushButton;
class TClientDataSet;
class TDataSource;
class TQXSLookupSearchKey;
class TQXSRadioGroup;

// "Consultar lançamentos em aberto": a customer/supplier found by code, trade name, CNPJ,
// state registration or name, and its open, overdue and settled entries.
class TfdPesquisaLanAberto : public TfQXSChild {
  Q_OBJECT
public:
  explicit TfdPesquisaLanAberto(QWidget* Owner = nullptr);
  ~TfdPesquisaLanAberto() override;

  QGroupBox* gbCliFor;
  TClientDataSet* cdsCliFor;
  TDataSource* dsCliFor;
  TQXSLookupSearchKey *LookCODCFO, *LookNOMEFANTASIA, *LookCNPJ, *lookInscEstadual, *lookNome;
  TQXSRadioGroup* rgTipoLan;
  QPushButton *btnOk, *btnCancelar;

  void btnOkClick();
};

// The main window's "consult open entries": the dialog, modal.
void ConsultaLancamentosAbertos();
