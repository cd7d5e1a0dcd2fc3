#pragma once
#include "QXSView.h"

class TfdmGrd;

// "Grades Numeradas": the item grids of the company, captioned by the module's name for
// them.
class TfvGrd : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvGrd(QWidget* Owner = nullptr);
  ~TfvGrd() override;

  TfdmGrd* Modulo = nullptr;

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
};

extern TfvGrd* fvGrd;

// The item grid list view and edit form and their menu command.
void RegistraGrd();
