#pragma once

// The shared registries of every company: currencies and quotations, countries, states,
// municipalities, banks and agencies, report groups and calendars; their menu targets,
// form pairs and data modules.
void RegistraCadastrosGlobais();
