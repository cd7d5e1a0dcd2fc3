#include "QXSLogin.h"
#include "QXSBDE.h"
#include "QXSCrypto.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "core/Exception.h"
#include <QtCore/QDateTime>

const QString MsgUsuarioInvalido = QStringLiteral("Usuário inválido ou autorização vencida");
const QString MsgSenhaInvalida = QStringLiteral("Usuário ou senha inválidos.");
namespace {
// The user may enter no company of the system.
const QString MsgSemPermissaoColigada = QStringLiteral(
    "O usuário não tem permissão de acesso a nenhuma coligada neste sistema.\r"
    "Um supervisor deve concedê-la em Opções > Segurança > Usuários, página \"Configurações de Segurança\".");
}  // namespace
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

struct TLoginParams {
  bool Upcase = false;
  int Limite = 0;
  int Bloqueio = 0;
};

// The minutes a blocked row of the table still waits (at least 1).
QString MensagemBloqueio(TDatabase* Database, const QString& Tabela, const QString& Chave, const QString& Nome,
                         int Bloqueio)
{
  const QVariant v =
      ExecSQLValorDB(Database, QStringLiteral("SELECT DATALOGININVALIDO FROM %1 WHERE %2 = :1").arg(Tabela, Chave),
                     {Nome}, QVariant());
  const QDateTime ultima = v.toDateTime();
  // read now: the try that blocked may have waited for the others
  const QDateTime agora = GetServerDateTime(Database);
  const qint64 resta = ultima.isValid() ? agora.secsTo(ultima.addSecs(qint64(Bloqueio) * 60)) : 0;
  return MsgUsuarioBloqueado.arg(qMax<qint64>(1, (resta + 59) / 60));
}

// Counts a try of the name in its row of Tabela before the password is checked, in one
// statement, so that tries made at once never check more passwords than the limit allows.
// False while the row is blocked (nothing counted; Mensagem says for how long). Wrong tries
// of a block that has run out no longer count: the try counts from 1 again. A row of
// GLOGINRECUSADO is created at the first try of its name.
bool ContaTentativa(TDatabase* Database, const QString& Tabela, const QString& Chave, const QString& Nome,
                    const TLoginParams& Params, const QDateTime& Agora, QString& Mensagem)
{
  const QString conta =
      Params.Limite <= 0 ? QStringLiteral(
                               "UPDATE %1 SET NUMLOGININVALIDO = COALESCE(NUMLOGININVALIDO, 0) + 1, "
                               "DATALOGININVALIDO = :1 WHERE %2 = :2")
                               .arg(Tabela, Chave)
                         : QStringLiteral(
                               "UPDATE %1 SET NUMLOGININVALIDO = CASE WHEN COALESCE(NUMLOGININVALIDO, 0) >= :1 THEN 1 "
                               "ELSE COALESCE(NUMLOGININVALIDO, 0) + 1 END, DATALOGININVALIDO = :2 WHERE %2 = :3 AND "
                               "(COALESCE(NUMLOGININVALIDO, 0) < :4 OR DATALOGININVALIDO IS NULL OR "
                               "DATALOGININVALIDO <= :5)")
                               .arg(Tabela, Chave);
  const QVariantList valores = Params.Limite <= 0 ? QVariantList{Agora, Nome}
                                                  : QVariantList{Params.Limite, Agora, Nome, Params.Limite,
                                                                 Agora.addSecs(-qint64(Params.Bloqueio) * 60)};
  for (int vez = 0; vez < 2; ++vez) {
    if (ExecSQLCommandDB(Database, conta, valores) > 0)
      return true;
    if (ExistsSQLDB(Database, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :1").arg(Tabela, Chave), {Nome})) {
      Mensagem = MensagemBloqueio(Database, Tabela, Chave, Nome, Params.Bloqueio);
      return false;
    }
    try {
      ExecSQLCommandDB(Database,
                       QStringLiteral("INSERT INTO %1 (%2, NUMLOGININVALIDO, DATALOGININVALIDO) VALUES (:1, 1, :2)")
                           .arg(Tabela, Chave),
                       {Nome, Agora});
      return true;
    } catch (const EDatabaseError&) {
      // another workstation counted the name first: this try counts on its row
    }
  }
  Mensagem = MensagemBloqueio(Database, Tabela, Chave, Nome, Params.Bloqueio);
  return false;
}

// A name that no user row can hold (a NUL character): no user, and nothing the database
// can be asked about.
bool NomeImpossivel(const QString& Usuario) { return Usuario.contains(QChar(0)); }

// A try under a name that is no user: counted in GLOGINRECUSADO, the dummy hash checked
// and the answer given that a user with a wrong password would get.
int RecusaNomeDesconhecido(TDatabase* Database, const QString& Usuario, const QString& Digitada,
                           const TLoginParams& Params, const QDateTime& Agora, QString& Mensagem)
{
  if (!NomeImpossivel(Usuario) && !ContaTentativa(Database, QStringLiteral("GLOGINRECUSADO"), QStringLiteral("NOME"),
                                                  Usuario.left(255), Params, Agora, Mensagem))
    return LoginBloqueado;
  ConfereHashSenha(HashFicticio(), Digitada);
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
  if (NomeImpossivel(Usuario)) {
    ConfereHashSenha(HashFicticio(), Digitada);
    return false;
  }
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

// The wrong tries of a user cleared (a right password accepted), or the one counted for a
// right password taken back (the user is refused for another reason).
void DescontaTentativa(TDatabase* Database, const QString& Usuario, bool Limpa)
{
  ExecSQLCommandDB(Database,
                   Limpa ? QStringLiteral("UPDATE GUSUARIO SET NUMLOGININVALIDO = 0 WHERE CODUSUARIO = :1")
                         : QStringLiteral("UPDATE GUSUARIO SET NUMLOGININVALIDO = NUMLOGININVALIDO - 1 "
                                          "WHERE CODUSUARIO = :1 AND NUMLOGININVALIDO > 0"),
                   {Usuario});
}

// The password of a user row, under the block and the count of tries: the try is counted
// first (the caller takes it back when the password is right). LoginBloqueado while
// blocked, LoginSenhaErrada when wrong, else LoginAceito.
int ConfereContando(TDatabase* Database, TDataSet* Linha, const QString& Usuario, const QString& Digitada,
                    const TLoginParams& Params, const QDateTime& Agora, QString& Mensagem)
{
  if (!ContaTentativa(Database, QStringLiteral("GUSUARIO"), QStringLiteral("CODUSUARIO"), Usuario, Params, Agora,
                      Mensagem))
    return LoginBloqueado;
  if (!ConfereSenhaArmazenada(Linha->FieldByName(QStringLiteral("SENHAHASH"))->AsString(),
                              Linha->FieldByName(QStringLiteral("SENHA"))->AsString(), Digitada)) {
    Mensagem = MsgSenhaInvalida;
    return LoginSenhaErrada;
  }
  return LoginAceito;
}

}  // namespace

int ConfereSenhaContada(TDatabase* Database, const QString& Usuario, const QString& Senha, QString& Mensagem)
{
  Mensagem.clear();
  const TLoginParams params = LeLoginParams(Database);
  const QString digitada = params.Upcase ? Senha.toUpper() : Senha;
  if (NomeImpossivel(Usuario))
    return RecusaNomeDesconhecido(Database, Usuario, digitada, params, QDateTime(), Mensagem);
  auto u = OpenSQLQueryDB(
      Database,
      QStringLiteral(
          "SELECT SENHA, SENHAHASH, NUMLOGININVALIDO, DATALOGININVALIDO FROM GUSUARIO WHERE CODUSUARIO = :1"),
      {Usuario});
  const QDateTime agora = GetServerDateTime(Database);
  if (u->IsEmpty()) {
    u->Close();
    return RecusaNomeDesconhecido(Database, Usuario, digitada, params, agora, Mensagem);
  }
  const int r = ConfereContando(Database, u.get(), Usuario, digitada, params, agora, Mensagem);
  u->Close();
  if (r == LoginAceito)
    DescontaTentativa(Database, Usuario, true);
  return r;
}

int LoginConexao(TDatabase* Database, const QString& Usuario, const QString& Senha, const QString& CodSistema,
                 QString& Mensagem, QString& ParametrosConexao)
{
  Mensagem.clear();
  ParametrosConexao.clear();
  const TLoginParams params = LeLoginParams(Database);
  const QString digitada = params.Upcase ? Senha.toUpper() : Senha;
  if (NomeImpossivel(Usuario))
    return RecusaNomeDesconhecido(Database, Usuario, digitada, params, QDateTime(), Mensagem);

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
    return RecusaNomeDesconhecido(Database, Usuario, digitada, params, agora, Mensagem);
  }

  const QString hash = u->FieldByName(QStringLiteral("SENHAHASH"))->AsString();
  if (const int r = ConfereContando(Database, u.get(), Usuario, digitada, params, agora, Mensagem); r != LoginAceito)
    return r;

  const bool autorizado = u->FieldByName(QStringLiteral("STATUS"))->AsInteger() != 0 &&
                          (u->FieldByName(QStringLiteral("DATAINICIO"))->IsNull() ||
                           u->FieldByName(QStringLiteral("DATAINICIO"))->AsDateTime() <= agora) &&
                          (u->FieldByName(QStringLiteral("DATAEXPIRACAO"))->IsNull() ||
                           u->FieldByName(QStringLiteral("DATAEXPIRACAO"))->AsDateTime() >= agora);
  // told apart only to one who gave the right password
  const bool comColigada =
      autorizado &&
      ExistsSQLDB(Database, QStringLiteral("SELECT 1 FROM GPERMIS WHERE CODUSUARIO = :1 AND CODSISTEMA = :2"),
                  {Usuario, CodSistema});
  const bool valido = autorizado && comColigada;
  const bool troca = u->FieldByName(QStringLiteral("OBRIGAALTERARSENHA"))->AsString().toUpper() == QLatin1String("T") ||
                     (!u->FieldByName(QStringLiteral("DTAEXPSENHA"))->IsNull() &&
                      agora.date() >= u->FieldByName(QStringLiteral("DTAEXPSENHA"))->AsDateTime().date());
  u->Close();
  DescontaTentativa(Database, Usuario, valido);
  if (!valido) {
    Mensagem = autorizado ? MsgSemPermissaoColigada : MsgUsuarioInvalido;
    return LoginRecusado;
  }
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
