#pragma once
class QWidget;
class TQXSLookupSearchKey;

// A code or description lookup of the movement forms: its table, the key it stores and the
// fields it lists; a typed code that is not there says "Registro nao existente".
TQXSLookupSearchKey* NovaBuscaMov(QWidget* Pai, const char* Nome, const char* Tabela, const char* Chave,
                                  const char* Lista);
