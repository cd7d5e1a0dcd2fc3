#pragma once
#include "QXSView.h"

// "Atendimentos": the service records of the company, shown through the user's filter
// asked when the list opens; a cancelled filter shows none.
class TfvAtendimentos : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvAtendimentos(QWidget* Owner = nullptr);
  ~TfvAtendimentos() override;

  // Asks the filter and reads the records it selects.
  void Filtra();

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
};

extern TfvAtendimentos* fvAtendimentos;
