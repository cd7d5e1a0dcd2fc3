#include "MDdmTipoEntrega.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSGeneralForms.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "ui/Dialogs.h"

TdmTipoEntrega* dmTipoEntrega = nullptr;

TdmTipoEntrega::TdmTipoEntrega(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmTipoEntrega"));
  TTipoEntrega = new TQXSQuery(this);
  TTipoEntrega->setObjectName(QStringLiteral("TTipoEntrega"));
  TTipoEntrega->DatabaseName = DefaultDatabaseName;
  TTipoEntrega->SetSQLText(
      QStringLiteral("SELECT * FROM TTIPOENTREGA WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY CODCOLIGADA, CODENTREGA"));
  TTipoEntrega->RequestLive = true;
  TTipoEntrega->BeforeOpen = [this](TDataSet*) {
    TTipoEntrega->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  };
  TTipoEntrega->OnNewRecord = [this](TDataSet* D) { TipoNovo(D); };
  TTipoEntrega->BeforeDelete = [this](TDataSet* D) { TipoAntesDeExcluir(D); };
  dsTipoEntrega = new TDataSource(this);
  dsTipoEntrega->setObjectName(QStringLiteral("dsTipoEntrega"));
  dsTipoEntrega->SetDataSet(TTipoEntrega);

  // the ranges follow the current type
  TFaixaEntrega = new TQXSQuery(this);
  TFaixaEntrega->setObjectName(QStringLiteral("TFaixaEntrega"));
  TFaixaEntrega->DatabaseName = DefaultDatabaseName;
  TFaixaEntrega->SetSQLText(
      QStringLiteral("SELECT * FROM TFAIXAENTREGA WHERE CODCOLIGADA = :CODCOLIGADA AND "
                     "CODENTREGA = :CODENTREGA ORDER BY CODFAIXAENTREGA"));
  TFaixaEntrega->RequestLive = true;
  TFaixaEntrega->SetDataSource(dsTipoEntrega);
  TFaixaEntrega->OnNewRecord = [this](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
    D->FieldByName(QStringLiteral("CODENTREGA"))
        ->SetAsString(TTipoEntrega->FieldByName(QStringLiteral("CODENTREGA"))->AsString());
  };
  ActivateDataSets({TTipoEntrega, TFaixaEntrega});
  FAberto = true;
  if (!dmTipoEntrega)
    dmTipoEntrega = this;
}

TdmTipoEntrega::~TdmTipoEntrega()
{
  if (FAberto)
    DeactivateDataSets({TFaixaEntrega, TTipoEntrega});
  if (dmTipoEntrega == this)
    dmTipoEntrega = nullptr;
}

void TdmTipoEntrega::TipoNovo(TDataSet* D)
{
  D->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(0);
  D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  D->FieldByName(QStringLiteral("PERSONALIZADO"))->SetAsInteger(0);
}

void TdmTipoEntrega::TipoAntesDeExcluir(TDataSet* D)
{
  const QVariantList chave{D->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(),
                           D->FieldByName(QStringLiteral("CODENTREGA"))->AsString()};
  if (!ExistsSQL(QStringLiteral("SELECT 1 FROM TFAIXAENTREGA WHERE CODCOLIGADA = :CODCOLIGADA AND CODENTREGA = "
                                ":CODENTREGA"),
                 chave))
    return;
  if (MessageDlg(QStringLiteral("Existe Faixa(s) de Entrega associada a esse Tipo de Entrega. Deseja excluí-la?"),
                 mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  Screen->SetCursor(crHourGlass);
  try {
    ExecSQLCommand(QStringLiteral("delete from TFAIXAENTREGA where CODCOLIGADA = :CODCOLIGADA and CODENTREGA = "
                                  ":CODENTREGA "),
                   chave);
  } catch (...) {
    Screen->SetCursor(crDefault);
    throw;
  }
  Screen->SetCursor(crDefault);
  TFaixaEntrega->Refresh();
}
