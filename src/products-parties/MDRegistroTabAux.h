#pragma once

// The module's auxiliary tables and small registries: delivery types, movement
// classifications, lot statuses, billing groups, motives, segments, reference motives and
// municipalities; their data modules, windows and menu targets.
void RegistraTabelasAuxiliares();
