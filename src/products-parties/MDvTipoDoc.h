#pragma once
#include "PEvTipoDoc.h"

// The document types as the inventory module lists them; its edit form adds "Opções ".
class TfvMdTipoDoc : public TfvTipoDoc {
  Q_OBJECT
public:
  explicit TfvMdTipoDoc(QWidget* Owner = nullptr);
  ~TfvMdTipoDoc() override;
};

extern TfvMdTipoDoc* fvMdTipoDoc;

// Both pairs of document-type forms, their menu targets and the named action of
// Cadastros > "Tipo de Documento".
void RegistraTipoDoc();
