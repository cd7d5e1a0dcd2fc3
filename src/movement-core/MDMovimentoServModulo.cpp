// The movement service: what the data module hands over for its forms.
#include "MDMovimentoServ.h"

// Drops the type and the opened-movements callback; methods guarded by FTmv then return early
// until a type is set.
void TMovimentoServ::LimpaTipoMovimento()
{
  FTmv = nullptr;
  OnMovimentosAbertos = nullptr;
}

void TMovimentoServ::Informa(const QString& Texto) const
{
  if (OnMensagem)
    OnMensagem(Texto);
}

int TMovimentoServ::Escolhe(const QString& Titulo, const QString& Instrucao, TDataSet* DataSet, bool Alarga) const
{
  if (!OnEscolha)
    return 0;
  QVariant escolha = QVariantMap{{QStringLiteral("Titulo"), Titulo},
                                 {QStringLiteral("Instrucao"), Instrucao},
                                 {QStringLiteral("Alarga"), Alarga},
                                 {QStringLiteral("DataSet"), QVariant::fromValue(static_cast<QObject*>(DataSet))}};
  OnEscolha(escolha);
  // The handler answers by overwriting the request in the same variant; a map left there converts
  // to 0, as without a handler.
  return escolha.toInt();
}
