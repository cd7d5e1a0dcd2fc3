#pragma once
#include "ui/Forms.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The report line of the generator for one rack.
QString LinhaFiltroCavalete(const QString& Cavalete);

// "Relatórios - Cavaletes (Exportação)": a report over the racks the user marked, shown,
// or mailed with the racks' photos.
class TfRelVisao : public TForm {
  Q_OBJECT
public:
  explicit TfRelVisao(QWidget* Owner = nullptr);
  ~TfRelVisao() override;

  QComboBox* cbRelatorio = nullptr;
  QPushButton* btnVisualizar = nullptr;
  QPushButton* btnImprimir = nullptr;
  QCheckBox* ckEmail = nullptr;
  QGroupBox* gbEmail = nullptr;
  QCheckBox* ckEmailUsuario = nullptr;
  QCheckBox* ckFotos = nullptr;
  QLineEdit* edDestinatario = nullptr;
  QLineEdit* edAssunto = nullptr;
  QPlainTextEdit* mmCorpo = nullptr;
  QLineEdit* edSenha = nullptr;
  QPushButton* btnEnviar = nullptr;

  void btnVisualizarClick();
  void btnImprimirClick();
  void btnEnviarClick();
  void ckEmailClick();
  void ckEmailUsuarioClick();

protected:
  void DoShow() override;
};
