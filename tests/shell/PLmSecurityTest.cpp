/*
 * Drives the security module's data sets against a database and compares the messages they raise
 * and the rows they leave. A test sets fields on a record and calls Post, Delete or GravaUsuario,
 * then reads the result back with plain SQL, so what the data set still holds in memory doesn't
 * count as saved. Falha runs an action and hands back its message as text, which lets refusals sit
 * in a table. Dialog answers have to be given before the action that asks the question.
 */
#include "PLmSecurity.h"
#include "QXSCrypto.h"
#include "QXSMidas.h"
#include "SegurancaFixture.h"
#include <gtest/gtest.h>

namespace {

using Security = qxtest::SegurancaTest;

// Each refusal of the module's rules with its message; nothing is written.
TEST_P(Security, RecusasComSuasMensagens)
{
  Dm->Usuario->Open();
  Dm->Perfil->Open();
  // Leaves an appended record that isn't posted yet, with code, name and password filled in, so a
  // case has only to spoil the one field it is about.
  auto novo = [&](const char* Codigo) {
    Dm->Usuario->Append();
    F(Dm->Usuario, "CODUSUARIO")->SetAsString(QString::fromLatin1(Codigo));
    F(Dm->Usuario, "NOME")->SetAsString(QStringLiteral("Novo"));
    // The new password goes in through the module, not through a field of the record.
    Dm->NovaSenha = QStringLiteral("segredo");
  };
  // Must return void, because ASSERT_TRUE leaves the enclosing function with a plain return; here
  // that is the lambda, not the test. nivel(2, 3) is refused since 2 is below 3.
  auto nivel = [&](int Emissao, int Alteracao) {
    ASSERT_TRUE(Dm->Perfil->Locate(QStringLiteral("CODSISTEMA;CODPERFIL"), QVariantList{"T", "ADM"}));
    // Reopened after the Locate, so that the rights are those of ADM. The profile code isn't set
    // below, yet the row is found under ADM at the end of the test.
    Dm->PermissRel->Close();
    Dm->PermissRel->Open();
    Dm->PermissRel->Append();
    F(Dm->PermissRel, "GRUPORELAT")->SetAsInteger(1);
    F(Dm->PermissRel, "NIVELEMISSAO")->SetAsInteger(Emissao);
    F(Dm->PermissRel, "NIVELALTERACAO")->SetAsInteger(Alteracao);
    Dm->PermissRel->Post();
  };
  // The actions capture the test's locals by reference, so the table can't be used beyond this
  // body. The messages are compared whole, punctuation and blanks included.
  const struct {
    const char* Caso;
    std::function<void()> Acao;
    QString Mensagem;
  } casos[] = {
      {"fim antes do início",
       [&] {
         novo("DAVI");
         // Starts on 2 May and ends on 1 May, one day too early.
         F(Dm->Usuario, "DATAINICIO")->SetValue(QDateTime(QDate(2024, 5, 2), QTime(0, 0)));
         F(Dm->Usuario, "DATAEXPIRACAO")->SetValue(QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
         Dm->Usuario->Post();
       },
       QStringLiteral("O Fim da Validade deve ser maior que o Início da Validade!")},
      {"e-mail com espaço",
       [&] {
         novo("DAVI");
         F(Dm->Usuario, "EMAIL")->SetAsString(QStringLiteral("davi @pedra.com"));
         Dm->Usuario->Post();
       },
       QStringLiteral("O e-mail do usuário só pode conter letras, números e os caracteres '-', '.' e '_'!")},
      {"e-mail acentuado",
       [&] {
         novo("DAVI");
         // The ã is a letter, but the rule takes only unaccented ones; the message is the same as
         // for the blank.
         F(Dm->Usuario, "EMAIL")->SetAsString(QStringLiteral("joão@pedra.com"));
         Dm->Usuario->Post();
       },
       QStringLiteral("O e-mail do usuário só pode conter letras, números e os caracteres '-', '.' e '_'!")},
      {"novo sem senha",
       [&] {
         novo("DAVI");
         // Cleared after novo, which has just filled it in.
         Dm->NovaSenha.clear();
         Dm->Usuario->Post();
       },
       QStringLiteral("Deve-se informar o campo Senha para o usuário.")},
      {"dias de expiração zero",
       [&] {
         novo("DAVI");
         // Zero is refused, while an empty field is accepted and means no expiry, as GravaUsuario
         // shows.
         F(Dm->Usuario, "DIASEXPSENHA")->SetAsInteger(0);
         Dm->Usuario->Post();
       },
       QStringLiteral("O número de dias de expiração de senha deve ser maior que 0!")},
      {"excluir o único supervisor",
       [&] {
         ASSERT_TRUE(Dm->Usuario->Locate(QStringLiteral("CODUSUARIO"), QStringLiteral("ANA")));
         Dm->Usuario->Delete();
       },
       QStringLiteral("Não é possível excluir este usuário porque ele é o único supervisor em algumas licenças "
                      "(coligada/sistema) da base de dados.")},
      {"excluir perfil em uso, resposta Não",
       [&] {
         // Given before Delete, which asks the question while it runs. Answering no ends in a
         // message of its own, not in a quiet return.
         Dialogs->Answer(mrNo, QStringLiteral(
                                   "Existem usuários utilizando este perfil . Tem certeza que deseja deletá-lo ?"));
         ASSERT_TRUE(Dm->Perfil->Locate(QStringLiteral("CODSISTEMA;CODPERFIL"), QVariantList{"T", "VEND"}));
         Dm->Perfil->Delete();
       },
       QStringLiteral("Deleção cancelada .")},
      {"nível de emissão abaixo do de alteração", [&] { nivel(2, 3); },
       QStringLiteral("O Nível de Emissão deve ser maior ou igual ao Nível de Alteração!")},
  };
  // The cases share the open data sets and run in order. EXPECT lets the rest run after a
  // mismatch, and Caso tells which one it was.
  for (const auto& c : casos)
    EXPECT_EQ(Falha(c.Acao), c.Mensagem) << c.Caso;
  // Five cases append DAVI; had one slipped through, there would be 4 users instead of 3.
  EXPECT_FALSE(Dm->Usuario->UpdatesPending());
  EXPECT_EQ(Conta("GUSUARIO"), 3);
  EXPECT_EQ(Conta("GPERFIL"), 3);
  EXPECT_EQ(Conta("RPERMIS"), 1);
  // emission level 0 takes any change level, and the row is written at once
  EXPECT_EQ(Falha([&] { nivel(0, 5); }), QString());
  // Linhas gives one string a row with the columns joined by a bar, so levels 0 and 5 read 0|5.
  EXPECT_EQ(Linhas(QStringLiteral("SELECT NIVELEMISSAO, NIVELALTERACAO FROM RPERMIS WHERE CODPERFIL = 'ADM'")),
            QStringList{QStringLiteral("0|5")});
  // The expected value is worked out from the current record, so PermissRel must still stand on
  // the row just posted.
  EXPECT_EQ(Valor(QStringLiteral("SELECT CONTROLE FROM RPERMIS WHERE CODPERFIL = 'ADM'")).toInt(),
            int(ControlePermisRel(Dm->PermissRel)));
}

// A new user gets the defaults, the password's hash only, the expiry and the check value;
// an edit without a new password keeps it; a name change keeps the expiry.
TEST_P(Security, GravaUsuario)
{
  Dm->Usuario->Open();
  Dm->Usuario->Append();
  EXPECT_EQ(F(Dm->Usuario, "STATUS")->AsInteger(), 1);
  EXPECT_EQ(F(Dm->Usuario, "CONFIRMABTNOK")->AsInteger(), 1);
  EXPECT_EQ(F(Dm->Usuario, "ACESSONET")->AsString(), QStringLiteral("F"));
  EXPECT_EQ(F(Dm->Usuario, "OBRIGAALTERARSENHA")->AsString(), QStringLiteral("F"));
  F(Dm->Usuario, "CODUSUARIO")->SetAsString(QStringLiteral("DAVI"));
  F(Dm->Usuario, "NOME")->SetAsString(QStringLiteral("Davi"));
  F(Dm->Usuario, "EMAIL")->SetAsString(QStringLiteral("Davi.Silva-1_x@pedra.com"));
  F(Dm->Usuario, "DIASEXPSENHA")->SetAsInteger(30);
  Dm->NovaSenha = QStringLiteral("segredo");
  Dm->Usuario->Post();
  // Post uses the password up. The later edit counts as one without a new password only because
  // this is empty.
  EXPECT_TRUE(Dm->NovaSenha.isEmpty());
  Dm->GravaUsuario();
  // The expiry is counted from the server's date; this machine's clock could be on another day.
  const QDate hoje = GetServerDate(Db);
  // Queries again at each call, so it sees what is stored now. The caller must keep the result
  // while it uses the fields.
  auto linha = [this] {
    return OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM GUSUARIO WHERE CODUSUARIO = 'DAVI'"), {});
  };
  QString senha;
  {
    auto u = linha();
    senha = F(u.get(), "SENHAHASH")->AsString();
    EXPECT_TRUE(F(u.get(), "SENHA")->IsNull());
    EXPECT_TRUE(ConfereHashSenha(senha, QStringLiteral("segredo")));
    EXPECT_EQ(F(u.get(), "DTAEXPSENHA")->AsDateTime().date(), hoje.addDays(30));
    EXPECT_EQ(F(u.get(), "USERID")->AsString(), QStringLiteral("DAVI"));
    // Worked out again from the stored row, so a column changed after the check value was made
    // would show up here.
    EXPECT_EQ(F(u.get(), "CONTROLE")->AsInteger(), ControleUsuario(u.get()));
  }
  // an existing user saved without a new password keeps it; the expiry stays
  Exec(QStringLiteral("UPDATE GUSUARIO SET DTAEXPSENHA = :1 WHERE CODUSUARIO = 'DAVI'"),
       {QDateTime(QDate(2030, 1, 1), QTime(0, 0))});
  // The UPDATE went past the data set, which must be reopened to see 2030. That date is far from
  // today plus 30 days, so a recalculated expiry can't be mistaken for a kept one.
  Dm->Usuario->Close();
  Dm->Usuario->Open();
  ASSERT_TRUE(Dm->Usuario->Locate(QStringLiteral("CODUSUARIO"), QStringLiteral("DAVI")));
  Dm->Usuario->Edit();
  F(Dm->Usuario, "NOME")->SetAsString(QStringLiteral("Davi Souza"));
  // Called with the record still in edit, without a Post before it; the new name must be stored
  // all the same.
  Dm->GravaUsuario();
  {
    auto u = linha();
    EXPECT_EQ(F(u.get(), "SENHAHASH")->AsString(), senha);
    EXPECT_EQ(F(u.get(), "NOME")->AsString(), QStringLiteral("Davi Souza"));
    EXPECT_EQ(F(u.get(), "DTAEXPSENHA")->AsDateTime().date(), QDate(2030, 1, 1));
    EXPECT_EQ(F(u.get(), "CONTROLE")->AsInteger(), ControleUsuario(u.get()));
  }
  // no days: no expiry
  Dm->Usuario->Edit();
  F(Dm->Usuario, "DIASEXPSENHA")->Clear();
  Dm->GravaUsuario();
  EXPECT_TRUE(F(linha().get(), "DTAEXPSENHA")->IsNull());
}

// Deleting a user goes through when another supervisor shares every licence, and takes
// the user's rows with it; deleting a profile takes its rights and holders, and when the
// cascade fails the database stays as it was.
TEST_P(Security, ExclusoesEmCascata)
{
  // Done before the data set is opened. BETO is now a supervisor himself, and his deletion passes
  // because ANA is one in the same licence.
  Exec(QStringLiteral("UPDATE GPERMIS SET SUPERVISOR = 1 WHERE CODUSUARIO = 'BETO'"));
  Dm->Usuario->Open();
  ASSERT_TRUE(Dm->Usuario->Locate(QStringLiteral("CODUSUARIO"), QStringLiteral("BETO")));
  // Falha gives this text and not an empty one, although the deletion went through, as the counts
  // below show.
  EXPECT_EQ(Falha([&] { Dm->Usuario->Delete(); }), QStringLiteral("<silencioso>"));
  for (const char* t : {"GUSUARIO", "GPERMIS", "GUSRPERFIL", "GUSRPAR", "GFILTROUSUARIO", "GAGENDA", "GCOMPROMISSO"})
    EXPECT_EQ(Conta(QString::fromLatin1(t), QStringLiteral("CODUSUARIO = 'BETO'")), 0) << t;

  Prende(
      QStringLiteral("(CODCOLIGADA, CODUSUARIO, CODSISTEMA, CODPERFIL) "
                     "REFERENCES GUSRPERFIL (CODCOLIGADA, CODUSUARIO, CODSISTEMA, CODPERFIL)"));
  // The row points at CAIO's hold on VEND in company 2. Deleting that hold would break the foreign
  // key, which is what makes the cascade fail.
  Exec(QStringLiteral(
      "INSERT INTO QXPRENDE (CODCOLIGADA, CODSISTEMA, CODUSUARIO, CODPERFIL) VALUES (2, 'T', 'CAIO', 'VEND')"));
  // One picture of the five tables, with a letter for the table in front. UNION ALL keeps equal
  // rows, so losing one of them would be noticed.
  const QStringList antes =
      Linhas(QStringLiteral("SELECT 'M', TAGMENU, PERMISSOES FROM GAUTZMENU WHERE CODPERFIL = 'VEND' UNION ALL "
                            "SELECT 'T', 0, COLUNA FROM GAUTZTAB WHERE CODPERFIL = 'VEND' UNION ALL "
                            "SELECT 'R', GRUPORELAT, '' FROM RPERMIS WHERE CODPERFIL = 'VEND' UNION ALL "
                            "SELECT 'U', 0, CODUSUARIO FROM GUSRPERFIL WHERE CODPERFIL = 'VEND' UNION ALL "
                            "SELECT 'P', 0, NOME FROM GPERFIL WHERE CODPERFIL = 'VEND'"));
  // Without this, an empty picture before and after would compare as equal.
  ASSERT_EQ(antes.size(), 6);
  Dm->Perfil->Open();
  ASSERT_TRUE(Dm->Perfil->Locate(QStringLiteral("CODSISTEMA;CODPERFIL"), QVariantList{"T", "VEND"}));
  Dialogs->Answer(mrYes);
  // The text comes from the failing statement, so only its presence is checked.
  EXPECT_NE(Falha([&] { Dm->Perfil->Delete(); }), QString());
  EXPECT_EQ(Linhas(QStringLiteral("SELECT 'M', TAGMENU, PERMISSOES FROM GAUTZMENU WHERE CODPERFIL = 'VEND' UNION ALL "
                                  "SELECT 'T', 0, COLUNA FROM GAUTZTAB WHERE CODPERFIL = 'VEND' UNION ALL "
                                  "SELECT 'R', GRUPORELAT, '' FROM RPERMIS WHERE CODPERFIL = 'VEND' UNION ALL "
                                  "SELECT 'U', 0, CODUSUARIO FROM GUSRPERFIL WHERE CODPERFIL = 'VEND' UNION ALL "
                                  "SELECT 'P', 0, NOME FROM GPERFIL WHERE CODPERFIL = 'VEND'")),
            antes);

  Exec(QStringLiteral("DELETE FROM QXPRENDE"));
  // The failed attempt left CAIO holding the profile, so the question comes again and needs its
  // own answer.
  Dialogs->Answer(mrYes);
  EXPECT_EQ(Falha([&] { Dm->Perfil->Delete(); }), QStringLiteral("<silencioso>"));
  for (const char* t : {"GPERFIL", "GAUTZMENU", "GAUTZTAB", "RPERMIS", "GUSRPERFIL"})
    EXPECT_EQ(Conta(QString::fromLatin1(t), QStringLiteral("CODPERFIL = 'VEND'")), 0) << t;
  EXPECT_EQ(Conta(QStringLiteral("GPERFIL")), 2);
}

// The registry of describing data sets: the first registration stays, names ignore case;
// the user's filters list only registered tables, whose names go in as values.
TEST_P(Security, RegistroDeDataSets)
{
  // Never opened; they only serve as two different addresses.
  TQXSQuery a, b;
  Dm->AddDataSet(QStringLiteral("TMOV"), &a);
  Dm->AddDataSet(QStringLiteral("TMOV"), &b);
  EXPECT_EQ(Dm->FindDataSet(QStringLiteral("tmov")), &a);
  EXPECT_EQ(Dm->FindDataSet(QStringLiteral("FLAN")), nullptr);
  // An unknown name gives a null pointer when looked up but throws when removed.
  EXPECT_THROW(Dm->RemoveDataSet(QStringLiteral("FLAN")), Exception);

  Exec(
      QStringLiteral("INSERT INTO GFILTROUSUARIO (CODCOLIGADA, CODUSUARIO, TABELA, IDFILTRO) "
                     "VALUES (1, 'BETO', 'FLAN', 8)"));
  // The doubled quotes store the name X' OR '1'='1, which is not registered, so this row stays out
  // of both counts below.
  Exec(
      QStringLiteral("INSERT INTO GFILTROUSUARIO (CODCOLIGADA, CODUSUARIO, TABELA, IDFILTRO) "
                     "VALUES (1, 'BETO', 'X'' OR ''1''=''1', 9)"));
  Dm->Usuario->Open();
  ASSERT_TRUE(Dm->Usuario->Locate(QStringLiteral("CODUSUARIO"), QStringLiteral("BETO")));
  Dm->FiltroUsr->Open();
  // BETO has three filters by now, for TMOV, FLAN and the quoted name, and only TMOV is
  // registered.
  EXPECT_EQ(Dm->FiltroUsr->RecordCount(), 1);
  EXPECT_EQ(F(Dm->FiltroUsr, "TABELA")->AsString(), QStringLiteral("TMOV"));
  Dm->FiltroUsr->Close();

  Dm->AddDataSet(QStringLiteral("FLAN"), &b);
  // FLAN comes first although it was registered last, so the list doesn't follow the order of
  // registration.
  EXPECT_EQ(Dm->Tabelas(), QStringList({QStringLiteral("FLAN"), QStringLiteral("TMOV")}));
  // Opened again after the registration to take in FLAN, which makes 2.
  Dm->FiltroUsr->Open();
  EXPECT_EQ(Dm->FiltroUsr->RecordCount(), 2);
  Dm->FiltroUsr->Close();
  // the table choices follow the registry
  EXPECT_EQ(Dm->LookTabFiltro->RecordCount(), 2);
  Dm->RemoveDataSet(QStringLiteral("tmov"));
  EXPECT_EQ(Dm->LookTabFiltro->RecordCount(), 1);
  EXPECT_EQ(Dm->FindDataSet(QStringLiteral("TMOV")), nullptr);
}

// A list filter's condition narrows the users and the profiles (of the current system);
// an empty one brings every row back.
TEST_P(Security, CondicaoDosFiltrosDasListas)
{
  Dm->Usuario->Open();
  Dm->FiltraUsuarios(QStringLiteral("CODUSUARIO <> 'ANA'"));
  EXPECT_EQ(Dm->Usuario->RecordCount(), 2);
  Dm->FiltraUsuarios(QString());
  EXPECT_EQ(Dm->Usuario->RecordCount(), 3);
  // Perfil isn't opened here, so the call itself has to leave it open.
  Dm->FiltraPerfis(QStringLiteral("NOME LIKE 'V%'"));
  EXPECT_EQ(Dm->Perfil->RecordCount(), 1);
  Dm->FiltraPerfis(QString());
  // The table holds 3 profiles, but one belongs to another system and stays out even without a
  // condition.
  EXPECT_EQ(Dm->Perfil->RecordCount(), 2);
}

// TEST_P only defines the tests; without an instantiation they would not run.
QX_INSTANTIATE_DB_TEST(Security);

}  // namespace
