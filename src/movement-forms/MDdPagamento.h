#pragma once
#include "QXSEdit.h"
#include "core/Currency.h"

class QGroupBox;
class QLabel;
class TQXSDBEdit;
class TQXSDBEditDate;
class TQXSDBLookupComboBox;
class TQXSDataSource;
class TQXSLookupSearchKey;
class TdmMovimento;

// "Pagamento": one payment line of the movement under edit, posted into the module's cached
// payment lines; the method's kind shows the cheque, card or payment-order fields.
class TfdPagamento : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdPagamento(QWidget* Owner = nullptr);
  ~TfdPagamento() override;

  QWidget* tsPagamento = nullptr;
  TQXSDBLookupComboBox* cIDFORMAPAGTO = nullptr;
  TQXSDBEdit* cVALOR = nullptr;
  TQXSDBEditDate* cDATAVENCIMENTO = nullptr;
  TQXSDBEdit* cCAMPOLIVRE = nullptr;
  QLabel* lContaCaixa = nullptr;
  TQXSLookupSearchKey* cCODCXA = nullptr;
  TQXSLookupSearchKey* cDESCCXA = nullptr;
  QGroupBox* gbCheque = nullptr;
  TQXSDBEdit* cBANCO = nullptr;
  TQXSDBEdit* cAGENCIA = nullptr;
  TQXSDBEdit* cCC = nullptr;
  TQXSDBEdit* cCHEQUE = nullptr;
  TQXSDBEdit* cNOMEEMITENTE = nullptr;
  TQXSDBEdit* cTELEMITENTE = nullptr;
  QGroupBox* gbCartao = nullptr;
  TQXSDBEdit* cTAXAADM = nullptr;
  QGroupBox* gbOrdemPagamento = nullptr;
  TQXSDBEdit* cNOMEEMITENTEOP = nullptr;
  TQXSDBEdit* cTELEMITENTEOP = nullptr;
  QLabel* lValorLiquido = nullptr;
  QLabel* lTotalPagamentos = nullptr;

  // The credit lines' total, for display.
  Currency TotalPagamentos() const { return FTotal; }
  void AtualizaTotais();

protected:
  void FormCreate() override;
  void DoStateChange() override;
  void DoDataChange(TField* Field) override;

private:
  TdmMovimento* Modulo() const;
  void SomaPagamentos();
  // The groups of the chosen method's kind.
  void AjustaGrupos();
  TQXSDataSource* dsFormaPagamento = nullptr;
  Currency FTotal;
  bool FCriado = false;
};
