#pragma once

// The stone module's start-up registrations: the lot data module among the module data
// modules, and the database routines the stone statements call.
void RegistraPedra();
