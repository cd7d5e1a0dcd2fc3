/*
 * Declares the list form for movement classifications, which holds its data module from FormCreate
 * until FormDestroy.
 */
#pragma once
#include "QXSView.h"

class TdmClassMov;

// "Classificações do Movimento" of the company.
class TfvClassMov : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvClassMov(QWidget* Owner = nullptr);
  ~TfvClassMov() override;
  TdmClassMov* Modulo = nullptr;

protected:
  void FormCreate() override;
  void FormDestroy() override;
};

extern TfvClassMov* fvClassMov;
