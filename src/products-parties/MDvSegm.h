#pragma once
#include "QXSView.h"

class TdmMedulon;

// "Segmento": the list of the registry.
class TfvSegm : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvSegm(QWidget* Owner = nullptr);
  ~TfvSegm() override;

protected:
  void FormCreate() override;
  void FormDestroy() override;
};

extern TfvSegm* fvSegm;
