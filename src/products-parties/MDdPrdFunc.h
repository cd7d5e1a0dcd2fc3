#pragma once
#include "MDdPrdDetalhe.h"

class TDataSource;
class TFormClass;
class TFormReference;
class TQXSDBEdit;
class TQXSDBLookupComboBox;
class TQXSDBRadioGroup;
class TQXSQuery;

// "Funcionário Responsável": a staff member of the company responsible for the product,
// with the commission.
class TfdPrdFunc : public TfdPrdDetalhe {
  Q_OBJECT
public:
  explicit TfdPrdFunc(QWidget* Owner = nullptr);
  ~TfdPrdFunc() override;

  TQXSDBLookupComboBox* cCODVEN = nullptr;
  TQXSDBEdit* cNOME = nullptr;
  TQXSDBRadioGroup* cVENDECOMPRA = nullptr;
  TQXSDBEdit* cCOMISSAO = nullptr;
  TQXSQuery* LookVendedor = nullptr;
  TDataSource* dsVendedor = nullptr;

  void Vincula(TdmProduto* Produto);
};

extern TfdPrdFunc* fdPrdFunc;

// The responsible-staff panel of the product form: makes the dialog over the product's
// staff and gives it as the panel's linked form.
TfdPrdFunc* LigaPrdFunc(QWidget* Dono, TdmProduto* Produto, TFormReference& Reference, TFormClass& FormClass);
