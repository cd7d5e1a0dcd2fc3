#pragma once
#include "QXSForm.h"

class QCheckBox;
class QGroupBox;
class QPushButton;

// The logged-in user's preferences of list views and data entry.
class TfdUserPref : public TfQXSForm {
  Q_OBJECT
public:
  explicit TfdUserPref(QWidget* Owner = nullptr);

  QGroupBox* gbVisualizar;
  QCheckBox* chkDialogoAntesDaVisao;
  QCheckBox* chkBarra;
  QCheckBox* chkUsarEnterComoTab;
  QCheckBox* chkSalvaOrdenacao;
  QCheckBox* chkMostrarQtdeRegistros;
  QPushButton* btnOK;
  QPushButton* btnCancelar;
  QPushButton* btnAjuda;

  // OK writes the five preferences back; Cancel leaves them.
  void btnOKCancelClick(int Resultado);
  void btnAjudaClick();

protected:
  void FormCreate() override;
};
