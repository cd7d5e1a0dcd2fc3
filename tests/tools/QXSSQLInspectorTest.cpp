#include "QXSSQLInspector.h"
#include <gtest/gtest.h>

namespace {

QString S(const char* Utf8) { return QString::fromUtf8(Utf8); }

TEST(SqlStripper, CommentsAndQuotedTextsGo)
{
  struct Caso {
    const char* Texto;
    const char* Esperado;
  } casos[] = {
      {"A 'x' B \"y\" C", "A  B  C"},
      {"A 'it''s' B", "A  B"},
      {"A -- nota\r\nB", "A \r\nB"},
      {"A -- nota\nB", "A \r\n"},  // a bare line feed does not end the comment
      {"A/* x */B", "AB"},
      {"A /* sem fim", "A "},
      {"A - B / C", "A - B / C"},
      {"A-'x'", "A-"},  // a quote after "-" or "/" still opens a quoted text
      {"A/'x'B", "A/B"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(TAuxParser(S(c.Texto)).Output(), S(c.Esperado)) << c.Texto;
}

TEST(SqlInspector, OneSelectOnly)
{
  struct Caso {
    const char* Texto;
    bool Select;
  } casos[] = {
      {"select * from TPRD where NOME = 'DROP'", true},
      {"SELECT * FROM TPRD /* x */ DELETE FROM TPRD", false},
      {"SELECT * FROM TPRD -- drop", true},
      {"SELECT * FROM TPRDINSERT", true},
      {"SELECT X INTO #T FROM TPRD", false},
      {"SELECT * FROM TPRD WHERE X = 1; DELETE FROM TPRD", false},
      {"SELECT 'DELETE' FROM TPRD", true},
      {"SELECT * FROM TPRD;", true},
      {"  with t as (select 1 as a) select a from t", true},
      // changes that the ten words of a pure query do not name
      {"MERGE INTO T USING S ON 1 = 1", false},
      {"TRUNCATE TABLE TPRD", false},
      {"ALTER TABLE TPRD ADD X INT", false},
      {"GRANT SELECT ON TPRD TO PUBLIC", false},
      {"CALL LIMPA()", false},
      {"EXECUTE LIMPA", false},
      {"exec sp_who", false},
      {"SELECT 1; SELECT 2", false},
      {"PRAGMA writable_schema = 1", false},
      {"VACUUM", false},
      {"UPDATE TPRD SET X = 1", false},
      {"", false},
      // a quote right after "-" must not hide the statement that follows
      {"SELECT 1-'a' ; DELETE FROM T; SELECT 'b'", false},
      {"SELECT 1/'a' , 2 FROM T WHERE 0 = 1 UNION SELECT 'b' FROM T", true},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(IsSelectOnly(S(c.Texto)), c.Select) << c.Texto;

  TSQLInspector inspetor(S("select a from t where b = 'drop' "), {S("drop"), S("T")});
  EXPECT_FALSE(inspetor.Result());  // T is a token
  EXPECT_EQ(inspetor.Text(), S("SELECT A FROM T WHERE B = "));
  EXPECT_TRUE(TSQLInspector(S("SELECT DROPS FROM X"), {S("DROP")}).Result());
}

}  // namespace
