/*
 * These tests drive the permissions form directly through its two trees, users and access, and
 * check each outcome both in the nodes and in the GPERMIS and GUSRPERFIL tables. Nodes are found
 * by the path of their captions, from the system down to company, profile and user. Answers to the
 * form's questions are registered before the action that asks them. Inside one test the steps
 * build on each other's rows, so their order matters. The last test fills the consultation form
 * from a small menu made for it.
 */
#include "PLdPermisUsr.h"
#include "QXSApplication.h"
#include "QXSCrypto.h"
#include "SegIcones.h"
#include "SegurancaFixture.h"
#include "ui/ComponentTag.h"
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QTreeWidget>
#include <gtest/gtest.h>

namespace {

using PermisUsr = qxtest::SegurancaTest;

// Turns the UTF-8 captions into the path that Busca follows from the root. A path that leads
// nowhere gives a null node, so the tests also use the result as a plain check of presence or
// absence.
QTreeWidgetItem* No(QTreeWidget* T, std::initializer_list<const char*> Caminho)
{
  QStringList c;
  for (const char* p : Caminho)
    c << QString::fromUtf8(p);
  return TfdPermisUsr::Busca(T, c);
}

// Refused drops and withdrawals, each with its message; nothing is written.
TEST_P(PermisUsr, RecusasComSuasMensagens)
{
  TfdPermisUsr f;
  QTreeWidgetItem* beto = No(f.tvUsers, {"BETO"});
  QTreeWidgetItem* caio = No(f.tvUsers, {"CAIO"});
  // Stops here if a user is missing, before the actions below hand a null node to the form.
  ASSERT_TRUE(beto && caio);
  // Each action looks up its target in the access tree when it runs, not when the table is built.
  // The lambdas capture by reference, so the form and both user nodes must outlive the loop.
  const struct {
    const char* Caso;
    std::function<void()> Acao;
    QString Mensagem;
  } casos[] = {
      {"sobre uma coligada",
       [&] {
         f.Concede(caio, No(f.tvAcesso, {"Rochas", "1 - Pedra Azul"}));
       },
       QStringLiteral("Operação incorreta.")},
      {"já no perfil",
       [&] {
         f.Concede(beto, No(f.tvAcesso, {"Rochas", "1 - Pedra Azul", "ADM"}));
       },
       QStringLiteral("Usuário já existe neste Perfil!")},
      {"único supervisor",
       [&] {
         f.Retira(No(f.tvAcesso, {"Rochas", "1 - Pedra Azul", "ADM", "ANA"}));
       },
       QStringLiteral("O usuário \"ANA\" é o único usuário com privilégio de supervisor na coligada \r\"1 - Pedra "
                      "Azul\" no sistema \"Rochas\".\r\rNão é possível remover esta permissão sem que antes seja "
                      "incluído um outro supervisor para esta licença (coligada/sistema).")},
      {"último supervisor",
       [&] {
         f.AlternaFlag(No(f.tvAcesso, {"Rochas", "1 - Pedra Azul", "ADM", "ANA"}), true);
       },
       QStringLiteral("Este é o último usuário supervisor desta licença.\r\rEsta operação não pode ser efetuada!")},
  };
  // The ORDER BY makes the two readings comparable row by row, whatever order the database would
  // otherwise return.
  const QStringList antes =
      Linhas(QStringLiteral("SELECT * FROM GPERMIS ORDER BY CODSISTEMA, CODCOLIGADA, CODUSUARIO")) +
      Linhas(QStringLiteral("SELECT * FROM GUSRPERFIL ORDER BY CODSISTEMA, CODCOLIGADA, "
                            "CODUSUARIO, CODPERFIL"));
  for (const auto& c : casos)
    EXPECT_EQ(Falha(c.Acao), c.Mensagem) << c.Caso;
  // Compared once, after the four refusals: a write made by one of them shows up here, but without
  // telling which case made it.
  EXPECT_EQ(Linhas(QStringLiteral("SELECT * FROM GPERMIS ORDER BY CODSISTEMA, CODCOLIGADA, CODUSUARIO")) +
                Linhas(QStringLiteral("SELECT * FROM GUSRPERFIL ORDER BY CODSISTEMA, CODCOLIGADA, CODUSUARIO, "
                                      "CODPERFIL")),
            antes);
}

// A drop grants the profile (a supervisor stays supervisor); Delete withdraws one profile,
// and with the last one the access, its appointments and the users-tree company.
TEST_P(PermisUsr, ConcedeERetira)
{
  TfdPermisUsr f;
  // Registered before Concede, which asks while it runs. The question names the company without
  // the number its node carries.
  Dialogs->Answer(mrYes, QStringLiteral("Deseja incluir o usuário \"CAIO\" no perfil \"ADM\" na coligada \"Pedra "
                                        "Azul\" do Rochas ?"));
  f.Concede(No(f.tvUsers, {"CAIO"}), No(f.tvAcesso, {"Rochas", "1 - Pedra Azul", "ADM"}));
  EXPECT_TRUE(No(f.tvAcesso, {"Rochas", "1 - Pedra Azul", "ADM", "CAIO"}));
  EXPECT_TRUE(No(f.tvUsers, {"CAIO", "Rochas", "1 - Pedra Azul", "ADM"}));
  // The system shown as Rochas is stored as 'T'. Each row reads company|supervisor, so "1|0" is
  // access to company 1 without the supervisor flag.
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, SUPERVISOR FROM GPERMIS WHERE CODUSUARIO = 'CAIO' AND "
                                  "CODSISTEMA = 'T' ORDER BY CODCOLIGADA")),
            QStringList({QStringLiteral("1|0"), QStringLiteral("2|0")}));
  {
    auto q =
        OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM GPERMIS WHERE CODUSUARIO = 'CAIO' AND CODCOLIGADA = 1"), {});
    // The control number is computed again from the row as stored, so a write that changes columns
    // and leaves CONTROLE behind fails here.
    EXPECT_EQ(F(q.get(), "CONTROLE")->AsInteger(), ControlePermis(q.get()));
    auto u =
        OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM GUSRPERFIL WHERE CODUSUARIO = 'CAIO' AND CODCOLIGADA = 1"),
                       {});
    EXPECT_EQ(F(u.get(), "CODPERFIL")->AsString(), QStringLiteral("ADM"));
    EXPECT_EQ(F(u.get(), "CONTROLE")->AsInteger(), ControleUsrPerfil(u.get()));
  }
  Dialogs->Answer(mrYes);
  // The target is a user node under VEND rather than the profile node itself, which Concede must
  // accept as well.
  f.Concede(No(f.tvUsers, {"ANA"}), No(f.tvAcesso, {"Rochas", "1 - Pedra Azul", "VEND", "BETO"}));
  EXPECT_EQ(Valor(QStringLiteral("SELECT SUPERVISOR FROM GPERMIS WHERE CODUSUARIO = 'ANA' AND CODCOLIGADA = 1 AND "
                                 "CODSISTEMA = 'T'"))
                .toInt(),
            1);

  // BETO holds both ADM and VEND in this company, so the question is about the one profile and the
  // access stays.
  Dialogs->Answer(mrYes, QStringLiteral("Deseja retirar o usuário \"BETO\" do perfil \"VEND\" da coligada Pedra Azul "
                                        "do Rochas?"));
  f.Retira(No(f.tvAcesso, {"Rochas", "1 - Pedra Azul", "VEND", "BETO"}));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODPERFIL FROM GUSRPERFIL WHERE CODUSUARIO = 'BETO' AND CODSISTEMA = 'T'")),
            QStringList{QStringLiteral("ADM")});
  EXPECT_TRUE(No(f.tvUsers, {"BETO", "Rochas", "1 - Pedra Azul", "ADM"}));
  EXPECT_FALSE(No(f.tvUsers, {"BETO", "Rochas", "1 - Pedra Azul", "VEND"}));

  // ADM is now his last profile here, so Retira asks about the whole access instead. This depends
  // on VEND having been withdrawn just before.
  Dialogs->Answer(mrYes, QStringLiteral("O usuário \"BETO\" não tem nenhum outro perfil associado na coligada Pedra "
                                        "Azul no Rochas. \rDeseja retirar o acesso deste usuário desta coligada ?"));
  f.Retira(No(f.tvAcesso, {"Rochas", "1 - Pedra Azul", "ADM", "BETO"}));
  EXPECT_EQ(Conta(QStringLiteral("GPERMIS"), QStringLiteral("CODUSUARIO = 'BETO' AND CODSISTEMA = 'T'")), 0);
  EXPECT_EQ(Conta(QStringLiteral("GCOMPROMISSO")), 0);
  EXPECT_FALSE(No(f.tvUsers, {"BETO", "Rochas"}));
  // Only the access under system 'T' is gone; his branch for the other system stays in the tree.
  EXPECT_TRUE(No(f.tvUsers, {"BETO", "Financeiro"}));

  // the report flag of CAIO in company 1, on all his nodes there
  f.AlternaFlag(No(f.tvAcesso, {"Rochas", "1 - Pedra Azul", "ADM", "CAIO"}), false);
  // The second argument of AlternaFlag picks the flag: false changed CRIARELAT here, while true in
  // the refusals test reached the supervisor check. The row exists because of the grant to CAIO at
  // the start of this test.
  EXPECT_EQ(
      Valor(QStringLiteral("SELECT CRIARELAT FROM GPERMIS WHERE CODUSUARIO = 'CAIO' AND CODCOLIGADA = 1")).toInt(), 1);
}

// The nodes' pictures: the system by its letter, company, profile, and a user by who
// it is (the session user, a supervisor in the access tree, anyone else).
TEST_P(PermisUsr, FigurasDosNos)
{
  // Equal cache keys mean that two icons share the same contents, so no pixels need comparing. A
  // missing node gives 0.
  auto figura = [](QTreeWidgetItem* N) { return N ? N->icon(0).cacheKey() : 0; };
  {
    TfdPermisUsr f;
    EXPECT_EQ(figura(No(f.tvAcesso, {"Rochas"})), SegIconeSistema(QStringLiteral("T")).cacheKey());
    EXPECT_EQ(figura(No(f.tvAcesso, {"Financeiro"})), SegIconeSistema(QStringLiteral("F")).cacheKey());
    // Without this, the two checks above would also pass if both systems shared one picture.
    EXPECT_NE(SegIconeSistema(QStringLiteral("T")).cacheKey(), SegIconeSistema(QStringLiteral("F")).cacheKey());
    EXPECT_EQ(figura(No(f.tvAcesso, {"Rochas", "1 - Pedra Azul"})), SegIcone(siColigada).cacheKey());
    EXPECT_EQ(figura(No(f.tvAcesso, {"Rochas", "1 - Pedra Azul", "ADM"})), SegIcone(siPerfil).cacheKey());
    // ANA supervises this company too, so the picture of the session user takes precedence over
    // the supervisor's.
    EXPECT_EQ(figura(No(f.tvAcesso, {"Rochas", "1 - Pedra Azul", "ADM", "ANA"})), SegIcone(siUsuarioSessao).cacheKey());
    EXPECT_EQ(figura(No(f.tvAcesso, {"Rochas", "1 - Pedra Azul", "ADM", "BETO"})), SegIcone(siUsuario).cacheKey());
  }
  EXPECT_TRUE(SegIconeSistema(QStringLiteral("Z")).isNull());
  // The first form went with its block; the one built below reads the changed row.
  Exec(
      QStringLiteral("UPDATE GPERMIS SET SUPERVISOR = 1 WHERE CODUSUARIO = 'BETO' AND CODCOLIGADA = 1 AND "
                     "CODSISTEMA = 'T'"));
  TfdPermisUsr f;
  EXPECT_EQ(figura(No(f.tvAcesso, {"Rochas", "1 - Pedra Azul", "ADM", "BETO"})),
            SegIcone(siUsuarioSupervisor).cacheKey());
  // The users tree keeps the plain picture for BETO, although he is now a supervisor in one
  // company.
  EXPECT_EQ(figura(No(f.tvUsers, {"BETO"})), SegIcone(siUsuario).cacheKey());
}

// Each menu item and action of the consulted user: granted here, granted only by another
// system (local codes), or not granted, with the systems whose profiles hold a rule.
TEST_P(PermisUsr, ConsultaDePermissoes)
{
  Exec(QStringLiteral(
      "INSERT INTO GAUTZMENU (CODSISTEMA, CODPERFIL, TAGMENU, PERMISSOES) VALUES ('F', 'FIN', 600, '*')"));
  Exec(QStringLiteral(
      "INSERT INTO GAUTZMENU (CODSISTEMA, CODPERFIL, TAGMENU, PERMISSOES) VALUES ('F', 'FIN', 800000002, '*')"));
  // The menu is invented so that its tags are known. It is the main form only while Monta builds
  // the tree, and is taken off afterwards because it is a local object.
  TForm janela;
  auto* barra = new QMenuBar(&janela);
  QMenu* cad = barra->addMenu(QStringLiteral("&Cadastros"));
  SetComponentTag(cad->menuAction(), 500);
  SetComponentTag(cad->addAction(QStringLiteral("&Itens")), 800000001);
  SetComponentTag(cad->addAction(QStringLiteral("&Contas")), 800000002);
  SetComponentTag(barra->addAction(QStringLiteral("&Relatórios")), 600);
  Application->SetMainForm(&janela);
  TfdConsultaPermis f;
  f.Monta(QStringLiteral("BETO"), 1, 0);
  Application->SetMainForm(nullptr);
  // Both 800000002 and 600 have a rule only in Financeiro. The first is a local code, so that rule
  // counts and gives state 1; the second stays not granted, state 2, but its system is still
  // named.
  const struct {
    int Codigo;
    int Estado;
    const char* Sistemas;
  } casos[] = {{500, 0, "Rochas"}, {800000001, 0, "Rochas"}, {800000002, 1, "Financeiro"}, {600, 2, "Financeiro"}};
  for (const auto& c : casos) {
    QTreeWidgetItem* n = f.No(c.Codigo);
    ASSERT_TRUE(n) << c.Codigo;
    EXPECT_EQ(TfdConsultaPermis::Estado(n), c.Estado) << c.Codigo;
    // The label with the systems follows the current item, so the item is selected before the text
    // is read.
    f.TreeMenus->setCurrentItem(n);
    EXPECT_EQ(f.lSistemas->text(), QString::fromLatin1(c.Sistemas)) << c.Codigo;
  }
  // The menu text is "&Cadastros"; the shortcut mark does not reach the node.
  EXPECT_EQ(f.No(500)->text(0), QStringLiteral("Cadastros"));
  EXPECT_TRUE(f.windowTitle().endsWith(QStringLiteral("BETO")));
}

// The TEST_P bodies above run only through this instantiation, which supplies their database
// parameter.
QX_INSTANTIATE_DB_TEST(PermisUsr);

}  // namespace
