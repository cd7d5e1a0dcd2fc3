/*
 * Checks how the menus and actions of an application become rows of rights, and how the security
 * commands are registered. The GeraTags tests build a menu tree on a temporary main form, register
 * actions under the codes of its items and then let the code under test walk them. One path writes
 * the rights straight to the database, the other writes a script that the test reads back,
 * executes and compares with the stored rows. The file dialog and message boxes are answered by
 * the test, so nothing waits for a user. The last test needs no database and covers the global
 * data module from creation to deletion.
 */
#include "PLGeraTags.h"
#include "QXSMDI.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSCrypto.h"
#include "SessionFixture.h"
#include "UiScript.h"
#include "ui/Actions.h"
#include "ui/ComponentTag.h"
#include "ui/Forms.h"
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <gtest/gtest.h>

namespace {

// Gives each test an empty main form and puts back the application-wide state it replaces: the
// main form and the file dialog hook. Tests add menus with Sub and Item and action indexes with
// Acao before they call the code under test.
class GeraTags : public qxtest::SessionDbTest {
protected:
  void SetUp() override
  {
    SessionDbTest::SetUp();
    Dialogs = std::make_unique<qxui::Script>();
    Principal = std::make_unique<TForm>();
    FAntigoPrincipal = Application->MainForm();
    Application->SetMainForm(Principal.get());
    FAntigoDialogo = DialogoArquivoTags;
  }
  void TearDown() override
  {
    // The hook goes back first because a test's lambda captures its local variables by reference,
    // and those are gone by now.
    DialogoArquivoTags = FAntigoDialogo;
    // The application must let go of the temporary form before Principal.reset() destroys it.
    Application->SetMainForm(FAntigoPrincipal);
    Acoes.clear();
    Principal.reset();
    Dialogs.reset();
    SessionDbTest::TearDown();
  }
  QAction* Item(QMenu* Menu, int Tag, const char* Texto, bool Visivel = true)
  {
    QAction* a = Menu->addAction(QString::fromLatin1(Texto));
    SetComponentTag(a, Tag);
    a->setVisible(Visivel);
    return a;
  }
  // Creates a submenu whose code and visibility sit on its menuAction(), the action that stands
  // for it in the parent. Pai must be a QMenuBar or a QMenu, since whatever is not a menu bar is
  // cast to a menu unchecked. addMenu() takes no ownership; the parent given to the constructor
  // does.
  QMenu* Sub(QWidget* Pai, int Tag, const char* Texto, bool Visivel = true)
  {
    auto* m = new QMenu(QString::fromLatin1(Texto), Pai);
    QAction* a = m->menuAction();
    SetComponentTag(a, Tag);
    a->setVisible(Visivel);
    if (auto* barra = qobject_cast<QMenuBar*>(Pai))
      barra->addMenu(m);
    else
      static_cast<QMenu*>(Pai)->addMenu(m);
    return m;
  }
  // Registers an action under a menu code, which Category holds as text, with Tag as its index
  // among the rights of that code. Joining the form security's action list is what ties it to the
  // rights; no menu shows it.
  void Acao(const char* Categoria, int Tag)
  {
    auto* a = new TAction(Principal.get());
    a->Category = QString::fromLatin1(Categoria);
    a->Tag = Tag;
    a->SetActionList(QXSFormSecurity()->ActionList());
    Acoes << a;
  }

  std::unique_ptr<qxui::Script> Dialogs;
  std::unique_ptr<TForm> Principal;
  QList<TAction*> Acoes;

private:
  TForm* FAntigoPrincipal = nullptr;
  // Takes the parent widget, a folder and a proposed name and returns the chosen path; an empty
  // result means the choice was cancelled.
  std::function<QString(QWidget*, const QString&, const QString&)> FAntigoDialogo;
};

// The script grants the highest index that a menu item or an action of its code uses,
// one row per code in ascending order; hidden items and items without a code are left
// out with their sub-items. Run against the database, it writes rows whose check values
// hold.
// A new database: the supervisors of the system hold the profile "Geral" with every right of
// the menus, so that its local codes answer; a second run adds nothing.
TEST_P(GeraTags, PerfilGeralDeUmBancoNovo)
{
  auto* barra = new QMenuBar(Principal.get());
  QMenu* a = Sub(barra, 100006, "&Cadastros");
  Item(a, 800000010, "Coligadas");
  Item(a, 811001020, "Filiais");
  // a menu without a code of its own: its items are granted all the same
  Item(Sub(barra, 0, "&Estoque"), 991100332, "Baixa de Resíduos de Chapas");
  Acao("800000010", 3);
  // 'chefe' supervises companies 1 and 2, while 'ana' has access to company 1 without supervising
  // it and so must receive no profile.
  for (const char* sql :
       {"INSERT INTO GSISTEMA (CODSISTEMA, NOMESISTEMA) VALUES ('T', 'Rochas')",
        "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (1, 'Pedra', '1', 'Pedra')",
        "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (2, 'Sul', '2', 'Sul')",
        "INSERT INTO GUSUARIO (CODUSUARIO, NOME, STATUS, DATAINICIO, CONFIRMABTNOK, SENHA) VALUES "
        "('chefe', 'Chefe', 1, CURRENT_TIMESTAMP, 0, 'x')",
        "INSERT INTO GUSUARIO (CODUSUARIO, NOME, STATUS, DATAINICIO, CONFIRMABTNOK, SENHA) VALUES "
        "('ana', 'Ana', 1, CURRENT_TIMESTAMP, 0, 'x')",
        "INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR, CRIARELAT) VALUES (1, 'T', 'chefe', 1, "
        "0)",
        "INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR, CRIARELAT) VALUES (2, 'T', 'chefe', 1, "
        "0)",
        "INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR, CRIARELAT) VALUES (1, 'T', 'ana', 0, "
        "0)"})
    ExecSQLCommandDB(Db, QString::fromUtf8(sql), {});
  // Both passes expect the same numbers: four rights for the codes 100006, 800000010, 811001020
  // and 991100332, with no row for the menu of code 0.
  for (int vez = 0; vez < 2; ++vez) {
    ConcedePerfilGeral(Db, QStringLiteral("T"));
    EXPECT_EQ(
        ExecSQLValorDB(Db, QStringLiteral("SELECT COUNT(*) FROM GAUTZMENU WHERE CODPERFIL = 'Geral'"), {}, {}).toInt(),
        4);
    EXPECT_EQ(
        ExecSQLValorDB(Db, QStringLiteral("SELECT COUNT(*) FROM GAUTZMENU WHERE TAGMENU = 991100332"), {}, {}).toInt(),
        1);
    // The action of index 3 makes the rights cover indexes 0 to 3, hence four stars. The text is
    // trimmed because the stored value may be padded with blanks.
    EXPECT_EQ(ExecSQLValorDB(Db,
                             QStringLiteral("SELECT PERMISSOES FROM GAUTZMENU WHERE CODPERFIL = 'Geral' AND "
                                            "TAGMENU = 800000010"),
                             {}, {})
                  .toString()
                  .trimmed(),
              QStringLiteral("****"));
    // One row for each company that 'chefe' supervises.
    EXPECT_EQ(ExecSQLValorDB(Db,
                             QStringLiteral("SELECT COUNT(*) FROM GUSRPERFIL WHERE CODPERFIL = 'Geral' AND "
                                            "CODUSUARIO = 'chefe'"),
                             {}, {})
                  .toInt(),
              2);
    EXPECT_EQ(
        ExecSQLValorDB(Db, QStringLiteral("SELECT COUNT(*) FROM GUSRPERFIL WHERE CODUSUARIO = 'ana'"), {}, {}).toInt(),
        0);
    EXPECT_EQ(
        ExecSQLValorDB(Db, QStringLiteral("SELECT COUNT(*) FROM GPERFIL WHERE CODPERFIL = 'Geral'"), {}, {}).toInt(),
        1);
  }
}

// Mixes the cases the walk must tell apart. Left out are 300 (under a submenu without a code, even
// though an action uses it), 400 and 401 (hidden menu) and the item of code -1. Code 5000 occurs
// on a menu and on an item but must give a single row.
TEST_P(GeraTags, ScriptDosMenus)
{
  auto* barra = new QMenuBar(Principal.get());
  QMenu* a = Sub(barra, 5000, "&Cadastros");
  Item(a, 200, "Itens");
  a->addSeparator();
  QMenu* semCodigo = Sub(a, 0, "Outros");
  Item(semCodigo, 300, "Escondido pelo pai");
  QMenu* oculto = Sub(barra, 400, "Oculto", false);
  Item(oculto, 401, "Filho do oculto");
  QMenu* b = Sub(barra, 600, "Relatórios");
  Item(b, 5000, "Mesmo código");
  Item(b, 100, "Primeiro");
  Item(b, -1, "Desenvolvedor");
  Acao("5000", 1);
  Acao("5000", 4);
  Acao("200", 2);
  Acao("300", 3);

  QTemporaryDir pasta;
  QString pastaPedida, proposta;
  DialogoArquivoTags = [&](QWidget*, const QString& Pasta, const QString& Proposta) {
    pastaPedida = Pasta;
    proposta = Proposta;
    return pasta.filePath(QStringLiteral("tags.sql"));
  };
  // The answers are queued in the order the messages come up: the confirmation, then the closing
  // notice.
  Dialogs->Answer(mrYes, QStringLiteral("Deseja gerar arquivo com os tags do aplicativo?"));
  Dialogs->Answer(mrOk, QStringLiteral("Rotina finalizada."));
  GeraArquivoTags();
  EXPECT_EQ(proposta, QXSApplication()->GetApplicationName() + QStringLiteral("_Tags.sql"));

  QFile f(pasta.filePath(QStringLiteral("tags.sql")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray texto = f.readAll();
  ASSERT_TRUE(texto.endsWith("\r\nGO\r\n"));
  // Dropping the final line feed keeps split() from returning an empty last element; every line
  // still ends in its carriage return.
  const QList<QByteArray> linhas = texto.chopped(1).split('\n');
  // the database of the system and its profile "Geral" the script is for
  ExecSQLCommandDB(Db, QStringLiteral("INSERT INTO GSISTEMA (CODSISTEMA, NOMESISTEMA) VALUES ('T', 'Rochas')"), {});
  ExecSQLCommandDB(Db, QStringLiteral("INSERT INTO GPERFIL (CODSISTEMA, CODPERFIL, NOME) VALUES ('T', 'Geral', 'G')"),
                   {});
  // One star for each index from 0 to the highest one used: 5000 has actions 1 and 4 and gets five
  // stars, 200 has action 2 and gets three, while 100 and 600 have no action and get one.
  const struct {
    int Codigo;
    const char* Estrelas;
  } esperado[] = {{100, "*"}, {200, "***"}, {600, "*"}, {5000, "*****"}};
  // Each code takes three lines: the INSERT with its columns, the VALUES and the GO separator.
  ASSERT_EQ(linhas.size(), 3 * int(std::size(esperado)));
  for (const QByteArray& l : linhas)
    EXPECT_TRUE(l.endsWith('\r')) << l.constData();
  for (int i = 0; i < int(std::size(esperado)); ++i) {
    const QByteArray valores = linhas[3 * i + 1].chopped(1);
    // Only the first two lines are joined and executed, as GO separates batches and is not part of
    // the SQL statement.
    ExecSQLCommandDB(Db, QString::fromLatin1(linhas[3 * i].chopped(1) + valores), {});
    auto q = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM GAUTZMENU WHERE TAGMENU = :1"), {esperado[i].Codigo});
    ASSERT_FALSE(q->IsEmpty()) << esperado[i].Codigo;
    // Computed from the row as the database returns it, then compared with both the stored column
    // and the number printed in the script.
    const int controle = ControleAutzMenu(q.get());
    EXPECT_EQ(q->FieldByName(QStringLiteral("CONTROLE"))->AsInteger(), controle);
    EXPECT_EQ(QString::fromLatin1(linhas[3 * i]),
              QStringLiteral("INSERT INTO GAUTZMENU (CODSISTEMA, CODPERFIL, TAGMENU, PERMISSOES, CONTROLE)\r"));
    // Numbers are right-aligned in 10 characters and the stars are padded with blanks to 128, so
    // "*" is followed by 127 blanks.
    EXPECT_EQ(QString::fromLatin1(valores), QString::asprintf(" VALUES ('T','Geral',%10d,'%-128s',%10d)",
                                                              esperado[i].Codigo, esperado[i].Estrelas, controle));
    EXPECT_EQ(linhas[3 * i + 2], QByteArray("GO\r"));
  }
}

// Any answer but Yes, or a cancelled file choice, writes nothing; a file that cannot be
// created is refused with its name.
TEST_P(GeraTags, RecusasEArquivoInvalido)
{
  int escolhas = 0;
  DialogoArquivoTags = [&](QWidget*, const QString&, const QString&) {
    ++escolhas;
    return QString();
  };
  Dialogs->Answer(mrNo);
  GeraArquivoTags();
  Dialogs->Answer(mrYes);
  GeraArquivoTags();
  // Only the run answered Yes reaches the file choice; the one answered No stops before it.
  EXPECT_EQ(escolhas, 1);

  QTemporaryDir pasta;
  // The folders in this path do not exist, so the file cannot be created although the temporary
  // folder itself is writable.
  const QString arquivo = pasta.filePath(QStringLiteral("nao/existe/tags.sql"));
  auto tabela = CriaTabelaTags();
  RegistraTag(tabela.get(), 7, 0);
  try {
    EscreveArquivoTags(tabela.get(), arquivo);
    ADD_FAILURE() << "arquivo inválido aceito";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Erro na criação do arquivo \"%1\".\rFavor verificar.").arg(arquivo));
  }
}

// Supplies the parameters of the TEST_P tests above, which would not run without it.
QX_INSTANTIATE_DB_TEST(GeraTags);

}  // namespace

#include "PLSeguranca.h"
#include "PLmSecurity.h"
#include "QXSMDI.h"
#include <QtCore/QCoreApplication>

namespace {

// The registration switches on the security commands and creates the security data
// module once the session runs.
TEST(Seguranca, RegistroDosComandos)
{
  qxui::Script dialogos;
  const QStringList alvos = {QStringLiteral("GerarTags"), QStringLiteral("TfvPerfil"), QStringLiteral("TfvUser"),
                             QStringLiteral("TfvAcesso"), QStringLiteral("TfdPermisUsr")};
  RegistraSeguranca();
  for (const QString& a : alvos)
    EXPECT_TRUE(IsMenuTargetRegistered(a)) << qPrintable(a);
  // the frame makes the security data module once, through the registry of global objects
  EXPECT_FALSE(dmSecurity);
  QObject* dm = EnsureGlobalObject(QStringLiteral("TdmSecurity"), QCoreApplication::instance());
  EXPECT_TRUE(dmSecurity);
  EXPECT_EQ(dm, dmSecurity);
  EXPECT_EQ(EnsureGlobalObject(QStringLiteral("TdmSecurity"), QCoreApplication::instance()), dm);
  // Deleting the module must also clear the global reference, which the next check confirms.
  delete dmSecurity;
  EXPECT_FALSE(dmSecurity);
  // The registered targets outlive this test, so they are removed to keep them from reaching
  // others in the same process.
  for (const QString& a : alvos)
    UnregisterMenuTarget(a);
}

}  // namespace
