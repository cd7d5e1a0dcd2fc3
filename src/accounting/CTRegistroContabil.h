#pragma once

// The accounting folder's start-up registrations: its module services and forms.
void RegistraContabilidade();
