#pragma once
#include "ui/Forms.h"

class QPushButton;
class TDataSet;
class TQXSDBEdit;
class TQXSDBLookupComboBox;
class TQXSDBRadioGroup;
class TQXSDataSource;
class TQXSLookupSearchKey;
class TQXSQuery;

// "Local": one stock location of a product, with its allocation and level, edited on the
// row of the dataset it is given.
class TfdPrdLocBase : public TForm {
  Q_OBJECT
public:
  TfdPrdLocBase(QWidget* Owner, TDataSet* PrdLocBase);
  ~TfdPrdLocBase() override;

  TQXSDataSource* dsPrdLocBase = nullptr;
  TQXSQuery* qFilial = nullptr;
  TQXSDataSource* dsFilial = nullptr;
  TQXSDBLookupComboBox* cCODFILIAL = nullptr;
  TQXSLookupSearchKey* cCODLOC = nullptr;
  TQXSDBEdit* cALOCACAO = nullptr;
  TQXSDBEdit* cSALDODESEJADO = nullptr;
  TQXSDBRadioGroup* rgNIVEL = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancelar = nullptr;

  // A stored row keeps its branch and location.
  void SetChaveFixa(bool Value);
  // Offers the locations of the chosen branch whose code has the mask's length.
  void cCODLOCEnter();
  void btnOkClick();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
};
