// The groups of ICMS and IPI kinds: every character from "0" to "Z" and the lower-case
// letters against the members of each group.
#include "TBTipoFiscal.h"
#include <gtest/gtest.h>
#include <functional>

namespace {

TEST(TipoFiscal, EachGroupHoldsExactlyItsLetters)
{
  // Membros is the complete group, so a letter missing from the predicate fails as much as one too
  // many.
  const struct {
    const char* Nome;
    // A std::function lets plain functions share the table with lambdas that fix the second
    // argument. That argument matters: G and J have no rate with 1 but leave the group with 0.
    std::function<bool(QChar)> Predicado;
    const char* Membros;
  } grupos[] = {
      {"TipoICMSIsento", TipoICMSIsento, "IMP"},
      {"TipoICMSOutras", TipoICMSOutras, "CDEFGJKOTUY"},
      {"TipoICMSComSubstituicao", TipoICMSComSubstituicao, "BGLMS"},
      {"TipoICMSExigeBase", TipoICMSExigeBase, "123ABDFIKLNOPRSTU"},
      {"TipoICMSExigeValor", TipoICMSExigeValor, "3ABLNRS"},
      {"TipoICMSEscrituracao", TipoICMSEscrituracao, "CDEFGHIJKMOPQTUWYZ"},
      {"TipoIPITributado", TipoIPITributado, "ACDMN"},
      {"TipoIPIOutras", TipoIPIOutras, "FOUZ"},
      {"TipoIPIIsento", TipoIPIIsento, "EI"},
      {"TipoIPIExigeBase", TipoIPIExigeBase, "CDEFIMNOPUZ"},
      {"TipoIPIExigeValor", TipoIPIExigeValor, "CDMNP"},
      {"TipoICMSSemAliquota com ST antecipado", [](QChar c) { return TipoICMSSemAliquota(c, 1); }, "1EFGHIJKMOPUVXYZ"},
      {"TipoICMSSemAliquota sem ST antecipado", [](QChar c) { return TipoICMSSemAliquota(c, 0); }, "1EFHIKMOPUVXYZ"},
      {"fora do conjunto (negado)", [](QChar c) { return !TipoFiscalForaDoConjunto(c); }, "1CDEFGHIJKMOPQTUWY"},
  };
  for (const auto& g : grupos) {
    SCOPED_TRACE(g.Nome);
    const QString membros = QString::fromLatin1(g.Membros);
    // Runs from the blank to "z", so punctuation and digits are checked as well as letters.
    for (char c = ' '; c <= 'z'; ++c)
      EXPECT_EQ(g.Predicado(QChar::fromLatin1(c)), membros.contains(QChar::fromLatin1(c))) << c;
    // The loop starts at the blank and never reaches the null character. For the negated row this
    // means that null lies outside the set.
    EXPECT_FALSE(g.Predicado(QChar())) << "caractere nulo";
  }
  // lower-case letters are outside every group
  EXPECT_TRUE(TipoFiscalForaDoConjunto(u'c'));
}

TEST(TipoFiscal, FlagsAndDocumentModels)
{
  EXPECT_TRUE(FlagLigado(1));
  // Only 1 counts as on; another non-zero value does not.
  EXPECT_FALSE(FlagLigado(2));
  EXPECT_FALSE(FlagLigado(0));
  // Blanks around the model are ignored but not one inside it: " 10" passes and " 1 0" does not. A
  // suffix is accepted, as in "09A", while a lone "1" is not completed to two digits.
  const struct {
    const char* Modelo;
    bool Esperado;
  } modelos[] = {{" 10", true}, {"08", true},  {"09A", true}, {"11 ", true},  {"1", false},
                 {"", false},   {"12", false}, {"07", false}, {" 1 0", false}};
  for (const auto& m : modelos)
    EXPECT_EQ(ModeloDocumento08a11(QString::fromLatin1(m.Modelo)), m.Esperado) << m.Modelo;
}

}  // namespace
