#pragma once
#include "QXSView.h"

// "Região": the regions of the company, paired with their edit form.
class TfvReg : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvReg(QWidget* Owner = nullptr);
  ~TfvReg() override;

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormClose(TCloseAction& Action) override;
  void FormDestroy() override;

private:
  void LiberaEstados();
  bool FEstadosAtivos = false;
};

extern TfvReg* fvReg;
