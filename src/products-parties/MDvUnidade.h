#pragma once
#include "QXSView.h"

// "Unidades": the units of measure.
class TfvUnidade : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvUnidade(QWidget* Owner = nullptr);
  ~TfvUnidade() override;

protected:
  void FormCreate() override;
  void FormDestroy() override;

private:
  bool FAdquirido = false;
};

// The module's list: its edit form also empties the units cache.
class TfvUnidadeExt : public TfvUnidade {
  Q_OBJECT
public:
  explicit TfvUnidadeExt(QWidget* Owner = nullptr);
  ~TfvUnidadeExt() override;
};

extern TfvUnidade* fvUnidade;
extern TfvUnidadeExt* fvUnidadeExt;
