#pragma once
#include "QXSParam.h"

class TQXSDBGrid;
class TQXSQuery;

// "Seleciona Grupo de Faturamento": the billing groups of the current company, one chosen.
class TfdSelecionaGrpFaturamento : public TfQXSParam {
  Q_OBJECT
public:
  explicit TfdSelecionaGrpFaturamento(QWidget* Owner = nullptr);

  TQXSDBGrid* GRID = nullptr;

  // The group chosen; empty when the company has none (no dialog then) or the user
  // cancelled.
  QString SelecionaGrupoFaturamento();
  void btnOKClick() override;
  void btnCancelarClick() override;

private:
  TQXSQuery* Grupos() const;
};

// The dialog made, run and freed: the group chosen or an empty text.
QString SelecionaGrupoFaturamento();
