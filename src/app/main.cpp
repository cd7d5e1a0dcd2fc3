#include "Programa.h"
#include "QXSGerador.h"
#include "QXSGeradorNativo.h"
#include "QuarrodexEC.h"
#include <QtCore/QFileInfo>
#include <malloc.h>

int main(int argc, char** argv)
{
  // Large results are freed and read again: keep the heap rather than hand it back each time.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  return QuarrodexEC(argc, argv, [] {
    RegistraPrograma();
    // without the generator library the program's own generator prints the documents
    if (!Gerador && !QFileInfo::exists(GeradorLibraryFile()))
      Gerador = GeradorNativo();
  });
}
