/*
 * Drives two registry lists and their edit forms with simulated clicks and keys, then checks what
 * reached the database. The fixture prepares rows, the data module and the menu targets, and
 * replaces two global settings that TearDown puts back. Each test opens a list through its menu
 * target, adds a record in a separately created edit form, and looks at both the stored row and
 * the data sets shared through dmPortugal.
 */
#include "CampoComplFixture.h"
#include "Filial.h"
#include "PLvPortugal.h"
#include "QXSApplication.h"
#include "QXSControls.h"
#include "QXSData.h"
#include "QXSLookup.h"
#include "QXSMDI.h"
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// The two registries opened from their menu commands; a municipality of Lisbon.
class PortugalFormTest : public RegistrosSession {
protected:
  void SetUp() override
  {
    RegistrosSession::SetUp();
    Exec(
        "CREATE TABLE IF NOT EXISTS GMUNICIPIO (CODMUNICIPIO VARCHAR(20) NOT NULL, CODETDMUNICIPIO VARCHAR(2) NOT "
        "NULL, NOMEMUNICIPIO VARCHAR(60), PRIMARY KEY (CODMUNICIPIO, CODETDMUNICIPIO))");
    Exec("INSERT INTO GMUNICIPIO (CODMUNICIPIO, CODETDMUNICIPIO, NOMEMUNICIPIO) VALUES ('1106', 'LX', 'Lisboa')");
    Exec("INSERT INTO GCODIGOPOSTALPT (CODIGO, DESCRICAO) VALUES ('1000-001', 'Lisboa')");
    Dm = std::make_unique<TdmQXSData>();
    RegistraLocalizacaoPT();
    // The rights function is a global, so it is saved before being replaced by one that grants
    // every request.
    FDireitos = UserRightProc;
    UserRightProc = [](int, int) { return true; };
    FConfirma = UsuarioAtual.ConfirmaBtnOk;
    UsuarioAtual.ConfirmaBtnOk = false;
  }
  void TearDown() override
  {
    // The forms go before the data module created in SetUp. Deleting a null pointer does nothing,
    // so a list that was not opened needs no check.
    delete fvFreguesia;
    delete fvCodigoPostal;
    Dm.reset();
    UserRightProc = FDireitos;
    UsuarioAtual.ConfirmaBtnOk = FConfirma;
    for (const char* t : {"TfvFreguesia", "TfvCodigoPostal"})
      UnregisterMenuTarget(QString::fromLatin1(t));
    RegistrosSession::TearDown();
  }
  std::unique_ptr<TdmQXSData> Dm;
  decltype(UserRightProc) FDireitos;
  bool FConfirma = false;
};

// A parish typed into its edit form with its municipality chosen from the list is saved
// with the municipality's pair; the shared module lives while a form uses it.
TEST_P(PortugalFormTest, UserAddsAParishInAMunicipality)
{
  TfQXSMDI::RunTarget(QStringLiteral("TfvFreguesia"));
  ASSERT_NE(fvFreguesia, nullptr);
  EXPECT_TRUE(fvFreguesia->isVisible());
  ASSERT_NE(dmPortugal, nullptr);
  EXPECT_TRUE(dmPortugal->Freguesia->Active());

  std::unique_ptr<TfdFreguesia> f(CreateForm<TfdFreguesia>(nullptr));
  f->show();
  EXPECT_GE(f->width(), f->minimumSizeHint().width());
  EXPECT_EQ(f->Caption(), "Freguesia");
  EXPECT_TRUE(f->LookMunicipio->Active());
  f->btnNovo->click();
  f->cCODIGO->setFocus();
  QTest::keyClicks(f->cCODIGO, "110601");
  f->cDESCRICAO->setFocus();
  QTest::keyClicks(f->cDESCRICAO, "Ajuda");
  f->cMUNICIPIO->setFocus();
  // One municipality was inserted, so a single Down selects 1106 of LX; the two queries after
  // saving check that both halves of its key were stored.
  QTest::keyClick(f->cMUNICIPIO, Qt::Key_Down);
  {
    qxui::Script s;
    f->btnSalvar->click();
  }
  EXPECT_EQ(Valor("SELECT DESCRICAO FROM GFREGUESIAPT WHERE CODIGO = '110601'").toString(), "Ajuda");
  EXPECT_EQ(Valor("SELECT CODMUNICIPIO FROM GFREGUESIAPT WHERE CODIGO = '110601'").toString(), "1106");
  EXPECT_EQ(Valor("SELECT CODETDMUNICIPIO FROM GFREGUESIAPT WHERE CODIGO = '110601'").toString(), "LX");
  // the list reopened on the row saved
  EXPECT_EQ(dmPortugal->Freguesia->FieldByName("CODIGO")->AsString().trimmed(), "110601");
  // Destroying the edit form must not take the shared module with it, because the list opened from
  // the menu still uses it.
  f.reset();
  EXPECT_FALSE(f);
  EXPECT_NE(dmPortugal, nullptr);
}

// The list starts with the one code inserted by SetUp. After the edit form saves another, its data
// set must hold two records without the test reopening it.
TEST_P(PortugalFormTest, PostalCodesListAndEdit)
{
  TfQXSMDI::RunTarget(QStringLiteral("TfvCodigoPostal"));
  ASSERT_NE(fvCodigoPostal, nullptr);
  EXPECT_TRUE(fvCodigoPostal->Caption().startsWith("Código Postal")) << qPrintable(fvCodigoPostal->Caption());
  EXPECT_EQ(dmPortugal->CodigoPostal->RecordCount(), 1);
  std::unique_ptr<TfdCodigoPostal> f(CreateForm<TfdCodigoPostal>(nullptr));
  f->show();
  f->btnNovo->click();
  f->cCODIGO->setFocus();
  QTest::keyClicks(f->cCODIGO, "4000-001");
  f->cDESCRICAO->setFocus();
  QTest::keyClicks(f->cDESCRICAO, "Porto");
  {
    qxui::Script s;
    f->btnSalvar->click();
  }
  EXPECT_EQ(Valor("SELECT DESCRICAO FROM GCODIGOPOSTALPT WHERE CODIGO = '4000-001'").toString(), "Porto");
  EXPECT_EQ(dmPortugal->CodigoPostal->RecordCount(), 2);
}

QX_INSTANTIATE_DB_TEST(PortugalFormTest);

}  // namespace
