/*
 * Checks the formula catalogue: entries are added by hand, read back as signatures, type words and
 * parameter data, and then turned into the tables that formulas are compiled and run with. The
 * tests that add entries use a catalogue of their own, so an index follows the order of the Add
 * calls in that test. The run-time test takes the whole path from catalogue through
 * MontaTabelasFormula and CompilaFormula to ExecutaCodigoFormula, with the same tables for
 * compiling and running.
 */
#include "QXFormula.h"
#include "UiScript.h"
#include <gtest/gtest.h>
#include <cmath>

namespace {
// The literals hold accented letters in UTF-8, so they are decoded explicitly before they meet a
// QString.
QString S(const char* Utf8) { return QString::fromUtf8(Utf8); }
}  // namespace

TEST(FormulaCatalogue, EntriesSignaturesAndTypeWords)
{
  // The shape of the callback decides what Callback gives: a lambda with just the result sets
  // Variavel, one with result, arguments and count sets Funcao, and nullptr leaves it testing
  // false.
  TFuncoesFormula cat;
  cat.Add(S("MAX"), S("Valor Máximo         "), tpValor, {tpValor, tpValor}, nullptr, kfIntrinseca);
  cat.Add(
      S("USUARIOCORRENTE"), S("Usuário corrente"), tpString, {tpSemParametros}, [](TValorFormula&) {},
      kfVariavelSistema);
  // Codes 12, 13, 7 and 99 have no type word. The entry keeps the code but its text is empty, so
  // NAO reads "NAO (  )" while its one parameter still counts.
  cat.Add(S("NAO"), S("Não                  "), 12, {13}, nullptr, kfIntrinseca);
  TDadosFuncao* f = cat.Add(
      S("TUDO"), S("Todos os tipos"), tpIndefinido, {tpValor, tpData, tpString, tpIndefinido, 7},
      [](TValorFormula&, const TValorFormula*, int) {}, kfFuncao);
  // An empty parameter list acts like tpSemParametros: zero parameters and a signature without
  // parentheses.
  cat.Add(S("SEMTIPO"), S(""), 99, {}, nullptr, kfFuncao);

  // Must stop the test on a mismatch, because the loop below indexes casos by this count.
  ASSERT_EQ(cat.Count(), 5);
  struct Caso {
    const char* Sintaxe;
    const char* Resultado;
    int Parametros;
  } casos[] = {
      {"MAX (  VALOR , VALOR )", "VALOR", 2},
      {"USUARIOCORRENTE", "STRING", 0},
      {"NAO (  )", "", 1},
      {"TUDO (  VALOR , DATA , STRING , INDEFINIDO , )", "INDEFINIDO", 5},
      {"SEMTIPO", "", 0},
  };
  for (int i = 0; i < cat.Count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cat.Sintaxe(i), S(casos[i].Sintaxe));
    EXPECT_EQ(cat.TipoResultado(i), S(casos[i].Resultado));
    EXPECT_EQ(cat.Item(i)->NumParametros(), casos[i].Parametros);
    EXPECT_EQ(cat.Item(i)->Posicao(), i);
  }
  EXPECT_EQ(cat.Nome(3), S("TUDO"));
  EXPECT_EQ(cat.Descricao(1), S("Usuário corrente"));
  EXPECT_EQ(cat.CodigoResultado(4), 99);
  EXPECT_EQ(f->Parametro(1)->Tipo(), tpData);
  EXPECT_FALSE(f->Parametro(1)->Lookup());
  EXPECT_TRUE(bool(cat.Callback(1).Variavel));
  EXPECT_TRUE(bool(cat.Callback(3).Funcao));
  EXPECT_FALSE(bool(cat.Callback(0)));
  // Five entries take the indexes 0 to 4, so 5 is the first one outside.
  EXPECT_THROW(cat.Item(5), EListError);
}

TEST(FormulaCatalogue, ParameterLookupAndItsFailure)
{
  TFuncoesFormula cat;
  TDadosFuncao* f = cat.Add(
      S("FOR"), S("Retorna resultado de uma fórmula"), tpIndefinido, {tpString},
      [](TValorFormula&, const TValorFormula*, int) {}, kfFuncao);
  // Parameters are numbered from 0. No filter is passed here, so Filtro stays empty.
  cat.AddParamLookup(f, 0, S("GFORMULA"), S("CODIGO"), {S("CODIGO"), S("DESCRICAO")});
  const TDadosParametro* p = f->Parametro(0);
  EXPECT_TRUE(p->Lookup());
  EXPECT_EQ(p->TabelaLookup(), S("GFORMULA"));
  EXPECT_EQ(p->CampoChave(), S("CODIGO"));
  EXPECT_EQ(p->CamposExibicao(), (QStringList{S("CODIGO"), S("DESCRICAO")}));
  EXPECT_FALSE(bool(p->Filtro()));

  // a parameter the entry does not have: the message, then the failure again
  qxui::Script script;
  // The answer is scripted before the call that shows the message. FOR has one parameter, so index
  // 1 fails and appears in the parentheses of the text.
  script.Answer(mrOk,
                S("Erro ao Adicionar informações complementares do Parâmetro\rÍndice da lista fora dos limites (1)"));
  EXPECT_THROW(cat.AddParamLookup(f, 1, S("GCONSSQL"), S("CODSENTENCA"), {S("TITULO")}), EListError);
}

TEST(FormulaCatalogue, CommandCategories)
{
  // Codes 12 to 16 have a category name, and their neighbours 11 and 17 give an empty one. The
  // repeated name "Outro" makes two separate entries, so the count is 7.
  TComandosFormula cmds;
  cmds.Add(S("Igual"), S("="), 12);
  cmds.Add(S("Se Entao FimSe"), S("Se \r\n\r\nEntao \r\n\r\nFimSe"), 15);
  cmds.Add(S("Repita Ate"), S("Repita \r\n\r\nAte"), 14);
  cmds.Add(S("Bloco"), S("{}"), 13);
  cmds.Add(S("Decl"), S("Decl ;"), 16);
  cmds.Add(S("Outro"), S("?"), 17);
  cmds.Add(S("Outro"), S("?"), 11);
  const QStringList esperadas = {S("Operador"),
                                 S("Estrutura Condicional"),
                                 S("Estrutura de Repetição"),
                                 S("Estrutura de Controle"),
                                 S("Comando"),
                                 QString(),
                                 QString()};
  ASSERT_EQ(cmds.Count(), esperadas.size());
  for (int i = 0; i < cmds.Count(); ++i)
    EXPECT_EQ(cmds.Categoria(i), esperadas[i]) << i;
  EXPECT_EQ(cmds.Modelo(1), S("Se \r\n\r\nEntao \r\n\r\nFimSe"));
  EXPECT_EQ(cmds.Nome(4), S("Decl"));
  EXPECT_EQ(cmds.Item(0)->CodigoCategoria(), 12);
}

TEST(FormulaCatalogue, RunTimeTablesDriveTheLanguage)
{
  // The kind of an entry picks its table: ABS is intrinsic and goes to neither, the two system
  // variables go to Variaveis and the two functions to Funcoes. Each table then ends with an entry
  // whose name is empty, hence size 3.
  TFuncoesFormula cat;
  double preco = 12.5;
  cat.Add(S("ABS"), S("Valor Absoluto       "), tpValor, {tpValor}, nullptr, kfIntrinseca);
  cat.Add(
      S("PRECO"), S("Preço"), tpValor, {tpSemParametros}, [&preco](TValorFormula& R) { R = ValorNumero(preco); },
      kfVariavelSistema);
  cat.Add(
      S("POTENCIA"), S("Potenciação"), tpValor, {tpValor, tpValor},
      [](TValorFormula& R, const TValorFormula* P, int) { R = ValorNumero(std::pow(P[0].Numero, P[1].Numero)); },
      kfFuncao);
  cat.Add(
      S("QUANTIDADEDOITEMNOTA"), S("Quantidade"), tpValor, {tpSemParametros},
      [](TValorFormula& R) { R = ValorNumero(4); }, kfVariavelSistema);
  cat.Add(
      S("CONCAT"), S("Concatenação de strings"), tpString, {tpString, tpString},
      [](TValorFormula&, const TValorFormula*, int) {}, kfFuncao);

  const TTabelasFormula t = MontaTabelasFormula(cat);
  ASSERT_EQ(t.Variaveis.size(), 3u);
  ASSERT_EQ(t.Funcoes.size(), 3u);
  EXPECT_EQ(t.Variaveis[0].Nome, QByteArray("PRECO"));
  EXPECT_EQ(t.Variaveis[1].Nome, QByteArray("QUANTIDADEDOITE"));  // 15 characters
  EXPECT_TRUE(t.Variaveis[2].Nome.isEmpty());
  EXPECT_EQ(t.Funcoes[0].Nome, QByteArray("POTENCIA"));
  EXPECT_EQ(t.Funcoes[0].NumParametros, 2);
  EXPECT_EQ(t.Funcoes[1].Nome, QByteArray("CONCAT"));
  EXPECT_TRUE(t.Funcoes[2].Nome.isEmpty());

  auto c = std::make_unique<TCodigoFormula>();
  // The text uses the full 20-letter name although the table holds 15 letters of it, so the
  // compiler must match on the shortened form.
  ASSERT_EQ(CompilaFormula(S("PRECO * QUANTIDADEDOITEMNOTA + POTENCIA(2, 3)"), *c, t.Variaveis.data(),
                           t.Funcoes.data()),
            0);
  TValorFormula v;
  // 12.5 * 4 + 2^3 = 50 + 8 = 58.
  ASSERT_EQ(ExecutaCodigoFormula(*c, t.Variaveis.data(), {}, v, t.Funcoes.data()), 0);
  EXPECT_EQ(v.Numero, 58);
  // The lambda holds preco by reference and is called at each run, so the same compiled code now
  // gives 1 * 4 + 8 = 12.
  preco = 1;
  ASSERT_EQ(ExecutaCodigoFormula(*c, t.Variaveis.data(), {}, v, t.Funcoes.data()), 0);
  EXPECT_EQ(v.Numero, 12);
  // POTENCIA declares two parameters and gets one, which is error 5. The next line declares a
  // local whose name is already a system variable, which is error 16.
  EXPECT_EQ(CompilaFormula(S("POTENCIA(2)"), *c, t.Variaveis.data(), t.Funcoes.data()), 5);
  EXPECT_EQ(CompilaFormula(S("DECL PRECO; 1"), *c, t.Variaveis.data(), t.Funcoes.data()), 16);
}

TEST(FormulaCatalogue, TheProgramCatalogueIsOne)
{
  // Equal addresses show that repeated calls return the same object.
  EXPECT_EQ(&FuncoesFormula(), &FuncoesFormula());
  EXPECT_EQ(&ComandosFormula(), &ComandosFormula());
}
