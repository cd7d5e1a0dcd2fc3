#pragma once
#include "PEmActions.h"
#include "QXSApplication.h"
#include <memory>

// The actions module with every right granted while it lives (the user may delete entries and
// reverse settlements of both kinds); the rights are put back after it.
class TodosOsDireitos {
public:
  TodosOsDireitos() : FDireitos(UserRightProc)
  {
    UserRightProc = [](int, int) { return true; };
    FAcoes = std::make_unique<TdmPeActions>();
  }
  ~TodosOsDireitos()
  {
    FAcoes.reset();
    UserRightProc = FDireitos;
  }
  TodosOsDireitos(const TodosOsDireitos&) = delete;
  TodosOsDireitos& operator=(const TodosOsDireitos&) = delete;

private:
  TUserRightProc FDireitos;
  std::unique_ptr<TdmPeActions> FAcoes;
};
