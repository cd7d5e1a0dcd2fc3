#include "MDServicosOutrosModulos.h"
#include <gtest/gtest.h>

namespace {

// The installed services put back when the test ends.
struct ServMovTesteRestaura {
  ~ServMovTesteRestaura()
  {
    // Without this reset, the callback that captures the local epi by reference would stay
    // installed after that list is gone.
    InstalaServicosProducao({});
    InstalaFinanceiro(nullptr);
  }
};

TEST(ServicosOutrosModulos, WithoutTheOtherModulesEachAnswersSafely)
{
  const ServMovTesteRestaura restaura;
  EXPECT_TRUE(ItemProducaoIndefinido(1, 10, 1, 7));
  EXPECT_FALSE(MovimentoTemEstoqueProducao(1, 10));
  double quantidade = 5;
  QStringList textos{QStringLiteral("velho")};
  // The fourth argument is the last text index, so 7 gives eight texts; the old 5 and "velho" must
  // be overwritten.
  ProducaoDadosItem(1, 10, 1, 7, 8, quantidade, textos);
  EXPECT_EQ(quantidade, 0);
  EXPECT_EQ(textos, QStringList(8, QString()));
  ControleEPIProduto(7, 1, 2, 1);
  const std::unique_ptr<TFinanceiro> f = CriaFinanceiro();
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->TemLancamentosGerados());
  EXPECT_EQ(f->LancamentosGerados(), nullptr);
}

TEST(ServicosOutrosModulos, InstalledServicesAnswer)
{
  const ServMovTesteRestaura restaura;
  TServicosProducao s;
  s.ItemProducaoIndefinido = [](int, int IdMov, int, int) { return IdMov != 10; };
  s.MovimentoTemEstoqueProducao = [](int, int IdMov) { return IdMov == 10; };
  s.ProducaoDadosItem = [](int, int, int, int, int, double& Q, QStringList& T) {
    Q = 3;
    // Writing T[0] relies on the list being sized before the callback runs, since the caller
    // passes it empty.
    T[0] = QStringLiteral("OP-1");
  };
  QList<int> epi;
  s.ControleEPIProduto = [&](int IdPrd, int, double, int) { epi << IdPrd; };
  InstalaServicosProducao(s);
  EXPECT_FALSE(ItemProducaoIndefinido(1, 10, 1, 7));
  EXPECT_TRUE(ItemProducaoIndefinido(1, 11, 1, 7));
  EXPECT_TRUE(MovimentoTemEstoqueProducao(1, 10));
  double quantidade = 0;
  QStringList textos;
  // Last index 1 gives two texts, and the one the callback leaves alone stays empty.
  ProducaoDadosItem(1, 10, 1, 1, 8, quantidade, textos);
  EXPECT_EQ(quantidade, 3);
  EXPECT_EQ(textos, (QStringList{QStringLiteral("OP-1"), QString()}));
  ControleEPIProduto(7, 1, 2, 1);
  EXPECT_EQ(epi, QList<int>{7});

  struct Gerador : TFinanceiro {
    bool TemLancamentosGerados() const override { return true; }
  };
  InstalaFinanceiro([] { return std::make_unique<Gerador>(); });
  EXPECT_TRUE(CriaFinanceiro()->TemLancamentosGerados());
}

}  // namespace
