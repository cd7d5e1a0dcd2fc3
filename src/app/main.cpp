#include "Programa.h"
#include "QuarrodexEC.h"
#include <malloc.h>

int main(int argc, char** argv)
{
  // Large results are freed and read again: keep the heap rather than hand it back each time.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  return QuarrodexEC(argc, argv, &RegistraPrograma);
}
