#pragma once
#include "QXSView.h"

class TdmStatusLote;

// "Status do Lote do Produto": the list of the registry.
class TfvStatusloteprd : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvStatusloteprd(QWidget* Owner = nullptr);
  ~TfvStatusloteprd() override;

protected:
  void FormCreate() override;
  void FormDestroy() override;
};

extern TfvStatusloteprd* fvStatusloteprd;
