// The product's similar-product, responsible-staff and stock-data dialogs typed as a user
// from their panels, the rows written by the product's save.
#include "MDdPRDSimilar.h"
#include "MDdPrdFunc.h"
#include "MDdPrdLocInfo.h"
#include "PrdDialogosFixture.h"
#include "QXSLookup.h"
#include <QtWidgets/QPushButton>

namespace {

using PrdDetalhe = PrdDialogos;

// A similar product typed by its code shows its name and is kept as a substitute; the
// product's own code is refused with its message.
TEST_P(PrdDetalhe, ASimilarProductIsTypedByItsCode)
{
  Produto(102, "01.002", "Chapa Ocre");
  QPointer<TfdProduto> f = EditaProduto();
  ASSERT_TRUE(f);
  TdmProduto* m = f->Modulo;
  TQXSViewPanel* painel =
      Painel(m->qPRDSimilar, [this, m](TFormReference& R, TFormClass& C) { LigaPRDSimilar(Frame, m, R, C); });
  QString nome;
  When<TfdPRDSimilar>([&](TfdPRDSimilar* d) {
    Ativa(d);
    Base->Answer(mrOk, QStringLiteral("O código não pode ser o mesmo."));
    Digita(d->cCODIGOPRD, QStringLiteral("01.001"));
    Digita(d->cCODIGOPRD, QStringLiteral("01.002"));
    nome = d->cNOMEFANTASIA->text();
    d->cTIPOSIMILAR->Button(1)->click();
    Clica(d->btnOk);
  });
  painel->NewClick();
  EXPECT_EQ(nome, QStringLiteral("Chapa Ocre"));
  SalvaProduto(f);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, IDPRD, IDPRDSIMILAR, TIPOSIMILAR FROM TPRDSIMILAR")),
            QStringLiteral("1,101,102,1"));
}

// A staff member chosen by code shows name and kind; the commission typed is kept.
TEST_P(PrdDetalhe, AResponsibleStaffMemberIsChosen)
{
  Exec(
      QStringLiteral("INSERT INTO TVEN (CODCOLIGADA, CODVEN, NOME, VENDECOMPRA) VALUES (1, 'V01', 'Rita', 2), (2, "
                     "'V09', 'Outra', 0)"));
  QPointer<TfdProduto> f = EditaProduto();
  ASSERT_TRUE(f);
  TdmProduto* m = f->Modulo;
  TQXSViewPanel* painel =
      Painel(m->qPrdVen, [this, m](TFormReference& R, TFormClass& C) { LigaPrdFunc(Frame, m, R, C); });
  QString nome;
  int tipo = -1, oferecidos = 0;
  When<TfdPrdFunc>([&](TfdPrdFunc* d) {
    Ativa(d);
    oferecidos = d->LookVendedor->RecordCount();
    Digita(d->cCODVEN, QStringLiteral("V01"));
    nome = d->cNOME->text();
    tipo = d->cVENDECOMPRA->ItemIndex();
    Digita(d->cCOMISSAO, QStringLiteral("5"));
    Clica(d->btnOk);
  });
  painel->NewClick();
  EXPECT_EQ(oferecidos, 1);
  EXPECT_EQ(nome, QStringLiteral("Rita"));
  EXPECT_EQ(tipo, 2);
  SalvaProduto(f);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, IDPRD, CODVEN FROM TPRDVEN")), QStringLiteral("1,101,V01"));
  EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT COMISSAO FROM TPRDVEN")).toDouble(), 5);
}

// The level of the stock data decides the keys shown; with level 3 the locations offered
// are those of the chosen branch. The row typed is written with the product.
TEST_P(PrdDetalhe, StockDataFollowTheLevelAndTheBranch)
{
  Exec(
      QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOMEFANTASIA, NOME) SELECT 1, 2, 'Filial Sul', "
                     "'Filial Sul' WHERE NOT EXISTS (SELECT 1 FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 2)"));
  Exec(
      QStringLiteral("INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01', 'Pátio'), (1, 2, "
                     "'02', 'Galpão'), (1, 2, '03', 'Serraria')"));
  QPointer<TfdProduto> f = EditaProduto();
  ASSERT_TRUE(f);
  TdmProduto* m = f->Modulo;
  TQXSViewPanel* painel =
      Painel(m->qPrdLocInfo, [this, m](TFormReference& R, TFormClass& C) { LigaPrdLocInfo(Frame, m, R, C); });
  const struct {
    int Nivel;
    bool Filial, Local;
  } niveis[] = {{1, false, false}, {2, true, false}, {3, true, true}};
  for (const auto& n : niveis) {
    SCOPED_TRACE(n.Nivel);
    Parametro("NIVELLOCINFO", n.Nivel);
    bool filial = false, local = false;
    When<TfdPrdLocInfo>([&](TfdPrdLocInfo* d) {
      Ativa(d);
      filial = d->pnlFilial->isVisibleTo(d);
      local = d->pnlLocal->isVisibleTo(d);
      Clica(d->btnCancel);
    });
    painel->NewClick();
    EXPECT_EQ(filial, n.Filial);
    EXPECT_EQ(local, n.Local);
  }
  QStringList locais;
  When<TfdPrdLocInfo>([&](TfdPrdLocInfo* d) {
    Ativa(d);
    Digita(d->cCODFILIAL, QStringLiteral("2"));
    for (d->LookLocal->First(); !d->LookLocal->Eof(); d->LookLocal->Next())
      locais << d->LookLocal->FieldByName(QStringLiteral("CODLOC"))->AsString();
    Digita(d->cCODLOC, QStringLiteral("03"));
    Digita(d->cSALDFISMIN, QStringLiteral("10"));
    Digita(d->cSALDOFISMAX, QStringLiteral("80"));
    Clica(d->btnOk);
  });
  painel->NewClick();
  EXPECT_EQ(locais.join(u','), QStringLiteral("02,03"));
  SalvaProduto(f);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDPRD, CODFILIAL, CODLOC, SALDFISMIN, SALDOFISMAX FROM TPRDLOCINFO")),
            QStringLiteral("101,2,03,10,80"));
}

QX_INSTANTIATE_DB_TEST(PrdDetalhe);

}  // namespace
