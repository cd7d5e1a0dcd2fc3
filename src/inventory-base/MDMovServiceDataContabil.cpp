// The accounting date of a movement header.
#include "MDMovRegras.h"
#include "MDMovService.h"
#include "QXSBDE.h"
#include "QXSCopyRecord.h"
#include "db/TDataSet.h"
#include "db/TField.h"

void TMovService::DefineDataContabilizacao(TDataSet* Header, const QVariant& DataMovimentoAnterior)
{
  TField* dataMov = CampoMov(Header, QStringLiteral("DATAMOVIMENTO"));
  TField* contab = CampoMov(Header, QStringLiteral("DATACONTABILIZACAO"));
  const QString pais = ExecSQLValor(QStringLiteral("SELECT PAIS FROM GPARAMS (NOLOCK)"), {}, QString()).toString();
  const bool vazia = contab->IsNull();
  // in Portugal the accounting date follows the movement date until the user sets it apart
  if (vazia || (pais == QLatin1String("PTG") && contab->Value() == DataMovimentoAnterior))
    SetFieldValueVariant(contab, dataMov->Value());
}

void TMovService::DefineDataContabilizacao(TDataSet* Header)
{
  DefineDataContabilizacao(Header, CampoMov(Header, QStringLiteral("DATAMOVIMENTO"))->Value());
}
