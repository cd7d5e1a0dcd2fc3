#pragma once

// The start-up registrations of the products and parties registries: their windows, data
// modules and menu handlers.
void RegistraProdutosParceiros();
