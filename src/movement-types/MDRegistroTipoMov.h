#pragma once

// The movement types' start-up registrations: the data module made at every company selection
// and the list of types with its edit form.
void RegistraTiposMovimento();
