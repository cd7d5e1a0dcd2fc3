#pragma once
#include "QXSView.h"

// "Status de Contratos": the statuses that decide whether contract items are billed.
class TfvStatCnt : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvStatCnt(QWidget* Owner = nullptr);
  ~TfvStatCnt() override;

protected:
  void FormCreate() override;
  void FormClose(TCloseAction& Action) override;
  void FormDestroy() override;

private:
  bool FLookup = false;
};

extern TfvStatCnt* fvStatCnt;
