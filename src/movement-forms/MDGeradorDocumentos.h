#pragma once
#include <QtCore/QString>

// The documents of movements drawn by the program's own report generator: the note
// ("QXNOTA": parties, items, taxes, totals, instalments), the invoice ("QXFATURA") and the
// duplicate ("QXDUPLICATA", the movement's entries of the filtered document type). A
// report of RRELAT prints with one of them when its CODRELATORIO names it.
extern const QString LayoutNotaMovimento;
extern const QString LayoutFaturaMovimento;
extern const QString LayoutDuplicataMovimento;
void RegistraLayoutsDocumentos();
