/*
 * Declares the edit form for one customer/supplier type, whose controls are bound to the dataset
 * through the inherited dsChild.
 */
#pragma once
#include "QXSEdit.h"

class QFormLayout;
class QLabel;
class TQXSDBCheckBox;
class TQXSDBEdit;

// "Tipo de Cliente/Fornecedor": one type; "Global" shares it with every company.
class TfdTipoCF : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdTipoCF(QWidget* Owner = nullptr);
  ~TfdTipoCF() override;
  QLabel* lCODTCF = nullptr;
  TQXSDBEdit* cCODTCF = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;
  TQXSDBEdit* cCAMPOLIVRE = nullptr;
  TQXSDBCheckBox* chkGlobal = nullptr;

  void DoStateChange() override;
  void DoDataChange(TField* Field) override;

protected:
  void FormCreate() override;
  void FormDestroy() override;
  QWidget* tsIdentificacao = nullptr;
  QFormLayout* LayoutIdentificacao = nullptr;

private:
  // True between activating the dataset in FormCreate and releasing it in FormDestroy, so that
  // both happen in pairs.
  bool FAberto = false;
};

extern TfdTipoCF* fdTipoCF;
