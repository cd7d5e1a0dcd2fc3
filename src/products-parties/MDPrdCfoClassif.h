#pragma once
#include <QtCore/QString>

class TdmProduto;

// Applies a customer/supplier to every product of the current company whose billing
// classification column holds a value, or removes it from them. Each call writes in one
// transaction and raises on failure, leaving nothing written.
class TPrdCfoClassificacao {
public:
  // Conexao is the connection text of the caller's environment; the work runs on the
  // program's connection. Flag is kept for the callers (they pass 0). Coluna names the
  // classification column ("CODTB1FAT" to "CODTB5FAT").
  static void AplicarCFOTabelaClassificacao(const QString& Conexao, int Flag, int CodColCfo, const QString& Valor,
                                            const QString& Coluna, const QString& CodCfo);
  // Removes the customer/supplier, its price history and its complementary row from the
  // products of the value.
  static void ExcluirCFOTabelaClassificacao(const QString& Conexao, int Flag, int CodColCfo, const QString& Valor,
                                            const QString& Coluna, const QString& CodCfo);
};

// The product module's calls of the service, with the program's connection text.
void AplicaCfoTabelaClassificacao(int Flag, int CodColCfo, const QString& Valor, const QString& Coluna,
                                  const QString& CodCfo);
void ExcluiCfoTabelaClassificacao(int Flag, int CodColCfo, const QString& Valor, const QString& Coluna,
                                  const QString& CodCfo);

// Adds the customer/supplier to the product under edit in Modulo when it has none with that
// company and code; the row is written with the product's save.
void IncluiCfoProduto(TdmProduto* Modulo, int CodColCfo, const QString& CodCfo);
