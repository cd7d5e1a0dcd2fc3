#pragma once
#include "MDdPrdDetalhe.h"

class QTabWidget;
class QWidget;
class TDataSource;
class TQXSDBCheckBox;
class TQXSDBEdit;
class TQXSDBEditDate;
class TQXSDBGrid;
class TQXSDBLookupComboBox;
class TQXSQuery;

// "Clientes/Fornecedores do Produto": a customer/supplier of the product with its code,
// packing factor, price, validity, contract, discount, currency and IRRF, and the history
// of its prices, and its complementary fields, written with the product's save. The
// customers/suppliers offered are the company's, and those of company 0 when the financial
// parameters share them.
class TfdFornProduto : public TfdPrdDetalhe {
  Q_OBJECT
public:
  explicit TfdFornProduto(QWidget* Owner = nullptr);
  ~TfdFornProduto() override;

  QTabWidget* PageCtrl = nullptr;
  QWidget* tsIdentificacao = nullptr;
  QWidget* tsHistorico = nullptr;
  QWidget* tsComplementares = nullptr;
  TQXSDBLookupComboBox* cCODCFO = nullptr;
  TQXSDBLookupComboBox* cNOMECFO = nullptr;
  TQXSDBEdit* cCODNOFORN = nullptr;
  TQXSDBEdit* cFATOREMBALAGEM = nullptr;
  TQXSDBEdit* cPERCENTFORNECIMENTO = nullptr;
  TQXSDBEdit* cVALOR = nullptr;
  TQXSDBEditDate* cDT_VALIDADE = nullptr;
  TQXSDBEdit* cPATH_IMAGEM = nullptr;
  TQXSDBEdit* cNUM_CONTRATO = nullptr;
  TQXSDBEdit* cDESCONTO = nullptr;
  TQXSDBEdit* cCAMPOLIVRE = nullptr;
  TQXSDBLookupComboBox* cCODMOEDAPRECO = nullptr;
  TQXSDBCheckBox* cATIVO = nullptr;
  TQXSDBCheckBox* cFORNECPRIORITARIO = nullptr;
  TQXSDBLookupComboBox* cCODIGOIRRF = nullptr;
  TQXSDBEdit* cDEDUCAOIRRF = nullptr;
  TQXSDBGrid* grdHistorico = nullptr;
  TQXSDBGrid* dbgCompl = nullptr;
  TQXSDBEdit* cValorCompl = nullptr;
  TQXSQuery* LookCfo = nullptr;
  TDataSource* dsCfo = nullptr;
  TDataSource* dsHistorico = nullptr;
  TDataSource* dsMoeda = nullptr;
  TDataSource* dsIRRF = nullptr;
  TDataSource* dsCompl = nullptr;

  void Vincula(TdmProduto* Produto);
  // The name lookup lists "NOME;CODCFO" or "NOMEFANTASIA;CODCFO".
  void DefineListaNome(const QString& Campos);
  void PageCtrlChange();
  void btnOkClick() override;

protected:
  void DoShow() override;
};

extern TfdFornProduto* fdFornProduto;

// The suppliers tab's New (Novo) or Edit: the dialog on a new row or on the current one,
// modal; true when it was confirmed. Edit on an empty list does nothing.
bool AbreFornProduto(TdmProduto* Produto, bool Novo);
