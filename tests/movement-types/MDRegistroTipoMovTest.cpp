#include "../shell/ShellFixture.h"
#include "MDRegistroTipoMov.h"
#include "MDdmTipoMov.h"
#include "QXSControls.h"
#include <QtCore/QPointer>
#include <QtGui/QAction>

namespace {

class RegistroTipoMov : public Shell {};

// The movement-type module is made at every company selection, for that company, and the
// one of the company left is freed.
TEST_P(RegistroTipoMov, TheModuleIsMadeAgainAtEveryCompanySelection)
{
  SemTroca();
  SegundaColigada(true);
  RegistraTiposMovimento();
  EXPECT_EQ(dmTipoMov(), nullptr);

  When<TfQXSLogin>([](TfQXSLogin* D) { Entra(D, QStringLiteral("mestre"), QStringLiteral("mestre")); });
  When<TfdSelColigada>([](TfdSelColigada* D) { D->btnOK->click(); });
  Frame->ConectaBanco();
  ASSERT_EQ(QXSApplication()->GetCodColigada(), 1);
  QPointer<TdmTipoMov> primeiro = dmTipoMov();
  ASSERT_FALSE(primeiro.isNull());
  EXPECT_EQ(primeiro->objectName(), QStringLiteral("dmTipoMov"));

  When<TfdSelColigada>([](TfdSelColigada* D) {
    D->Grid->selectRow(1);
    D->btnOK->click();
  });
  Frame->Item(QStringLiteral("mnuSelecionarColigada"))->trigger();
  ASSERT_EQ(QXSApplication()->GetCodColigada(), 2);
  EXPECT_TRUE(primeiro.isNull());
  ASSERT_NE(dmTipoMov(), nullptr);
  Exec("INSERT INTO TTMV (CODCOLIGADA, CODTMV) VALUES (1, '2.1.01')");
  Exec("INSERT INTO TTMV (CODCOLIGADA, CODTMV) VALUES (2, '2.1.02')");
  dmTipoMov()->TTMV->Open();
  EXPECT_EQ(dmTipoMov()->TTMV->RecordCount(), 1);
  EXPECT_EQ(dmTipoMov()->TTMV->FieldByName(QStringLiteral("CODTMV"))->AsString(), QStringLiteral("2.1.02"));
}

QX_INSTANTIATE_DB_TEST(RegistroTipoMov);

}  // namespace
