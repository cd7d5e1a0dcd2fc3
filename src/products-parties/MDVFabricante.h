/*
 * Declares the manufacturers' list; Modulo is held from FormCreate to FormDestroy, and
 * AdquireModulo can be overridden.
 */
#pragma once
#include "QXSView.h"

class TdmFab;

// "Fabricantes": the manufacturers of the company.
class TfvFabric : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvFabric(QWidget* Owner = nullptr);
  ~TfvFabric() override;

  TdmFab* Modulo = nullptr;

protected:
  void FormCreate() override;
  void FormDestroy() override;
  virtual TdmFab* AdquireModulo();
};

extern TfvFabric* fvFabric;
