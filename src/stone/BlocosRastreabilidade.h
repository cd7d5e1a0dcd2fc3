#pragma once
#include "QXSForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class TQXSDataSource;
class TQXSDBGrid;
class TQXSQuery;

// The slabs sawn from one block: number, product, measures, origin block and status.
// Parameters BLOCO (the block number as text) and COLIGADA.
QString SqlRastreioBloco();

// "Blocos - Rastreabilidade": the slabs sawn from the block whose number is typed ("...").
class TfRastreio : public TfQXSForm {
  Q_OBJECT
public:
  explicit TfRastreio(QWidget* Owner = nullptr);
  ~TfRastreio() override;

  QLineEdit* edtBloco = nullptr;
  QPushButton* btnBuscar = nullptr;
  QLabel* lblNivel = nullptr;
  TQXSDBGrid* Grid = nullptr;
  QStatusBar* StatusBar = nullptr;
  TQXSQuery* qRastreio = nullptr;

  void btnBuscarClick();

protected:
  void DoClose(TCloseAction& Action) override;

private:
  TQXSDataSource* dsRastreio = nullptr;
};

extern TfRastreio* fRastreio;

// The global objects "TfRastreio" and "Tromanio2", made hidden at start.
void RegistraRastreabilidade();
