// The serial numbers of a product as a user keeps them from its form: a number typed into
// "Números de Série" and saved, the same number refused, a moved number kept from deletion.
#include "ProdutoJanelasFixture.h"
#include "MDdNumSerie.h"
#include "MDdmNumSerie.h"
#include "QXSViewTools.h"
#include "UiScript.h"

namespace {

class NumSerieJanela : public ProdutoJanelas {
protected:
  void SetUp() override
  {
    ProdutoJanelas::SetUp();
    RegistraNumSeries();
    Produto(2, "02", "Chapa numerada");
    Exec(QStringLiteral("UPDATE TPRD SET USANUMSERIE = 1, MASCARANUMSERIE = '###' WHERE IDPRD = 2"));
  }
  void TearDown() override
  {
    ProdutoJanelas::TearDown();
    SetServicoNumSerie(nullptr);
  }
  // A new number typed into the serial-number form opened from the product form's page.
  void NovoNumero(TfdProduto* F, const QString& Numero, bool Fecha)
  {
    Clica(F->btnVisualizarNumSerie);
    When<TfdNumSerie>([Numero, Fecha](TfdNumSerie* D) {
      Digita(D->cNUMSERIE, Numero);
      QTest::mouseClick(D->btnOK, Qt::LeftButton);
      QCoreApplication::processEvents();
      if (Fecha && D->isVisible()) {
        D->GetDataSet()->Cancel();
        D->SetModalResult(mrCancel);
      }
    });
    Clica(F->NumSeries.Painel->ButtonNew->Button());
    RegistryWindows::Fecha();
  }
};

TEST_P(NumSerieJanela, NumbersKeptFromTheProductForm)
{
  QPointer<TfvProduto> lista = AbreLista();
  ASSERT_TRUE(lista);
  Clica(lista->btnEditar);
  QPointer<TfdProduto> f = fdProduto;
  ASSERT_TRUE(f);
  ASSERT_EQ(f->cCODIGOPRD->text(), QStringLiteral("02"));
  f->PageCtrl->setCurrentWidget(f->tsNumSerie);
  Clica(f->btnVisualizarNumSerie);
  ASSERT_TRUE(f->NumSeries.Painel->ButtonNew->Enabled());

  NovoNumero(f, QStringLiteral("007"), true);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT NUMSERIE, CODSISTEMA, SALDOFISICO2 FROM TNUMSERIE WHERE IDPRD = 2")),
            QStringLiteral("007,T,0"));
  EXPECT_EQ(Texto(QStringLiteral("SELECT ULTIMONUMSERIE FROM TNUMSERIEPRD WHERE IDPRD = 2")), QStringLiteral("007"));
  // the product form's grid still lists the numbers, the new one with them
  TDataSet* grade = f->NumSeries.Fonte->DataSet();
  ASSERT_TRUE(grade && grade->Active());
  EXPECT_TRUE(grade->Locate(QStringLiteral("NUMSERIE"), QStringLiteral("007"), {}));

  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Número de série 007 já existe!"));
    NovoNumero(f, QStringLiteral("007"), true);
  }
  EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM TNUMSERIE")), QStringLiteral("1"));

  // a moved number stays
  Exec(
      QStringLiteral("INSERT INTO TITMNUMSERIEPRD (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMSERIE, IDPRD) VALUES (1, 5, 1, "
                     "'007', 2)"));
  Clica(f->btnVisualizarNumSerie);
  {
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma exclusão ?"));
    s.Answer(mrOk, QStringLiteral("Existem movimentos com itens relacionados ao número de série 007. Não foi "
                                  "possível removê-lo."));
    Clica(f->NumSeries.Painel->ButtonDelete->Button());
  }
  EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM TNUMSERIE")), QStringLiteral("1"));
  f->close();
  QCoreApplication::processEvents();
}

// The number is typed under the product's mask: characters the mask refuses do not go in,
// separators go in by themselves, an incomplete number is refused with the mask and nothing
// is stored; a complete one is saved as typed.
TEST_P(NumSerieJanela, NumberTypedUnderTheProductsMask)
{
  Exec(QStringLiteral("UPDATE TPRD SET MASCARANUMSERIE = 'LL-##' WHERE IDPRD = 2"));
  QPointer<TfvProduto> lista = AbreLista();
  ASSERT_TRUE(lista);
  Clica(lista->btnEditar);
  QPointer<TfdProduto> f = fdProduto;
  ASSERT_TRUE(f);
  f->PageCtrl->setCurrentWidget(f->tsNumSerie);
  Clica(f->btnVisualizarNumSerie);
  QStringList vistos;
  auto novo = [&](const QString& Digitado) {
    When<TfdNumSerie>([&, Digitado](TfdNumSerie* D) {
      EXPECT_EQ(D->cNUMSERIE->GetMascara(), QStringLiteral("LL-##"));
      D->cNUMSERIE->setFocus();
      QTest::keyClicks(D->cNUMSERIE, Digitado);
      vistos << D->cNUMSERIE->text();
      QTest::mouseClick(D->btnOK, Qt::LeftButton);
      QCoreApplication::processEvents();
      if (D->isVisible()) {
        D->GetDataSet()->Cancel();
        D->SetModalResult(mrCancel);
      }
    });
    Clica(f->NumSeries.Painel->ButtonNew->Button());
    RegistryWindows::Fecha();
  };
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Os valores digitados não obedecem à máscara LL-##!"));
    novo(QStringLiteral("a1b2"));
    EXPECT_EQ(s.Pending(), 0);
  }
  EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM TNUMSERIE")), QStringLiteral("0"));
  novo(QStringLiteral("ab1234"));
  EXPECT_EQ(vistos, QStringList({QStringLiteral("AB-2"), QStringLiteral("AB-12")}));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT NUMSERIE FROM TNUMSERIE WHERE IDPRD = 2")), QStringLiteral("AB-12"));
  f->close();
  QCoreApplication::processEvents();
}

}  // namespace

QX_INSTANTIATE_DB_TEST(NumSerieJanela);
