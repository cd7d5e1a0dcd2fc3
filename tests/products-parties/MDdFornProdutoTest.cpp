// The product's customer/supplier dialog typed as a user: the customers/suppliers offered
// (also company 0's when the financial parameters share them), the row kept with its IRRF
// code, the complementary page refused while the row is new, and its values kept with the
// dialog and written with the product.
#include "MDdFornProduto.h"
#include "NovoCampoCompl.h"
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

// A supplier the product has: a complementary value typed on its page is kept when the
// dialog is confirmed (and shown again), dropped when it is cancelled, and written with
// the product's save.
TEST_P(FornProduto, ComplementaryValuesAreKeptWithTheDialogAndSavedWithTheProduct)
{
  NovoCampoCompl(QStringLiteral("T"), QStringLiteral("TPRDCFOCOMPL"),
                 {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDPRD"), QStringLiteral("CODCOLCFO"),
                  QStringLiteral("CODCFO")},
                 QStringLiteral("CERTIFICADO"), QStringLiteral("Certificado de origem"), tcAlfanumerico);
  Exec(
      QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC) VALUES (1, 'F01', 'Pedreira "
                     "Alfa', 'Alfa', 2)"));
  QPointer<TfdProduto> f = EditaProduto();
  ASSERT_TRUE(f);
  TdmProduto* m = f->Modulo;
  When<TfdFornProduto>([&](TfdFornProduto* d) {
    Ativa(d);
    Digita(d->cCODCFO, QStringLiteral("F01"));
    Clica(d->btnOk);
  });
  ASSERT_TRUE(AbreFornProduto(m, true));
  SalvaProduto(f);
  ASSERT_EQ(Linhas(QStringLiteral("SELECT CODCFO FROM TPRDCFO WHERE IDPRD = 101")), QStringLiteral("F01"));

  // typed, confirmed, typed again and cancelled; Valor is what the page shows on opening
  const auto pagina = [&](const QString& Digitado, bool Confirma, QString& Mostrado) {
    When<TfdFornProduto>([&, Digitado, Confirma](TfdFornProduto* d) {
      Ativa(d);
      d->PageCtrl->setCurrentWidget(d->tsComplementares);
      EXPECT_EQ(d->PageCtrl->currentWidget(), d->tsComplementares);
      TDataSet* c = d->dsCompl->DataSet();
      ASSERT_TRUE(c && c->Locate(QStringLiteral("FIELDNAME"), QStringLiteral("CERTIFICADO")));
      EXPECT_EQ(c->FieldByName(QStringLiteral("FIELDNAMELONG"))->AsString(), QStringLiteral("Certificado de origem"));
      Mostrado = d->cValorCompl->text();
      Digita(d->cValorCompl, Digitado);
      Clica(Confirma ? d->btnOk : d->btnCancel);
    });
    return AbreFornProduto(m, false);
  };
  QString mostrado;
  EXPECT_TRUE(pagina(QStringLiteral("CO-123"), true, mostrado));
  EXPECT_EQ(mostrado, QString());
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TPRDCFOCOMPL")).toInt(), 0);
  EXPECT_FALSE(pagina(QStringLiteral("CO-999"), false, mostrado));
  EXPECT_EQ(mostrado, QStringLiteral("CO-123"));
  SalvaProduto(f);
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDPRD, CODCOLCFO, CODCFO, CERTIFICADO FROM TPRDCFOCOMPL")),
            QStringLiteral("101,1,F01,CO-123"));
  // read back from the table; a change updates the row
  EXPECT_TRUE(pagina(QStringLiteral("CO-456"), true, mostrado));
  EXPECT_EQ(mostrado, QStringLiteral("CO-123"));
  SalvaProduto(f);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDPRD, CODCOLCFO, CODCFO, CERTIFICADO FROM TPRDCFOCOMPL")),
            QStringLiteral("101,1,F01,CO-456"));
}

QX_INSTANTIATE_DB_TEST(FornProduto);

}  // namespace
