#pragma once
#include <QtCore/QObject>

class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;
class TQXSDBCheckBox;
class TQXSDBEdit;
class TQXSDBGrid;
class TQXSDBLookupComboBox;
class TQXSDataSource;
class TQXSLookupSearchKey;
class TQXSQuery;
class TfdCliForExt;

// The "Impostos/Tributos" page of the customer/supplier form: INSS, IRRF and ISS data of
// the party, its tributes and its state registrations as tax substitute. Everything typed
// here is written with the record.
class TCfoImpostos : public QObject {
  Q_OBJECT
public:
  explicit TCfoImpostos(TfdCliForExt* Form);

  QWidget* tsImpostos = nullptr;
  QGroupBox* grpINSS = nullptr;
  TQXSDataSource* dsInscST = nullptr;
  TQXSDBGrid* dbgInscST = nullptr;
  TQXSLookupSearchKey* cCODETDST = nullptr;
  TQXSDBEdit* cINSCRESTADUALST = nullptr;
  QPushButton* btnIncluirInsc = nullptr;
  QPushButton* btnExcluirInsc = nullptr;
  QGroupBox* grpPessoaFisica = nullptr;
  TQXSDBEdit* cCATEGORIAAUTONOMO = nullptr;
  TQXSDBEdit* cCBOAUTONOMO = nullptr;
  TQXSDBEdit* cCIAUTONOMO = nullptr;
  QGroupBox* grpPessoaJuridica = nullptr;
  TQXSDBLookupComboBox* cCODIGOINSS = nullptr;
  QGroupBox* grpIRRF = nullptr;
  TQXSDBLookupComboBox* cCODRECEITA = nullptr;
  TQXSDBEdit* cVROUTRASDEDUCOESIRRF = nullptr;
  QLabel* lVROUTRASDEDUCOESIRRF = nullptr;
  QGroupBox* grpISS = nullptr;
  TQXSDBLookupComboBox* cREGIMEISS = nullptr;
  TQXSDBCheckBox* cRETENCAOISS = nullptr;
  QGroupBox* grpTributos = nullptr;
  TQXSDBLookupComboBox* cTributo = nullptr;
  QPushButton* spInsereTrb = nullptr;
  QPushButton* spExcluiTrb = nullptr;
  TQXSDataSource* dsTrbCfo = nullptr;
  TQXSDBGrid* dbgTrbCfo = nullptr;

  // The company's IRRF receipt codes, INSS kinds of legal persons and tributes offered.
  TQXSQuery* qLookIRRF = nullptr;
  TQXSQuery* qLookInssPJ = nullptr;
  TQXSQuery* qLookTributo = nullptr;

  // Whether the page is shown (every installation but Portugal's).
  bool Visivel() const;
  // Binds the datasets and opens the lists; run when the form is created.
  void Liga();
  // Groups by the financial parameters and the party's category.
  void AjustaImpostos();
  // The receipt codes offered: those of every category ("A") and of the party's.
  void FiltraReceitasIRRF();
  // Columns and buttons by the user's column rights; run when the form is shown.
  void AjustaDireitos();
  void btnIncluirInscClick();
  void btnExcluirInscClick();
  void spInsereTrbClick();
  void spExcluiTrbClick();
  void cCIAUTONOMOExit();

private:
  QString Categoria() const;
  TfdCliForExt* FForm;
};
