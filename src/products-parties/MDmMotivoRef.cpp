/*
 * Serves the movement motives of one company for editing, together with a lookup of movement types
 * that depends on the motive in hand. Unlike qMotivoRef, which has a fixed text, qTipoMov gets its
 * text in CarregaTipoMov, so that method has to run before the lookup holds anything and again
 * when the current motive or its ORIGEMREF changes.
 */
#include "MDmMotivoRef.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "db/TParams.h"

TdmMotivoRef* dmMotivoRef = nullptr;

TdmMotivoRef::TdmMotivoRef(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmMotivoRef"));
  qMotivoRef = new TQXSQuery(this);
  qMotivoRef->setObjectName(QStringLiteral("qMotivoRef"));
  qMotivoRef->DatabaseName = DefaultDatabaseName;
  qMotivoRef->SetSQLText(
      QStringLiteral("SELECT * FROM TMOTIVOREFMOV WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY IDMOTIVOREF"));
  qMotivoRef->RequestLive = true;
  qMotivoRef->BeforeOpen = [this](TDataSet*) {
    qMotivoRef->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  };
  qMotivoRef->OnNewRecord = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  };
  // Throwing before the delete stops it, so the row stays in the dataset and in the table.
  qMotivoRef->BeforeDelete = [](TDataSet*) {
    throw Exception(QStringLiteral("Não é permitido excluir Motivos de Referência !"));
  };
  qTipoMov = new TQXSQuery(this);
  qTipoMov->setObjectName(QStringLiteral("qTipoMov"));
  qTipoMov->DatabaseName = DefaultDatabaseName;
  if (!dmMotivoRef)
    dmMotivoRef = this;
}

TdmMotivoRef::~TdmMotivoRef()
{
  if (dmMotivoRef == this)
    dmMotivoRef = nullptr;
}

void TdmMotivoRef::CarregaTipoMov()
{
  QString prefixo;
  // A closed query or a null origin leaves the prefix empty, which lists the types without a
  // filter.
  if (qMotivoRef->Active() && !qMotivoRef->FieldByName(QStringLiteral("ORIGEMREF"))->IsNull()) {
    const int origem = qMotivoRef->FieldByName(QStringLiteral("ORIGEMREF"))->AsInteger();
    prefixo = origem == 0 ? QStringLiteral("1.") : origem == 1 ? QStringLiteral("2.") : QString();
  }
  qTipoMov->Close();
  QString sql = QStringLiteral("SELECT CODTMV, NOME FROM TTMV WHERE CODCOLIGADA = :CODCOLIGADA");
  if (!prefixo.isEmpty())
    sql += QStringLiteral(" AND CODTMV LIKE :PREFIXO");
  qTipoMov->SetSQLText(sql + QStringLiteral(" ORDER BY CODTMV"));
  qTipoMov->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  // The parameter exists only when the LIKE was added above. For origin 0 its value is 1.%, which
  // matches a code such as 1.1.01.
  if (!prefixo.isEmpty())
    qTipoMov->ParamByName(QStringLiteral("PREFIXO"))->SetAsString(prefixo + u'%');
  qTipoMov->Open();
}
