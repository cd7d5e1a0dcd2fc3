#pragma once
#include "QXSEdit.h"

class TQXSDBEdit;

// "Revisão": a revision note of the movement under edit, written at once by the movement data
// module's revision dataset.
class TfdRevisao : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdRevisao(QWidget* Owner = nullptr);
  ~TfdRevisao() override;

  QWidget* tsIdentificacao = nullptr;
  TQXSDBEdit* cID = nullptr;
  TQXSDBEdit* cREVISAO = nullptr;
  TQXSDBEdit* cOBSERVACAO = nullptr;

protected:
  void FormCreate() override;
  void FormDestroy() override;
};

extern TfdRevisao* fdRevisao;

// The target "TfdRevisao", over the revision dataset of the open movement.
void RegistraRevisao();
