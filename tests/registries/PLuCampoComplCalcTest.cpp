/*
 * Exercises complementary columns shown as calculated fields of a list, using real tables created
 * in the test database. The fixture creates a main table and its complement, defines the columns
 * and swaps the application's permission object for a local one until TearDown. The list tests
 * build a calculator with Novo, let it add its fields to a closed query, then have it compute
 * values row by row or by a direct call. The last test drives the free field routines on a plain
 * query and needs only the main table.
 */
#include "CampoComplFixture.h"
#include "PLuCampoComplCalc.h"
#include "QXSPermission.h"
#include <gtest/gtest.h>

// A business table and its complement table with definitions of company 1, the user's
// field rights given by the test.
class CampoComplCalcTest : public RegistrosSession {
protected:
  void SetUp() override
  {
    RegistrosSession::SetUp();
    Exec(
        QStringLiteral("CREATE TABLE ZFIXPRD (CODCOLIGADA SMALLINT NOT NULL, IDPRD INTEGER NOT NULL, NOME VARCHAR(20), "
                       "PRIMARY KEY (CODCOLIGADA, IDPRD))"));
    Exec(
        QStringLiteral("CREATE TABLE ZFIXPRDCOMPL (CODCOLIGADA SMALLINT NOT NULL, IDPRD INTEGER NOT NULL, COR "
                       "VARCHAR(10), PESO NUMERIC(15,4), OBS TEXT, SEGREDO VARCHAR(10), PRIMARY KEY (CODCOLIGADA, "
                       "IDPRD))"));
    // Company 1 defines four columns. The fifth row repeats COR for company 2, so a calculator
    // that ignored the company would show up as an extra column or the label 'Cor 2'.
    Exec(QStringLiteral(
        "INSERT INTO GDEFCOMPL (CODCOLIGADA, APLICACAO, TABDADOS, NOMECOLUNA, DESCRICAO) VALUES (1, 'T', "
        "'ZFIXPRDCOMPL', 'COR', 'Cor'), (1, 'T', 'ZFIXPRDCOMPL', 'PESO', 'Peso'), (1, 'T', "
        "'ZFIXPRDCOMPL', 'OBS', 'Observação'), (1, 'T', 'ZFIXPRDCOMPL', 'SEGREDO', 'Segredo'), (2, "
        "'T', 'ZFIXPRDCOMPL', 'COR', 'Cor 2')"));
    Exec(
        QStringLiteral("INSERT INTO ZFIXPRD (CODCOLIGADA, IDPRD, NOME) VALUES (1, 1, 'Granito'), (1, 2, 'Mármore'), "
                       "(1, 3, 'Quartzito')"));
    // Two kinds of emptiness are prepared: product 2 has a complement row with a NULL PESO, and
    // product 3 has no complement row.
    Exec(
        QStringLiteral("INSERT INTO ZFIXPRDCOMPL (CODCOLIGADA, IDPRD, COR, PESO) VALUES (1, 1, 'PRETO', 2.5), (1, 2, "
                       "'BRANCO', NULL)"));
    // The permission object is application-wide, so the current one is kept here for TearDown;
    // without that, later tests in the same process would run under this fixture's rules.
    FPermissao = QXSApplication()->Permission;
    auto local = std::make_shared<TLocalPermission>();
    local->NotifySession(QStringLiteral("ANA"), QStringLiteral("T"), 1);
    QXSApplication()->Permission = local;
    // Both rights are granted for any column but SEGREDO. Of the four definitions of company 1,
    // SEGREDO drops out here and OBS as a memo, which leaves the two that Count expects.
    local->SetFieldReader([](const QString&, const QString&, int, const QString&, const QString& Coluna,
                             bool& PodeConsultar,
                             bool& PodeAlterar) { PodeConsultar = PodeAlterar = Coluna != QStringLiteral("SEGREDO"); });
  }
  void TearDown() override
  {
    QXSApplication()->Permission = FPermissao;
    RegistrosSession::TearDown();
  }
  std::unique_ptr<TCampoComplementarCalc> Novo()
  {
    // The order of the key columns fixes the parameters of the statement: CODCOLIGADA becomes P1
    // and IDPRD becomes P2. Values handed to CalculaCampos must follow the same order.
    return std::make_unique<TCampoComplementarCalc>(1, QStringLiteral("ZFIXPRDCOMPL"), u'T',
                                                    QStringList{"CODCOLIGADA", "IDPRD"});
  }

private:
  std::shared_ptr<IPermission> FPermissao;
};

// The list shows one "_cpl" column per field the user may see, memo columns left out, filled
// row by row from the complement table.
TEST_P(CampoComplCalcTest, CamposCalculadosDaLista)
{
  auto calc = Novo();
  ASSERT_EQ(calc->Count(), 2);
  EXPECT_EQ(calc->NomeCampoCalc(0), QStringLiteral("COR_cpl"));
  EXPECT_EQ(calc->NomeCampoCalc(1), QStringLiteral("PESO_cpl"));
  EXPECT_EQ(calc->TextoConsulta(),
            QStringLiteral("SELECT COR, PESO FROM ZFIXPRDCOMPL(NOLOCK)  WHERE CODCOLIGADA=:P1 AND IDPRD=:P2"));
  TQXSQuery lista;
  lista.DatabaseName = Main->DatabaseName;
  lista.SetSQLText(QStringLiteral("SELECT CODCOLIGADA, IDPRD, NOME FROM ZFIXPRD ORDER BY IDPRD"));
  // The calculated fields are added while the query is still closed, before Open.
  calc->CriaCamposCalc(&lista);
  calc->CriaCamposCalc(&lista);  // a second time adds nothing
  lista.OnCalcFields = [&](TDataSet* D) {
    calc->CalculaCampos(D, {D->FieldByName(QStringLiteral("CODCOLIGADA"))->Value(),
                            D->FieldByName(QStringLiteral("IDPRD"))->Value()});
  };
  lista.Open();
  // Three columns of the statement plus two calculated ones; a second call that added them again
  // would give seven.
  EXPECT_EQ(lista.FieldCount(), 5);
  EXPECT_EQ(lista.FieldByName(QStringLiteral("COR_cpl"))->DisplayLabel, QStringLiteral("Cor "));
  QStringList cores;
  QList<double> pesos;
  for (; !lista.Eof(); lista.Next()) {
    cores << lista.FieldByName(QStringLiteral("COR_cpl"))->AsString();
    pesos << lista.FieldByName(QStringLiteral("PESO_cpl"))->AsFloat();
  }
  EXPECT_EQ(cores, (QStringList{"PRETO", "BRANCO", ""}));
  // Product 2's NULL and product 3's absent row both read as 0 through AsFloat.
  EXPECT_EQ(pesos, (QList<double>{2.5, 0, 0}));
}

// A table without definitions adds no fields and never reads the database when calculating.
TEST_P(CampoComplCalcTest, TabelaSemDefinicoes)
{
  Exec(QStringLiteral("DELETE FROM GDEFCOMPL"));
  auto calc = Novo();
  EXPECT_EQ(calc->Count(), 0);
  TQXSQuery lista;
  lista.DatabaseName = Main->DatabaseName;
  lista.SetSQLText(QStringLiteral("SELECT CODCOLIGADA, IDPRD FROM ZFIXPRD"));
  calc->CriaCamposCalc(&lista);
  // With the complement table gone, a SELECT on it would raise, so the call below passes only if
  // no such query is run.
  Exec(QStringLiteral("DROP TABLE ZFIXPRDCOMPL"));
  lista.Open();
  EXPECT_EQ(lista.FieldCount(), 2);
  EXPECT_NO_THROW(calc->CalculaCampos(&lista, {1, 1}));
}

// The dataset field routines: persistent fields as the statement's, a calculated field of a
// known type, the icon column first.
TEST_P(CampoComplCalcTest, RotinasDeCampos)
{
  TQXSQuery q;
  q.DatabaseName = Main->DatabaseName;
  q.SetSQLText(QStringLiteral("SELECT IDPRD, NOME FROM ZFIXPRD ORDER BY IDPRD"));
  EXPECT_TRUE(RecriaCamposPersistentes(&q));
  EXPECT_TRUE(AdicionaCampoCalculado(&q, QStringLiteral("TOTAL"), ftFloat, 0));
  EXPECT_FALSE(AdicionaCampoCalculado(&q, QStringLiteral("NADA"), ftUnknown, 0));
  AdicionaCampoIcone(&q);
  q.Open();
  // IDPRD and NOME come from the statement, then TOTAL and the icon make four; NADA, of unknown
  // type, was refused and adds nothing.
  ASSERT_EQ(q.FieldCount(), 4);
  EXPECT_EQ(q.Fields(0)->FieldName, QStringLiteral("Icone"));
  EXPECT_EQ(q.Fields(0)->DisplayLabel, QStringLiteral(" "));
  EXPECT_EQ(q.Fields(0)->Tag, 3);
  EXPECT_TRUE(q.FieldByName(QStringLiteral("TOTAL"))->Calculated());
  EXPECT_EQ(q.FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("Granito"));
  // a field already there is left alone
  q.Close();
  // NOME already exists as a data field, so the request for a calculated integer of that name must
  // change nothing.
  AdicionaCampo(&q, QStringLiteral("NOME"), ftInteger, 0, fkCalculated);
  EXPECT_FALSE(q.FieldByName(QStringLiteral("NOME"))->Calculated());
}

QX_INSTANTIATE_DB_TEST(CampoComplCalcTest);
