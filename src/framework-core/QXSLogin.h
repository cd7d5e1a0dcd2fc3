#pragma once
#include <QtCore/QString>
#include <functional>

class TDataSet;
class TDatabase;

// Result codes of the connection library's login.
enum : int {
  LoginAceito = 0,
  LoginRecusado = 1,  // unknown, inactive or expired user, or no right in the system
  LoginBloqueado = 2,  // too many wrong passwords: blocked for a while
  LoginSenhaErrada = 5,
  LoginTrocaSenha = 6,  // accepted; the password must be changed
};

extern const QString MsgUsuarioInvalido;  // "Usuário inválido ou autorização vencida"
extern const QString MsgSenhaInvalida;  // "Usuário ou senha inválidos." (also an unknown name)
extern const QString MsgSenhaDeveSerTrocada;
extern const QString MsgUsuarioBloqueado;  // "%1": minutes left

// A typed password against a user row: the strong hash when the row has one, else the
// old four-letter transform (an empty one matches nothing).
bool ConfereSenhaArmazenada(const QString& Hash, const QString& Antiga, const QString& Digitada);
// The same for the row of a user (false for an unknown one).
bool ConfereSenhaUsuario(TDatabase* Database, const QString& Usuario, const QString& Digitada);
// A password typed again inside the program (password change, report password), counted
// and blocked as at login (an unknown name too); a right one clears the count. Upper-cased
// under GPARAMS.UPCASELOGIN "T". LoginAceito, LoginSenhaErrada or LoginBloqueado (Mensagem
// says why).
int ConfereSenhaContada(TDatabase* Database, const QString& Usuario, const QString& Senha, QString& Mensagem);
// Stores a new password of a user as its strong hash, clears the old transform and
// recomputes the row's check value; Tambem may change other columns in the same post.
void GravaSenhaUsuario(TDatabase* Database, const QString& Usuario, const QString& Senha,
                       const std::function<void(TDataSet*)>& Tambem = {});

// The login of the connection library ("DIDerovad.Login"), run on a connection to the
// chosen database: checks the user, its rights in the system and the password (stored
// as a strong hash, or the old transform until the next accepted login replaces it;
// upper-cased first under GPARAMS.UPCASELOGIN "T"). An unknown name and a wrong password
// get the same answer, and an unknown name is counted and blocked as a user is (in
// GLOGINRECUSADO); inactive or expired users are told so only after the right
// password. A wrong password counts
// in NUMLOGININVALIDO and DATALOGININVALIDO; an accepted one clears the count. Once the
// count reaches GPARAMS.NUMTENTLOGIN (0: no limit) the user is refused, whatever the
// password, until GPARAMS.TEMPOUSRBLOQ minutes (0: no block) have passed since the last
// wrong one; the next wrong one after that counts from 1 again. On 0 and 6
// ParametrosConexao holds the enciphered parameter list of the connection (the alias's,
// when the database has none of its own); on a refusal it is empty and Mensagem says why.
int LoginConexao(TDatabase* Database, const QString& Usuario, const QString& Senha, const QString& CodSistema,
                 QString& Mensagem, QString& ParametrosConexao);
