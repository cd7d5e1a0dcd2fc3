#pragma once

// Registers the cash statement's windows and hosted actions.
void RegistraExtratos();
