#pragma once
#include "QXSForm.h"

class QComboBox;
class QPushButton;
class QSpinBox;

// "Grupo de Relatórios / Planilhas": the issue and change levels of a profile in one
// report group (the current row of the security data module's report levels).
class TfdPermissRel : public TfQXSForm {
  Q_OBJECT
public:
  explicit TfdPermissRel(QWidget* Owner = nullptr);

  QComboBox* cGRUPORELAT = nullptr;
  QSpinBox* cNIVELEMISSAO = nullptr;
  QSpinBox* cNIVELALTERACAO = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancelar = nullptr;

  // Edits the current row (Novo: a new row) and posts it on OK; true when posted.
  static bool Edita(bool Novo);
  // Posts the row with the values shown (the data module's rules apply).
  void btnOKClick();
};
