#pragma once

// The movement core's start-up registrations: the movement data module made at every
// company selection and the handlers of the movement requests.
void RegistraMovimento();
