#pragma once

// Installs the bank slips' services: the bar code and typeable line of movement formulas,
// and the bar code and our-number of an entry.
void RegistraCobranca();

// Serves "CalculaCobrancaMovimento" (IdMov, caller), which the document printing calls
// before a movement's slips print: its receivables numbered, the remittance asked in its
// dialog. A caller given as a QObject keeps one calculator until it is destroyed, so a
// remittance remembered with "Não exibir esta janela novamente" serves its next movements.
void RegistraCalculoCobrancaMovimento();
