#pragma once
#include "QXSView.h"

class TdmMotivoRef;

// "Motivos de Referência para Movimentos": motives are added and changed, never deleted.
class TfvMotivoRef : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvMotivoRef(QWidget* Owner = nullptr);
  ~TfvMotivoRef() override;
  TdmMotivoRef* Modulo = nullptr;

protected:
  void FormCreate() override;
  void FormDestroy() override;
};

extern TfvMotivoRef* fvMotivoRef;
