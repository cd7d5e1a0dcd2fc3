/*
 * Checks the building blocks of reports in two halves: text justification and report elements,
 * which need just the Qt application, and lookups that run against a few small tables. The lookups
 * depend on the system code held in the global PlenorbQX object, so the fixture sets it before
 * each test and its Globals member restores it. The tables have few columns, and their rows are
 * chosen so that leaving out one condition of a lookup would change the answer.
 */
#include "DbFixture.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "QXSSpecial.h"
#include "QtPrinters.h"
#include "SessionGlobals.h"
#include "UiScript.h"
#include <QtGui/QFontMetrics>
#include <gtest/gtest.h>

namespace {

TEST(ReportLayout, JustifiedTextSpreadsTheBlanksFromTheLeft)
{
  struct Case {
    const char* Text;
    int Blanks;
    const char* Expected;
  };
  // The second value is the number of blanks to add. They are dealt out one per gap from the left,
  // so 3 over two gaps gives 2 and 1, and 2 over three gaps leaves the last gap as it was. A
  // single word, zero or a negative count just trims the ends.
  const Case cases[] = {
      {"um dois tres", 3, "um   dois  tres"},
      {"um dois tres", 4, "um   dois   tres"},
      {"a b c d", 2, "a  b  c d"},
      {"  solo  ", 5, "solo"},
      {"a b", 0, "a b"},
      {" a b ", -2, "a b"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(JustificaTexto(c.Text, c.Blanks), c.Expected) << c.Text;

  // Widgets and font metrics need the application object, so it is created first.
  qxui::App();
  QWidget parent;
  TGRField f(&parent);
  f.setFont(QFont("Courier New", 10));
  f.setText("um dois tres");
  const QFontMetrics fm(f.font());
  // The field is made exactly four blanks wider than its text, plus its margins and one spare
  // pixel. Justifying must then give the same result as the case with 4 above.
  f.resize(fm.horizontalAdvance("um dois tres") + 4 * fm.horizontalAdvance(' ') + f.contentsMargins().left() +
               f.contentsMargins().right() + 1,
           20);
  EXPECT_EQ(f.DisplayText(), "um dois tres") << "alinhado à esquerda não muda";
  f.SetAlignment(taJustif);
  EXPECT_EQ(f.DisplayText(), "um   dois   tres");
}

TEST(ReportLayout, ElementsStartPlainAndFollowTheirFlags)
{
  qxui::App();
  QWidget parent;
  TGRField f(&parent);
  EXPECT_EQ(f.Alignment(), taEsquerda);
  EXPECT_EQ(f.VAlignment(), taVSuperior);
  EXPECT_EQ(f.FormatoEsp, "000000000000");
  EXPECT_EQ(f.FormatErro, teErro);
  EXPECT_FALSE(f.Redimensiona()) << "segue o padrão do processo";
  EXPECT_EQ(f.FrameColor(), QColor(Qt::lightGray));
  f.SetBorder(1);
  EXPECT_EQ(f.FrameColor(), QColor(Qt::black));
  // The border set above is still on, so red for a hidden element takes precedence over black.
  f.SetVisible(false);
  EXPECT_EQ(f.FrameColor(), QColor(Qt::red));

  // Caminho is filled while the flag is on, which shows that switching it off is what empties it.
  f.SetConsistente(true);
  f.Caminho = "TMOV.IDMOV";
  f.SetConsistente(false);
  EXPECT_EQ(f.Caminho, "");

  // with Redimensiona on the field follows its text, one pixel wider
  f.SetRedimensiona(true);
  f.SetCaption("Texto bem mais comprido do campo");
  EXPECT_EQ(f.width(), f.sizeHint().width() + 1);
  // and its font: twice the size, about twice the width
  const int w = f.width();
  QFont big = f.font();
  big.setPointSizeF(big.pointSizeF() * 2);
  f.setFont(big);
  // The bound is one and a half times, not two, because margins and the extra pixel do not grow
  // with the font.
  EXPECT_GT(f.width(), w * 3 / 2);

  TGRImage a(&parent), b(&parent);
  EXPECT_EQ(a.objectName(), "Imagem");
  EXPECT_EQ(a.toolTip(), "Imagem");
  EXPECT_EQ(b.objectName(), "Imagem1") << "o nome já está tomado";
  EXPECT_TRUE(a.Visible());

  // The lookup gives a function that creates the element, or an empty one for an unknown name.
  // Created without a parent, the element belongs to the caller, hence the unique_ptr.
  auto make = FindGRClass("TGRField");
  ASSERT_TRUE(make);
  std::unique_ptr<QWidget> made(make(nullptr));
  EXPECT_NE(qobject_cast<TGRField*>(made.get()), nullptr);
  EXPECT_TRUE(FindGRClass("TGRImage"));
  EXPECT_FALSE(FindGRClass("TGRNada"));
  // Both calls must return the same schema object, and it starts without items.
  EXPECT_EQ(GRSchema(), GRSchema());
  EXPECT_TRUE(GRSchema()->Items.isEmpty());
}

class ReportLookups : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    DbTest::SetUp();
    ExecSQLCommandDB(Db,
                     "CREATE TABLE RCAMREL (CODCOLIGADA INTEGER, IDRELATORIO INTEGER, IDGRP INTEGER, "
                     "DESCCAMPO VARCHAR(60))",
                     {});
    ExecSQLCommandDB(Db, "CREATE TABLE RRELTIP (ID INTEGER, CODTIPO VARCHAR(10), CODAPLIC VARCHAR(2))", {});
    ExecSQLCommandDB(Db, "CREATE TABLE QLMOV (IDMOV INTEGER, CODCLI INTEGER)", {});
    ExecSQLCommandDB(Db, "CREATE TABLE QLCLI (CODCLI INTEGER, NOME VARCHAR(20))", {});
    // Values are company, report, group and field. For company 1 and report 10, table TMOV has
    // groups 7 and 3; group 1 belongs to another table, group 2 to another company and group 5 to
    // another report.
    const char* rows[] = {"1, 10, 7, 'TMOV.IDMOV'", "1, 10, 3, 'TMOV.CODTMV'", "1, 10, 1, 'TITMMOV.IDMOV'",
                          "2, 10, 2, 'TMOV.IDMOV'", "1, 11, 5, 'TMOV.IDMOV'"};
    for (const char* r : rows)
      ExecSQLCommandDB(Db, QStringLiteral("INSERT INTO RCAMREL VALUES (%1)").arg(QString::fromLatin1(r)), {});
    // The same type code exists in two systems, so the id depends on the current system code.
    ExecSQLCommandDB(Db, "INSERT INTO RRELTIP VALUES (4, 'NF', 'T')", {});
    ExecSQLCommandDB(Db, "INSERT INTO RRELTIP VALUES (5, 'NF', 'F')", {});
    PlenorbQX()->CodSistema = "T";
  }
  qxtest::SessionGlobals Globals;  // puts the system code back
};

TEST_P(ReportLookups, GroupAndTypeOfAReport)
{
  int grupo = -1;
  // The lower of groups 7 and 3 is expected, although 7 was inserted first.
  EXPECT_TRUE(GetGrupoCampoRelatorio(10, 1, "TMOV", grupo));
  EXPECT_EQ(grupo, 3);
  EXPECT_TRUE(GetGrupoCampoRelatorio(10, 2, "TMOV", grupo));
  EXPECT_EQ(grupo, 2);
  // Reset to show that a failed lookup leaves the caller's variable untouched.
  grupo = -1;
  EXPECT_FALSE(GetGrupoCampoRelatorio(12, 1, "TMOV", grupo));
  EXPECT_EQ(grupo, -1);

  EXPECT_EQ(GetIdTipoRelatorio("NF"), 4);
  PlenorbQX()->CodSistema = "F";
  EXPECT_EQ(GetIdTipoRelatorio("NF"), 5);
  PlenorbQX()->CodSistema = "C";
  EXPECT_EQ(GetIdTipoRelatorio("NF"), -1);
  // The quotes must be matched as part of the code. Read as SQL, the added condition could find a
  // row instead of giving -1.
  EXPECT_EQ(GetIdTipoRelatorio("NF' OR '1'='1"), -1);
}

TEST_P(ReportLookups, ColumnOfAQueryBecomesItsResultField)
{
  TQXSQuery q;
  q.DatabaseName = AliasName;
  // Each column stands on a line of its own with an alias and perhaps a comma, which must not end
  // up in the name. The tables are empty: the query's fields exist without records.
  q.SQL = QStringList{"SELECT", "  a.IDMOV,", "  b.NOME", "FROM QLMOV a", "JOIN QLCLI b ON b.CODCLI = a.CODCLI"};
  // Compared in upper case, since databases differ in the case they give unquoted names.
  EXPECT_EQ(GetCampoConsulta(&q, "NOME").toUpper(), "NOME");
  EXPECT_TRUE(q.Active()) << "a consulta é aberta para dar o campo";
  EXPECT_EQ(GetCampoConsulta(&q, "idmov").toUpper(), "IDMOV");
  EXPECT_EQ(GetCampoConsulta(&q, "CODCLI"), "") << "depois do FROM não procura";
  EXPECT_EQ(GetCampoConsulta(nullptr, "IDMOV"), "");
}

QX_INSTANTIATE_DB_TEST(ReportLookups);

}  // namespace
