/*
 * Runs formula texts through the tTFormula engine against rows written to a test database, and
 * checks the financial, bank slip, payment term, quotation and contract functions of the movement
 * library. The base fixture stores sale 10 with its entries; the contract fixture runs that setup
 * first and then ties item 1 to a contract item. A test builds a set of keys, and Roda passes them
 * to the engine and hands back a typed value, which Numero and Texto check for type before
 * returning it. A test that changes rows an earlier run may have read calls Reabre, because the
 * engine is shared within the test.
 */
#include "MDFuncoesMovimento.h"
#include "MDParametros.h"
#include "MDServicosCobranca.h"
#include "MDServicosMovimento.h"
#include "MovimentoFixture.h"
#include "PlenorbQX.h"
#include "QXSDates.h"
#include "db/TClientDataSet.h"
#include "db/TParams.h"

namespace {

using S = QString;

// Company 1 with the movement library and a sale 10 of three items (values 1.5, 3 and
// 4.5) whose financial entries are: 1 open, due 10/03/2024, "BOL", 30; 2 settled on
// 11/02/2024, due 10/02/2024, "ADI", 20 (18 paid, 2 interest, 1 discount); 3 settled
// on 15/04/2024, due 10/04/2024, "ADI", 50 (45 paid). "ADI" issues advance receipts.
class FinanceiroMovimento : public MovimentoFixture {
protected:
  // Adds the financial and contract tables that the inserts in both SetUp methods rely on.
  // ContratoMovimento has no override of its own, so the contract tables must be created here too.
  void Extra() override
  {
    Tabela("FLAN",
           "CODCOLIGADA SMALLINT NOT NULL, IDLAN INTEGER NOT NULL, IDMOV INTEGER, VALORORIGINAL NUMERIC(15,4), "
           "DATAVENCIMENTO DATE, DATABAIXA DATE, DATAEMISSAO DATE, CODTB2PCN VARCHAR(25), STATUSLAN SMALLINT, "
           "VALORBAIXADO NUMERIC(15,4), VALORJUROS NUMERIC(15,4), VALORDESCONTO NUMERIC(15,4), NFOUDUP SMALLINT, "
           "CODCOLCXA SMALLINT, CODCXA VARCHAR(10), CNABNOSSONUMERO VARCHAR(20), CNABBANCO VARCHAR(3), "
           "CNABCARTEIRA VARCHAR(10), CODIGOBARRA VARCHAR(60), PRIMARY KEY (CODCOLIGADA, IDLAN)");
    Tabela("TCNT",
           "CODCOLIGADA SMALLINT NOT NULL, IDCNT INTEGER NOT NULL, CODIGOCONTRATO VARCHAR(25), VALORCONTRATO "
           "NUMERIC(15,4), PRIMARY KEY (CODCOLIGADA, IDCNT)");
    Tabela(
        "TITMCNT",
        "CODCOLIGADA SMALLINT NOT NULL, IDCNT INTEGER NOT NULL, NSEQITMCNT INTEGER NOT NULL, QUANTIDADE "
        "NUMERIC(15,4), PRECOFATURAMENTO NUMERIC(15,4), DESCONTO NUMERIC(15,4), EPERIODICO SMALLINT, DATAINICIO DATE, "
        "DATAFIM DATE, DATAULTREAJUSTE DATE, DATACARENCIA DATE, DIASCARENPARAFAT SMALLINT, DIAFATURAMENTO SMALLINT, "
        "CODCPGPRAZO VARCHAR(5), STATUSFAT VARCHAR(1), CODMOEREAJUSTE VARCHAR(10), CODMOEPRECOFATURAMENTO "
        "VARCHAR(10), CODRPR VARCHAR(15), PRIMARY KEY (CODCOLIGADA, IDCNT, NSEQITMCNT)");
    Tabela("FBANCOLAYOUTS", "NUMBANCO VARCHAR(3) NOT NULL PRIMARY KEY, VALORCODBARRAS SMALLINT");
  }
  void SetUp() override
  {
    MovimentoFixture::SetUp();
    // The old engine is dropped and the catalogue registered before the new engine is built, so
    // the engine under test starts with the movement functions already in place.
    Motor.reset();
    RegistraCatalogoMovimento(FuncoesFormula());
    Motor = std::make_unique<tTFormula>(Main->DatabaseName, QStringLiteral("T"), 1);
    FormulaCorrente = Motor.get();
    // Many functions under test return text or dates, so a text result must come back as a value
    // instead of raising. Six decimals leave room for the functions' own rounding to show in the
    // results.
    Motor->RaiseOnTextResult = false;
    Motor->Decimals = 6;
    SetColigadaContexto(1);
    Movimento(10, 3);
    // The count matches the three entries inserted below. Movement 11 in the first test gets no
    // such update, and its VECTON(1) is expected to be blank although an entry row exists for it.
    Exec(S("UPDATE TMOV SET NUMEROLCTGERADO = 3 WHERE IDMOV = 10"));
    // the entries' collection forms
    Exec(S("INSERT INTO FTB2 (CODCOLIGADA, CODTB2PCN, EMITERECIBOAD) VALUES (1, 'ADI', 1)"));
    Exec(S("INSERT INTO FTB2 (CODCOLIGADA, CODTB2PCN, EMITERECIBOAD) VALUES (1, 'BOL', 0)"));
    Lancamento(1, QDate(2024, 3, 10), QDate(), "BOL", 0, 30, 0);
    Lancamento(2, QDate(2024, 2, 10), QDate(2024, 2, 11), "ADI", 1, 20, 18);
    Lancamento(3, QDate(2024, 4, 10), QDate(2024, 4, 15), "ADI", 1, 50, 45);
    // Lancamento has no arguments for interest and discount, so entry 2 receives them afterwards.
    // It is the only entry with these amounts, which makes the column totals 2 and 1.
    Exec(S("UPDATE FLAN SET VALORJUROS = 2, VALORDESCONTO = 1 WHERE IDLAN = 2"));
  }
  void TearDown() override
  {
    // FormulaCorrente is a plain pointer to the engine that Motor owns, so it is cleared before
    // the base class tears down. The context date is reset because the readjustment test sets it
    // to 20/04/2024.
    FormulaCorrente = nullptr;
    PlenorbQX()->SetContextDate(QDate());
    MovimentoFixture::TearDown();
  }
  // Creates the table only when it is absent. A table that already exists keeps its columns, so a
  // changed column list here has no effect on it.
  void Tabela(const char* Nome, const char* Colunas)
  {
    if (!ExisteTabela(Db, QString::fromLatin1(Nome)))
      Exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(QLatin1String(Nome), QLatin1String(Colunas)));
  }
  // Inserts one entry for company 1. An invalid Baixa is stored as NULL, which marks an entry not
  // yet settled; Status is passed separately, so the caller must keep the two consistent (0
  // without a settlement date, 1 with one).
  void Lancamento(int IdLan, QDate Vencimento, QDate Baixa, const char* Forma, int Status, double Original,
                  double Baixado, int IdMov = 10)
  {
    Exec(S("INSERT INTO FLAN (CODCOLIGADA, IDLAN, IDMOV, DATAVENCIMENTO, DATABAIXA, CODTB2PCN, STATUSLAN, "
           "VALORORIGINAL, VALORBAIXADO, NFOUDUP) VALUES (1, :1, :2, :3, :4, :5, :6, :7, :8, 2)"),
         {IdLan, IdMov, Vencimento, Baixa.isValid() ? QVariant(Baixa) : QVariant(), S(Forma), Status, Original,
          Baixado});
  }
  // The keys that say which movement, item, entry and contract item a formula is evaluated for; 0
  // stands for no entry or no contract. Tests fill it by position, so reordering the fields would
  // silently change their meaning.
  struct Chaves {
    int IdMov = 10, Item = 1, IdLan = 0, IdCnt = 0, ItmCnt = 0;
  };
  // Evaluates one formula with the engine's positional parameters. Their order differs from that
  // of Chaves: the contract keys come before the entry. For item 3 the third parameter is 103.
  TValorFormula Roda(const QString& Texto, const Chaves& K)
  {
    TValorFormula v;
    Motor->ExecuteText(Texto,
                       {K.IdMov, K.Item, 100 + K.Item, K.IdCnt, K.ItmCnt, K.IdLan, 1, S("01"), QVariant(), QVariant()},
                       v);
    return v;
  }
  // A result of the wrong type is reported but does not stop the test, and the numeric member is
  // returned all the same, so one mistake can show up as two failures.
  double Numero(const char* Texto, const Chaves& K)
  {
    const TValorFormula v = Roda(S(Texto), K);
    EXPECT_EQ(v.Tipo, tvfNumero) << Texto;
    return v.Numero;
  }
  QString Texto(const char* Texto, const Chaves& K)
  {
    const TValorFormula v = Roda(S(Texto), K);
    EXPECT_EQ(v.Tipo, tvfTexto) << Texto;
    return TextoDoValor(v);
  }
  // A new engine: the next run reads the stored rows again.
  void Reabre()
  {
    // The pointer is cleared first because assigning to Motor destroys the engine it refers to.
    // The settings made in SetUp are repeated, as the new engine carries over nothing from the old
    // one.
    FormulaCorrente = nullptr;
    Motor = std::make_unique<tTFormula>(Main->DatabaseName, QStringLiteral("T"), 1);
    FormulaCorrente = Motor.get();
    Motor->RaiseOnTextResult = false;
    Motor->Decimals = 6;
  }
  // Shorthands for the usual key sets. Item leaves entry and contract at 0, Lan fixes item 1 of
  // sale 10, and Cnt takes the contract and its item but no entry; other combinations are written
  // out in braces.
  static Chaves Item(int I, int IdMov = 10) { return {IdMov, I, 0, 0, 0}; }
  static Chaves Lan(int IdLan) { return {10, 1, IdLan, 0, 0}; }
  static Chaves Cnt(int Item, int IdCnt, int ItmCnt) { return {10, Item, 0, IdCnt, ItmCnt}; }
};

// VECTON(n) counts entries by due date and not by IDLAN: entry 2, due in February, is number 1 and
// entry 1, due in March, is number 2. Positions outside 1 to 3 give an empty text.
TEST_P(FinanceiroMovimento, DueDatesReceiptsAndCollectionFormsOfTheEntries)
{
  struct Caso {
    const char* Formula;
    const char* Esperado;
  } textos[] = {
      {"VECTON(1)", "10/02/2024"}, {"VECTON(2)", "10/03/2024"}, {"VECTON(3)", "10/04/2024"},
      {"VECTON(4)", ""},           {"VECTON(0)", ""},
  };
  for (const Caso& c : textos)
    EXPECT_EQ(Texto(c.Formula, Item(1)), S(c.Esperado)) << c.Formula;

  // The expected values fix both the rows summed and the rounding. VALORRECIBO is 20 + 50 = 70,
  // the "ADI" entries of the movement, even when the current entry is the "BOL" one. The paid
  // total is 18 + 45 = 63, and 3 / 63 = 0.0476 must come out as 0.05, so the quotient is rounded
  // to two decimals. In the last case item 3 is 4.5 of the sale's 9, hence half of 45.
  struct Valor {
    const char* Formula;
    Chaves K;
    double Esperado;
  } valores[] = {
      {"EXISTECOBRANCA('BOL')", Lan(2), 1},
      {"EXISTECOBRANCA('DEP')", Lan(2), 0},
      {"EXIGERECIBO", Lan(2), 1},
      {"EXIGERECIBO", Lan(1), 0},
      {"VALORRECIBO", Lan(1), 70},
      // the item's value over the entries' column
      {"VALORABERTOITEMLCT", Item(3), 0.15},  // 4.5 / 30
      {"VALORBAIXADOITEMLCT", Item(2), 0.05},  // 3 / 63
      {"VALORJUROSITEMLCTBAIXADO", Item(1), 0.75},  // 1.5 / 2
      {"VALORDESCONTOITEMLCTBAIXADO", Item(1), 1.5},
      {"VALORORIGINALITEMLCTBAIXADO", Item(3), 0.06},  // 4.5 / 70
      // the item's half of the 45 paid on 15/04/2024
      {"VALORBAIXADOULTITEMLCT", {10, 3, 3, 0, 0}, 22.5},
  };
  for (const Valor& c : valores)
    EXPECT_NEAR(Numero(c.Formula, c.K), c.Esperado, 1e-9) << c.Formula;

  // no entries generated: no due date; no open entries and items worth nothing give 0
  Movimento(11, 2);
  // Zero prices make the items' total 0, and the one entry of movement 11 is settled, so its open
  // total is 0 as well. Both divisors are therefore zero, and the functions must answer 0.
  Exec(S("UPDATE TITMMOV SET PRECOUNITARIO = 0 WHERE IDMOV = 11"));
  Lancamento(4, QDate(2024, 5, 10), QDate(2024, 5, 10), "ADI", 1, 10, 10, 11);
  EXPECT_EQ(Texto("VECTON(1)", Item(1, 11)), S(""));
  EXPECT_EQ(Numero("VALORABERTOITEMLCT", Item(1, 11)), 0);
  EXPECT_EQ(Numero("VALORBAIXADOULTITEMLCT", {11, 1, 4, 0, 0}), 0);
}

// DATABASEMOV selects which date column DATACONVMOE returns: "0" the issue date, "1" the exit
// date. The two dates differ (2 and 5 January) so that the result shows which column was read. A
// blank or unknown code falls back to the system date.
TEST_P(FinanceiroMovimento, ConversionDateByTheMovementsBaseDate)
{
  TClientDataSet mov;
  mov.FieldDefs()->Add(S("CODCOLIGADA"), ftInteger);
  mov.FieldDefs()->Add(S("IDMOV"), ftInteger);
  mov.FieldDefs()->Add(S("DATABASEMOV"), ftString, 1);
  for (const char* c : {"DATAEMISSAO", "DATASAIDA", "DATAEXTRA1", "DATAEXTRA2"})
    mov.FieldDefs()->Add(S(c), ftDateTime);
  mov.CreateDataSet();
  mov.Append();
  mov.FieldByName(S("CODCOLIGADA"))->SetAsInteger(1);
  mov.FieldByName(S("IDMOV"))->SetAsInteger(10);
  mov.FieldByName(S("DATAEMISSAO"))->SetAsDateTime(QDateTime(QDate(2024, 1, 2), QTime(0, 0)));
  mov.FieldByName(S("DATASAIDA"))->SetAsDateTime(QDateTime(QDate(2024, 1, 5), QTime(0, 0)));
  mov.Post();
  // The data set is pushed once and then edited in place, so each run has to read its current
  // record. It is a local object and must be popped before it goes out of scope; the pop also
  // clears the way for the second data set.
  Motor->EmpilhaDataSets(&mov, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr);
  struct Caso {
    const char* Base;
    TDataPacked Esperado;
  } casos[] = {
      {"0", DataPacked(2, 1, 2024)},
      {"1", DataPacked(5, 1, 2024)},
      {"2", 0},  // a column without date gives the empty date
      {"", DataDoSistema()},
      {"9", DataDoSistema()},
  };
  for (const Caso& c : casos) {
    mov.Edit();
    mov.FieldByName(S("DATABASEMOV"))->SetAsString(S(c.Base));
    mov.Post();
    const TValorFormula v = Roda(S("DATACONVMOE"), Item(1));
    EXPECT_EQ(v.Tipo, tvfData) << c.Base;
    EXPECT_EQ(v.Data, c.Esperado) << c.Base;
  }
  Motor->DesempilhaDataSets();

  // a stored movement keeps a date in DATABASEMOV: the code is its type's
  Exec(S("INSERT INTO TTMV (CODCOLIGADA, CODTMV, DATABASEMOV) VALUES (1, '2.2.09', '1')"));
  Exec(S("INSERT INTO TTMVEXT (CODCOLIGADA, CODTMV) VALUES (1, '2.2.09')"));
  Exec(S("INSERT INTO TITMTMV (CODCOLIGADA, CODTMV) VALUES (1, '2.2.09')"));
  TClientDataSet gravado;
  // Here DATABASEMOV is a date column, so it cannot hold the code, and CODTMV leads to the type's
  // code '1' instead. The stored date equals the issue date, 2 January, so the expected 5 January
  // can only come from the exit date.
  gravado.FieldDefs()->Add(S("CODCOLIGADA"), ftInteger);
  gravado.FieldDefs()->Add(S("IDMOV"), ftInteger);
  gravado.FieldDefs()->Add(S("CODTMV"), ftString, 10);
  for (const char* c : {"DATABASEMOV", "DATAEMISSAO", "DATASAIDA", "DATAEXTRA1", "DATAEXTRA2"})
    gravado.FieldDefs()->Add(S(c), ftDateTime);
  gravado.CreateDataSet();
  gravado.Append();
  gravado.FieldByName(S("CODCOLIGADA"))->SetAsInteger(1);
  gravado.FieldByName(S("IDMOV"))->SetAsInteger(10);
  gravado.FieldByName(S("CODTMV"))->SetAsString(S("2.2.09"));
  gravado.FieldByName(S("DATABASEMOV"))->SetAsDateTime(QDateTime(QDate(2024, 1, 2), QTime(0, 0)));
  gravado.FieldByName(S("DATAEMISSAO"))->SetAsDateTime(QDateTime(QDate(2024, 1, 2), QTime(0, 0)));
  gravado.FieldByName(S("DATASAIDA"))->SetAsDateTime(QDateTime(QDate(2024, 1, 5), QTime(0, 0)));
  gravado.Post();
  Motor->EmpilhaDataSets(&gravado, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(Roda(S("DATACONVMOE"), Item(1)).Data, DataPacked(5, 1, 2024));
  Motor->DesempilhaDataSets();
}

// Builds the slip's bar code from what it is given and groups the line in fives.
class CobrancaTeste : public TServicosCobranca {
public:
  // Joins the fields without separators, so a wrong or missing field changes the text. For entry 1
  // that is 001, 1234, 5, 123456-7, 123, 20240310 and 30.
  QString MontaCodBarrasBoleto(const TDadosBoleto& D) override
  {
    return D.Banco + D.Agencia + D.DigitoAgencia + D.Conta + D.NossoNumero + D.Vencimento.toString(S("yyyyMMdd")) +
           QString::number(D.Valor.ToDouble());
  }
  // A code of 44 characters passes unchanged and a different length is marked with "L:". The
  // test's code has 29 characters, so the mark proves that this step ran.
  QString LinhaDigitavelDeCodBarras(const QString& C) override { return C.size() == 44 ? C : S("L:") + C; }
  // The brackets show that formatting came last: IPTE gives "[L:...]", while LINHACODBARRACOB
  // gives the bare code.
  QString FormataLinhaDigitavel(const QString& L) override { return S("[%1]").arg(L); }
};

TEST_P(FinanceiroMovimento, BankSlipBarCodeAndFreeFieldCheckDigit)
{
  Exec(S("INSERT INTO GBANCO (NUMBANCO, NOME, NUMEROOFICIAL) VALUES ('001', 'Banco Um', '001')"));
  Exec(S("INSERT INTO GAGENCIA (NUMBANCO, NUMAGENCIA, DIGAG) VALUES ('001', '1234', '5')"));
  Exec(
      S("INSERT INTO FCONTA (CODCOLIGADA, NUMBANCO, NUMAGENCIA, NROCONTA, DIGCONTA) VALUES (1, '001', '1234', "
        "'123456-7', '7')"));
  Exec(
      S("INSERT INTO FCXA (CODCOLIGADA, CODCXA, NUMBANCO, NUMAGENCIA, NROCONTA, CODCOLCONTA) VALUES (1, 'CX1', '001', "
        "'1234', '123456-7', 1)"));
  Exec(
      S("INSERT INTO FCXA (CODCOLIGADA, CODCXA, NUMBANCO, NUMAGENCIA, NROCONTA, CODCOLCONTA) VALUES (1, 'CX2', '001', "
        "'1234-5', '123456-7', 1)"));
  Exec(
      S("INSERT INTO FCXA (CODCOLIGADA, CODCXA, NUMBANCO, NUMAGENCIA, NROCONTA, CODCOLCONTA) VALUES (1, 'CX3', '001', "
        "'0799', '2739871', 1)"));
  // This update has no WHERE and reaches all three entries, so it must come before the two that
  // follow, which give entries 2 and 3 their own cash accounts and entry 3 a stored bar code.
  Exec(S("UPDATE FLAN SET CODCOLCXA = 1, CODCXA = 'CX1', CNABNOSSONUMERO = '123', CNABBANCO = '001'"));
  Exec(S("UPDATE FLAN SET CODCXA = 'CX2' WHERE IDLAN = 2"));
  Exec(S("UPDATE FLAN SET CODCXA = 'CX3', CNABNOSSONUMERO = '0', CODIGOBARRA = '8888' WHERE IDLAN = 3"));

  // our-number padded to 11, agency of 4 and 7 account digits; 10 is written 0
  struct Caso {
    int IdLan;
    const char* Digito;
  } casos[] = {
      {1, "2"},  // 00000000123 1234 1234567
      {2, ""},  // an agency of five digits
      {3, "3"},  // the public example 7992739871
  };
  for (const Caso& c : casos)
    EXPECT_EQ(Texto("DVCAMPOLIVRE", Lan(c.IdLan)), S(c.Digito)) << c.IdLan;

  // without the collection service a slip that has no bar code gets none
  EXPECT_EQ(Texto("LINHACODBARRACOB", Lan(1)), S(""));
  EXPECT_EQ(Texto("IPTE", Lan(1)), S(""));
  EXPECT_EQ(Texto("LINHACODBARRACOB", Lan(3)), S("8888"));
  CobrancaTeste servico;
  // The service is a local object, so the previous one is kept and put back before the test ends;
  // otherwise the registered pointer would outlive it. The engine is not reopened, so the same
  // formula must look up the service on each run.
  TServicosCobranca* anterior = SetServicosCobranca(&servico);
  EXPECT_EQ(Texto("LINHACODBARRACOB", Lan(1)), S("00112345123456-71232024031030"));
  EXPECT_EQ(Texto("IPTE", Lan(1)), S("[L:00112345123456-71232024031030]"));
  // a stored bar code stands
  EXPECT_EQ(Texto("LINHACODBARRACOB", Lan(3)), S("8888"));
  SetServicosCobranca(anterior);
}

// MPZ is the mean term of the instalments: '003' has 30, 60 and 90 days, so 60. 'LONGO' runs from
// 300 to 60000 days in steps of 300, a sum of 6,030,000 over 200 instalments, which is 30150. A
// condition without terms, or one that is not stored, gives 0. OPC returns the deflator, or 0 when
// there is none.
TEST_P(FinanceiroMovimento, AverageTermDeflatorAndQuotations)
{
  Exec(
      S("INSERT INTO TCPG (CODCOLIGADA, CODCPG, DEFLATOR, QUANTASVEZES1, PRAZO1, PERIODOEMDIAS1) VALUES (1, '003', "
        "1.2345, 3, 30, 30)"));
  Exec(S("INSERT INTO TCPG (CODCOLIGADA, CODCPG) VALUES (1, 'AV')"));
  // 200 instalments every 300 days: a sum of terms far above 32767
  Exec(
      S("INSERT INTO TCPG (CODCOLIGADA, CODCPG, QUANTASVEZES1, PRAZO1, PERIODOEMDIAS1, QUANTASVEZES2, PRAZO2, "
        "PERIODOEMDIAS2) VALUES (1, 'LONGO', 100, 300, 300, 100, 30300, 300)"));
  struct Caso {
    const char* Cpg;
    double Mpz;
    double Opc;
  } casos[] = {{"003", 60, 1.2345}, {"AV", 0, 0}, {"LONGO", 30150, 0}, {"NADA", 0, 0}};
  for (const Caso& c : casos) {
    Exec(S("UPDATE TMOV SET CODCPG = :1 WHERE IDMOV = 10"), {S(c.Cpg)});
    // The previous run may have loaded the old payment condition, so a new engine is needed for
    // each code.
    Reabre();
    EXPECT_EQ(Numero("MPZ", Item(1)), c.Mpz) << c.Cpg;
    EXPECT_NEAR(Numero("OPC", Item(1)), c.Opc, 1e-9) << c.Cpg;
  }

  Exec(S("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS, DEFASAGEM) VALUES ('US$', 'Dólar', 4, 0)"));
  // The factor is stored as a whole number scaled by the currency's decimal places: 51234 with 4
  // places is 5.1234. CMO needs a quotation on the exact day and otherwise gives 0.
  // CMOMETODOULTIMA takes the latest one up to the date, in the movement's currency, and gives 1
  // when none is that early.
  Exec(S("INSERT INTO GCOTACAO (SIMBOLO, SIMBOLOREF, DATA, FATOR) VALUES ('US$', 'R$', :1, 51234)"),
       {QDate(2024, 3, 1)});
  Exec(S("UPDATE TMOV SET CODMOEVALORLIQUIDO = 'US$' WHERE IDMOV = 10"));
  Reabre();
  struct Cotacao {
    const char* Formula;
    double Esperado;
  } cotacoes[] = {
      {"CMO('US$', MTDATA(1, 3, 2024))", 5.1234}, {"CMO('US$', MTDATA(5, 3, 2024))", 0},
      {"CMO('XYZ', MTDATA(1, 3, 2024))", 0},      {"CMOMETODOULTIMA(MTDATA(5, 3, 2024))", 5.1234},
      {"CMOMETODOULTIMA(MTDATA(1, 1, 2024))", 1},
  };
  for (const Cotacao& c : cotacoes)
    EXPECT_NEAR(Numero(c.Formula, Item(1)), c.Esperado, 1e-9) << c.Formula;
}

// Item 1 of the sale comes from contract 7 ("CT-7", representative "Rep Um"): item 1 is
// periodic, billed on day 10 of each month of 2024 with a 30-day term; item 2 is one-off.
class ContratoMovimento : public FinanceiroMovimento {
protected:
  void SetUp() override
  {
    // The base setup must run first, since it creates sale 10, whose item 1 is updated below.
    FinanceiroMovimento::SetUp();
    Exec(S("INSERT INTO TCNT (CODCOLIGADA, IDCNT, CODIGOCONTRATO) VALUES (1, 7, 'CT-7')"));
    Exec(S("INSERT INTO TRPR (CODCOLIGADA, CODRPR, NOMEFANTASIA) VALUES (1, 'R1', 'Rep Um')"));
    Exec(S("INSERT INTO TCPG (CODCOLIGADA, CODCPG, PRAZO1) VALUES (1, '030', 30)"));
    Exec(S("INSERT INTO TITMCNT (CODCOLIGADA, IDCNT, NSEQITMCNT, QUANTIDADE, PRECOFATURAMENTO, DESCONTO, EPERIODICO, "
           "DATAINICIO, DATAFIM, DIASCARENPARAFAT, DIAFATURAMENTO, CODCPGPRAZO, CODRPR, CODMOEREAJUSTE, "
           "CODMOEPRECOFATURAMENTO, DATAULTREAJUSTE) VALUES (1, 7, 1, 2, 100, 5, 1, :1, :2, 0, 10, '030', 'R1', 'IGP', "
           "'R$', :3)"),
         {QDate(2024, 1, 1), QDate(2024, 12, 31), QDate(2024, 1, 15)});
    Exec(S("INSERT INTO TITMCNT (CODCOLIGADA, IDCNT, NSEQITMCNT, QUANTIDADE, PRECOFATURAMENTO, DESCONTO, EPERIODICO, "
           "DATAINICIO, CODCPGPRAZO) VALUES (1, 7, 2, 3, 123.456, 0.5, 0, :1, '030')"),
         {QDate(2024, 1, 1)});
    // Marks March 2024 as billed for contract item 1. The instalment position 3 and the next due
    // date 01/03/2024 both rest on this period.
    Exec(S("UPDATE TITMMOV SET IDCNT = 7, NSEQITMCNT = 1, DATAINIFAT = :1, DATAFIMFAT = :2 WHERE IDMOV = 10 AND "
           "NSEQITMMOV = 1"),
         {QDate(2024, 3, 1), QDate(2024, 3, 31)});
    Exec(S("UPDATE TMOV SET STATUS = 'F' WHERE IDMOV = 10"));
    Exec(S("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS, DEFASAGEM) VALUES ('IGP', 'Índice', 4, 0)"));
    // One quotation on the 10th of each month from January to May, scaled by 4 places to 1, which
    // the readjustment reads as 1%. January and May lie outside the span it should apply.
    for (int m = 1; m <= 5; ++m)
      Exec(S("INSERT INTO GCOTACAO (SIMBOLO, SIMBOLOREF, DATA, FATOR) VALUES ('IGP', 'R$', :1, 10000)"),
           {QDate(2024, m, 10)});
  }
};

// The periodic item falls due on day 10, so 2024 holds twelve instalments, the first on 10/01/2024
// with no 30-day term added. Billing up to 31/03 covers three of them. The argument of
// PARCITEMCNTMOV picks the part: 1 the total, 2 the current one, 3 both as "3/12". Without a
// contract the parts are 0.
TEST_P(ContratoMovimento, ContractCodesPricesAndInstalmentTexts)
{
  struct Caso {
    const char* Formula;
    Chaves K;
    const char* Esperado;
  } textos[] = {
      {"CODCNT", Cnt(1, 7, 1), "CT-7"},
      {"CODCNT", Cnt(2, 0, 0), ""},
      {"NOMERPRCNT", Cnt(1, 7, 1), "Rep Um"},
      {"DTPRIMVENCITMCNTPERIODICO", Cnt(1, 7, 2), "Item não periódico"},
      {"DTPRIMVENCITMCNTPERIODICO", Cnt(1, 7, 1), "10/01/2024"},
      {"PARCITEMCNT", Cnt(1, 7, 2), "1"},
      {"PARCITEMCNT", Cnt(1, 7, 1), "12"},
      // billed up to the third of twelve monthly instalments
      {"PARCITEMCNTMOV(3)", Cnt(1, 7, 1), "3/12"},
      {"PARCITEMCNTMOV(1)", Cnt(1, 7, 1), "12"},
      {"PARCITEMCNTMOV(2)", Cnt(1, 7, 1), "3"},
      {"PARCITEMCNTMOV(3)", Cnt(2, 0, 0), "0/0"},
      {"PARCITEMCNTMOV(1)", Cnt(2, 0, 0), "0"},
      {"PARCITEMCNTLAN(3)", {10, 1, 1, 7, 1}, "3/12"},
      {"PARCATUALITEMCNT", Cnt(1, 7, 1), "3"},
  };
  for (const Caso& c : textos)
    EXPECT_EQ(Texto(c.Formula, c.K), S::fromUtf8(c.Esperado)) << c.Formula;

  // ended in 2024: no next due date
  EXPECT_EQ(Texto("PROXVCTOTMCNT", Cnt(1, 7, 1)), S(""));
  // Without an end date the instalments cannot be counted, so the total becomes a fixed text.
  Exec(S("UPDATE TITMCNT SET DATAFIM = NULL WHERE NSEQITMCNT = 1"));
  Reabre();
  EXPECT_EQ(Texto("PARCITEMCNT", Cnt(1, 7, 1)), S("Indefinido"));
  EXPECT_EQ(Texto("PARCITEMCNTMOV(1)", Cnt(1, 7, 1)), S("Indefinido"));
  // open-ended: the start of the period billed; never billed and without grace: the warning
  EXPECT_EQ(Texto("PROXVCTOTMCNT", Cnt(1, 7, 1)), S("01/03/2024"));
  // Cancelling the only movement that billed the item makes it count as never billed, and its
  // grace period is 0 days, so the warning replaces the date.
  Exec(S("UPDATE TMOV SET STATUS = 'C' WHERE IDMOV = 10"));
  Reabre();
  EXPECT_EQ(Texto("PROXVCTOTMCNT", Cnt(1, 7, 1)), S("SEM CARE. NUNCA FAT."));

  // The unit price is rounded for display, but the first instalment starts from the full price: 3
  // x 123.456 - 0.5 = 369.868, rounded to 369.87. Starting from 123.46 would give 369.88.
  EXPECT_NEAR(Numero("IPF", Cnt(2, 7, 2)), 123.46, 1e-9);
  EXPECT_NEAR(Numero("VALORPRIMPARCITMCNT", Cnt(2, 7, 2)), 369.87, 1e-9);
}

// The movement items billed from contract item 7/1: cancelled movements left out, the latest
// billed period first and an item never billed last, with the item's billing columns.
TEST_P(ContratoMovimento, BilledItemsOfAContractItemLatestPeriodFirst)
{
  // Each row tests one rule: 11 has a later period than sale 10, 12 has the latest period but is
  // cancelled, and 13 has no period at all.
  struct Faturado {
    int IdMov;
    const char* Status;
    QDate Inicio, Fim;
  } faturados[] = {
      {11, "A", QDate(2024, 4, 1), QDate(2024, 4, 30)},
      {12, "C", QDate(2024, 5, 1), QDate(2024, 5, 31)},
      {13, "A", QDate(), QDate()},
  };
  for (const Faturado& f : faturados) {
    Movimento(f.IdMov, 1);
    Exec(S("UPDATE TMOV SET STATUS = :1 WHERE IDMOV = :2"), {S(f.Status), f.IdMov});
    // IMPRIMEMOV is set to 1 on these items only, so the 0 expected for sale 10 shows that the
    // column is read from each item's own row.
    Exec(S("UPDATE TITMMOV SET IDCNT = 7, NSEQITMCNT = 1, IMPRIMEMOV = 1, DATAINIFAT = :1, DATAFIMFAT = :2 WHERE "
           "IDMOV = :3"),
         {f.Inicio.isValid() ? QVariant(f.Inicio) : QVariant(), f.Fim.isValid() ? QVariant(f.Fim) : QVariant(),
          f.IdMov});
  }
  TQXSQuery q;
  // prepared twice: the second closes what the first left open
  for (int vez = 0; vez < 2; ++vez) {
    PreparaQueryItensContrato(&q);
    q.ParamByName(S("iIdContrato"))->SetValue(7);
    q.ParamByName(S("iNumSequencial"))->SetValue(1);
    q.Open();
  }
  QList<QVariantList> linhas;
  // The rows are collected in the order the query delivers them, since that order is part of what
  // is checked. A null start date is kept as an empty value so that it does not turn into some
  // date.
  for (q.First(); !q.Eof(); q.Next())
    linhas << QVariantList{q.FieldByName(S("STATUS"))->AsString(), q.FieldByName(S("CODTMV"))->AsString(),
                           q.FieldByName(S("IMPRIMEMOV"))->Value().toInt(),
                           q.FieldByName(S("DATAINIFAT"))->IsNull()
                               ? QVariant()
                               : QVariant(q.FieldByName(S("DATAINIFAT"))->AsDateTime().date())};
  const QList<QVariantList> esperado{{S("A"), S("2.2.01"), 1, QDate(2024, 4, 1)},
                                     {S("F"), S("2.2.01"), 0, QDate(2024, 3, 1)},
                                     {S("A"), S("2.2.01"), 1, QVariant()}};
  EXPECT_EQ(linhas, esperado);

  // the next due date of an open-ended item starts the latest period billed
  Exec(S("UPDATE TITMCNT SET DATAFIM = NULL WHERE NSEQITMCNT = 1"));
  Reabre();
  // April comes from movement 11. The May period of movement 12 is ignored because it is
  // cancelled, and movement 13 has no period to offer.
  EXPECT_EQ(Texto("PROXVCTOTMCNT", Cnt(1, 7, 1)), S("01/04/2024"));
}

// From a price of 100 the steps are 101, 102.01 and 103.03. The third increase, 1.0201, is rounded
// to 1.02; without rounding the result would be 103.0301 and miss the tolerance.
TEST_P(ContratoMovimento, ReadjustmentByAnIndexAppliesTheMonthlyRates)
{
  // readjusted last in January, evaluated in April: February, March and April at 1% each,
  // every increase rounded (1, 1.01, 1.02)
  PlenorbQX()->SetContextDate(QDate(2024, 4, 20));
  EXPECT_NEAR(Numero("IUR(MTDATA(1, 1, 2024), 'IGP', 0, 0, 10)", Cnt(1, 7, 1)), 103.03, 1e-9);
  // the price in the index's own currency, or billing finished: unchanged
  Exec(S("UPDATE TITMCNT SET CODMOEPRECOFATURAMENTO = 'IGP' WHERE NSEQITMCNT = 1"));
  Reabre();
  EXPECT_NEAR(Numero("IUR(MTDATA(1, 1, 2024), 'IGP', 0, 0, 10)", Cnt(1, 7, 1)), 100, 1e-9);
  // The currency goes back to 'R$' in the same update, so that the finished billing status is the
  // only reason left for an unchanged price.
  Exec(S("UPDATE TITMCNT SET CODMOEPRECOFATURAMENTO = 'R$', STATUSFAT = 'F' WHERE NSEQITMCNT = 1"));
  Reabre();
  EXPECT_NEAR(Numero("IUR(MTDATA(1, 1, 2024), 'IGP', 0, 0, 10)", Cnt(1, 7, 1)), 100, 1e-9);
}

}  // namespace

// A TEST_P body runs only once its suite is instantiated. The derived fixture is a suite of its
// own and needs its own line; it does not repeat the tests of its base.
QX_INSTANTIATE_DB_TEST(FinanceiroMovimento);
QX_INSTANTIATE_DB_TEST(ContratoMovimento);
