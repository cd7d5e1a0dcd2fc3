#pragma once
#include "DbFixture.h"
#include "SessionGlobals.h"
#include "MDParametros.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "SchemaFiles.h"
#include "db/SchemaRunner.h"
#include <memory>
#include <tuple>

// A logged-in session on company 1 of two companies, over a fresh database; the
// module's caches are emptied around every test.
class ModuleSession : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    DbTest::SetUp();
    RunSchema(*Db, SchemaFiles());
    const char* rows[] = {
      "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME, CONTROLACGC) VALUES (1, 'Pedra Azul', '11', 'Pedra Azul SA', 2)",
      "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (2, 'Mármore Sul', '22', 'Mármore Sul SA')",
      "INSERT INTO GSISTEMA (CODSISTEMA, NOMESISTEMA) VALUES ('T', 'Rochas')",
      "INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR) VALUES (1, 'T', 'ANA', 1)",
      "INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR) VALUES (2, 'T', 'ANA', 1)",
      // 35 characters: the session keeps 30
      "INSERT INTO GDEPPAR (CODCOLIGADA, MASCARADEP) VALUES (1, '##.##.##.##.##.##.##.##.##.##.####')",
      "INSERT INTO GCCUPAR (CODCOLIGADA, MASCARACC, LOOKUPTODOS) VALUES (1, '#.###.##', 'T')",
      "INSERT INTO GDEPPAR (CODCOLIGADA, MASCARADEP) VALUES (2, '###')",
      "INSERT INTO GPARAMS (UPCASELOGIN, PAIS) VALUES ('F', 'BRA')",
    };
    ExecSQLCommandDB(Db, "INSERT INTO GUSUARIO (CODUSUARIO, NOME, STATUS, DATAINICIO, CONFIRMABTNOK) "
                         "VALUES ('ANA', 'Ana Lima', 1, :1, 1)",
                     {QDateTime(QDate(2024, 3, 1), QTime(8, 0))});
    for (const char* sql : rows)
      ExecSQLCommandDB(Db, sql, {});

    FSaved = qxtest::SessionGlobals();
    Main = std::make_unique<TQXSDatabase>();
    Main->DatabaseName = QStringLiteral("QXSMAIN");
    Main->AliasName = AliasName;
    CodSistema = QStringLiteral("T");
    ColigadaAtual = TColigadaAtual();
    UsuarioAtual = TUsuarioAtual();
    PlenorbContext = std::make_shared<TPlenorbContext>();
    App.SetDatabase(Main.get());
    LoginProc = [](bool, TDatabase*) { UsuarioAtual.CodUsuario = QStringLiteral("ANA"); };
    App.Login(false);
    App.SetCodColigada(1);
  }
  void TearDown() override
  {
    LimpaCachesModulo();
    IntegracoesColigada = nullptr;
    CarregaParametrosPecuno = nullptr;
    App.SetDatabase(nullptr);
    FSaved.Restore();
    Main.reset();
    DbTest::TearDown();
  }
  void Exec(const QString& SQL, const QVariantList& Values = {}) { ExecSQLCommandDB(Db, SQL, Values); }
  QVariant Valor(const QString& SQL, const QVariantList& Values = {})
  {
    return ExecSQLValorDB(Db, SQL, Values, QVariant());
  }

  std::unique_ptr<TQXSDatabase> Main;
  TQXSApplication App;

private:
  qxtest::SessionGlobals FSaved;
};
