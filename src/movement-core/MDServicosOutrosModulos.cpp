/*
 * Keeps the financial, production and safety-equipment hooks of the other subsystems and forwards
 * the movement core's calls to them. Each Instala function overwrites the stored hook; each
 * wrapper tests it at call time and falls back to a fixed answer, since calling an empty
 * std::function throws std::bad_function_call. The hooks live in function-local statics built on
 * first use, so an installation made during static initialisation finds them ready.
 */
#include "MDServicosOutrosModulos.h"
#include "core/Exception.h"

namespace {

TCriaFinanceiro& ServMovCriaFinanceiro()
{
  static TCriaFinanceiro cria;
  return cria;
}

TServicosProducao& ServMovProducao()
{
  static TServicosProducao servicos;
  return servicos;
}

}  // namespace

void InstalaFinanceiro(TCriaFinanceiro Cria) { ServMovCriaFinanceiro() = std::move(Cria); }

std::unique_ptr<TFinanceiro> CriaFinanceiro()
{
  // An installed creator that returns null also leads to the base generator, so the result is not
  // null.
  if (const TCriaFinanceiro& cria = ServMovCriaFinanceiro())
    if (std::unique_ptr<TFinanceiro> f = cria())
      return f;
  return std::make_unique<TFinanceiro>();
}

bool TFinanceiro::GeraLancamentosParcelas(const TParcelas&)
{
  throw Exception(QStringLiteral("O módulo financeiro não está disponível nesta instalação."));
}

void InstalaServicosProducao(const TServicosProducao& Servicos) { ServMovProducao() = Servicos; }

bool ItemProducaoIndefinido(int CodColigada, int IdMov, int NSeqItmMov, int IdPrd)
{
  const auto& f = ServMovProducao().ItemProducaoIndefinido;
  return !f || f(CodColigada, IdMov, NSeqItmMov, IdPrd);
}

bool MovimentoTemEstoqueProducao(int CodColigada, int IdMov)
{
  const auto& f = ServMovProducao().MovimentoTemEstoqueProducao;
  return f && f(CodColigada, IdMov);
}

void ProducaoDadosItem(int CodColigada, int IdMov, int NSeqItmMov, int Maior, int IdPrd, double& Quantidade,
                       QStringList& Textos)
{
  Quantidade = 0;
  Textos.clear();
  // Maior is the highest index, so 2 gives three empty texts; callers can index the list with no
  // hook installed.
  for (int i = 0; i <= Maior; ++i)
    Textos << QString();
  if (const auto& f = ServMovProducao().ProducaoDadosItem)
    f(CodColigada, IdMov, NSeqItmMov, Maior, IdPrd, Quantidade, Textos);
}

void ControleEPIItem(const QString& Tipo, int IdPrd, int CodColigada, int Sinal, TDataSet* Historico,
                     TDataSet* Controle, double Quantidade, int NSeqItmMov, int IdMov)
{
  if (const auto& f = ServMovProducao().ControleEPIItem)
    f(Tipo, IdPrd, CodColigada, Sinal, Historico, Controle, Quantidade, NSeqItmMov, IdMov);
}

void ControleEPIProduto(int IdPrd, int CodColigada, double Quantidade, int Sinal)
{
  if (const auto& f = ServMovProducao().ControleEPIProduto)
    f(IdPrd, CodColigada, Quantidade, Sinal);
}
