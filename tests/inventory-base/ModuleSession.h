/*
 * Seeds a fresh database with two companies, one system, a supervisor user allowed on both
 * companies and a few parameter rows, then logs that user in on company 1. The rows must stand
 * before the login, and the base set-up must run before both because it provides Db. Tear-down
 * goes the other way: module caches and hooks first, the base class last.
 */
#pragma once
#include "core/Exception.h"
#include <functional>
#include "SessionFixture.h"
#include "MDParametros.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSContext.h"

// A logged-in session on company 1 of two companies, over a fresh database; the
// module's caches are emptied around every test.
class ModuleSession : public qxtest::SessionDbTest {
protected:
  // The message of the failure F raises, empty when it raises none.
  static QString Erro(const std::function<void()>& F)
  {
    // Only Exception is caught, so a failure of another type leaves here and fails the test.
    try {
      F();
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  }
  void SetUp() override
  {
    SessionDbTest::SetUp();
    const char* rows[] = {
        "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME, CONTROLACGC) VALUES (1, 'Pedra Azul', '11', "
        "'Pedra Azul SA', 2)",
        "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (2, 'Mármore Sul', '22', 'Mármore Sul "
        "SA')",
        "INSERT INTO GSISTEMA (CODSISTEMA, NOMESISTEMA) VALUES ('T', 'Rochas')",
        "INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR) VALUES (1, 'T', 'ANA', 1)",
        "INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR) VALUES (2, 'T', 'ANA', 1)",
        // 35 characters: the session keeps 30
        "INSERT INTO GDEPPAR (CODCOLIGADA, MASCARADEP) VALUES (1, '##.##.##.##.##.##.##.##.##.##.####')",
        "INSERT INTO GCCUPAR (CODCOLIGADA, MASCARACC, LOOKUPTODOS) VALUES (1, '#.###.##', 'T')",
        "INSERT INTO GDEPPAR (CODCOLIGADA, MASCARADEP) VALUES (2, '###')",
        "INSERT INTO GPARAMS (UPCASELOGIN, PAIS) VALUES ('F', 'BRA')",
    };
    ExecSQLCommandDB(Db,
                     "INSERT INTO GUSUARIO (CODUSUARIO, NOME, STATUS, DATAINICIO, CONFIRMABTNOK) "
                     "VALUES ('ANA', 'Ana Lima', 1, :1, 1)",
                     {QDateTime(QDate(2024, 3, 1), QTime(8, 0))});
    // These statements carry their values as literals and need no parameters; the user row above
    // binds its date instead.
    for (const char* sql : rows)
      ExecSQLCommandDB(Db, sql, {});
    LoginAs(QStringLiteral("ANA"), 1);
  }
  void TearDown() override
  {
    LimpaCachesModulo();
    // The hooks are shared by the whole process, so one left set would reach the next test.
    IntegracoesColigada = nullptr;
    CarregaParametrosPecuno = nullptr;
    SessionDbTest::TearDown();
  }
};
