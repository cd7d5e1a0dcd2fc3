/*
 * Checks how a total is spread over one column of a client dataset, what is left when a post fails
 * midway, and which complementary columns count as having a default. The spreading tests fill a
 * dataset through the fixture, call the function under test and read the column back, comparing
 * the doubles exactly. The defaults test works on rows inserted into the session's database
 * instead.
 */
#include "MDMovServicosDataSet.h"
#include "ModuleSession.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"

namespace {

class MovServicosDataSetDb : public ModuleSession {
protected:
  void SetUp() override
  {
    ModuleSession::SetUp();
    ASSERT_NE(ParametrosGeraisAtuais(), nullptr);
    Exec("UPDATE ZPAR SET NUMDECVALORES = 2 WHERE CODCOLIGADA = 1");
    // The assertion above has already read the parameters, so they are dropped here for the next
    // read to see two decimals.
    LimpaParametrosGerais();
    ASSERT_EQ(ParametrosGeraisAtuais()->NumDecValores(), 2);
  }
  // Records of one VALOR column.
  void Valores(TClientDataSet& D, const QList<double>& Valores)
  {
    D.FieldDefs()->Add(QStringLiteral("VALOR"), ftCurrency);
    D.CreateDataSet();
    for (double v : Valores)
      D.AppendRecord({v});
  }
  // Leaves the dataset at Eof, not on the record that was current before.
  static QList<double> Lidos(TDataSet& D)
  {
    QList<double> v;
    for (D.First(); !D.Eof(); D.Next())
      v << D.FieldByName(QStringLiteral("VALOR"))->AsFloat();
    return v;
  }
};

// A total spread over the records in their proportion, the last taking the rest.
TEST_P(MovServicosDataSetDb, SpreadsATotalTheLastTakingTheRest)
{
  // For {1, 2, 3} and 10, the first two get 10 x 1/6 = 1.67 and 10 x 2/6 = 3.33, and the last gets
  // 10 - 5.00 = 5.
  const struct {
    QList<double> Antes;
    bool Arredonda;
    double Total;
    QList<double> Depois;
  } casos[] = {
      {{1, 1, 1}, true, 100, {33.33, 33.33, 33.34}},
      {{10, 30}, true, 50, {12.5, 37.5}},
      {{1, 2, 3}, true, 10, {1.67, 3.33, 5}},
      {{0, 0, 0}, true, 9, {0, 0, 9}},  // no proportion: all on the last
      {{5}, false, 7.25, {7.25}},
  };
  for (const auto& c : casos) {
    TClientDataSet d;
    Valores(d, c.Antes);
    AjustaTotalCampo(&d, QStringLiteral("VALOR"), c.Arredonda, Currency(c.Total));
    EXPECT_EQ(Lidos(d), c.Depois);
  }
  // a column already summing to the total is not touched
  TClientDataSet d;
  Valores(d, {0.005, 0.005});
  int postados = 0;
  // Hooked after the records are appended, so that only posts made by the adjustment count.
  d.BeforePost = [&](TDataSet*) { ++postados; };
  AjustaTotalCampo(&d, QStringLiteral("VALOR"), true, Currency(0.01));
  EXPECT_EQ(postados, 0);
  EXPECT_EQ(Lidos(d), (QList<double>{0.005, 0.005}));
  // A null dataset must be accepted without an exception.
  AjustaTotalValorOriginal(nullptr, Currency(1));
}

// A post that fails in the middle gives every record its old value back.
TEST_P(MovServicosDataSetDb, FailingPostRestoresEveryRecord)
{
  TClientDataSet d;
  Valores(d, {10, 20, 30, 40});
  // Refuses the third record only while its value differs from 30, so writing the old value back
  // gets through.
  d.BeforePost = [](TDataSet* D) {
    if (D->RecNo() == 3 && D->FieldByName(QStringLiteral("VALOR"))->AsFloat() != 30)
      throw Exception(QStringLiteral("recusado"));
  };
  EXPECT_EQ(Erro([&] { RateiaValorRegistros(&d, QStringLiteral("VALOR"), true, Currency(100), Currency(200)); }),
            QStringLiteral("recusado"));
  // The failed post must not leave the dataset in edit state.
  EXPECT_EQ(d.State(), dsBrowse);
  EXPECT_EQ(Lidos(d), (QList<double>{10, 20, 30, 40}));
  // the same through the total's adjustment
  EXPECT_EQ(Erro([&] { AjustaTotalCampo(&d, QStringLiteral("VALOR"), false, Currency(50)); }),
            QStringLiteral("recusado"));
  // The column sums to 100, so a total of 50 would make the third record 15, which the handler
  // refuses as well.
  EXPECT_EQ(Lidos(d), (QList<double>{10, 20, 30, 40}));
}

// Defaults of complementary fields, the columns bound in the list.
TEST_P(MovServicosDataSetDb, ComplementaryDefaultsOfTheListedColumns)
{
  const char* linhas[] = {
      "INSERT INTO GDEFCOMPL (CODCOLIGADA, APLICACAO, TABDADOS, NOMECOLUNA, VALORDEFAULT) VALUES (1, 'T', "
      "'TMOVCOMPL', 'PEDRA', 'Granito')",
      "INSERT INTO GDEFCOMPL (CODCOLIGADA, APLICACAO, TABDADOS, NOMECOLUNA, VALORDEFAULT) VALUES (1, 'T', "
      "'TMOVCOMPL', 'CHAPA', NULL)",
      "INSERT INTO GDEFCOMPL (CODCOLIGADA, APLICACAO, TABDADOS, NOMECOLUNA, VALORDEFAULT) VALUES (1, 'F', "
      "'TMOVCOMPL', 'BLOCO', 'B1')",
      "INSERT INTO GDEFCOMPL (CODCOLIGADA, APLICACAO, TABDADOS, NOMECOLUNA, VALORDEFAULT) VALUES (2, 'T', "
      "'TMOVCOMPL', 'BLOCO', 'B1')",
  };
  for (const char* l : linhas)
    Exec(l);
  // One listed column with a default is enough: "CHAPA;PEDRA" passes through PEDRA although
  // CHAPA's default is null. Empty names between semicolons match nothing, and the entry with
  // quotes must be taken as a plain column name.
  const struct {
    int Coligada;
    const char* Tabela;
    const char* Colunas;
    bool Existe;
  } casos[] = {
      {1, "TMOVCOMPL", "CHAPA;PEDRA", true},
      {1, "TMOVCOMPL", ";PEDRA;", true},
      {1, "TMOVCOMPL", "CHAPA", false},  // no default value
      {1, "TMOVCOMPL", "BLOCO", false},  // of another application
      {2, "TMOVCOMPL", "BLOCO", true},
      {1, "TITMMOVCOMPL", "PEDRA", false},
      {1, "TMOVCOMPL", ";;", false},
      {1, "TMOVCOMPL", "", false},
      {1, "TMOVCOMPL", "X') OR ('1' = '1", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Colunas);
    EXPECT_EQ(ExisteDefaultCamposCompl(c.Coligada, QString::fromLatin1(c.Tabela), QString::fromLatin1(c.Colunas)),
              c.Existe);
  }
}

QX_INSTANTIATE_DB_TEST(MovServicosDataSetDb);

}  // namespace
