#pragma once
#include "ui/Forms.h"

class QLabel;
class QPushButton;
class TClientDataSet;
class TDataSet;
class TDataSource;
class TQXSDBLookupComboBox;
class TQXSQuery;

// "Aplicar Cliente/Fornecedor": applies a customer/supplier to every product of a value of
// the classification table that groups products, or removes it from them.
class TfdAplicaCFO : public TForm {
  Q_OBJECT
public:
  explicit TfdAplicaCFO(QWidget* Owner = nullptr);
  ~TfdAplicaCFO() override;

  QLabel* lValorTabClassif = nullptr;
  TQXSDBLookupComboBox* cCODCFO = nullptr;
  TQXSDBLookupComboBox* cValorTabClassif = nullptr;
  QPushButton* btnAplicar = nullptr;
  QPushButton* btnExcluir = nullptr;
  QPushButton* btnFechar = nullptr;
  TClientDataSet* cdsAplica = nullptr;
  TQXSQuery* LookCfo = nullptr;
  TQXSQuery* LookValor = nullptr;
  TDataSource* dsAplica = nullptr;
  TDataSource* dsCfo = nullptr;
  TDataSource* dsValor = nullptr;

  void btnAplicarClick();
  void btnExcluirClick();
  void btnFecharClick();

private:
  void cdsAplicaBeforePost(TDataSet* DataSet);
  // Posts the row being typed; the classification column of the table.
  QString Confirma();
  int FTabela = 0;
};

// The product list's "Aplicar Cliente/Fornecedor": the dialog, modal, when the module
// parameters name the classification table that groups products; else the warning.
void AplicaCfoProdutos();
