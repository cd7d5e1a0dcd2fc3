#pragma once

// The movement calculation's start-up registrations: the main window's services that
// create the movement formula engine at the first company selection and that empty and
// preload the fiscal years of the operation natures at every company selection.
void RegistraCalculoMovimento();
