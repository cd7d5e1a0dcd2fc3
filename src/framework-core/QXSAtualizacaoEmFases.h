#pragma once
#include "db/DbTypes.h"

class TDataSet;

// A cached update of a save that writes in two passes: the deletions pass applies only
// deletions (skipping the rest), the other pass applies everything but the deletions it
// already wrote.
void AplicaAtualizacaoNaFase(TDataSet* D, TUpdateKind UpdateKind, bool FaseExclusao, TUpdateAction& UpdateAction);
