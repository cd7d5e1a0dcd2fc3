/*
 * Checks reading stored SQL sentences from GCONSSQL by company, application and code, and
 * compacting their text. The compaction cases run without a database; the others insert rows
 * through one helper, then read them back raw or compacted.
 */
#include "PLConsSql.h"
#include "SessionFixture.h"
#include <gtest/gtest.h>

namespace {

QString S(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Outside quotes a run of blanks, tabs or line breaks becomes one space and blanks before a comma
// go, but one after it stays: "A\n,  B" gives "A, B". A doubled quote does not end a quoted part.
TEST(StoredSentenceText, CompactedOutsideQuotes)
{
  struct Caso {
    const char* Texto;
    const char* Esperado;
  } casos[] = {
      {"SELECT  A ,B\r\n FROM\tT WHERE X = 'a  ,b'", "SELECT A,B FROM T WHERE X = 'a  ,b'"},
      {"  SELECT A\n,  B FROM T  ", "SELECT A, B FROM T"},
      {"SELECT 'it''s  ok' ,\"a  \"\"b\" FROM T", "SELECT 'it''s  ok',\"a  \"\"b\" FROM T"},
      {"SELECT \"x ' y\"  , 'z \" w'  FROM T", "SELECT \"x ' y\", 'z \" w' FROM T"},
      {"", ""},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(CompactSQLText(S(c.Texto)), S(c.Esperado)) << c.Texto;
}

class StoredSentences : public qxtest::SessionDbTest {
protected:
  void Sentenca(int Coligada, const QString& Codigo, const QString& Texto)
  {
    Exec(S("INSERT INTO GCONSSQL (CODCOLIGADA, APLICACAO, CODSENTENCA, TITULO, SENTENCA, TAMANHO) VALUES (:1, 'T', "
           ":2, 'x', :3, :4)"),
         {Coligada, Codigo, Texto, int(Texto.size())});
  }
};

TEST_P(StoredSentences, CompanyTextWinsOverSharedAndMissingOneFails)
{
  Sentenca(0, S("LISTA"), S("SELECT 0"));
  // Code LISTA exists for companies 0 and 1. Company 2 has no row of its own, so it gets the text
  // of company 0.
  Sentenca(1, S("LISTA"), S("SELECT  1 ,2"));
  Sentenca(0, S("SO0"), S("SELECT 'shared'"));
  EXPECT_EQ(GetConsSQLText(1, S("T"), S("LISTA")), S("SELECT  1 ,2"));
  EXPECT_EQ(GetConsSQLCompactText(1, S("T"), S("LISTA")), S("SELECT 1,2"));
  EXPECT_EQ(GetConsSQLText(2, S("T"), S("LISTA")), S("SELECT 0"));
  EXPECT_EQ(GetConsSQLText(1, S("T"), S("SO0")), S("SELECT 'shared'"));
  try {
    // Pasted into the query, this code would make its condition true for some row and no exception
    // would come.
    GetConsSQLText(1, S("T"), S("X' OR '1'='1"));
    ADD_FAILURE() << "a code that does not exist was found";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), S("Código da Sentença SQL \"X' OR '1'='1\", para Coligada \"1\", Aplicação \"T\"\rnão foi "
                             "encontrado."));
  }
}

TEST_P(StoredSentences, TextLongerThanASmallIntegerIsStored)
{
  // The 40000 blanks take the length past 32767, the top of a 16-bit integer.
  const QString longo = S("SELECT 1 AS A") + QString(40000, u' ') + S("FROM GCONSSQL");
  Sentenca(1, S("LONGO"), longo);
  EXPECT_EQ(Valor(S("SELECT TAMANHO FROM GCONSSQL WHERE CODSENTENCA = 'LONGO'")).toInt(), longo.size());
  EXPECT_EQ(GetConsSQLText(1, S("T"), S("LONGO")), longo);
  EXPECT_EQ(GetConsSQLCompactText(1, S("T"), S("LONGO")), S("SELECT 1 AS A FROM GCONSSQL"));
}

QX_INSTANTIATE_DB_TEST(StoredSentences);

}  // namespace
