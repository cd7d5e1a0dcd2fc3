#pragma once
#include "ui/Forms.h"

class QLabel;
class QPushButton;
class TDlgFiltro;
class TDataSet;
class TQXSDBGrid;
class TQXSDataSource;
class TQXSQuery;

// "Associação de Notas Fiscais cobertas pelo Conhecimento de Transporte": the company's exit
// and transfer movements not yet covered by any transport document; the chosen ones become
// covered-invoice rows of the target dataset.
class TfdSelCTRC : public TForm {
  Q_OBJECT
public:
  explicit TfdSelCTRC(QWidget* Owner = nullptr);
  ~TfdSelCTRC() override;

  QPushButton* btnFiltrar = nullptr;
  QPushButton* btnAdicionar = nullptr;
  QPushButton* btnCancelar = nullptr;
  QPushButton* btnAjuda = nullptr;
  QLabel* lblGrupo = nullptr;
  TQXSDBGrid* grdMovs = nullptr;
  TQXSQuery* qMovs = nullptr;
  TDlgFiltro* DlgFiltro = nullptr;
  // The covered-invoice rows the choice is added to.
  TDataSet* DataSetDestino = nullptr;

  void btnFiltrarClick();
  void btnAdicionarClick();

protected:
  void DoClose(TCloseAction& Action) override;

private:
  TQXSDataSource* dsMovs = nullptr;
};
