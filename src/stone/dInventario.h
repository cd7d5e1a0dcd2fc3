/*
 * Declares the slab inventory form on top of TfQXSEdit. The page controls are public and null
 * until the constructor builds them, while the two grid sources are made later, in FormCreate. The
 * overrides hook into the base form's life cycle and into record and state changes, from which the
 * private helpers refresh the location list and lock the pages.
 */
#pragma once
#include "QXSEdit.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TQXSDataSource;
class TQXSDBEdit;
class TQXSDBGrid;
class TRochaComboLista;

// "Inventário": one slab count, its branch and location, the slabs in stock there and the
// slabs read; "Encerramento" closes it with the adjustment movements.
class TfdInventario : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdInventario(QWidget* Owner = nullptr);
  ~TfdInventario() override;

  QWidget* tsInventario = nullptr;
  QWidget* tsEstoqueSistema = nullptr;
  QWidget* tsEstoqueFisico = nullptr;
  TQXSDBEdit* cCODINVENTARIO = nullptr;
  TQXSDBEdit* cDATAABERTURA = nullptr;
  TQXSDBEdit* cUSUARIOABERTURA = nullptr;
  TQXSDBEdit* cDATAFECHAMENTO = nullptr;
  TQXSDBEdit* cUSUARIOFECHAMENTO = nullptr;
  TQXSDBEdit* cIDMOVENTRADA = nullptr;
  TQXSDBEdit* cIDMOVSAIDA = nullptr;
  TRochaComboLista* cCODFILIAL = nullptr;
  TRochaComboLista* cCODLOC = nullptr;
  QPushButton* btnEncerramento = nullptr;
  QLineEdit* edtPesquisaEstoque = nullptr;
  QPushButton* btnPesquisaEstoque = nullptr;
  QToolButton* btnAtualizaEstoque = nullptr;
  QLabel* lblEstoque = nullptr;
  TQXSDBGrid* GridEstoque = nullptr;
  QLineEdit* edtPesquisaLidas = nullptr;
  QPushButton* btnPesquisaLidas = nullptr;
  QToolButton* btnAtualizaLidas = nullptr;
  QLabel* lblLidas = nullptr;
  TQXSDBGrid* GridLidas = nullptr;

  void btnEncerramentoClick();
  void btnPesquisaEstoqueClick();
  void btnPesquisaLidasClick();
  void btnAtualizaEstoqueClick();
  void btnAtualizaLidasClick();
  void DoStateChange() override;
  void DoDataChange(TField* Field) override;

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;

private:
  void AtualizaPaginas();
  void CarregaLocais();
  TQXSDataSource* dsEstoque = nullptr;
  TQXSDataSource* dsLidas = nullptr;
  // The branch whose locations cCODLOC now lists; an invalid value means none are loaded, so the
  // next CarregaLocais reads them.
  QVariant FFilialLocais;
};

// Set back to null when the form it points at is destroyed.
extern TfdInventario* fdInventario;
