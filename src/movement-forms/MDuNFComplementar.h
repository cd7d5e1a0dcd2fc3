#pragma once
#include <QtCore/QString>

class TfvMovimento;

// "Gerar Nota Fiscal Complementar (Exportação)": for every marked export invoice the
// difference between the rate of its departure and of its shipping. A rise becomes a
// complementary invoice (once per invoice), a fall a payable entry settled at once (once
// per invoice); each invoice in its own transaction. Every step goes to the run's log,
// saved in the program's folder and shown in the text window.
void GeraNFComplementarExportacao(TfvMovimento* Visao);
// The log file of the user's runs.
QString ArquivoLogNFComplementar(const QString& CodUsuario);
// Registers the command under its component name.
void RegistraNFComplementarExportacao();
