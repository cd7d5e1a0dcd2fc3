#pragma once
#include "QXSEdit.h"
#include "ui/Forms.h"

class QListWidget;
class TQXSDBCheckBox;
class TQXSDBEdit;
class TQXSQuery;
class TRochaComboLista;
class TUpdateSQL;

// The stone parameters of the company's movement types (ZPARAMTMV), with the "Sim"/"Não"
// columns of their two flags.
class TdmParamTmv : public TDataModule {
  Q_OBJECT
public:
  explicit TdmParamTmv(QObject* Owner = nullptr);
  ~TdmParamTmv() override;
  TQXSQuery* qParamTmv;
  TUpdateSQL* updParamTmv;
  // Opens the query on the current company, or reads it again.
  void Reabre();
};

extern TdmParamTmv* dmParamTmv;
TdmParamTmv* ModuloParamTmv();

// "Parâmetros para Tipo de Movimento ": a movement type's stone options and the lot statuses
// its movements may select.
class TfdParamTmv : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdParamTmv(QWidget* Owner = nullptr);
  ~TfdParamTmv() override;

  QWidget* tsPrincipal = nullptr;
  TQXSDBEdit* cCODTMV = nullptr;
  QLineEdit* cNOMETMV = nullptr;
  TQXSDBCheckBox* cINCLUIRNOVOSLOTES = nullptr;
  TQXSDBCheckBox* cEDITALOTE = nullptr;
  TQXSDBCheckBox* cMEDIDABRUTA = nullptr;
  TRochaComboLista* cIDSTATUS = nullptr;
  TQXSDBCheckBox* cCONTROLASTATUS = nullptr;
  TQXSDBCheckBox* cAPLICASTATUSANTERIOR = nullptr;
  QListWidget* lstStatus = nullptr;
  QAction* mnuMarcarTodos = nullptr;
  QAction* mnuDesmarcarTodos = nullptr;

  void Commit() override;
  void DoStateChange() override;
  void DoDataChange(TField* Field) override;
  // Checks the statuses the current type has.
  void MarcaStatus();
  void MarcaTodos(bool Marca);

protected:
  void FormCreate() override;
  void FormDestroy() override;

private:
  void GravaStatus(const QString& CodTmv, const QVariantList& Status);
  QString FTipoMarcado;
  bool FMarcando = false;
};

extern TfdParamTmv* fdParamTmv;
