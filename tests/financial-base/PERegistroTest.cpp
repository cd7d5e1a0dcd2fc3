/*
 * Checks what RegistraFinanceiroBase offers to other modules: the parameter interface, the
 * optional-table service and the module creators. The tests store rows in FPARAM and read them
 * back through those registrations, from the loaded parameters or by a service call with a company
 * and a table number. SetUp needs the application and the base session in place before it
 * registers, and TearDown withdraws the entries by name before that session ends.
 */
#include "MDFinanceiro.h"
#include "Main.h"
#include "ModuleSession.h"
#include "PERegistro.h"
#include "PEuParam.h"
#include "ParametrosFinanceirosGuard.h"
#include "QXSMDI.h"

namespace {

// The module's registrations removed when a test ends.
class RegistroPecunoDb : public ModuleSession {
protected:
  // As a member it is destroyed with the fixture object, hence after TearDown has run.
  ParametrosFinanceirosGuard FRecord;
  void SetUp() override
  {
    qxui::App();  // actions need the application
    ModuleSession::SetUp();
    RegistraFinanceiroBase();
  }
  void TearDown() override
  {
    InstalaParametrosFinanceiros(nullptr);
    UnregisterModuleService(ServicoModulo::TabelaOpcionalFinanceira);
    UnregisterModuleCreator(QStringLiteral("TdmPeActions"));
    UnregisterModuleCreator(QStringLiteral("TPecunoBitmaps"));
    ModuleSession::TearDown();
  }
  // Inserts one FPARAM row with its value in the text or the integer column; an empty QVariant
  // leaves the other NULL. It does not reload anything, so rows go in before the call that loads
  // them.
  void Grava(int Coligada, int Id, const QVariant& Texto, const QVariant& Inteiro)
  {
    ExecSQLCommandDB(Db, QStringLiteral("INSERT INTO FPARAM (CODCOLIGADA, ID, TEXTO, INTEIRO) VALUES (:1, :2, :3, :4)"),
                     {Coligada, Id, Texto, Inteiro});
  }
};

TEST_P(RegistroPecunoDb, TheInventoryModuleReadsTheLoadedParameters)
{
  Grava(1, 4, {}, 1);
  // Number 4 switches optional table 2 on and number 5 names it. Table 1 gets no row and is
  // expected to be unused under the name Portador.
  Grava(1, 5, QStringLiteral("Obras"), {});
  Grava(1, 76, QStringLiteral("Nenhuma"), {});
  Grava(1, 78, {}, 1);
  Grava(1, 376, {}, 2);
  Grava(1, 375, {}, 1);
  Grava(1, 61, {}, 1);
  ASSERT_NE(ParametrosGeraisAtuais(), nullptr);  // loads the financial ones too
  const IParametrosFinanceiros& f = ParametrosFinanceiros();
  EXPECT_TRUE(f.UsaMoeda());
  EXPECT_EQ(f.ManutencaoMedulon(), QChar(u'N'));
  EXPECT_TRUE(f.UsaTabelaOpcional(2));
  EXPECT_FALSE(f.UsaTabelaOpcional(1));
  EXPECT_FALSE(f.UsaTabelaOpcional(6));
  EXPECT_EQ(f.NomeTabelaOpcional(1), QStringLiteral("Portador"));
  EXPECT_EQ(f.NomeTabelaOpcional(2), QStringLiteral("Obras"));
  const struct {
    int PagRec;
    int Lancamento;
    int CondPagto;
  } regras[] = {{2, 2, 1}, {1, 1, 1}};  // 321 follows 61
  for (const auto& r : regras) {
    EXPECT_EQ(f.RegraDiaNaoUtilLancamento(r.PagRec), r.Lancamento) << r.PagRec;
    EXPECT_EQ(f.RegraDiaNaoUtilCondPagto(r.PagRec), r.CondPagto) << r.PagRec;
  }
  EXPECT_EQ(f.FiltroColigadaCfo(), QStringLiteral("(CODCOLIGADA = 1 OR CODCOLIGADA = 0)"));

  // The reference f was taken under company 1 and must now answer for company 2, which takes a
  // cleared cache and a new load. Nothing was stored for company 2, so table 2 has no name.
  App.SetCodColigada(2);
  LimpaCachesModulo();
  ASSERT_NE(ParametrosGeraisAtuais(), nullptr);
  EXPECT_EQ(f.FiltroColigadaCfo(), QStringLiteral("(CODCOLIGADA = 2)"));
  EXPECT_EQ(f.NomeTabelaOpcional(2), QString());
}

TEST_P(RegistroPecunoDb, MainWindowShowsTheOptionalTablesOfTheCompany)
{
  Grava(1, 10, {}, 1);
  Grava(1, 11, QStringLiteral("Centro de obras da empresa"), {});
  Grava(2, 7, {}, 0);
  // The switches lie three numbers apart, 4 for table 2, 7 for table 3 and 10 for table 4, each
  // followed by the name. The 26-character name comes back cut to 20. A stored 0 and a missing row
  // both give unused and an empty name.
  const struct {
    int Coligada;
    int Tabela;
    bool Usada;
    const char* Nome;
  } casos[] = {{1, 4, true, "Centro de obras da e"}, {1, 3, false, ""}, {2, 3, false, ""}, {2, 9, false, ""}};
  for (const auto& c : casos) {
    const QVariantList t = CallModuleService(ServicoModulo::TabelaOpcionalFinanceira, {c.Coligada, c.Tabela}).toList();
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t.at(0).toBool(), c.Usada) << c.Coligada << c.Tabela;
    EXPECT_EQ(t.at(1).toString(), QString::fromUtf8(c.Nome)) << c.Coligada << c.Tabela;
  }
}

TEST_P(RegistroPecunoDb, ActionsModuleIsMadeAtEveryCompanyChange)
{
  for (const char* nome : {"TdmPeActions", "TfdmPcn"}) {
    // Without this flag an unregistered name would pass unnoticed, as the loop would check
    // nothing.
    bool registrado = false;
    for (const auto& c : ModuleCreators())
      if (c.first == QLatin1String(nome)) {
        // The module is really built, without a parent, so the unique_ptr owns it and frees it at
        // the end of the pass.
        std::unique_ptr<QObject> m(c.second(nullptr));
        EXPECT_NE(qobject_cast<TDataModule*>(m.get()), nullptr);
        registrado = true;
      }
    EXPECT_TRUE(registrado) << nome;
  }
}

// TEST_P only defines the cases; without an instantiation none of them would run.
QX_INSTANTIATE_DB_TEST(RegistroPecunoDb);

}  // namespace
