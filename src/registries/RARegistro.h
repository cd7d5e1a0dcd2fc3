#pragma once

// The cost-centre and department registrations: the menu commands of their views, the
// main window's view/edit pairs and the accounting parameters loaded at every company
// selection.
void RegistraCentrosCustoDepartamentos();
