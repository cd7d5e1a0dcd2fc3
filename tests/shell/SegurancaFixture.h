#pragma once
#include "DataModuleFixture.h"
#include "PLmSecurity.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSPermission.h"
#include "SessionFixture.h"
#include "UiScript.h"
#include "UserAutz.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtCore/QDateTime>
#include <functional>
#include <memory>

namespace qxtest {

// Companies 1 and 2, systems T and F. Profiles ADM and VEND of T with menu, field and
// report rights, FIN of F. ANA supervises companies 1 and 2 in T and company 1 in F;
// BETO holds ADM and VEND in company 1 of T and FIN in F; CAIO holds VEND in company 2;
// BETO has a restriction filter, a preference row per system and an appointment.
// The security data module runs on the database, ANA logged in on company 1.
class SegurancaTest : public SessionDbTest {
protected:
  void SetUp() override
  {
    SessionDbTest::SetUp();
    Main->DatabaseName = QStringLiteral("ZOVIZER");
    for (const char* s : {
             "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (1, 'Pedra Azul', '1', 'Pedra Azul')",
             "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (2, 'Mármore Sul', '2', 'Mármore')",
             "INSERT INTO GSISTEMA (CODSISTEMA, NOMESISTEMA) VALUES ('T', 'Rochas')",
             "INSERT INTO GSISTEMA (CODSISTEMA, NOMESISTEMA) VALUES ('F', 'Financeiro')",
             "INSERT INTO GPARAMS (UPCASELOGIN, PAIS) VALUES ('F', 'BRA')",
             "INSERT INTO GPERFIL (CODSISTEMA, CODPERFIL, NOME, STATUS) VALUES ('T', 'ADM', 'Administração', 1)",
             "INSERT INTO GPERFIL (CODSISTEMA, CODPERFIL, NOME, STATUS) VALUES ('T', 'VEND', 'Vendas', 1)",
             "INSERT INTO GPERFIL (CODSISTEMA, CODPERFIL, NOME, STATUS) VALUES ('F', 'FIN', 'Financeiro', 1)",
             "INSERT INTO GAUTZMENU (CODSISTEMA, CODPERFIL, TAGMENU, PERMISSOES) VALUES ('T', 'VEND', 500, '**')",
             "INSERT INTO GAUTZMENU (CODSISTEMA, CODPERFIL, TAGMENU, PERMISSOES) VALUES ('T', 'VEND', 800000001, '*')",
             "INSERT INTO GAUTZMENU (CODSISTEMA, CODPERFIL, TAGMENU, PERMISSOES) VALUES ('T', 'ADM', 500, '****')",
             "INSERT INTO GAUTZTAB (CODSISTEMA, CODPERFIL, TABELA, COLUNA, INDPODECONSULTAR, INDPODEALTERAR) "
             "VALUES ('T', 'VEND', 'GCOLIGADA', 'CGC', 'T', 'F')",
             "INSERT INTO RGRUPO (GRUPORELAT, DESCRICAO) VALUES (1, 'Vendas')",
             "INSERT INTO RPERMIS (CODSISTEMA, CODPERFIL, GRUPORELAT, NIVELEMISSAO, NIVELALTERACAO) "
             "VALUES ('T', 'VEND', 1, 3, 2)",
         })
      Exec(QString::fromUtf8(s));
    for (const char* u : {"ANA", "BETO", "CAIO"})
      Exec(QStringLiteral("INSERT INTO GUSUARIO (CODUSUARIO, NOME, STATUS, DATAINICIO, CONFIRMABTNOK, SENHA) "
                          "VALUES (:1, :2, 1, :3, 0, 'x')"),
           {QString::fromLatin1(u), QString::fromLatin1(u).toLower(), QDateTime(QDate(2024, 1, 2), QTime(8, 0))});
    const struct {
      int Coligada;
      const char *Sistema, *Usuario;
      int Supervisor;
    } permis[] = {{1, "T", "ANA", 1},  {2, "T", "ANA", 1},  {1, "F", "ANA", 1},
                  {1, "T", "BETO", 0}, {1, "F", "BETO", 0}, {2, "T", "CAIO", 0}};
    for (const auto& p : permis)
      Exec(QStringLiteral("INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR, CRIARELAT) "
                          "VALUES (:1, :2, :3, :4, 0)"),
           {p.Coligada, QString::fromLatin1(p.Sistema), QString::fromLatin1(p.Usuario), p.Supervisor});
    const struct {
      int Coligada;
      const char *Sistema, *Usuario, *Perfil;
      int Indice;
    } perfis[] = {{1, "T", "ANA", "ADM", 0},
                  {1, "T", "BETO", "ADM", 0},
                  {1, "T", "BETO", "VEND", 1},
                  {1, "F", "BETO", "FIN", 0},
                  {2, "T", "CAIO", "VEND", 0}};
    for (const auto& p : perfis)
      Exec(QStringLiteral("INSERT INTO GUSRPERFIL (CODCOLIGADA, CODUSUARIO, CODSISTEMA, CODPERFIL, INDICE) "
                          "VALUES (:1, :2, :3, :4, :5)"),
           {p.Coligada, QString::fromLatin1(p.Usuario), QString::fromLatin1(p.Sistema), QString::fromLatin1(p.Perfil),
            p.Indice});
    Exec(QStringLiteral("INSERT INTO GUSRPAR (CODUSUARIO, CODSISTEMA, PREFERENCIAS) VALUES ('BETO', 'T', 't')"));
    Exec(QStringLiteral("INSERT INTO GUSRPAR (CODUSUARIO, CODSISTEMA, PREFERENCIAS) VALUES ('BETO', 'F', 'f')"));
    Exec(
        QStringLiteral("INSERT INTO GFILTROUSUARIO (CODCOLIGADA, CODUSUARIO, TABELA, IDFILTRO) "
                       "VALUES (1, 'BETO', 'TMOV', 7)"));
    Exec(
        QStringLiteral("INSERT INTO GCOMPROMISSO (CODCOLIGADA, CODSISTEMA, CODUSUARIO, ID, DESCRICAO) "
                       "VALUES (1, 'T', 'BETO', 1, 'Visita')"));
    Exec(QStringLiteral("INSERT INTO GAGENDA (CODCOLIGADA, CODSISTEMA, CODUSUARIO, COMPROMISSOID, ID, DATA) "
                        "VALUES (1, 'T', 'BETO', 1, 1, :1)"),
         {QDateTime(QDate(2024, 6, 1), QTime(0, 0))});
    Dialogs = std::make_unique<qxui::Script>();
    LoginAs(QStringLiteral("ANA"), 1);
    Dm = std::make_unique<TdmSecurity>();
  }
  void TearDown() override
  {
    DesinstalaDireitos();
    CancelaEdicoes(Dm.get());
    Dm.reset();
    Dialogs.reset();
    SessionDbTest::TearDown();
  }

  int Conta(const QString& Tabela, const QString& Onde = QString())
  {
    return Valor(QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(Tabela, Onde.isEmpty() ? QString() : " WHERE " + Onde))
        .toInt();
  }
  // The rows of the statement, one text each: the columns joined by "|".
  QStringList Linhas(const QString& SQL, const QVariantList& Valores = {})
  {
    QStringList out;
    ForEachSQLRecordDB(Db, SQL, Valores, [&](TDataSet* D) {
      QStringList cols;
      for (int i = 0; i < D->FieldCount(); ++i)
        cols << D->Fields(i)->AsString().trimmed();
      out << cols.join(u'|');
    });
    return out;
  }
  static TField* F(TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome)); }
  // The message Action raises ("" when none; "<silencioso>" for a silent abort); data
  // sets left editing are cancelled.
  QString Falha(const std::function<void()>& Action)
  {
    return FalhaNoModulo(Dm.get(), Action, QStringLiteral("<silencioso>"));
  }
  // A table that holds on to rows of another, so that deleting them fails in the middle
  // of a cascade.
  void Prende(const QString& Referencia)
  {
    Exec(QStringLiteral("CREATE TABLE QXPRENDE (CODCOLIGADA SMALLINT, CODSISTEMA VARCHAR(1), CODUSUARIO VARCHAR(20), "
                        "CODPERFIL VARCHAR(15), ID INTEGER, FOREIGN KEY %1)")
             .arg(Referencia));
  }

  // The rights as a logged-in user has them: a permission service that reads the stored
  // rights, with Autz over it, until DesinstalaDireitos or the end of the test.
  void InstalaDireitos(TUserAutz& Autz)
  {
    auto permissao = CreatePermissionService();
    if (!FDireitosInstalados)
      FPermissaoAntiga = QXSApplication()->Permission;
    FDireitosInstalados = true;
    App.Permission = permissao;
    QXSApplication()->Permission = permissao;
    InstalaLeitoresDireitos(permissao);
    InstalaUserAutz(&Autz);
  }
  void DesinstalaDireitos()
  {
    if (!FDireitosInstalados)
      return;
    FDireitosInstalados = false;
    InstalaUserAutz(nullptr);
    QXSApplication()->Permission = FPermissaoAntiga;
    App.Permission.reset();
  }

  std::unique_ptr<qxui::Script> Dialogs;
  std::unique_ptr<TdmSecurity> Dm;

private:
  std::shared_ptr<IPermission> FPermissaoAntiga;
  bool FDireitosInstalados = false;
};

}  // namespace qxtest
