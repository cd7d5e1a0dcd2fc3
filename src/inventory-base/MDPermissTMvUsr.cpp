/*
 * Decides whether the session user may carry out an operation on a movement type, by loading that
 * user's row of TUSRTMV into flags and mapping an operation word to one of them. TemPermissao does
 * it in one call: it checks the word, loads a temporary object and asks Permite. Code that holds
 * its own object must call Carrega before Permite, since a new or cleared object has every flag
 * false.
 */
#include "MDPermissTMvUsr.h"
#include "MDCache.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "QXSLeituras.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QSet>

EOperacaoMovimentoDesconhecida::EOperacaoMovimentoDesconhecida(const QString& Operacao)
    : Exception(QStringLiteral("Operação de movimento desconhecida: \"%1\".").arg(Operacao))
{}

// The match is exact and case-sensitive, so callers should pass the OpMov constants; "Enviar
// E-mail", for one, has capitals where "ativar" has none.
bool OperacaoMovimentoConhecida(const QString& Operacao)
{
  // Built once, at the first call. A new OpMov word must be added here as well, or TemPermissao
  // throws for it even when Permite has a branch that handles it.
  static const QSet<QString> palavras = {
      OpMov::Ativar,
      OpMov::Inativar,
      OpMov::Alterar,
      OpMov::AlterarContabilidade,
      OpMov::AlterarPecuno,
      OpMov::Cancelar,
      OpMov::LancarComoPerda,
      OpMov::Copiar,
      OpMov::Consultar,
      OpMov::CorrigirTributos,
      OpMov::DesfazerCancelamento,
      OpMov::EnviarEmail,
      OpMov::EstornarContabilidade,
      OpMov::Excluir,
      OpMov::ExcluirContabilidade,
      OpMov::ExcluirFaturados,
      OpMov::Faturar,
      OpMov::GerarContabilidade,
      OpMov::GerarPecuno,
      OpMov::GerarDeItensNaoCotados,
      OpMov::Imprimir,
      OpMov::Incluir,
      OpMov::IncluirPorFaturamento,
      OpMov::Reabrir,
  };
  return palavras.contains(Operacao);
}

TPermissTMvUsr::TPermissTMvUsr(const QString& Contexto, TDatabase* Connection) : TMdDBTempServices(Contexto, Connection)
{
  Limpa();
}

void TPermissTMvUsr::Limpa()
{
  // Every flag must be in this chain. Carrega relies on it between loads, so one left out would
  // keep the right of the movement type loaded before.
  FIncluir = FAlterar = FExcluir = FCancelar = FLancar = FFaturar = FAtivar = FImprimir = FAlterarDepoisImp = FReabrir =
      FConsultar = FCopiar = FContabilizar = FReimprimir = FEstornarContab = FIncluirPorFat = FAlterarDepoisEmail =
          FEmail = false;
}

void TPermissTMvUsr::Carrega(const QString& CodTmv)
{
  // Clearing comes before the query so that a missing row, or an exception while reading, leaves
  // everything denied and not the previous type's rights.
  Limpa();
  // a query kept from one load to the next, on the services' connection
  TDatabase* conexao = GetDBServices()->Database();
  const TConsultaGuardada q(QStringLiteral(
                                "SELECT * FROM TUSRTMV NOLOCK WHERE CODCOLIGADA=:1 AND CODTMV=:2 AND CODUSUARIO=:3"),
                            {Contexto()->GetCodColigada(), CodTmv, Contexto()->GetCodUsuario()}, conexao);
  if (q->Eof())
    return;
  // Granted only by 1; NULL, any other number or a column the table lacks deny.
  auto direito = [&q](const char* Coluna) {
    TField* f = q->FindField(QString::fromLatin1(Coluna));
    return f && !f->IsNull() && f->AsInteger() == 1;
  };
  FIncluir = direito("INCLUIR");
  FAlterar = direito("ALTERAR");
  FExcluir = direito("EXCLUIR");
  FCancelar = direito("CANCELAR");
  FLancar = direito("LANCAR");
  FFaturar = direito("FATURAR");
  FAtivar = direito("ATIVAR");
  FImprimir = direito("IMPRIMIR");
  FAlterarDepoisImp = direito("ALTERARDEPOISIMP");
  FReabrir = direito("REABRIR");
  FConsultar = direito("CONSULTAR");
  FCopiar = direito("COPIAR");
  FContabilizar = direito("CONTABILIZAR");
  FReimprimir = direito("REIMPRIMIR");
  FEstornarContab = direito("ESTORNARCONTAB");
  FIncluirPorFat = direito("INCLUIRPORFAT");
  FAlterarDepoisEmail = direito("ALTERARDEPOISEMAIL");
  FEmail = direito("EMAIL");
}

bool TPermissTMvUsr::Permite(const QString& Operacao, int Impresso, int EmailEnviado) const
{
  // Adds the conditions for a movement already printed or e-mailed. With FAlterar true, Impresso 1
  // and FAlterarDepoisImp false the answer is false; with Impresso 0 that last flag isn't
  // consulted. A movement both printed and e-mailed needs both extra rights.
  auto depois = [&](bool Direito) {
    return Direito && (Impresso != 1 || FAlterarDepoisImp) && (EmailEnviado != 1 || FAlterarDepoisEmail);
  };
  if (Operacao == OpMov::Ativar || Operacao == OpMov::Inativar)
    return FAtivar;
  if (Operacao == OpMov::Alterar)
    return depois(FAlterar);
  // Deleting is subject to the same two "after" rights as altering, as they have no counterpart of
  // their own for deletion.
  if (Operacao == OpMov::Excluir)
    return depois(FExcluir);
  if (Operacao == OpMov::Cancelar || Operacao == OpMov::LancarComoPerda)
    return FCancelar;
  if (Operacao == OpMov::Copiar)
    return FCopiar;
  if (Operacao == OpMov::Consultar)
    return FConsultar;
  if (Operacao == OpMov::EnviarEmail)
    return FEmail;
  if (Operacao == OpMov::EstornarContabilidade)
    return FEstornarContab;
  if (Operacao == OpMov::ExcluirContabilidade || Operacao == OpMov::GerarContabilidade)
    return FContabilizar;
  if (Operacao == OpMov::Faturar)
    return FFaturar;
  if (Operacao == OpMov::GerarPecuno)
    return FLancar;
  if (Operacao == OpMov::Imprimir)
    return FImprimir;
  if (Operacao == OpMov::Incluir)
    return FIncluir;
  if (Operacao == OpMov::IncluirPorFaturamento)
    return FIncluirPorFat;
  if (Operacao == OpMov::Reabrir)
    return FReabrir;
  // Reached by words without a branch above. A known one, such as "alterar pecuno", answers true
  // whatever the row holds, even with no row loaded; an unknown one throws.
  if (!OperacaoMovimentoConhecida(Operacao))
    throw EOperacaoMovimentoDesconhecida(Operacao);
  return true;
}

bool TPermissTMvUsr::TemPermissao(const QString& Operacao, const QString& CodTmv, int Impresso, int EmailEnviado)
{
  // A word no check knows is refused before the table is read.
  if (!OperacaoMovimentoConhecida(Operacao))
    throw EOperacaoMovimentoDesconhecida(Operacao);
  // A local object on the session's context and connection, so each call queries again and a
  // changed right takes effect at the next check.
  TPermissTMvUsr direitos(ContextoGlobalAtual(), PlenorbQX()->Database);
  direitos.Carrega(CodTmv);
  return direitos.Permite(Operacao, Impresso, EmailEnviado);
}
