/*
 * Declares the states list; FAberto tells FormDestroy whether there are activated datasets to
 * release.
 */
#pragma once
#include "QXSView.h"

// "Estados": the states (districts in Portugal).
class TfvEstado : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvEstado(QWidget* Owner = nullptr);
  ~TfvEstado() override;

protected:
  void FormCreate() override;
  void FormDestroy() override;

private:
  bool FAberto = false;
};

extern TfvEstado* fvEstado;
