/*
 * Declares the list form for contract cancellation reasons, with its creation and teardown hooks.
 */
#pragma once
#include "QXSView.h"

// "Motivos para Cancelamento de Contratos".
class TfvMCanCnt : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvMCanCnt(QWidget* Owner = nullptr);
  ~TfvMCanCnt() override;

protected:
  void FormCreate() override;
  void FormDestroy() override;
};

extern TfvMCanCnt* fvMCanCnt;
