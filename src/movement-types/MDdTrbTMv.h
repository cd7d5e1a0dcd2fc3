#pragma once
#include "QXSEdit.h"

class QLabel;
class TQXSDBEdit;
class TQXSDBLookupComboBox;
class TQXSDataSource;
class TQXSQuery;

// "Tributo": one tax row of a movement type, of the movement or of its items; the
// collection type and the base tribute follow the fiscal kind of the chosen tribute.
class TfdTrbTMv : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdTrbTMv(QWidget* Owner = nullptr);
  ~TfdTrbTMv() override;

  QWidget* tsIdentificacao = nullptr;
  TQXSDBLookupComboBox* cCODTRB = nullptr;
  TQXSDBEdit* cALIQUOTATRIBUTO = nullptr;
  TQXSDBLookupComboBox* cCODFRMBCTRIBUTO = nullptr;
  TQXSDBLookupComboBox* cACHARALIQUOTA = nullptr;
  TQXSDBEdit* cCODRETENCAO = nullptr;
  QLabel* lTIPORECOLHIMENTO = nullptr;
  TQXSDBLookupComboBox* cTIPORECOLHIMENTO = nullptr;
  QLabel* lCODTRBBASE = nullptr;
  TQXSDBLookupComboBox* cCODTRBBASE = nullptr;

  // Points the dialog at the tax dataset of the row being edited.
  void SetDataSet(TDataSet* Tributos);
  // The collection type and the base tribute adapted to the row's tribute.
  void AjustaTipoTributo();

protected:
  void FormShow() override;
  void dsChildDataChange(TDataSource* Sender, TField* Field) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  TQXSQuery* FTributos = nullptr;
  QList<TQXSDataSource*> FListas;
};
