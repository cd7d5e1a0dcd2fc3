#pragma once

// Stand-in for the outside state-registration library "DLLInscE32.DLL", whose per-state
// check-digit rules are not available here. Its one function answers 0 (accepted) when
// UF is one of the 27 Brazilian state codes (upper or lower case) and the registration is
// "ISENTO" (any case) or 2 to 14 digits, São Paulo's rural registrations also with a leading
// "P"; it answers 1 (refused) for anything else: an unknown state, an empty registration,
// other characters, a null text. It accepts well-formed numbers without checking their
// digits, so that the registries stay usable; it refuses only what no state would accept.
namespace DLLInscE32 {
int ConsisteInscricaoEstadual(const char* Inscricao, const char* UF);
}
