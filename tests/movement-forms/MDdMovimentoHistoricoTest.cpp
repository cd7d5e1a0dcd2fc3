// "Copiar Histórico de outro Movimento" of the header form's observations page: the panel
// offers the movement's branch; the history of the movement of that number replaces this one's
// and is stored with it; an unknown number changes nothing.
#include "MovimentoMenuFixture.h"
#include "MDdMovimento.h"
#include "MDmMovimento.h"
#include "QXSControls.h"
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>

namespace {

class CopiaHistorico : public MovimentoMenu {};

TEST_P(CopiaHistorico, AnotherMovementsHistoryReplacesThisOnes)
{
  Exec(QStringLiteral("UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, EXCLUIR = 1 WHERE CODCOLIGADA = 1"));
  Exec(
      QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'C001', "
                     "'Marmoraria Sul', 'Marmoraria Sul', 1, 1)"));
  for (const auto& [id, numero, historico] :
       {std::tuple{10, "000010", "Entrega no pátio."}, std::tuple{11, "000011", "Chapas polidas, 2 cm."}}) {
    Movimento(id, "2.2.01", 1, numero, 100);
    NoPatio(id);
    ExecV(QStringLiteral("INSERT INTO TMOVHISTORICO (CODCOLIGADA, IDMOV, HISTORICOCURTO) VALUES (1, :1, :2)"),
          {id, QString::fromUtf8(historico)});
  }
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  // Movement 10 is the one edited and saved; 11 serves just as the source of the text.
  ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), 10, {}));
  auto* f = Clica<TfdMDMovimento>(v, "btnEditar");
  ASSERT_TRUE(f);
  // tsObservacoes lies two levels below the page that the tab widget holds, and setCurrentWidget
  // needs that page itself.
  f->PageCtrl->setCurrentWidget(f->tsObservacoes->parentWidget()->parentWidget());
  // number typed, history afterwards
  const struct {
    const char* Numero;
    const char* Historico;
  } casos[] = {{"999999", "Entrega no pátio."}, {"000011", "Chapas polidas, 2 cm."}};
  // The unknown number comes first, while the movement still has its own text: "Entrega no pátio."
  // has to survive 999999 before 000011 replaces it. The other way round, the expectation for
  // 999999 could not hold.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Numero);
    QTest::mouseClick(f->btnCopiaHistorico, Qt::LeftButton);
    ASSERT_FALSE(f->pnlCopiaHistorico->isHidden());
    // The branch is already filled in when the panel opens, so the number is all that gets typed.
    EXPECT_EQ(f->eFilialCopia->text(), QStringLiteral("1"));
    Digita(f->eNumeroMovCopia, QString::fromLatin1(c.Numero));
    QTest::mouseClick(f->btnCopiar, Qt::LeftButton);
    // The panel closes even when nothing was copied, so each round opens it again with
    // btnCopiaHistorico.
    EXPECT_TRUE(f->pnlCopiaHistorico->isHidden());
    EXPECT_EQ(f->cHISTORICO->toPlainText(), QString::fromUtf8(c.Historico));
  }
  QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
  QCoreApplication::processEvents();
  // Read from the table and not from the form: the copied text must have been stored under IDMOV
  // 10.
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT HISTORICOCURTO FROM TMOVHISTORICO WHERE IDMOV = 10"), {}, {})
                .toString(),
            QStringLiteral("Chapas polidas, 2 cm."));
  EXPECT_EQ(Base->Pending(), 0);
}

}  // namespace

QX_INSTANTIATE_DB_TEST(CopiaHistorico);
