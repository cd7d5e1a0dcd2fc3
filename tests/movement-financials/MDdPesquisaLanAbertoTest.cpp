// The search of a customer's open entries, reached through the main window's handler: a
// customer/supplier found by each lookup, typed as a user types, and its entries' window.
#include "LookupTyping.h"
#include "MDRegistroFinanceiroMov.h"
#include "MDServicosOutrosModulos.h"
#include "MDdPesquisaLanAberto.h"
#include "MDvLanctosAbertos.h"
#include "PEuParam.h"
#include "ProdutoJanelasFixture.h"
#include "QXSLookupSearch.h"
#include "UiScript.h"
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

// Seeds one customer of company 1 and one of company 0, then drives the search dialog and records
// which company and code the open entries' window receives. That window opens from inside the
// dialog, so its callback is registered within the dialog's own callback before OK is clicked. The
// parameter that admits company 0 is shared state: SetUp saves it, a test may change it, and
// TearDown puts it back.
class PesquisaLanAberto : public ProdutoJanelas {
protected:
  void SetUp() override
  {
    ProdutoJanelas::SetUp();
    // Read before a test can change it, or TearDown would restore the wrong value.
    FAceita = ParametrosPecuno()->AceitaCfoGlobal;
    RegistraFinanceiroMovimento();
    // The five searched fields hold different texts, so a lookup that searched the wrong column
    // would not find this customer.
    Exec(
        QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, NOME, CGCCFO, INSCRESTADUAL, PAGREC, "
                       "ATIVO) VALUES (1, 'C100', 'Marmoraria Sul', 'Marmoraria Sul Ltda', '11.111.111/0001-11', "
                       "'ISENTO-1', 1, 1)"));
    Exec(
        QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, NOME, CGCCFO, INSCRESTADUAL, PAGREC, "
                       "ATIVO) VALUES (0, 'G200', 'Pedreira Global', 'Pedreira Global SA', '22.222.222/0001-22', "
                       "'ISENTO-2', 1, 1)"));
  }
  void TearDown() override
  {
    ParametrosPecuno()->AceitaCfoGlobal = FAceita;
    UnregisterMenuTarget(QStringLiteral("TfdPesquisaLanAberto"));
    UnregisterMenuTarget(QStringLiteral("TfdEscolheTabelaOrcada"));
    ConsultasProduto() = TConsultasProduto();
    InstalaControleOrcamentoMov(nullptr);
    InstalaCalculoParcelas(nullptr);
    InstalaFinanceiro(nullptr);
    ProdutoJanelas::TearDown();
  }
  bool FAceita = false;
};

TEST_P(PesquisaLanAberto, ClienteEncontradoPorCadaBusca)
{
  struct TCaso {
    const char* Busca;
    QString Texto;
    QString Esperado;  // CODCOLIGADA:CODCFO shown, empty: none
  };
  const TCaso casos[] = {
      {"LookCODCFO", QStringLiteral("C100"), QStringLiteral("1:C100")},
      {"LookNOMEFANTASIA", QStringLiteral("Marmoraria Sul"), QStringLiteral("1:C100")},
      {"LookCNPJ", QStringLiteral("11.111.111/0001-11"), QStringLiteral("1:C100")},
      {"lookInscEstadual", QStringLiteral("ISENTO-1"), QStringLiteral("1:C100")},
      {"lookNome", QStringLiteral("Marmoraria Sul Ltda"), QStringLiteral("1:C100")},
  };
  QStringList abertos;
  int ciclos = 0;
  When<TfdPesquisaLanAberto>([&](TfdPesquisaLanAberto* D) {
    // OK with no customer chosen says so and opens nothing
    {
      qxui::Script s;
      // Queued before the click, because the message is modal and the click does not return until
      // it is answered.
      s.Answer(mrOk, QStringLiteral("Cliente/Fornecedor Inexistente!!!!!"));
      D->btnOk->click();
    }
    for (const TCaso& c : casos) {
      SCOPED_TRACE(c.Busca);
      auto* busca = D->findChild<TQXSLookupSearchKey*>(QString::fromLatin1(c.Busca));
      // A failure here leaves only this callback, not the test; the count of cycles checked at the
      // end then falls short of 5.
      ASSERT_NE(busca, nullptr);
      TypeIntoSearch(busca, c.Texto);
      // Registered anew on each pass, as each OK opens another entries' window; closing it returns
      // control to the dialog.
      When<TfvLanctosAbertos>([&](TfvLanctosAbertos* V) {
        abertos << QStringLiteral("%1:%2").arg(V->CodColCfo).arg(V->CodCfo);
        V->SetModalResult(mrOk);
      });
      D->btnOk->click();
      ++ciclos;
      // the dialog is still open for another search
      EXPECT_TRUE(D->isVisible());
    }
    D->btnCancelar->click();
  });
  Frame->ExecutaHandler(QStringLiteral("mnuConsultarLanAbertoClick"));
  EXPECT_EQ(ciclos, 5);
  // Five equal entries, one per lookup: whichever field was typed, the window must receive company
  // 1 and code C100.
  EXPECT_EQ(abertos, QStringList(5, QStringLiteral("1:C100")));
}

// A customer of the shared company 0 is found only when the parameters accept it.
TEST_P(PesquisaLanAberto, ClienteGlobal)
{
  for (const bool aceita : {false, true}) {
    SCOPED_TRACE(aceita);
    ParametrosPecuno()->AceitaCfoGlobal = aceita;
    QStringList abertos;
    When<TfdPesquisaLanAberto>([&](TfdPesquisaLanAberto* D) {
      // Declared outside the if so that the queued answers last until the dialog is cancelled.
      qxui::Script s;
      if (!aceita) {
        // Answers are queued in the order the messages are expected: first the lookup refuses the
        // code, then OK finds no customer chosen.
        s.Answer(mrOk, QStringLiteral("Código nao existente"));
        s.Answer(mrOk, QStringLiteral("Cliente/Fornecedor Inexistente!!!!!"));
      } else
        When<TfvLanctosAbertos>([&](TfvLanctosAbertos* V) {
          abertos << QStringLiteral("%1:%2").arg(V->CodColCfo).arg(V->CodCfo);
          V->SetModalResult(mrOk);
        });
      TypeIntoSearch(D->LookCODCFO, QStringLiteral("G200"));
      D->btnOk->click();
      D->btnCancelar->click();
    });
    Frame->ExecutaHandler(QStringLiteral("mnuConsultarLanAbertoClick"));
    // When refused, the list stays empty because no entries' window opens; when accepted, the
    // customer keeps its own company, 0, and not the current one.
    EXPECT_EQ(abertos, aceita ? QStringList{QStringLiteral("0:G200")} : QStringList());
  }
}

QX_INSTANTIATE_DB_TEST(PesquisaLanAberto);
