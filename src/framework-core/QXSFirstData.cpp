/*
 * Fills an empty database with the rows needed for a first login. GravaDadosIniciais checks that
 * there is no company yet, opens the transaction and lets Grava insert the company, system, user,
 * permission and parameter rows. Grava then adds the standard reports and finally calls
 * GravaControles, which reads the new rows back to compute their check values, so it has to come
 * after the inserts. GravaRelatoriosIniciais can also be called alone; it opens no transaction
 * itself and skips what is already there.
 */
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
  // Each of the three steps works the same way: read the stored row, compute its check value from
  // that dataset, close it, and write the value with an UPDATE on the same key. The row must
  // already exist here.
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

  // The permission row is identified by company, system and user together, so the SELECT and the
  // UPDATE below both carry all three.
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

// Report type identifiers and report identifiers of the documents of a new database.
struct TRelatorioInicial {
  // Used only when the type has to be created; a type already stored under another identifier
  // keeps its own.
  int IdTipo;
  const char* Tipo;
  int Id;
  const char* Codigo;
  const char* Descricao;
  bool Lancamentos;  // filtered by the entries' document type too
};
// QXDUPLICATA and QXBOLETO share one type, so both lines carry the same type identifier and text.
// The strings are UTF-8, which matters for the accent in the last description.
constexpr TRelatorioInicial kRelatoriosIniciais[] = {
    {101, "NOTA FISCAL", 101, "QXNOTA", "Nota do movimento", false},
    {102, "FATURA", 102, "QXFATURA", "Fatura do movimento", true},
    {103, "DOCUMENTO", 103, "QXDUPLICATA", "Duplicata do movimento", true},
    {103, "DOCUMENTO", 104, "QXBOLETO", "Boleto bancário", true},
};

void Grava(TDatabase* Db)
{
  // In these statements the values are bound by position: a column added to the list needs its
  // marker and its value at the same place.
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME, CONTROLACGC, "
                                  "PRODUTORRURAL, ATIVO, IMPORTADA) VALUES (:1, :2, :3, :4, :5, :6, :7, :8)"),
                   {kColigada, QStringLiteral("Empresa Modelo"), QStringLiteral("00.000.000/0000-00"),
                    QStringLiteral("Empresa Modelo"), 0, QStringLiteral("F"), QStringLiteral("T"),
                    QStringLiteral("F")});
  ExecSQLCommandDB(Db, QStringLiteral("INSERT INTO GSISTEMA (CODSISTEMA, NOMESISTEMA) VALUES (:1, :2)"),
                   {kSistema, QStringLiteral("Quarrodex EC")});
  // The start date comes from the database server, at midnight, so the clock of the machine
  // running this does not matter.
  const QDateTime hoje(GetServerDate(Db), QTime(0, 0));
  // The password is stored as the result of GeraHashSenha, not as text, and OBRIGAALTERARSENHA is
  // written as "T".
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
  // Unlike the rows above, the parameters are inserted only when the table is empty; an existing
  // row keeps its settings.
  if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GPARAMS"), {}))
    ExecSQLCommandDB(Db,
                     QStringLiteral("INSERT INTO GPARAMS (UNIFIEDLOGON, USAULTIMACOLIGADA, NUMTENTLOGIN, "
                                    "TEMPOUSRBLOQ, UPCASELOGIN, PAIS) VALUES (:1, :2, :3, :4, :5, :6)"),
                     {0, QStringLiteral("F"), kTentativas, kMinutosBloqueio, QStringLiteral("F"),
                      QStringLiteral("BRA")});
  GravaRelatoriosIniciais(Db);
  GravaControles(Db);
}

}  // namespace

void GravaRelatoriosIniciais(TDatabase* Db)
{
  for (const TRelatorioInicial& r : kRelatoriosIniciais) {
    const QString tipo = QString::fromUtf8(r.Tipo);
    // MIN(ID) gives null when no row matches, which ends up as 0 here, so 0 stands for a missing
    // type. If "FATURA" is already stored with ID 7, report 102 is linked to type 7 and no type is
    // inserted. In a new database QXDUPLICATA creates type 103, and QXBOLETO then finds it by this
    // query.
    int idTipo = ExecSQLValorDB(Db, QStringLiteral("SELECT MIN(ID) FROM RRELTIP WHERE CODAPLIC = :1 AND CODTIPO = :2"),
                                {kSistema, tipo}, 0)
                     .toInt();
    if (idTipo == 0) {
      idTipo = r.IdTipo;
      ExecSQLCommandDB(Db, QStringLiteral("INSERT INTO RRELTIP (ID, CODAPLIC, CODTIPO) VALUES (:1, :2, :3)"),
                       {idTipo, kSistema, tipo});
    }
    // Skips the field rows too, so a second run neither changes an existing report nor duplicates
    // its fields.
    if (ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM RRELAT WHERE CODCOLIGADA = 0 AND ID = :1"), {r.Id}))
      continue;
    ExecSQLCommandDB(Db,
                     QStringLiteral("INSERT INTO RRELAT (CODCOLIGADA, ID, CODAPLIC, CODRELATORIO, DESCRELATORIO, "
                                    "IDTIPORELATORIO, TIPOSAIDA) VALUES (0, :1, :2, :3, :4, :5, 0)"),
                     {r.Id, kSistema, QString::fromLatin1(r.Codigo), QString::fromUtf8(r.Descricao), idTipo});
    // Every report gets the movement's identifier as field 1. Those with Lancamentos set get
    // FLAN.CODTDO as field 2: QXNOTA ends with one row, QXFATURA with two.
    QStringList campos{QStringLiteral("TMOV.IDMOV")};
    if (r.Lancamentos)
      campos << QStringLiteral("FLAN.CODTDO");
    // ORDEMCAMPO counts from 1, the list index from 0.
    for (qsizetype i = 0; i < campos.size(); ++i)
      ExecSQLCommandDB(Db,
                       QStringLiteral("INSERT INTO RCAMREL (CODCOLIGADA, IDRELATORIO, ORDEMCAMPO, IDGRP, DESCCAMPO, "
                                      "VISIVEL) VALUES (0, :1, :2, 1, :3, 1)"),
                       {r.Id, int(i + 1), campos.at(i)});
  }
}

bool GravaDadosIniciais(TDatabase* Database)
{
  // Any company row at all makes this return False before a transaction is opened, so calling it
  // again changes nothing.
  if (ExistsSQLDB(Database, QStringLiteral("SELECT 1 FROM GCOLIGADA"), {}))
    return false;
  Database->StartTransaction();
  try {
    Grava(Database);
    // Inside the try block, so that a failing commit is rolled back like a failing insert before
    // the exception goes on to the caller.
    Database->Commit();
  } catch (...) {
    Database->Rollback();
    throw;
  }
  return true;
}
