#pragma once
#include "QXSEdit.h"
#include <QtCore/QObject>

class TQXSDBEdit;
class TQXSDBEditDate;
class TQXSDBGrid;
class TQXSDataSource;
class TQXSLookupSearchKey;
class TQXSViewPanel;
class TfdMDMovimento;

// "Notas Fiscais de Terceiros": one invoice of another firm referenced by the movement; the
// row stays cached with the movement until it is saved.
class TfdNFTerceiros : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdNFTerceiros(QWidget* Owner = nullptr);
  ~TfdNFTerceiros() override;

  TQXSLookupSearchKey* cCODTDO = nullptr;
  TQXSLookupSearchKey* cDESCTDO = nullptr;
  TQXSDBEdit* cDOCINI = nullptr;
  TQXSDBEdit* cINSCRESTADUAL = nullptr;
  TQXSDBEdit* cMOTIVOREF = nullptr;
  TQXSDBEdit* cSERIEDOC = nullptr;
  TQXSDBEdit* cSUBSERIE = nullptr;
  TQXSDBEditDate* cDATAEMISSAO = nullptr;
  TQXSDBEdit* cVALORTOTAL = nullptr;
  TQXSDBEdit* cCNPJCPFCEI = nullptr;
  TQXSLookupSearchKey* cUF = nullptr;
  TQXSDBEdit* cOBSERVACAO = nullptr;

  void Vincula(TDataSet* NFTerceiros);
};

// The "NF Terceiros" page of the header form: the movement's referenced invoices of other
// firms and the panel that opens TfdNFTerceiros.
class TMovNFTerceiros : public QObject {
  Q_OBJECT
public:
  explicit TMovNFTerceiros(TfdMDMovimento* Form);

  QWidget* tsNFTerceiros = nullptr;
  // The panel and the list: made when a type that registers them first shows the page; null
  // until then.
  TQXSViewPanel* fNFTerceiros = nullptr;
  TQXSDBGrid* grdNFTerceiros = nullptr;

  // Shown for types that register invoices of others (REGISTRARNFTERCEIROS 1).
  void Ajusta();

private:
  void Cria();
  TfdMDMovimento* FForm;
  TQXSDataSource* dsNfTerceiros = nullptr;
};
