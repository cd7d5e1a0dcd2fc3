#pragma once

// Registers the financial entries' start-up objects and targets.
void RegistraLancamentos();
