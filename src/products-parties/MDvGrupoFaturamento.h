#pragma once
#include "QXSView.h"

class TdmGrupoFaturamento;

// "Grupos de Faturamento": the list of the registry.
class TfvGrupoFaturamento : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvGrupoFaturamento(QWidget* Owner = nullptr);
  ~TfvGrupoFaturamento() override;
  TdmGrupoFaturamento* Modulo = nullptr;

protected:
  void FormCreate() override;
  void FormDestroy() override;
};

extern TfvGrupoFaturamento* fvGrupoFaturamento;
