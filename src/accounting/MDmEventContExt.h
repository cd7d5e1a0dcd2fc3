#pragma once
#include "MDmEventCont.h"

// The inventory module's accounting events registry: its lookup lists and defaults.
class TdmEventContExt : public TdmEventCont {
  Q_OBJECT
public:
  explicit TdmEventContExt(QObject* Owner = nullptr);
  ~TdmEventContExt() override;

  void PreencheListas() override;

protected:
  void qEvcNewRecord(TDataSet* D) override;
  void qEvcBeforePost(TDataSet* D) override;
};

// The module shared by the registry's forms.
extern TdmEventContExt* dmEventContExt;
