#pragma once

// Switches on the menu commands of security administration: users, profiles,
// access permissions and the menu-tag script.
void RegistraSeguranca();
