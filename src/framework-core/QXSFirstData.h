#pragma once
#include <QtCore/QString>

class TDatabase;

// The least data a new database needs for a first login: company 1, the system "T", the
// supervisor user of the first login (its password must be changed then) permitted on
// company 1, and the global parameters row (5 wrong passwords block a user for 15
// minutes).
extern const QString UsuarioPrimeiroAcesso;  // "mestre"
extern const QString SenhaPrimeiroAcesso;  // "mestre"

// The documents of movements the program's own generator draws, offered to every company
// (company 0, system "T"): the report types "NOTA FISCAL", "FATURA" and "DOCUMENTO" when
// missing, the reports "QXNOTA", "QXFATURA", "QXDUPLICATA" and "QXBOLETO" with the fields
// their filters use. A report already there is left as it is.
void GravaRelatoriosIniciais(TDatabase* Database);

// Writes that data, and the reports above, in one transaction when GCOLIGADA has no row; True when written. A
// failure rolls everything back and propagates.
bool GravaDadosIniciais(TDatabase* Database);
