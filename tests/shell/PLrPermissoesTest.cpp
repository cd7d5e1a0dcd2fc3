/*
 * Checks the permission reports as lists of text lines, then one of them as printed pages. The
 * fixture builds a small main window and writes rights to the database, and the LinhasPerm
 * functions combine the two into lines. Trecho cuts one profile or user out of those lines for
 * comparison. The last test passes the same kind of lines to MontaRelatorioPermissoes and looks at
 * the pages and the PDF. The window has to be the application's main form while the lines are
 * built.
 */
#include "PLrPermissoes.h"
#include "QXReportSystem.h"
#include "SegurancaFixture.h"
#include "ui/Actions.h"
#include "ui/ComponentTag.h"
#include "ui/Forms.h"
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <gtest/gtest.h>

namespace {

// The main window's menu "Cadastros" (500) with "Itens" (800000001) and "Contas"
// (800000002), the action "Incluir" under 500 with index 1; a table QXTAB of ten columns.
class RelPermissoes : public qxtest::SegurancaTest {
protected:
  void SetUp() override
  {
    // Comes first, since the statements below need the database it prepares.
    SegurancaTest::SetUp();
    Janela = std::make_unique<TForm>();
    auto* barra = new QMenuBar(Janela.get());
    QMenu* cad = barra->addMenu(QStringLiteral("&Cadastros"));
    // The tag ties a menu entry to its rights: GAUTZMENU names entries by this number in TAGMENU.
    SetComponentTag(cad->menuAction(), 500);
    SetComponentTag(cad->addAction(QStringLiteral("&Itens")), 800000001);
    SetComponentTag(cad->addAction(QStringLiteral("C&ontas")), 800000002);
    // Never added to the menu bar. It reaches the reports through its category, which is the tag
    // of Cadastros written as text, and its index there. The window is its parent and deletes it.
    Incluir = new TAction(Janela.get());
    Incluir->setText(QStringLiteral("Incluir"));
    Incluir->Category = QStringLiteral("500");
    Incluir->Tag = 1;
    Incluir->SetActionList(QXSFormSecurity()->ActionList());
    Application->SetMainForm(Janela.get());
    QStringList colunas;
    for (int i = 1; i <= 10; ++i)
      colunas << QStringLiteral("C%1 INTEGER").arg(i);
    Exec(QStringLiteral("CREATE TABLE QXTAB (%1)").arg(colunas.join(QStringLiteral(", "))));
    // the dictionary holds only this table
    Exec(QStringLiteral("DELETE FROM GCAMPOS"));
    // The column name # stands for the table itself, and its description is the one shown in QXTAB
    // (Teste).
    Exec(QStringLiteral(
        "INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO, APLICACOES) VALUES ('QXTAB', '#', 'Teste', 'T')"));
    for (int i = 1; i <= 10; ++i) {
      Exec(QStringLiteral("INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO, APLICACOES) VALUES ('QXTAB', :1, 'c', 'T')"),
           {QStringLiteral("C%1").arg(i)});
      // The first letter is the right to consult, the second the right to change. C1 to C7 get
      // neither, C8 only the first and C9 both; C10 gets no row at all, which the report shows as
      // both allowed.
      const char* direitos = i <= 7 ? "FF" : i == 8 ? "TF" : i == 9 ? "TT" : nullptr;
      if (direitos)
        Exec(QStringLiteral("INSERT INTO GAUTZTAB (CODSISTEMA, CODPERFIL, TABELA, COLUNA, INDPODECONSULTAR, "
                            "INDPODEALTERAR) VALUES ('T', 'VEND', 'QXTAB', :1, :2, :3)"),
             {QStringLiteral("C%1").arg(i), QString(QLatin1Char(direitos[0])), QString(QLatin1Char(direitos[1]))});
    }
  }
  void TearDown() override
  {
    // Undone in the reverse order of SetUp: the application must let go of the window before it is
    // destroyed, or it would keep a dangling pointer.
    Application->SetMainForm(nullptr);
    Janela.reset();
    SegurancaTest::TearDown();
  }
  // The lines with their blanks run together, from the one that starts with Inicio
  // up to (not including) the next that starts with Fim.
  static QStringList Trecho(const QStringList& Linhas, const QString& Inicio, const QString& Fim)
  {
    // Stays empty when no line starts with Inicio, and runs to the last line when no Fim follows.
    QStringList out;
    bool dentro = false;
    for (const QString& l : Linhas) {
      // Removes the indentation too, so tests that care about it must look at the raw lines.
      const QString s = l.simplified();
      // Tested before Fim, because the callers pass a Fim that Inicio also starts with. With
      // "Usuário: ANA" and "Usuário:", the cut opens at ANA and closes at the next user; headers
      // before ANA are skipped because dentro is still false.
      if (s.startsWith(Inicio))
        dentro = true;
      else if (dentro && s.startsWith(Fim))
        break;
      if (dentro)
        out << s;
    }
    return out;
  }

  std::unique_ptr<TForm> Janela;
  // Owned by the window, so it is invalid once Janela is reset.
  TAction* Incluir = nullptr;
};

// The profile report: the menu items each profile may use, indented by level, and its
// column restrictions summed up per table; it changes nothing.
TEST_P(RelPermissoes, PermissoesDosPerfis)
{
  // Counted before the report is built, to show that building it adds or removes no rows.
  const int linhasAutzTab = Conta(QStringLiteral("GAUTZTAB"));
  const QStringList linhas = LinhasPermPerfil();
  EXPECT_EQ(Conta(QStringLiteral("GAUTZTAB")), linhasAutzTab);
  EXPECT_EQ(Trecho(linhas, QStringLiteral("Cód. Perfil: ADM"), QStringLiteral("Cód. Perfil:")),
            QStringList({QStringLiteral("Cód. Perfil: ADM Nome: Administração"),
                         QStringLiteral("Menus que podem ser acessados:"), QStringLiteral("[ 01 ] Cadastros"),
                         QStringLiteral("[ 01.01 ] Incluir"),
                         QStringLiteral("Acesso a Tabelas e Campos: Consultar Alterar"),
                         QStringLiteral("< Todas as Tabelas >"), QStringLiteral("< Todos os Campos > [ x ] [ x ]")}));
  // The commonest pair of rights in a table becomes the line of other fields. Seven of the ten
  // QXTAB columns have neither right, so only C8, C10 and C9 are named; C10 precedes C9 because
  // names sort as text. Incluir and Itens both carry 01.01, one from its action index and the
  // other from its place in the menu.
  EXPECT_EQ(Trecho(linhas, QStringLiteral("Cód. Perfil: VEND"), QStringLiteral("Cód. Perfil:")),
            QStringList({QStringLiteral("Cód. Perfil: VEND Nome: Vendas"),
                         QStringLiteral("Menus que podem ser acessados:"), QStringLiteral("[ 01 ] Cadastros"),
                         QStringLiteral("[ 01.01 ] Incluir"), QStringLiteral("[ 01.01 ] Itens"),
                         QStringLiteral("Acesso a Tabelas e Campos: Consultar Alterar"), QStringLiteral("GCOLIGADA"),
                         QStringLiteral("CGC [ x ] [ ]"), QStringLiteral("< Outros Campos > [ x ] [ x ]"),
                         QStringLiteral("QXTAB (Teste)"), QStringLiteral("C8 [ x ] [ ]"),
                         QStringLiteral("C10 [ x ] [ x ]"), QStringLiteral("C9 [ x ] [ x ]"),
                         QStringLiteral("< Outros Campos > [ ] [ ]"), QStringLiteral("< Outras Tabelas >"),
                         QStringLiteral("< Todos os Campos > [ x ] [ x ]")}));
  // a level deeper is indented nine blanks more
  const int cadastros = linhas.indexOf(QRegularExpression(QStringLiteral("^\\s*\\[ 01 \\] Cadastros$")));
  // A failed search gives -1, and the lines below would then index outside the list.
  ASSERT_GE(cadastros, 0);
  EXPECT_EQ(linhas.at(cadastros + 1).indexOf(u'['), linhas.at(cadastros).indexOf(u'[') + 9);
  // Two dots in the number mean two levels down, so 2 times 9 blanks.
  EXPECT_EQ(RecuoMenu(QStringLiteral("[ 01.02.03 ] X")), QString(18, u' '));
}

// The user report: each user's companies (supervisor marked) and active profiles.
TEST_P(RelPermissoes, PermissoesDosUsuarios)
{
  Exec(QStringLiteral("INSERT INTO GUSUARIO (CODUSUARIO, NOME, STATUS, DATAINICIO) VALUES ('DAVI', 'davi', 1, :1)"),
       {QDateTime(QDate(2024, 1, 2), QTime(0, 0))});
  // ANA keeps her companies but loses the profile lines, since an inactive profile isn't listed.
  // BETO's VEND is still active.
  Exec(QStringLiteral("UPDATE GPERFIL SET STATUS = 0 WHERE CODPERFIL = 'ADM'"));
  const QStringList linhas = LinhasPermUsuario();
  EXPECT_EQ(Trecho(linhas, QStringLiteral("Usuário: ANA"), QStringLiteral("Usuário:")),
            QStringList({QStringLiteral("Usuário: ANA - ana"), QStringLiteral("Coligada: 1 - Pedra Azul (Supervisor)"),
                         QStringLiteral("< sem perfis associados >"),
                         QStringLiteral("Coligada: 2 - Mármore Sul (Supervisor)"),
                         QStringLiteral("< sem perfis associados >")}));
  EXPECT_EQ(Trecho(linhas, QStringLiteral("Usuário: BETO"), QStringLiteral("Usuário:")),
            QStringList({QStringLiteral("Usuário: BETO - beto"), QStringLiteral("Coligada: 1 - Pedra Azul"),
                         QStringLiteral("Perfis associados:"), QStringLiteral("VEND (Vendas)")}));
  // DAVI has no row in GPERMIS, so no company is listed for him, not even one without profiles.
  EXPECT_EQ(Trecho(linhas, QStringLiteral("Usuário: DAVI"), QStringLiteral("Usuário:")),
            QStringList({QStringLiteral("Usuário: DAVI - davi"), QStringLiteral("< sem permissões associadas >")}));
  // the list's condition narrows the users
  const QStringList beto = LinhasPermUsuario(QStringLiteral("CODUSUARIO = 'BETO'"));
  EXPECT_EQ(beto.filter(QStringLiteral("Usuário:")), QStringList{QStringLiteral("Usuário: BETO - beto")});
}

// The menu report: what a user may use in each company, a local right granted only by
// another system marked with it; the restrictions kind lists the rest.
TEST_P(RelPermissoes, MenusDosUsuarios)
{
  // CAIO gets a licence in system F for company 2, then a profile there, then that profile's right
  // to Contas. VEND in system T doesn't grant Contas, so this is the only way he reaches it.
  Exec(QStringLiteral(
      "INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR) VALUES (2, 'F', 'CAIO', 0)"));
  Exec(
      QStringLiteral("INSERT INTO GUSRPERFIL (CODCOLIGADA, CODUSUARIO, CODSISTEMA, CODPERFIL, INDICE) "
                     "VALUES (2, 'CAIO', 'F', 'FIN', 0)"));
  Exec(QStringLiteral(
      "INSERT INTO GAUTZMENU (CODSISTEMA, CODPERFIL, TAGMENU, PERMISSOES) VALUES ('F', 'FIN', 800000002, '*')"));
  // False asks for what is allowed, true for what is denied. Company 1 shows as without access in
  // both kinds.
  const QStringList permite = LinhasPermMenuUsuario(false);
  EXPECT_EQ(Trecho(permite, QStringLiteral("Usuário: CAIO"), QStringLiteral("Usuário:")),
            QStringList({QStringLiteral("Usuário: CAIO - caio"), QStringLiteral("Coligada: Pedra Azul <Sem Acesso>"),
                         QStringLiteral("Coligada: Mármore Sul"), QStringLiteral("[ 01 ] Cadastros"),
                         QStringLiteral("[ 01.01 ] Incluir"), QStringLiteral("[ 01.01 ] Itens"),
                         QStringLiteral("[ 01.02 ] Contas [*] - Financeiro")}));
  EXPECT_TRUE(permite.first().startsWith(QStringLiteral("Observação:")));
  // With this right gone nothing grants Contas, so it moves from the allowed list to the denied
  // one and is the only entry there.
  Exec(QStringLiteral("DELETE FROM GAUTZMENU WHERE CODPERFIL = 'FIN'"));
  const QStringList restringe = LinhasPermMenuUsuario(true);
  EXPECT_EQ(Trecho(restringe, QStringLiteral("Usuário: CAIO"), QStringLiteral("Usuário:")),
            QStringList({QStringLiteral("Usuário: CAIO - caio"), QStringLiteral("Coligada: Pedra Azul <Sem Acesso>"),
                         QStringLiteral("Coligada: Mármore Sul"), QStringLiteral("[ 01.02 ] Contas")}));
}

// Printed, the title opens the first page only; a user is a group band in bold, a
// company a header in bold, a profile a plain detail; the pages go to a PDF.
TEST_P(RelPermissoes, BandasDoRelatorioImpresso)
{
  // Repeated 20 times to fill more than one page; on a single page, the check that the title isn't
  // repeated would prove nothing.
  QStringList linhas;
  for (int i = 0; i < 20; ++i)
    linhas += LinhasPermUsuario();
  ASSERT_GT(linhas.size(), 100);
  // The band is chosen from the text of the line alone, with the indentation the report gives it.
  EXPECT_EQ(BandaDaLinha(QStringLiteral("Usuário: BETO - beto")), brGrupo);
  EXPECT_EQ(BandaDaLinha(QStringLiteral("   Coligada: 1 - Pedra Azul")), brCabecalho);
  EXPECT_EQ(BandaDaLinha(QStringLiteral("         VEND (Vendas)")), brDetalhe);
  // Declared before rs, so it is destroyed after it, and the folder goes away with the PDF in it.
  QTemporaryDir pasta;
  TQXReportSystem rs;
  // No setup or status window, since nobody is there to answer one.
  rs.ShowSetup = false;
  rs.ShowStatus = false;
  rs.DefaultDest = rs.ReportDest = rdFile;
  rs.PdfRenderer = true;
  rs.OutputFileName = pasta.filePath(QStringLiteral("perm.pdf"));
  MontaRelatorioPermissoes(rs, TituloPermUsuario(), linhas);
  // Must come after the bands are built and before the pages are read; the rest makes no sense if
  // it fails.
  ASSERT_TRUE(rs.Executa());
  ASSERT_GE(rs.Pages().size(), 2);
  QFile pdf(rs.OutputFileName);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
  int titulos = 0;
  // Maps the text of an item to whether it is bold. A repeated line overwrites its entry, so the
  // last copy printed is the one checked.
  QHash<QString, bool> negrito;
  for (int p = 0; p < rs.Pages().size(); ++p)
    for (const TReportItem& it : rs.Pages().at(p).Items) {
      if (it.Text == TituloPermUsuario()) {
        ++titulos;
        EXPECT_EQ(p, 0);
        EXPECT_TRUE(it.Font.bold());
      }
      // Trimmed, so that the lookups below needn't know the indentation.
      negrito.insert(it.Text.trimmed(), it.Font.bold());
    }
  EXPECT_EQ(titulos, 1);
  EXPECT_TRUE(negrito.value(QStringLiteral("Usuário: BETO - beto")));
  EXPECT_TRUE(negrito.value(QStringLiteral("Coligada: 1 - Pedra Azul")));
  // A missing key would give false and let the next check pass unnoticed. The two checks for true
  // need no such guard, because a missing key fails them.
  ASSERT_TRUE(negrito.contains(QStringLiteral("VEND (Vendas)")));
  EXPECT_FALSE(negrito.value(QStringLiteral("VEND (Vendas)")));
}

// Gives the suite its databases to run on; it has to name the fixture class used in the TEST_P
// lines above.
QX_INSTANTIATE_DB_TEST(RelPermissoes);

}  // namespace
