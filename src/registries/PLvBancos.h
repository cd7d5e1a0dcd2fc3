#pragma once
#include "QXSView.h"

class TQXSDBGrid;
class TQXSDataSource;

// "Bancos e agências": the banks, with the agencies of the current one beside them.
class TfvBancos : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvBancos(QWidget* Owner = nullptr);
  ~TfvBancos() override;
  TQXSDBGrid* GridAgencias = nullptr;
  TQXSDataSource* dsAgencias = nullptr;

protected:
  void FormCreate() override;
  void FormClose(TCloseAction& Action) override;
  void FormDestroy() override;

private:
  void Fecha();
  bool FAberto = false;
};

extern TfvBancos* fvBancos;
