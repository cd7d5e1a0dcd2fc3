/*
 * Checks that posting a formula through the shell's formula dataset also tests the calculation
 * order of the movement types using it. RegistraCalculoMovimento must run before the login so that
 * the check is in place when the dataset posts. The type is written straight to the database, and
 * the formula is then edited twice, once into a circle and once harmlessly.
 */
#include "../shell/ShellFixture.h"
#include "MDParametros.h"
#include "MDRegistroCalculo.h"
#include "QXSData.h"
#include "QXSMidas.h"

namespace {

class OrdemNoCadastro : public Shell {};

// Saving a formula that would make a full-length type read its net value in the gross
// value is refused with the type's listing; a harmless text saves.
TEST_P(OrdemNoCadastro, FormulaRegistryRefusesATextThatBreaksAType)
{
  SemTroca();
  RegistraCalculoMovimento();
  When<TfQXSLogin>([](TfQXSLogin* D) { Entra(D, QStringLiteral("mestre"), QStringLiteral("mestre")); });
  Frame->ConectaBanco();
  ASSERT_EQ(QXSApplication()->GetCodColigada(), 1);
  // The mask makes 2.2.01 a full-length code; the cached parameters are cleared next so that it is
  // read again.
  Exec(QStringLiteral("UPDATE zPAR SET MASCCODTIPOMOV = '9.9.99'"));
  LimpaParametrosGerais();
  Exec(
      QStringLiteral("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'FB', "
                     "'Bruto', 'KPU*2')"));
  Exec(QStringLiteral("INSERT INTO TTMV (CODCOLIGADA, CODTMV, CODFRMBRUTO) VALUES (1, '2.2.01', 'FB')"));
  Exec(QStringLiteral("INSERT INTO TITMTMV (CODCOLIGADA, CODTMV) VALUES (1, '2.2.01')"));
  Exec(
      QStringLiteral("INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB) VALUES "
                     "(1, '2.2.01', 'M', 1, 'ICMS')"));
  TDataSet* f = dmQXSData->Formula;
  f->Open();
  ASSERT_TRUE(f->Locate(QStringLiteral("CODIGO"), QStringLiteral("FB")));
  f->Edit();
  // FB is the type's gross value formula, and MVL reads the net value, which itself depends on the
  // gross: a circle.
  f->FieldByName(QStringLiteral("TEXTO"))->SetAsString(QStringLiteral("MVL/2"));
  QString erro;
  try {
    f->Post();
  } catch (const Exception& e) {
    erro = e.Message();
  }
  EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro: \r\nTipos de Movimento cujas Fórmulas precisam ser revistas:")))
      << erro.toStdString();
  EXPECT_TRUE(
      erro.contains(QStringLiteral("Referência circular nas fórmulas: \r\nTipo Movimento: 2.2.01 - Valor "
                                   "Bruto: FB - MVL/2\r\n")))
      << erro.toStdString();
  // The refused Post leaves the dataset in edit, so the text is replaced without another Edit.
  f->FieldByName(QStringLiteral("TEXTO"))->SetAsString(QStringLiteral("KPU*3"));
  EXPECT_NO_THROW(f->Post());
}

QX_INSTANTIATE_DB_TEST(OrdemNoCadastro);

}  // namespace
