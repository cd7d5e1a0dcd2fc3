#pragma once
#include <QtCore/QList>

class TDataSet;

// True when the dataset is closed or empty, or its current row, as it was read, still
// equals the TMOV row of its key (CODCOLIGADA, IDMOV). A row someone else deleted is a
// changed row.
bool MovimentoInalterado(TDataSet* DataSet);

// Locks every field that is not read-only (ReadOnly, and Tag 1 as the marker), or unlocks
// the fields whose Tag is 1; controls are disabled meanwhile. Null datasets are skipped.
void DefineSomenteLeitura(const QList<TDataSet*>& DataSets, bool Editavel);
