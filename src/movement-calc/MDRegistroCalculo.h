#pragma once

// The movement calculation's start-up registrations: the main window's services that
// create the movement formula engine at the first company selection and that empty and
// preload the fiscal years of the operation natures at every company selection.
// create the movement formula engine and check the calculation order of the types that
// use a formula being saved, and the order check of a movement type being saved.
void RegistraCalculoMovimento();
