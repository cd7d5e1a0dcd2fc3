/*
 * Runs formula texts through the calculation engine for functions that follow links from one
 * movement to others: source and destination orders, advances, split orders, production
 * structures, turnover and serial numbers. SetUp stores a small web of movements, registers the
 * movement functions and has Reabre build an engine over them; Texto and Numero send a formula to
 * that engine through Roda. FormulaCorrente points into Motor, so it is cleared before an engine
 * is replaced or torn down. After changing rows that earlier formulas used, the tests call Reabre
 * before evaluating again.
 */
#include "MDFuncoesMovimento.h"
#include "MDParametros.h"
#include "MovimentoFixture.h"
#include "QXSDates.h"

namespace {

using S = QString;

// Movements of company 1: invoice 20 (net 90) billed from orders 21 ("P") and 22 ("Q");
// order 21 took an advance through order 30 (net 200, entries of 30 and 70 in "ADI",
// which issues receipts); order 23 was split from order 22, which is still open.
// Product 501 stands in the invoice's three items and in the orders' items.
class RelacoesMovimento : public MovimentoFixture {
protected:
  // Goes through Tabela, so these column lists apply just where the schema lacks the table.
  void Extra() override
  {
    Tabela("TMOVRELAC",
           "CODCOLORIGEM SMALLINT NOT NULL, IDMOVORIGEM INTEGER NOT NULL, CODCOLDESTINO SMALLINT NOT "
           "NULL, IDMOVDESTINO INTEGER NOT NULL, TIPORELAC VARCHAR(1), PRIMARY KEY (CODCOLORIGEM, "
           "IDMOVORIGEM, CODCOLDESTINO, IDMOVDESTINO)");
    Tabela("FLAN",
           "CODCOLIGADA SMALLINT NOT NULL, IDLAN INTEGER NOT NULL, IDMOV INTEGER, VALORORIGINAL NUMERIC(15,4), "
           "DATAEMISSAO DATE, CODTB2PCN VARCHAR(25), NFOUDUP SMALLINT, PRIMARY KEY (CODCOLIGADA, IDLAN)");
    Tabela("TITMCNT",
           "CODCOLIGADA SMALLINT NOT NULL, IDCNT INTEGER NOT NULL, NSEQITMCNT INTEGER NOT NULL, QUANTIDADE "
           "NUMERIC(15,4), CODTIP VARCHAR(10), NUMEROSERIE VARCHAR(30), PRIMARY KEY (CODCOLIGADA, IDCNT, "
           "NSEQITMCNT)");
    Tabela("KPROCESSOPRODUCAO",
           "CODCOLIGADA SMALLINT NOT NULL, CODESTRUTURA VARCHAR(20) NOT NULL, SEQUENCIA INTEGER "
           "NOT NULL, CODCENTRO VARCHAR(20), PRIMARY KEY (CODCOLIGADA, CODESTRUTURA, SEQUENCIA)");
  }
  // The order counts: the functions are registered before Reabre constructs the engine that is to
  // find them, and the headers exist before the UPDATE statements fill them in.
  void SetUp() override
  {
    MovimentoFixture::SetUp();
    Motor.reset();
    RegistraCatalogoMovimento(FuncoesFormula());
    Reabre();
    SetColigadaContexto(1);
    Exec(S("INSERT INTO TTMV (CODCOLIGADA, CODTMV) VALUES (1, '2.2.01')"));
    Exec(S("INSERT INTO TITMTMV (CODCOLIGADA, CODTMV, AFETAGIROPROD) VALUES (1, '2.2.01', 'S')"));
    for (int id : {20, 21, 22, 23, 30})
      Movimento(id, 0);
    // Has no WHERE and closes all the movements, so it must come before the statement that sets
    // order 22 back to 'A'.
    Exec(S("UPDATE TMOV SET SERIE = 'A', STATUS = 'F'"));
    // The invoice names order 21 in its own header, apart from the TMOVRELAC rows stored below.
    Exec(S("UPDATE TMOV SET VALORLIQUIDO = 90, IDMOVRELAC = 21 WHERE IDMOV = 20"));
    Exec(S("UPDATE TMOV SET VALORLIQUIDO = 200 WHERE IDMOV = 30"));
    Exec(S("UPDATE TMOV SET STATUS = 'A' WHERE IDMOV = 22"));
    Exec(S("UPDATE TMOV SET IDMOVPEDDESDOBRADO = 22 WHERE IDMOV = 23"));
    // The link from 22 is stored before the one from 21, so a reader that took links in insertion
    // order would give 22 where the tests expect 21.
    Relacao(22, 20, "Q");
    Relacao(21, 20, "P");
    Relacao(30, 21, "D");
    Item(20, 1, 501, 1, 0);
    Item(20, 2, 501, 1, 0);
    Item(20, 3, 501, 1, 0);
    Item(21, 1, 501, 1, 0);
    Item(22, 1, 501, 2, 0);
    // Five ordered and two still to receive means three received; order 22 has two ordered and
    // none outstanding, so two received. The split-chain test adds these up to 5.
    Item(23, 1, 501, 5, 2);
    Exec(S("INSERT INTO FTB2 (CODCOLIGADA, CODTB2PCN, EMITERECIBOAD) VALUES (1, 'ADI', 1)"));
    // IDLAN order and date order disagree: entry 1 (70) is dated February and entry 2 (30)
    // January. The share tests expect the entry of 30 at position 1, which IDLAN order would not
    // give.
    Exec(S("INSERT INTO FLAN (CODCOLIGADA, IDLAN, IDMOV, VALORORIGINAL, DATAEMISSAO, CODTB2PCN, NFOUDUP) VALUES (1, 1, "
           "30, 70, :1, 'ADI', 2)"),
         {QDate(2024, 2, 1)});
    Exec(S("INSERT INTO FLAN (CODCOLIGADA, IDLAN, IDMOV, VALORORIGINAL, DATAEMISSAO, CODTB2PCN, NFOUDUP) VALUES (1, 2, "
           "30, 30, :1, 'ADI', 2)"),
         {QDate(2024, 1, 1)});
  }
  // FormulaCorrente is a bare pointer to the engine that Motor owns; it is cleared first so it
  // cannot dangle while the base fixture tears down.
  void TearDown() override
  {
    FormulaCorrente = nullptr;
    MovimentoFixture::TearDown();
  }
  void Tabela(const char* Nome, const char* Colunas)
  {
    if (!ExisteTabela(Db, QString::fromLatin1(Nome)))
      Exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(QLatin1String(Nome), QLatin1String(Colunas)));
  }
  // Replaces the engine, so nothing the old one held can enter the next result. The assignment to
  // Motor destroys the old engine, hence FormulaCorrente is null until the new one is in place.
  void Reabre()
  {
    FormulaCorrente = nullptr;
    Motor = std::make_unique<tTFormula>(Main->DatabaseName, QStringLiteral("T"), 1);
    FormulaCorrente = Motor.get();
    Motor->RaiseOnTextResult = false;
    Motor->Decimals = 6;
  }
  // Origem is the movement that came first: Relacao(21, 20, "P") says that order 21 was billed
  // into invoice 20. Both ends belong to company 1.
  void Relacao(int Origem, int Destino, const char* Tipo)
  {
    Exec(S("INSERT INTO TMOVRELAC (CODCOLORIGEM, IDMOVORIGEM, CODCOLDESTINO, IDMOVDESTINO, TIPORELAC) VALUES (1, :1, "
           "1, :2, :3)"),
         {Origem, Destino, S(Tipo)});
  }
  // Seq goes into both NSEQITMMOV and NUMEROSEQUENCIAL, and the unit price is fixed at 1. The
  // movement's header must have been stored by Movimento for the item to belong to anything.
  void Item(int IdMov, int Seq, int IdPrd, double Quantidade, double AReceber)
  {
    Exec(S("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, "
           "QUANTIDADEARECEBER, PRECOUNITARIO) VALUES (1, :1, :2, :3, :4, :5, :6, 1)"),
         {IdMov, Seq, Seq, IdPrd, Quantidade, AReceber});
  }
  // The context is positional: movement, item and product, then values fixed for these tests.
  // Nothing ties IdPrd to the item given; the PEC checks use item 1 of movement 20 with three
  // different products.
  TValorFormula Roda(const QString& Texto, int IdMov, int Item, int IdPrd)
  {
    TValorFormula v;
    Motor->ExecuteText(Texto, {IdMov, Item, IdPrd, 0, 0, 0, 1, S("01"), QVariant(), QVariant()}, v);
    return v;
  }
  // Folds the result's kind into the string, so one table of cases can check kind and value
  // together: a text comes back as it is, the number 0 as "#0" and a date as "@data". An empty
  // text and a zero therefore stay distinct.
  QString Texto(const char* F, int IdMov, int Item = 1, int IdPrd = 501)
  {
    const TValorFormula v = Roda(S(F), IdMov, Item, IdPrd);
    return v.Tipo == tvfTexto ? TextoDoValor(v) : v.Tipo == tvfNumero ? S("#%1").arg(v.Numero) : S("@data");
  }
  // A wrong kind is recorded as a failure but does not stop the test; the number is still returned
  // and compared.
  double Numero(const char* F, int IdMov, int Item = 1, int IdPrd = 501)
  {
    const TValorFormula v = Roda(S(F), IdMov, Item, IdPrd);
    EXPECT_EQ(v.Tipo, tvfNumero) << F;
    return v.Numero;
  }
};

TEST_P(RelacoesMovimento, ColumnsOfRelatedOrdersAndTheAdvanceShares)
{
  // Esperado uses the notation of Texto. Order 21 has no related movement, so the letter decides:
  // 'S' gives an empty text and 'V' the number 0. TABMOVPEDDIST goes back two links from the
  // invoice, 20 to 21 to 30.
  struct Caso {
    const char* Formula;
    int IdMov;
    const char* Esperado;
  } casos[] = {
      {"TABMOVRELAC('NUMEROMOV', 'S')", 20, "21"},
      {"TABMOVRELAC('NUMEROMOV', 'S')", 21, ""},
      {"TABMOVRELAC('VALORBRUTO', 'V')", 21, "#0"},
      // the order of the lower IDMOV of the two billed into the invoice
      {"TABMOVRELACPED('NUMEROMOV', 'S')", 20, "21"},
      {"TABMOVDESTINO('NUMEROMOV', 'S')", 22, "20"},
      {"TABMOVPEDDESDOBRADO('NUMEROMOV', 'S')", 23, "22"},
      {"TABMOVPEDDIST('NUMEROMOV', 'S')", 20, "30"},
      // an unknown column is ignored by the related readers
      {"TABMOVRELAC('NADA', 'S')", 20, ""},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(Texto(c.Formula, c.IdMov), S(c.Esperado)) << c.Formula;

  // net value 90 shared by the advance's entries of 30 and 70: the last takes the rest
  struct Valor {
    // The entries add up to 100, so position 1 is 90 * 30 / 100 = 27 and position 2 the remainder,
    // 90 - 27 = 63. A position past the last entry gives 0.
    const char* Formula;
    int IdMov;
    double Esperado;
  } valores[] = {
      {"TABLCTPROP('VALORORIGINAL', 'V', 1)", 20, 27},
      {"TABLCTPROP('VALORORIGINAL', 'V', 2)", 20, 63},
      {"TABLCTPROP('VALORORIGINAL', 'V', 3)", 20, 0},
      {"PROPORCAOADIANTAMENTO", 20, 0.5},
      {"PROPORCAOADIANTAMENTO", 22, 0},
  };
  for (const Valor& c : valores)
    EXPECT_NEAR(Numero(c.Formula, c.IdMov), c.Esperado, 1e-9) << c.Formula;
  // These amounts do not divide evenly: the entries now total 35 + 70 = 105. The two shares, 33.33
  // and 66.67, must still add up to the net value of 100.
  Exec(S("UPDATE TMOV SET VALORLIQUIDO = 100 WHERE IDMOV = 20"));
  Exec(S("UPDATE FLAN SET VALORORIGINAL = 35 WHERE IDLAN = 2"));
  Reabre();
  // 100 * 35 / 105 is 33.33; the last entry takes 66.67, not 66.66
  EXPECT_NEAR(Numero("TABLCTPROP('VALORORIGINAL', 'V', 1)", 20), 33.33, 1e-9);
  EXPECT_NEAR(Numero("TABLCTPROP('VALORORIGINAL', 'V', 2)", 20), 66.67, 1e-9);
}

TEST_P(RelacoesMovimento, OrderNumbersOfItemsAndSplitChains)
{
  // consecutive items of one product take consecutive orders; the last is then repeated
  EXPECT_EQ(Texto("NUMEROPEDRELACITEMMOV", 20, 1), S("A-21"));
  // The text is the order's SERIE, a hyphen and its number. Item 3 finds no third order and
  // repeats the second; order 22 has no source order, so the hyphen stands alone although 22 has a
  // SERIE itself.
  EXPECT_EQ(Texto("NUMEROPEDRELACITEMMOV", 20, 2), S("A-22"));
  EXPECT_EQ(Texto("NUMEROPEDRELACITEMMOV", 20, 3), S("A-22"));
  EXPECT_EQ(Texto("NUMEROPEDRELACITEMMOV", 22, 1), S("-"));

  // Order 23 was split from order 22, which is open, and gives 1; order 21 was not split from
  // another and gives 0.
  EXPECT_EQ(Numero("TEMQTDADESDOBRAR", 23), 1);
  EXPECT_EQ(Numero("TEMQTDADESDOBRAR", 21), 0);
  // received here (5 - 2) and in the order it was split from (2)
  EXPECT_EQ(Numero("QTDRECCOMDESDOBRAMENTO", 23), 5);

  // a chain that comes back to a movement already met ends there (on the open order 22)
  Exec(S("UPDATE TMOV SET IDMOVPEDDESDOBRADO = 23 WHERE IDMOV = 22"));
  Reabre();
  // The links now run 23, 22, 23. The total must stay 3 + 2 = 5: counting order 23 again would
  // give 8, and a walk without a stop would not end.
  EXPECT_EQ(Numero("TEMQTDADESDOBRAR", 23), 1);
  EXPECT_EQ(Numero("QTDRECCOMDESDOBRAMENTO", 23), 5);
}

TEST_P(RelacoesMovimento, StructuresCentresTurnoverSerialsAndServices)
{
  Exec(S("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, DESCRICAO, TIPO) VALUES (1, 501, '501', 'Chapa', 'P')"));
  Exec(S("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, DESCRICAO, TIPO) VALUES (1, 601, '601', 'Polimento', 'S')"));
  Exec(S("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, DESCRICAO, TIPO) VALUES (1, 701, '701', 'Bloco', 'P')"));
  // Product 701 is made by structure E1 and 501 is a component of it, while service 601 appears in
  // no structure. PEC thus gives 1 for the first two and 0 for the service.
  Exec(S("INSERT INTO KESTRUTURA (CODCOLIGADA, CODESTRUTURA, IDPRODUTO) VALUES (1, 'E1', 701)"));
  Exec(S("INSERT INTO KCOMPONENTE (CODCOLIGADA, CODESTRUTURA, IDAUTOINC, IDPRODUTO) VALUES (1, 'E1', 1, 501)"));
  Exec(S("INSERT INTO KPROCESSOPRODUCAO (CODCOLIGADA, CODESTRUTURA, SEQUENCIA, CODCENTRO) VALUES (1, 'E1', 1, 'C1')"));
  Exec(S("INSERT INTO KPROCESSOPRODUCAO (CODCOLIGADA, CODESTRUTURA, SEQUENCIA, CODCENTRO) VALUES (1, 'E1', 2, 'C2')"));
  // Each centre is written with two spaces before it, the first included, in the order of
  // SEQUENCIA.
  EXPECT_EQ(Texto("CENTROSPRODUCAO", 20, 1, 501), S("  C1  C2"));
  Item(21, 2, 601, 1, 0);
  EXPECT_EQ(Texto("CENTROSPRODUCAO", 21, 2, 601), S(""));
  EXPECT_EQ(Numero("PEC", 20, 1, 701), 1);
  EXPECT_EQ(Numero("PEC", 20, 1, 501), 1);
  EXPECT_EQ(Numero("PEC", 20, 1, 601), 0);

  // 120 units of 501 moved in 60 days; cancelled movements do not count
  Exec(S("UPDATE TITMMOV SET DATAMOVIMENTO = :1"), {QDate(2024, 1, 15)});
  // The units of product 501 are now 3 on the invoice, 1 on order 21, 2 on order 22 and 114 on
  // order 23, which makes 120.
  Exec(S("UPDATE TITMMOV SET QUANTIDADE = 114 WHERE IDMOV = 23"));
  Exec(S("UPDATE TMOV SET CODLOC = '09' WHERE IDMOV = 22"));
  Exec(
      S("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODFILIAL, CODLOC, CODTMV, STATUS) VALUES (1, 40, 1, '01', '2.2.01', "
        "'C')"));
  Item(40, 1, 501, 1000, 0);
  // The earlier blanket UPDATE ran before this item existed, so it needs its own date. Without one
  // inside the period, the item would be left out for its date and not for its cancelled status.
  Exec(S("UPDATE TITMMOV SET DATAMOVIMENTO = :1 WHERE IDMOV = 40"), {QDate(2024, 1, 15)});
  struct Giro {
    // From 1 January to 1 March 2024 is 31 + 29 = 60 days, so 'D' gives 120 / 60 = 2. 'M' gives 2
    // / 30 = 0.0667, hence 0.07 rounded and 0.06 truncated. A period that starts and ends on the
    // same day is not divided by zero: it gives the full 120.
    const char* Formula;
    double Arredonda, Trunca;
  } giros[] = {
      {"GIROPRD('S', MTDATA(1, 1, 2024), MTDATA(1, 3, 2024), 'M', 0, '')", 0.07, 0.06},  // 120 / 60 / 30
      {"GIROPRD('S', MTDATA(1, 1, 2024), MTDATA(1, 3, 2024), 'D', 0, '')", 2, 2},
      {"GIROPRD('S', MTDATA(15, 1, 2024), MTDATA(15, 1, 2024), 'D', 0, '')", 120, 120},
      {"GIROPRD('S', MTDATA(1, 1, 2024), MTDATA(1, 3, 2024), 'X', 0, '09')", 2, 2},
      {"GIROPRD('S', MTDATA(1, 1, 2024), MTDATA(1, 3, 2024), 'X', 2, '')", 0, 0},
      {"GIROPRD('N', MTDATA(1, 1, 2024), MTDATA(1, 3, 2024), 'X', 0, '')", 0, 0},
  };
  for (const char* modo : {"A", "T"}) {
    Exec(S("UPDATE zPAR SET ARREDOUTRUNCA = :1 WHERE CODCOLIGADA = 1"), {S(modo)});
    // The rounding mode comes from zPAR through a module cache; without clearing it, the second
    // pass could still use the first pass's mode.
    LimpaCachesModulo();
    Reabre();
    for (const Giro& g : giros)
      EXPECT_NEAR(Numero(g.Formula, 20, 1, 501), *modo == 'A' ? g.Arredonda : g.Trunca, 1e-9) << g.Formula << modo;
  }

  // serial numbers: the contract item's, else the item's type and history
  Exec(S("INSERT INTO TITMCNT (CODCOLIGADA, IDCNT, NSEQITMCNT, CODTIP, NUMEROSERIE) VALUES (1, 7, 1, 'T1', 'NS-1')"));
  Exec(S("UPDATE TITMMOV SET IDCNT = 7, NSEQITMCNT = 1 WHERE IDMOV = 21 AND NSEQITMMOV = 1"));
  Exec(S("UPDATE TITMMOV SET CODTIP = 'SV', HISTORICO = 'Polimento de chapas' WHERE IDMOV = 21 AND NSEQITMMOV = 2"));
  Reabre();
  // Each item adds its type, a text in brackets and a trailing space. Item 2 has no contract item,
  // so its history is used, cut to 12 characters: "Polimento de".
  EXPECT_EQ(Texto("NSERIESMOV", 21), S("T1(NS-1) SV(Polimento de) "));
  // The number counts services and not items: service 1 is item 2 of the order, and there is no
  // service 2. NSEQITMMOV comes back as the text "2"; a number would show as "#2".
  EXPECT_EQ(Texto("SERVICO(1, 'DESCRICAO')", 21), S("Polimento"));
  EXPECT_EQ(Texto("SERVICO(1, 'NSEQITMMOV')", 21), S("2"));
  EXPECT_EQ(Texto("SERVICO(2, 'DESCRICAO')", 21), S(""));
}

}  // namespace

// The TEST_P bodies above run once the suite is instantiated with its database parameters.
QX_INSTANTIATE_DB_TEST(RelacoesMovimento);
