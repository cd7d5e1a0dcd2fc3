#pragma once
#include "TBvNatureza.h"

class QComboBox;

// The natures the main window lists, with the branch whose natures are shown chosen on
// the search bar; New and Edit open TfdMDNatureza.
class TfvMDNatureza : public TfvNatureza {
  Q_OBJECT
public:
  explicit TfvMDNatureza(QWidget* Owner = nullptr);
  ~TfvMDNatureza() override;

  QComboBox* cbFilial = nullptr;
  // The natures of the branch at that position of the selector.
  void cbFilialChange(int Index);

protected:
  void FormCreate() override;
  void FormShow() override;
};

extern TfvMDNatureza* fvMDNatureza;

// The module's current branch := the first branch of the company, with its fiscal year.
void NaturezaFilialInicial();
