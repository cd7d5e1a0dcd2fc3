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

}  // namespace

QX_INSTANTIATE_DB_TEST(NumSerieJanela);
