/*
 * Checks a registration in two stages, first the state code and then the text itself, leaving with
 * 1 at the first test that fails, so later steps can rely on non-null texts and a known state.
 */
#include "DLLInscE32.h"
#include <cctype>
#include <cstring>

namespace DLLInscE32 {

int ConsisteInscricaoEstadual(const char* Inscricao, const char* UF)
{
  static const char* const States[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO",
                                       "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR",
                                       "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
  if (!Inscricao || !UF || std::strlen(UF) != 2)
    return 1;
  // The casts to unsigned char matter because toupper is undefined for negative values, which
  // accented bytes give where char is signed.
  const char uf[3] = {char(std::toupper((unsigned char)UF[0])), char(std::toupper((unsigned char)UF[1])), 0};
  bool known = false;
  for (const char* s : States)
    known = known || std::strcmp(s, uf) == 0;
  if (!known)
    return 1;

  const std::size_t len = std::strlen(Inscricao);
  if (len == 6) {
    static const char Isento[] = "ISENTO";
    bool isento = true;
    for (std::size_t i = 0; i < 6; ++i)
      isento = isento && std::toupper((unsigned char)Inscricao[i]) == Isento[i];
    if (isento)
      return 0;
  }
  // Skipping the "P" means the 2 to 14 limit counts digits only: "P123" gives n = 3, while "P"
  // alone gives n = 0 and is refused.
  const char* digits = Inscricao;
  if (std::strcmp(uf, "SP") == 0 && (digits[0] == 'P' || digits[0] == 'p'))
    ++digits;
  const std::size_t n = std::strlen(digits);
  if (n < 2 || n > 14)
    return 1;
  for (std::size_t i = 0; i < n; ++i)
    if (digits[i] < '0' || digits[i] > '9')
      return 1;
  return 0;
}

}  // namespace DLLInscE32
