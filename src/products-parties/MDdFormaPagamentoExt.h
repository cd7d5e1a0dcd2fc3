#pragma once
#include "MDdFormaPagamento.h"

class QLabel;
class TQXSDataSource;
class TQXSDBLookupComboBox;
class TQXSDBRadioGroup;
class TQXSLookupSearchKey;

// The payment means with its primitive type (chosen while inserting only), cash account
// and cost centre, the card page shown for "Cartão", the financial module's optional
// tables and, once the payment means is stored, its default debit and credit lines.
class TfdFormaPagamentoExt : public TfdFormaPagamento {
  Q_OBJECT
public:
  explicit TfdFormaPagamentoExt(QWidget* Owner = nullptr);
  ~TfdFormaPagamentoExt() override;

  TQXSDBRadioGroup* rgTIPOFORMAPAGTO = nullptr;
  TQXSLookupSearchKey* cCODCXA = nullptr;
  TQXSLookupSearchKey* cCODCCUSTO = nullptr;
  QWidget* tsCartao = nullptr;
  TQXSDBEdit* cTAXAADMIN = nullptr;
  TQXSDBEdit* cTAXAADMIN2 = nullptr;
  TQXSDBEdit* cNUMDIASVENC = nullptr;
  TQXSDBLookupComboBox* cCODCFO = nullptr;
  TQXSDBLookupComboBox* cREDECARTAO = nullptr;
  TQXSDBRadioGroup* rgTIPOTRANSACAO = nullptr;
  QWidget* tsTabelaOpcional = nullptr;
  QLabel* lCODTBPCN[5] = {};
  TQXSLookupSearchKey* cCODTBPCN[5] = {};
  TQXSDataSource* dsCFO = nullptr;
  TQXSDataSource* dsREDECARTAO = nullptr;

  void DoDataChange(TField* Field) override;
  void DoStateChange() override;

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;

private:
  // The card page follows the type; the accounting page waits for the payment means to be stored.
  void MostraPaginas();
  void MostraTabelasOpcionais();
};

extern TfdFormaPagamentoExt* fdFormaPagamentoExt;
