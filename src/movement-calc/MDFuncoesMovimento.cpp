#include "MDFORMUL.h"

// The catalogue of the movement functions.
void RegistraCatalogoMovimento(TFuncoesFormula& Catalogo) { RegistraFuncoesInternas(Catalogo); }
