#pragma once
#include "QXSView.h"

// "Tipos de Documento": the document types of the financial module. A type is deleted
// together with its accounting links, in one transaction.
class TfvTipoDoc : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvTipoDoc(QWidget* Owner = nullptr);
  ~TfvTipoDoc() override;

  void btnExcluirClick();

protected:
  void FormCreate() override;
  void FormDestroy() override;

private:
  bool FAberto = false;
};

extern TfvTipoDoc* fvTipoDoc;
