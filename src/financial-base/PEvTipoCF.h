#pragma once
#include "QXSView.h"

// "Tipos de Cliente/Fornecedor": the types that classify customers and suppliers.
class TfvTipoCF : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvTipoCF(QWidget* Owner = nullptr);
  ~TfvTipoCF() override;

protected:
  void FormCreate() override;
  void FormDestroy() override;

private:
  bool FAberto = false;
};

extern TfvTipoCF* fvTipoCF;

class TDataSet;
// The picture name of the current type: "bmpTcfGlob" for a shared one, else "bmpTcf".
QString NomeIconeTipoCF(TDataSet* TipoCF);
