#pragma once
#include "QXSEdit.h"

class QGroupBox;
class TQXSDBEdit;
class TQXSDBEditDate;
class TQXSLookupSearchKey;

// "Notas Fiscais de Entrada": one invoice covered by the transport document, typed by hand;
// the row stays cached with the movement until it is saved.
class TfdCTRC : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdCTRC(QWidget* Owner = nullptr);
  ~TfdCTRC() override;

  TQXSDBEdit* cNUMERODOC = nullptr;
  TQXSLookupSearchKey* cCODTDO = nullptr;
  TQXSDBEdit* cSERIEDOC = nullptr;
  TQXSDBEdit* cSUBSERIEDOC = nullptr;
  TQXSDBEditDate* cDATAEMISSAO = nullptr;
  TQXSDBEdit* cVALORTOTAL = nullptr;
  QGroupBox* gbDestinatario = nullptr;
  TQXSDBEdit* cNOME = nullptr;
  TQXSDBEdit* cCNPJ = nullptr;
  TQXSDBEdit* cINSCESTADUAL = nullptr;
  TQXSLookupSearchKey* cUF = nullptr;
  TQXSLookupSearchKey* cCODMUNICIPIO = nullptr;

  // The form on the covered-invoice rows; the recipient group follows the transport's
  // recipient kind.
  void Vincula(TDataSet* CTRC, TDataSet* MovTransp);
  // The municipalities of the chosen state, none without a state.
  void FiltraMunicipio();
  // A state other than the one seen before clears the municipality.
  void cUFExit();

protected:
  void FormShow() override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void dsChildDataChange(TDataSource* Sender, TField* Field) override;

private:
  TDataSet* FMovTransp = nullptr;
  QString FUFAnterior;
};
