#pragma once

// The movement forms' start-up registrations: the main window's movement list view and
// the module-global data module made at every company selection.
void RegistraFormulariosMovimento();
