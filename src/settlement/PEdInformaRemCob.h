#pragma once
#include "QXSParam.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class TParRemCob;

// "Remessa de Cobrança e Nosso Número": the remittance of a bank and, when the user
// wishes, the number to start from.
class TfdInformaRemCob : public TfQXSParam {
  Q_OBJECT
public:
  explicit TfdInformaRemCob(QWidget* Owner = nullptr);

  QWidget* tsIdentificacao;
  QGroupBox* gbAgencia;
  // the bank's remittances: agency and assignor shown, IDREMCOB kept as the item's data
  QComboBox* lkpRemessa;
  QCheckBox* chkInformarNossoNumero;
  QLineEdit* edtNossoNumero;
  QCheckBox* chkNaoExibir;

  // Shows the dialog for the request's bank and fills the request on OK; the modal result.
  static int Executa(TParRemCob& Requisicao);

  void CarregaRemessas(const QString& CodBanco);
  void chkInformarNossoNumeroClick();
  void btnOKClick() override;

private:
  TParRemCob* FRequisicao = nullptr;
};
