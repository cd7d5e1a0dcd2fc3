/*
 * Creates a data-bound line edit and places it in a form layout under its label, returning it for
 * further adjustment.
 */
#include "QXSEditLinha.h"
#include "QXSControls.h"
#include <QtWidgets/QFormLayout>

TQXSDBEdit* AdicionaEditDB(QWidget* Pai, QFormLayout* L, const char* Nome, const QString& Rotulo, TDataSource* Fonte,
                           const char* Campo)
{
  auto* e = new TQXSDBEdit(Pai);
  e->setObjectName(QString::fromLatin1(Nome));
  e->SetDataSource(Fonte);
  e->SetDataField(QString::fromLatin1(Campo));
  L->addRow(Rotulo, e);
  return e;
}
