// The module-global data module made at the company selection.
#include "MovimentoMenuFixture.h"
#include "MDmGlobal.h"
#include "QXSMidas.h"

namespace {

using ModuloGlobal = MovimentoMenu;

// Made with the company's modules: always the ten balances, "1" to "10", named by the
// general parameters (empty names included); opened again, no row is doubled.
TEST_P(ModuloGlobal, TenBalancesOpenedTwice)
{
  TdmMDGlobal* dm = dmMDGlobal();
  ASSERT_TRUE(dm);
  for (int vez = 0; vez < 2; ++vez) {
    if (vez == 1) {
      dm->LookSaldos->Close();
      dm->LookSaldos->Open();
    }
    QStringList codigos;
    TDataSet* d = dm->LookSaldos;
    for (d->First(); !d->Eof(); d->Next())
      codigos << d->FieldByName(QStringLiteral("CODIGO"))->AsString();
    EXPECT_EQ(codigos, QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"})) << vez;
  }
  EXPECT_EQ(dm->LookSaldos->FieldByName(QStringLiteral("DESCRICAO"))->DisplayLabel, QStringLiteral("Descrição"));
}

QX_INSTANTIATE_DB_TEST(ModuloGlobal);

}  // namespace
