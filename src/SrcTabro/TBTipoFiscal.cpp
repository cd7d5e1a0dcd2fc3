#include "TBTipoFiscal.h"

namespace {

bool TipoFiscalEm(QChar C, const char* Conjunto)
{
  if (C.unicode() == 0 || C.unicode() > 127)
    return false;
  for (const char* p = Conjunto; *p; ++p)
    if (C.unicode() == static_cast<unsigned char>(*p))
      return true;
  return false;
}

}  // namespace

bool TipoICMSIsento(QChar C) { return TipoFiscalEm(C, "IMP"); }
bool TipoICMSOutras(QChar C) { return TipoFiscalEm(C, "CDEFGJKOTUY"); }
bool TipoICMSComSubstituicao(QChar C) { return TipoFiscalEm(C, "BGLMS"); }
bool TipoICMSExigeBase(QChar C) { return TipoFiscalEm(C, "123ABDFIKLNOPRSTU"); }
bool TipoICMSExigeValor(QChar C) { return TipoFiscalEm(C, "3ABLNRS"); }
bool TipoICMSEscrituracao(QChar C) { return TipoFiscalEm(C, "CDEFGHIJKMOPQTUWYZ"); }
bool TipoFiscalForaDoConjunto(QChar C) { return !TipoFiscalEm(C, "1CDEFGHIJKMOPQTUWY"); }
bool TipoIPITributado(QChar C) { return TipoFiscalEm(C, "ACDMN"); }
bool TipoIPIOutras(QChar C) { return TipoFiscalEm(C, "FOUZ"); }
bool TipoIPIIsento(QChar C) { return TipoFiscalEm(C, "EI"); }
bool TipoIPIExigeBase(QChar C) { return TipoFiscalEm(C, "CDEFIMNOPUZ"); }
bool TipoIPIExigeValor(QChar C) { return TipoFiscalEm(C, "CDMNP"); }

bool TipoICMSSemAliquota(QChar C, int ICMSSTAntecipado)
{
  // kinds with the tax withheld elsewhere, and those whose substitution was paid in advance
  const bool a = TipoFiscalEm(C, "EGHJMVY"), b = TipoFiscalEm(C, "3BGJLMSY");
  return TipoFiscalEm(C, "1FIKMOPUXYZ") || (a && !b) || (a && b && ICMSSTAntecipado == 1);
}

bool FlagLigado(int Valor) { return Valor == 1; }

bool ModeloDocumento08a11(const QString& CodModDoc)
{
  const QString m = CodModDoc.trimmed().left(2);
  return m == QLatin1String("08") || m == QLatin1String("09") || m == QLatin1String("10") || m == QLatin1String("11");
}
