#pragma once
#include "QXSView.h"

class TdmRpr;

// The representatives of the company, captioned by the company's name for them.
class TfvRepres : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvRepres(QWidget* Owner = nullptr);
  ~TfvRepres() override;

  TdmRpr* Modulo = nullptr;

protected:
  void FormCreate() override;
  void FormDestroy() override;
};

extern TfvRepres* fvRepres;

// The representatives' list and edit form and their menu command.
void RegistraRpr();
