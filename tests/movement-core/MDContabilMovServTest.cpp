/*
 * Binds the generator obtained from a movement service to that service's own dataset, then checks
 * that deactivating the service's datasets brings the generator's nesting count to zero.
 */
#include "MDContabil.h"
#include "MDContabilMov.h"
#include "MovimentoServFixture.h"
#include "QXSGeneralForms.h"

namespace {

using movservfixture::TdmMovimentoServTeste;

class ContabilMovServDb : public MovimentoServSession {
protected:
  void SetUp() override
  {
    MovimentoServSession::SetUp();
    Modulo = std::make_unique<TdmMovimentoServTeste>();
  }
  void TearDown() override
  {
    // Reverses SetUp: the module is destroyed before the session it was built under is torn down.
    Modulo.reset();
    CloseSharedDataSets();
    MovimentoServSession::TearDown();
  }
  std::unique_ptr<TdmMovimentoServTeste> Modulo;
};

// The service owns a movement generator; releasing its datasets ends the generator's binding.
TEST_P(ContabilMovServDb, ServiceOwnsTheGeneratorAndReleasesItsBinding)
{
  TMDContabil* g = Modulo->Serv()->Contabil();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->CampoOrigem(TContabil::poIdDocumento), QStringLiteral("IDMOV"));
  TDataSetsContabil d;
  d.Cabecalho = Modulo->Serv()->DataSet(mcTMov);
  g->Inicializa(true, -1, d);
  // No call on g ends the binding, so the zero must come through the service.
  Modulo->Serv()->DesativaDataSets();
  EXPECT_EQ(g->Aninhamento(), 0);
}

}  // namespace

QX_INSTANTIATE_DB_TEST(ContabilMovServDb);
