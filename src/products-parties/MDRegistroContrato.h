#pragma once

// The contract data module of the company, the product billing types with their rate per
// branch, and the contract types, statuses and cancellation motives: windows and targets.
void RegistraContrato();
