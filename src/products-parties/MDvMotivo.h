#pragma once
#include "QXSView.h"

class TdmMedulon;

// "Motivos": the list of the registry.
class TfvMotivo : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvMotivo(QWidget* Owner = nullptr);
  ~TfvMotivo() override;

protected:
  void FormCreate() override;
  void FormDestroy() override;
};

extern TfvMotivo* fvMotivo;
