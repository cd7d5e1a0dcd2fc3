/*
 * Exercises the cascades, renames, password rules and default values behind users, profiles,
 * permission rows and access codes, on a database filled anew for a test. Seguranca::SetUp writes
 * the rows with plain SQL, and its tests call functions that take the connection directly.
 * SegurancaDm adds the global data module, a scripted dialog player and a login as ANA, and
 * reaches the same rules through Post and Delete on the module's data sets. Results are read back
 * with separate queries, so they show what reached the database and not what a data set still
 * holds in memory.
 */
#include "DataModuleFixture.h"
#include "PLmPlenorb.h"
#include "QXSBDE.h"
#include "QXSCrypto.h"
#include "QXSData.h"
#include "QXSGeneralForms.h"
#include "QXSLogin.h"
#include "QXSLoginControl.h"
#include "SessionFixture.h"
#include "UiScript.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtWidgets/QTreeWidget>
#include <functional>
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
    // The rows go in parents first: companies, system and profiles before the rights that name
    // them, and further down users before permissions and permissions before profile holdings and
    // appointments. None of these statements fills a CONTROLE column, so a check value that a test
    // later finds correct must come from the code under test.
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
    // ANA is supervisor in companies 1 and 2 and the others are not, which makes her the one
    // supervisor of both licences. That gives five permission rows in total, two for ANA, two for
    // BETO and one for CAIO, and later counts such as 5 - 2 = 3 rest on this.
    const struct {
      int Coligada;
      const char* Usuario;
      int Supervisor;
    } permis[] = {{1, "ANA", 1}, {2, "ANA", 1}, {1, "BETO", 0}, {2, "BETO", 0}, {1, "CAIO", 0}};
    for (const auto& p : permis)
      Exec(QStringLiteral(
               "INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR) VALUES (:1, 'T', :2, :3)"),
           {p.Coligada, QString::fromLatin1(p.Usuario), p.Supervisor});
    // Indice runs through a user's profiles across companies, not within one: BETO has 1 and 2 in
    // company 1 and goes on with 3 in company 2. The renumbering tests depend on it, because
    // removing rows of company 1 must shift the row of company 2.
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
    // The same appointment, with one agenda entry, exists in both companies under the same ID. A
    // cascade that filtered by user or ID but forgot the company would empty both, and the counts
    // by CODCOLIGADA would show it.
    for (int col : {1, 2}) {
      Exec(QStringLiteral("INSERT INTO GCOMPROMISSO (CODCOLIGADA, CODSISTEMA, CODUSUARIO, ID, DESCRICAO) "
                          "VALUES (:1, 'T', 'BETO', 1, 'Visita')"),
           {col});
      Exec(QStringLiteral("INSERT INTO GAGENDA (CODCOLIGADA, CODSISTEMA, CODUSUARIO, COMPROMISSOID, ID, DATA) "
                          "VALUES (:1, 'T', 'BETO', 1, 1, :2)"),
           {col, QDateTime(QDate(2024, 6, 1), QTime(0, 0))});
    }
  }

  // Counts the rows of a table, with Onde as the bare condition; the WHERE keyword is added here
  // and only when there is a condition. Both texts are pasted into the statement, so literals in
  // Onde need their own quotes.
  int Conta(const QString& Tabela, const QString& Onde = QString())
  {
    return Valor(QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(Tabela, Onde.isEmpty() ? QString() : " WHERE " + Onde))
        .toInt();
  }
  // Company, profile and index of the user's profiles, in index order.
  QStringList Perfis(const QString& Usuario, bool ConfereControle = true)
  {
    // An entry reads company:profile:index, for example 2:CAIXA:3. The query sorts by INDICE, so
    // comparing the whole list checks the surviving rows, their order and their numbers in one
    // step. A user without profiles gives an empty list, and then no check value is compared
    // either.
    QStringList out;
    ForEachSQLRecordDB(Db, QStringLiteral("SELECT * FROM GUSRPERFIL WHERE CODUSUARIO = :1 ORDER BY INDICE"), {Usuario},
                       [&](TDataSet* D) {
                         out << QStringLiteral("%1:%2:%3")
                                    .arg(D->FieldByName(QStringLiteral("CODCOLIGADA"))->AsString(),
                                         D->FieldByName(QStringLiteral("CODPERFIL"))->AsString(),
                                         D->FieldByName(QStringLiteral("INDICE"))->AsString());
                         // Callers pass false while the rows are still those of SetUp, which were
                         // inserted without CONTROLE. Once the code under test has rewritten them,
                         // the stored value must equal the one ControleUsrPerfil computes from the
                         // same record.
                         if (ConfereControle) {
                           EXPECT_EQ(D->FieldByName(QStringLiteral("CONTROLE"))->AsInteger(), ControleUsrPerfil(D));
                         }
                       });
    return out;
  }
  // Reads the user's row fresh and compares its stored CONTROLE with the value computed from that
  // very row. It is called after changes to the user's profiles or code, since those must leave
  // the user row consistent as well.
  void ConfereControleUsuario(const QString& Usuario)
  {
    auto u = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM GUSUARIO WHERE CODUSUARIO = :1"), {Usuario});
    EXPECT_EQ(u->FieldByName(QStringLiteral("CONTROLE"))->AsInteger(), ControleUsuario(u.get())) << qPrintable(Usuario);
  }
  // A row of another table that holds on to the given rows, so that deleting them fails
  // in the middle of a cascade.
  void Prende(const QString& Referencia)
  {
    // Referencia is the rest of a FOREIGN KEY clause: the columns here, then the referenced table
    // and its columns. The table has the columns for every key used in this file; a test fills
    // those its key needs and the others stay null. Creating the table blocks nothing until a row
    // is inserted, and deleting that row lifts the block.
    Exec(QStringLiteral("CREATE TABLE QXPRENDE (CODCOLIGADA SMALLINT, CODSISTEMA VARCHAR(1), CODUSUARIO VARCHAR(20), "
                        "CODPERFIL VARCHAR(15), ID INTEGER, FOREIGN KEY %1)")
             .arg(Referencia));
  }
};

// Deleting a user takes every row that refers to the user, in one go; a failure in the
// middle leaves them all.
TEST_P(Seguranca, ExclusaoDeUsuario)
{
  // The blocker points at BETO's permission in company 2, a row from the middle of the cascade and
  // not the user row itself. So rows of other tables may already be deleted when the error comes,
  // and they have to return.
  Prende(
      QStringLiteral("(CODCOLIGADA, CODSISTEMA, CODUSUARIO) REFERENCES GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO)"));
  Exec(QStringLiteral("INSERT INTO QXPRENDE (CODCOLIGADA, CODSISTEMA, CODUSUARIO) VALUES (2, 'T', 'BETO')"));
  // After the exception the counts must be those of SetUp: three profiles, two agenda entries, one
  // preferences row and the user. A lower number would mean that part of the cascade was kept
  // outside the rolled back transaction.
  EXPECT_THROW(ExcluiDependenciasUsuario(Db, QStringLiteral("BETO"), true), Exception);
  EXPECT_EQ(Conta("GUSRPERFIL", "CODUSUARIO = 'BETO'"), 3);
  EXPECT_EQ(Conta("GAGENDA"), 2);
  EXPECT_EQ(Conta("GUSRPAR"), 1);
  EXPECT_EQ(Conta("GUSUARIO", "CODUSUARIO = 'BETO'"), 1);

  Exec(QStringLiteral("DELETE FROM QXPRENDE"));
  ExcluiDependenciasUsuario(Db, QStringLiteral("BETO"), true);
  for (const char* t : {"GUSRPERFIL", "GPERMIS", "GAGENDA", "GCOMPROMISSO", "GUSRPAR", "GUSUARIO"})
    EXPECT_EQ(Conta(QString::fromLatin1(t), "CODUSUARIO = 'BETO'"), 0) << t;
  // The totals guard against deleting too much. Of five profile rows BETO had three, which leaves
  // 2 for ANA and CAIO; of five permission rows he had two, which leaves 3.
  EXPECT_EQ(Conta("GUSRPERFIL"), 2);
  EXPECT_EQ(Conta("GPERMIS"), 3);

  // the row itself stays for the data set that deletes it
  ExcluiDependenciasUsuario(Db, QStringLiteral("CAIO"), false);
  EXPECT_EQ(Conta("GPERMIS", "CODUSUARIO = 'CAIO'"), 0);
  EXPECT_EQ(Conta("GUSUARIO", "CODUSUARIO = 'CAIO'"), 1);
}

TEST_P(Seguranca, UnicoSupervisorNaoSeExclui)
{
  // BETO has permission rows but SUPERVISOR is 0 in them, so removing him takes no supervisor from
  // a licence and the check lets him pass.
  EXPECT_NO_THROW(ConfereUnicoSupervisor(Db, QStringLiteral("BETO")));
  // A try block is used instead of EXPECT_THROW because the text of the message is compared too.
  // ADD_FAILURE is reached only if the check returns normally.
  try {
    ConfereUnicoSupervisor(Db, QStringLiteral("ANA"));
    ADD_FAILURE() << "o único supervisor foi aceito";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Não é possível excluir este usuário porque ele é o único supervisor em "
                                          "algumas licenças (coligada/sistema) da base de dados."));
  }
  // The update has no company filter, so BETO becomes supervisor in companies 1 and 2 at once.
  // Both of ANA's licences then have a second supervisor; with one of the two missing she would
  // still be refused.
  Exec(QStringLiteral("UPDATE GPERMIS SET SUPERVISOR = 1 WHERE CODUSUARIO = 'BETO'"));
  EXPECT_NO_THROW(ConfereUnicoSupervisor(Db, QStringLiteral("ANA")));
}

// Deleting a profile takes its rights and its holders' rows; each holder's other
// profiles are numbered 1..n again with their check values; a failure leaves all.
TEST_P(Seguranca, ExclusaoDePerfil)
{
  // Here the blocker holds CAIO's VEND row in GUSRPERFIL. The failure therefore comes while
  // holders are being removed, and the checks after it cover the profile's menu rights, report
  // rights and both holders, BETO and CAIO.
  Prende(
      QStringLiteral("(CODCOLIGADA, CODUSUARIO, CODSISTEMA, CODPERFIL) "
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
  // BETO held ADM 1, VEND 2 and CAIXA 3. Without VEND the gap closes, so CAIXA moves from 3 to 2
  // although it belongs to another company. The default second argument of Perfis also checks the
  // CONTROLE of the renumbered rows.
  EXPECT_EQ(Perfis(QStringLiteral("BETO")), QStringList({QStringLiteral("1:ADM:1"), QStringLiteral("2:CAIXA:2")}));
  // VEND was CAIO's one profile. He ends with an empty list, and his user row must still carry a
  // valid check value, which is tested below.
  EXPECT_EQ(Perfis(QStringLiteral("CAIO")), QStringList());
  ConfereControleUsuario(QStringLiteral("BETO"));
  ConfereControleUsuario(QStringLiteral("CAIO"));
}

// Deleting a permission row takes the user's profiles and appointments of that company
// and system only, and numbers the rest 1..n again.
TEST_P(Seguranca, ExclusaoDePermissao)
{
  // The appointment of company 1 is held, and the agenda entry under it is not. An agenda row that
  // survives the failure shows that what was deleted before the blocked step came back.
  Prende(
      QStringLiteral("(CODCOLIGADA, CODSISTEMA, CODUSUARIO, ID) "
                     "REFERENCES GCOMPROMISSO (CODCOLIGADA, CODSISTEMA, CODUSUARIO, ID)"));
  Exec(QStringLiteral("INSERT INTO QXPRENDE (CODCOLIGADA, CODSISTEMA, CODUSUARIO, ID) VALUES (1, 'T', 'BETO', 1)"));
  EXPECT_THROW(ExcluiDependenciasPermis(Db, 1, QStringLiteral("T"), QStringLiteral("BETO")), Exception);
  // The check values are left out here because the failed call must not have rewritten anything:
  // the rows are still the ones SetUp inserted without CONTROLE. The indexes 1, 2 and 3 show that
  // no renumbering was kept.
  EXPECT_EQ(Perfis(QStringLiteral("BETO"), false),
            QStringList({QStringLiteral("1:ADM:1"), QStringLiteral("1:VEND:2"), QStringLiteral("2:CAIXA:3")}));
  EXPECT_EQ(Conta("GAGENDA", "CODCOLIGADA = 1"), 1);

  Exec(QStringLiteral("DELETE FROM QXPRENDE"));
  ExcluiDependenciasPermis(Db, 1, QStringLiteral("T"), QStringLiteral("BETO"));
  // Both profiles of company 1 go, so CAIXA of company 2 drops from index 3 to 1. The counts below
  // check the other side of the rule: company 2 keeps its appointment and its agenda entry.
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
  // ANA exists, so CAIO cannot take her code. The user row and the permission row are both looked
  // up under the old code, since a rename that stopped halfway could leave them under different
  // codes.
  EXPECT_THROW(RenomeiaUsuario(Db, QStringLiteral("CAIO"), QStringLiteral("ANA")), Exception);
  EXPECT_EQ(Conta("GUSUARIO", "CODUSUARIO = 'CAIO'"), 1);
  EXPECT_EQ(Conta("GPERMIS", "CODUSUARIO = 'CAIO'"), 1);

  RenomeiaUsuario(Db, QStringLiteral("CAIO"), QStringLiteral("CAIO2"));
  EXPECT_EQ(Conta("GUSUARIO", "CODUSUARIO = 'CAIO'"), 0);
  // The name is the lower case text SetUp stored. Finding it under CAIO2 shows that the row's
  // other columns moved along and were not replaced by blanks in a newly made user row.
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
  // The current date is passed in, so the expected dates stay fixed whatever day the test runs.
  // This is a plain TEST without the database fixture, because ExpiracaoSenha works on its
  // arguments alone.
  const QDate hoje(2024, 3, 10);
  const QDateTime marcada(QDate(2024, 4, 1), QTime(0, 0));
  // Dias is the new number of days, Antes the old one and Expiracao the date already set. No days
  // gives no expiry. With nothing set before, it counts from today: 10 March + 30 is 9 April.
  // Otherwise the date moves by the difference: from 30 to 45 takes 1 April to 16 April, from 30
  // to 10 takes it back 20 days to 12 March, and equal days leave it alone.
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

// Parameterized tests need an instantiation for their own fixture class. SegurancaDm derives from
// Seguranca but is a suite of its own, so it has a separate line at the end; without that line its
// tests would have no database to run on.
QX_INSTANTIATE_DB_TEST(Seguranca);

// The same database under the global data module, ANA logged in on company 1.
class SegurancaDm : public Seguranca {
protected:
  // The order matters: the base class creates and fills the database before the module is built
  // over it, and App.CompanyQuery receives the module's Coligada before LoginAs enters company 1.
  // ANA's login also decides which user the self-delete and self-rename rules protect.
  void SetUp() override
  {
    Seguranca::SetUp();
    Dialogs = std::make_unique<qxui::Script>();
    Dm = std::make_unique<TdmQXSData>();
    App.CompanyQuery = Dm->Coligada;
    LoginAs(QStringLiteral("ANA"), 1);
  }
  // Undoes SetUp in reverse. Open edits are cancelled while the module still exists, and
  // App.CompanyQuery is cleared before Dm is destroyed, because it is a plain pointer to a data
  // set of that module. The dialog script goes after the module, and the database last.
  void TearDown() override
  {
    qxtest::CancelaEdicoes(Dm.get());
    App.CompanyQuery = nullptr;
    CloseSharedDataSets();
    Dm.reset();
    Dialogs.reset();
    Seguranca::TearDown();
  }
  static TField* F(TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome)); }
  // The message Action raises ("" when none; "<silencioso>" for a silent abort); data
  // sets left editing are cancelled.
  QString Falha(const std::function<void()>& Action)
  {
    return qxtest::FalhaNoModulo(Dm.get(), Action, QStringLiteral("<silencioso>"));
  }
  // Edits of Usuario are cached: Post and Delete change the data set, and this call sends them to
  // the database. Tests that read GUSUARIO with their own query after an ordinary post need it
  // first. A change of the user code is different and is written by the Post itself.
  void Aplica() { Dm->Usuario->Database()->ApplyUpdates({Dm->Usuario}); }
  void NovoUsuario(const QString& Codigo)
  {
    Dm->Usuario->Append();
    F(Dm->Usuario, "CODUSUARIO")->SetAsString(Codigo);
    F(Dm->Usuario, "NOME")->SetAsString(Codigo.toLower());
  }
  void EditaUsuario(const QString& Codigo)
  {
    // The data set is opened only if closed, so a test that wants rows changed behind its back
    // must close it first. ASSERT_TRUE leaves this helper and not the calling test, which is also
    // why the helper returns void.
    if (!Dm->Usuario->Active())
      Dm->Usuario->Open();
    ASSERT_TRUE(Dm->Usuario->Locate(QStringLiteral("CODUSUARIO"), Codigo));
    Dm->Usuario->Edit();
  }

  std::unique_ptr<qxui::Script> Dialogs;
  std::unique_ptr<TdmQXSData> Dm;
};

// Each validation of the security data sets with its message; nothing is written.
TEST_P(SegurancaDm, ValidacoesComSuasMensagens)
{
  Dm->Usuario->Open();
  Dm->Acesso->Open();
  Exec(QStringLiteral("INSERT INTO GACESSO (CODACESSO, DBUSERNAME, DBPASSWORD) VALUES ('A1', 'x', 'y')"));
  Exec(QStringLiteral("UPDATE GUSUARIO SET CODACESSO = 'A1' WHERE CODUSUARIO = 'CAIO'"));
  // Acesso was opened before A1 was inserted by plain SQL, so it has to be read again for the last
  // case to locate the row. CAIO is given A1 so that the access code counts as in use.
  Dm->Acesso->Refresh();
  // The lambdas run later, one by one in the loop, and not while the table is built. Falha cancels
  // what an action left in editing, so a case starts without the unfinished row of the one before
  // and DAVI can be appended repeatedly.
  const struct {
    const char* Caso;
    std::function<void()> Acao;
    QString Mensagem;
  } casos[] = {
      {"início depois da expiração",
       [&] {
         NovoUsuario(QStringLiteral("DAVI"));
         Dm->SenhaDigitada = QStringLiteral("segredo");
         F(Dm->Usuario, "DATAINICIO")->SetValue(QDateTime(QDate(2024, 5, 2), QTime(0, 0)));
         F(Dm->Usuario, "DATAEXPIRACAO")->SetValue(QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
         Dm->Usuario->Post();
       },
       QStringLiteral("Período de acesso definido para o usuário inválido !\rData de início deve ser menor ou igual a "
                      "data de expiração")},
      {"dias negativos",
       [&] {
         NovoUsuario(QStringLiteral("DAVI"));
         Dm->SenhaDigitada = QStringLiteral("segredo");
         F(Dm->Usuario, "DIASEXPSENHA")->SetAsInteger(-1);
         Dm->Usuario->Post();
       },
       QStringLiteral("Quantidade de dias para troca de senha,\rnão pode ser negativa!")},
      {"usuário novo sem senha",
       [&] {
         // Earlier cases set SenhaDigitada to a password and then failed. The message expected
         // here requires that this password no longer counts for a newly appended user, so it must
         // not outlive a cancelled edit.
         NovoUsuario(QStringLiteral("DAVI"));
         Dm->Usuario->Post();
       },
       QStringLiteral("Deve-se informar o campo Senha para o usuário.")},
      {"senha trocada e não digitada",
       [&] {
         // Changing SENHA marks the password as changed, but the module takes the password itself
         // from SenhaDigitada. With that one missing, an existing user is refused with the same
         // message as a new one.
         EditaUsuario(QStringLiteral("BETO"));
         F(Dm->Usuario, "SENHA")->SetAsString(QStringLiteral("x"));
         Dm->Usuario->Post();
       },
       QStringLiteral("Deve-se informar o campo Senha para o usuário.")},
      {"excluir o próprio usuário",
       [&] {
         ASSERT_TRUE(Dm->Usuario->Locate(QStringLiteral("CODUSUARIO"), QStringLiteral("ANA")));
         Dm->Usuario->Delete();
       },
       QStringLiteral("Este é o usuário que está acessando o sistema e não pode ser excluído.\rO usuário não pode "
                      "excluir ele mesmo.")},
      {"acesso sem usuário do banco",
       [&] {
         Dm->Acesso->Append();
         F(Dm->Acesso, "CODACESSO")->SetAsString(QStringLiteral("A2"));
         // SetText follows the path of typed text, where the module's own conversion applies. A
         // name of blanks alone must count as missing and not be stored as a value.
         F(Dm->Acesso, "DBUSERNAME")->SetText(QStringLiteral("   "));
         F(Dm->Acesso, "DBPASSWORD")->SetAsString(QStringLiteral("p"));
         Dm->Acesso->Post();
       },
       QStringLiteral("O campo 'Usuário do Banco de Dados' deve ter um valor")},
      {"acesso em uso",
       [&] {
         // The answer is queued before Delete because the dialog opens during the call. The
         // refusal is shown to the user there and the deletion then ends in a silent abort, so the
         // expected result is the marker and not a message.
         Dialogs->Answer(mrOk, QStringLiteral(
                                   "Remoção não permitida : existem usuários do Quarrodex que utilizam este acesso."));
         ASSERT_TRUE(Dm->Acesso->Locate(QStringLiteral("CODACESSO"), QStringLiteral("A1")));
         Dm->Acesso->Delete();
       },
       QStringLiteral("<silencioso>")},
  };
  for (const auto& c : casos)
    EXPECT_EQ(Falha(c.Acao), c.Mensagem) << c.Caso;
  // No cached change of a user may be left from the failed posts, and the tables still hold the
  // three users of SetUp and access code A1. A case that slipped through would show up in one of
  // these three checks.
  EXPECT_FALSE(Dm->Usuario->UpdatesPending());
  EXPECT_EQ(Conta("GUSUARIO"), 3);
  EXPECT_EQ(Conta("GACESSO"), 1);

  // once no user holds it, the access code goes
  Exec(QStringLiteral("UPDATE GUSUARIO SET CODACESSO = NULL"));
  ASSERT_TRUE(Dm->Acesso->Locate(QStringLiteral("CODACESSO"), QStringLiteral("A1")));
  Dm->Acesso->Delete();
  EXPECT_EQ(Conta("GACESSO"), 0);
}

// A new user: defaults, the password's hash only, the expiry and the check value; a
// change of days moves the expiry; a new password replaces the hash the login checks.
TEST_P(SegurancaDm, GravaUsuario)
{
  Dm->Usuario->Open();
  NovoUsuario(QStringLiteral("DAVI"));
  // The defaults are read right after Append and before anything else is set. CONFIRMABTNOK starts
  // at 1 here, while the users SetUp inserted have 0, so the value must come from the module.
  EXPECT_EQ(F(Dm->Usuario, "STATUS")->AsInteger(), 1);
  EXPECT_EQ(F(Dm->Usuario, "CONFIRMABTNOK")->AsInteger(), 1);
  EXPECT_TRUE(F(Dm->Usuario, "DATAEXPIRACAO")->IsNull());
  Dm->SenhaDigitada = QStringLiteral("segredo");
  F(Dm->Usuario, "DIASEXPSENHA")->SetAsInteger(30);
  Dm->Usuario->Post();
  Aplica();
  // The expected expiry is built on the database server's date and not on the local clock, so a
  // difference between the two machines does not disturb the comparison.
  const QDate hoje = GetServerDate(Db);
  // Runs a new query whenever it is called, so it shows the row as the database has it and not the
  // copy held by the data set. It must therefore be called after Aplica.
  auto linha = [this] {
    return OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM GUSUARIO WHERE CODUSUARIO = 'DAVI'"), {});
  };
  {
    // The clear column SENHA stays null and the password can be verified only against SENHAHASH.
    // CONTROLE is computed from the stored row, so it has to be written after the hash and the
    // expiry are known.
    auto u = linha();
    EXPECT_TRUE(u->FieldByName(QStringLiteral("SENHA"))->IsNull());
    EXPECT_TRUE(ConfereHashSenha(u->FieldByName(QStringLiteral("SENHAHASH"))->AsString(), QStringLiteral("segredo")));
    EXPECT_EQ(u->FieldByName(QStringLiteral("DTAEXPSENHA"))->AsDateTime().date(), hoje.addDays(30));
    EXPECT_EQ(u->FieldByName(QStringLiteral("CONTROLE"))->AsInteger(), ControleUsuario(u.get()));
  }
  EXPECT_TRUE(ConfereSenhaUsuario(Db, QStringLiteral("DAVI"), QStringLiteral("segredo")));

  EditaUsuario(QStringLiteral("DAVI"));
  F(Dm->Usuario, "DIASEXPSENHA")->SetAsInteger(45);
  Dm->Usuario->Post();
  Aplica();
  // The first post set the expiry to today + 30. Going from 30 to 45 days adds the difference of
  // 15, which gives today + 45, the same date as counting anew from today.
  EXPECT_EQ(linha()->FieldByName(QStringLiteral("DTAEXPSENHA"))->AsDateTime().date(), hoje.addDays(45));

  // a user whose password the login stored as a hash
  GravaSenhaUsuario(Db, QStringLiteral("BETO"), QStringLiteral("antiga"), nullptr);
  // GravaSenhaUsuario wrote the hash past the data set. Closing makes EditaUsuario open it again
  // and read the new hash; an edit based on the old copy would not test that the hash is kept.
  Dm->Usuario->Close();
  EditaUsuario(QStringLiteral("BETO"));
  F(Dm->Usuario, "NOME")->SetAsString(QStringLiteral("Beto Souza"));
  Dm->Usuario->Post();
  Aplica();
  // Only the name was changed, without a typed password. The post must go through and the old
  // password must still be accepted, so an ordinary edit leaves the hash as it was.
  EXPECT_TRUE(ConfereSenhaUsuario(Db, QStringLiteral("BETO"), QStringLiteral("antiga")));
  EditaUsuario(QStringLiteral("BETO"));
  Dm->SenhaDigitada = QStringLiteral("nova123");
  F(Dm->Usuario, "SENHA")->SetAsString(QString());
  Dm->Usuario->Post();
  Aplica();
  EXPECT_TRUE(ConfereSenhaUsuario(Db, QStringLiteral("BETO"), QStringLiteral("nova123")));
  EXPECT_FALSE(ConfereSenhaUsuario(Db, QStringLiteral("BETO"), QStringLiteral("antiga")));
}

// A changed user code renames the user with its rows; a code in use and the logged-in
// user keep their code, with the message.
TEST_P(SegurancaDm, RenomeiaPeloConjuntoDeDados)
{
  EditaUsuario(QStringLiteral("CAIO"));
  F(Dm->Usuario, "CODUSUARIO")->SetAsString(QStringLiteral("CAIO2"));
  F(Dm->Usuario, "NOME")->SetAsString(QStringLiteral("Caio Alves"));
  Dm->Usuario->Post();
  EXPECT_EQ(F(Dm->Usuario, "CODUSUARIO")->AsString(), QStringLiteral("CAIO2"));
  EXPECT_EQ(Conta("GUSUARIO", "CODUSUARIO = 'CAIO'"), 0);
  // There was no Aplica before this query, so the rename and the new name were written during
  // Post. The data set also stays on the user under the new code.
  EXPECT_EQ(Valor(QStringLiteral("SELECT NOME FROM GUSUARIO WHERE CODUSUARIO = 'CAIO2'")).toString(),
            QStringLiteral("Caio Alves"));
  EXPECT_EQ(Perfis(QStringLiteral("CAIO2")), QStringList({QStringLiteral("1:VEND:1")}));

  // A code in use raises no exception out of Post. The message appears as a dialog, the field goes
  // back to CAIO2 and BETO keeps exactly his three profiles, so no rows of the two users were
  // mixed.
  Dialogs->Answer(mrOk, QStringLiteral("Não foi possível alterar o código do usuário\rdevido a outros registros "
                                       "relacionados!"));
  EditaUsuario(QStringLiteral("CAIO2"));
  F(Dm->Usuario, "CODUSUARIO")->SetAsString(QStringLiteral("BETO"));
  Dm->Usuario->Post();
  EXPECT_EQ(F(Dm->Usuario, "CODUSUARIO")->AsString(), QStringLiteral("CAIO2"));
  EXPECT_EQ(Conta("GUSUARIO", "CODUSUARIO = 'CAIO2'"), 1);
  EXPECT_EQ(Conta("GUSRPERFIL", "CODUSUARIO = 'BETO'"), 3);

  Dialogs->Answer(mrOk, QStringLiteral("Este é o usuário que está acessando o sistema.\rO usuário não pode alterar "
                                       "seu código."));
  EditaUsuario(QStringLiteral("ANA"));
  F(Dm->Usuario, "CODUSUARIO")->SetAsString(QStringLiteral("ANA2"));
  // A refused code does not throw away the rest of the edit. ANA keeps her code, but the new name
  // stays in the cached row and reaches the table with Aplica.
  F(Dm->Usuario, "NOME")->SetAsString(QStringLiteral("Ana Lima"));
  Dm->Usuario->Post();
  Aplica();
  EXPECT_EQ(Valor(QStringLiteral("SELECT NOME FROM GUSUARIO WHERE CODUSUARIO = 'ANA'")).toString(),
            QStringLiteral("Ana Lima"));
  EXPECT_EQ(Conta("GUSUARIO", "CODUSUARIO = 'ANA2'"), 0);
}

// Deleting through the data sets: a user takes its rows, a permission row takes the
// user's rows of that company in its own transaction, and a profile its holders' rows.
TEST_P(SegurancaDm, ExclusoesPelosConjuntosDeDados)
{
  Dm->Usuario->Open();
  ASSERT_TRUE(Dm->Usuario->Locate(QStringLiteral("CODUSUARIO"), QStringLiteral("CAIO")));
  Dm->Usuario->Delete();
  Aplica();
  EXPECT_EQ(Conta("GUSUARIO", "CODUSUARIO = 'CAIO'"), 0);
  EXPECT_EQ(Conta("GPERMIS", "CODUSUARIO = 'CAIO'"), 0);
  EXPECT_EQ(Conta("GUSRPERFIL", "CODUSUARIO = 'CAIO'"), 0);

  // a failure in the cascade keeps the permission row with its dependants
  Prende(
      QStringLiteral("(CODCOLIGADA, CODSISTEMA, CODUSUARIO, ID) "
                     "REFERENCES GCOMPROMISSO (CODCOLIGADA, CODSISTEMA, CODUSUARIO, ID)"));
  Exec(QStringLiteral("INSERT INTO QXPRENDE (CODCOLIGADA, CODSISTEMA, CODUSUARIO, ID) VALUES (1, 'T', 'BETO', 1)"));
  Dm->Permis->Open();
  ASSERT_TRUE(Dm->Permis->Locate(QStringLiteral("CODCOLIGADA;CODSISTEMA;CODUSUARIO"),
                                 QVariantList{1, QStringLiteral("T"), QStringLiteral("BETO")}));
  // The text comes from the database's foreign key error and may differ between servers, so the
  // test asks just for some failure. Both permission rows and all three profiles of BETO must
  // still be there.
  EXPECT_NE(Falha([&] { Dm->Permis->Delete(); }), QString());
  EXPECT_EQ(Conta("GPERMIS", "CODUSUARIO = 'BETO'"), 2);
  EXPECT_EQ(Conta("GUSRPERFIL", "CODUSUARIO = 'BETO'"), 3);
  Exec(QStringLiteral("DELETE FROM QXPRENDE"));
  // The failed deletion is followed by a fresh read and a new Locate, so the second attempt starts
  // from the stored rows and from the right record. Unlike Usuario, Permis and Perfil write their
  // deletions without a call to Aplica.
  Dm->Permis->Refresh();
  ASSERT_TRUE(Dm->Permis->Locate(QStringLiteral("CODCOLIGADA;CODSISTEMA;CODUSUARIO"),
                                 QVariantList{1, QStringLiteral("T"), QStringLiteral("BETO")}));
  Dm->Permis->Delete();
  EXPECT_EQ(Conta("GPERMIS", "CODUSUARIO = 'BETO'"), 1);
  EXPECT_EQ(Perfis(QStringLiteral("BETO")), QStringList({QStringLiteral("2:CAIXA:1")}));

  Dm->Perfil->Open();
  // BETO's ADM row went with his permission in company 1, so ANA is the one holder left here. The
  // profile's menu right for tag 10 has to disappear with it.
  ASSERT_TRUE(Dm->Perfil->Locate(QStringLiteral("CODPERFIL"), QStringLiteral("ADM")));
  Dm->Perfil->Delete();
  EXPECT_EQ(Conta("GPERFIL", "CODPERFIL = 'ADM'"), 0);
  EXPECT_EQ(Conta("GUSRPERFIL", "CODPERFIL = 'ADM'"), 0);
  EXPECT_EQ(Conta("GAUTZMENU", "CODPERFIL = 'ADM'"), 0);
}

// Profiles of a user: a row appended with index -1 goes last, and a deleted one leaves
// the others numbered 1..n.
TEST_P(SegurancaDm, PerfisDoUsuario)
{
  Dm->UsrPerfil->Open();
  Dm->UsrPerfil->Append();
  F(Dm->UsrPerfil, "CODCOLIGADA")->SetAsInteger(2);
  F(Dm->UsrPerfil, "CODUSUARIO")->SetAsString(QStringLiteral("BETO"));
  F(Dm->UsrPerfil, "CODSISTEMA")->SetAsString(QStringLiteral("T"));
  F(Dm->UsrPerfil, "CODPERFIL")->SetAsString(QStringLiteral("VEND"));
  // The value -1 asks for a place at the end. BETO already has the indexes 1 to 3, so the new row
  // is stored with 4.
  F(Dm->UsrPerfil, "INDICE")->SetAsInteger(-1);
  Dm->UsrPerfil->Post();
  EXPECT_EQ(Valor(QStringLiteral("SELECT INDICE FROM GUSRPERFIL WHERE CODCOLIGADA = 2 AND CODUSUARIO = 'BETO' "
                                 "AND CODPERFIL = 'VEND'"))
                .toInt(),
            4);
  // The company is part of the search because BETO now holds VEND in both companies. Deleting the
  // one at index 2 moves CAIXA from 3 to 2 and the new VEND from 4 to 3.
  ASSERT_TRUE(Dm->UsrPerfil->Locate(QStringLiteral("CODCOLIGADA;CODUSUARIO;CODPERFIL"),
                                    QVariantList{1, QStringLiteral("BETO"), QStringLiteral("VEND")}));
  Dm->UsrPerfil->Delete();
  EXPECT_EQ(Perfis(QStringLiteral("BETO")),
            QStringList({QStringLiteral("1:ADM:1"), QStringLiteral("2:CAIXA:2"), QStringLiteral("2:VEND:3")}));
  ConfereControleUsuario(QStringLiteral("BETO"));
}

// Defaults of new rows: profile, permission row, access code and movement-type rights.
TEST_P(SegurancaDm, ValoresIniciais)
{
  Dm->Perfil->Open();
  Dm->Perfil->Append();
  EXPECT_EQ(F(Dm->Perfil, "STATUS")->AsInteger(), 1);
  EXPECT_EQ(F(Dm->Perfil, "CODSISTEMA")->AsString(), QStringLiteral("T"));
  Dm->Perfil->Cancel();
  ASSERT_TRUE(Dm->Perfil->Locate(QStringLiteral("CODPERFIL"), QStringLiteral("ADM")));
  EXPECT_EQ(F(Dm->Perfil, "Ativo")->AsString(), QStringLiteral("Sim"));

  Dm->Permis->Open();
  Dm->Permis->Append();
  EXPECT_EQ(Dm->Permis->FieldValues(QStringLiteral("CODCOLIGADA;CODSISTEMA;SUPERVISOR;CRIARELAT")),
            QVariant(QVariantList{1, QStringLiteral("T"), 0, 0}));
  Dm->Permis->Cancel();

  Dm->tTmvPermis->Open();
  Dm->tTmvPermis->Append();
  // Fourteen rights start at 0, while REIMPRIMIR and INCLUIRPORFAT are left null. The two groups
  // are checked differently so that a null is not mistaken for a 0.
  for (const char* f :
       {"CONSULTAR", "INCLUIR", "EXCLUIR", "ALTERAR", "ATIVAR", "IMPRIMIR", "REABRIR", "ALTERARDEPOISIMP", "LANCAR",
        "FATURAR", "COPIAR", "CANCELAR", "CONTABILIZAR", "ESTORNARCONTAB"})
    EXPECT_EQ(F(Dm->tTmvPermis, f)->Value(), QVariant(0)) << f;
  EXPECT_TRUE(F(Dm->tTmvPermis, "REIMPRIMIR")->IsNull());
  EXPECT_TRUE(F(Dm->tTmvPermis, "INCLUIRPORFAT")->IsNull());
  Dm->tTmvPermis->Cancel();

  // the database login of an access code is stored enciphered and shown in clear
  Dm->Acesso->Open();
  Dm->Acesso->Append();
  EXPECT_EQ(F(Dm->Acesso, "DONOTABELA")->AsInteger(), 0);
  F(Dm->Acesso, "CODACESSO")->SetAsString(QStringLiteral("A9"));
  F(Dm->Acesso, "DBUSERNAME")->SetText(QStringLiteral("quarrodex"));
  F(Dm->Acesso, "DBPASSWORD")->SetAsString(QStringLiteral("s3nha"));
  Dm->Acesso->Post();
  // The raw columns are read with a separate query and deciphered here, which shows what is
  // stored; the data set's DisplayText shows what the user sees. CONTROLE is computed from the raw
  // row, so it covers the enciphered texts.
  auto a = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM GACESSO WHERE CODACESSO = 'A9'"), {});
  QString usuario, senha;
  DecriptaLogin(a->FieldByName(QStringLiteral("DBUSERNAME"))->AsString(), usuario);
  DecriptaLogin(a->FieldByName(QStringLiteral("DBPASSWORD"))->AsString(), senha);
  EXPECT_EQ(usuario, QStringLiteral("quarrodex"));
  EXPECT_EQ(senha, QStringLiteral("s3nha"));
  EXPECT_EQ(F(Dm->Acesso, "DBUSERNAME")->DisplayText(), QStringLiteral("quarrodex"));
  EXPECT_EQ(a->FieldByName(QStringLiteral("CONTROLE"))->AsInteger(), ControleAcesso(a.get()));
}

// The profile's post writes the changed menu and field rights it was handed.
TEST_P(SegurancaDm, GravaPermissoesDoPerfil)
{
  QTreeWidget arvore;
  auto* no = new QTreeWidgetItem(&arvore);
  TCampoPermissao campo;
  campo.Tabela = QStringLiteral("TMOV");
  campo.Coluna = QStringLiteral("VALOR");
  campo.Alterado = true;
  campo.PodeConsultar = true;
  campo.PodeAlterar = false;
  no->setData(0, Qt::UserRole, QVariant::fromValue(campo));
  Dm->ArvoreCampos = &arvore;
  // The four entries cover the cases: tag 10 has a row and is updated from ** to *.*, tag 20 is
  // new and inserted, tag 30 is not flagged as changed and is skipped, and tag 40 is flagged but
  // blank, so no row is written for it.
  Dm->PermissoesMenu = {{10, QStringLiteral("*.*"), true},
                        {20, QStringLiteral("**"), true},
                        {30, QStringLiteral("*"), false},
                        {40, QStringLiteral("  "), true}};
  Dm->Perfil->Open();
  ASSERT_TRUE(Dm->Perfil->Locate(QStringLiteral("CODPERFIL"), QStringLiteral("VEND")));
  Dm->Perfil->Edit();
  F(Dm->Perfil, "NOME")->SetAsString(QStringLiteral("Vendas externas"));
  Dm->Perfil->Post();
  // The tree lives on this function's stack, so the module's pointer to it is cleared as soon as
  // Post has used it.
  Dm->ArvoreCampos = nullptr;
  EXPECT_EQ(F(Dm->Perfil, "CODPERFIL")->AsString(), QStringLiteral("VEND"));
  QStringList menus;
  ForEachSQLRecordDB(Db, QStringLiteral("SELECT * FROM GAUTZMENU WHERE CODPERFIL = 'VEND' ORDER BY TAGMENU"), {},
                     [&](TDataSet* D) {
                       menus << F(D, "TAGMENU")->AsString() + u'=' + F(D, "PERMISSOES")->AsString();
                       EXPECT_EQ(F(D, "CONTROLE")->AsInteger(), ControleAutzMenu(D));
                     });
  EXPECT_EQ(menus, QStringList({QStringLiteral("10=*.*"), QStringLiteral("20=**")}));
  // The flags are cleared once the rights are written, so another post of the profile would not
  // write them again. The tree node is read back below because its QVariant holds a copy; the
  // local variable campo does not see the change.
  for (const TStrPermissoes& p : Dm->PermissoesMenu)
    EXPECT_FALSE(p.Alterado);
  // SetUp stored F for consulting and nothing for changing. The expected TF means that the
  // existing row was updated with both values, since concatenating a null would not give this
  // text.
  EXPECT_EQ(Valor(QStringLiteral("SELECT INDPODECONSULTAR || INDPODEALTERAR FROM GAUTZTAB WHERE CODPERFIL = 'VEND' "
                                 "AND TABELA = 'TMOV' AND COLUNA = 'VALOR'"))
                .toString(),
            QStringLiteral("TF"));
  EXPECT_FALSE(no->data(0, Qt::UserRole).value<TCampoPermissao>().Alterado);
  EXPECT_EQ(Valor(QStringLiteral("SELECT CONTROLE FROM GPERFIL WHERE CODPERFIL = 'VEND'")).toInt(),
            ControlePerfil(Dm->Perfil));
}

QX_INSTANTIATE_DB_TEST(SegurancaDm);

}  // namespace
