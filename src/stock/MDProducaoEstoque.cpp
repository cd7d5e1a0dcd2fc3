/*
 * Keeps one process-wide table of functions, and each query forwards to the function installed
 * there at that moment, so a later installation serves the next call.
 */
#include "MDProducaoEstoque.h"
#include "db/TDataSet.h"

TProducaoEstoque& ProducaoEstoque()
{
  static TProducaoEstoque servico;
  return servico;
}

double QtdEmProducaoPrd(int CodColigada, int IdPrd)
{
  const auto& f = ProducaoEstoque().QtdEmProducaoPrd;
  return f ? f(CodColigada, IdPrd) : 0;
}

std::unique_ptr<TDataSet> QtdEmProducaoGrade(int CodColigada, int IdPrd)
{
  const auto& f = ProducaoEstoque().QtdEmProducaoGrade;
  return f ? f(CodColigada, IdPrd) : nullptr;
}
