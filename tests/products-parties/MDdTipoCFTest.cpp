#include "CadastrosMenuFixture.h"
#include "LookupTyping.h"
#include "MDdTipoCF.h"
#include "MDvTipoCF.h"
#include "PEuParam.h"
#include "QXSControls.h"
#include "QXSLookupSearch.h"
#include "UiScript.h"
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <gtest/gtest.h>

namespace {

class TiposCFMenu : public CadastrosMenu {
protected:
  void SetUp() override
  {
    CadastrosMenu::SetUp();
    Exec(QStringLiteral("INSERT INTO TSEGMENTO (CODSEGM, DESCRICAO) VALUES ('MARM', 'Marmorarias')"));
    Exec(
        QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (3, 'Outra', '3', "
                       "'Outra')"));
    Exec(
        QStringLiteral("INSERT INTO FTCF (CODCOLIGADA, CODTCF, DESCRICAO) VALUES (1, 'ATAC', 'Atacado'), "
                       "(0, 'GLOB', 'Compartilhado'), (3, 'OUTRO', 'De outra coligada')"));
  }
  void Salva(TfdTipoCF* F)
  {
    qxui::Script s;
    if (UsuarioAtual.ConfirmaBtnOk)
      s.Answer(mrYes);
    F->btnOK->click();
    QCoreApplication::processEvents();
  }
};

// The types are reached from Cadastros > Tabelas Auxiliares; a type typed with its segment
// is saved for the company, and its code can no longer be edited. Without shared types only
// the company's types are listed and "Global" stays off.
TEST_P(TiposCFMenu, ATypeIsSavedWithItsSegment)
{
  ASSERT_FALSE(ParametrosPecuno()->AceitaCfoGlobal);
  QAction* aux = Frame->Item(QStringLiteral("mnuTabAux"));
  ASSERT_NE(aux, nullptr);
  EXPECT_TRUE(aux->isVisible());
  auto* lista = Abre<TfvTipoCFExt>("mnuTcf");
  ASSERT_NE(lista, nullptr);
  EXPECT_TRUE(lista->windowTitle().startsWith("Tipos de Cliente/Fornecedor")) << lista->windowTitle().toStdString();
  TDataSet* d = lista->GetDataSet();
  QStringList codigos;
  for (d->First(); !d->Eof(); d->Next())
    codigos << d->FieldByName(QStringLiteral("CODTCF"))->AsString();
  EXPECT_EQ(codigos, QStringList{"ATAC"});

  TfdTipoCFExt* f = Clica<TfdTipoCFExt>(lista, "btnNovo");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->cCODTCF->isEnabled());
  EXPECT_FALSE(f->chkGlobal->isEnabled());
  Digita(f->cCODTCF, QStringLiteral("VAREJO"));
  Digita(f->cDESCRICAO, QStringLiteral("Varejo de chapas"));
  TypeIntoSearch(f->cCODSEGM, QStringLiteral("MARM"));
  Salva(f);
  EXPECT_EQ(Valor("SELECT DESCRICAO || '/' || CODSEGM FROM FTCF WHERE CODCOLIGADA = 1 AND CODTCF = 'VAREJO'").toString(),
            "Varejo de chapas/MARM");

  ASSERT_TRUE(d->Locate(QStringLiteral("CODTCF"), QStringLiteral("VAREJO")));
  TfdTipoCFExt* e = Clica<TfdTipoCFExt>(lista, "btnEditar");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->windowTitle(), "Tipo de Cliente/Fornecedor : VAREJO - Varejo de chapas");
  EXPECT_FALSE(e->cCODTCF->isEnabled());
  EXPECT_FALSE(e->lCODTCF->isEnabled());
}

QX_INSTANTIATE_DB_TEST(TiposCFMenu);

}  // namespace
