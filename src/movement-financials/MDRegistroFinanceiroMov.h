#pragma once

// Installs the movement financials' services in the movement core.
void RegistraFinanceiroMovimento();
