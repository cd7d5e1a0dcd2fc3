#pragma once
#include "QXSView.h"

// "Tributos": the tributes of the company, paired with their edit form.
class TfvTributo : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvTributo(QWidget* Owner = nullptr);
  ~TfvTributo() override;

protected:
  void FormCreate() override;
  void FormShow() override;
};

extern TfvTributo* fvTributo;
