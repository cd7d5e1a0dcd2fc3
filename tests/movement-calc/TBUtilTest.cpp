// Codes derived from CFOPs and dataset states, levels of nature codes, required fields,
// the existence checks on natures and fiscal years, and the fixed code lists.
#include "NaturezaFixture.h"
#include "TBUtil.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"

namespace {

TEST(FiscalUtil, CfopLettersForEveryFirstDigit)
{
  // Digits 1 to 3 are entries and 5 to 7 exits, each with its own origin letter: 6.102 gives "S"
  // and "F". The remaining digits fall back to "E" and "D", and an empty code gives null
  // characters rather than that fallback.
  const struct {
    const char* Cfop;
    QChar Tipo, Origem;
  } casos[] = {{"0.000", u'E', u'D'}, {"1.102", u'E', u'D'}, {"2.102", u'E', u'F'}, {"3.102", u'E', u'E'},
               {"4.000", u'E', u'D'}, {"5.102", u'S', u'D'}, {"6.102", u'S', u'F'}, {"7.102", u'S', u'E'},
               {"8.000", u'E', u'D'}, {"9.999", u'E', u'D'}, {"", QChar(), QChar()}};
  for (const auto& c : casos) {
    EXPECT_EQ(TipoMovimentoCfop(QString::fromLatin1(c.Cfop)), c.Tipo) << c.Cfop;
    EXPECT_EQ(OrigemDestinoCfop(QString::fromLatin1(c.Cfop)), c.Origem) << c.Cfop;
  }
}

TEST(FiscalUtil, CodeLevelsAndSegments)
{
  // Cuts a code after the given number of levels and keeps the separators inside: two levels of
  // "1-10/3" give "1-10". Asking for more levels than there are returns the whole code, and zero
  // levels or a blank code return an empty text.
  const struct {
    int Niveis;
    const char* Codigo;
    const char* Esperado;
  } ate[] = {{2, "1.102.01", "1.102"}, {5, "1.102.01", "1.102.01"}, {1, "1.102.01", "1"}, {0, "1.102.01", ""},
             {2, "   ", ""},           {2, "1-10/3", "1-10"}};
  for (const auto& c : ate)
    EXPECT_EQ(CodigoAteNivel(c.Niveis, QString::fromLatin1(c.Codigo)), QString::fromLatin1(c.Esperado))
        << c.Niveis << " " << c.Codigo;
  // Levels count from 1, and Disponiveis limits which can be asked for: level 3 of 1.102.01 is
  // "01" with three available and empty with two, although the code has that segment.
  const struct {
    int Disponiveis, Nivel;
    const char* Esperado;
  } segmentos[] = {{3, 1, "1"}, {3, 2, "102"}, {3, 3, "01"}, {3, 4, ""}, {2, 3, ""}, {3, 0, ""}};
  for (const auto& s : segmentos)
    EXPECT_EQ(SegmentoCodigo(QStringLiteral("1.102.01"), s.Disponiveis, s.Nivel), QString::fromLatin1(s.Esperado))
        << s.Nivel;
  // The text is not trimmed first, so leading blanks give a blank. An empty text gives a blank
  // too, not a null character.
  EXPECT_EQ(PrimeiroCaractere(QStringLiteral("  X")), QChar(u' '));
  EXPECT_EQ(PrimeiroCaractere(QString()), QChar(u' '));
  EXPECT_EQ(PrimeiroCaractere(QStringLiteral("Fixo")), QChar(u'F'));
  // Blanks alone count as no value and become "1"; a real value passes through unchanged.
  EXPECT_EQ(ValorOuUm(QStringLiteral("  ")), QStringLiteral("1"));
  EXPECT_EQ(ValorOuUm(QStringLiteral("3")), QStringLiteral("3"));
  EXPECT_EQ(CodigoModoEdicao(dsInsert), QStringLiteral("1"));
  EXPECT_EQ(CodigoModoEdicao(dsEdit), QStringLiteral("2"));
  // dsSetKey shares the code of an edit. A dataset that is only browsing gives a blank, not an
  // empty text.
  EXPECT_EQ(CodigoModoEdicao(dsSetKey), QStringLiteral("2"));
  EXPECT_EQ(CodigoModoEdicao(dsBrowse), QStringLiteral(" "));
  // The backspace at the end of the list belongs to the set. Failures print the character code
  // because some of these characters cannot be seen.
  for (QChar c : QStringLiteral("#lLaAQ (),-./:\b"))
    EXPECT_TRUE(EhCaractereMascara(c)) << int(c.unicode());
  for (QChar c : QStringLiteral("9xq_*"))
    EXPECT_FALSE(EhCaractereMascara(c)) << int(c.unicode());
}

TEST(FiscalUtil, RequiredFieldAndFixedLists)
{
  TClientDataSet d;
  // The fields have to be defined before CreateDataSet, which builds the dataset from them.
  d.FieldDefs()->Add(QStringLiteral("CODIGO"), ftString, 5);
  d.FieldDefs()->Add(QStringLiteral("DESCRICAO"), ftString, 60);
  d.CreateDataSet();
  TField* codigo = d.FieldByName(QStringLiteral("CODIGO"));
  // The label, not the field name, is what the error message shows.
  codigo->DisplayLabel = QStringLiteral("Código");
  d.Append();
  // Two blanks, to show that a required field filled only with blanks is still missing.
  codigo->SetAsString(QStringLiteral("  "));
  QString erro;
  // Caught by hand so that the wording can be compared. If nothing is thrown, erro stays empty and
  // the comparison below fails.
  try {
    ValidaCampoObrigatorio(codigo);
  } catch (const Exception& e) {
    erro = e.Message();
  }
  EXPECT_EQ(erro, QStringLiteral("Código nulo(a) Inválido !"));
  codigo->SetAsString(QStringLiteral("X"));
  EXPECT_NO_THROW(ValidaCampoObrigatorio(codigo));
  // Drops the record typed for this check, so that it does not stay pending when the lists are
  // filled.
  d.Cancel();

  // Joins the codes in dataset order, which makes the order of each list part of the test. It
  // leaves the cursor at the end.
  auto codigos = [&d] {
    QStringList r;
    for (d.First(); !d.Eof(); d.Next())
      r << d.FieldByName(QStringLiteral("CODIGO"))->AsString();
    return r.join(u',');
  };
  PreencheSituacoesISS(&d);
  EXPECT_EQ(codigos(), QStringLiteral("1,2,4,3,5"));
  // "E" brings the extra regimes L and J, placed before N.
  PreencheRegimesISS(&d, u'E');
  EXPECT_EQ(codigos(), QStringLiteral("G,H,F,C,I,L,J,N"));
  // A letter without extras gives the common list. The previous rows are gone, so a fill replaces
  // the content instead of adding to it.
  PreencheRegimesISS(&d, u'X');
  EXPECT_EQ(codigos(), QStringLiteral("G,H,F,C,I,N"));
  // Needed because codigos() left the cursor past the last row.
  d.Locate(QStringLiteral("CODIGO"), QStringLiteral("G"), {});
  EXPECT_EQ(d.FieldByName(QStringLiteral("DESCRICAO"))->AsString(), QStringLiteral("Construção Civil"));
  PreencheTiposAgenteCombustivel(&d);
  EXPECT_EQ(codigos(), QStringLiteral("1,2,4,5,6,7,8,9,10,11,12,3"));
}

class FiscalUtilDb : public NaturezaSession {};

// Existence look-ups by scope: the branch's natures when natures are per branch, the
// global ones otherwise; the mask of a year by its scope; overlapping years.
TEST_P(FiscalUtilDb, LookupsFollowTheScopeOfTheNatures)
{
  // Both years cover the same dates and differ in scope: year 1 belongs to branch 1 and year 2 to
  // no branch. Each has its own mask, so the mask returned tells which row was read.
  Exercicio(1, 1, QDate(2026, 1, 1), QDate(2026, 12, 31), QStringLiteral("#.###"));
  Exercicio(2, QVariant(), QDate(2026, 1, 1), QDate(2026, 12, 31), QStringLiteral("#.###.##"));
  // The same code goes into both scopes, so an answer depends on the scope searched and not on the
  // code.
  Natureza(10, QStringLiteral("5.102"), 1, 1);
  Natureza(11, QStringLiteral("5.102"), QVariant(), 2);
  EXPECT_FALSE(NaturezaGlobal(1));
  // A company without parameters counts as global; the two reads of TParamQXTabro below agree with
  // this.
  EXPECT_TRUE(NaturezaGlobal(2));  // no parameters
  EXPECT_EQ(TParamQXTabro::Le(1).NATUREZAGLOBAL, 0);
  EXPECT_EQ(TParamQXTabro::Le(2).NATUREZAGLOBAL, 1);
  EXPECT_TRUE(ExisteNaturezaExercicio(1, 1, 1, QStringLiteral("5.102")));
  // The arguments are company, branch, fiscal year and code. Here the branch does not fit; in the
  // next line year 2 has the code, but only as a global nature, which does not count while natures
  // are per branch.
  EXPECT_FALSE(ExisteNaturezaExercicio(1, 2, 1, QStringLiteral("5.102")));
  EXPECT_FALSE(ExisteNaturezaExercicio(1, 1, 2, QStringLiteral("5.102")));
  // This look-up goes straight to the natures without a branch, whatever the parameter says.
  EXPECT_TRUE(ExisteNaturezaGlobalExercicio(1, 2, QStringLiteral("5.102")));
  EXPECT_FALSE(ExisteNaturezaGlobalExercicio(1, 1, QStringLiteral("5.102")));
  // a code that carries quotes is a value, not SQL
  EXPECT_FALSE(ExisteNaturezaExercicio(1, 1, 1, QStringLiteral("5.102' OR '1'='1")));
  // Turns the natures global, and the same function now gives the opposite answers: it finds
  // nature 11 in year 2 and no longer sees nature 10 in year 1.
  Parametros(1);
  EXPECT_TRUE(ExisteNaturezaExercicio(1, 1, 2, QStringLiteral("5.102")));
  EXPECT_FALSE(ExisteNaturezaExercicio(1, 1, 1, QStringLiteral("5.102")));

  EXPECT_EQ(MascaraNaturezaExercicio(1, 1, 1, 2), QStringLiteral("#.###"));  // flag 2 reads the branch row
  // Flag 1 reads the row without a branch, so the mask is that of year 2 although branch 1 is
  // passed.
  EXPECT_EQ(MascaraNaturezaExercicio(1, 1, 2, 1), QStringLiteral("#.###.##"));
  // An unknown year gives an empty mask, not an error.
  EXPECT_EQ(MascaraNaturezaExercicio(1, 1, 9, 0), QString());

  // global scope: year 2 meets a year that only touches its last day
  EXPECT_TRUE(ExisteSobreposicaoExercicio(1, 1, 3, QDate(2026, 12, 31), QDate(2027, 6, 30)));
  // Starting on the day after the last one is no overlap; both ends of a year belong to it.
  EXPECT_FALSE(ExisteSobreposicaoExercicio(1, 1, 3, QDate(2027, 1, 1), QDate(2027, 6, 30)));
  // Year 1 covers these dates as well, but it belongs to a branch and is not compared while the
  // scope is global.
  EXPECT_FALSE(ExisteSobreposicaoExercicio(1, 1, 2, QDate(2026, 3, 1), QDate(2026, 4, 1)));  // itself
  // Neither end of this range falls inside 2026, so comparing the ends alone would miss the
  // overlap.
  EXPECT_TRUE(ExisteSobreposicaoExercicio(1, 1, 3, QDate(2025, 1, 1), QDate(2027, 1, 1)));
  // Back to years per branch: branch 1 meets its year 1, while branch 2 has none and the global
  // year 2 does not count for it.
  Parametros(0);
  EXPECT_TRUE(ExisteSobreposicaoExercicio(1, 1, 3, QDate(2026, 3, 1), QDate(2026, 4, 1)));
  EXPECT_FALSE(ExisteSobreposicaoExercicio(1, 2, 3, QDate(2026, 3, 1), QDate(2026, 4, 1)));
}

// A second nature with the same code in the same company, fiscal year and scope is a
// key violation; another scope or year takes the code.
TEST_P(FiscalUtilDb, TheDatabaseRefusesASecondNatureWithTheSameCode)
{
  Exercicio(1, 1, QDate(2026, 1, 1), QDate(2026, 12, 31));
  Exercicio(2, QVariant(), QDate(2027, 1, 1), QDate(2027, 12, 31));
  // These five share one code and are all accepted, since no two have both the same branch and the
  // same year.
  Natureza(10, QStringLiteral("5.102"), 1, 1);
  Natureza(11, QStringLiteral("5.102"), 2, 1);
  Natureza(12, QStringLiteral("5.102"), QVariant(), 2);
  Natureza(13, QStringLiteral("5.102"), QVariant(), 1);
  Natureza(14, QStringLiteral("5.102"), 1, 2);
  EXPECT_THROW(Natureza(20, QStringLiteral("5.102"), 1, 1), EDatabaseError);
  // A null branch has to collide with another null branch. A plain unique key often lets nulls
  // repeat, so this line guards the global scope in particular.
  EXPECT_THROW(Natureza(21, QStringLiteral("5.102"), QVariant(), 2), EDatabaseError);
  // Five and not seven: the refused inserts left nothing behind.
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM DNATUREZA")).toInt(), 5);
  // codes compare byte-wise: a lower-case code is another code
  Natureza(22, QStringLiteral("5.102.a"), 1, 1);
  EXPECT_NO_THROW(Natureza(23, QStringLiteral("5.102.A"), 1, 1));
}

// The printing authorisation of a document: the latest authorised one whose range holds
// the number, for the series and document type, not cancelled by the emission date; the
// tribute entries and the fiscal-book rows of a movement.
TEST_P(FiscalUtilDb, AuthorisationsEntriesAndBookRows)
{
  // The three tables are declared with just the columns that this test fills.
  GaranteTabela(QStringLiteral("DAIDF"),
                {QStringLiteral("CODCOLIGADA SMALLINT NOT NULL"), QStringLiteral("IDAIDF INTEGER NOT NULL"),
                 QStringLiteral("CODFILIAL SMALLINT"), QStringLiteral("DATAAUTORIZACAO TIMESTAMP")},
                QStringLiteral("CODCOLIGADA, IDAIDF"));
  GaranteTabela(QStringLiteral("DITMAIDF"),
                {QStringLiteral("CODCOLIGADA SMALLINT NOT NULL"), QStringLiteral("IDAIDF INTEGER NOT NULL"),
                 QStringLiteral("SERIE VARCHAR(8) NOT NULL"), QStringLiteral("NROINICIAL INTEGER"),
                 QStringLiteral("NROFINAL INTEGER"), QStringLiteral("CODTDO VARCHAR(10)"),
                 QStringLiteral("DATACANCEL TIMESTAMP")},
                QStringLiteral("CODCOLIGADA, IDAIDF, SERIE"));
  GaranteTabela(QStringLiteral("DLAF"),
                {QStringLiteral("CODCOLIGADA SMALLINT NOT NULL"), QStringLiteral("IDLAF INTEGER NOT NULL"),
                 QStringLiteral("IDMOV INTEGER"), QStringLiteral("PARCELA SMALLINT"),
                 QStringLiteral("STATUSLF VARCHAR(1)")},
                QStringLiteral("CODCOLIGADA, IDLAF"));
  const auto dia = [](int Mes, int Dia) { return QDateTime(QDate(2026, Mes, Dia), QTime(0, 0)); };
  // Authorisation 2 is later than 1 for the same numbers but is cancelled on 1 April. 3 takes the
  // next range, and 4 spans both ranges and is the only one with a document type.
  const struct {
    int Id;
    QDateTime Autorizacao;
    const char* Serie;
    int Inicial, Final;
    QVariant Tipo, Cancelamento;
  } aidfs[] = {{1, dia(1, 10), "1", 1, 500, {}, {}},
               {2, dia(3, 1), "1", 1, 500, {}, dia(4, 1)},
               {3, dia(2, 1), "1", 501, 900, {}, {}},
               {4, dia(2, 1), "1", 1, 900, QStringLiteral("NF"), {}}};
  // Each authorisation is a DAIDF row with the date and branch, plus one DITMAIDF row with the
  // series and range, joined by the id.
  for (const auto& a : aidfs) {
    Exec(QStringLiteral("INSERT INTO DAIDF (CODCOLIGADA, IDAIDF, CODFILIAL, DATAAUTORIZACAO) VALUES (1, :1, 1, :2)"),
         {a.Id, a.Autorizacao});
    Exec(QStringLiteral("INSERT INTO DITMAIDF (CODCOLIGADA, IDAIDF, SERIE, NROINICIAL, NROFINAL, CODTDO, DATACANCEL) "
                        "VALUES (1, :1, :2, :3, :4, :5, :6)"),
         {a.Id, QString::fromLatin1(a.Serie), a.Inicial, a.Final, a.Tipo, a.Cancelamento});
  }
  // The search without a type passes over authorisation 4: for number 600 both 3 and 4 have the
  // range and the same date, and 3 is expected. Number 950 lies beyond every range, and 5 January
  // comes before the first authorisation.
  const struct {
    const char* Numero;
    QDate Emissao;
    const char* Serie;
    bool Achou;
    int Id;
  } casos[] = {{"100", QDate(2026, 3, 15), "1", true, 2},  // the latest, not yet cancelled
               {"100", QDate(2026, 4, 1), "1", true, 1},  // cancelled on the emission date
               {"100", QDate(2026, 2, 15), "1", true, 1},  // authorised after the emission
               {"600", QDate(2026, 3, 15), "1", true, 3},  {"950", QDate(2026, 3, 15), "1", false, 0},
               {"100", QDate(2026, 3, 15), "2", false, 0}, {"100", QDate(2026, 1, 5), "1", false, 0}};
  for (const auto& c : casos) {
    // Starts at -1 so that the 0 expected on a miss proves that the function writes the id even
    // when it finds nothing.
    int id = -1;
    EXPECT_EQ(LocalizaAIDF(1, 1, QString::fromLatin1(c.Numero), c.Emissao, QString::fromLatin1(c.Serie), id), c.Achou)
        << c.Numero << " " << c.Emissao.toString().toStdString();
    EXPECT_EQ(id, c.Id) << c.Numero << " " << c.Emissao.toString().toStdString();
  }
  int id = 0;
  EXPECT_TRUE(LocalizaAIDFTipoDoc(1, 1, QStringLiteral("100"), QDate(2026, 3, 15), QStringLiteral("1"),
                                  QStringLiteral("NF"), id));
  // Authorisation 2 is later and also covers number 100, but it has no type, so the search for
  // "NF" takes 4.
  EXPECT_EQ(id, 4);
  // A type that no authorisation carries finds nothing; the rows without a type do not stand in
  // for it.
  EXPECT_FALSE(LocalizaAIDFTipoDoc(1, 1, QStringLiteral("100"), QDate(2026, 3, 15), QStringLiteral("1"),
                                   QStringLiteral("NFS"), id));

  EXPECT_FALSE(TributoTemLancamentos(1, QStringLiteral("ISS")));
  // The entry comes before the tribute row, which refers to it by IDLAN.
  Exec(QStringLiteral("INSERT INTO FLAN (CODCOLIGADA, IDLAN) VALUES (1, 1)"));
  Exec(QStringLiteral("INSERT INTO FTRBLAN (CODCOLIGADA, IDTRBLAN, IDLAN, CODTRB) VALUES (1, 1, 1, 'ISS')"));
  EXPECT_TRUE(TributoTemLancamentos(1, QStringLiteral("ISS")));
  EXPECT_FALSE(TributoTemLancamentos(2, QStringLiteral("ISS")));
  // Three movements that separate two conditions: 10 has instalment 1 with status "N", 11 has
  // status "C" on instalment 2, and 12 has both status "C" and instalment 1. Only 12 counts as
  // having a book row.
  Exec(QStringLiteral("INSERT INTO DLAF (CODCOLIGADA, IDLAF, IDMOV, PARCELA, STATUSLF) VALUES (1, 1, 10, 1, 'N')"));
  Exec(QStringLiteral("INSERT INTO DLAF (CODCOLIGADA, IDLAF, IDMOV, PARCELA, STATUSLF) VALUES (1, 2, 11, 2, 'C')"));
  Exec(QStringLiteral("INSERT INTO DLAF (CODCOLIGADA, IDLAF, IDMOV, PARCELA, STATUSLF) VALUES (1, 3, 12, 1, 'C')"));
  EXPECT_FALSE(ExisteLafMovimento(1, 10));
  EXPECT_FALSE(ExisteLafMovimento(1, 11));
  EXPECT_TRUE(ExisteLafMovimento(1, 12));
}

QX_INSTANTIATE_DB_TEST(FiscalUtilDb);

}  // namespace
