#pragma once
#include "QXSView.h"

// "INSS/PJ": the company's INSS codes of legal persons.
class TfvINSS : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvINSS(QWidget* Owner = nullptr);
  ~TfvINSS() override;

protected:
  void FormCreate() override;
  void FormDestroy() override;
};
