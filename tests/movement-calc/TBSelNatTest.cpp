// The selection rules of the natures, as a table of small nature sets: state, region and
// municipality-group rules, customer, customer-type and contributor rules, product and
// product-type rules, the modes "2" and "4" and the upper levels.
#include "NaturezaFixture.h"
#include "TBSelNat.h"
#include <functional>

namespace {

using TColunas = QMap<QString, QVariant>;

// One row of DNATUREZA for a case. Colunas holds only what differs from a plain nature of branch 1
// and fiscal year 1, and it can also override a default, as the case that puts nature 13 in branch
// 2 does.
struct TNatCaso {
  int IdNat;
  const char* CodNat;
  TColunas Colunas;
};

// Holds the registers that the rules look up, set up once per test, and the context that the cases
// start from. Each register has one entry that fits the context and, for regions and groups, one
// that does not, so a rule that is ignored shows up as an extra IDNAT in the condition.
class SelNatDb : public NaturezaSession {
protected:
  void SetUp() override
  {
    // Goes first, because the inserts below run on the session that the base class prepares.
    NaturezaSession::SetUp();
    Exercicio(1, 1, QDate(2026, 1, 1), QDate(2026, 12, 31));
    // Region 1 holds the state of the context and region 2 does not, so of two natures bound to
    // these regions only the one of region 1 stays.
    Exec(QStringLiteral("INSERT INTO DETDREGIAO (CODCOLIGADA, IDREGIAO, CODETD) VALUES (1, 1, 'SP')"));
    Exec(QStringLiteral("INSERT INTO DETDREGIAO (CODCOLIGADA, IDREGIAO, CODETD) VALUES (1, 2, 'RJ')"));
    // A group member is a state together with a municipality code. Group 5 holds SP/50308, the
    // pair given in Contexto(), and group 6 holds a pair that never matches it.
    Exec(
        QStringLiteral("INSERT INTO DITMGRUPOMUNICIPIO (CODCOLIGADA, IDGRUPO, CODETDMUNICIPIO, CODMUNICIPIO) "
                       "VALUES (1, 5, 'SP', '50308')"));
    Exec(
        QStringLiteral("INSERT INTO DITMGRUPOMUNICIPIO (CODCOLIGADA, IDGRUPO, CODETDMUNICIPIO, CODMUNICIPIO) "
                       "VALUES (1, 6, 'RJ', '04557')"));
    // Repeats the type T1 and the contributor flag of the context, so a case that clears
    // TipoCliente still gets T1, this time read from the register.
    Exec(
        QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, CODTCF, CONTRIBUINTE, "
                       "CODETD) VALUES (1, 'C1', 'Um', 1, 'T1', 1, 'SP')"));
    // The two type columns differ on purpose: a rule for type "B" matches product 7 only when the
    // second table is the one read.
    Exec(QStringLiteral("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODTB1FAT, CODTB2FAT) VALUES (1, 7, 'A', 'B')"));
  }
  // An exit to another state, customer C1 of type T1, contributor, in municipality 50308 of SP.
  static TContextoSelecaoNatureza Contexto()
  {
    TContextoSelecaoNatureza c;
    c.IdExercicio = 1;
    c.CodColigada = 1;
    c.CodColCfo = 1;
    c.CodFilial = 1;
    c.Contribuinte = QStringLiteral("1");
    // The mode of the cases without an adjustment: a nature stays when its rules hold, whatever
    // the number of rules it has.
    c.Modo = u'1';
    // Together with OrigemDestino "F" this admits codes that start with 6. In the last case of the
    // table 5.102.01 and 2.102.01 drop out for this reason alone.
    c.EntradaSaida = u'S';
    c.OrigemDestino = u'F';
    c.Estado = QStringLiteral("SP");
    c.TipoCliente = QStringLiteral("T1");
    c.CodCfo = QStringLiteral("C1");
    // Kept apart from Estado, since the municipality is looked up by its own state. A case without
    // a counterpart has to clear both.
    c.EstadoMunicipio = QStringLiteral("SP");
    c.CodMunicipio = QStringLiteral("50308");
    return c;
  }
};

TEST_P(SelNatDb, RulesModesAndScores)
{
  // State rules: the flag says how the rule is read and the column holds its value: "E" with
  // CODETD, "R" with IDREGIAO, "U" with IDGRUPO.
  const auto est = [](const char* Flag, const char* Coluna, const QVariant& V) {
    return TColunas{{QStringLiteral("FLAGEST"), QString::fromLatin1(Flag)}, {QString::fromLatin1(Coluna), V}};
  };
  // Counterpart rules: "C" names a customer, "T" a customer type and "M" a branch of the company.
  // CONTRIBUINTE is written only when given, so the other natures keep the default of the column.
  const auto cf = [](const char* Flag, const char* Coluna, const QVariant& V, const QVariant& Contrib = {}) {
    TColunas r{{QStringLiteral("FLAGCF"), QString::fromLatin1(Flag)}, {QString::fromLatin1(Coluna), V}};
    if (!Contrib.isNull())
      r.insert(QStringLiteral("CONTRIBUINTE"), Contrib);
    return r;
  };
  // Product rules: "P" compares the product id and "T" the product type.
  const auto prd = [](const char* Flag, const char* Coluna, const QVariant& V) {
    return TColunas{{QStringLiteral("FLAGPRD"), QString::fromLatin1(Flag)}, {QString::fromLatin1(Coluna), V}};
  };
  // Puts two rules on one nature. On a key present in both, the value of B replaces that of A.
  const auto junta = [](TColunas A, const TColunas& B) {
    for (auto it = B.cbegin(); it != B.cend(); ++it)
      A.insert(it.key(), it.value());
    return A;
  };
  using TAjuste = std::function<void(TContextoSelecaoNatureza&)>;
  // M is captured by value, since the returned function is called later, in the loop.
  const auto modo = [](QChar M) { return TAjuste([M](TContextoSelecaoNatureza& c) { c.Modo = M; }); };
  // Each row runs alone: its natures are stored, the context is adjusted, and the condition and
  // the chosen id are compared. The rows do not depend on their order.
  const struct {
    const char* Caso;
    std::vector<TNatCaso> Naturezas;
    // May be left empty, and the loop then uses the context as it stands.
    TAjuste Ajuste;
    // Asks for the upper levels as well: for 6.102.01 these are 6.102 and 6, listed from the
    // nearest up and ahead of the natures themselves.
    bool Superiores;
    // Compared character by character, blanks included. The rule modes write "( IDNAT=10 OR
    // IDNAT=12)" while mode 4 writes "(IDNAT=10 OR IDNAT=11)", so a change in spacing fails the
    // test.
    const char* Condicao;
    // The id when the condition comes down to a single nature, and 0 when it lists several, even
    // if the others are just its upper levels.
    int Escolhida;
  } casos[] = {
      {"estado",
       {{10, "6.102.01", est("E", "CODETD", "SP")}, {11, "6.102.02", est("E", "CODETD", "RJ")}, {12, "6.102.03", {}}},
       {},
       false,
       "( IDNAT=10 OR  IDNAT=12)",
       0},
      {"estado pontuado",
       {{10, "6.102.01", est("E", "CODETD", "SP")}, {12, "6.102.03", {}}},
       modo(u'4'),
       false,
       "(IDNAT=10)",
       10},
      {"região",
       {{10, "6.102.01", est("R", "IDREGIAO", 1)}, {11, "6.102.02", est("R", "IDREGIAO", 2)}},
       {},
       false,
       "( IDNAT=10)",
       10},
      {"grupo de municípios",
       {{10, "6.102.01", est("U", "IDGRUPO", 5)}, {11, "6.102.02", est("U", "IDGRUPO", 6)}},
       {},
       false,
       "( IDNAT=10)",
       10},
      {"contexto sem contraparte: as regras passam",
       {{10, "6.102.01", est("E", "CODETD", "RJ")}, {11, "6.102.02", cf("C", "CODCFO", "C9")}},
       [](TContextoSelecaoNatureza& c) {
         // With nothing to compare against, a rule does not exclude. Nature 10 asks for RJ and
         // nature 11 for customer C9, and both stay, though neither would fit the full context.
         c.Estado.clear();
         c.EstadoMunicipio.clear();
         c.CodMunicipio.clear();
         c.TipoCliente.clear();
         c.CodCfo.clear();
       },
       false,
       "( IDNAT=10 OR  IDNAT=11)",
       0},
      {"cliente: contribuinte não depende",
       {{10, "6.102.01", cf("C", "CODCFO", "C1", "2")},
        {11, "6.102.02", cf("C", "CODCFO", "C2")},
        {12, "6.102.03", cf("C", "CODCFO", "C1", "0")}},
       {},
       false,
       "( IDNAT=10)",
       10},
      {"tipo de cliente do contexto",
       {{10, "6.102.01", cf("T", "CODTCFO", "T1")}, {11, "6.102.02", cf("T", "CODTCFO", "T2")}},
       {},
       false,
       "( IDNAT=10)",
       10},
      {"tipo de cliente lido do cadastro",
       {{10, "6.102.01", cf("T", "CODTCFO", "T1")}, {11, "6.102.02", cf("T", "CODTCFO", "T2")}},
       [](TContextoSelecaoNatureza& c) { c.TipoCliente.clear(); },
       false,
       "( IDNAT=10)",
       10},
      {"filial própria",
       {{10, "6.102.01", cf("M", "CODFILIALCFO", 2)}, {11, "6.102.02", cf("M", "CODFILIALCFO", 3)}},
       [](TContextoSelecaoNatureza& c) {
         // Under the "M" rule CodCfo is read as a branch number: "2" meets CODFILIALCFO 2 and
         // keeps nature 10, while nature 11 asks for branch 3.
         c.TipoCliente.clear();
         c.CodCfo = QStringLiteral("2");
         c.Contribuinte = QStringLiteral("0");
       },
       false,
       "( IDNAT=10)",
       10},
      {"contribuinte do cadastro",
       {{10, "6.102.01", {{QStringLiteral("CONTRIBUINTE"), QStringLiteral("1")}}},
        {11, "6.102.02", {{QStringLiteral("CONTRIBUINTE"), QStringLiteral("0")}}}},
       {},
       false,
       "( IDNAT=10)",
       10},
      {"contribuinte: filial não é verificada",
       {{10, "6.102.01", {{QStringLiteral("CONTRIBUINTE"), QStringLiteral("1")}}},
        {11, "6.102.02", {{QStringLiteral("CONTRIBUINTE"), QStringLiteral("0")}}}},
       [](TContextoSelecaoNatureza& c) { c.CodCfo = QStringLiteral("2"); },
       false,
       "( IDNAT=10 OR  IDNAT=11)",
       0},
      {"produto",
       {{10, "6.102.01", prd("P", "IDPRD", 7)}, {11, "6.102.02", prd("P", "IDPRD", 8)}},
       [](TContextoSelecaoNatureza& c) { c.IdPrd = 7; },
       false,
       "( IDNAT=10)",
       10},
      {"tipo de produto do item",
       {{10, "6.102.01", prd("T", "TIPOPRD", "A")}, {11, "6.102.02", prd("T", "TIPOPRD", "B")}},
       [](TContextoSelecaoNatureza& c) { c.TipoPrd = QStringLiteral("A"); },
       false,
       "( IDNAT=10)",
       10},
      {"tipo de produto lido do cadastro",
       {{10, "6.102.01", prd("T", "TIPOPRD", "A")}, {11, "6.102.02", prd("T", "TIPOPRD", "B")}},
       [](TContextoSelecaoNatureza& c) { c.IdPrd = 7; },
       false,
       "( IDNAT=10)",
       10},
      {"modo 2: todos os níveis, sem regras",
       {{10, "6", {}}, {11, "6.102", {}}, {12, "6.102.01", est("E", "CODETD", "RJ")}},
       modo(u'2'),
       false,
       "( IDNAT=10 OR  IDNAT=11 OR  IDNAT=12)",
       0},
      {"modo 4: empate no maior escore",
       {{10, "6.102.01", junta(est("E", "CODETD", "SP"), cf("T", "CODTCFO", "T1"))},
        {11, "6.102.02", junta(est("E", "CODETD", "SP"), prd("T", "TIPOPRD", "A"))},
        {12, "6.102.03", est("E", "CODETD", "SP")}},
       [](TContextoSelecaoNatureza& c) {
         // Mode 4 keeps the best score only. Natures 10 and 11 match two rules each and 12 matches
         // just the state, so 12 falls out and the tie leaves no single choice.
         c.Modo = u'4';
         c.TipoPrd = QStringLiteral("A");
       },
       false,
       "(IDNAT=10 OR IDNAT=11)",
       0},
      {"níveis superiores, cada um uma vez",
       {{10, "6", {}},
        {11, "6.102", {}},
        {12, "6.102.01", {}},
        {13, "6.102.02", est("E", "CODETD", "RJ")},
        {14, "6.102.03", {}}},
       {},
       true,
       "(IDNAT=11 OR IDNAT=10 OR  IDNAT=12 OR  IDNAT=14)",
       0},
      {"níveis superiores de uma natureza escolhida",
       {{10, "6", {}}, {11, "6.102", {}}, {12, "6.102.01", est("E", "CODETD", "SP")}, {13, "6.102.02", {}}},
       modo(u'4'),
       true,
       "(IDNAT=11 OR IDNAT=10 OR IDNAT=12)",
       0},
      {"abaixo de um código superior",
       {{11, "6.102", {}}, {12, "6.102.01", {}}, {15, "6.103.01", {}}},
       [](TContextoSelecaoNatureza& c) { c.CodNatSuperior1 = QStringLiteral("6.102"); },
       false,
       "( IDNAT=12)",
       12},
      {"uma natureza superior ou outra",
       {{12, "6.102.01", {}}, {13, "6.102.02", {}}, {15, "6.103.01", {}}},
       [](TContextoSelecaoNatureza& c) {
         // The two limits are alternatives: nature 15 enters by its id. The text in
         // CodNatSuperior2 is compared whole, quotes included, and no code lies below it, so 12
         // and 13 stay out.
         c.IdNatSuperior1 = 15;
         c.CodNatSuperior2 = QStringLiteral("6.102' OR '1'='1");
       },
       false,
       "( IDNAT=15)",
       15},
      {"somente ativas, da saída interestadual da filial",
       {{10, "6.102.01", {{QStringLiteral("ATIVO"), 0}}},
        {11, "6.102.02", {}},
        {12, "5.102.01", {}},
        {13, "6.102.03", {{QStringLiteral("CODFILIAL"), 2}}},
        {14, "2.102.01", {}}},
       [](TContextoSelecaoNatureza& c) { c.SomenteAtivas = true; },
       false,
       "( IDNAT=11)",
       11},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    // The cases reuse the ids from 10 on, so the rows of the previous case have to go before the
    // next ones are stored.
    Exec(QStringLiteral("DELETE FROM DNATUREZA"));
    // Without this, a look-up cached in one case could answer for the next.
    LimpaCachesModulo();
    for (const TNatCaso& n : c.Naturezas)
      Natureza(n.IdNat, QString::fromLatin1(n.CodNat), 1, 1, n.Colunas);
    // A new copy for each case, so that an adjustment does not reach the following rows.
    TContextoSelecaoNatureza ctx = Contexto();
    // Calling an empty std::function throws, hence the test.
    if (c.Ajuste)
      c.Ajuste(ctx);
    TSelecionaNaturezas s(ctx);
    EXPECT_EQ(s.Seleciona(nullptr, c.Superiores), QString::fromLatin1(c.Condicao));
    // Read after Seleciona, which is the call that settles it.
    EXPECT_EQ(s.IdNatSelecionada, c.Escolhida);
  }
}

// The product-type table comes from the company's parameters; one outside 1 to 5 refuses
// the rule when the item gives no type.
TEST_P(SelNatDb, ProductTypeTable)
{
  // Type "B" is what product 7 has in CODTB2FAT; in CODTB1FAT it has "A". The nature is therefore
  // selected only if the parameter leads to the second table.
  Natureza(10, QStringLiteral("6.102.01"), 1, 1,
           {{QStringLiteral("FLAGPRD"), QStringLiteral("T")}, {QStringLiteral("TIPOPRD"), QStringLiteral("B")}});
  TContextoSelecaoNatureza c = Contexto();
  // The id is given and TipoPrd stays blank, which forces the type to be read from the product
  // register.
  c.IdPrd = 7;
  const struct {
    // Null does not lead to "B" and selects nothing, "2" reads CODTB2FAT and matches, and "6"
    // names no table.
    QVariant Tabela;
    const char* Condicao;
  } casos[] = {{QVariant(), ""}, {QStringLiteral("2"), "( IDNAT=10)"}, {QStringLiteral("6"), ""}};
  for (const auto& t : casos) {
    Parametros(0, t.Tabela);
    TSelecionaNaturezas s(c);
    EXPECT_EQ(s.Seleciona(nullptr, false), QString::fromLatin1(t.Condicao)) << t.Tabela.toString().toStdString();
  }
  // global natures: the candidates have no branch
  Parametros(1);
  // Also turns the product rule off, so that only the scope decides whether the nature is found.
  Exec(QStringLiteral("UPDATE DNATUREZA SET CODFILIAL = NULL, FLAGPRD = 'N'"));
  // Nature 10 was stored for branch 1. Without a branch it has to be found from branch 2 too.
  c.CodFilial = 2;
  TSelecionaNaturezas g(c);
  EXPECT_EQ(g.Seleciona(nullptr, false), QStringLiteral("( IDNAT=10)"));
}

// TEST_P only defines the tests; they run for the parameters supplied by an instantiation.
QX_INSTANTIATE_DB_TEST(SelNatDb);

}  // namespace
