#include "MDRegistroMovimento.h"

void RegistraMovimento()
{
}
