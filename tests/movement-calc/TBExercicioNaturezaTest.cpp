// The fiscal year of natures of each branch: found by the working date or by the start
// of the year loaded last, kept per branch key, replaced by an explicit load, and read
// for its mask and description.
#include "NaturezaFixture.h"
#include "Main.h"
#include "MDRegistroCalculo.h"

namespace {

class ExercicioNaturezaDb : public NaturezaSession {
protected:
  void SetUp() override
  {
    NaturezaSession::SetUp();
    Exercicio(1, 1, QDate(2024, 1, 1), QDate(2024, 12, 31), QStringLiteral("#.##"), QStringLiteral("Ano 2024"));
    Exercicio(2, 1, QDate(2026, 1, 1), QDate(2026, 12, 31), QVariant());
    Exercicio(3, 2, QDate(2024, 1, 1), QDate(2024, 12, 31));
    Exercicio(4, 2, QDate(2026, 1, 1), QDate(2026, 12, 31));
    Exercicio(5, QVariant(), QDate(2026, 1, 1), QDate(2026, 12, 31), QStringLiteral("#.#"));
  }
  static int Id(TItemExercicioNatureza* E) { return E ? E->ID_EXERCICIO : -1; }
};

TEST_P(ExercicioNaturezaDb, YearsPerBranchAndGlobal)
{
  TExercicioNatureza& l = *ExercicioNatureza();
  const struct {
    const char* Caso;
    int Global;
    int Filial;
    bool Forca;
    int Esperado;
  } passos[] = {
      // per branch: the working date (15/06/2026) chooses
      {"filial 1", 0, 1, false, 2},
      {"filial 1 listada, força não relê", 0, 1, true, 2},
      {"filial 2", 0, 2, false, 4},
      // global natures: every branch shares key 0, years with no branch
      {"global filial 1", 1, 1, false, 5},
      {"global filial 2", 1, 2, false, 5},
  };
  for (const auto& p : passos) {
    SCOPED_TRACE(p.Caso);
    if (p.Global != (ParametrosGeraisAtuais()->NaturezaPorFilial() ? 0 : 1)) {
      Parametros(p.Global);
      l.Limpa();
    }
    EXPECT_EQ(Id(l.GetExercicio(p.Filial, p.Forca)), p.Esperado);
    EXPECT_TRUE(l.ExisteExercicio(p.Filial));
    EXPECT_EQ(l.GetIdExercicio(p.Filial), p.Esperado);
  }
  EXPECT_EQ(l.Count(), 1);
  EXPECT_EQ(l.Strings(0), QStringLiteral("0"));
}

// The year loaded last sets the date the next branch is looked up by; a forced request
// and Limpa go back to the working date.
TEST_P(ExercicioNaturezaDb, TheReferenceDateFollowsTheYearLoadedLast)
{
  TExercicioNatureza& l = *ExercicioNatureza();
  l.CarregaExercicio(1);
  EXPECT_EQ(l.DataReferencia().date(), QDate(2024, 1, 1));
  EXPECT_EQ(Id(l.GetExercicio(1, false)), 1);  // whatever its period
  EXPECT_EQ(Id(l.GetExercicio(2, false)), 3);  // the year holding 01/01/2024
  // loading a year of a listed key replaces its entry
  l.CarregaExercicio(2);
  EXPECT_EQ(l.Count(), 2);
  EXPECT_EQ(l.GetIdExercicio(1), 2);
  l.Limpa();
  EXPECT_EQ(l.Count(), 0);
  EXPECT_FALSE(l.DataReferencia().isValid());
  l.CarregaExercicio(1);
  EXPECT_EQ(Id(l.GetExercicio(2, true)), 4);  // forced: the working date
  // two years of a branch hold the date: the one that starts last
  Exercicio(6, 2, QDate(2026, 6, 1), QDate(2026, 6, 30));
  l.Limpa();
  EXPECT_EQ(Id(l.GetExercicio(2, false)), 6);
}

TEST_P(ExercicioNaturezaDb, MissingYearsMasksAndDescriptions)
{
  TExercicioNatureza& l = *ExercicioNatureza();
  PlenorbQX()->SetContextDate(QDate(2025, 6, 1));
  EXPECT_EQ(Erro([&] { l.GetExercicio(1, false); }), QStringLiteral("Exercício fiscal não encontrado."));
  EXPECT_EQ(Erro([&] { l.CarregaExercicio(99); }), QStringLiteral("Exercício fiscal não encontrado."));
  EXPECT_EQ(l.Count(), 0);
  EXPECT_FALSE(l.DataReferencia().isValid());
  // nothing listed: no identifier, the module's mask, no description, nothing loaded
  EXPECT_EQ(l.GetIdExercicio(1), 0);
  EXPECT_EQ(l.GetMascara(1), QStringLiteral("#.##.###"));
  EXPECT_EQ(l.DescricaoExercicio(1), QStringLiteral("Exercício Inexistente!"));
  EXPECT_EQ(l.Count(), 0);

  l.CarregaExercicio(1);
  l.CarregaExercicio(2);
  l.CarregaExercicio(3);
  EXPECT_EQ(l.GetMascara(2), QStringLiteral("#.###.##"));
  // year 2 has a NULL mask: the module's one
  EXPECT_EQ(l.GetMascara(1), QStringLiteral("#.##.###"));
  // a mask read is kept
  Exec(QStringLiteral("UPDATE DEXERCICIONATUREZA SET MASCARATABELANAT = '#' WHERE ID_EXERCICIO = 3"));
  EXPECT_EQ(GetMascaraNatureza(l.GetExercicio(2, false)), QStringLiteral("#.###.##"));
  l.CarregaExercicio(1);
  EXPECT_EQ(l.DescricaoExercicio(1), QStringLiteral("Exercício Fiscal Corrente: \r\rCód. Filial\t: 1\rDescrição\t: "
                                                    "Ano 2024\rPeríodo  \t: 01/01/2024 a 31/12/2024"));
}

// Every company selection empties the list and loads the year of each branch of the
// company (per-branch natures) through the main window's services.
TEST_P(ExercicioNaturezaDb, TheMainWindowsServicesEmptyAndLoad)
{
  RegistraCalculoMovimento();
  TExercicioNatureza& l = *ExercicioNatureza();
  l.CarregaExercicio(1);
  CallModuleService(ServicoModulo::LimpaExerciciosNatureza);
  EXPECT_EQ(l.Count(), 0);
  for (int filial : {1, 2})
    CallModuleService(ServicoModulo::CarregaExercicioNatureza, {1, filial, QDate::currentDate()});
  EXPECT_EQ(l.GetIdExercicio(1), 2);
  EXPECT_EQ(l.GetIdExercicio(2), 4);
  UnregisterModuleService(ServicoModulo::LimpaExerciciosNatureza);
  UnregisterModuleService(ServicoModulo::CarregaExercicioNatureza);
  UnregisterModuleService(ServicoModulo::CriaFormulaMovimento);
}

QX_INSTANTIATE_DB_TEST(ExercicioNaturezaDb);

}  // namespace
