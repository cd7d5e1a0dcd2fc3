/*
 * Declares the view that lists the service types, with the form hooks it overrides.
 */
#pragma once
#include "QXSView.h"

// "Tipos de Atendimento" of the company.
class TfvTipoAtendimentos : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvTipoAtendimentos(QWidget* Owner = nullptr);
  ~TfvTipoAtendimentos() override;

protected:
  void FormCreate() override;
  void FormDestroy() override;
};

extern TfvTipoAtendimentos* fvTipoAtendimentos;
