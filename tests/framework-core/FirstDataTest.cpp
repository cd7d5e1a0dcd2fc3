#include "SessionFixture.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "QXSCrypto.h"
#include "QXSFirstData.h"
#include "QXSGeneralForms.h"
#include "QXSLogin.h"
#include "QXSPermission.h"
#include "SchemaFiles.h"
#include "core/Exception.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <gtest/gtest.h>
#include <latch>
#include <thread>

namespace {

// A new database, its first data, and a session whose login dialog is the connection
// library's login with the credentials of the test.
class FirstData : public qxtest::SessionDbTest {
protected:
  void SetUp() override
  {
    SessionDbTest::SetUp();
    Companies.DatabaseName = Main->DatabaseName;
    Companies.SQL << QStringLiteral(
        "SELECT C.* FROM GPERMIS P(NOLOCK), GCOLIGADA C(NOLOCK) WHERE P.CODSISTEMA = "
        ":CODSISTEMA AND P.CODUSUARIO = :CODUSUARIO AND P.CODCOLIGADA = C.CODCOLIGADA "
        "AND C.ATIVO <> 'F'");
    App.Permission = Permission;
    App.CompanyQuery = &Companies;
    LoginProc = [this](bool, TDatabase*) {
      QString params;
      Resultado = LoginConexao(Db, Usuario, Senha, Sistema, Mensagem, params);
      if (params.isEmpty())
        throw Exception(Mensagem);
      UsuarioAtual.CodUsuario = Usuario;
    };
  }
  void TearDown() override
  {
    Companies.Close();
    SessionDbTest::TearDown();
  }
  int Count(const char* Table)
  {
    return ExecSQLValorDB(Db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(Table)), {}, 0).toInt();
  }
  QString Contexto(const char* Name) { return PlenorbContext->GetValue(QLatin1String(Name)).toString(); }

  QString Usuario = UsuarioPrimeiroAcesso;
  QString Senha = SenhaPrimeiroAcesso;
  QString Sistema = QStringLiteral("T");  // the system the login asks for
  int Resultado = -1;
  QString Mensagem;
  std::shared_ptr<TLocalPermission> Permission = std::make_shared<TLocalPermission>();
  TQXSQuery Companies;
};

TEST_P(FirstData, FirstLoginMustChangePasswordAndEntersCompany1)
{
  ASSERT_TRUE(GravaDadosIniciais(Db));
  EXPECT_FALSE(GravaDadosIniciais(Db));  // a database with a company is left alone
  for (const char* t : {"GCOLIGADA", "GSISTEMA", "GUSUARIO", "GPERMIS", "GPARAMS"})
    EXPECT_EQ(Count(t), 1) << t;

  // the password is stored as a strong hash only, and every security row carries its check value
  auto u = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM GUSUARIO"), {});
  EXPECT_TRUE(u->FieldByName(QStringLiteral("SENHA"))->IsNull());
  EXPECT_TRUE(ConfereHashSenha(u->FieldByName(QStringLiteral("SENHAHASH"))->AsString(), SenhaPrimeiroAcesso));
  EXPECT_FALSE(ConfereHashSenha(u->FieldByName(QStringLiteral("SENHAHASH"))->AsString(), QStringLiteral("Mestre")));
  // a new database blocks after 5 wrong passwords for 15 minutes
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT NUMTENTLOGIN FROM GPARAMS"), {}, 0).toInt(), 5);
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT TEMPOUSRBLOQ FROM GPARAMS"), {}, 0).toInt(), 15);
  EXPECT_EQ(u->FieldByName(QStringLiteral("CONTROLE"))->AsInteger(), ControleUsuario(u.get()));
  auto p = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM GPERMIS"), {});
  EXPECT_EQ(p->FieldByName(QStringLiteral("CONTROLE"))->AsInteger(), ControlePermis(p.get()));
  auto c = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM GCOLIGADA"), {});
  const TControleColigada cc = ControleColigada(c.get());
  EXPECT_EQ(c->FieldByName(QStringLiteral("CONTROLE1"))->AsInteger(), cc.Controle1);
  EXPECT_EQ(c->FieldByName(QStringLiteral("CONTROLE3"))->AsInteger(), cc.Controle3);

  App.Login(true);
  EXPECT_EQ(Resultado, LoginTrocaSenha);
  EXPECT_EQ(Mensagem, MsgSenhaDeveSerTrocada);
  EXPECT_TRUE(App.IsLogged());
  EXPECT_EQ(App.GetCodColigada(), 0);
  EXPECT_FALSE(App.IsSupervisor());

  App.SetCodColigada(1);
  EXPECT_EQ(ColigadaAtual.CodColigada, 1);
  EXPECT_EQ(CurrentCodColigada(), 1);
  EXPECT_EQ(UsuarioAtual.CodUsuario, UsuarioPrimeiroAcesso);
  EXPECT_EQ(UsuarioAtual.Nome, QStringLiteral("Supervisor"));
  EXPECT_EQ(UsuarioAtual.Status, 1);
  EXPECT_TRUE(UsuarioAtual.Supervisor);
  EXPECT_EQ(App.GetNomeFantasia(), QStringLiteral("Empresa Modelo"));
  EXPECT_EQ(PlenorbQX()->CodColigada, 1);
  EXPECT_EQ(PlenorbQX()->CodSistema, QStringLiteral("T"));
  EXPECT_EQ(PlenorbQX()->CodUsuario, UsuarioPrimeiroAcesso);
  EXPECT_EQ(Contexto("Global.CodColigada"), QStringLiteral("1"));
  EXPECT_EQ(PlenorbContext->GetCodUsuario(), UsuarioPrimeiroAcesso);
  EXPECT_EQ(Permission->CodColigada(), 1);
  EXPECT_EQ(Permission->CodUsuario(), UsuarioPrimeiroAcesso);
  EXPECT_TRUE(EhBrasil());
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT ULTIMACOLIGADA FROM GUSUARIO"), {}, 0).toInt(), 1);

  // a second company, not permitted
  ExecSQLCommandDB(Db,
                   QStringLiteral(
                       "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (2, :1, :2, :3)"),
                   {QStringLiteral("Outra"), QStringLiteral("2"), QStringLiteral("Outra SA")});
  try {
    App.SetCodColigada(2);
    FAIL() << "company 2 accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Usuário não tem permissão para esta Coligada!"));
  }
  EXPECT_EQ(App.GetCodColigada(), 1);
  EXPECT_TRUE(UsuarioAtual.Supervisor);
  EXPECT_EQ(PlenorbQX()->CodColigada, 1);
  EXPECT_EQ(Contexto("Global.CodColigada"), QStringLiteral("1"));
  EXPECT_EQ(App.GetNomeFantasia(), QStringLiteral("Empresa Modelo"));

  // the company query is shared-open once however often the company is chosen, and the
  // logout closes it with every other shared dataset and the connection
  App.SetCodColigada(1);
  EXPECT_EQ(SharedDataSetCount(&Companies), 1);
  TQXSQuery other;
  other.DatabaseName = Main->DatabaseName;
  other.SQL << QStringLiteral("SELECT * FROM GSISTEMA");
  ActivateDataSets({&other});
  App.Logout();
  EXPECT_FALSE(App.IsLogged());
  EXPECT_EQ(App.GetCodColigada(), 0);
  EXPECT_FALSE(Companies.Active());
  EXPECT_FALSE(other.Active());
  EXPECT_EQ(SharedDataSetCount(&Companies), 0);
  EXPECT_EQ(SharedDataSetCount(&other), 0);
  EXPECT_FALSE(Main->Connected());
  EXPECT_TRUE(PlenorbQX()->CodUsuario.isEmpty());
}

TEST_P(FirstData, RefusedLoginsLeaveTheSessionAsItWas)
{
  ASSERT_TRUE(GravaDadosIniciais(Db));
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO GUSUARIO (CODUSUARIO, NOME, STATUS, DATAINICIO, SENHA) "
                                  "VALUES ('inativo', 'Inativo', 0, :1, :2)"),
                   {QDateTime(QDate(2020, 1, 1), QTime(0, 0)), GeraChecksum(SenhaPrimeiroAcesso)});
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR) "
                                  "VALUES (1, 'T', 'inativo', 0)"),
                   {});
  struct Case {
    const char* Usuario;
    const char* Senha;
    const char* CodSistema;
    int Resultado;
    QString Mensagem;
  };
  const Case cases[] = {
      {"mestre", "errada", "T", LoginSenhaErrada, QStringLiteral("Usuário ou senha inválidos.")},
      {"mestre", "MESTRE", "T", LoginSenhaErrada,
       QStringLiteral("Usuário ou senha inválidos.")},  // case counts without UPCASELOGIN
      // an unknown name is answered as a wrong password: names cannot be probed
      {"ninguem", "mestre", "T", LoginSenhaErrada, QStringLiteral("Usuário ou senha inválidos.")},
      {"inativo", "errada", "T", LoginSenhaErrada, QStringLiteral("Usuário ou senha inválidos.")},
      // only the right password learns that the user may not enter
      {"inativo", "mestre", "T", LoginRecusado, QStringLiteral("Usuário inválido ou autorização vencida")},
      // a user who may enter no company of the system is told so
      {"mestre", "mestre", "F", LoginRecusado,
       QStringLiteral("O usuário não tem permissão de acesso a nenhuma coligada neste sistema.\rUm supervisor deve "
                      "concedê-la em Opções > Segurança > Usuários, página \"Configurações de Segurança\".")},
  };
  int erradas = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(QStringLiteral("%1/%2/%3")
                     .arg(QLatin1String(k.Usuario), QLatin1String(k.Senha), QLatin1String(k.CodSistema))
                     .toStdString());
    Usuario = QString::fromUtf8(k.Usuario);
    Senha = QString::fromUtf8(k.Senha);
    Sistema = QString::fromUtf8(k.CodSistema);
    try {
      App.Login(true);
      FAIL() << "login accepted";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), k.Mensagem);
    }
    EXPECT_EQ(Resultado, k.Resultado);
    EXPECT_FALSE(App.IsLogged());
    EXPECT_EQ(App.GetCodColigada(), 0);
    EXPECT_TRUE(PlenorbQX()->CodUsuario.isEmpty());
    EXPECT_TRUE(PlenorbContext->GetCodUsuario().isEmpty());
    EXPECT_FALSE(Main->Connected());
    if (k.Resultado == LoginSenhaErrada && Usuario == QLatin1String("mestre"))
      ++erradas;
    EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT NUMLOGININVALIDO FROM GUSUARIO WHERE CODUSUARIO = 'mestre'"),
                             {}, -1)
                  .toInt(),
              erradas);
  }
  // a name holding NUL is answered as an unknown name, not with the database's refusal of the
  // character, and counts nothing
  {
    QString mensagem, parametros;
    const QString nome = QStringLiteral("mes") + QChar(0) + QStringLiteral("tre");
    EXPECT_EQ(LoginConexao(Db, nome, QStringLiteral("mestre"), QStringLiteral("T"), mensagem, parametros),
              LoginSenhaErrada);
    EXPECT_EQ(mensagem, MsgSenhaInvalida);
    EXPECT_EQ(ConfereSenhaContada(Db, nome, QStringLiteral("mestre"), mensagem), LoginSenhaErrada);
    EXPECT_EQ(mensagem, MsgSenhaInvalida);
    EXPECT_FALSE(ConfereSenhaUsuario(Db, nome, QStringLiteral("mestre")));
    EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT COUNT(*) FROM GLOGINRECUSADO WHERE NOME LIKE 'mes%'"), {}, -1)
                  .toInt(),
              0);
  }

  // the right password clears the count of wrong ones; under UPCASELOGIN the case does not count
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE GPARAMS SET UPCASELOGIN = 'T'"), {});
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE GUSUARIO SET SENHA = :1, SENHAHASH = NULL WHERE CODUSUARIO = 'mestre'"),
                   {GeraChecksum(QStringLiteral("MESTRE"))});
  Usuario = UsuarioPrimeiroAcesso;
  Senha = QStringLiteral("Mestre");
  Sistema = QStringLiteral("T");
  App.Login(true);
  EXPECT_EQ(Resultado, LoginTrocaSenha);
  EXPECT_TRUE(App.IsLogged());
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT NUMLOGININVALIDO FROM GUSUARIO WHERE CODUSUARIO = 'mestre'"), {},
                           -1)
                .toInt(),
            0);
  App.Logout();
}

// The answers to the same wrong tries are the same whatever the name: an active user, an
// inactive one and a name nobody has are blocked alike, so the lockout tells no names.
TEST_P(FirstData, TheLockoutDoesNotTellWhichNamesExist)
{
  ASSERT_TRUE(GravaDadosIniciais(Db));
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE GPARAMS SET NUMTENTLOGIN = 5, TEMPOUSRBLOQ = 10"), {});
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO GUSUARIO (CODUSUARIO, NOME, STATUS, DATAINICIO, SENHA) "
                                  "VALUES ('inativo', 'Inativo', 0, :1, :2)"),
                   {QDateTime(QDate(2020, 1, 1), QTime(0, 0)), GeraChecksum(SenhaPrimeiroAcesso)});
  // seven wrong passwords under a name: the code and message of each refusal
  auto respostas = [this](const char* Quem) {
    QStringList r;
    Usuario = QString::fromUtf8(Quem);
    for (int i = 1; i <= 7; ++i) {
      Senha = QStringLiteral("errada%1").arg(i);
      try {
        App.Login(true);
        r << QStringLiteral("aceito");
        App.Logout();
      } catch (const Exception& e) {
        r << QString::number(Resultado) + QStringLiteral(": ") + e.Message();
      }
    }
    return r;
  };
  const QString invalida = QString::number(LoginSenhaErrada) + QStringLiteral(": ") + MsgSenhaInvalida;
  const QString bloqueada = QString::number(LoginBloqueado) + QStringLiteral(": ") + MsgUsuarioBloqueado.arg(10);
  const QStringList esperadas{invalida, invalida, invalida, invalida, invalida, bloqueada, bloqueada};
  for (const char* nome : {"mestre", "inativo", "ninguem", "outro.nome"})
    EXPECT_EQ(respostas(nome), esperadas) << nome;
  // the names nobody has are counted apart: no user's count moved for them
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT NUMLOGININVALIDO FROM GUSUARIO WHERE CODUSUARIO = 'mestre'"), {},
                           -1)
                .toInt(),
            5);
  // the block over, an unknown name counts from 1 again, as a user does
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE GUSUARIO SET DATALOGININVALIDO = :1"),
                   {GetServerDateTime(Db).addSecs(-60 * 11)});
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE GLOGINRECUSADO SET DATALOGININVALIDO = :1"),
                   {GetServerDateTime(Db).addSecs(-60 * 11)});
  for (const char* nome : {"mestre", "ninguem"})
    EXPECT_EQ(respostas(nome).first(), invalida) << nome;
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT NUMLOGININVALIDO FROM GLOGINRECUSADO WHERE NOME = 'ninguem'"), {},
                           -1)
                .toInt(),
            5);
}

// Tries made at once from several workstations: the count holds, so no more passwords are
// checked than a new database allows (5), the others are refused as blocked, and the right
// password is refused after them; an unknown name gets the same answers.
TEST_P(FirstData, TriesAtOnceCheckNoMorePasswordsThanTheLimit)
{
  ASSERT_TRUE(GravaDadosIniciais(Db));
  constexpr int kTentativas = 12;
  for (const char* nome : {"mestre", "ninguem"}) {
    SCOPED_TRACE(nome);
    const QString usuario = QString::fromUtf8(nome);
    std::vector<int> codigos(kTentativas, -1);
    std::vector<QString> mensagens(kTentativas);
    std::latch juntos(kTentativas);
    std::vector<std::thread> tentativas;
    for (int i = 0; i < kTentativas; ++i)
      tentativas.emplace_back([&, i] {
        try {
          auto conexao = NewConnection(QStringLiteral("TENTATIVA%1").arg(i));
          juntos.arrive_and_wait();
          QString params;
          codigos[i] = LoginConexao(conexao.get(), usuario, QStringLiteral("errada"), Sistema, mensagens[i], params);
        } catch (const Exception& e) {
          mensagens[i] = e.Message();
        }
      });
    for (auto& t : tentativas)
      t.join();
    int conferidas = 0, bloqueadas = 0;
    for (int i = 0; i < kTentativas; ++i) {
      if (codigos[i] == LoginSenhaErrada && mensagens[i] == MsgSenhaInvalida)
        ++conferidas;
      else if (codigos[i] == LoginBloqueado && mensagens[i] == MsgUsuarioBloqueado.arg(15))
        ++bloqueadas;
      else
        ADD_FAILURE() << codigos[i] << ": " << mensagens[i].toStdString();
    }
    EXPECT_EQ(conferidas, 5);
    EXPECT_EQ(bloqueadas, kTentativas - 5);
    QString mensagem, params;
    EXPECT_EQ(LoginConexao(Db, usuario, SenhaPrimeiroAcesso, Sistema, mensagem, params), LoginBloqueado);
    EXPECT_EQ(mensagem, MsgUsuarioBloqueado.arg(15));
  }
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT NUMLOGININVALIDO FROM GUSUARIO WHERE CODUSUARIO = 'mestre'"), {},
                           -1)
                .toInt(),
            5);
}

// GPARAMS.NUMTENTLOGIN wrong passwords block the user for GPARAMS.TEMPOUSRBLOQ minutes.
TEST_P(FirstData, TooManyWrongPasswordsBlockTheUserForAWhile)
{
  ASSERT_TRUE(GravaDadosIniciais(Db));
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE GPARAMS SET NUMTENTLOGIN = 3, TEMPOUSRBLOQ = 10"), {});
  auto erradas = [this] {
    return ExecSQLValorDB(Db, QStringLiteral("SELECT NUMLOGININVALIDO FROM GUSUARIO WHERE CODUSUARIO = 'mestre'"), {},
                          -1)
        .toInt();
  };
  auto ultima = [this] {
    return ExecSQLValorDB(Db, QStringLiteral("SELECT DATALOGININVALIDO FROM GUSUARIO WHERE CODUSUARIO = 'mestre'"), {},
                          QVariant())
        .toDateTime();
  };
  // the last wrong password was that many minutes ago
  auto haMinutos = [this](int Minutos) {
    ExecSQLCommandDB(Db, QStringLiteral("UPDATE GUSUARIO SET DATALOGININVALIDO = :1 WHERE CODUSUARIO = 'mestre'"),
                     {GetServerDateTime(Db).addSecs(-60 * Minutos)});
  };
  // a login with this user and password: the message of the refusal, empty when accepted
  auto entra = [this](const char* Quem, const char* Com) {
    Usuario = QString::fromUtf8(Quem);
    Senha = QString::fromUtf8(Com);
    const QString contexto = PlenorbContext->GetCodUsuario();
    try {
      App.Login(true);
    } catch (const Exception& e) {
      EXPECT_FALSE(App.IsLogged());
      EXPECT_FALSE(Main->Connected());
      EXPECT_TRUE(PlenorbQX()->CodUsuario.isEmpty());
      EXPECT_EQ(PlenorbContext->GetCodUsuario(), contexto);
      return e.Message();
    }
    EXPECT_TRUE(App.IsLogged());
    App.Logout();
    return QString();
  };
  const QString bloqueado = MsgUsuarioBloqueado.arg(10);

  // fewer wrong passwords than the limit: the right one enters and clears the count
  EXPECT_EQ(entra("mestre", "errada"), MsgSenhaInvalida);
  EXPECT_EQ(entra("mestre", "errada"), MsgSenhaInvalida);
  EXPECT_EQ(erradas(), 2);
  EXPECT_EQ(entra("mestre", "mestre"), QString());
  EXPECT_EQ(erradas(), 0);

  // the limit reached, even the right password is refused, and the refusals do not count
  for (int i = 1; i <= 3; ++i)
    EXPECT_EQ(entra("mestre", "errada"), MsgSenhaInvalida) << i;
  EXPECT_EQ(erradas(), 3);
  const QDateTime desde = ultima();
  EXPECT_EQ(entra("mestre", "mestre"), bloqueado);
  EXPECT_EQ(Resultado, LoginBloqueado);
  EXPECT_EQ(entra("mestre", "errada"), bloqueado);
  EXPECT_EQ(erradas(), 3);
  EXPECT_EQ(ultima(), desde);
  // a user that does not exist gets the answer of a wrong password, and nobody's count moves
  EXPECT_EQ(entra("ninguem", "mestre"), MsgSenhaInvalida);
  EXPECT_EQ(Resultado, LoginSenhaErrada);
  EXPECT_EQ(erradas(), 3);

  haMinutos(9);
  EXPECT_EQ(entra("mestre", "mestre"), MsgUsuarioBloqueado.arg(1));
  // the block over, the next wrong password counts from 1 again
  haMinutos(11);
  EXPECT_EQ(entra("mestre", "errada"), MsgSenhaInvalida);
  EXPECT_EQ(erradas(), 1);
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE GUSUARIO SET NUMLOGININVALIDO = 3"), {});
  haMinutos(11);
  EXPECT_EQ(entra("mestre", "mestre"), QString());
  EXPECT_EQ(erradas(), 0);

  // without a limit, or with a block of no minutes, nothing blocks
  for (const char* sem : {"NUMTENTLOGIN = 0", "NUMTENTLOGIN = 3, TEMPOUSRBLOQ = 0"}) {
    SCOPED_TRACE(sem);
    ExecSQLCommandDB(Db, QStringLiteral("UPDATE GPARAMS SET ") + QLatin1String(sem), {});
    for (int i = 1; i <= 4; ++i)
      EXPECT_EQ(entra("mestre", "errada"), MsgSenhaInvalida) << i;
    EXPECT_EQ(entra("mestre", "mestre"), QString());
  }
}

TEST_P(FirstData, AcceptedWithoutChangeOnceThePasswordWasChanged)
{
  ASSERT_TRUE(GravaDadosIniciais(Db));
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE GUSUARIO SET SENHA = :1, SENHAHASH = NULL, OBRIGAALTERARSENHA = 'F'"),
                   {GeraChecksum(QStringLiteral("granito9"))});
  QString mensagem, params;
  EXPECT_EQ(LoginConexao(Db, UsuarioPrimeiroAcesso, QStringLiteral("granito9"), QStringLiteral("T"), mensagem, params),
            LoginAceito);
  EXPECT_TRUE(mensagem.isEmpty());
  EXPECT_FALSE(DecriptaTextoPadrao(params).isEmpty());
  // the row held only the old transform: the accepted login replaced it by the strong hash
  auto u = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM GUSUARIO"), {});
  EXPECT_TRUE(u->FieldByName(QStringLiteral("SENHA"))->IsNull());
  EXPECT_TRUE(ConfereHashSenha(u->FieldByName(QStringLiteral("SENHAHASH"))->AsString(), QStringLiteral("granito9")));
  EXPECT_EQ(u->FieldByName(QStringLiteral("CONTROLE"))->AsInteger(), ControleUsuario(u.get()));
  u->Close();
  EXPECT_EQ(LoginConexao(Db, UsuarioPrimeiroAcesso, QStringLiteral("granito8"), QStringLiteral("T"), mensagem, params),
            LoginSenhaErrada);
  // an expired password must be changed again
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE GUSUARIO SET DTAEXPSENHA = :1"),
                   {QDateTime(QDate(2020, 1, 1), QTime(0, 0))});
  EXPECT_EQ(LoginConexao(Db, UsuarioPrimeiroAcesso, QStringLiteral("granito9"), QStringLiteral("T"), mensagem, params),
            LoginTrocaSenha);
  EXPECT_FALSE(params.isEmpty());
}

TEST_P(FirstData, AFailureLeavesNothingBehind)
{
  // the system row exists already: the third insert fails
  ExecSQLCommandDB(Db, QStringLiteral("INSERT INTO GSISTEMA (CODSISTEMA, NOMESISTEMA) VALUES ('T', 'Outro')"), {});
  EXPECT_THROW(GravaDadosIniciais(Db), Exception);
  EXPECT_FALSE(Db->InTransaction());
  for (const char* t : {"GCOLIGADA", "GUSUARIO", "GPERMIS", "GPARAMS"})
    EXPECT_EQ(Count(t), 0) << t;
  // once the cause is gone it writes
  ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM GSISTEMA"), {});
  EXPECT_TRUE(GravaDadosIniciais(Db));
  EXPECT_EQ(Count("GUSUARIO"), 1);
}

// A new database offers every company the documents of movements of the program's own
// generator, each report of its type with the fields its filter rows use; written again, a
// type kept already serves and no report is doubled.
TEST_P(FirstData, ANewDatabaseHoldsTheDocumentReports)
{
  ExecSQLCommandDB(Db, QStringLiteral("INSERT INTO RRELTIP (ID, CODAPLIC, CODTIPO) VALUES (7, 'T', 'FATURA')"), {});
  ASSERT_TRUE(GravaDadosIniciais(Db));
  const auto relatorios = [this] {
    QStringList r;
    for (const QVariantList& l :
         qxtest::SelectAll(*Db, QStringLiteral(
                                    "SELECT R.CODCOLIGADA, R.CODAPLIC, R.CODRELATORIO, T.CODTIPO, R.TIPOSAIDA, "
                                    "(SELECT COUNT(*) FROM RCAMREL C WHERE C.CODCOLIGADA = R.CODCOLIGADA AND "
                                    "C.IDRELATORIO = R.ID AND C.IDGRP = 1 AND C.DESCCAMPO IN ('TMOV.IDMOV', "
                                    "'FLAN.CODTDO')) FROM RRELAT R INNER JOIN RRELTIP T ON T.ID = R.IDTIPORELATORIO "
                                    "ORDER BY R.ID")))
      r << QStringLiteral("%1 %2 %3 %4 %5 %6")
               .arg(l[0].toInt())
               .arg(l[1].toString(), l[2].toString(), l[3].toString())
               .arg(l[4].toInt())
               .arg(l[5].toInt());
    return r;
  };
  const QStringList esperados{QStringLiteral("0 T QXNOTA NOTA FISCAL 0 1"), QStringLiteral("0 T QXFATURA FATURA 0 2"),
                              QStringLiteral("0 T QXDUPLICATA DOCUMENTO 0 2"),
                              QStringLiteral("0 T QXBOLETO DOCUMENTO 0 2")};
  EXPECT_EQ(relatorios(), esperados);
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT IDTIPORELATORIO FROM RRELAT WHERE CODRELATORIO = 'QXFATURA'"), {},
                           0)
                .toInt(),
            7);
  GravaRelatoriosIniciais(Db);
  EXPECT_EQ(relatorios(), esperados);
  EXPECT_EQ(Count("RRELTIP"), 3);
  EXPECT_EQ(Count("RCAMREL"), 7);
}

QX_INSTANTIATE_DB_TEST(FirstData);

TEST(SessionNumbering, TheSessionsReferenceIsTheNumberingService)
{
  ASSERT_NE(QXSAutoIncRef(), nullptr);
  EXPECT_EQ(QXSAutoIncRef(), QXSAutoInc());
}

}  // namespace
