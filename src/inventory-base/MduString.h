#pragma once
#include <QtCore/QChar>
#include <QtCore/QString>
#include <QtCore/QVariant>

// The values as texts joined by the separator (none after the last).
QString JuntaVariantes(const QVariantList& Values, const QString& Separador);
QString JuntaVariantesVirgula(const QVariantList& Values);
QString JuntaVariantesPontoVirgula(const QVariantList& Values);
// Field N (from 1) of the text split at the separator; empty beyond the last field.
QString SeparaTextoPorDelimitador(const QString& Texto, int N, QChar Separador);
QString SeparaTextoVirgula(const QString& Texto, int N);
QString SeparaTexto(const QString& Texto, int N);
// Occurrences that do not overlap.
int ContaOcorrencias(const QString& SubTexto, const QString& Texto);
// The first character; a blank for an empty text.
QChar StrToChar(const QString& Texto);
// Appends the elements of B to A.
void ConcatenaArrayVariant(QVariantList& A, const QVariantList& B);
