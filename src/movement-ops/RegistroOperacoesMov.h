#pragma once

// Installs the movement operations' windows and services.
void RegistraOperacoesMovimento();
