#include "PLPermissoes.h"
#include "QXSApplication.h"
#include "QXSCrypto.h"
#include "QXSLogin.h"
#include "QXSPermission.h"
#include "SegurancaFixture.h"
#include "UserAutz.h"
#include <gtest/gtest.h>

namespace {

class Permissoes : public qxtest::SegurancaTest {
protected:
  // Company, system, profile and index of the user's profiles; the check values written
  // are confirmed.
  QStringList Perfis(const QString& Usuario)
  {
    return Conferidas(QStringLiteral("SELECT * FROM GUSRPERFIL WHERE CODUSUARIO = :1 "
                                     "ORDER BY CODSISTEMA, CODCOLIGADA, INDICE"),
                      Usuario, {"CODCOLIGADA", "CODSISTEMA", "CODPERFIL", "INDICE"}, ControleUsrPerfil);
  }
  // Company, system, supervisor and report flags of the user's access rows, their check
  // values written confirmed.
  QStringList Acessos(const QString& Usuario)
  {
    return Conferidas(QStringLiteral("SELECT * FROM GPERMIS WHERE CODUSUARIO = :1 ORDER BY CODSISTEMA, CODCOLIGADA"),
                      Usuario, {"CODCOLIGADA", "CODSISTEMA", "SUPERVISOR", "CRIARELAT"}, ControlePermis);
  }
  // The user's rows of the statement, the columns joined by ":"; each check value written
  // is confirmed by Controle.
  QStringList Conferidas(const QString& SQL, const QString& Usuario, std::initializer_list<const char*> Colunas,
                         std::int16_t (*Controle)(TDataSet*))
  {
    QStringList out;
    ForEachSQLRecordDB(Db, SQL, {Usuario}, [&](TDataSet* D) {
      QStringList valores;
      for (const char* c : Colunas)
        valores << F(D, c)->AsString();
      out << valores.join(u':');
      if (!F(D, "CONTROLE")->IsNull()) {
        EXPECT_EQ(F(D, "CONTROLE")->AsInteger(), Controle(D));
      }
    });
    return out;
  }
  QStringList Direitos(const QString& Perfil)
  {
    QStringList out =
        Linhas(QStringLiteral(
                   "SELECT CODSISTEMA, TAGMENU, PERMISSOES FROM GAUTZMENU WHERE CODPERFIL = :1 ORDER BY TAGMENU"),
               {Perfil});
    out += Linhas(QStringLiteral("SELECT TABELA, COLUNA, INDPODECONSULTAR, INDPODEALTERAR FROM GAUTZTAB "
                                 "WHERE CODPERFIL = :1"),
                  {Perfil});
    out += Linhas(QStringLiteral("SELECT GRUPORELAT, NIVELEMISSAO, NIVELALTERACAO FROM RPERMIS WHERE CODPERFIL = :1"),
                  {Perfil});
    return out;
  }
};

// The tree offers only what the session user supervises; saving a company writes its
// access row and profiles in order; taking the access away takes the appointments too.
TEST_P(Permissoes, ArvoreDoUsuario)
{
  TPermisUsuario arvore(Db, QStringLiteral("BETO"));
  ASSERT_EQ(arvore.Count(), 2);
  EXPECT_EQ(arvore.Sistema(0)->NomeSistema(), QStringLiteral("Financeiro"));
  TPermisSistema* rochas = arvore.Sistema(1);
  EXPECT_FALSE(rochas->Carregado);
  rochas->Carrega();
  ASSERT_EQ(rochas->Count(), 2);
  TPermisColigada* c1 = rochas->Coligada(0);
  TPermisColigada* c2 = rochas->Coligada(1);
  EXPECT_TRUE(c1->Permitido());
  EXPECT_FALSE(c2->Permitido());
  EXPECT_EQ(c1->Perfis(), QStringList({QStringLiteral("ADM"), QStringLiteral("VEND")}));
  EXPECT_FALSE(c1->Alterado);

  c2->SetPermitido(true);
  c2->SetCriaRelat(true);
  c2->SetPerfis({QStringLiteral("VEND"), QStringLiteral("ADM")});
  c1->SetPermitido(false);
  rochas->Alterado = true;
  arvore.Grava();
  EXPECT_EQ(Acessos(QStringLiteral("BETO")), QStringList({QStringLiteral("1:F:0:0"), QStringLiteral("2:T:0:1")}));
  EXPECT_EQ(Perfis(QStringLiteral("BETO")),
            QStringList({QStringLiteral("1:F:FIN:2"), QStringLiteral("2:T:VEND:1"), QStringLiteral("2:T:ADM:3")}));
  EXPECT_EQ(Conta(QStringLiteral("GAGENDA")), 0);
  EXPECT_EQ(Conta(QStringLiteral("GCOMPROMISSO")), 0);

  // an administrator who supervises only company 1 sees nothing of company 2
  Exec(QStringLiteral("INSERT INTO GUSUARIO (CODUSUARIO, NOME, STATUS, DATAINICIO) VALUES ('DIR', 'dir', 1, :1)"),
       {QDateTime(QDate(2024, 1, 2), QTime(0, 0))});
  Exec(QStringLiteral(
      "INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR) VALUES (1, 'T', 'DIR', 1)"));
  LoginAs(QStringLiteral("DIR"), 1);
  TPermisUsuario outra(Db, QStringLiteral("BETO"));
  ASSERT_EQ(outra.Count(), 1);
  outra.Sistema(0)->Carrega();
  ASSERT_EQ(outra.Sistema(0)->Count(), 1);
  EXPECT_EQ(outra.Sistema(0)->Coligada(0)->CodColigada(), 1);
  EXPECT_FALSE(outra.Sistema(0)->Coligada(0)->Permitido());
}

// A company whose save fails keeps every row it had.
TEST_P(Permissoes, GravacaoQueFalhaNaoMudaNada)
{
  Prende(
      QStringLiteral("(CODCOLIGADA, CODSISTEMA, CODUSUARIO) REFERENCES GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO)"));
  Exec(QStringLiteral("INSERT INTO QXPRENDE (CODCOLIGADA, CODSISTEMA, CODUSUARIO) VALUES (1, 'T', 'BETO')"));
  TPermisUsuario arvore(Db, QStringLiteral("BETO"));
  TPermisSistema* rochas = static_cast<TPermisSistema*>(arvore.Busca(QStringLiteral("T")));
  ASSERT_TRUE(rochas);
  rochas->Carrega();
  auto* c1 = static_cast<TPermisColigada*>(rochas->Busca(QStringLiteral("1")));
  ASSERT_TRUE(c1);
  c1->SetPermitido(false);
  EXPECT_THROW(c1->Grava(), Exception);
  EXPECT_EQ(Perfis(QStringLiteral("BETO")).size(), 3);
  EXPECT_EQ(Conta(QStringLiteral("GPERMIS"), QStringLiteral("CODUSUARIO = 'BETO'")), 2);
  EXPECT_EQ(Conta(QStringLiteral("GAGENDA")), 1);
}

// A copied profile carries the source's rights with check values of its own keys; pouring
// replaces the target's rights; a code in use is refused and nothing remains.
TEST_P(Permissoes, CopiaDePerfil)
{
  TCopyPermissions copia(Db);
  QStringList avisos;
  auto notifica = [&](const QString& De, const QString& Para) { avisos << De + u'>' + Para; };
  copia.CopiaPerfil(QStringLiteral("VEND"), QStringLiteral("VEND2"), notifica, QStringLiteral("Vendas 2"));
  EXPECT_EQ(Direitos(QStringLiteral("VEND2")), Direitos(QStringLiteral("VEND")));
  EXPECT_EQ(Valor(QStringLiteral("SELECT NOME FROM GPERFIL WHERE CODPERFIL = 'VEND2'")).toString(),
            QStringLiteral("Vendas 2"));
  for (const char* t : {"GPERFIL", "GAUTZMENU", "RPERMIS"}) {
    auto q = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM %1 WHERE CODPERFIL = 'VEND2'").arg(QLatin1String(t)), {});
    for (q->First(); !q->Eof(); q->Next()) {
      const int esperado = QLatin1String(t) == QLatin1String("GPERFIL")     ? ControlePerfil(q.get())
                           : QLatin1String(t) == QLatin1String("GAUTZMENU") ? ControleAutzMenu(q.get())
                                                                            : ControlePermisRel(q.get());
      EXPECT_EQ(F(q.get(), "CONTROLE")->AsInteger(), esperado) << t;
    }
  }

  copia.CopiaPermissoesPerfil(QStringLiteral("VEND"), QStringLiteral("ADM\r\n"), notifica);
  EXPECT_EQ(Direitos(QStringLiteral("ADM")), Direitos(QStringLiteral("VEND")));
  EXPECT_EQ(avisos, QStringList({QStringLiteral("VEND>VEND2"), QStringLiteral("VEND>ADM")}));

  const QStringList antes = Direitos(QStringLiteral("VEND2"));
  try {
    copia.CopiaPerfil(QStringLiteral("ADM"), QStringLiteral("VEND2"), {}, QStringLiteral("Outro"));
    ADD_FAILURE() << "um código em uso foi aceito";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Erro na criação do perfil!"));
  }
  EXPECT_EQ(Direitos(QStringLiteral("VEND2")), antes);
  EXPECT_EQ(Valor(QStringLiteral("SELECT NOME FROM GPERFIL WHERE CODPERFIL = 'VEND2'")).toString(),
            QStringLiteral("Vendas 2"));
}

// A copied user holds the source's permissions (of the current system only when asked)
// and signs in with its own password; logged in, it has the source's rights.
TEST_P(Permissoes, CopiaDeUsuario)
{
  TCopyPermissions copia(Db);
  const QString senha = GeraHashSenha(QStringLiteral("nova"));
  copia.CopiaUsuario(QStringLiteral("BETO"), QStringLiteral("DORA"), {}, true, senha, QStringLiteral("dora@x.com"),
                     QStringLiteral("Dora"));
  EXPECT_EQ(Acessos(QStringLiteral("DORA")), QStringList{QStringLiteral("1:T:0:0")});
  EXPECT_EQ(Perfis(QStringLiteral("DORA")), QStringList({QStringLiteral("1:T:ADM:1"), QStringLiteral("1:T:VEND:2")}));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODSISTEMA FROM GUSRPAR WHERE CODUSUARIO = 'DORA'")),
            QStringList{QStringLiteral("T")});
  EXPECT_EQ(Conta(QStringLiteral("GFILTROUSUARIO"), QStringLiteral("CODUSUARIO = 'DORA'")), 1);
  {
    auto u = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM GUSUARIO WHERE CODUSUARIO = 'DORA'"), {});
    EXPECT_EQ(F(u.get(), "NOME")->AsString(), QStringLiteral("Dora"));
    EXPECT_EQ(F(u.get(), "USERID")->AsString(), QStringLiteral("DORA"));
    EXPECT_TRUE(F(u.get(), "SENHA")->IsNull());
    EXPECT_TRUE(ConfereHashSenha(F(u.get(), "SENHAHASH")->AsString(), QStringLiteral("nova")));
    EXPECT_EQ(F(u.get(), "CONTROLE")->AsInteger(), ControleUsuario(u.get()));
  }

  // a code in use is refused and nothing of the copy remains
  try {
    copia.CopiaUsuario(QStringLiteral("CAIO"), QStringLiteral("DORA"), {}, false, senha, QString(),
                       QStringLiteral("X"));
    ADD_FAILURE() << "um código em uso foi aceito";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Erro na criação do usuário!"));
  }
  EXPECT_EQ(Acessos(QStringLiteral("DORA")), QStringList{QStringLiteral("1:T:0:0")});

  // the copy's rights, asked as the copy logged in, are the source's
  TUserAutz autz;
  InstalaDireitos(autz);
  auto direitos = [&](const QString& Usuario) {
    LoginAs(Usuario, 1);
    QString out;
    for (int codigo : {500, 800000001, 999})
      for (int indice = 0; indice < 4; ++indice)
        out += autz.TemPermissao(codigo, indice) ? u'1' : u'0';
    out += autz.PodeAlterar(QStringLiteral("GCOLIGADA"), QStringLiteral("CGC")) ? u'A' : u'-';
    return out;
  };
  EXPECT_EQ(direitos(QStringLiteral("DORA")), QStringLiteral("111110000000A"));
  EXPECT_EQ(direitos(QStringLiteral("DORA")), direitos(QStringLiteral("BETO")));
  DesinstalaDireitos();
}

// Pouring permissions: without adding, the target loses its own first (with the current
// system only, only that system's); adding keeps them.
TEST_P(Permissoes, CopiaDePermissoesDeUsuario)
{
  Exec(
      QStringLiteral("INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR, CRIARELAT) "
                     "VALUES (1, 'F', 'CAIO', 0, 0)"));
  Exec(
      QStringLiteral("INSERT INTO GUSRPERFIL (CODCOLIGADA, CODUSUARIO, CODSISTEMA, CODPERFIL, INDICE) "
                     "VALUES (1, 'CAIO', 'F', 'FIN', 0)"));
  TCopyPermissions copia(Db);
  copia.CopiaPermissoesUsuario(QStringLiteral("BETO"), QStringLiteral("CAIO"), {}, false, true);
  EXPECT_EQ(Acessos(QStringLiteral("CAIO")), QStringList({QStringLiteral("1:F:0:0"), QStringLiteral("1:T:0:0")}));
  EXPECT_EQ(Perfis(QStringLiteral("CAIO")),
            QStringList({QStringLiteral("1:F:FIN:1"), QStringLiteral("1:T:ADM:2"), QStringLiteral("1:T:VEND:3")}));

  // adding keeps the target's own rows
  Exec(
      QStringLiteral("INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR, CRIARELAT) "
                     "VALUES (2, 'T', 'CAIO', 1, 0)"));
  copia.CopiaPermissoesUsuario(QStringLiteral("BETO"), QStringLiteral("CAIO"), {}, true, false);
  EXPECT_EQ(Acessos(QStringLiteral("CAIO")),
            QStringList({QStringLiteral("1:F:0:0"), QStringLiteral("1:T:0:0"), QStringLiteral("2:T:1:0")}));

  // without adding and for every system, the target's rows all go first
  copia.CopiaPermissoesUsuario(QStringLiteral("BETO"), QStringLiteral("CAIO"), {}, false, false);
  EXPECT_EQ(Acessos(QStringLiteral("CAIO")), Acessos(QStringLiteral("BETO")));
  EXPECT_EQ(Perfis(QStringLiteral("CAIO")).size(), 3);
}

// A user created through the data module and given a profile in a company logs in with
// his password and holds that profile's rights there, and none elsewhere.
TEST_P(Permissoes, NovoUsuarioComPerfil)
{
  Dm->Usuario->Open();
  Dm->Usuario->Append();
  F(Dm->Usuario, "CODUSUARIO")->SetAsString(QStringLiteral("EVA"));
  F(Dm->Usuario, "NOME")->SetAsString(QStringLiteral("Eva"));
  Dm->NovaSenha = QStringLiteral("segredo");
  Dm->GravaUsuario();
  EXPECT_TRUE(ConfereSenhaUsuario(Db, QStringLiteral("EVA"), QStringLiteral("segredo")));

  TPermisUsuario arvore(Db, QStringLiteral("EVA"));
  auto* rochas = static_cast<TPermisSistema*>(arvore.Busca(QStringLiteral("T")));
  ASSERT_TRUE(rochas);
  rochas->Carrega();
  auto* c1 = static_cast<TPermisColigada*>(rochas->Busca(QStringLiteral("1")));
  ASSERT_TRUE(c1);
  c1->SetPermitido(true);
  c1->SetPerfis({QStringLiteral("VEND")});
  rochas->Alterado = true;
  arvore.Grava();

  TUserAutz autz;
  InstalaDireitos(autz);
  LoginAs(QStringLiteral("EVA"), 1);
  EXPECT_TRUE(autz.TemPermissao(500, 1));
  EXPECT_FALSE(autz.TemPermissao(500, 2));
  EXPECT_TRUE(autz.TemPermissao(800000001, 0));
  EXPECT_FALSE(autz.PodeAlterar(QStringLiteral("GCOLIGADA"), QStringLiteral("CGC")));
  EXPECT_TRUE(autz.PodeConsultar(QStringLiteral("GCOLIGADA"), QStringLiteral("CGC")));
  // no access to company 2
  EXPECT_THROW(LoginAs(QStringLiteral("EVA"), 2), Exception);
  DesinstalaDireitos();
}

QX_INSTANTIATE_DB_TEST(Permissoes);

}  // namespace
