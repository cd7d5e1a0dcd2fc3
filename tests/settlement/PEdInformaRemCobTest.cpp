// The remittance dialog driven as a user answers it while a movement's slips are numbered:
// the remittance picked in the list, the starting number typed, refusals of OK, Cancel.
#include "CobrancaFixture.h"
#include "Main.h"
#include "PEdInformaRemCob.h"
#include "RegistroCobranca.h"
#include "UiScript.h"
#include "ui/Forms.h"
#include <gtest/gtest.h>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

// The modal hook for one test.
struct HookModal {
  explicit HookModal(TModalFormHook Hook) : Anterior(SetModalFormHook(std::move(Hook))) {}
  ~HookModal() { SetModalFormHook(Anterior); }
  TModalFormHook Anterior;
};

}  // namespace

class InformaRemCob : public Cobranca {
protected:
  void SetUp() override
  {
    Cobranca::SetUp();
    // a second remittance of the bank and one of another bank, which the list leaves out
    Remessa(2, 300);
    ExecSQLCommandDB(Db, QStringLiteral("UPDATE FREMCOB SET AGENCIA = '4321' WHERE IDREMCOB = 2"), {});
    Insere(QStringLiteral("FREMCOB"), {"CODCOLIGADA", "IDREMCOB", "CODBANCO", "AGENCIA", "CEDENTE", "SEQNOSSONUMERO"},
           {1, 3, QStringLiteral("237"), QStringLiteral("9999"), QStringLiteral("1"), 1});
  }
  std::function<void(TParRemCob&)> PeloDialogo()
  {
    return [this](TParRemCob& p) {
      ++Exibicoes;
      TfdInformaRemCob::Executa(p);
    };
  }
  int Exibicoes = 0;
};

// The remittance picked from the list, a starting number typed after the refusals of OK, and
// "Não exibir esta janela novamente": the three entries numbered from it with one dialog.
TEST_P(InformaRemCob, EscolheRemessaENumeroDigitado)
{
  qxui::Script script;
  script.Answer(mrOk, QStringLiteral("Informe a Agencia da Remessa de Cobrança."));
  script.Answer(mrOk, QStringLiteral("Informe o Nosso Número."));
  script.Answer(mrOk, QStringLiteral("Nosso número inválido."));
  script.Answer(mrOk, QStringLiteral("Nosso número inválido."));
  QStringList lista;
  bool editavelNoInicio = true;
  HookModal hook([&](TForm* F) {
    auto* f = qobject_cast<TfdInformaRemCob*>(F);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Remessa de Cobrança e Nosso Número"));
    for (int i = 0; i < f->lkpRemessa->count(); ++i)
      lista << f->lkpRemessa->itemText(i);
    editavelNoInicio = f->edtNossoNumero->isEnabled();
    QTest::mouseClick(f->btnOK, Qt::LeftButton);  // nothing chosen
    f->lkpRemessa->setFocus();
    QTest::keyClick(f->lkpRemessa, Qt::Key_Down);  // the first: agency 1234
    f->chkInformarNossoNumero->setFocus();
    QTest::keyClick(f->chkInformarNossoNumero, Qt::Key_Space);
    EXPECT_TRUE(f->edtNossoNumero->isEnabled());
    QTest::mouseClick(f->btnOK, Qt::LeftButton);  // ticked, no number
    f->edtNossoNumero->setFocus();
    QTest::keyClicks(f->edtNossoNumero, QStringLiteral("5A0"));
    QTest::mouseClick(f->btnOK, Qt::LeftButton);
    f->edtNossoNumero->clear();
    QTest::keyClicks(f->edtNossoNumero, QStringLiteral("99999999999999999999"));
    QTest::mouseClick(f->btnOK, Qt::LeftButton);
    f->edtNossoNumero->clear();
    QTest::keyClicks(f->edtNossoNumero, QStringLiteral("500"));
    f->chkNaoExibir->setFocus();
    QTest::keyClick(f->chkNaoExibir, Qt::Key_Space);
    QTest::mouseClick(f->btnOK, Qt::LeftButton);
  });
  EXPECT_EQ(Numera(PeloDialogo()), QString());
  EXPECT_EQ(lista, QStringList({QStringLiteral("1234-7654321"), QStringLiteral("4321-7654321")}));
  EXPECT_FALSE(editavelNoInicio);
  EXPECT_EQ(Exibicoes, 1);
  EXPECT_EQ(NossosNumeros(), QStringList({Numero(500), Numero(501), Numero(502)}));
  EXPECT_EQ(Sequencia(1), 503);
  EXPECT_EQ(Sequencia(2), 300);
  EXPECT_EQ(Lan(2001, "IPTE").toString().size(), 47);
}

// Cancel numbers nothing.
TEST_P(InformaRemCob, CancelarNaoNumera)
{
  qxui::Script script;
  HookModal hook([](TForm* F) {
    auto* f = qobject_cast<TfdInformaRemCob*>(F);
    ASSERT_NE(f, nullptr);
    f->lkpRemessa->setFocus();
    QTest::keyClick(f->lkpRemessa, Qt::Key_Down);
    QTest::mouseClick(f->btnCancelar, Qt::LeftButton);
  });
  const QString antes = Foto({"SELECT IDLAN, CNABNOSSONUMERO, CODIGOBARRA, IPTE FROM FLAN ORDER BY IDLAN",
                              "SELECT IDREMCOB, SEQNOSSONUMERO FROM FREMCOB ORDER BY IDREMCOB"});
  // the caller clears the request on Cancel
  EXPECT_EQ(Numera([](TParRemCob& p) {
              if (TfdInformaRemCob::Executa(p) != mrOk) {
                p.IdRemCob = 0;
                p.NossoNumero = 0;
              }
            }),
            QStringLiteral("Remessa de cobrança não informado."));
  EXPECT_EQ(Foto({"SELECT IDLAN, CNABNOSSONUMERO, CODIGOBARRA, IPTE FROM FLAN ORDER BY IDLAN",
                  "SELECT IDREMCOB, SEQNOSSONUMERO FROM FREMCOB ORDER BY IDREMCOB"}),
            antes);
}

// The printing's service numbers the movement through the dialog; Cancel there numbers
// nothing and the print hears why.
TEST_P(InformaRemCob, ServicoDaImpressaoNumeraPeloDialogo)
{
  RegistraCalculoCobrancaMovimento();
  qxui::Script script;
  bool cancela = true;
  HookModal hook([&](TForm* F) {
    auto* f = qobject_cast<TfdInformaRemCob*>(F);
    ASSERT_NE(f, nullptr);
    f->lkpRemessa->setFocus();
    QTest::keyClick(f->lkpRemessa, Qt::Key_Down);
    QTest::mouseClick(cancela ? f->btnCancelar : f->btnOK, Qt::LeftButton);
  });
  try {
    CallModuleService(QStringLiteral("CalculaCobrancaMovimento"), {kIdMov});
    ADD_FAILURE() << "Cancel numbered the movement";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Remessa de cobrança não informado."));
  }
  EXPECT_EQ(NossosNumeros(), QStringList({QString(), QString(), QString()}));
  cancela = false;
  CallModuleService(QStringLiteral("CalculaCobrancaMovimento"), {kIdMov});
  EXPECT_EQ(NossosNumeros(), QStringList({Numero(100), Numero(101), Numero(102)}));
  EXPECT_EQ(Lan(2001, "IPTE").toString().size(), 47);
}

QX_INSTANTIATE_DB_TEST(InformaRemCob);
