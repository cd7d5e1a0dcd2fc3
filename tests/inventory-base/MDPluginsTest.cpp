#include "MDPlugins.h"
#include <gtest/gtest.h>

namespace {

// A command that receives an event's object may ask for the class its event's family shares.
TEST(PluginEvents, ObjectsKnowTheirFamily)
{
  TPlgBeforePrintMovimento antes;
  TMDPlgImprimeCupomFiscal cupom;
  TPlgMovContrato contrato;
  TPlgCotacaoItemMovimento item;
  TPlgGenerico generico;
  EXPECT_NE(qobject_cast<TPlgListaMovimento*>(&antes), nullptr);
  EXPECT_NE(qobject_cast<TPlgListaMovimento*>(&cupom), nullptr);
  EXPECT_NE(qobject_cast<TPlgMovimento*>(&contrato), nullptr);
  EXPECT_NE(qobject_cast<TPlgItem*>(&item), nullptr);
  EXPECT_EQ(qobject_cast<TPlgMovimento*>(&generico), nullptr);
  EXPECT_EQ(qobject_cast<TPlgItem*>(&contrato), nullptr);
  EXPECT_STREQ(cupom.metaObject()->className(), "TMDPlgImprimeCupomFiscal");
}

}  // namespace
