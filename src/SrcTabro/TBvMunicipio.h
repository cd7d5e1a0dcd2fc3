#pragma once
#include "QXSView.h"

class QToolButton;
class TdmMunicipio;

// "Municípios": the municipalities of the form's municipality module, which the concrete
// form sets before the base set-up runs.
class TfvMunicipio : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvMunicipio(QWidget* Owner = nullptr);
  ~TfvMunicipio() override;
  TdmMunicipio* Modulo = nullptr;
  QToolButton* btnAtualizarDados = nullptr;

protected:
  void FormCreate() override;
  void FormClose(TCloseAction& Action) override;
  void FormDestroy() override;

private:
  void FechaEstados();
  bool FEstadosAbertos = false;
};
