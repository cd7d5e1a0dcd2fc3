#include "MDRegistroEstoque.h"
#include "MDEstoque.h"
#include "MDEstoqueInterface.h"

namespace {

class TServicoEstoque : public IMDEstoqueMov {
public:
  void AtualizaEstoqueMov(TDataSet* Movimento, TTMV* Tmv, bool Estorna, TObject* Lotes, bool) override
  {
    // the origin pass of a reversal checks balances
    TEstoque::AtualizaEstoqueMov(Movimento, Tmv, Estorna, Lotes, true);
  }
};

}  // namespace

void RegistraEstoque()
{
  static TServicoEstoque servico;
  SetEstoqueMov(&servico);
}
