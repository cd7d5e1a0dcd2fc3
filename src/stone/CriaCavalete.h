#pragma once
#include "ui/Forms.h"
#include <QtCore/QString>

class QLineEdit;
class QPushButton;

// The code of the last rack for which "Confirmar" was pressed, read by the dialog's callers.
extern QString CodigoNovoCavalete;

// The settings file holding the rack's own weight ("./Params/PesoCavalete"), under the drive root.
QString ArquivoParamsCavalete();

// "Criação de Cavaletes": a new export rack of the company with its gross and net weights.
class TfdlgCavalete : public TForm {
  Q_OBJECT
public:
  explicit TfdlgCavalete(QWidget* Owner = nullptr);

  QLineEdit* edCavalete = nullptr;
  QLineEdit* edPesoBruto = nullptr;
  QLineEdit* edPesoLiquido = nullptr;
  QPushButton* Button1 = nullptr;  // Confirmar
  QPushButton* Button2 = nullptr;  // Fechar
  QPushButton* btnPeso = nullptr;  // PB

  void Button1Click();
  void Button2Click();
  void btnPesoClick();

private:
  void FormShow();
};
