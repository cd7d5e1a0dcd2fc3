// The datasets the movement-type form shares with other windows: acquired through the
// shared-dataset counter when the form is created, released when it closes and acquired
// again after a save, so that each is read again when nobody else holds it.
#include "MDdTipoMov.h"
#include "MDdmMedulonLk.h"
#include "MDdmTipoMov.h"
#include "QXSBDE.h"
#include "QXSData.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "db/TParams.h"

namespace {

void TmvCompParam(TQXSQuery* Q, const char* Nome, const QVariant& Valor)
{
  if (TParam* p = Q->Params()->FindParam(QLatin1String(Nome)))
    p->SetValue(Valor);
}

}  // namespace

QList<TDataSet*> TfdTipoMov::ConjuntosCompartilhados() const
{
  QList<TDataSet*> lista;
  TdmMedulonLk* lk = dmMedulonLk();
  TdmTipoMov* dm = dmTipoMov();
  lista << (dmQXSData ? dmQXSData->LookMoeda : nullptr) << (lk ? lk->Query(QStringLiteral("LookEventosCont")) : nullptr)
        << (lk ? lk->Query(QStringLiteral("LookSerie")) : nullptr)
        << (lk ? lk->Query(QStringLiteral("LookFTDO")) : nullptr) << (dmQXSData ? dmQXSData->LookFilial : nullptr);
  if (dm)
    lista << dm->TitmTMV << dm->TTMVEXT << dm->qPar << dm->qTrbTmv << dm->qTrbItmTmv << dm->qSerieTmv
          << dm->qLookupDiarioPtg << dm->qTributoBase << dm->qTtmvTipoDoc << dm->qStatusLotePrdTmv << dm->qMovFatDefault
          << dm->qGrupoAtendimento << dm->qTipoAtendimento << dm->LookNatureza << dm->qUsrTMV;
  else
    for (int i = 0; i < 15; ++i)
      lista << nullptr;
  return lista;
}

void TfdTipoMov::AtivaCompartilhados()
{
  if (TdmTipoMov* dm = dmTipoMov()) {
    const int coligada = CurrentCodColigada();
    TmvCompParam(dm->qPar, "CODCOLIGADA", coligada);
    TmvCompParam(dm->qTipoAtendimento, "CODCOLIGADA", coligada);
    const TField* grupo =
        dm->TTMVEXT->Active() ? dm->TTMVEXT->FindField(QStringLiteral("CODGRUPOATENDIMENTO")) : nullptr;
    TmvCompParam(dm->qTipoAtendimento, "CODGRUPOATENDIMENTO", grupo && !grupo->IsNull() ? grupo->AsInteger() : 0);
  }
  for (TDataSet* d : ConjuntosCompartilhados()) {
    if (!d)
      continue;
    try {
      ActivateDataSets({d});
    } catch (const Exception&) {
      continue;  // a list whose table this database lacks stays closed
    }
    FCompartilhados << d;
  }
}

void TfdTipoMov::DesativaCompartilhados()
{
  const QList<QPointer<TDataSet>> conjuntos = FCompartilhados;
  FCompartilhados.clear();
  for (const QPointer<TDataSet>& d : conjuntos)
    if (d)
      DeactivateDataSets({d.data()});
}
