#pragma once
#include "ui/Forms.h"

class QPushButton;
class TClientDataSet;
class TDataSource;
class TQXSDBGrid;
class TQXSDBLookupComboBox;
class TQXSQuery;
class TdmProduto;

// "Inserir Grupos de Cliente/Fornecedor": adds every active member of a customer/supplier
// group of the company to the product under edit; members the product has already are
// skipped.
class TfdGrupoCfoPrd : public TForm {
  Q_OBJECT
public:
  explicit TfdGrupoCfoPrd(QWidget* Owner = nullptr);
  ~TfdGrupoCfoPrd() override;

  TdmProduto* Modulo = nullptr;
  TQXSDBLookupComboBox* cGRUPOCF = nullptr;
  TQXSDBLookupComboBox* cDESCRICAO = nullptr;
  TQXSDBGrid* grdMembros = nullptr;
  QPushButton* btnInserirGrupo = nullptr;
  QPushButton* btnFechar = nullptr;
  TQXSQuery* qGrupos = nullptr;
  TQXSQuery* qMembros = nullptr;
  TClientDataSet* cdsEscolha = nullptr;
  TDataSource* dsGrupos = nullptr;
  TDataSource* dsMembros = nullptr;
  TDataSource* dsEscolha = nullptr;

  void Vincula(TdmProduto* Produto);
  // The members of the chosen group; "Inserir grupo" serves only when it has some.
  void AbreMembros();
  void btnInserirGrupoClick();
  void btnFecharClick();
};

// The suppliers tab's "Agrupa Cliente / Fornecedor": the dialog over the product under edit,
// modal, freed afterwards.
void AbreGrupoCfoPrd(TdmProduto* Produto);
