#pragma once

// The module's start-up registrations: the shell's questions about the module
// parameters answered from the general parameters of the session's company.
void RegistraModuloBase();
