#pragma once
#include "QXSView.h"

// "Inventário de Chapas (Código de Barras)": the slab counts of the company; their edit form
// is "Inventário".
class TfvInventarioChapas : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvInventarioChapas(QWidget* Owner = nullptr);
  ~TfvInventarioChapas() override;

protected:
  void FormCreate() override;
  void FormDestroy() override;
};

extern TfvInventarioChapas* fvInventarioChapas;

// The menu target "TfvInventarioChapas", its edit form made at start ("TfdInventario") and
// the pair of both.
void RegistraInventarioChapas();
