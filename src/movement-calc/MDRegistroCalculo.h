#pragma once

// The movement calculation's start-up registrations: the main window's service that
// creates the movement formula engine at the first company selection.
void RegistraCalculoMovimento();
