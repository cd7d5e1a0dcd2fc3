#include "MDuTrataErro.h"
#include "core/Exception.h"

void TrataErroCopia(const QString& Chave, const QString& Mensagem, const QString& Tabela)
{
  Q_UNUSED(Chave);
  Q_UNUSED(Tabela);
  throw EDatabaseError(Mensagem);
}

void TrataErro(const QString& Mensagem, const QString& Tabela) { TrataErroCopia(QString(), Mensagem, Tabela); }
