/*
 * Hands the budget, service-invoice and workflow steps of a movement to the routines that carry
 * them out, adding the current company, session user or database they need. The invoice step goes
 * through one process-wide slot shared by InstalaPreencheDadosNFSe and PreencheDadosNFSePreparado,
 * so installation has to come first for that step to have any effect.
 */
#include "MDPrepareServicos.h"
#include "MDAprovacaoWorkFlow.h"
#include "MDCacheTMV.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "MDControleOrcamentario.h"
#include "MDOrcamento.h"
#include "MDParametros.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDataSet.h"

namespace {

TPreencheDadosNFSe& RotinaNFSe()
{
  // Built on first use, so a routine can be installed even during another unit's static
  // initialisation.
  static TPreencheDadosNFSe r;
  return r;
}

}  // namespace

void ControleOrcamentoPreparado(TTMV* Tipo, int IdMov, bool Estorna)
{
  // The flag passed on is the inverse of Estorna: true means book, false means take back.
  ControleOrcamentoSelecionado(Tipo->Chave(), IdMov, !Estorna, QStringLiteral("--"), false);
}

void InstalaPreencheDadosNFSe(TPreencheDadosNFSe Rotina) { RotinaNFSe() = std::move(Rotina); }

void PreencheDadosNFSePreparado(TTMV* Tipo, int IdMov)
{
  if (!RotinaNFSe())
    return;
  std::unique_ptr<TQXSQuery> mov = OpenSQLQuery(QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA=:1 AND IDMOV=:2"),
                                                {CurrentCodColigada(), IdMov}, true);
  std::unique_ptr<TQXSQuery> nfe = OpenSQLQuery(QStringLiteral("SELECT * FROM TNFE WHERE CODCOLIGADA=:1 AND IDMOV=:2"),
                                                {CurrentCodColigada(), IdMov}, true);
  RotinaNFSe()(Tipo, mov.get(), nfe.get());
  // Post is called only for a query the routine left in edit or insert state; an untouched one
  // causes no write.
  if (mov->State() == dsEdit || mov->State() == dsInsert)
    mov->Post();
  if (nfe->State() == dsEdit || nfe->State() == dsInsert)
    nfe->Post();
}

void AprovacaoWorkFlowPreparado(TTMV* Tipo, int IdMov)
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  const QString contexto = QStringLiteral("Global.CodColigada=%1\nGlobal.CodUsuario=%2\n")
                               .arg(CurrentCodColigada())
                               .arg(PlenorbQX()->CodUsuario);
  AprovaNovoMovimentoWorkFlow(contexto, db, Tipo->Chave(), IdMov);
}
