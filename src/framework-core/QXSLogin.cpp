#include "QXSLogin.h"
#include "QXSBDE.h"
#include "QXSCrypto.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "core/Exception.h"
#include <QtCore/QDateTime>

const QString MsgUsuarioInvalido = QStringLiteral("Usuário inválido ou autorização vencida");
const QString MsgSenhaInvalida = QStringLiteral("Usuário ou senha inválidos.");
const QString MsgSenhaDeveSerTrocada = QStringLiteral("A senha deve ser trocada.");
const QString MsgUsuarioBloqueado = QStringLiteral(
    "Usuário bloqueado por excesso de tentativas de login com senha inválida.\r"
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

namespace {

// A hash checked in place of a missing user's, so that an unknown name takes as long
// as a wrong password.
const QString& HashFicticio()
{
  static const QString hash = GeraHashSenha(QStringLiteral("usuario-inexistente"));
  return hash;
}

}  // namespace

namespace {

// Whether the wrong tries of a row (NUMLOGININVALIDO, DATALOGININVALIDO) block it now;
// Recomeca tells that a block has run out and the next wrong try counts from 1.
bool Bloqueado(TDataSet* Linha, int Limite, int Bloqueio, const QDateTime& Agora, bool& Recomeca, QString& Mensagem)
{
  Recomeca = false;
  if (Limite <= 0 || Linha->FieldByName(QStringLiteral("NUMLOGININVALIDO"))->AsInteger() < Limite)
    return false;
  TField* data = Linha->FieldByName(QStringLiteral("DATALOGININVALIDO"));
  const QDateTime ultima = data->IsNull() ? QDateTime() : data->AsDateTime();
  const qint64 resta = ultima.isValid() ? Agora.secsTo(ultima.addSecs(qint64(Bloqueio) * 60)) : 0;
  if (resta > 0) {
    Mensagem = MsgUsuarioBloqueado.arg((resta + 59) / 60);
    return true;
  }
  Recomeca = true;
  return false;
}

// A wrong try under a name that is no user: the dummy hash is checked, the try counted in
// GLOGINRECUSADO and the answer given that a user would get.
int RecusaNomeDesconhecido(TDatabase* Database, const QString& Usuario, const QString& Digitada, int Limite,
                           int Bloqueio, const QDateTime& Agora, QString& Mensagem)
{
  const QString nome = Usuario.left(255);
  auto r =
      OpenSQLQueryDB(Database,
                     QStringLiteral("SELECT NUMLOGININVALIDO, DATALOGININVALIDO FROM GLOGINRECUSADO WHERE NOME = :1"),
                     {nome});
  const bool existe = !r->IsEmpty();
  bool recomeca = false;
  if (existe && Bloqueado(r.get(), Limite, Bloqueio, Agora, recomeca, Mensagem))
    return LoginBloqueado;
  r->Close();
  ConfereHashSenha(HashFicticio(), Digitada);
  const QString conta =
      recomeca
          ? QStringLiteral("UPDATE GLOGINRECUSADO SET NUMLOGININVALIDO = 1, DATALOGININVALIDO = :1 WHERE NOME = :2")
          : QStringLiteral(
                "UPDATE GLOGINRECUSADO SET NUMLOGININVALIDO = COALESCE(NUMLOGININVALIDO, 0) + 1, "
                "DATALOGININVALIDO = :1 WHERE NOME = :2");
  if (!existe || ExecSQLCommandDB(Database, conta, {Agora, nome}) == 0) {
    try {
      ExecSQLCommandDB(Database,
                       QStringLiteral("INSERT INTO GLOGINRECUSADO (NOME, NUMLOGININVALIDO, DATALOGININVALIDO) "
                                      "VALUES (:1, 1, :2)"),
                       {nome, Agora});
    } catch (const EDatabaseError&) {
      // another workstation counted the name first: this try counts on its row
      ExecSQLCommandDB(Database, conta, {Agora, nome});
    }
  }
  Mensagem = MsgSenhaInvalida;
  return LoginSenhaErrada;
}

}  // namespace

bool ConfereSenhaArmazenada(const QString& Hash, const QString& Antiga, const QString& Digitada)
{
  if (!Hash.isEmpty())
    return ConfereHashSenha(Hash, Digitada);
  return !Antiga.isEmpty() && ConfereChecksum(Antiga, Digitada);
}

bool ConfereSenhaUsuario(TDatabase* Database, const QString& Usuario, const QString& Digitada)
{
  auto u = OpenSQLQueryDB(Database, QStringLiteral("SELECT SENHA, SENHAHASH FROM GUSUARIO WHERE CODUSUARIO = :1"),
                          {Usuario});
  if (u->IsEmpty()) {
    ConfereHashSenha(HashFicticio(), Digitada);
    return false;
  }
  return ConfereSenhaArmazenada(u->FieldByName(QStringLiteral("SENHAHASH"))->AsString(),
                                u->FieldByName(QStringLiteral("SENHA"))->AsString(), Digitada);
}

void GravaSenhaUsuario(TDatabase* Database, const QString& Usuario, const QString& Senha,
                       const std::function<void(TDataSet*)>& Tambem)
{
  const QString hash = GeraHashSenha(Senha);
  auto u = OpenSQLQueryDB(Database, QStringLiteral("SELECT * FROM GUSUARIO WHERE CODUSUARIO = :1"), {Usuario}, true);
  if (u->IsEmpty())
    throw Exception(MsgUsuarioInvalido);
  u->Edit();
  u->FieldByName(QStringLiteral("SENHAHASH"))->SetAsString(hash);
  // the old transform is never written again
  u->FieldByName(QStringLiteral("SENHA"))->Clear();
  if (Tambem)
    Tambem(u.get());
  u->FieldByName(QStringLiteral("CONTROLE"))->SetAsInteger(ControleUsuario(u.get()));
  u->Post();
}

namespace {

struct TLoginParams {
  bool Upcase = false;
  int Limite = 0;
  int Bloqueio = 0;
};

TLoginParams LeLoginParams(TDatabase* Database)
{
  TLoginParams p;
  auto par =
      OpenSQLQueryDB(Database, QStringLiteral("SELECT UPCASELOGIN, NUMTENTLOGIN, TEMPOUSRBLOQ FROM GPARAMS"), {});
  if (!par->IsEmpty()) {
    p.Upcase = par->FieldByName(QStringLiteral("UPCASELOGIN"))->AsString().toUpper() == u"T";
    p.Limite = par->FieldByName(QStringLiteral("NUMTENTLOGIN"))->AsInteger();
    p.Bloqueio = par->FieldByName(QStringLiteral("TEMPOUSRBLOQ"))->AsInteger();
  }
  return p;
}

// The password of a user row, under the block and the count of wrong tries: LoginBloqueado
// while blocked, LoginSenhaErrada (counted; the row is closed) when wrong, else LoginAceito.
int ConfereContando(TDatabase* Database, TDataSet* Linha, const QString& Usuario, const QString& Digitada,
                    const TLoginParams& Params, const QDateTime& Agora, QString& Mensagem)
{
  // wrong passwords so far; those of a block that has run out no longer count
  bool recomeca = false;
  if (Bloqueado(Linha, Params.Limite, Params.Bloqueio, Agora, recomeca, Mensagem))
    return LoginBloqueado;
  if (ConfereSenhaArmazenada(Linha->FieldByName(QStringLiteral("SENHAHASH"))->AsString(),
                             Linha->FieldByName(QStringLiteral("SENHA"))->AsString(), Digitada))
    return LoginAceito;
  Linha->Close();
  // counted in the row itself, so that attempts from several workstations all count
  ExecSQLCommandDB(Database,
                   recomeca
                       ? QStringLiteral("UPDATE GUSUARIO SET NUMLOGININVALIDO = 1, DATALOGININVALIDO = :1 "
                                        "WHERE CODUSUARIO = :2")
                       : QStringLiteral("UPDATE GUSUARIO SET NUMLOGININVALIDO = COALESCE(NUMLOGININVALIDO, 0) + 1, "
                                        "DATALOGININVALIDO = :1 WHERE CODUSUARIO = :2"),
                   {Agora, Usuario});
  Mensagem = MsgSenhaInvalida;
  return LoginSenhaErrada;
}

}  // namespace

int ConfereSenhaContada(TDatabase* Database, const QString& Usuario, const QString& Senha, QString& Mensagem)
{
  Mensagem.clear();
  const TLoginParams params = LeLoginParams(Database);
  const QString digitada = params.Upcase ? Senha.toUpper() : Senha;
  auto u = OpenSQLQueryDB(
      Database,
      QStringLiteral(
          "SELECT SENHA, SENHAHASH, NUMLOGININVALIDO, DATALOGININVALIDO FROM GUSUARIO WHERE CODUSUARIO = :1"),
      {Usuario});
  const QDateTime agora = GetServerDateTime(Database);
  if (u->IsEmpty()) {
    u->Close();
    return RecusaNomeDesconhecido(Database, Usuario, digitada, params.Limite, params.Bloqueio, agora, Mensagem);
  }
  const bool contava = u->FieldByName(QStringLiteral("NUMLOGININVALIDO"))->AsInteger() != 0;
  const int r = ConfereContando(Database, u.get(), Usuario, digitada, params, agora, Mensagem);
  u->Close();
  if (r == LoginAceito && contava)
    ExecSQLCommandDB(Database, QStringLiteral("UPDATE GUSUARIO SET NUMLOGININVALIDO = 0 WHERE CODUSUARIO = :1"),
                     {Usuario});
  return r;
}

int LoginConexao(TDatabase* Database, const QString& Usuario, const QString& Senha, const QString& CodSistema,
                 QString& Mensagem, QString& ParametrosConexao)
{
  Mensagem.clear();
  ParametrosConexao.clear();
  const TLoginParams params = LeLoginParams(Database);
  const QString digitada = params.Upcase ? Senha.toUpper() : Senha;

  auto u = OpenSQLQueryDB(Database,
                          QStringLiteral(
                              "SELECT SENHA, SENHAHASH, STATUS, DATAINICIO, DATAEXPIRACAO, OBRIGAALTERARSENHA, "
                              "DTAEXPSENHA, NUMLOGININVALIDO, DATALOGININVALIDO FROM GUSUARIO WHERE CODUSUARIO = :1"),
                          {Usuario});
  const QDateTime agora = GetServerDateTime(Database);
  // an unknown name is answered, counted and blocked as a user with a wrong password is,
  // so that names cannot be probed
  if (u->IsEmpty()) {
    u->Close();
    return RecusaNomeDesconhecido(Database, Usuario, digitada, params.Limite, params.Bloqueio, agora, Mensagem);
  }

  const QString hash = u->FieldByName(QStringLiteral("SENHAHASH"))->AsString();
  if (const int r = ConfereContando(Database, u.get(), Usuario, digitada, params, agora, Mensagem); r != LoginAceito)
    return r;

  const bool valido =
      u->FieldByName(QStringLiteral("STATUS"))->AsInteger() != 0 &&
      (u->FieldByName(QStringLiteral("DATAINICIO"))->IsNull() ||
       u->FieldByName(QStringLiteral("DATAINICIO"))->AsDateTime() <= agora) &&
      (u->FieldByName(QStringLiteral("DATAEXPIRACAO"))->IsNull() ||
       u->FieldByName(QStringLiteral("DATAEXPIRACAO"))->AsDateTime() >= agora) &&
      ExistsSQLDB(Database, QStringLiteral("SELECT 1 FROM GPERMIS WHERE CODUSUARIO = :1 AND CODSISTEMA = :2"),
                  {Usuario, CodSistema});
  const bool troca = u->FieldByName(QStringLiteral("OBRIGAALTERARSENHA"))->AsString().toUpper() == QLatin1String("T") ||
                     (!u->FieldByName(QStringLiteral("DTAEXPSENHA"))->IsNull() &&
                      agora.date() >= u->FieldByName(QStringLiteral("DTAEXPSENHA"))->AsDateTime().date());
  const bool contava = u->FieldByName(QStringLiteral("NUMLOGININVALIDO"))->AsInteger() != 0;
  u->Close();
  if (!valido) {
    Mensagem = MsgUsuarioInvalido;
    return LoginRecusado;
  }
  if (contava)
    ExecSQLCommandDB(Database, QStringLiteral("UPDATE GUSUARIO SET NUMLOGININVALIDO = 0 WHERE CODUSUARIO = :1"),
                     {Usuario});
  // a row that holds only the old transform gets the strong hash now
  if (hash.isEmpty())
    GravaSenhaUsuario(Database, Usuario, digitada);
  ParametrosConexao = ParametrosDe(Database);
  if (troca) {
    Mensagem = MsgSenhaDeveSerTrocada;
    return LoginTrocaSenha;
  }
  return LoginAceito;
}
