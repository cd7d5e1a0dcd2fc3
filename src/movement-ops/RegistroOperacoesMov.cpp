#include "RegistroOperacoesMov.h"

void RegistraOperacoesMovimento()
{
}
