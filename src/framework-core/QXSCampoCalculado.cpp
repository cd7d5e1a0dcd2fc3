/*
 * Builds a calculated text field in code, giving it its name, kind and size before attaching it.
 */
#include "QXSCampoCalculado.h"
#include "db/TDataSet.h"
#include "db/TField.h"

TStringField* CriaCampoCalculado(TDataSet* DataSet, const QString& Nome, int Tamanho)
{
  auto* f = new TStringField(DataSet);
  f->FieldName = Nome;
  f->setObjectName(Nome);
  f->FieldKind = fkCalculated;
  f->Size = Tamanho;
  f->SetDataSet(DataSet);
  return f;
}
