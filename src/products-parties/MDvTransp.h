#pragma once
#include "QXSView.h"

class QPushButton;
class TdmTransp;

// The carriers of the company, captioned by the company's name for them.
class TfvTransp : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvTransp(QWidget* Owner = nullptr);
  ~TfvTransp() override;

  TdmTransp* Modulo = nullptr;
  // shown when a plug-in handles its click
  QPushButton* btnCustom = nullptr;

protected:
  void FormCreate() override;
  void FormDestroy() override;
};

extern TfvTransp* fvTransp;

// The carriers' list and edit form, their menu command and the toolbar's named action.
void RegistraTransp();
