#pragma once

// The customer/supplier list of sales and purchases, its menu commands and the named
// action "FinCFOAction" of the menu and the toolbar.
void RegistraCadastroCliFor();
