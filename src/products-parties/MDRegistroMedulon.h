#pragma once

// The module registry data module, units of measure and customer/supplier types: their
// data module creators, windows and menu targets.
void RegistraMedulonUnidadesTipos();
