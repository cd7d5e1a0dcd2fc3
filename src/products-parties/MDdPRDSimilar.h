#pragma once
#include "MDdPrdDetalhe.h"

class TDataSource;
class TFormClass;
class TFormReference;
class TQXSDBEdit;
class TQXSDBLookupComboBox;
class TQXSDBRadioGroup;
class TQXSQuery;

// "Similar": a similar or substitute product of the product, chosen among the company's
// products by code or by name.
class TfdPRDSimilar : public TfdPrdDetalhe {
  Q_OBJECT
public:
  explicit TfdPRDSimilar(QWidget* Owner = nullptr);
  ~TfdPRDSimilar() override;

  TQXSDBEdit* cCODIGOPRD = nullptr;
  TQXSDBLookupComboBox* cNOMEFANTASIALk = nullptr;
  TQXSDBEdit* cNOMEFANTASIA = nullptr;
  TQXSDBRadioGroup* cTIPOSIMILAR = nullptr;
  TQXSQuery* LookProduto = nullptr;
  TDataSource* dsProduto = nullptr;

  void Vincula(TdmProduto* Produto);
};

extern TfdPRDSimilar* fdPRDSimilar;

// The similar-products panel of the product form: makes the dialog over the product's
// similar products and gives it as the panel's linked form.
TfdPRDSimilar* LigaPRDSimilar(QWidget* Dono, TdmProduto* Produto, TFormReference& Reference, TFormClass& FormClass);
