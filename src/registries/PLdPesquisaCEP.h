#pragma once
#include "QXSChild.h"
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TCacheDataSet;
class TQXSDataSource;
class TQXSDBGrid;

// "Pesquisa de CEPs": finds addresses of the postal base by state, locality, district,
// street type and street name; OK gives the chosen row of cdsCEP.
class TfvPesquisaCEP : public TfQXSChild {
  Q_OBJECT
public:
  explicit TfvPesquisaCEP(QWidget* Owner = nullptr);
  ~TfvPesquisaCEP() override;

  QLineEdit* edtUF;
  QLineEdit* edtLocalidade;
  QLineEdit* edtBairro;
  QLineEdit* edtTipoLogradouro;
  QLineEdit* edtLogradouro;
  QPushButton* btnPesquisar;
  TQXSDBGrid* Grid;
  QLabel* pnlTotal;
  QPushButton* btnOK;
  QPushButton* btnCancelar;
  QPushButton* btnAjuda;
  TQXSDataSource* dsCEP;
  // The result of the last search (nullptr before the first).
  std::unique_ptr<TCacheDataSet> cdsCEP;

  void btnPesquisarClick();

protected:
  void FormShow() override;
  void keyPressEvent(QKeyEvent* Event) override;
};

// Installs the postal base's search into the address frames.
void RegistraPesquisaCEP();
