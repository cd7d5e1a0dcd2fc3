#pragma once
#include "QXSParam.h"

class QComboBox;
class QLabel;
class QBoxLayout;
class TClientDataSet;
class TQXSDBGrid;
class TQXSDataSource;
class TQXSQuery;
class TfdMDMovimento;

// "Inserir Itens de Movimento": the items of an open movement of a type that becomes the
// movement under edit, with their prices reviewed, appended to it one movement at a time.
class TfdInsItmMov : public TfQXSParam {
  Q_OBJECT
public:
  explicit TfdInsItmMov(QWidget* Owner = nullptr);

  QLabel* lblMovDestino = nullptr;
  QLabel* lblTipoMovDestino = nullptr;
  QComboBox* cbTipoMovOrigem = nullptr;
  QWidget* pnlMovimento = nullptr;
  QPushButton* btnMovimento = nullptr;
  QLabel* lblNumero = nullptr;
  QLabel* lblSerie = nullptr;
  TQXSDBGrid* grdMov = nullptr;
  TQXSDBGrid* grdItmMov = nullptr;
  TQXSQuery* qMov = nullptr;
  TClientDataSet* cdsItmMov = nullptr;

  void cbTipoMovOrigemChange();
  // Shows the movements of the chosen type over the page.
  void MostraMovimentos();
  // The movement of the grid's current row chosen: its items loaded.
  void EscolheMovimento();
  void btnOKClick() override;
  void Reseta();

protected:
  void DoShow() override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  // Step 2: the destination shown and the origin types loaded.
  void CarregaTipos();
  void CarregaItens(int IdMov);
  TQXSDataSource* dsMov = nullptr;
  TQXSDataSource* dsItmMov = nullptr;
};

// The header form's "Inserir itens de outro movimento" button, added to its item buttons.
void LigaInsereItensOutroMov(TfdMDMovimento* Form, QBoxLayout* Botoes);
