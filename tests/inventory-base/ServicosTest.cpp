/*
 * Checks that movement services built for different companies stay apart, each with its own types
 * and parameters. The context text fixes the company, AtribuiTexto sets the type code, and GetTMV
 * then yields the matching type or null.
 */
#include "TipoMovimentoFixture.h"
#include "MDServicos.h"

namespace {

class ServicosDb : public TipoMovimentoSession {};

QString ContextoDe(int CodColigada)
{
  return QStringLiteral("Global.CodColigada=%1\nGlobal.CodUsuario=ANA\n").arg(CodColigada);
}

// A null type becomes a readable text, so a missing type fails the comparison instead of crashing
// the test.
QString Nome(TTMV* T) { return T ? T->Campo(QStringLiteral("NOME"))->GetAsString() : QStringLiteral("(nenhum)"); }

TEST_P(ServicosDb, EachServiceReadsItsOwnCompany)
{
  InsereTipo(1, QStringLiteral("2.1.01"), {{QStringLiteral("NOME"), QStringLiteral("Venda")}});
  InsereTipo(2, QStringLiteral("2.1.01"), {{QStringLiteral("NOME"), QStringLiteral("Venda Sul")}});
  TDBServicesMovimento um(ContextoDe(1), Main.get());
  TDBServicesMovimento dois(ContextoDe(2), Main.get());
  EXPECT_EQ(dois.GetTMV(), nullptr);  // no code yet

  um.AtribuiTexto(QStringLiteral("2.1.01"));
  dois.AtribuiTexto(QStringLiteral("2.1.01"));
  TTMV* tipoDois = dois.GetTMV();
  EXPECT_EQ(Nome(um.GetTMV()), QStringLiteral("Venda"));
  EXPECT_EQ(Nome(tipoDois), QStringLiteral("Venda Sul"));
  ASSERT_NE(um.GetParametros(), nullptr);
  ASSERT_NE(dois.GetParametros(), nullptr);
  EXPECT_EQ(um.GetParametros()->CodColigada(), 1);
  EXPECT_EQ(dois.GetParametros()->CodColigada(), 2);
  EXPECT_TRUE(um.GetParametros()->VisualizarLookupsTodosCCU());  // company 1's cost-centre row
  EXPECT_FALSE(dois.GetParametros()->VisualizarLookupsTodosCCU());

  // the same code again changes nothing; an unknown one gives no type
  dois.AtribuiTexto(QStringLiteral("2.1.01"));
  // Compares pointers, not names: assigning the same code must keep the very object already handed
  // out.
  EXPECT_EQ(dois.GetTMV(), tipoDois);
  dois.AtribuiTexto(QStringLiteral("9.9.99"));
  EXPECT_EQ(dois.GetTMV(), nullptr);
  // The code stays as assigned even though no type was found for it.
  EXPECT_EQ(dois.CodTmv(), QStringLiteral("9.9.99"));

  // the private caches are no program caches: a company change leaves them loaded
  Exec("UPDATE TTMV SET NOME = 'Venda a prazo'");
  LimpaCachesModulo();
  // The UPDATE renamed every row, yet this service keeps its loaded name; only one created
  // afterwards reads the new one.
  EXPECT_EQ(Nome(um.GetTMV()), QStringLiteral("Venda"));
  TDBServicesMovimento outro(ContextoDe(1), Main.get());
  outro.AtribuiTexto(QStringLiteral("2.1.01"));
  EXPECT_EQ(Nome(outro.GetTMV()), QStringLiteral("Venda a prazo"));
}

QX_INSTANTIATE_DB_TEST(ServicosDb);

}  // namespace
