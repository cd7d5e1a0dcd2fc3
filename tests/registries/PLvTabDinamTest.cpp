#include "CampoComplFixture.h"
#include "PLmTabDinam.h"
#include "PLvTabDinam.h"
#include "QXSApplication.h"
#include "QXSControls.h"
#include "QXSMDI.h"
#include "ui/Forms.h"
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// Lists of company 1 (one of purpose 0) and the module, opened through the menu command.
class TabDinamFormTest : public RegistrosSession {
protected:
  void SetUp() override
  {
    RegistrosSession::SetUp();
    Exec(
        QStringLiteral("INSERT INTO GDINAM (CODCOLIGADA, APLICACAO, CODIGO, FINALIDADE, DESCRICAO, NOMETABELA) VALUES "
                       "(1, 'T', 'CORES', 2, 'Cores', 'GCONSIST'), (1, 'T', 'INTERNA', 0, 'Interna', 'GCONSIST')"));
    Exec(
        QStringLiteral("INSERT INTO GCONSIST (CODCOLIGADA, APLICACAO, CODTABELA, CODCLIENTE, CODINTERNO, DESCRICAO, "
                       "PODEALTERAR) VALUES (1, 'T', 'CORES', 'AZUL', 'AZUL', 'Azul', 1)"));
    Modulo = std::make_unique<TdmTabDinam>();
    RegistraTabelasDinamicas();
    FDireitos = UserRightProc;
    UserRightProc = [](int, int) { return true; };
  }
  void TearDown() override
  {
    SetModalFormHook(FHook);
    UserRightProc = FDireitos;
    delete fdTabDinam;
    delete fvTabDinam;
    UnregisterMenuTarget(QStringLiteral("TfvTabDinam"));
    Modulo.reset();
    RegistrosSession::TearDown();
  }
  std::unique_ptr<TdmTabDinam> Modulo;
  TModalFormHook FHook;
  decltype(UserRightProc) FDireitos;
};

TEST_P(TabDinamFormTest, TheMenuOpensTheListsAndTheUserAddsAnItem)
{
  TfQXSMDI::RunTarget(QStringLiteral("TfvTabDinam"));
  ASSERT_NE(fvTabDinam, nullptr);
  EXPECT_TRUE(fvTabDinam->isVisible());
  EXPECT_EQ(Modulo->TabDinam->RecordCount(), 2);
  ASSERT_TRUE(Modulo->TabDinam->Locate(QStringLiteral("CODIGO"), QStringLiteral("CORES")));
  EXPECT_EQ(fvTabDinam->GridItens->DataSet(), Modulo->ItensDinam);
  EXPECT_EQ(Modulo->ItensDinam->RecordCount(), 1);

  std::unique_ptr<TfdTabDinam> f(CreateForm<TfdTabDinam>(nullptr));
  f->show();
  EXPECT_EQ(f->Caption(), "CORES - Cores");
  ASSERT_TRUE(f->btnNovoItem->isEnabled());
  FHook = SetModalFormHook([](TForm* F) {
    auto* i = qobject_cast<TfdItensDinam*>(F);
    ASSERT_NE(i, nullptr);
    i->cCODCLIENTE->setFocus();
    QTest::keyClicks(i->cCODCLIENTE, "BRANCO");
    i->cDESCRICAO->setFocus();
    QTest::keyClicks(i->cDESCRICAO, "Branco");
    i->btnOK->click();
  });
  {
    qxui::Script s;
    s.Answer(mrYes);  // confirms OK
    f->btnNovoItem->click();
    s.Clear();
  }
  EXPECT_EQ(Valor(QStringLiteral("SELECT DESCRICAO FROM GCONSIST WHERE CODTABELA = 'CORES' AND CODCLIENTE = 'BRANCO'"))
                .toString(),
            "Branco");

  // a list of purpose 0 offers neither new items nor its own deletion
  ASSERT_TRUE(Modulo->TabDinam->Locate(QStringLiteral("CODIGO"), QStringLiteral("INTERNA")));
  EXPECT_FALSE(f->btnNovoItem->isEnabled());
  EXPECT_FALSE(f->btnExcluir->isEnabled());
  f->close();
}

QX_INSTANTIATE_DB_TEST(TabDinamFormTest);

}  // namespace
