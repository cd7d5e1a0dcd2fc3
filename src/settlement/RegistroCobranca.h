#pragma once

// Installs the bank slips' services: the bar code and typeable line of movement formulas,
// and the bar code and our-number of an entry.
void RegistraCobranca();

// Serves "CalculaCobrancaMovimento" (IdMov), which the document printing calls before a
// movement's slips print: its receivables numbered, the remittance asked in its dialog.
void RegistraCalculoCobrancaMovimento();
