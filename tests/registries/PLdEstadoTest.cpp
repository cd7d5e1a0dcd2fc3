#include "GlobaisFixture.h"
#include "PLdEstado.h"
#include "PLvEstado.h"
#include "QXSControls.h"
#include "db/TField.h"
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

using EstadoForm = GlobaisSession;

// A new state's code is typed (in upper case) and a new state is national; an existing
// state keeps its code.
TEST_P(EstadoForm, CodeIsTypedOnlyWhileNew)
{
  TfQXSMDI::RunTarget(QStringLiteral("TfvEstado"));
  ASSERT_NE(fvEstado, nullptr);
  std::unique_ptr<TfdEstado> f(CreateForm<TfdEstado>(nullptr));
  f->show();
  f->btnNovo->click();
  EXPECT_EQ(f->Caption(), "Estado");
  ASSERT_TRUE(f->cCODETD->isEnabled());
  Digita(f->cCODETD, QStringLiteral("zz"));
  Digita(f->cNOME, QStringLiteral("Zona Franca"));
  f->btnSalvar->click();
  ASSERT_EQ(f->GetDataSet()->State(), dsBrowse);
  EXPECT_EQ(Valor(QStringLiteral("SELECT NACIONAL FROM GETD WHERE CODETD = 'ZZ'")).toString(), "S");
  EXPECT_EQ(f->Caption(), "ZZ - Zona Franca");
  EXPECT_FALSE(f->cCODETD->isEnabled());
  Digita(f->cNOME, QStringLiteral("Zona Franca de Manaus"));
  EXPECT_FALSE(f->cCODETD->isEnabled());
  f->btnSalvar->click();
  EXPECT_EQ(Valor(QStringLiteral("SELECT NOME FROM GETD WHERE CODETD = 'ZZ'")).toString(), "Zona Franca de Manaus");
}

// The list names each state's country and its national kind in words, and its search
// starts on the first column it shows.
TEST_P(EstadoForm, ListShowsTheCountryByName)
{
  TfQXSMDI::RunTarget(QStringLiteral("TfvEstado"));
  ASSERT_NE(fvEstado, nullptr);
  QAbstractItemModel* m = fvEstado->Grid->model();
  ASSERT_GE(m->rowCount(), 27);
  ASSERT_EQ(m->headerData(3, Qt::Horizontal).toString(), QStringLiteral("País"));
  for (int linha : {0, m->rowCount() - 1})
    EXPECT_EQ(m->index(linha, 3).data().toString(), QStringLiteral("Brasil")) << linha;
  EXPECT_EQ(fvEstado->eProcurarPor->currentText(), QStringLiteral("Sigla"));
  fvEstado->close();
}

QX_INSTANTIATE_DB_TEST(EstadoForm);

}  // namespace
