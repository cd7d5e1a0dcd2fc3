/*
 * Keeps the current company's movement classifications in one editable dataset. The handlers set
 * in the constructor bind the company at each open, give a new row its company and identifier, and
 * stop a post whose code is blank or taken. Both refusals show a message and then abort, so the
 * row isn't saved.
 */
#include "MDmClassMov.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "ui/Dialogs.h"

TdmClassMov* dmClassMov = nullptr;

TdmClassMov::TdmClassMov(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmClassMov"));
  qClassMov = new TQXSQuery(this);
  qClassMov->setObjectName(QStringLiteral("qClassMov"));
  qClassMov->DatabaseName = DefaultDatabaseName;
  qClassMov->SetSQLText(
      QStringLiteral("SELECT * FROM TCLASSMOV WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY CODCLASSMOV"));
  qClassMov->RequestLive = true;
  qClassMov->BeforeOpen = [this](TDataSet*) {
    qClassMov->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  };
  qClassMov->OnNewRecord = [this](TDataSet* D) { ClassNova(D); };
  qClassMov->BeforePost = [this](TDataSet* D) { ClassAntesDeGravar(D); };
  // Only the first instance becomes the shared pointer; a later one leaves it alone.
  if (!dmClassMov)
    dmClassMov = this;
}

TdmClassMov::~TdmClassMov()
{
  if (dmClassMov == this)
    dmClassMov = nullptr;
}

void TdmClassMov::Reabre()
{
  if (!qClassMov->Active())
    return;
  // 0 stands for no row to return to. The identifier is kept rather than the code, since the code
  // can be edited.
  const int id = qClassMov->IsEmpty() ? 0 : qClassMov->FieldByName(QStringLiteral("IDCLASSMOV"))->AsInteger();
  qClassMov->Close();
  qClassMov->Open();
  if (id)
    qClassMov->Locate(QStringLiteral("IDCLASSMOV"), id);
}

void TdmClassMov::ClassNova(TDataSet* D)
{
  D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  D->FieldByName(QStringLiteral("IDCLASSMOV"))->SetAsInteger(QXSAutoInc()->NextValue(QStringLiteral("IDCLASSMOV")));
}

void TdmClassMov::ClassAntesDeGravar(TDataSet* D)
{
  const QString codigo = D->FieldByName(QStringLiteral("CODCLASSMOV"))->AsString();
  if (codigo.trimmed().isEmpty()) {
    MessageDlg(QStringLiteral("Campo Código de Classificação precisa ter um valor."), mtError, {mbOK});
    Abort();
  }
  // The row's own identifier is left out, so saving row 7 again with its unchanged code passes,
  // while the same code on row 8 is refused.
  if (ExistsSQL(QStringLiteral("select 1 from TClassMov where CodColigada = :CODCOLIGADA and IdClassMov <> "
                               ":IdClassMov and CodClassMov = :CODCLASSMOV"),
                {D->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(),
                 D->FieldByName(QStringLiteral("IDCLASSMOV"))->AsInteger(), codigo})) {
    MessageDlg(QStringLiteral("Código [%1] já cadastrado para outra Classe de Movimento!").arg(codigo), mtError,
               {mbOK});
    Abort();
  }
}
