#pragma once
#include <QtCore/QChar>
#include <QtCore/QString>

// Groups of the one-letter ICMS and IPI kinds of the operation natures. Each takes the
// first character of the kind; a character outside a group answers false.

bool TipoICMSIsento(QChar C);
bool TipoICMSOutras(QChar C);
bool TipoICMSComSubstituicao(QChar C);
bool TipoICMSExigeBase(QChar C);
bool TipoICMSExigeValor(QChar C);
bool TipoICMSEscrituracao(QChar C);
// True for every character outside 1 C D E F G H I J K M O P Q T U W Y.
bool TipoFiscalForaDoConjunto(QChar C);
bool TipoIPITributado(QChar C);
bool TipoIPIOutras(QChar C);
bool TipoIPIIsento(QChar C);
bool TipoIPIExigeBase(QChar C);
bool TipoIPIExigeValor(QChar C);
// An ICMS kind that carries no rate; G and J only with ICMS ST paid in advance.
bool TipoICMSSemAliquota(QChar C, int ICMSSTAntecipado);
bool FlagLigado(int Valor);
// The trimmed text starts with "08", "09", "10" or "11".
bool ModeloDocumento08a11(const QString& CodModDoc);
