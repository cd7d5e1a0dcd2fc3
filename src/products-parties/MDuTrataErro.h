#pragma once
#include <QtCore/QString>

// Turns a database error raised while a registry row is written (as a rule a foreign-key
// violation) into a message naming the referenced information; always raises. It reads the
// catalogue: call it once the failed write's transaction is rolled back (on PostgreSQL a
// failed statement aborts the transaction).
// With a record key (the code of the row being copied):
[[noreturn]] void TrataErroCopia(const QString& Chave, const QString& Mensagem, const QString& Tabela);
// Without one:
[[noreturn]] void TrataErro(const QString& Mensagem, const QString& Tabela);
