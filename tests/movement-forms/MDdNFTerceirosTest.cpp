// "NF Terceiros" of the header form: shown for types that register invoices of others; a row
// typed into "Notas Fiscais de Terceiros" stays with the movement until it is saved, a bad
// taxpayer number is refused with its message.
#include "MovimentoMenuFixture.h"
#include "LookupTyping.h"
#include "MDdMovimento.h"
#include "MDdNFTerceiros.h"
#include "MDmMovimento.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "QXSViewTools.h"
#include "RowsText.h"
#include <QtWidgets/QTabWidget>

namespace {

class NFTerceiros : public MovimentoMenu {
protected:
  void SetUp() override
  {
    MovimentoMenu::SetUp();
    for (const char* sql : {
             "UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, EXCLUIR = 1 WHERE CODCOLIGADA = 1",
             "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'C001', "
             "'Marmoraria Sul', 'Marmoraria Sul', 1, 1)",
             "INSERT INTO FTDO (CODCOLIGADA, CODTDO, DESCRICAO) VALUES (1, 'NFE', 'Nota Fiscal Eletrônica')",
         })
      Exec(QString::fromUtf8(sql));
    Movimento(10, "2.2.01", 1, "000010", 100);
    NoPatio(10);
  }

  TfdMDMovimento* Edita()
  {
    LimpaCachesDoModulo();
    FVisao = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
    TfvMovimento* v = FVisao;
    if (!v || !v->GetDataSet()->Locate(QStringLiteral("IDMOV"), 10, {}))
      return nullptr;
    return Clica<TfdMDMovimento>(v, "btnEditar");
  }

  // The form and its list closed: the types the list read may be read again.
  void Fecha(TfdMDMovimento* F)
  {
    F->Close();
    if (FVisao)
      FVisao->Close();
    FVisao = nullptr;
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  TfvMovimento* FVisao = nullptr;
};

TEST_P(NFTerceiros, TypedInvoicesAreStoredWithTheMovement)
{
  TfdMDMovimento* f = Edita();
  ASSERT_TRUE(f);
  EXPECT_FALSE(f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(f->NFTerceiros->tsNFTerceiros)));
  // the list is made only for a type that shows it
  EXPECT_FALSE(f->NFTerceiros->grdNFTerceiros);
  Fecha(f);

  Exec(QStringLiteral("UPDATE TTMVEXT SET REGISTRARNFTERCEIROS = 1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'"));
  f = Edita();
  ASSERT_TRUE(f);
  TMovNFTerceiros* p = f->NFTerceiros;
  ASSERT_TRUE(f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(p->tsNFTerceiros)));
  ASSERT_TRUE(p->grdNFTerceiros);
  // its panel configures and loads the list's layout as the form's other panels do
  EXPECT_TRUE(p->fNFTerceiros->OnDBGridConfig);
  EXPECT_TRUE(p->fNFTerceiros->OnDBGridLoad);
  f->PageCtrl->setCurrentWidget(p->tsNFTerceiros);
  QCoreApplication::processEvents();
  EXPECT_TRUE(p->grdNFTerceiros->isVisible());

  // taxpayer number typed, message expected
  const struct {
    const char* Cnpj;
    const char* Mensagem;
  } casos[] = {{"11222333000180", "CGC/CEI/CPF inválido."}, {"11222333000181", nullptr}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Cnpj);
    When<TfdNFTerceiros>([&](TfdNFTerceiros* D) {
      EXPECT_EQ(D->windowTitle(), QStringLiteral("Notas Fiscais de Terceiros"));
      TypeIntoSearch(D->cCODTDO, QStringLiteral("NFE"));
      Digita(D->cDOCINI, QStringLiteral("4521"));
      Digita(D->cSERIEDOC, QStringLiteral("a1"));
      Digita(D->cDATAEMISSAO, QStringLiteral("05/06/2024"));
      Digita(D->cVALORTOTAL, QStringLiteral("1500,50"));
      Digita(D->cCNPJCPFCEI, QString::fromLatin1(c.Cnpj));
      TypeIntoSearch(D->cUF, QStringLiteral("ES"));
      Digita(D->cOBSERVACAO, QStringLiteral("Blocos da pedreira"));
      Base->Answer(mrYes, QStringLiteral("Confirma a inclusão ?"));
      if (c.Mensagem) {
        Base->Answer(mrOk, QString::fromUtf8(c.Mensagem));
        D->btnOK->click();
        D->btnCancelar->click();
      } else {
        D->btnOK->click();
      }
    });
    p->fNFTerceiros->ButtonNew->Button()->click();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_EQ(p->grdNFTerceiros->model()->rowCount(), 1);
  // cached until the movement is saved
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT COUNT(*) FROM TNFTERCEIROS"), {}, 0).toInt(), 0);
  QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(qxtest::RowsText(Db, QStringLiteral("SELECT IDMOV, CODTDO, DOCINI, SERIEDOC, DATAEMISSAO, VALORTOTAL, "
                                                "CNPJCPFCEI, UF, OBSERVACAO FROM TNFTERCEIROS")),
            QStringLiteral("10,NFE,4521,A1,05/06/2024,1500,5,11.222.333/0001-81,ES,Blocos da pedreira"));
  EXPECT_EQ(Base->Pending(), 0);

  // opened again, the page made anew lists the stored invoice
  Fecha(f);
  f = Edita();
  ASSERT_TRUE(f);
  p = f->NFTerceiros;
  ASSERT_TRUE(p->grdNFTerceiros);
  f->PageCtrl->setCurrentWidget(p->tsNFTerceiros);
  QCoreApplication::processEvents();
  ASSERT_EQ(p->grdNFTerceiros->model()->rowCount(), 1);
  EXPECT_EQ(p->grdNFTerceiros->model()->data(p->grdNFTerceiros->model()->index(0, 1)).toString(),
            QStringLiteral("4521"));
  EXPECT_EQ(Base->Pending(), 0);
}

}  // namespace

QX_INSTANTIATE_DB_TEST(NFTerceiros);
