#include "QXSLogin.h"
#include "QXSBDE.h"
#include "QXSCrypto.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtCore/QDateTime>

const QString MsgUsuarioInvalido = QStringLiteral("Usuário inválido ou autorização vencida");
const QString MsgSenhaInvalida = QStringLiteral("Senha inválida.");
const QString MsgSenhaDeveSerTrocada = QStringLiteral("A senha deve ser trocada.");
const QString MsgUsuarioBloqueado =
    QStringLiteral("Usuário bloqueado por excesso de tentativas de login com senha inválida.\r"
                   "Tente novamente em %1 minuto(s).");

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
                                         "DTAEXPSENHA, NUMLOGININVALIDO, DATALOGININVALIDO FROM GUSUARIO WHERE CODUSUARIO = :1"),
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

  auto par = OpenSQLQueryDB(Database, QStringLiteral("SELECT UPCASELOGIN, NUMTENTLOGIN, TEMPOUSRBLOQ FROM GPARAMS"), {});
  const bool upcase = !par->IsEmpty() && par->FieldByName(QStringLiteral("UPCASELOGIN"))->AsString().toUpper() == u"T";
  const int limite = par->IsEmpty() ? 0 : par->FieldByName(QStringLiteral("NUMTENTLOGIN"))->AsInteger();
  const int bloqueio = par->IsEmpty() ? 0 : par->FieldByName(QStringLiteral("TEMPOUSRBLOQ"))->AsInteger();
  par->Close();

  // wrong passwords so far; those of a block that has run out no longer count
  bool recomeca = false;
  if (limite > 0 && u->FieldByName(QStringLiteral("NUMLOGININVALIDO"))->AsInteger() >= limite) {
    const QDateTime ultima = u->FieldByName(QStringLiteral("DATALOGININVALIDO"))->IsNull()
                                 ? QDateTime()
                                 : u->FieldByName(QStringLiteral("DATALOGININVALIDO"))->AsDateTime();
    const qint64 resta = ultima.isValid() ? agora.secsTo(ultima.addSecs(qint64(bloqueio) * 60)) : 0;
    if (resta > 0) {
      Mensagem = MsgUsuarioBloqueado.arg((resta + 59) / 60);
      return LoginBloqueado;
    }
    recomeca = true;
  }

  const QString digitada = upcase ? Senha.toUpper() : Senha;
  if (!ConfereChecksum(u->FieldByName(QStringLiteral("SENHA"))->AsString(), digitada)) {
    u->Close();
    // counted in the row itself, so that attempts from several workstations all count
    ExecSQLCommandDB(Database,
                     recomeca ? QStringLiteral("UPDATE GUSUARIO SET NUMLOGININVALIDO = 1, DATALOGININVALIDO = :1 "
                                               "WHERE CODUSUARIO = :2")
                              : QStringLiteral("UPDATE GUSUARIO SET NUMLOGININVALIDO = COALESCE(NUMLOGININVALIDO, 0) + 1, "
                                               "DATALOGININVALIDO = :1 WHERE CODUSUARIO = :2"),
                     {agora, Usuario});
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
