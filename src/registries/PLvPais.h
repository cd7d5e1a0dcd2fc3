/*
 * Declares the country list form, which holds its data module in Modulo from creation to
 * destruction.
 */
#pragma once
#include "QXSView.h"

class TdmPais;

// "País": the countries.
class TfvPais : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvPais(QWidget* Owner = nullptr);
  ~TfvPais() override;
  TdmPais* Modulo = nullptr;

protected:
  void FormCreate() override;
  void FormDestroy() override;
};

extern TfvPais* fvPais;
