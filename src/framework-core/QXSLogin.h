#pragma once
#include <QtCore/QString>

class TDatabase;

// Result codes of the connection library's login.
enum : int {
  LoginAceito = 0,
  LoginRecusado = 1,     // unknown, inactive or expired user, or no right in the system
  LoginBloqueado = 2,    // too many wrong passwords: blocked for a while
  LoginSenhaErrada = 5,
  LoginTrocaSenha = 6,   // accepted; the password must be changed
};

extern const QString MsgUsuarioInvalido;     // "Usuário inválido ou autorização vencida"
extern const QString MsgSenhaInvalida;       // "Senha inválida."
extern const QString MsgSenhaDeveSerTrocada;
extern const QString MsgUsuarioBloqueado;    // "%1": minutes left

// The login of the connection library ("DIDerovad.Login"), run on a connection to the
// chosen database: checks the user, its rights in the system and the password (stored
// transformed; upper-cased first under GPARAMS.UPCASELOGIN "T"). A wrong password counts
// in NUMLOGININVALIDO and DATALOGININVALIDO; an accepted one clears the count. Once the
// count reaches GPARAMS.NUMTENTLOGIN (0: no limit) the user is refused, whatever the
// password, until GPARAMS.TEMPOUSRBLOQ minutes (0: no block) have passed since the last
// wrong one; the next wrong one after that counts from 1 again. On 0 and 6
// ParametrosConexao holds the enciphered parameter list of the connection (the alias's,
// when the database has none of its own); on a refusal it is empty and Mensagem says why.
int LoginConexao(TDatabase* Database, const QString& Usuario, const QString& Senha, const QString& CodSistema,
                 QString& Mensagem, QString& ParametrosConexao);
