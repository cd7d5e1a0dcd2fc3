#pragma once

// The registries' start-up registrations: the global object of the user-defined tables.
void RegistraCadastros();
