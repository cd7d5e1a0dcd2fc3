#include "ModuloMovimentoFixture.h"

namespace {

// The movement data module of the program with a purchase type beside its sale type.
class MovimentoTipoServico : public ModuloMovimentoSession {
protected:
  void SetUp() override
  {
    ModuloMovimentoSession::SetUp();
    // a purchase type: it raises the stock balance
    Tipo(QStringLiteral("1.1.01"), {{"CODLOC", "01"}});
    TodosDireitos(QStringLiteral("1.1.01"));
    Exec("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '1.1.01', 'A', 1)");
  }
};

// Every way the module opens sets the service's type and branch: its own opening of a type,
// its opening of one movement by IDMOV (the movement's type), and an unknown type is refused.
TEST_P(MovimentoTipoServico, EveryOpeningSetsTheServicesType)
{
  // a module that never went through the service's opening
  Modulo.reset();
  LimpaCachesModulo();
  Modulo = std::make_unique<TdmMovimento>();
  Modulo->AbreMovimentos(QStringLiteral("1.1.01"), 1);
  TMovimentoServ* s = Modulo->Serv();
  ASSERT_TRUE(s->TipoCarregado());
  EXPECT_EQ(s->GetCodTmv(), QStringLiteral("1.1.01"));
  EXPECT_EQ(s->GetCodFilial(), 1);
  EXPECT_TRUE(s->TmvAumentaSaldo());
  EXPECT_NO_THROW(s->RegeraRateiosMovimento());

  // one movement of another type, by its IDMOV
  InsereMovimento(7, QStringLiteral("2.2.01"), {{"CODFILIAL", 1}, {"CODLOC", "01"}});
  ASSERT_TRUE(Modulo->AbreMovimento(7));
  EXPECT_EQ(s->GetCodTmv(), QStringLiteral("2.2.01"));
  EXPECT_FALSE(s->TmvAumentaSaldo());
  EXPECT_NO_THROW(s->RegeraRateiosMovimento());

  EXPECT_EQ(Erro([&] { Modulo->AbreMovimentos(QStringLiteral("9.9.99"), 1); }),
            QStringLiteral("Tipo de movimento 9.9.99 não encontrado."));
}

QX_INSTANTIATE_DB_TEST(MovimentoTipoServico);

}  // namespace
