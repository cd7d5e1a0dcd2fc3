#pragma once
#include "TBdTributo.h"

class TClientDataSet;

// The inventory module's tribute form: with the incidence and the rate source.
class TfdMDTributo : public TfdTributo {
  Q_OBJECT
public:
  explicit TfdMDTributo(QWidget* Owner = nullptr);
  ~TfdMDTributo() override;

  TQXSDBLookupComboBox* cINCIDENCIA = nullptr;
  TQXSDBLookupComboBox* cACHARALIQUOTA = nullptr;
  TClientDataSet* Incidencias = nullptr;

protected:
  void FormCreate() override;
  void PageCtrlChange() override;
};

extern TfdMDTributo* fdMDTributo;
