#include "CadastrosMenuFixture.h"
#include "LookupTyping.h"
#include "MDdTipoCF.h"
#include "MDvTipoCF.h"
#include "PEmBmp.h"
#include "PEuParam.h"
#include "PEvTipoCF.h"
#include "QXSControls.h"
#include "QXSLookupSearch.h"
#include "UiScript.h"
#include <QtWidgets/QLabel>
#include <QtGui/QImage>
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

// With shared types accepted the list holds the company's types and the shared ones, each
// with its own picture; "Global" can be ticked on a new type, and untying it gives the type
// back to the company. The segment is found by its description too, and a description
// that names none says so and leaves the segment empty.
TEST_P(TiposCFMenu, SharedTypesAreListedWithTheirPictureAndSavedAtCompanyZero)
{
  struct Volta {
    bool Global = ParametrosPecuno()->AceitaCfoGlobal;
    ~Volta() { ParametrosPecuno()->AceitaCfoGlobal = Global; }
  } volta;
  ParametrosPecuno()->AceitaCfoGlobal = true;
  auto* lista = Abre<TfvTipoCFExt>("mnuTcf");
  ASSERT_NE(lista, nullptr);
  TDataSet* d = lista->GetDataSet();
  QStringList linhas;
  for (d->First(); !d->Eof(); d->Next())
    linhas << d->FieldByName(QStringLiteral("CODTCF"))->AsString() + u'=' +
                  d->FieldByName(QStringLiteral("Icone"))->AsString();
  EXPECT_EQ(linhas, (QStringList{"GLOB=1", "ATAC=0"}));
  ASSERT_EQ(lista->Grid->Columns(0)->FieldName, "Icone");
  // the picture of each row, two pixels right of and below the cell's corner
  lista->Grid->viewport()->repaint();
  const QImage tela = lista->Grid->viewport()->grab().toImage();
  ASSERT_NE(PecunoBitmaps(), nullptr);
  for (int r = 0; r < 2; ++r) {
    const QImage figura = PecunoBitmaps()->Imagem(r == 0 ? "bmpTcfGlob" : "bmpTcf")->toImage();
    const QPoint canto = lista->Grid->visualRect(lista->Grid->model()->index(r, 0)).topLeft() + QPoint(2, 2);
    for (const QPoint p : {QPoint(13, 3), QPoint(3, 12)})
      EXPECT_EQ(tela.pixelColor(canto + p), figura.pixelColor(p)) << r << " " << p.x() << "," << p.y();
  }

  const struct {
    const char* Codigo;
    int Cliques;
    int Coligada;
  } casos[] = {{"COMUM", 1, 0}, {"PROPRIO", 2, 1}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Codigo);
    TfdTipoCFExt* f = Clica<TfdTipoCFExt>(lista, "btnNovo");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->chkGlobal->isEnabled());
    Digita(f->cCODTCF, QString::fromLatin1(c.Codigo));
    Digita(f->cDESCRICAO, QStringLiteral("Tipo ") + QString::fromLatin1(c.Codigo));
    {
      qxui::Script s;
      s.Answer(mrOk, QStringLiteral("Registro nao existente"));
      TypeIntoSearch(f->cDESCSEGM, QStringLiteral("Pedreiras"));
      EXPECT_EQ(s.Pending(), 0);
    }
    EXPECT_TRUE(f->GetDataSet()->FieldByName(QStringLiteral("CODSEGM"))->IsNull());
    TypeIntoSearch(f->cDESCSEGM, QStringLiteral("Marmor"));
    EXPECT_EQ(f->cCODSEGM->Text(), "MARM");
    for (int i = 0; i < c.Cliques; ++i)
      f->chkGlobal->click();
    Salva(f);
    EXPECT_EQ(Valor(QStringLiteral("SELECT CODSEGM FROM FTCF WHERE CODCOLIGADA = %1 AND CODTCF = '%2'")
                        .arg(c.Coligada)
                        .arg(QString::fromLatin1(c.Codigo)))
                  .toString(),
              "MARM");
    if (fdTipoCFExt)
      fdTipoCFExt->Close();
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FTCF").toInt(), 5);
}

QX_INSTANTIATE_DB_TEST(TiposCFMenu);

}  // namespace
