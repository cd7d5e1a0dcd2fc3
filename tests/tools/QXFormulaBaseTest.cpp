/*
 * Runs short formulas through the engine and compares the kind and value of the result, or the
 * error raised, with tables of expected cases. Built-in functions come first, then nested
 * formulas, then stored SQL sentences whose parameters are themselves fed by formulas, and last
 * the registration of the catalogue, which needs no database. Formulas reach the engine either as
 * plain text or stored under a code and run by it. The engine keeps compiled formulas between
 * runs, so tests that rewrite a stored one clear the caches before running it again. Several tests
 * end by checking that the instance stack is back at depth 0.
 */
#include "FormulaSession.h"
#include "UiScript.h"
#include <gtest/gtest.h>

namespace {

QString S(const char* Utf8) { return QString::fromUtf8(Utf8); }

class FormulaBuiltins : public FormulaSession {
protected:
  // Runs a text that is not stored and returns its value. RaiseOnTextResult is turned off so that
  // a text comes back as a result and not as an exception, and it stays off on this engine for the
  // rest of the test.
  TValorFormula Texto(const QString& Formula)
  {
    Motor->RaiseOnTextResult = false;
    TValorFormula v;
    Motor->ExecuteText(Formula, {}, v);
    return v;
  }
};

TEST_P(FormulaBuiltins, EachFunctionWithATableOfCases)
{
  // Months wrap within 1 to 12: INCMES(11, 3) is 14 - 12 = 2, and DECMES(2, 3) is -1 + 12 = 11.
  // The year functions give the year reached by the same step: INCANO(12, 2005, 25) is month 37,
  // three year ends later, so 2008. DECANO(2, 2006, 14) is month -12, which needs 24 added to
  // become December, so 2004.
  struct Numero {
    const char* Formula;
    double Esperado;
  } numeros[] = {
      {"POTENCIA(-2, 3)", -8},
      {"POTENCIA(2, -1)", 0.5},
      {"POTENCIA(2, 0)", 1},
      {"POTENCIA(0, 3)", 0},
      {"POTENCIA(9, 0.5)", 3},
      {"POTENCIA(-2, -2)", 0.25},
      {"INCMES(11, 3)", 2},
      {"INCMES(1, 25)", 2},
      {"DECMES(2, 3)", 11},
      {"DECMES(5, 14)", 3},
      {"INCANO(11, 2005, 3)", 2006},
      {"INCANO(1, 2005, 3)", 2005},
      {"INCANO(12, 2005, 25)", 2008},
      {"DECANO(2, 2006, 3)", 2005},
      {"DECANO(2, 2006, 14)", 2004},
      {"DECANO(5, 2006, 2)", 2006},
      {"DIADT(MTDATA(7, 1, 2024))", 7},
      {"MESDT(MTDATA(7, 1, 2024))", 1},
      {"ANODT(MTDATA(7, 1, 2024))", 2024},
      {"DIASEMANA(MTDATA(7, 1, 2024))", 1},  // a Sunday
      {"DIASEMANA(MTDATA(13, 1, 2024))", 7},
      {"DIADT(ULTDIAMES(MTDATA(10, 2, 2024)))", 29},
      {"DIADT(ULTDIAMES(MTDATA(10, 2, 2023)))", 28},
      {"TAMANHOSTR('ABCDE')", 5},
      {"VAL('12,5')", 12.5},
      {"VAL(' -3 ')", -3},
      {"COLIGADACORRENTE", 1},
      {"ATRIBUI(5, 10)", 10},
      {"ATRIBUI(MTDATA(1, 2, 2024), 3) + 1", 4},
  };
  for (const Numero& c : numeros) {
    SCOPED_TRACE(c.Formula);
    const TValorFormula v = Texto(S(c.Formula));
    ASSERT_EQ(v.Tipo, tvfNumero);
    EXPECT_DOUBLE_EQ(v.Numero, c.Esperado);
  }

  // In a STR mask an unused 9 becomes a blank and an unused 0 a zero, so 1234.5 gets two leading
  // blanks and 5 becomes "005". Digits that do not fit are lost from the left, as 123456 in '999'
  // shows. A mask with ":" reads the number as minutes: 90 is "01:30". CHR goes by the low byte:
  // 321 - 256 = 65, again "A".
  struct Txt {
    const char* Formula;
    const char* Esperado;
  } textos[] = {
      {"SUBSTR('ABCDE', 0, 2)", "AB"},
      {"SUBSTR('ABCDE', 4, 10)", "DE"},
      {"SUBSTR('ABCDE', 6, 1)", ""},
      {"SUBSTR('ABCDE', 2, 0)", ""},
      {"CONCAT('Pedra ', 'Azul')", "Pedra Azul"},
      {"RETIRACARACTERES('./-', '12.345/0001-99')", "12345000199"},
      {"STR(1234.5, '999.999,99')", "  1.234,50"},
      {"STR(5, '000')", "005"},
      {"STR(123456, '999')", "456"},
      {"STR(-7, '-99')", "- 7"},
      {"STR(0.5, '0,00')", "0,50"},
      {"STR(90, '99:99')", "01:30"},
      {"STR(90, '999:99')", "001:30"},
      {"CHR(65)", "A"},
      {"CHR(321)", "A"},
      {"USUARIOCORRENTE", "ANA"},
  };
  for (const Txt& c : textos) {
    SCOPED_TRACE(c.Formula);
    const TValorFormula v = Texto(S(c.Formula));
    // A wrong kind ends the whole test here, so the later cases of the table are not run.
    ASSERT_EQ(v.Tipo, tvfTexto);
    EXPECT_EQ(TextoDoValor(v), S(c.Esperado));
  }

  TValorFormula v = Texto(S("DATANULA"));
  EXPECT_EQ(v.Tipo, tvfData);
  // The null date is a date by kind, with the packed value 0.
  EXPECT_EQ(v.Data, 0u);
  v = Texto(S("ULTDIAMES(MTDATA(3, 4, 2025))"));
  EXPECT_EQ(v.Tipo, tvfData);
  EXPECT_EQ(v.Data, DataPacked(30, 4, 2025));
  // CONCAT cuts at 255 characters
  v = Texto(S("CONCAT(STR(1, '%1'), STR(1, '%1'))").arg(QString(200, u'0')));
  // Each STR gives 200 zeros, so the joined text would have 400 characters.
  EXPECT_EQ(TextoDoValor(v).size(), 255);
}

TEST_P(FormulaBuiltins, WrongKindsAndFaults)
{
  {
    // a parameter of the wrong kind: the message and 0, without an exception
    qxui::Script script;
    // The answers are queued in the order in which the two formulas below show their messages.
    script.Answer(mrOk, S("Parâmetro 1 da função CONCAT deve ser do tipo STRING"));
    script.Answer(mrOk, S("Parâmetro 2 da função SUBSTR deve ser do tipo VALOR"));
    EXPECT_DOUBLE_EQ(Texto(S("CONCAT(1, 'A')")).Numero, 0);
    const TValorFormula v = Texto(S("SUBSTR('A', 'B', 1)"));
    // SUBSTR normally gives a text, but after a wrong parameter its result is the number 0.
    EXPECT_EQ(v.Tipo, tvfNumero);
    EXPECT_DOUBLE_EQ(v.Numero, 0);
  }
  TValorFormula v;
  // These run the engine directly because the exception is the result: a square root of a negative
  // number, zero to a negative power, a text that is no number, and weekdays of the null date and
  // of 31 February.
  EXPECT_THROW(Motor->ExecuteText(S("POTENCIA(-8, 0.5)"), {}, v), EInvalidOp);
  EXPECT_THROW(Motor->ExecuteText(S("POTENCIA(0, -1)"), {}, v), EZeroDivide);
  EXPECT_THROW(Motor->ExecuteText(S("VAL('doze')"), {}, v), EConvertError);
  EXPECT_THROW(Motor->ExecuteText(S("DIASEMANA(DATANULA)"), {}, v), EConvertError);
  EXPECT_THROW(Motor->ExecuteText(S("DIASEMANA(MTDATA(31, 2, 2024))"), {}, v), EConvertError);
  // Five runs were left by an exception, and each must have taken its instance off the stack.
  EXPECT_EQ(ProfundidadeInstancias(), 0);
}

TEST_P(FormulaBuiltins, HugeCountsAndNumbersOutOfRangeStopWithAnError)
{
  // The repetition limit is shared by all engines, so it is put back by a destructor, which also
  // runs when an assertion or an exception leaves the test early.
  struct Limite {
    qint64 Antes = LimiteRepeticoesFormula;
    ~Limite() { LimiteRepeticoesFormula = Antes; }
  } limite;
  LimiteRepeticoesFormula = 1000;
  // What a case ends in: a value, the repetition limit, or an overflow. Within this test the name
  // Valor hides the inherited query helper.
  enum { Valor, Laco, Estouro };
  // With the limit at 1000, 1 + 12000 = 12001 comes down to 1 in exactly 1000 steps of 12, while
  // 12013 needs one more and stops. 1@15 is 1 followed by 15 zeros. Two times 1@18 still fits in
  // 64 bits and only hits the limit; two times 9@18 does not fit and overflows. INCANO divides:
  // 1@15 months after December is 83333333333334 year ends, plus 2005.
  struct Caso {
    const char* Formula;
    int Falha;
    double Esperado = 0;
  } casos[] = {
      {"INCMES(1, 12000)", Valor, 1},  // 1000 times less 12
      {"INCMES(1, 12012)", Laco},
      {"INCMES(1, 1@15)", Laco},
      {"INCMES(1@18, 1@18)", Laco},
      {"INCMES(1@21, 3)", Estouro},
      {"INCMES(9@18, 9@18)", Estouro},
      {"DECMES(5, 14)", Valor, 3},
      {"DECMES(-9223372036854775808, 11)", Estouro},
      {"INCANO(12, 2005, 1@15)", Valor, 83333333335339.0},  // at once
      {"INCANO(9@18, 2005, 9@18)", Estouro},
      {"DECANO(2, 2006, 14)", Valor, 2004},
      {"DECANO(2, -9223372036854775808, 14)", Estouro},
      {"DECANO(1@20, 2006, 14)", Estouro},
      {"SUBSTR('ABCDE', 2, 1@30)", Estouro},
      {"ATRIBUI(1@20, 1)", Estouro},
      {"REPITA 1 ATE 0", Laco},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Formula);
    try {
      const TValorFormula v = Texto(S(c.Formula));
      // Reached only when nothing was raised, so a case that should have failed is reported here.
      EXPECT_EQ(c.Falha, Valor);
      if (v.Tipo == tvfNumero) {
        EXPECT_DOUBLE_EQ(v.Numero, c.Esperado);
      }
    } catch (const EQXFormula& E) {
      EXPECT_EQ(c.Falha, Laco);
      // Only the start and the end of the message are compared; the part between them is left
      // open.
      EXPECT_TRUE(E.Message().startsWith(S("Erro 12 na execução da fórmula"))) << E.Message().toStdString();
      EXPECT_TRUE(E.Message().endsWith(S(": Limite de repetições excedido (laço sem fim)")));
    } catch (const EOverflow&) {
      EXPECT_EQ(c.Falha, Estouro);
    }
  }
  // hours and minutes of a number of minutes
  EXPECT_EQ(TextoDoValor(Texto(S("STR(6000, '99:99')"))), S("100:00"));
  // 16666666666666666 hours are 999999999999999960 minutes, which leaves 40. Hours wider than the
  // mask are kept whole, unlike the digits of a plain number.
  EXPECT_EQ(TextoDoValor(Texto(S("STR(1@18, '99:99')"))), S("16666666666666666:40"));
  // 1@20 is beyond the 64-bit range, so it raises and no cut-off time is returned.
  EXPECT_THROW(Texto(S("STR(1@20, '99:99')")), EOverflow);
  EXPECT_THROW(Texto(S("STR(-1@20, '999:99')")), EOverflow);
  EXPECT_EQ(ProfundidadeInstancias(), 0);
}

TEST_P(FormulaBuiltins, CurrencyQuotationOnADate)
{
  Exec(
      S("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS, DEFASAGEM, TIPO) "
        "VALUES ('US$', 'Dólar', 4, 0, 'M')"));
  // The factor 52000 is read back as 5.2, so it is stored ten thousand times larger than the
  // quotation.
  Exec(S("INSERT INTO GCOTACAO (SIMBOLO, SIMBOLOREF, DATA, FATOR) VALUES ('US$', 'R$', :1, 52000)"),
       {QDate(2024, 3, 1)});
  // the exact date, then the latest quotation before it
  EXPECT_DOUBLE_EQ(Texto(S("COTACAOMOEDA('US$', MTDATA(1, 3, 2024))")).Numero, 5.2);
  EXPECT_DOUBLE_EQ(Texto(S("COTACAOMOEDA('US$', MTDATA(9, 3, 2024))")).Numero, 5.2);
  TValorFormula v;
  try {
    Motor->ExecuteText(S("COTACAOMOEDA('EUR', MTDATA(1, 3, 2024))"), {}, v);
    // Only reached if no exception came; the unknown symbol must raise and not yield a number.
    ADD_FAILURE() << "an unknown currency was quoted";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), S("Símbolo \"EUR\" não localizado!!!"));
  }
}

TEST_P(FormulaBuiltins, NestedFormulasByFor)
{
  // B runs A inside its own run: 2 * 3 + 1 = 7. C does the same with a text. Y and N hold the two
  // ways a nested call can fail, an error while running and a code that does not exist.
  Formula(S("A"), S("2 * 3"));
  Formula(S("B"), S("FOR('A') + 1"));
  Formula(S("T"), S("'pedra'"));
  Formula(S("C"), S("CONCAT(FOR('T'), 's')"));
  Formula(S("Z"), S("1 / 0"));
  Formula(S("Y"), S("FOR('Z') + 1"));
  Formula(S("N"), S("FOR('NADA')"));
  EXPECT_DOUBLE_EQ(Roda(S("B")).Numero, 7);
  Motor->RaiseOnTextResult = false;
  EXPECT_EQ(TextoDoValor(Roda(S("C"))), S("pedras"));
  // an error of the nested formula is raised with its message, never turned into 0
  EXPECT_EQ(Falha(S("Y")), S("Erro 5 na execução da fórmula Z: Divisão por zero"));
  EXPECT_EQ(Falha(S("N")), S("Fórmula NADA não encontrada!"));
  EXPECT_EQ(ProfundidadeInstancias(), 0);
}

// Rows of a stone table, stored sentences over it and formulas that feed their parameters.
class FormulaSql : public FormulaBuiltins {
protected:
  // The base set-up must come first, because the statements and formulas stored here go through
  // the session it prepares.
  void SetUp() override
  {
    FormulaBuiltins::SetUp();
    Exec(
        S("CREATE TABLE PEDRAS (CODCOLIGADA SMALLINT, GRUPO VARCHAR(40), NOME VARCHAR(20), VALOR NUMERIC(15,2), "
          "ENTRADA DATE)"));
    // The amounts tell which rows a sum took in: company 1 with group A gives 30.5, company 1
    // alone 130.5, and company 2 alone 1000.
    const char* linhas[] = {"(1, 'A', 'ocre', 10, '2024-01-05')", "(1, 'A', 'a:b', 20.5, '2024-02-01')",
                            "(1, 'B', 'cinza', 100, NULL)", "(2, 'A', 'preto', 1000, NULL)"};
    for (const char* l : linhas)
      Exec(S("INSERT INTO PEDRAS (CODCOLIGADA, GRUPO, NOME, VALOR, ENTRADA) VALUES ") + S(l));
    // These two feed the parameters of SOMA: :FRM_COL_N takes its value from formula COL and
    // :FRM_GRP from GRP. A test that changes GRP therefore changes what SOMA selects, or whether
    // it runs.
    Formula(S("GRP"), S("'A'"));
    Formula(S("COL"), S("COLIGADACORRENTE"));
    Sentenca(S("SOMA"), S("SELECT SUM(VALOR) AS TOTAL, COUNT(*) AS N FROM PEDRAS\r\nWHERE CODCOLIGADA = :FRM_COL_N "
                          "AND GRUPO = :FRM_GRP"));
  }
  int Pedras() { return Valor(S("SELECT COUNT(*) FROM PEDRAS")).toInt(); }
};

TEST_P(FormulaSql, ExecSqlOverStoredSentences)
{
  Formula(S("T"), S("SE EXECSQL('SOMA') = 1 ENTAO RESULTSQL('SOMA', 'TOTAL') SENAO 0 - 1 FIMSE"));
  // 10 + 20.5, the rows of company 1 in group A. A result of -1 would mean that EXECSQL had not
  // given 1.
  EXPECT_DOUBLE_EQ(Roda(S("T")).Numero, 30.5);

  // FOR-style walk over the rows of a shared sentence
  Sentenca(S("LISTA"), S("SELECT VALOR, NOME, ENTRADA FROM PEDRAS WHERE CODCOLIGADA = 1 ORDER BY VALOR"), 0);
  // EXECSQL already stands on the first row, so the body reads before PROXREGSQL moves on, and the
  // loop ends when that gives 0. The sum is 10 + 20.5 + 100.
  Formula(S("L"), S("DECL S, N; SETVAR(S, 0); SETVAR(N, EXECSQL('LISTA')); "
                    "REPITA SETVAR(S, S + RESULTSQL('LISTA', 'VALOR')) ATE PROXREGSQL('LISTA') = 0; S"));
  EXPECT_DOUBLE_EQ(Roda(S("L")).Numero, 130.5);
  Formula(S("M"), S("DECL N; SETVAR(N, EXECSQL('LISTA')); RESULTSQL('LISTA', 'NOME')"));
  Motor->RaiseOnTextResult = false;
  EXPECT_EQ(TextoDoValor(Roda(S("M"))), S("ocre"));
  Formula(S("D"), S("DECL N; SETVAR(N, EXECSQL('LISTA')); DIADT(RESULTSQL('LISTA', 'ENTRADA'))"));
  EXPECT_DOUBLE_EQ(Roda(S("D")).Numero, 5);

  // the company's own sentence wins over the shared one of the same code
  Sentenca(S("LISTA"), S("SELECT VALOR FROM PEDRAS WHERE CODCOLIGADA = 2"), 1);
  // The formula is unchanged and no cache was cleared by hand. The new sentence is picked up
  // because sentences are held for one outermost run only.
  EXPECT_DOUBLE_EQ(Roda(S("L")).Numero, 1000);
  // queries live for one outermost run
  EXPECT_EQ(Motor->QueryCache.Count(), 0);
  EXPECT_EQ(Motor->SentenceCache.Count(), 0);
}

TEST_P(FormulaSql, ParameterValuesAreBoundNeverPasted)
{
  // an injection attempt through a formula's value changes nothing
  Formula(S("INJ"), S("CONCAT(CONCAT('A', CHR(39)), '; DELETE FROM PEDRAS; --')"));
  // CHR(39) is a quote. Bound as a value, the whole text is compared with GRUPO and matches no
  // row, so the count is 0 and the table keeps its four rows.
  Sentenca(S("INJ"), S("SELECT COUNT(*) AS N FROM PEDRAS WHERE GRUPO = :FRM_INJ_S"));
  Formula(S("TI"), S("DECL X; SETVAR(X, EXECSQL('INJ')); RESULTSQL('INJ', 'N')"));
  EXPECT_DOUBLE_EQ(Roda(S("TI")).Numero, 0);
  EXPECT_EQ(Pedras(), 4);

  // a ":" inside a quoted literal is no parameter
  Sentenca(S("ASPAS"), S("SELECT COUNT(*) AS N FROM PEDRAS WHERE NOME <> 'a:b' AND GRUPO = :FRM_GRP"));
  Formula(S("TA"), S("DECL X; SETVAR(X, EXECSQL('ASPAS')); RESULTSQL('ASPAS', 'N')"));
  // Group A has three rows over both companies, and 'a:b' is left out by the literal.
  EXPECT_DOUBLE_EQ(Roda(S("TA")).Numero, 2);
}

TEST_P(FormulaSql, SentenceFailuresAreRaisedWithTheirMessages)
{
  // A null Texto means that the sentence is not stored at all. The others fail at different
  // points: a parameter without the FRM_ prefix, a parameter whose formula does not exist, and a
  // table unknown to the database.
  struct Caso {
    const char* Sentenca;
    const char* Texto;
    const char* Mensagem;
  } casos[] = {
      {"RUIM", "SELECT * FROM PEDRAS WHERE CODCOLIGADA = :CODCOLIGADA", "Sentença SQL RUIM inválida"},
      {"PARAM", "SELECT * FROM PEDRAS WHERE GRUPO = :FRM_NADA_S", "Parâmetro: NADA_S inválido da sentença PARAM"},
      {"TABELA", "SELECT * FROM NAOEXISTE", "Erro de execução da consulta: TABELA"},
      {"FALTA", nullptr,
       "Falha na fórmula F: consulta sql FALTA.\rErro: Código da Sentença SQL \"FALTA\", para Coligada \"1\", "
       "Aplicação \"T\"\rnão foi encontrado.."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Sentenca);
    if (c.Texto)
      Sentenca(S(c.Sentenca), S(c.Texto));
    Formula(S("F"), S("EXECSQL('%1') + 1").arg(S(c.Sentenca)));
    // F is stored again under the same code on each pass. Without this the engine would go on
    // using the F it compiled for the previous case.
    Motor->ClearCaches();
    EXPECT_EQ(Falha(S("F")), S(c.Mensagem));
    EXPECT_EQ(ProfundidadeInstancias(), 0);
  }

  // an error in a parameter's formula is raised, not turned into 0
  Formula(S("GRP"), S("1 / 0"));
  Formula(S("F"), S("EXECSQL('SOMA')"));
  Motor->ClearCaches();
  EXPECT_EQ(Falha(S("F")), S("Erro 5 na execução da fórmula GRP: Divisão por zero"));
  // The failure happened while a parameter was being worked out, and the flag must still have its
  // value afterwards.
  EXPECT_TRUE(Motor->RaiseOnTextResult);

  // reading a sentence that was not run: the message and 0
  Formula(S("R"), S("RESULTSQL('SOMA', 'TOTAL') + PROXREGSQL('SOMA')"));
  // One answer for RESULTSQL and one for PROXREGSQL: each shows its message and gives 0, so the
  // sum is 0 too. SOMA is stored, but was not run within this run.
  qxui::Script script;
  script.Answer(mrOk, S("Fórmula R : Consulta \"SOMA\" não foi inicializada!"));
  script.Answer(mrOk, S("Fórmula R : Consulta \"SOMA\" não foi inicializada!"));
  EXPECT_DOUBLE_EQ(Roda(S("R")).Numero, 0);
  // GRP gets its working text back, since R2 has to run SOMA before it can miss a column.
  Formula(S("GRP"), S("'A'"));
  Formula(S("R2"), S("DECL X; SETVAR(X, EXECSQL('SOMA')); RESULTSQL('SOMA', 'NADA')"));
  Motor->ClearCaches();
  script.Answer(mrOk, S("Fórmula R2 : Coluna 'NADA' não foi encontrada na consulta 'SOMA'"));
  EXPECT_DOUBLE_EQ(Roda(S("R2")).Numero, 0);
}

TEST_P(FormulaSql, ReportFieldsByParmQry)
{
  TQXSQuery relatorio;
  relatorio.DatabaseName = QStringLiteral("QXSMAIN");
  // one column per line of the select list
  relatorio.SQL = QStringList{S("SELECT P.NOME AS APELIDO,"), S("  P.VALOR AS V,"), S("  P.ENTRADA"),
                              S("FROM PEDRAS P WHERE P.VALOR = 20.5")};
  relatorio.Open();
  Motor->RaiseOnTextResult = false;
  // A field is found by its alias or by the column name behind it, so APELIDO and NOME give the
  // same text, and V and VALOR the same number. An unknown name gives its message as a text
  // result, which is returned because RaiseOnTextResult is off.
  struct Caso {
    const char* Formula;
    const char* Texto;  // nullptr: the number
    double Numero;
  } casos[] = {
      {"PARMQRY('APELIDO')", "a:b", 0},
      {"PARMQRY('V')", nullptr, 20.5},
      {"PARMQRY('VALOR')", nullptr, 20.5},  // by the ".VALOR" line of the select list
      {"PARMQRY('NOME')", "a:b", 0},
      {"MESDT(PARMQRY('ENTRADA'))", nullptr, 2},
      {"PARMQRY('NADA')", "Campo 'NADA' não encontrado", 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Formula);
    // Set on every pass, because the engine drops the pointer when the outermost run ends. The
    // query itself stays with the test.
    Motor->ReportDataSet = &relatorio;
    TValorFormula v;
    Motor->ExecuteText(S(c.Formula), {}, v);
    EXPECT_TRUE(Motor->UsesParmQry);
    if (c.Texto) {
      ASSERT_EQ(v.Tipo, tvfTexto);
      EXPECT_EQ(TextoDoValor(v), S(c.Texto));
    } else {
      ASSERT_EQ(v.Tipo, tvfNumero);
      EXPECT_DOUBLE_EQ(v.Numero, c.Numero);
    }
  }
  // the report's dataset is let go when the outermost run ends
  EXPECT_EQ(Motor->ReportDataSet, nullptr);
}

QX_INSTANTIATE_DB_TEST(FormulaBuiltins);
// FormulaSql inherits the helpers of FormulaBuiltins but not its cases, so each suite is
// instantiated on its own.
QX_INSTANTIATE_DB_TEST(FormulaSql);

// The positions are part of what is checked: an entry added or moved in the registration shifts
// the indexes below.
TEST(FormulaBaseRegistration, CommandsAndCatalogueInOrder)
{
  TFuncoesFormula cat;
  TComandosFormula cmds;
  RegistraFuncoesBase(cat, cmds);
  ASSERT_EQ(cmds.Count(), 16);
  EXPECT_EQ(cmds.Nome(0), S("Se Entao FimSe"));
  EXPECT_EQ(cmds.Modelo(2), S("Repita \r\n\r\nAte"));
  EXPECT_EQ(cmds.Categoria(3), S("Comando"));
  EXPECT_EQ(cmds.Categoria(15), S("Operador"));
  ASSERT_EQ(cat.Count(), 20);
  EXPECT_EQ(cat.Nome(6), S("NAO"));
  EXPECT_EQ(cat.Item(6)->Tipo(), kfIntrinseca);
  // The trailing blanks belong to the registered text and are compared with it.
  EXPECT_EQ(cat.Descricao(13), S("Valor Máximo         "));
  EXPECT_EQ(cat.Sintaxe(16), S("POTENCIA (  VALOR , VALOR )"));
  EXPECT_EQ(cat.Item(17)->Tipo(), kfVariavelSistema);
  EXPECT_EQ(cat.Nome(19), S("ULTDIAMES"));
  // run again: the lists are rebuilt, not doubled
  RegistraFuncoesBase(cat, cmds);
  EXPECT_EQ(cat.Count(), 20);
  EXPECT_EQ(cmds.Count(), 16);
  const TTabelasFormula t = MontaTabelasFormula(cat);
  EXPECT_EQ(t.Funcoes.size(), 4u);  // POTENCIA, COTACAOMOEDA, ULTDIAMES and the end
}

}  // namespace
