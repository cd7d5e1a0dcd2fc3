#pragma once

// Settles, through the settlement facade, every open entry of the movement that falls due on
// its issue date and whose document is not a forecast; the working date is the server's day
// while it runs and is put back afterwards, also when a settlement fails.
void BaixaLancamentosMovimento(int IdMov);
