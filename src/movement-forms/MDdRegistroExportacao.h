#pragma once
#include "QXSParam.h"

class TClientDataSet;
class TQXSDBEdit;
class TQXSDBEditDate;

// "Atualiza Registro de Exportação": the export registration number and date written on
// every item of the movement under edit (cached until the movement is saved).
class TfdRegistroExportacao : public TfQXSParam {
  Q_OBJECT
public:
  explicit TfdRegistroExportacao(QWidget* Owner = nullptr);

  TQXSDBEdit* cREGISTROEXPORTACAO = nullptr;
  TQXSDBEditDate* cDATARE = nullptr;
  TClientDataSet* cdsParam = nullptr;

  void btnOKClick() override;

protected:
  void DoShow() override;
};

// Every item of the movement under edit gets the registration number and date.
void AtualizaRegistroExportacao(const QString& Registro, const QDate& Data);
