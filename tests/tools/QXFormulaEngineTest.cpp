#include "FormulaSession.h"
#include "UiScript.h"
#include <gtest/gtest.h>

namespace {

QString S(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Test functions added to the catalogue: RODA runs another stored formula in a nested
// run, FALHA raises, PROF is the depth of the instance stack, LEMEMO reads a named value.
class FormulaEngine : public FormulaSession {
protected:
  void SetUp() override
  {
    FormulaSession::SetUp();
    TFuncoesFormula& c = FuncoesFormula();
    c.Add(
        S("RODA"), S("Roda"), tpValor, {tpString},
        [this](TValorFormula& R, const TValorFormula* A, int) {
          const QString antes = Motor->FormulaCode;
          Motor->FormulaCode = TextoDoValor(A[0]);
          Motor->ExecuteFormula(R, {});
          Motor->FormulaCode = antes;
        },
        kfFuncao);
    c.Add(
        S("FALHA"), S("Falha"), tpValor, {tpValor},
        [](TValorFormula&, const TValorFormula*, int) { throw Exception(S("falhou de propósito")); }, kfFuncao);
    c.Add(
        S("PROF"), S("Profundidade"), tpValor, {tpSemParametros},
        [](TValorFormula& R) { R = ValorNumero(ProfundidadeInstancias()); }, kfVariavelSistema);
    c.Add(
        S("LEMEMO"), S("Lê memória"), tpValor, {tpString},
        [this](TValorFormula& R, const TValorFormula* A, int) {
          const TValorFormula* v = Motor->GetValue(TextoDoValor(A[0]));
          R = v ? *v : ValorNumero(-1);
        },
        kfFuncao);
    // the run-time tables are built when the engine is made
    Motor = std::make_unique<TQXFormula>(nullptr, 2, 16, 16, QStringLiteral("QXSMAIN"), QStringLiteral("T"), 1);
    FormulaCorrente = Motor.get();
  }
};

TEST_P(FormulaEngine, StoredFormulaFoundByCodeWithSuffixFallbackAndCached)
{
  Formula(S("ABC"), S("2 + 3"));
  Formula(S("ABC"), S("99"), 2);
  Formula(S("X_N"), S("4"));
  for (const char* codigo : {"ABC", " abc ", "ABC_N", "ABC_S", "ABC_V", "abc_d", "X_N"}) {
    SCOPED_TRACE(codigo);
    const TValorFormula v = Roda(S(codigo));
    EXPECT_EQ(v.Tipo, tvfNumero);
    EXPECT_DOUBLE_EQ(v.Numero, QString::fromLatin1(codigo).startsWith(u'X') ? 4 : 5);
  }
  // "ABC" and " abc " are one entry
  EXPECT_EQ(Motor->FormulaCacheCount(), 6);
  EXPECT_EQ(Falha(S("_N")), S("Fórmula _N não encontrada!"));
  EXPECT_EQ(Falha(S("XYZ_V")), S("Fórmula XYZ não encontrada!"));
  EXPECT_EQ(Falha(S("XYZ")), S("Fórmula XYZ não encontrada!"));

  // a changed formula is seen after the caches are cleared
  Exec(S("UPDATE GFORMULA SET TEXTO = '7' WHERE CODIGO = 'ABC'"));
  EXPECT_DOUBLE_EQ(Roda(S("ABC")).Numero, 5);
  Motor->ClearCaches();
  EXPECT_EQ(Motor->FormulaCacheCount(), 0);
  EXPECT_DOUBLE_EQ(Roda(S("ABC")).Numero, 7);
  Motor->Reset();
  EXPECT_TRUE(Motor->FormulaCode.isEmpty());
  EXPECT_EQ(Motor->FormulaCacheCount(), 0);
}

// Codes found without regard to the case of their letters, plain or accented, whichever way
// they are stored.
TEST_P(FormulaEngine, StoredCodesFoundWhateverTheCaseOfTheirLetters)
{
  Formula(S("low"), S("8"));
  Formula(S("AÇO"), S("9"));
  Formula(S("PECA"), S("10"));
  for (const char* codigo : {"low", "LOW", "Low", "aço", "AÇO", "PECA", "peca"}) {
    SCOPED_TRACE(codigo);
    EXPECT_TRUE(Falha(S(codigo)).isEmpty()) << Falha(S(codigo)).toStdString();
  }
  EXPECT_DOUBLE_EQ(Roda(S("Low")).Numero, 8);
  EXPECT_DOUBLE_EQ(Roda(S("aço")).Numero, 9);
  EXPECT_DOUBLE_EQ(Roda(S("peca")).Numero, 10);
  EXPECT_EQ(Falha(S("LOWER")), S("Fórmula LOWER não encontrada!"));
}

// After a reset each stored text is read again: a changed one runs as changed, while codes
// sharing one text, and an engine whose tables were made again meanwhile, still run theirs.
TEST_P(FormulaEngine, TextsReadAgainAfterEveryResetRunAsStored)
{
  Formula(S("A"), S("2 + 3"));
  Formula(S("B"), S("2 + 3"));
  EXPECT_DOUBLE_EQ(Roda(S("A")).Numero, 5);
  Motor->Reset();
  EXPECT_DOUBLE_EQ(Roda(S("B")).Numero, 5);
  Exec(S("UPDATE GFORMULA SET TEXTO = 'PROF * 8' WHERE CODIGO = 'A'"));
  Motor->Reset();
  EXPECT_DOUBLE_EQ(Roda(S("A")).Numero, 8);
  EXPECT_DOUBLE_EQ(Roda(S("B")).Numero, 5);
  // another engine makes the run-time tables again, with one more function
  FuncoesFormula().Add(
      S("DEZ"), S("Dez"), tpValor, {tpSemParametros}, [](TValorFormula& R) { R = ValorNumero(10); }, kfVariavelSistema);
  {
    TQXFormula outro(nullptr, 2, 16, 16, QStringLiteral("QXSMAIN"), QStringLiteral("T"), 1);
  }
  FormulaCorrente = Motor.get();
  Motor->Reset();
  EXPECT_DOUBLE_EQ(Roda(S("A")).Numero, 8);
  Exec(S("UPDATE GFORMULA SET TEXTO = 'DEZ + 2 + 3' WHERE CODIGO = 'B'"));
  Motor->Reset();
  EXPECT_DOUBLE_EQ(Roda(S("B")).Numero, 15);
  Exec(S("UPDATE GFORMULA SET TEXTO = '2 + 3' WHERE CODIGO = 'A'"));
  Motor->Reset();
  EXPECT_DOUBLE_EQ(Roda(S("A")).Numero, 5);
  EXPECT_EQ(Motor->FormulaCacheCount(), 1);
}

TEST_P(FormulaEngine, NumberResultsRoundedTruncatedAndNegativesKept)
{
  struct Caso {
    const char* Texto;
    bool Negativo;
    int Modo;
    int Decimais;
    double Esperado;
  } casos[] = {
      {"0 - 5", true, 1, 2, -5},      {"0 - 5", false, 1, 2, 0},    {"2.346", true, 1, 2, 2.35},
      {"2.346", true, 2, 2, 2.34},    {"2.346", true, 0, 2, 2.346}, {"0 - 2.346", true, 2, 2, -2.34},
      {"1 / 3", true, 1, 5, 0.33333}, {"2.5", true, 1, 0, 3},       {"0 - 1.5", false, 2, 0, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Texto);
    Motor->AllowNegative = c.Negativo;
    Motor->RoundingMode = quint8(c.Modo);
    Motor->Decimals = c.Decimais;
    TValorFormula v;
    Motor->ExecuteText(S(c.Texto), {}, v);
    EXPECT_EQ(v.Tipo, tvfNumero);
    EXPECT_NEAR(v.Numero, c.Esperado, 1e-12);
  }
}

TEST_P(FormulaEngine, RunTimeSyntaxAndTextResultFailures)
{
  Formula(S("DIV"), S("1 / 0"));
  EXPECT_EQ(Falha(S("DIV")), S("Erro 5 na execução da fórmula DIV: Divisão por zero"));
  EXPECT_EQ(Motor->RunDepth, 0);
  EXPECT_EQ(ProfundidadeInstancias(), 0);

  // a formula that does not compile is not kept
  Formula(S("SINT"), S("1 +\n  2 ZZZ"));
  const int compiladas = Motor->FormulaCacheCount();
  const QString erro = Falha(S("SINT"));
  EXPECT_TRUE(erro.startsWith(S("Não foi possível compilar a fórmula!\r\rErro de sintaxe: "))) << erro.toStdString();
  EXPECT_EQ(Motor->FormulaCacheCount(), compiladas);
  EXPECT_EQ(Motor->ErrorLine, 2);
  TValorFormula v;
  EXPECT_THROW(Motor->ExecuteText(S("("), {}, v), EQXFormula);

  // a text result: shown and raised with the code in place of %s, or returned
  Formula(S("TXT"), S("'Falta o preço da %s'"));
  {
    qxui::Script script;
    script.Answer(mrOk, S("Falta o preço da %s"));
    EXPECT_EQ(Falha(S("TXT")), S("Falta o preço da TXT"));
  }
  Motor->RaiseOnTextResult = false;
  v = Roda(S("TXT"));
  ASSERT_EQ(v.Tipo, tvfTexto);
  EXPECT_EQ(TextoDoValor(v), S("Falta o preço da %s"));
  // the text outlives the compiled form it came from
  Motor->ExecuteText(S("'só o texto'"), {}, v);
  TValorFormula outro;
  Motor->ExecuteText(S("'outro texto qualquer'"), {}, outro);
  EXPECT_EQ(TextoDoValor(v), S("só o texto"));
}

TEST_P(FormulaEngine, NestedRunsKeepTheInstanceStack)
{
  Formula(S("P"), S("PROF"));
  Formula(S("EXT"), S("RODA('P') * 10 + PROF"));
  EXPECT_DOUBLE_EQ(Roda(S("EXT")).Numero, 21);

  // a callback that raises inside a nested run: the stack and depth are as before
  Formula(S("RUIM"), S("FALHA(0)"));
  Formula(S("FORA"), S("RODA('RUIM') + 1"));
  EXPECT_EQ(Falha(S("FORA")), S("falhou de propósito"));
  EXPECT_EQ(ProfundidadeInstancias(), 0);
  EXPECT_EQ(Motor->RunDepth, 0);
  EXPECT_EQ(InstanciaCorrente(), nullptr);

  // a run-time error of a nested run is raised with its message
  Formula(S("DIV"), S("1 / 0"));
  Formula(S("FORA2"), S("RODA('DIV') + 1"));
  EXPECT_EQ(Falha(S("FORA2")), S("Erro 5 na execução da fórmula DIV: Divisão por zero"));
  EXPECT_EQ(ProfundidadeInstancias(), 0);
}

TEST_P(FormulaEngine, NamedValuesLiveForOneOutermostRun)
{
  Formula(S("GUARDA"), S("ATRIBUI('X', 10) + LEMEMO('X') + RODA('LE')"));
  Formula(S("LE"), S("LEMEMO('X')"));
  // the nested run sees the value of the outer one
  EXPECT_DOUBLE_EQ(Roda(S("GUARDA")).Numero, 30);
  EXPECT_DOUBLE_EQ(Roda(S("LE")).Numero, -1);
  EXPECT_EQ(Motor->ValueCache.Count(), 0);
}

TEST_P(FormulaEngine, EachRunStartsAfreshAndOutlivesACacheClearedInside)
{
  TFuncoesFormula& c = FuncoesFormula();
  // MARCA gives the first byte of the run's instance data and then marks it
  c.Add(
      S("MARCA"), S("Marca"), tpValor, {tpSemParametros},
      [](TValorFormula& R) {
        QByteArray& d = InstanciaCorrente()->Instancia->Data;
        R = ValorNumero(d[0]);
        d[0] = 7;
      },
      kfVariavelSistema);
  c.Add(
      S("LIMPA"), S("Limpa"), tpValor, {tpSemParametros},
      [this](TValorFormula& R) {
        Motor->ClearCaches();
        R = ValorNumero(1);
      },
      kfVariavelSistema);
  Motor = std::make_unique<TQXFormula>(nullptr, 2, 16, 16, QStringLiteral("QXSMAIN"), QStringLiteral("T"), 1);
  FormulaCorrente = Motor.get();
  Formula(S("M"), S("MARCA + MARCA"));
  Formula(S("N"), S("MARCA + RODA('M') * 10 + MARCA"));
  EXPECT_DOUBLE_EQ(Roda(S("M")).Numero, 7);
  EXPECT_DOUBLE_EQ(Roda(S("M")).Numero, 7);  // zeroed again
  EXPECT_DOUBLE_EQ(Roda(S("N")).Numero, 77);  // the nested run has data of its own
  EXPECT_DOUBLE_EQ(Roda(S("M")).Numero, 7);

  // the run goes on over its code and its texts; the next run reads the text again
  Motor->RaiseOnTextResult = false;
  Formula(S("L"), S("LIMPA; DECL X; SETVAR(X, 'pedra'); X"));
  EXPECT_EQ(TextoDoValor(Roda(S("L"))), S("pedra"));
  Formula(S("L"), S("LIMPA; RODA('M') + 2"));
  EXPECT_DOUBLE_EQ(Roda(S("L")).Numero, 9);
  EXPECT_EQ(Motor->FormulaCacheCount(), 1);  // M alone
  Formula(S("L"), S("5"));
  EXPECT_DOUBLE_EQ(Roda(S("L")).Numero, 5);
  Formula(S("L"), S("6"));
  EXPECT_DOUBLE_EQ(Roda(S("L")).Numero, 5);  // held compiled
  EXPECT_EQ(ProfundidadeInstancias(), 0);
}

QX_INSTANTIATE_DB_TEST(FormulaEngine);

TEST(FormulaCache, NamesTrimmedAndUpperCasedObjectsOwned)
{
  TCache c;
  auto* a = new QObject();
  bool liberado = false;
  QObject::connect(a, &QObject::destroyed, [&] { liberado = true; });
  c.Add(S(" consulta "), a);
  EXPECT_EQ(c.Find(S("CONSULTA")), a);
  EXPECT_EQ(c.Find(S("consulta  ")), a);
  EXPECT_EQ(c.Find(S("OUTRA")), nullptr);
  c.Clear();
  EXPECT_TRUE(liberado);
  EXPECT_EQ(c.Count(), 0);
}

}  // namespace
