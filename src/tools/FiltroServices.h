#pragma once

// Installs the stored-filter dialog behind every filter component and the filter and
// query services of the list views.
void RegistraFiltros();
