#pragma once
#include "QXSView.h"

class TField;

// The document messages of the company, captioned by the company's name for them.
class TfvMens : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvMens(QWidget* Owner = nullptr);
  ~TfvMens() override;

  // The hint of a cell: its text, and for a classification also its name.
  void GridMouseOverCell(TField* Campo);

protected:
  void FormCreate() override;
  void FormDestroy() override;

private:
  bool FAtivo = false;
};

extern TfvMens* fvMens;

// The classification list of messages (shared, counted by its users).
TDataSet* ListaClasseMen();

// The messages' list and edit form and their menu command.
void RegistraMen();
