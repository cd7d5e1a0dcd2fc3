#pragma once
#include "MDdContabil.h"

class TQXSDBCheckBox;
class TQXSDBEdit;
class TdmFormaPagamento;
class QFormLayout;

// One payment means: its code, description and whether it is inactive. The accounting
// page of the base stays hidden here.
class TfdFormaPagamento : public TfdContabil {
  Q_OBJECT
public:
  explicit TfdFormaPagamento(QWidget* Owner = nullptr);
  ~TfdFormaPagamento() override;

  QString CampoChaveRateio() const override { return QStringLiteral("IDFORMAPAGTOCONT"); }

  TdmFormaPagamento* Modulo = nullptr;
  QWidget* tsIdentificacao = nullptr;
  QFormLayout* LayoutIdentificacao = nullptr;
  TQXSDBEdit* cCODFORMAPAGTO = nullptr;
  TQXSDBEdit* cDESCFORMAPAGTO = nullptr;
  TQXSDBCheckBox* cINATIVO = nullptr;

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
};

extern TfdFormaPagamento* fdFormaPagamento;
