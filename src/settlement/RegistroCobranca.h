#pragma once

// Installs the bank slips' services: the bar code and typeable line of movement formulas,
// and the bar code and our-number of an entry.
void RegistraCobranca();
