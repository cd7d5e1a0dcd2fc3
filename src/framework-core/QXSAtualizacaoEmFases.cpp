#include "QXSAtualizacaoEmFases.h"
#include "db/TDataSet.h"
#include "db/TUpdateSQL.h"

void AplicaAtualizacaoNaFase(TDataSet* D, TUpdateKind UpdateKind, bool FaseExclusao, TUpdateAction& UpdateAction)
{
  const bool exclusao = UpdateKind == ukDelete;
  if (FaseExclusao && !exclusao) {
    UpdateAction = uaSkip;
    return;
  }
  // a deletion the deletions pass wrote is not written again
  if (FaseExclusao == exclusao)
    D->UpdateObject()->Apply(UpdateKind);
  UpdateAction = uaApplied;
}
