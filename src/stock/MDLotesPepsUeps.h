#pragma once
#include <QtCore/QDateTime>

class TDataSet;

// Cost lots of products costed first in, first out (kind 1) or last in, first out (kind 2).

// Assigns lots to the item rows of Itens (a movement's items; Cabecalho is positioned on the
// movement, or is Itens itself when each row carries its movement's columns), and moves the
// lots' balances when AtualizaSaldo. Runs in the caller's transaction.
void ProcessaLotesPepsUeps(TDataSet* Cabecalho, TDataSet* Itens, bool AtualizaSaldo);
// Undoes the product's lot movements made by movements dated after Data.
void ApagaMovimentacoesLotesPepsUeps(int IdPrd, const QDateTime& Data);

bool ProdutoUsaPepsUeps(int IdPrd);
bool TmvMovimentaPepsUeps(int IdPrd, const QString& CodTmv);
