#pragma once

// The financial module's start-up registrations: its parameter record loaded with the
// general parameters of every company, and what the shell and the inventory module ask
// of it.
void RegistraFinanceiroBase();
