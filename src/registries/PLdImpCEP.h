#pragma once
#include "QXSChild.h"
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TQXSProgress;

// "Importação do CEP": loads the Correios postal files of a folder into the postal base
// and shows the log of the run.
class TfdImpCEP : public TfQXSChild {
  Q_OBJECT
public:
  explicit TfdImpCEP(QWidget* Owner = nullptr);
  ~TfdImpCEP() override;

  QLineEdit* edtPath;
  QToolButton* btnSelDir;
  QPushButton* btnImportar;
  QRadioButton* rbSobrepoe;
  QRadioButton* rbMantem;
  QPlainTextEdit* mmLog;
  QPushButton* btnSair;
  QPushButton* btnAjuda;

  void btnImportarClick();
  void btnSelDirClick();

  // The folder browse dialog (title, start folder); empty when cancelled.
  static std::function<QString(QWidget* Parent, const QString& Titulo, const QString& Inicio)> EscolheDiretorio;
};

// Registers the dialog's menu command.
void RegistraImpCEP();
