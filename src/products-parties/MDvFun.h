#pragma once
#include "QXSView.h"

class TdmFun;

// The company's staff who sell and buy, captioned by the company's name for them.
class TfvFunc : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvFunc(QWidget* Owner = nullptr);
  ~TfvFunc() override;

  TdmFun* Modulo = nullptr;

protected:
  void FormCreate() override;
  void FormDestroy() override;
};

extern TfvFunc* fvFunc;

// The staff list and edit form and their menu command.
void RegistraFun();
