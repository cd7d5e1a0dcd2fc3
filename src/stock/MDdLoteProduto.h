/*
 * Declares the lot edit form on top of TfQXSEdit, whose pages, buttons and dsChild source it uses.
 * The constructor fills the control pointers and Qt parents own the widgets, while the lot,
 * status, balance and complementary datasets come from Modulo during FormCreate. The protected
 * overrides hook into the base form's life cycle, and Commit wraps its save.
 */
#pragma once
#include "QXSEdit.h"

class QLayout;

class QPushButton;
class QWidget;
class TQXSDBEdit;
class TQXSDBGrid;
class TPLCampoComplView;
class TQXSDBLookupComboBox;
class TQXSDataSource;
class TQXSQuery;
class TdmLotePrd;

// "Lotes do <produtos>": one product lot with its complementary fields and its balances
// per branch and location (read only).
class TfdLoteProduto : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdLoteProduto(QWidget* Owner = nullptr);
  ~TfdLoteProduto() override;

  // Acquired in FormCreate and released in FormDestroy; null outside that span, so Inclui and
  // Commit need a form that has been created.
  TdmLotePrd* Modulo = nullptr;
  QWidget* tsIdentificacao = nullptr;
  QWidget* tsCampoCompl = nullptr;
  QWidget* tsSaldos = nullptr;
  TQXSDBEdit* cIDLOTE = nullptr;
  TQXSDBEdit* cNUMLOTE = nullptr;
  TQXSDBEdit* cNUMLOTEFABRICANTE = nullptr;
  TQXSDBLookupComboBox* cIDPRD = nullptr;
  TQXSDBLookupComboBox* cNOMEPRD = nullptr;  // the same choice by name
  TQXSDBLookupComboBox* cIDSTATUS = nullptr;
  TQXSDBEdit* cDATAFABRICACAO = nullptr;
  TQXSDBEdit* cDATAVALIDADE = nullptr;
  TQXSDBEdit* cDATAENTRADA = nullptr;
  TQXSDBLookupComboBox* cCODCFO = nullptr;
  TQXSDBLookupComboBox* cNOMECFO = nullptr;
  TQXSDBLookupComboBox* cCODFAB = nullptr;
  TQXSDBLookupComboBox* cNOMEFAB = nullptr;
  TQXSDBGrid* gridSaldos = nullptr;
  QPushButton* btnConfigurarColunas = nullptr;
  TPLCampoComplView* CampoComplView = nullptr;
  QPushButton* btnRotinaCustomizada = nullptr;
  TQXSDataSource* dsProdutos = nullptr;
  TQXSDataSource* dsStatus = nullptr;
  TQXSDataSource* dsFornecedores = nullptr;
  TQXSDataSource* dsFabricantes = nullptr;
  TQXSDataSource* dsSaldos = nullptr;
  TQXSDataSource* dsCompl = nullptr;

  // A new lot of the product (and supplier) shown modally with Save alone.
  int Inclui(int IdPrd, int CodColCfo, const QString& CodCfo);
  void Commit() override;
  void btnRotinaCustomizadaClick();

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
  void DoStateChange() override;
  void PageCtrlChange() override;

private:
  TQXSQuery* Lista(const char* Nome, const QString& SQL);
  TQXSDBLookupComboBox* Escolha(QWidget* Pai, const char* Nome, TQXSDataSource* Lista, const QString& Campo,
                                const QString& Chave, const QString& Mostra);
  static QLayout* CodigoENome(TQXSDBLookupComboBox* Codigo, TQXSDBLookupComboBox* Nome);
  // Product, supplier and maker queries, created closed by the constructor and opened together in
  // FormCreate; the form owns them.
  QList<TQXSQuery*> FListas;
};

// Set to null by the destructor when it points at the form being destroyed.
extern TfdLoteProduto* fdLoteProduto;
