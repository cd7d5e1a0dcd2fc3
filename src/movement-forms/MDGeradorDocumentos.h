#pragma once
#include <QtCore/QString>

// The documents of movements drawn by the program's own report generator: the note
// ("QXNOTA": parties, items, taxes, totals, instalments), the invoice ("QXFATURA") and the
// duplicate ("QXDUPLICATA", the movement's entries of the filtered document type) and the
// bank slip ("QXBOLETO", one page per receivable of the filtered document type with its
// collection number, typeable line and bar code). A
// report of RRELAT prints with one of them when its CODRELATORIO names it.
extern const QString LayoutNotaMovimento;
extern const QString LayoutFaturaMovimento;
extern const QString LayoutDuplicataMovimento;
extern const QString LayoutBoletoMovimento;
void RegistraLayoutsDocumentos();
