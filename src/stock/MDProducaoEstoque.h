#pragma once
#include <functional>
#include <memory>

class TDataSet;

// The production module's quantities of a product, installed by that module (none
// installed: 0 and no list).
struct TProducaoEstoque {
  // The product's total quantity in production orders.
  std::function<double(int CodColigada, int IdPrd)> QtdEmProducaoPrd;
  // The quantities per grid item: a hidden key, the grid code, the grid item code, the quantity.
  std::function<std::unique_ptr<TDataSet>(int CodColigada, int IdPrd)> QtdEmProducaoGrade;
};

TProducaoEstoque& ProducaoEstoque();
double QtdEmProducaoPrd(int CodColigada, int IdPrd);
std::unique_ptr<TDataSet> QtdEmProducaoGrade(int CodColigada, int IdPrd);
