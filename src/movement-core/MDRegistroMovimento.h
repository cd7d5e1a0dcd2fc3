#pragma once

// The movement core's start-up registrations: the movement data module made at every
// company selection and the handlers of the movement requests.
void RegistraMovimento();
// Movement formulas read the item fiscal rows of an open movement data module whose header
// a caller pushed (called by RegistraMovimento).
void RegistraItensFiscaisFormula();
