// "Contabilização do Movimento" opened from the header form's button: the postings'
// totals and difference, and the refusals while the movement is unsaved or being billed.
#include "MovimentoMenuFixture.h"
#include "MDdMovimento.h"
#include "MDmMovimento.h"
#include "MDvContabMovNovo.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSLookupSearch.h"
#include "db/TField.h"
#include <QtWidgets/QLabel>

namespace {

// Seeds movements and postings straight into the database, then reaches the dialog as a user
// would: purchases list, header form, btnContabilizacao. Abre covers the path up to the header
// form, and each test clicks the button itself. What the click should bring up, a dialog handler
// or a message answer, is registered before it.
class ContabMov : public MovimentoMenu {
protected:
  void SetUp() override
  {
    MovimentoMenu::SetUp();
    Exec(QStringLiteral("UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, EXCLUIR = 1 WHERE CODCOLIGADA = 1"));
    Exec(QStringLiteral("UPDATE TTMV SET TIPODESTIN = 'F', USACAMPOLIVMOV1 = 1 WHERE CODCOLIGADA = 1"));
    // Comes after the direct UPDATEs, so that values cached earlier cannot hide them.
    LimpaCachesDoModulo();
  }

  // An active posting (TIPO 1 debit, 2 credit) of the movement; Ativo 0 is a replaced one.
  void Lancamento(int IdMov, int Id, int Tipo, double Valor, int Ativo = 1)
  {
    ExecV(QStringLiteral("INSERT INTO ZMOVCONT (CODCOLIGADA, IDMOV, IDMOVCONT, TIPO, CODCONTA, VALOR, ATIVO) VALUES "
                         "(1, :1, :2, :3, '1.1.01', :4, :5)"),
          {IdMov, Id, Tipo, Valor, Ativo});
  }

  TfdMDMovimento* Abre(int IdMov)
  {
    TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value; callers check the result for null.
    EXPECT_TRUE(v);
    if (!v)
      return nullptr;
    EXPECT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), IdMov, {}));
    return Clica<TfdMDMovimento>(v, "btnEditar");
  }
};

// Debits 1500 and credits 1200 (a replaced posting left out): 300,00 of difference; no
// postings: all 0,00; the journal hidden outside Portugal; Cancel changes nothing.
TEST_P(ContabMov, TotalsAndDifferenceOfThePostings)
{
  Movimento(10, "1.2.01", 1, "000010", 1500);
  Lancamento(10, 1, 1, 1000);
  Lancamento(10, 2, 1, 500);
  Lancamento(10, 3, 2, 1200);
  // If this inactive credit were counted, credits would read 1299,00 and the difference 201,00.
  Lancamento(10, 4, 2, 99, 0);
  Movimento(11, "1.2.01", 1, "000011", 10);
  const struct {
    int IdMov;
    QStringList Totais;
  } casos[] = {{10, {"1500,00", "1200,00", "300,00"}}, {11, {"0,00", "0,00", "0,00"}}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.IdMov);
    TfdMDMovimento* f = Abre(c.IdMov);
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->btnContabilizacao->isEnabled());
    QStringList totais;
    // Starts true and is cleared only inside the handler, so a dialog that never opens fails the
    // check below, as does the empty totais.
    bool diario = true;
    When<TfvContabMovNovo>([&](TfvContabMovNovo* D) {
      EXPECT_EQ(D->windowTitle(), QStringLiteral("Contabilização do Movimento"));
      totais << D->lDebitos->text() << D->lCreditos->text() << D->lDiferenca->text();
      diario = !D->lDiario->isHidden() || !D->cDIARIO->isHidden();
      QTest::mouseClick(D->btnCancelar, Qt::LeftButton);
    });
    QTest::mouseClick(f->btnContabilizacao, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(totais, c.Totais);
    EXPECT_FALSE(diario);
    EXPECT_EQ(f->GetDataSet()->State(), dsBrowse);
    f->Close();
    QCoreApplication::processEvents();
    // processEvents alone may leave deferred deletions pending; they are flushed here so the form
    // is gone before its list is closed and the next case starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (TfvMovimento* v = Visao())
      v->Close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// An unsaved change or a movement being billed: the message, and no dialog.
TEST_P(ContabMov, RefusedWhileUnsavedOrBilling)
{
  Movimento(10, "1.2.01", 1, "000010", 100);
  TfdMDMovimento* f = Abre(10);
  ASSERT_TRUE(f);
  dmMovimentoI->SetModoOperacao(3);
  Base->Answer(mrOk, QStringLiteral("Contabilidade está indisponível durante o faturamento!\r\nProssiga o "
                                    "faturamento do movimento e depois de concluído, \r\na contabilidade estará "
                                    "disponível para atualização!"));
  QTest::mouseClick(f->btnContabilizacao, Qt::LeftButton);
  // The mode lives in dmMovimentoI rather than in the form, so it is reset here; the second
  // refusal then comes from the unsaved edit alone.
  dmMovimentoI->SetModoOperacao(0);
  ClicaAba(f, f->tsObservacoes);
  Digita(f->cCAMPOLIVRE1, QStringLiteral("Blocos"));
  // Without a real edit in progress the next click would not test the unsaved case.
  ASSERT_EQ(f->GetDataSet()->State(), dsEdit);
  ClicaAba(f, f->tsIdentificacao);
  Base->Answer(mrOk, QStringLiteral("Salve o Movimento Antes !"));
  QTest::mouseClick(f->btnContabilizacao, Qt::LeftButton);
  // Nothing left pending means both queued messages were shown and answered.
  EXPECT_EQ(Base->Pending(), 0);
  // Drops the typed text so the test does not end with an edit open.
  f->GetDataSet()->Cancel();
}

}  // namespace

QX_INSTANTIATE_DB_TEST(ContabMov);
