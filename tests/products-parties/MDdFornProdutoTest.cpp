// The product's customer/supplier dialog typed as a user: the customers/suppliers offered
// (also company 0's when the financial parameters share them), the row kept with its IRRF
// code, and the complementary page refused while the row is new.
#include "MDdFornProduto.h"
#include "PEuParam.h"
#include "PrdDialogosFixture.h"
#include "QXSLookup.h"
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

namespace {

class FornProduto : public PrdDialogos {
protected:
  void SetUp() override
  {
    PrdDialogos::SetUp();
    FGlobal = ParametrosPecuno()->AceitaCfoGlobal;
  }
  void TearDown() override
  {
    ParametrosPecuno()->AceitaCfoGlobal = FGlobal;
    PrdDialogos::TearDown();
  }

private:
  bool FGlobal = false;
};

TEST_P(FornProduto, ASupplierIsTypedWithItsPriceAndIRRF)
{
  Exec(
      QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC) VALUES (1, 'F01', 'Pedreira "
                     "Alfa', 'Alfa', 2), (0, 'G01', 'Global', 'Global', 2), (2, 'X01', 'Outra', 'Outra', 2)"));
  Exec(QStringLiteral("INSERT INTO FIRRF (CODRECEITA, DESCRICAO) VALUES ('1708', 'Serviços')"));
  QPointer<TfdProduto> f = EditaProduto();
  ASSERT_TRUE(f);
  TdmProduto* m = f->Modulo;
  for (bool global : {false, true}) {
    SCOPED_TRACE(global);
    ParametrosPecuno()->AceitaCfoGlobal = global;
    QStringList oferecidos;
    When<TfdFornProduto>([&](TfdFornProduto* d) {
      Ativa(d);
      for (d->LookCfo->First(); !d->LookCfo->Eof(); d->LookCfo->Next())
        oferecidos << d->LookCfo->FieldByName(QStringLiteral("CODCFO"))->AsString();
      Clica(d->btnCancel);
    });
    EXPECT_FALSE(AbreFornProduto(m, true));
    EXPECT_EQ(oferecidos.join(u','), global ? QStringLiteral("F01,G01") : QStringLiteral("F01"));
  }
  EXPECT_TRUE(m->qPrdCfo->IsEmpty());

  int pagina = -1;
  When<TfdFornProduto>([&](TfdFornProduto* d) {
    Ativa(d);
    Base->Answer(mrOk, QStringLiteral("É necessário salvar o registro antes de cadastrar informações complementares."));
    d->PageCtrl->setCurrentWidget(d->tsComplementares);
    pagina = d->PageCtrl->currentIndex();
    Digita(d->cCODCFO, QStringLiteral("F01"));
    Digita(d->cCODNOFORN, QStringLiteral("ALF-9"));
    Digita(d->cVALOR, QStringLiteral("12,5"));
    Digita(d->cCODIGOIRRF, QStringLiteral("1708"));
    Digita(d->cDEDUCAOIRRF, QStringLiteral("3"));
    Clica(d->btnOk);
  });
  EXPECT_TRUE(AbreFornProduto(m, true));
  EXPECT_EQ(pagina, 0);
  SalvaProduto(f);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDPRD, CODCOLCFO, CODCFO, CODNOFORN, ATIVO, CODIGOIRRF FROM TPRDCFO")),
            QStringLiteral("101,1,F01,ALF-9,1,1708"));
  EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT VALOR FROM TPRDCFO")).toDouble(), 12.5);
  EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT DEDUCAOIRRF FROM TPRDCFO")).toDouble(), 3);
}

QX_INSTANTIATE_DB_TEST(FornProduto);

}  // namespace
