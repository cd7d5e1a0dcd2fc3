#pragma once
#include "QXSView.h"

// "Tipo de Contrato": the contract types of the company.
class TfvTCon : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvTCon(QWidget* Owner = nullptr);
  ~TfvTCon() override;

protected:
  void FormCreate() override;
  void FormClose(TCloseAction& Action) override;
  void FormDestroy() override;

private:
  void LiberaLookups();
  bool FLookups = false;
};

extern TfvTCon* fvTCon;
