#pragma once
#include <QtCore/QString>
#include <exception>

// The module's message boxes; each answers the button pressed.
int MensagemErro(const QString& Texto);
int ConfirmaMensagem(const QString& Texto);
int MensagemInformacao(const QString& Texto);
int MensagemAviso(const QString& Texto);
// The text, then the database's own message as TextoErroBanco expands it, under its heading.
int MensagemErroComOriginal(const QString& Texto, const std::exception& E);
// The text, then the database's message under the same heading.
QString TextoComMensagemBanco(const QString& Texto, const QString& Mensagem);

// A database-engine error with each of its errors and codes; any other, its message.
QString TextoErroBanco(const std::exception& E);
