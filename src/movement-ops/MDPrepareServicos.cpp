#include "MDPrepareServicos.h"
#include "MDCacheTMV.h"
#include "MDControleOrcamentario.h"
#include "MDOrcamento.h"
#include "MDParametros.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDataSet.h"

namespace {

TPreencheDadosNFSe& RotinaNFSe()
{
  static TPreencheDadosNFSe r;
  return r;
}

TAprovacaoWorkFlow& RotinaWorkFlow()
{
  static TAprovacaoWorkFlow r;
  return r;
}

}  // namespace

void ControleOrcamentoPreparado(TTMV* Tipo, int IdMov, bool Estorna)
{
  if (ParametrosGeraisAtuais()->ControlarOrcamentoNovo())
    ControleOrcamentoMovimento(Tipo->Chave(), IdMov, !Estorna, QStringLiteral("--"));
  else
    ControleOrcamentarioMovimento(Tipo->Chave(), IdMov, !Estorna, false);
}

void InstalaPreencheDadosNFSe(TPreencheDadosNFSe Rotina) { RotinaNFSe() = std::move(Rotina); }

void PreencheDadosNFSePreparado(TTMV* Tipo, int IdMov)
{
  if (!RotinaNFSe())
    return;
  std::unique_ptr<TQXSQuery> mov = OpenSQLQuery(
      QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA=:1 AND IDMOV=:2"), {CurrentCodColigada(), IdMov}, true);
  std::unique_ptr<TQXSQuery> nfe = OpenSQLQuery(
      QStringLiteral("SELECT * FROM TNFE WHERE CODCOLIGADA=:1 AND IDMOV=:2"), {CurrentCodColigada(), IdMov}, true);
  RotinaNFSe()(Tipo, mov.get(), nfe.get());
  if (mov->State() == dsEdit || mov->State() == dsInsert)
    mov->Post();
  if (nfe->State() == dsEdit || nfe->State() == dsInsert)
    nfe->Post();
}

void InstalaAprovacaoWorkFlow(TAprovacaoWorkFlow Rotina) { RotinaWorkFlow() = std::move(Rotina); }

void AprovacaoWorkFlowPreparado(TTMV* Tipo, int IdMov)
{
  if (!RotinaWorkFlow())
    throw Exception(QStringLiteral("Servidor de workflow não disponível: a aprovação do movimento não foi gerada."));
  RotinaWorkFlow()(Tipo, IdMov);
}
