#include "PLmConsSQL.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "db/TParams.h"
#include "SessionFixture.h"
#include <gtest/gtest.h>

namespace {

QString S(const char* Utf8) { return QString::fromUtf8(Utf8); }

TEST(SentenceAnalysis, ClausesOfATable)
{
  const QString t = S("SELECT A, B FROM T1, T2 WHERE A = 1 ORDER BY B");
  struct Caso {
    QString Texto;
    int Indice;
    const char* Esperado;
  } casos[] = {
      {t, 0, "A, B"},
      {t, 1, "T1, T2"},
      {t, 2, "A = 1"},
      {t, 3, ""},
      {t, 4, "B"},
      {S("select a from t"), 2, ""},
      {S("SELECT 1"), 1, ""},
      {S("select x from t group by x order by x"), 3, "x"},
      {S("select x from t where y = 1 group by x"), 1, "t"},
      {S("select x from t order by x"), 1, "t"},
      {S("select x\r\nfrom t\r\nwhere y = 2"), 2, "y = 2"},
      {t, 9, ""},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(GetSQLClause(c.Texto, c.Indice), S(c.Esperado)) << c.Texto.toStdString() << " " << c.Indice;
}

TEST(SentenceAnalysis, ParameterSuffixes)
{
  struct Caso {
    const char* Nome;
    char Sufixo;
    int Tipo;
  } casos[] = {
      {"DATA_D", 'D', ptDataHora}, {"QTD_N", 'N', ptInteiro}, {"PRECO_V", 'V', ptDecimal}, {"NOME_S", 'S', ptTexto},
      {"X_Z", 'Z', ptNenhum},      {"DATA_d", 'd', ptNenhum}, {"_N", ' ', ptNenhum},      {"NOME", ' ', ptNenhum},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    EXPECT_EQ(GetParamTypeSuffix(S(c.Nome)), QChar(c.Sufixo));
    EXPECT_EQ(ParamTypeFromSuffix(S(c.Nome)), c.Tipo);
    EXPECT_EQ(HasParamTypeSuffix(S(c.Nome)), c.Tipo != ptNenhum);
  }
}

class SentenceChecks : public qxtest::SessionDbTest {
protected:
  void SetUp() override
  {
    SessionDbTest::SetUp();
    ColigadaAtual.CodColigada = 1;
    PlenorbQX()->CodSistema = S("T");
    Exec(S("CREATE TABLE TPRD (CODCOLIGADA SMALLINT, NOME VARCHAR(30), PRECO NUMERIC(15,4), CADASTRO TIMESTAMP)"));
    Exec(S("CREATE TABLE TLOC (CODLOC INTEGER, DESCRICAO VARCHAR(30))"));
    Exec(S("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TEXTO) VALUES (1, 'T', 'PRECO', '1')"));
    Exec(S("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TEXTO) VALUES (0, 'T', 'GLOBAL', '1')"));
  }
  void TearDown() override
  {
    PlenorbQX()->CodSistema = FSistema;
    SessionDbTest::TearDown();
  }

private:
  QString FSistema = PlenorbQX()->CodSistema;
};

TEST_P(SentenceChecks, TablesAndParameterTypesFromTheDatabase)
{
  QStringList tabelas;
  CollectFromTables(S("SELECT P.NOME FROM TPRD P, TLOC WHERE P.NOME IN (SELECT DESCRICAO FROM TLOC) AND X = 1"),
                    tabelas);
  EXPECT_EQ(tabelas, (QStringList{S("TPRD"), S("TLOC")}));
  tabelas.clear();
  // a word that is no plain name is never pasted into a statement
  CollectFromTables(S("SELECT 1 FROM TPRD;DROP"), tabelas);
  EXPECT_TRUE(tabelas.isEmpty());

  auto q = CreateSQLQuery(S("SELECT * FROM TPRD T WHERE T.CODCOLIGADA = :COL AND NOME LIKE :NOME AND "
                            "CADASTRO < :ATE_D AND T.PRECO > :PRECO AND NOME <> '10:30' AND T.NOME = :OUTRO"),
                          {});
  SetQueryParamTypes(q.get());
  struct Caso {
    const char* Nome;
    TFieldType Tipo;
  } casos[] = {{"COL", ftSmallint}, {"NOME", ftString}, {"ATE_D", ftDateTime}, {"PRECO", ftBCD}, {"OUTRO", ftString}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    const TFieldType t = q->ParamByName(S(c.Nome))->DataType;
    if (c.Tipo == ftSmallint)
      EXPECT_TRUE(t == ftSmallint || t == ftInteger) << int(t);
    else if (c.Tipo == ftBCD && QString::fromLatin1(c.Nome) == u"PRECO")
      EXPECT_TRUE(t == ftBCD || t == ftFloat || t == ftCurrency) << int(t);
    else
      EXPECT_EQ(t, c.Tipo);
  }
}

TEST_P(SentenceChecks, SaveTimeChecks)
{
  CheckFormulaParams(S("SELECT * FROM TPRD WHERE PRECO > :FRM_PRECO_V AND NOME = :frm_PRECO"));
  struct Caso {
    const char* Texto;
    const char* Mensagem;
  } casos[] = {
      {"SELECT * FROM TPRD WHERE PRECO > :FRM_CUSTO_V", "Parâmetro \"FRM_CUSTO_V\" é inválido: \rFórmula \"CUSTO\" inexistente!"},
      {"SELECT * FROM TPRD WHERE PRECO > :FRM_CUSTO", "Parâmetro \"FRM_CUSTO\" é inválido: \rFórmula \"CUSTO\" inexistente!"},
      // formulas of company 0 do not count
      {"SELECT * FROM TPRD WHERE PRECO > :FRM_GLOBAL", "Parâmetro \"FRM_GLOBAL\" é inválido: \rFórmula \"GLOBAL\" inexistente!"},
  };
  for (const Caso& c : casos) {
    try {
      CheckFormulaParams(S(c.Texto));
      ADD_FAILURE() << c.Texto;
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), S(c.Mensagem));
    }
  }

  EXPECT_EQ(ValidateSQLSentence(S("SELECT FROM TPRD")), S("Os campos da cláusula SELECT não foram informados!"));
  EXPECT_EQ(ValidateSQLSentence(S("SELECT NOME")), S("Os campos da cláusula FROM não foram informados!"));
  EXPECT_EQ(ValidateSQLSentence(S("select nome\r\n  from tprd\twhere preco > :P_V or nome = :N")), QString());
  EXPECT_EQ(ValidateSQLSentence(S("SELECT NOME FROM TPRD")), QString());
  EXPECT_FALSE(ValidateSQLSentence(S("SELECT NADA FROM TPRD")).isEmpty());
  EXPECT_EQ(CompactUpperSQL(S("  select a,\r\n\t b from 'x  y'  ")), S("SELECT A, B FROM 'X  Y'"));
}

QX_INSTANTIATE_DB_TEST(SentenceChecks);

}  // namespace
