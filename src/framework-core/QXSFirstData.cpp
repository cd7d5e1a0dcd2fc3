#include "QXSFirstData.h"
#include "QXSBDE.h"
#include "QXSCrypto.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtCore/QDateTime>

const QString UsuarioPrimeiroAcesso = QStringLiteral("mestre");
const QString SenhaPrimeiroAcesso = QStringLiteral("mestre");

namespace {

constexpr int kColigada = 1;
const QString kSistema = QStringLiteral("T");
// a new database blocks a user for 15 minutes after 5 wrong passwords
constexpr int kTentativas = 5;
constexpr int kMinutosBloqueio = 15;

// The row check values of the rows just written.
void GravaControles(TDatabase* Db)
{
  auto col = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM GCOLIGADA WHERE CODCOLIGADA = :1"), {kColigada});
  const TControleColigada c = ControleColigada(col.get());
  col->Close();
  ExecSQLCommandDB(Db,
                   QStringLiteral("UPDATE GCOLIGADA SET CONTROLE1 = :1, CONTROLE2 = :2, CONTROLE3 = :3 "
                                  "WHERE CODCOLIGADA = :4"),
                   {c.Controle1, c.Controle2, c.Controle3, kColigada});

  auto usr =
      OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM GUSUARIO WHERE CODUSUARIO = :1"), {UsuarioPrimeiroAcesso});
  const std::int16_t u = ControleUsuario(usr.get());
  usr->Close();
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE GUSUARIO SET CONTROLE = :1 WHERE CODUSUARIO = :2"),
                   {u, UsuarioPrimeiroAcesso});

  auto per = OpenSQLQueryDB(Db,
                            QStringLiteral("SELECT * FROM GPERMIS WHERE CODCOLIGADA = :1 AND CODSISTEMA = :2 "
                                           "AND CODUSUARIO = :3"),
                            {kColigada, kSistema, UsuarioPrimeiroAcesso});
  const std::int16_t p = ControlePermis(per.get());
  per->Close();
  ExecSQLCommandDB(Db,
                   QStringLiteral("UPDATE GPERMIS SET CONTROLE = :1 WHERE CODCOLIGADA = :2 AND CODSISTEMA = :3 "
                                  "AND CODUSUARIO = :4"),
                   {p, kColigada, kSistema, UsuarioPrimeiroAcesso});
}

void Grava(TDatabase* Db)
{
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME, CONTROLACGC, "
                                  "PRODUTORRURAL, ATIVO, IMPORTADA) VALUES (:1, :2, :3, :4, :5, :6, :7, :8)"),
                   {kColigada, QStringLiteral("Empresa Modelo"), QStringLiteral("00.000.000/0000-00"),
                    QStringLiteral("Empresa Modelo"), 0, QStringLiteral("F"), QStringLiteral("T"),
                    QStringLiteral("F")});
  ExecSQLCommandDB(Db, QStringLiteral("INSERT INTO GSISTEMA (CODSISTEMA, NOMESISTEMA) VALUES (:1, :2)"),
                   {kSistema, QStringLiteral("Quarrodex EC")});
  const QDateTime hoje(GetServerDate(Db), QTime(0, 0));
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO GUSUARIO (CODUSUARIO, NOME, STATUS, DATAINICIO, CONFIRMABTNOK, "
                                  "SENHAHASH, OBRIGAALTERARSENHA, NUMLOGININVALIDO, ACESSONET) "
                                  "VALUES (:1, :2, :3, :4, :5, :6, :7, :8, :9)"),
                   {UsuarioPrimeiroAcesso, QStringLiteral("Supervisor"), 1, hoje, 1, GeraHashSenha(SenhaPrimeiroAcesso),
                    QStringLiteral("T"), 0, QStringLiteral("F")});
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR, CRIARELAT) "
                                  "VALUES (:1, :2, :3, :4, :5)"),
                   {kColigada, kSistema, UsuarioPrimeiroAcesso, 1, 1});
  if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GPARAMS"), {}))
    ExecSQLCommandDB(Db,
                     QStringLiteral("INSERT INTO GPARAMS (UNIFIEDLOGON, USAULTIMACOLIGADA, NUMTENTLOGIN, "
                                    "TEMPOUSRBLOQ, UPCASELOGIN, PAIS) VALUES (:1, :2, :3, :4, :5, :6)"),
                     {0, QStringLiteral("F"), kTentativas, kMinutosBloqueio, QStringLiteral("F"),
                      QStringLiteral("BRA")});
  GravaControles(Db);
}

}  // namespace

bool GravaDadosIniciais(TDatabase* Database)
{
  if (ExistsSQLDB(Database, QStringLiteral("SELECT 1 FROM GCOLIGADA"), {}))
    return false;
  Database->StartTransaction();
  try {
    Grava(Database);
    Database->Commit();
  } catch (...) {
    Database->Rollback();
    throw;
  }
  return true;
}
