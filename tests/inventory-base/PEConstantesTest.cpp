/*
 * Runs one table of cases through three naming functions, pairing numbers that have a name with
 * numbers outside the list, which give an empty text.
 */
#include "PEConstantes.h"
#include <gtest/gtest.h>

TEST(PEConstantes, KindsAreNamedAndOthersAreEmpty)
{
  const struct {
    QString (*Nome)(int);
    int Tipo;
    const char* Texto;
  } casos[] = {{NomeTipoExtrato, 0, ""},
               {NomeTipoExtrato, 8, "Dep. Canc. de Baixa"},
               {NomeTipoExtrato, 17, "Devolução de Desconto"},
               {NomeTipoExtrato, 18, ""},
               {NomeTipoData, 0, "Nula"},
               {NomeTipoData, 5, "Previsão de Baixa"},
               {NomeTipoData, 6, ""},
               {NomeTipoValor, 0, "Valor Original"},
               {NomeTipoValor, 8, "Valor Opcional 8"},
               {NomeTipoValor, -1, ""}};
  // The expected names hold accents, so they are decoded as UTF-8 before comparing.
  for (const auto& c : casos)
    EXPECT_EQ(c.Nome(c.Tipo), QString::fromUtf8(c.Texto)) << c.Tipo;
}
