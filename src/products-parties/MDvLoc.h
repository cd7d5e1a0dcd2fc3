#pragma once
#include "QXSView.h"

class TdmLoc;

// "Locais de Estoque": the stock locations of the company's branches.
class TfvLocal : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvLocal(QWidget* Owner = nullptr);
  ~TfvLocal() override;

  TdmLoc* Modulo = nullptr;

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
};

extern TfvLocal* fvLocal;
