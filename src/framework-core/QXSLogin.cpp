#include "QXSLogin.h"
#include "QXSBDE.h"
#include "QXSCrypto.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtCore/QDateTime>

const QString MsgUsuarioInvalido = QStringLiteral("Usuário inválido ou autorização vencida");
const QString MsgSenhaInvalida = QStringLiteral("Senha inválida.");
const QString MsgSenhaDeveSerTrocada = QStringLiteral("A senha deve ser trocada.");

namespace {

QString ParametrosDe(TDatabase* Db)
{
  QStringList params = Db->Params;
  if (params.isEmpty() && !Db->AliasName.isEmpty())
    params = TSession::Default()->GetAliasParams(Db->AliasName);
  if (params.isEmpty())
    params << QStringLiteral("ALIAS NAME=") + Db->AliasName;
  return EncriptaTextoPadrao(params.join(QLatin1Char('\n')));
}

}  // namespace

int LoginConexao(TDatabase* Database, const QString& Usuario, const QString& Senha, const QString& CodSistema,
                 QString& Mensagem, QString& ParametrosConexao)
{
  Mensagem.clear();
  ParametrosConexao.clear();
  auto u = OpenSQLQueryDB(Database,
                          QStringLiteral("SELECT SENHA, STATUS, DATAINICIO, DATAEXPIRACAO, OBRIGAALTERARSENHA, "
                                         "DTAEXPSENHA, NUMLOGININVALIDO FROM GUSUARIO WHERE CODUSUARIO = :1"),
                          {Usuario});
  const QDateTime agora = GetServerDateTime(Database);
  const bool valido =
      !u->IsEmpty() && u->FieldByName(QStringLiteral("STATUS"))->AsInteger() != 0 &&
      (u->FieldByName(QStringLiteral("DATAINICIO"))->IsNull() ||
       u->FieldByName(QStringLiteral("DATAINICIO"))->AsDateTime() <= agora) &&
      (u->FieldByName(QStringLiteral("DATAEXPIRACAO"))->IsNull() ||
       u->FieldByName(QStringLiteral("DATAEXPIRACAO"))->AsDateTime() >= agora) &&
      ExistsSQLDB(Database, QStringLiteral("SELECT 1 FROM GPERMIS WHERE CODUSUARIO = :1 AND CODSISTEMA = :2"),
                  {Usuario, CodSistema});
  if (!valido) {
    Mensagem = MsgUsuarioInvalido;
    return LoginRecusado;
  }

  const QString upcase =
      ExecSQLValorDB(Database, QStringLiteral("SELECT UPCASELOGIN FROM GPARAMS"), {}, QStringLiteral("F")).toString();
  const QString digitada = upcase.toUpper() == QLatin1String("T") ? Senha.toUpper() : Senha;
  if (!ConfereChecksum(u->FieldByName(QStringLiteral("SENHA"))->AsString(), digitada)) {
    const int tentativas = u->FieldByName(QStringLiteral("NUMLOGININVALIDO"))->AsInteger() + 1;
    u->Close();
    ExecSQLCommandDB(Database, QStringLiteral("UPDATE GUSUARIO SET NUMLOGININVALIDO = :1, DATALOGININVALIDO = :2 "
                                              "WHERE CODUSUARIO = :3"),
                     {tentativas, agora, Usuario});
    Mensagem = MsgSenhaInvalida;
    return LoginSenhaErrada;
  }

  const bool troca =
      u->FieldByName(QStringLiteral("OBRIGAALTERARSENHA"))->AsString().toUpper() == QLatin1String("T") ||
      (!u->FieldByName(QStringLiteral("DTAEXPSENHA"))->IsNull() &&
       agora.date() >= u->FieldByName(QStringLiteral("DTAEXPSENHA"))->AsDateTime().date());
  const bool contava = u->FieldByName(QStringLiteral("NUMLOGININVALIDO"))->AsInteger() != 0;
  u->Close();
  if (contava)
    ExecSQLCommandDB(Database, QStringLiteral("UPDATE GUSUARIO SET NUMLOGININVALIDO = 0 WHERE CODUSUARIO = :1"),
                     {Usuario});
  ParametrosConexao = ParametrosDe(Database);
  if (troca) {
    Mensagem = MsgSenhaDeveSerTrocada;
    return LoginTrocaSenha;
  }
  return LoginAceito;
}
