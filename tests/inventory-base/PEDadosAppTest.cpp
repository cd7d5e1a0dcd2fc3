#include "ModuleSession.h"
#include "PEDadosApp.h"

namespace {

class PEDadosAppDb : public ModuleSession {};

// Every read follows the session; the currency symbol never changes; the cash session
// starts with no identifiers.
TEST_P(PEDadosAppDb, SessionValuesAreReadAfresh)
{
  EXPECT_EQ(PEDadosApp()->GetCodColigada(), 1);
  App.SetCodColigada(2);
  EXPECT_EQ(PEDadosApp()->GetCodColigada(), 2);
  EXPECT_EQ(PEDadosApp()->GetCodUsuario(), QStringLiteral("ANA"));
  EXPECT_EQ(PEDadosApp()->GetCodSistema(), PlenorbQX()->CodSistema);
  EXPECT_EQ(PEDadosApp()->GetDataBase(), App.GetDataBase());
  EXPECT_EQ(PEDadosApp()->GetSimboloMoeda(), QStringLiteral("R$"));
  EXPECT_FALSE(Caixa()->ModoCaixa);
  EXPECT_EQ(Caixa()->IdSessao, -1);
  EXPECT_EQ(Caixa()->IdOperacao, -1);
  // the financial failures are told apart by class
  try {
    throw EValorCheque(QStringLiteral("Não é possível emitir cheque com valor zero para um lançamento."));
  } catch (const EAbortBaixa&) {
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_NE(dynamic_cast<const EValorCheque*>(&e), nullptr);
  }
}

QX_INSTANTIATE_DB_TEST(PEDadosAppDb);

}  // namespace
