/*
 * Checks that choosing another company in the main window replaces the customer/supplier module
 * instead of refilling it, by comparing the codes listed through dmCFOExt() before and after a
 * scripted selection.
 */
#include "CadastrosMenuFixture.h"
#include "PEmCfoExt.h"
#include "QXSControls.h"
#include "SelColigada.h"
#include "db/TField.h"

namespace {

using CfoExtMenu = CadastrosMenu;

QStringList CfoExtMenuCodigos(TdmCFOExt* Dm)
{
  QStringList r;
  TDataSet* c = Dm->CliFor;
  c->Open();
  for (c->First(); !c->Eof(); c->Next())
    r << c->FieldByName(QStringLiteral("CODCFO"))->AsString();
  return r;
}

// Every company selection makes the customer/supplier module again, prepared for the
// company chosen.
TEST_P(CfoExtMenu, EveryCompanySelectionMakesThePreparedModule)
{
  SegundaColigada(true);
  Exec(QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (1, 'LOC01', 'Local', 1)"));
  Exec(QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (2, 'OUT01', 'Outra', 2)"));
  // QPointer turns null when its object is destroyed, which is how the test sees that the first
  // module is gone.
  QPointer<TdmCFOExt> primeiro = dmCFOExt();
  ASSERT_TRUE(primeiro);
  EXPECT_EQ(CfoExtMenuCodigos(primeiro), QStringList{"LOC01"});
  // Registered before the click, since the dialog is answered during it. The loop selects rows
  // until company 2 is current or the rows run out.
  When<TfdSelColigada>([](TfdSelColigada* D) {
    for (int i = 0; D->CodColigadaAtual() != 2 && i < D->Grid->model()->rowCount(); ++i)
      D->Grid->selectRow(i);
    emit D->Grid->doubleClicked(D->Grid->currentIndex());
  });
  Frame->mnuSelecionarColigadaClick();
  ASSERT_EQ(QXSApplication()->GetCodColigada(), 2);
  EXPECT_TRUE(primeiro.isNull());
  ASSERT_TRUE(dmCFOExt());
  EXPECT_EQ(CfoExtMenuCodigos(dmCFOExt()), QStringList{"OUT01"});
}

QX_INSTANTIATE_DB_TEST(CfoExtMenu);

}  // namespace
