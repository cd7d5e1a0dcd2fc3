#pragma once

// The module's start-up registrations: the shell's questions about the module
// parameters answered from the general parameters of the session's company.
void RegistraModuloBase();
// The module's user and profile windows: their menu targets and list / edit pairs.
void RegistraSegurancaModulo();
