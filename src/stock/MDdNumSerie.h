#pragma once
#include "QXSEdit.h"

class QGroupBox;
class QLabel;
class QPushButton;
class TQXSDBEdit;
class TQXSDBEditMask;
class TQXSDBLookupComboBox;
class TQXSDataSource;
class TdmNumSerie;

// "Números de Série": one serial number of a product, its lot and its reservation.
class TfdNumSerie : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdNumSerie(QWidget* Owner = nullptr);
  ~TfdNumSerie() override;

  TdmNumSerie* Modulo = nullptr;
  QWidget* tsNumSerie = nullptr;
  TQXSDBEditMask* cNUMSERIE = nullptr;
  TQXSDBEdit* cDATAFABRICACAO = nullptr;
  TQXSDBEdit* cCODFILIAL = nullptr;
  TQXSDBEdit* cCODLOC = nullptr;
  QLabel* lblLote = nullptr;
  TQXSDBLookupComboBox* cIDLOTE = nullptr;
  QGroupBox* gbReserva = nullptr;
  TQXSDBEdit* cCODIGOENTIDADE = nullptr;
  QPushButton* btnVerReserva = nullptr;
  TQXSDataSource* dsLotes = nullptr;

  // A new number of the product, shown modally; the number saved comes back in NumSerie.
  int Inclui(int IdPrd, bool UsaLote, QString& NumSerie, const QString& Mascara);
  void AjustaControles();
  // A number outside the product's mask is refused before it is saved.
  void Commit() override;

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
  void DoStateChange() override;
};

extern TfdNumSerie* fdNumSerie;
