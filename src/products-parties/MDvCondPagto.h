#pragma once
#include "QXSView.h"

class TdmCondPagto;

// "Condições de Pagamento": the payment conditions of the company.
class TfvCondPagto : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvCondPagto(QWidget* Owner = nullptr);
  ~TfvCondPagto() override;

  TdmCondPagto* Modulo = nullptr;

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
};

extern TfvCondPagto* fvCondPagto;
