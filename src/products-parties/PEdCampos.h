#pragma once
#include "QXSChild.h"

class QGroupBox;
class QListWidget;
class QPushButton;
#include <QtCore/QStringList>

// The list of columns a global change may write: the user picks one label.
class TfdCampos : public TfQXSChild {
  Q_OBJECT
public:
  explicit TfdCampos(QWidget* Owner = nullptr);
  ~TfdCampos() override;

  QGroupBox* GroupBox1 = nullptr;
  QListWidget* ListaCampos = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancelar = nullptr;
  QString CampoEscolhido;

  void CarregaCampos(const QStringList& Campos);
  void btnOkClick();

protected:
  void FormCreate() override;
  void FormShow() override;
};
