/*
 * Builds a lookup control configured by its caller; Pai owns it, and the names pass through
 * fromLatin1, so they must be plain Latin-1 text.
 */
#include "MDuBuscaMov.h"
#include "QXSLookupSearch.h"

TQXSLookupSearchKey* NovaBuscaMov(QWidget* Pai, const char* Nome, const char* Tabela, const char* Chave,
                                  const char* Lista)
{
  auto* k = new TQXSLookupSearchKey(Pai);
  k->setObjectName(QString::fromLatin1(Nome));
  k->SetListTableName(QString::fromLatin1(Tabela));
  k->SetKeyField(QString::fromLatin1(Chave));
  k->SetListField(QString::fromLatin1(Lista));
  k->NotFoundMessage = QStringLiteral("Registro nao existente");
  return k;
}
