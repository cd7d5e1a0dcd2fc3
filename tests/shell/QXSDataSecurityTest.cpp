#include "PLmPlenorb.h"
#include "QXSBDE.h"
#include "QXSCrypto.h"
#include "QXSData.h"
#include "SessionFixture.h"
#include "UiScript.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <gtest/gtest.h>

namespace {

// Companies 1 and 2, system T with the profiles ADM, VEND and CAIXA; ANA supervises both
// companies, BETO holds three profiles and an appointment, CAIO one profile.
class Seguranca : public qxtest::SessionDbTest {
protected:
  void SetUp() override
  {
    SessionDbTest::SetUp();
    Main->DatabaseName = QStringLiteral("ZOVIZER");
    for (const char* s : {
             "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (1, 'Pedra Azul', '1', 'Pedra Azul "
             "SA')",
             "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (2, 'Mármore Sul', '2', 'Mármore "
             "SA')",
             "INSERT INTO GSISTEMA (CODSISTEMA, NOMESISTEMA) VALUES ('T', 'Rochas')",
             "INSERT INTO GPARAMS (UPCASELOGIN, PAIS) VALUES ('F', 'BRA')",
             "INSERT INTO GPERFIL (CODSISTEMA, CODPERFIL, NOME, STATUS) VALUES ('T', 'ADM', 'Administração', 1)",
             "INSERT INTO GPERFIL (CODSISTEMA, CODPERFIL, NOME, STATUS) VALUES ('T', 'VEND', 'Vendas', 1)",
             "INSERT INTO GPERFIL (CODSISTEMA, CODPERFIL, NOME, STATUS) VALUES ('T', 'CAIXA', 'Caixa', 1)",
             "INSERT INTO GAUTZMENU (CODSISTEMA, CODPERFIL, TAGMENU, PERMISSOES) VALUES ('T', 'VEND', 10, '**')",
             "INSERT INTO GAUTZMENU (CODSISTEMA, CODPERFIL, TAGMENU, PERMISSOES) VALUES ('T', 'ADM', 10, '**')",
             "INSERT INTO GAUTZTAB (CODSISTEMA, CODPERFIL, TABELA, COLUNA, INDPODECONSULTAR) "
             "VALUES ('T', 'VEND', 'TMOV', 'VALOR', 'F')",
             "INSERT INTO RPERMIS (CODSISTEMA, CODPERFIL, GRUPORELAT, NIVELEMISSAO) VALUES ('T', 'VEND', 1, 1)",
         })
      Exec(QString::fromUtf8(s));
    for (const char* u : {"ANA", "BETO", "CAIO"})
      Exec(QStringLiteral("INSERT INTO GUSUARIO (CODUSUARIO, NOME, STATUS, DATAINICIO, CONFIRMABTNOK) "
                          "VALUES (:1, :2, 1, :3, 0)"),
           {QString::fromLatin1(u), QString::fromLatin1(u).toLower(), QDateTime(QDate(2024, 1, 2), QTime(8, 0))});
    const struct {
      int Coligada;
      const char* Usuario;
      int Supervisor;
    } permis[] = {{1, "ANA", 1}, {2, "ANA", 1}, {1, "BETO", 0}, {2, "BETO", 0}, {1, "CAIO", 0}};
    for (const auto& p : permis)
      Exec(QStringLiteral(
               "INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR) VALUES (:1, 'T', :2, :3)"),
           {p.Coligada, QString::fromLatin1(p.Usuario), p.Supervisor});
    const struct {
      int Coligada;
      const char *Usuario, *Perfil;
      int Indice;
    } perfis[] = {{1, "ANA", "ADM", 1},
                  {1, "BETO", "ADM", 1},
                  {1, "BETO", "VEND", 2},
                  {2, "BETO", "CAIXA", 3},
                  {1, "CAIO", "VEND", 1}};
    for (const auto& p : perfis)
      Exec(QStringLiteral("INSERT INTO GUSRPERFIL (CODCOLIGADA, CODUSUARIO, CODSISTEMA, CODPERFIL, INDICE) "
                          "VALUES (:1, :2, 'T', :3, :4)"),
           {p.Coligada, QString::fromLatin1(p.Usuario), QString::fromLatin1(p.Perfil), p.Indice});
    Exec(QStringLiteral("INSERT INTO GUSRPAR (CODUSUARIO, CODSISTEMA, PREFERENCIAS) VALUES ('BETO', 'T', 'x')"));
    for (int col : {1, 2}) {
      Exec(QStringLiteral("INSERT INTO GCOMPROMISSO (CODCOLIGADA, CODSISTEMA, CODUSUARIO, ID, DESCRICAO) "
                          "VALUES (:1, 'T', 'BETO', 1, 'Visita')"),
           {col});
      Exec(QStringLiteral("INSERT INTO GAGENDA (CODCOLIGADA, CODSISTEMA, CODUSUARIO, COMPROMISSOID, ID, DATA) "
                          "VALUES (:1, 'T', 'BETO', 1, 1, :2)"),
           {col, QDateTime(QDate(2024, 6, 1), QTime(0, 0))});
    }
  }

  int Conta(const QString& Tabela, const QString& Onde = QString())
  {
    return Valor(QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(Tabela, Onde.isEmpty() ? QString() : " WHERE " + Onde))
        .toInt();
  }
  // Company, profile and index of the user's profiles, in index order.
  QStringList Perfis(const QString& Usuario, bool ConfereControle = true)
  {
    QStringList out;
    ForEachSQLRecordDB(Db, QStringLiteral("SELECT * FROM GUSRPERFIL WHERE CODUSUARIO = :1 ORDER BY INDICE"), {Usuario},
                       [&](TDataSet* D) {
                         out << QStringLiteral("%1:%2:%3")
                                    .arg(D->FieldByName(QStringLiteral("CODCOLIGADA"))->AsString(),
                                         D->FieldByName(QStringLiteral("CODPERFIL"))->AsString(),
                                         D->FieldByName(QStringLiteral("INDICE"))->AsString());
                         if (ConfereControle) {
                           EXPECT_EQ(D->FieldByName(QStringLiteral("CONTROLE"))->AsInteger(), ControleUsrPerfil(D));
                         }
                       });
    return out;
  }
  void ConfereControleUsuario(const QString& Usuario)
  {
    auto u = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM GUSUARIO WHERE CODUSUARIO = :1"), {Usuario});
    EXPECT_EQ(u->FieldByName(QStringLiteral("CONTROLE"))->AsInteger(), ControleUsuario(u.get())) << qPrintable(Usuario);
  }
  // A row of another table that holds on to the given rows, so that deleting them fails
  // in the middle of a cascade.
  void Prende(const QString& Referencia)
  {
    Exec(QStringLiteral("CREATE TABLE QXPRENDE (CODCOLIGADA SMALLINT, CODSISTEMA VARCHAR(1), CODUSUARIO VARCHAR(20), "
                        "CODPERFIL VARCHAR(15), ID INTEGER, FOREIGN KEY %1)")
             .arg(Referencia));
  }
};

// Deleting a user takes every row that refers to the user, in one go; a failure in the
// middle leaves them all.
TEST_P(Seguranca, ExclusaoDeUsuario)
{
  Prende(
      QStringLiteral("(CODCOLIGADA, CODSISTEMA, CODUSUARIO) REFERENCES GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO)"));
  Exec(QStringLiteral("INSERT INTO QXPRENDE (CODCOLIGADA, CODSISTEMA, CODUSUARIO) VALUES (2, 'T', 'BETO')"));
  EXPECT_THROW(ExcluiDependenciasUsuario(Db, QStringLiteral("BETO"), true), Exception);
  EXPECT_EQ(Conta("GUSRPERFIL", "CODUSUARIO = 'BETO'"), 3);
  EXPECT_EQ(Conta("GAGENDA"), 2);
  EXPECT_EQ(Conta("GUSRPAR"), 1);
  EXPECT_EQ(Conta("GUSUARIO", "CODUSUARIO = 'BETO'"), 1);

  Exec(QStringLiteral("DELETE FROM QXPRENDE"));
  ExcluiDependenciasUsuario(Db, QStringLiteral("BETO"), true);
  for (const char* t : {"GUSRPERFIL", "GPERMIS", "GAGENDA", "GCOMPROMISSO", "GUSRPAR", "GUSUARIO"})
    EXPECT_EQ(Conta(QString::fromLatin1(t), "CODUSUARIO = 'BETO'"), 0) << t;
  EXPECT_EQ(Conta("GUSRPERFIL"), 2);
  EXPECT_EQ(Conta("GPERMIS"), 3);

  // the row itself stays for the data set that deletes it
  ExcluiDependenciasUsuario(Db, QStringLiteral("CAIO"), false);
  EXPECT_EQ(Conta("GPERMIS", "CODUSUARIO = 'CAIO'"), 0);
  EXPECT_EQ(Conta("GUSUARIO", "CODUSUARIO = 'CAIO'"), 1);
}

TEST_P(Seguranca, UnicoSupervisorNaoSeExclui)
{
  EXPECT_NO_THROW(ConfereUnicoSupervisor(Db, QStringLiteral("BETO")));
  try {
    ConfereUnicoSupervisor(Db, QStringLiteral("ANA"));
    ADD_FAILURE() << "o único supervisor foi aceito";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Não é possível excluir este usuário porque ele é o único supervisor em "
                                          "algumas licenças (coligada/sistema) da base de dados."));
  }
  Exec(QStringLiteral("UPDATE GPERMIS SET SUPERVISOR = 1 WHERE CODUSUARIO = 'BETO'"));
  EXPECT_NO_THROW(ConfereUnicoSupervisor(Db, QStringLiteral("ANA")));
}

// Deleting a profile takes its rights and its holders' rows; each holder's other
// profiles are numbered 1..n again with their check values; a failure leaves all.
TEST_P(Seguranca, ExclusaoDePerfil)
{
  Prende(QStringLiteral("(CODCOLIGADA, CODUSUARIO, CODSISTEMA, CODPERFIL) "
                        "REFERENCES GUSRPERFIL (CODCOLIGADA, CODUSUARIO, CODSISTEMA, CODPERFIL)"));
  Exec(QStringLiteral(
      "INSERT INTO QXPRENDE (CODCOLIGADA, CODSISTEMA, CODUSUARIO, CODPERFIL) VALUES (1, 'T', 'CAIO', 'VEND')"));
  EXPECT_THROW(ExcluiDependenciasPerfil(Db, QStringLiteral("T"), QStringLiteral("VEND")), Exception);
  EXPECT_EQ(Conta("GAUTZMENU", "CODPERFIL = 'VEND'"), 1);
  EXPECT_EQ(Conta("RPERMIS"), 1);
  EXPECT_EQ(Conta("GUSRPERFIL", "CODPERFIL = 'VEND'"), 2);

  Exec(QStringLiteral("DELETE FROM QXPRENDE"));
  ExcluiDependenciasPerfil(Db, QStringLiteral("T"), QStringLiteral("VEND"));
  for (const char* t : {"GAUTZMENU", "GAUTZTAB", "RPERMIS", "GUSRPERFIL"})
    EXPECT_EQ(Conta(QString::fromLatin1(t), "CODPERFIL = 'VEND'"), 0) << t;
  EXPECT_EQ(Conta("GAUTZMENU", "CODPERFIL = 'ADM'"), 1);
  EXPECT_EQ(Perfis(QStringLiteral("BETO")), QStringList({QStringLiteral("1:ADM:1"), QStringLiteral("2:CAIXA:2")}));
  EXPECT_EQ(Perfis(QStringLiteral("CAIO")), QStringList());
  ConfereControleUsuario(QStringLiteral("BETO"));
  ConfereControleUsuario(QStringLiteral("CAIO"));
}

// Deleting a permission row takes the user's profiles and appointments of that company
// and system only, and numbers the rest 1..n again.
TEST_P(Seguranca, ExclusaoDePermissao)
{
  Prende(QStringLiteral("(CODCOLIGADA, CODSISTEMA, CODUSUARIO, ID) "
                        "REFERENCES GCOMPROMISSO (CODCOLIGADA, CODSISTEMA, CODUSUARIO, ID)"));
  Exec(QStringLiteral("INSERT INTO QXPRENDE (CODCOLIGADA, CODSISTEMA, CODUSUARIO, ID) VALUES (1, 'T', 'BETO', 1)"));
  EXPECT_THROW(ExcluiDependenciasPermis(Db, 1, QStringLiteral("T"), QStringLiteral("BETO")), Exception);
  EXPECT_EQ(Perfis(QStringLiteral("BETO"), false),
            QStringList({QStringLiteral("1:ADM:1"), QStringLiteral("1:VEND:2"), QStringLiteral("2:CAIXA:3")}));
  EXPECT_EQ(Conta("GAGENDA", "CODCOLIGADA = 1"), 1);

  Exec(QStringLiteral("DELETE FROM QXPRENDE"));
  ExcluiDependenciasPermis(Db, 1, QStringLiteral("T"), QStringLiteral("BETO"));
  EXPECT_EQ(Perfis(QStringLiteral("BETO")), QStringList({QStringLiteral("2:CAIXA:1")}));
  EXPECT_EQ(Conta("GAGENDA", "CODCOLIGADA = 1"), 0);
  EXPECT_EQ(Conta("GCOMPROMISSO", "CODCOLIGADA = 1"), 0);
  EXPECT_EQ(Conta("GAGENDA", "CODCOLIGADA = 2"), 1);
  EXPECT_EQ(Conta("GCOMPROMISSO", "CODCOLIGADA = 2"), 1);
  ConfereControleUsuario(QStringLiteral("BETO"));
}

// Renaming a user moves the rows that follow the code; a code in use fails and leaves
// the old one.
TEST_P(Seguranca, RenomeiaUsuario)
{
  EXPECT_THROW(RenomeiaUsuario(Db, QStringLiteral("CAIO"), QStringLiteral("ANA")), Exception);
  EXPECT_EQ(Conta("GUSUARIO", "CODUSUARIO = 'CAIO'"), 1);
  EXPECT_EQ(Conta("GPERMIS", "CODUSUARIO = 'CAIO'"), 1);

  RenomeiaUsuario(Db, QStringLiteral("CAIO"), QStringLiteral("CAIO2"));
  EXPECT_EQ(Conta("GUSUARIO", "CODUSUARIO = 'CAIO'"), 0);
  EXPECT_EQ(Valor(QStringLiteral("SELECT NOME FROM GUSUARIO WHERE CODUSUARIO = 'CAIO2'")).toString(),
            QStringLiteral("caio"));
  EXPECT_EQ(Conta("GPERMIS", "CODUSUARIO = 'CAIO2'"), 1);
  EXPECT_EQ(Perfis(QStringLiteral("CAIO2")), QStringList({QStringLiteral("1:VEND:1")}));
  ConfereControleUsuario(QStringLiteral("CAIO2"));
}

// One rule for the password expiry: it follows the number of days, and a change of the
// days moves an expiry already set by the difference.
TEST(SegurancaExpiracao, SegueOsDias)
{
  const QDate hoje(2024, 3, 10);
  const QDateTime marcada(QDate(2024, 4, 1), QTime(0, 0));
  const struct {
    QVariant Dias, Antes, Expiracao, Esperada;
  } casos[] = {
      {QVariant(), 30, marcada, QVariant()},
      {30, QVariant(), QVariant(), QDateTime(QDate(2024, 4, 9), QTime(0, 0))},
      {45, 30, marcada, QDateTime(QDate(2024, 4, 16), QTime(0, 0))},
      {30, 30, marcada, marcada},
      {10, 30, marcada, QDateTime(QDate(2024, 3, 12), QTime(0, 0))},
  };
  for (const auto& c : casos)
    EXPECT_EQ(ExpiracaoSenha(c.Dias, c.Antes, c.Expiracao, hoje), c.Esperada)
        << c.Dias.toString().toStdString() << " " << c.Antes.toString().toStdString();
}

QX_INSTANTIATE_DB_TEST(Seguranca);

}  // namespace
