#pragma once

// The stock module's start-up registrations: the engine becomes the movement core's
// stock service, its serial-number helper the movement core's.
void RegistraEstoque();
