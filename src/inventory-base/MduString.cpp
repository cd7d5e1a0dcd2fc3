/*
 * Joins values into delimited text and reads single fields back out of it; the comma and semicolon
 * variants only fix the separator.
 */
#include "MduString.h"
#include <QtCore/QStringList>

QString JuntaVariantes(const QVariantList& Values, const QString& Separador)
{
  QStringList parts;
  parts.reserve(Values.size());
  for (const QVariant& v : Values)
    parts << v.toString();
  return parts.join(Separador);
}

QString JuntaVariantesVirgula(const QVariantList& Values) { return JuntaVariantes(Values, QStringLiteral(",")); }
QString JuntaVariantesPontoVirgula(const QVariantList& Values) { return JuntaVariantes(Values, QStringLiteral(";")); }

QString SeparaTextoPorDelimitador(const QString& Texto, int N, QChar Separador)
{
  if (N < 1)
    return QString();
  // Empty fields are kept, so positions hold: in "a;;c" field 2 is empty and field 3 is "c".
  const QStringList fields = Texto.split(Separador);
  return N <= fields.size() ? fields.at(N - 1) : QString();
}

QString SeparaTextoVirgula(const QString& Texto, int N) { return SeparaTextoPorDelimitador(Texto, N, u','); }
QString SeparaTexto(const QString& Texto, int N) { return SeparaTextoPorDelimitador(Texto, N, u';'); }

int ContaOcorrencias(const QString& SubTexto, const QString& Texto)
{
  // An empty search text would be found at 0 and remove nothing, so the loop below would never
  // end.
  if (SubTexto.isEmpty())
    return 0;
  // each occurrence found is taken out of the text before the next search
  QString resto = Texto;
  int count = 0;
  qsizetype at;
  // The text closes up after each removal, so a match can form across the gap: "ab" in "aabb"
  // counts 2.
  while ((at = resto.indexOf(SubTexto)) >= 0) {
    ++count;
    resto.remove(at, SubTexto.size());
  }
  return count;
}

QChar StrToChar(const QString& Texto) { return Texto.isEmpty() ? QChar(u' ') : Texto.at(0); }

void ConcatenaArrayVariant(QVariantList& A, const QVariantList& B) { A.append(B); }
