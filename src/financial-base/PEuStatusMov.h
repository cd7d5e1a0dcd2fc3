#pragma once

class TDataSet;

// The counters of entries a movement generated and left open, and the status letter
// they give it ("F" all open, "P" some open, "Q" none open).

// Moves the open count of the generating movement IdMov one down (Decrementa) or up when
// AjustaAbertos, recomputes its status and copies it to every movement using its entries.
// Nothing happens for IdMov 0 or less. The fourth argument has no effect.
void AtualizaStatusMovimento(int Coligada, int IdMov, bool Decrementa, bool SemEfeito, bool AjustaAbertos);
void AtualizaStatusMovimentoAtual(int IdMov, bool Decrementa, bool SemEfeito, bool AjustaAbertos);
// After the entry of the dataset was settled / its settlement reversed: its movement's
// open count goes down / up by one (for an invoice entry without movement, the
// movements of its invoice that were invoiced).
void AtualizaStatusMovimentoBaixa(TDataSet* Lancamento, bool SemEfeito);
void AtualizaStatusMovimentoEstorno(TDataSet* Lancamento, bool SemEfeito);
// After an invoice instalment was settled: the movements behind its invoice lose one open
// entry. An entry outside an invoice changes no movement. Opcao has no effect.
void AtualizaMovimentosFaturaLan(TDataSet* Lancamento, int Opcao);
// An entry was added to (Inclui) or removed from the movement's generated entries.
void AtualizaLancamentosGeradosMovimento(int IdMov, bool Inclui);
