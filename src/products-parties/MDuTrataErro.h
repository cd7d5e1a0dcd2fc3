#pragma once
#include <QtCore/QString>

// Turns a database error raised while a registry row is written (as a rule a foreign-key
// violation) into a message naming the referenced information; always raises.
// With a record key (the code of the row being copied):
[[noreturn]] void TrataErroCopia(const QString& Chave, const QString& Mensagem, const QString& Tabela);
// Without one:
[[noreturn]] void TrataErro(const QString& Mensagem, const QString& Tabela);
