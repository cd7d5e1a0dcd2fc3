#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "QXSControls.h"
#include "QXSPermission.h"
#include "QXSUserRights.h"
#include "SessionFixture.h"
#include "UiScript.h"
#include "UserAutz.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "ui/ComponentTag.h"
#include "ui/Forms.h"
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtCore/QDateTime>
#include <gtest/gtest.h>

namespace {

// System T with the profiles ADM, VEND and INAT (inactive), system F with FIN. ANA
// supervises company 1 with ADM; BETO holds ADM and VEND in company 1 and CAIXA in 2; CAIO
// holds VEND, INAT and, in system F, FIN; DAVI holds no profile.
class Autz : public qxtest::SessionDbTest {
protected:
  void SetUp() override
  {
    SessionDbTest::SetUp();
    Base = std::make_unique<qxui::Script>();
    for (const char* s : {
             "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (1, 'Pedra Azul', '11', 'Pedra "
             "Azul SA')",
             "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (2, 'Mármore Sul', '22', 'Mármore "
             "SA')",
             "INSERT INTO GSISTEMA (CODSISTEMA, NOMESISTEMA) VALUES ('T', 'Rochas')",
             "INSERT INTO GSISTEMA (CODSISTEMA, NOMESISTEMA) VALUES ('F', 'Financeiro')",
             "INSERT INTO GPERFIL (CODSISTEMA, CODPERFIL, NOME, STATUS) VALUES ('T', 'ADM', 'Administração', 1)",
             "INSERT INTO GPERFIL (CODSISTEMA, CODPERFIL, NOME, STATUS) VALUES ('T', 'VEND', 'Vendas', 1)",
             "INSERT INTO GPERFIL (CODSISTEMA, CODPERFIL, NOME, STATUS) VALUES ('T', 'CAIXA', 'Caixa', 1)",
             "INSERT INTO GPERFIL (CODSISTEMA, CODPERFIL, NOME, STATUS) VALUES ('T', 'INAT', 'Inativo', 0)",
             "INSERT INTO GPERFIL (CODSISTEMA, CODPERFIL, NOME, STATUS) VALUES ('F', 'FIN', 'Financeiro', 1)",
             "INSERT INTO GAUTZMENU (CODSISTEMA, CODPERFIL, TAGMENU, PERMISSOES) VALUES ('T', 'ADM', 500, '*')",
             "INSERT INTO GAUTZMENU (CODSISTEMA, CODPERFIL, TAGMENU, PERMISSOES) VALUES ('T', 'VEND', 500, ' *')",
             "INSERT INTO GAUTZMENU (CODSISTEMA, CODPERFIL, TAGMENU, PERMISSOES) VALUES ('T', 'VEND', 800000001, "
             "'*')",
             "INSERT INTO GAUTZMENU (CODSISTEMA, CODPERFIL, TAGMENU, PERMISSOES) VALUES ('T', 'INAT', 800000001, "
             "'****')",
             "INSERT INTO GAUTZMENU (CODSISTEMA, CODPERFIL, TAGMENU, PERMISSOES) VALUES ('F', 'FIN', 800000001, "
             "'****')",
             "INSERT INTO GAUTZMENU (CODSISTEMA, CODPERFIL, TAGMENU, PERMISSOES) VALUES ('T', 'ADM', 800000000, "
             "'*')",
             "INSERT INTO GAUTZTAB (CODSISTEMA, CODPERFIL, TABELA, COLUNA, INDPODECONSULTAR, INDPODEALTERAR) "
             "VALUES ('T', 'VEND', 'GCOLIGADA', 'NOMEFANTASIA', 'T', 'F')",
             "INSERT INTO GAUTZTAB (CODSISTEMA, CODPERFIL, TABELA, COLUNA, INDPODECONSULTAR, INDPODEALTERAR) "
             "VALUES ('T', 'VEND', 'GCOLIGADA', 'CGC', 'F', 'F')",
             "INSERT INTO GAUTZTAB (CODSISTEMA, CODPERFIL, TABELA, COLUNA, INDPODECONSULTAR, INDPODEALTERAR) "
             "VALUES ('T', 'INAT', 'GCOLIGADA', 'NOME', 'F', 'F')",
             "INSERT INTO GAUTZTAB (CODSISTEMA, CODPERFIL, TABELA, COLUNA, INDPODECONSULTAR, INDPODEALTERAR) "
             "VALUES ('F', 'FIN', 'GCOLIGADA', 'NOME', 'F', 'F')",
         })
      Exec(QString::fromUtf8(s));
    for (const char* u : {"ANA", "BETO", "CAIO", "DAVI"})
      Exec(QStringLiteral("INSERT INTO GUSUARIO (CODUSUARIO, NOME, STATUS, DATAINICIO, CONFIRMABTNOK) "
                          "VALUES (:1, :2, 1, :3, 0)"),
           {QString::fromLatin1(u), QString::fromLatin1(u).toLower(), QDateTime(QDate(2024, 1, 2), QTime(8, 0))});
    const struct {
      int Coligada;
      const char *Sistema, *Usuario;
      int Supervisor;
    } permis[] = {{1, "T", "ANA", 1},  {1, "T", "BETO", 0}, {2, "T", "BETO", 0},
                  {1, "T", "CAIO", 0}, {1, "F", "CAIO", 0}, {1, "T", "DAVI", 0}};
    for (const auto& p : permis)
      Exec(QStringLiteral(
               "INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR) VALUES (:1, :2, :3, :4)"),
           {p.Coligada, QString::fromLatin1(p.Sistema), QString::fromLatin1(p.Usuario), p.Supervisor});
    const struct {
      int Coligada;
      const char *Usuario, *Sistema, *Perfil;
    } perfis[] = {{1, "ANA", "T", "ADM"},    {1, "BETO", "T", "ADM"},  {1, "BETO", "T", "VEND"},
                  {2, "BETO", "T", "CAIXA"}, {1, "CAIO", "T", "VEND"}, {1, "CAIO", "T", "INAT"},
                  {1, "CAIO", "F", "FIN"}};
    int indice = 0;
    for (const auto& p : perfis)
      Exec(QStringLiteral("INSERT INTO GUSRPERFIL (CODCOLIGADA, CODUSUARIO, CODSISTEMA, CODPERFIL, INDICE) "
                          "VALUES (:1, :2, :3, :4, :5)"),
           {p.Coligada, QString::fromLatin1(p.Usuario), QString::fromLatin1(p.Sistema), QString::fromLatin1(p.Perfil),
            ++indice});
    // the session told of the login is the one the authorisation asks
    FSavedPermission = QXSApplication()->Permission;
    App.Permission = CreatePermissionService();
    QXSApplication()->Permission = App.Permission;
    InstalaLeitoresDireitos(App.Permission);
    InstalaUserAutz(&Autorizacao);
  }
  void TearDown() override
  {
    InstalaUserAutz(nullptr);
    App.Permission.reset();
    QXSApplication()->Permission = FSavedPermission;
    Base.reset();
    SessionDbTest::TearDown();
  }

  std::unique_ptr<qxui::Script> Base;
  TUserAutz Autorizacao;

private:
  std::shared_ptr<IPermission> FSavedPermission;
};

// Menu rights of right code and index: the service's codes (supervisors hold them all)
// and the local ones above 800000000 (profiles only); only active profiles of the running
// system in the current company count.
TEST_P(Autz, MenuRightsPerUserAndProfile)
{
  const struct {
    const char* Usuario;
    int Coligada, Codigo, Indice;
    bool Esperado;
  } cases[] = {
      {"ANA", 1, 12345, 3, true},  // supervisor: every right of the service
      {"ANA", 1, 800000000, 2, true},  // 800000000 is still the service's
      {"ANA", 1, 800000001, 0, false},  // local codes: no supervisor exception
      {"BETO", 1, 500, 0, true},  // two profiles: ADM grants access ...
      {"BETO", 1, 500, 1, true},  // ... and VEND insert
      {"BETO", 1, 500, 2, false},       {"BETO", 2, 500, 0, false},  // company 2: CAIXA has no row
      {"BETO", 1, 999, 0, false},  // unknown item
      {"CAIO", 1, 500, 0, false},  // one profile: " *"
      {"CAIO", 1, 500, 1, true},        {"CAIO", 1, 800000001, 0, true},
      {"CAIO", 1, 800000001, 3, false},  // "*": beyond the text is denied; INAT is inactive, FIN another system
      {"CAIO", 1, 800000002, 0, false},  // unknown local item
      {"DAVI", 1, 500, 0, false},  // no profile
  };
  for (const auto& c : cases) {
    LoginAs(QString::fromLatin1(c.Usuario), c.Coligada);
    const QString what =
        QStringLiteral("%1 %2 %3/%4").arg(QLatin1String(c.Usuario)).arg(c.Coligada).arg(c.Codigo).arg(c.Indice);
    EXPECT_EQ(Autorizacao.TemPermissao(c.Codigo, c.Indice), c.Esperado) << qPrintable(what);
    EXPECT_EQ(UserHasRight(c.Codigo, c.Indice), c.Esperado) << qPrintable(what);
  }
}

// Column rights: a profile without a row for the column grants it, "F" denies; the user
// holds what any active profile of the running system grants.
TEST_P(Autz, FieldRightsPerUserAndProfile)
{
  const struct {
    const char *Usuario, *Coluna;
    bool Consultar, Alterar;
  } cases[] = {
      {"ANA", "CGC", true, true},  // supervisor
      {"BETO", "CGC", true, true},  // ADM has no row: granted over VEND's denial
      {"CAIO", "CGC", false, false},  // one profile
      {"CAIO", "NOMEFANTASIA", true, false},
      {"CAIO", "NOME", true, true},  // INAT inactive, FIN another system
      {"DAVI", "NOME", false, false},  // no profile: nothing
  };
  for (const auto& c : cases) {
    LoginAs(QString::fromLatin1(c.Usuario), 1);
    const QString coluna = QString::fromLatin1(c.Coluna);
    bool consultar = !c.Consultar, alterar = !c.Alterar;
    Autorizacao.PermissaoCampo(QStringLiteral("GCOLIGADA"), coluna, consultar, alterar);
    EXPECT_EQ(consultar, c.Consultar) << c.Usuario << " " << c.Coluna;
    EXPECT_EQ(alterar, c.Alterar) << c.Usuario << " " << c.Coluna;
    EXPECT_EQ(Autorizacao.PodeConsultar(QStringLiteral("GCOLIGADA"), coluna), c.Consultar) << c.Usuario;
    EXPECT_EQ(UserPodeAlterar(QStringLiteral("GCOLIGADA"), coluna), c.Alterar) << c.Usuario;
  }
}

// A form over GCOLIGADA: an edit, a grid with its automatic columns and a grid with
// columns of its own; the rights reach them through the installed service.
class AutzForm : public Autz {
protected:
  void SetUp() override
  {
    Autz::SetUp();
    Query = OpenSQLQuery(QStringLiteral("SELECT CODCOLIGADA, NOMEFANTASIA, CGC, NOME FROM GCOLIGADA ORDER BY 1"), {});
    for (int i = 0; i < Query->FieldCount(); ++i)
      Query->Fields(i)->Origin = QStringLiteral("GCOLIGADA.") + Query->Fields(i)->FieldName;
    Form = std::make_unique<TForm>();
    Fonte = new TQXSDataSource(Form.get());
    Fonte->SetDataSet(Query.get());
    Nome = new TQXSDBEdit(Form.get());
    Nome->SetDataSource(Fonte);
    Nome->SetDataField(QStringLiteral("NOMEFANTASIA"));
    Cgc = new TQXSDBEdit(Form.get());
    Cgc->SetDataSource(Fonte);
    Cgc->SetDataField(QStringLiteral("CGC"));
    Ambos = new TQXSDBEdit(Form.get());
    Ambos->SetDataSource(Fonte);
    Ambos->SetDataField(QStringLiteral("NOME;CGC"));
    Automatica = new TQXSDBGrid(Form.get());
    Automatica->SetDataSource(Fonte);
    Propria = new TQXSDBGrid(Form.get());
    Propria->SetDataSource(Fonte);
    Propria->AddColumn(QStringLiteral("CGC"));
    Propria->AddColumn(QStringLiteral("NOME"));
  }
  void TearDown() override
  {
    Form.reset();
    Query.reset();
    Autz::TearDown();
  }
  QStringList Colunas(TQXSDBGrid* Grid)
  {
    QStringList out;
    for (int i = 0; i < Grid->ColumnCount(); ++i)
      if (Grid->Columns(i)->Visible())
        out << Grid->Columns(i)->FieldName;
    return out;
  }

  std::unique_ptr<TQXSQuery> Query;
  std::unique_ptr<TForm> Form;
  TQXSDataSource* Fonte = nullptr;
  TQXSDBEdit *Nome = nullptr, *Cgc = nullptr, *Ambos = nullptr;
  TQXSDBGrid *Automatica = nullptr, *Propria = nullptr;
};

TEST_P(AutzForm, DeniedColumnsAreHiddenOrReadOnly)
{
  const struct {
    const char* Usuario;
    bool NomeSoLeitura, CgcOculto;
  } cases[] = {{"ANA", false, false}, {"CAIO", true, true}};  // the supervisor's pass changes nothing
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Usuario);
    LoginAs(QString::fromLatin1(c.Usuario), 1);
    AplicaPermissoesCampos(Form.get());
    EXPECT_EQ(Nome->ReadOnly(), c.NomeSoLeitura);
    EXPECT_EQ(Nome->focusPolicy() == Qt::NoFocus, c.NomeSoLeitura);
    EXPECT_FALSE(Nome->isHidden());
    EXPECT_EQ(Cgc->isHidden(), c.CgcOculto);
    EXPECT_EQ(Ambos->isHidden(), c.CgcOculto);  // a list of fields: every one must be granted
    EXPECT_EQ(Query->FieldByName(QStringLiteral("NOMEFANTASIA"))->ReadOnly, c.NomeSoLeitura);
    EXPECT_EQ(Query->FieldByName(QStringLiteral("CGC"))->Visible, !c.CgcOculto);
    const QStringList todas = {QStringLiteral("CODCOLIGADA"), QStringLiteral("NOMEFANTASIA"), QStringLiteral("CGC"),
                               QStringLiteral("NOME")};
    EXPECT_EQ(Colunas(Automatica), c.CgcOculto ? QStringList({todas[0], todas[1], todas[3]}) : todas);
    EXPECT_EQ(Colunas(Propria), c.CgcOculto ? QStringList({todas[3]}) : QStringList({todas[2], todas[3]}));
  }
}

// A lookup field answers by its key fields; a name the data set lacks restricts nothing.
TEST_P(AutzForm, LookupFieldsAndUnknownNames)
{
  LoginAs(QStringLiteral("CAIO"), 1);
  bool consultar = false, alterar = false;
  Autorizacao.PermissaoCampos(Query.get(), QStringLiteral("NOME;INEXISTENTE"), consultar, alterar);
  EXPECT_TRUE(consultar);
  EXPECT_TRUE(alterar);
  Query->Close();
  auto* lookup = new TStringField(Query.get());
  lookup->FieldName = QStringLiteral("NOMELOOKUP");
  lookup->FieldKind = fkLookup;
  lookup->KeyFields = QStringLiteral("NOMEFANTASIA");
  lookup->SetDataSet(Query.get());
  Query->Open();
  for (int i = 0; i < Query->FieldCount(); ++i)
    if (!Query->Fields(i)->IsLookup())
      Query->Fields(i)->Origin = QStringLiteral("GCOLIGADA.") + Query->Fields(i)->FieldName;
  Autorizacao.PermissaoCampos(Query.get(), QStringLiteral("NOMELOOKUP"), consultar, alterar);
  EXPECT_TRUE(consultar);
  EXPECT_FALSE(alterar);
}

// Without the authorisation installed every question is denied; with it installed but
// without a permission service, a question is reported and denied.
TEST_P(AutzForm, QuestionsWithoutAServiceAreDenied)
{
  LoginAs(QStringLiteral("ANA"), 1);
  ASSERT_TRUE(UserHasRight(100120, 0));
  InstalaUserAutz(nullptr);
  EXPECT_FALSE(UserHasRight(100120, 0));
  EXPECT_FALSE(UserHasRight(800000001, 0));
  EXPECT_FALSE(UserPodeAlterar(QStringLiteral("GCOLIGADA"), QStringLiteral("NOME")));
  InstalaUserAutz(&Autorizacao);
  QXSApplication()->Permission.reset();
  Base->Answer(mrOk, QStringLiteral("O serviço de permissões não está disponível"));
  EXPECT_FALSE(UserHasRight(100120, 0));
  EXPECT_THROW(Autorizacao.TemPermissao(100120, 0), Exception);
  // the controls of a form whose rights cannot be read show nothing
  Base->Answer(mrOk, QStringLiteral("O serviço de permissões não está disponível"));
  AplicaPermissoesCampos(Form.get());
  EXPECT_TRUE(Nome->isHidden());
  EXPECT_TRUE(Nome->ReadOnly());
}

// The object-permission service gets the connection context and the question; without
// the service the question raises.
TEST_P(Autz, ObjectRights)
{
  LoginAs(QStringLiteral("CAIO"), 1);
  EXPECT_THROW(Autorizacao.VerificaPermissaoObjeto(QStringLiteral("F"), QStringLiteral("Lancamento"), 1, 810001000, 22),
               Exception);
  struct TServico : IObjPermission {
    QStringList* Pedidos;
    explicit TServico(QStringList* P) : Pedidos(P) {}
    bool VerificaPermissaoObjeto(const QString& Contexto, const QString& CodSistema, const QString& Objeto,
                                 int CodColigada, int Codigo, int Indice) override
    {
      *Pedidos << QStringLiteral("%1|%2|%3|%4|%5").arg(CodSistema, Objeto).arg(CodColigada).arg(Codigo).arg(Indice);
      EXPECT_EQ(Contexto, PlenorbContext->GetText());
      return Indice == 23;
    }
  };
  QStringList pedidos;
  TCltPermissions::SetCreator([&pedidos] { return std::make_unique<TServico>(&pedidos); });
  EXPECT_FALSE(
      Autorizacao.VerificaPermissaoObjeto(QStringLiteral("F"), QStringLiteral("Lancamento"), 1, 810001000, 22));
  EXPECT_TRUE(Autorizacao.VerificaPermissaoObjeto(QStringLiteral("F"), QStringLiteral("Lancamento"), 1, 810001000, 23));
  TCltPermissions::SetCreator(nullptr);
  EXPECT_EQ(pedidos, QStringList({QStringLiteral("F|Lancamento|1|810001000|22"),
                                  QStringLiteral("F|Lancamento|1|810001000|23")}));
}

// Menu items that share a right code are reported in pairs; developer items (-1) and
// separators are not.
TEST(UserAutzMenus, DuplicateTagsAreReported)
{
  qxui::Script script;
  TForm main;
  auto* bar = new QMenuBar(&main);
  QMenu* cad = bar->addMenu(QStringLiteral("Cadastros"));
  SetComponentTag(cad->menuAction(), 100006);
  const struct {
    const char* Caption;
    int Tag;
  } itens[] = {{"Clientes", 1234},     {"-", 1234},   {"Depurar", -1}, {"Rastrear", -1},
               {"Fornecedores", 1234}, {"Moedas", 55}};
  for (const auto& i : itens)
    SetComponentTag(cad->addAction(QString::fromUtf8(i.Caption)), i.Tag);
  cad->addSeparator();
  Application->SetMainForm(&main);
  QStringList lista;
  TUserAutz::ListaTagsMenus(lista);
  EXPECT_EQ(lista.size(), 6);
  EXPECT_EQ(lista.value(0), QStringLiteral("      100006-Cadastros"));
  script.Answer(mrOk, QStringLiteral("Tags de menu duplicados:"));
  EXPECT_EQ(TUserAutz::VerificaTagsDuplicadas(), QStringLiteral("\r        1234-Clientes\r        1234-Fornecedores"));
  // developer items only: nothing to say
  for (QAction* a : cad->actions())
    if (ComponentTag(a) == 1234)
      cad->removeAction(a);
  EXPECT_EQ(TUserAutz::VerificaTagsDuplicadas(), QString());
  Application->SetMainForm(nullptr);
}

QX_INSTANTIATE_DB_TEST(Autz);
QX_INSTANTIATE_DB_TEST(AutzForm);

}  // namespace
