#pragma once

// Every folder's registrations, as the program makes them at start.
void RegistraPrograma();
