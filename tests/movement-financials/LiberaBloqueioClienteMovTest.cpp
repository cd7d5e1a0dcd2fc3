// A movement's customer blocked by overdue entries: the movement service asks for the
// release, a supervisor types his password in "Validação de Supervisor", and the check passes;
// cancelled, the block stands.
#include "FinanceiroMovFixture.h"
#include "MDServicosOutrosModulos.h"
#include "PEuConsisteCliFor.h"
#include "PEuLiberaBloqueioCliente.h"
#include "QXSLogin.h"
#include "UiScript.h"
#include "core/Exception.h"
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

// Installs a hook for modal forms and puts the previous one back at the end of the scope, so one
// round's hook cannot answer a form of the next.
struct HookModal {
  explicit HookModal(TModalFormHook Hook) : Anterior(SetModalFormHook(std::move(Hook))) {}
  ~HookModal() { SetModalFormHook(Anterior); }
  TModalFormHook Anterior;
};

class LiberaBloqueioMov : public FinanceiroMovDb {};

TEST_P(LiberaBloqueioMov, SupervisorLiberaClienteEmAtraso)
{
  // A destructor does the uninstalling, so it also happens when the test is left early.
  struct Remove {
    ~Remove() { InstalaLiberaBloqueioCliente(nullptr); }
  } remove;
  InstalaLiberacaoBloqueioCliente();
  // Stores the password that is typed into the supervisor form below.
  GravaSenhaUsuario(Db, QStringLiteral("ANA"), QStringLiteral("segredo"), nullptr);
  Exec("INSERT INTO FTDO (CODCOLIGADA, CODTDO, DESCRICAO, PAGREC, EDEVOLUCAO) VALUES (1, 'NF', 'Nota', 3, 0)");
  // One open entry of C01, due in January 2020 and so long overdue; the message counts exactly
  // this one.
  Exec(
      "INSERT INTO FLAN (CODCOLIGADA, IDLAN, PAGREC, STATUSLAN, CODCOLCFO, CODCFO, CODTDO, NFOUDUP, VALORORIGINAL, "
      "DATAVENCIMENTO) VALUES (1, 1, 1, 0, 1, 'C01', 'NF', 0, 10, :1)",
      {QDateTime(QDate(2020, 1, 10), QTime(0, 0))});
  ParametrosPecuno()->ControlarCliAtraso = true;
  ParametrosPecuno()->BloquearCliAtraso = true;
  ParametrosPecuno()->LiberaBloqueioClientePorSenha = true;
  TipoComDireitos(QStringLiteral("2.1.01"), {});
  InsereMovimento(10, QStringLiteral("2.1.01"), {{"CODFILIAL", 1}});
  AbreMovimento(10);
  S()->ConectaConsistenciaCliente();
  TConsisteCliFor* c = S()->ConsistenciaCliente();
  c->PagRec = 1;
  // The other checks are switched off, leaving the overdue entries as the reason for a block.
  c->ConsisteCadastroVencido = false;
  c->ConsisteLimiteCredito = false;
  c->ConsisteBloqueado = false;
  const QString bloqueio = QStringLiteral("O cliente \"C01\" possui 1 lançamento(s) em atraso.");
  for (const bool libera : {true, false}) {
    SCOPED_TRACE(libera);
    qxui::Script script;
    // The question is answered with yes in both rounds; what differs is the button pressed in the
    // password form.
    script.Answer(mrYes, bloqueio + QStringLiteral("Para que o processo continue"));
    HookModal hook([&](TForm* F) {
      // A failed ASSERT leaves only this lambda, not the test; it keeps a form of another class
      // from being used as a null pointer.
      auto* d = qobject_cast<TfdValidaSupervisor*>(F);
      ASSERT_NE(d, nullptr);
      QTest::keyClicks(d->edtSenha, QStringLiteral("segredo"));
      QTest::mouseClick(libera ? d->btnOK : d->btnCancelar, Qt::LeftButton);
    });
    // A released customer raises no error, which Erro gives as an empty string. After a cancel the
    // error is the block's own text, without the question that was added to it.
    EXPECT_EQ(Erro([&] { c->Consiste(1, QStringLiteral("C01")); }), libera ? QString() : bloqueio);
  }
  S()->DesconectaConsistenciaCliente();
}

QX_INSTANTIATE_DB_TEST(LiberaBloqueioMov);

}  // namespace
