// The header form's "Histórico" button: shown for types with the long history, it shows the
// whole history read-only in "Histórico do Movimento" and changes nothing.
#include "MovimentoMenuFixture.h"
#include "MDdHistMov.h"
#include "MDdMovimento.h"
#include "MDmMovimento.h"
#include "QXSControls.h"
#include <QtWidgets/QPlainTextEdit>

namespace {

// Adds nothing to MovimentoMenu; the class of its own gives these cases a suite name that can be
// instantiated apart from other suites on the same fixture.
class HistoricoMov : public MovimentoMenu {};

TEST_P(HistoricoMov, TheWholeHistoryShownReadOnly)
{
  Exec(QStringLiteral("UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, EXCLUIR = 1 WHERE CODCOLIGADA = 1"));
  Exec(
      QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'C001', "
                     "'Marmoraria Sul', 'Marmoraria Sul', 1, 1)"));
  // The line break and the run of 300 letters make the later comparison fail if the dialog cuts
  // the text or joins its lines.
  const QString texto = QStringLiteral("Entrega no pátio.\nChapas polidas, %1").arg(QString(300, u'x'));
  for (int id : {10, 11}) {
    Movimento(id, "2.2.01", 1, id == 10 ? "000010" : "000011", 100);
    NoPatio(id);
    ExecV(QStringLiteral("INSERT INTO TMOVHISTORICO (CODCOLIGADA, IDMOV, HISTORICOCURTO, HISTORICOLONGO) VALUES "
                         "(1, :1, 'curto', :2)"),
          {id, texto});
  }
  // long history, the button and the text shown
  const struct {
    int TipoHistorico;
    bool Visivel;
  } casos[] = {{0, false}, {1, true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.TipoHistorico);
    ExecV(QStringLiteral("UPDATE TTMV SET TIPOHISTORICO = :1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'"),
          {c.TipoHistorico});
    // The type's row was just changed by plain SQL, so cached settings must go before the list and
    // the form read TIPOHISTORICO again.
    LimpaCachesDoModulo();
    TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
    ASSERT_TRUE(v);
    // Both movements are in the list, so the row is sought by key and not taken by position.
    ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), 10, {}));
    auto* f = Clica<TfdMDMovimento>(v, "btnEditar");
    ASSERT_TRUE(f);
    ClicaAba(f, f->tsObservacoes);
    EXPECT_EQ(!f->btnHistorico->isHidden(), c.Visivel);
    if (c.Visivel) {
      QString mostrado;
      bool somenteLeitura = false;
      When<TfdHistoricoMov>([&](TfdHistoricoMov* D) {
        EXPECT_EQ(D->windowTitle(), QStringLiteral("Histórico do Movimento"));
        mostrado = D->mmHistorico->toPlainText();
        somenteLeitura = D->mmHistorico->isReadOnly();
        D->Close();
      });
      QTest::mouseClick(f->btnHistorico, Qt::LeftButton);
      QCoreApplication::processEvents();
      EXPECT_EQ(mostrado, texto);
      EXPECT_TRUE(somenteLeitura);
      // The form's own memo must still have its cursor at the start and Salvar must stay disabled:
      // reading the history is no edit.
      EXPECT_EQ(f->cHISTORICO->textCursor().position(), 0);
      EXPECT_FALSE(f->btnSalvar->isEnabled());
    }
    f->Close();
    v->Close();
    QCoreApplication::processEvents();
    // processEvents does not deliver deferred deletions posted at this loop level, so they are
    // sent here; otherwise the closed windows could live on into the next case.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_EQ(Base->Pending(), 0);
}

}  // namespace

QX_INSTANTIATE_DB_TEST(HistoricoMov);
