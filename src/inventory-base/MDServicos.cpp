/*
 * Gives movement services their parameters and types from caches that each object builds for
 * itself at the first getter call. The build waits until then because a virtual Inicializa called
 * from the base constructor would not reach the derived override.
 */
#include "MDServicos.h"
#include "MDCacheTMV.h"
#include "MDParametros.h"
#include "QXSContext.h"

TMdDBServices::TMdDBServices(const QString& Contexto, TDatabase* Connection) : TMdDBTempServices(Contexto, Connection)
{}

TMdDBServices::~TMdDBServices() = default;

void TMdDBServices::Inicializa()
{
  FParametros = std::make_unique<TCacheParGerais>(CacheItemClass<TCacheParItemGerais>(), Contexto()->GetText());
}

void TMdDBServices::GaranteInicializado()
{
  if (FInicializado)
    return;
  // Set before the build, so a getter called from within Inicializa finds it set and does not
  // start the build again.
  FInicializado = true;
  Inicializa();
}

TCacheParItemGerais* TMdDBServices::GetParametros()
{
  GaranteInicializado();
  return FParametros ? ParametrosGerais(FParametros.get(), Contexto()->GetCodColigada()) : nullptr;
}

TDBServicesMovimento::TDBServicesMovimento(const QString& Contexto, TDatabase* Connection)
    : TMdDBServices(Contexto, Connection)
{}

TDBServicesMovimento::~TDBServicesMovimento() = default;

void TDBServicesMovimento::Inicializa()
{
  TMdDBServices::Inicializa();
  FTMV = std::make_unique<TCacheTMV>(Contexto()->GetText());
}

void TDBServicesMovimento::AtribuiTexto(const QString& CodTmv)
{
  if (CodTmv != FCodTmv)
    FCodTmv = CodTmv;
}

TTMV* TDBServicesMovimento::GetTMV()
{
  GaranteInicializado();
  return FTMV ? FTMV->GetTMV(FCodTmv) : nullptr;
}
