#include "GlobaisFixture.h"
#include "PLdGrupoDoc.h"
#include "PLmPlenorb.h"
#include "PLvGrupoDoc.h"
#include "QXSControls.h"
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

class GrupoDocForm : public GlobaisSession {};

// The groups open from their command; a group typed into the edit form is saved and
// the form's caption shows it; a second group with the same id is refused.
TEST_P(GrupoDocForm, TheUserAddsAGroup)
{
  TdmPlenorb plenorb;
  Exec(QStringLiteral("INSERT INTO RGRUPO (GRUPORELAT, DESCRICAO) VALUES (1, 'Vendas')"));
  TfQXSMDI::RunTarget(QStringLiteral("TfvGrupoDoc"));
  ASSERT_NE(fvGrupoDoc, nullptr);
  EXPECT_TRUE(fvGrupoDoc->windowTitle().startsWith("Grupos de Relatórios / Planilhas"));

  std::unique_ptr<TfdGrupoDoc> d(CreateForm<TfdGrupoDoc>(nullptr));
  d->show();
  d->btnNovo->click();
  Digita(d->cGRUPORELAT, QStringLiteral("7"));
  Digita(d->cDESCRICAO, QStringLiteral("Estoque de chapas"));
  d->btnSalvar->click();
  EXPECT_EQ(Valor(QStringLiteral("SELECT DESCRICAO FROM RGRUPO WHERE GRUPORELAT = 7")).toString(), "Estoque de chapas");
  EXPECT_TRUE(d->windowTitle().contains("7 - Estoque de chapas")) << d->windowTitle().toStdString();

  d->btnNovo->click();
  Digita(d->cGRUPORELAT, QStringLiteral("1"));
  Digita(d->cDESCRICAO, QStringLiteral("Repetido"));
  {
    qxui::Script s;
    s.Answer(mrOk);
    d->btnSalvar->click();
  }
  d->GetDataSet()->Cancel();
  EXPECT_EQ(Valor(QStringLiteral("SELECT DESCRICAO FROM RGRUPO WHERE GRUPORELAT = 1")).toString(), "Vendas");
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM RGRUPO")).toInt(), 2);
}

QX_INSTANTIATE_DB_TEST(GrupoDocForm);

}  // namespace
