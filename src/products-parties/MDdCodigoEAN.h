#pragma once
#include "MDdPrdDetalhe.h"

class QLabel;
class QPushButton;
class TDataSource;
class TFormClass;
class TFormReference;
class TQXSDBCheckBox;
class TQXSDBEdit;
class TQXSDBLookupComboBox;
class TQXSQuery;

// "Código de Barras": one bar code of the product (TPRDCODIGO of type 1). Its sales unit
// is one of the units with the base unit of the product's control unit; the code can be
// completed with its EAN.UCC check digit while it is being inserted.
class TfdCodigoEAN : public TfdPrdDetalhe {
  Q_OBJECT
public:
  explicit TfdCodigoEAN(QWidget* Owner = nullptr);
  ~TfdCodigoEAN() override;

  TQXSDBEdit* cCODIGO = nullptr;
  TQXSDBEdit* cOBSERVACAO = nullptr;
  TQXSDBLookupComboBox* cCODUND = nullptr;
  TQXSDBLookupComboBox* cPRECOVENDA = nullptr;
  TQXSDBCheckBox* cINATIVO = nullptr;
  QPushButton* btnCalculoDigito = nullptr;
  TQXSQuery* LookUnidade = nullptr;
  TDataSource* dsUnidade = nullptr;
  TDataSource* dsPrecos = nullptr;

  // Binds the dialog to the bar codes of Produto; false when the product's control unit
  // has no base unit (the product cannot receive bar codes).
  bool Vincula(TdmProduto* Produto);
  void btnCalculoDigitoClick();

protected:
  void DoShow() override;

private:
  QString FUnidadeBase;
};

extern TfdCodigoEAN* fdCodigoEAN;

// The bar codes panel of the product form: makes the dialog over the product's bar codes
// and gives it as the panel's linked form; nothing (the panel stops silently) when the
// product cannot receive bar codes.
TfdCodigoEAN* LigaCodigoEAN(QWidget* Dono, TdmProduto* Produto, TFormReference& Reference, TFormClass& FormClass);
