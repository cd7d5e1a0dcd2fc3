// A supervisor's release of a blocked customer: the question, the "Validação de Supervisor"
// dialog typed as a user types it, and the answer by user, password, rights and validity.
#include "MDServicosOutrosModulos.h"
#include "PEuLiberaBloqueioCliente.h"
#include "QXSApplication.h"
#include "QXSCrypto.h"
#include "ServicosFinanceirosFixture.h"
#include "UiScript.h"
#include <gtest/gtest.h>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

// The tests play the user in front of the release: a script answers the message boxes, and a hook
// put in place of the installed one receives the dialog and types into it. HookModal keeps the
// hook it displaced and puts it back on destruction, so a case can't leave its lambda, with
// references to dead locals, behind for the next. The fixture writes users with their own
// password, validity, permission row and rights, and each test compares the returned answer with
// the number of boxes shown.
struct HookModal {
  explicit HookModal(TModalFormHook Hook) : Anterior(SetModalFormHook(std::move(Hook))) {}
  ~HookModal() { SetModalFormHook(Anterior); }
  TModalFormHook Anterior;
};

const QString kPergunta = QStringLiteral(
    "Para que o processo continue, é necessária autorização do supervisor do "
    "sistema ou usuário autorizado a liberar o processo. Deseja continuar?");

class LiberaBloqueio : public ServicosFinanceiros {
protected:
  // The base SetUp runs first because the inserts below already use the database it prepares.
  void SetUp() override
  {
    ServicosFinanceiros::SetUp();
    // The system row is inserted only when absent, so a database that already has it doesn't
    // receive a second one.
    if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GSISTEMA WHERE CODSISTEMA = 'F'"), {}))
      ExecSQLCommandDB(Db, QStringLiteral("INSERT INTO GSISTEMA (CODSISTEMA, NOMESISTEMA) VALUES ('F', 'Financeiro')"),
                       {});
    ExecSQLCommandDB(Db,
                     QStringLiteral("INSERT INTO GPERFIL (CODSISTEMA, CODPERFIL, NOME, STATUS) VALUES ('F', "
                                    "'LIBERA', 'Liberação', 1)"),
                     {});
  }
  // A user with password "certa", valid since yesterday; Expira: days from today of the expiry
  // date (at midnight), none when absent; Permissoes: the release right's marks, no profile when
  // empty; Linha: whether the user has a permission row in the company and system.
  void Usuario(const QString& Codigo, bool Supervisor, std::optional<int> Expira, const QString& Permissoes,
               bool Linha = true)
  {
    // One reading of today serves both dates, so start and expiry are counted from the same day.
    const QDate hoje = QDate::currentDate();
    // Without an expiry the bound value is a null that still carries the date-time type, rather
    // than an untyped null.
    ExecSQLCommandDB(Db,
                     QStringLiteral("INSERT INTO GUSUARIO (CODUSUARIO, NOME, STATUS, DATAINICIO, DATAEXPIRACAO, "
                                    "SENHAHASH) VALUES (:1, :2, 1, :3, :4, :5)"),
                     {Codigo, Codigo, hoje.addDays(-1).startOfDay(),
                      Expira ? QVariant(hoje.addDays(*Expira).startOfDay()) : QVariant(QMetaType(QMetaType::QDateTime)),
                      GeraHashSenha(QStringLiteral("certa"))});
    // With Linha false the user exists with a good password and valid dates but has no permission
    // row, which isolates that reason for refusal.
    if (Linha)
      ExecSQLCommandDB(Db,
                       QStringLiteral(
                           "INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR) VALUES (1, "
                           ":1, :2, :3)"),
                       {QXSApplication()->GetCodSistema(), Codigo, Supervisor ? 1 : 0});
    // Leaving here gives a user without any profile, so a supervisor such as SUP can only be
    // released by the supervisor mark.
    if (Permissoes.isEmpty())
      return;
    // The profile code comes from the user code, "LIB0" giving "PLIB0", so no two users share
    // rights.
    const QString perfil = QStringLiteral("P") + Codigo;
    ExecSQLCommandDB(Db,
                     QStringLiteral("INSERT INTO GPERFIL (CODSISTEMA, CODPERFIL, NOME, STATUS) VALUES ('F', :1, "
                                    ":2, 1)"),
                     {perfil, perfil});
    ExecSQLCommandDB(Db,
                     QStringLiteral("INSERT INTO GUSRPERFIL (CODCOLIGADA, CODUSUARIO, CODSISTEMA, CODPERFIL, "
                                    "INDICE) VALUES (1, :1, 'F', :2, 1)"),
                     {Codigo, perfil});
    ExecSQLCommandDB(Db,
                     QStringLiteral("INSERT INTO GAUTZMENU (CODSISTEMA, CODPERFIL, TAGMENU, PERMISSOES) VALUES "
                                    "('F', :1, 810001000, :2)"),
                     {perfil, Permissoes});
  }
  // The release right of the given indexes.
  static QString Direitos(std::initializer_list<int> Indices)
  {
    // Thirty marks start as "-" and the zero-based indexes given become "*": Direitos({22}) sets
    // the 23rd character. An index must stay below 30.
    QString p(30, u'-');
    for (int i : Indices)
      p[i] = u'*';
    return p;
  }
};

// Each user types his code and password in the dialog; the answer and the one error shown.
TEST_P(LiberaBloqueio, SupervisorOuUsuarioAutorizado)
{
  Usuario(QStringLiteral("SUP"), true, std::nullopt, QString());
  Usuario(QStringLiteral("LIB0"), false, 30, Direitos({22}));
  Usuario(QStringLiteral("LIB1"), false, std::nullopt, Direitos({23}));
  Usuario(QStringLiteral("TODOS"), false, std::nullopt, Direitos({22, 23, 24, 25}));
  Usuario(QStringLiteral("SEMPERMIS"), true, std::nullopt, QString(), false);
  // The expiry is stored as today at midnight, already past when the test runs, yet the user is
  // accepted: validity counts by day and includes the last one. VENCIDO, one day earlier, is
  // refused.
  Usuario(QStringLiteral("ULTIMODIA"), true, 0, QString());
  Usuario(QStringLiteral("VENCIDO"), true, -1, QString());
  const QString invalido = QStringLiteral("Usuário inválido ou autorização vencida");
  const QString semDireito = QStringLiteral("Usuário não tem permissão para liberar esse processo.");
  const struct {
    const char* Usuario;
    const char* Senha;
    int Processo;
    bool Liberado;
    // Empty means that no box may follow the question.
    QString Erro;
  } casos[] = {
      {"SUP", "certa", 0, true, {}},
      {"SUP", "errada", 0, false, QStringLiteral("Senha inválida.")},
      {"LIB0", "certa", 0, true, {}},
      {"LIB0", "certa", 1, false, semDireito},
      {"LIB1", "certa", 1, true, {}},
      {"TODOS", "certa", 2, true, {}},
      {"TODOS", "certa", 3, false, semDireito},
      {"SEMPERMIS", "certa", 0, false, invalido},
      {"NINGUEM", "certa", 0, false, invalido},
      {"ULTIMODIA", "certa", 0, true, {}},
      {"VENCIDO", "certa", 0, false, invalido},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.Usuario) + " " + std::to_string(c.Processo));
    // A new script for each case keeps Shown() from counting the boxes of earlier ones.
    qxui::Script script;
    script.Answer(mrYes, QStringLiteral("Cliente bloqueado. ") + kPergunta);
    if (!c.Erro.isEmpty())
      script.Answer(mrOk, c.Erro);
    QString sugerido, titulo;
    // The lambda runs while Libera is waiting on the dialog. A failed ASSERT in it leaves only the
    // lambda, not the test.
    HookModal hook([&](TForm* F) {
      auto* d = qobject_cast<TfdValidaSupervisor*>(F);
      ASSERT_NE(d, nullptr);
      titulo = d->windowTitle();
      // The suggested user is read before the field is cleared, and it must be cleared because key
      // clicks would add to the text already there.
      sugerido = d->edtUsuario->text();
      d->edtUsuario->clear();
      QTest::keyClicks(d->edtUsuario, QString::fromLatin1(c.Usuario));
      QTest::keyClicks(d->edtSenha, QString::fromLatin1(c.Senha));
      QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    TLiberaBloqueioCliente libera;
    EXPECT_EQ(libera.Libera(QStringLiteral("Cliente bloqueado. "), c.Processo), c.Liberado);
    EXPECT_EQ(titulo, QStringLiteral("Validação de Supervisor"));
    EXPECT_EQ(sugerido, QXSApplication()->GetCodUsuario());
    // One box is the question alone; two are the question and the error.
    EXPECT_EQ(script.Shown().size(), c.Erro.isEmpty() ? 1 : 2);
  }
}

// "Não" to the question and Cancel in the dialog answer false without any message; the
// movement's hook asks through the installed release.
TEST_P(LiberaBloqueio, DesistenciaNaoMostraMensagem)
{
  Usuario(QStringLiteral("SUP"), true, std::nullopt, QString());
  InstalaLiberacaoBloqueioCliente();
  // The installed release is global, so the destructor removes it however the test ends.
  struct Remove {
    ~Remove() { InstalaLiberaBloqueioCliente(nullptr); }
  } remove;
  {
    qxui::Script script;
    script.Answer(mrNo, kPergunta);
    // Counting the dialogs shows that "Não" stops the process before the dialog opens, not merely
    // that the answer is false.
    int dialogos = 0;
    HookModal hook([&](TForm*) { ++dialogos; });
    EXPECT_FALSE(LiberaBloqueioCliente(QStringLiteral("Bloqueado."), 0));
    EXPECT_EQ(dialogos, 0);
  }
  {
    qxui::Script script;
    script.Answer(mrYes, kPergunta);
    HookModal hook([&](TForm* F) {
      auto* d = qobject_cast<TfdValidaSupervisor*>(F);
      ASSERT_NE(d, nullptr);
      // With a password already typed, a Cancel that still checked the user would either release
      // or add an error box, and one of the two expectations below would fail.
      QTest::keyClicks(d->edtSenha, QStringLiteral("certa"));
      QTest::mouseClick(d->btnCancelar, Qt::LeftButton);
    });
    EXPECT_FALSE(LiberaBloqueioCliente(QStringLiteral("Bloqueado."), 0));
    EXPECT_EQ(script.Shown().size(), 1);
  }
  {
    qxui::Script script;
    script.Answer(mrYes, kPergunta);
    HookModal hook([&](TForm* F) {
      auto* d = qobject_cast<TfdValidaSupervisor*>(F);
      ASSERT_NE(d, nullptr);
      // Same path as above but confirmed: SUP has no profile, so process 1 is released by the
      // supervisor mark.
      d->edtUsuario->clear();
      QTest::keyClicks(d->edtUsuario, QStringLiteral("SUP"));
      QTest::keyClicks(d->edtSenha, QStringLiteral("certa"));
      QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(LiberaBloqueioCliente(QStringLiteral("Bloqueado."), 1));
  }
}

// TEST_P only defines the tests; they run through this instantiation.
QX_INSTANTIATE_DB_TEST(LiberaBloqueio);

}  // namespace
