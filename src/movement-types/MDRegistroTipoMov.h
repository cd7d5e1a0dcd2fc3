#pragma once

// The movement types' start-up registrations: the data module made at every company selection.
void RegistraTiposMovimento();
