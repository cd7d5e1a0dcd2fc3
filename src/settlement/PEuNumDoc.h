#pragma once
#include <QtCore/QString>

// Text with its number advanced by Passo: the characters before the first digit are kept as
// a prefix and the number keeps its width with zeros on the left; a number that outgrows
// its width takes the digits it needs. A text whose number part is not an integer comes
// back unchanged.
QString IncrementaNumeroDocumento(const QString& Texto, int Passo);
