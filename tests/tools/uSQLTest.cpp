/*
 * Tests how join texts are built from rows that link the fields of two tables. Link conditions and
 * join items are checked on their own first; then a join control reads the links from the database
 * for a base table and a list of tables. Activating the control builds its items and texts, and
 * changing the base table drops them.
 */
#include "QXSBDE.h"
#include "SessionFixture.h"
#include "uSQL.h"
#include <gtest/gtest.h>

namespace {

QString S(const char* Utf8) { return QString::fromUtf8(Utf8); }

TEST(TableJoins, ConditionsOfLinksAndItems)
{
  // The two lists pair up by position, trimmed and in capitals: k1 goes with F1 and k2 with F2,
  // joined by AND.
  EXPECT_EQ(TJoinField(S("k1, k2"), S("F1,F2")).Condition(S("C"), S("M")), S("((C.F1 = M.K1) AND (C.F2 = M.K2))"));
  EXPECT_EQ(TJoinField(S("K"), S("F"), loGreaterOrEqual).Condition(S("C"), S("M")), S("((C.F >= M.K))"));
  // lists of different sizes, an empty list or a missing table give no condition
  EXPECT_EQ(TJoinField(S("K1,K2"), S("F1")).Condition(S("C"), S("M")), QString());
  EXPECT_EQ(TJoinField(S(""), S("F1")).Condition(S("C"), S("M")), QString());
  EXPECT_EQ(TJoinField(S("K"), S("F")).Condition(S("C"), QString()), QString());

  TJoinItem item;
  item.MasterTable = S("M");
  item.ChildTable = S("C");
  item.OuterJoin = ojLeftOuter;
  // Two links between the same tables are alternatives and are joined by OR, unlike the fields
  // inside one link.
  item.JoinFields = {TJoinField(S("K"), S("F1")), TJoinField(S("K"), S("F2"))};
  EXPECT_EQ(item.Text(), S("LEFT OUTER JOIN M ON (((C.F1 = M.K)) OR ((C.F2 = M.K)))"));
  item.OuterJoin = ojInner;
  // An inner join gives the bare condition, without the JOIN words or the table name.
  EXPECT_EQ(item.Text(), S("(((C.F1 = M.K)) OR ((C.F2 = M.K)))"));
  // a join without conditions never renders "()"
  item.JoinFields = {TJoinField(S("K1,K2"), S("F1"))};
  item.OuterJoin = ojFullOuter;
  EXPECT_EQ(item.Text(), QString());
}

class TableJoinsDb : public qxtest::SessionDbTest {
protected:
  // Both field arguments are comma-separated lists, and the first child field refers to the first
  // master field.
  void Link(const char* Master, const char* MasterField, const char* Child, const char* ChildField)
  {
    Exec(S("INSERT INTO GLINKSREL (MASTERTABLE, MASTERFIELD, CHILDTABLE, CHILDFIELD) VALUES (:1, :2, :3, :4)"),
         {S(Master), S(MasterField), S(Child), S(ChildField)});
  }
};

TEST_P(TableJoinsDb, FromTextOfTheLinkedTables)
{
  Link("TPRD", "CODCOLIGADA,IDPRD", "TITMMOV", "CODCOLIGADA,IDPRD");
  Link("TLOC", "CODLOC", "TITMMOV", "CODLOC");
  Link("TLOC", "CODLOC", "TITMMOV", "CODLOCDESTINO");
  Link("TLOC", "CODLOC", "TITMMOV", "CODLOCDESTINO");  // the same row twice: one condition
  Link("GCOLIGADA", "CODCOLIGADA", "TITMMOV", "CODCOLIGADA");
  Link("TUND", "CODUND", "TITMMOV", "CODUND,X");  // lists of different sizes
  Link("TPRD", "IDPRD", "TOUTRA", "IDPRD");

  TJoinControl j;
  j.Database = Db;
  // Blanks and lower case are given on purpose; the text must show the names trimmed and in
  // capitals.
  j.SetTableName(S(" titmmov "));
  j.SetListTableName({S("tloc "), S(" TPRD"), S("TUND")});
  j.SetActive(true);
  ASSERT_TRUE(j.Active());
  EXPECT_EQ(j.FromText(), S("TITMMOV LEFT OUTER JOIN TLOC ON (((TITMMOV.CODLOC = TLOC.CODLOC)) OR "
                            "((TITMMOV.CODLOCDESTINO = TLOC.CODLOC))) LEFT OUTER JOIN TPRD ON "
                            "(((TITMMOV.CODCOLIGADA = TPRD.CODCOLIGADA) AND (TITMMOV.IDPRD = TPRD.IDPRD)))"));
  EXPECT_EQ(j.InnerJoinText(), QString());
  // TLOC's links share one item. TUND has an item too, but its field lists do not pair up, so it
  // adds nothing to the text.
  EXPECT_EQ(j.JoinItems().size(), 3u);

  TJoinControl copia;
  // The copy is active at once and has the same text without being activated itself.
  copia.Assign(j);
  EXPECT_TRUE(copia.Active());
  EXPECT_EQ(copia.FromText(), j.FromText());

  // a changed base table drops the items and the texts
  j.SetTableName(S("TOUTRA"));
  EXPECT_FALSE(j.Active());
  EXPECT_TRUE(j.FromText().isEmpty());
  EXPECT_TRUE(j.JoinItems().empty());

  // the event refuses a link
  j.SetTableName(S("TITMMOV"));
  j.OnBeforeAddRelation = [](const TSQLField& M, const TSQLField& C, bool& Aceita) {
    // Refuses one of the two links to TLOC, so the OR part disappears from its join.
    Aceita = !(M.TableName == u"TLOC" && C.FieldName == u"CODLOCDESTINO");
  };
  j.SetActive(true);
  EXPECT_EQ(j.FromText(), S("TITMMOV LEFT OUTER JOIN TLOC ON (((TITMMOV.CODLOC = TLOC.CODLOC))) LEFT OUTER JOIN "
                            "TPRD ON (((TITMMOV.CODCOLIGADA = TPRD.CODCOLIGADA) AND (TITMMOV.IDPRD = TPRD.IDPRD)))"));

  // no link to a listed table, or none at all: empty
  TJoinControl vazio;
  vazio.Database = Db;
  vazio.SetTableName(S("TPRD"));
  vazio.SetListTableName({S("TITMMOV")});
  vazio.SetActive(true);
  // An empty text is no failure: TPRD appears in the links as master, but in none as child, so
  // there is nothing to join.
  EXPECT_TRUE(vazio.Active());
  EXPECT_EQ(vazio.FromText(), QString());
}

QX_INSTANTIATE_DB_TEST(TableJoinsDb);

}  // namespace
