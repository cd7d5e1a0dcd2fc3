#pragma once

// The movement calculation's start-up registrations: the main window's services that
// create the movement formula engine at the first company selection, that empty and
// preload the fiscal years of the operation natures at every company selection and that
// check the calculation order of the types using a formula being saved; the order check
// of a movement type being saved; the tax registries' forms.
void RegistraCalculoMovimento();
