/*
 * Declares the currency list form, whose FAberto records that an activated dataset still awaits
 * its deactivation.
 */
#pragma once
#include "QXSView.h"

// "Moedas": the currencies and indexes.
class TfvMoeda : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvMoeda(QWidget* Owner = nullptr);
  ~TfvMoeda() override;

protected:
  void FormCreate() override;
  void FormDestroy() override;

private:
  bool FAberto = false;
};

extern TfvMoeda* fvMoeda;
