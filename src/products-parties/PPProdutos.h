#pragma once

// The product list and edit form, their menu command and the named action that opens them.
void RegistraJanelasProduto();
