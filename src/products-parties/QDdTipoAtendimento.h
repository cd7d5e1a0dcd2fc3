#pragma once
#include "QXSEdit.h"

class TQXSDBEdit;

// "Tipo de Atendimento": the numbered code and its description.
class TfdTipoAtendimento : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdTipoAtendimento(QWidget* Owner = nullptr);
  ~TfdTipoAtendimento() override;

  QWidget* tsIdentificacao = nullptr;
  TQXSDBEdit* cCODIGO = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;

protected:
  void FormCreate() override;
  void FormDestroy() override;
};

extern TfdTipoAtendimento* fdTipoAtendimento;
