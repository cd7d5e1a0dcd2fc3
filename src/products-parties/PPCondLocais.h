#pragma once

// The payment conditions and stock locations: their windows and the menu's named actions.
void RegistraCondicoesLocais();
