#pragma once

// The customer service records and service types: their data modules, windows and
// commands.
void RegistraCRM();
