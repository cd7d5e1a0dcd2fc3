#pragma once
#include "QXSEdit.h"

class QPushButton;
class QWidget;
class TQXSDBEdit;
class TQXSDBGrid;
class TQXSDBLookupComboBox;
class TQXSDataSource;
class TdmGrupoCF;

// "Grupos de Clientes/Fornecedores": a group ("Identificação"), its members
// ("Cliente/Fornecedor") and its sale prices ("Produto"). The members and prices of a new
// group are offered once the group is saved.
class TfdGrupoCF : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdGrupoCF(QWidget* Owner = nullptr);
  ~TfdGrupoCF() override;

  TdmGrupoCF* Modulo = nullptr;
  QWidget* tsIdentificacao = nullptr;
  QWidget* tsCliFor = nullptr;
  QWidget* tsProduto = nullptr;
  TQXSDBEdit* cGRUPOCF = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;
  TQXSDataSource* dsCFOGRUPOCF = nullptr;
  TQXSDataSource* dsPRDGRUPOCF = nullptr;
  TQXSDBGrid* gridCliFor = nullptr;
  TQXSDBGrid* gridProduto = nullptr;
  // the member of the current line, by its trade name
  TQXSDBLookupComboBox* cCODCFO = nullptr;
  QPushButton* btnIncluirCliFor = nullptr;
  QPushButton* btnExcluirCliFor = nullptr;
  // the product of the current price line, by its code, and the price
  TQXSDBLookupComboBox* cIDPRD = nullptr;
  TQXSDBEdit* cPRECOVENDA = nullptr;
  QPushButton* btnIncluirProduto = nullptr;
  QPushButton* btnExcluirProduto = nullptr;

  bool IsModified() override;
  // A save or undo with lines pending and the group not in edit puts the group into edit
  // first (a save the database refused leaves them so).
  void Commit() override;
  void Rollback() override;

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
  void DoStateChange() override;

private:
  void MostraPaginas();
  void EditaPendente();
  bool FDetalhesAtivos = false;
};

extern TfdGrupoCF* fdGrupoCF;
