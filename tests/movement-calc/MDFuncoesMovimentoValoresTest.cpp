/*
 * Runs movement formulas through a tTFormula engine against a small stored sale and compares the
 * numbers, texts and errors they give. The fixture writes the sale, its products and its
 * parameters straight to the database; each test then adjusts rows, runs a list of formula cases
 * and checks the results. Configuration changes go through helpers that also clear the module
 * caches, while changes to a movement the engine has already read need a new engine. Two tests
 * also push their own datasets onto the engine, to check what a calculation leaves behind in them.
 */
#include "../inventory-base/ReferenciaFixture.h"
#include "MDFuncoesMovimento.h"
#include "MDParametros.h"
#include "MDuUtil.h"
#include "MovimentoFixture.h"
#include "db/TField.h"
#include <QtCore/QLocale>

namespace {

using S = QString;

// Company 1 with the whole library and a stored sale 10 of type 2.2.01 with three items:
// item i has product 100 + i, QUANTIDADE i and PRECOUNITARIO 1.5 (values 1.5, 3, 4.5).
class ValoresMovimento : public MovimentoFixture {
protected:
  void Extra() override
  {
    Tabela("TTRBPRD",
           "CODCOLIGADA SMALLINT NOT NULL, IDPRD INTEGER NOT NULL, CODTRB VARCHAR(10) NOT NULL, ALIQUOTA "
           "NUMERIC(15,4), PRIMARY KEY (CODCOLIGADA, IDPRD, CODTRB)");
    Tabela("DTRIBUTO",
           "CODCOLIGADA SMALLINT NOT NULL, CODTRB VARCHAR(10) NOT NULL, ACHARALIQUOTA VARCHAR(1), ALIQUOTA "
           "NUMERIC(15,4), TIPOTRIBFISC VARCHAR(5), PRIMARY KEY (CODCOLIGADA, CODTRB)");
  }
  // Order matters here: the base set-up comes first, the configuration rows are written before the
  // caches are cleared, and the catalogue is registered before the engine that will run its
  // functions is built.
  void SetUp() override
  {
    MovimentoFixture::SetUp();
    Motor.reset();
    // These decimals drive the expected results: 12.345 of tax becomes 12.35 with two, and a
    // quantity of 2.0004 becomes 2.000 with three.
    Exec(S("UPDATE zPAR SET NUMDECTRIBUTOS = 2, NUMDECSALDO = 3, NUMDECPESO = 1, NUMDECCUSTO = 3"));
    Exec(S("INSERT INTO TTMV (CODCOLIGADA, CODTMV) VALUES (1, '2.2.01')"));
    // 'D' counts as -1 and 'A' as +1 in the balance tests. The other balances get no effect here,
    // so they are expected to give 0.
    Exec(
        S("INSERT INTO TITMTMV (CODCOLIGADA, CODTMV, EFEITOSALDOA1, EFEITOSALDOA2, EFEITOSALDOB2) VALUES (1, "
          "'2.2.01', 'D', 'A', 'A')"));
    Exec(S("INSERT INTO TTMVEXT (CODCOLIGADA, CODTMV) VALUES (1, '2.2.01')"));
    // Item 2 is the only one of type 'S', which puts it in the service totals and leaves items 1
    // and 3 (1.5 + 4.5 = 6) for the product total. The 50 in DEDUCAOIRRF halves the service base.
    for (int i = 1; i <= 3; ++i)
      Exec(S("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, TIPO, CODUNDCONTROLE, PRECO1, PRECO3, DEDUCAOIRRF) "
             "VALUES (1, :1, :2, :3, 'UN', 2.5, 3.456, 50)"),
           {100 + i, S("01.%1").arg(i), i == 2 ? S("S") : S("P")});
    LimpaCachesModulo();
    RegistraCatalogoMovimento(FuncoesFormula());
    Motor = std::make_unique<tTFormula>(Main->DatabaseName, QStringLiteral("T"), 1);
    FormulaCorrente = Motor.get();
    // Reabre repeats these two settings; change them in both places, or results will differ
    // between the first engine and a reopened one.
    Motor->RaiseOnTextResult = false;
    Motor->Decimals = 6;
    SetColigadaContexto(1);
    Movimento(10, 3);
  }
  void TearDown() override
  {
    // FormulaCorrente is a bare pointer to the engine Motor owns, so it is cleared before the base
    // class tears anything down.
    FormulaCorrente = nullptr;
    MovimentoFixture::TearDown();
  }
  // Creates the table only when it is missing, so it can be called whether or not the schema
  // already has it. Names and columns are pasted into the statement because identifiers cannot be
  // bound.
  void Tabela(const char* Nome, const char* Colunas)
  {
    if (!ExisteTabela(Db, QString::fromLatin1(Nome)))
      Exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(QLatin1String(Nome), QLatin1String(Colunas)));
  }
  // A new engine: the next run reads the stored movement again.
  void Reabre()
  {
    // Assigning to Motor below destroys the old engine; clearing the pointer first keeps
    // FormulaCorrente from pointing at it in the meantime.
    FormulaCorrente = nullptr;
    Motor = std::make_unique<tTFormula>(Main->DatabaseName, QStringLiteral("T"), 1);
    FormulaCorrente = Motor.get();
    Motor->RaiseOnTextResult = false;
    Motor->Decimals = 6;
  }
  // "A" rounds and "T" truncates: 12.345 to two decimals gives 12.35 or 12.34. The cache is
  // cleared so that the next formula sees the new mode; the engine itself can stay.
  void Modo(const char* ArredOuTrunca)
  {
    Exec(S("UPDATE zPAR SET ARREDOUTRUNCA = :1 WHERE CODCOLIGADA = 1"), {S(ArredOuTrunca)});
    LimpaCachesModulo();
  }
  // Changes one column of the movement type's configuration. Only the value is bound; table and
  // column are pasted in, so pass literals.
  void Tipo(const char* Tabela, const char* Coluna, const QVariant& Valor)
  {
    Exec(S("UPDATE %1 SET %2 = :1 WHERE CODTMV = '2.2.01'").arg(QLatin1String(Tabela), QLatin1String(Coluna)), {Valor});
    LimpaCachesModulo();
  }
  // The key list carries movement 10, the item and its product 100 + Item, matching the rows SetUp
  // stores. Exceptions from the engine pass through to the caller, which Falha relies on.
  TValorFormula Roda(const QString& Texto, int Item)
  {
    TValorFormula v;
    Motor->ExecuteText(Texto, {10, Item, 100 + Item, 0, 0, 0, 1, QStringLiteral("01"), QVariant(), QVariant()}, v);
    return v;
  }
  double Numero(const QString& Texto, int Item = 1)
  {
    // A result of another type is reported but does not stop the test; the comparison in Confere
    // then goes on with whatever number the value holds.
    const TValorFormula v = Roda(Texto, Item);
    EXPECT_EQ(v.Tipo, tvfNumero) << Texto.toStdString();
    return v.Numero;
  }
  // Gives the message of the exception raised on item 1, or an empty string when the formula ran
  // without one.
  QString Falha(const QString& Texto)
  {
    try {
      Roda(Texto, 1);
    } catch (const Exception& E) {
      return E.Message();
    }
    return QString();
  }
  struct Caso {
    const char* Formula;
    int Item;
    double Esperado;
  };
  // Cases run in order on the same engine, so an earlier case may already have made it read the
  // movement. The trace names the formula and item, since a failure would otherwise point only to
  // this shared line.
  void Confere(std::initializer_list<Caso> Casos)
  {
    for (const Caso& c : Casos) {
      SCOPED_TRACE(std::string(c.Formula) + " item " + std::to_string(c.Item));
      EXPECT_NEAR(Numero(S(c.Formula), c.Item), c.Esperado, 1e-9);
    }
  }
  // Item 0 stores a tax of the movement itself, read by MAQ, MBC, MVT and VTM; items 1 to 3 store
  // taxes of that item.
  void Tributo(int Item, const char* Cod, double Base, double Aliquota, double Valor)
  {
    Exec(S("INSERT INTO TTRBMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODTRB, BASEDECALCULO, ALIQUOTA, VALOR) VALUES (1, "
           "10, :1, :2, :3, :4, :5)"),
         {Item, S(Cod), Base, Aliquota, Valor});
  }
};

TEST_P(ValoresMovimento, TaxesOfTheItemAndOfTheMovementRoundByTheirDecimals)
{
  Tributo(1, "ICMS", 100.555, 12.345, 12.345);
  Tributo(2, "ICMS", 50, 12, 6);
  Tributo(1, "IPI", 40, 10, 4);
  Tributo(3, "IPI", 20, 10, 2);
  Tributo(0, "ISS", 9, 5, 0.45);
  Tributo(0, "PIS", 9, 1.65, 0.1485);
  Exec(S("INSERT INTO ZMOVRESUMOTRBIT (CODCOLIGADA, IDMOV, CODTRB, VALOR) VALUES (1, 10, 'ICMS', 18.346)"));
  Modo("A");
  Confere({
      {"LAQ('ICMS')", 1, 12.35},
      {"LBC('ICMS')", 1, 100.56},
      {"LVL('ICMS')", 1, 12.35},
      {"LVL('ICMS')", 2, 6},
      {"LVL('ICMS')", 3, 0},
      {"LVL('COFINS')", 1, 0},
      {"MAQ('ISS')", 1, 5},
      {"MBC('ISS')", 1, 9},
      {"MVT('PIS')", 1, 0.15},
      {"MVT('ICMS')", 1, 0},
      {"VTM", 1, 0.6},
      {"VLT('ICMS')", 1, 18.35},
      // sums over the items: 12.35 + 6 + 4 + 2
      {"VTN", 2, 24.35},
      {"LBT('ICMS')", 3, 150.56},
      // item 1: 12.35 - 4; item 2: 6; item 3 has no ICMS: nothing
      {"VLTST('ICMS', 'IPI')", 1, 14.35},
  });
  // Truncation also applies to each item before the sum: VLTST gives 12.34 - 4 + 6 = 14.34, and
  // LBT gives 100.55 + 50 = 150.55.
  Modo("T");
  Confere({
      {"LAQ('ICMS')", 1, 12.34},
      {"LBC('ICMS')", 1, 100.55},
      {"MVT('PIS')", 1, 0.14},
      {"LBT('ICMS')", 1, 150.55},
      {"VLTST('ICMS', 'IPI')", 2, 14.34},
  });
}

// The weights keep the parts of each result apart. On item 2, LBT gives 60, so the result is 60000
// + 200 + 2; a walk that left the cursor on item 3 would end in 303 instead of 202.
TEST_P(ValoresMovimento, SumsOverItemsLeaveTheItemAndItsTaxesWhereTheyWere)
{
  Tributo(1, "ICMS", 10, 10, 1);
  Tributo(2, "ICMS", 20, 10, 2);
  Tributo(3, "ICMS", 30, 10, 3);
  // after each sum the same formula still reads the item it runs on and its tax
  Confere({
      {"LBT('ICMS') * 1000 + KQT * 100 + LVL('ICMS')", 2, 60000 + 200 + 2},
      {"VLTST('ICMS', 'X') * 1000 + KQT * 100 + LVL('ICMS')", 2, 6000 + 200 + 2},
      {"VTN * 1000 + KQT * 100 + LVL('ICMS')", 1, 6000 + 100 + 1},
      {"TVIM('QUANTIDADE') * 1000 + KQT", 3, 6000 + 3},
      {"MVP * 1000 + KQT", 2, 6000 + 2},
  });

  // a caller's datasets: the item cursor and the tax filter come back
  auto mov = Cabecalho(10);
  auto itens = Itens(10);
  auto trb = OpenSQLQuery(S("SELECT * FROM TTRBMOV WHERE CODCOLIGADA = 1 AND IDMOV = 10 ORDER BY NSEQITMMOV"), {});
  // The filter leaves one visible row, yet LBT must still add the bases of the three items, 10 +
  // 20 + 30 = 60, and then put the filter back.
  trb->SetFilter(S("NSEQITMMOV = 2"));
  trb->SetFiltered(true);
  Motor->EmpilhaDataSets(mov.get(), itens.get(), nullptr, trb.get(), nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  // Moves to item 2, so a cursor put back on the first or last item would be noticed.
  itens->Next();
  Formula(S("SOMA"), S("LBT('ICMS')"));
  EXPECT_DOUBLE_EQ(CalculaFormula(S("SOMA"), itens.get(), 2), 60);
  EXPECT_EQ(itens->FieldByName(S("NSEQITMMOV"))->AsInteger(), 2);
  EXPECT_EQ(trb->Filter(), S("NSEQITMMOV = 2"));
  EXPECT_TRUE(trb->Filtered());
  EXPECT_EQ(trb->RecordCount(), 1);
  // The engine was given bare pointers to these local datasets, so they must be popped before the
  // end of the scope destroys them.
  Motor->DesempilhaDataSets();
}

// 'I' and 'M' look at the taxes configured for the movement type, 'P' at those of the item's
// product. That is why 'P' gives 1 on item 1 and 0 on item 3, whose product 103 has no row.
TEST_P(ValoresMovimento, TaxConfigurationIsLookedUpWithTheCodeBound)
{
  Exec(
      S("INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB) VALUES (1, '2.2.01', "
        "'I', 1, 'ICMS')"));
  Exec(S("INSERT INTO TTRBPRD (CODCOLIGADA, IDPRD, CODTRB, ALIQUOTA) VALUES (1, 101, 'ICMS', 17.5)"));
  Exec(S("INSERT INTO TTRBPRD (CODCOLIGADA, IDPRD, CODTRB) VALUES (1, 102, 'ICMS')"));
  Confere({
      {"EXISTETRIBUTO('ICMS', 'I')", 1, 1},
      {"EXISTETRIBUTO('ICMS', 'item')", 1, 1},
      {"EXISTETRIBUTO('ICMS', 'M')", 1, 0},
      {"EXISTETRIBUTO('ICMS', 'P')", 1, 1},
      {"EXISTETRIBUTO('ICMS', 'P')", 3, 0},
      {"EXISTETRIBUTO('ICMS', 'X')", 1, 0},
      // a code that would widen a pasted statement is only a code
      {"EXISTETRIBUTO('X OR 1=1', 'I')", 1, 0},
      {"ALIQITMPPROD('ICMS')", 1, 17.5},
      // no rate, no row
      {"ALIQITMPPROD('ICMS')", 2, 0},
      {"ALIQITMPPROD('IPI')", 1, 0},
  });
  // A blank code is an error, unlike an unknown one such as 'IPI', which gives 0.
  EXPECT_EQ(Falha(S("ALIQITMPPROD('')")), S("Parâmetro contendo código do tributo deve ser preenchido!"));
}

TEST_P(ValoresMovimento, HeaderAndItemValues)
{
  Exec(S("UPDATE TMOV SET VALORBRUTO = 10.005, PERCENTUALDESP = 2.345, VALORFRETE = 7.1 WHERE IDMOV = 10"));
  // The stored values have more digits than the parameters allow, so each function has to cut them
  // itself. Multiplying the raw 2.0004 by 1.2345 would give 2.47, while VLRITEM must give 2.46
  // from the already rounded factors.
  Exec(
      S("UPDATE TITMMOV SET QUANTIDADE = 2.0004, PRECOUNITARIO = 1.2345, PRECOTABELA = 9.999, VALORDESC = 1, "
        "VALORDESP = 2, VALOROPFRM1 = 0.5, VALOROPFRM2 = 0.25, PERCENTUALDESC = 3.333, VALORFINPEDIDO = 1.2346 WHERE "
        "IDMOV = 10 AND NSEQITMMOV = 1"));
  Tipo("TTMVEXT", "USAVALOROPFRM1", 1);
  Tipo("TTMVEXT", "USAVALOROPFRM2", 2);
  Modo("A");
  Confere({
      {"MVB", 1, 10.01},
      {"MZP", 1, 2.35},
      {"MFR", 1, 7.1},
      {"MDT", 1, 0},
      {"KQT", 1, 2.0},
      {"KPU", 1, 1.23},
      {"KPT", 1, 10},
      {"KDP", 1, 3.33},
      {"KCC", 1, 1.235},
      // 2.000 * 1.23, to the price's decimals
      {"VLRITEM", 1, 2.46},
      // operational value 1 is a discount, value 2 an expense
      {"KDE", 1, 1.5},
      {"KDS", 1, 2.25},
      {"PRE(1)", 1, 2.5},
      {"PRE(3)", 1, 3.46},
      {"PRE(1.5)", 1, 0},
      {"PRE(6)", 1, 0},
      {"QTDITENSMOV", 2, 3},
      {"ARREDVALOR(2.345, 2)", 1, 2.35},
      {"TRUNCVALOR(2.349, 2)", 1, 2.34},
  });
  // ARREDVALOR rounds by its own rule and stays at 2.35 in this mode, while MZP drops from 2.35 to
  // 2.34.
  Modo("T");
  Confere({{"MZP", 1, 2.34}, {"MVB", 1, 10}, {"ARREDVALOR(2.345, 2)", 1, 2.35}});
  // Operational value 1 moves from discount to expense: KDE falls to 1 and KDS becomes 2 + 0.5 +
  // 0.25 = 2.75.
  Tipo("TTMVEXT", "USAVALOROPFRM1", 2);
  Confere({{"KDE", 1, 1}, {"KDS", 1, 2.75}});
  // the formatted price: Brazilian separators whatever the process's locale
  Exec(S("UPDATE TITMMOV SET PRECOUNITARIO = 1234.5 WHERE IDMOV = 10 AND NSEQITMMOV = 2"));
  // The engine has already read the movement, so without a new one the changed price might not be
  // seen.
  Reabre();
  const QLocale antes;
  // Under this locale the default format would be 1,234.50. The previous locale is put back before
  // the assertion, which could leave the test early and affect later ones.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  const TValorFormula kpuf = Roda(S("KPUF"), 2);
  QLocale::setDefault(antes);
  ASSERT_EQ(kpuf.Tipo, tvfTexto);
  EXPECT_EQ(TextoDoValor(kpuf), S("R$ 1.234,50"));
  // the price field shows the price's decimals
  auto mov = Cabecalho(10);
  auto itens = Itens(10);
  Motor->EmpilhaDataSets(mov.get(), itens.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  Formula(S("PU"), S("KPU"));
  // Only the side effect matters here: running KPU sets the display format of the caller's
  // PRECOUNITARIO field.
  CalculaFormula(S("PU"), itens.get(), 4);
  EXPECT_EQ(itens->FieldByName(S("PRECOUNITARIO"))->DisplayFormat, S("#,##0.00"));
  Motor->DesempilhaDataSets();
}

// KQN is the item's quantity signed by the effect on the balance. A fractional number is
// truncated: 2.7 means balance 2 and gives 3 on item 3, where rounding would pick balance 3,
// without effect, and give 0. EFF reads the B effects, of which only the second is set.
TEST_P(ValoresMovimento, BalanceEffectsTakeOnlyBalancesOneToTen)
{
  Confere({
      {"KQN(1)", 2, -2},
      {"KQN(2)", 2, 2},
      {"KQN(2.7)", 3, 3},
      {"KQN(3)", 2, 0},
      {"KQN(11)", 2, 0},
      {"KQN(0)", 2, 0},
      {"KQN(-1)", 2, 0},
      {"EFI(1)", 1, -1},
      {"EFI(2)", 1, 1},
      {"EFF(2)", 1, 1},
      {"EFF(1)", 1, 0},
  });
}

TEST_P(ValoresMovimento, ServiceAndProductTotals)
{
  // item 2 is the service: 2 x 10 - 3 discount
  Exec(S("UPDATE TITMMOV SET PRECOUNITARIO = 10, VALORDESC = 3, VALOROPFRM1 = 1 WHERE IDMOV = 10 AND NSEQITMMOV = 2"));
  // VALOROPFRM1 is stored but not yet configured as a discount, so it does not count: 20 - 3 = 17,
  // and half of that is the base of 8.5.
  Confere({{"MVS", 1, 17}, {"MVP", 1, 6}, {"MBS", 1, 8.5}});
  // Now the operational value is a discount too: 20 - 3 - 1 = 16, with a base of 8.
  Tipo("TTMVEXT", "USAVALOROPFRM1", 1);
  Confere({{"MVS", 1, 16}, {"MBS", 1, 8}});
}

TEST_P(ValoresMovimento, UnitConversionOfTheItem)
{
  Exec(S("INSERT INTO TUND (CODUND, FATORCONVERSAO) VALUES ('CX', 12)"));
  Exec(S("INSERT INTO TUND (CODUND, FATORCONVERSAO) VALUES ('UN', 1)"));
  Exec(S("UPDATE TITMMOV SET CODUND = 'UN' WHERE NSEQITMMOV = 1"));
  Exec(S("UPDATE TITMMOV SET CODUND = 'CX' WHERE NSEQITMMOV = 2"));
  // The factor follows the unit on the item, not the product's control unit, which is 'UN' for
  // both.
  Confere({{"FATCONV", 1, 1}, {"FATCONV", 2, 12}});
}

TEST_P(ValoresMovimento, ShareOfAHeaderValueGivesTheRemainderToTheLastItem)
{
  // Each item is worth 1 out of a gross value of 3, so freight of 10 gives 3.33 to items 1 and 2,
  // and the last takes 10 - 6.66 = 3.34. The shares therefore add up to the header value exactly.
  Exec(S("UPDATE TITMMOV SET QUANTIDADE = 1, PRECOUNITARIO = 1 WHERE IDMOV = 10"));
  Exec(S("UPDATE TMOV SET VALORFRETE = 10, VALORSEGURO = 1, VALORBRUTOINTERNO = 3 WHERE IDMOV = 10"));
  Confere({
      {"RATEIOVALORMOV('VALORFRETE')", 1, 3.33},
      {"RATEIOVALORMOV('VALORFRETE')", 2, 3.33},
      {"RATEIOVALORMOV('VALORFRETE')", 3, 3.34},
      {"RATEIOVALORMOVARRED('VALORFRETE', 1)", 1, 3.3},
      {"RATEIOVALORMOVARRED('VALORFRETE', 1)", 3, 3.4},
      {"RATEIOVALORMOV('VALORSEGURO')", 1, 0.33},
      {"RATEIOVALORMOV('VALORSEGURO')", 3, 0.34},
      // the last item's share after the walk: the formula still reads its own item
      {"RATEIOVALORMOV('VALORFRETE') * 10 + KQT", 3, 34.4},
  });
  Exec(S("UPDATE TMOV SET VALORSEGURO = 2 WHERE IDMOV = 10"));
  Reabre();
  Modo("T");
  // 0.666 truncated twice, the rest to the last
  Confere({{"RATEIOVALORMOV('VALORSEGURO')", 1, 0.66}, {"RATEIOVALORMOV('VALORSEGURO')", 3, 0.68}});
  // With no gross value to divide by, even the last item gets 0 rather than the whole freight as
  // its remainder.
  Exec(S("UPDATE TMOV SET VALORBRUTOINTERNO = 0 WHERE IDMOV = 10"));
  Reabre();
  Confere({{"RATEIOVALORMOV('VALORFRETE')", 1, 0}, {"RATEIOVALORMOV('VALORFRETE')", 3, 0}});
  // An unknown header field raises an error, whereas the conditional shares in the next test give
  // 0 for an unknown column.
  EXPECT_FALSE(Falha(S("RATEIOVALORMOV('NAOEXISTE')")).isEmpty());
}

TEST_P(ValoresMovimento, ShareWithinAGroupOfItems)
{
  // item values 10, 30 and 60 in groups A, B and C
  const char* linhas[] = {
      "UPDATE TITMMOV SET QUANTIDADE = 1, PRECOUNITARIO = 10, CODTB1FAT = 'A' WHERE NSEQITMMOV = 1",
      "UPDATE TITMMOV SET QUANTIDADE = 3, PRECOUNITARIO = 10, CODTB1FAT = 'B' WHERE NSEQITMMOV = 2",
      "UPDATE TITMMOV SET QUANTIDADE = 6, PRECOUNITARIO = 10, CODTB1FAT = 'C' WHERE NSEQITMMOV = 3",
      "UPDATE TPRD SET CODTB2FAT = 'X' WHERE IDPRD IN (101, 103)",
  };
  for (const char* l : linhas)
    Exec(S(l));
  // The share is taken over the matching items only: 'A;B' totals 40, so item 1 gets 100 x 10 / 40
  // = 25. For the products, 'X' totals 70 and 7 splits into 1 and 6. A space separates codes as
  // well as a semicolon, and a group with no items gives 0.
  Confere({
      {"RATEIOCONDITM(100, 'CODTB1FAT', 'A;B')", 1, 25},
      {"RATEIOCONDITM(100, 'CODTB1FAT', 'A;B')", 2, 75},
      {"RATEIOCONDITM(100, 'CODTB1FAT', 'A;B')", 3, 0},
      {"RATEIOCONDITM(100, 'CODTB1FAT', 'A B')", 1, 25},
      {"RATEIOCONDITM(100, 'CODTB1FAT', 'Z')", 1, 0},
      {"RATEIOCONDPRD(7, 'CODTB2FAT', 'X')", 1, 1},
      {"RATEIOCONDPRD(7, 'CODTB2FAT', 'X')", 3, 6},
      {"RATEIOCONDPRD(7, 'CODTB2FAT', 'X')", 2, 0},
      // columns that are not the table's give 0 and reach no statement
      {"RATEIOCONDPRD(7, 'CODTB2FAT FROM TPRD --', 'X')", 1, 0},
      {"RATEIOCONDITM(100, 'NAOEXISTE', 'A')", 1, 0},
      {"RATEIOCONDITM(100, 'CODTB1FAT', 'A;B') * 10 + KQT", 2, 753},
  });
}

TEST_P(ValoresMovimento, CostCentreSumsAndCommissions)
{
  const char* linhas[] = {
      "INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, CODREDUZIDO, NOME, CODCLASSIFICA) VALUES (1, '01', '01', "
      "'Serraria', 'P')",
      "INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, CODREDUZIDO, NOME, CODCLASSIFICA) VALUES (1, '02', '02', 'Vendas', "
      "'V')",
      "INSERT INTO TMOVRATCCU (CODCOLIGADA, IDMOV, IDMOVRATCCU, CODCCUSTO, VALOR) VALUES (1, 10, 1, '01', 30.25)",
      "INSERT INTO TMOVRATCCU (CODCOLIGADA, IDMOV, IDMOVRATCCU, CODCCUSTO, VALOR) VALUES (1, 10, 2, '02', 69.75)",
      "INSERT INTO TITMMOVRATCCU (CODCOLIGADA, IDMOV, NSEQITMMOV, IDMOVRATCCU, CODCCUSTO, VALOR) VALUES (1, 10, 2, 1, "
      "'02', 4.5)",
      "UPDATE TMOV SET CODTB1FAT = 'M1', CODTB2FAT = 'M2' WHERE IDMOV = 10",
      "UPDATE TITMMOV SET CODTB2FAT = 'I2' WHERE IDMOV = 10",
      "INSERT INTO TTB1 (CODCOLIGADA, CODTB1FAT, COMISSAO) VALUES (1, 'M1', 2.5)",
      "INSERT INTO TTB2 (CODCOLIGADA, CODTB2FAT, COMISSAO) VALUES (1, 'M2', 3)",
      "INSERT INTO TTB2 (CODCOLIGADA, CODTB2FAT, COMISSAO) VALUES (1, 'I2', 4.25)",
  };
  for (const char* l : linhas)
    Exec(S(l));
  // The class comes from the cost centre, so 'P' picks only the 30.25 of centre '01'.
  // COMISSAOTABNMOV(2) uses the item's code 'I2', not the header's 'M2'; table numbers 0 and 6
  // give 0.
  Confere({
      {"SOMARATCCU('')", 1, 100},
      {"SOMARATCCU('P')", 1, 30.25},
      {"SOMARATCCU('Q')", 1, 0},
      {"SOMAITMRATCCU('')", 2, 4.5},
      {"SOMAITMRATCCU('')", 1, 0},
      {"QPC", 1, 2.5},
      {"COMISSAOTABNMOV(2)", 1, 4.25},
      {"COMISSAOTABNMOV(1)", 1, 0},
      {"COMISSAOTABNMOV(6)", 1, 0},
      {"COMISSAOTABNMOV(0)", 1, 0},
  });
  // With this flag set, the code comes from the header: 'M2' gives 3 in place of the item's 4.25.
  Tipo("TTMV", "EDICAOTB2FATMOV", 1);
  Confere({{"COMISSAOTABNMOV(2)", 1, 3}});
}

TEST_P(ValoresMovimento, PaymentBalanceLeavesOutKindSix)
{
  const char* linhas[] = {
      "INSERT INTO TFORMAPAGTO (CODCOLIGADA, IDFORMAPAGTO, TIPOFORMAPAGTO) VALUES (1, 1, 1)",
      "INSERT INTO TFORMAPAGTO (CODCOLIGADA, IDFORMAPAGTO, TIPOFORMAPAGTO) VALUES (1, 6, 6)",
      "INSERT INTO TPAGTO (CODCOLIGADA, IDSEQPAGTO, IDFORMAPAGTO, VALOR, DEBITOCREDITO) VALUES (1, 1, 1, 50, 'C')",
      "INSERT INTO TPAGTO (CODCOLIGADA, IDSEQPAGTO, IDFORMAPAGTO, VALOR, DEBITOCREDITO) VALUES (1, 2, 1, 20, 'D')",
      "INSERT INTO TPAGTO (CODCOLIGADA, IDSEQPAGTO, IDFORMAPAGTO, VALOR, DEBITOCREDITO) VALUES (1, 3, 6, 99, 'C')",
      "INSERT INTO TMOVPAGTO (CODCOLIGADA, IDMOV, IDSEQPAGTO) VALUES (1, 10, 1)",
      "INSERT INTO TMOVPAGTO (CODCOLIGADA, IDMOV, IDSEQPAGTO) VALUES (1, 10, 2)",
      "INSERT INTO TMOVPAGTO (CODCOLIGADA, IDMOV, IDSEQPAGTO) VALUES (1, 10, 3)",
  };
  for (const char* l : linhas)
    Exec(S(l));
  // Credits add and debits subtract: 50 - 20 = 30. Counting the 99 of kind 6 would give 129.
  Confere({{"VRP", 1, 30}});
}

}  // namespace

// GoogleTest runs TEST_P bodies only for an instantiated suite, so the tests above depend on this
// line.
QX_INSTANTIATE_DB_TEST(ValoresMovimento);
