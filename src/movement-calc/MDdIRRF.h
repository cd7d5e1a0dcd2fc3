/*
 * Declares a revenue-code form with its own closing step and a global pointer.
 */
#pragma once
#include "PEdIRRF.h"

// The inventory module's revenue-code form.
class TfdIRRF : public TfPEdIRRF {
  Q_OBJECT
public:
  explicit TfdIRRF(QWidget* Owner = nullptr);
  ~TfdIRRF() override;

protected:
  void FormClose(TCloseAction& Action) override;
};

extern TfdIRRF* fdIRRF;
