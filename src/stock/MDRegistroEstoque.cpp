/*
 * Connects the stock engine to the movement core at start-up: a small adapter forwards the core's
 * stock calls to TEstoque, and one function installs that adapter and then runs the registrations
 * of the module's other parts.
 */
#include "MDRegistroEstoque.h"
#include "MDEstoque.h"
#include "MDEstoqueInterface.h"
#include "MDNumSeriePrd.h"
#include "MDdmLotePrd.h"
#include "MDdmNumSerie.h"
#include "MDdSaldoPrd.h"
#include "MDRegeraSaldos.h"
#include "MDdRelFichaEstoque.h"

namespace {

class TServicoEstoque : public IMDEstoqueMov {
public:
  // The unnamed last argument is ignored: the engine receives true whatever the caller passed.
  void AtualizaEstoqueMov(TDataSet* Movimento, TTMV* Tmv, bool Estorna, TObject* Lotes, bool) override
  {
    // the origin pass of a reversal checks balances
    TEstoque::AtualizaEstoqueMov(Movimento, Tmv, Estorna, Lotes, true);
  }
  void ConfereSaldoItens(TDataSet* Itens, TDataSet* Grades, TTMV* Tmv, const QString& CodLoc, int CodFilial) override
  {
    TEstoque::ConfereSaldoItens(Itens, Grades, Tmv, CodLoc, CodFilial);
  }
};

}  // namespace

void RegistraEstoque()
{
  // Static, so the address handed to SetEstoqueMov stays valid after this function returns.
  static TServicoEstoque servico;
  SetEstoqueMov(&servico);
  RegistraRegeraSaldos();
  RegistraRelFichaEstoque();
  RegistraNumSeriePrd();
  RegistraLotesProduto();
  RegistraNumSeries();
  RegistraSaldoPrd();
}
